// The symbol codecs: the three bitmap forms in SY records, continued over
// records as the symbol container does it, read back, and the name rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/TransferFrame.h"
#include "model/contents/ContentsTypes.h"
#include "model/contents/Symbol.h"
#include "tests/codec/ListCodecFixture.h"

namespace {

using codectest::ListCodecFixture;

class SymbolCodecs : public ListCodecFixture {
 protected:
  void SetUp() override {
    RegisterModelContentsTypes();
    ListCodecFixture::SetUp();
  }
  // A symbol of the size whose pixel (x, y) has the colour pattern(x, y).
  template <class Pattern>
  void Draw(DSymbol& symbol, int width, int height, int colors, Pattern pattern) {
    symbol.SetColorCount(colors);
    ASSERT_TRUE(symbol.CreateBitmap(width, height));
    symbol.m_xSize.Set(static_cast<uint32_t>(width));
    symbol.m_ySize.Set(static_cast<uint32_t>(height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) symbol.SetPixel(x, y, pattern(x, y));
  }
  // The records of one symbol, as the symbol container sends them.
  const std::vector<RecordingFrame::Record>& Send(DSymbol& symbol) {
    frame_.ClearRecords();
    frame_.BeginRecord(RecordKind::SY);
    while (!Codec(12).Write(frame_, symbol)) EXPECT_TRUE(frame_.EndRecord(0, true));
    EXPECT_TRUE(frame_.EndRecord(0, false));
    return frame_.GetRecords();
  }
  void Receive(DSymbol& symbol) {
    for (const auto& record : frame_.GetRecords()) {
      ASSERT_TRUE(frame_.LoadRecord(record));
      ASSERT_TRUE(Codec(12).Read(frame_, symbol));
    }
  }
  // The raw bitmap bytes of a record after its header.
  static std::string Bitmap(const RecordingFrame::Record& record) {
    const size_t start = record.body.find(static_cast<char>(TransferFrame::kListStart));
    return start == std::string::npos ? record.body : record.body.substr(start + 1);
  }
};

TEST_F(SymbolCodecs, OneBitPerPixel) {
  Use(ModelId::QOV90_100);
  DSymbol symbol;
  symbol.SetName("ARROW");
  Draw(symbol, 10, 2, 2, [](int x, int y) { return (x + y) % 2; });
  const auto& records = Send(symbol);
  ASSERT_EQ(records.size(), 1u);
  const std::vector<std::string> fields = records[0].Fields();
  EXPECT_EQ(fields[1], "4");
  // 20 bits: 0101010101 1010101010, the last four bits 0.
  EXPECT_EQ(Bitmap(records[0]), "556AA0");
  DSymbol back;
  Receive(back);
  EXPECT_EQ(back.GetName(), "ARROW");
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(back.GetPixel(x, y), (x + y) % 2) << x << "," << y;

  DSymbol small;
  Draw(small, 3, 5, 2, [](int, int) { return 1; });
  const auto& three = Send(small);
  EXPECT_EQ(three[0].Fields()[1], "6");
  EXPECT_EQ(Bitmap(three[0]), "FFFE");
}

TEST_F(SymbolCodecs, FourBitPlanes) {
  Use(ModelId::R700V1);
  DSymbol symbol;
  Draw(symbol, 9, 1, 16, [](int x, int) { return x == 8 ? 5 : 0; });
  const auto& records = Send(symbol);
  // Two bytes a plane; the second byte of a plane repeats pixel 8's bit.
  EXPECT_EQ(Bitmap(records[0]), "00FF000000FF0000");
  DSymbol back;
  Receive(back);
  EXPECT_EQ(back.GetPixel(8, 0), 5);
  EXPECT_EQ(back.GetPixel(7, 0), 0);
}

TEST_F(SymbolCodecs, CompressedChunksInRecordsOfTheirOwn) {
  Use(ModelId::R700V4);
  DSymbol symbol;
  symbol.SetName("PHOTO");
  Draw(symbol, 100, 60, 256, [](int x, int y) { return (x / 25 + y) % 256; });
  const auto& records = Send(symbol);
  ASSERT_EQ(records.size(), 3u);
  const std::vector<std::string> header = records[0].Fields();
  EXPECT_EQ(header[1], "6000");
  EXPECT_EQ(header[5], "1");
  for (size_t r = 0; r < records.size(); ++r) EXPECT_EQ(records[r].number, static_cast<int32_t>(r));
  DSymbol back;
  Receive(back);
  EXPECT_EQ(back.GetColorCount(), 256);
  for (int y : {0, 24, 25, 59})
    for (int x : {0, 50, 99}) EXPECT_EQ(back.GetPixel(x, y), (x / 25 + y) % 256) << x << "," << y;
  EXPECT_GT(Codec(12).GetRecordSize(symbol), 38 + 3 * 16);

  // Sixteen colours: two pixels a byte, the left one high.
  DSymbol narrow;
  Draw(narrow, 5, 1, 16, [](int x, int) { return x + 1; });
  Send(narrow);
  DSymbol again;
  Receive(again);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(again.GetPixel(x, 0), x + 1);
}

TEST_F(SymbolCodecs, DamagedAndOlderHeaders) {
  Use(ModelId::R700V4);
  // Without the compression flag the bytes are the row bytes themselves
  // (16 colours when the count is missing too).
  ASSERT_TRUE(frame_.LoadRecord(RecordKind::SY, "S\n3\n5\n1\n255\n\x05" "\x12\x34\x50"));
  DSymbol plain;
  ASSERT_TRUE(Codec(12).Read(frame_, plain));
  EXPECT_EQ(plain.GetColorCount(), 16);
  EXPECT_EQ(plain.GetPixel(0, 0), 1);
  EXPECT_EQ(plain.GetPixel(3, 0), 4);
  EXPECT_EQ(plain.GetPixel(4, 0), 5);

  // A chunk that does not give its rows, a size out of bounds.
  ASSERT_TRUE(frame_.LoadRecord(RecordKind::SY, "S\n3\n5\n1\n255\n1\n16\n\x05" "4\nABCD"));
  DSymbol broken;
  EXPECT_FALSE(Codec(12).Read(frame_, broken));
  EXPECT_EQ(frame_.GetStatus(), TransferStatus::MemoryAllocFailed);
  ASSERT_TRUE(frame_.LoadRecord(RecordKind::SY, "S\n3\n99999\n1\n255\n1\n16\n\x05"));
  EXPECT_FALSE(Codec(12).Read(frame_, broken));
}

TEST_F(SymbolCodecs, Names) {
  DSymbol symbol;
  symbol.SetName("A.B");
  Use(ModelId::R700V4);
  EXPECT_EQ(Codec(12).CheckPropertyValue(symbol.m_Name), 1040);
  Use(ModelId::QOV90_100);
  EXPECT_EQ(Codec(12).CheckPropertyValue(symbol.m_Name), 0);
  symbol.SetName("A B");
  EXPECT_EQ(Codec(12).CheckPropertyValue(symbol.m_Name), 1040);
  Use(ModelId::R700V4);
  EXPECT_EQ(Codec(12).CheckPropertyValue(symbol.m_Name), 1040);
  symbol.SetName("AB");
  EXPECT_EQ(Codec(12).ValidateObject(symbol, nullptr), 1071);
}

}  // namespace
