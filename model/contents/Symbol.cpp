/*
 * Holds a symbol's properties together with its bitmap and keeps the two in step with the current
 * terminal. Pictures arrive from files, other symbols or archives, are cut to the screen and
 * reduced to the terminal palette where needed, and end up in SetDIB, which takes ownership and
 * updates the sizes, the row stride and the record size. Since SetDIB overwrites the size
 * properties, code that must keep other values sets them after it. Name rules, record sizes and
 * validation come from the current terminal's codec, so the same symbol can give different results
 * after a change of terminal.
 */
#include "model/contents/Symbol.h"

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "print/PrintContext.h"
#include "codec/RecordCodec.h"
#include "model/contents/SymbolTextImport.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/OemText.h"
#include "model/core/PrintOptions.h"
#include "model/core/TextFileContext.h"
#include "platform/Archive.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalModel.h"
#include "ui/imaging/Imaging.h"

JV_IMPLEMENT_DATA_CLASS(DSymbol)

namespace {

constexpr int kSymbolType = 12;

const EnumChoiceTable kSourceChoices{{1, "None", 0, nullptr},       {2, "Unknown", 0, nullptr},
                                     {3, "Prommed", 0, nullptr},    {4, "BitmapFile", 0, nullptr},
                                     {5, "ClipBoard", 0, nullptr},  {6, "GraphBlock", 0, nullptr}};
const EnumChoiceTable kColorChoices{{1, "2", 0, nullptr}, {2, "16", 0, nullptr}, {3, "256", 0, nullptr}};

const PropertyDesc kName{.key = "Name", .keywordKind = kKindName, .ownerType = kSymbolType};
const PropertyDesc kSource{.key = "Source", .choices = &kSourceChoices};
const PropertyDesc kBlockNo{.key = "BlockNo"};
const PropertyDesc kX{.key = "x"};
const PropertyDesc kY{.key = "y"};
const PropertyDesc kFilename{.key = "Filename"};
const PropertyDesc kXSize{.key = "xSize"};
const PropertyDesc kYSize{.key = "ySize"};
const PropertyDesc kDateCreated{.key = "DateCreated"};
const PropertyDesc kComment{.key = "Comment"};
const PropertyDesc kMaskColor{.key = "MaskColor", .ownerType = kSymbolType};
const PropertyDesc kCategory{.key = "Category"};
const PropertyDesc kNbrOfColors{.key = "NbrOfColors", .ownerType = kSymbolType, .choices = &kColorChoices};

// Both settings are shared by all symbols, not kept per object.
bool g_sizeRecompute = true;
ColorConversionAsker g_colorAsker = nullptr;

RecordCodec* SymbolCodec() {
  TerminalModel* terminal = GetCurrentTerminal();
  return terminal ? terminal->GetDSymbolCodec() : nullptr;
}

TerminalScreenInfo* Screen() {
  TerminalModel* terminal = GetCurrentTerminal();
  return terminal ? terminal->GetScreenInfo() : nullptr;
}

// The terminal palette as picture colours; empty without a terminal screen.
std::vector<QRgb> TerminalPalette() {
  // The high byte is set to 0xFF because a QRgb carries its alpha there; 0x00112233 becomes the
  // opaque 0xFF112233.
  std::vector<QRgb> palette;
  if (TerminalScreenInfo* screen = Screen())
    for (TerminalRgb c : screen->GetPalette()) palette.push_back(0xFF000000u | c);
  return palette;
}

// The picture reduced to the first `colors` entries of the terminal palette
// as an 8-bit bitmap; null when that fails.
std::unique_ptr<Dib> ReduceToTerminal(const QImage& picture, int colors, imaging::Dither dither) {
  std::vector<QRgb> palette = TerminalPalette();
  // Without a palette there is nothing to match against, so the picture is only converted to 8
  // bits; colors and dither then have no effect.
  if (palette.empty()) return imaging::ImageToDib(picture, 8);
  QImage reduced;
  if (!imaging::ChangeColorResolution(picture, 8, palette, colors, dither, reduced)) return nullptr;
  return imaging::ImageToDib(reduced, 8);
}

// A bitmap of another depth (older files) as the 8-bit bitmap every symbol
// keeps: colour indexes stay, true colours go to the nearest terminal colour.
std::unique_ptr<Dib> ToEightBits(std::unique_ptr<Dib> dib) {
  // A null bitmap and one of 8 bits pass straight through, with their ownership.
  if (!dib || dib->GetBitCount() == 8) return dib;
  QImage image = imaging::DibToImage(*dib);
  if (image.isNull()) return nullptr;
  if (dib->GetBitCount() == 24) return ReduceToTerminal(image, DSymbol::TerminalColorCount(), imaging::Dither::NearestColor);
  return imaging::ImageToDib(image, 8);
}

}  // namespace

// The cast gives null both without a codec and for a codec that does not implement the symbol
// rules, so callers need only one check.
SymbolCodecRules* GetSymbolCodecRules() { return dynamic_cast<SymbolCodecRules*>(SymbolCodec()); }

bool TerminalUsesUpperCaseSymbolNames() {
  SymbolCodecRules* rules = GetSymbolCodecRules();
  return rules && rules->IsNameCaseInsensitive() && rules->MakesNamesUpperCase();
}

void SetColorConversionAsker(ColorConversionAsker asker) { g_colorAsker = asker; }

int DSymbol::TerminalColorCount() {
  TerminalScreenInfo* screen = Screen();
  // Without a terminal screen the count is 2, so code that depends on it treats the terminal as
  // two-coloured.
  return screen ? screen->GetColorCount() : 2;
}

// ------------------------------------------------------------ properties

uint32_t SymbolNameProperty::GetMaxLength() const {
  SymbolCodecRules* rules = GetSymbolCodecRules();
  return rules ? static_cast<uint32_t>(rules->GetMaxNameLength()) : 0;
}

bool SymbolNameProperty::ImportText(TextFileContext& ctx, int arrayIndex) {
  // The name is changed only after the base class has read it successfully, so that imported names
  // match the spelling the terminal uses.
  if (!StringProperty::ImportText(ctx, arrayIndex)) return false;
  if (TerminalUsesUpperCaseSymbolNames()) MakeUpper();
  return true;
}

// Gives the highest colour index for the symbol's depth: 1 for two colours, 15 for sixteen. At 256
// the terminal's own count decides, so 256 colours give 255; a count of 0 is raised to 1 first, as
// 0 - 1 would wrap to a huge unsigned limit.
uint32_t SymbolMaskColorProperty::GetMax() const {
  int32_t depth = colorDepth_ ? colorDepth_->GetValue() : DSymbol::kColors256;
  if (depth == DSymbol::kColors2) return 1;
  if (depth == DSymbol::kColors16) return 15;
  return static_cast<uint32_t>(std::max(1, DSymbol::TerminalColorCount()) - 1);
}

// ------------------------------------------------------------ DSymbol

DSymbol::DSymbol()
    : m_Name(kName),
      m_Source(kSource, kSourceNone),
      m_BlockNo(kBlockNo),
      m_x(kX),
      m_y(kY),
      m_Filename(kFilename),
      m_xSize(kXSize),
      m_ySize(kYSize),
      m_DateCreated(kDateCreated),
      m_Comment(kComment),
      m_MaskColor(kMaskColor, &m_NbrOfColors),
      m_Category(kCategory),
      m_NbrOfColors(kNbrOfColors, kColors2) {
  // The codec's defaults go over the ones set above; without a terminal the symbol keeps those of
  // the initializer list.
  if (RecordCodec* codec = SymbolCodec()) codec->SetDefaults(*this);
}

// Delegating first makes m_MaskColor point to this object's own m_NbrOfColors; Assign then copies
// the values.
DSymbol::DSymbol(const DSymbol& other) : DSymbol() { Assign(other); }

DSymbol::~DSymbol() = default;

bool DSymbol::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using S = DSymbol;
  static constexpr WalkerRow rows[] = {
      Prop<S, &S::m_Name>(),     Prop<S, &S::m_Source>(),      Prop<S, &S::m_BlockNo>(),
      Prop<S, &S::m_x>(),        Prop<S, &S::m_y>(),           Prop<S, &S::m_Filename>(),
      Prop<S, &S::m_xSize>(),    Prop<S, &S::m_ySize>(),       Prop<S, &S::m_DateCreated>(),
      Prop<S, &S::m_Comment>(),  Prop<S, &S::m_MaskColor>(),   Prop<S, &S::m_Category>(),
      Prop<S, &S::m_NbrOfColors>(),
  };
  if (!WalkRows(rows, object, index, entry)) return false;
  // This runs for each row walked while a verify reports, and replaces the compare flag the row
  // had.
  if (IsVerifyReporting()) {
    // The terminal keeps only these of a symbol's properties.
    auto* s = static_cast<DSymbol*>(object);
    entry.compare = entry.property == &s->m_Name || entry.property == &s->m_xSize ||
                    entry.property == &s->m_ySize || entry.property == &s->m_MaskColor;
  }
  return true;
}

void DSymbol::SetSizeRecompute(bool on) { g_sizeRecompute = on; }
bool DSymbol::IsSizeRecompute() { return g_sizeRecompute; }

// The owner is told only the difference, so its total follows: going from 100 to 160 adds 60, and
// going back subtracts it.
void DSymbol::SetSize(int32_t size) {
  int32_t old = GetSize();
  SetOwnSize(size);
  if (DBase* owner = GetOwner()) owner->AdjustSize(size - old);
}

int32_t DSymbol::RecomputeSize() {
  // While recomputing is switched off, the stored size is returned as it stands.
  if (!g_sizeRecompute) return GetSize();
  return DBase::RecomputeSize();
}

// ------------------------------------------------------------ the bitmap

void DSymbol::SetDIB(std::unique_ptr<Dib> dib) {
  if (dib && dib.get() == dib_.get()) {
    ShowMessage("Error in DSymbol::SetDIB - m_hDIB == hDIB", "", PromptIcon::Error);
    // The handle is this symbol's already; it must not be owned twice.
    (void)dib.release();
    return;
  }
  dib_ = std::move(dib);
  // Removing the bitmap also clears the sizes, the stride and the record size. Callers that want
  // to keep the pixel sizes must set them again afterwards.
  if (!dib_) {
    m_xSize.Set(0);
    m_ySize.Set(0);
    rowStride_ = 0;
    SetSize(0);
    return;
  }
  // The terminal's colours replace the start of the bitmap's colour table, while the pixel indexes
  // stay. The shorter table sets the limit: with 256 entries and a palette of 16, only the first
  // 16 change.
  if (TerminalScreenInfo* screen = Screen()) {
    const std::vector<TerminalRgb>& palette = screen->GetPalette();
    int n = std::min<int>(dib_->GetColorTableEntries(), static_cast<int>(palette.size()));
    for (int i = 0; i < n; ++i) dib_->SetColor(i, palette[static_cast<size_t>(i)]);
  }
  m_xSize.Set(static_cast<uint32_t>(dib_->GetWidth()));
  m_ySize.Set(static_cast<uint32_t>(dib_->GetHeight()));
  rowStride_ = static_cast<uint32_t>(dib_->GetStride());
  RecordCodec* codec = SymbolCodec();
  // This comes last because the codec computes the record size from this object, whose bitmap and
  // dimensions must be up to date by then.
  SetSize(codec ? codec->GetRecordSize(*this) : 0);
}

bool DSymbol::CreateBitmap(int width, int height) {
  auto dib = Dib::Create(width, height, 8);
  if (!dib) return false;
  SetDIB(std::move(dib));
  // ClearBitmap fills dib_, so the new bitmap must be handed over first.
  ClearBitmap();
  return true;
}

void DSymbol::ClearBitmap() {
  // Index 15 does not exist on a terminal with two colours, so index 1 is used there.
  if (dib_) FillDIB(*dib_, TerminalColorCount() < 3 ? 1 : 15);
}

// Cuts and converts into a new bitmap and hands it to SetDIB only at the end. A failure on the way
// returns false and leaves the symbol's present bitmap alone.
bool DSymbol::SetBitmap(const Dib& source) {
  const Dib* picture = &source;
  std::unique_ptr<Dib> cut;
  if (TerminalScreenInfo* screen = Screen()) {
    int w = screen->GetWidth(), h = screen->GetHeight();
    if (w > 0 && h > 0 && (source.GetWidth() > w || source.GetHeight() > h)) {
      // The last two arguments name the final column and row, not a width and height: a 320 x 240
      // screen gives 319 and 239.
      cut = CropDIB(source, 0, 0, w - 1, h - 1);
      if (!cut) return false;
      picture = cut.get();
    }
  }
  QImage image = imaging::DibToImage(*picture);
  if (image.isNull()) return false;
  auto converted = ReduceToTerminal(image, TerminalColorCount(), imaging::Dither::NearestColor);
  if (!converted) return false;
  SetDIB(std::move(converted));
  return true;
}

// Returns 1 when the picture was taken, 2 when the bitmap is compressed, kPictureCancelled when
// the user cancels, and 0 for other failures. The symbol's properties and bitmap change only after
// the picture has been converted.
int DSymbol::LoadPictureFile(const std::string& path, bool ask) {
  QImage picture;
  if (!imaging::LoadPicture(path, picture)) return 0;
  // Only the top-left part that fits the terminal screen is kept; cutting
  // first spares converting what is thrown away.
  if (TerminalScreenInfo* screen = Screen()) {
    int w = screen->GetWidth(), h = screen->GetHeight();
    if (w > 0 && h > 0 && (picture.width() > w || picture.height() > h))
      picture = picture.copy(0, 0, std::min(w, picture.width()), std::min(h, picture.height()));
  }
  int colors = TerminalColorCount();
  std::unique_ptr<Dib> dib;
  // With two colours there is no question to put. If no asker has been set, the nearest colour is
  // used without asking.
  if (ask && colors > 2) {
    ColorConversionChoice choice = g_colorAsker ? g_colorAsker() : ColorConversionChoice::NearestColor;
    if (choice == ColorConversionChoice::Cancel) return kPictureCancelled;
    imaging::Dither dither = choice == ColorConversionChoice::ErrorDiffusion ? imaging::Dither::ErrorDiffusion
                                                                              : imaging::Dither::NearestColor;
    std::vector<QRgb> palette = TerminalPalette();
    // The reduction here needs a palette to choose from, so an empty one ends the loading, whereas
    // ReduceToTerminal can go on without it.
    if (palette.empty()) return 0;
    QImage reduced;
    // Sixteen colours fit in 4 bits. SetBitmap below still turns the result into the 8-bit form
    // that symbols keep.
    int bits = colors == 16 ? 4 : 8;
    if (!imaging::ChangeColorResolution(picture, bits, palette, colors, dither, reduced)) return 0;
    dib = imaging::ImageToDib(reduced, bits);
  } else {
    // Indexed pictures keep their 8 bits and others pass as 24-bit colour; SetBitmap then does the
    // reduction to the terminal's colours.
    dib = imaging::ImageToDib(picture, picture.format() == QImage::Format_Indexed8 ? 8 : 24);
  }
  if (!dib) return 0;
  if (dib->GetCompression() != 0) return 2;
  if (!SetBitmap(*dib)) return 0;
  if (colors == 16) m_NbrOfColors.SetValue(kColors16);
  if (colors == 256) m_NbrOfColors.SetValue(kColors256);
  // Source and file name are set only once the bitmap is in place, so a failed load does not name
  // a file whose picture is not shown.
  m_Source.SetValue(kSourceBitmapFile);
  m_Filename.Set(path);
  return 1;
}

bool DSymbol::SaveBitmapFile(const std::string& path) const { return SaveDIBFile(dib_.get(), path) == 0; }

int DSymbol::GetTransparentColor() const {
  // -1 means that no colour is transparent; on a terminal with two colours this holds whatever
  // mask colour is set.
  if (m_MaskColor.Get() == SymbolMaskColorProperty::kNone || TerminalColorCount() == 2) return -1;
  return static_cast<int>(m_MaskColor.Get());
}

int DSymbol::GetColorCount() const {
  switch (m_NbrOfColors.GetValue()) {
    case kColors2:
      return 2;
    case kColors16:
      return 16;
    default:
      return 256;
  }
}

void DSymbol::SetColorCount(int count) {
  // Counts other than 2 and 256 become 16.
  int32_t value = count == 2 ? kColors2 : (count == 256 ? kColors256 : kColors16);
  m_NbrOfColors.SetValue(value);
  if (dib_) SetColorDepth(value);
}

// Takes a choice value such as kColors16, not a number of colours. Without a bitmap only the
// property changes; with one, the property follows after a successful conversion.
bool DSymbol::SetColorDepth(int value) {
  int colors = value == kColors2 ? 2 : (value == kColors256 ? 256 : 16);
  int32_t depth = value == kColors2 ? kColors2 : (value == kColors256 ? kColors256 : kColors16);
  if (!dib_) {
    m_NbrOfColors.SetValue(depth);
    return true;
  }
  QImage image = imaging::DibToImage(*dib_);
  if (image.isNull()) return false;
  // The picture gets no more colours than the terminal has, while the property keeps the depth
  // asked for: kColors256 on a 16-colour terminal reduces to 16 colours.
  auto converted = ReduceToTerminal(image, std::min(colors, TerminalColorCount()), imaging::Dither::NearestColor);
  if (!converted) return false;
  SetDIB(std::move(converted));
  m_NbrOfColors.SetValue(depth);
  return true;
}

DSymbol* DSymbol::Assign(const DSymbol& other) {
  if (&other == this) return this;
  CopyBaseProperties(other);
  // Properties are copied before the bitmap, because placing the bitmap sets the pixel sizes anew
  // from what was actually kept after cutting.
  AssignProperties(*this, other, &OwnPropertyWalker);
  if (other.dib_) {
    // If the conversion for the current terminal fails, the source bitmap is copied unchanged, so
    // the picture is not lost.
    if (!SetBitmap(*other.dib_)) SetDIB(CopyDIB(other.dib_.get()));
  } else {
    // No picture to take: this one's own goes, the copied sizes stay (as the
    // archive and the text file keep them).
    SetDIB(nullptr);
    m_xSize.Set(other.m_xSize.Get());
    m_ySize.Set(other.m_ySize.Get());
  }
  // SetDIB has stored a size of its own by now, so the source's size must be put in last; SetSize
  // also passes the difference to the owner.
  SetSize(other.GetSize());
  return this;
}

DBase* DSymbol::CopyFrom(const DBase& other) {
  // An object of another type can give only its base properties; the bitmap and the symbol's own
  // properties then stay as they are.
  if (auto* o = dynamic_cast<const DSymbol*>(&other)) return Assign(*o);
  return CopyBaseProperties(other);
}

// ------------------------------------------------------------ archive

std::string DSymbol::OversizeReason() const {
  // An empty text means the sizes are acceptable; a side of exactly kMaxImportedSide still passes.
  if (m_xSize.Get() <= kMaxImportedSide && m_ySize.Get() <= kMaxImportedSide) return {};
  const std::string side = std::to_string(kMaxImportedSide);
  return "The symbol \"" + TerminalOemToAnsi(m_Name.Get()) + "\" is " + std::to_string(m_xSize.Get()) + " x " +
         std::to_string(m_ySize.Get()) + " pixels, more than " + side + " x " + side + ".";
}

// After the base data comes a signed 32-bit byte count and then the bitmap bytes, with 0 standing
// for no bitmap. When reading, the code after each Fail counts on that call not returning.
void DSymbol::Serialize(Archive& ar) {
  DataLevel::Serialize(ar);
  // The bitmap goes in pieces of at most this many bytes.
  constexpr size_t kPiece = 32768;
  if (ar.IsStoring()) {
    const std::vector<uint8_t>* bytes = dib_ ? &dib_->GetBytes() : nullptr;
    size_t n = bytes ? bytes->size() : 0;
    ar.WriteI32(static_cast<int32_t>(n));
    // 70000 bytes go out as 32768, 32768 and 4464. Reading uses the same pieces, and neither side
    // stores anything between them.
    for (size_t at = 0; at < n; at += kPiece) ar.WriteBytes(bytes->data() + at, std::min(kPiece, n - at));
    return;
  }
  int32_t n = ar.ReadI32();
  if (n < 0) ar.Fail(ArchiveException::Cause::Generic, "negative symbol bitmap size");
  if (n == 0) {
    // No bitmap: the sizes stay as stored, as the text file keeps them, and
    // are refused beyond a terminal's as the text file's reading refuses
    // them.
    const std::string why = OversizeReason();
    if (!why.empty()) ar.Fail(ArchiveException::Cause::Generic, why);
    // The sizes are saved in locals because SetDIB(nullptr) sets both to 0.
    const uint32_t width = m_xSize.Get(), height = m_ySize.Get();
    SetDIB(nullptr);
    m_xSize.Set(width);
    m_ySize.Set(height);
    return;
  }
  // The count is checked against the bytes left before memory is reserved, so a damaged count
  // cannot ask for up to 2 GB.
  if (static_cast<size_t>(n) > ar.GetLength() - ar.GetPosition())
    ar.Fail(ArchiveException::Cause::EndOfFile, "symbol bitmap past the end of the file");
  std::vector<uint8_t> bytes(static_cast<size_t>(n));
  for (size_t at = 0; at < bytes.size(); at += kPiece)
    ar.ReadBytes(bytes.data() + at, std::min(kPiece, bytes.size() - at));
  std::string why;
  auto dib = Dib::FromBytes(bytes.data(), bytes.size(), &why);
  if (!dib) ar.Fail(ArchiveException::Cause::Generic, "symbol " + m_Name.Get() + ": " + why);
  if (static_cast<uint32_t>(dib->GetWidth()) > kMaxImportedSide || static_cast<uint32_t>(dib->GetHeight()) > kMaxImportedSide) {
    // OversizeReason reads the size properties, so the bitmap's real dimensions go in first;
    // otherwise the message could report other stored numbers.
    m_xSize.Set(static_cast<uint32_t>(dib->GetWidth()));
    m_ySize.Set(static_cast<uint32_t>(dib->GetHeight()));
    ar.Fail(ArchiveException::Cause::Generic, OversizeReason());
  }
  // Conversion waits until the size check has passed, so an oversized bitmap is refused without
  // that work.
  dib = ToEightBits(std::move(dib));
  if (!dib) ar.Fail(ArchiveException::Cause::Generic, "symbol " + m_Name.Get() + ": bitmap cannot be converted");
  SetDIB(std::move(dib));
}

// ------------------------------------------------------------ checks

bool DSymbol::IsSupported() const { return SymbolCodec() != nullptr; }

bool DSymbol::Validate(Property** failing) {
  RecordCodec* codec = SymbolCodec();
  // Without a codec nothing can judge the symbol, so it is refused as unsupported.
  if (!codec) return RefuseUnsupported();
  return ReportError(ErrorText(codec->ValidateObject(*this, failing)));
}

bool DSymbol::Compare(const DBase& other) {
  // A different type leaves o null, which makes equal false before o is used. The bitmap
  // comparison below relies on ReportValidation handing that false back. The pixels come last and
  // get their own message, so a property difference is reported first.
  auto* o = dynamic_cast<const DSymbol*>(&other);
  bool equal = o && IsSameType(other) &&
               CompareProperties(*this, const_cast<DBase&>(other), &OwnPropertyWalker) &&
               rowStride_ == o->rowStride_;
  if (!ReportValidation(equal, nullptr)) return false;
  if (!CompareDIBs(dib_.get(), o->dib_.get())) return ReportValidation(false, "Bitmap differs");
  return true;
}

std::string DSymbol::GetDisplayName() const { return DBase::GetDisplayName() + " " + m_Name.Get(); }

// Fits the symbol to the current terminal when apply is set: first the picture, then the name. The
// type default check runs in both cases, and the result is false either way.
bool DSymbol::RemoveUnsupported(bool apply) {
  if (apply) {
    if (dib_) {
      // Cut and converted for the new terminal; the source is the old
      // bitmap, replaced only when the conversion succeeded.
      Dib old = *dib_;
      SetBitmap(old);
    }
    if (SymbolCodecRules* rules = GetSymbolCodecRules()) {
      // A negative limit is raised to 0, since as a size_t it would become huge and nothing would
      // be cut. With a limit of 8, "LONGSYMBOL" becomes "LONGSYMB".
      size_t max = static_cast<size_t>(std::max(0, rules->GetMaxNameLength()));
      if (m_Name.Get().size() > max) m_Name.Set(m_Name.Get().substr(0, max));
      // Names that ignore case are brought to one spelling, upper or lower as the codec makes
      // them; case-sensitive names keep theirs.
      if (rules->IsNameCaseInsensitive()) {
        if (rules->MakesNamesUpperCase())
          m_Name.MakeUpper();
        else
          m_Name.MakeLower();
      }
    }
  }
  CheckAgainstTypeDefaults(apply, *this, &OwnPropertyWalker);
  return false;
}

// ------------------------------------------------------------ printing

bool DSymbol::KeepTogether(PrintContext& ctx, const PrintOptions&) { return !ctx.IsCompact(); }

// Prints the picture between two thin separators and the details below it. The first step that
// returns false ends the printing, and the caller gets that false.
bool DSymbol::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  if (!ctx.PrintThinSeparator(true)) return false;
  if (dib_ && !ctx.PrintPicture(false, 0, 0, static_cast<int>(m_xSize.Get()), static_cast<int>(m_ySize.Get()),
                                imaging::DibToImage(*dib_)))
    return false;
  if (!ctx.PrintThinSeparator(false)) return false;
  if (!ctx.PrintSectionValue(m_Name.Get(), "")) return false;
  char size[32];
  std::snprintf(size, sizeof size, "%u, %u", m_xSize.Get(), m_ySize.Get());
  if (!ctx.PrintLabelValue("Size X,Y  (pixels)", size)) return false;
  if (!ctx.PrintAttribute("No ", m_NbrOfColors)) return false;
  // The file name alone: no folder, no extension.
  std::string file = m_Filename.Get();
  // The folder goes first, so that a dot in a folder name is not taken for the extension. Only the
  // last dot counts: "pics/pump.v2.bmp" prints as "pump.v2".
  size_t slash = file.find_last_of("\\/");
  if (slash != std::string::npos) file.erase(0, slash + 1);
  size_t dot = file.rfind('.');
  if (dot != std::string::npos) file.erase(dot);
  if (!ctx.PrintLabelValue("Filename", file)) return false;
  return ctx.PrintAttribute("Comment", m_Comment) && ctx.PrintAttribute("Date created", m_DateCreated) &&
         ctx.PrintAttribute("Source", m_Source);
}
