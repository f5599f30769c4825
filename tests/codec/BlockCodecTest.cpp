// The block codecs: TX records of graphic, text and system blocks in the
// header layouts of each generation, read back, sizes and checks. The codecs
// of the objects are test codecs registered here until theirs exist.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "codec/blocks/BlockCodecs.h"
#include "terminal/models/ObjectProperties.h"
#include "codec/framework/CodecBases.h"
#include "codec/framework/DescribedCodec.h"
#include "comm/TransferFrame.h"
#include "model/blocks/BlockTypes.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/graphic/AnalogInstruments.h"
#include "model/blocks/graphic/CharacterFields.h"
#include "model/blocks/graphic/DGrAnaFill.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/blocks/text/DTxFields.h"
#include "model/blocks/text/DTxStaticText.h"
#include "model/contents/ContentsTypes.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "model/core/ObjectTypeTable.h"
#include "support/DamagedFile.h"
#include "terminal/models/CodecAssignment.h"
#include "tests/codec/ListCodecFixture.h"

namespace {

using codectest::ListCodecFixture;

// ---- Test codecs of the objects ----

const RecordFieldDesc kPositionFields[] = {{.key = "x", .kind = FieldKind::Dword}, {.key = "y", .kind = FieldKind::Dword}};
const CodecDescription kBarCodec{.code = "BG", .fields = kPositionFields, .sizeBytes = 10};
const CodecDescription kNumericCodec{.code = "NU", .fields = kPositionFields, .sizeBytes = 12};
const CodecDescription kFillCodec{.code = "AF", .fields = kPositionFields, .sizeBytes = 7};
const RecordFieldDesc kCellFields[] = {{.kind = FieldKind::Row}, {.kind = FieldKind::Column}};
const CodecDescription kDigTextCodec{.code = "TD", .fields = kCellFields, .sizeBytes = 5};
// The QOV 50 generation names its text objects by digits.
const CodecDescription kQOV50DigTextCodec{.base = &kDigTextCodec, .code = "1"};

// Static characters and strings: their cell and their characters.
class StaticTextCodec : public DescribedCodec {
 public:
  using DescribedCodec::DescribedCodec;
  bool Write(TransferFrame& frame, DBase& object) const override {
    auto& tx = dynamic_cast<DTxObject&>(object);
    std::string chars;
    tx.GetCharacters(chars);
    return frame.WriteDword(tx.Row().Get()) && frame.WriteDword(tx.Col().Get()) && frame.WriteText(chars);
  }
  bool Read(TransferFrame& frame, DBase& object) const override {
    auto& tx = dynamic_cast<DTxObject&>(object);
    uint32_t row = 0, col = 0;
    std::string chars;
    if (!frame.ReadDword(row) || !frame.ReadDword(col) || !frame.ReadText(chars)) return false;
    tx.SetRowOrX(static_cast<int32_t>(row));
    tx.SetColOrY(static_cast<int32_t>(col));
    if (auto* c = dynamic_cast<DTxStaticChar*>(&object); c && !chars.empty()) c->SetChar(chars[0]);
    if (auto* s = dynamic_cast<DTxStaticString*>(&object)) s->SetText(chars);
    return true;
  }
};
const CodecDescription kCharCodec{.code = "CH", .sizeBytes = 2};
const CodecDescription kStringCodec{.code = "ST", .sizeBytes = 3};

struct TestFamily {
  const char* family;
  CodecFactory factory;
};
const TestFamily kTestFamilies[] = {
    {"DGrAnaBarCodecQOV90_100", &MakeDescribedCodec<kBarCodec>},
    {"DGrAnaNumericCodecQOV90_100", &MakeDescribedCodec<kNumericCodec>},
    {"DGrAnaFillCodecR700V1", &MakeDescribedCodec<kFillCodec>},
    {"DTxDigTextCodecQOV90_100", &MakeDescribedCodec<kDigTextCodec, ObjectRecordCodec>},
    {"DTxDigTextCodecQOV50_230", &MakeDescribedCodec<kQOV50DigTextCodec, ObjectRecordCodec>},
    {"DTxStaticCharCodecQOV50_230", &MakeDescribedCodec<kCharCodec, StaticTextCodec>},
    {"DTxStaticCharCodecQOV90_100", &MakeDescribedCodec<kCharCodec, StaticTextCodec>},
    {"DTxStaticStringCodecR700V1_10", &MakeDescribedCodec<kStringCodec, StaticTextCodec>},
};

class BlockCodecs : public ListCodecFixture {
 protected:
  void SetUp() override {
    RegisterModelBlocksTypes();
    RegisterModelContentsTypes();
    ListCodecFixture::SetUp();
    for (const TestFamily& f : kTestFamilies) StandIn(f.family, f.factory);
  }

  // Sends the block through its codec.
  bool Send(DBase& block) {
    frame_.ClearRecords();
    return block.SendRecord(frame_);
  }
  // The header fields of record 0, up to the list start.
  std::vector<std::string> HeaderFields() {
    std::vector<std::string> fields;
    for (const std::string& f : SentFields()) {
      if (!f.empty() && f[0] == static_cast<char>(TransferFrame::kListStart)) break;
      fields.push_back(f);
    }
    return fields;
  }
  template <class T>
  T& AddGraphic(DGraphicBlock& block, int x) {
    auto object = std::make_unique<T>();
    object->SetRowOrX(x);
    T& ref = *object;
    EXPECT_TRUE(block.AddTail(object.release()));
    return ref;
  }
};

TEST_F(BlockCodecs, TheH1HeaderOfAQOV50TextBlock) {
  Use(ModelId::QOV50_230);
  DTextBlock block(12);
  block.IODisplay().FromString("M1");
  block.IOPrinter().FromString("M2");
  block.IOPrCompl().FromString("M3");
  block.PrComplIOReset().Set(true);
  block.StatusWord().Set(5);
  ASSERT_TRUE(Send(block));
  EXPECT_EQ(HeaderFields(), (std::vector<std::string>{"12", "M1", "M2", "EOL", "M3", "Y", "5"}));
  block.Blockwidth().Set(20);
  ASSERT_TRUE(Send(block));
  EXPECT_EQ(HeaderFields()[3], "20");
}

// A block password is measured and sent as the user typed it, never as the
// mask its text form shows; the received record gives it back.
TEST_F(BlockCodecs, ABlockPasswordIsCheckedAndSentAsTyped) {
  for (ModelId model : {ModelId::QOV50_300, ModelId::QOV90_100, ModelId::QOV90_110}) {
    SCOPED_TRACE(GetModelClassName(model));
    Use(model);
    DTextBlock block(12);
    ASSERT_TRUE(block.Password().IsActive());
    EXPECT_TRUE(block.Password().IsValidText("ab12cd"));
    EXPECT_FALSE(block.Password().IsValidText("ab12cde"));
    block.Password().Set("ab12cd");
    EXPECT_TRUE(block.Validate(nullptr));
    ASSERT_TRUE(Send(block));
    const std::vector<std::string> fields = HeaderFields();
    EXPECT_NE(std::find(fields.begin(), fields.end(), "ab12cd"), fields.end());
    EXPECT_EQ(std::find(fields.begin(), fields.end(), SecretTextProperty::kMask), fields.end());
    ASSERT_TRUE(frame_.LoadRecord(frame_.GetRecords()[0]));
    DTextBlock back;
    bool graphic = true;
    ASSERT_TRUE(dynamic_cast<BlockCodec&>(Codec(5)).ReadBlockHeader(frame_, back, graphic));
    EXPECT_EQ(back.Password().Get(), "ab12cd");
  }
}

// Models whose text blocks need a fixed width refuse 0 in the project test,
// before a send would fail on it.
TEST_F(BlockCodecs, TextBlockWidthZeroByModel) {
  // The R50 does not use the width, so its object check leaves it out.
  const struct {
    ModelId model;
    int code, all;
  } cases[] = {{ModelId::QOV10, 1005, 1005}, {ModelId::QOV10_21X, 1005, 1005}, {ModelId::QOV12, 1005, 1005},
               {ModelId::QOV40, 1005, 1005}, {ModelId::R50V1, 1005, 0},        {ModelId::QOV50_230, 0, 0},
               {ModelId::QOV90_110, 0, 0}};
  for (const auto& c : cases) {
    Use(c.model);
    DTextBlock block(3);
    block.Blockwidth().Set(0);
    EXPECT_EQ(Codec(block.GetTypeId()).CheckPropertyValue(block.Blockwidth()), c.code) << GetModelClassName(c.model);
    Property* failing = nullptr;
    const int all = Codec(block.GetTypeId()).ValidateObject(block, &failing);
    EXPECT_EQ(all, c.all) << GetModelClassName(c.model);
    if (c.all) { EXPECT_EQ(failing, &block.Blockwidth()) << GetModelClassName(c.model); }
    block.Blockwidth().Set(40);
    EXPECT_EQ(Codec(block.GetTypeId()).CheckPropertyValue(block.Blockwidth()), 0) << GetModelClassName(c.model);
  }
}

TEST_F(BlockCodecs, TheQOV50TextStream) {
  Use(ModelId::QOV50_230);
  DTextBlock block(1);
  block.Blockwidth().Set(40);
  ASSERT_TRUE(block.AddObject(std::make_unique<DTxStaticChar>('A', 0, 0)));
  ASSERT_TRUE(block.AddObject(std::make_unique<DTxStaticChar>('B', 0, 1)));
  auto field = std::make_unique<DTxDigText>();
  field->SetRowOrX(0);
  field->SetColOrY(5);
  ASSERT_TRUE(block.AddObject(std::move(field)));
  ASSERT_TRUE(Send(block));
  const std::string& body = frame_.GetRecords()[0].body;
  const size_t start = body.find(static_cast<char>(TransferFrame::kListStart));
  ASSERT_NE(start, std::string::npos);
  const char marker = static_cast<char>(frame_.GetMarker());
  // The field's entry: its code and IO, Man, TextOff, TextOn and the type code.
  EXPECT_EQ(body.substr(start + 1), std::string("AB   ") + marker + "1\n\nN\n\n\n0\n" + marker +
                                        static_cast<char>(TransferFrame::kListEnd));

  // Read back: the characters and the field at their cells.
  ASSERT_TRUE(frame_.LoadRecord(frame_.GetRecords()[0]));
  DTextBlock back;
  bool graphic = true;
  ASSERT_TRUE(dynamic_cast<BlockCodec&>(Codec(5)).ReadBlockHeader(frame_, back, graphic));
  EXPECT_FALSE(graphic);
  EXPECT_EQ(back.No().Get(), 1u);
  ASSERT_TRUE(frame_.SkipToListStart());
  ASSERT_TRUE(Codec(5).Read(frame_, back));
  ASSERT_EQ(back.GetChildCount(), 3);
  DContainer::Position pos;
  auto* third = dynamic_cast<DTxObject*>((back.GetFirstChild(pos), back.GetNextChild(pos), back.GetNextChild(pos)));
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetTypeId(), 59);
  EXPECT_EQ(third->Col().Get(), 5u);
}

TEST_F(BlockCodecs, AFreeRunningStreamNeverPadsToALaterRow) {
  Use(ModelId::QOV50_230);
  DTextBlock block(1);
  // As a received block may hold it: a field on a row the text never reaches.
  auto* field = new DTxDigText;
  field->SetRowOrX(1);
  ASSERT_TRUE(block.DContainer::AddTail(field));
  EXPECT_FALSE(Send(block));
  EXPECT_EQ(frame_.GetStatus(), TransferStatus::Error);
  EXPECT_NE(frame_.GetErrorMessage().find("Block 1"), std::string::npos);
}

TEST_F(BlockCodecs, GraphicEntriesInRecordsOfTheirOwn) {
  for (ModelId id : {ModelId::QOV90_100, ModelId::R700V4}) {
    Use(id);
    frame_.SetMaxFrame(256);
    DGraphicBlock block(3);
    for (int i = 0; i < 200; ++i) AddGraphic<DGrAnaBar>(block, i);
    ASSERT_TRUE(Send(block)) << GetModelClassName(id);
    const auto& records = frame_.GetRecords();
    ASSERT_GT(records.size(), 2u);
    int entries = 0;
    for (size_t r = 0; r < records.size(); ++r) {
      EXPECT_EQ(records[r].kind, RecordKind::TX);
      EXPECT_EQ(records[r].number, static_cast<int32_t>(r));
      // Every entry is whole: code, two fields, marker.
      const std::string& body = records[r].body;
      for (size_t at = body.find("BG\n"); at != std::string::npos; at = body.find("BG\n", at + 1)) {
        ++entries;
        EXPECT_NE(body.find(static_cast<char>(frame_.GetMarker()), at), std::string::npos);
      }
    }
    EXPECT_EQ(entries, 200);
    const std::string& last = records.back().body;
    const bool hasEnd = !last.empty() && last.back() == static_cast<char>(TransferFrame::kListEnd);
    EXPECT_EQ(hasEnd, id == ModelId::R700V4) << GetModelClassName(id);
  }
}

TEST_F(BlockCodecs, FillsLastAndGroupMembersInsteadOfTheGroup) {
  Use(ModelId::R700V4);
  DGraphicBlock block(3);
  AddGraphic<DGrAnaBar>(block, 1);
  AddGraphic<DGrAnaFill>(block, 2);
  DGrAnaNumeric& a = AddGraphic<DGrAnaNumeric>(block, 3);
  DGrAnaNumeric& b = AddGraphic<DGrAnaNumeric>(block, 4);
  ASSERT_NE(block.GroupObjects(std::vector<DGrObject*>{&a, &b}), nullptr);
  ASSERT_TRUE(Send(block));
  std::vector<std::string> codes;
  for (const std::string& f : SentFields())
    if (f.size() >= 2 && (f.ends_with("BG") || f.ends_with("AF") || f.ends_with("NU"))) codes.push_back(f.substr(f.size() - 2));
  // The group's two members and no group; the fill after every other object.
  ASSERT_EQ(codes.size(), 4u);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "NU"), 2);
  EXPECT_EQ(codes.back(), "AF");
}

TEST_F(BlockCodecs, GraphicEntriesReadBackReversedAndUnknownCodesSkipped) {
  Use(ModelId::R700V4);
  const std::string marker(1, static_cast<char>(frame_.GetMarker()));
  std::string body = "BG\n1\n2\n" + marker + "QQ\n9\n" + marker + "NU\n3\n4\n" + marker;
  ASSERT_TRUE(frame_.LoadRecord(RecordKind::TX, body, 1));
  DGraphicBlock block(3);
  ASSERT_TRUE(Codec(3).Read(frame_, block));
  ASSERT_EQ(block.GetChildCount(), 2);
  DContainer::Position pos;
  EXPECT_EQ(block.GetFirstChild(pos)->GetTypeId(), 26);
  EXPECT_EQ(block.GetNextChild(pos)->GetTypeId(), 24);
  EXPECT_EQ(frame_.GetSkippedObjects(), 1u);

  // A known code whose object cannot be made ends the read: the trend
  // without its codec.
  UnregisterCodecFamily(FindAssignedFamily(CodecGetter::DGrTrendCodec, ModelId::R700V4));
  Use(ModelId::R700V4);
  ASSERT_TRUE(frame_.LoadRecord(RecordKind::TX, "TR\n" + marker, 1));
  EXPECT_FALSE(Codec(3).Read(frame_, block));
  EXPECT_EQ(frame_.GetStatus(), TransferStatus::MemoryAllocFailed);
}

// Any code the terminal knows makes an object: a text-block record naming
// a graphic object (the static symbol "SB", the received record kept in
// tests/data/damaged) is refused and counted, on the entries reader of
// every generation, and the block stays a list of text objects.
TEST_F(BlockCodecs, ATextBlockRecordNamingAGraphicObjectIsSkipped) {
  const std::string body = testsupport::ReadDamagedText("text_block_record_static_symbol.rec");
  ASSERT_FALSE(body.empty());
  for (ModelId id : {ModelId::R700V1, ModelId::R700V1_10, ModelId::R700V4}) {
    Use(id);
    ASSERT_NE(model_->GetTypeIdFromMnemonic("SB"), 0) << GetModelClassName(id);
    RecordingFrame frame;
    ASSERT_TRUE(frame.LoadRecord(RecordKind::TX, body, 1));
    DTextBlock block(2);
    block.Blockwidth().Set(40);
    EXPECT_TRUE(Codec(DTextBlock::kTypeId).Read(frame, block)) << GetModelClassName(id);
    EXPECT_EQ(frame.GetSkippedObjects(), 1u) << GetModelClassName(id);
    block.ForEachChild([](const DBase& child) { EXPECT_NE(dynamic_cast<const DTxObject*>(&child), nullptr); });
    EXPECT_EQ(block.GetChildCount(), 0) << GetModelClassName(id);
  }
  // The list itself refuses anything but a text object.
  DTextBlock block(2);
  auto symbol = std::unique_ptr<DBase>(TypeTableFindFactory(50));
  ASSERT_NE(symbol, nullptr);
  EXPECT_FALSE(block.AddTailNoSize(symbol.get()));
  EXPECT_FALSE(block.AddTail(symbol.get()));
  EXPECT_EQ(block.GetChildCount(), 0);
}

// And a graphic-block record naming a text object (the static string "ST"
// of a terminal with text blocks too) has it refused and counted: the block
// stays a list of graphic objects.
TEST_F(BlockCodecs, AGraphicBlockRecordNamingATextObjectIsSkipped) {
  Use(ModelId::R700V1_10);
  ASSERT_NE(model_->GetTypeIdFromMnemonic("ST"), 0);
  const std::string marker(1, static_cast<char>(frame_.GetMarker()));
  RecordingFrame frame;
  ASSERT_TRUE(frame.LoadRecord(RecordKind::TX, "ST\n1\n3\nab\n" + marker + "BG\n1\n2\n" + marker, 1));
  DGraphicBlock block(3);
  EXPECT_TRUE(Codec(3).Read(frame, block));
  EXPECT_EQ(frame.GetSkippedObjects(), 1u);
  EXPECT_EQ(block.GetChildCount(), 1);
  block.ForEachChild([](const DBase& child) { EXPECT_NE(dynamic_cast<const DGrObject*>(&child), nullptr); });
}

TEST_F(BlockCodecs, StringsTravelByLine) {
  Use(ModelId::R700V1_10);
  DTextBlock block(2);
  block.Blockwidth().Set(40);
  ASSERT_TRUE(block.AddObject(std::make_unique<DTxStaticString>("ab\rcd", 1, 3)));
  ASSERT_TRUE(Send(block));
  std::vector<std::string> fields = SentFields();
  std::vector<std::string> entries;
  for (size_t i = 0; i + 3 < fields.size(); ++i)
    if (fields[i].size() >= 2 && fields[i].substr(fields[i].size() - 2) == "ST")
      entries.push_back(fields[i + 1] + "," + fields[i + 2] + "," + fields[i + 3]);
  EXPECT_EQ(entries, (std::vector<std::string>{"1,3,ab", "2,0,cd"}));
}

TEST_F(BlockCodecs, HeaderLayoutsOfTheLaterGenerations) {
  Use(ModelId::R900V4);
  DGraphicBlock block(7);
  block.Name().Set("Main");
  block.PreloadBlockNo().Set(4);
  ASSERT_TRUE(Send(block));
  std::vector<std::string> h8 = HeaderFields();
  ASSERT_GE(h8.size(), 13u);
  EXPECT_EQ(std::vector<std::string>(h8.begin(), h8.begin() + 2), (std::vector<std::string>{"7", "Main"}));
  EXPECT_EQ(h8[10], "1");  // graphic kind flag
  EXPECT_EQ(h8[14], "4");  // PreloadBlockNo after the object count and the cursor

  // Mail fields on V5 only.
  Use(ModelId::R900V5);
  DGraphicBlock mail(7);
  mail.MailAttach().Set("log.txt");
  mail.MailTo().Set("2");
  ASSERT_TRUE(Send(mail));
  std::vector<std::string> v5 = HeaderFields();
  EXPECT_EQ(v5.size(), h8.size() + 4);
  EXPECT_EQ(v5[v5.size() - 4], "log.txt");
  EXPECT_EQ(v5.back(), "2");
}

TEST_F(BlockCodecs, HeaderRoundTripsWithLocalKeys) {
  for (ModelId id : {ModelId::QOV50_300, ModelId::R700V4, ModelId::R300V4, ModelId::R900V5}) {
    Use(id);
    DTextBlock block(21);
    block.Name().Set("Tx");
    block.StatusWord().Set(3);
    block.IODisplay().FromString("M8");
    DKey key(3);
    key.Type().SetValue(3);
    ASSERT_TRUE(block.GetKeys()->SetKey(3, key));
    ASSERT_TRUE(Send(block)) << GetModelClassName(id);
    ASSERT_TRUE(frame_.LoadRecord(frame_.GetRecords()[0]));
    DTextBlock back;
    bool graphic = true;
    ASSERT_TRUE(dynamic_cast<BlockCodec&>(Codec(5)).ReadBlockHeader(frame_, back, graphic))
        << GetModelClassName(id);
    EXPECT_FALSE(graphic);
    EXPECT_EQ(back.No().Get(), 21u);
    EXPECT_EQ(back.StatusWord().Get(), 3u);
    EXPECT_EQ(back.IODisplay().GetAddress(), "M8");
    DKey* received = back.GetKeys()->FindKey(3);
    ASSERT_NE(received, nullptr) << GetModelClassName(id);
    EXPECT_EQ(received->Type().GetValue(), 3);

    // A header that ends early is no header.
    std::string body = frame_.GetRecords()[0].body;
    body.resize(body.find('\n', body.find('\n') + 1) + 1);
    ASSERT_TRUE(frame_.LoadRecord(RecordKind::TX, body));
    DTextBlock cut;
    EXPECT_FALSE(dynamic_cast<BlockCodec&>(Codec(5)).ReadBlockHeader(frame_, cut, graphic)) << GetModelClassName(id);
  }
}

TEST_F(BlockCodecs, APreloadBlockOnlyAboveZero) {
  Use(ModelId::R700V4);
  DGraphicBlock block(5);
  block.PreloadBlockNo().Set(0);
  ASSERT_TRUE(Send(block));
  ASSERT_TRUE(frame_.LoadRecord(frame_.GetRecords()[0]));
  DTextBlock back;
  back.PreloadBlock().Set(true);
  bool graphic = false;
  ASSERT_TRUE(dynamic_cast<BlockCodec&>(Codec(5)).ReadBlockHeader(frame_, back, graphic));
  EXPECT_TRUE(graphic);
  EXPECT_FALSE(back.PreloadBlock().Get());
}

TEST_F(BlockCodecs, Checks) {
  Use(ModelId::R700V4);
  DGraphicBlock block(1);
  block.Name().Set("Sevenxx");
  EXPECT_EQ(Codec(3).CheckPropertyValue(block.Name()), 1013);
  Property* failing = nullptr;
  EXPECT_EQ(Codec(3).ValidateObject(block, &failing), 1013);
  EXPECT_EQ(failing, &block.Name());
  block.Name().Set("Sixxxx");
  EXPECT_EQ(Codec(3).ValidateObject(block, &failing), 0);
  // Under a special number the block bears the terminal's own longer name.
  DGraphicBlock monitor(992);
  monitor.Name().Set("System monitor");
  EXPECT_EQ(Codec(3).CheckPropertyValue(monitor.Name()), 0);
  EXPECT_EQ(Codec(3).ValidateObject(monitor, &failing), 0);
  monitor.No().Set(7);
  EXPECT_EQ(Codec(3).CheckPropertyValue(monitor.Name()), 1013);
  block.CursorThickness().Set(4);
  EXPECT_EQ(Codec(3).CheckPropertyValue(block.CursorThickness()), 1004);
  block.PreloadBlockNo().Set(990);
  EXPECT_EQ(Codec(3).CheckPropertyValue(block.PreloadBlockNo()), 1004);

  DSystemBlock system(995);
  EXPECT_EQ(Codec(4).CheckPropertyValue(system.No()), 1045);
  system.No().Set(990);
  EXPECT_EQ(Codec(4).CheckPropertyValue(system.No()), 0);

  // Mail recipients are checked only where mail is used.
  block.MailTo().Set("2,5");
  EXPECT_EQ(model_->GetDBlockCodec()->CheckPropertyValue(block.MailTo()), 1001);
  Use(ModelId::R900V5);
  EXPECT_EQ(model_->GetDBlockCodec()->CheckPropertyValue(block.MailTo()), 1072);
  block.MailTo().Set("");
  EXPECT_EQ(model_->GetDBlockCodec()->CheckPropertyValue(block.MailTo()), 0);
}

TEST_F(BlockCodecs, Sizes) {
  struct Case {
    ModelId model;
    int type;
    int size;
  };
  const Case constants[] = {
      {ModelId::QOV50_230, 5, 19}, {ModelId::QOV50_300, 5, 44}, {ModelId::QOV90_100, 5, 51},
      {ModelId::QOV90_100, 3, 51}, {ModelId::QOV50_230, 4, 0},
  };
  for (const Case& c : constants) {
    Use(c.model);
    std::unique_ptr<DBase> block(TypeTableFindFactory(c.type));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Codec(c.type).GetRecordSize(*block), c.size) << GetModelClassName(c.model) << " " << c.type;
  }
  Use(ModelId::QOV50_230);
  DSystemBlock system(990);
  system.IODisplay().FromString("M1");
  EXPECT_EQ(Codec(4).GetRecordSize(system), 19);

  // The header formula: 109, what differs from a new block, the object
  // constants (2 and 2 on the R700 V4.00) and 1.
  Use(ModelId::R700V4);
  DGraphicBlock fresh;
  Codec(3).SetDefaults(fresh);
  EXPECT_EQ(Codec(3).GetRecordSize(fresh), 109 + 2 + 2 + 1);
  fresh.Name().Set("Ab");
  fresh.PreloadBlockNo().Set(3);
  EXPECT_EQ(Codec(3).GetRecordSize(fresh), 109 + 5 + 3 + 2 + 2 + 1);
}

TEST_F(BlockCodecs, EveryModelHasItsBlockCodecs) {
  for (int i = 0; i < kModelCount; ++i) {
    const ModelId id = static_cast<ModelId>(i);
    Use(id);
    EXPECT_NE(model_->GetDBlockCodec(), nullptr) << GetModelClassName(id);
    EXPECT_NE(model_->GetDTextBlockCodec(), nullptr) << GetModelClassName(id);
    EXPECT_NE(model_->GetDSystemBlockCodec(), nullptr) << GetModelClassName(id);
  }
}

}  // namespace

namespace {

// Every block header fits the model's own frame; one that cannot fit (a frame
// too small for it) fails the send with a message naming the block, never
// silently.
TEST_F(BlockCodecs, TheHeaderOnTheModelsOwnFrameAndOnOneTooSmall) {
  int refused = 0;
  for (int m = 0; m < kModelCount; ++m) {
    const ModelId id = static_cast<ModelId>(m);
    Use(id);
    if (!model_->GetDBlockCodec()) continue;
    for (bool graphic : {false, true}) {
      std::unique_ptr<DBlock> block;
      if (graphic)
        block = std::make_unique<DGraphicBlock>(7);
      else
        block = std::make_unique<DTextBlock>(7);
      block->IODisplay().FromString("M1");
      block->IOPrinter().FromString("M2");
      block->IOPrCompl().FromString("M3");
      block->MailTo().Set("someone@example.com");
      frame_.SetMaxFrame(model_->CreateTransferFrame()->GetMaxFrame());
      frame_.SetStatus(TransferStatus::Idle);
      EXPECT_TRUE(Send(*block)) << GetModelClassName(id) << (graphic ? " graphic" : " text");
      frame_.SetMaxFrame(frame_.GetHeaderLength() + 3 + 4);
      if (Send(*block)) continue;  // a header of a few bytes still fits
      ++refused;
      EXPECT_EQ(frame_.GetStatus(), TransferStatus::Error) << GetModelClassName(id);
      EXPECT_EQ(frame_.GetErrorMessage(), "\"Block 7\" cannot be sent: it does not fit into one record")
          << GetModelClassName(id);
    }
  }
  EXPECT_GT(refused, 40);
}

// A receive takes block names from the project where the terminal's block
// headers carry none.
TEST_F(BlockCodecs, WhichTerminalsKeepBlockNames) {
  const struct {
    ModelId model;
    bool keeps;
  } cases[] = {{ModelId::QOV90_110, false}, {ModelId::QOV50_230, false}, {ModelId::R600V4, true},
               {ModelId::R700V4, true}};
  for (const auto& c : cases) {
    Use(c.model);
    auto* rules = dynamic_cast<BlockNameKeeping*>(model_->GetDBlockCodec());
    ASSERT_NE(rules, nullptr) << GetModelClassName(c.model);
    EXPECT_EQ(rules->KeepsBlockNames(), c.keeps) << GetModelClassName(c.model);
  }
}

}  // namespace

namespace {

// A text block's header properties are active where its own codec uses
// them: the block header dialog, the project test, the text file and the
// printout all ask the property, the send asks the codec, and the two agree
// on every model (the R50's text blocks carry no signals, status or
// password).
TEST_F(BlockCodecs, TextBlockPropertiesAreActiveWhereItsCodecUsesThem) {
  std::string differences;
  for (int id = 0; id < kModelCount; ++id) {
    const auto model = static_cast<ModelId>(id);
    Use(model);
    RecordCodec* codec = model_->GetCodecForType(5);
    if (!codec) continue;
    DTextBlock block(3);
    block.VisitProperties([&](Property& p, const PropertyWalkerEntry&) {
      static const std::vector<std::string> kHeaderOwn = {"IODisplay", "IOPrinter",  "IOPrCompl",
                                                          "PrComplIOReset", "StatusWord", "Password"};
      if (std::find(kHeaderOwn.begin(), kHeaderOwn.end(), p.GetKey()) == kHeaderOwn.end()) return DBase::Visit::Next;
      if (p.IsActive() != codec->IsPropertyActive(p))
        differences += std::string(GetModelClassName(model)) + " " + p.GetKey() +
                       (p.IsActive() ? " active\n" : " inactive\n");
      return DBase::Visit::Next;
    });
  }
  EXPECT_EQ(differences, "");
  Use(ModelId::R50V1);
  DTextBlock r50(3);
  for (Property* p : std::initializer_list<Property*>{&r50.IODisplay(), &r50.IOPrinter(), &r50.IOPrCompl(),
                                                      &r50.StatusWord()})
    EXPECT_FALSE(p->IsActive()) << p->GetKey();
  Use(ModelId::R100V4);
  DTextBlock r100(3);
  EXPECT_TRUE(r100.IODisplay().IsActive());
}

}  // namespace

// A new system block differs from the reference block of its kind only by
// its number and its fixed name: the colours and the cursor it took from
// the header rules of its model are the reference's too.
TEST_F(BlockCodecs, ANewSystemBlockCostsOnlyItsNumberAndName) {
  for (ModelId id : {ModelId::R700V1, ModelId::R700V1_10, ModelId::R710V1_20, ModelId::R700V4, ModelId::R300V1,
                     ModelId::R200V4, ModelId::R900V1, ModelId::R900V5}) {
    Use(id);
    DSystemBlock system(990);
    const int expected = 109 + 3 + static_cast<int>(system.Name().Get().size()) + 3 +
                         model_->GetObjectHeaderSize() + model_->GetObjectTypeSize() + 1;
    EXPECT_EQ(Codec(4).GetRecordSize(system), expected) << GetModelClassName(id);
  }
}
