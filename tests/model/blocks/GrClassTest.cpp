// The class test of the graphic-object classes: every check below runs for
// every row of every registered row table.

#include "GrClassTest.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "print/PrintContext.h"
#include "model/core/ObjectTypeTable.h"

namespace grclass {

// Stores only the span, so the array of rows has to live as long as the tests run. Constructing a
// RowTable is all a file needs to do to add its classes.
RowTable::RowTable(std::span<const GrClassRow> rows) { All().push_back(rows); }

// The list is a static inside the function, so it is created on first use. That makes it usable
// from constructors of global objects in other files, whose order of initialisation is not fixed.
std::vector<std::span<const GrClassRow>>& RowTable::All() {
  static std::vector<std::span<const GrClassRow>> tables;
  return tables;
}

// The keyword becomes part of the test's name. GoogleTest demands unique names made of letters,
// digits and underscores, so two rows with the same keyword in one instantiation would clash.
std::string RowName(const ::testing::TestParamInfo<GrClassRow>& info) { return info.param.keyword; }

// Array elements are addressed by key, underscore and index: element 2 of a property "Color" is
// "Color_2". A negative index marks a plain property. The callback returns false on the first
// match, which ends the walk. The result is null for an unknown key and otherwise points into the
// object, so it is valid only as long as the object.
Property* FindByKey(DBase& object, const std::string& key) {
  Property* found = nullptr;
  ForEachWalkerEntry(object, [&](PropertyWalkerEntry& e) {
    std::string name = e.property->GetKey();
    if (e.arrayIndex >= 0) name += "_" + std::to_string(e.arrayIndex);
    if (name == key) found = e.property;
    return found == nullptr;
  });
  return found;
}

// Sets the values in the order given and stops at the first unknown key; values set before that
// stay in the object. An empty list succeeds.
bool SetValues(DBase& object, const std::vector<KeyValue>& values) {
  for (const KeyValue& v : values) {
    Property* p = FindByKey(object, v.key);
    if (!p) return false;
    p->FromString(v.value);
  }
  return true;
}

namespace {

// Text-object rules that size a text 8 pixels per character and 8 high and
// keep it on the screen, as the terminals' rules do.
class PlacingTextRules : public blocktest::TestCodec {
 public:
  using TestCodec::TestCodec;
  // Only the left top corner of the rectangle is used; the size comes from the text itself. Each
  // direction is fitted on its own, so a text pushed back from the right edge keeps its y.
  void PlaceObject(DGrDynText& o, const DRect& r) const override {
    o.SetRowOrX(KeepOnScreen(r.Left(), GetTextWidth(o), CurrentScreenWidth()));
    o.SetColOrY(KeepOnScreen(r.Top(), GetTextHeight(o), CurrentScreenHeight()));
  }
};

// The own properties of an object (walker level 0) by key and their texts.
std::map<std::string, std::string> OwnValues(DBase& object) {
  // The map serves as a snapshot: it holds texts, not pointers, so it can be compared after the
  // object has changed. Array keys are built as in FindByKey.
  std::map<std::string, std::string> values;
  PropertyWalker walker = object.GetPropertyWalker(0);
  PropertyWalkerEntry e;
  for (int i = 0; walker; ++i) {
    // The entry is reused, so it is reset before each call; otherwise a property or index from the
    // previous step could remain in it. The walker ends the loop by returning false, and a step
    // without a property is skipped, not taken as the end.
    e.Init();
    if (!walker(&object, i, e)) break;
    if (!e.property) continue;
    std::string key = e.property->GetKey();
    if (e.arrayIndex >= 0) key += "_" + std::to_string(e.arrayIndex);
    values[key] = e.property->ToString();
  }
  return values;
}

// True for the key itself and for its array elements: "Color" covers "Color" and "Color_3", but
// not "Colors", because the underscore is part of the comparison.
bool KeyOf(const std::string& elementKey, const char* key) {
  std::string k = key;
  return elementKey == k || elementKey.rfind(k + "_", 0) == 0;
}

// Returns the messages without the object texts, so a test can check how a message begins. Without
// a verify log the result is empty.
std::vector<std::string> VerifyMessages() {
  std::vector<std::string> messages;
  VerifyLog* log = GetVerifyLog();
  for (int i = 0; log && i < log->GetCount(); ++i) {
    std::string object, message;
    DBase* o = nullptr;
    log->GetAt(i, object, message, o);
    messages.push_back(message);
  }
  return messages;
}

}  // namespace

// The base fixture comes first because it prepares the terminal that the codecs refer to. Type 38
// gets rules that really place a text, which a plain test codec would not do in this way.
void GrClassFixture::SetUp() {
  BlockTest::SetUp();
  RegisterModelBlocksTypes();
  InstallCodec(38, std::make_unique<PlacingTextRules>(terminal));
  terminal.Codec(22);
  terminal.securityRules = std::make_unique<blocktest::TestCodec>(terminal);
}

// Takes ownership and replaces a codec already stored under the id, so a row can override what the
// fixture installed.
void GrClassFixture::InstallCodec(int typeId, std::unique_ptr<blocktest::TestCodec> codec) {
  terminal.codecs[typeId] = std::move(codec);
}

// Prints only the object's body, without a surrounding block. The table flag chooses the print
// options and also whether the column stops are set, since the table form needs them to place its
// cells.
std::vector<std::string> GrClassFixture::Listing(DBase& object, bool table) {
  std::vector<std::string> lines = blocktest::ListingLines(
      [&](PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
        if (!table) return object.PrintBody(ctx, extent, options);
        const int32_t widths[] = {23, 12, 20, 15, 35, 9, 12, 1, 1, 1, 5};
        // The second argument is the number of widths and must change together with the array
        // above.
        TabStopArray columns(widths, 11);
        ctx.SetColumns(columns);
        bool ok = object.PrintBody(ctx, extent, options);
        // The column array is local to this function, so the context must let go of it before
        // returning. That is why the result is kept in a variable first.
        ctx.SetTabStops(nullptr);
        return ok;
      },
      table);
  // The PDF's fonts set "ff", "fi" and "fl" as ligatures.
  static const std::pair<const char*, const char*> ligatures[] = {
      {"\xEF\xAC\x80", "ff"}, {"\xEF\xAC\x81", "fi"}, {"\xEF\xAC\x82", "fl"},
      {"\xEF\xAC\x83", "ffi"}, {"\xEF\xAC\x84", "ffl"}};
  for (std::string& line : lines) {
    for (const auto& [ligature, letters] : ligatures) {
      // Each ligature is three bytes in UTF-8, hence the 3. The replacement contains no ligature,
      // so the loop ends, and expected texts can be written in plain letters.
      for (size_t at; (at = line.find(ligature)) != std::string::npos;) line.replace(at, 3, letters);
    }
  }
  return lines;
}

::testing::AssertionResult GrClassFixture::HoldsInOrder(const std::vector<std::string>& lines,
                                                        const std::vector<std::string>& texts) {
  // Each text is sought from the line after the previous match. Lines in between are allowed, but
  // two texts on the same line are not: the second would be looked for further down and fail. An
  // empty list of texts always holds.
  size_t next = 0;
  for (const std::string& text : texts) {
    while (next < lines.size() && lines[next].find(text) == std::string::npos) ++next;
    if (next == lines.size()) {
      std::string all;
      for (const auto& l : lines) all += "\n  " + l;
      return ::testing::AssertionFailure() << "\"" << text << "\" not found in order in:" << all;
    }
    ++next;
  }
  return ::testing::AssertionSuccess();
}

// The row's codec is installed after the fixture's, so it wins when both use the same type id. A
// row without makeCodec describes a class that is expected to work with no codec at all.
void GrClassTest::SetUp() {
  GrClassFixture::SetUp();
  const GrClassRow& row = GetParam();
  if (row.makeCodec) InstallCodec(row.typeId, row.makeCodec(terminal));
}

// Gives null when the type has no factory, so each test asserts on the result before using it. A
// wrong key in the row only records a failure here; the object is still returned with the values
// set up to that point.
std::unique_ptr<DBase> GrClassTest::MakeFilled() {
  std::unique_ptr<DBase> object(TypeTableFindFactory(GetParam().typeId));
  if (object) {
    EXPECT_TRUE(SetValues(*object, GetParam().values)) << "a key of the row is not the class's";
  }
  return object;
}

// ------------------------------------------------------------ the checks

TEST_P(GrClassTest, IsMadeByItsTypeIdAndByItsKeyword) {
  const GrClassRow& row = GetParam();
  // The type table is asked in both directions, from keyword to id and from id to object, and the
  // class name is then compared with the row. A factory registered under the wrong id would show
  // up there.
  EXPECT_EQ(TypeTableFindTypeId(row.keyword), row.typeId);
  ASSERT_TRUE(TypeTableHasFactory(row.typeId));
  std::unique_ptr<DBase> object(TypeTableFindFactory(row.typeId));
  ASSERT_TRUE(object);
  EXPECT_EQ(object->GetTypeId(), row.typeId);
  EXPECT_STREQ(object->GetClassInfo()->name, row.className);
  EXPECT_STREQ(object->GetKeyword(), row.keyword);
  EXPECT_TRUE(object->IsSupported());

  // The heading alone is enough to create the object; it has to import with nothing but default
  // values.
  auto imported = ImportText(std::string("[") + row.keyword + "]\n");
  ASSERT_TRUE(imported);
  EXPECT_STREQ(imported->GetClassInfo()->name, row.className);
  std::unique_ptr<DBase> same(object->CreateSameType());
  EXPECT_STREQ(same->GetClassInfo()->name, row.className);
}

TEST_P(GrClassTest, RoundTripsThroughTheArchiveAndTheTextFile) {
  auto object = MakeFilled();
  ASSERT_TRUE(object);
  // Compare is backed up by comparing every value of the row as text, so a property that Compare
  // does not look at still cannot get lost unnoticed. The assertion inside leaves only this
  // function, not the whole test.
  auto check = [&](DBase& back, const char* how) {
    EXPECT_STREQ(back.GetClassInfo()->name, GetParam().className) << how;
    EXPECT_TRUE(back.Compare(*object)) << how;
    for (const KeyValue& v : GetParam().values) {
      Property* expected = FindByKey(*object, v.key);
      Property* got = FindByKey(back, v.key);
      ASSERT_TRUE(got) << how << " " << v.key;
      EXPECT_EQ(got->ToString(), expected->ToString()) << how << " " << v.key;
    }
  };
  auto archived = ArchiveRoundTrip(*object);
  ASSERT_TRUE(archived);
  check(*archived, "archive");
  auto imported = ImportText(ExportText(*object));
  ASSERT_TRUE(imported);
  check(*imported, "text file");
}

TEST_P(GrClassTest, CopiesAndComparesUnequalOnOneChangedProperty) {
  auto object = MakeFilled();
  ASSERT_TRUE(object);
  std::unique_ptr<DBase> copy(object->CreateSameType());
  copy->CopyFrom(*object);
  EXPECT_TRUE(copy->Compare(*object));
  EXPECT_TRUE(object->Compare(*copy));

  StartVerifyLog();
  SetVerifyReporting(true);
  const KeyValue& changed = GetParam().changed;
  Property* p = FindByKey(*copy, changed.key);
  ASSERT_TRUE(p) << changed.key;
  std::string before = p->ToString();
  p->FromString(changed.value);
  // The changed value is compared after it went through FromString, because a property may turn
  // different input into the same value. Without a real difference the next check would say
  // nothing about Compare.
  ASSERT_NE(p->ToString(), before) << "the changed value must differ";
  EXPECT_FALSE(object->Compare(*copy));
  bool named = false;
  // A message about a property begins with its key, a colon and a bracket, as in "Label:[a] !=
  // [c]".
  for (const std::string& m : VerifyMessages()) named = named || m.rfind(std::string(p->GetKey()) + ":[", 0) == 0;
  EXPECT_TRUE(named) << "the verify log names " << p->GetKey();
}

TEST_P(GrClassTest, NeverComparesItsPropertiesWithAnotherClass) {
  auto object = MakeFilled();
  ASSERT_TRUE(object);
  // The partner is type 41, or 42 when the row itself is 41, so the two classes always differ.
  std::unique_ptr<DBase> other(TypeTableFindFactory(GetParam().typeId == 41 ? 42 : 41));
  ASSERT_TRUE(other);
  StartVerifyLog();
  SetVerifyReporting(true);
  EXPECT_FALSE(object->Compare(*other));
  std::map<std::string, std::string> own = OwnValues(*object);
  for (const std::string& m : VerifyMessages()) {
    // Objects of different classes must be told apart before any property is read. A message that
    // starts with one of the object's own keys would show that the comparison went on into the
    // properties.
    for (const auto& [key, value] : own) EXPECT_NE(m.rfind(key + ":[", 0), 0u) << m;
  }
}

TEST_P(GrClassTest, ValidatesThroughItsCodec) {
  const GrClassRow& row = GetParam();
  auto object = MakeFilled();
  ASSERT_TRUE(object);
  EXPECT_TRUE(object->Validate(nullptr));
  SetErrorReporting(true);
  EXPECT_TRUE(object->Validate(nullptr));
  SetErrorReporting(false);
  if (!row.makeCodec) return;  // no codec to ask: supported and valid everywhere

  blocktest::TestCodec& codec = terminal.Codec(row.typeId);
  // The hook refuses everything with 1031, whose text is expected below. This proves that Validate
  // passes the codec's verdict on.
  codec.validate = [](DBase&, Property**) { return 1031; };
  EXPECT_FALSE(object->Validate(nullptr));
  EXPECT_EQ(ErrorTextCopy(), "Illegal color");
  codec.validate = nullptr;

  // Every main signal empty: refused with 1028, and only while all errors
  // are collected.
  for (const char* key : row.mainSignals) {
    Property* signal = FindByKey(*object, key);
    ASSERT_TRUE(signal) << key;
    signal->FromString("");
  }
  EXPECT_TRUE(object->Validate(nullptr));
  SetErrorReporting(true);
  // The list may already hold entries, or not exist yet, so the test checks that it has grown and
  // then looks at the last entry only.
  size_t before = GetErrorList() ? GetErrorList()->size() : 0;
  if (row.mainSignals.empty()) {
    EXPECT_TRUE(object->Validate(nullptr)) << "a class without a signal is never refused for one";
  } else {
    EXPECT_FALSE(object->Validate(nullptr));
    ASSERT_NE(GetErrorList(), nullptr);
    ASSERT_GT(GetErrorList()->size(), before);
    EXPECT_NE(GetErrorList()->back().text.find("The object is not connected to an IO"), std::string::npos);
  }
  SetErrorReporting(false);

  // A class with a codec depends on it fully: once it is dropped, the same object is neither
  // supported nor valid.
  terminal.Drop(row.typeId);
  EXPECT_FALSE(object->IsSupported());
  EXPECT_FALSE(object->Validate(nullptr));
}

TEST_P(GrClassTest, FitsARectangleLargerThanTheScreen) {
  auto object = MakeFilled();
  ASSERT_TRUE(object);
  auto* graphic = dynamic_cast<DGrObject*>(object.get());
  if (!graphic) return;  // a member record has no place of its own
  // The rectangle reaches past all four edges of the 320 by 240 screen, by different amounts. The
  // object has to shrink or move until what is drawn lies within 0 to 319 and 0 to 239.
  graphic->SetRect(DRect(-30, -20, 320 + 40, 240 + 50));
  if (GetParam().point) {
    // The point is the rectangle's corner, on the screen; the marks drawn
    // around it may reach past the edge.
    EXPECT_EQ(graphic->GetRowOrX(), 0);
    EXPECT_EQ(graphic->GetColOrY(), 0);
    return;
  }
  DRect drawn = graphic->GetDrawRect();
  // Corners may be stored in either order, as with a line drawn upwards, so they are sorted before
  // being compared with the edges.
  drawn.Normalize();
  EXPECT_GE(drawn.Left(), 0);
  EXPECT_GE(drawn.Top(), 0);
  EXPECT_LE(drawn.Right(), 319);
  EXPECT_LE(drawn.Bottom(), 239);
}

// Reading keeps an object on the screen; reading its file again (a save and
// an open) leaves it where the first reading put it, larger than the screen
// or not.
TEST_P(GrClassTest, KeepsItsPlaceWhenReadAgain) {
  auto object = MakeFilled();
  ASSERT_TRUE(object);
  auto* graphic = dynamic_cast<DGrObject*>(object.get());
  if (!graphic) return;
  // The first rectangle hangs over every edge, the second starts at the corner and is too large,
  // and the third has its far corner left of and above its first one. Only the second reading is
  // compared with the first; where the first puts the object is not fixed here.
  for (const DRect& placed : {DRect(-30, -20, 320 + 40, 240 + 50), DRect(0, 0, 320 + 40, 240 + 50), DRect(300, 230, 40, 30)}) {
    graphic->SetRect(placed);
    graphic->KeepOnScreenAsRead();
    const int32_t x = graphic->GetRowOrX(), y = graphic->GetColOrY();
    graphic->KeepOnScreenAsRead();
    EXPECT_EQ(graphic->GetRowOrX(), x) << placed.Left() << "," << placed.Top();
    EXPECT_EQ(graphic->GetColOrY(), y) << placed.Left() << "," << placed.Top();
  }
}

// A point of the screen stays where it is written, at the screen's edges
// too, read alone from the text file and from the archive: with its codec
// (whose marks around the point reach past the edge) and without one.
TEST_P(GrClassTest, APointStaysWhereItIsWrittenAtTheScreensEdges) {
  if (!GetParam().point) return;
  // The order matters: dropping the codec is not undone, so the run with codec has to come first.
  for (const bool codec : {true, false}) {
    if (!codec) terminal.Drop(GetParam().typeId);
    // The last valid pixel is one less than the width or height. The third corner combines the
    // near edge in one direction with the far edge in the other.
    const DPoint corners[] = {DPoint(0, 0), DPoint(CurrentScreenWidth() - 1, CurrentScreenHeight() - 1),
                              DPoint(0, CurrentScreenHeight() - 1)};
    for (const DPoint& at : corners) {
      const std::string where = std::string(codec ? "codec" : "no codec") + " at " + std::to_string(at.x) + "," +
                                std::to_string(at.y);
      auto object = MakeFilled();
      ASSERT_TRUE(object);
      auto* graphic = dynamic_cast<DGrObject*>(object.get());
      ASSERT_NE(graphic, nullptr);
      graphic->SetRowOrX(at.x);
      graphic->SetColOrY(at.y);
      std::vector<std::unique_ptr<DBase>> read;
      read.push_back(ImportText(ExportText(*object)));
      read.push_back(ArchiveRoundTrip(*object));
      for (const auto& back : read) {
        auto* point = dynamic_cast<DGrObject*>(back.get());
        ASSERT_NE(point, nullptr) << where;
        EXPECT_EQ(point->GetRowOrX(), at.x) << where;
        EXPECT_EQ(point->GetColOrY(), at.y) << where;
        // Placing the point once more must not move it either, which is what a further save and
        // open would do.
        point->KeepOnScreenAsRead();
        EXPECT_EQ(point->GetRowOrX(), at.x) << where << ", placed again";
        EXPECT_EQ(point->GetColOrY(), at.y) << where << ", placed again";
      }
    }
  }
}

TEST(KeepOnScreen, FarEdgeThenNearEdgeSoThatAPlaceIsKept) {
  const struct {
    int32_t position, size, screen, kept;
  } cases[] = {{10, 20, 64, 10}, {50, 20, 64, 44}, {-3, 20, 64, 0}, {0, 64, 64, 0}, {-6, 70, 64, 0}, {0, 70, 64, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(KeepOnScreen(c.position, c.size, c.screen), c.kept) << c.position << " " << c.size;
    // Feeding the result in again has to change nothing, which is the property the tests on
    // reading an object twice depend on.
    EXPECT_EQ(KeepOnScreen(c.kept, c.size, c.screen), c.kept) << c.position << " " << c.size;
  }
}

// Compares three snapshots: the object before the change, after it, and a fresh object. The
// property the new terminal lacks must take the fresh value; every other one must keep its own.
// Rows that name no such property are skipped.
TEST_P(GrClassTest, ATerminalChangeResetsExactlyWhatTheNewTerminalLacks) {
  const GrClassRow& row = GetParam();
  if (!row.unsupported) return;
  auto object = MakeFilled();
  ASSERT_TRUE(object);
  std::map<std::string, std::string> before = OwnValues(*object);
  std::unique_ptr<DBase> fresh(TypeTableFindFactory(row.typeId));
  std::map<std::string, std::string> freshValues = OwnValues(*fresh);

  // The previous terminal had everything; the new one lacks one property.
  blocktest::TestTerminal previous;
  // A row that names an unsupported property must therefore also have a makeCodec, as it is called
  // here without a check.
  previous.codecs[row.typeId] = row.makeCodec(previous);
  previous.securityRules = std::make_unique<blocktest::TestCodec>(previous);
  terminal.Codec(row.typeId).inactive[row.unsupported] = true;
  SetConversionTerminal(&previous);
  object->RemoveUnsupported(true);
  // The previous terminal is local to this test, so the pointer to it is withdrawn before it goes
  // out of scope.
  SetConversionTerminal(nullptr);

  std::map<std::string, std::string> after = OwnValues(*object);
  bool reset = false;
  for (const auto& [key, value] : before) {
    if (KeyOf(key, row.unsupported)) {
      EXPECT_EQ(after[key], freshValues[key]) << key;
      // Becomes true only if a value really changed. If the row gave the property its default
      // value, the comparison above would pass without any reset having happened.
      reset = reset || value != freshValues[key];
    } else {
      EXPECT_EQ(after[key], value) << key << " is supported and must stay";
    }
  }
  EXPECT_TRUE(reset) << "the row's values must give " << row.unsupported << " a value a fresh object lacks";
}

TEST_P(GrClassTest, ListsInTableAndDetailedForm) {
  auto object = MakeFilled();
  ASSERT_TRUE(object);
  std::vector<std::string> table = Listing(*object, true);
  std::vector<std::string> detail = Listing(*object, false);
  // No expected lines means that the class must list nothing in this form, not that the check is
  // left out. The text after << is evaluated only on failure, so front is never called on an empty
  // list.
  if (GetParam().tableLines.empty()) {
    EXPECT_TRUE(table.empty()) << table.front();
  } else {
    EXPECT_TRUE(HoldsInOrder(table, GetParam().tableLines));
  }
  if (GetParam().detailLines.empty()) {
    EXPECT_TRUE(detail.empty()) << detail.front();
  } else {
    EXPECT_TRUE(HoldsInOrder(detail, GetParam().detailLines));
  }
}

// ------------------------------------------------------------ coverage

// Switched on once both halves of the graphic classes are built: from then
// on every graphic row of the object-type table must have a class row.
constexpr bool kEveryGraphicClassBuilt = true;

// 23 to 55 without 38 are 32 ids, and 95 makes 33, the number the coverage test expects. Extending
// the range means changing that number as well.
bool IsGraphicType(int typeId) { return (typeId >= 23 && typeId <= 55 && typeId != 38) || typeId == 95; }

// Whether the type id's factory makes the class of its object-type row (and
// not, say, one of the block tests' samples registered under its id).
bool HasClassFactory(const ObjectTypeRow& row) {
  // The null check comes first, so a type without a factory gives false instead of a crash.
  std::unique_ptr<DBase> made(TypeTableFindFactory(row.typeId));
  return made && std::string(made->GetClassInfo()->name) == row.className;
}

TEST(GrClassRows, CoverTheGraphicRowsOfTheObjectTypeTable) {
  // This is a plain test without the fixture, so it registers the types itself and does not depend
  // on another test having run before.
  RegisterModelCoreTypes();
  RegisterModelContentsTypes();
  RegisterModelBlocksTypes();
  int count = 0;
  const ObjectTypeRow* typeRows = TypeTableRows(count);
  std::map<int, const ObjectTypeRow*> graphic;
  for (int i = 0; i < count; ++i)
    if (IsGraphicType(typeRows[i].typeId)) graphic[typeRows[i].typeId] = &typeRows[i];
  EXPECT_EQ(graphic.size(), 33u);

  std::set<int> covered;
  for (std::span<const GrClassRow> table : RowTable::All()) {
    for (const GrClassRow& row : table) {
      // insert reports false when the id was already there, which exposes two tables describing
      // the same type.
      EXPECT_TRUE(covered.insert(row.typeId).second) << "two rows for type " << row.typeId;
      auto it = graphic.find(row.typeId);
      // An assertion and not a mere expectation, because the following lines read through the
      // iterator.
      ASSERT_NE(it, graphic.end()) << row.keyword << " is no graphic row of the object-type table";
      EXPECT_STREQ(it->second->keyword, row.keyword);
      EXPECT_STREQ(it->second->className, row.className);
      EXPECT_TRUE(HasClassFactory(*it->second)) << row.keyword << " has no factory";
    }
  }
  for (const auto& [typeId, typeRow] : graphic) {
    // With the constant true the factory is not even asked: every graphic row needs a class row.
    // With false, only types whose own class is already registered would be required to have one.
    if (kEveryGraphicClassBuilt || HasClassFactory(*typeRow)) {
      EXPECT_TRUE(covered.count(typeId)) << typeRow->keyword << " has no row in the class test";
    }
  }
}

}  // namespace grclass
