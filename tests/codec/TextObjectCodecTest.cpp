// The codecs of the text-block objects: entries of each generation field by
// field, read back, damaged entries, checks, sizes, the static characters
// and strings inside a text block, and the signal's type code.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "codec/framework/DescribedCodec.h"
#include "codec/objects/ObjectCodecFamilies.h"
#include "comm/TransferFrame.h"
#include "model/blocks/BlockTypes.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/text/DTxFields.h"
#include "model/blocks/text/DTxStaticText.h"
#include "model/core/EnumProperty.h"
#include "model/core/ObjectTypeTable.h"
#include "support/DamagedFile.h"
#include "terminal/models/ObjectProperties.h"
#include "tests/codec/ObjectCodecFixture.h"

namespace {

using TextObjectCodecs = codectest::ObjectCodecFixture;

// The table is the contract for what a terminal receives. A row fails if a codec drops, adds or
// moves a field, so a new field in a codec needs its place in every row of that generation.
TEST_F(TextObjectCodecs, EntriesOfEachGeneration) {
  auto jump = [](DBase& o) { Set(o, "BlockNo", "12"); };
  // With these settings a QOV 90 110 body runs signal, Man, off text, on text, type code: M5, Y,
  // A, B, 0. The R-series puts the type code straight after the signal and sends Man as a digit
  // behind the texts: M5, 0, A, B, 1. The security level 3 shows up on the R300 and R50 rows and
  // nowhere on the QOV and R700 ones.
  auto digText = [](DBase& o) {
    Set(o, "IO", "M5");
    Set(o, "Man", "TRUE");
    Set(o, "TextOff", "A");
    Set(o, "TextOn", "B");
    Set(o, "SecurityLevel", "3");
  };
  auto text = [](DBase& o) {
    Set(o, "IO", "D7");
    Set(o, "Positions", "9");
  };
  // Time is left alone here and is on by default, which is why the third flag of the expected
  // bodies is set: weekday, date, time and Man give Y, N, Y, N, or 1, 0, 1, 0 on the R-series.
  auto dateTime = [](DBase& o) {
    Set(o, "Weekday", "TRUE");
    Set(o, "SecurityLevel", "2");
  };
  // Direction 1 lands in different places. On R700 V4 it stands between the type code and the
  // positions, so D3, 0, 1, 4 reads as signal, type code, direction, positions.
  auto bar = [](DBase& o) {
    Set(o, "IO", "D3");
    Set(o, "Positions", "4");
    Set(o, "Direction", "1");
  };
  const std::vector<std::string> noTexts(8, ""), noFlags(8, "N"), zeroFlags(8, "0");
  // Flattens groups of fields into one body, so that the long multiple-choice rows below can be
  // built from their repeated parts.
  auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  // The QOV terminals take each choice as a text followed by its flag, eight times over. The
  // R-series takes the eight texts first and the eight flags after them, so those rows use noTexts
  // and zeroFlags instead.
  std::vector<std::string> pairs;
  for (int i = 0; i < 8; ++i) pairs.insert(pairs.end(), {"", "N"});
  // The columns are model, object type, a setter (null for an object left as created), the
  // expected mnemonic and the expected body.
  const EntryCase cases[] = {
      {ModelId::QOV50_230, 61, jump, "3", {"12"}},
      {ModelId::QOV90_100, 61, jump, "TJ", {"2", "5", "12"}},
      {ModelId::R700V4, 61, jump, "TJ", {"2", "5", "12"}},
      // No type code on the QOV 10; the QOV 50 ends with it.
      {ModelId::QOV10, 59, digText, "1", {"M5", "Y", "A", "B"}},
      {ModelId::QOV50_230, 59, digText, "1", {"M5", "Y", "A", "B", "0"}},
      {ModelId::QOV90_110, 59, digText, "TD", {"2", "5", "M5", "Y", "A", "B", "0"}},
      {ModelId::R700V1, 59, digText, "TD", {"2", "5", "M5", "0", "A", "B", "1"}},
      {ModelId::R300V4, 59, digText, "TD", {"2", "5", "M5", "0", "A", "B", "1", "3"}},
      {ModelId::R50V1, 59, digText, "TD", {"2", "5", "M5", "0", "A", "B", "1", "3"}},
      {ModelId::QOV50_300, 65, text, "8", {"D7", "9", "N", "0"}},
      {ModelId::QOV40, 65, text, "8", {"D7", "9", "N"}},
      {ModelId::QOV90_100, 65, text, "TX", {"2", "5", "D7", "9", "N", "0"}},
      {ModelId::R700V2, 65, text, "TE", {"2", "5", "D7", "0", "9", "0"}},
      {ModelId::R200V1, 65, text, "TE", {"2", "5", "D7", "0", "9", "0", "0"}},
      {ModelId::QOV90_100, 56, text, "TA", {"2", "5", "D7", "0", "9", "0", "N", "-32768", "32767", "0", "1"}},
      {ModelId::R300V1, 56, text, "TA", {"2", "5", "D7", "0", "9", "0", "0", "-32768", "32767", "0", "1", "0"}},
      {ModelId::QOV12, 57, bar, "6", {"D3", "0", "4", "-32768", "32767", "0", "1", "1"}},
      {ModelId::R700V4, 57, bar, "TB", {"2", "5", "D3", "0", "1", "4", "-32768", "32767", "0", "1"}},
      {ModelId::QOV50_230, 58, dateTime, "5", {"Y", "N", "Y", "N"}},
      {ModelId::R700V1, 58, dateTime, "TT", {"2", "5", "1", "0", "1", "0"}},
      {ModelId::R300V4, 58, dateTime, "TT", {"2", "5", "1", "0", "1", "0", "2"}},
      // 3 + 16 body fields on the QOV 10, 3 + 16 + 3 on the QOV 50.
      {ModelId::QOV10, 62, nullptr, "9", join({{"", "", ""}, pairs})},
      {ModelId::QOV50_230, 62, nullptr, "9", join({{"", "", ""}, pairs, {"0", "0", "0"}})},
      {ModelId::R700V1, 62, nullptr, "TM", join({{"2", "5", "", "0", "", "0", "", "0"}, noTexts, zeroFlags})},
      // One word signal from R700 V2.00 on.
      {ModelId::R700V2, 62, [](DBase& o) { Set(o, "IO", "D4", 0); }, "TM",
       join({{"2", "5", "D4", "0"}, noTexts, zeroFlags, {"0"}})},
  };
  // The 2 and 5 are the position given to the objects. They lead the QOV 90 and R-series bodies
  // and are absent from the QOV 10, 12, 40 and 50 ones.
  ExpectEntries(cases, 2, 5);
}

// The test walks the codec's own field descriptions rather than a fixed list, so a field added to
// a description is filled, sent and compared without a change here.
TEST_F(TextObjectCodecs, EveryFieldReadsBackWhatItWrote) {
  const ModelId models[] = {ModelId::QOV10,  ModelId::QOV40,  ModelId::QOV50_230, ModelId::QOV50_300,
                            ModelId::QOV90_100, ModelId::R700V1, ModelId::R700V2,    ModelId::R710V4,
                            ModelId::R300V1, ModelId::R600V5, ModelId::R200V1,    ModelId::R50V1};
  const int types[] = {56, 57, 58, 59, 61, 62, 65};
  int checked = 0;
  for (ModelId id : models) {
    Use(id);
    for (int type : types) {
      // The cast gives null both when the model has no codec for the type and when its codec is
      // not a described one. Either way the pair is skipped, and the count at the end keeps such
      // skips from growing unnoticed.
      auto* codec = dynamic_cast<DescribedCodec*>(model_->GetCodecForType(type));
      if (!codec) continue;
      std::unique_ptr<DBase> object = NewAt(type, 3, 7);
      // Type 59 takes a bit signal on every model, while type 62 takes bits or a word depending on
      // the terminal. The codec's rule for IO tells which, and an address of the wrong kind would
      // not be a fair value to send.
      const bool digitalSignals = type == 59 || (type == 62 && codec->FindRule("IO")->check == ValueCheck::DigitalIO);
      // The running number makes neighbouring addresses and texts differ, so two fields swapped on
      // the way are noticed. It is appended to the prefix: the first address becomes M11 or D11,
      // and a text after it T2.
      int n = 0;
      for (const RecordFieldDesc& field : codec->GetFields()) {
        // A field without a key has no property to look up, so it is neither filled here nor
        // compared below.
        if (!field.key) continue;
        Property& p = P(*object, field.key, field.arrayIndex);
        switch (field.kind) {
          case FieldKind::IOAddress: p.SetText((digitalSignals ? "M1" : "D1") + std::to_string(++n)); break;
          case FieldKind::Text: p.SetText("T" + std::to_string(++n)); break;
          case FieldKind::YesNo:
          case FieldKind::Flag01:
          case FieldKind::Code: SetPropertyNumber(p, 1); break;
          case FieldKind::Short:
          // The remainder is taken before the addition, which keeps the value between 4 and 6
          // whatever the count: at n = 5 it is 4 + 2 = 6.
          case FieldKind::Word: SetPropertyNumber(p, 4 + ++n % 3); break;
          // 2.5 has an exact binary form, so a difference after the round trip comes from the
          // codec and not from rounding.
          case FieldKind::Double: p.SetText("2.5"); break;
          default: break;
        }
      }
      const std::vector<std::string> fields = Entry(*object);
      // Reading goes into a second, new object, so a field the reader skips shows its default
      // there instead of the value that was sent.
      std::unique_ptr<DBase> back = New(type);
      ASSERT_TRUE(ReadEntry(*back, fields)) << GetModelClassName(id) << " " << type;
      for (const RecordFieldDesc& field : codec->GetFields()) {
        if (!field.key) continue;
        // Comparing texts lets one line serve numbers, flags, addresses and strings alike. The
        // array index matters for type 62, where one key stands for eight properties.
        EXPECT_EQ(P(*back, field.key, field.arrayIndex).GetText(), P(*object, field.key, field.arrayIndex).GetText())
            << GetModelClassName(id) << " " << type << " " << field.key << " " << field.arrayIndex;
      }
      // The QOV 50 generation carries no position: the block gives it.
      const bool positioned = codec->GetFields()[0].kind == FieldKind::Row;
      EXPECT_EQ(static_cast<DTxObject&>(*back).Row().Get(), positioned ? 3u : 0u) << GetModelClassName(id);
      EXPECT_EQ(static_cast<DTxObject&>(*back).Col().Get(), positioned ? 7u : 0u) << GetModelClassName(id);
      ++checked;
    }
  }
  // Twelve models times seven types are 84 pairs, of which four have no described codec. A codec
  // that goes missing would otherwise just be skipped and leave the test green.
  EXPECT_EQ(checked, 80);
}

// Terminals that do not take the full address get the plain one, with the index register and
// suffixes packed into a number beside it. The reader has to put both together again, so each case
// goes there and back.
TEST_F(TextObjectCodecs, TheSignalsTypeCode) {
  struct Case {
    ModelId model;
    const char* address;
    size_t at;      // the address field of an analog text
    size_t codeAt;  // its type code
    std::string sent;
    std::string code;
  };
  // On the R-series rows + counts 1, L counts 2, RF counts 8 and the index register 16 each:
  // D10I3L is 3 * 16 + 2 = 50 and D10I2L+ is 2 * 16 + 2 + 1 = 35. With steps of 32 on the QOV,
  // D10I3L is 3 * 32 + 2 = 98 and D10I1+ is 33.
  const Case cases[] = {
      {ModelId::R700V1, "D10", 2, 3, "D10", "0"},
      {ModelId::R700V1, "D10+", 2, 3, "D10", "1"},
      {ModelId::R700V1, "D10I3L", 2, 3, "D10", "50"},
      {ModelId::R300V1_10, "D10I2L+", 2, 3, "D10", "35"},
      {ModelId::R200V1, "D10RF", 2, 3, "D10", "8"},
      // The QOV terminals count the index register in steps of 0x20.
      {ModelId::QOV90_100, "D10I3L", 2, 5, "D10", "98"},
      {ModelId::QOV50_300, "D10I1+", 0, 3, "D10", "33"},
      // Where addresses travel whole, the code is 0.
      {ModelId::R700V4, "D10I3L", 2, 3, "D10I3L", "0"},
  };
  for (const Case& c : cases) {
    Use(c.model);
    DTxText text;
    text.m_IO.FromString(c.address);
    const std::vector<std::string> fields = Entry(text);
    // In every row the type code lies behind the address, so this one length check covers both of
    // the indexings below.
    ASSERT_GT(fields.size(), c.codeAt);
    EXPECT_EQ(fields[c.at], c.sent) << GetModelClassName(c.model) << " " << c.address;
    EXPECT_EQ(fields[c.codeAt], c.code) << GetModelClassName(c.model) << " " << c.address;
    DTxText back;
    ASSERT_TRUE(ReadEntry(back, fields));
    // The original spelling has to return, suffixes included: D10 with code 50 must become D10I3L
    // again, not merely an equivalent signal.
    EXPECT_EQ(back.m_IO.GetText(), c.address) << GetModelClassName(c.model);
  }
}

TEST_F(TextObjectCodecs, DamagedEntries) {
  // QOV 90 readers fail without row, column or body.
  Use(ModelId::QOV90_100);
  for (const std::vector<std::string>& fields : {std::vector<std::string>{"1"}, {"1", "2"}}) {
    DTxDigText digText;
    EXPECT_FALSE(ReadEntry(digText, fields));
    DTxJump jump;
    EXPECT_FALSE(ReadEntry(jump, fields));
  }
  // An R-series jump fails on a missing field; an empty one is block 0.
  Use(ModelId::R700V4);
  DTxJump jump;
  // The 5 is there to be overwritten. Without it, a reader that ignored the empty field could not
  // be told from one that stored block 0.
  jump.m_BlockNo.Set(5);
  EXPECT_FALSE(ReadEntry(jump, {"1", "2"}));
  ASSERT_TRUE(ReadEntry(jump, {"1", "2", ""}));
  EXPECT_EQ(jump.m_BlockNo.Get(), 0u);
  EXPECT_EQ(jump.Row().Get(), 1u);
  // The other R-series readers keep the defaults of empty and missing fields.
  DTxAnaNumeric numeric;
  // Both presets differ from the defaults, so the 0 and the 5 expected below show that the reader
  // puts defaults in place and does not leave old values standing.
  numeric.m_Positions.Set(9);
  numeric.Row().Set(4);
  // The six fields are row, column, signal, type code, positions and decimals. The row and
  // positions are empty, and the record stops before the value range, so the maximum falls back to
  // 32767.
  ASSERT_TRUE(ReadEntry(numeric, {"", "6", "", "", "", "3"}));
  EXPECT_EQ(numeric.Row().Get(), 0u);
  EXPECT_EQ(numeric.Col().Get(), 6u);
  EXPECT_EQ(numeric.m_Positions.Get(), 5u);
  EXPECT_EQ(numeric.m_Decimals.Get(), 3u);
  EXPECT_EQ(numeric.m_MaxValue.Get(), 32767.0);
  // Bar direction flags other than 1 read as Right.
  DTxAnaBar bar;
  // The fifth field is the direction and the last one sent, so everything after it is missing too.
  // The same bar is read twice to show the flag moving it from Right to Left.
  ASSERT_TRUE(ReadEntry(bar, {"0", "0", "D1", "0", "0"}));
  EXPECT_EQ(bar.m_Direction.GetValue(), DTxAnaBar::kRight);
  ASSERT_TRUE(ReadEntry(bar, {"0", "0", "D1", "0", "1"}));
  EXPECT_EQ(bar.m_Direction.GetValue(), DTxAnaBar::kLeft);
  // "Y"/"N" fields: anything but a Y is false.
  Use(ModelId::QOV50_230);
  DTxDateTime dateTime;
  // The order is weekday, date, time, Man. A small y counts, and so does a longer word that begins
  // with Y, while X and N read as false.
  ASSERT_TRUE(ReadEntry(dateTime, {"y", "X", "N", "Yes"}));
  EXPECT_TRUE(dateTime.m_Weekday.Get());
  EXPECT_FALSE(dateTime.m_Date.Get());
  EXPECT_TRUE(dateTime.m_Man.Get());
}

// Each case builds an object, validates it as a whole and expects a code together with the
// property blamed for it. The user is led to that property, so the order in which a codec checks
// is part of what is tested.
TEST_F(TextObjectCodecs, Checks) {
  struct Case {
    ModelId model;
    int type;
    std::function<void(DBase&)> set;
    int code;
    const char* failingKey;  // null: none or not asserted
    // -1 addresses a property that is not in an array. The multiple-choice rows give the index of
    // the text or signal expected to fail.
    int failingIndex = -1;
  };
  // The valid bit signal leaves the texts as the thing that can fail. The rows sit on the length
  // limits: 7 characters on R700 V1 and 20 on R200 V1, where the 21 letters from a to u are one
  // too many. The arguments are captured by value because the inner lambda outlives this call.
  auto texts = [](std::string off, std::string on) {
    return [=](DBase& o) {
      Set(o, "IO", "M1");
      Set(o, "TextOff", off);
      Set(o, "TextOn", on);
    };
  };
  // The limits are tried from both sides. Four decimals fail with 5 positions and pass with 6. A
  // minimum equal to the maximum passes, and one above it gives 1006. A gain of 0 and one as tiny
  // as 1e-38 are refused with different codes.
  auto numeric = [](int positions, int decimals, const char* min, const char* max, const char* gain) {
    return [=](DBase& o) {
      Set(o, "Positions", std::to_string(positions));
      Set(o, "Decimals", std::to_string(decimals));
      Set(o, "MinValue", min);
      Set(o, "MaxValue", max);
      Set(o, "Gain", gain);
    };
  };
  auto positions = [](int n) { return [=](DBase& o) { Set(o, "Positions", std::to_string(n)); }; };
  // An empty list leaves all eight texts blank, which is refused at index 0, whereas texts at 3
  // and 7 alone are enough. The choices need not be filled from the front.
  auto choice = [](std::initializer_list<int> entries, const char* text = "x") {
    return [=](DBase& o) {
      for (int i : entries) Set(o, "Text", text, i);
    };
  };
  const Case cases[] = {
      {ModelId::R700V1, 59, texts("", ""), 3, "TextOn"},
      {ModelId::R700V1, 59, texts("ABCDEFG", ""), 0, nullptr},
      {ModelId::R700V1, 59, texts("", "ABCDEFGH"), 1013, "TextOn"},
      {ModelId::R700V2, 59, texts("", "ABCDEFGH"), 0, nullptr},
      {ModelId::QOV90_100, 59, texts("ABCDEFGH", "A"), 1013, "TextOff"},
      {ModelId::R200V1, 59, texts("", std::string(20, 'a')), 0, nullptr},
      {ModelId::R200V1, 59, texts("", "abcdefghijklmnopqrstu"), 1013, "TextOn"},
      {ModelId::R300V4, 59, texts("a\x01", "b"), 1040, "TextOff"},
      {ModelId::R300V4, 59, [](DBase& o) { Set(o, "IO", "D5"); Set(o, "TextOn", "a"); }, 1009, "IO"},
      {ModelId::QOV90_100, 65, positions(30), 0, nullptr},
      {ModelId::R700V4, 65, positions(31), 1004, "Positions"},
      {ModelId::R300V4, 65, positions(0), 1003, "Positions"},
      {ModelId::QOV50_230, 65, positions(31), 0, nullptr},
      {ModelId::R700V4, 56, numeric(5, 4, "0", "10", "1"), 1004, "Decimals"},
      {ModelId::R700V4, 56, numeric(6, 4, "0", "10", "1"), 0, nullptr},
      {ModelId::R700V4, 56, numeric(5, 0, "7", "7", "1"), 0, nullptr},
      {ModelId::R700V4, 56, numeric(5, 0, "8", "7", "1"), 1006, "MinValue"},
      // The decimals come before the range.
      {ModelId::R700V4, 56, numeric(5, 4, "8", "7", "1"), 1004, "Decimals"},
      {ModelId::QOV90_100, 56, numeric(5, 0, "0", "1", "0"), 1003, "Gain"},
      {ModelId::QOV90_100, 56, numeric(5, 0, "0", "1", "1e-38"), 1038, "Gain"},
      {ModelId::QOV90_100, 56, numeric(0, 0, "0", "1", "1"), 1003, "Positions"},
      {ModelId::R300V1, 57, [](DBase& o) { Set(o, "Direction", "3"); }, 1005, "Direction"},
      {ModelId::R300V1, 57, [](DBase& o) { Set(o, "MinValue", "5"); Set(o, "MaxValue", "4"); }, 1006, "MinValue"},
      {ModelId::R300V1, 57, [](DBase& o) { Set(o, "MinValue", "5"); Set(o, "MaxValue", "5"); }, 0, nullptr},
      {ModelId::R700V4, 58, [](DBase& o) { Set(o, "Time", "FALSE"); }, 1015, nullptr},
      {ModelId::R700V4, 58, [](DBase& o) { Set(o, "Time", "FALSE"); Set(o, "Date", "TRUE"); }, 0, nullptr},
      {ModelId::R700V4, 62, choice({}), 3, "Text", 0},
      {ModelId::R700V4, 62, choice({3, 7}), 0, nullptr},
      {ModelId::R700V1, 62, choice({1}, "ABCDEFGH"), 1013, "Text", 1},
      {ModelId::R300V1, 62, choice({1}, "ABCDEFGH"), 0, nullptr},
      {ModelId::R700V2, 62, [](DBase& o) { Set(o, "IO", "M1", 0); Set(o, "Text", "a", 0); }, 1011, "IO", 0},
      {ModelId::R700V1, 62, [](DBase& o) { Set(o, "IO", "D1", 2); Set(o, "Text", "a", 0); }, 1009, "IO", 2},
      // The analog form does not look at the signals it does not send.
      {ModelId::R700V2, 62, [](DBase& o) { Set(o, "IO", "M1", 2); Set(o, "Text", "a", 0); }, 0, nullptr},
      {ModelId::QOV50_230, 61, [](DBase& o) { Set(o, "BlockNo", "999"); }, 0, nullptr},
  };
  for (const Case& c : cases) {
    Use(c.model);
    std::unique_ptr<DBase> object = New(c.type);
    c.set(*object);
    // Cleared for each case, so that a property reported for an earlier object cannot be taken for
    // the present result.
    Property* failing = nullptr;
    EXPECT_EQ(Codec(c.type).ValidateObject(*object, &failing), c.code) << GetModelClassName(c.model) << " " << c.type;
    // The comparison is by address: the codec must hand back the very property inside this object,
    // not an equal one.
    if (c.failingKey) { EXPECT_EQ(failing, &P(*object, c.failingKey, c.failingIndex)) << GetModelClassName(c.model); }
  }
}

// Use in a property sheet and text length are asked of the current terminal each time, not fixed
// when the object is created. That is why digText is made once and questioned again after each
// change of model.
TEST_F(TextObjectCodecs, PropertiesInUseAndTextLimits) {
  // The touch-key codecs tell the touch models; they stand in until built.
  static const CodecDescription kTouchKeyCodec{.code = "TK"};
  StandIn("DGrTouchKeyCodecR710V4", &MakeDescribedCodec<kTouchKeyCodec>);
  Use(ModelId::R710V4);
  DTxDigText digText;
  EXPECT_FALSE(digText.m_Man.IsActive());
  EXPECT_FALSE(digText.m_SecurityLevel.IsActive());
  EXPECT_EQ(digText.m_TextOn.GetMaxLength(), 30u);
  Use(ModelId::R300V4);
  EXPECT_TRUE(digText.m_Man.IsActive());
  EXPECT_TRUE(digText.m_SecurityLevel.IsActive());
  Use(ModelId::QOV10);
  DTxText text;
  EXPECT_FALSE(text.m_Man.IsActive());
  // The same object that allowed 30 characters under the R710 now allows 7.
  EXPECT_EQ(digText.m_TextOn.GetMaxLength(), 7u);
  Use(ModelId::R50V1);
  DTxAnaNumeric numeric;
  EXPECT_FALSE(numeric.m_Gain.IsActive());
  EXPECT_FALSE(numeric.m_Decimals.IsActive());
  EXPECT_TRUE(numeric.m_Positions.IsActive());
  Use(ModelId::R700V2);
  DTxMultipleChoice choice;
  EXPECT_FALSE(choice.m_SecurityLevel.IsActive());
  Use(ModelId::R200V1);
  EXPECT_TRUE(choice.m_SecurityLevel.IsActive());
  EXPECT_EQ(choice.m_Text[0].GetMaxLength(), 20u);
}

// Unlike the limits in the test above, default values are taken at construction, so Use has to
// come before the object is declared. The bar made under R300 V1 gets 20 positions and the one
// made under R700 V1 gets 40.
TEST_F(TextObjectCodecs, DefaultsAndSizes) {
  Use(ModelId::R300V1);
  DTxAnaBar bar;
  EXPECT_EQ(bar.m_Positions.Get(), 20u);
  EXPECT_EQ(bar.m_Direction.GetValue(), DTxAnaBar::kRight);
  Use(ModelId::R700V1);
  DTxAnaBar wide;
  EXPECT_EQ(wide.m_Positions.Get(), 40u);
  DTxDateTime dateTime;
  EXPECT_TRUE(dateTime.m_Time.Get());
  DTxText text;
  EXPECT_EQ(text.m_Positions.Get(), 8u);

  // On the R-series the size grows with what was changed. A text costs its length plus 3, so "abc"
  // adds 6 and "ab" adds 5; a flag adds 2. The security level adds 2 on R300 V1 and nothing on
  // R700 V1, which does not use it.
  const SizeCase sizes[] = {
      {ModelId::QOV50_230, 59, nullptr, 27},
      {ModelId::QOV90_110, 59, nullptr, 28},
      {ModelId::QOV10, 62, nullptr, 88},
      {ModelId::QOV50_300, 62, nullptr, 91},
      {ModelId::QOV90_100, 56, nullptr, 32},
      {ModelId::QOV40, 57, nullptr, 31},
      {ModelId::QOV50_230, 58, nullptr, 11},
      {ModelId::QOV10, 65, nullptr, 13},
      {ModelId::QOV90_100, 61, nullptr, 9},
      // R-series: 1, what differs from a new object, header, type and 1.
      {ModelId::R700V4, 56, nullptr, 6},
      {ModelId::R700V4, 56, [](DBase& o) { Set(o, "Gain", "2"); }, 11},
      {ModelId::R700V4, 56, [](DBase& o) { Set(o, "Row", "1"); Set(o, "IO", "D1"); }, 6 + 3 + 19},
      {ModelId::R700V1, 59, [](DBase& o) { Set(o, "TextOn", "abc"); Set(o, "SecurityLevel", "2"); }, 3 + 6},
      {ModelId::R300V1, 59, [](DBase& o) { Set(o, "TextOn", "abc"); Set(o, "SecurityLevel", "2"); }, 3 + 6 + 2},
      {ModelId::R700V2, 62, [](DBase& o) { Set(o, "Text", "ab", 3); Set(o, "Man", "TRUE", 5); }, 6 + 5 + 2},
      {ModelId::R700V4, 61, nullptr, 10},
      {ModelId::R700V1, 61, nullptr, 7},
  };
  ExpectSizes(sizes);
}

TEST_F(TextObjectCodecs, StaticCharactersAndStrings) {
  struct Case {
    ModelId model;
    char character;
    std::vector<std::string> fields;
    int size;
  };
  // A blank is not free everywhere: it costs nothing on the QOV 90 but 4 on R700 V4. The QOV 50
  // row has the character alone, as its block supplies the position.
  const Case cases[] = {
      {ModelId::QOV50_230, 'A', {"A"}, 1},
      {ModelId::QOV90_100, 'A', {"1", "2", "A"}, 4},
      {ModelId::QOV90_100, ' ', {"1", "2", " "}, 0},
      {ModelId::R700V1, 'A', {"1", "2", "A"}, 7},
      {ModelId::R700V4, ' ', {"1", "2", " "}, 4},
      // A line feed writes row and column only.
      {ModelId::R700V4, '\n', {"1", "2"}, 10},
  };
  for (const Case& c : cases) {
    Use(c.model);
    DTxStaticChar single(c.character, 1, 2);
    EXPECT_EQ(model_->GetObjectMnemonic(single), c.model == ModelId::QOV50_230 ? "" : "CH");
    EXPECT_EQ(Entry(single), c.fields) << GetModelClassName(c.model);
    EXPECT_EQ(Codec(63).GetRecordSize(single), c.size) << GetModelClassName(c.model);
  }
  // Reading: an empty character field is NUL, an empty position 0.
  Use(ModelId::R700V4);
  // Starting from x at 5, 5 makes each expected value one that the reader must have stored.
  DTxStaticChar read('x', 5, 5);
  ASSERT_TRUE(ReadEntry(read, {"", "3", ""}));
  EXPECT_EQ(read.GetChar(), '\0');
  EXPECT_EQ(read.Row().Get(), 0u);
  EXPECT_EQ(read.Col().Get(), 3u);
  // A character written without its field (the received record kept in
  // tests/data/damaged) comes back as written, never as a blank.
  const std::string received = testsupport::ReadDamagedText("static_character_without_its_character.rec");
  ASSERT_FALSE(received.empty());
  for (ModelId id : {ModelId::QOV90_100, ModelId::R700V1, ModelId::R700V4}) {
    Use(id);
    DTxStaticChar nul('\0', 1, 2);
    const std::vector<std::string> written = Entry(nul);
    // The extra parentheses are needed because braces do not shield commas from the preprocessor,
    // which would split the list into several macro arguments.
    ASSERT_EQ(written, (std::vector<std::string>{"1", "2"})) << GetModelClassName(id);
    EXPECT_EQ(frame_.GetRecords().front().body, received) << GetModelClassName(id);
    // The blank is the wrong answer this case looks for, so the object starts with it: a reader
    // that leaves the character alone when its field is missing fails here.
    DTxStaticChar back(' ', 0, 0);
    // The stored record is loaded directly, not the one just written, so that the reader is held
    // to the bytes on file.
    ASSERT_TRUE(frame_.LoadRecord(RecordKind::TX, received));
    ASSERT_TRUE(Codec(63).Read(frame_, back));
    EXPECT_EQ(back.GetChar(), '\0') << GetModelClassName(id);
    EXPECT_EQ(Entry(back), written) << GetModelClassName(id);
  }

  // Three characters are one string entry from R700 V1.10 on, three
  // character entries before.
  for (ModelId id : {ModelId::R700V1_10, ModelId::R700V1}) {
    Use(id);
    DTextBlock block(2);
    block.Blockwidth().Set(40);
    auto string = std::make_unique<DTxStaticString>("abc", 1, 3);
    // The size has to be asked before the string is moved into the block, since the pointer is
    // empty afterwards.
    if (id == ModelId::R700V1_10) { EXPECT_EQ(Codec(64).GetRecordSize(*string), 11); }
    ASSERT_TRUE(block.AddObject(std::move(string)));
    frame_.ClearRecords();
    ASSERT_TRUE(block.SendRecord(frame_));
    std::vector<std::string> entries;
    const std::vector<std::string> fields = SentFields();
    for (size_t i = 0; i < fields.size(); ++i) {
      const std::string& f = fields[i];
      // A shorter field cannot hold a code, and the subtraction below would wrap around and make
      // substr throw.
      if (f.size() < 2) continue;
      const std::string code = f.substr(f.size() - 2);
      // The code ends the field it stands in, whatever precedes it there, and the next three
      // fields are row, column and text. Collecting every ST and CH also catches a string sent in
      // both forms.
      if (code == "ST" || code == "CH") entries.push_back(code + " " + fields[i + 1] + "," + fields[i + 2] + "," + fields[i + 3]);
    }
    if (id == ModelId::R700V1_10)
      EXPECT_EQ(entries, (std::vector<std::string>{"ST 1,3,abc"}));
    else
      EXPECT_EQ(entries, (std::vector<std::string>{"CH 1,3,a", "CH 1,4,b", "CH 1,5,c"}));
  }
  Use(ModelId::R700V1_10);
  DTxStaticString string("zz", 4, 4);
  ASSERT_TRUE(ReadEntry(string, {"", "2", "hello"}));
  EXPECT_EQ(string.GetText(), "hello");
  EXPECT_EQ(string.Row().Get(), 0u);
  // An empty text field leaves the text of the previous read in place. This differs from the
  // static character, where an empty field is stored as NUL.
  ASSERT_TRUE(ReadEntry(string, {"1", "2", ""}));
  EXPECT_EQ(string.GetText(), "hello");
}

TEST_F(TextObjectCodecs, AnEntryTooLongForAnyRecordFailsNamingTheObject) {
  // The 256-byte frames of the R700 V1.x terminals.
  Use(ModelId::R700V1_20);
  frame_.SetMaxFrame(256);
  DTextBlock block(4);
  block.Blockwidth().Set(40);
  auto choice = std::make_unique<DTxMultipleChoice>();
  // Eight texts of 30 characters make 240 before separators, position and flags are counted, which
  // no longer fits a frame of 256. An entry cannot be divided between records, so sending must
  // fail.
  for (int i = 0; i < 8; ++i) choice->m_Text[i].Set(std::string(30, static_cast<char>('a' + i)));
  // Taken now because the move below leaves the pointer empty.
  const std::string name = choice->GetDisplayName();
  ASSERT_TRUE(block.AddObject(std::move(choice)));
  frame_.ClearRecords();
  EXPECT_FALSE(block.SendRecord(frame_));
  EXPECT_EQ(frame_.GetStatus(), TransferStatus::Error);
  // The message must carry the object's display name, or the user could not tell which object of
  // the block to shorten.
  EXPECT_NE(frame_.GetErrorMessage().find(name), std::string::npos) << frame_.GetErrorMessage();
}

TEST_F(TextObjectCodecs, TheJumpsBlockNumberField) {
  for (ModelId id : {ModelId::QOV10, ModelId::QOV50_300, ModelId::QOV90_100, ModelId::R200V4}) {
    Use(id);
    // Casting the address gives null when the codec lacks these rules, so the assertion can name
    // the model; casting the reference would throw instead.
    auto* rules = dynamic_cast<JumpFieldRules*>(&Codec(61));
    ASSERT_NE(rules, nullptr) << GetModelClassName(id);
    EXPECT_EQ(rules->GetBlockNoFieldLength(), 3);
  }
}

}  // namespace
