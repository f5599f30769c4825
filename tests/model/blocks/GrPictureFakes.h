#pragma once
// What the tests of the shapes, symbols, digital objects, texts, keys and
// terminal panels share beyond the class test: a project that carries its
// program version, symbol pictures of chosen sizes, and fake codecs that
// answer the symbol-name and key-box questions.

#include <map>
#include <memory>
#include <string>

#include "GrClassTest.h"
#include "model/blocks/graphic/Keys.h"
#include "model/blocks/graphic/Symbols.h"
#include "model/blocks/graphic/TerminalPanels.h"
#include "model/blocks/graphic/TextFields.h"
#include "render/Dib.h"

namespace grclass {

// A project object that holds the version of the program that wrote it,
// besides the default attributes of new objects.
class VersionedProject : public DataLevel<VersionedProject, blocktest::TestProject> {
 public:
  static inline const PropertyDesc kProductVersion{.key = "ProductVersion"};
  static bool OwnPropertyWalker(DBase* o, int i, PropertyWalkerEntry& e) {
    static constexpr WalkerRow rows[] = {Prop<VersionedProject, &VersionedProject::m_ProductVersion>()};
    return WalkRows(rows, o, i, e);
  }
  StringProperty m_ProductVersion{kProductVersion};
};

// Symbol pictures by name, installed as the symbol finder while a test
// holds an instance.
class SymbolPictures {
 public:
  SymbolPictures() { SetSymbolPictureFinder(&Find); }
  ~SymbolPictures() {
    SetSymbolPictureFinder(nullptr);
    All().clear();
  }
  void Add(const std::string& name, int width, int height) { All()[name] = Dib::Create(width, height, 8); }

 private:
  static std::map<std::string, std::unique_ptr<Dib>>& All() {
    static std::map<std::string, std::unique_ptr<Dib>> pictures;
    return pictures;
  }
  static const Dib* Find(std::string_view name, int& transparent) {
    transparent = -1;
    auto it = All().find(std::string(name));
    return it == All().end() ? nullptr : it->second.get();
  }
};

// A symbol codec that keeps names in upper case, or keeps their case and
// gives names of built-in symbols upper or lower case.
class SymbolNameCodec : public blocktest::TestCodec, public SymbolNameRules {
 public:
  SymbolNameCodec(TerminalModel& owner, bool upper, bool builtInUpper)
      : TestCodec(owner), upper_(upper), builtInUpper_(builtInUpper) {}
  bool SymbolNamesUpperCase() const override { return upper_; }
  bool BuiltInSymbolNamesUpperCase() const override { return builtInUpper_; }

 private:
  bool upper_;
  bool builtInUpper_;
};

// A key-box codec: fields 25 pixels high, at most four of them.
class KeyBoxCodec : public GrFakeCodec, public KeyBoxRules {
 public:
  using GrFakeCodec::GrFakeCodec;
  int32_t GetKeyHeight() const override { return keyHeight; }
  uint32_t GetMaxPositions() const override { return maxPositions; }
  int32_t keyHeight = 25;
  uint32_t maxPositions = 4;
};

// The size of a window of character cells, 8 pixels each, placed on the
// screen with that size.
template <class Rules>
class CellWindowCodec : public GrFakeCodec, public Rules {
 public:
  using GrFakeCodec::GrFakeCodec;
  void SetRect(DGrObject& object, const DRect& rect, BaseSetting base) const override {
    GrFakeCodec::SetRect(object, rect, base);
    object.SetRowOrX(KeepOnScreen(object.GetRowOrX(), object.GetWidth(), CurrentScreenWidth()));
    object.SetColOrY(KeepOnScreen(object.GetColOrY(), object.GetHeight(), CurrentScreenHeight()));
  }
};

// A numeric-table codec: a cell per position, a row 8 high.
class TableCodec : public CellWindowCodec<NumericTableRules> {
 public:
  using CellWindowCodec::CellWindowCodec;
  int32_t GetTableWidth(const DGrObject& o) const override {
    auto& t = static_cast<const DGrNumericTable&>(o);
    return 8 * t.GetCharCount() * static_cast<int32_t>(t.m_Columns.Get());
  }
  int32_t GetTableHeight(const DGrObject& o) const override {
    return 8 * static_cast<int32_t>(static_cast<const DGrNumericTable&>(o).m_Rows.Get());
  }
  bool SupportsStartIODatatype(int32_t datatype) const override { return datatype != 16; }
};

// A command-prompt codec: a cell per column and row; Rows and Columns
// checked as the codecs check them.
class PromptCodec : public CellWindowCodec<TextWindowRules> {
 public:
  using CellWindowCodec::CellWindowCodec;
  int32_t GetWindowWidth(const DGrObject& o) const override {
    return 8 * static_cast<int32_t>(static_cast<const DGrTCPIPCmdPrompt&>(o).m_Columns.Get());
  }
  int32_t GetWindowHeight(const DGrObject& o) const override {
    return 8 * static_cast<int32_t>(static_cast<const DGrTCPIPCmdPrompt&>(o).m_Rows.Get());
  }
  int CheckPropertyValue(const Property& p) const override {
    std::string key = p.GetKey();
    if (key == "Rows" || key == "Columns")
      return DGrTCPIPCmdPrompt::CheckCount(static_cast<const UIntProperty&>(p).Get());
    return GrFakeCodec::CheckPropertyValue(p);
  }
};

}  // namespace grclass
