#pragma once
// The controls of one PLC signal in a dialog: the address, an index
// register, the datatype chosen by name and the symbolic name, optionally
// the datatype's scaling fields. What the user types is normalised through
// the project's driver and I/O naming: a symbolic name becomes its address,
// an address gets its canonical text, its default datatype and, when
// configured, the default station. The group is a plain object owned by
// the dialog.

#include <QObject>

#include <cstdint>
#include <string>

class IOProperty;
class QComboBox;
class QLineEdit;
class QWidget;

class IOSignalFieldGroup : public QObject {
 public:
  IOSignalFieldGroup();
  ~IOSignalFieldGroup() override;

  // Stores the controls (any may be null) and the signal; fills the index
  // and datatype lists and sets the text limits.
  void Attach(QWidget* ioButton, QLineEdit* address, QWidget* browse, QComboBox* index, QComboBox* datatype,
              QWidget* name, IOProperty* signal);
  void SetExtraControls(QWidget* offset, QWidget* gain, QWidget* third, QWidget* decimals, QWidget* width,
                        QWidget* minimum, QWidget* maximum, bool limits);
  void SetDefaultStationPrefix(bool on) { defaultStation_ = on; }
  // store = true: controls to signal; false: signal to controls.
  bool Exchange(bool store);
  bool AttachAndLoad(QWidget* ioButton, QLineEdit* address, QWidget* browse, QComboBox* index, QComboBox* datatype,
                     QWidget* name, IOProperty* signal);
  void Enable(bool on);
  void RefreshEnable();
  bool Validate() { return Check(true); }
  bool Check(bool focusOnError);
  bool IsSignalActive() const;

  // The notifications of the group's controls.
  void OnAddressLeft();
  void OnIndexLeft();
  void OnDatatypeLeft();
  void OnDatatypeFocus();
  void OnDatatypeChosen();
  void OnBrowse();

  // Control helpers (texts in the terminal's OEM code page).
  static std::string GetControlText(QWidget* control, bool upper = false);
  static void SetControlText(QWidget* control, const std::string& oem);
  void SelectComboText(QComboBox* combo, const std::string& oem);
  void ReadControls(std::string& text, uint32_t& index, int32_t& datatype, std::string& name) const;
  void WriteControls(const std::string& text, uint32_t index, int32_t datatype, const std::string& name);
  bool FillDatatypeList();
  // The datatype whose name matches (bits 1, 2, 4, ... in order), or 0.
  int32_t DatatypeByName(const std::string& name) const;
  std::string DatatypeName(int32_t datatype) const;

  // The I/O Browser of the group; the dialog layer installs it (without
  // one the browse button is disabled).
  using BrowserLauncher = bool (*)(IOSignalFieldGroup& group);
  static void SetBrowserLauncher(BrowserLauncher launcher);

  IOProperty* Signal() const { return signal_; }
  QLineEdit* AddressEdit() const { return address_; }
  QComboBox* DatatypeCombo() const { return datatype_; }
  QComboBox* IndexCombo() const { return index_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool HasIndexRegisters() const;
  unsigned IndexRegisterCount() const;
  void EnableScaling(const std::string& datatypeText);
  // Applies the controls to a signal as leaving the address edit does:
  // name look-up, then the driver's build with two retries.
  void ApplyAsTyped(IOProperty& target, bool retries);

  QWidget* ioButton_ = nullptr;
  QLineEdit* address_ = nullptr;
  QWidget* browse_ = nullptr;
  QComboBox* index_ = nullptr;
  QComboBox* datatype_ = nullptr;
  QWidget* name_ = nullptr;
  IOProperty* signal_ = nullptr;
  QWidget* offset_ = nullptr;
  QWidget* gain_ = nullptr;
  QWidget* third_ = nullptr;
  QWidget* decimals_ = nullptr;
  QWidget* width_ = nullptr;
  QWidget* minimum_ = nullptr;
  QWidget* maximum_ = nullptr;
  bool limits_ = false;
  bool defaultStation_ = true;
};
