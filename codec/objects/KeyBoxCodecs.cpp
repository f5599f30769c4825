// The key boxes ("KF"): a column of key fields beside the function keys of
// the R700, R900 and R600 terminals, one key height per field. The height of
// a field follows the codec's own model's screen.

#include <algorithm>

#include "codec/framework/CodecBases.h"
#include "codec/lists/PropertyAccess.h"
#include "codec/objects/ControlCodecs.h"
#include "codec/objects/EntryFields.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/DGrObject.h"
#include "model/blocks/graphic/Keys.h"
#include "render/RendererA.h"
#include "render/RendererB.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/models/TerminalModel.h"

namespace {

using namespace codecprops;
using controlcodecs::StoringReader;

// What sets the key box classes apart. The initial values are those of the R700 class, so the
// other two name just their differences.
struct KeyBoxVariant {
  uint32_t maxPositions = 4;
  uint32_t defaultPositions = 4;
  int fixedDivisor = 0;    // 0: by the screen's height
  bool colorInRecord = true;
  bool rendererA = false;  // the small-model renderer instead of renderer B
};
constexpr KeyBoxVariant kR700V1{};
constexpr KeyBoxVariant kR900V1{.maxPositions = 6, .defaultPositions = 6};
constexpr KeyBoxVariant kR600V4{.fixedDivisor = 4, .colorInRecord = false, .rendererA = true};

class KeyBoxCodec;
// Declared ahead because CheckPositions needs it for the rule table, while its body needs the
// complete KeyBoxCodec.
const KeyBoxVariant& VariantOf(const RecordCodec& codec);

int CheckPositions(const RecordCodec& codec, const Property& positions) {
  // The limit is the variant's: 5 fields give 1004 on the R700 and R600 classes but pass on the
  // R900, where 7 is the first count refused.
  return PropertyNumber(positions) > VariantOf(codec).maxPositions ? 1004 : 0;
}
// Answers 1001 whatever the colour is; the value is not compared with a range.
int NoTest(const RecordCodec&, const Property&) { return 1001; }

const PropertyRule kRules[] = {
    {.key = "Positions", .check = ValueCheck::Custom, .custom = &CheckPositions},
    {.key = "BgColor", .check = ValueCheck::Custom, .custom = &NoTest},
};
// Positions and ySize are absent because they depend on the variant and the screen; SetDefaults
// fills them in afterwards.
const PropertyDefault kDefaults[] = {
    {.key = "BgColor", .fromModel = &controlcodecs::DefaultBgColor},
    {.key = "x", .text = "0"},
    {.key = "y", .text = "0"},
    {.key = "xSize", .text = "41"},
};

class KeyBoxCodec : public HookedRecordCodec, public KeyBoxRules, public ObjectDrawRules {
 public:
  using HookedRecordCodec::HookedRecordCodec;

  const KeyBoxVariant& Variant() const { return GetFamily<KeyBoxVariant>(); }

  // The screen's height over the field count of its size, at least 1 pixel
  // (a model without a screen has no height to divide).
  int32_t GetKeyHeight() const override {
    const TerminalScreenInfo* screen = GetOwner().GetScreenInfo();
    const int height = screen ? screen->GetHeight() : 1;
    // A fixed divisor wins over the screen's. Otherwise 240 pixels give 60 per field, 480 give 80,
    // and 128 fall to the divisor 3 and give 42.
    int divisor = Variant().fixedDivisor;
    if (divisor == 0) divisor = height == 240 ? 4 : height == 480 ? 6 : 3;
    return std::max(1, height / divisor);
  }
  uint32_t GetMaxPositions() const override { return Variant().maxPositions; }

  void SetDefaults(DBase& box) const override {
    HookedRecordCodec::SetDefaults(box);
    // The count must be set before FitHeight, which multiplies it by the key height.
    SetNumber(box, "Positions", Variant().defaultPositions);
    FitHeight(box);
  }
  void ApplyDefaultSize(DBase& box) const override {
    SetNumber(box, "xSize", 41);
    FitHeight(box);
  }

  bool Write(TransferFrame& frame, DBase& box) const override {
    auto* b = dynamic_cast<DGrObject*>(&box);
    if (!b) return false;
    // The record holds the right edge, not the width: x 10 with width 41 writes 50. The height is
    // not written, since Read works it out again from the count.
    return frame.WriteLong(b->GetRowOrX()) && frame.WriteLong(b->GetColOrY()) &&
           frame.WriteLong(b->GetRowOrX() + b->GetWidth() - 1) &&
           frame.WriteDword(static_cast<uint32_t>(Number(box, "Positions"))) &&
           (!Variant().colorInRecord || frame.WriteDword(static_cast<uint32_t>(Number(box, "BgColor"))));
  }
  bool Read(TransferFrame& frame, DBase& box) const override {
    auto* b = dynamic_cast<DGrObject*>(&box);
    if (!b) return false;
    // Defaults come first so that what the record does not carry has a value, such as BgColor in
    // the R600 class.
    SetDefaults(box);
    StoringReader r(frame);
    r.Number([&](int64_t v) { b->SetRowOrX(static_cast<int32_t>(v)); });
    r.Number([&](int64_t v) { b->SetColOrY(static_cast<int32_t>(v)); });
    r.Number([&](int64_t v) { b->SetRight(static_cast<int32_t>(v)); });
    r.Unsigned([&](int64_t v) { SetNumber(box, "Positions", v); });
    if (Variant().colorInRecord) r.Unsigned([&](int64_t v) { SetNumber(box, "BgColor", v); });
    // Has to follow the reading of Positions. It also runs before the answer is known, so an
    // incomplete record still leaves a height that fits the count.
    FitHeight(box);
    return r.Complete();
  }
  int GetRecordSize(const DBase&) const override {
    const TerminalModel& m = GetOwner();
    // The three coordinates match the left, top and right that Write sends. The box itself is not
    // consulted, so the size is the same for each box of a model.
    return 3 + 3 * m.GetCoordSize() + m.GetObjectTypeSize() + m.GetObjectHeaderSize();
  }

  void DrawObject(CTerminalCanvas&, DBase& box, int) const override {
    auto* b = dynamic_cast<DGrObject*>(&box);
    if (!b) return;
    const int x = b->GetRowOrX();
    const int right = x + b->GetWidth() - 1;
    const int positions = static_cast<int>(Number(box, "Positions"));
    // Renderer A takes no colour, in keeping with its variant, whose record has none.
    if (Variant().rendererA)
      termA::TermDrawKeyField(x, b->GetColOrY(), right, positions);
    else
      termB::TermDrawKeyField(x, b->GetColOrY(), right, positions, static_cast<int>(Number(box, "BgColor")));
  }

 private:
  // The box is as high as its fields; the field count is stored unchecked,
  // so the product is kept within the coordinates.
  void FitHeight(DBase& box) const {
    // The count is held to 0 to 65536 and multiplied in 64 bits, so 4 fields of 60 give 240 and a
    // negative count gives 0. The second limit keeps a large product within a 32-bit coordinate.
    const int64_t height = std::clamp<int64_t>(Number(box, "Positions"), 0, 1 << 16) * GetKeyHeight();
    SetNumber(box, "ySize", std::min<int64_t>(height, INT32_MAX));
  }
};

// The cast is unchecked. It holds because the rules that lead here stand in kRules, which just the
// key box descriptions use, and those are built as KeyBoxCodec.
const KeyBoxVariant& VariantOf(const RecordCodec& codec) { return static_cast<const KeyBoxCodec&>(codec).Variant(); }

const CodecDescription kDGrKeyBoxCodecR700V1{.code = "KF", .rules = kRules, .defaults = kDefaults, .family = &kR700V1};
// States its variant alone and leaves the code, rules and defaults to the R700 description, so a
// change there reaches all three classes.
const CodecDescription kDGrKeyBoxCodecR900V1{.base = &kDGrKeyBoxCodecR700V1, .family = &kR900V1};
const CodecDescription kDGrKeyBoxCodecR600V4{.base = &kDGrKeyBoxCodecR700V1, .family = &kR600V4};

constexpr BuiltCodecFamily kFamilies[] = {
    {"DGrKeyBoxCodecR700V1", &MakeDescribedCodec<kDGrKeyBoxCodecR700V1, KeyBoxCodec>},
    {"DGrKeyBoxCodecR900V1", &MakeDescribedCodec<kDGrKeyBoxCodecR900V1, KeyBoxCodec>},
    {"DGrKeyBoxCodecR600V4", &MakeDescribedCodec<kDGrKeyBoxCodecR600V4, KeyBoxCodec>},
};

}  // namespace

std::span<const BuiltCodecFamily> controlcodecs::KeyBoxFamilies() { return kFamilies; }
