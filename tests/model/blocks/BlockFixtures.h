#pragma once
// The fakes and sample classes the block tests share: a codec that answers
// the block and object rules as a test sets them, a terminal model with a
// 320 x 240 screen that hands those codecs out, a handful of graphic-object
// classes built on the class recipe (as the later class issues build theirs),
// and a fixture that installs all of it with a test PLC driver.

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/blocks/BlockRules.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/BlockTypes.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DKeyField.h"
#include "model/blocks/GrObjectClass.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/contents/ContentsTypes.h"
#include "model/contents/KeyContainer.h"
#include "model/core/CoreFixtures.h"
#include "model/core/TextFileContext.h"
#include "support/TestDriver.h"

namespace blocktest {

// A codec whose answers the test sets: property activity and checks by
// keyword (FakeCodec), defaults and the whole-object check by function, and
// the rules interfaces of this library.
class TestCodec : public coretest::FakeCodec,
                  public BlockRules,
                  public TextLengthRules,
                  public ObjectDrawRules,
                  public KeyFieldRules,
                  public TextObjectRules,
                  public TextBlockRules {
 public:
  using FakeCodec::FakeCodec;
  void SetDefaults(DBase& object) const override {
    if (defaults) defaults(object);
  }
  int ValidateObject(DBase& object, Property** failing) const override {
    return validate ? validate(object, failing) : 0;
  }
  // BlockRules
  uint32_t GetMaxNameLength() const override { return maxName; }
  int32_t GetMaxBlockSize() const override { return maxBlockSize; }
  bool SupportsStatusBit(int bit) const override { return unsupportedBits.count(bit) == 0; }
  // TextLengthRules
  uint32_t GetMaxTextLength(const Property& p) const override {
    auto it = maxText.find(p.GetKey());
    return it == maxText.end() ? 0 : it->second;
  }
  // TextBlockRules
  uint32_t GetMaxRowIndex(const DBlock&) const override { return maxRowIndex; }
  uint32_t GetMaxColumns(const DBlock&) const override { return maxColumns; }
  // ObjectDrawRules, KeyFieldRules
  void DrawObject(CTerminalCanvas&, DBase& object, int) const override { drawn.push_back(&object); }
  void DrawKeyField(CTerminalCanvas&, DKeyField&) const override { ++keyFieldDraws; }
  // TextObjectRules: 8 pixels per character, 8 high.
  int32_t GetTextWidth(const DGrDynText& o) const override { return 8 * o.GetCharCount(); }
  int32_t GetTextHeight(const DGrDynText&) const override { return 8; }
  void PlaceObject(DGrDynText& o, const DRect& r) const override {
    o.SetRowOrX(r.Left());
    o.SetColOrY(r.Top());
  }

  std::function<void(DBase&)> defaults;
  std::function<int(DBase&, Property**)> validate;
  uint32_t maxName = 0;
  int32_t maxBlockSize = 0;
  std::set<int> unsupportedBits;
  std::map<std::string, uint32_t> maxText;
  uint32_t maxRowIndex = 0;
  uint32_t maxColumns = 0;
  mutable std::vector<DBase*> drawn;
  mutable int keyFieldDraws = 0;
};

// A terminal with a 320 x 240 screen that hands out test codecs.
class TestTerminal : public coretest::FakeTerminal, public DynamicObjectLimit {
 public:
  explicit TestTerminal(int colors = 16, int width = 320, int height = 240) { SetScreen(colors, width, height); }
  void SetScreen(int colors, int width = 320, int height = 240) {
    screenInfo_ = std::make_unique<TerminalScreenInfo>(2, 40, 16, 1, width, height, colors);
  }
  void SetKeyRange(int first, int count) { keyRange_ = std::make_unique<NumberRange>(first, count); }
  void SetKeyFieldRange(int first, int count) { keyFieldRange_ = std::make_unique<NumberRange>(first, count); }

  // The codec of a type id, made on first use.
  TestCodec& Codec(int typeId) {
    auto& c = codecs[typeId];
    if (!c) c = std::make_unique<TestCodec>(*this);
    return static_cast<TestCodec&>(*c);
  }
  void Drop(int typeId) { codecs.erase(typeId); }

  RecordCodec* GetDBlockCodec() override { return headerRules.get(); }
  RecordCodec* GetSecurityLevelRules() override { return securityRules.get(); }
  RecordCodec* GetLineStyleRules() override { return lineStyleRules.get(); }
  bool GetBuiltInSymbol(int index, BuiltInSymbolEntry& entry) const override {
    if (index < 0 || index >= static_cast<int>(builtIn.size())) return false;
    entry.name = builtIn[static_cast<size_t>(index)].c_str();
    return true;
  }
  int GetMaxDynamicObjectsPerBlock() const override { return objectLimit; }
  bool IsFourthGeneration() const override { return fourthGeneration; }

  std::unique_ptr<TestCodec> headerRules = std::make_unique<TestCodec>(*this);
  std::unique_ptr<TestCodec> securityRules;
  std::unique_ptr<TestCodec> lineStyleRules = std::make_unique<TestCodec>(*this);
  std::vector<std::string> builtIn;
  int objectLimit = 0;
  bool fourthGeneration = false;
};

// ---- Sample classes built on the recipe ----

// A signal-driven field (type 26): free size, a signal that must be set, a
// frame, a text and a background colour.
class TestField : public GrObjectClass<TestField, DGrDynFreeSize> {
  JV_DECLARE_DATA_CLASS(TestField)
 public:
  static constexpr int kTypeId = 26;
  static constexpr uint32_t kNameId = 14680;
  static inline const PropertyDesc kSignal{.key = "Signal", .ownerType = kTypeId};
  static inline const PropertyDesc kFrame = blockprops::Frame(kTypeId);
  static inline const PropertyDesc kLabel{.key = "Label", .keywordKind = kKindText, .ownerType = kTypeId};
  static inline const PropertyDesc kBg = blockprops::BgColor(kTypeId);
  static inline const PropertyDesc kMan{.key = "Man", .keywordKind = kKindMan, .ownerType = kTypeId};

  TestField() { FinishConstruction(); }
  static bool OwnPropertyWalker(DBase* o, int i, PropertyWalkerEntry& e) {
    static constexpr WalkerRow rows[] = {
        Prop<TestField, &TestField::m_Signal>(), Prop<TestField, &TestField::m_Frame>(),
        Prop<TestField, &TestField::m_Label>(),  Prop<TestField, &TestField::m_BgColor>(),
        Prop<TestField, &TestField::m_Man>(),
    };
    return WalkRows(rows, o, i, e);
  }
  static std::span<const GrListItem> ListingItems() {
    static constexpr GrListItem items[] = {
        ListItem<TestField, &TestField::m_Signal>(GrListKind::Signal, 14681),
        ListItem<TestField, &TestField::m_Frame>(GrListKind::Frame, 14689),
        ListItem<TestField, &TestField::m_Label>(GrListKind::Property, 14682),
        ListItem<TestField, &TestField::m_Man>(GrListKind::YesNo, 14688),
    };
    return items;
  }
  IOProperty* GetMainSignal() { return &m_Signal; }
  void GetTableTexts(PrintContext&, GrTableTexts& t) override {
    t.signal = m_Signal.ToString();
    t.name = m_Label.ToString();
    t.parameters = m_Man.Get() ? grrecipe::ManText() : "";
  }
  bool GetBackgroundColor(Property& r) const override {
    r.Assign(m_BgColor);
    return true;
  }
  bool SetBackgroundColor(const Property& r) override {
    m_BgColor.Assign(r);
    return true;
  }

  IOProperty m_Signal{kSignal};
  EnumProperty m_Frame{kFrame, 0};
  CodecTextProperty m_Label{kLabel};
  ColorProperty m_BgColor{kBg, 0};
  BoolProperty m_Man{kMan};
};

// A static symbol (type 50): fixed size 16 x 16, a symbol name.
class TestSymbol : public GrObjectClass<TestSymbol, DGrDynFixSize> {
  JV_DECLARE_DATA_CLASS(TestSymbol)
 public:
  static constexpr int kTypeId = 50;
  static constexpr uint32_t kNameId = 14760;
  static inline const PropertyDesc kSymbol = blockprops::Symbol(kTypeId);
  TestSymbol() {
    m_xSize.Set(16);
    m_ySize.Set(16);
    FinishConstruction();
  }
  static bool OwnPropertyWalker(DBase* o, int i, PropertyWalkerEntry& e) {
    static constexpr WalkerRow rows[] = {Prop<TestSymbol, &TestSymbol::m_Symbol>()};
    return WalkRows(rows, o, i, e);
  }
  bool IsStatic() const override { return true; }
  StringProperty m_Symbol{kSymbol};
};

// A static text (type 51): its size follows the text (text-object rules).
class TestText : public GrObjectClass<TestText, DGrDynText> {
  JV_DECLARE_DATA_CLASS(TestText)
 public:
  static constexpr int kTypeId = 51;
  static constexpr uint32_t kNameId = 14640;
  static inline const PropertyDesc kText{.key = "Text", .keywordKind = kKindText, .ownerType = kTypeId};
  TestText() { FinishConstruction(); }
  static bool OwnPropertyWalker(DBase* o, int i, PropertyWalkerEntry& e) {
    static constexpr WalkerRow rows[] = {Prop<TestText, &TestText::m_Text>()};
    return WalkRows(rows, o, i, e);
  }
  bool IsStatic() const override { return true; }
  int32_t GetCharCount() const override {
    return m_Text.Get().empty() ? 1 : static_cast<int32_t>(m_Text.Get().size());
  }
  CodecTextProperty m_Text{kText};
};

// A line (type 44).
class TestLine : public GrObjectClass<TestLine, DGrPrimitive> {
  JV_DECLARE_DATA_CLASS(TestLine)
 public:
  static constexpr int kTypeId = 44;
  static constexpr uint32_t kNameId = 14900;
  TestLine() { FinishConstruction(); }
  static bool OwnPropertyWalker(DBase*, int, PropertyWalkerEntry&) { return false; }
  bool IsLine() const override { return true; }
};

// Every remove-unsupported call of a conversion class, in order.
std::vector<std::string>& ConversionLog();

// Key box (43) and touch key (52): on a terminal without their own codec
// each turns into the other in its owner, as the conversion classes do.
template <class Self, class Other, int TypeId>
class TestConvertible : public GrObjectClass<Self, DGrDynFreeSize> {
 public:
  static constexpr int kTypeId = TypeId;
  static constexpr uint32_t kNameId = TypeId == 43 ? 11152 : 15425;
  static inline const PropertyDesc kTag{.key = "Tag", .ownerType = TypeId};
  static bool OwnPropertyWalker(DBase* o, int i, PropertyWalkerEntry& e) {
    static constexpr WalkerRow rows[] = {Prop<Self, &Self::m_Tag>()};
    return WalkRows(rows, o, i, e);
  }
  bool RemoveUnsupported(bool remove) override {
    ConversionLog().push_back(std::to_string(TypeId) + ":" + m_Tag.Get());
    if (!remove || this->IsSupported()) return false;
    auto other = std::make_unique<Other>();
    other->m_Tag.Set(m_Tag.Get() + "'");
    DRect r = this->GetRect();
    other->SetRowOrX(r.Left());
    other->SetColOrY(r.Top());
    this->ReplaceInOwner(std::move(other));  // deletes this object
    return true;
  }
  StringProperty m_Tag{kTag};
};

class TestTouchKey;
class TestKeyBox : public TestConvertible<TestKeyBox, TestTouchKey, 43> {
  JV_DECLARE_DATA_CLASS(TestKeyBox)
 public:
  TestKeyBox() { FinishConstruction(); }
};
class TestTouchKey : public TestConvertible<TestTouchKey, TestKeyBox, 52> {
  JV_DECLARE_DATA_CLASS(TestTouchKey)
 public:
  TestTouchKey() { FinishConstruction(); }
};

// Registers the sample classes.
void RegisterSampleTypes();

// A project object: the default attributes of new objects.
class TestProject : public DataLevel<TestProject, DBase> {
 public:
  static inline const PropertyDesc kFont{.key = "Font"};
  static inline const PropertyDesc kPattern{.key = "Pattern", .choices = &props::kPatternChoices};
  static inline const PropertyDesc kLineWidth{.key = "LineWidth"};
  int GetTypeId() const override { return 11; }
  static bool OwnPropertyWalker(DBase* o, int i, PropertyWalkerEntry& e) {
    static constexpr WalkerRow rows[] = {
        Prop<TestProject, &TestProject::m_Font>(),
        Prop<TestProject, &TestProject::m_Pattern>(),
        Prop<TestProject, &TestProject::m_LineWidth>(),
    };
    return WalkRows(rows, o, i, e);
  }
  FontProperty m_Font{kFont, "Standard", "8x16"};
  EnumProperty m_Pattern{kPattern, 2};
  UIntProperty m_LineWidth{kLineWidth, 3};
};

// Makes the project the current project object (null: the project access's
// project again).
void InstallTestProject(TestProject* project);

// Installs the clock, the context with the test terminal and driver, the
// prompt, the registrations and the codecs of the block and sample classes.
class BlockTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The object through the archive and back (a fresh object of its class).
  template <class T>
  std::unique_ptr<T> ArchiveRoundTrip(T& object) {
    Archive out;
    out.WriteObject(&object);
    Archive in(out.GetData(), "test");
    return std::unique_ptr<T>(in.ReadObjectAs<T>());
  }
  // The text-file section of an object.
  std::string ExportText(DBase& object);
  // A new object of the section's type read from the text.
  std::unique_ptr<DBase> ImportText(const std::string& text);

  ManualClock clock;
  TestTerminal terminal;
  FixedContext context;
  coretest::RecordingPrompt prompt;
  std::unique_ptr<DPLCDriver> driver;
};

// The lines a listing prints, as pdftotext reads them back from a PDF.
std::vector<std::string> ListingLines(const std::function<bool(PrintContext&, PrintExtent&, const PrintOptions&)>& body,
                                      bool compact);

}  // namespace blocktest
