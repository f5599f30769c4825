// The numeric table ("NT"): Rows x Columns numeric fields of consecutive
// registers from StartIO. Its size on the screen follows its font, field
// width and frames; rows and columns come from files and terminals
// unchecked, so every extent is computed wide and ends at the screen edge.

#include <algorithm>
#include <cstdint>

#include "codec/framework/CodecBases.h"
#include "codec/lists/PropertyAccess.h"
#include "codec/objects/ControlCodecs.h"
#include "codec/objects/ObjectCodecSupport.h"
#include "codec/objects/EntryFields.h"
#include "drivers/host/DPLCDriver.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/DGrObject.h"
#include "model/blocks/graphic/TextFields.h"
#include "model/core/CurrentContext.h"
#include "model/core/IOProperty.h"
#include "render/RendererA.h"
#include "render/RendererB.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/models/TerminalModel.h"

namespace {

using namespace codecprops;

// SetRect tries the size indexes 7 down to 0 and turns each into a size text with
// FontProperty::GetSizeName.
constexpr int kFontSizes = 8;

// The only setting in which the two families differ. Measure and DrawObject both branch on it, so
// a table is drawn by the same renderer that measured its cells; switching one without the other
// would let the preview and the computed extent drift apart.
struct NumericTableVariant {
  bool rendererA = false;  // the small-model renderer measures and draws it
};
constexpr NumericTableVariant kR700V2{};
constexpr NumericTableVariant kR600V4{.rendererA = true};

class NumericTableCodec;
// The same test is written twice because a rule's usedIf receives a Property and a field's present
// receives the object. Keep the two alike, so that the colours are checked exactly where they are
// in the record.
bool ColorsUsed(const RecordCodec& c, const Property&) { return c.GetOwner().HasColors(); }
bool ColorFields(const RecordCodec& c, const DBase&) { return c.GetOwner().HasColors(); }
bool SecurityLevelsUsed(const RecordCodec& c, const Property&) { return controlcodecs::HasSecurityLevels(c); }

// The limit of field widths and decimals: 20, or fewer text columns.
int64_t FieldLimit(const RecordCodec& c) {
  // Without screen data the limit stays 20; a screen of 16 text columns lowers it to 16.
  const TerminalScreenInfo* screen = c.GetOwner().GetScreenInfo();
  return std::min<int64_t>(20, screen ? screen->GetTextColumns() : 20);
}
// With a limit of 20, a width of 0 gives 1003, 20 passes and 21 gives 1004.
int CheckPositions(const RecordCodec& c, const Property& p) {
  const int64_t n = PropertyNumber(p);
  return n == 0 ? 1003 : n > FieldLimit(c) ? 1004 : 0;
}
// Unlike the field width, zero decimals are valid, so only the upper limit is tested.
int CheckDecimals(const RecordCodec& c, const Property& p) { return PropertyNumber(p) > FieldLimit(c) ? 1004 : 0; }

// Refuses a datatype only when the driver knows it and reports a kind other than 3. A model that
// does not check datatypes, a missing driver or a datatype the driver cannot describe all count as
// allowed. CheckStartIO and SupportsStartIODatatype both ask here and so give the same answer.
bool IsStartIODatatypeAllowed(const RecordCodec& c, int32_t datatype) {
  if (!c.GetOwner().ChecksIODatatype()) return true;
  DPLCDriver* driver = GetCurrentDriver();
  int16_t kind = 0, isSigned = 0, width = 0, decimals = 0;
  double minimum = 0, maximum = 0, low = 0, high = 0, factor = 0, offset = 0;
  // The call fills ten outputs, of which only kind is used.
  if (!driver || !driver->GetDatatypeInfo(datatype, kind, isSigned, minimum, maximum, low, high, factor, offset,
                                          width, decimals))
    return true;
  return kind == 3;
}

// The order matters: the general reference check runs first and its code is passed on unchanged,
// then an empty address is accepted before the analog and datatype tests, which would have nothing
// to judge.
int CheckStartIO(const RecordCodec& c, const Property& p) {
  auto* io = dynamic_cast<const IOProperty*>(&p);
  if (!io) return 0;
  if (int code = c.CheckIOReference(*io)) return code;
  if (io->IsEmpty()) return 0;
  if (!io->IsAnalog()) return 1011;
  return IsStartIODatatypeAllowed(c, io->GetDatatype()) ? 0 : 1011;
}

// Validate-all order (steps 1-4); the field width and decimals are the
// dialogs' checks.
const PropertyRule kRules[] = {
    {.key = "StartIO", .check = ValueCheck::Custom, .custom = &CheckStartIO},
    {.key = "Offset", .check = ValueCheck::FloatRange},
    {.key = "Gain", .check = ValueCheck::Gain},
    {.key = "MinValue", .check = ValueCheck::FloatRange},
    {.key = "MaxValue", .check = ValueCheck::FloatRange},
    {.key = "TableFrame", .check = ValueCheck::FrameType},
    {.key = "ItemFrame", .check = ValueCheck::FrameType},
    {.key = "TextColor", .usage = Usage::If, .usedIf = &ColorsUsed, .check = ValueCheck::Color},
    {.key = "BgColor", .usage = Usage::If, .usedIf = &ColorsUsed, .check = ValueCheck::Color},
    {.key = "SecurityLevel", .usage = Usage::If, .usedIf = &SecurityLevelsUsed, .check = ValueCheck::SecurityLevel},
    {.key = "Columns", .check = ValueCheck::Range, .low = 1, .high = INT64_MAX},
    {.key = "Rows", .check = ValueCheck::Range, .low = 1, .high = INT64_MAX},
    {.key = "Positions", .check = ValueCheck::Custom, .custom = &CheckPositions, .inValidateAll = false},
    {.key = "Decimals", .check = ValueCheck::Custom, .custom = &CheckDecimals, .inValidateAll = false},
};

using controlcodecs::Fixed;
// Font has no entry here; SetDefaults sets it by code. Entries with fromModel get their value from
// a function instead of a fixed text.
const PropertyDefault kDefaults[] = {
    {.key = "x", .text = "0"},           {.key = "y", .text = "0"},
    {.key = "StartIO", .text = ""},      {.key = "Positions", .text = "5"},
    {.key = "Decimals", .text = "0"},    {.key = "ZeroFill", .text = "0"},
    {.key = "Adjust", .fromModel = &Fixed<1>},
    {.key = "MinValue", .text = "-32768"}, {.key = "MaxValue", .text = "32767"},
    {.key = "Offset", .text = "0"},      {.key = "Gain", .text = "1"},
    {.key = "Man", .text = "0"},         {.key = "TableFrame", .fromModel = &Fixed<1>},
    {.key = "ItemFrame", .fromModel = &Fixed<1>},
    {.key = "TextColor", .fromModel = &controlcodecs::DefaultFgColor},
    {.key = "BgColor", .fromModel = &controlcodecs::DefaultBgColor},
    {.key = "SecurityLevel", .text = "0"}, {.key = "Rows", .text = "2"},
    {.key = "Columns", .text = "2"},     {.key = "Direction", .fromModel = &Fixed<2>},
};

// Direction 1 travels as 0, every other choice as 1; a received 0 is choice
// 1, anything else choice 2.
constexpr CodeMap::Pair kDirectionPairs[] = {{1, 0}};
// DrawObject uses the same map for the renderer's row-wise argument, so the default Direction 2,
// which is not in the pairs, is both sent and drawn as 1.
constexpr CodeMap kDirectionCodes{kDirectionPairs, 1, 2};

// StartIO appears twice because a signal takes two fields, its address and the model's type code.
constexpr RecordFieldDesc kFields[] = {
    {.key = "Columns", .kind = FieldKind::Short},
    {.key = "Rows", .kind = FieldKind::Short},
    {.key = "Direction", .kind = FieldKind::Code, .codes = &kDirectionCodes},
    {.key = "x", .kind = FieldKind::Short},
    {.key = "y", .kind = FieldKind::Short},
    {.key = "StartIO", .kind = FieldKind::IOAddress},
    {.key = "StartIO", .kind = FieldKind::IOTypeCode},
    {.key = "MinValue", .kind = FieldKind::Double},
    {.key = "MaxValue", .kind = FieldKind::Double},
    {.key = "Offset", .kind = FieldKind::Double},
    {.key = "Gain", .kind = FieldKind::Double},
    {.key = "Positions", .kind = FieldKind::Short},
    {.key = "Decimals", .kind = FieldKind::Short},
    {.key = "Man", .kind = FieldKind::Flag01},
    {.key = "Adjust", .kind = FieldKind::Short},
    {.key = "ZeroFill", .kind = FieldKind::Flag01},
    {.key = "Font", .kind = FieldKind::FontCode},
    {.key = "ItemFrame", .kind = FieldKind::Short},
    {.key = "BgColor", .kind = FieldKind::Word, .present = &ColorFields},
    {.key = "TextColor", .kind = FieldKind::Word, .present = &ColorFields},
    {.key = "SecurityLevel", .kind = FieldKind::Word},
    {.key = "TableFrame", .kind = FieldKind::Short},
};

// The table's extent: its right (bottom) edge less its left (top) edge, as
// wide numbers.
struct Extent {
  // A difference of edges is one less than the pixels covered: from left edge 0, a width of 319
  // ends on pixel 319 and covers 320. That is why a table fits a screen only while its extent is
  // below the screen size, and why GetTableWidth adds 1.
  int64_t width = 0;
  int64_t height = 0;
  int cellWidth = 0;  // one field and its gap
  int cellHeight = 0;
};

// Validation, the reported size, placing and the preview all take their numbers from Measure, so a
// change to the cell geometry there reaches all four. The codec adds no fields of its own: the
// model comes from GetOwner and the renderer choice from Variant.
class NumericTableCodec : public HookedRecordCodec,
                          public NumericTableRules,
                          public ObjectPlacementRules,
                          public ObjectDrawRules {
 public:
  using HookedRecordCodec::HookedRecordCodec;
  // Reads the object that the description's family member points to, so each description used with
  // this class must point to a NumericTableVariant.
  const NumericTableVariant& Variant() const { return GetFamily<NumericTableVariant>(); }

  void SetDefaults(DBase& table) const override {
    // The base applies its defaults first; the font follows with code 1, the code FontCodeOf also
    // falls back to.
    HookedRecordCodec::SetDefaults(table);
    if (Property* font = Prop(table, "Font")) GetOwner().SetFontFromCode(1, *font);
  }

  // Runs the single-property rules first, then the checks that need several properties together.
  // The first failure ends the validation, and its property is handed back through failing, which
  // may be null.
  int ValidateObject(DBase& table, Property** failing) const override {
    if (int code = HookedRecordCodec::ValidateObject(table, failing)) return code;
    auto fail = [&](const char* key, int code) {
      if (failing) *failing = Prop(table, key);
      return code;
    };
    auto* start = dynamic_cast<IOProperty*>(Prop(table, "StartIO"));
    // An empty start address has no end to check and passes this step.
    if (start && !start->IsEmpty() && !EndAddressExists(table, *start)) return fail("StartIO", 1065);
    const Property* minimum = Prop(table, "MinValue");
    const Property* maximum = Prop(table, "MaxValue");
    // Equal limits pass; only a maximum below the minimum fails, and the failure is reported on
    // MinValue.
    if (minimum && maximum && PropertyDouble(*maximum) < PropertyDouble(*minimum)) return fail("MinValue", 1006);
    // The table is measured in 5x5 instead of its own font, so one that is too large only because
    // of its present font still passes here. The position is not considered either.
    FontProperty smallest;
    smallest.SetSizeText("5x5");
    const Extent extent = Measure(table, GetOwner().GetFontCode(smallest));
    const TerminalScreenInfo* screen = GetOwner().GetScreenInfo();
    // Without screen data the limit is 1, so a table of any positive extent fails.
    if (extent.width >= (screen ? screen->GetWidth() : 1)) return fail("Columns", 1004);
    if (extent.height >= (screen ? screen->GetHeight() : 1)) return fail("Rows", 1004);
    return 0;
  }

  // Repeats the sizeBytes of the description; change both together.
  int GetRecordSize(const DBase&) const override { return 30; }

  // ---- NumericTableRules ----
  // The pixels from the left edge to the right edge inclusive, at most the
  // screen's.
  int32_t GetTableWidth(const DGrObject& table) const override {
    return ToScreen(Measure(table, FontCodeOf(table)).width + 1, true);
  }
  int32_t GetTableHeight(const DGrObject& table) const override {
    return ToScreen(Measure(table, FontCodeOf(table)).height + 1, false);
  }
  bool SupportsStartIODatatype(int32_t datatype) const override { return IsStartIODatatypeAllowed(*this, datatype); }

  // ---- Placing: the largest font with which the table fits the rectangle
  // and the screen, then the table kept on the screen ----
  void SetRect(DGrObject& table, const DRect& rect, BaseSetting) const override {
    DRect r = rect;
    r.Normalize();
    // The corner is stored before the font is chosen; the last two statements move it only if the
    // table would overrun the screen.
    table.SetRowOrX(r.Left());
    table.SetColOrY(r.Top());
    Property* font = Prop(table, "Font");
    const int64_t screenWidth = ScreenSize(true);
    const int64_t screenHeight = ScreenSize(false);
    if (font) {
      // Goes from the highest index down and stops at the first size that fits. If none fits, the
      // last size the model accepted stays assigned; if the model accepts none, the font is left
      // as it was.
      for (int i = kFontSizes - 1; i >= 0; --i) {
        // The size is tried on a probe, so one that the model refuses never reaches the table's
        // font.
        auto probe = font->MakeProbe();
        if (auto* f = dynamic_cast<FontProperty*>(probe.get())) f->SetSizeText(FontProperty::GetSizeName(i));
        if (GetOwner().ValidateFont(*probe) != 0) continue;
        font->Assign(*probe);
        const Extent e = Measure(table, GetOwner().GetFontCode(*font));
        if (e.width < r.Width() && e.height < r.Height() && e.width < screenWidth) break;
      }
    }
    // Measured anew because a table without a Font skips the loop and is measured with font code
    // 1.
    const Extent e = Measure(table, FontCodeOf(table));
    // The right (bottom) edge is the corner + the extent.
    auto keepOn = [](int64_t position, int64_t extent, int64_t screen) {
      // With position 300, extent 98 and screen 320, the corner moves to 320 - 1 - 98 = 221 and
      // the right edge lands on 319. An extent of 400 would give -81, which becomes 0, so an
      // oversized table keeps its top left corner visible.
      if (position + extent >= screen) position = screen - 1 - extent;
      return std::max<int64_t>(position, 0);
    };
    table.SetRowOrX(static_cast<int32_t>(keepOn(table.GetRowOrX(), e.width, screenWidth)));
    table.SetColOrY(static_cast<int32_t>(keepOn(table.GetColOrY(), e.height, screenHeight)));
  }

  // ---- The preview: the grid as far as it reaches on the screen ----
  void DrawObject(CTerminalCanvas&, DBase& object, int) const override {
    auto* table = dynamic_cast<DGrObject*>(&object);
    if (!table) return;
    const int font = FontCodeOf(*table);
    const Extent e = Measure(*table, font);
    const int x = table->GetRowOrX();
    const int y = table->GetColOrY();
    // No more cells than the screen holds from the table's corner.
    auto shown = [](int64_t count, int cell, int64_t room) {
      // The added 1 covers a cell that is only partly visible: a room of 100 with cells of 44
      // gives 100 / 44 + 1 = 3. The inner maximum keeps the upper bound from dropping below 0 when
      // the corner lies beyond the screen, as clamp needs ordered bounds; the other one prevents a
      // division by zero.
      return static_cast<int>(std::clamp<int64_t>(count, 0, std::max<int64_t>(0, room / std::max(cell, 1) + 1)));
    };
    const int columns = shown(Number(object, "Columns"), e.cellWidth, ScreenSize(true) - x);
    const int rows = shown(Number(object, "Rows"), e.cellHeight, ScreenSize(false) - y);
    // Gives 1 to 255, the same range to which Measure clamps Positions, so the drawn fields are as
    // wide as the measured ones.
    const int width = std::max(1, ShownCharacters(Number(object, "Positions")));
    const int decimals = static_cast<int>(std::clamp<int64_t>(Number(object, "Decimals"), 0, 20));
    const int zeroFill = Number(object, "ZeroFill") != 0;
    const int adjust = static_cast<int>(Number(object, "Adjust"));
    const float offset = static_cast<float>(PropertyDouble(*Prop(object, "Offset")));
    const float gain = static_cast<float>(PropertyDouble(*Prop(object, "Gain")));
    const int itemFrame = static_cast<int>(Number(object, "ItemFrame"));
    const int tableFrame = static_cast<int>(Number(object, "TableFrame"));
    const int rowWise = kDirectionCodes.ToCode(static_cast<int32_t>(Number(object, "Direction")));
    // Only the second renderer takes the two colours.
    if (Variant().rendererA)
      termA::TermDrawNumericTable(x, y, font, width, decimals, zeroFill, adjust, offset, gain, itemFrame, columns,
                                  rows, rowWise, tableFrame);
    else
      termB::TermDrawNumericTable(x, y, font, width, decimals, zeroFill, adjust, offset, gain, itemFrame,
                                  static_cast<int>(Number(object, "BgColor")),
                                  static_cast<int>(Number(object, "TextColor")), columns, rows, rowWise, tableFrame);
  }

 private:
  int FontCodeOf(const DBase& table) const {
    const Property* font = Prop(table, "Font");
    return font ? GetOwner().GetFontCode(*font) : 1;
  }
  // A missing screen counts as 1 pixel, which makes SetRect place the table at 0.
  int64_t ScreenSize(bool width) const {
    const TerminalScreenInfo* screen = GetOwner().GetScreenInfo();
    if (!screen) return 1;
    return width ? screen->GetWidth() : screen->GetHeight();
  }
  int32_t ToScreen(int64_t extent, bool width) const {
    // The minimum is taken in 64 bits before the cast, so a huge extent becomes the screen size
    // instead of wrapping.
    return static_cast<int32_t>(std::min(extent, ScreenSize(width)));
  }

  // The extent of one field of the table's width and item frame, times the
  // columns and rows, with the table frame's 10 pixels.
  Extent Measure(const DBase& table, int fontCode) const {
    const int x0 = 0, y0 = 0;
    // The differences below use the constants x0 and y0, so they do not depend on what the
    // renderer does with x and y.
    int x = x0, y = y0, x1 = 0, y1 = 0;
    const int chars = static_cast<int>(std::clamp<int64_t>(Number(table, "Positions"), 1, 255));
    const int itemFrame = static_cast<int>(Number(table, "ItemFrame"));
    if (Variant().rendererA)
      termA::TermFieldRectFramed(x, y, x1, y1, fontCode, chars, itemFrame);
    else
      termB::TermFieldRectFramed(x, y, x1, y1, fontCode, chars, 1, itemFrame);
    Extent e;
    // The 4 is the gap to the next field: a field whose right edge is at 40 makes a cell of 44.
    e.cellWidth = x1 - x0 + 4;
    e.cellHeight = y1 - y0 + 4;
    const int64_t frame = Number(table, "TableFrame") != 0 ? 10 : 0;
    // Two columns of 44 with a table frame give 2 * 44 + 10 = 98, which GetTableWidth reports as
    // 99.
    e.width = Number(table, "Columns") * e.cellWidth + frame;
    e.height = Number(table, "Rows") * e.cellHeight + frame;
    return e;
  }

  // The register of the last cell exists: the start advanced by
  // Rows x Columns - 1 registers, a count too large for the driver failing.
  bool EndAddressExists(const DBase& table, const IOProperty& start) const {
    // Clamping both factors to 32 bits is what keeps the product within 64 bits; a negative count
    // becomes 0 and fails below.
    const uint64_t rows = static_cast<uint64_t>(std::clamp<int64_t>(Number(table, "Rows"), 0, UINT32_MAX));
    const uint64_t columns = static_cast<uint64_t>(std::clamp<int64_t>(Number(table, "Columns"), 0, UINT32_MAX));
    const uint64_t cells = rows * columns;  // below 2^64
    // Zero is tested first because cells - 1 would wrap to the largest unsigned number. The second
    // test keeps the offset within the driver's 32-bit signed argument.
    if (cells == 0 || cells - 1 > static_cast<uint64_t>(INT32_MAX)) return false;
    // A table of 2 x 2 ends 3 registers after its start.
    const auto offset = static_cast<int32_t>(cells - 1);
    DPLCDriver* driver = GetCurrentDriver();
    std::string end;
    // A missing driver fails here, whereas the datatype check lets it pass.
    if (!driver || !driver->AddIO(start.GetAddress(), offset, end)) return false;
    // The end address is put into a probe made from the start, so it goes through the same
    // reference check as the start while the table's own property stays unchanged.
    auto probe = start.MakeProbe();
    probe->SetAndGetText(end);
    auto* address = dynamic_cast<IOProperty*>(probe.get());
    return address && CheckIOReference(*address) == 0;
  }
};

const CodecDescription kDGrNumericTableCodecR700V2{.code = "NT", .fields = kFields,
                                                   .missingFields = MissingFields::Keep, .defaultsBeforeRead = 1,
                                                   .sizePolicy = SizePolicy::Constant, .sizeBytes = 30,
                                                   .rules = kRules, .validateStopsAtNoTest = 1,
                                                   .defaults = kDefaults, .family = &kR700V2};
// Takes everything from the R700V2 description through base and replaces only the renderer choice,
// so an edit to the rules, fields or defaults above affects both families.
const CodecDescription kDGrNumericTableCodecR600V4{.base = &kDGrNumericTableCodecR700V2, .family = &kR600V4};

constexpr BuiltCodecFamily kFamilies[] = {
    {"DGrNumericTableCodecR700V2", &MakeDescribedCodec<kDGrNumericTableCodecR700V2, NumericTableCodec>},
    {"DGrNumericTableCodecR600V4", &MakeDescribedCodec<kDGrNumericTableCodecR600V4, NumericTableCodec>},
};

}  // namespace

// The span views a static array and stays valid for the whole run.
std::span<const BuiltCodecFamily> controlcodecs::NumericTableFamilies() { return kFamilies; }
