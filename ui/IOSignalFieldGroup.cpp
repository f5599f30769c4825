/*
 * Moves one PLC signal between an IOProperty and a set of dialog controls, and puts typed text
 * into the driver's form. Leaving the address, index or datatype control reads the controls,
 * applies them through ApplyAsTyped, splits the resulting address and writes its parts back with
 * WriteControls. The datatype list depends on the address text, so it is rebuilt after that text
 * is written and when the datatype combo gets the focus. Attach has to run first, since it
 * supplies the pointers and connections. Selections made by the group's own code run under a
 * Suppression, so the driver's defaults do not overwrite the scaling fields.
 */
#include "ui/IOSignalFieldGroup.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include <cstdio>

#include "drivers/host/DPLCDriver.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/IOProperty.h"
#include "model/core/OemText.h"
#include "platform/CRuntime.h"
#include "platform/StringTable.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/models/TerminalModel.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"

namespace {

// Raised while the group itself fills or writes its controls: datatype
// selections made then are not the user's.
int g_suppress = 0;
// One launcher serves all groups; while it is null, Enable keeps the browse button disabled and
// OnBrowse does nothing.
IOSignalFieldGroup::BrowserLauncher g_browser = nullptr;

// Datatypes are single-bit flags; these two are bits 12 and 13, and EnableScaling holds their gain
// at 1 and their offset at 0.
constexpr int32_t kHex16 = 4096;
constexpr int32_t kHex32 = 8192;

// Counts instead of setting a flag because the scopes nest: WriteControls holds one while
// FillDatatypeList opens and closes another, and the count must still be above zero afterwards.
class Suppression {
 public:
  Suppression() { ++g_suppress; }
  ~Suppression() { --g_suppress; }
};

std::string Format(const char* format, double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, v);
  return buffer;
}

}  // namespace

void IOSignalFieldGroup::SetBrowserLauncher(BrowserLauncher launcher) { g_browser = launcher; }

IOSignalFieldGroup::IOSignalFieldGroup() = default;
IOSignalFieldGroup::~IOSignalFieldGroup() = default;

// The leading :: in the body names the global type, which this method of the same name would
// otherwise hide. Without a terminal or its register info the count is 0.
unsigned IOSignalFieldGroup::IndexRegisterCount() const {
  TerminalModel* t = GetCurrentTerminal();
  ::IndexRegisterCount* info = t ? t->GetIndexRegisterInfo() : nullptr;
  return info ? info->GetCount() : 0;
}

bool IOSignalFieldGroup::HasIndexRegisters() const { return IndexRegisterCount() > 0; }

// Keeps raw pointers and takes no ownership, so the controls and the signal must outlive their use
// here. A second call with the same controls would connect their signals twice.
void IOSignalFieldGroup::Attach(QWidget* ioButton, QLineEdit* address, QWidget* browse, QComboBox* index,
                                QComboBox* datatype, QWidget* name, IOProperty* signal) {
  ioButton_ = ioButton;
  address_ = address;
  browse_ = browse;
  index_ = index;
  datatype_ = datatype;
  name_ = name;
  signal_ = signal;
  if (index_ && HasIndexRegisters()) {
    Suppression s;
    index_->clear();
    // The blank entry at position 0 stands for no index register, so register n sits at position
    // n.
    index_->addItem(QString());
    for (unsigned i = 1; i <= IndexRegisterCount(); ++i) index_->addItem(QStringLiteral("I%1").arg(i));
    index_->setEnabled(true);
  }
  FillDatatypeList();
  // A driver length of zero or less leaves the edit's own limit in place.
  if (DPLCDriver* driver = GetCurrentDriver(); driver && address_)
    if (const int16_t n = driver->MaxLenAddress(); n > 0) address_->setMaxLength(n);
  if (index_ && index_->lineEdit()) index_->lineEdit()->setMaxLength(2);
  if (datatype_ && datatype_->lineEdit()) datatype_->lineEdit()->setMaxLength(20);
  if (address_) connect(address_, &QLineEdit::editingFinished, this, [this] { OnAddressLeft(); });
  if (datatype_) {
    // Qt emits activated for a choice by the user, not for setCurrentIndex from code;
    // SelectComboText therefore calls OnDatatypeChosen itself when no Suppression is open.
    connect(datatype_, &QComboBox::activated, this, [this] { OnDatatypeChosen(); });
    datatype_->installEventFilter(this);
  }
  if (index_) index_->installEventFilter(this);
  if (auto* b = qobject_cast<QAbstractButton*>(browse_)) connect(b, &QAbstractButton::clicked, this, [this] { OnBrowse(); });
}

void IOSignalFieldGroup::SetExtraControls(QWidget* offset, QWidget* gain, QWidget* third, QWidget* decimals,
                                          QWidget* width, QWidget* minimum, QWidget* maximum, bool limits) {
  offset_ = offset;
  gain_ = gain;
  third_ = third;
  decimals_ = decimals;
  width_ = width;
  minimum_ = minimum;
  maximum_ = maximum;
  limits_ = limits;
}

bool IOSignalFieldGroup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == index_) OnIndexLeft();
    if (watched == datatype_) OnDatatypeLeft();
  } else if (event->type() == QEvent::FocusIn && watched == datatype_) {
    OnDatatypeFocus();
  }
  // Focus changes are only observed: answering false lets the control handle the event as usual.
  return false;
}

std::string IOSignalFieldGroup::GetControlText(QWidget* control, bool upper) {
  if (!control) return {};
  QString text;
  if (auto* e = qobject_cast<QLineEdit*>(control))
    text = e->text();
  else if (auto* c = qobject_cast<QComboBox*>(control))
    text = c->currentText();
  else if (auto* l = qobject_cast<QLabel*>(control))
    text = l->text();
  if (upper) text = text.toUpper();
  return TerminalTextOf(control, text);
}

void IOSignalFieldGroup::SetControlText(QWidget* control, const std::string& oem) {
  if (!control) return;
  const QString text = ShowTerminalText(control, oem);
  if (auto* e = qobject_cast<QLineEdit*>(control)) {
    // setText moves the cursor and drops the undo history, so an equal text is left alone.
    if (e->text() != text) e->setText(text);
  } else if (auto* c = qobject_cast<QComboBox*>(control)) {
    // A combo that is not editable cannot show a text its list lacks: findText then answers -1,
    // which deselects the current entry.
    if (c->currentText() != text) {
      if (c->isEditable())
        c->setEditText(text);
      else
        c->setCurrentIndex(c->findText(text));
    }
  } else if (auto* l = qobject_cast<QLabel*>(control)) {
    if (l->text() != text) l->setText(text);
  }
}

std::string IOSignalFieldGroup::DatatypeName(int32_t datatype) const {
  if (!signal_ || datatype == 0) return {};
  std::string suffix, name;
  int16_t code = 0;
  return signal_->GetDatatypeString(datatype, suffix, name, code) ? name : std::string();
}

// Asks for the name of each single-bit flag, lowest bit first, so the lower flag wins if two names
// match. A match at bit 3 returns 8.
int32_t IOSignalFieldGroup::DatatypeByName(const std::string& name) const {
  if (name.empty() || !signal_) return 0;
  for (int bit = 0; bit < 32; ++bit) {
    const int32_t flag = static_cast<int32_t>(1u << bit);
    const std::string n = DatatypeName(flag);
    if (!n.empty() && crt::EqualsNoCase(n, name)) return flag;
  }
  return 0;
}

void IOSignalFieldGroup::ReadControls(std::string& text, uint32_t& index, int32_t& datatype, std::string& name) const {
  text = GetControlText(address_);
  index = 0;
  const std::string indexText = GetControlText(index_);
  unsigned n = 0;
  // "I3" gives 3; a blank or other text fails the scan and leaves 0, which means no index
  // register.
  if (std::sscanf(indexText.c_str(), "I%u", &n) == 1) index = static_cast<uint16_t>(n);
  datatype = DatatypeByName(GetControlText(datatype_));
  name = GetControlText(name_);
}

void IOSignalFieldGroup::WriteControls(const std::string& textIn, uint32_t index, int32_t datatype,
                                       const std::string& name) {
  Suppression s;
  std::string text = textIn;
  // An empty address may be shown as the station prefix. From here on the prefixed text counts as
  // not empty, so the index and datatype passed in are shown too.
  if (defaultStation_ && text.empty()) {
    std::string prefixed;
    if (AddDefaultStation(text, prefixed)) text = prefixed;
  }
  SetControlText(address_, text);
  if (index_) {
    if (!text.empty() && index != 0)
      SelectComboText(index_, "I" + std::to_string(index));
    else
      index_->setCurrentIndex(index_->count() > 0 ? 0 : -1);
  }
  // The list is built from the address edit, so this must follow the writing of the address and
  // precede the selection of the datatype.
  FillDatatypeList();
  SelectComboText(datatype_, text.empty() ? std::string() : DatatypeName(datatype));
  SetControlText(name_, name);
}

void IOSignalFieldGroup::EnableScaling(const std::string& datatypeText) {
  const int32_t dt = datatypeText.empty() ? 0 : DatatypeByName(datatypeText);
  const bool hex = dt == kHex16 || dt == kHex32;
  if (gain_) gain_->setEnabled(!hex);
  if (offset_) offset_->setEnabled(!hex);
  if (third_) third_->setEnabled(!hex);
  if (hex) {
    SetControlText(gain_, "1");
    SetControlText(offset_, "0");
  }
}

void IOSignalFieldGroup::SelectComboText(QComboBox* combo, const std::string& oem) {
  if (!combo) return;
  const QString text = FromAnsi(TerminalOemToAnsi(oem));
  // A text the list lacks deselects the entry, but an editable combo still shows it, so a datatype
  // does not vanish from view because the list was rebuilt.
  if (combo->currentText() != text) {
    const int i = combo->findText(text, Qt::MatchExactly);
    combo->setCurrentIndex(i);
    if (i < 0 && combo->isEditable()) combo->setEditText(text);
  }
  // EnableScaling comes last so that a hex type ends with gain 1 and offset 0 even after
  // OnDatatypeChosen has written the driver's factors.
  if (combo == datatype_) {
    if (g_suppress == 0) OnDatatypeChosen();
    EnableScaling(oem);
  }
}

void IOSignalFieldGroup::OnDatatypeChosen() {
  const std::string text = GetControlText(datatype_);
  EnableScaling(text);
  DPLCDriver* driver = GetCurrentDriver();
  // Without limits, without a driver or for a datatype the driver gives no information on, the
  // scaling fields keep what they hold.
  if (!limits_ || !driver) return;
  int16_t kind = 0, isSigned = 0, width = 0, decimals = 0;
  double minimum = 0, maximum = 0, low = 0, high = 0, factor = 1, offset = 0;
  if (!driver->GetDatatypeInfo(DatatypeByName(text), kind, isSigned, minimum, maximum, low, high, factor, offset, width,
                               decimals))
    return;
  // %G keeps six significant digits: 32767 is shown in full, 2147483647 as 2.14748E+09.
  SetControlText(minimum_, Format("%G", minimum));
  SetControlText(maximum_, Format("%G", maximum));
  SetControlText(gain_, Format("%G", factor));
  SetControlText(offset_, Format("%G", offset));
  SetControlText(width_, std::to_string(static_cast<uint16_t>(width)));
  SetControlText(decimals_, std::to_string(static_cast<uint16_t>(decimals)));
}

// Lists the datatypes the typed address can take, by trying each flag on the signal and the
// driver. Answers whether at least one was listed; an empty or invalid address leaves the list
// empty.
bool IOSignalFieldGroup::FillDatatypeList() {
  if (!datatype_) return false;
  Suppression s;
  std::string text, name;
  uint32_t index = 0;
  int32_t datatype = 0;
  ReadControls(text, index, datatype, name);
  // Must be read before clear(), which empties the combo; it is selected again at the end.
  const std::string remembered = GetControlText(datatype_);
  datatype_->clear();
  bool listed = false;
  DPLCDriver* driver = GetCurrentDriver();
  if (signal_ && driver && !text.empty() && signal_->IsValidText(text)) {
    // The signal is borrowed for the trial: it takes the typed address so that SupportsDatatype
    // answers for that address, and gets its own address and name back after the loop.
    const std::string oldAddress = signal_->GetAddress();
    const std::string oldName = signal_->GetName();
    signal_->FromString(text);
    const bool analog = driver->IsAnalog(text) != 0;
    for (int bit = 0; bit < 32; ++bit) {
      const int32_t flag = static_cast<int32_t>(1u << bit);
      // Flag 1 is not offered for an address the driver calls analog.
      if (flag == 1 && analog) continue;
      const std::string dtName = DatatypeName(flag);
      if (dtName.empty() || !signal_->SupportsDatatype(flag)) continue;
      std::string base, built, check;
      int32_t dt = 0, builtDt = 0;
      int16_t idx = 0, builtIdx = 0;
      // A flag counts if it survives a round trip: the base address is built with it, split again,
      // and must yield the same flag and a valid text. This drops types the driver would silently
      // turn into another.
      if (!driver->SplitIO(text, base, dt, idx) || !driver->BuildIO(base, flag, idx, built)) continue;
      if (!driver->SplitIO(built, check, builtDt, builtIdx) || builtDt != flag || !signal_->IsValidText(built)) continue;
      std::string suffix, n;
      int16_t code = 0;
      signal_->GetDatatypeString(flag, suffix, n, code);
      // Keeps the items sorted by rising code, inserting before the first item whose code is not
      // smaller. Codes 7, 3, 5 arriving in that order end as 3, 5, 7.
      int at = datatype_->count();
      for (int i = 0; i < datatype_->count(); ++i)
        if (datatype_->itemData(i).toInt() >= code) {
          at = i;
          break;
        }
      datatype_->insertItem(at, FromAnsi(TerminalOemToAnsi(dtName)), static_cast<int>(code));
      listed = true;
    }
    signal_->FromString(oldAddress);
    signal_->SetName(oldName);
  }
  SelectComboText(datatype_, remembered);
  return listed;
}

bool IOSignalFieldGroup::IsSignalActive() const { return signal_ && signal_->IsActive(); }

void IOSignalFieldGroup::Enable(bool on) {
  const bool state = on && signal_;
  for (QWidget* w : {ioButton_, static_cast<QWidget*>(address_), static_cast<QWidget*>(datatype_), name_})
    if (w) w->setEnabled(state);
  // The launcher is looked up at this moment, so a group enabled before one was installed needs
  // another Enable or RefreshEnable call.
  if (browse_) browse_->setEnabled(state && g_browser);
  if (index_) index_->setEnabled(state && HasIndexRegisters());
}

// Takes the address edit as the measure of the present state and applies that state to the whole
// group; without an address edit everything is disabled.
void IOSignalFieldGroup::RefreshEnable() { Enable(address_ && address_->isEnabled()); }

bool IOSignalFieldGroup::Exchange(bool store) {
  if (!signal_) {
    Enable(false);
    return false;
  }
  if (!store) {
    const bool active = IsSignalActive();
    Enable(active);
    if (!active) return true;
    std::string base, name;
    uint32_t index = 0;
    int32_t datatype = 0;
    // An address that cannot be split is shown whole, with no index, datatype or name.
    if (!signal_->SplitAddress(base, index, datatype, name)) {
      base = signal_->GetAddress();
      name.clear();
    }
    Suppression s;
    // The address goes in first because FillDatatypeList reads it from the control.
    SetControlText(address_, base);
    FillDatatypeList();
    WriteControls(base, index, datatype, name);
    return true;
  }
  // An inactive signal is not written, and that still counts as success.
  if (!IsSignalActive()) return true;
  std::string text, name;
  uint32_t index = 0;
  int32_t datatype = 0;
  ReadControls(text, index, datatype, name);
  // The name read from the controls is not stored; the name control is then set to the name the
  // signal has.
  signal_->SetAddressParts(text, index, datatype);
  SetControlText(name_, signal_->GetName());
  return true;
}

bool IOSignalFieldGroup::AttachAndLoad(QWidget* ioButton, QLineEdit* address, QWidget* browse, QComboBox* index,
                                       QComboBox* datatype, QWidget* name, IOProperty* signal) {
  Attach(ioButton, address, browse, index, datatype, name, signal);
  return Exchange(false);
}

// With retries this is the full treatment of a typed address: fallback datatype, default station,
// default datatype. Without them the index and datatype are applied once as chosen.
void IOSignalFieldGroup::ApplyAsTyped(IOProperty& target, bool retries) {
  std::string text, name;
  uint32_t index = 0;
  int32_t datatype = 0;
  ReadControls(text, index, datatype, name);
  const std::string before = target.GetAddress();
  std::string previousName = target.GetName();
  // A refused datatype is dropped for the second attempt by passing 0. If that fails too, the
  // first call is repeated, so the last attempt the target sees carries the datatype as typed.
  auto apply = [&](const std::string& t) {
    if (target.SetAddressOrName(t, index, datatype, previousName) || !retries) return;
    if (target.SetAddressOrName(t, index, 0, previousName)) return;
    target.SetAddressOrName(t, index, datatype, previousName);
  };
  apply(text);
  // The prefix is tried after the plain text has changed the address, so leaving an unchanged
  // address does not add a station.
  if (retries && defaultStation_ && target.GetAddress() != before) {
    std::string prefixed;
    if (AddDefaultStation(text, prefixed) && prefixed != text) {
      text = prefixed;
      apply(text);
    }
  }
  // The name of the address the signal has now (a typed name's address
  // keeps that name).
  if (GetCurrentTagLink()) target.UpdateName();
  // Leaving the index or datatype control ends here; the default datatype below would replace the
  // one the user has just chosen.
  if (!retries) return;
  // A bare address takes the driver's default datatype.
  const bool unchanged = target.GetAddress() == before;
  const std::string& address = target.GetAddress();
  // If the address did not change and begins with the typed text, ignoring case, nothing new was
  // entered and the signal keeps its datatype. An empty text passes this test as well.
  if (unchanged && crt::Strnicmp(text, address, text.size()) == 0 && address.size() >= text.size()) return;
  std::string base, n;
  uint32_t idx = 0;
  int32_t dt = 0;
  DPLCDriver* driver = GetCurrentDriver();
  // The base equals the whole address when that address carries no index or datatype part of its
  // own; such an address gets the default datatype.
  if (driver && target.SplitAddress(base, idx, dt, n) && crt::EqualsNoCase(base, address)) {
    int32_t defaultDt = 0;
    if (driver->GetDefaultDatatype(base, defaultDt)) target.SetAddressOrName(base, idx, defaultDt, previousName);
    if (GetCurrentTagLink()) target.UpdateName();
  }
}

void IOSignalFieldGroup::OnAddressLeft() {
  if (!signal_) return;
  FillDatatypeList();
  ApplyAsTyped(*signal_, true);
  std::string base, name;
  uint32_t index = 0;
  int32_t datatype = 0;
  if (!signal_->SplitAddress(base, index, datatype, name)) base = signal_->GetAddress();
  WriteControls(base, index, datatype, signal_->GetName());
}

// Applies without retries, then shows the signal's resulting address, so a refused choice is
// replaced by what the signal really holds.
void IOSignalFieldGroup::OnIndexLeft() {
  if (!signal_) return;
  ApplyAsTyped(*signal_, false);
  std::string base, name;
  uint32_t index = 0;
  int32_t datatype = 0;
  if (!signal_->SplitAddress(base, index, datatype, name)) base = signal_->GetAddress();
  WriteControls(base, index, datatype, signal_->GetName());
}

void IOSignalFieldGroup::OnDatatypeLeft() { OnIndexLeft(); }

void IOSignalFieldGroup::OnDatatypeFocus() {
  // The address may have changed since the list was built, so it is rebuilt before the user opens
  // it.
  FillDatatypeList();
  if (datatype_ && datatype_->lineEdit()) datatype_->lineEdit()->selectAll();
}

void IOSignalFieldGroup::OnBrowse() {
  if (g_browser) g_browser(*this);
}

// Tests the controls on a copy, so the signal keeps its address whatever the outcome. The controls
// themselves are rewritten with the copy's parts, even when the text is refused.
bool IOSignalFieldGroup::Check(bool focusOnError) {
  if (!signal_) return false;
  IOProperty probe(*signal_);
  std::string text, name;
  uint32_t index = 0;
  int32_t datatype = 0;
  ReadControls(text, index, datatype, name);
  std::string previousName = probe.GetName();
  // An empty address is accepted without asking the driver; otherwise a refused datatype gets a
  // second chance with datatype 0.
  bool accepted = text.empty() || probe.SetAddressOrName(text, index, datatype, previousName) ||
                  probe.SetAddressOrName(text, index, 0, previousName);
  {
    std::string base, n;
    uint32_t idx = 0;
    int32_t dt = 0;
    if (!probe.SplitAddress(base, idx, dt, n)) base = probe.GetAddress();
    WriteControls(text.empty() ? text : base, idx, dt, probe.GetName());
  }
  // The station is the part before the first '>': for "2>X" the text "2" is tested. It is taken
  // from the text as typed, not from the rewritten controls.
  const size_t gt = text.find('>');
  if (gt != std::string::npos && !IsValidStationText(text.substr(0, gt))) {
    SetErrorText(LoadString(14235));
    if (focusOnError) FocusAndSelect(address_);
    return false;
  }
  if (accepted) {
    if (signal_->IsValidAddress(probe)) return true;
    FocusAndSelect(address_);
    return false;
  }
  // The driver's own reason when the refusing call gave one; its last error
  // may be another call's, and then the address is named as invalid.
  std::string error = LoadString(14200);
  if (DPLCDriver* driver = GetCurrentDriver()) {
    const std::string driverText = FailedAddressText(*driver);
    if (!driverText.empty()) error = driverText.substr(0, 255);
  }
  SetErrorText(error);
  if (focusOnError) FocusAndSelect(address_);
  return false;
}
