// What the models do with records and addresses: the version record, the
// I/O application word.

#include <gtest/gtest.h>

#include "model/core/CurrentContext.h"
#include "model/core/IOProperty.h"
#include "terminal/models/ModelClasses.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/TestDriver.h"

namespace {

TEST(ModelRecords, VersionRecordCarriesTheVersionAndFileKind) {
  RecordingFrame frame(FrameVariantId::Standard);
  auto r700 = CreateModelOfClass(ModelId::R700V1);
  EXPECT_EQ(r700->SendVersionRecord(frame, "JVWin", "3.10"), 1);
  ASSERT_EQ(frame.GetRecords().size(), 1u);
  EXPECT_EQ(frame.GetRecords()[0].kind, RecordKind::VS);
  EXPECT_EQ(frame.GetRecords()[0].Fields(), (std::vector<std::string>{"3.10", "JVWin"}));
  // The QOV 50 300 sends its own word in place of the file kind.
  auto qov = CreateModelOfClass(ModelId::QOV50_300);
  frame.ClearRecords();
  EXPECT_EQ(qov->SendVersionRecord(frame, "JVWin", "3.10"), 1);
  EXPECT_EQ(frame.GetRecords()[0].Fields(), (std::vector<std::string>{"3.10", "340"}));
  // A refused record answers 0.
  frame.ScriptAnswers({RecordingFrame::Answer::Nak, RecordingFrame::Answer::Nak, RecordingFrame::Answer::Nak,
                       RecordingFrame::Answer::Nak});
  EXPECT_EQ(r700->SendVersionRecord(frame, "JVWin", "3.10"), 0);
  frame.ScriptAnswers({RecordingFrame::Answer::Silent, RecordingFrame::Answer::Silent,
                       RecordingFrame::Answer::Silent, RecordingFrame::Answer::Silent});
  EXPECT_EQ(r700->SendVersionRecord(frame, "JVWin", "3.10"), 0);
}

class IOAppWord : public ::testing::Test {
 protected:
  void SetUp() override {
    test_driver::Reset();
    driver_ = MakeTestDriver();
    context_.SetDriver(driver_.get());
  }
  FixedContext context_;
  std::unique_ptr<DPLCDriver> driver_;
};

TEST_F(IOAppWord, PackingByModel) {
  const PropertyDesc kAddress{.key = "IO"};
  struct Case {
    ModelId model;
    const char* address;  // numeric part by datatype suffix, second part by index register
    int word;
  };
  const Case cases[] = {
      {ModelId::R300V1, "D10I2L+", 35},   // 64 -> 3, M 2 -> 2 x 16
      {ModelId::R300V4, "D10I2L+", 0},    // no application word
      {ModelId::R700V1, "D10L", 2},       // 16 -> 2, no second part
      {ModelId::QOV90_110, "D10I3L+", 99},// 64 -> 3, M 3 -> + 96
      {ModelId::QOV40, "D10I3L+", 3},     // no second part on the older ones
      {ModelId::QOV10, "D10RF", 8},       // 256 -> 8
      {ModelId::QOV10, "D10+", 1},        // 8 -> 1
      {ModelId::R700V2, "D10SH", 0},      // 4096 is not in the table
  };
  for (const Case& c : cases) {
    IOProperty io(kAddress, c.address);
    EXPECT_EQ(CreateModelOfClass(c.model)->EncodeIOAppWord(io), c.word)
        << GetModelClassName(c.model) << " " << c.address;
  }
  // Decoding reverses the packing; an unknown code leaves the address alone.
  auto r300 = CreateModelOfClass(ModelId::R300V1);
  IOProperty io(kAddress, "D10");
  EXPECT_TRUE(r300->DecodeIOAppWord(io, 35));
  EXPECT_EQ(io.GetDatatype(), 64);
  EXPECT_EQ(io.GetIndexRegister(), 2u);
  EXPECT_FALSE(r300->DecodeIOAppWord(io, 0x0F));
  EXPECT_EQ(io.GetDatatype(), 64);
  // Models without the word change nothing and succeed.
  IOProperty untouched(kAddress, "D10");
  EXPECT_TRUE(CreateModelOfClass(ModelId::R900V4)->DecodeIOAppWord(untouched, 35));
  EXPECT_EQ(untouched.GetAddress(), "D10");
}

}  // namespace
