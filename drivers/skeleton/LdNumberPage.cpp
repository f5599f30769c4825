/*
 * Edits one whole number through a getter and a setter. text_ holds the page's state: Load fills
 * it, and Validate, Store and the up-down handler first copy the edit's text into it when there is
 * an edit. Check and Step work on text_ alone, so they need no window.
 */
#include "drivers/skeleton/LdNumberPage.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include "drivers/skeleton/LdTableDriver.h"
#include "drivers/skeleton/LdTables.h"
#include "platform/CRuntime.h"

CLdNumberPage::CLdNumberPage(const LdNumberPageSpec& spec, std::function<int32_t()> get,
                             std::function<void(int32_t)> set)
    : spec_(spec), get_(std::move(get)), set_(std::move(set)) {}

std::string CLdNumberPage::Caption() const { return LoadDriverOemString(spec_.captionId); }

void CLdNumberPage::Load() {
  // The setting is shown unsigned, so a stored -1 appears as 4294967295; the cast in Store turns
  // it back.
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
  // A text that does not parse leaves the setting unchanged. The accepted range is not tested here
  // but in Validate.
  if (LdParseUnsigned(text_, value)) set_(static_cast<int32_t>(value));
}

std::string CLdNumberPage::Step(int direction) const {
  uint32_t value = 0;
  // 64 bits hold every uint32_t value, so a large number is clamped below instead of turning
  // negative. An unreadable text counts as spinMin.
  int64_t pos = LdParseUnsigned(text_, value) ? int64_t{value} : spec_.spinMin;
  if (pos < spec_.spinMin) pos = spec_.spinMin;
  if (pos > spec_.spinMax) pos = spec_.spinMax;
  pos += direction;
  // Wrapping follows clamping: in 0..99, a text of 500 first becomes 99, and a step up then gives
  // 100, which wraps to 0.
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

  QWidget* upDown = LdAttachUpDown(page, edit_, 1005, [this](int direction) {
    SyncFromWidget();
    text_ = Step(direction);
    edit_->setText(LdToUi(text_));
  });
  LdPlaceInDialogUnits(upDown, 153, 39, 10, 12);
  return page;
}

std::unique_ptr<CLdNumberPage> LdSettingNumberPage(const LdNumberPageSpec& spec, CLdTableDriver& driver, int row) {
  // Both lambdas keep a reference to the driver, so it must outlive the page.
  return std::make_unique<CLdNumberPage>(
      spec, [&driver, row] { return driver.Setting(row); }, [&driver, row](int32_t v) { driver.SetSetting(row, v); });
}
