// The class recipe: properties that ask the class's codec, the walker as
// the order of archive and text file, validation, the terminal-change pass,
// the listing and the edit operation.

#include "BlockFixtures.h"

#include "print/PrintContext.h"

namespace blocktest {
namespace {

// Runs objects of the test classes through text file, archive, comparison, validation, editing and
// listing, and checks how the codec of their class steers the result. The fixture's terminal hands
// out one codec per type id; a test changes that codec's tables or hooks, or drops the codec, and
// then looks at what the object does. Several tests change codec, launcher or error reporting
// halfway, so the order of statements inside a test matters.
class GrRecipeTest : public BlockTest {
 protected:
  // The tests quote these values literally. The rectangle includes both edges, so 10 to 49 is
  // exported as xSize=40; changing a value here means changing the expected texts too.
  std::unique_ptr<TestField> SampleField() {
    auto field = std::make_unique<TestField>();
    field->SetRect(DRect(10, 20, 49, 29));
    field->m_Signal.FromString("D100");
    field->m_Frame.SetValue(kFrameRaised);
    field->m_Label.Set("Level");
    field->m_BgColor.Set(4);
    field->m_Man.Set(true);
    return field;
  }
};

TEST_F(GrRecipeTest, ATextFileRoundTripOfTheWholeWalker) {
  auto field = SampleField();
  std::string text = ExportText(*field);
  EXPECT_NE(text.find("[GrAnaNumeric]"), std::string::npos);
  // Base level first: DBase, then x and y, the sizes, the class's own.
  size_t x = text.find("x=10"), size = text.find("xSize=40"), signal = text.find("Signal=D100");
  size_t frame = text.find("Frame=TRUE");
  // A missing key gives npos, the largest size_t, and would satisfy the "less than" checks when it
  // stands on their right side. These assertions make the order comparisons meaningful.
  ASSERT_NE(x, std::string::npos);
  ASSERT_NE(size, std::string::npos);
  ASSERT_NE(signal, std::string::npos);
  ASSERT_NE(frame, std::string::npos);
  EXPECT_LT(text.find("CreateTime="), x);
  EXPECT_LT(x, size);
  EXPECT_LT(size, signal);
  EXPECT_LT(signal, frame);

  auto back = ImportText(text);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->Compare(*field));
  // The file holds TRUE for the raised frame, so this shows that the keyword leads back to the
  // same enum value.
  EXPECT_EQ(static_cast<TestField&>(*back).m_Frame.GetValue(), kFrameRaised);
}

// One section mixes keys of two levels: Text and Font belong to the text class, while x has to
// reach the base level and arrive as GetRowOrX.
TEST_F(GrRecipeTest, ABaseKeyIsTakenByTheBaseAfterTheClassDeclinedIt) {
  auto object = ImportText("[GrStaticText]\nText=Hi\nFont=Standard,16x16\nx=5\ny=6\n");
  ASSERT_TRUE(object);
  auto& text = static_cast<TestText&>(*object);
  EXPECT_EQ(text.m_Text.Get(), "Hi");
  EXPECT_EQ(text.Font().GetSizeText(), "16x16");
  EXPECT_EQ(text.GetRowOrX(), 5);
}

TEST_F(GrRecipeTest, InactivePropertiesKeepTheirValuesButStayOutOfTheTextFile) {
  // Set before the field is filled: storing "Level" still works while the property is inactive,
  // and only the text export leaves it out.
  terminal.Codec(TestField::kTypeId).inactive["Label"] = true;
  auto field = SampleField();
  std::string text = ExportText(*field);
  EXPECT_EQ(text.find("Label="), std::string::npos);
  auto back = ArchiveRoundTrip(*field);
  EXPECT_EQ(back->m_Label.Get(), "Level");

  // Without the class's codec: loads with every value, exports none of its own.
  terminal.Drop(TestField::kTypeId);
  // Dropping the codec makes the class's own properties inactive at once. The archive still
  // carries them, while the position belongs to a base level and is exported as before.
  EXPECT_FALSE(field->IsSupported());
  back = ArchiveRoundTrip(*field);
  EXPECT_EQ(back->m_Signal.ToString(), "D100");
  EXPECT_EQ(back->m_BgColor.Get(), 4u);
  text = ExportText(*back);
  EXPECT_EQ(text.find("Signal="), std::string::npos);
  EXPECT_EQ(text.find("Frame="), std::string::npos);
  EXPECT_NE(text.find("x=10"), std::string::npos);
}

TEST_F(GrRecipeTest, ComparingDifferentClassesNeverComparesTheirProperties) {
  StartVerifyLog();
  SetVerifyReporting(true);
  TestField field;
  TestSymbol symbol;
  EXPECT_FALSE(field.Compare(symbol));
  VerifyLog* log = GetVerifyLog();
  // The comparison of the two classes must fail without a message about Signal, a property the
  // field has.
  for (int i = 0; i < log->GetCount(); ++i) {
    std::string object, message;
    DBase* o = nullptr;
    log->GetAt(i, object, message, o);
    EXPECT_EQ(message.find("Signal"), std::string::npos) << message;
  }

  auto a = SampleField();
  auto b = SampleField();
  EXPECT_TRUE(a->Compare(*b));
  b->m_Label.Set("Other");
  EXPECT_FALSE(a->Compare(*b));
  // The same log still serves here, so the whole of it is searched for the one message that gives
  // both values of the changed label.
  bool named = false;
  for (int i = 0; i < log->GetCount(); ++i) {
    std::string object, message;
    DBase* o = nullptr;
    log->GetAt(i, object, message, o);
    if (message.find("Label:[Level] != [Other]") != std::string::npos) named = true;
  }
  EXPECT_TRUE(named);
}

// What counts is the difference between two terminals: Label is active on the previous one and
// inactive on the current one, so it alone is emptied. The signal, color and frame are active on
// both and keep their values.
TEST_F(GrRecipeTest, ConversionResetsExactlyThePropertyTheNewTerminalLacks) {
  TestTerminal previous;
  previous.Codec(TestField::kTypeId);
  auto field = SampleField();
  terminal.Codec(TestField::kTypeId).inactive["Label"] = true;
  SetConversionTerminal(&previous);
  field->RemoveUnsupported(true);
  EXPECT_EQ(field->m_Label.Get(), "");
  EXPECT_EQ(field->m_Signal.ToString(), "D100");
  EXPECT_EQ(field->m_BgColor.Get(), 4u);
  EXPECT_EQ(field->m_Frame.GetValue(), kFrameRaised);
}

TEST_F(GrRecipeTest, TextsAreCheckedAndLimitedByTheCodec) {
  TestField field;
  TestCodec& codec = terminal.Codec(TestField::kTypeId);
  codec.maxText["Label"] = 12;
  // The limit and the check are separate answers of the codec, so both are set to 12. "Short" has
  // 5 characters and passes; the second text has 20, gets 1013 and leaves "Short" in place.
  codec.checks["Label"] = [](const Property& p) { return p.ToString().size() > 12 ? 1013 : 0; };
  EXPECT_EQ(field.m_Label.GetMaxLength(), 12u);
  EXPECT_TRUE(SetTextChecked(field.m_Label, "Short"));
  EXPECT_FALSE(SetTextChecked(field.m_Label, "Much too long a text"));
  EXPECT_EQ(field.m_Label.Get(), "Short");
  EXPECT_EQ(ErrorTextCopy(), "String is too long");

  // No codec: every text refused, no length.
  terminal.Drop(TestField::kTypeId);
  EXPECT_FALSE(SetTextChecked(field.m_Label, "x"));
  EXPECT_EQ(field.m_Label.Get(), "Short");
  EXPECT_EQ(field.m_Label.GetMaxLength(), 0u);
}

TEST_F(GrRecipeTest, ChoicesAreCheckedByTheCodecNotByTheirTable) {
  TestField field;
  // The check sees the display text of the value, not its enum number, so it compares with
  // "Inset".
  terminal.Codec(TestField::kTypeId).checks["Frame"] = [](const Property& p) {
    return p.ToString() == "Inset" ? 1033 : 0;
  };
  EXPECT_TRUE(field.m_Frame.IsValidValue(kFrameRaised));
  EXPECT_FALSE(field.m_Frame.IsValidValue(kFrameInset));
  // The file keyword and the display text differ: TRUE is read as kFrameRaised, whose ToString
  // gives "Raised".
  auto object = ImportText("[GrAnaNumeric]\nFrame=TRUE\n");
  ASSERT_TRUE(object);
  EXPECT_EQ(static_cast<TestField&>(*object).m_Frame.GetValue(), kFrameRaised);
  EXPECT_EQ(static_cast<TestField&>(*object).m_Frame.ToString(), "Raised");
}

// The codec's defaults are applied during construction, so the hook has to be in place before the
// temporary is made. Without a codec the color stays 0.
TEST_F(GrRecipeTest, ConstructionTakesTheCodecsDefaults) {
  terminal.Codec(TestField::kTypeId).defaults = [](DBase& o) { static_cast<TestField&>(o).m_BgColor.Set(7); };
  EXPECT_EQ(TestField().m_BgColor.Get(), 7u);
  terminal.Drop(TestField::kTypeId);
  EXPECT_EQ(TestField().m_BgColor.Get(), 0u);
}

TEST_F(GrRecipeTest, Validation) {
  auto field = SampleField();
  TestCodec& codec = terminal.Codec(TestField::kTypeId);
  EXPECT_TRUE(field->Validate(nullptr));
  codec.validate = [](DBase&, Property**) { return 1031; };
  EXPECT_FALSE(field->Validate(nullptr));
  EXPECT_EQ(ErrorTextCopy(), "Illegal color");
  // The hook is removed so that the signal checks below fail or pass on their own account.
  codec.validate = nullptr;

  // The main signal must be set, checked only while all errors are collected.
  field->m_Signal.FromString("");
  // The same empty signal passes here and fails two lines on; only the error reporting has changed
  // in between.
  EXPECT_TRUE(field->Validate(nullptr));
  SetErrorReporting(true);
  EXPECT_FALSE(field->Validate(nullptr));
  ASSERT_NE(GetErrorList(), nullptr);
  ASSERT_FALSE(GetErrorList()->empty());
  EXPECT_NE(GetErrorList()->back().text.find("The object is not connected to an IO"), std::string::npos);

  terminal.Drop(TestField::kTypeId);
  // Reporting is switched off and the signal filled again, which leaves the missing codec as the
  // reason for the refusal.
  SetErrorReporting(false);
  field->m_Signal.FromString("D1");
  EXPECT_FALSE(field->Validate(nullptr));
}

TEST_F(GrRecipeTest, DrawingGoesToTheCodec) {
  TestField field;
  alignas(std::max_align_t) char storage[64];
  field.Draw(*reinterpret_cast<CTerminalCanvas*>(storage), 0);
  ASSERT_EQ(terminal.Codec(TestField::kTypeId).drawn.size(), 1u);
  EXPECT_EQ(terminal.Codec(TestField::kTypeId).drawn[0], &field);
}

TEST_F(GrRecipeTest, EditRunsTheLauncherAndPassesTheSizeChangeToTheOwner) {
  DGraphicBlock block(1);
  auto* field = new TestField;
  block.AddTail(field);
  int32_t before = block.GetSize();
  // A static can be used in the launcher without a capture. It is assigned separately because an
  // initializer would run only once, while the terminal belongs to the fixture of the current run.
  static TestTerminal* t = nullptr;
  t = &terminal;
  RegisterObjectDialogLauncher(TestField::kTypeId, [](DBase& object, int) {
    t->Codec(TestField::kTypeId).recordSize = 40;
    object.RecomputeSize();
    return 1;
  });
  EXPECT_EQ(field->Edit(0), 1);
  EXPECT_EQ(block.GetSize(), before + 40);
  // The launcher sets the record size to 40 again during Edit(1). The block must stay at before +
  // 40 and not reach before + 80.
  terminal.Codec(TestField::kTypeId).recordSize = 0;
  EXPECT_EQ(field->Edit(1), 1);  // a new object: its placing counts the size
  EXPECT_EQ(block.GetSize(), before + 40);
  RegisterObjectDialogLauncher(TestField::kTypeId, nullptr);
  // With the launcher taken away Edit returns 0, the same answer the group gives, for which this
  // test registers none.
  EXPECT_EQ(field->Edit(0), 0);
  DGrGroup group;
  EXPECT_EQ(group.Edit(0), 0);
}

TEST_F(GrRecipeTest, DetailedAndTableListings) {
  auto field = SampleField();
  auto detail = ListingLines([&](PrintContext& ctx, PrintExtent& e, const PrintOptions& o) {
    return field->PrintBody(ctx, e, o);
  }, false);
  // Looks for the text within a single line, so an expected text that the listing breaks over two
  // lines is not found.
  auto has = [](const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has(detail, "ANALOG NUMERIC [10,20]"));
  EXPECT_TRUE(has(detail, "Analog signal : D100"));
  EXPECT_TRUE(has(detail, "Adjustment : Raised"));
  EXPECT_TRUE(has(detail, "Positions :Level"));
  EXPECT_TRUE(has(detail, "Manoeuverable :YES"));

  auto table = ListingLines([&](PrintContext& ctx, PrintExtent& e, const PrintOptions& o) {
    // The columns a graphic block installs for its object table.
    const int32_t widths[] = {23, 12, 20, 15, 35, 9, 12, 1, 1, 1, 5};
    // The count must match the number of widths in the array.
    TabStopArray columns(widths, 11);
    ctx.SetColumns(columns);
    bool ok = field->PrintBody(ctx, e, o);
    // The tab stops are cleared while columns, a local of this lambda, still exists; that is why
    // the result is kept in ok instead of being returned directly.
    ctx.SetTabStops(nullptr);
    return ok;
  }, true);
  // The table puts into one row what the detailed listing spreads over several, and pads the
  // coordinates: [ 10, 20] instead of [10,20].
  EXPECT_TRUE(has(table, "ANALOG NUMERIC [ 10, 20] D100 Level MAN"));

  // An inactive frame is not listed.
  terminal.Codec(TestField::kTypeId).inactive["Frame"] = true;
  detail = ListingLines([&](PrintContext& ctx, PrintExtent& e, const PrintOptions& o) {
    return field->PrintBody(ctx, e, o);
  }, false);
  // No other value of the sample contains "Raised", so its absence shows that the frame was left
  // out.
  EXPECT_FALSE(has(detail, "Raised"));
}

}  // namespace
}  // namespace blocktest
