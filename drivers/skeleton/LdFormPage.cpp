/*
 * Builds a settings page from a chain of field declarations and moves values between the settings,
 * the fields' own copies and the Qt widgets. Load reads the getters into the copies and any
 * widgets; Store takes the widgets' state back into the copies and calls the setters. The copies
 * make loading, stepping, checking and storing work without a widget. Validate should run before
 * Store, because Store does not check ranges. Derived texts and enabled states are recomputed by
 * UpdateComputed after a load, a check box change or a radio choice.
 */
#include "drivers/skeleton/LdFormPage.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <charconv>
#include <cstdio>

#include "drivers/skeleton/LdTableDriver.h"
#include "drivers/skeleton/LdTables.h"
#include "platform/CRuntime.h"

namespace {

QString Ui(const std::string& text) { return LdToUi(text); }

// The %g form keeps six significant digits and drops trailing zeros: 2.50 gives "2.5" and 1234567
// gives "1.23457e+06".
std::string RealText(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", value);
  return buf;
}

// The framework's real exchange: a number with optional blanks around it,
// read in the C form whatever the user's locale.
bool ParseReal(const std::string& text, double& value) {
  // Only blanks at the two ends are cut off. For " +2.5 " the range is "+2.5", and a text of
  // nothing but blanks is refused.
  const size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  const size_t e = text.find_last_not_of(' ') + 1;
  const char* first = text.data() + b;
  // std::from_chars does not accept a leading plus sign, so it is stepped over here.
  if (*first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, text.data() + e, value);
  // The number must fill the whole trimmed range; "2.5x" and "1 2" stop early and are refused.
  return ec == std::errc() && end == text.data() + e;
}

}  // namespace

CLdFormPage::CLdFormPage(uint32_t captionId) : captionId_(captionId) {}

// Appends a field that takes over the current group and the pending same-row mark. The mark is
// used up here, so it affects one field only. Callers finish filling the returned reference before
// they add another field.
CLdFormPage::Field& CLdFormPage::Add(Kind kind, int id, const char* label) {
  Field f;
  f.kind = kind;
  f.id = id;
  f.group = group_;
  f.label = label ? label : "";
  f.sameRow = nextSameRow_;
  nextSameRow_ = false;
  fields_.push_back(std::move(f));
  return fields_.back();
}

// Applies to the fields declared after it, until the next call. A null or empty caption puts the
// following fields outside any box.
CLdFormPage& CLdFormPage::Group(const char* caption) {
  group_ = caption ? caption : "";
  return *this;
}

CLdFormPage& CLdFormPage::Number(int id, const char* label, LdNumberRule rule,
                                 std::function<int32_t()> get, std::function<void(int32_t)> set,
                                 const char* after) {
  Field& f = Add(Kind::Number, id, label);
  f.numberRule = rule;
  f.getNumber = std::move(get);
  f.setNumber = std::move(set);
  f.after = after ? after : "";
  return *this;
}

CLdFormPage& CLdFormPage::Text(int id, const char* label, LdTextRule rule,
                               std::function<std::string()> get,
                               std::function<void(const std::string&)> set) {
  Field& f = Add(Kind::Text, id, label);
  f.textRule = rule;
  f.getText = std::move(get);
  f.setText = std::move(set);
  return *this;
}

// The field takes the id of its first radio, but FindField accepts the id of any radio in the set.
// The set needs at least one radio, because Choice and Store index it by the checked position.
CLdFormPage& CLdFormPage::Radios(std::vector<LdRadio> radios, std::function<int32_t()> get,
                                 std::function<void(int32_t)> set) {
  Field& f = Add(Kind::Radios, radios.empty() ? 0 : radios.front().id, nullptr);
  f.radios = std::move(radios);
  f.getNumber = std::move(get);
  f.setNumber = std::move(set);
  return *this;
}

CLdFormPage& CLdFormPage::Number(int id, const char* label, LdNumberRule rule,
                                 CLdTableDriver& driver, int row, const char* after) {
  // The driver is captured by reference and used at each later Load and Store, so it must outlive
  // this page. The row is captured by value.
  return Number(
      id, label, rule, [&driver, row] { return driver.Setting(row); },
      [&driver, row](int32_t v) { driver.SetSetting(row, v); }, after);
}

CLdFormPage& CLdFormPage::Text(int id, const char* label, LdTextRule rule, CLdTableDriver& driver,
                               int row) {
  return Text(
      id, label, rule, [&driver, row] { return driver.TextSetting(row); },
      [&driver, row](const std::string& v) { driver.SetTextSetting(row, v); });
}

CLdFormPage& CLdFormPage::Radios(std::vector<LdRadio> radios, CLdTableDriver& driver, int row) {
  return Radios(
      std::move(radios), [&driver, row] { return driver.Setting(row); },
      [&driver, row](int32_t v) { driver.SetSetting(row, v); });
}

CLdFormPage& CLdFormPage::Static(int id, const char* label, std::string text) {
  Add(Kind::Static, id, label).text = std::move(text);
  return *this;
}

// The text is computed from the page itself by UpdateComputed, whereas the overload above keeps a
// fixed one.
CLdFormPage& CLdFormPage::Static(int id, const char* label, Source source) {
  Add(Kind::Static, id, label).source = std::move(source);
  return *this;
}

CLdFormPage& CLdFormPage::Note(const char* text) {
  // The text is kept as the label and the id is 0, which FindField does not match, so a note
  // cannot be addressed later.
  Add(Kind::Note, 0, text);
  return *this;
}

// Must come after the declaration of the field it names; an id not found at this point is ignored
// without a message.
CLdFormPage& CLdFormPage::Enabled(int id, std::function<bool(const CLdFormPage&)> when) {
  if (Field* f = FindField(id)) f->enabledWhen = std::move(when);
  return *this;
}

CLdFormPage& CLdFormPage::UpDown(int id, int min, int max) {
  // Searches backwards, so the control belongs to the Number field declared last, even if other
  // kinds were added after it. The id is that of the up-down control, not of the field.
  for (auto f = fields_.rbegin(); f != fields_.rend(); ++f) {
    if (f->kind != Kind::Number) continue;
    f->upDownId = id;
    f->upDownMin = min;
    f->upDownMax = max;
    break;
  }
  return *this;
}

// The function replaces the field's fixed rule and is asked anew at each check, so the limits can
// depend on what other fields hold at that moment.
CLdFormPage& CLdFormPage::Bounds(int id, std::function<LdNumberRule(const CLdFormPage&)> rule) {
  if (Field* f = FindField(id)) f->ruleOf = std::move(rule);
  return *this;
}

CLdFormPage& CLdFormPage::CheckBox(int id, const char* text, std::function<int32_t()> get,
                                   std::function<void(int32_t)> set) {
  Field& f = Add(Kind::Check, id, text);
  f.getNumber = std::move(get);
  f.setNumber = std::move(set);
  return *this;
}

CLdFormPage& CLdFormPage::Real(int id, const char* label, double min, double max,
                               std::function<double()> get, std::function<void(double)> set) {
  Field& f = Add(Kind::Real, id, label);
  f.realMin = min;
  f.realMax = max;
  f.getReal = std::move(get);
  f.setReal = std::move(set);
  return *this;
}

CLdFormPage& CLdFormPage::SameRow() {
  nextSameRow_ = true;
  return *this;
}

bool CLdFormPage::IsChecked(int id) const {
  const Field* f = FindField(id);
  return f && f->kind == Kind::Check && f->checked != 0;
}

void CLdFormPage::SetChecked(int id, bool checked) {
  Field* f = FindField(id);
  if (!f || f->kind != Kind::Check) return;
  f->checked = checked ? 1 : 0;
  // Setting the box from code does not emit clicked, the signal CreateWidget connects to, so this
  // does not call itself again.
  if (f->checkBox) f->checkBox->setChecked(checked);
  UpdateComputed();
}

// Computes the text after one click without storing it. With limits 1 to 10, 10 stepped up gives 1
// and 1 stepped down gives 10. A typed 50 is first pulled to 10, so stepping up gives 1 as well;
// an unreadable text counts as the minimum.
std::string CLdFormPage::Step(int id, int direction) const {
  const Field* f = FindField(id);
  if (!f || f->kind != Kind::Number || !f->upDownId) return f ? f->text : std::string();
  uint32_t value = 0;
  // The position is held in 64 bits, so neither a large unsigned value nor the step past a limit
  // can overflow.
  int64_t pos = LdParseUnsigned(f->text, value) ? int64_t{value} : f->upDownMin;
  if (pos < f->upDownMin) pos = f->upDownMin;
  if (pos > f->upDownMax) pos = f->upDownMax;
  pos += direction;
  if (pos > f->upDownMax) pos = f->upDownMin;
  if (pos < f->upDownMin) pos = f->upDownMax;
  return crt::Itoa(static_cast<int32_t>(pos));
}

bool CLdFormPage::FieldEnabled(int id) const {
  const Field* f = FindField(id);
  return f && f->enabled;
}

std::string CLdFormPage::Caption() const { return LoadDriverOemString(captionId_); }

const CLdFormPage::Field* CLdFormPage::FindField(int id) const {
  for (const Field& f : fields_) {
    // Each radio of a set leads to the one field that holds the set, so callers may pass any of
    // its ids.
    if (f.kind == Kind::Radios) {
      for (const LdRadio& r : f.radios)
        if (r.id == id) return &f;
    } else if (f.id == id && id != 0) {
      return &f;
    }
  }
  return nullptr;
}

CLdFormPage::Field* CLdFormPage::FindField(int id) {
  return const_cast<Field*>(static_cast<const CLdFormPage*>(this)->FindField(id));
}

void CLdFormPage::Load() {
  for (Field& f : fields_) {
    switch (f.kind) {
      // The setting is shown as unsigned, so a stored -1 appears as 4294967295.
      case Kind::Number: f.text = crt::Ultoa(static_cast<uint32_t>(f.getNumber())); break;
      case Kind::Text: f.text = f.getText(); break;
      case Kind::Real: f.text = RealText(f.getReal()); break;
      case Kind::Check: f.checked = f.getNumber() != 0 ? 1 : 0; break;
      case Kind::Radios: {
        const int32_t value = f.getNumber();
        // The last radio is the fallback when no value matches: with the values 0, 1 and 2, a
        // setting of 7 selects the third one, and a later Store would write 2.
        f.checked = f.radios.size() - 1;
        for (size_t i = 0; i < f.radios.size(); ++i) {
          if (f.radios[i].value == value) {
            f.checked = i;
            break;
          }
        }
        break;
      }
      default: break;
    }
    if (f.edit) f.edit->setText(Ui(f.text));
    if (f.checkBox) f.checkBox->setChecked(f.checked != 0);
    for (size_t i = 0; i < f.buttons.size(); ++i)
      if (f.buttons[i]) f.buttons[i]->setChecked(i == f.checked);
  }
  // Runs after the loop because conditions and text sources may read fields that stand later in
  // the list.
  UpdateComputed();
}

// Brings the copies up to date with what the user typed or clicked. Fields without widgets keep
// their copies, which lets Validate and Store work before a page is created.
void CLdFormPage::SyncFromWidgets() {
  for (Field& f : fields_) {
    if (f.edit) f.text = f.edit->text().toStdString();
    if (f.checkBox) f.checked = f.checkBox->isChecked() ? 1 : 0;
    for (size_t i = 0; i < f.buttons.size(); ++i)
      if (f.buttons[i] && f.buttons[i]->isChecked()) f.checked = i;
  }
}

void CLdFormPage::UpdateComputed() {
  // Goes in declaration order, so a source that reads another computed text sees the new value
  // only if that field was declared earlier.
  for (Field& f : fields_) {
    if (f.enabledWhen) {
      f.enabled = f.enabledWhen(*this);
      if (f.edit) f.edit->setEnabled(f.enabled);
    }
    if (f.kind != Kind::Static || !f.source) continue;
    f.text = f.source(*this);
    if (f.staticLabel) f.staticLabel->setText(Ui(f.text));
  }
}

std::string CLdFormPage::FieldText(int id) const {
  const Field* f = FindField(id);
  return f ? f->text : std::string();
}

void CLdFormPage::SetFieldText(int id, const std::string& text) {
  if (Field* f = FindField(id)) {
    f->text = text;
    if (f->edit) f->edit->setText(Ui(text));
  }
}

// Gives the value of the selected radio, not of the one whose id is passed. An unknown id also
// gives 0, which may equal a real value.
int32_t CLdFormPage::Choice(int radioId) const {
  const Field* f = FindField(radioId);
  return f && f->kind == Kind::Radios ? f->radios[f->checked].value : 0;
}

void CLdFormPage::Choose(int radioId) {
  Field* f = FindField(radioId);
  if (!f || f->kind != Kind::Radios) return;
  // The position in the set is stored, not the value; Choice and Store translate it through the
  // radios.
  for (size_t i = 0; i < f->radios.size(); ++i)
    if (f->radios[i].id == radioId) f->checked = i;
  for (size_t i = 0; i < f->buttons.size(); ++i)
    if (f->buttons[i]) f->buttons[i]->setChecked(i == f->checked);
  UpdateComputed();
}

std::string CLdFormPage::StaticText(int id) const {
  const Field* f = FindField(id);
  return f ? f->text : std::string();
}

// An empty result means the field is acceptable. Both limits of a real field are allowed values,
// and a text length limit of 0 means no limit. Kinds without a branch here pass.
std::string CLdFormPage::CheckField(const Field& f) const {
  if (f.kind == Kind::Number) {
    return LdCheckUnsigned(f.text, f.ruleOf ? f.ruleOf(*this) : f.numberRule);
  } else if (f.kind == Kind::Real) {
    double value = 0;
    if (!ParseReal(f.text, value)) return "Please enter a number.";
    if (value < f.realMin || value > f.realMax)
      return "Please enter a number between " + RealText(f.realMin) + " and " + RealText(f.realMax) + ".";
  } else if (f.kind == Kind::Text) {
    if (f.textRule.maxLength > 0 && f.text.size() > static_cast<size_t>(f.textRule.maxLength))
      return "Please enter no more than " + crt::Itoa(f.textRule.maxLength) + " characters.";
    if (f.textRule.accepts && !f.textRule.accepts(f.text))
      return f.textRule.refusal ? f.textRule.refusal : "Please enter a valid value.";
  }
  return {};
}

// Checks the stored copies without reading the widgets first and gives the first refusal in
// declaration order.
std::string CLdFormPage::Check() const {
  for (const Field& f : fields_) {
    std::string message = CheckField(f);
    if (!message.empty()) return message;
  }
  return {};
}

// Reports only the first refused field and selects its text so that the user can type over it. The
// settings are not touched.
bool CLdFormPage::Validate(QWidget* dialog) {
  SyncFromWidgets();
  for (Field& f : fields_) {
    std::string message = CheckField(f);
    if (message.empty()) continue;
    QMessageBox::warning(dialog, dialog ? dialog->windowTitle() : QString(), Ui(message));
    if (f.edit) {
      f.edit->setFocus();
      f.edit->selectAll();
    }
    return false;
  }
  return true;
}

void CLdFormPage::Store() {
  SyncFromWidgets();
  for (Field& f : fields_) {
    switch (f.kind) {
      case Kind::Number: {
        uint32_t value = 0;
        // A text that cannot be read leaves the setting as it was; no default is written in its
        // place.
        if (LdParseUnsigned(f.text, value)) f.setNumber(static_cast<int32_t>(value));
        break;
      }
      case Kind::Text: f.setText(f.text); break;
      case Kind::Real: {
        double value = 0;
        if (ParseReal(f.text, value)) f.setReal(value);
        break;
      }
      case Kind::Check: f.setNumber(f.checked ? 1 : 0); break;
      case Kind::Radios: f.setNumber(f.radios[f.checked].value); break;
      default: break;
    }
  }
}

QWidget* CLdFormPage::CreateWidget(QWidget* parent) {
  QWidget* page = LdCreatePageWidget(parent);
  auto* layout = new QVBoxLayout(page);
  QGridLayout* grid = nullptr;
  std::string currentGroup = "\x01";
  int row = 0;
  auto gridFor = [&](const Field& f) {
    // Only the group of the previous field is compared, so a caption that returns after another
    // group opens a second box. Each new grid starts again at row 0.
    if (grid && f.group == currentGroup) return grid;
    currentGroup = f.group;
    row = 0;
    grid = new QGridLayout;
    if (f.group.empty()) {
      layout->addLayout(grid);
    } else {
      auto* box = new QGroupBox(Ui(f.group), page);
      box->setLayout(grid);
      layout->addWidget(box);
    }
    return grid;
  };
  auto objectName = [](int id) { return QString::number(id); };

  for (Field& f : fields_) {
    QGridLayout* g = gridFor(f);
    // A control in the row of the one before starts in the second half of
    // the row (label, edit and up-down of the first take three columns).
    int col = 0;
    // Steps back to the row just finished: after a first field in row 0, row is 1 and returns to
    // 0, and the second field starts in column 3. The mark has no effect on the first field of a
    // grid, which has no row before it.
    if (f.sameRow && row > 0) {
      --row;
      col = 3;
    }
    switch (f.kind) {
      case Kind::Number:
      case Kind::Real:
      case Kind::Text: {
        auto* label = new QLabel(Ui(f.label), page);
        f.edit = new QLineEdit(Ui(f.text), page);
        f.edit->setObjectName(objectName(f.id));
        label->setBuddy(f.edit);
        // The validators limit only which characters can be typed; ranges and complete forms are
        // left to CheckField.
        if (f.kind == Kind::Real) {
          f.edit->setValidator(
              new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.eE+\\- ]*")), f.edit));
        } else if (f.kind == Kind::Number || f.textRule.digitsOnly) {
          f.edit->setValidator(
              new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), f.edit));
        } else {
          // The characters that would end or split a pair of the
          // transaction string cannot be typed.
          f.edit->setValidator(
              new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^;=\\n\\r]*")), f.edit));
        }
        if (f.kind == Kind::Text && f.textRule.maxLength > 0) f.edit->setMaxLength(f.textRule.maxLength);
        f.edit->setEnabled(f.enabled);
        g->addWidget(label, row, col);
        g->addWidget(f.edit, row, col + 1);
        int next = col + 2;
        if (f.upDownId) {
          const int id = f.id;
          g->addWidget(LdAttachUpDown(page, f.edit, f.upDownId,
                                      [this, id](int direction) {
                                        // Reads the widgets first, so that a click steps from what
                                        // the user has just typed and not from the older copy.
                                        SyncFromWidgets();
                                        SetFieldText(id, Step(id, direction));
                                      }),
                       row, next++);
        }
        // Takes the column after the up-down control if there is one, otherwise the column right
        // after the edit.
        if (!f.after.empty()) g->addWidget(new QLabel(Ui(f.after), page), row, next);
        ++row;
        break;
      }
      case Kind::Check: {
        f.checkBox = new QCheckBox(Ui(f.label), page);
        f.checkBox->setObjectName(objectName(f.id));
        f.checkBox->setChecked(f.checked != 0);
        const int id = f.id;
        // Using page as the context ends the connection when the widget is destroyed. The lambda
        // still refers to this object, which must live as long as the widget does.
        QObject::connect(f.checkBox, &QCheckBox::clicked, page,
                         [this, id](bool checked) { SetChecked(id, checked); });
        g->addWidget(f.checkBox, row, col, 1, 2);
        ++row;
        break;
      }
      case Kind::Radios: {
        // Drops the buttons of an earlier widget, so that positions in buttons and radios match
        // again when the page is created anew.
        f.buttons.clear();
        // Each set of radios is exclusive on its own, wherever it sits.
        auto* set = new QButtonGroup(page);
        for (size_t i = 0; i < f.radios.size(); ++i) {
          const LdRadio& r = f.radios[i];
          auto* button = new QRadioButton(Ui(r.text), page);
          button->setObjectName(objectName(r.id));
          button->setChecked(i == f.checked);
          set->addButton(button);
          const int id = r.id;
          // The id is copied into the lambda because r is only a reference within this loop.
          QObject::connect(button, &QRadioButton::clicked, page, [this, id] { Choose(id); });
          f.buttons.push_back(button);
          g->addWidget(button, row, 0);
          if (r.beside) g->addWidget(new QLabel(Ui(r.beside), page), row, 1);
          ++row;
        }
        break;
      }
      case Kind::Static: {
        if (!f.label.empty()) g->addWidget(new QLabel(Ui(f.label), page), row, col);
        f.staticLabel = new QLabel(Ui(f.text), page);
        if (f.id) f.staticLabel->setObjectName(objectName(f.id));
        // The value stays in the second column even without a label, so it lines up with the edits
        // of other rows.
        g->addWidget(f.staticLabel, row, col + 1);
        ++row;
        break;
      }
      case Kind::Note:
        g->addWidget(new QLabel(Ui(f.label), page), row, 0, 1, 3);
        ++row;
        break;
    }
  }
  // Takes up the spare height below the last row, so that the fields stay together at the top.
  layout->addStretch();
  return page;
}
