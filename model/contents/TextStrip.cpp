/*
 * Keeps the strips as numbered children of a container and prints them as a section of their own.
 * Looking up, deleting, making and storing by number all go through the shared contents:: helpers.
 * PrintBody writes the heading itself, then hands the front panel of the current terminal to the
 * function held in g_panelPrinter. That function has to be installed through
 * SetTextStripPanelPrinter before printing starts, or the page ends after the heading.
 */
#include "model/contents/TextStrip.h"

#include <QPainter>

#include <limits>

#include "print/PrintContext.h"
#include "model/contents/NumberedList.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/PrintOptions.h"
#include "terminal/models/TerminalModel.h"

JV_IMPLEMENT_DATA_CLASS(DTextStrip)
JV_IMPLEMENT_DATA_CLASS(DTextStripContainer)

namespace {

const EnumChoiceTable kVertAdjustChoices{
    {1, "Top", 10354, nullptr}, {2, "Center", 10355, nullptr}, {3, "Bottom", 10356, nullptr}};

constexpr int32_t kNoInvalidValue = std::numeric_limits<int32_t>::min();

const PropertyDesc kStripNo{.key = "No", .keywordKind = kKindNo};
// Every alignment value passes its test.
const PropertyDesc kStripAdjust{
    .key = "Adjust", .keywordKind = kKindAdjust, .choices = &props::kAdjustChoices, .invalidValue = kNoInvalidValue};
const PropertyDesc kStripFont{.key = "TextLOGFONT", .keywordKind = kKindFontText};
const PropertyDesc kStripColorText{.key = "ColorText", .keywordKind = kKindColorText};
const PropertyDesc kStripColorBg{.key = "ColorBg", .keywordKind = kKindColorText};
const PropertyDesc kStripText{.key = "Text", .keywordKind = kKindText};
const PropertyDesc kStripVertAdjust{.key = "VertAdjust", .choices = &kVertAdjustChoices};

constexpr const char* kWhite = "255,255,255";

// One pointer for the whole program, not one per container; installing a second printer replaces
// the first.
TextStripPanelPrinter g_panelPrinter = nullptr;

}  // namespace

void SetTextStripPanelPrinter(TextStripPanelPrinter printer) { g_panelPrinter = printer; }

// ------------------------------------------------------------ DTextStrip

DTextStrip::DTextStrip()
    : m_No(kStripNo),
      m_Adjust(kStripAdjust, 2),
      m_TextLOGFONT(kStripFont),
      m_ColorText(kStripColorText),
      m_ColorBg(kStripColorBg),
      m_Text(kStripText),
      m_VertAdjust(kStripVertAdjust, 1) {
  // IsEmpty compares the background with exactly this text, so a new strip with any other
  // background would not count as empty.
  m_ColorBg.Set(kWhite);
}

DTextStrip::DTextStrip(uint32_t number) : DTextStrip() { m_No.Set(number); }

// Delegates first so that each property has its descriptor before Assign brings the values over.
DTextStrip::DTextStrip(const DTextStrip& other) : DTextStrip() { Assign(other); }

void DTextStrip::Reset() {
  DBase::Reset();
  // The font and the vertical alignment keep their values.
  m_No.Set(0);
  // The same start value as in the constructor; change both together.
  m_Adjust.SetValue(2);
  m_ColorText.Set("0,0,0");
  m_ColorBg.Set(kWhite);
  m_Text.Set("");
}

bool DTextStrip::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  if (IsVerifyReporting()) return false;
  static constexpr WalkerRow rows[] = {
      Prop<DTextStrip, &DTextStrip::m_No>(),          Prop<DTextStrip, &DTextStrip::m_Adjust>(),
      Prop<DTextStrip, &DTextStrip::m_TextLOGFONT>(), Prop<DTextStrip, &DTextStrip::m_ColorText>(),
      Prop<DTextStrip, &DTextStrip::m_ColorBg>(),     Prop<DTextStrip, &DTextStrip::m_Text>(),
      Prop<DTextStrip, &DTextStrip::m_VertAdjust>(),
  };
  return WalkRows(rows, object, index, entry);
}

DTextStrip* DTextStrip::Assign(const DTextStrip& source) {
  CopyFrom(source);
  return this;
}

// Number, font, text colour and alignments do not count. A strip in which only those were changed
// is still empty, and SetStrip then deletes the stored one.
bool DTextStrip::IsEmpty() const { return m_Text.IsEmpty() && m_ColorBg.Get() == kWhite; }

// ------------------------------------------------------ DTextStripContainer

bool DTextStripContainer::IsPrinted(PrintContext&, const PrintOptions& options) {
  return options.printTextStrips != 0;
}

DTextStrip* DTextStripContainer::FindNumberedChild(uint32_t number) const {
  return contents::FindNumbered<DTextStrip>(*this, number);
}

bool DTextStripContainer::DeleteNumberedChild(uint32_t number) {
  return contents::DeleteNumbered<DTextStrip>(*this, number);
}

DTextStrip* DTextStripContainer::GetOrCreateStrip(uint32_t number) {
  return contents::GetOrCreateNumbered<DTextStrip>(*this, number);
}

bool DTextStripContainer::SetStrip(uint32_t number, const DTextStrip& strip) {
  if (strip.IsEmpty()) {
    DeleteNumberedChild(number);
    // The result of the delete is not passed on: storing an empty strip under an unused number
    // succeeds too.
    return true;
  }
  return contents::StoreNumbered<DTextStrip>(*this, number, strip);
}

bool DTextStripContainer::RemoveUnsupported(bool remove) {
  // Strips whose number the terminal does not accept go (or are reported);
  // the others are asked in turn.
  bool answer = false;
  // With remove false the walk changes nothing and stops at the first find. With remove true it
  // goes through the whole list and answers true if at least one strip was deleted or reported a
  // change.
  Position pos;
  DBase* child = GetFirstChild(pos);
  while (child) {
    // GetNextChild moves pos on, so the place of the current child is kept for DeleteAt. The next
    // child is fetched before the delete, so the walk does not depend on the deleted one.
    Position at = pos;
    DBase* next = GetNextChild(pos);
    // Unchecked cast: it relies on the container taking only type 101, as AcceptsChildType says.
    auto* strip = static_cast<DTextStrip*>(child);
    if (!strip->m_No.Validate()) {
      if (!remove) return true;
      DeleteAt(at);
      answer = true;
    } else if (strip->RemoveUnsupported(remove)) {
      if (!remove) return true;
      answer = true;
    }
    child = next;
  }
  return answer;
}

bool DTextStripContainer::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions& options) {
  bool go = ctx.PrintThickSeparator();
  // The call stands left of &&, so title and separator are still attempted after an earlier line
  // answered false.
  go = ctx.PrintCentredTitle("Text strips") && go;
  go = ctx.PrintThinSeparator(false) && go;
  if (!go) return false;
  TerminalModel* terminal = GetCurrentTerminal();
  FrontPanel* panel = terminal ? terminal->GetFrontPanel() : nullptr;
  // Without a terminal, panel or installed printer the section counts as printed, since go is true
  // here.
  if (!panel || !g_panelPrinter) return go;
  QPainter* painter = ctx.GetDevice().painter;
  // The panel printer starts without the transform set for the page; restore brings it back for
  // whatever is printed next. A device without a painter skips both steps, but the printer is
  // still called.
  if (painter) {
    painter->save();
    painter->resetTransform();
  }
  bool result = g_panelPrinter(*panel, ctx, options.fillTextstripPage != 0);
  if (painter) painter->restore();
  return result;
}
