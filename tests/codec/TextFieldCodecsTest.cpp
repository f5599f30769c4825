// The codecs of the text-like graphic objects: their entries on each
// generation, read back, damaged and empty fields, sizes, checks, fitting
// and previews, and the models that answer them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "codec/framework/FieldHelpers.h"
#include "codec/objects/TextFieldRules.h"
#include "comm/TransferFrame.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/BlockTypes.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/CharacterFields.h"
#include "model/blocks/graphic/Clocks.h"
#include "model/blocks/graphic/DigitalObjects.h"
#include "model/blocks/graphic/StaticTexts.h"
#include "model/blocks/graphic/TerminalPanels.h"
#include "model/blocks/graphic/TextFields.h"
#include "model/contents/ContentsTypes.h"
#include "model/core/ObjectTypeTable.h"
#include "terminal/models/ObjectProperties.h"
#include "platform/Clock.h"
#include "render/PixelBackEnd.h"
#include "render/RenderSource.h"
#include "render/RendererA.h"
#include "render/RendererB.h"
#include "render/TerminalCanvas.h"
#include "tests/codec/GetterPairs.h"
#include "tests/codec/ListCodecFixture.h"

namespace {

using codectest::ListCodecFixture;
using Fields = std::vector<std::string>;

// Stands in for a codec another object class needs to be there.
const CodecDescription kSomeCodec{};

// Shared ground for the tests of this group. Entry, ReadInto, Check and Size each find the codec
// by the object's type id, on the model the last Use call selected. A test therefore calls Use
// before it makes its objects: a new object takes its defaults (font, colours, seconds hand) from
// the model current at that moment, and an object made earlier would carry another model's values
// into the comparison.
class TextFieldCodecs : public ListCodecFixture {
 protected:
  void SetUp() override {
    RegisterModelBlocksTypes();
    RegisterModelContentsTypes();
    ListCodecFixture::SetUp();
  }

  // The object's entry fields as its codec writes them.
  Fields Entry(DBase& object) {
    // Records of an earlier call are dropped first, so a test can call this for one object after
    // another. Write has to report the entry finished in a single call, and EndRecord then closes
    // the record without a continuation.
    frame_.ClearRecords();
    frame_.BeginRecord(RecordKind::TX);
    EXPECT_TRUE(Codec(object.GetTypeId()).Write(frame_, object));
    EXPECT_TRUE(frame_.EndRecord(0, false));
    return SentFields();
  }
  // Reads the fields into the object through its codec.
  void ReadInto(DBase& object, const Fields& fields) {
    std::string body;
    // The separator follows each field, the last one too, so a trailing empty field still counts
    // as a field: {"1", ""} becomes two separators, while {"1"} leaves the second field absent.
    // The tests of empty and missing fields depend on that difference.
    for (const std::string& f : fields) body += f + static_cast<char>(TransferFrame::kFieldSeparator);
    // A failed ASSERT leaves only this helper. The calling test goes on with the object as it was,
    // so its later expectations fail as well.
    ASSERT_TRUE(frame_.LoadRecord(RecordKind::TX, body));
    EXPECT_TRUE(Codec(object.GetTypeId()).Read(frame_, object));
  }
  // Returns the check's code. The key is that of the property the codec blamed, or an empty string
  // when it set none, as the passing rows of the check table expect.
  int Check(DBase& object, std::string* failingKey = nullptr) {
    Property* failing = nullptr;
    const int code = Codec(object.GetTypeId()).ValidateObject(object, &failing);
    if (failingKey) *failingKey = failing ? failing->GetKey() : "";
    return code;
  }
  // The size the current model's codec computes for the object; nothing is written to the frame.
  int Size(const DBase& object) { return Codec(object.GetTypeId()).GetRecordSize(object); }
  // The sparse size of an object equal to a new one.
  int BareSize() { return 1 + model_->GetObjectTypeSize() + model_->GetObjectHeaderSize() + 1; }
  TerminalModel& Model() { return *model_; }
};

// ------------------------------------------------------------ entries

TEST_F(TextFieldCodecs, StaticTextEntriesByGeneration) {
  struct Case {
    ModelId model;
    Fields fields;
  };
  // The same object gives three layouts. The font 8x16 is code 2 on the QOV model and 3 on the
  // R-series, and the R700 alone appends two fields, the last being the text colour 5. The colour
  // is set for each row, so the other two rows also show that it is left out.
  const Case cases[] = {
      {ModelId::QOV90_100, {"10", "20", "AB", "2"}},
      {ModelId::R700V4, {"10", "20", "AB", "3", "254", "5"}},
      {ModelId::R300V4, {"10", "20", "AB", "3"}},
  };
  for (const Case& c : cases) {
    Use(c.model);
    DGrStaticText text;
    text.SetRowOrX(10);
    text.SetColOrY(20);
    text.m_Text.Set("AB");
    text.Font().SetSizeText("8x16");
    text.m_TextColor.Set(5);
    EXPECT_EQ(Entry(text), c.fields) << GetModelClassName(c.model);
    EXPECT_EQ(Model().GetObjectMnemonic(text), "GX");

    // The reader gets the literal fields of the table and not what Entry produced, so a mistake
    // made alike in writer and reader can't cancel out.
    DGrStaticText back;
    ReadInto(back, c.fields);
    EXPECT_EQ(back.m_Text.Get(), "AB");
    EXPECT_EQ(back.Font().GetSizeText(), "8x16");
    EXPECT_EQ(back.GetRowOrX(), 10);
    EXPECT_EQ(back.GetColOrY(), 20);
  }
}

TEST_F(TextFieldCodecs, DigitalTextEntriesPutTheOffTextFirst) {
  struct Case {
    ModelId model;
    Fields fields;
  };
  const Case cases[] = {
      {ModelId::QOV90_100, {"1", "2", "M5", "0", "Off", "On", "2", "1", "1", "1"}},
      {ModelId::R700V4, {"1", "2", "M5", "0", "Off", "On", "3", "1", "1", "1", "6", "9", "4"}},
      // The security level directly after the frame.
      {ModelId::R300V4, {"1", "2", "M5", "0", "Off", "On", "3", "1", "1", "1", "4"}},
  };
  for (const Case& c : cases) {
    Use(c.model);
    DGrDigText text;
    text.SetRowOrX(1);
    text.SetColOrY(2);
    text.m_IO.FromString("M5");
    text.m_TextOff.Set("Off");
    text.m_TextOn.Set("On");
    text.Font().SetSizeText("8x16");
    // Alignment choice 3 travels as code 1, so the three fields after the font (alignment, Man and
    // frame) are all "1" in each row.
    text.m_Adjust.SetValue(3);
    text.m_Man.Set(true);
    text.m_Frame.SetValue(1);
    text.m_BgColor.Set(6);
    text.m_TextColor.Set(9);
    text.m_SecurityLevel.Set(4);
    EXPECT_EQ(Entry(text), c.fields) << GetModelClassName(c.model);

    DGrDigText back;
    ReadInto(back, c.fields);
    EXPECT_EQ(back.m_IO.GetAddress(), "M5");
    EXPECT_EQ(back.m_TextOff.Get(), "Off");
    EXPECT_EQ(back.m_TextOn.Get(), "On");
    EXPECT_EQ(back.m_Adjust.GetValue(), 3);
    EXPECT_TRUE(back.m_Man.Get());
    // The QOV entry ends with the frame, so there is no security level to read back.
    if (c.model != ModelId::QOV90_100) {
      EXPECT_EQ(back.m_SecurityLevel.Get(), 4u);
    }
  }
}

// A signal's index register travels in its type code as the analog objects
// send it: 16 per register on the R-series (registers 1 to 8 there), 32 on
// the QOV terminals (registers 1 to 3); the record read back gives the
// address with its register.
TEST_F(TextFieldCodecs, TheIndexRegisterOfASignalTravelsInItsTypeCode) {
  struct Case {
    ModelId model;
    const char* address;
    const char* code;
  };
  // The code is register times step plus a base for the suffix: 1 for +, 2 for L, 3 for L+. So
  // D10I5+ gives 5 * 16 + 1 = 81, D10I8L gives 8 * 16 + 2 = 130, D10I6L+ gives 6 * 16 + 3 = 99,
  // and on the QOV model D10I3+ gives 3 * 32 + 1 = 97. The R700V4 row sends 0 for a signal with a
  // register, and the full address must still come back.
  const Case cases[] = {
      {ModelId::R700V1, "D10I2+", "33"},  {ModelId::R700V1, "D10I5+", "81"},  {ModelId::R700V2, "D10I8L", "130"},
      {ModelId::R300V1, "D10I4+", "65"},  {ModelId::R900V1, "D10I6L+", "99"}, {ModelId::QOV90_110, "D10I3+", "97"},
      {ModelId::R700V4, "D10I5+", "0"},
  };
  for (const Case& c : cases) {
    Use(c.model);
    DGrAscii ascii;
    ascii.m_IO.FromString(c.address);
    const Fields fields = Entry(ascii);
    // Stops the test before field 3, the type code, is indexed in an entry that is too short.
    ASSERT_GT(fields.size(), 3u);
    EXPECT_EQ(fields[3], c.code) << GetModelClassName(c.model) << " " << c.address;
    // The code the analog objects send for the same signal.
    EXPECT_EQ(fields[3], std::to_string(CodecIOTypeCode(*model_, ascii.m_IO))) << GetModelClassName(c.model);
    DGrAscii back;
    ReadInto(back, fields);
    EXPECT_EQ(back.m_IO.GetText(), c.address) << GetModelClassName(c.model);
  }
}

TEST_F(TextFieldCodecs, MultipleChoiceCodesAndEmptyChoices) {
  Use(ModelId::QOV90_100);
  DGrMultipleChoice qov;
  EXPECT_EQ(Model().GetObjectMnemonic(qov), "ML");
  // Position (2), signal and its type code (2), eight texts, eight Man flags and three closing
  // fields make 23. The R700V4 entry below has three more and the R300V4 entry one more, its
  // security level at index 23.
  EXPECT_EQ(Entry(qov).size(), 2u + 2 + 8 + 8 + 3);

  Use(ModelId::R700V4);
  DGrMultipleChoice choice;
  EXPECT_EQ(Model().GetObjectMnemonic(choice), "GM");
  choice.m_IO.FromString("D10");
  choice.m_Text[3].Set("Three");
  choice.m_Man[3].Set(true);
  const Fields fields = Entry(choice);
  ASSERT_EQ(fields.size(), 2u + 2 + 8 + 8 + 3 + 3);
  // The texts start at field 4 and the Man flags at field 12, so choice 3 is found at fields 7 and
  // 15. The loops also show that an unused choice still takes its place, as an empty text and a 0.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(fields[4 + i], i == 3 ? "Three" : "") << i;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(fields[12 + i], i == 3 ? "1" : "0") << i;

  // Empty text fields leave the texts the object has.
  DGrMultipleChoice back;
  back.m_Text[0].Set("Kept");
  ReadInto(back, fields);
  EXPECT_EQ(back.m_Text[0].Get(), "Kept");
  EXPECT_EQ(back.m_Text[3].Get(), "Three");
  EXPECT_TRUE(back.m_Man[3].Get());
  EXPECT_EQ(back.m_IO.GetAddress(), "D10");

  // The R300 record has no colours: the security level follows the frame.
  Use(ModelId::R300V4);
  DGrMultipleChoice small;
  small.m_SecurityLevel.Set(7);
  const Fields r300 = Entry(small);
  ASSERT_EQ(r300.size(), 24u);
  EXPECT_EQ(r300[23], "7");
}

TEST_F(TextFieldCodecs, AsciiJumpAndClockFieldOrder) {
  Use(ModelId::QOV90_100);
  DGrAscii ascii;
  ascii.m_IO.FromString("D100");
  ascii.m_Positions.Set(12);
  ascii.m_Man.Set(true);
  // Choice 1 goes out as alignment code 2. With Man as 1, the two neighbouring fields differ, and
  // swapping them would fail the comparison below.
  ascii.m_Adjust.SetValue(1);
  ascii.Font().SetSizeText("8x8");
  // Man before the alignment code, the font after it.
  EXPECT_EQ(Entry(ascii), (Fields{"0", "0", "D100", "0", "12", "1", "2", "1", "0"}));

  DGrJump jump;
  jump.m_BlockNo.Set(12);
  jump.Font().SetSizeText("8x16");
  // On this model one field stands between the block number and the font code 2. On the R700
  // further down the font, code 3 there, comes directly after the block number.
  const Fields qovJump = Entry(jump);
  EXPECT_EQ(Fields(qovJump.begin() + 2, qovJump.begin() + 5), (Fields{"12", "1", "2"}));

  DGrClockDigital clock;
  clock.Font().SetSizeText("16x8");
  clock.m_Man.Set(true);
  const Fields qovClock = Entry(clock);
  ASSERT_EQ(qovClock.size(), 8u);
  EXPECT_EQ(qovClock[5], "3");  // font
  EXPECT_EQ(qovClock[6], "1");  // Man

  Use(ModelId::R700V4);
  DGrJump r700Jump;
  r700Jump.m_BlockNo.Set(12);
  r700Jump.Font().SetSizeText("8x16");
  const Fields rJump = Entry(r700Jump);
  EXPECT_EQ(Fields(rJump.begin() + 2, rJump.begin() + 4), (Fields{"12", "3"}));
  EXPECT_EQ(rJump.size(), 10u);

  DGrClockDigital r700Clock;
  r700Clock.Font().SetSizeText("16x8");
  r700Clock.m_Man.Set(true);
  const Fields rClock = Entry(r700Clock);
  // Man and font trade places between the generations: fields 5 and 6 are font 3 and Man on the
  // QOV model, Man and font 4 here. A reader using the other order would take a font code for the
  // flag.
  ASSERT_EQ(rClock.size(), 12u);
  EXPECT_EQ(rClock[5], "1");  // Man
  EXPECT_EQ(rClock[6], "4");  // font
}

TEST_F(TextFieldCodecs, CommandPromptColoursOnlyOnColourTerminals) {
  Use(ModelId::R300V4);
  DGrTCPIPCmdPrompt prompt;
  prompt.m_AccTextField[1].Set("F2");
  // x, y, rows, columns, font, frame, then the accelerator flag at once.
  EXPECT_EQ(Entry(prompt), (Fields{"0", "0", "5", "20", "1", "1", "1", "", "F2", "", ""}));
  EXPECT_EQ(Size(prompt), 30);

  Use(ModelId::R700V4);
  DGrTCPIPCmdPrompt colour;
  const Fields fields = Entry(colour);
  // Two colour fields come in after the frame, which moves the accelerator flag from field 6 to
  // field 8 and makes 13 fields of the 11 the R300 writes.
  ASSERT_EQ(fields.size(), 13u);
  EXPECT_EQ(fields[6], std::to_string(Model().GetDefaultBgColor()));
  EXPECT_EQ(fields[7], std::to_string(Model().GetDefaultFgColor()));
  EXPECT_EQ(fields[8], "1");
}

// ------------------------------------------------------------ reading

TEST_F(TextFieldCodecs, RoundTripsKeepEverythingButTheDesignedLosses) {
  // Use comes first in each round, so both the jump that is sent and the one that is read start
  // from the defaults of the same model.
  for (ModelId id : {ModelId::QOV90_100, ModelId::R700V4, ModelId::R300V4}) {
    Use(id);
    DGrJump jump;
    jump.SetRowOrX(7);
    jump.SetColOrY(9);
    jump.m_BlockNo.Set(33);
    jump.m_Positions.Set(12);
    jump.m_Text.Set("Go");
    jump.m_Adjust.SetValue(1);
    jump.Font().SetSizeText("16x16");
    DGrJump back;
    ReadInto(back, Entry(jump));
    EXPECT_EQ(back.m_BlockNo.Get(), 33u);
    EXPECT_EQ(back.m_Positions.Get(), 12u);
    EXPECT_EQ(back.m_Text.Get(), "Go");
    EXPECT_EQ(back.m_Adjust.GetValue(), 1);
    EXPECT_EQ(back.Font().GetSizeText(), "16x16");
    EXPECT_EQ(back.GetRowOrX(), 7);

    // An 81-pixel clock keeps its size; an 80-pixel one comes back 81.
    for (int width : {81, 80}) {
      DGrClockAnalog clock;
      clock.XSize().Set(width);
      clock.YSize().Set(width);
      const Fields fields = Entry(clock);
      // The record carries half the size, rounded down, and the reader rebuilds twice that plus 1.
      // 81 and 80 both give 40, and 2 * 40 + 1 is 81, so an even size comes back one pixel larger.
      EXPECT_EQ(fields[2], "40");
      DGrClockAnalog read;
      ReadInto(read, fields);
      EXPECT_EQ(read.XSize().Get(), 81);
      EXPECT_EQ(read.YSize().Get(), 81);
    }
  }
  // Alignment codes other than 1 and 2 come back Left.
  Use(ModelId::QOV90_100);
  DGrAscii ascii;
  // Field 6 is the alignment on this model, here the unknown code 7. Choice 2 is Left.
  ReadInto(ascii, {"0", "0", "", "0", "5", "0", "7", "1", "0"});
  EXPECT_EQ(ascii.m_Adjust.GetValue(), 2);
}

// Every class on every generation: an object whose properties all differ
// from a new one's comes back whole, but for what its record does not carry.
TEST_F(TextFieldCodecs, EveryClassReadsBackWhatItWrote) {
  // One value to give to properties with this key. The text is used when there is one, otherwise
  // the number; a negative number means the opposite of what the property holds now.
  struct Value {
    const char* key;
    const char* text;    // set through the text setter, else
    int64_t number = 0;  // the number
  };
  // The values have to differ from a new object's, or a field that was never read would pass
  // unnoticed. Seconds is flipped with -1 because its default depends on the model: on for
  // QOV90_100, off for R700V4. The sizes are odd because an even one would not survive the
  // halving: 41 becomes 20 and returns as 41, but 40 would also return as 41.
  const Value values[] = {
      {"x", nullptr, 11},
      {"y", nullptr, 22},
      {"Text", "Ab"},
      {"TextOff", "Lo"},
      {"TextOn", "Hi"},
      {"IO", nullptr},
      {"Adjust", nullptr, 1},
      {"Man", nullptr, 1},
      {"Frame", nullptr, 2},
      {"BgColor", nullptr, 5},
      {"TextColor", nullptr, 6},
      {"ScaleColor", nullptr, 8},
      {"HandColor", nullptr, 9},
      {"SecurityLevel", nullptr, 3},
      {"Positions", nullptr, 9},
      {"BlockNo", nullptr, 77},
      {"Seconds", nullptr, -1},
      {"Weekday", nullptr, 1},
      {"Date", nullptr, 1},
      {"Time", nullptr, 0},
      {"AMPM", nullptr, 1},
      {"Rows", nullptr, 3},
      {"Columns", nullptr, 7},
      {"EnableAccKeys", nullptr, 0},
      {"AccTextField", "cmd"},
      {"xSize", nullptr, 41},
      {"ySize", nullptr, 41},
  };
  auto set = [&](DBase& object) {
    // Digital texts take a bit signal such as M7, the other classes a word signal such as D10+.
    // The check table further down refuses them the other way round, with 1009 and 1011. That is
    // why the IO row holds no value of its own.
    const bool word = object.GetTypeId() != DGrDigText::kTypeId;
    object.VisitProperties([&](Property& p, const PropertyWalkerEntry&) {
      for (const Value& v : values) {
        if (p.GetKey() != std::string_view(v.key)) continue;
        if (std::string_view(v.key) == "IO")
          p.SetAndGetText(word ? "D10+" : "M7");
        else if (v.text)
          p.SetAndGetText(v.text);
        else
          SetPropertyNumber(p, v.number < 0 ? !PropertyNumber(p) : v.number);
      }
      // Fonts are recognised by their type and not by key, so the table needs no row for them.
      if (auto* font = dynamic_cast<FontProperty*>(&p)) font->SetSizeText("16x8");
      return DBase::Visit::Next;
    });
  };
  // Lists key and text of the properties in the order they are visited. Two objects of one type
  // give the same order, which lets the comparison below go index by index.
  auto texts = [](const DBase& object) {
    std::vector<std::pair<std::string, std::string>> all;
    object.VisitProperties([&](Property& p, const PropertyWalkerEntry&) {
      all.emplace_back(p.GetKey(), p.GetText());
      return DBase::Visit::Next;
    });
    return all;
  };
  // A model with the keys its records leave out. These are skipped in the comparison, so a key
  // added here hides a loss on that model for each class tested.
  struct Generation {
    ModelId model;
    std::set<std::string> notCarried;
  };
  // The empty set for R700V4 is the strictest case: every visited property has to survive the trip
  // there.
  const Generation generations[] = {
      {ModelId::QOV90_100, {"BgColor", "TextColor", "ScaleColor", "HandColor", "SecurityLevel", "AMPM"}},
      {ModelId::R700V4, {}},
      {ModelId::R300V4, {"BgColor", "TextColor", "ScaleColor", "HandColor"}},
  };
  const int types[] = {DGrStaticText::kTypeId,   DGrDigText::kTypeId,       DGrMultipleChoice::kTypeId,
                       DGrAscii::kTypeId,        DGrJump::kTypeId,          DGrClockAnalog::kTypeId,
                       DGrClockDigital::kTypeId, DGrTCPIPCmdPrompt::kTypeId};
  for (const Generation& g : generations) {
    Use(g.model);
    for (int type : types) {
      // A model without a codec for the type is passed over here. Whether the assigned models do
      // answer is tested at the end, in TextFieldCodecAssignment.
      if (!Model().GetCodecForType(type)) continue;
      // Both objects are made after Use, so they start from the same defaults. Only the sent one
      // is changed; whatever the record fails to deliver shows up as a default in the received
      // one.
      std::unique_ptr<DBase> sent(TypeTableFindFactory(type)), received(TypeTableFindFactory(type));
      set(*sent);
      ReadInto(*received, Entry(*sent));
      const auto before = texts(*sent), after = texts(*received);
      ASSERT_EQ(before.size(), after.size());
      for (size_t i = 0; i < before.size(); ++i) {
        if (g.notCarried.count(before[i].first)) continue;
        EXPECT_EQ(after[i].second, before[i].second)
            << GetModelClassName(g.model) << " type " << type << " " << before[i].first;
      }
    }
  }
}

TEST_F(TextFieldCodecs, EmptyAndMissingFields) {
  // Digital text: the R readers apply their defaults first.
  for (auto [id, frame] : {std::pair{ModelId::R700V4, 1}, std::pair{ModelId::R300V4, 0}}) {
    Use(id);
    DGrDigText text;
    // The frame and text are given values beforehand to show where the results come from. The
    // empty frame field ends as the model's default, 1 or 0, and not as the 2 set here, while the
    // empty Off text at field 4 stays separate from the On text "Y" at field 5.
    text.m_Frame.SetValue(2);
    text.m_TextOn.Set("old");
    ReadInto(text, {"3", "4", "", "", "", "Y", "", "", "", ""});
    EXPECT_EQ(text.m_Frame.GetValue(), frame) << GetModelClassName(id);
    EXPECT_EQ(text.m_TextOn.Get(), "Y");
    EXPECT_EQ(text.m_TextOff.Get(), "");
    EXPECT_EQ(text.Font().GetSizeText(), "6x8");
  }

  // Static text: an empty colour keeps the colour.
  Use(ModelId::R700V4);
  DGrStaticText text;
  text.m_TextColor.Set(12);
  // The last field is the text colour. Being empty it leaves the 12 set above, whereas font code 2
  // is applied and means 8x8 on this model.
  ReadInto(text, {"1", "1", "Hi", "2", "254", ""});
  EXPECT_EQ(text.m_TextColor.Get(), 12u);
  EXPECT_EQ(text.Font().GetSizeText(), "8x8");

  // QOV 90 static text: a fifth number replaces the font of the fourth; a
  // record that ends early keeps what it did not carry.
  Use(ModelId::QOV90_100);
  DGrStaticText qov;
  // Code 1 alone would select 8x8. The fifth field, 4, comes later and wins with 16x16.
  ReadInto(qov, {"1", "2", "Hi", "1", "4"});
  EXPECT_EQ(qov.Font().GetSizeText(), "16x16");
  DGrStaticText cut;
  cut.m_Text.Set("keep");
  ReadInto(cut, {"5"});
  EXPECT_EQ(cut.GetRowOrX(), 5);
  EXPECT_EQ(cut.m_Text.Get(), "keep");

  // Command prompt: empty accelerator texts keep the defaults.
  Use(ModelId::R700V4);
  DGrTCPIPCmdPrompt prompt;
  prompt.m_AccTextField[0].Set("dir");
  // The default meant here is that of a new prompt and not what the object held before: the text
  // "dir" set above is gone after the read. The rows likewise end at 10 and the accelerator flag
  // at on.
  ReadInto(prompt, {"0", "0", "", "", "", "", "", "", "", "", "", "", ""});
  EXPECT_EQ(prompt.m_AccTextField[0].Get(), "");
  EXPECT_EQ(prompt.m_Rows.Get(), 10u);
  EXPECT_TRUE(prompt.m_EnableAccKeys.Get());

  // A damaged number is held to 16 bits before it places or sizes anything.
  DGrAscii damaged;
  // 99999999 is held to 32767, -70000 to -32768 and 70000 to 32767. The number is limited and
  // stored; the read itself still succeeds.
  ReadInto(damaged, {"99999999", "-70000", "", "", "70000"});
  EXPECT_EQ(damaged.GetRowOrX(), 32767);
  EXPECT_EQ(damaged.GetColOrY(), -32768);
  EXPECT_EQ(damaged.m_Positions.Get(), 32767u);

  // An analog clock with empty colour fields gets the default colours.
  DGrClockAnalog clock;
  clock.m_HandColor.Set(1);
  // Here an empty colour replaces what the object has with the model's needle colour, unlike the
  // static text above, which keeps its own. The third field is the halved size: 30 gives 2 * 30 +
  // 1 = 61.
  ReadInto(clock, {"0", "0", "30", "1", "0", "", "", ""});
  EXPECT_EQ(clock.m_HandColor.Get(), static_cast<uint32_t>(Model().GetDefaultNeedleColor()));
  EXPECT_EQ(clock.XSize().Get(), 61);
}

// ------------------------------------------------------------ sizes

TEST_F(TextFieldCodecs, RecordSizes) {
  Use(ModelId::QOV90_100);
  // On the QOV model the expected sizes are plain numbers, one for a new object of each class. The
  // R700 expectations that follow are built from the model's own unit sizes instead.
  struct Fixed {
    std::unique_ptr<DBase> object;
    int size;
  };
  Fixed fixed[] = {{std::make_unique<DGrStaticText>(), 35},     {std::make_unique<DGrDigText>(), 27},
                   {std::make_unique<DGrMultipleChoice>(), 82}, {std::make_unique<DGrAscii>(), 12},
                   {std::make_unique<DGrJump>(), 30},           {std::make_unique<DGrClockAnalog>(), 6},
                   {std::make_unique<DGrClockDigital>(), 9}};
  for (const Fixed& f : fixed) EXPECT_EQ(Size(*f.object), f.size) << f.object->GetTypeId();

  Use(ModelId::R700V4);
  const int coord = Model().GetCoordSize();
  DGrStaticText text;
  text.m_Text.Set("ABC");
  // "ABC" accounts for the 3; the coordinate, type and header sizes are asked of the model, so the
  // formula holds for whatever units it uses.
  EXPECT_EQ(Size(text), 4 * coord + 3 + 1 + 5 + Model().GetObjectTypeSize() + Model().GetObjectHeaderSize());

  // Only what differs from a new object counts.
  DGrDigText dig;
  EXPECT_EQ(Size(dig), BareSize());
  dig.SetColOrY(5);
  // Each property that differs from the new object's adds its own size plus 1. Moving y adds one
  // coordinate and 1, and moving x as well doubles that.
  EXPECT_EQ(Size(dig), BareSize() + coord + 1);
  dig.SetRowOrX(5);
  EXPECT_EQ(Size(dig), BareSize() + 2 * coord + 2);
  dig.m_TextOn.Set("ON");
  dig.m_IO.FromString("M1");
  dig.m_BgColor.Set(1);
  // On top of the two coordinates, the two-letter text adds 5, the signal its reference size plus
  // 1 and the colour its size plus 1.
  EXPECT_EQ(Size(dig), BareSize() + 2 * coord + 2 + 5 + Model().GetIORefSize() + 1 + Model().GetColorSize() + 1);

  DGrClockAnalog clock;
  EXPECT_EQ(Size(clock), BareSize());
  clock.XSize().Set(41);
  clock.m_HandColor.Set(9);
  EXPECT_EQ(Size(clock), BareSize() + coord + 1 + 2);

  // The reference is this codec's new object even when another model is
  // current: a jump made on R300 differs from an R700 one in its colour.
  auto r700 = CreateModelOfClass(ModelId::R700V4);
  Use(ModelId::R300V4);
  DGrJump jump;
  // If both models had the same default colour, the size below would be right even with the wrong
  // reference, so the test makes sure that they differ.
  ASSERT_NE(jump.m_BgColor.Get(), static_cast<uint32_t>(r700->GetDefaultBgColor()));
  EXPECT_EQ(r700->GetDGrJumpCodec()->GetRecordSize(jump),
            1 + r700->GetColorSize() + 1 + r700->GetObjectTypeSize() + r700->GetObjectHeaderSize() + 1);
}

// ------------------------------------------------------------ checks

TEST_F(TextFieldCodecs, ChecksAndTheirCodes) {
  struct Case {
    ModelId model;
    // A factory and not an object: the table is built before the loop selects a model, and an
    // object made there would have the defaults of whichever model was current then.
    std::function<std::unique_ptr<DBase>()> make;
    int code;
    const char* failing;
  };
  // The returned factory keeps only the pointer and is called later, in the loop, so the
  // characters must live until then. Literals do.
  auto staticText = [](const char* text) {
    return [text] {
      auto o = std::make_unique<DGrStaticText>();
      o->m_Text.Set(text);
      return std::unique_ptr<DBase>(std::move(o));
    };
  };
  auto digText = [](std::string on, const char* io) {
    return [on, io] {
      auto o = std::make_unique<DGrDigText>();
      o->m_TextOn.Set(on);
      o->m_IO.FromString(io);
      return std::unique_ptr<DBase>(std::move(o));
    };
  };
  auto ascii = [](uint32_t positions, const char* io) {
    return [positions, io] {
      auto o = std::make_unique<DGrAscii>();
      o->m_Positions.Set(positions);
      o->m_IO.FromString(io);
      return std::unique_ptr<DBase>(std::move(o));
    };
  };
  auto jump = [](uint32_t positions) {
    return [positions] {
      auto o = std::make_unique<DGrJump>();
      o->m_Positions.Set(positions);
      return std::unique_ptr<DBase>(std::move(o));
    };
  };
  auto prompt = [](uint32_t rows, uint32_t columns) {
    return [rows, columns] {
      auto o = std::make_unique<DGrTCPIPCmdPrompt>();
      o->m_Rows.Set(rows);
      o->m_Columns.Set(columns);
      return std::unique_ptr<DBase>(std::move(o));
    };
  };
  auto choice = [](const char* io, std::string text) {
    return [io, text] {
      auto o = std::make_unique<DGrMultipleChoice>();
      o->m_IO.FromString(io);
      o->m_Text[5].Set(text);
      return std::unique_ptr<DBase>(std::move(o));
    };
  };
  // Named strings because staticText stores their c_str() pointers; temporaries would be gone
  // before the loop calls the factories.
  const std::string s64(64, 'x'), s65(65, 'x');
  // Rows come in pairs around a limit: 64 and 65 characters of static text, 45 and 46 positions on
  // QOV90_100, 46 and 47 for the R300V4 jump. The ASCII field takes two characters a register, so
  // 8 positions at D9996 end at D9999, while at D9997 they would need D10000 and give 1065.
  const Case cases[] = {
      {ModelId::R700V4, staticText(""), 1037, "Text"},
      {ModelId::R700V4, staticText(s64.c_str()), 0, ""},
      {ModelId::R700V4, staticText(s65.c_str()), 1013, "Text"},
      {ModelId::R700V4, staticText("a\tb"), 1040, "Text"},
      {ModelId::QOV90_100, digText("12345678", ""), 1013, "TextOn"},
      {ModelId::R700V4, digText("12345678", ""), 0, ""},
      {ModelId::R700V4, digText("", "D10"), 1009, "IO"},
      {ModelId::R700V4, choice("M3", ""), 1011, "IO"},
      {ModelId::QOV90_100, choice("", "8 chars!"), 1013, "Text"},
      {ModelId::R300V4, choice("", "8 chars!"), 0, ""},
      {ModelId::QOV90_100, ascii(45, ""), 0, ""},
      {ModelId::QOV90_100, ascii(46, ""), 1004, "Positions"},
      {ModelId::QOV90_100, ascii(0, ""), 1003, "Positions"},
      {ModelId::R900V4, ascii(80, ""), 0, ""},
      {ModelId::R700V4, ascii(80, ""), 1004, "Positions"},
      {ModelId::R700V4, ascii(62, ""), 0, ""},
      {ModelId::R700V4, ascii(8, "D9996"), 0, ""},
      {ModelId::R700V4, ascii(8, "D9997"), 1065, "IO"},
      {ModelId::R700V4, ascii(8, "D100L"), 1011, "IO"},
      {ModelId::R700V2, ascii(8, "D100L"), 0, ""},
      {ModelId::QOV90_100, jump(0), 1018, "Positions"},
      {ModelId::QOV90_100, jump(19), 1004, "Positions"},
      {ModelId::R700V4, jump(19), 0, ""},
      {ModelId::R300V4, jump(46), 0, ""},
      {ModelId::R300V4, jump(47), 1004, "Positions"},
      {ModelId::R700V4, prompt(0, 40), 1003, "Rows"},
      {ModelId::R700V4, prompt(10, 0), 1003, "Columns"},
      {ModelId::R700V4, prompt(10, 200), 1004, "Columns"},
      {ModelId::R700V4, prompt(200, 10), 1004, "Rows"},
      {ModelId::R300V4, prompt(5, 20), 0, ""},
  };
  for (const Case& c : cases) {
    Use(c.model);
    // Made after Use, so that the properties a row does not set have valid defaults for this model
    // and only the one under test can fail.
    std::unique_ptr<DBase> object = c.make();
    std::string failing;
    EXPECT_EQ(Check(*object, &failing), c.code) << GetModelClassName(c.model) << " " << object->GetTypeId();
    EXPECT_EQ(failing, c.failing) << GetModelClassName(c.model) << " " << object->GetTypeId();
  }

  // Colours on colour terminals only; the security level where the model
  // has its rules.
  Use(ModelId::R300V4);
  DGrDigText text;
  // The R300 has no colour fields, so 99 passes there. The same object then fails on its security
  // level alone, which shows that the first 0 did not come from skipping the checks altogether.
  text.m_TextColor.Set(99);
  EXPECT_EQ(Check(text), 0);
  text.m_SecurityLevel.Set(9);
  EXPECT_EQ(Check(text), 1032);
  Use(ModelId::R700V4);
  DGrStaticText coloured;
  coloured.m_Text.Set("x");
  coloured.m_TextColor.Set(999);
  EXPECT_EQ(Check(coloured), 1031);
  Use(ModelId::QOV90_100);
  DGrDigText qov;
  qov.m_SecurityLevel.Set(9);
  EXPECT_EQ(Check(qov), 0);

  // The jump dialog takes three digits; the frame check serves the ASCII
  // field's property but not its validate-all.
  Use(ModelId::R700V4);
  DGrJump target;
  EXPECT_EQ(target.GetBlockNoDigits(), 3);
  Use(ModelId::QOV90_100);
  DGrAscii framed;
  framed.m_Frame.SetValue(2);
  EXPECT_EQ(Check(framed), 0);
  EXPECT_EQ(Codec(DGrAscii::kTypeId).CheckPropertyValue(framed.m_Frame), 1033);
}

// ------------------------------------------------------------ fitting

TEST_F(TextFieldCodecs, WidthsHeightsAndFits) {
  Use(ModelId::QOV90_100);
  DGrStaticText text;
  text.m_Text.Set("0123456789");
  text.Font().SetSizeText("8x16");
  EXPECT_EQ(text.GetWidth(), 80);
  EXPECT_EQ(text.GetHeight(), 16);
  DGrDigText framed;
  framed.m_TextOff.Set("abc");
  // The frame adds 11 each way: three characters of 8 pixels give 24 + 11 = 35, and one row of 8
  // gives 19.
  framed.m_Frame.SetValue(1);
  framed.Font().SetSizeText("8x8");
  EXPECT_EQ(framed.GetWidth(), 35);
  EXPECT_EQ(framed.GetHeight(), 19);

  // Too small for every size: 5x5.
  text.SetRect(DRect(0, 0, 3, 3));
  EXPECT_EQ(text.Font().GetSizeText(), "5x5");
  // QOV 90 never takes 6x8: a 10-character rectangle 60 x 8 gets 5x5.
  text.SetRect(DRect(10, 10, 69, 17));
  EXPECT_EQ(text.Font().GetSizeText(), "5x5");
  // The edges of a rectangle belong to it: 10 to 89 is 80 pixels and 10 to 25 is 16, which ten
  // characters of 8x16 fill exactly.
  text.SetRect(DRect(10, 10, 89, 25));
  EXPECT_EQ(text.Font().GetSizeText(), "8x16");

  // R300 does take 12x16.
  Use(ModelId::R300V4);
  DGrStaticText r300;
  r300.m_Text.Set("AB");
  // The rectangle is 28 by 31 pixels. Two characters of 12x16 need 24 by 16, and 16-pixel
  // characters would already need 32.
  r300.SetRect(DRect(0, 0, 27, 30));
  EXPECT_EQ(r300.Font().GetSizeText(), "12x16");
  // A rectangle at the screen's edge keeps the object on the screen.
  r300.SetRect(DRect(230, 60, 239, 63));
  EXPECT_LE(r300.GetDrawRect().Right(), 239);
  EXPECT_LE(r300.GetDrawRect().Bottom(), 63);
  EXPECT_GE(r300.GetDrawRect().Left(), 0);

  // R700: the field extent of renderer B, 10 smaller without a frame.
  Use(ModelId::R700V4);
  DGrJump jump;
  jump.Font().SetSizeText("8x8");
  // Measured while the frame is still on, as the baseline for the two expectations after it is
  // switched off.
  const int32_t framedWidth = jump.GetWidth(), framedHeight = jump.GetHeight();
  jump.m_Frame.SetValue(0);
  EXPECT_EQ(jump.GetWidth(), framedWidth - 10);
  EXPECT_EQ(jump.GetHeight(), framedHeight - 10);
  // Nothing fits: the smallest size the model takes.
  jump.SetRect(DRect(0, 0, 1, 1));
  EXPECT_EQ(jump.Font().GetSizeText(), "5x5");
}

TEST_F(TextFieldCodecs, ClockAndPromptPlacing) {
  struct Case {
    ModelId model;
    int32_t size;
  };
  for (const Case& c : {Case{ModelId::QOV90_100, 17}, Case{ModelId::R700V4, 25}}) {
    Use(c.model);
    DGrClockAnalog clock;
    // A rectangle of 10 by 10 pixels is below the smallest clock of both models, so the size rises
    // to 17 or 25 while the left edge stays at 10.
    clock.SetRect(DRect(10, 10, 19, 19));
    EXPECT_EQ(clock.XSize().Get(), c.size) << GetModelClassName(c.model);
    EXPECT_EQ(clock.YSize().Get(), c.size);
    EXPECT_EQ(clock.GetRowOrX(), 10);
    // A drag across the screen's corner stays on the screen.
    const int32_t w = Model().GetScreenInfo()->GetWidth(), h = Model().GetScreenInfo()->GetHeight();
    // From w - 10 to w + 20 is 31 pixels, which the clock keeps as its size. It is the position
    // that gives way until the right and bottom edges are on the screen.
    clock.SetRect(DRect(w - 10, h - 10, w + 20, h + 20));
    EXPECT_EQ(clock.XSize().Get(), 31);
    EXPECT_LT(clock.GetRight(), Model().GetScreenInfo()->GetWidth());
    EXPECT_LT(clock.GetBottom(), Model().GetScreenInfo()->GetHeight());
  }
  Use(ModelId::R700V4);
  DGrClockAnalog clock;
  EXPECT_EQ(clock.XSize().Get(), 81);
  EXPECT_FALSE(clock.m_Seconds.Get());
  // The size a clock is constructed with, 81, and the one this call sets, 64, are two different
  // values.
  static_cast<HookedRecordCodec&>(Codec(DGrClockAnalog::kTypeId)).ApplyDefaultSize(clock);
  EXPECT_EQ(clock.XSize().Get(), 64);
  Use(ModelId::QOV90_100);
  EXPECT_TRUE(DGrClockAnalog().m_Seconds.Get());

  // The prompt's font follows the screen; touch terminals add the key row.
  Use(ModelId::R700V4);
  DGrTCPIPCmdPrompt narrow;
  EXPECT_EQ(Model().GetFontCode(narrow.Font()), 1);
  const int32_t height = narrow.GetHeight();
  Use(ModelId::R900V4);
  EXPECT_EQ(Model().GetFontCode(DGrTCPIPCmdPrompt().Font()), 2);
  Use(ModelId::R710V4);
  StandIn(FindAssignedFamily(CodecGetter::DGrTouchKeyCodec, ModelId::R710V4), &MakeDescribedCodec<kSomeCodec>);
  Use(ModelId::R710V4);
  DGrTCPIPCmdPrompt touch;
  EXPECT_EQ(touch.GetHeight(), height + 40);
  touch.m_EnableAccKeys.Set(false);
  EXPECT_EQ(touch.GetHeight(), height);

  // Fitting picks the largest font whose window fits.
  Use(ModelId::R700V4);
  DGrTCPIPCmdPrompt fitted;
  fitted.m_Rows.Set(2);
  fitted.m_Columns.Set(4);
  // Two rows of four 32x32 characters need 128 by 64 pixels, well inside this rectangle, so the
  // largest font is taken.
  fitted.SetRect(DRect(5, 5, 300, 230));
  EXPECT_EQ(fitted.Font().GetSizeText(), "32x32");
  EXPECT_EQ(fitted.GetRowOrX(), 5);
  fitted.SetRect(DRect(5, 5, 6, 6));
  EXPECT_EQ(fitted.Font().GetSizeText(), "5x5");

  // A window that its own rectangle holds but the screen does not takes a
  // smaller font, not a place above the screen's top.
  Use(ModelId::R700V5);
  const int32_t screenHeight = Model().GetScreenInfo()->GetHeight();
  DGrTCPIPCmdPrompt tall;
  tall.m_Rows.Set(23);
  tall.m_Columns.Set(10);
  tall.SetRect(DRect(30, 0, 300, 400));
  EXPECT_GE(tall.GetDrawRect().Top(), 0) << tall.Font().GetSizeText();
  EXPECT_LT(tall.GetDrawRect().Bottom(), screenHeight);
  const std::string font = tall.Font().GetSizeText();
  // Fitting an object into its own rectangle must change nothing, or its font would shrink each
  // time it is placed again.
  tall.SetRect(tall.GetRect());
  EXPECT_EQ(tall.Font().GetSizeText(), font);
}

// The project's clock formats as the renderers read them.
class ClockFormats : public RenderSource {
 public:
  // Puts itself in place of the installed source for as long as the object lives and hands the old
  // one back in the destructor. It must be a local of the test, so that no renderer is left with a
  // pointer to a dead object.
  ClockFormats() : previous_(Installed()) { Install(this); }
  ~ClockFormats() override { Install(previous_); }
  bool IsScreenReversed() override { return false; }
  int GetScreenPixelWidth() override { return 320; }
  int GetScreenPixelHeight() override { return 240; }
  int GetLibraryTableMaxTextLength(int) override { return 0; }
  bool GetDateTimeFormats(std::string& date, std::string& time) override {
    date = "YY-MM-DD";
    time = "HH:MM:SS";
    return true;
  }

 private:
  // The source that was installed before, held only to be put back and not owned.
  RenderSource* previous_;
};

TEST_F(TextFieldCodecs, DigitalClockAndMultipleChoiceCounts) {
  ClockFormats formats;
  for (ModelId id : {ModelId::QOV90_100, ModelId::R700V4, ModelId::R300V4}) {
    Use(id);
    DGrClockDigital clock;
    EXPECT_TRUE(clock.m_Time.Get());
    EXPECT_FALSE(clock.m_Date.Get());
    EXPECT_EQ(clock.m_Frame.GetValue(), 1);
    const int32_t time = clock.GetCharCount();
    clock.m_AMPM.Set(true);
    // AM/PM lengthens or shortens the time text on the R-series but makes no difference on the QOV
    // model, whose record does not carry the setting either. With both date and time off the count
    // is still 1, so the clock never measures as empty.
    EXPECT_EQ(clock.GetCharCount() != time, id != ModelId::QOV90_100) << GetModelClassName(id);
    clock.m_Time.Set(false);
    clock.m_AMPM.Set(false);
    EXPECT_EQ(clock.GetCharCount(), 1);
  }
  Use(ModelId::R700V4);
  DGrMultipleChoice choice;
  EXPECT_EQ(choice.GetCharCount(), 5);
}

// ------------------------------------------------------------ previews

class TextFieldPreviews : public TextFieldCodecs {
 protected:
  // The raster targets and the clock point to locals of a test. They are cleared here as well, so
  // that a test which ends early leaves nothing installed for the next one.
  void TearDown() override {
    SetRasterTarget(nullptr);
    SetRasterWindowTarget(nullptr);
    Clock::Install(nullptr);
    TextFieldCodecs::TearDown();
  }
  // The object drawn through its codec, and the pixels it set.
  std::vector<int> Picture(const std::function<void()>& draw) {
    // Two-colour screens show colour number 0 as canvas colour 1; these
    // pictures start from canvas colour 0 on every terminal.
    const bool mono = Model().GetScreenInfo()->GetColorCount() <= 2;
    CTerminalColorCanvas canvas(320, 240, mono ? 1 : 0);
    RasterWindow window{&canvas};
    SetRasterTarget(&canvas);
    SetRasterWindowTarget(&window);
    draw();
    std::vector<int> pixels;
    // Two blank pictures would compare equal, so each picture must show that something was drawn.
    EXPECT_TRUE(canvas.IsChanged());
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) pixels.push_back(canvas.GetPixel(x, y));
    // The canvas ends with this function, so the targets that point to it are cleared before it
    // returns.
    SetRasterTarget(nullptr);
    SetRasterWindowTarget(nullptr);
    return pixels;
  }
  // Drawing is a second interface of the codec, reached by a cast that must succeed. The canvas
  // passed to DrawObject is a mere 1 by 1 placeholder; the pixels compared are those that reach
  // the raster target set by Picture.
  std::vector<int> ThroughCodec(DBase& object) {
    return Picture([&] {
      auto* rules = dynamic_cast<ObjectDrawRules*>(&Codec(object.GetTypeId()));
      ASSERT_NE(rules, nullptr);
      CTerminalColorCanvas unused(1, 1, 0);
      rules->DrawObject(unused, object, 0);
    });
  }
};

TEST_F(TextFieldPreviews, WhatTheRenderersAreGiven) {
  Use(ModelId::R700V4);
  DGrJump jump;
  jump.SetRowOrX(4);
  jump.SetColOrY(6);
  const int font = Model().GetFontCode(jump.Font());
  // The expected picture comes from a direct call of the renderer with the arguments spelled out,
  // so the test pins what the codec passes on and not how the result looks. R700 objects go to
  // renderer B, R300 objects to renderer A.
  EXPECT_EQ(ThroughCodec(jump), Picture([&] {
              termB::TermDrawJump(4, 6, font, 10, 1, "jump", 1, static_cast<int>(jump.m_BgColor.Get()),
                                  static_cast<int>(jump.m_TextColor.Get()));
            }));

  DGrStaticText text;
  text.m_Text.Set("Hello");
  text.m_TextColor.Set(4);
  EXPECT_EQ(ThroughCodec(text), Picture([&] { termB::TermDrawString(0, 0, "Hello", font, 254, 4); }));

  Use(ModelId::R300V4);
  DGrMultipleChoice choice;
  const char* const texts[8] = {"MULTX", "", "", "", "", "", "", ""};
  EXPECT_EQ(ThroughCodec(choice), Picture([&] { termA::TermDrawMultipleChoice(0, 0, texts, 1, 1, 0); }));
}

TEST_F(TextFieldPreviews, TheR300ClockShowsTheInstalledClocksTime) {
  ManualClock clock;
  Clock::Install(&clock);
  clock.SetLocalTime({2026, 3, 4, 10, 15, 30, 3});
  Use(ModelId::R300V4);
  DGrClockAnalog dial;
  const std::vector<int> at1015 = ThroughCodec(dial);
  const int r = 30;
  // The hour 10 and minute 15 of the installed clock are what the hands must be given.
  EXPECT_EQ(at1015, Picture([&] {
              termA::TermDrawAnalogClock(r, r, r, 0, 0, 0);
              termA::ClockTime previous;
              termA::TermDrawClockHands(0, 0, r, 0, 10, 15, 0, previous, 1, 0);
            }));
  clock.SetLocalTime({2026, 3, 4, 4, 40, 0, 3});
  // A second drawing of the same object at 4:40 must differ, which shows that the time is read at
  // each drawing and not once.
  EXPECT_NE(ThroughCodec(dial), at1015);
}

// ------------------------------------------------------------ transfer

// A valid entry that no record can hold fails with the writer's message,
// never a loop or a cut entry.
TEST_F(TextFieldCodecs, AChoiceListTooLongForAnyRecordFails) {
  Use(ModelId::R700V1);
  RecordingFrame small(FrameVariantId::Standard);
  DGraphicBlock block(3);
  auto choice = std::make_unique<DGrMultipleChoice>();
  // Eight texts of 30 characters make 240, each text of one repeated letter so that any part of it
  // can be recognised in a record.
  for (int i = 0; i < 8; ++i) choice->m_Text[i].Set(std::string(30, static_cast<char>('A' + i)));
  // Taken before release() empties the pointer, because the object is still needed for the message
  // check once it is in the block.
  DGrMultipleChoice& ref = *choice;
  // The choice itself is valid, so the failure below can only come from its length and not from a
  // check.
  EXPECT_EQ(Check(ref), 0);
  ASSERT_TRUE(block.AddTail(choice.release()));
  EXPECT_FALSE(block.SendRecord(small));
  EXPECT_EQ(small.GetStatus(), TransferStatus::Error);
  EXPECT_NE(small.GetErrorMessage().find(ref.GetDisplayName()), std::string::npos) << small.GetErrorMessage();
  for (const RecordingFrame::Record& record : small.GetRecords())
    EXPECT_EQ(record.body.find("AAAA"), std::string::npos) << "no record carries part of the entry";
}

// ------------------------------------------------------------ assignment

TEST(TextFieldCodecAssignment, EveryAssignedModelAnswersACodec) {
  using G = CodecGetter;
  const G getters[] = {G::ObjectType38Codec,      G::DGrStaticTextCodec,   G::DGrDigTextCodec,
                       G::DGrMultipleChoiceCodec, G::DGrAsciiCodec,        G::DGrJumpCodec,
                       G::DGrClockAnalogCodec,    G::DGrClockDigitalCodec, G::DGrTCPIPCmdPromptCodec};
  // This test runs without the fixture, so it has to register the codec families itself before
  // asking the models for them.
  RegisterCodecFamilies();
  const codectest::GetterPairs found = codectest::CheckGettersOnEveryModel(getters);
  // These totals move with the assignment of codecs to models. Whoever adds or removes one has to
  // adjust both numbers, and a change that was not intended shows up here.
  EXPECT_EQ(found.pairs, 247);
  EXPECT_EQ(found.families.size(), 26u);
}

}  // namespace
