#include "app/Commands.h"

namespace {

enum Popup { kFile, kEdit, kView, kFunctions, kSetup, kObject1, kLayout, kObject2, kObject3, kBlockManager, kDraw,
             kTransfer, kWindow, kHelp };

MenuTable MakeDocumentMenu() {
  MenuTable t;
  t.popups = {"&File", "&Edit", "&View", "F&unctions", "&Setup", "&Object", "&Layout",
              "&Object", "&Object", "&Block Manager", "&Draw", "&Transfer", "&Window", "&Help"};
  t.rows = {
      {kFile, 57600, "&New\tCtrl+N"},
      {kFile, 57601, "&Open...\tCtrl+O"},
      {kFile, 57602, "&Close"},
      {kFile, 57603, "&Save\tCtrl+S"},
      {kFile, 57604, "Save &As..."},
      {kFile, 0, nullptr},
      {kFile, 32836, "Project &Settings..."},
      {kFile, 32838, "&Document Header..."},
      {kFile, 32843, "Project &Test"},
      {kFile, 34025, "PALDOR I/O &Naming..."},
      {kFile, 0, nullptr},
      {kFile, 57607, "&Print...\tCtrl+P"},
      {kFile, 57609, "Print Pre&view"},
      {kFile, 57606, "P&rint Setup..."},
      {kFile, 0, nullptr},
      {kFile, 57616, "Recent File"},
      {kFile, 57617, ""},
      {kFile, 57618, ""},
      {kFile, 57619, ""},
      {kFile, 0, nullptr},
      {kFile, 57665, "E&xit"},
      {kEdit, 57643, "&Undo\tCtrl+Z"},
      {kEdit, 0, nullptr},
      {kEdit, 57635, "Cu&t\tCtrl+X"},
      {kEdit, 57634, "&Copy\tCtrl+C"},
      {kEdit, 57637, "&Paste\tCtrl+V"},
      {kEdit, 0, nullptr},
      {kEdit, 32917, "I/O &Change..."},
      {kEdit, 34202, "VNTP &Station change..."},
      {kView, 32788, "&Block List\tCtrl+B"},
      {kView, 32897, "Block &Manager\tCtrl+M"},
      {kView, 32828, "&Symbol Manager...\tCtrl+Y"},
      {kView, 32915, "&I/O crossreference..."},
      {kView, 34017, "&Name list..."},
      {kView, 0, nullptr},
      {kView, 59392, "&Toolbar"},
      {kView, 59393, "&Status Bar"},
      {kView, 0, nullptr},
      {kView, 34000, "&Use block list"},
      {kView, 34200, "Use terminal &font"},
      {kFunctions, 32781, "&Function Keys...\tCtrl+K"},
      {kFunctions, 32782, "&LED...\tCtrl+E"},
      {kFunctions, 32783, "&Alarms...\tCtrl+L"},
      {kFunctions, 32862, "Alarm &Groups..."},
      {kFunctions, 32784, "&Time Channels...\tCtrl+T"},
      {kFunctions, 32863, "&Passwords..."},
      {kFunctions, 32884, "&Message library..."},
      {kSetup, 32768, "&Online Settings..."},
      {kSetup, 32769, "&Country Settings..."},
      {kSetup, 32770, "&Terminal Options..."},
      {kSetup, 32771, "&Index Registers..."},
      {kSetup, 32772, "S&ystem Signals..."},
      {kSetup, 32773, "&Alarm Settings..."},
      {kSetup, 32779, "&Date/Time Format..."},
      {kSetup, 32837, "Data&buffer Setting..."},
      {kSetup, 32854, "Dis&k Setting..."},
      {kSetup, 34021, "&Peripherals..."},
      {kSetup, 34100, "&Services...", "&Network"},
      {kSetup, 34101, "&Accounts...", "&Network"},
      {kSetup, 33000, "Connection &1", "&Network>&TCP/IP Connections"},
      {kSetup, 33001, "Connection &2", "&Network>&TCP/IP Connections"},
      {kObject1, 34010, "&Library"},
      {kTransfer, 32822, "&Project..."},
      {kTransfer, 32827, "&Comm Settings..."},
      {kTransfer, 34027, "from &Internet...", "&Update terminal drivers"},
      {kTransfer, 34032, "from &Disk...", "&Update terminal drivers"},
      {kWindow, 57650, "&Cascade"},
      {kWindow, 57651, "&Tile"},
      {kWindow, 57649, "&Arrange Icons"},
      {kWindow, 0, nullptr},
      {kWindow, 32850, "&Editor..."},
      {kWindow, 32924, "Show &Terminal"},
      {kWindow, 34012, "Tool &tips"},
      {kWindow, 32842, "&Reverse"},
      {kHelp, 61218, "Ti&p of the Day..."},
      {kHelp, 0, nullptr},
      {kHelp, 57666, "&Help Topics"},
      {kHelp, 57668, "&Using Help"},
      {kHelp, 34033, "&Controller Help"},
      {kHelp, 0, nullptr},
      {kHelp, 57664, "&About JVQ..."},
  };
  return t;
}

MenuTable MakeFrameMenu() {
  MenuTable t;
  t.popups = {"&File", "&Window", "&Help"};
  t.rows = {
      {0, 57600, "&New\tCtrl+N"},
      {0, 57601, "&Open...\tCtrl+O"},
      {0, 57606, "P&rint Setup..."},
      {0, 0, nullptr},
      {0, 57616, "Recent File"},
      {0, 57617, ""},
      {0, 57618, ""},
      {0, 57619, ""},
      {0, 0, nullptr},
      {0, 57665, "E&xit"},
      {1, 59392, "&Toolbar"},
      {1, 59393, "&Status Bar"},
      {1, 34000, "&Use block list"},
      {1, 34200, "Use terminal &font"},
      {1, 34027, "from &Internet...", "&Update terminal drivers"},
      {1, 34032, "from &Disk...", "&Update terminal drivers"},
      {2, 61218, "Ti&p of the Day..."},
      {2, 0, nullptr},
      {2, 57666, "&Help Topics"},
      {2, 0, nullptr},
      {2, 57664, "&About JVQ..."},
  };
  return t;
}

// The status-bar prompts of the commands without a menu place.
struct PromptRow {
  int id;
  const char* prompt;
};
constexpr PromptRow kPrompts[] = {
    {32774, "Change communication parameters for Controller port"},
    {32775, "Change communication parameters for printer port"},
    {32776, "Edit printer setup"},
    {32777, "Change communication parameters for network port"},
    {32785, "Run bitmap editor"},
    {32787, "Edit blockheader"},
    {32877, "Configure expansion slots"},
    {34015, "Edit modem settings."},
};

// A menu text as shown: without its mnemonic marks and accelerator.
std::string Shown(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    else if (text[i] == '&') continue;
    out += text[i];
  }
  return out;
}

const MenuRow* FindRow(int id) {
  for (const MenuTable* t : {&DocumentMenu(), &FrameMenu()})
    for (const MenuRow& r : t->rows)
      if (r.id == id && r.text) return &r;
  return nullptr;
}

}  // namespace

const MenuTable& DocumentMenu() {
  static const MenuTable t = MakeDocumentMenu();
  return t;
}

const MenuTable& FrameMenu() {
  static const MenuTable t = MakeFrameMenu();
  return t;
}

const std::vector<int>& ToolbarButtons() {
  static const std::vector<int> buttons = {57600, 57601, 57603, 0,     57635, 57634, 57637, 57643, 0,    57607,
                                           57664, 57669, 0,     0,     32843, 32822, 32788, 32787, 32785};
  return buttons;
}

std::string CommandText(int id) {
  const MenuRow* r = FindRow(id);
  if (!r) return {};
  std::string text = r->text;
  const size_t tab = text.find('\t');
  if (tab != std::string::npos) text.resize(tab);
  return text;
}

std::string CommandPrompt(int id) {
  for (const PromptRow& r : kPrompts)
    if (r.id == id) return r.prompt;
  return {};
}

std::vector<std::string> SubmenuPath(const char* submenu) {
  std::vector<std::string> path;
  if (!submenu) return path;
  const std::string text = submenu;
  size_t start = 0;
  for (size_t gt = text.find('>'); ; gt = text.find('>', start)) {
    path.push_back(text.substr(start, gt == std::string::npos ? std::string::npos : gt - start));
    if (gt == std::string::npos) break;
    start = gt + 1;
  }
  return path;
}

std::string CommandMenuPath(int id) {
  const MenuTable& t = DocumentMenu();
  for (const MenuRow& r : t.rows) {
    if (r.id != id || !r.text) continue;
    std::string path = Shown(t.popups[static_cast<size_t>(r.popup)]);
    for (const std::string& sub : SubmenuPath(r.submenu)) path += " > " + Shown(sub);
    return path + " > " + Shown(r.text);
  }
  return {};
}

std::string CommandShortcut(int id) {
  const MenuRow* r = FindRow(id);
  if (!r) return {};
  const std::string text = r->text;
  const size_t tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

std::vector<int> PopupsKeptForViewKind(int viewKind) {
  switch (viewKind) {
    case 7: return {kObject1, kLayout};
    case 6: return {kObject2};
    case 3: return {kObject3};
    case 12: return {kBlockManager};
    case 14: return {kDraw};
    default: return {};
  }
}
