#pragma once
// The objects that show bitmap symbols by name: the static symbol, the
// digital symbol (one of two by a digital signal), the multisymbol (one of
// eight by an analog signal, movable by two more) and the OBC object (one of
// two by a signal, with a command signal, a mask and two command codes).
// Their size is the size of their symbols; a name refers to a symbol built
// into the terminal or to one of the project's symbols.

#include <string>
#include <string_view>
#include <vector>

#include "model/blocks/GrObjectClass.h"
#include "model/blocks/graphic/GraphicKeys.h"
#include "terminal/setup/SetupProperties.h"

class Dib;

// ---- Symbol pictures by name ----

// The picture of a symbol name: the terminal's built-in symbol of that name,
// else the project's symbol of that name; null when neither exists. The
// colour that is not drawn comes back in `transparent` (-1 for none).
const Dib* FindSymbolPicture(std::string_view name, int& transparent);
// The editor canvas keeps the terminal's built-in pictures loaded and answers
// from them (tests answer from their own); null brings back the lookup above.
using SymbolPictureFinder = const Dib* (*)(std::string_view name, int& transparent);
void SetSymbolPictureFinder(SymbolPictureFinder finder);
// The size of a symbol name's picture; 1 x 1 for a name without one.
void GetSymbolSizeByName(std::string_view name, int32_t& width, int32_t& height);
// Draws a symbol's picture with its top-left corner at (x, y); nothing for a
// name without one.
void DrawSymbolByName(CTerminalCanvas& canvas, std::string_view name, int32_t x, int32_t y);

// ---- The shared rules of the four classes ----

// The symbol-name properties of an object and what they share: the size of
// their pictures, the case the terminal keeps names in.
class GrSymbolNames {
 public:
  // Each symbol name of the object in upper case when the terminal's symbol
  // codec keeps names that way.
  static void ApplyImportCase(const std::vector<StringProperty*>& names);
  // The terminal-change rule of one name: upper case where the terminal
  // wants it, else the case of a built-in symbol the name matches.
  static void ApplyTerminalCase(StringProperty& name);
  // The largest width and height over the names; 1 x 1 with none.
  static void LargestSize(const std::vector<StringProperty*>& names, int32_t& width, int32_t& height);
};

// What the four share: the size from their symbols, drawing one of them,
// the import and terminal-change case rules over all their names.
template <class Derived>
class GrSymbolObject : public GrObjectClass<Derived, DGrDynFixSize> {
  using Recipe = GrObjectClass<Derived, DGrDynFixSize>;

 public:
  int32_t GetWidth() const override {
    int32_t w, h;
    Size(w, h);
    return w;
  }
  int32_t GetHeight() const override {
    int32_t w, h;
    Size(w, h);
    return h;
  }
  void DrawObject(CTerminalCanvas& canvas, int) override {
    const StringProperty* shown = static_cast<Derived*>(this)->ShownSymbol();
    if (shown && !shown->IsEmpty()) DrawSymbolByName(canvas, shown->Get(), this->GetRowOrX(), this->GetColOrY());
  }
  bool ImportLine(TextFileContext& ctx) override {
    if (!Recipe::ImportLine(ctx)) return false;
    GrSymbolNames::ApplyImportCase(Names());
    return true;
  }
  bool RemoveUnsupported(bool remove) override {
    if (remove)
      for (StringProperty* name : Names()) GrSymbolNames::ApplyTerminalCase(*name);
    return Recipe::RemoveUnsupported(remove);
  }

 protected:
  std::vector<StringProperty*> Names() { return static_cast<Derived*>(this)->SymbolNames(); }
  void Size(int32_t& w, int32_t& h) const {
    GrSymbolNames::LargestSize(const_cast<Derived*>(static_cast<const Derived*>(this))->SymbolNames(), w, h);
  }
};

class DGrStaticSymbol : public GrSymbolObject<DGrStaticSymbol> {
  JV_DECLARE_DATA_CLASS(DGrStaticSymbol)

 public:
  static constexpr int kTypeId = 50;
  static constexpr uint32_t kNameId = 14760;
  using Keys = GraphicKeys<kTypeId>;

  DGrStaticSymbol() { FinishConstruction(); }
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const GrListItem> ListingItems();
  void GetTableTexts(PrintContext& ctx, GrTableTexts& texts) override;
  bool IsStatic() const override { return true; }
  // Symbols named "KEYFLD" (and "ONEKEY" where the terminal has key boxes)
  // stood for key boxes in older projects: such a symbol in a block or a
  // group becomes a key box at its place. Other names take the terminal's
  // case.
  bool RemoveUnsupported(bool remove) override;

  std::vector<StringProperty*> SymbolNames() { return {&m_Symbol}; }
  const StringProperty* ShownSymbol() const { return &m_Symbol; }

  StringProperty m_Symbol{Keys::kSymbol};
};

// The digital symbol and the OBC object show their off-symbol, or the
// on-symbol when the off-symbol has no name.
template <class Derived, int TypeId>
class GrTwoStateSymbol : public GrSymbolObject<Derived> {
 public:
  using Keys = GraphicKeys<TypeId>;

  IOProperty* GetMainSignal() { return &m_IO; }
  std::vector<StringProperty*> SymbolNames() { return {&m_SymbolOff, &m_SymbolOn}; }
  const StringProperty* ShownSymbol() const { return m_SymbolOff.IsEmpty() ? &m_SymbolOn : &m_SymbolOff; }
  // Signal IO; name "0[off] 1[on]" and "MAN" when manoeuvrable.
  void GetTableTexts(PrintContext& ctx, GrTableTexts& texts) override {
    texts.signal = grrecipe::SignalText(*this, ctx, m_IO);
    texts.name = DBase::FormatTwoValues(m_SymbolOff.Get(), m_SymbolOn.Get()) + " " +
                 (static_cast<Derived*>(this)->m_Man.Get() ? grrecipe::ManText() : std::string());
  }

  IOProperty m_IO{Keys::kIO};
  SymbolStateProperty m_SymbolOff{Keys::kSymbolOff};
  SymbolStateProperty m_SymbolOn{Keys::kSymbolOn};
  UIntProperty m_SecurityLevel{blockprops::kSecurityLevel};
};

class DGrDigSymbol : public GrTwoStateSymbol<DGrDigSymbol, 36> {
  JV_DECLARE_DATA_CLASS(DGrDigSymbol)

 public:
  static constexpr int kTypeId = 36;
  static constexpr uint32_t kNameId = 14780;

  DGrDigSymbol() { FinishConstruction(); }
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const GrListItem> ListingItems();

  BoolProperty m_Man{GraphicKeys<kTypeId>::kMan};
};

class DGrOPC : public GrTwoStateSymbol<DGrOPC, 48> {
  JV_DECLARE_DATA_CLASS(DGrOPC)

 public:
  static constexpr int kTypeId = 48;
  static constexpr uint32_t kNameId = 14624;
  static const PropertyDesc kMask, kMan, kCommandIO, kCodeOff, kCodeOn;

  DGrOPC() { FinishConstruction(); }
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const GrListItem> ListingItems();

  // Four hexadecimal digits; the dialog and the records read and write it
  // as a number (GetHexValue, SetHexValue).
  AlwaysActive<StringProperty> m_Mask{kMask, "0000"};
  BoolProperty m_Man{kMan};
  IOProperty m_CommandIO{kCommandIO};
  UIntProperty m_CodeOff{kCodeOff};
  UIntProperty m_CodeOn{kCodeOn};
};

class DGrMultiSymbol : public GrSymbolObject<DGrMultiSymbol> {
  JV_DECLARE_DATA_CLASS(DGrMultiSymbol)

 public:
  static constexpr int kTypeId = 46;
  static constexpr uint32_t kNameId = 14800;
  static constexpr int kSymbols = 8;
  using Keys = GraphicKeys<kTypeId>;
  static const PropertyDesc kIOMove, kIOMoveY;

  DGrMultiSymbol() { FinishConstruction(); }
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  IOProperty* GetMainSignal() { return &m_IO; }
  // The move signal and each named symbol get lines of their own.
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  void GetTableTexts(PrintContext& ctx, GrTableTexts& texts) override;

  std::vector<StringProperty*> SymbolNames();
  // The first symbol with a name.
  const StringProperty* ShownSymbol() const;

  RegisterIOProperty m_IO{Keys::kIO};
  RegisterIOProperty m_IOMove{kIOMove};
  RegisterIOProperty m_IOMoveY{kIOMoveY};
  StringProperty m_Symbol[kSymbols]{StringProperty(Keys::kSymbol), StringProperty(Keys::kSymbol),
                                    StringProperty(Keys::kSymbol), StringProperty(Keys::kSymbol),
                                    StringProperty(Keys::kSymbol), StringProperty(Keys::kSymbol),
                                    StringProperty(Keys::kSymbol), StringProperty(Keys::kSymbol)};
};
