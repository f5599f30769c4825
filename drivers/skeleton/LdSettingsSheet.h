#pragma once
// The settings sheet that ld_Configure shows: the protocol class's settings
// pages and, last, the version page. The pages keep their logic in plain
// members (load from the driver, check, store back); the widgets only show
// it. Controls carry their dialog ids as object names ("1004"), the sheet's
// buttons "1" (OK) and "2" (Cancel).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QString>

class QBoxLayout;
class QDialog;
class QLineEdit;
class QWidget;

// One page of the sheet.
class CLdSettingsPage {
 public:
  virtual ~CLdSettingsPage() = default;
  // The page's caption (a text of the library's string table).
  virtual std::string Caption() const = 0;
  // Creates the page's widget as a child of parent.
  virtual QWidget* CreateWidget(QWidget* parent) = 0;
  // Copies the driver's settings into the page.
  virtual void Load() {}
  // Checks the page when the user presses OK; false keeps the sheet open
  // (the page has told the user why).
  virtual bool Validate(QWidget* dialog) { return true; }
  // Copies the page's settings back into the driver.
  virtual void Store() {}
};

// The version page: the library's file description, "Version" and its
// version, and one row per protocol (UI name, description, image version).
class CLdVersionPage : public CLdSettingsPage {
 public:
  struct Row {
    std::string protocol;
    std::string driver;
    std::string version;
  };
  // Reads everything the page shows (caption text id 4, "About"). Libraries
  // differ in the id of the page's list control, and a few have the taller
  // page (222 x 145 dialog units) with the list lower down.
  explicit CLdVersionPage(uint32_t captionId = 4, int listId = 1004, bool tall = false);

  std::string Caption() const override { return caption_; }
  QWidget* CreateWidget(QWidget* parent) override;

  const std::string& Description() const { return description_; }
  const std::string& VersionLine() const { return versionLine_; }
  const std::vector<Row>& Rows() const { return rows_; }

  // "%u.%02u" of the major and minor byte, and ".%u" of the patch byte when
  // it is not 0 (0x020100 gives "2.01", 0x020103 "2.01.3").
  static std::string FormatImageVersion(uint32_t version);

 private:
  std::string caption_;
  int listId_;
  bool tall_;
  std::string description_;
  std::string versionLine_;
  std::vector<Row> rows_;
};

class CLdSettingsSheet {
 public:
  // The ports that ld_Configure passed, for pages that offer a choice of the
  // PLC port.
  struct Ports {
    int16_t count = 0;
    const int16_t* codes = nullptr;
    const char* const* names = nullptr;
  };

  explicit CLdSettingsSheet(Ports ports, int versionListId = 1004, bool tallVersionPage = false);
  ~CLdSettingsSheet();
  CLdSettingsSheet(const CLdSettingsSheet&) = delete;
  CLdSettingsSheet& operator=(const CLdSettingsSheet&) = delete;

  const Ports& GetPorts() const { return ports_; }
  // Adds a settings page; the version page is added by Run, last.
  void AddPage(std::unique_ptr<CLdSettingsPage> page);

  // Loads the pages, shows the sheet modally and, on OK, stores the pages
  // back. Returns 1 for OK, 2 for Cancel (also when no window can be shown).
  int Run();

 private:
  Ports ports_;
  int versionListId_;
  bool tallVersionPage_;
  std::vector<std::unique_ptr<CLdSettingsPage>> pages_;
};

// The pages given, as the list a sheet takes.
template <class... Pages>
std::vector<std::unique_ptr<CLdSettingsPage>> LdPageList(std::unique_ptr<Pages>... pages) {
  std::vector<std::unique_ptr<CLdSettingsPage>> list;
  (list.push_back(std::move(pages)), ...);
  return list;
}

// Runs a sheet with the given settings pages: the Configure of the protocol
// classes. Returns 1 whatever the user did.
int16_t LdRunSettingsSheet(CLdSettingsSheet::Ports ports,
                           std::vector<std::unique_ptr<CLdSettingsPage>> pages,
                           int versionListId = 1004, bool tallVersionPage = false);

// Opens the library's help file (the library's path with the extension
// ".hlp") when it exists.
void LdShowHelp(int32_t command, int32_t data);

// Dialog units to pixels for widgets of the driver's dialogs: x and width by
// the font's average character width / 4, y and height by its height / 8.
void LdPlaceInDialogUnits(QWidget* widget, int x, int y, int width, int height);

// The look of every dialog of a driver library: light grey with black text.
void LdApplyDriverPalette(QWidget* widget);
// The OK ("1") and Cancel ("2") buttons of a driver library's dialog, in a
// row at the end of layout; OK accepts the dialog, Cancel rejects it.
void LdAddOkCancel(QDialog& dialog, QBoxLayout* layout);

// An up-down control (two arrow buttons, object name id) for an edit: the
// buttons and the arrow keys in the edit call step with +1 or -1.
QWidget* LdAttachUpDown(QWidget* parent, QLineEdit* edit, int id, std::function<void(int)> step);

// A page widget of the standard page size (222 x 106 dialog units), or of
// another height.
QWidget* LdCreatePageWidget(QWidget* parent, int heightInDialogUnits = 106);

// An ANSI text as the widgets show it.
QString LdToUi(const std::string& ansi);

// What a page's number edit accepts: a whole unsigned number, in min..max
// when checkRange is set.
struct LdNumberRule {
  uint32_t min = 0;
  uint32_t max = 0xFFFFFFFF;
  bool checkRange = false;
  // The message for a text that is no whole number (null: the unsigned
  // exchange's "Please enter a positive integer.").
  const char* notNumber = nullptr;
};

// The framework's unsigned text exchange: a whole number with optional
// blanks around it.
bool LdParseUnsigned(const std::string& text, uint32_t& value);
// Empty when OK accepts the text; otherwise the message it shows.
std::string LdCheckUnsigned(const std::string& text, const LdNumberRule& rule);
