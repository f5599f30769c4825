#pragma once
// The blocks and the project contents working together: the block tests'
// terminal, codecs and sample objects (tests/model/blocks), a project that
// hands out its members through the project access (tests/model/contents)
// and carries the default attributes of new objects, and two more symbol
// objects (off/on symbols, a symbol array) that only the generic symbol
// search knows about.

#include <memory>
#include <set>
#include <string>

#include "model/blocks/BlockFixtures.h"
#include "model/blocks/SharedProperties.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ContentsFixtures.h"
#include "model/contents/ListPartServices.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"

namespace integration {

// A codec that also answers the symbol rules of a terminal that keeps symbol
// names in upper case.
class SymbolRulesCodec : public coretest::FakeCodec, public SymbolCodecRules {
 public:
  using FakeCodec::FakeCodec;
  int GetMaxNameLength() const override { return 8; }
  bool IsNameCaseInsensitive() const override { return upperCase; }
  bool MakesNamesUpperCase() const override { return upperCase; }
  int GetMaxColorIndex() const override { return 15; }
  bool upperCase = true;
};

// A terminal of a family of its own that may show system blocks as graphic
// blocks.
class PanelTerminal : public blocktest::TestTerminal {
 public:
  std::string GetFamilyName() const override { return family; }
  bool IsGraphicSystemBlock(int n) const override { return graphicSystem.count(n) != 0; }
  std::string family = "TEST";
  std::set<int> graphicSystem;
};

// The codecs every terminal of these tests has: the block classes, keys,
// key field, the text rules, the symbols and the sample objects.
void GiveObjectCodecs(blocktest::TestTerminal& terminal);
SymbolRulesCodec& SymbolRules(blocktest::TestTerminal& terminal);

// Off and on symbols (type 36): each is also a symbol by its role tag.
class TestDigSymbol : public GrObjectClass<TestDigSymbol, DGrDynFixSize> {
  JV_DECLARE_DATA_CLASS(TestDigSymbol)
 public:
  static constexpr int kTypeId = 36;
  static constexpr uint32_t kNameId = 14740;
  static inline const PropertyDesc kOff = blockprops::SymbolOff(kTypeId);
  static inline const PropertyDesc kOn = blockprops::SymbolOn(kTypeId);
  TestDigSymbol() {
    m_xSize.Set(16);
    m_ySize.Set(16);
    FinishConstruction();
  }
  static bool OwnPropertyWalker(DBase* o, int i, PropertyWalkerEntry& e) {
    static constexpr WalkerRow rows[] = {Prop<TestDigSymbol, &TestDigSymbol::m_Off>(),
                                         Prop<TestDigSymbol, &TestDigSymbol::m_On>()};
    return WalkRows(rows, o, i, e);
  }
  SymbolStateProperty m_Off{kOff};
  SymbolStateProperty m_On{kOn};
};

// Eight symbols in one array member (type 46).
class TestMultiSymbol : public GrObjectClass<TestMultiSymbol, DGrDynFixSize> {
  JV_DECLARE_DATA_CLASS(TestMultiSymbol)
 public:
  static constexpr int kTypeId = 46;
  static constexpr uint32_t kNameId = 14750;
  static inline const PropertyDesc kSymbol = blockprops::Symbol(kTypeId);
  TestMultiSymbol() {
    m_xSize.Set(16);
    m_ySize.Set(16);
    FinishConstruction();
  }
  static bool OwnPropertyWalker(DBase* o, int i, PropertyWalkerEntry& e) {
    static constexpr WalkerRow rows[] = {PropArray<TestMultiSymbol, &TestMultiSymbol::m_Symbols, 8>()};
    return WalkRows(rows, o, i, e);
  }
  StringProperty m_Symbols[8] = {StringProperty(kSymbol), StringProperty(kSymbol), StringProperty(kSymbol),
                                 StringProperty(kSymbol), StringProperty(kSymbol), StringProperty(kSymbol),
                                 StringProperty(kSymbol), StringProperty(kSymbol)};
};

// A project with its members as children and the default attributes of new
// graphic objects.
class PanelProject : public DataLevel<PanelProject, contentstest::FakeProject> {
 public:
  static inline const PropertyDesc kFont{.key = "Font"};
  static inline const PropertyDesc kPattern{.key = "Pattern", .choices = &props::kPatternChoices};
  static inline const PropertyDesc kLineWidth{.key = "LineWidth"};
  static inline const PropertyDesc kDefaultBg{.key = "DefaultObjectBgColor"};
  static inline const PropertyDesc kDefaultFg{.key = "DefaultObjectFgColor"};
  static bool OwnPropertyWalker(DBase* o, int i, PropertyWalkerEntry& e) {
    static constexpr WalkerRow rows[] = {
        Prop<PanelProject, &PanelProject::m_Font>(),      Prop<PanelProject, &PanelProject::m_Pattern>(),
        Prop<PanelProject, &PanelProject::m_LineWidth>(), Prop<PanelProject, &PanelProject::m_DefaultBg>(),
        Prop<PanelProject, &PanelProject::m_DefaultFg>(),
    };
    return WalkRows(rows, o, i, e);
  }
  FontProperty m_Font{kFont, "Standard", "8x16"};
  EnumProperty m_Pattern{kPattern, 2};
  UIntProperty m_LineWidth{kLineWidth, 3};
  ColorProperty m_DefaultBg{kDefaultBg, 0};
  ColorProperty m_DefaultFg{kDefaultFg, 15};
};

// The block tests' fixture with the project current: its block list (with
// the terminal's system blocks) and its symbols, a counter of the active
// document's modifications, and the two sample symbol classes registered.
class IntegrationTest : public blocktest::BlockTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A field of 20 x 10 pixels at a place, with a signal.
  static blocktest::TestField* Field(int x, int y, const char* signal = "");
  static blocktest::TestSymbol* Symbol(int x, int y, const char* name);

  PanelProject project;
  DBlockContainer* blocks = nullptr;
  DSymbolContainer* symbols = nullptr;
  static inline int modified = 0;
};

}  // namespace integration
