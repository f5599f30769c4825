/*
 * Finds, measures and draws bitmap symbols by name, and gives the symbol objects their name case,
 * listings and printing. Sizing and drawing both go through FindSymbolPicture, so they work from
 * the same picture. GrSymbolObject gathers an object's names with SymbolNames and hands them to
 * GrSymbolNames, which changes them in place or measures them. Lookups and case rules read the
 * current terminal, and pictures also the current symbol container, so results follow whatever is
 * current at the call. On a terminal change a static symbol may replace itself with a key box.
 */
#include "model/blocks/graphic/Symbols.h"

#include <algorithm>

#include "print/PrintContext.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/blocks/graphic/Keys.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "platform/CRuntime.h"
#include "render/BitmapResources.h"
#include "render/TerminalCanvas.h"

JV_IMPLEMENT_DATA_CLASS(DGrStaticSymbol)
JV_IMPLEMENT_DATA_CLASS(DGrDigSymbol)
JV_IMPLEMENT_DATA_CLASS(DGrOPC)
JV_IMPLEMENT_DATA_CLASS(DGrMultiSymbol)

// ------------------------------------------------------------ pictures by name

namespace {

// A built-in symbol wins over a project symbol of the same name. If the terminal knows the name
// but its bitmap resource is not found, the search goes on in the project. Built-in pictures are
// returned with -1, so all their pixels count as drawn; only a project symbol brings a transparent
// colour of its own.
const Dib* LookUpSymbolPicture(std::string_view name, int& transparent) {
  transparent = -1;
  if (name.empty()) return nullptr;
  if (TerminalModel* terminal = GetCurrentTerminal()) {
    BuiltInSymbolEntry entry;
    if (terminal->FindBuiltInSymbol(name, entry))
      if (const Dib* dib = FindBitmapResource(entry.bitmap)) return dib;
  }
  DSymbolContainer* symbols = GetCurrentSymbolContainer();
  DSymbol* symbol = symbols ? symbols->FindByName(std::string(name)) : nullptr;
  // A symbol without a picture is treated like a missing one, and the transparent colour stays -1.
  if (!symbol || !symbol->GetDIB()) return nullptr;
  transparent = symbol->GetTransparentColor();
  return symbol->GetDIB();
}

SymbolPictureFinder g_finder = nullptr;

// The symbol codec's rules of names on the current terminal; null without.
SymbolNameRules* CurrentNameRules() {
  // Null also when the terminal's symbol codec does not implement SymbolNameRules; the callers
  // then leave names as they are.
  TerminalModel* terminal = GetCurrentTerminal();
  return terminal ? dynamic_cast<SymbolNameRules*>(terminal->GetDSymbolCodec()) : nullptr;
}

}  // namespace

const Dib* FindSymbolPicture(std::string_view name, int& transparent) {
  // An installed finder replaces the lookup completely: its null is final and the terminal and
  // project are not asked afterwards.
  return g_finder ? g_finder(name, transparent) : LookUpSymbolPicture(name, transparent);
}

void SetSymbolPictureFinder(SymbolPictureFinder finder) { g_finder = finder; }

void GetSymbolSizeByName(std::string_view name, int32_t& width, int32_t& height) {
  int transparent = -1;
  const Dib* dib = FindSymbolPicture(name, transparent);
  width = dib ? dib->GetWidth() : 1;
  height = dib ? dib->GetHeight() : 1;
}

void DrawSymbolByName(CTerminalCanvas& canvas, std::string_view name, int32_t x, int32_t y) {
  int transparent = -1;
  const Dib* dib = FindSymbolPicture(name, transparent);
  if (!dib) return;
  // A symbol's pixels are indexes of the terminal's own colour table. On a
  // two-colour screen index 0 is the light ground: those pixels let what
  // lies below show through, every other one is drawn dark.
  const bool monochrome = CurrentColorCount() <= 2;
  // Overrides the symbol's own transparent colour, since only index 0 may show through on such a
  // screen.
  if (monochrome) transparent = 0;
  // The canvas size is made signed because a symbol may start left of or above the canvas, where
  // px and py are negative.
  const int32_t width = static_cast<int32_t>(canvas.GetWidth()), height = static_cast<int32_t>(canvas.GetHeight());
  for (int row = 0; row < dib->GetHeight(); ++row) {
    for (int col = 0; col < dib->GetWidth(); ++col) {
      const int32_t px = x + col, py = y + row;
      // Clips pixel by pixel, so a symbol partly outside is still drawn in part: at x = -3 its
      // columns 0 to 2 are skipped and column 3 lands on the canvas edge.
      if (px < 0 || py < 0 || px >= width || py >= height) continue;
      int colour = dib->GetPixel(col, row);
      if (colour < 0 || colour == transparent) continue;
      if (monochrome) colour = 1;
      canvas.SetPixelColor(px, py, static_cast<uint8_t>(colour));
    }
  }
}

// ------------------------------------------------------------ shared rules

void GrSymbolNames::ApplyImportCase(const std::vector<StringProperty*>& names) {
  SymbolNameRules* rules = CurrentNameRules();
  if (!rules || !rules->SymbolNamesUpperCase()) return;
  for (StringProperty* name : names) name->MakeUpper();
}

void GrSymbolNames::ApplyTerminalCase(StringProperty& name) {
  SymbolNameRules* rules = CurrentNameRules();
  const bool upper = rules && rules->SymbolNamesUpperCase();
  // The upper-case rule for all names comes before any match with built-in symbols, which then is
  // not looked for.
  if (upper) name.MakeUpper();
  TerminalModel* terminal = GetCurrentTerminal();
  if (!terminal || upper || !rules) return;
  BuiltInSymbolEntry entry;
  for (int i = 0; terminal->GetBuiltInSymbol(i, entry); ++i) {
    // The match ignores case, because the name may come from a terminal that spells its built-in
    // symbols differently. The first match decides the case, and a name that matches none keeps
    // its spelling.
    if (!entry.name || !crt::EqualsNoCase(name.Get(), entry.name)) continue;
    if (rules->BuiltInSymbolNamesUpperCase())
      name.MakeUpper();
    else
      name.MakeLower();
    return;
  }
}

void GrSymbolNames::LargestSize(const std::vector<StringProperty*>& names, int32_t& width, int32_t& height) {
  // Width and height are maximised separately, so the result need not be the size of any one
  // picture: 16 x 32 and 24 x 8 give 24 x 32. Starting at 1 keeps an object without pictures from
  // having an empty size.
  width = height = 1;
  for (const StringProperty* name : names) {
    int32_t w = 1, h = 1;
    GetSymbolSizeByName(name->Get(), w, h);
    width = std::max(width, w);
    height = std::max(height, h);
  }
}

// ------------------------------------------------------------ static symbol

bool DGrStaticSymbol::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {Prop<DGrStaticSymbol, &DGrStaticSymbol::m_Symbol>()};
  return WalkRows(rows, object, index, entry);
}

std::span<const GrListItem> DGrStaticSymbol::ListingItems() {
  static constexpr GrListItem items[] = {
      ListItem<DGrStaticSymbol, &DGrStaticSymbol::m_Symbol>(GrListKind::Property, 14761)};
  return items;
}

void DGrStaticSymbol::GetTableTexts(PrintContext&, GrTableTexts& texts) { texts.parameters = m_Symbol.Get(); }

bool DGrStaticSymbol::RemoveUnsupported(bool remove) {
  // A call that does not remove must leave the object unchanged, so the renaming and the
  // replacement below are skipped.
  if (!remove) return GrSymbolObject::RemoveUnsupported(remove);
  // Must come before the comparison below, which is case-sensitive: on such a terminal "keyfld"
  // becomes "KEYFLD" and is recognised.
  if (SymbolNameRules* rules = CurrentNameRules(); rules && rules->SymbolNamesUpperCase()) m_Symbol.MakeUpper();

  TerminalModel* terminal = GetCurrentTerminal();
  const bool held = GetParentGroup() || dynamic_cast<DContainer*>(GetOwner());
  const std::string& name = m_Symbol.Get();
  // "KEYFLD" is replaced whether or not the terminal has a key box codec; "ONEKEY" needs one, and
  // otherwise stays a symbol.
  const bool keyField = name == "KEYFLD" || (name == "ONEKEY" && terminal && terminal->GetDGrKeyBoxCodec());
  if (!held || !keyField) return GrSymbolObject::RemoveUnsupported(remove);

  auto box = std::make_unique<DGrKeyBox>();
  if (name == "ONEKEY") box->m_Positions.Set(1);
  box->SetRowOrX(GetRowOrX());
  box->SetColOrY(GetColOrY());
  // Ownership moves to the owner in the next step, so this pointer is kept to set the rectangle
  // once the box is in place.
  DGrKeyBox* placed = box.get();
  // When the owner does not take the box, this symbol still exists and goes through the ordinary
  // rule. After a success neither members nor the name reference may be touched.
  if (!ReplaceInOwner(std::move(box))) return GrSymbolObject::RemoveUnsupported(remove);
  // This symbol is deleted: only the key box is used from here on.
  placed->SetRect(placed->GetRect());
  return true;
}

// ------------------------------------------------------------ digital symbol

bool DGrDigSymbol::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrDigSymbol;
  // The signal, symbols and security level are declared in GrTwoStateSymbol, which has no walker
  // of its own, so each class derived from it lists them along with its own fields.
  static constexpr WalkerRow rows[] = {Prop<C, &C::m_IO>(), Prop<C, &C::m_SymbolOff>(), Prop<C, &C::m_SymbolOn>(),
                                       Prop<C, &C::m_Man>(), Prop<C, &C::m_SecurityLevel>()};
  return WalkRows(rows, object, index, entry);
}

std::span<const GrListItem> DGrDigSymbol::ListingItems() {
  using C = DGrDigSymbol;
  using K = GrListKind;
  static constexpr GrListItem items[] = {
      ListItem<C, &C::m_IO>(K::Signal, 14781),        ListItem<C, &C::m_SymbolOff>(K::Property, 14782),
      ListItem<C, &C::m_SymbolOn>(K::Property, 14783), ListItem<C, &C::m_Man>(K::YesNo, 14784),
      ListItem<C, &C::m_SecurityLevel>(K::Property, 14785),
  };
  return items;
}

// ------------------------------------------------------------ OBC

const PropertyDesc DGrOPC::kMask{.key = "Mask", .ownerType = kTypeId};
const PropertyDesc DGrOPC::kMan{.key = "Man", .keywordKind = kKindMan};
const PropertyDesc DGrOPC::kCommandIO{.key = "CommandIO", .ownerType = kTypeId};
// Both command codes cover the whole unsigned 16-bit range.
const PropertyDesc DGrOPC::kCodeOff{.key = "CodeOff", .hasRange = true, .minValue = 0, .maxValue = 65535};
const PropertyDesc DGrOPC::kCodeOn{.key = "CodeOn", .hasRange = true, .minValue = 0, .maxValue = 65535};

bool DGrOPC::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrOPC;
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_IO>(),  Prop<C, &C::m_Mask>(),          Prop<C, &C::m_SymbolOff>(),
      Prop<C, &C::m_SymbolOn>(), Prop<C, &C::m_Man>(),      Prop<C, &C::m_SecurityLevel>(),
      Prop<C, &C::m_CommandIO>(), Prop<C, &C::m_CodeOff>(), Prop<C, &C::m_CodeOn>(),
  };
  return WalkRows(rows, object, index, entry);
}

std::span<const GrListItem> DGrOPC::ListingItems() {
  using C = DGrOPC;
  using K = GrListKind;
  // This table is separate from the walker's rows and has its own order: here the security level
  // stands before Man, there after it. A new field needs an entry in each table where it should
  // appear.
  static constexpr GrListItem items[] = {
      ListItem<C, &C::m_IO>(K::Signal, 14625),           ListItem<C, &C::m_Mask>(K::Property, 14626),
      ListItem<C, &C::m_SymbolOff>(K::Property, 14627),  ListItem<C, &C::m_SymbolOn>(K::Property, 14628),
      ListItem<C, &C::m_SecurityLevel>(K::Property, 14629), ListItem<C, &C::m_Man>(K::YesNo, 14630),
      ListItem<C, &C::m_CommandIO>(K::Signal, 14631),    ListItem<C, &C::m_CodeOff>(K::Value, 14632),
      ListItem<C, &C::m_CodeOn>(K::Value, 14633),
  };
  return items;
}

// ------------------------------------------------------------ multisymbol

const PropertyDesc DGrMultiSymbol::kIOMove{.key = "IOMove", .ownerType = kTypeId};
const PropertyDesc DGrMultiSymbol::kIOMoveY{.key = "IOMoveY", .ownerType = kTypeId};

bool DGrMultiSymbol::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrMultiSymbol;
  // The eight symbols share one key and are walked as an array behind the three signals.
  static constexpr WalkerRow rows[] = {Prop<C, &C::m_IO>(), Prop<C, &C::m_IOMove>(), Prop<C, &C::m_IOMoveY>(),
                                       PropArray<C, &C::m_Symbol, kSymbols>()};
  return WalkRows(rows, object, index, entry);
}

std::vector<StringProperty*> DGrMultiSymbol::SymbolNames() {
  // The pointers lead into this object's own array, so changes through them reach the object and
  // they must not outlive it. Unnamed entries are included; the standard lookup finds no picture
  // for them, so they count as 1 x 1 and do not enlarge the object.
  std::vector<StringProperty*> names;
  for (StringProperty& s : m_Symbol) names.push_back(&s);
  return names;
}

const StringProperty* DGrMultiSymbol::ShownSymbol() const {
  for (const StringProperty& s : m_Symbol)
    if (!s.IsEmpty()) return &s;
  // With no named symbol DrawObject gets null and draws nothing.
  return nullptr;
}

void DGrMultiSymbol::GetTableTexts(PrintContext& ctx, GrTableTexts& texts) {
  texts.signal = grrecipe::SignalText(*this, ctx, m_IO);
}

bool DGrMultiSymbol::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  const std::string move = LoadOemString(14802);
  if (ctx.IsCompact()) {
    if (!GrSymbolObject::PrintBody(ctx, extent, options)) return false;
    if (!m_IOMove.IsEmpty() && !ctx.PrintLine(move + "\t" + FormatIOAddress(ctx, m_IOMove, "", 0))) return false;
    // The number printed is the position in the array, counted from 0, not a running count: with
    // only entries 0 and 3 named, the lines say 0 and 3. The full listing below numbers them the
    // same way.
    for (int i = 0; i < kSymbols; ++i) {
      if (m_Symbol[i].IsEmpty()) continue;
      if (!PrintPropertyLine(ctx, "\t\t\t\t" + std::to_string(i) + "\t" + m_Symbol[i].Get() + "\t", "", "", ""))
        return false;
    }
    return true;
  }
  using K = GrListKind;
  // Each failed print ends the listing at once and is passed on as false, so no further lines
  // follow it.
  if (!PrintObjectTitleById(ctx, kNameId)) return false;
  if (!grrecipe::PrintListLine(*this, ctx, K::Signal, LoadOemString(14801), &m_IO) ||
      !grrecipe::PrintListLine(*this, ctx, K::Signal, "X " + move, &m_IOMove) ||
      !grrecipe::PrintListLine(*this, ctx, K::Signal, "Y " + move, &m_IOMoveY))
    return false;
  const std::string symbol = LoadOemString(14803);
  for (int i = 0; i < kSymbols; ++i) {
    if (m_Symbol[i].IsEmpty()) continue;
    if (!ctx.PrintLabelValue(symbol + " " + std::to_string(i), m_Symbol[i].Get())) return false;
  }
  return true;
}
