#pragma once
// A symbol: a named bitmap of the project that graphic objects show on the
// terminal. Its picture is a device-independent bitmap of 8 bits per pixel
// whose colour table is the current terminal's palette, so a pixel is a
// terminal colour index. It is stored in the project file as the bitmap's
// bytes and in the text file as hexadecimal lines (packed rows below 256
// colours, LZO-compressed chunks at 256 colours), printed, and sent through
// the symbol codec of the current terminal model.

#include <memory>
#include <string>

#include "model/core/DataLevel.h"
#include "model/core/EnumProperty.h"
#include "render/Dib.h"

class QPainter;
struct SymbolTextImport;

// Implemented by the symbol codecs: the symbol rules of a terminal
// generation that go beyond the property questions.
class SymbolCodecRules {
 public:
  virtual ~SymbolCodecRules() = default;
  // The longest symbol name (8; 7 on the QOV 90 models).
  virtual int GetMaxNameLength() const = 0;
  // Names compare without regard to case, and a terminal change converts
  // them (to upper case when MakesNamesUpperCase, else to lower case).
  virtual bool IsNameCaseInsensitive() const = 0;
  virtual bool MakesNamesUpperCase() const = 0;
  // The terminal's colour count minus one.
  virtual int GetMaxColorIndex() const = 0;
};

// The symbol codec's rules on the current terminal; null without a terminal
// model, without a symbol codec, or when the codec has no such rules.
SymbolCodecRules* GetSymbolCodecRules();
// Whether the current terminal keeps symbol names in upper case and compares
// them without case.
bool TerminalUsesUpperCaseSymbolNames();

// The symbol name: an OEM text whose largest length is the codec's.
class SymbolNameProperty : public StringProperty {
 public:
  using StringProperty::StringProperty;
  uint32_t GetMaxLength() const override;
  // Upper-cases an imported name when the terminal keeps names that way.
  bool ImportText(TextFileContext& ctx, int arrayIndex) override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<SymbolNameProperty>(*this); }
};

// The transparent colour: 0xFFFF for none; its largest value follows the
// symbol's colour depth.
class SymbolMaskColorProperty : public ColorProperty {
 public:
  SymbolMaskColorProperty(const PropertyDesc& desc, const EnumProperty* colorDepth)
      : ColorProperty(desc, kNone), colorDepth_(colorDepth) {}
  uint32_t GetMax() const override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<SymbolMaskColorProperty>(*this); }
  static constexpr uint32_t kNone = 0xFFFF;

 private:
  const EnumProperty* colorDepth_;
};

class DSymbol : public DataLevel<DSymbol, DBase> {
  JV_DECLARE_DATA_CLASS(DSymbol)

 public:
  // The colour-depth choices of NbrOfColors.
  static constexpr int32_t kColors2 = 1;
  static constexpr int32_t kColors16 = 2;
  static constexpr int32_t kColors256 = 3;
  // No terminal shows a symbol larger than its screen; a file's symbol
  // beyond this is refused before its picture is allocated, by either
  // project file's reading.
  static constexpr uint32_t kMaxImportedSide = 4096;
  // Why a file's symbol of these sides is refused; empty when it is not.
  std::string OversizeReason() const;
  // Where the picture came from (Source).
  enum SourceKind : int32_t { kSourceNone = 1, kSourceUnknown, kSourcePrommed, kSourceBitmapFile, kSourceClipBoard,
                              kSourceGraphBlock };

  DSymbol();
  DSymbol(const DSymbol& other);
  ~DSymbol() override;

  void Serialize(Archive& ar) override;
  DBase* CopyFrom(const DBase& other) override;
  bool IsSupported() const override;
  bool Validate(Property** failing) override;
  int GetTypeId() const override { return 12; }
  bool Compare(const DBase& other) override;
  bool ExportProperties(TextFileContext& ctx) override;
  bool ImportText(TextFileContext& ctx) override;
  bool ImportLine(TextFileContext& ctx) override;
  DBase* CreateSameType() const override { return new DSymbol; }
  std::string GetDisplayName() const override;
  bool RemoveUnsupported(bool apply) override;
  int32_t RecomputeSize() override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool KeepTogether(PrintContext& ctx, const PrintOptions& options) override;
  // Symbols draw nothing themselves; the objects that show them do.
  virtual void Draw(QPainter& painter, DBase* object) {}

  // ---- the bitmap ----
  const Dib* GetDIB() const { return dib_.get(); }
  // Makes the bitmap the symbol's (null: none): its colour table takes the
  // terminal palette, the sizes and the row stride follow it, and the
  // object's size becomes the codec's record size.
  void SetDIB(std::unique_ptr<Dib> dib);
  // A new 8-bit bitmap in the terminal palette, cleared; false when it
  // cannot be made.
  bool CreateBitmap(int width, int height);
  // Every byte of the pixel data becomes colour 1 (up to 2 colours) or 15.
  void ClearBitmap();
  // Takes a copy of a bitmap from elsewhere: cut to the terminal screen and
  // converted to 8 bits in the terminal palette (nearest colour). False (and
  // the old bitmap kept) when the conversion fails.
  bool SetBitmap(const Dib& source);
  // Loads a picture file: 1 taken, 0 failed, 2 a compressed bitmap (not
  // taken), kPictureCancelled when the user gave up at the colour question.
  // With ask the user chooses how colours are reduced.
  static constexpr int kPictureCancelled = -100;
  int LoadPictureFile(const std::string& path, bool ask);
  // Writes the bitmap as a bitmap file; false without a bitmap or when the
  // file cannot be written.
  bool SaveBitmapFile(const std::string& path) const;
  int GetPixel(int x, int y) const { return dib_ ? dib_->GetPixel(x, y) : -1; }
  bool SetPixel(int x, int y, int index) { return dib_ && dib_->SetPixel(x, y, index); }
  // MaskColor, or -1 for none or on a 2-colour terminal.
  int GetTransparentColor() const;
  // 2, 16 or 256 by NbrOfColors.
  int GetColorCount() const;
  void SetColorCount(int count);
  // Reduces the picture to 2 (value 1), 256 (value 3) or 16 colours (any
  // other value) of the terminal palette. The bitmap stays 8 bits per pixel,
  // as the files and the transfer keep it; its indexes are those of the
  // reduced palette. Without a bitmap only NbrOfColors changes.
  bool SetColorDepth(int value);
  uint32_t GetRowStride() const { return rowStride_; }
  DSymbol* Assign(const DSymbol& other);

  const std::string& GetName() const { return m_Name.Get(); }
  void SetName(const std::string& name) { m_Name.Set(name); }

  // The process-wide switch of size recomputation (on at start); the
  // project's text import turns it off around its terminal-change pass.
  static void SetSizeRecompute(bool on);
  static bool IsSizeRecompute();
  // The current terminal's colour count (2 without a terminal screen).
  static int TerminalColorCount();

  // During verify reporting only the name, the sizes and the mask colour are
  // compared.
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  SymbolNameProperty m_Name;
  EnumProperty m_Source;
  UIntProperty m_BlockNo;
  UIntProperty m_x;
  UIntProperty m_y;
  StringProperty m_Filename;
  UIntProperty m_xSize;
  UIntProperty m_ySize;
  StringProperty m_DateCreated;
  StringProperty m_Comment;
  SymbolMaskColorProperty m_MaskColor;  // reads NbrOfColors for its largest value
  StringProperty m_Category;
  EnumProperty m_NbrOfColors;

 private:
  friend struct SymbolTextImport;
  bool ExportBitmapLines(TextFileContext& ctx) const;
  // The text import's chunk state lives as long as the import of this
  // symbol's section.
  SymbolTextImport& Import();
  void SetSize(int32_t size);

  std::unique_ptr<Dib> dib_;
  uint32_t rowStride_ = 0;
  std::unique_ptr<SymbolTextImport> import_;
};

// How the colours of a loaded picture are reduced: the "Color conversion"
// question of the program ("Apply palette to image using:" error diffusion
// or nearest colour). The user interface installs it; without one pictures
// are reduced to the nearest colours.
enum class ColorConversionChoice { Cancel, ErrorDiffusion, NearestColor };
using ColorConversionAsker = ColorConversionChoice (*)();
void SetColorConversionAsker(ColorConversionAsker asker);
