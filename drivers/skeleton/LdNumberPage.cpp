#include "drivers/skeleton/LdNumberPage.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>

#include "drivers/skeleton/LdTables.h"
#include "platform/CRuntime.h"

namespace {

// Steps the buddy edit with the arrow keys.
class ArrowKeys : public QObject {
 public:
  ArrowKeys(QLineEdit* edit, std::function<void(int)> step) : QObject(edit), step_(std::move(step)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Up || key == Qt::Key_Down) {
        step_(key == Qt::Key_Up ? 1 : -1);
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(int)> step_;
};

}  // namespace

CLdNumberPage::CLdNumberPage(const LdNumberPageSpec& spec, std::function<int32_t()> get,
                             std::function<void(int32_t)> set)
    : spec_(spec), get_(std::move(get)), set_(std::move(set)) {}

std::string CLdNumberPage::Caption() const { return LoadDriverOemString(spec_.captionId); }

void CLdNumberPage::Load() {
  text_ = crt::Ultoa(static_cast<uint32_t>(get_()));
  if (edit_) edit_->setText(LdToUi(text_));
}

void CLdNumberPage::SyncFromWidget() {
  if (edit_) text_ = edit_->text().toStdString();
}

std::string CLdNumberPage::Check() const {
  return LdCheckUnsigned(text_, {spec_.acceptMin, spec_.acceptMax, spec_.checkRange});
}

bool CLdNumberPage::Validate(QWidget* dialog) {
  SyncFromWidget();
  std::string message = Check();
  if (message.empty()) return true;
  QMessageBox::warning(dialog, dialog ? dialog->windowTitle() : QString(), LdToUi(message));
  if (edit_) {
    edit_->setFocus();
    edit_->selectAll();
  }
  return false;
}

void CLdNumberPage::Store() {
  SyncFromWidget();
  uint32_t value = 0;
  if (LdParseUnsigned(text_, value)) set_(static_cast<int32_t>(value));
}

std::string CLdNumberPage::Step(int direction) const {
  uint32_t value = 0;
  int64_t pos = LdParseUnsigned(text_, value) ? int64_t{value} : spec_.spinMin;
  if (pos < spec_.spinMin) pos = spec_.spinMin;
  if (pos > spec_.spinMax) pos = spec_.spinMax;
  pos += direction;
  if (pos > spec_.spinMax) pos = spec_.spinMin;
  if (pos < spec_.spinMin) pos = spec_.spinMax;
  return crt::Itoa(static_cast<int32_t>(pos));
}

QWidget* CLdNumberPage::CreateWidget(QWidget* parent) {
  QWidget* page = LdCreatePageWidget(parent);
  auto* label = new QLabel(QString::fromLatin1(spec_.label), page);
  label->setObjectName(QStringLiteral("1006"));
  LdPlaceInDialogUnits(label, 29, 41, 75, 8);
  edit_ = new QLineEdit(LdToUi(text_), page);
  edit_->setObjectName(QStringLiteral("1004"));
  LdPlaceInDialogUnits(edit_, 113, 39, 40, 12);
  label->setBuddy(edit_);

  auto* upDown = new QWidget(page);
  upDown->setObjectName(QStringLiteral("1005"));
  LdPlaceInDialogUnits(upDown, 153, 39, 10, 12);
  auto* layout = new QVBoxLayout(upDown);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto step = [this](int direction) {
    SyncFromWidget();
    text_ = Step(direction);
    edit_->setText(LdToUi(text_));
  };
  auto* up = new QToolButton(upDown);
  up->setArrowType(Qt::UpArrow);
  auto* down = new QToolButton(upDown);
  down->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up, down}) {
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(b);
  }
  QObject::connect(up, &QToolButton::clicked, page, [step] { step(1); });
  QObject::connect(down, &QToolButton::clicked, page, [step] { step(-1); });
  edit_->installEventFilter(new ArrowKeys(edit_, step));
  return page;
}
