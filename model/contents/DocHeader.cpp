/*
 * Keeps the texts of a printed title block as keyed properties with length limits, fills them from
 * old project files, and draws them below the content of a page. Drawing joins these texts with
 * the document path, terminal name and driver text, which come through one function pointer shared
 * by the whole program. Everything is placed on a grid 76 columns wide, whose unit and row height
 * are worked out anew for each page. Page 1 gets a block eight lines high, later pages a strip of
 * two.
 */
#include "model/contents/DocHeader.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <initializer_list>

#include "print/PrintContext.h"
#include "model/core/ErrorText.h"
#include "model/core/OemText.h"
#include "ui/imaging/Imaging.h"

JV_IMPLEMENT_DATA_CLASS(DDocHeader)

namespace {

// The order matters: m_Text[i] takes its keyword from entry i, so "Text1" belongs to m_Text[0].
// ReadLegacyLine finds the lines through these keywords.
const PropertyDesc kTextDesc[DDocHeader::kTextLines] = {
    {.key = "Text1", .maxLength = 16},  {.key = "Text2", .maxLength = 16},  {.key = "Text3", .maxLength = 16},
    {.key = "Text4", .maxLength = 16},  {.key = "Text5", .maxLength = 16},  {.key = "Text6", .maxLength = 16},
    {.key = "Text7", .maxLength = 16},  {.key = "Text8", .maxLength = 16},  {.key = "Text9", .maxLength = 16},
    {.key = "Text10", .maxLength = 16}, {.key = "Text11", .maxLength = 16}, {.key = "Text12", .maxLength = 16},
};
const PropertyDesc kDrawNo{.key = "DrawNo", .maxLength = 19};
const PropertyDesc kDate{.key = "Date", .maxLength = 14};
const PropertyDesc kRevDate{.key = "RevDate", .maxLength = 14};
const PropertyDesc kRevNo{.key = "RevNo", .maxLength = 14};
const PropertyDesc kSign{.key = "Sign", .maxLength = 14};
const PropertyDesc kPLCProgram{.key = "PLCProgram", .maxLength = 16};
const PropertyDesc kProject{.key = "Project", .maxLength = 30};
const PropertyDesc kSystem{.key = "System", .maxLength = 13};
const PropertyDesc kType{.key = "Type", .maxLength = 13};
const PropertyDesc kPage{.key = "Page", .maxLength = 13};
const PropertyDesc kLogo{.key = "Logo"};

TitleBlockInfoSource g_infoSource = nullptr;

// The width of the title block in its own units.
constexpr int kBlockUnits = 76;

}  // namespace

void SetTitleBlockInfoSource(TitleBlockInfoSource source) { g_infoSource = source; }

TitleBlockProjectInfo GetTitleBlockProjectInfo() { return g_infoSource ? g_infoSource() : TitleBlockProjectInfo{}; }

// Each property receives its descriptor when it is constructed, so the twelve array elements are
// written out one by one. A change of kTextLines has to be followed here and in kTextDesc.
DDocHeader::DDocHeader()
    : m_Text{StringProperty(kTextDesc[0]), StringProperty(kTextDesc[1]),  StringProperty(kTextDesc[2]),
             StringProperty(kTextDesc[3]), StringProperty(kTextDesc[4]),  StringProperty(kTextDesc[5]),
             StringProperty(kTextDesc[6]), StringProperty(kTextDesc[7]),  StringProperty(kTextDesc[8]),
             StringProperty(kTextDesc[9]), StringProperty(kTextDesc[10]), StringProperty(kTextDesc[11])},
      m_DrawNo(kDrawNo),
      m_Date(kDate),
      m_RevDate(kRevDate),
      m_RevNo(kRevNo),
      m_Sign(kSign),
      m_PLCProgram(kPLCProgram),
      m_Project(kProject),
      m_System(kSystem),
      m_Type(kType),
      m_Page(kPage),
      m_Logo(kLogo) {}

DDocHeader::DDocHeader(const DDocHeader& other) : DDocHeader() { Assign(other); }

bool DDocHeader::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  if (IsVerifyReporting()) return false;
  using H = DDocHeader;
  // The array row stands for all twelve text lines, which come before the single fields in a walk.
  static constexpr WalkerRow rows[] = {
      PropArray<H, &H::m_Text, kTextLines>(),
      Prop<H, &H::m_DrawNo>(),
      Prop<H, &H::m_Date>(),
      Prop<H, &H::m_RevDate>(),
      Prop<H, &H::m_RevNo>(),
      Prop<H, &H::m_Sign>(),
      Prop<H, &H::m_PLCProgram>(),
      Prop<H, &H::m_Project>(),
      Prop<H, &H::m_System>(),
      Prop<H, &H::m_Type>(),
      Prop<H, &H::m_Page>(),
      Prop<H, &H::m_Logo>(),
  };
  if (!WalkRows(rows, object, index, entry)) return false;
  // The twelve text lines have keywords of their own, not an indexed one.
  entry.arrayIndex = -1;
  return true;
}

// Reset empties the texts through this list alone, so a new text member has to be added here to be
// cleared.
void DDocHeader::ClearTexts() {
  for (StringProperty& t : m_Text) t.Set("");
  for (StringProperty* p : {&m_DrawNo, &m_Date, &m_RevDate, &m_RevNo, &m_Sign, &m_PLCProgram, &m_Project,
                            &m_System, &m_Type, &m_Page})
    p->Set("");
}

void DDocHeader::Reset() {
  DBase::Reset();
  ClearTexts();
}

DDocHeader* DDocHeader::Assign(const DDocHeader& source) {
  CopyFrom(source);
  return this;
}

bool DDocHeader::Compare(const DBase& other) { return ReportValidation(DataLevel::Compare(other), nullptr); }

// Tries the numbered lines first and the named fields after them, ignoring case, and stops at the
// first match: "text3" sets m_Text[2]. The logo is in neither group, so a "Logo" line changes
// nothing.
void DDocHeader::ReadLegacyLine(std::string_view key, std::string_view value) {
  for (int i = 0; i < kTextLines; ++i) {
    if (crt::EqualsNoCase(key, m_Text[i].GetKey())) {
      m_Text[i].FromString(value);
      return;
    }
  }
  struct Field {
    const char* keyword;
    StringProperty DDocHeader::*member;
  };
  // The keyword "PLCprogram" differs in case from the property's own key; the comparison ignores
  // case, so both spellings are read.
  static const Field fields[] = {
      {"DrawNo", &DDocHeader::m_DrawNo}, {"Date", &DDocHeader::m_Date},
      {"RevDate", &DDocHeader::m_RevDate}, {"RevNo", &DDocHeader::m_RevNo},
      {"Sign", &DDocHeader::m_Sign},     {"PLCprogram", &DDocHeader::m_PLCProgram},
      {"Project", &DDocHeader::m_Project}, {"System", &DDocHeader::m_System},
      {"Type", &DDocHeader::m_Type},     {"Page", &DDocHeader::m_Page},
  };
  for (const Field& f : fields) {
    if (crt::EqualsNoCase(key, f.keyword)) {
      (this->*f.member).FromString(value);
      return;
    }
  }
}

// ------------------------------------------------------------ title block

namespace {

// The grid of the title block on the page being printed.
struct TitleGrid {
  PrintContext& ctx;
  int left = 0;
  // Width of one grid column in device units; h below is the height of one text line.
  int unit = 1;
  int y0 = 0;
  int h = 1;
  bool lines = true;

  int Column(int c) const { return left + c * unit; }
  // With rules drawn, texts move down only half a line so that they stand between two rules. With
  // y0 = 1000 and h = 20, row 2 is at 1000 + 10 + 40 = 1050, between the rules at 1040 and 1080.
  // Without rules it is at 1060.
  int Row(int r) const { return y0 + (lines ? h / 2 : h) + r * h; }
  // The rule always ends at the block's right border; fromColumn only moves its start, which
  // leaves the cells to the left undivided.
  void Across(int y, int fromColumn = 0) { ctx.DrawRule(Column(fromColumn), y, Column(kBlockUnits), y); }
  void Down(int column, int yFrom, int yTo) { ctx.DrawRule(Column(column), yFrom, Column(column), yTo); }
};

// One text of the title block: its row and the columns of the lines left
// and right of it. A text wider than its cell is elided, so that it never
// runs over the line into the next cell.
struct TitleCell {
  int column;
  // Rows count text lines, not cells: a cell two lines high that starts at y0 + 4 * h takes its
  // text in row 4.
  int row;
  int endColumn;
  std::string text;
  PrintElide elide = PrintElide::End;
};

void DrawCells(PrintContext& ctx, const TitleGrid& grid, std::initializer_list<TitleCell> cells) {
  // Texts keep one average character width from the lines on both sides.
  const int space = ctx.GetAverageCharWidth();
  for (const TitleCell& cell : cells)
    ctx.DrawPlainTextWithin(grid.Column(cell.column) + space, grid.Row(cell.row), grid.Column(cell.endColumn) - space,
                            cell.text, cell.elide);
}

// Fits the picture into the upper left cell, keeping its proportions and placing it at the cell's
// top left corner. Without a painter, a readable picture or enough room it draws nothing, and the
// rest of the title block is still printed.
void DrawLogo(PrintContext& ctx, const TitleGrid& grid, const std::string& path) {
  QPainter* painter = ctx.GetDevice().painter;
  if (!painter || !painter->device()) return;
  QImage logo;
  if (!imaging::LoadPicture(path, logo) || logo.width() < 1 || logo.height() < 1) return;
  // One millimetre and one pixel of space on each side of the box.
  int inset = static_cast<int>(painter->device()->logicalDpiX() * 0.03937007874015748) + 1;
  int boxLeft = grid.Column(0) + inset;
  int boxTop = grid.y0 + inset;
  // With 10 units per column, lines of 20 and an inset of 12 (300 dpi), the box is 210 - 24 = 186
  // wide and 160 - 24 = 136 high.
  int boxWidth = grid.Column(21) - grid.Column(0) - 2 * inset;
  int boxHeight = 8 * grid.h - 2 * inset;
  if (boxWidth < 1 || boxHeight < 1) return;
  // The smaller ratio makes both sides fit. In a box of 186 by 136, a picture of 372 by 100 gets
  // min(0.5, 1.36) = 0.5 and becomes 186 by 50. Small pictures are enlarged in the same way, and
  // the lower limit of 1 keeps a very thin one from vanishing.
  double scale = std::min(static_cast<double>(boxWidth) / logo.width(), static_cast<double>(boxHeight) / logo.height());
  QRect target(boxLeft, boxTop, std::max(1, static_cast<int>(logo.width() * scale)),
               std::max(1, static_cast<int>(logo.height() * scale)));
  imaging::PaintScaled(*painter, target, logo);
}

}  // namespace

// Starts at the bottom edge of the page's content rectangle and draws downwards, so the room below
// that edge must have been kept free.
void DDocHeader::PrintTitleBlock(PrintContext& ctx, const PrintOptions&) {
  int page = ctx.GetTargetPage();
  bool firstPage = page == 1;
  const PrintRect& content = firstPage ? ctx.GetFirstPageRect() : ctx.GetNextPagesRect();
  TitleGrid grid{ctx};
  grid.lines = ctx.CanDrawLines();
  grid.h = ctx.GetLineHeight();
  grid.y0 = content.bottom;
  // Whole-number division keeps the block within the content: a width of 800 gives a unit of 10
  // and a block of 760, which is then moved 20 to the right. Below 76 the unit stays 1 rather than
  // 0. Without rules a column is one average character wide.
  grid.unit = grid.lines ? std::max(1, content.Width() / kBlockUnits) : ctx.GetAverageCharWidth();
  // Centred in the content rectangle, never left of it.
  grid.left = content.left + std::max(0, (content.Width() - kBlockUnits * grid.unit) / 2);

  const TitleBlockProjectInfo info = GetTitleBlockProjectInfo();
  // Stored and supplied texts are converted before printing; the fixed labels and numbers are
  // plain ASCII and need no conversion.
  auto oem = [](const std::string& ansi) { return AnsiToTerminalOem(ansi); };
  std::string projectText = "Project: " + oem(info.documentPath);
  std::string pageText = "Page:" + PrintContext::FormatInt(page) + "/" +
                         PrintContext::FormatInt(ctx.GetPrintInfo().maxPage);
  int y0 = grid.y0, h = grid.h;

  // The first page reserves room for the full block; the others for a strip.
  if (firstPage) {
    grid.Across(y0);
    grid.Across(y0 + 8 * h);
    // The next rules divide only the columns from 42 on; the one at six lines starts at 21 and so
    // also closes off the drawing number's cell.
    grid.Across(y0 + 2 * h, 42);
    grid.Across(y0 + 4 * h, 42);
    grid.Across(y0 + 6 * h, 21);
    for (int c : {0, 21, 42, 76}) grid.Down(c, y0, y0 + 8 * h);
    // This rule starts at the fourth line, so that the project path and the controller program
    // above it have the full width from 42 to 76.
    grid.Down(57, y0 + 4 * h, y0 + 8 * h);
    // The logo shares its cell with the first seven text lines. It is drawn before them, so that
    // they stay visible on top of it.
    if (ctx.CanDrawPictures() && !ctx.IsMeasuring() && !m_Logo.IsEmpty()) DrawLogo(ctx, grid, m_Logo.Get());
    for (int r = 0; r < 7; ++r) DrawCells(ctx, grid, {{0, r, 21, oem(m_Text[r].Get())}});
    for (int r = 0; r < 5; ++r) DrawCells(ctx, grid, {{21, r, 42, oem(m_Text[7 + r].Get())}});
    // A path too long for its cell is shortened in the middle, which keeps its beginning and the
    // file name readable.
    DrawCells(ctx, grid,
              {{42, 0, 76, projectText, PrintElide::Middle},
               {42, 2, 76, "Controller Program: " + oem(m_PLCProgram.Get())},
               {42, 4, 57, oem(info.terminalName)},
               {57, 4, 76, oem(info.driverText)},
               {21, 6, 42, oem(m_DrawNo.Get())},
               {42, 6, 57, oem(m_Sign.Get())},
               {57, 6, 76, pageText}});
    return;
  }
  grid.Across(y0);
  grid.Across(y0 + 2 * h);
  for (int c : {0, 24, 41, 60, 76}) grid.Down(c, y0, y0 + 2 * h);
  // The project's text starts one unit right of the block's left line.
  DrawCells(ctx, grid,
            {{1, 0, 24, projectText, PrintElide::Middle},
             {24, 0, 41, oem(info.terminalName)},
             {41, 0, 60, oem(info.driverText)},
             {60, 0, 76, pageText}});
}
