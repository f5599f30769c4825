// The "TextBlock" section of the old text project file.

#include "TextFixtures.h"

#include <sstream>

#include "model/blocks/LegacyProjectReader.h"
#include "model/contents/KeyContainer.h"

namespace blocktest {
namespace {

// Reads TextBlock sections of the old project format into text blocks and checks the resulting
// layout, keys and block number. Read feeds a text to the shared stream, moves a new reader to the
// first section line and hands it to the block. In these tests the result is 0 where the input
// runs out within the block's own text and 1 where another section stops it. The reader stays in
// the fixture on that section, so a test can inspect it or let the next block read on from there.
class TextBlockLegacyTest : public TextTest {
 protected:
  // Reads the first block of the text; the reader's last section is kept.
  int Read(DTextBlock& block, const std::string& text) {
    in.str(text);
    // An earlier text may have been read to its end, which leaves the stream in a failed state.
    // Without clearing it the new text could not be read.
    in.clear();
    reader = std::make_unique<LegacyProjectReader>(in);
    while (reader->ReadLine() && !reader->IsSection()) {
    }
    return block.ReadLegacy(*reader);
  }
  std::istringstream in;
  std::unique_ptr<LegacyProjectReader> reader;
};

TEST_F(TextBlockLegacyTest, TheTextPlacesItsFields) {
  DTextBlock& block = MakeBlock(0, 0);
  // The sections declare fields by their Handle and the text places them by number: #00012 finds
  // handle 12 in spite of the zeros. Handle 99 is never referred to and so does not appear in the
  // layout. The doubled backslash in the file yields a single one.
  EXPECT_EQ(Read(block,
                 "[TextBlock]\n"
                 "BlockNo=4\n"
                 "BlockName=Motor\n"
                 "BlockType=40\n"
                 "DisplayIO=M10\n"
                 "StatusWord=3\n"
                 "DummyField=1\n"
                 "\n"
                 "[[Analog]]\n"
                 "Handle=12\n"
                 "IO=D100\n"
                 "Positions=5\n"
                 "[[Digital]]\n"
                 "Handle=99\n"
                 "OnText=never placed\n"
                 "[[Text]]\n"
                 "Dummy=1\n"
                 "Text=\n"
                 "Speed #00012 km/h\n"
                 "A\\\\B #7 C\n"
                 "\\e\n"
                 "[Alarms]\n"),
            1);
  EXPECT_EQ(block.GetNumber(), 4u);
  EXPECT_EQ(block.Name().Get(), "Motor");
  EXPECT_EQ(block.Blockwidth().Get(), 40u);
  EXPECT_EQ(block.IODisplay().ToString(), "M10");
  EXPECT_EQ(block.StatusWord().Get(), 3u);
  // The field right after the blank's cell, the text one cell after the
  // field; lines follow one another in the stream; an unknown reference
  // places nothing.
  EXPECT_EQ(Layout(block), "S 0,0 'Speed'\nF56 0,6\nS 0,12 'km/hA\\B  C'\n");
  // The field starts in cell 6, after the five letters of Speed and a blank, and covers 5 cells up
  // to cell 10. Cell 11 stays free and the text goes on in cell 12.
  EXPECT_EQ(static_cast<DTxAnaNumeric*>(block.GetObjectAt(0, 6))->m_IO.ToString(), "D100");
  EXPECT_EQ(reader->GetSection(), "Alarms");
  // This switch is shared by all static strings, so reading must leave it on for whatever is built
  // afterwards.
  EXPECT_TRUE(DTxStaticString::IsSizeComputationOn());
  // Recomputing the size on a copy must change nothing, which shows that the block's size is
  // already up to date after reading.
  EXPECT_EQ(block.GetSize(), [&] {
    DTextBlock copy;
    copy.CopyFrom(block);
    copy.RecomputeSize();
    return copy.GetSize();
  }());
}

TEST_F(TextBlockLegacyTest, EscapesAndLineEndsInFreeRunningText) {
  DTextBlock& block = MakeBlock(0);
  Read(block, "[TextBlock]\nBlockType=0\n[[Text]]\nText=\nA\\rB\n#x \\q\n\\e\n");
  // The escape \r breaks the row, whereas the end of a line in the file does not, so #x follows
  // directly after B. A # without a number stays as text, and an unknown escape such as \q leaves
  // just its letter.
  EXPECT_EQ(Rows(block), "A|B#x q");
  EXPECT_EQ(Layout(block), "S 0,0 'A\\rB#x q'\n");
}

TEST_F(TextBlockLegacyTest, TheSectionEndsAtAShallowerSectionOrAnUnknownOne) {
  DTextBlock& deep = MakeBlock(40);
  EXPECT_EQ(Read(deep,
                 "[[TextBlock]]\nBlockNo=2\n"
                 "[[[TxtFKeys]]]\n"
                 "[[[[Key]]]]\nKeyName=F3\nIO=M3\n"
                 "[[[[Key]]]]\nKeyName=F1\nIO=RET\n"
                 "[[[ASCIINum]]]\nBlockNo=77\n"
                 "[[[Text]]]\nText=\n  Hi\n\\e\n"
                 "[TextBlock]\nBlockNo=3\n"),
            1);
  // The BlockNo=77 belongs to the ASCIINum section inside the block and must not replace the
  // block's own number 2.
  EXPECT_EQ(deep.GetNumber(), 2u);
  EXPECT_EQ(Layout(deep), "S 0,0 'Hi'\n");
  ASSERT_TRUE(deep.GetKeys());
  EXPECT_EQ(deep.GetKeys()->GetChildCount(), 2);
  ASSERT_TRUE(deep.GetKeys()->FindKey(3));
  EXPECT_EQ(deep.GetKeys()->FindKey(3)->IO().ToString(), "M3");
  EXPECT_EQ(reader->GetSection(), "TextBlock");
  EXPECT_EQ(reader->GetDepth(), 1);

  // The next block at the same depth is a block of its own.
  DTextBlock& next = MakeBlock(40);
  // The reader already stands on the next TextBlock line, so the block reads directly from it;
  // going through Read would start a new text.
  EXPECT_EQ(next.ReadLegacy(*reader), 0);
  EXPECT_EQ(next.GetNumber(), 3u);

  DTextBlock& other = MakeBlock(40);
  EXPECT_EQ(Read(other, "[TextBlock]\nBlockNo=5\n[[Unknown]]\nBlockNo=6\n"), 1);
  // The section ends the block at once, so the BlockNo=6 below it is not taken over.
  EXPECT_EQ(other.GetNumber(), 5u);
  EXPECT_EQ(reader->GetSection(), "Unknown");
  // A reader on another section reads nothing.
  DTextBlock& untouched = MakeBlock(40);
  EXPECT_EQ(Read(untouched, "[Alarms]\nBlockNo=8\n"), 1);
  EXPECT_EQ(untouched.GetNumber(), 7u);
}

TEST_F(TextBlockLegacyTest, TheEndOfTheStreamEndsTheReading) {
  DTextBlock& block = MakeBlock(40);
  // Lines of any length are read whole.
  const std::string longText(400, 'x');
  // The text has no closing \e, yet what was collected up to the end of the stream is still
  // placed. #1 refers to no field and leaves nothing behind.
  EXPECT_EQ(Read(block, "[TextBlock]\nBlockName=" + longText + "\n[[Text]]\nText=\nab #1\n"), 0);
  EXPECT_EQ(block.Name().Get(), longText);
  EXPECT_EQ(Layout(block), "S 0,0 'ab'\n");
  EXPECT_TRUE(DTxStaticString::IsSizeComputationOn());
}

TEST_F(TextBlockLegacyTest, AReservedBlockKeepsItsTextUnplaced) {
  DTextBlock& block = MakeBlock(40);
  EXPECT_EQ(Read(block, "[TextBlock]\nBlockNo=990\n[[Text]]\nText=\nAlarm text\n\\e\n[[Digital]]\nHandle=1\n"), 1);
  EXPECT_EQ(block.GetNumber(), 990u);
  // Block 990 takes its number from the file, but the text is not turned into objects, so the
  // block stays empty.
  EXPECT_TRUE(block.IsEmpty());
  EXPECT_TRUE(DTxStaticString::IsSizeComputationOn());
}

}  // namespace
}  // namespace blocktest
