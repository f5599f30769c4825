/*
 * Holds the behaviour that terminal models inherit unless they override it: mnemonic and codec
 * lookup, property checks, built-in symbols, fonts, the front panel, the version record and the
 * check of a connected terminal's name. The methods work through the model's own virtual getters,
 * so a concrete model changes their results by overriding what they ask. Front panels and fonts
 * come through installed function pointers, and a missing pointer gives null instead of a panel or
 * font.
 */
#include "terminal/models/TerminalModel.h"

#include <cctype>
#include <cstdio>

#include "codec/RecordCodec.h"
#include "comm/TransferFrame.h"
#include "model/core/DBase.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/Property.h"
#include "platform/CRuntime.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/RendererHooks.h"
#include "terminal/models/TerminalFontFiles.h"

TerminalRgb TerminalScreenInfo::GetPropertyColor(const ColorProperty& color) const {
  return GetColor(static_cast<int>(color.Get()));
}

namespace {
// One set serves all models. It is read again when a model is destroyed, so the release hook must
// still be installed then for a panel to be handed back.
FrontPanelHooks g_frontPanelHooks;
}  // namespace

TerminalModel::~TerminalModel() {
  // The codecs go here, before the panel is released; left to member destruction they would go
  // after it.
  for (auto& codec : codecs_) codec.reset();
  // A shared panel belongs to the panel registry and only gets its
  // reference back; a panel made for this model alone goes with it.
  if (frontPanel_ && g_frontPanelHooks.release) g_frontPanelHooks.release(frontPanel_, frontPanelOwned_);
  frontPanel_ = nullptr;
}

void SetFrontPanelHooks(const FrontPanelHooks& hooks) { g_frontPanelHooks = hooks; }

FrontPanel* TerminalModel::GetFrontPanel() {
  // The hook sets frontPanelOwned_ by reference, and the destructor passes that flag on to
  // release. A null answer is not remembered, so the next call asks again.
  if (!frontPanel_ && g_frontPanelHooks.obtain) frontPanel_ = g_frontPanelHooks.obtain(*this, frontPanelOwned_);
  return frontPanel_;
}

std::string TerminalModel::GetTypeKey() const { return GetTerminalTypeKey(GetTypeNumber()); }

std::string TerminalModel::GetObjectMnemonic(const DBase& object) {
  RecordCodec* codec = GetCodecForType(object.GetTypeId());
  return codec ? codec->GetObjectCode(object) : std::string();
}

std::string TerminalModel::GetMnemonicOfType(int typeId) {
  RecordCodec* codec = GetCodecForType(typeId);
  return codec ? codec->GetCode() : std::string();
}

std::unique_ptr<DBase> TerminalModel::CreateObjectForMnemonic(std::string_view mnemonic) {
  int typeId = GetTypeOfMnemonic(mnemonic);
  if (typeId == 0) return nullptr;
  // The unique_ptr takes over the raw pointer, so the new object belongs to the caller.
  return std::unique_ptr<DBase>(TypeTableFindFactory(typeId));
}

// Without colour support the value is not looked at and 1001 is returned, which counts as valid.
// With 16 colours, 0 to 15 pass and 16 gives 1031, as does a missing screen info.
int TerminalModel::ValidateColor(const Property& colorProperty) {
  if (!IsColorTerminal()) return 1001;
  TerminalScreenInfo* screen = GetScreenInfo();
  int64_t color = PropertyNumber(colorProperty);
  return screen && color >= 0 && color < screen->GetColorCount() ? 0 : 1031;
}

int TerminalModel::ValidateFrameType(const Property& frameType) const {
  int64_t value = PropertyNumber(frameType);
  return value == 0 || value == 1 ? 0 : 1033;
}

// Sides of 8 and 16 combine freely, so 8 x 16 passes; 5 and 32 pass only as squares, so 5 x 8
// gives 1034.
int TerminalModel::ValidateFont(const Property& fontProperty) const {
  const FontProperty* font = fontProperty.AsFont();
  if (!font) return 1034;
  uint32_t w = font->GetWidth();
  uint32_t h = font->GetHeight();
  auto eightOrSixteen = [](uint32_t v) { return v == 8 || v == 16; };
  if (eightOrSixteen(w) && eightOrSixteen(h)) return 0;
  if ((w == 5 && h == 5) || (w == 32 && h == 32)) return 0;
  return 1034;
}

bool TerminalModel::FindBuiltInSymbol(std::string_view name, BuiltInSymbolEntry& entry) {
  RecordCodec* symbolCodec = GetDSymbolCodec();
  if (!symbolCodec) return false;
  // A symbol codec that does not implement SymbolNameRules gets the exact, case-sensitive
  // comparison.
  auto* rules = dynamic_cast<SymbolNameRules*>(symbolCodec);
  bool anyCase = rules && rules->SymbolNamesUpperCase();
  BuiltInSymbolEntry candidate;
  for (int i = 0; GetBuiltInSymbol(i, candidate); ++i) {
    // An entry without a name is skipped and does not end the list; only a false answer from
    // GetBuiltInSymbol does.
    if (!candidate.name) continue;
    if (anyCase ? crt::EqualsNoCase(name, candidate.name) : name == candidate.name) {
      entry = candidate;
      return true;
    }
  }
  return false;
}

TerminalBitmapFont* TerminalModel::GetSystemFont(int, int, int characterSet) {
  // Eight pixels wide, one strip per code page.
  int resource;
  // Code page 850 and any unlisted page share the default strip, whereas GetTerminalFont answers
  // null for a page its table lacks.
  switch (CodePageOfCharacterSet(characterSet)) {
    case 437: resource = 440; break;
    case 866: resource = 443; break;
    case 852: resource = 442; break;
    default: resource = 441; break;
  }
  const TerminalFontCache& cache = GetTerminalFontCache();
  return cache.findOrCreateBitmapFont ? cache.findOrCreateBitmapFont(8, 8, 0, 0, 0, 255, resource, 1) : nullptr;
}

void TerminalModel::ReleaseSystemFont(TerminalBitmapFont* font) {
  const TerminalFontCache& cache = GetTerminalFontCache();
  if (font && cache.releaseBitmapFont) cache.releaseBitmapFont(font);
}

const TerminalFontFile* TerminalModel::GetTerminalFont(int characterSet) {
  const int codePage = CodePageOfCharacterSet(characterSet);
  const TerminalFontCache& cache = GetTerminalFontCache();
  if (!cache.loadTerminalFont) return nullptr;
  // The first row with the code page wins: 850 gives 6x8_850.fnt because it stands before the
  // other 850 rows, so their order matters.
  for (const TerminalFontFileName& font : kTerminalFontFiles)
    if (font.codePage == codePage) return cache.loadTerminalFont(font.file, font.face);
  return nullptr;
}

int TerminalModel::SendVersionRecord(TransferFrame& frame, const std::string& fileKind,
                                     const std::string& version) {
  frame.BeginRecord(RecordKind::VS);
  // The version first, then the file-kind word.
  if (!frame.WriteText(version) || !frame.WriteText(fileKind)) return 0;
  if (!frame.BuildFrame()) return 0;
  if (frame.SendRecord() != AnswerCode::Good) return 0;
  // A good send is not enough; the terminal must also have replied with an ACK record.
  return frame.GetReceivedKind() == RecordKind::ACK ? 1 : 0;
}

std::unique_ptr<TransferFrame> TerminalModel::CreateTransferFrame() {
  return std::make_unique<TransferFrame>();
}

namespace {

// The part of sscanf that the model names need: literal characters (a blank
// matches any run of white space, also none), %d and %1d. Answers the
// number of values converted.
int ScanModelName(std::string_view text, std::string_view format, int* values, int maxValues) {
  size_t t = 0;
  int converted = 0;
  auto skipSpace = [&] {
    while (t < text.size() && std::isspace(static_cast<unsigned char>(text[t]))) ++t;
  };
  for (size_t f = 0; f < format.size(); ++f) {
    char c = format[f];
    if (c == ' ') {
      skipSpace();
      continue;
    }
    if (c != '%') {
      if (t >= text.size() || text[t] != c) return converted;
      ++t;
      continue;
    }
    // Width 0 means no limit, while %1d takes one digit and leaves the rest, so "12" fills two %1d
    // in a row.
    size_t width = 0;
    ++f;
    while (f < format.size() && std::isdigit(static_cast<unsigned char>(format[f])))
      width = width * 10 + static_cast<size_t>(format[f++] - '0');
    if (f >= format.size() || format[f] != 'd' || converted >= maxValues) return converted;
    skipSpace();
    size_t start = t;
    bool negative = false;
    // A sign counts towards the width, so a one-character field cannot accept one.
    if (t < text.size() && (text[t] == '-' || text[t] == '+') && (width == 0 || width > 1)) {
      negative = text[t] == '-';
      ++t;
    }
    size_t digitsStart = t;
    int value = 0;
    while (t < text.size() && std::isdigit(static_cast<unsigned char>(text[t])) &&
           (width == 0 || t - start < width)) {
      value = value * 10 + (text[t] - '0');
      ++t;
    }
    if (t == digitsStart) return converted;
    values[converted++] = negative ? -value : value;
  }
  return converted;
}

}  // namespace

bool TerminalModel::MatchModelName(std::string_view reported) const {
  size_t start = 0;
  while (start < reported.size() && std::isspace(static_cast<unsigned char>(reported[start]))) ++start;
  reported.remove_prefix(start);

  // ScanModelName compares literals exactly, so the own name is put in upper case to fit "R", "V"
  // and "KELVRA".
  std::string own = crt::ToUpperAscii(GetFullName());
  const bool second = IsSecondBrand();
  int v[4] = {0, 0, 0, 0};
  // All four numbers must be found. The default full name yields none, so such a model accepts any
  // reported name.
  if (ScanModelName(own, second ? "KELVRA %d V%1d.%1d%1d" : "R%d V%1d.%1d%1d", v, 4) != 4) return true;
  char expected[64];
  // The fourth number is left out: an own name "R700 V4.12" gives "R700 V4.1", which a reported
  // "R700 V4.19" also matches.
  std::snprintf(expected, sizeof expected, second ? "KELVRA %d V%d.%d" : "R%d V%d.%d", v[0], v[1], v[2]);
  size_t n = std::char_traits<char>::length(expected);
  // Only the beginning is compared, so text after the expected part is ignored, but a shorter
  // report such as "R700 V4" fails.
  return reported.size() >= n && crt::Strnicmp(reported, expected, n) == 0;
}

bool TerminalModel::GetDefaultControllerNames(std::string& driver, std::string& protocol,
                                              std::string& model) const {
  driver = "paldor_hcpu_drv";
  protocol = "Paldor H CPU";
  model = "PaldorH";
  return true;
}

bool TerminalModel::HasKeyNumber(int number) {
  // The list calls all three getters before the first test, so each range a model makes on first
  // use is made here even when the first one matches.
  for (NumberRange* range : {GetKeyRange(), GetPLCKeyRange(), GetOnScreenKeyRange()})
    if (range && range->Contains(number)) return true;
  return false;
}
