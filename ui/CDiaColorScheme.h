#pragma once
// "Color Scheme" (375): a named set of default colours, one per coloured
// part of each object class (the colour table), kept as a ".clr" profile
// file (section "ColorScheme") in the terminal's colour folder. The dialog
// chooses a scheme or "[Current default]" (the built-in defaults), edits
// the colours of the fields it lists, saves a scheme under a new name,
// deletes one, and applies the scheme to every object of the project.

#include <QListWidget>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/core/DefaultColorTable.h"
#include "ui/CDiaGeneral.h"
#include "ui/ColorButton.h"

class DBase;
class QComboBox;
class TerminalModel;

// The field list: each item (its entry index as item data) is drawn with a
// swatch of its entry's colour at its right end.
class ColorFieldListBox : public QListWidget {
 public:
  explicit ColorFieldListBox(QWidget* parent = nullptr);
  // The table whose colours the items show (not owned; null: no swatches).
  void SetColorTable(const DefaultColorTable* table);
  const DefaultColorTable* GetColorTable() const { return table_; }
  // Tab stops of the item texts in dialog units of the dialog the list
  // sits in, kept in pixels: one stop repeats at that distance, several
  // stand where they say; none gives the plain text.
  void SetTabStops(std::span<const int> dialogUnits);
  const std::vector<int>& TabStopPixels() const { return tabStops_; }
  static constexpr int kEntryRole = Qt::UserRole;

 private:
  const DefaultColorTable* table_ = nullptr;
  std::vector<int> tabStops_;
};

// ---- The scheme files ----

constexpr const char* kColorSchemeSection = "ColorScheme";
constexpr const char* kColorSchemeCaption = "Color scheme";

// Reads a scheme file into the table: every key that is missing, does not
// read as a number, or (for a colour) is not below the terminal's colour
// count keeps the built-in default. False when the file does not exist.
bool LoadColorSchemeFile(const std::string& path, DefaultColorTable& table, int terminalColors);
// Writes the colour count and every entry in one go: either all of it
// reaches the file or (false) the file stays as it was.
bool SaveColorSchemeFile(const std::string& path, const DefaultColorTable& table);

// ---- Applying a scheme ----

// Sets every colour property of the object (a group: of its members) that
// has a table entry to the entry's colour; without allObjects the
// foreground of arcs, ellipses, lines and rectangles stays. Marks a changed
// object modified. Answers whether anything changed.
bool ApplySchemeToObject(DBase& object, const DefaultColorTable& table, bool allObjects);
// Every block that is no system block, each of its objects, and the alarm
// group "DEFAULT" of the current project; the number of objects changed.
// A change marks the document modified and refreshes its views.
int ApplySchemeToProject(const DefaultColorTable& table, bool allObjects);

// The entry of the scheme list the dialog opens on for a scheme name.
int SchemeEntryFor(const QStringList& entries, const QString& name);

class CDiaColorScheme : public CDiaGeneral, public ColorSchemeRefresh {
 public:
  static constexpr int kTemplateId = 375;
  enum : int {
    kApply = 224,
    kShow = 870,
    kScheme = 865,
    kSaveAs = 871,
    kDelete = 223,
    kColor = 869,
    kFields = 713,
    kAllObjects = 706,
  };
  explicit CDiaColorScheme(QWidget* parent = nullptr);
  ~CDiaColorScheme() override;

  void SetTerminal(TerminalModel* terminal) { terminal_ = terminal; }
  void SetSchemeName(const std::string& name) { schemeName_ = name; }
  const std::string& GetSchemeName() const { return schemeName_; }
  void DisableApply() { applyDisabled_ = true; }
  const DefaultColorTable& Table() const { return *table_; }

  void Init() override;
  bool Validate() override { return LoadSelectedScheme(); }
  bool DoDataExchange(bool save) override;
  void OnOK() override;
  // Nothing of the project changes on OK (Apply changes it, and says so).
  bool EditsProject() const override { return false; }

  bool LoadSelectedScheme();
  void ApplyColorToSelection();
  void ShowSelectionColor();
  void FillFieldList();
  void OnDelete();
  void OnSaveAs();
  void OnApply();
  void RefreshColorSchemeSelection() override { ApplyColorToSelection(); }

 private:
  std::string SchemePath(const std::string& name) const;
  bool IsCurrentDefault() const { return schemeName_ == kCurrentDefault(); }
  static std::string kCurrentDefault();
  void Message(const std::string& text);
  void EnableDelete();
  void SelectSchemeEntry(const std::string& name);
  void OnSchemeChosen();
  void OnSchemeDropDown();

  std::unique_ptr<DefaultColorTable> table_;
  TerminalModel* terminal_ = nullptr;
  std::string schemeName_;
  int showIndex_ = 0;
  int32_t allObjects_ = 0;
  std::string folder_;
  bool folderKnown_ = false;
  bool applyDisabled_ = false;
  ColorFieldListBox* fields_ = nullptr;
  SchemeColorButton* color_ = nullptr;
  QComboBox* schemes_ = nullptr;
  QComboBox* show_ = nullptr;
};

// Registers 375 (DialogRequest: context the TerminalModel*, text the scheme
// name, number not 0 when Apply is disabled; textOut the name after OK).
void RegisterColorSchemeDialog();
