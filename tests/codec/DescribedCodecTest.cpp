// The record codec framework through described codecs of a test object:
// records written and read back, the read policies, validate-all, rules,
// defaults, variants and record sizes.

#include <gtest/gtest.h>

#include "codec/CodecFamilies.h"
#include "codec/framework/CodecBases.h"
#include "codec/framework/DescribedCodec.h"
#include "model/core/CurrentContext.h"
#include "model/core/IOProperty.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/Property.h"
#include "terminal/models/CodecAssignment.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/ModelClasses.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/TestDataObject.h"

namespace {

const PropertyDesc kName{.key = "Name"};
const PropertyDesc kCount{.key = "Count"};
const PropertyDesc kOffset{.key = "Offset"};
const PropertyDesc kScale{.key = "Scale"};
// On names its owner's type, and the number has to stay equal to kType below.
// PropertiesAskTheirRules asks this property itself, not a codec, whether it is active.
const PropertyDesc kOn{.key = "On", .ownerType = 13};
const PropertyDesc kMode{.key = "Mode"};
const PropertyDesc kSignal{.key = "Signal"};
const PropertyDesc kReset{.key = "Reset"};

// The test object: type 13 (a time channel's id: a list item with a record
// of its own).
constexpr int kType = 13;

// The properties keep their initial values here, with no codec defaults: Count is 0, Scale is 0
// and Signal is empty. They are added in a fixed order, so two of these objects can be compared
// index by index.
std::unique_ptr<TestDataObject> MakeObject() {
  auto object = std::make_unique<TestDataObject>(kType);
  object->Emplace<StringProperty>(kName);
  object->Emplace<UIntProperty>(kCount);
  object->Emplace<IntProperty>(kOffset);
  object->Emplace<DoubleProperty>(kScale);
  object->Emplace<BoolProperty>(kOn);
  object->Emplace<UIntProperty>(kMode);
  object->Emplace<IOProperty>(kSignal);
  object->Emplace<BoolProperty>(kReset);
  return object;
}

// Registered as the factory of kType, so it hands the caller a raw pointer to own. The defaults
// come from whatever codec the current terminal has for the type. With no terminal or no codec the
// object stays as MakeObject made it, which changes what a sparse size is compared with.
DBase* MakeFreshObject() {
  auto object = MakeObject();
  // A fresh object has the model's defaults, as constructors give them.
  if (TerminalModel* terminal = GetCurrentTerminal())
    if (RecordCodec* codec = terminal->GetCodecForType(kType)) codec->SetDefaults(*object);
  return object.release();
}

// The cast is unchecked, so P must be the class MakeObject used for that key. An unknown key
// throws, which fails the test at once instead of handing back a reference to nothing.
template <class P>
P& Prop(TestDataObject& o, const char* key) {
  for (size_t i = 0; i < o.GetPropertyCount(); ++i)
    if (std::string_view(o.GetProperty(i).GetKey()) == key) return static_cast<P&>(o.GetProperty(i));
  throw std::runtime_error(key);
}

// The first number of a pair is the property's value and the second is what travels: Mode 2 is
// written as 20 and read back as 2.
constexpr CodeMap::Pair kModePairs[] = {{1, 10}, {2, 20}};
const CodeMap kModeCodes{kModePairs, 99, 1};

// Offset is there only while Count is above 0. Count stands before Offset in kFields, so a read
// has already stored the received Count when this is asked. The object must have a Count property,
// since the result of the search is used unchecked.
bool OffsetPresent(const RecordCodec&, const DBase& object) {
  return PropertyNumber(*FindObjectProperty(object, "Count")) > 0;
}

// The order here is the order in the record. The last entry covers two properties, Signal and its
// Reset flag, and takes two fields on a terminal with full addresses. A full record there has
// eight fields, and seven when Offset is absent.
constexpr RecordFieldDesc kFields[] = {
    {.key = "Name", .kind = FieldKind::Text, .bytes = 8},
    {.key = "Count", .kind = FieldKind::Dword, .bytes = 2},
    {.key = "Offset", .kind = FieldKind::Long, .present = &OffsetPresent, .bytes = 4},
    {.key = "Scale", .kind = FieldKind::Double, .bytes = 4},
    {.key = "On", .kind = FieldKind::YesNo, .bytes = 1},
    {.key = "Mode", .kind = FieldKind::Code, .codes = &kModeCodes, .bytes = 1},
    {.key = "Signal", .kind = FieldKind::IOWithReset, .flagKey = "Reset", .cost = FieldCost::IOReference},
};

// The question goes to the terminal the codec belongs to, not to the current one, so the same Mode
// can be checked by one codec and ignored by another.
bool ModeUsed(const RecordCodec& codec, const Property&) { return codec.GetOwner().IsColorTerminal(); }

constexpr int64_t kModes[] = {1, 2};
// Validation goes through these in order and stops at the first failure, so Count is reported
// before Scale. Count gives no codes of its own and gets the general ones: 1003 for 0, 1004 for
// 101. Offset and Signal have no rule, so they are used and take any value.
constexpr PropertyRule kRules[] = {
    {.key = "Name", .check = ValueCheck::MaxLength, .high = 8, .highCode = 1013},
    {.key = "Count", .check = ValueCheck::Range, .low = 1, .high = 100},
    {.key = "Mode", .usage = Usage::If, .usedIf = &ModeUsed, .check = ValueCheck::OneOf, .highCode = 1005,
     .values = kModes},
    {.key = "Scale", .check = ValueCheck::Gain},
    {.key = "On", .usage = Usage::Never},
};
// Properties without an entry, such as On and Signal, are left alone when the defaults are set.
// Mode has no fixed text because its default depends on the terminal: 2 in colour, otherwise 1.
constexpr PropertyDefault kDefaults[] = {
    {.key = "Name", .text = "NEW"},
    {.key = "Count", .text = "5"},
    {.key = "Mode", .fromModel = [](const TerminalModel& m) { return m.IsColorTerminal() ? 2 : 1; }},
    {.key = "Scale", .text = "1"},
};

// The R-series form: a record of its own, empty fields keep the value, the
// defaults go first, sparse size.
const CodecDescription kRSeries{
    .code = "TC",
    .form = RecordForm::OwnRecord,
    .recordKind = RecordKind::TO,
    .readStatus = TransferStatus::TimeChannels,
    .itemKey = "Name",
    .fields = kFields,
    .readPolicy = ReadPolicy::StoreNonEmpty,
    .defaultsBeforeRead = 1,
    .sizePolicy = SizePolicy::Sparse,
    .sizeBytes = 3,
    .rules = kRules,
    .defaults = kDefaults,
};

// The older generation: every field is stored as read, constant size; the
// name field keeps its value all the same.
constexpr RecordFieldDesc kQOVFields[] = {
    {.key = "Name", .kind = FieldKind::Text, .empty = EmptyField::Keep},
    {.key = "Count", .kind = FieldKind::Dword},
    {.key = "Scale", .kind = FieldKind::Double},
};
// Count has a rule in the base too, and this one takes its place there. Offset has none, so its
// rule goes after all of the base's. Both of its limits report 1002.
constexpr PropertyRule kQOVRules[] = {
    {.key = "Count", .check = ValueCheck::Range, .low = 1, .high = 50},
    {.key = "Offset", .check = ValueCheck::Range, .low = -5, .high = 5, .lowCode = 1002, .highCode = 1002},
};
// Only Count differs from the base, 7 instead of 5. Name, Mode and Scale still get the defaults of
// kRSeries.
constexpr PropertyDefault kQOVDefaults[] = {{.key = "Count", .text = "7"}};
// The field list replaces the base's as a whole, so Offset, On, Mode and Signal do not travel,
// while rules and defaults are merged with the base's by key. The code TC and the record kind TO
// are inherited.
const CodecDescription kQOV{
    .base = &kRSeries,
    .fields = kQOVFields,
    .readPolicy = ReadPolicy::StoreEveryField,
    .defaultsBeforeRead = 0,
    .sizePolicy = SizePolicy::Constant,
    .sizeBytes = 12,
    .rules = kQOVRules,
    .defaults = kQOVDefaults,
};

// Entry form with field sizes.
const CodecDescription kEntry{
    .base = &kRSeries,
    .code = "EN",
    .form = RecordForm::Entry,
    .sizePolicy = SizePolicy::Fields,
};

// A description without a code of its own.
const CodecDescription kNoCode{.form = RecordForm::Fields, .fields = kQOVFields};

// Each test starts on a new R700V4 terminal, which is a colour one with full addresses. The
// expected fields, sizes and Mode checks depend on that.
class DescribedCodecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TypeTableRegisterFactory(kType, &MakeFreshObject);
    terminal_ = CreateModelOfClass(ModelId::R700V4);
    context_.SetTerminal(terminal_.get());
  }
  // The assignment destroys the previous terminal, so the context has to be pointed at the new
  // one. Codecs made from the old Model() belong to the old terminal and must not be used
  // afterwards; make new ones.
  void UseModel(ModelId id) {
    terminal_ = CreateModelOfClass(id);
    context_.SetTerminal(terminal_.get());
  }
  TerminalModel& Model() { return *terminal_; }

  FixedContext context_;
  std::unique_ptr<TerminalQOV50_230> terminal_;
};

TEST_F(DescribedCodecTest, OwnRecordRoundTrip) {
  DescribedCodec codec(Model(), kRSeries);
  auto object = MakeObject();
  codec.SetDefaults(*object);
  EXPECT_EQ(Prop<StringProperty>(*object, "Name").Get(), "NEW");
  EXPECT_EQ(Prop<UIntProperty>(*object, "Mode").Get(), 2u);  // a colour terminal
  // From here the values differ from the defaults, so a field that was lost or read in the wrong
  // place shows up in the comparison at the end. Name keeps its default, NEW.
  Prop<UIntProperty>(*object, "Count").Set(3);
  Prop<IntProperty>(*object, "Offset").Set(-12);
  Prop<DoubleProperty>(*object, "Scale").Set(0.25);
  Prop<BoolProperty>(*object, "On").Set(true);
  Prop<IOProperty>(*object, "Signal").FromString("M10");
  Prop<BoolProperty>(*object, "Reset").Set(true);

  RecordingFrame frame;
  ASSERT_TRUE(codec.Write(frame, *object));
  ASSERT_EQ(frame.GetRecords().size(), 1u);
  const RecordingFrame::Record& record = frame.GetRecords()[0];
  EXPECT_EQ(record.kind, RecordKind::TO);
  // Full addresses on this terminal: the reset flag travels as "R", then 0.
  EXPECT_EQ(record.Fields(),
            (std::vector<std::string>{"NEW", "3", "-12", "0.25", "Y", "20", "M10R", "0"}));
  // The item text shown during the transfer is the value of the property that itemKey names, here
  // Name.
  EXPECT_EQ(frame.GetItemText(), "NEW");
  EXPECT_EQ(frame.GetDoneBytes(), static_cast<uint32_t>(codec.GetRecordSize(*object)));

  auto copy = MakeObject();
  ASSERT_TRUE(frame.LoadRecord(record));
  // Writing has already added the record's size. Starting from 0 again lets the check after the
  // read see only what the read added.
  frame.SetDoneBytes(0);
  ASSERT_TRUE(codec.Read(frame, *copy));
  EXPECT_EQ(frame.GetStatus(), TransferStatus::TimeChannels);
  EXPECT_EQ(frame.GetDoneBytes(), static_cast<uint32_t>(codec.GetRecordSize(*copy)));
  // Reset is compared as well, although it has no field entry of its own: it comes back through
  // the R after the address M10.
  for (size_t i = 0; i < object->GetPropertyCount(); ++i)
    EXPECT_TRUE(object->GetProperty(i).Equals(copy->GetProperty(i))) << object->GetProperty(i).GetKey();
}

TEST_F(DescribedCodecTest, AbsentFieldIsNeitherWrittenNorRead) {
  DescribedCodec codec(Model(), kRSeries);
  auto object = MakeObject();
  Prop<UIntProperty>(*object, "Count").Set(0);
  Prop<IntProperty>(*object, "Offset").Set(77);
  RecordingFrame frame;
  ASSERT_TRUE(codec.Write(frame, *object));
  // Eight fields less Offset. Count itself is still written, as 0, because the reader needs it to
  // know that no Offset follows.
  EXPECT_EQ(frame.GetRecords()[0].Fields().size(), 7u);
  ASSERT_TRUE(frame.LoadRecord(frame.GetRecords()[0]));
  auto copy = MakeObject();
  // The read sets the defaults first, which makes Count 5, and then the 0 from the record replaces
  // it. Only then is Offset found absent.
  Prop<UIntProperty>(*copy, "Count").Set(0);
  ASSERT_TRUE(codec.Read(frame, *copy));
  EXPECT_EQ(Prop<IntProperty>(*copy, "Offset").Get(), 0);  // the default object's, not 77
  // Scale had the default 1 before its field was read. Getting 0 shows that its own field was used
  // and that no field was taken for Offset.
  EXPECT_EQ(Prop<DoubleProperty>(*copy, "Scale").Get(), 0.0);
}

TEST_F(DescribedCodecTest, EmptyFieldsKeepTheirValueExceptOnTheOlderTerminals) {
  RecordingFrame frame;
  // Three fields, as kQOVFields has them: Name and Count empty, Scale 2.5.
  const std::string body = RecordingFrame::Body({"", "", "2.5"});
  {
    // R-series: the defaults first, then only non-empty fields.
    DescribedCodec codec(Model(), kRSeries);
    auto object = MakeObject();
    Prop<StringProperty>(*object, "Name").Set("OLD");
    // Count is empty and keeps the default 5, so Offset counts as present and needs its own empty
    // field. That puts 2.5 in fourth place, where Scale is read.
    ASSERT_TRUE(frame.LoadRecord(RecordKind::TO, RecordingFrame::Body({"", "", "", "2.5", "", "", "", ""})));
    ASSERT_TRUE(codec.Read(frame, *object));
    EXPECT_EQ(Prop<StringProperty>(*object, "Name").Get(), "NEW");
    EXPECT_EQ(Prop<UIntProperty>(*object, "Count").Get(), 5u);
    EXPECT_EQ(Prop<DoubleProperty>(*object, "Scale").Get(), 2.5);
  }
  {
    // The older generation stores what came, empty or not, except where a
    // field says otherwise.
    UseModel(ModelId::QOV90_110);
    DescribedCodec codec(Model(), kQOV);
    auto object = MakeObject();
    Prop<StringProperty>(*object, "Name").Set("OLD");
    Prop<UIntProperty>(*object, "Count").Set(9);
    ASSERT_TRUE(frame.LoadRecord(RecordKind::TO, body));
    ASSERT_TRUE(codec.Read(frame, *object));
    EXPECT_EQ(Prop<StringProperty>(*object, "Name").Get(), "OLD");
    // An empty number is stored as 0. The result is neither the old 9 nor the variant's default 7,
    // so no defaults were set before this read.
    EXPECT_EQ(Prop<UIntProperty>(*object, "Count").Get(), 0u);
    EXPECT_EQ(Prop<DoubleProperty>(*object, "Scale").Get(), 2.5);
  }
}

TEST_F(DescribedCodecTest, RecordThatEndsEarly) {
  // Name, Count, Offset and Scale of seven fields: the rest are cut off.
  static const CodecDescription kTolerant{.base = &kRSeries, .missingFields = MissingFields::Keep};
  // A variant of a variant: the nearest description that sets the policy decides, here against its
  // base kTolerant. The descriptions are static because each one points to its base, which must
  // live as long as the codecs that use it.
  static const CodecDescription kStrictAgain{.base = &kTolerant, .missingFields = MissingFields::Fail};
  struct Case {
    const char* name;
    const CodecDescription* description;
    bool read;
  };
  for (const Case& c : {Case{"failure by default", &kRSeries, false},
                        Case{"the policy keeps the missing fields", &kTolerant, true},
                        Case{"a variant fails again", &kStrictAgain, false}}) {
    SCOPED_TRACE(c.name);
    DescribedCodec codec(Model(), *c.description);
    RecordingFrame frame;
    // Count is 4, so the third field is Offset and the fourth is Scale. The record ends before On.
    ASSERT_TRUE(frame.LoadRecord(RecordKind::TO, RecordingFrame::Body({"ABC", "4", "-3", "2.5"})));
    auto object = MakeObject();
    // On and Signal get values that are not their initial ones, so the checks below can tell a
    // kept value from one that was reset or overwritten.
    Prop<BoolProperty>(*object, "On").Set(true);
    Prop<IOProperty>(*object, "Signal").FromString("M7");
    EXPECT_EQ(codec.Read(frame, *object), c.read);
    EXPECT_EQ(frame.GetStatus(), c.read ? TransferStatus::TimeChannels : TransferStatus::MemoryAllocFailed);
    // A failed read adds nothing to the progress, even though four fields had arrived. A tolerated
    // short record counts with the object's full size.
    EXPECT_EQ(frame.GetDoneBytes(), c.read ? static_cast<uint32_t>(codec.GetRecordSize(*object)) : 0u);
    if (!c.read) continue;
    EXPECT_EQ(Prop<StringProperty>(*object, "Name").Get(), "ABC");
    EXPECT_EQ(Prop<DoubleProperty>(*object, "Scale").Get(), 2.5);
    // Past the end nothing is applied.
    EXPECT_TRUE(Prop<BoolProperty>(*object, "On").Get());
    EXPECT_EQ(Prop<IOProperty>(*object, "Signal").GetText(), "M7");
  }
}

TEST_F(DescribedCodecTest, ReadFailureReportsMemoryStatus) {
  // A description whose field the object does not have cannot store it.
  static constexpr RecordFieldDesc kMissing[] = {{.key = "Nowhere", .kind = FieldKind::Text}};
  // The variant's own field list replaces the inherited one, so the only field to read is the one
  // the object lacks.
  static const CodecDescription kBroken{.base = &kRSeries, .fields = kMissing};
  DescribedCodec codec(Model(), kBroken);
  RecordingFrame frame;
  ASSERT_TRUE(frame.LoadRecord(RecordKind::TO, RecordingFrame::Body({"x"})));
  auto object = MakeObject();
  EXPECT_FALSE(codec.Read(frame, *object));
  // Any failed read here reports this same status, whether a field has no property to go to or the
  // record is too short.
  EXPECT_EQ(frame.GetStatus(), TransferStatus::MemoryAllocFailed);
}

TEST_F(DescribedCodecTest, WriteFailsOnANotAcknowledgedRecord) {
  DescribedCodec codec(Model(), kRSeries);
  auto object = MakeObject();
  RecordingFrame frame;
  // Several refusals are scripted so that a repeated send is refused too and does not end in
  // success.
  frame.ScriptAnswers({RecordingFrame::Answer::Nak, RecordingFrame::Answer::Nak, RecordingFrame::Answer::Nak,
                       RecordingFrame::Answer::Nak});
  EXPECT_FALSE(codec.Write(frame, *object));
  EXPECT_EQ(frame.GetStatus(), TransferStatus::Error);
  // Progress grows only with a record the terminal has accepted.
  EXPECT_EQ(frame.GetDoneBytes(), 0u);
}

TEST_F(DescribedCodecTest, EntryFormWritesCodeFieldsAndMarker) {
  // Entries go into another record; the object code comes from the model,
  // which asks the codec of the type.
  RegisterCodecFamily("DTimeChannelCodecR700V1", &MakeDescribedCodec<kEntry>);
  auto object = MakeObject();
  Prop<UIntProperty>(*object, "Count").Set(0);
  RecordingFrame frame;
  // An entry does not open a record itself, unlike the own-record form, so the caller begins one
  // before Write.
  frame.BeginRecord(RecordKind::TX);
  RecordCodec* codec = Model().GetCodecForType(kType);
  ASSERT_NE(codec, nullptr);
  ASSERT_TRUE(codec->Write(frame, *object));
  const std::string body(reinterpret_cast<const char*>(frame.GetSendBody()), frame.GetWritePosition());
  // The code is the first field of the entry, and a newline ends each field. The marker is the
  // very last byte and has no newline after it.
  EXPECT_EQ(body.substr(0, 3), "EN\n");
  EXPECT_EQ(static_cast<uint8_t>(body.back()), frame.GetMarker());
  // Read back: the fields, then past the marker.
  ASSERT_TRUE(frame.ReceiveSentRecord());
  // Read starts at the first field after the code. The caller must take the code off first, or it
  // would be read as Name.
  std::string code;
  ASSERT_TRUE(frame.ReadText(code));
  auto copy = MakeObject();
  ASSERT_TRUE(codec->Read(frame, *copy));
  // Nothing is left only if Read also stepped over the marker. Otherwise the next entry in the
  // same record would start one byte early.
  EXPECT_EQ(frame.GetBytesLeft(), 0);
  UnregisterCodecFamily("DTimeChannelCodecR700V1");
}

TEST_F(DescribedCodecTest, CodeDefaultsToQuestionMarks) {
  DescribedCodec codec(Model(), kNoCode);
  auto object = MakeObject();
  // This description has neither a code nor a base to take one from.
  EXPECT_EQ(codec.GetCode(), "??");
  EXPECT_EQ(codec.GetObjectCode(*object), "??");
  // A variant keeps its base's code.
  EXPECT_EQ(DescribedCodec(Model(), kQOV).GetCode(), "TC");
}

TEST_F(DescribedCodecTest, ValidateAllReportsTheFirstFailureInOrder) {
  DescribedCodec codec(Model(), kRSeries);
  auto object = MakeObject();
  codec.SetDefaults(*object);
  Property* failing = nullptr;
  EXPECT_EQ(codec.ValidateObject(*object, &failing), 0);
  // Two properties are wrong at once. Count's rule comes before Scale's, so Count is the one
  // reported, and the pointer names the property itself.
  Prop<UIntProperty>(*object, "Count").Set(0);
  Prop<DoubleProperty>(*object, "Scale").Set(0);
  EXPECT_EQ(codec.ValidateObject(*object, &failing), 1003);
  EXPECT_EQ(failing, &Prop<UIntProperty>(*object, "Count"));
  Prop<UIntProperty>(*object, "Count").Set(101);
  EXPECT_EQ(codec.ValidateObject(*object, &failing), 1004);
  // With Count valid again the check gets as far as Scale, whose 0 fails the gain check with 1003.
  Prop<UIntProperty>(*object, "Count").Set(10);
  EXPECT_EQ(codec.ValidateObject(*object, &failing), 1003);
  EXPECT_EQ(failing, &Prop<DoubleProperty>(*object, "Scale"));
  Prop<DoubleProperty>(*object, "Scale").Set(2);
  // An optional property is checked only where it is used.
  Prop<UIntProperty>(*object, "Mode").Set(7);
  EXPECT_EQ(codec.ValidateObject(*object, &failing), 1005);
  UseModel(ModelId::R300V4);
  // Mode is still 7, but this terminal has no colour, so the Mode rule is not applied and the
  // object passes. A new codec is needed because ModeUsed asks the codec's own terminal.
  DescribedCodec plain(Model(), kRSeries);
  EXPECT_EQ(plain.ValidateObject(*object, &failing), 0);
}

TEST_F(DescribedCodecTest, PropertiesAskTheirRules) {
  DescribedCodec codec(Model(), kRSeries);
  auto object = MakeObject();
  StringProperty& name = Prop<StringProperty>(*object, "Name");
  EXPECT_TRUE(codec.IsPropertyActive(name));
  EXPECT_FALSE(codec.IsPropertyActive(Prop<BoolProperty>(*object, "On")));
  EXPECT_TRUE(codec.IsPropertyActive(Prop<IOProperty>(*object, "Signal")));  // no rule: used
  // Nine characters against a limit of eight give the rule's own code, 1013; exactly eight pass.
  name.Set("123456789");
  EXPECT_EQ(codec.CheckPropertyValue(name), 1013);
  name.Set("12345678");
  EXPECT_EQ(codec.CheckPropertyValue(name), 0);
  EXPECT_EQ(codec.CheckPropertyValue(Prop<IntProperty>(*object, "Offset")), 0);  // no rule: any value
  // The property members reach the same answers through the current model.
  RegisterCodecFamily("DTimeChannelCodecR700V1", &MakeDescribedCodec<kRSeries>);
  // The property finds its codec through the current terminal, which is why the described family
  // has to be registered first.
  EXPECT_FALSE(Prop<BoolProperty>(*object, "On").IsActive());
  UnregisterCodecFamily("DTimeChannelCodecR700V1");
}

TEST_F(DescribedCodecTest, VariantsReplaceRulesInTheirPlaceAndAddNewOnes) {
  DescribedCodec codec(Model(), kQOV);
  std::vector<std::string> keys;
  for (const PropertyRule* rule : codec.GetRules()) keys.push_back(rule->key);
  // Count stays second although the variant replaced it, and the new Offset comes last. The order
  // matters because validation reports the first failure.
  EXPECT_EQ(keys, (std::vector<std::string>{"Name", "Count", "Mode", "Scale", "On", "Offset"}));
  EXPECT_EQ(codec.FindRule("Count")->high, 50);
  EXPECT_EQ(codec.FindRule("Name")->high, 8);
  auto object = MakeObject();
  codec.SetDefaults(*object);
  EXPECT_EQ(Prop<StringProperty>(*object, "Name").Get(), "NEW");  // the base's default
  EXPECT_EQ(Prop<UIntProperty>(*object, "Count").Get(), 7u);      // the variant's
  // One below the limit of -5. The defaults satisfy every rule before Offset's, so the check
  // reaches it.
  Prop<IntProperty>(*object, "Offset").Set(-6);
  Property* failing = nullptr;
  EXPECT_EQ(codec.ValidateObject(*object, &failing), 1002);
  EXPECT_EQ(codec.GetRecordKind(), RecordKind::TO);
}

TEST_F(DescribedCodecTest, RecordSizes) {
  auto object = MakeObject();
  // Constant.
  EXPECT_EQ(DescribedCodec(Model(), kQOV).GetRecordSize(*object), 12);
  // Every field that is there, the signal by the model's reference size.
  DescribedCodec entry(Model(), kEntry);
  Prop<UIntProperty>(*object, "Count").Set(0);
  // The sum is 19. Offset's 4 bytes are missing because Count is 0, and the empty Signal costs
  // nothing. Count still costs its 2 bytes: this policy asks whether a field is there, not whether
  // its value is a default.
  EXPECT_EQ(entry.GetRecordSize(*object), 3 + 8 + 2 + 4 + 1 + 1);
  Prop<IOProperty>(*object, "Signal").FromString("D10");
  // Setting the signal adds 19 bytes on this terminal, for 38 in all.
  EXPECT_EQ(entry.GetRecordSize(*object), 3 + 8 + 2 + 4 + 1 + 1 + 18 + 1);
  // Sparse: only what differs from a fresh object of the type.
  RegisterCodecFamily("DTimeChannelCodecR700V1", &MakeDescribedCodec<kRSeries>);
  DescribedCodec sparse(Model(), kRSeries);
  auto fresh = MakeObject();
  sparse.SetDefaults(*fresh);
  // The factory's object has the same defaults through the family registered above, so no field
  // differs and only the fixed 3 bytes remain.
  EXPECT_EQ(sparse.GetRecordSize(*fresh), 3);
  Prop<StringProperty>(*fresh, "Name").Set("OTHER");
  Prop<IOProperty>(*fresh, "Signal").FromString("M1");
  // Name costs its full 8 bytes however short the text is, and the signal 19, so 30 in all. Count,
  // Mode and Scale equal the defaults and cost nothing.
  EXPECT_EQ(sparse.GetRecordSize(*fresh), 3 + 8 + 19);
  // On a terminal of smaller references the same signal costs less.
  UseModel(ModelId::R700V1);
  RegisterCodecFamily("DTimeChannelCodecR700V1", &MakeDescribedCodec<kRSeries>);
  // The same object now takes 15 bytes: the signal costs 4 here instead of 19.
  EXPECT_EQ(DescribedCodec(Model(), kRSeries).GetRecordSize(*fresh), 3 + 8 + 4);
  UnregisterCodecFamily("DTimeChannelCodecR700V1");
}

TEST_F(DescribedCodecTest, TextObjectsCarryTheirRowAndColumnInTheEntry) {
  static const PropertyDesc kRow{.key = "Row"};
  static const PropertyDesc kCol{.key = "Col"};
  static constexpr RecordFieldDesc kTextFields[] = {
      {.key = "Row", .kind = FieldKind::Row}, {.key = "Col", .kind = FieldKind::Column},
      {.key = "Name", .kind = FieldKind::Text}};
  static const CodecDescription kText{.code = "TD", .form = RecordForm::Entry, .fields = kTextFields};
  // The codec is also registered for the type because the object code written into an entry is
  // asked of the model, not of the codec that writes.
  RegisterCodecFamily("DTimeChannelCodecR700V1", &MakeDescribedCodec<kText, ObjectRecordCodec>);
  ObjectRecordCodec codec(Model(), kText);
  TestDataObject text(kType);
  text.Emplace<UIntProperty>(kRow, 4);
  text.Emplace<UIntProperty>(kCol, 17);
  text.Emplace<StringProperty>(kName, "Hi");
  RecordingFrame frame;
  frame.BeginRecord(RecordKind::TX);
  ASSERT_TRUE(codec.Write(frame, text));
  ASSERT_TRUE(frame.ReceiveSentRecord());
  std::string code;
  ASSERT_TRUE(frame.ReadText(code));
  EXPECT_EQ(code, "TD");
  // The copy needs its properties in the same order as the original, since the checks below pick
  // them by index and cast them.
  TestDataObject copy(kType);
  copy.Emplace<UIntProperty>(kRow);
  copy.Emplace<UIntProperty>(kCol);
  copy.Emplace<StringProperty>(kName);
  ASSERT_TRUE(codec.Read(frame, copy));
  EXPECT_EQ(static_cast<UIntProperty&>(copy.GetProperty(0)).Get(), 4u);
  EXPECT_EQ(static_cast<UIntProperty&>(copy.GetProperty(1)).Get(), 17u);
  EXPECT_EQ(copy.GetProperty(2).GetText(), "Hi");
  UnregisterCodecFamily("DTimeChannelCodecR700V1");
}

// Sending and receiving report success without touching the frame, so one object the terminal does
// not know does not stop the transfer of the others. Its size counts as 0.
TEST_F(DescribedCodecTest, ObjectsWithoutACodecAreSkippedWithSuccess) {
  // The trend codec family is not there: the object is not on this terminal.
  UnregisterCodecFamily(FindAssignedFamily(CodecGetter::DGrTrendCodec, ModelId::R700V4));
  TestDataObject trend(54);
  RecordingFrame frame;
  EXPECT_TRUE(trend.SendRecord(frame));
  EXPECT_TRUE(trend.ReceiveRecord(frame));
  EXPECT_TRUE(frame.GetRecords().empty());
  EXPECT_EQ(trend.RecomputeSize(), 0);
  EXPECT_FALSE(trend.IsSupported());
  // No terminal at all: the same.
  FixedContext none;
  EXPECT_TRUE(trend.SendRecord(frame));
}

}  // namespace
