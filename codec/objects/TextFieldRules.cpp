/*
 * Turns the properties of text-like graphic objects into the fields of a terminal record and back,
 * driven by the field table of the codec's variant. Write and Read walk that table in order and
 * pass the fields of the codec's generation to WriteField and ReadField, which leave addresses and
 * fonts to the pair and font helpers. The table order is the order in the record, so a field that
 * cannot be stored must still be consumed. SparseRecordSize walks the same table and counts what
 * differs from a reference object carrying the defaults of SetDefaults.
 */
#include "codec/objects/TextFieldRules.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codec/framework/FieldHelpers.h"
#include "comm/TransferFrame.h"
#include "model/core/BlockObject.h"
#include "model/core/DBase.h"
#include "model/core/IOProperty.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/Property.h"
#include "model/core/PropertyPlaces.h"
#include "model/core/SizeReference.h"
#include "platform/CachedCast.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"

const char* const kFitFontSizes[8] = {"32x32", "16x16", "16x8", "12x16", "8x16", "8x8", "6x8", "5x5"};

// ---- Field conventions ----

namespace {

struct DatatypeCode {
  int32_t datatype;
  int code;
};
// The first datatype of a code is the one a received code gives.
constexpr DatatypeCode kDatatypeCodes[] = {{8, 1}, {16, 2}, {32, 2}, {64, 3}, {128, 7}, {256, 8}};

// Bit 0 of the datatype is masked off before the lookup, so 17 finds the entry of 16 and gives 2.
// A datatype without an entry gives 0.
int BaseCode(int32_t datatype) {
  for (const DatatypeCode& d : kDatatypeCodes)
    if (d.datatype == (datatype & ~1)) return d.code;
  return 0;
}

// The QOV families are named by their number alone ("50", "90").
bool IsQOVModel(const TerminalModel& model) {
  const std::string family = model.GetFamilyName();
  return !family.empty() && family[0] >= '0' && family[0] <= '9';
}

// Where the index register sits in a type code, and how many bits it has:
// registers 1 to 3 in steps of 32 on the QOV terminals, every register of
// the R-series (1 to 8) in steps of 16, as the analog objects send them.
int IndexShift(const TerminalModel& model) { return IsQOVModel(model) ? 5 : 4; }
// Serves in both directions: the highest register GetIOTypeCode encodes, and the bits
// SetIOTypeCode keeps after shifting.
uint32_t IndexMask(const TerminalModel& model) { return IsQOVModel(model) ? 0x03 : 0x0F; }

}  // namespace

// Adds the shifted index register to the base code. A 16-bit address with register 2 gives 2 + (2
// << 5) = 66 on a QOV model and 2 + (2 << 4) = 34 elsewhere. A register of 0 or above the mask is
// left out, so the base code travels alone.
int GetIOTypeCode(const TerminalModel& model, const IOProperty& address) {
  if (model.UsesIOFlagSuffix() || address.IsEmpty()) return 0;
  const uint32_t index = address.GetIndexRegister();
  const int base = BaseCode(address.GetDatatype());
  return index >= 1 && index <= IndexMask(model) ? base + (static_cast<int>(index) << IndexShift(model)) : base;
}

void SetIOTypeCode(const TerminalModel& model, IOProperty& address, int code) {
  if (model.UsesIOFlagSuffix() || address.IsEmpty()) return;
  // An address that already has the code keeps its own datatype (16 and 32
  // bits share one code).
  if (GetIOTypeCode(model, address) == code) return;
  // The low bits are the base code and the bits above them the register: 66 with a shift of 5
  // splits into base 2 and register 2.
  const int shift = IndexShift(model);
  const int base = code & ((1 << shift) - 1);
  // The table order decides here: base 2 finds 16 before 32. A datatype that already has the
  // received base is left alone, so a 32-bit address stays 32-bit when just its register changes.
  // A base without an entry leaves the datatype as it was.
  for (const DatatypeCode& d : kDatatypeCodes) {
    if (d.code != base) continue;
    if (BaseCode(address.GetDatatype()) != base) address.SetDatatype(d.datatype);
    break;
  }
  // Shifting as unsigned keeps a negative code from filling the upper bits with its sign. A
  // register part of 0 is stored too, which takes an existing index register away.
  const int index = static_cast<int>((static_cast<uint32_t>(code) >> shift) & IndexMask(model));
  if (static_cast<int>(address.GetIndexRegister()) != index) address.SetIndexRegister(static_cast<uint32_t>(index));
}

bool WriteIOPair(TransferFrame& frame, const TerminalModel& model, const IOProperty& address) {
  return frame.WriteText(FormatIOForTerminal(model, address)) && frame.WriteShort(GetIOTypeCode(model, address));
}

// The address has to be set before its type code, because SetIOTypeCode ignores an empty address
// and compares the code with the datatype the address already has.
bool ReadIOPair(TransferFrame& frame, const TerminalModel& model, IOProperty& address, bool keepEmpty) {
  std::string text;
  if (!frame.ReadText(text)) return false;
  if (!(frame.LastFieldEmpty() && keepEmpty))
    address.SetAndGetText(frame.LastFieldEmpty() ? std::string() : ParseIOFromTerminal(text));
  uint32_t code = 0;
  // A record that ends after the address still counts as read; the address then stays as its text
  // alone made it.
  if (!frame.ReadDword(code)) return true;
  if (!frame.LastFieldEmpty()) SetIOTypeCode(model, address, static_cast<int>(code));
  return true;
}

bool WriteFontNumber(TransferFrame& frame, const TerminalModel& model, const Property& font) {
  return frame.WriteShort(model.GetFontCode(font));
}

bool ReadFontNumber(TransferFrame& frame, const TerminalModel& model, Property& font, bool keepEmpty) {
  uint32_t code = 0;
  if (!frame.ReadDword(code)) return false;
  if (frame.LastFieldEmpty() && keepEmpty) return true;
  // Without keepEmpty an empty field selects font number 0. The cast through int32_t lets a
  // negative number arrive as negative.
  model.SetFontFromCode(frame.LastFieldEmpty() ? 0 : static_cast<int>(static_cast<int32_t>(code)), font);
  return true;
}

bool TerminalHasColors(const RecordCodec& codec, const Property&) { return codec.GetOwner().HasColors(); }

bool TerminalHasSecurityLevels(const RecordCodec& codec, const Property&) {
  return codec.GetOwner().GetSecurityLevelRules() != nullptr;
}

// The length is tested first, so a text that is too long and also holds a control byte gives 1013.
// The cast to unsigned char keeps bytes from 128 up from counting as negative and failing the test
// against 32.
int CheckShortText(std::string_view text, int64_t limit) {
  if (static_cast<int64_t>(text.size()) > limit) return 1013;
  for (char c : text)
    if (static_cast<unsigned char>(c) < 32) return 1040;
  return 0;
}

// ---- The field table ----

namespace {

bool SkipField(TransferFrame& frame) {
  std::string ignored;
  return frame.ReadText(ignored);
}

DBlockObject* AsBlockObject(DBase& object) { return CachedCast<DBlockObject>(&object); }
const DBlockObject* AsBlockObject(const DBase& object) { return CachedCast<const DBlockObject>(&object); }

Property* FieldProperty(DBase& object, const TextFieldDesc& field) {
  return field.key ? FindObjectProperty(object, field.key, field.arrayIndex) : nullptr;
}

// The width property of a square object.
constexpr const char* kWidthKey = "xSize";
constexpr const char* kHeightKey = "ySize";

}  // namespace

// The first switch serves the kinds that do not go through the field's key; the kinds after it
// need an existing property. A missing property fails the field, and with it the whole Write,
// instead of leaving a gap that would shift the later fields.
bool TextFieldCodec::WriteField(TransferFrame& frame, DBase& object, const TextFieldDesc& field) const {
  TerminalModel& model = GetOwner();
  switch (field.kind) {
    case TextField::X:
    case TextField::Y: {
      const DBlockObject* o = AsBlockObject(object);
      if (!o) return false;
      return frame.WriteShort(field.kind == TextField::X ? o->GetRowOrX() : o->GetColOrY());
    }
    case TextField::Constant:
      return frame.WriteShort(field.value);
    case TextField::Radius: {
      // The division drops the remainder: widths 20 and 21 both send 10, and ReadField turns 10
      // into 21.
      const Property* width = FindObjectProperty(object, kWidthKey);
      return width && frame.WriteWord(static_cast<uint32_t>(PropertyNumber(*width) / 2));
    }
    default:
      break;
  }
  const Property* p = FieldProperty(object, field);
  if (!p) return false;
  switch (field.kind) {
    case TextField::Short:
      return frame.WriteShort(static_cast<int32_t>(PropertyNumber(*p)));
    case TextField::Word:
      return frame.WriteWord(static_cast<uint32_t>(PropertyNumber(*p)));
    case TextField::Flag:
      return frame.WriteShort(PropertyNumber(*p) != 0 ? 1 : 0);
    case TextField::Text:
      return frame.WriteText(p->GetText());
    case TextField::Font:
      return WriteFontNumber(frame, model, *p);
    case TextField::IO: {
      auto* io = dynamic_cast<const IOProperty*>(p);
      return io && WriteIOPair(frame, model, *io);
    }
    case TextField::Adjust:
      return frame.WriteShort(CodecCodeFromChoice(*p));
    default:
      return false;
  }
}

// A property the object does not have is no failure here: its field is consumed and dropped, so
// the next table entry meets its own field. False comes back just when the frame has no field left
// to give.
bool TextFieldCodec::ReadField(TransferFrame& frame, DBase& object, const TextFieldDesc& field, bool keepEmpty) const {
  TerminalModel& model = GetOwner();
  Property* p = FieldProperty(object, field);
  switch (field.kind) {
    case TextField::Text: {
      std::string text;
      if (!frame.ReadText(text)) return false;
      if (p && !(frame.LastFieldEmpty() && keepEmpty)) p->SetAndGetText(frame.LastFieldEmpty() ? std::string() : text);
      return true;
    }
    case TextField::Font:
      return p ? ReadFontNumber(frame, model, *p, keepEmpty) : SkipField(frame);
    case TextField::IO: {
      auto* io = dynamic_cast<IOProperty*>(p);
      // An address takes two fields, so both must be skipped to keep the later ones aligned.
      return io ? ReadIOPair(frame, model, *io, keepEmpty) : SkipField(frame) && SkipField(frame);
    }
    default:
      break;
  }
  // The remaining kinds share one numeric read, including Constant, whose number is taken from the
  // frame and then ignored.
  uint32_t raw = 0;
  if (!frame.ReadDword(raw)) return false;
  if (frame.LastFieldEmpty() && keepEmpty) return true;
  if (frame.LastFieldEmpty()) raw = 0;
  // The fields are 16-bit numbers: a damaged one is held to that range
  // before it becomes a position, a count or a size.
  const int32_t value = std::clamp<int32_t>(static_cast<int32_t>(raw), INT16_MIN, INT16_MAX);
  // The two forms treat the same input differently: 70000 becomes 32767 in value and 65535 in
  // word, while -5 stays -5 in value and becomes 65535 in word.
  const uint32_t word = std::min<uint32_t>(raw, UINT16_MAX);
  switch (field.kind) {
    case TextField::X:
    case TextField::Y:
      if (DBlockObject* o = AsBlockObject(object))
        field.kind == TextField::X ? o->SetRowOrX(value) : o->SetColOrY(value);
      return true;
    case TextField::Constant:
      return true;
    case TextField::Radius: {
      // The terminal keeps the radius: every size comes back odd.
      const int64_t size = 2 * static_cast<int64_t>(word) + 1;
      // Both extents get the same size, which keeps the object square; an extent the object lacks
      // is passed over.
      for (const char* key : {kWidthKey, kHeightKey})
        if (Property* extent = FindObjectProperty(object, key)) SetPropertyNumber(*extent, size);
      return true;
    }
    case TextField::Short:
    case TextField::Word:
      if (p) SetPropertyNumber(*p, field.kind == TextField::Word ? static_cast<int64_t>(word) : value);
      return true;
    case TextField::Flag:
      if (p) SetPropertyNumber(*p, value != 0 ? 1 : 0);
      return true;
    case TextField::Adjust:
      if (p) CodecChoiceFromCode(value, *p);
      return true;
    default:
      return true;
  }
}

// Stops at the first field that fails, so on false the frame may already hold the fields before
// it.
bool TextFieldCodec::Write(TransferFrame& frame, DBase& object) const {
  for (const TextFieldDesc& field : Variant().fields) {
    if (!IsOn(field) || field.readOnly) continue;
    if (!WriteField(frame, object, field)) return false;
  }
  return true;
}

bool TextFieldCodec::Read(TransferFrame& frame, DBase& object) const {
  // The defaults must come before the fields: they supply the values that empty or missing fields
  // leave in place, and applied later they would overwrite what was read.
  if (SetsDefaultsBeforeRead()) SetDefaults(object);
  const bool keepEmpty = GetReadPolicy() == ReadPolicy::StoreNonEmpty;
  for (const TextFieldDesc& field : Variant().fields) {
    if (!IsOn(field)) continue;
    if (!ReadField(frame, object, field, keepEmpty)) break;
  }
  return true;
}

// The font is set after the description's defaults so that the variant has the last word. A
// negative defaultFont means no font even when a wide one is given. A screen exactly 320 wide
// takes defaultFont, as does a wider one whose defaultFontWide is negative.
void TextFieldCodec::SetDefaults(DBase& object) const {
  HookedRecordCodec::SetDefaults(object);
  const TextFieldVariant& v = Variant();
  if (v.defaultFont < 0) return;
  TerminalScreenInfo* screen = GetOwner().GetScreenInfo();
  const bool wide = screen && screen->GetWidth() > 320;
  const int font = wide && v.defaultFontWide >= 0 ? v.defaultFontWide : v.defaultFont;
  if (Property* p = FindObjectProperty(object, "Font")) GetOwner().SetFontFromCode(font, *p);
}

// For a text the field's bytes are added to its length, so 5 characters with bytes at 2 add 7.
int TextFieldCodec::Amount(const TextFieldDesc& field, const Property& property) const {
  TerminalModel& model = GetOwner();
  switch (field.amount) {
    case SizeAmount::Bytes:
      return field.bytes;
    case SizeAmount::TextLength:
      return static_cast<int>(property.GetText().size()) + field.bytes;
    case SizeAmount::IORef:
      return model.GetIORefSize() + 1;
    case SizeAmount::Color:
      return model.GetColorSize() + 1;
    case SizeAmount::Coord:
      return model.GetCoordSize() + 1;
  }
  return 0;
}

int TextFieldCodec::SparseRecordSize(const DBase& object) const {
  TerminalModel& model = GetOwner();
  int size = 1;
  const SizeReference reference(this, object.GetTypeId(), SizeDefaults::CodecDefaults,
                                [this](DBase& made) { SetDefaults(made); });
  // Without a reference object nothing can be compared, and the size stays at the fixed part.
  if (const DBase* fresh = reference.get()) {
    const DBlockObject* o = AsBlockObject(object);
    const DBlockObject* n = AsBlockObject(*fresh);
    const std::span<const TextFieldDesc> fields = Variant().fields;
    // A radius is compared by the width it is derived from, whatever key its table entry carries.
    auto keyOf = [](const TextFieldDesc& field) { return field.kind == TextField::Radius ? kWidthKey : field.key; };
    const std::vector<const Property*>& initials =
        reference.PropertiesOf(fields.data(), fields.size(), [&](size_t i) -> const Property* {
          const TextFieldDesc& field = fields[i];
          const char* key = keyOf(field);
          return key ? FindObjectProperty(*fresh, key, field.arrayIndex) : nullptr;
        });
    // The object's side by the places its class keeps the keywords at.
    DBase& self = const_cast<DBase&>(object);
    // The places are numbered like the field table, so the index given to Find below must be that
    // of the same field. A field without a key gets an empty keyword and is not looked up later.
    const KeywordPlaces& places = PlacesOfKeywords(self, fields.data(), fields.size(), [&](size_t i) {
      const char* key = keyOf(fields[i]);
      return KeywordPlaces::Keyword{key ? key : "", fields[i].arrayIndex};
    });
    for (size_t i = 0; i < fields.size(); ++i) {
      const TextFieldDesc& field = fields[i];
      if (!IsOn(field) || field.readOnly || field.kind == TextField::Constant) continue;
      if (field.kind == TextField::X) {
        // This assigns instead of adding, because the + 2 already holds the starting 1. X must
        // therefore stand before the other counted fields of a table. With a coordinate size of 2,
        // a changed x gives 4 and a changed y after it 7.
        if (o && n && o->GetRowOrX() != n->GetRowOrX()) size = model.GetCoordSize() + 2;
        continue;
      }
      if (field.kind == TextField::Y) {
        if (o && n && o->GetColOrY() != n->GetColOrY()) size += model.GetCoordSize() + 1;
        continue;
      }
      const Property* mine = keyOf(field) ? places.Find(self, i) : nullptr;
      const Property* initial = initials[i];
      if (!mine || !initial || mine->Equals(*initial)) continue;
      // A property the terminal does not use adds nothing.
      if (!IsPropertyActive(*mine)) continue;
      size += Amount(field, *mine);
    }
  }
  // With nothing changed the size is 1 + type size + header size + 1.
  return size + model.GetObjectTypeSize() + model.GetObjectHeaderSize() + 1;
}

int TextFieldCodec::GetRecordSize(const DBase& object) const {
  return GetSizePolicy() == SizePolicy::Sparse ? SparseRecordSize(object) : HookedRecordCodec::GetRecordSize(object);
}

// A variant without a drawing function draws nothing.
void TextFieldCodec::DrawObject(CTerminalCanvas&, DBase& object, int) const {
  if (TextFieldDraw draw = Variant().draw) draw(*this, object);
}

int TextFieldCodec::MaxTextLength() const {
  const int limit = Variant().maxTextLength;
  if (limit >= 0) return limit;
  TerminalScreenInfo* screen = GetOwner().GetScreenInfo();
  return screen ? screen->GetTextColumns() : 0;
}

uint32_t TextFieldCodec::GetMaxTextLength(const Property&) const { return static_cast<uint32_t>(MaxTextLength()); }

// A value whose property is missing keeps the 0 of its member initialiser, so a drawing needs no
// checks of its own.
FieldView::FieldView(const TextFieldCodec& codec, const DBase& object) {
  if (const DBlockObject* o = AsBlockObject(object)) {
    x = o->GetRowOrX();
    y = o->GetColOrY();
  }
  if (const Property* f = FindObjectProperty(object, "Font")) font = codec.GetOwner().GetFontCode(*f);
  auto number = [&](const char* key) {
    const Property* p = FindObjectProperty(object, key);
    return p ? static_cast<int>(PropertyNumber(*p)) : 0;
  };
  frame = number("Frame");
  // Reduces the alignment choice to a flag: 3 gives 1, every other choice 0.
  centred = number("Adjust") == kAdjustCenter ? 1 : 0;
  background = number("BgColor");
  foreground = number("TextColor");
}

std::span<const BuiltCodecFamily> TextFieldCodecFamilies() {
  // Built once, on the first call, and not changed afterwards, so the returned span stays valid.
  // The three parts are joined in the order listed.
  static const std::vector<BuiltCodecFamily> all = [] {
    std::vector<BuiltCodecFamily> families;
    for (auto part : {&TextObjectRulesFamilies, &TextFieldObjectFamilies, &ClockAndPromptFamilies})
      for (const BuiltCodecFamily& f : part()) families.push_back(f);
    return families;
  }();
  return all;
}
