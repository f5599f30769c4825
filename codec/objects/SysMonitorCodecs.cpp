// The system monitor ("SN"): the terminal's own system text window, beside
// the key column at the right edge of the screen. Its entry has fifteen
// fields of which the terminal reads the colours only; position and size
// follow the screen.

#include "codec/framework/CodecBases.h"
#include "codec/lists/PropertyAccess.h"
#include "codec/objects/ControlCodecs.h"
#include "codec/objects/EntryFields.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/DGrObject.h"
#include "render/RendererB.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/models/TerminalModel.h"

namespace {

using namespace codecprops;
using controlcodecs::Cost;
using controlcodecs::DefaultEmptyWriter;

// Turns the monitor entry into its fifteen-field record and back, and draws its preview. Two
// constant variants hold what differs between the terminals, and the codec reaches its own through
// the family pointer of its description. SetDefaults takes the size from the screen; Read starts
// from those defaults and lays the two colours over them, while Write compares the monitor with a
// reference object. The family table at the end pairs each codec name with the function that
// builds it.
constexpr int kTypeId = 53;

struct SysMonitorVariant {
  int keyColumn = 28;  // the width the monitor leaves to the key column
  int style = 2;       // the preview's style and narrow flag
  int narrow = 0;
};
constexpr SysMonitorVariant kR700V4{};
constexpr SysMonitorVariant kR710V4{.keyColumn = 43, .style = 1, .narrow = 1};

const PropertyRule kRules[] = {
    {.key = "BgColor", .check = ValueCheck::Color},
    {.key = "TextColor", .check = ValueCheck::Color},
};
const PropertyDefault kDefaults[] = {
    {.key = "BgColor", .fromModel = &controlcodecs::DefaultBgColor},
    {.key = "TextColor", .fromModel = &controlcodecs::DefaultFgColor},
    {.key = "x", .text = "0"},
    {.key = "y", .text = "0"},
};
const controlcodecs::SparseTerm kSizeTerms[] = {{"BgColor", Cost::Bytes, 2}, {"TextColor", Cost::Bytes, 2}};

class SysMonitorCodec : public HookedRecordCodec, public ObjectDrawRules {
 public:
  using HookedRecordCodec::HookedRecordCodec;
  const SysMonitorVariant& Variant() const { return GetFamily<SysMonitorVariant>(); }

  // The base defaults come first and the screen's size is laid over them. A 640-wide screen with
  // the 43-wide key column gives an xSize of 597, and one 320 wide with 28 gives 292.
  void SetDefaults(DBase& monitor) const override {
    HookedRecordCodec::SetDefaults(monitor);
    const TerminalScreenInfo* screen = GetOwner().GetScreenInfo();
    SetNumber(monitor, "xSize", (screen ? screen->GetWidth() : 1) - Variant().keyColumn);
    SetNumber(monitor, "ySize", screen ? screen->GetHeight() : 1);
  }

  // The field order is the format: five empty, the two colours as 6 and 7, three empty, four edges
  // as 11 to 14, and the background colour again as 15. An object that is no DGrObject is refused
  // before anything is written.
  bool Write(TransferFrame& frame, DBase& monitor) const override {
    auto* m = dynamic_cast<DGrObject*>(&monitor);
    if (!m) return false;
    auto reference = controlcodecs::MakeReference(*this, kTypeId);
    auto* r = dynamic_cast<DGrObject*>(reference.get());
    DefaultEmptyWriter w(frame, monitor, reference.get());
    auto word = [&](const char* key) {
      return w.Field(key, [&](TransferFrame& f) { return f.WriteWord(static_cast<uint32_t>(Number(monitor, key))); });
    };
    // An edge counts as default when the reference has the same value; without a reference object
    // the condition is false and the value counts as a change.
    auto edge = [&](int32_t (DGrObject::*get)() const) {
      const int32_t value = (m->*get)();
      return w.FieldIf(r && (r->*get)() == value, [value](TransferFrame& f) { return f.WriteShort(value); });
    };
    for (int i = 0; i < 5; ++i) w.Empty();
    word("BgColor");
    word("TextColor");
    for (int i = 0; i < 3; ++i) w.Empty();
    edge(&DGrObject::GetRowOrX);
    edge(&DGrObject::GetColOrY);
    edge(&DGrObject::GetRight);
    edge(&DGrObject::GetBottom);
    return word("BgColor");
  }

  // The colours of fields 6 and 7; position and size keep the defaults.
  bool Read(TransferFrame& frame, DBase& monitor) const override {
    SetDefaults(monitor);
    // Fields come in sequence, so the empty ones must be read too before the colours are reached.
    // An empty colour field is skipped and leaves the default set above.
    for (int field = 1; field <= 10; ++field) {
      uint32_t v = 0;
      if (!frame.ReadDword(v)) return false;
      if (frame.LastFieldEmpty()) continue;
      if (field == 6) SetNumber(monitor, "BgColor", v);
      if (field == 7) SetNumber(monitor, "TextColor", v);
    }
    return true;
  }

  int GetRecordSize(const DBase& monitor) const override {
    return controlcodecs::SparseSize(*this, monitor, kTypeId, 1, kSizeTerms);
  }

  void DrawObject(CTerminalCanvas&, DBase& monitor, int) const override {
    auto* m = dynamic_cast<DGrObject*>(&monitor);
    if (!m) return;
    termB::TermDrawSystemMonitor(m->GetRowOrX(), m->GetColOrY(), Variant().style,
                                 static_cast<int>(Number(monitor, "BgColor")),
                                 static_cast<int>(Number(monitor, "TextColor")), 33, 0, 1, Variant().narrow);
  }
};

const CodecDescription kDGrSysMonitorCodecR700V4{.code = "SN", .rules = kRules, .defaults = kDefaults,
                                                 .family = &kR700V4};
// Adds only its variant; code, rules and defaults come from the base description.
const CodecDescription kDGrSysMonitorCodecR710V4{.base = &kDGrSysMonitorCodecR700V4, .family = &kR710V4};

constexpr BuiltCodecFamily kFamilies[] = {
    {"DGrSysMonitorCodecR700V4", &MakeDescribedCodec<kDGrSysMonitorCodecR700V4, SysMonitorCodec>},
    {"DGrSysMonitorCodecR710V4", &MakeDescribedCodec<kDGrSysMonitorCodecR710V4, SysMonitorCodec>},
};

}  // namespace

std::span<const BuiltCodecFamily> controlcodecs::SysMonitorFamilies() { return kFamilies; }
