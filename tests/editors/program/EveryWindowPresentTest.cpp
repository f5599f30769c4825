// The whole program as a user reaches it: every menu command (with a list
// view and with a block editor active, on a text and on two graphic
// terminals), every setup launcher, every object class's property dialog
// and every dialog a window's button opens by id has its window; none of
// them falls back to "not part of this build".

#include "editors/ProgramFixture.h"
#include "editors/program/ProgramWindowsScope.h"

#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/CDiaProjectSettings.h"
#include "app/Commands.h"
#include "app/DocumentCommands.h"
#include "app/Launchers.h"
#include "app/ProgramWindows.h"
#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "model/blocks/BlockServices.h"
#include "ui/DialogRegistry.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTextTerminal = 14;
constexpr int kR700V4 = 23;
constexpr int kR900VT = 33;

// The visible menu commands that a target handles but whose window is
// missing, each with the menu path it sits in.
void CollectFallbacks(CMainFrame& main, QMenu& menu, const QString& path, std::vector<std::string>& out) {
  for (QAction* action : menu.actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    const QString here = path + " > " + action->text();
    if (QMenu* sub = action->menu()) {
      CollectFallbacks(main, *sub, here, out);
      continue;
    }
    bool handled = false;
    const CommandState s = main.RouteUpdate(action->objectName().toInt(), &handled);
    if (handled && s.notInBuild) out.push_back(here.toStdString() + " (" + action->objectName().toStdString() + ")");
  }
}

std::vector<std::string> MenuFallbacks(CMainFrame& main) {
  main.UpdateCommandStates();
  std::vector<std::string> out;
  for (QAction* top : main.menuBar()->actions())
    if (QMenu* menu = top->menu(); menu && top->isVisible()) {
      emit menu->aboutToShow();
      main.UpdateCommandStates();
      CollectFallbacks(main, *menu, top->text(), out);
    }
  return out;
}

class EveryWindowPresent : public testing::TestWithParam<int>, protected ProgramRun {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    EnsureScratchProfile();
    StartProgramOn(GetParam());
  }
  void TearDown() override { EndProgram(); }
  bool Graphic() const { return GetParam() != kTextTerminal; }
};

TEST_P(EveryWindowPresent, NoMenuCommandFallsBack) {
  EXPECT_EQ(DocumentCommandsWithoutWindow(), std::vector<int>{});
  // The view a new project opens with, then a block editor.
  EXPECT_EQ(MenuFallbacks(*main), std::vector<std::string>{}) << "with the project's first view";
  const int editor = Graphic() ? kViewGraphicBlock : kViewTextBlock;
  ASSERT_TRUE(OpenViewOfKind(editor, Graphic() ? 20 : 1));
  QApplication::processEvents();
  EXPECT_EQ(MenuFallbacks(*main), std::vector<std::string>{}) << "with the block editor";
}

TEST_P(EveryWindowPresent, EveryLauncherAndEveryObjectClassHasItsDialog) {
  size_t count = 0;
  const LauncherRow* rows = LauncherRows(count);
  for (size_t i = 0; i < count; ++i) EXPECT_TRUE(HasDialog(rows[i].dialogId)) << rows[i].name;
  for (int id : {kBlockHeaderDialog, kDiskSettingsDialog, kIOChangeDialog, kPeripheralsDialog, kNetServicesDialog,
                 kSerialTCPIPDialog, kNetworkTCPIPDialog, kAccountsDialog, kIONamingDialog, kStationNumberDialog,
                 kTransparentModeDialog, kStationChangeDialog, kSelectControllerDialog})
    EXPECT_TRUE(HasDialog(id)) << id;
  EXPECT_EQ(ObjectDialogClasses().size(), 39u);
  for (const ObjectDialogEntry& e : ObjectDialogClasses())
    EXPECT_NE(FindObjectDialogLauncher(e.typeId), nullptr) << e.typeId << " " << e.caption;
}

INSTANTIATE_TEST_SUITE_P(Terminals, EveryWindowPresent, testing::Values(kTextTerminal, kR700V4, kR900VT),
                         [](const testing::TestParamInfo<int>& info) { return "Type" + std::to_string(info.param); });

// ---- The dialogs that windows run by id ----

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The program's sources (tests, build folders and hidden folders left out),
// by path.
std::map<fs::path, std::string> ProgramSources() {
  std::map<fs::path, std::string> files;
  for (const char* dir : {"app", "ui", "editors", "views", "dialogs", "drivers", "model", "terminal", "print"}) {
    const fs::path top = fs::path(JV_SOURCE_DIR) / dir;
    if (!fs::exists(top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) files[entry.path()] = ReadFile(entry.path());
    }
  }
  return files;
}

std::optional<int> ValueIn(const std::string& text, const std::string& name) {
  if (text.find(name) == std::string::npos) return std::nullopt;
  const std::regex def("\\b" + name + R"(\s*=\s*(-?\d+)\b)");
  std::smatch m;
  if (std::regex_search(text, m, def)) return std::stoi(m[1]);
  return std::nullopt;
}

// A constant's value: in its own file, its header, the header that
// declares the class it is qualified by, else the one value the tree gives.
std::optional<int> Resolve(const std::map<fs::path, std::string>& files, const fs::path& file, const std::string& cls,
                           const std::string& name) {
  if (!cls.empty()) {
    const std::regex declares("\\b(class|struct)\\s+" + cls + "\\b[^;]*\\{");
    for (const auto& [path, text] : files)
      if (text.find(cls) != std::string::npos && std::regex_search(text, declares))
        if (auto v = ValueIn(text, name)) return v;
    return std::nullopt;
  }
  if (auto v = ValueIn(files.at(file), name)) return v;
  fs::path header = file;
  header.replace_extension(".h");
  if (files.count(header))
    if (auto v = ValueIn(files.at(header), name)) return v;
  std::set<int> values;
  for (const auto& [path, text] : files)
    if (auto v = ValueIn(text, name)) values.insert(*v);
  if (values.size() == 1) return *values.begin();
  return std::nullopt;
}

// Every dialog id a window names when it runs a dialog or enables the
// button that runs one; ids a table hands in at run time are the tables'
// (checked by the launcher and command tests above).
TEST(EveryDialogRunById, IsRegistered) {
  uitest::EnsureApplication();
  EnsureScratchProfile();
  ProgramWindowsScope windows;
  const std::map<fs::path, std::string> files = ProgramSources();
  const std::regex call(R"(\b(RunDialogOk|RunDialog|HasDialog)\(([^,;)]*(\([^)]*\))?[^,;)]*)|\bEnableForDialog\([^,;]*,\s*([^,;)]+))");
  const std::regex token(R"((\b\w+)::(k\w+)|\b(k[A-Z]\w*)\b|(-?\b\d+\b))");
  std::map<int, std::string> ids;
  std::vector<std::string> unresolved;
  for (const auto& [path, text] : files) {
    if (path.filename() == "DialogRegistry.cpp" || path.filename() == "DialogRegistry.h") continue;
    if (text.find("Dialog") == std::string::npos) continue;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
      std::string argument = (*it)[2].matched ? (*it)[2].str() : (*it)[4].str();
      // A choice between dialogs: the condition names no dialog.
      if (const size_t q = argument.find('?'); q != std::string::npos) argument.erase(0, q + 1);
      const std::string where = fs::relative(path, JV_SOURCE_DIR).string() + ": " + it->str();
      for (auto t = std::sregex_iterator(argument.begin(), argument.end(), token); t != std::sregex_iterator(); ++t) {
        std::optional<int> id;
        if ((*t)[4].matched)
          id = std::stoi((*t)[4]);
        else
          id = Resolve(files, path, (*t)[1].matched ? (*t)[1].str() : std::string(),
                       (*t)[1].matched ? (*t)[2].str() : (*t)[3].str());
        if (!id)
          unresolved.push_back(where);
        else if (*id > 0)  // a negative id stands for a dialog this program never has
          ids.emplace(*id, where);
      }
    }
  }
  EXPECT_EQ(unresolved, std::vector<std::string>{}) << "constants the scan cannot read";
  EXPECT_GT(ids.size(), 30u) << "the scan finds the calls";
  for (const auto& [id, where] : ids) EXPECT_TRUE(HasDialog(id)) << id << " from " << where;
}

}  // namespace
