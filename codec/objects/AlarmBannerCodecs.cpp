// The alarm banner ("AB"): one line of the terminal's alarm list. The QOV
// 90 model 110 sends the line, its parts and font only; the R-series add the
// frame, the alarm group (by its place in the project's list) and the
// security level, the R700 family also the background colour.

#include <algorithm>

#include "codec/framework/CodecBases.h"
#include "codec/lists/PropertyAccess.h"
#include "codec/objects/ControlCodecs.h"
#include "codec/objects/ObjectCodecSupport.h"
#include "codec/objects/EntryFields.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/graphic/CharacterFields.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/ProjectAccess.h"
#include "render/RendererA.h"
#include "render/RendererB.h"
#include "render/RendererC.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DSetupAlarm.h"

namespace {

using namespace codecprops;
using controlcodecs::Cost;
using controlcodecs::Fixed;

constexpr int kTypeId = 23;
constexpr const char* kAllGroups = "ALL";

enum class Renderer : uint8_t { A, B, C };

// The member defaults are the R700 model itself, since kR700V1 is built with empty braces.
// Changing a default here changes that model and each variant that does not name the member.
struct AlarmBannerVariant {
  bool seriesBody = true;  // frame, group number and security level follow the font
  bool colorField = true;  // the background colour follows the frame
  int maxPositions = 62;
  int indexLimit = 9;      // Index below it is valid
  Renderer renderer = Renderer::B;
};
constexpr AlarmBannerVariant kQOV90_110{.seriesBody = false, .colorField = false, .maxPositions = 40,
                                        .indexLimit = 4, .renderer = Renderer::C};
constexpr AlarmBannerVariant kR700V1{};
constexpr AlarmBannerVariant kR900V4{.maxPositions = 101};
constexpr AlarmBannerVariant kR300V1{.colorField = false, .renderer = Renderer::A};

class AlarmBannerCodec;
// Declared ahead because the rule functions come before the class, and the cast in its body needs
// the complete class.
const AlarmBannerVariant& VariantOf(const RecordCodec& codec);

bool SeriesUses(const RecordCodec& c, const Property&) { return VariantOf(c).seriesBody; }
// Decides whether the colour is checked and counted in the terminal memory. Whether the record has
// the field is a separate matter, decided by `colorField`.
bool ColorFieldUsed(const RecordCodec& c) { return VariantOf(c).seriesBody && c.GetOwner().HasColors(); }
bool ColorUsed(const RecordCodec& c, const Property&) { return ColorFieldUsed(c); }
bool SecurityLevelsUsed(const RecordCodec& c, const Property&) { return controlcodecs::HasSecurityLevels(c); }

int CheckListLineNo(const RecordCodec& c, const Property& line) {
  DSetupAlarm* alarm = GetCurrentSetupAlarm();
  if (!alarm) return 0;
  const int64_t length = alarm->ListLength().Get();
  if (VariantOf(c).seriesBody) return length == 0 ? 1053 : 0;
  const int64_t n = PropertyNumber(line);
  return n == 0 || n > length ? 1053 : 0;
}
// With a limit of 62, 62 passes, 63 gives 1004 and 0 gives 1003.
int CheckPositions(const RecordCodec& c, const Property& positions) {
  const int64_t n = PropertyNumber(positions);
  return n <= 0 ? 1003 : n > VariantOf(c).maxPositions ? 1004 : 0;
}
// The limit itself is excluded: 4 leaves 3 as the highest index, the last one CodeFromIndex can
// translate for the QOV model.
int CheckIndex(const RecordCodec& c, const Property& index) {
  return PropertyNumber(index) < VariantOf(c).indexLimit ? 0 : 1002;
}
// "ALL", or the name of one of the project's alarm groups, written in the
// characters a group name may have.
int CheckGroupName(const RecordCodec&, const Property& name) {
  const std::string text = name.GetText();
  if (text.empty()) return 1037;
  // Accepted before the lookup, as "ALL" need not be the name of a group.
  if (text == kAllGroups) return 0;
  DAlarmGroupContainer* groups = GetCurrentAlarmGroupContainer();
  // An unknown group is reported before unsuitable characters are looked at, so 1040 is reached
  // only for a name that exists in the project.
  if (!groups || !groups->FindByName(text)) return 1062;
  for (char ch : text)
    if (static_cast<unsigned char>(ch) < 32 || ch == '.' || ch == '\\') return 1040;
  return 0;
}
// Accepts any value; it gives the flags a place in the rule order without restricting them.
int Valid(const RecordCodec&, const Property&) { return 0; }

// Validate-all order; Index is the dialogs' check only.
const PropertyRule kRules[] = {
    {.key = "ListLineNo", .check = ValueCheck::Custom, .custom = &CheckListLineNo},
    {.key = "Positions", .check = ValueCheck::Custom, .custom = &CheckPositions},
    {.key = "ShowSymbol", .check = ValueCheck::Custom, .custom = &Valid},
    {.key = "ShowDayOfWeek", .check = ValueCheck::Custom, .custom = &Valid},
    {.key = "ShowDate", .check = ValueCheck::Custom, .custom = &Valid},
    {.key = "ShowTime", .check = ValueCheck::Custom, .custom = &Valid},
    {.key = "Ack", .check = ValueCheck::Custom, .custom = &Valid},
    {.key = "Font", .check = ValueCheck::Font},
    {.key = "BgColor", .usage = Usage::If, .usedIf = &ColorUsed, .check = ValueCheck::Color},
    {.key = "SecurityLevel", .usage = Usage::If, .usedIf = &SecurityLevelsUsed, .check = ValueCheck::SecurityLevel},
    {.key = "Frame", .usage = Usage::If, .usedIf = &SeriesUses, .check = ValueCheck::FrameType},
    {.key = "GroupName", .usage = Usage::If, .usedIf = &SeriesUses, .check = ValueCheck::Custom,
     .custom = &CheckGroupName},
    {.key = "Index", .check = ValueCheck::Custom, .custom = &CheckIndex, .inValidateAll = false},
};

const PropertyDefault kQOVDefaults[] = {
    {.key = "ListLineNo", .text = "1"}, {.key = "Positions", .text = "30"},  {.key = "ShowSymbol", .text = "0"},
    {.key = "ShowDayOfWeek", .text = "0"}, {.key = "ShowDate", .text = "0"}, {.key = "ShowTime", .text = "0"},
    {.key = "Ack", .text = "1"},
};
const PropertyDefault kSeriesDefaults[] = {
    {.key = "Frame", .fromModel = &Fixed<1>}, {.key = "BgColor", .text = "15"}, {.key = "GroupName", .text = "ALL"},
    {.key = "SecurityLevel", .text = "0"},    {.key = "x", .text = "0"},        {.key = "y", .text = "0"},
};
const PropertyDefault kR300Defaults[] = {{.key = "Frame", .fromModel = &Fixed<0>}};

// The last two terms carry a condition and count only where the model has the property in use.
const controlcodecs::SparseTerm kSizeTerms[] = {
    {"x", Cost::Coordinate, 1},   {"y", Cost::Coordinate, 1},     {"Positions", Cost::Bytes, 2},
    {"ListLineNo", Cost::Bytes, 3}, {"Index", Cost::Bytes, 2},    {"Frame", Cost::Bytes, 2},
    {"Font", Cost::Bytes, 2},     {"ShowSymbol", Cost::Bytes, 2}, {"ShowDayOfWeek", Cost::Bytes, 2},
    {"ShowDate", Cost::Bytes, 2}, {"ShowTime", Cost::Bytes, 2},   {"Ack", Cost::Bytes, 2},
    {"GroupName", Cost::Bytes, 2},
    {"BgColor", Cost::Color, 1, &ColorFieldUsed},
    {"SecurityLevel", Cost::Bytes, 2, &controlcodecs::HasSecurityLevels},
};

// Write and Read both loop over this table, so its order is the order of the five flags in the
// record.
constexpr const char* kFlags[] = {"ShowSymbol", "ShowDayOfWeek", "ShowDate", "ShowTime", "Ack"};

class AlarmBannerCodec : public HookedRecordCodec, public ObjectDrawRules {
 public:
  using HookedRecordCodec::HookedRecordCodec;
  const AlarmBannerVariant& Variant() const { return GetFamily<AlarmBannerVariant>(); }

  // The base applies the tables of defaults first; the font is then set for the R-series, through
  // the model, because it is stored from a font code.
  void SetDefaults(DBase& banner) const override {
    HookedRecordCodec::SetDefaults(banner);
    if (!Variant().seriesBody) return;
    if (Property* font = Prop(banner, "Font")) GetOwner().SetFontFromCode(1, *font);
  }

  // QOV: 1 -> 32, 2 -> 64, 3 -> 96; the R-series: the index times 16.
  int CodeFromIndex(int64_t index) const {
    // Index 5 gives 80. The clamp keeps the largest code at 2047 x 16 = 32752, which still fits a
    // signed 16-bit number.
    if (Variant().seriesBody) return static_cast<int>(std::clamp<int64_t>(index, 0, 0x7FF) * 16);
    return index >= 1 && index <= 3 ? static_cast<int>(index) * 32 : 0;
  }
  // The way back from CodeFromIndex. The R-series drop a remainder, so 85 gives 5; the QOV model
  // takes exact codes only, so 50 gives 0.
  int64_t IndexFromCode(int64_t code) const {
    if (Variant().seriesBody) return code / 16;
    return code == 32 || code == 64 || code == 96 ? code / 32 : 0;
  }

  // 0 for "ALL" and for a name of no group, else the group's place + 1.
  static int GroupNumber(const DBase& banner) {
    const std::string name = Text(banner, "GroupName");
    DAlarmGroupContainer* groups = GetCurrentAlarmGroupContainer();
    if (name == kAllGroups || !groups) return 0;
    DBase* group = groups->FindByName(name);
    return group ? groups->IndexOf(group) + 1 : 0;
  }

  // The field order must stay the same as in Read, as the fields carry no names. The QOV record
  // ends after the font; the R-series go on with the frame, the colour where there is one, the
  // group and the security level.
  bool Write(TransferFrame& frame, DBase& banner) const override {
    const Property* font = Prop(banner, "Font");
    // Any value other than 0 is sent as 1.
    auto flag = [&](const char* key) { return frame.WriteShort(Number(banner, key) != 0 ? 1 : 0); };
    bool ok = frame.WriteShort(static_cast<int32_t>(Number(banner, "x"))) &&
              frame.WriteShort(static_cast<int32_t>(Number(banner, "y"))) &&
              frame.WriteWord(static_cast<uint32_t>(Number(banner, "Positions"))) &&
              frame.WriteWord(static_cast<uint32_t>(Number(banner, "ListLineNo"))) &&
              frame.WriteShort(CodeFromIndex(Number(banner, "Index")));
    // After a failed write the short circuit keeps the remaining flags from being sent.
    for (const char* key : kFlags) ok = ok && flag(key);
    // A banner without a font property sends code 1.
    ok = ok && frame.WriteShort(font ? GetOwner().GetFontCode(*font) : 1);
    if (!ok || !Variant().seriesBody) return ok;
    return frame.WriteShort(static_cast<int32_t>(Number(banner, "Frame"))) &&
           (!Variant().colorField || frame.WriteWord(static_cast<uint32_t>(Number(banner, "BgColor")))) &&
           frame.WriteShort(GroupNumber(banner)) &&
           frame.WriteWord(static_cast<uint32_t>(Number(banner, "SecurityLevel")));
  }

  // The older model stores every field as read; the R-series keep the
  // defaults for empty fields. A banner's received group number is 0 unless
  // the field carried one.
  bool Read(TransferFrame& frame, DBase& banner) const override {
    const bool series = Variant().seriesBody;
    // Must come before the first field, because an empty field leaves what is already stored.
    if (series) SetDefaults(banner);
    auto* typed = dynamic_cast<DGrAlarmBanner*>(&banner);
    if (typed) typed->SetReceivedGroupNumber(0);
    // A field that cannot be read stores nothing and raises no failure, so a short record still
    // returns true with the fields it had.
    auto field = [&](auto store) {
      uint32_t v = 0;
      if (!frame.ReadDword(v)) return;
      if (series && frame.LastFieldEmpty()) return;
      store(static_cast<int64_t>(v));
    };
    // The key is captured by value: it is a parameter of this lambda and would be gone when the
    // returned one runs.
    auto number = [&](const char* key) { return [&, key](int64_t v) { SetNumber(banner, key, v); }; };
    field(number("x"));
    field(number("y"));
    field(number("Positions"));
    field(number("ListLineNo"));
    // The record carries the code, the property the index.
    field([&](int64_t code) { SetNumber(banner, "Index", IndexFromCode(code)); });
    for (const char* key : kFlags) field([&](int64_t v) { SetNumber(banner, key, v != 0 ? 1 : 0); });
    field([&](int64_t code) {
      if (Property* font = Prop(banner, "Font")) GetOwner().SetFontFromCode(static_cast<int>(code), *font);
    });
    if (!series) return true;
    field(number("Frame"));
    // Must follow the same condition as in Write; otherwise the group number would be read from
    // the wrong field.
    if (Variant().colorField) field(number("BgColor"));
    field([&](int64_t group) {
      // The number is only kept aside; the group name is not set from it here. The limit stops a
      // value above the int range from turning negative.
      if (typed) typed->SetReceivedGroupNumber(static_cast<int>(std::min<int64_t>(group, INT32_MAX)));
    });
    field(number("SecurityLevel"));
    return true;
  }

  // The QOV record has a constant size, whatever the banner holds. The R-series add up the terms
  // of kSizeTerms.
  int GetRecordSize(const DBase& banner) const override {
    if (!Variant().seriesBody) return 13;
    return controlcodecs::SparseSize(*this, banner, kTypeId, 1, kSizeTerms);
  }

  // The values come from the same properties that Write sends. Renderer C takes neither frame nor
  // colour, A takes the frame, B takes both.
  void DrawObject(CTerminalCanvas&, DBase& banner, int) const override {
    const Property* fontProperty = Prop(banner, "Font");
    const int x = static_cast<int>(Number(banner, "x"));
    const int y = static_cast<int>(Number(banner, "y"));
    const int font = fontProperty ? GetOwner().GetFontCode(*fontProperty) : 1;
    const int positions = ShownCharacters(Number(banner, "Positions"));
    const int frame = static_cast<int>(Number(banner, "Frame"));
    switch (Variant().renderer) {
      case Renderer::C: termC::TermDrawAlarmBanner(x, y, font, positions); break;
      case Renderer::B:
        termB::TermDrawAlarmBanner(x, y, font, positions, frame, static_cast<int>(Number(banner, "BgColor")));
        break;
      case Renderer::A: termA::TermDrawAlarmBanner(x, y, font, positions, frame); break;
    }
  }
};

const AlarmBannerVariant& VariantOf(const RecordCodec& codec) {
  return static_cast<const AlarmBannerCodec&>(codec).Variant();
}

const CodecDescription kDGrAlarmBannerCodecQOV90_110{.code = "AB", .rules = kRules, .validateStopsAtNoTest = 1,
                                                     .defaults = kQOVDefaults, .family = &kQOV90_110};
const CodecDescription kDGrAlarmBannerCodecR700V1{.base = &kDGrAlarmBannerCodecQOV90_110,
                                                  .defaults = kSeriesDefaults, .family = &kR700V1};
// Differs from the R700 model in its variant alone, which allows 101 positions.
const CodecDescription kDGrAlarmBannerCodecR900V4{.base = &kDGrAlarmBannerCodecR700V1, .family = &kR900V4};
const CodecDescription kDGrAlarmBannerCodecR300V1{.base = &kDGrAlarmBannerCodecR700V1, .defaults = kR300Defaults,
                                                  .family = &kR300V1};

constexpr BuiltCodecFamily kFamilies[] = {
    {"DGrAlarmBannerCodecQOV90_110", &MakeDescribedCodec<kDGrAlarmBannerCodecQOV90_110, AlarmBannerCodec>},
    {"DGrAlarmBannerCodecR700V1", &MakeDescribedCodec<kDGrAlarmBannerCodecR700V1, AlarmBannerCodec>},
    {"DGrAlarmBannerCodecR900V4", &MakeDescribedCodec<kDGrAlarmBannerCodecR900V4, AlarmBannerCodec>},
    {"DGrAlarmBannerCodecR300V1", &MakeDescribedCodec<kDGrAlarmBannerCodecR300V1, AlarmBannerCodec>},
};

}  // namespace

// The table has static storage, so the returned span stays valid.
std::span<const BuiltCodecFamily> controlcodecs::AlarmBannerFamilies() { return kFamilies; }
