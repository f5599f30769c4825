// The key field codecs: a block's key labels inside the block record, their
// size in the terminal and their drawing on the terminal canvas.

#include <algorithm>
#include <string>

#include "codec/framework/DescribedCodec.h"
#include "codec/lists/ListCodecs.h"
#include "codec/lists/PropertyAccess.h"
#include "comm/TransferFrame.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/DKeyField.h"
#include "model/core/DBase.h"
#include "model/core/Property.h"
#include "render/RendererA.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"

namespace {

using codecprops::Number;
using codecprops::Text;

// The family data of these codecs; the length limits the text, and GetRecordSize counts with it.
struct KeyFieldVariant {
  int maxLabelLength = 6;
};

// Write and Read run through the same sequence, Size and then Lower and Upper for each key, and
// rely on KeyCount for its length. The labels carry no key number, so a different count or order
// on one side would shift every label after it.
class KeyFieldCodec : public DescribedCodec, public KeyFieldRules, public TextLengthRules {
 public:
  using DescribedCodec::DescribedCodec;

  int LabelLength() const { return GetFamily<KeyFieldVariant>().maxLabelLength; }
  // The key texts are as wide as a key label; the other properties have no
  // length.
  uint32_t GetMaxTextLength(const Property& property) const override {
    return property.IsKind(kKindString) ? static_cast<uint32_t>(LabelLength()) : 0;
  }

  // Size, then the lower and upper label of every key of the model's range.
  bool Write(TransferFrame& frame, DBase& field) const override {
    if (!frame.WriteShort(static_cast<int32_t>(Number(field, "Size")))) return false;
    // A blank is sent for an empty label when ShowEmpty is both active for the model and switched
    // on.
    const bool blankEmpty = IsPropertyActive(*FindObjectProperty(field, "ShowEmpty")) && Number(field, "ShowEmpty");
    for (int k = 0; k < KeyCount(); ++k) {
      for (const char* key : {"Lower", "Upper"}) {
        std::string label = Text(field, key, k);
        // Read skips an empty field but turns a single blank into an empty label, so the blank is
        // what clears a label at the other end.
        if (label.empty() && blankEmpty) label = " ";
        if (!frame.WriteText(label)) return false;
      }
    }
    return true;
  }

  // False when the record ends before the last label.
  bool Read(TransferFrame& frame, DBase& field) const override {
    int32_t size = 0;
    if (!frame.ReadLong(size)) return false;
    // An empty Size field leaves the present value alone. No defaults are set here, so the caller
    // decides what the object holds beforehand.
    if (!frame.LastFieldEmpty())
      if (Property* p = FindObjectProperty(field, "Size")) SetPropertyNumber(*p, size);
    for (int k = 0; k < KeyCount(); ++k) {
      for (const char* key : {"Lower", "Upper"}) {
        std::string label;
        if (!frame.ReadText(label)) return false;
        // The field is used up but the label stays as it was; a blank, handled next, clears it.
        if (frame.LastFieldEmpty()) continue;
        if (label == " ") label.clear();
        if (Property* p = FindObjectProperty(field, key, k)) p->SetAndGetText(label);
      }
    }
    return true;
  }

  // 2 for a Size other than the default, and a label's room for every label
  // that holds text.
  int GetRecordSize(const DBase& field) const override {
    // With six-character labels, Size 2 and two labels filled give 2 + 2 * 9 = 20; with
    // five-character labels the sum is 2 + 2 * 8 = 18. The full label length counts, however short
    // the text is.
    int size = Number(field, "Size") != 1 ? 2 : 0;
    // Runs over ten keys, the cap of KeyCount, and not over the model's own count.
    for (int k = 0; k < 10; ++k)
      for (const char* key : {"Lower", "Upper"})
        if (!Text(field, key, k).empty()) size += LabelLength() + 3;
    return size;
  }

  std::string GetCode() const override { return "KF"; }

  // Draws through the termA functions, so the canvas argument is not used. Size is the number of
  // label lines: below 1 nothing is drawn, and the upper label appears at 2 alone.
  void DrawKeyField(CTerminalCanvas&, DKeyField& keyField) const override {
    DBase& field = keyField;
    const int64_t lines = Number(field, "Size");
    if (lines < 1) return;
    const bool showEmpty = Number(field, "ShowEmpty") != 0;
    for (int k = 0; k < KeyCount(); ++k) {
      const std::string lower = Text(field, "Lower", k);
      const std::string upper = Text(field, "Upper", k);
      // Without ShowEmpty a key with no text at all is skipped; with it, empty labels are drawn as
      // well.
      if (lower.empty() && upper.empty() && !showEmpty) continue;
      if (showEmpty || !lower.empty()) termA::TermDrawKeyFieldLabel(k, 0, lower.c_str());
      if (lines == 2 && (showEmpty || !upper.empty())) termA::TermDrawKeyFieldLabel(k, 1, upper.c_str());
    }
  }

 private:
  // A model without a range, or with an empty one, has no keys, and Write then sends Size alone. A
  // range of 16 is cut to 10, a range of 4 stays 4.
  int KeyCount() const {
    NumberRange* range = GetOwner().GetKeyFieldRange();
    return range && range->GetCount() > 0 ? std::min(range->GetCount(), 10) : 0;
  }
};

const PropertyRule kKeyFieldRules[] = {
    {.key = "ShowEmpty", .usage = Usage::Always},
};
// Takes ShowEmpty away from R200V1 and, through the base chain, from R100V4.
const PropertyRule kNoShowEmpty[] = {
    {.key = "ShowEmpty", .usage = Usage::Never},
};
// The default Size of 1 is the value that GetRecordSize counts as no bytes; change the two
// together.
const PropertyDefault kKeyFieldDefaults[] = {{.key = "Size", .text = "1"}, {.key = "ShowEmpty", .text = "0"}};

constexpr KeyFieldVariant kSixCharacters{.maxLabelLength = 6};
constexpr KeyFieldVariant kFiveCharacters{.maxLabelLength = 5};

const CodecDescription kDKeyFieldCodecR300V1{
    .code = "KF", .rules = kKeyFieldRules, .defaults = kKeyFieldDefaults, .family = &kSixCharacters};
const CodecDescription kDKeyFieldCodecR200V1{.base = &kDKeyFieldCodecR300V1, .rules = kNoShowEmpty};
// Shorter labels are the one thing that changes here, which lowers both the text limit and the
// record size.
const CodecDescription kDKeyFieldCodecR100V4{.base = &kDKeyFieldCodecR200V1, .family = &kFiveCharacters};

constexpr BuiltCodecFamily kFamilies[] = {
    {"DKeyFieldCodecR300V1", &MakeDescribedCodec<kDKeyFieldCodecR300V1, KeyFieldCodec>},
    {"DKeyFieldCodecR200V1", &MakeDescribedCodec<kDKeyFieldCodecR200V1, KeyFieldCodec>},
    {"DKeyFieldCodecR100V4", &MakeDescribedCodec<kDKeyFieldCodecR100V4, KeyFieldCodec>},
};

}  // namespace

std::span<const BuiltCodecFamily> KeyFieldCodecFamilies() { return kFamilies; }
