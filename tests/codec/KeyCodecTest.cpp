// The function key, LED and key field codecs: entries as the records carry
// them, read back, the action sets and the checks of each generation.

#include <gtest/gtest.h>

#include "codec/lists/KeyCodec.h"
#include "comm/TransferFrame.h"
#include "terminal/models/CodecAssignment.h"
#include "model/blocks/DKeyField.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/LED.h"
#include "model/contents/LEDContainer.h"
#include "tests/codec/ListCodecFixture.h"

namespace {

using codectest::ListCodecFixture;

// The touch key codecs are not built yet: these stand for them, since the
// key rules tell touch models by them.
const CodecDescription kTouchKeyCodec{.code = "TK"};
constexpr const char* kTouchFamilies[] = {"DGrTouchKeyCodecR710V1_10", "DGrTouchKeyCodecR710V2",
                                          "DGrTouchKeyCodecR710V4"};

// Adds key helpers to the list fixture. Keys are reached as type 8, and Codec(8) throws if the
// current model has no codec for it, so Use must have selected a suitable model first.
class KeyCodecs : public ListCodecFixture {
 protected:
  void SetUp() override {
    ListCodecFixture::SetUp();
    for (const char* family : kTouchFamilies) StandIn(family, &MakeDescribedCodec<kTouchKeyCodec>);
  }
  // The fields of one key entry written into a record of the kind.
  std::vector<std::string> Entry(DKey& key, int32_t kind = RecordKind::FK) {
    // SentFields reads record 0, so an entry left from an earlier call would be returned instead
    // of this one.
    frame_.ClearRecords();
    frame_.BeginRecord(kind);
    EXPECT_TRUE(Codec(8).Write(frame_, key));
    EXPECT_TRUE(frame_.EndRecord(0, false));
    return SentFields();
  }
  // A key read from a record body.
  bool ReadKey(DKey& key, std::initializer_list<std::string_view> fields, int32_t kind = RecordKind::FK) {
    // A record that cannot be loaded is reported here on its own; the return value carries only
    // the codec's verdict on the entry.
    EXPECT_TRUE(frame_.LoadRecord(kind, RecordingFrame::Body(fields)));
    return Codec(8).Read(frame_, key);
  }
  // Gives access to the calls that are made on KeyCodec itself, such as MnemonicToAction and
  // ActionText. The reference cast throws std::bad_cast if the model's codec for type 8 is of
  // another class.
  KeyCodec& Keys() { return dynamic_cast<KeyCodec&>(Codec(8)); }
};

// Every row fills the same properties, and the model and type decide what reaches the record.
// Where an event type is sent, it goes out as the property less one: 2 as "1", 7 as "6", 4 as "3".
// The R200V1 sends it as a field of its own, the R700V4 and R700V5 after a ";" in the action text.
TEST_F(KeyCodecs, EntriesOfEachForm) {
  struct Case {
    ModelId model;
    int type;
    const char* io;
    int eventType;
    int value;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {ModelId::QOV90_110, 11, "", 1, 0, {"3", "BL12"}},                       // form A
      {ModelId::R700V1, 9, "", 1, 5, {"3", "INC", "2"}},                       // B, no Value
      {ModelId::R700V4, 9, "", 1, 5, {"3", "INC5", "2"}},                      // C
      {ModelId::R700V4, 1, "M1", 2, 0, {"3", "M1;1", "2"}},                    // toggle
      {ModelId::R700V5, 1, "D5", 7, 10, {"3", "D5;6;10", "2"}},                // D: IncAnalog
      {ModelId::R700V4, 1, "D5", 7, 10, {"3", "D5;6", "2"}},                   // C: no value
      {ModelId::R200V1, 1, "M7", 4, 0, {"3", "M7", "2", "3"}},                 // E
      {ModelId::R700V4, 24, "", 1, 0, {"3", "SET0", "2"}},
  };
  for (const Case& c : cases) {
    Use(c.model);
    DKey key(3);
    key.Type().SetValue(c.type);
    key.IO().FromString(c.io);
    // Set in every row, but it shows only in the jump row, as "BL12". The security level 2
    // likewise goes out on all rows but that of the QOV90_110.
    key.BlockNo().Set(12);
    key.SecurityLevel().Set(2);
    key.IOEventType().SetValue(c.eventType);
    // One number feeds both properties, because the forms take it from different places:
    // ReadingActionTexts finds the number of INC in Value, and RoundTripsOfEveryForm finds the
    // third part of a signal text in EventValue.
    key.Value().Set(static_cast<uint32_t>(c.value));
    key.EventValue().Set(c.value);
    EXPECT_EQ(Entry(key), c.fields) << GetModelClassName(c.model) << " type " << c.type;
  }
}

// The action text alone decides the key type on reading: "BL12" gives 11 with the block number,
// "INC7" gives 9 with the value, and a signal address gives 1.
TEST_F(KeyCodecs, ReadingActionTexts) {
  Use(ModelId::R700V4);
  DKey jump;
  ASSERT_TRUE(ReadKey(jump, {"7", "BL12", "3"}));
  EXPECT_EQ(jump.No().Get(), 7u);
  EXPECT_EQ(jump.Type().GetValue(), 11);
  EXPECT_EQ(jump.BlockNo().Get(), 12u);
  EXPECT_TRUE(jump.IO().IsEmpty());
  EXPECT_EQ(jump.SecurityLevel().Get(), 3u);

  DKey increment;
  ASSERT_TRUE(ReadKey(increment, {"1", "INC7"}));
  EXPECT_EQ(increment.Type().GetValue(), 9);
  EXPECT_EQ(increment.Value().Get(), 7u);

  // A form C text without ";" keeps the default event type.
  DKey plain;
  ASSERT_TRUE(ReadKey(plain, {"2", "M4", ""}));
  EXPECT_EQ(plain.Type().GetValue(), 1);
  EXPECT_EQ(plain.IO().GetAddress(), "M4");
  EXPECT_EQ(plain.IOEventType().GetValue(), 1);

  // An unknown mnemonic before ";" is an address.
  DKey toggle;
  // The reverse of the offset on writing: the 1 after ";" becomes event type 2.
  ASSERT_TRUE(ReadKey(toggle, {"2", "M9;1"}));
  EXPECT_EQ(toggle.IO().GetAddress(), "M9");
  EXPECT_EQ(toggle.IOEventType().GetValue(), 2);

  // This model's form has no value, so "INC7" is still recognised as type 9 but its 7 is dropped
  // and Value stays 1.
  Use(ModelId::R700V1);
  DKey noValue;
  ASSERT_TRUE(ReadKey(noValue, {"1", "INC7"}));
  EXPECT_EQ(noValue.Type().GetValue(), 9);
  EXPECT_EQ(noValue.Value().Get(), 1u);
}

// The checks grow with what each form can carry. The address must survive on all five models, the
// security level on all but the QOV90_110, the event type on the R300V4, R200V4 and R700V5, and
// the event value on the R700V5.
TEST_F(KeyCodecs, RoundTripsOfEveryForm) {
  for (ModelId id : {ModelId::QOV90_110, ModelId::R700V1, ModelId::R300V4, ModelId::R700V5, ModelId::R200V4}) {
    Use(id);
    DKey key(4);
    key.Type().SetValue(1);
    key.IO().FromString("D12");
    key.SecurityLevel().Set(5);
    // With type 5 the R700V5 brings the event value 42 back too. The other models get the same 42
    // set, but nothing is expected of it there.
    key.IOEventType().SetValue(id == ModelId::R700V5 ? 5 : 3);
    key.EventValue().Set(42);
    // Called for the record it leaves in frame_, which the next line loads; the returned fields
    // are not needed.
    Entry(key);
    ASSERT_TRUE(frame_.LoadRecord(frame_.GetRecords()[0]));
    DKey back;
    ASSERT_TRUE(Codec(8).Read(frame_, back)) << GetModelClassName(id);
    EXPECT_EQ(back.IO().GetAddress(), "D12");
    if (id != ModelId::QOV90_110) {
      EXPECT_EQ(back.SecurityLevel().Get(), 5u);
    }
    if (id == ModelId::R700V5) {
      EXPECT_EQ(back.IOEventType().GetValue(), 5);
      EXPECT_EQ(back.EventValue().Get(), 42);
    } else if (id == ModelId::R300V4 || id == ModelId::R200V4) {
      EXPECT_EQ(back.IOEventType().GetValue(), 3);
    }
  }
}

// In an EK record the keys are numbered from 1, with 100 as the first: key 103 is sent as 103 - 99
// = 4. Reading has to add the 99 again.
TEST_F(KeyCodecs, ExtendedKeysCountFromOne) {
  Use(ModelId::R700V1);
  DKey key(103);
  key.IO().FromString("M3");
  EXPECT_EQ(Entry(key, RecordKind::EK).at(0), "4");
  // The recorded record is loaded whole, so its kind EK comes along. Without the kind, the 4 could
  // not be told from function key 4.
  ASSERT_TRUE(frame_.LoadRecord(frame_.GetRecords()[0]));
  DKey back;
  ASSERT_TRUE(Codec(8).Read(frame_, back));
  EXPECT_EQ(back.No().Get(), 103u);
}

// Both an empty record and an empty number field are refused, even when a valid action follows.
// The same key object is then read again, so its type must still be 1 after the refused "PGUP"
// entry.
TEST_F(KeyCodecs, AKeyWithoutItsNumberIsNotRead) {
  DKey key;
  EXPECT_FALSE(ReadKey(key, {}));
  EXPECT_FALSE(ReadKey(key, {"", "PGUP"}));
  // Missing later fields keep the defaults.
  ASSERT_TRUE(ReadKey(key, {"5"}));
  EXPECT_EQ(key.No().Get(), 5u);
  EXPECT_EQ(key.Type().GetValue(), 1);
}

// Code 0 means the model has the action, 1005 that it lacks it. Several rows pair neighbouring
// classes to fix where an action begins: CONNECT is refused on the R700V4 and taken on the R700V5,
// LOGSET refused on the R710V2 and taken on the R710V4.
TEST_F(KeyCodecs, ActionSetsByModel) {
  struct Case {
    ModelId model;
    const char* mnemonic;
    int code;
  };
  const Case cases[] = {
      {ModelId::R710V2, "M1", 0},   {ModelId::R710V2, "PGUP", 0},     {ModelId::R710V2, "RECTOC", 0},
      {ModelId::R710V2, "INC", 1005}, {ModelId::R710V2, "MOMENTARY", 1005}, {ModelId::R710V2, "SET", 1005},
      {ModelId::R710V2, "LOGSET", 1005}, {ModelId::R710V4, "LOGSET", 0}, {ModelId::KELVRA20V1, "MAIN", 1005},
      {ModelId::R200V4, "MAIN", 0}, {ModelId::R700V4, "CONNECT", 1005}, {ModelId::R700V5, "CONNECT", 0},
      {ModelId::R100V4, "ALMACK", 1005}, {ModelId::R150V4, "ALMACK", 0}, {ModelId::R50V1, "PGUP", 1005},
      {ModelId::QOV50_300, "PGDN", 0}, {ModelId::QOV50_300, "ALMACK", 1005},
  };
  for (const Case& c : cases) {
    Use(c.model);
    DKey key(1);
    // Turning the mnemonic into an action does not refuse it, even on a model that lacks it; the
    // refusal comes from the property check that follows.
    Keys().MnemonicToAction(c.mnemonic, key);
    EXPECT_EQ(Codec(8).CheckPropertyValue(key.Type()), c.code) << GetModelClassName(c.model) << " " << c.mnemonic;
  }
}

// One key is carried through all the steps, so each expectation depends on the values set before
// it. Besides the codes, the test fixes which fault is reported when there are several.
TEST_F(KeyCodecs, EventTypesAndSignals) {
  Use(ModelId::R700V4);
  DKey key(1);
  key.IOEventType().SetValue(7);
  EXPECT_EQ(Codec(8).CheckPropertyValue(key.IOEventType()), 1005);
  key.IO().FromString("D5");
  Property* failing = nullptr;
  // Both the word signal and event type 7 are wrong for this model. The signal is reported, so it
  // is checked before the event type.
  EXPECT_EQ(Codec(8).ValidateObject(key, &failing), 1009);
  EXPECT_EQ(failing, &key.IO());

  // The unchanged key, D5 with event type 7, is valid on this model.
  Use(ModelId::R700V5);
  EXPECT_EQ(Codec(8).CheckPropertyValue(key.IOEventType()), 0);
  EXPECT_EQ(Codec(8).ValidateObject(key, &failing), 0);
  key.IO().FromString("M5");
  // From here the signal and the event type are each allowed, but do not fit together: bit M5 with
  // type 7 gives 1073, and word D5 with type 2 gives 1074.
  EXPECT_EQ(Codec(8).ValidateObject(key, &failing), 1073);
  EXPECT_EQ(failing, &key.IOEventType());
  key.IOEventType().SetValue(2);
  key.IO().FromString("D5");
  EXPECT_EQ(Codec(8).ValidateObject(key, &failing), 1074);
  // The mismatch of D5 and type 2 still stands, yet the number is reported, so its range is
  // checked before the signal and event pair.
  key.No().Set(40);
  EXPECT_EQ(Codec(8).ValidateObject(key, &failing), 1002);
  EXPECT_EQ(failing, &key.No());
}

TEST_F(KeyCodecs, FixedKeysOfTheQOV90_110) {
  Use(ModelId::QOV90_110);
  DKey key;
  // The same key is used for number 16 and then for 3, so the second call must also undo the
  // first: type 7 has to go back to 1.
  Keys().SetDefaultsForNumber(16, key);
  EXPECT_EQ(key.Type().GetValue(), 7);
  EXPECT_EQ(Keys().ActionText(key), "INFO");
  Keys().SetDefaultsForNumber(3, key);
  EXPECT_EQ(key.No().Get(), 3u);
  EXPECT_EQ(key.Type().GetValue(), 1);
  EXPECT_TRUE(key.IO().IsEmpty());
}

// The fixed actions are what a new key of those numbers starts with; a user
// who clears one (I/O without a signal: nothing kept) sends nothing for it,
// sees nothing for it, and a verify reads back what was sent.
TEST_F(KeyCodecs, AClearedFixedKeyOfTheQOV90_110GoesOutEmpty) {
  Use(ModelId::QOV90_110);
  DKeyContainer keys;
  // DKey(n) takes its fixed action from the current model, so the terminal must be chosen before
  // these keys are made.
  for (uint32_t n = 14; n <= 18; ++n) ASSERT_TRUE(keys.SetKey(n, DKey(n)));
  DKey cleared(16);
  // Type 1 without a signal leaves nothing to keep, so storing this key over number 16 removes the
  // entry instead of replacing it.
  cleared.Type().SetValue(1);
  ASSERT_TRUE(keys.SetKey(16, cleared));
  ASSERT_EQ(keys.FindKey(16), nullptr);
  DKey shown;
  // For a number without a stored key the copy is empty but numbered. It must not fall back to the
  // INFO action that a new key 16 starts with.
  keys.CopyKeyTo(16, shown);
  EXPECT_TRUE(shown.IsEmpty());
  EXPECT_EQ(shown.No().Get(), 16u);

  frame_.ClearRecords();
  ASSERT_TRUE(keys.SendRecord(frame_));
  const std::vector<std::string> fields = SentFields();
  // All 19 keys are sent, defined or not, as two fields each: number and action. This model sends
  // no security level.
  ASSERT_EQ(fields.size(), 2u * 19);
  // Entry n starts at index 2 * (n - 1) and its action is the field after that, so the action of
  // key 16 is fields[31].
  const auto action = [&](uint32_t n) { return fields[2 * (n - 1) + 1]; };
  EXPECT_EQ(action(14), "ALMACK");
  EXPECT_EQ(action(15), "ALMLIST");
  EXPECT_EQ(action(16), "");
  EXPECT_EQ(action(17), "MAIN");
  EXPECT_EQ(action(18), "RET");
  EXPECT_EQ(action(3), "");

  ASSERT_TRUE(frame_.LoadRecord(frame_.GetRecords()[0]));
  DKeyContainer back;
  // Empty entries must store nothing and bring no defaults with them. That leaves keys 14, 15, 17
  // and 18 on both sides, and key 16 stays cleared.
  ASSERT_TRUE(back.ReceiveRecord(frame_));
  EXPECT_EQ(back.GetChildCount(), keys.GetChildCount());
  EXPECT_EQ(back.FindKey(16), nullptr);
  ASSERT_NE(back.FindKey(17), nullptr);
  EXPECT_EQ(back.FindKey(17)->Type().GetValue(), 8);
}

// A key made for a number takes that number's defaults from the current
// model: 14-18 come with their fixed actions on the QOV 90 110 only.
TEST_F(KeyCodecs, KeyMadeForANumberTakesItsDefaults) {
  const struct {
    ModelId model;
    uint32_t number;
    int type;
  } cases[] = {
      {ModelId::QOV90_110, 14, 5}, {ModelId::QOV90_110, 15, 6}, {ModelId::QOV90_110, 16, 7},
      {ModelId::QOV90_110, 17, 8}, {ModelId::QOV90_110, 18, 2}, {ModelId::QOV90_110, 3, 1},
      {ModelId::QOV90_100, 16, 1}, {ModelId::R700V4, 16, 1},
  };
  for (const auto& c : cases) {
    Use(c.model);
    // Made after Use on purpose: the constructor looks at the terminal that is current at that
    // moment.
    DKey key(c.number);
    EXPECT_EQ(key.No().Get(), c.number) << GetModelClassName(c.model);
    EXPECT_EQ(key.Type().GetValue(), c.type) << GetModelClassName(c.model) << " key " << c.number;
    // Copying has to carry the type over, whether it is a fixed action or the plain type 1.
    DKey copy(key);
    EXPECT_EQ(copy.Type().GetValue(), c.type);
  }
}

class LEDCodecs : public ListCodecFixture {};

// LEDs are type 9. On the fixture's R700V4 an entry is just the number and the address, and the
// signal must be a word.
TEST_F(LEDCodecs, EntryReadBackAndChecks) {
  DLED led;
  led.No().Set(3);
  led.IO().FromString("D7");
  frame_.BeginRecord(RecordKind::LD);
  ASSERT_TRUE(Codec(9).Write(frame_, led));
  ASSERT_TRUE(frame_.EndRecord(0, false));
  EXPECT_EQ(SentFields(), (std::vector<std::string>{"3", "D7"}));
  ASSERT_TRUE(frame_.LoadRecord(frame_.GetRecords()[0]));
  DLED back;
  ASSERT_TRUE(Codec(9).Read(frame_, back));
  EXPECT_EQ(back.No().Get(), 3u);
  EXPECT_EQ(back.IO().GetAddress(), "D7");

  // The failing property is optional here; a null pointer asks for the code alone.
  EXPECT_EQ(Codec(9).ValidateObject(led, nullptr), 0);
  // Tries both ends of the range 1 to 14: 0 gives 1003, 15 gives 1004, and 14 is still taken.
  led.No().Set(0);
  EXPECT_EQ(Codec(9).CheckPropertyValue(led.No()), 1003);
  led.No().Set(15);
  EXPECT_EQ(Codec(9).CheckPropertyValue(led.No()), 1004);
  led.No().Set(14);
  EXPECT_EQ(Codec(9).CheckPropertyValue(led.No()), 0);
  led.IO().FromString("M1");
  EXPECT_EQ(Codec(9).CheckPropertyValue(led.IO()), 1011);
  // The same bit address M1 that was just refused with 1011 is valid on this model.
  Use(ModelId::QOV40);
  EXPECT_EQ(Codec(9).CheckPropertyValue(led.IO()), 0);
}

// The LD record holds every LED of the terminal, the ones without a signal
// with an empty address; read back, only the defined ones are stored.
TEST_F(LEDCodecs, TheLEDRecordHoldsEveryLEDOfTheTerminal) {
  DLEDContainer leds;
  leds.GetOrCreateLED(3)->IO().FromString("D7");
  leds.GetOrCreateLED(14)->IO().FromString("D1");
  ASSERT_TRUE(leds.SendRecord(frame_));
  EXPECT_EQ(frame_.GetStatus(), TransferStatus::Leds);
  ASSERT_EQ(frame_.GetRecords().size(), 1u);
  EXPECT_EQ(frame_.GetRecords()[0].kind, RecordKind::LD);
  // Fourteen pairs of number and address, so the address of LED n is field 2n - 1, counted from 0:
  // D7 of LED 3 is field 5.
  EXPECT_EQ(frame_.GetRecords()[0].body,
            RecordingFrame::Body({"1", "", "2", "", "3", "D7", "4", "", "5", "", "6", "", "7", "", "8", "", "9", "",
                                  "10", "", "11", "", "12", "", "13", "", "14", "D1"}));

  DLEDContainer back;
  ASSERT_TRUE(frame_.LoadRecord(frame_.GetRecords()[0]));
  ASSERT_TRUE(back.ReceiveRecord(frame_));
  ASSERT_NE(back.FindLED(3), nullptr);
  EXPECT_EQ(back.FindLED(3)->IO().GetAddress(), "D7");
  EXPECT_EQ(back.FindLED(14)->IO().GetAddress(), "D1");
  EXPECT_EQ(back.FindLED(4), nullptr);

  // An entry cut before its address, and one without its number, are no LED.
  for (const std::string& body : {RecordingFrame::Body({"3"}), std::string()}) {
    DLED led;
    // Loading must succeed for both bodies, so that the refusal is the codec's own.
    ASSERT_TRUE(frame_.LoadRecord(RecordKind::LD, body));
    EXPECT_FALSE(Codec(9).Read(frame_, led)) << body;
  }
}

// Bit and word signals by generation.
TEST_F(LEDCodecs, TheSignalTypeEachGenerationTakes) {
  struct Case {
    ModelId model;
    const char* io;
    int code;
  };
  // The QOV40 takes bits and answers 1009 to a word; the R700V4 and QOV90_100 take words and
  // answer 1011 to a bit. On the R700V4 an LED without a signal is valid too.
  const Case cases[] = {{ModelId::QOV40, "M1", 0},    {ModelId::QOV40, "D7", 1009}, {ModelId::R700V4, "M1", 1011},
                        {ModelId::R700V4, "D7", 0},   {ModelId::R700V4, "", 0},     {ModelId::QOV90_100, "M1", 1011}};
  for (const Case& c : cases) {
    Use(c.model);
    DLED led;
    led.No().Set(1);
    led.IO().FromString(c.io);
    Property* failing = nullptr;
    EXPECT_EQ(Validate(led, &failing), c.code) << GetModelClassName(c.model) << " " << c.io;
    if (c.code) {
      EXPECT_EQ(failing, &led.IO());
    }
  }
  // The signal is checked before the number.
  DLED led;
  // Both values are wrong here, on the QOV90_100 left from the last row. The number 0 would give
  // 1003, so getting 1011 shows the order.
  led.No().Set(0);
  led.IO().FromString("M1");
  EXPECT_EQ(Validate(led), 1011);
}

class KeyFieldCodecs : public ListCodecFixture {};

// Key fields are type 94. The record is a "1" followed by a lower and an upper label for each key,
// so Lower(i) is field 1 + 2i and Upper(i) field 2 + 2i: index 1 lands in fields 3 and 4. Six keys
// make 1 + 12 = 13 fields.
TEST_F(KeyFieldCodecs, LabelsOfTheKeyRange) {
  Use(ModelId::R300V4);
  DKeyField field;
  field.Lower(1).Set("Low3");
  field.Upper(1).Set("Up3");
  frame_.BeginRecord(RecordKind::TX);
  ASSERT_TRUE(Codec(94).Write(frame_, field));
  ASSERT_TRUE(frame_.EndRecord(0, false));
  const std::vector<std::string> fields = frame_.GetRecords()[0].Fields();
  ASSERT_EQ(fields.size(), 13u);
  EXPECT_EQ(fields[0], "1");
  EXPECT_EQ(fields[3], "Low3");
  EXPECT_EQ(fields[4], "Up3");
  for (size_t i : {1u, 2u, 5u, 12u}) EXPECT_EQ(fields[i], "");
  // Each label that is set counts 9 on this model whatever its length: "Low3" and "Up3" together
  // give 18.
  EXPECT_EQ(Codec(94).GetRecordSize(field), 2 * 9);

  field.ShowEmpty().Set(true);
  frame_.ClearRecords();
  frame_.BeginRecord(RecordKind::TX);
  ASSERT_TRUE(Codec(94).Write(frame_, field));
  ASSERT_TRUE(frame_.EndRecord(0, false));
  EXPECT_EQ(frame_.GetRecords()[0].Fields()[1], " ");
  ASSERT_TRUE(frame_.LoadRecord(frame_.GetRecords()[0]));
  DKeyField back;
  // An old label that the read has to clear: the blank sent for an empty label comes back as an
  // empty string, not as " ".
  back.Lower(0).Set("old");
  ASSERT_TRUE(Codec(94).Read(frame_, back));
  EXPECT_EQ(back.Lower(0).Get(), "");
  EXPECT_EQ(back.Lower(1).Get(), "Low3");
  EXPECT_EQ(back.Upper(1).Get(), "Up3");

  DKeyField empty;
  EXPECT_EQ(Codec(94).GetRecordSize(empty), 0);
  empty.Size().Set(2);
  EXPECT_EQ(Codec(94).GetRecordSize(empty), 2);
  EXPECT_TRUE(Codec(94).IsPropertyActive(empty.ShowEmpty()));
  Use(ModelId::R100V4);
  EXPECT_FALSE(Codec(94).IsPropertyActive(empty.ShowEmpty()));
}

// Each generation's record of one label with ShowEmpty set: only the R300
// line writes the empty labels as blanks; the label room follows the model.
TEST_F(KeyFieldCodecs, TheRecordOfEachGeneration) {
  // The number of fields shows the key range of each class: 13 fields are six label pairs, 7 are
  // three and 9 are four. The size counts the one label set, 9 or 8 by model.
  struct Case {
    ModelId model;
    std::vector<std::string> fields;
    int size;
  };
  const Case cases[] = {
      {ModelId::R300V4, {"1", "A", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " "}, 9},
      {ModelId::R600V4, {"1", "A", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " "}, 9},
      {ModelId::R200V1, {"1", "A", "", "", "", "", ""}, 9},
      {ModelId::R100V4, {"1", "A", "", "", "", "", "", "", ""}, 8},
      {ModelId::R150V4, {"1", "A", "", "", "", "", "", "", ""}, 8},
  };
  for (const Case& c : cases) {
    Use(c.model);
    DKeyField field;
    field.ShowEmpty().Set(true);
    field.Lower(0).Set("A");
    EXPECT_EQ(Entry(field), c.fields) << GetModelClassName(c.model);
    EXPECT_EQ(Codec(94).GetRecordSize(field), c.size) << GetModelClassName(c.model);
    DKeyField back;
    back.Upper(0).Set("kept");
    ASSERT_TRUE(ReadBack(back));
    EXPECT_EQ(back.Lower(0).Get(), "A");
    // Field 2 is Upper(0). A blank there clears the old label, while an empty field leaves it as
    // it was.
    EXPECT_EQ(back.Upper(0).Get(), c.fields[2] == " " ? "" : "kept") << GetModelClassName(c.model);
    // A record cut before the last label is no key field.
    std::vector<std::string> cut = c.fields;
    cut.pop_back();
    EXPECT_FALSE(ReadEntry(back, cut)) << GetModelClassName(c.model);
  }
}

}  // namespace
