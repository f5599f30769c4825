/*
 * Keeps the program's menus, main toolbar and status-bar prompts as tables and answers questions
 * about a command id from them. Each menu table is built on the first call of its accessor and
 * then shared unchanged for the rest of the run. CommandText and CommandShortcut look an id up in
 * the document menu and then in the frame menu, while CommandMenuPath reads the document menu
 * alone and CommandPrompt a list of its own. Menu texts carry their mnemonic marks and, after a
 * tab, the accelerator; the lookups cut out the part they need. An id that a lookup does not find
 * gives an empty string.
 */
#include "app/Commands.h"

#include "platform/Profile.h"

namespace {

// These values are positions in the popups list of the document menu, so both must keep the same
// order: kLayout is 6 and popups[6] is "&Layout". PopupsKeptForViewKind hands the numbers out, and
// kOptionalPopups in the header repeats 5 to 10 as plain numbers, so a popup inserted in the
// middle means a change there too.
enum Popup { kFile, kEdit, kView, kFunctions, kSetup, kObject1, kLayout, kObject2, kObject3, kBlockManager, kDraw,
             kTransfer, kWindow, kHelp };

// An id may stand in more than one popup, as 32790 and 32847 do in kObject2 and kObject3. A lookup
// by id stops at the first matching row, here the one in kObject2.
MenuTable MakeDocumentMenu() {
  MenuTable t;
  // Three popups share the title "&Object", so they can be told apart by index only, not by text.
  t.popups = {"&File", "&Edit", "&View", "F&unctions", "&Setup", "&Object", "&Layout",
              "&Object", "&Object", "&Block Manager", "&Draw", "&Transfer", "&Window", "&Help"};
  // Rows of one submenu repeat the same submenu text, with nested levels joined by '>'. A
  // separator has id 0 and a null text, whereas 57617 to 57619 have an empty text: a lookup finds
  // those rows and returns "" as their text.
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
      {kFile, 34025, "&PALDOR I/O Naming..."},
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
      {kEdit, 34011, "Select &all\tCtrl+A"},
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
      {kObject1, 32797, "&Pointer"},
      {kObject1, 32798, "&Block Select"},
      {kObject1, 32799, "Create &Symbol"},
      {kObject1, 0, nullptr},
      {kObject1, 32800, "&Single", "&Line"},
      {kObject1, 32923, "&Poly line", "&Line"},
      {kObject1, 32801, "&Transparent", "&Ellipse..."},
      {kObject1, 32844, "&Filled", "&Ellipse..."},
      {kObject1, 32802, "&Transparent", "&Rectangle..."},
      {kObject1, 32845, "&Filled", "&Rectangle..."},
      {kObject1, 32872, "&Raised", "&3DRectangle...>&Transparent..."},
      {kObject1, 32860, "&Inset", "&3DRectangle...>&Transparent..."},
      {kObject1, 32873, "&Raised", "&3DRectangle...>&Filled..."},
      {kObject1, 32861, "&Inset", "&3DRectangle...>&Filled..."},
      {kObject1, 32803, "&Arc"},
      {kObject1, 32804, "Static S&ymbol"},
      {kObject1, 32805, "Static &Text"},
      {kObject1, 32830, "&Jump"},
      {kObject1, 32874, "&Keyfield"},
      {kObject1, 32875, "Touch &key"},
      {kObject1, 32806, "&Text", "&Digital..."},
      {kObject1, 32807, "&Symbol", "&Digital..."},
      {kObject1, 32808, "&Fill", "&Digital..."},
      {kObject1, 32876, "&OBC", "&Digital..."},
      {kObject1, 32810, "&Numeric", "A&nalog..."},
      {kObject1, 32811, "&Bar", "A&nalog..."},
      {kObject1, 32812, "&VU-meter", "A&nalog..."},
      {kObject1, 32813, "&Trend", "A&nalog..."},
      {kObject1, 32814, "S&lide", "A&nalog..."},
      {kObject1, 32815, "S&peedometer", "A&nalog..."},
      {kObject1, 32816, "&Multisymbol", "A&nalog..."},
      {kObject1, 32817, "Multiple &choice", "A&nalog..."},
      {kObject1, 32818, "&ASCII", "A&nalog..."},
      {kObject1, 32851, "&Diagram", "A&nalog..."},
      {kObject1, 32856, "&Fill", "A&nalog..."},
      {kObject1, 33100, "Numeric &table", "A&nalog..."},
      {kObject1, 32819, "&Analog clock", "T&ime..."},
      {kObject1, 32820, "&Digital clock", "T&ime..."},
      {kObject1, 32852, "Alarm &Banner"},
      {kObject1, 32899, "&Message..."},
      {kObject1, 35000, "TCP/IP &Command prompt"},
      {kObject1, 0, nullptr},
      {kObject1, 32922, "Create s&eries..."},
      {kObject1, 34010, "&Library"},
      {kObject2, 32790, "Analog &Numeric..."},
      {kObject2, 32792, "&Bar Graph..."},
      {kObject2, 32795, "Date/T&ime..."},
      {kObject2, 32847, "&Digital Text..."},
      {kObject2, 32793, "&Jump..."},
      {kObject2, 32794, "&Multiple Choice..."},
      {kObject2, 32796, "&Text..."},
      {kObject2, 32901, "M&essage..."},
      {kObject3, 32790, "&Analog Numeric..."},
      {kObject3, 32847, "&Digital Text..."},
      {kLayout, 32878, "&Left", "&Align..."},
      {kLayout, 32879, "&Right", "&Align..."},
      {kLayout, 32880, "&Top", "&Align..."},
      {kLayout, 32881, "&Bottom", "&Align..."},
      {kLayout, 32882, "&Vertical center", "&Align..."},
      {kLayout, 32883, "&Horizontal center", "&Align..."},
      {kLayout, 32885, "&Width", "Make &same size..."},
      {kLayout, 32886, "&Height", "Make &same size..."},
      {kLayout, 32887, "&Both", "Make &same size..."},
      {kLayout, 32888, "&Vertical", "Space &evenly..."},
      {kLayout, 32889, "&Horizontal", "Space &evenly..."},
      {kLayout, 32892, "&Vertical", "&Tile..."},
      {kLayout, 32893, "&Horizontal", "&Tile..."},
      {kLayout, 0, nullptr},
      {kLayout, 32890, "Move to &front"},
      {kLayout, 32891, "Move to bac&kground"},
      {kLayout, 32894, "&Group"},
      {kLayout, 32895, "&Ungroup"},
      {kLayout, 0, nullptr},
      {kLayout, 32855, "G&rid"},
      {kLayout, 32853, "Grid se&ttings..."},
      {kBlockManager, 32905, "&Pointer"},
      {kBlockManager, 32898, "Add &block"},
      {kBlockManager, 32906, "Add block &jump"},
      {kBlockManager, 32907, "Add &local function key block jump"},
      {kBlockManager, 32908, "Add &touch key block jump"},
      {kBlockManager, 0, nullptr},
      {kBlockManager, 32910, "&Delete"},
      {kBlockManager, 32911, "&Open"},
      {kBlockManager, 32904, "&Header"},
      {kBlockManager, 0, nullptr},
      {kBlockManager, 34013, "&Settings..."},
      {kDraw, 33040, "&Pointer"},
      {kDraw, 33041, "&Select"},
      {kDraw, 33042, "Pe&n"},
      {kDraw, 33056, "&Brush"},
      {kDraw, 33043, "&Single", "&Line"},
      {kDraw, 33057, "&Poly line", "&Line"},
      {kDraw, 33044, "&Rectangle", "&Rectangle"},
      {kDraw, 33054, "&Filled rectangle", "&Rectangle"},
      {kDraw, 33045, "&Ellipse", "&Ellipse"},
      {kDraw, 33055, "&Filled ellipse", "&Ellipse"},
      {kDraw, 33046, "&Arc"},
      {kDraw, 33053, "&Fill"},
      {kDraw, 33060, "&Text"},
      {kDraw, 34201, "Color &dropper"},
      {kDraw, 0, nullptr},
      {kDraw, 33047, "&Mirror"},
      {kDraw, 33048, "Fl&ip"},
      {kDraw, 33049, "R&otate right"},
      {kDraw, 33050, "In&vert"},
      {kDraw, 33051, "Resi&ze..."},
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
      {kWindow, 0, nullptr},
      {kWindow, 32839, "Zoom &In"},
      {kWindow, 32840, "Zoom &Out"},
      {kWindow, 32846, "&Draft Move && Size"},
      {kWindow, 32848, "Tool&box"},
      {kWindow, 32896, "Align Too&lbox"},
      {kWindow, 32912, "Block &Manager Toolbox"},
      {kWindow, 33061, "Show &Background Block"},
      {kHelp, 61218, "Ti&p of the Day..."},
      {kHelp, 0, nullptr},
      {kHelp, 57666, "&Help Topics"},
      {kHelp, 57668, "&Using Help"},
      {kHelp, 34033, "&Controller Help"},
      {kHelp, 0, nullptr},
      {kHelp, 57664, "&About JVQ..."},
  };
  // The OBC object is offered only where the profile asks for it.
  if (Profile::App().GetProfileString("General", "OPCObject", "") != "Yes")
    std::erase_if(t.rows, [](const MenuRow& r) { return r.id == 32876; });
  // DocumentMenu keeps this result, so the profile entry is read once and a later change to it
  // shows only in the next run. With the row erased, CommandText and CommandMenuPath return an
  // empty string for 32876 as well.
  return t;
}

// The popup numbers here are plain indexes into the three names below: 0 Global, 1 Block, 2
// Reference. FindRow does not search this table, so an id that stands only here, such as 34022 or
// 34023, has no CommandText.
MenuTable MakeBlockManagerContextMenu() {
  MenuTable t;
  t.popups = {"Global", "Block", "Reference"};
  t.rows = {
      {0, 32898, "Add &block"},
      {0, 0, nullptr},
      {0, 57635, "Cu&t"},
      {0, 57634, "&Copy"},
      {0, 57637, "&Paste"},
      {0, 0, nullptr},
      {0, 34013, "&Settings..."},
      {1, 32911, "&Open"},
      {1, 32904, "&Header"},
      {1, 34022, "&Function keys..."},
      {1, 34023, "&Key fields..."},
      {1, 0, nullptr},
      {1, 32910, "&Delete block"},
      {1, 57635, "Cu&t"},
      {1, 57634, "&Copy"},
      {1, 57637, "&Paste"},
      {1, 0, nullptr},
      {1, 34013, "&Settings..."},
      {2, 32911, "&Open"},
      {2, 32910, "&Delete"},
      {2, 0, nullptr},
      {2, 57635, "Cu&t"},
      {2, 57634, "&Copy"},
      {2, 57637, "&Paste"},
      {2, 0, nullptr},
      {2, 34013, "&Settings..."},
  };
  return t;
}

// Popup numbers are 0 File, 1 Window and 2 Help and have nothing to do with the Popup values
// above. Each command here also has a row with the same text in the document menu, which FindRow
// reaches first; a text changed in one table has to be changed in the other to stay alike.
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
// None of these ids has a row in a menu table, so CommandText is empty for them and the prompt is
// the only wording they have. Two of them, 32785 and 32787, are toolbar buttons.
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
  // The scan ends at the tab, which drops the accelerator: "&New\tCtrl+N" comes out as "New".
  for (size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
    // A mark is skipped and the character after it is copied unseen, so a doubled mark leaves one
    // behind: "&Draft Move && Size" becomes "Draft Move & Size". A single mark at the very end has
    // nothing to copy and is dropped.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    else if (text[i] == '&') continue;
    out += text[i];
  }
  return out;
}

// Returns a pointer into one of the two static tables, valid for the rest of the run, or null.
// Requiring a text passes over the separators, so id 0 finds nothing and callers can build a
// string from the row's text without checking it.
const MenuRow* FindRow(int id) {
  // The document menu comes first, so its text wins where both tables name a command.
  for (const MenuTable* t : {&DocumentMenu(), &FrameMenu()})
    for (const MenuRow& r : t->rows)
      if (r.id == id && r.text) return &r;
  return nullptr;
}

}  // namespace

// The table is made on the first call, which may also come through CommandText, CommandShortcut or
// CommandMenuPath. The profile must therefore be ready before any of them is used.
const MenuTable& DocumentMenu() {
  static const MenuTable t = MakeDocumentMenu();
  return t;
}

const MenuTable& BlockManagerContextMenu() {
  static const MenuTable t = MakeBlockManagerContextMenu();
  return t;
}

const MenuTable& FrameMenu() {
  static const MenuTable t = MakeFrameMenu();
  return t;
}

const std::vector<int>& ToolbarButtons() {
  // The buttons stand in display order, and the two zeros in a row after 57669 are two separate
  // entries, so the position of a button in this list counts every zero before it.
  static const std::vector<int> buttons = {57600, 57601, 57603, 0,     57635, 57634, 57637, 57643, 0,    57607,
                                           57664, 57669, 0,     0,     32843, 32822, 32788, 32787, 32785};
  return buttons;
}

// The mnemonic marks stay in the result: 57600 gives "&New", not "New". Use CommandMenuPath for a
// text without them.
std::string CommandText(int id) {
  const MenuRow* r = FindRow(id);
  if (!r) return {};
  std::string text = r->text;
  const size_t tab = text.find('\t');
  // Cuts at the tab, the same place from which CommandShortcut starts reading.
  if (tab != std::string::npos) text.resize(tab);
  return text;
}

// Searches the prompt list alone; a command with a menu row gets an empty prompt even though the
// menus name it.
std::string CommandPrompt(int id) {
  for (const PromptRow& r : kPrompts)
    if (r.id == id) return r.prompt;
  return {};
}

// Gives one piece more than there are '>' marks, with the mnemonic marks left in:
// "&3DRectangle...>&Filled..." yields "&3DRectangle..." and "&Filled...". A null text means the
// row sits directly in its popup and yields no pieces, while an empty text would yield one empty
// piece.
std::vector<std::string> SubmenuPath(const char* submenu) {
  std::vector<std::string> path;
  if (!submenu) return path;
  const std::string text = submenu;
  size_t start = 0;
  // The loop has no end condition because the last piece has no '>' after it: it must still be
  // pushed before the break below leaves the loop.
  for (size_t gt = text.find('>'); ; gt = text.find('>', start)) {
    path.push_back(text.substr(start, gt == std::string::npos ? std::string::npos : gt - start));
    if (gt == std::string::npos) break;
    start = gt + 1;
  }
  return path;
}

// Joins popup, submenus and text, each passed through Shown. For 33000 the popup gives "Setup",
// the submenu text gives "Network" and "TCP/IP Connections", and the result is "Setup > Network >
// TCP/IP Connections > Connection 1".
std::string CommandMenuPath(int id) {
  const MenuTable& t = DocumentMenu();
  for (const MenuRow& r : t.rows) {
    if (r.id != id || !r.text) continue;
    // The index is not checked, so each row's popup must lie inside the popups list of its own
    // table.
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
  // The tab itself is left out: in "&New\tCtrl+N" it is at position 4, and the text from 5 on is
  // "Ctrl+N".
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// Each index returned is one of kOptionalPopups. Kind 7 keeps two popups, 5 and 6; a kind without
// a case keeps none of the optional ones, so a new view kind with its own popup needs a case here.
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
