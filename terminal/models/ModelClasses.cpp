/*
 * Answers a terminal's capability questions for the model classes from one table row per model.
 * The constructor ties an object to its ModelValues row, and the methods read flags, sizes and
 * rule selectors from it, falling back on TerminalModel where a rule says so. Screen, key range
 * and codec objects are made on first request and then kept by the model. Codecs go from getter to
 * family to factory, so the codec library must have registered its factories before a getter can
 * answer. The memory card probe and the driver lookup are shared by the whole program.
 */
#include "terminal/models/ModelClasses.h"

#include "terminal/models/TextScreenFormats.h"

#include <string>

#include "codec/RecordCodec.h"
#include "comm/TransferFrame.h"
#include "drivers/host/DriverList.h"
#include "model/core/CurrentContext.h"
#include "model/core/DBase.h"
#include "model/core/IOProperty.h"
#include "model/core/PendingCodec.h"
#include "model/core/Property.h"
#include "terminal/models/CodecAssignment.h"
#include "terminal/models/ModelValues.h"
#include "terminal/models/TerminalFontFiles.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/SystemBlockDefaults.h"

namespace {

// Null until SetMemoryCardProbe is called; without a probe GetMemorySize answers the table's
// number alone.
MemoryCardProbe g_memoryCardProbe = nullptr;

// The graphic font sizes of a font list, by index.
struct FontSize {
  uint32_t width;
  uint32_t height;
};
// The position in a list is the font index that GetFontIndex answers and SetFontByIndex takes, so
// inserting a size shifts the ones after it: 16x16 is index 6 here, 5 in the R700 list and 4 in
// the QOV90 list.
constexpr FontSize kR300Fonts[] = {{5, 5}, {6, 8}, {8, 8}, {8, 16}, {16, 8}, {12, 16}, {16, 16}, {32, 32}};
constexpr FontSize kR700Fonts[] = {{5, 5}, {6, 8}, {8, 8}, {8, 16}, {16, 8}, {16, 16}, {32, 32}};
constexpr FontSize kQOV90Fonts[] = {{5, 5}, {8, 8}, {8, 16}, {16, 8}, {16, 16}, {32, 32}};

// An empty span stands for a model without a font list; GetFontIndex then answers 0 and
// SetFontByIndex refuses every index.
std::span<const FontSize> FontList(FontListRule rule) {
  switch (rule) {
    case FontListRule::R300: return kR300Fonts;
    case FontListRule::R700: return kR700Fonts;
    case FontListRule::QOV90: return kQOV90Fonts;
    case FontListRule::None: break;
  }
  return {};
}

// Codes of an address's numeric part in the I/O application word.
struct AppWordCode {
  int32_t numericPart;
  int code;
};
constexpr AppWordCode kQOV10AppCodes[] = {{4, 5}, {8, 1}, {16, 2}, {32, 6}, {64, 3}, {128, 7}, {256, 8}};
// 16 and 32 share code 2. Encoding tells them apart by the numeric part, but decoding takes the
// first row with the code, so 2 reads back as 16; the row order decides that.
constexpr AppWordCode kQOV40AppCodes[] = {{8, 1}, {16, 2}, {32, 2}, {64, 3}, {128, 7}, {256, 8}};

// Every rule other than QOV10 uses the second table; the rules differ further only in where the
// index register sits in the word.
std::span<const AppWordCode> AppWordCodes(IOAppWordRule rule) {
  if (rule == IOAppWordRule::QOV10) return kQOV10AppCodes;
  return kQOV40AppCodes;
}

bool ModelIsQOV90(const ModelValues& v) {
  return v.mnemonics == MnemonicTable::QOV90_100 || v.mnemonics == MnemonicTable::QOV90_110;
}

bool IsFilledShape(const DBase& object) {
  // An object without the property counts as not filled.
  const Property* filled = FindObjectProperty(object, "Filled");
  return filled && PropertyNumber(*filled) != 0;
}

// The driver list filters by the terminal of a type number: a temporary
// model of the type when the number names one, else the current project's.
std::optional<DriverTerminalFilter> DriverTerminalOf(int32_t terminalType) {
  // The temporary model lives only until this function returns, so the filter is built from it
  // before that.
  std::unique_ptr<TerminalModel> temporary = CreateTerminalModel(terminalType);
  const TerminalModel* model = temporary ? temporary.get() : GetCurrentTerminal();
  if (!model) return std::nullopt;
  return DriverTerminalFilter{model->GetSeriesName(), model->IsSecondBrand()};
}

// Every program and test that has the model classes filters its driver
// lists through them.
[[maybe_unused]] const bool g_driverLookupInstalled = (InstallDriverTerminalLookup(), true);

}  // namespace

// The constant above already calls this while the program's static objects are set up; calling it
// again just sets the same function.
void InstallDriverTerminalLookup() { SetDriverTerminalLookup(&DriverTerminalOf); }

void SetMemoryCardProbe(MemoryCardProbe probe) { g_memoryCardProbe = probe; }

// Only a pointer to the row is kept, so the row has to outlive the model. The id stays as well,
// because codec families and default screens are looked up by it.
TerminalQOV50_230::TerminalQOV50_230(ModelId id) : id_(id), values_(&GetModelValues(id)) {}

TerminalQOV50_230::~TerminalQOV50_230() = default;

// ---- Identity and general flags ----

std::string TerminalQOV50_230::GetFamilyName() const { return values_->familyName; }
int TerminalQOV50_230::GetTypeNumber() const { return values_->typeNumber; }
std::string TerminalQOV50_230::GetSeriesName() const { return values_->seriesName; }
bool TerminalQOV50_230::IsCompactTerminal() const { return values_->compact; }
bool TerminalQOV50_230::SupportsTransferOptionA() const { return values_->transferOptionsABC; }
bool TerminalQOV50_230::SupportsTransferOptionB() const { return values_->transferOptionsABC; }
bool TerminalQOV50_230::SupportsTransferOptionC() const { return values_->transferOptionsABC; }
bool TerminalQOV50_230::IsFifthGeneration() const { return values_->fifthGeneration; }
// Passes when no bit lies outside the mask. With mask 0x0C, 0x04 passes and 0x14 fails on its 0x10
// bit; a value of 0 passes with any mask.
bool TerminalQOV50_230::SupportsDataType(uint32_t dataTypeBit) const {
  return (dataTypeBit & ~values_->dataTypeMask) == 0;
}
int TerminalQOV50_230::GetAuxiliaryCount() const { return values_->auxiliaryCount; }

// ---- Block numbers ----

int TerminalQOV50_230::GetHighestUserBlock() const { return values_->highestUserBlock; }

bool TerminalQOV50_230::IsSystemBlockNumber(int n) const {
  // Works on a copy, so the table row stays unchanged. Block 990 joins it only while the profile
  // gives the R100 its alarms, which is asked on each call and so follows a change of the profile.
  BlockSet blocks = values_->systemBlocks;
  if (values_->systemBlocksFromProfile && R100SupportsAlarm()) blocks |= Blocks({990});
  return BlockSetHas(blocks, n);
}

bool TerminalQOV50_230::IsGraphicSystemBlock(int n) const { return BlockSetHas(values_->graphicSystemBlocks, n); }
bool TerminalQOV50_230::OffersTextBlocks() const { return values_->offersTextBlocks; }

// The probe's answer is added to the table's number. Its argument is true when the model's rule is
// FirstOrSecond and false for any other rule that has a card.
int TerminalQOV50_230::GetMemorySize() const {
  int size = values_->memorySize;
  // A memory card counts only for the current project's own model, so a
  // temporary model of the same type keeps its base number.
  if (values_->memoryCard != MemoryCardPorts::None && g_memoryCardProbe &&
      GetCurrentTerminal() == static_cast<const TerminalModel*>(this))
    size += g_memoryCardProbe(values_->memoryCard == MemoryCardPorts::FirstOrSecond);
  return size;
}

// ---- Mnemonics ----

std::string TerminalQOV50_230::GetObjectMnemonic(const DBase& object) {
  if (values_->mnemonics == MnemonicTable::QOV50) return TerminalModel::GetObjectMnemonic(object);
  const int typeId = object.GetTypeId();
  // On the QOV90 models the type number alone can't tell a filled shape from an open one, so the
  // Filled property decides before the ordinary lookup by type.
  if (ModelIsQOV90(*values_) && (typeId == 49 || typeId == 39) && IsFilledShape(object))
    return typeId == 49 ? "FS" : "FC";
  return GetMnemonicOfType(typeId);
}

int TerminalQOV50_230::GetTypeOfMnemonic(std::string_view mnemonic) const {
  return LookUpMnemonic(values_->mnemonics, mnemonic);
}

std::unique_ptr<DBase> TerminalQOV50_230::CreateObjectForMnemonic(std::string_view mnemonic) {
  std::unique_ptr<DBase> object = TerminalModel::CreateObjectForMnemonic(mnemonic);
  // The counterpart of GetObjectMnemonic: a leading F on a type 49 or 39 object switches Filled
  // on, so asking that object for its mnemonic gives FS or FC again. Other types starting with F
  // are left as they were made.
  if (object && ModelIsQOV90(*values_) && !mnemonic.empty() && mnemonic[0] == 'F') {
    const int typeId = object->GetTypeId();
    if (typeId == 49 || typeId == 39) {
      if (Property* filled = FindObjectProperty(*object, "Filled")) SetPropertyNumber(*filled, 1);
    }
  }
  return object;
}

// ---- Capability members ----

namespace {

// The member owns the object and callers get a plain pointer valid as long as the model keeps it.
// The arguments count only on the first call.
template <typename T, typename... Args>
T* MakeOnce(std::unique_ptr<T>& member, Args... args) {
  if (!member) member = std::make_unique<T>(args...);
  return member.get();
}

// Null tells the caller that the model has no such keys, so the result must be tested before use.
// A present range is built once and then reused.
NumberRange* MakeRange(std::unique_ptr<NumberRange>& member, const RangeValue& range) {
  if (!range.present) return nullptr;
  if (!member) member = std::make_unique<NumberRangeEx>(range.first, range.count, 0, 0);
  return member.get();
}

}  // namespace

TerminalScreenInfo* TerminalQOV50_230::GetScreenInfo() {
  if (!screenInfo_) {
    const ScreenValue& s = values_->screen;
    screenInfo_ = std::make_unique<TerminalScreenInfo>(s.kind, s.columns, s.rows, s.scale, s.width, s.height,
                                                       s.colors);
    // Zero columns in the row mean that the screen has a single text size, and the second one is
    // then left unset.
    if (s.secondColumns != 0) screenInfo_->SetSecondTextSize(s.secondColumns, s.secondRows);
  }
  return screenInfo_.get();
}

TerminalCount* TerminalQOV50_230::GetLEDSet() {
  return values_->leds.present ? MakeOnce(ledSet_, values_->leds.count) : nullptr;
}
NumberRange* TerminalQOV50_230::GetKeyRange() { return MakeRange(keyRange_, values_->keys); }
NumberRange* TerminalQOV50_230::GetOnScreenKeyRange() { return MakeRange(onScreenKeyRange_, values_->onScreenKeys); }
NumberRange* TerminalQOV50_230::GetKeyFieldRange() { return MakeRange(keyFieldRange_, values_->keyFields); }
NumberRange* TerminalQOV50_230::GetPLCKeyRange() { return MakeRange(plcKeyRange_, values_->plcKeys); }

// Null means the model has no index registers, which differs from a count object holding 0.
IndexRegisterCount* TerminalQOV50_230::GetIndexRegisters() {
  return values_->indexRegisters.present ? MakeOnce(indexRegisters_, values_->indexRegisters.count) : nullptr;
}

TimeChannelIntervalCount* TerminalQOV50_230::GetTimeChannelIntervals() {
  // The row has no present flag for these, so unlike the LED set and the index registers this
  // never answers null.
  return MakeOnce(timeChannelIntervals_, values_->timeChannelIntervals);
}

// ---- Checks and constants ----

int TerminalQOV50_230::GetHighestColor() { return values_->highestColor; }

// Answers 0 for a valid level and otherwise the number 1032; 0 and 8 are both allowed. Models
// without security levels leave the decision to the base class.
int TerminalQOV50_230::ValidateSecurityLevel(const Property& level) const {
  if (!values_->securityLevels) return TerminalModel::ValidateSecurityLevel(level);
  int64_t value = PropertyNumber(level);
  return value >= 0 && value <= 8 ? 0 : 1032;
}

// The highest frame type is itself valid: with a highest of 3, 3 answers 0 while 4 and -1 answer
// 1033.
int TerminalQOV50_230::ValidateFrameType(const Property& frameType) const {
  int64_t value = PropertyNumber(frameType);
  return value >= 0 && value <= values_->highestFrameType ? 0 : 1033;
}

int TerminalQOV50_230::ValidateFont(const Property& fontProperty) const {
  if (values_->fontRule == FontRule::Base) return TerminalModel::ValidateFont(fontProperty);
  const FontProperty* font = fontProperty.AsFont();
  if (!font) return 1034;
  const uint32_t w = font->GetWidth();
  const uint32_t h = font->GetHeight();
  // Width and height combine freely only among 8 and 16. The other sizes are fixed pairs, so 6x8
  // passes but 6x16 does not, and 12x16 passes only under the R300 rule.
  if ((w == 8 || w == 16) && (h == 8 || h == 16)) return 0;
  if ((w == 5 && h == 5) || (w == 32 && h == 32) || (w == 6 && h == 8)) return 0;
  if (values_->fontRule == FontRule::R300 && w == 12 && h == 16) return 0;
  return 1034;
}

bool TerminalQOV50_230::IsColorTerminal() const { return values_->colorTerminal; }
bool TerminalQOV50_230::IsLaterGeneration() const { return values_->laterGeneration; }
int TerminalQOV50_230::GetIOReferenceSize() const { return values_->ioReferenceSize; }
int TerminalQOV50_230::GetRecordSizeF() const { return values_->recordSizeF; }
int TerminalQOV50_230::GetRecordSizeG() const { return values_->recordSizeG; }

// Answers whether the model has the key at all; where it lies comes back in rect and side. A key
// can exist without a place, and then the result is true with a cleared rect and kKeySideNone, so
// callers must look at the side before using the rect.
bool TerminalQOV50_230::GetFunctionKeyRect(int key, KeyRect& rect, int& side) {
  TerminalScreenInfo* screen = GetScreenInfo();
  const int w = screen->GetWidth();
  const int h = screen->GetHeight();
  rect = KeyRect{};
  side = kKeySideNone;
  // A key under the screen, on row 0.
  auto under = [&](int left, int right) {
    rect = {left, 0, right, 0};
    side = kKeySideBottom;
    return true;
  };
  // A key with a number but no place beside the screen.
  auto noPlace = [&] { return true; };
  // Keys beside the screen: 1..n on the left edge, n + 1..2n on the right.
  auto beside = [&](int n) {
    // Rows are counted from 0 and both ends belong to the key. With h = 240 and n = 4 a key is 60
    // high: key 1 covers rows 0 to 59 on the left, key 6 rows 60 to 119 on the right. A number
    // above 2n gets no side but still answers true.
    const int keyHeight = h / n;
    if (key <= n) {
      rect = {0, keyHeight * (key - 1), 0, keyHeight * key - 1};
      side = kKeySideLeft;
    } else if (key <= 2 * n) {
      rect = {w - 1, keyHeight * (key - n - 1), w - 1, keyHeight * (key - n) - 1};
      side = kKeySideRight;
    }
    return true;
  };

  switch (values_->keyRects) {
    case KeyRectRule::QOV90: {
      // Each key runs from its own entry to one less than the next, so five keys need six entries:
      // key 1 covers rows 0 to 20, key 5 rows 105 to 127.
      static constexpr int kRows[6] = {0, 21, 49, 77, 105, 128};
      if (key < 1 || key > 5) return false;
      rect = {w - 1, kRows[key - 1], w - 1, kRows[key] - 1};
      side = kKeySideRight;
      return true;
    }
    // The first and last keys have no place, and the six between share the width: with w = 240,
    // key 2 covers columns 0 to 39 and key 7 columns 200 to 239.
    case KeyRectRule::R300:
      if (key < 1 || key > 8) return false;
      if (key == 1 || key == 8) return noPlace();
      return under(w / 6 * (key - 2), w / 6 * (key - 1) - 1);
    case KeyRectRule::R200:
      if (key < 1 || key > 5) return false;
      if (key == 1 || key == 5) return noPlace();
      return under(w / 6 * (key - 2), w / 6 * (key - 1) - 1);
    case KeyRectRule::R100:
      if (key < 1 || key > 4) return false;
      if (key == 1 || key == 4) return noPlace();
      return under(w / 5 * (key - 2), w / 5 * (key - 1) - 1);
    case KeyRectRule::R150:
      if (key < 1 || key > 6) return false;
      if (key == 1 || key == 6) return noPlace();
      return under(w / 5 * (key - 2), w / 5 * (key - 1) - 1);
    case KeyRectRule::R700: {
      // The range is missing on models without on-screen keys, so it is tested for null before the
      // key is.
      NumberRange* range = GetOnScreenKeyRange();
      if (!range || !range->Contains(key)) return false;
      // As many keys per side as the key boxes beside the screen have rows.
      const int n = h == 240 ? 4 : h == 480 ? 6 : 3;
      return beside(n);
    }
    case KeyRectRule::R600:
      if (key >= 1 && key <= 8) return beside(4);
      // Multiplying before dividing spreads the remainder, so the last key ends at the screen's
      // edge: with w = 320, key 10 covers columns 0 to 52 and key 15 columns 266 to 319. Key 9
      // belongs to neither group and is refused.
      if (key >= 10 && key <= 15) return under((key - 10) * w / 6, (key - 9) * w / 6 - 1);
      return false;
    case KeyRectRule::R710:
      return key >= 1 && key <= 8 ? noPlace() : false;
    case KeyRectRule::None:
      break;
  }
  return false;
}

// ---- Codec getters ----

RecordCodec* TerminalQOV50_230::AssignedCodec(CodecGetter getter) {
  // The R100 has its alarms only while the profile asks for them; the
  // switch is read on every question.
  if (values_->systemBlocksFromProfile &&
      (getter == CodecGetter::DAlarmCodec || getter == CodecGetter::DSetupAlarmCodec) && !R100SupportsAlarm())
    return nullptr;
  // A reference, so that the codec made below lands in the slot of this getter. The alarm test
  // above comes before the slot is read; a codec made earlier is therefore hidden while the
  // profile has alarms off, but not destroyed.
  std::unique_ptr<RecordCodec>& member = codecs_[static_cast<int>(getter)];
  if (member) return member.get();
  const char* family = FindAssignedFamily(getter, id_);
  // No family means that the model has no such codec. That is a final answer and is not marked as
  // pending, unlike a family whose factory is absent.
  if (!family) return nullptr;
  // Looked up on each question until a codec exists, so a factory registered later is still found.
  // Once the slot is filled, replacing or removing the factory no longer affects this model.
  CodecFactory factory = FindCodecFamily(family);
  if (!factory) {  // a family that is not built yet
    MarkCodecPending();
    return nullptr;
  }
  // The codec gets this model as its owner and is destroyed with it. A null result leaves the slot
  // empty, and the next question tries again.
  member = factory(*this);       // null when it could not be made
  return member.get();
}

// Each name in the list becomes one getter that passes its own enumerator on; GetDAlarmCodec, for
// one, asks for CodecGetter::DAlarmCodec. A new codec kind thus needs no body written here.
#define JV_MODEL_CODEC_GETTER_DEF(name) \
  RecordCodec* TerminalQOV50_230::Get##name() { return AssignedCodec(CodecGetter::name); }
JV_TERMINAL_CODEC_GETTERS(JV_MODEL_CODEC_GETTER_DEF)
#undef JV_MODEL_CODEC_GETTER_DEF

// ---- I/O application word and fonts ----

bool TerminalQOV50_230::DecodeIOAppWord(IOProperty& address, int word) const {
  // These models have no such word, so this counts as success and leaves the address as it was.
  if (values_->omitsIOAppWord) return true;
  const int code = word & 0x0F;
  int32_t numericPart = 0;
  for (const AppWordCode& entry : AppWordCodes(values_->ioAppWord)) {
    if (entry.code == code) {
      numericPart = entry.numericPart;
      break;
    }
  }
  // An unknown code is refused before the address is touched, so a failed decode changes nothing.
  if (numericPart == 0) return false;
  uint32_t second = 0;
  bool hasSecond = false;
  if (values_->ioAppWord == IOAppWordRule::QOV50_300) {
    // Two bits from bit 5 up: 67 is 64 + 3, so code 3 gives numeric part 64 and the index register
    // is 2. The RSeries rule reads four bits from bit 4 up instead, where 35 gives the same pair.
    second = static_cast<uint32_t>((word >> 5) & 0x03);
    hasSecond = true;
  } else if (values_->ioAppWord == IOAppWordRule::RSeries) {
    second = static_cast<uint32_t>((word >> 4) & 0x0F);
    hasSecond = true;
  }
  address.SetDatatype(numericPart);
  if (hasSecond) address.SetIndexRegister(second);
  return true;
}

// The reverse of DecodeIOAppWord. 0 comes back both for models that omit the word and for a
// numeric part without a code; no table row uses code 0, so it can't be mistaken for a real one.
int TerminalQOV50_230::EncodeIOAppWord(const IOProperty& address) const {
  if (values_->omitsIOAppWord) return 0;
  const int32_t numericPart = address.GetDatatype();
  int code = 0;
  for (const AppWordCode& entry : AppWordCodes(values_->ioAppWord)) {
    if (entry.numericPart == numericPart) {
      code = entry.code;
      break;
    }
  }
  if (code == 0) return 0;
  const uint32_t second = address.GetIndexRegister();
  // Only index registers 1 to 3 are written; any other value leaves the word with its plain code.
  if (second < 1 || second > 3) return code;
  switch (values_->ioAppWord) {
    // Numeric part 64 with index register 2 gives 3 + 64 = 67 here and 32 + 3 = 35 under the
    // RSeries rule.
    case IOAppWordRule::QOV50_300: return code + 32 * static_cast<int>(second);
    case IOAppWordRule::RSeries: return static_cast<int>(second) * 16 + code;
    default: return code;
  }
}

// A property that is no font, or a size not in the list, answers index 1, which is 6x8 in the R300
// and R700 lists and 8x8 in the QOV90 list.
int TerminalQOV50_230::GetFontIndex(const Property& fontProperty) const {
  std::span<const FontSize> list = FontList(values_->fontList);
  if (list.empty()) return 0;
  const FontProperty* font = fontProperty.AsFont();
  if (!font) return 1;
  for (size_t i = 0; i < list.size(); ++i) {
    // On the QOV90 list a width of 5 is enough for index 0, whatever the height.
    const bool anyHeight = values_->fontList == FontListRule::QOV90 && i == 0;
    if (font->GetWidth() == list[i].width && (anyHeight || font->GetHeight() == list[i].height))
      return static_cast<int>(i);
  }
  return 1;
}

bool TerminalQOV50_230::SetFontByIndex(int index, Property& fontProperty) const {
  std::span<const FontSize> list = FontList(values_->fontList);
  // Every new text object of these models gets its font here.
  auto* font = CachedCast<FontProperty>(&fontProperty);
  // The property is left alone when it is no font or when the index lies outside the model's list.
  if (!font || index < 0 || static_cast<size_t>(index) >= list.size()) return false;
  const FontSize& chosen = list[static_cast<size_t>(index)];
  // The size is set as text, width first: index 3 of the R300 list gives "8x16".
  font->SetSizeText(std::to_string(chosen.width) + 'x' + std::to_string(chosen.height));
  return true;
}

// ---- Renderer, fonts and built-in symbols ----

int TerminalQOV50_230::SelectCodePage(int codePage) {
  // A renderer without this hook answers 0.
  const RendererHooks& hooks = GetRendererHooks(values_->renderer);
  return hooks.selectCodePage ? hooks.selectCodePage(codePage) : 0;
}

void TerminalQOV50_230::ResetLinePattern() {
  // Only the models of the third renderer put its pattern back.
  if (values_->renderer != TerminalRenderer::C) return;
  if (const RendererHooks& hooks = GetRendererHooks(TerminalRenderer::C); hooks.setLinePattern) hooks.setLinePattern(0);
}

// Picks a font resource by the model's rule and takes the font from the shared cache. The answer
// is null while no cache function is installed, so callers must be ready for that.
TerminalBitmapFont* TerminalQOV50_230::GetSystemFont(int size, int reserved, int characterSet) {
  int resource = 0, scale = 1;
  const int codePage = CodePageOfCharacterSet(characterSet);
  switch (values_->systemFont) {
    case SystemFontRule::Base:
      return TerminalModel::GetSystemFont(size, reserved, characterSet);
    case SystemFontRule::Narrow:
      resource = characterSet == 3 || characterSet == 4 ? 452 : characterSet == 6 ? 451 : 453;
      break;
    case SystemFontRule::R300:
      // Code pages 437, 866 and 852 have their own resources; every other page falls back on 446.
      resource = codePage == 437 ? 445 : codePage == 866 ? 448 : codePage == 852 ? 447 : 446;
      // A text in the format of the screen's second text size shows the
      // font doubled.
      if (values_->screen.secondColumns != 0 &&
          size == textformat::FormatOfGrid(static_cast<uint32_t>(values_->screen.secondRows),
                                           static_cast<uint32_t>(values_->screen.secondColumns)))
        scale = 2;
      break;
    case SystemFontRule::QOV50:
      resource = characterSet >= 7 && characterSet <= 10 ? 449 : 450;
      break;
    case SystemFontRule::R100:
      resource = 504;
      break;
  }
  const TerminalFontCache& cache = GetTerminalFontCache();
  return cache.findOrCreateBitmapFont ? cache.findOrCreateBitmapFont(8, 6, 0, 0, 0, 255, resource, scale) : nullptr;
}

const TerminalFontFile* TerminalQOV50_230::GetTerminalFont(int characterSet) {
  const char* file = nullptr;
  switch (values_->terminalFont) {
    case TerminalFontRule::Base:
      return TerminalModel::GetTerminalFont(characterSet);
    case TerminalFontRule::QOV50:
      file = characterSet >= 7 && characterSet <= 10 ? "Q50MV_6X8.fnt" : "Q50MV_6X8_INT.fnt";
      break;
    case TerminalFontRule::R100:
      file = "R100_850.fnt";
      break;
  }
  const TerminalFontCache& cache = GetTerminalFontCache();
  if (!cache.loadTerminalFont) return nullptr;
  // The table supplies the face that belongs to the chosen file. Names are compared as text, and a
  // file missing from the table gives null.
  for (const TerminalFontFileName& font : kTerminalFontFiles)
    if (std::string_view(font.file) == file) return cache.loadTerminalFont(font.file, font.face);
  return nullptr;
}

bool TerminalQOV50_230::GetBuiltInSymbol(int index, BuiltInSymbolEntry& entry) const {
  // An index outside the model's list leaves entry unchanged, so callers can count up from 0 until
  // the answer is false.
  if (index < 0 || static_cast<size_t>(index) >= values_->builtInSymbols.size()) return false;
  entry = values_->builtInSymbols[static_cast<size_t>(index)];
  return true;
}

// ---- Transfer and display constants ----

bool TerminalQOV50_230::SupportsProjectCheckBeforeSend() const { return values_->projectCheckBeforeSend; }
bool TerminalQOV50_230::SupportsPartialTransfer() const { return values_->partialTransfer; }
bool TerminalQOV50_230::SupportsBlockTransfer() const { return values_->blockTransfer; }
bool TerminalQOV50_230::SupportsUploadCheck() const { return values_->uploadCheck; }
bool TerminalQOV50_230::SupportsTransferOptionD() const { return values_->transferOptionD; }
int TerminalQOV50_230::GetDefaultBackgroundColor() const { return values_->defaultBackground; }
int TerminalQOV50_230::GetDefaultForegroundColor() const { return values_->defaultForeground; }
// Colours are numbered from 1, so n = 1 reads the first entry and n = 10 the last; other numbers
// answer 0.
int TerminalQOV50_230::GetDefaultColor(int n) const {
  return n >= 1 && n <= 10 ? values_->defaultColors[n - 1] : 0;
}
bool TerminalQOV50_230::SupportsStartupOptions() const { return values_->startupOptions; }
bool TerminalQOV50_230::SupportsDriverDownload() const { return values_->driverDownload; }

int TerminalQOV50_230::SendVersionRecord(TransferFrame& frame, const std::string& fileKind,
                                         const std::string& version) {
  // A version word in the model's row takes the place of the caller's file kind; without one the
  // caller's word goes out.
  return TerminalModel::SendVersionRecord(frame, values_->versionWord ? values_->versionWord : fileKind, version);
}

// The caller owns the frame, and each call makes a new one.
std::unique_ptr<TransferFrame> TerminalQOV50_230::CreateTransferFrame() {
  switch (values_->frame) {
    case FrameRule::Standard: return std::make_unique<TransferFrameStandard>();
    case FrameRule::Small: return std::make_unique<TransferFrameSmall>();
    case FrameRule::Large: return std::make_unique<TransferFrameLarge>();
    case FrameRule::Base: break;
  }
  return TerminalModel::CreateTransferFrame();
}

bool TerminalQOV50_230::ChecksConnectedTerminal() const { return values_->checksConnectedTerminal; }
bool TerminalQOV50_230::SupportsRecordOptionA() const { return values_->recordOptionsAB; }
bool TerminalQOV50_230::SupportsRecordOptionB() const { return values_->recordOptionsAB; }
std::string TerminalQOV50_230::GetFullName() const { return values_->fullName; }

bool TerminalQOV50_230::GetDefaultControllerNames(std::string& driver, std::string& protocol,
                                                  std::string& model) const {
  switch (values_->defaultController) {
    case DefaultController::PaldorKZ:
      driver = "paldor_kzcpu_drv";
      protocol = "Paldor KZ CPU";
      model = "PaldorKZn";
      return true;
    case DefaultController::Demo:
      driver = "demo_drv";
      protocol = "DEMO";
      model = "DEMO";
      return true;
    // Leaves the strings alone here and lets the base class name the controller.
    case DefaultController::PaldorH:
      break;
  }
  return TerminalModel::GetDefaultControllerNames(driver, protocol, model);
}

bool TerminalQOV50_230::SupportsControllerCode(int m, uint32_t f) const {
  // The rules build on each other. With f = 0 codes 1 to 24 pass all three; with f other than 0
  // ruleP fails and ruleQ still takes 1 to 19, so m = 22, f = 1 fails. Codes 36 to 38 don't depend
  // on f.
  const bool ruleP = m >= 1 && m <= 24 && f == 0;
  const bool ruleQ = ruleP || (m >= 1 && m <= 19 && f != 0) || m == 36 || m == 37;
  const bool ruleS = ruleQ || m == 38;
  switch (values_->controllers) {
    case ControllerRule::QOV10: return m >= 20 && m <= 24;
    case ControllerRule::P: return ruleP;
    case ControllerRule::Q: return ruleQ;
    case ControllerRule::R710V1_20: return ruleP || m == 36 || m == 37;
    case ControllerRule::R700V2: return ruleQ || m == 25 || m == 35 || m == 38;
    case ControllerRule::R300V1: return ruleS;
    case ControllerRule::R300V1_10: return ruleS || m == 25 || m == 35 || m == 36;
    // Code 37 comes in through ruleQ and has to be taken out again for this model.
    case ControllerRule::R200V1: return (ruleS && m != 37) || m == 25 || m == 35;
    case ControllerRule::All: return true;
    case ControllerRule::None: break;
  }
  return false;
}

bool TerminalQOV50_230::IsFourthGeneration() const { return values_->fourthGeneration; }
int TerminalQOV50_230::GetDefaultBaudRate() const { return values_->defaultBaudRate; }
bool TerminalQOV50_230::OmitsIOAppWord() const { return values_->omitsIOAppWord; }
bool TerminalQOV50_230::IsSecondBrand() const { return values_->secondBrand; }
int TerminalQOV50_230::GetCardSettingMinimum() const { return values_->cardSettingMinimum; }
int TerminalQOV50_230::GetMaxBlocks() const { return values_->maxBlocks; }
bool TerminalQOV50_230::HasBlockSettings(int blockNumber) const {
  return !BlockSetHas(values_->blocksWithoutSettings, blockNumber);
}

// ---- Record conventions ----

bool TerminalQOV50_230::UsesIOFlagSuffix() const { return values_->usesIOFlagSuffix; }
bool TerminalQOV50_230::ChecksIODatatype() const { return values_->checksIODatatype; }
bool TerminalQOV50_230::KeepsDiskFields() const { return values_->keepsDiskFields; }
bool TerminalQOV50_230::HasBlockListEnd() const { return values_->hasBlockListEnd; }
bool TerminalQOV50_230::HasScreenSizeCode() const { return values_->hasScreenSizeCode; }

// ---- Making a model of a class ----

std::unique_ptr<TerminalQOV50_230> CreateModelOfClass(ModelId id) {
  switch (id) {
// Each listed class becomes one case, so a name in the list needs both an enumerator and a
// Terminal class of that name that can be made without arguments.
#define JV_MODEL_CASE(name) \
  case ModelId::name:       \
    return std::make_unique<Terminal##name>();
    JV_TERMINAL_MODEL_CLASSES(JV_MODEL_CASE)
#undef JV_MODEL_CASE
    case ModelId::Count:
      break;
  }
  // Reached for Count and for a number that is no enumerator, so callers must test for null.
  return nullptr;
}

// ------------------------------------------------------------ default screens

namespace {

bool FillDefaultScreen(DBlock& block, sysblock::Kind kind, ModelId model, int number) {
  // A model without a screen of this kind answers false, and the block is then not filled.
  const sysblock::Screen* screen = sysblock::FindScreen(kind, model);
  return screen && sysblock::Fill(block, number, *screen);
}

}  // namespace

bool TerminalQOV50_230::InitAlarmBlock(DBlock& block) {
  return FillDefaultScreen(block, sysblock::Kind::AlarmBlock, id_, GetAlarmBlockNumber());
}

bool TerminalQOV50_230::InitSystemMonitorBlock(DBlock& block) {
  return FillDefaultScreen(block, sysblock::Kind::SystemMonitorBlock, id_, GetSystemBlock992());
}

bool TerminalQOV50_230::InitAlarmTextBlock(DBlock& block) {
  // Uses the same block number as InitAlarmBlock; only the kind of screen differs.
  return FillDefaultScreen(block, sysblock::Kind::AlarmTextBlock, id_, GetAlarmBlockNumber());
}
