/*
 * Prints a project section by section from one table that gives each section its number, option,
 * title and printer. The contents page goes through the same table and asks the same WillPrint, so
 * it lists what is printed. Each section works with its own child of the project's extent, where
 * its start and end are marked. The measuring pass builds the block diagram, the references and
 * the test lines, and the page passes reuse them so that the page numbers hold. A print source at
 * the end gives the printing code its way to the current project.
 */
#include "model/project/ProjectPrintout.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cctype>

#include "print/PrintContext.h"
#include "model/print/ProjectPrint.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DTextBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/DocHeader.h"
#include "model/contents/Main.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DContainer.h"
#include "model/core/DProject.h"
#include "model/core/ErrorText.h"
#include "model/core/IONameSource.h"
#include "model/core/IOReferenceList.h"
#include "model/core/OemText.h"
#include "model/core/PrintOptions.h"
#include "model/project/BlockPicture.h"
#include "model/project/ProjectMembers.h"
#include "render/TerminalFonts.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/models/panels/FrontPanel.h"
#include "terminal/setup/DSetupCountry.h"

namespace {

// Shared by the printouts of all projects. While it is empty the block manager section is left
// out.
ProjectPrintout::BlockManagerFactory g_blockManagerFactory;

// Selects the branch in WillPrint and PrintSection. Member covers the sections that a project
// member prints through its own Print.
enum class Printer { FrontPage, Contents, Member, CrossReference, BlockManager, ProjectTest };

// The name of a path without folder and extension.
std::string BaseName(const std::string& path) {
  // Both kinds of slash end a folder. "jobs/line.v2.prj" gives "line.v2", since only the last dot
  // counts, and a name that starts with its only dot is kept whole.
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

// One section as the printer of a part prints it: enter the extent, mark
// its start, print, mark its end; answers whether to go on.
// A section that starts on a new page starts there before its start is
// recorded, so that the contents name the page it is on.
template <class Body>
bool PrintOwnSection(PrintContext& ctx, PrintExtent& extent, bool newPage, Body body) {
  // When the extent is not entered nothing is printed or marked, and just the question of going on
  // is left.
  if (extent.Enter(ctx)) {
    if (newPage && !ctx.IsAtPageStart()) ctx.NewPage();
    extent.MarkStart(ctx);
    const bool printed = body();
    // Marked before the answer is looked at, so a section that was cut short has an end as well.
    extent.MarkEnd(ctx);
    if (!printed) return false;
  }
  return extent.MoreToPrint(ctx);
}

// A text start block: the screen in the block's background colour and its
// rows one under the other in the terminal's font, in the block's colours
// (black on white on a two-colour terminal), as many as the screen has.
void DrawTextScreen(DTextBlock& block, DProject& project, QPainter& painter, const QRect& area, int scale) {
  TerminalModel* terminal = project.GetTerminal();
  TerminalScreenInfo* screen = terminal ? terminal->GetScreenInfo() : nullptr;
  if (!screen) return;
  QColor text(Qt::black), back(Qt::white);
  if (screen->GetColorCount() > 2) {
    text = QColor(static_cast<QRgb>(screen->GetPropertyColor(block.FgColor())));
    back = QColor(static_cast<QRgb>(screen->GetPropertyColor(block.BgColor())));
  }
  painter.fillRect(area, back);
  ProjectAccess* access = ProjectAccess::Find(&project);
  DSetupCountry* country = access ? access->GetSetupCountry() : nullptr;
  // Without a country setup character set 1 is used.
  const int characterSet = country ? country->CharacterSet().GetValue() : 1;
  TerminalBitmapFont* font =
      terminal->GetSystemFont(block.ScreenSize().GetValue(), block.IsFreeRunning() ? 1 : 0, characterSet);
  // The background is painted by now, so without a font the screen stays empty in that colour.
  if (!font) return;
  // The block's own column count goes first; the screen's is used when the block gives none.
  const int columns = block.ScreenSize().GetColumns() > 0 ? static_cast<int>(block.ScreenSize().GetColumns())
                                                            : screen->GetTextColumns();
  // A font 14 high with 2 between the lines, at font scale 1 and picture scale 3, puts the rows
  // (14 + 2) * 1 * 3 = 48 apart.
  const int rowHeight = (font->GetHeight() + font->GetLineSpacing()) * font->GetScale() * scale;
  // Paired with the restore below, so that the clipping does not reach what is drawn on the page
  // later.
  painter.save();
  painter.setClipRect(area);
  std::string row;
  // Ends with the screen's last row or with the first row the block does not give. The test of
  // columns comes before the call, so columns - 1 does not wrap around at 0.
  for (int r = 0; r < screen->GetTextRows() && columns > 0 &&
                  block.RenderRowText(static_cast<uint32_t>(r), 0, static_cast<uint32_t>(columns - 1), row,
                                      static_cast<size_t>(columns));
       ++r)
    font->DrawText(painter, area.left(), area.top() + r * rowHeight, row.data(), static_cast<int>(row.size()), text,
                   back, scale);
  painter.restore();
  // Gives back the font taken above. A return added after the font test would have to do the same.
  terminal->ReleaseSystemFont(font);
}

// Block 0 over the screen's place on the page; nothing without one.
void DrawStartScreen(DProject& project, QPainter& painter, const QRect& area, int scale) {
  // The class of block 0 decides how it is drawn: a graphic block becomes an image stretched to
  // the area, a text block is written row by row at the given scale.
  ProjectAccess* access = ProjectAccess::Find(&project);
  DBlockContainer* blocks = access ? access->GetBlockContainer() : nullptr;
  DBase* start = blocks ? blocks->FindBlock(0) : nullptr;
  if (auto* graphic = dynamic_cast<DGraphicBlock*>(start)) {
    QImage picture;
    // If the picture cannot be made, the area is left as it is.
    if (DrawGraphicBlockPicture(*graphic, picture)) painter.drawImage(QRectF(area), picture);
  } else if (auto* text = dynamic_cast<DTextBlock*>(start)) {
    DrawTextScreen(*text, project, painter, area, scale);
  }
}

}  // namespace

struct ProjectPrintout::Section {
  // Picks the section's child in the project's extent, so two sections must not share a number.
  int number;
  // WillPrint reads it only for the front page, the contents and the project test; the other kinds
  // are decided by the member itself or by options named there.
  int32_t PrintOptions::*option;
  const char* title;  // in the contents; null: not listed there
  Printer printer;
  // Used by the Member printer only; the other rows carry kMemberCount, which names no member.
  DProject::Member member;
};

// The order of the rows is the order of printing and of the lines on the contents page.
const ProjectPrintout::Section ProjectPrintout::kSections[] = {
    {0, &PrintOptions::printFlyLeaf, nullptr, Printer::FrontPage, DProject::kMemberCount},
    {1, &PrintOptions::printContents, nullptr, Printer::Contents, DProject::kMemberCount},
    {2, &PrintOptions::printIONameList, "I/O name list", Printer::Member, DProject::kIONaming},
    {3, &PrintOptions::printAll, "Blocks", Printer::Member, DProject::kBlocks},
    {4, &PrintOptions::printFunctionKeys, "Global function keys", Printer::Member, DProject::kKeys},
    {5, &PrintOptions::printLeds, "LEDs", Printer::Member, DProject::kLEDs},
    {6, &PrintOptions::printPasswords, "Passwords", Printer::Member, DProject::kPassword},
    {7, &PrintOptions::printAlarms, "Alarm groups", Printer::Member, DProject::kAlarmGroups},
    {8, &PrintOptions::printAlarms, "Alarms", Printer::Member, DProject::kAlarms},
    {9, &PrintOptions::printTimeChannels, "Time channels", Printer::Member, DProject::kTimeChannels},
    {10, &PrintOptions::printSymbol, "Symbols", Printer::Member, DProject::kSymbols},
    {11, &PrintOptions::printTextLibrary, "Message library", Printer::Member, DProject::kTextLibrary},
    {12, &PrintOptions::printSetup, "Setup", Printer::Member, DProject::kSetup},
    {13, &PrintOptions::printXRef, "I/O cross reference", Printer::CrossReference, DProject::kMemberCount},
    {14, &PrintOptions::printBlockDiagram, "Block manager", Printer::BlockManager, DProject::kMemberCount},
    {15, &PrintOptions::printTestList, "Project Test", Printer::ProjectTest, DProject::kMemberCount},
    {16, &PrintOptions::printTextStrips, "Text strips", Printer::Member, DProject::kTextStrips},
};

ProjectPrintout::ProjectPrintout(DProject& project) : project_(project) {}
ProjectPrintout::~ProjectPrintout() = default;

void ProjectPrintout::SetBlockManagerFactory(BlockManagerFactory factory) { g_blockManagerFactory = std::move(factory); }

bool ProjectPrintout::PrintsBlockManager() { return static_cast<bool>(g_blockManagerFactory); }

// Null when the project has no services or they are of another class than ProjectMembers.
ProjectPrintout* GetProjectPrintout(DProject& project) {
  auto* members = dynamic_cast<ProjectMembers*>(project.GetServices());
  return members ? &members->GetPrintout() : nullptr;
}

// Asked by PrintBody and PrintContents alike. A condition added to just one of them would make the
// contents differ from the printed pages.
bool ProjectPrintout::WillPrint(const Section& section, PrintContext& ctx, const PrintOptions& options) const {
  switch (section.printer) {
    case Printer::Member: {
      DBase* member = project_.GetMember(section.member);
      if (!member || !member->IsSupported() || !member->IsPrinted(ctx, options)) return false;
      // Alarm groups are a part of the terminals that have them.
      TerminalModel* terminal = project_.GetTerminal();
      if (section.member == DProject::kAlarmGroups && (!terminal || !terminal->GetDAlarmGroupCodec())) return false;
      // A list without entries prints nothing.
      auto* list = dynamic_cast<DContainer*>(member);
      return !list || list->GetChildCount() > 0;
    }
    case Printer::CrossReference:
      // Either the view, which needs its flag and a view to print with, or the plain list is
      // enough.
      return (options.printXRefAsView && options.xrefView) || options.printXRef;
    case Printer::BlockManager:
      return PrintsBlockManager() && options.printBlockDiagram;
    default:
      return options.*section.option != 0;
  }
}

bool ProjectPrintout::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  for (const Section& section : kSections) {
    PrintExtent* child = extent.GetChild(section.number);
    // Tested before WillPrint, so a missing extent ends the run even at a section that would have
    // been skipped.
    if (!child) return false;
    if (!WillPrint(section, ctx, options)) continue;
    if (!PrintSection(section, ctx, *child, extent, options)) return false;
  }
  return true;
}

// Here extent is the section's own, while sections is the parent of them all, from which the
// contents page reads the start pages.
bool ProjectPrintout::PrintSection(const Section& section, PrintContext& ctx, PrintExtent& extent,
                                   PrintExtent& sections, const PrintOptions& options) {
  switch (section.printer) {
    case Printer::FrontPage:
      // Asks for a new page whatever the option says, while the sections printed the same way
      // below follow the option.
      return PrintOwnSection(ctx, extent, true, [&] { return PrintFrontPage(ctx); });
    case Printer::Contents:
      return PrintOwnSection(ctx, extent, ctx.WantsNewPageByOption(),
                             [&] { return PrintContents(ctx, sections, options); });
    case Printer::Member:
      // Needs no test for null, because WillPrint has already found the member.
      return project_.GetMember(section.member)->Print(ctx, extent, options);
    case Printer::CrossReference:
      if (options.printXRefAsView && options.xrefView) return options.xrefView->PrintSection(ctx, extent, options);
      return PrintOwnSection(ctx, extent, ctx.WantsNewPageByOption(),
                             [&] { return PrintCrossReference(ctx, extent, options); });
    case Printer::BlockManager:
      if (options.printBDiaAsView && options.blockDiagramView)
        return options.blockDiagramView->PrintSection(ctx, extent, options);
      // A fresh layout on the measuring pass; the page passes reuse it, so
      // that the counted pages and the printed ones agree.
      if (ctx.IsMeasuring() || !blockDiagram_) blockDiagram_ = g_blockManagerFactory ? g_blockManagerFactory(project_) : nullptr;
      // A factory that gives no diagram leaves the section out, and the printing goes on.
      return blockDiagram_ ? blockDiagram_->PrintSection(ctx, extent, options) : true;
    case Printer::ProjectTest:
      return PrintOwnSection(ctx, extent, ctx.WantsNewPageByOption(), [&] { return PrintProjectTest(ctx); });
  }
  return true;
}

bool ProjectPrintout::PrintFrontPage(PrintContext& ctx) {
  std::string name = BaseName(documentPath_);
  // The character is taken as unsigned, because toupper is not defined for the negative values a
  // plain char can have.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  if (!ctx.PrintLine("") || !ctx.PrintLine(AnsiToTerminalOem(name))) return false;

  TerminalModel* terminal = project_.GetTerminal();
  TerminalScreenInfo* screen = terminal ? terminal->GetScreenInfo() : nullptr;
  // Held at 1 or more, since the width is a divisor below.
  const int screenWidth = screen ? std::max(1, screen->GetWidth()) : 1;
  const int screenHeight = screen ? std::max(1, screen->GetHeight()) : 1;
  const PrintRect page = ctx.GetPrintInfo().drawRect;
  FrontPanel* panel = terminal ? terminal->GetFrontPanel() : nullptr;
  double panelWidth = 0, panelHeight = 0;
  if (panel) {
    panel->LoadPicture();
    // A panel without a usable size is dropped here, and the page then shows the bare screen.
    if (!panel->GetPictureSize(panelWidth, panelHeight) || panelWidth <= 0) panel = nullptr;
  }
  // The panel at the largest whole scale that fits the page width; without
  // one the screen at half the page width.
  int scale = panel ? static_cast<int>(page.Width() / panelWidth) : page.Width() / 2 / screenWidth;
  // On a page 2000 wide a panel of 300 gives 6, and without a panel a screen of 320 gives 1000 /
  // 320 = 3. A panel wider than the page would give 0, so 1 is the least.
  scale = std::max(1, scale);
  const double width = panel ? panelWidth * scale : static_cast<double>(screenWidth) * scale;
  const double height = panel ? panelHeight * scale : static_cast<double>(screenHeight) * scale;
  // Centres the picture. If it is larger than the page the offset is negative and it sticks out
  // equally on both sides.
  const double left = page.left + (page.Width() - width) / 2;
  const double top = page.top + (page.Height() - height) / 2;
  double screenLeft = left, screenTop = top;
  if (panel) {
    // The margins are in the units of the unscaled panel, so they grow with it and the screen
    // keeps its place in the picture.
    screenLeft += panel->GetLeftMargin() * scale;
    screenTop += panel->GetTopMargin() * scale;
  }
  QPainter* painter = ctx.GetDevice().painter;
  // Pictures go out only when the page being printed is the one asked for and the device can take
  // them. The frame below is drawn without this test.
  const bool output =
      !ctx.IsMeasuring() && ctx.GetTargetPage() == ctx.GetPosition().page && ctx.CanDrawPictures() && painter;
  // Has to come before the start screen, which is painted over the panel.
  if (output && panel) painter->drawImage(QRectF(left, top, width, height), panel->LoadPicture());
  const int x1 = static_cast<int>(screenLeft), y1 = static_cast<int>(screenTop);
  const int x2 = x1 + screenWidth * scale, y2 = y1 + screenHeight * scale;
  if (output) DrawStartScreen(project_, *painter, QRect(x1, y1, screenWidth * scale, screenHeight * scale), scale);
  // The screen's frame.
  ctx.DrawRule(x1, y1, x2, y1);
  ctx.DrawRule(x2, y1, x2, y2);
  ctx.DrawRule(x2, y2, x1, y2);
  ctx.DrawRule(x1, y2, x1, y1);
  return ctx.ContinueAnswer();
}

bool ProjectPrintout::PrintContents(PrintContext& ctx, PrintExtent& sections, const PrintOptions& options) {
  if (!ctx.PrintCentredHeading("Contents")) return false;
  for (const Section& section : kSections) {
    if (!section.title || !WillPrint(section, ctx, options)) continue;
    PrintExtent* extent = sections.GetChild(section.number);
    // The start pages are those marked in the extents, which for later sections requires an
    // earlier pass such as the measuring one. A section without an extent shows page 0.
    const int page = extent ? extent->GetStartPage() : 0;
    if (!ctx.PrintLine(std::string("\t") + section.title + "\t" + PrintContext::FormatInt(page))) return false;
  }
  return true;
}

bool ProjectPrintout::PrintCrossReference(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  // Collected when measuring and then kept, so that the page passes print the lines that were
  // counted. Without a measuring pass the first call collects them.
  if (ctx.IsMeasuring() || !references_) {
    references_ = std::make_unique<IOReferenceList>();
    project_.CollectIOReferences(*references_);
  }
  if (!ctx.PrintCentredHeading(LoadOemString(10214))) return false;
  IONameSource* names = GetCurrentTagLink();
  for (int i = 0; i < references_->GetEntryCount(); ++i) {
    IOXRefEntry* entry = references_->GetEntry(i);
    std::string line = entry->Signal().GetAddress();
    std::string name;
    // An address with a known name is printed as "D10 Motor", one without a name as "D10".
    if (names && names->IOToName(line, name) && !name.empty()) line += " " + name;
    if (!ctx.PrintLine(line)) return false;
    for (int u = 0; u < entry->GetUseCount(); ++u)
      if (!ctx.PrintLine("\t" + entry->GetUse(u)->GetOwner()->GetDisplayName())) return false;
  }
  return true;
}

bool ProjectPrintout::PrintProjectTest(PrintContext& ctx) {
  // The test runs only when measuring; the page passes print the kept lines and do not test again.
  if (ctx.IsMeasuring()) {
    // A fresh list takes the errors of this test, so that they do not mix with the ones already
    // listed, which come back below.
    std::unique_ptr<ErrorList> previous = SwapErrorList(std::make_unique<ErrorList>());
    // Has to be on before Validate: the rules add their lines only then, and without it most of
    // them are skipped after a failure.
    SetErrorReporting(true, true);
    project_.Validate(nullptr);
    SetErrorReporting(false, true);
    std::unique_ptr<ErrorList> collected = SwapErrorList(std::move(previous));
    // Lines of an earlier printing go even when no list comes back.
    testLines_.clear();
    if (collected)
      for (const ErrorListEntry& entry : *collected) testLines_.push_back(entry.text);
  }
  if (!ctx.PrintCentredHeading("Project Test")) return false;
  for (const std::string& line : testLines_)
    if (!ctx.PrintLine(line)) return false;
  return true;
}

namespace {

// Has no state: a call looks up the current project, root or terminal anew, so one object serves
// whichever project is current.
class CurrentProjectPrintSource : public ProjectPrintSource {
 public:
  const PrintOptions* GetPrintOptions() override {
    DMain* root = GetCurrentMain();
    return root ? &root->GetPrintOptions() : nullptr;
  }
  int GetTerminalScreenWidth() override {
    TerminalModel* terminal = GetCurrentTerminal();
    TerminalScreenInfo* screen = terminal ? terminal->GetScreenInfo() : nullptr;
    // At least 1, also without a terminal or screen, so the width can be used as a divisor.
    return screen ? std::max(1, screen->GetWidth()) : 1;
  }
  bool PrintProject(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override {
    DProject* project = GetCurrentProject();
    // Without a current project there is nothing to print, and the answer is true as after a
    // finished print.
    return !project || project->Print(ctx, extent, options);
  }
  void PrintTitleBlock(PrintContext& ctx, const PrintOptions& options) override {
    DProject* project = GetCurrentProject();
    // The title block is left out when there is no project or its slot holds no document header.
    if (auto* header = project ? dynamic_cast<DDocHeader*>(project->GetMember(DProject::kDocHeader)) : nullptr)
      header->PrintTitleBlock(ctx, options);
  }
};

}  // namespace

void InstallProjectPrintSource() {
  // Lives until the program ends, so the installed pointer stays valid; a second call installs the
  // same object again.
  static CurrentProjectPrintSource source;
  ProjectPrintSource::Install(&source);
}
