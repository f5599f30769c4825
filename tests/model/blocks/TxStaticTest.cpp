// Static characters and strings: buffer, layout, editing, drawing, size,
// archive and text file, validation.

#include "TextFixtures.h"

#include <cstring>

namespace blocktest {
namespace {

// Records what text objects draw.
struct RecordingCanvas : TextCellCanvas {
  // Holds one line for each call, in call order. The tests compare the whole list, so an extra,
  // missing or reordered draw call fails them.
  std::vector<std::string> calls;
  void DrawCell(int row, int col, char c, int) override {
    calls.push_back("cell " + std::to_string(row) + "," + std::to_string(col) + " " + std::string(1, c));
  }
  // Takes exactly count characters, so a line end inside the run stays in the record and no
  // terminating zero is needed.
  void DrawChars(int row, int col, const char* chars, int count, int) override {
    calls.push_back("run " + std::to_string(row) + "," + std::to_string(col) + " " + std::string(chars, count));
  }
  void ClearRow(int row, int first, int last, int) override {
    calls.push_back("clear " + std::to_string(row) + " " + std::to_string(first) + "-" + std::to_string(last));
  }
};

using TxStaticTest = TextTest;

TEST_F(TxStaticTest, TheBufferGrowsAndShrinksInSteps) {
  DTxStaticString s;
  EXPECT_EQ(s.GetLength(), 0u);
  EXPECT_EQ(s.GetCapacity(), 0u);
  EXPECT_EQ(s.GetText(), "");
  struct Step {
    uint32_t length;
    // The length rounded up to a multiple of 20: 20 still fits in 20, while 21 needs 40. Shrinking
    // follows the same rule, so going back from 21 to 20 gives the second step up again.
    uint32_t capacity;
  } steps[] = {{19, 20}, {20, 20}, {21, 40}, {25, 40}, {21, 40}, {20, 20}, {1, 20}};
  for (const Step& step : steps) {
    // Each step starts from the length the step before it left, so the order of the table matters.
    // Growing writes only the last character, e.g. index 20 for length 21; shrinking cuts the
    // tail, e.g. 4 characters from offset 21 to get from 25 to 21.
    if (step.length > s.GetLength())
      ASSERT_TRUE(s.SetCharAt(step.length - 1, 'x'));
    else
      ASSERT_TRUE(s.DeleteText(step.length, s.GetLength() - step.length));
    EXPECT_EQ(s.GetLength(), step.length);
    EXPECT_EQ(s.GetCapacity(), step.capacity) << step.length;
  }
  // Past the longest string nothing changes.
  EXPECT_FALSE(s.SetCharAt(DTxStaticString::kMaxLength, 'y'));
  EXPECT_FALSE(s.SetText(std::string(DTxStaticString::kMaxLength + 1, 'y')));
  // Still the length of the table's last step: a refused SetCharAt or SetText must leave the old
  // text in place, not a shortened copy of the new one.
  EXPECT_EQ(s.GetLength(), 1u);
  EXPECT_TRUE(s.SetText(std::string(DTxStaticString::kMaxLength, 'y')));
  EXPECT_FALSE(s.InsertChar(0, 'z'));
  EXPECT_EQ(s.GetLength(), DTxStaticString::kMaxLength);
  // False does not mean here that the old text was kept. Setting an empty text empties the string
  // and still returns false, so callers can't take the result alone as a sign of failure.
  EXPECT_FALSE(s.SetText(""));
  EXPECT_EQ(s.GetLength(), 0u);
}

TEST_F(TxStaticTest, EditingOperations) {
  DTxStaticString s("ABCD", 0, 0);
  // An insert behind the end first pads with blanks: "ABCD" fills offsets 0 to 3, blanks go to 4
  // to 9 and the x lands on offset 10.
  ASSERT_TRUE(s.InsertChar(10, 'x'));
  EXPECT_EQ(s.GetText(), "ABCD      x");
  ASSERT_TRUE(s.InsertChar(1, 'y'));
  EXPECT_EQ(s.GetText(), "AyBCD      x");
  ASSERT_TRUE(s.InsertFill(0, '-', 2));
  ASSERT_TRUE(s.InsertText(2, "<>"));
  EXPECT_EQ(s.GetText(), "--<>AyBCD      x");
  // The text has 16 characters by now, so two blanks fill offsets 16 and 17 before the fill
  // characters go to 18 and 19.
  ASSERT_TRUE(s.InsertFill(18, '=', 2));
  EXPECT_EQ(s.GetText(), "--<>AyBCD      x  ==");
  // A count that runs past the end is cut to what is there. A start at the end itself, as in the
  // next delete, has nothing to remove and returns false.
  ASSERT_TRUE(s.DeleteText(4, 100));
  EXPECT_EQ(s.GetText(), "--<>");
  EXPECT_FALSE(s.DeleteText(4, 1));
  EXPECT_EQ(s.GetCharAt(2), '<');
  // Offset 4 is the length of "--<>". Reading there gives a zero character, and a split there
  // gives no object, since the tail would be empty.
  EXPECT_EQ(s.GetCharAt(4), '\0');
  EXPECT_EQ(s.SplitAt(4), nullptr);
  EXPECT_EQ(s.SetTextAndGet("text"), "text");
}

TEST_F(TxStaticTest, EndCellsAndOffsetsFollowTheLineWidth) {
  DTextBlock& free = MakeBlock(0);
  DTextBlock& wide = MakeBlock(40);
  // The same string at the same cell in two blocks. With width 0 the line end starts a new row at
  // column 0, so C, D and E sit in row 3. With width 40 it takes up a cell like any other
  // character, and all six stay in row 2, columns 5 to 10. The end cell is the one behind the last
  // character.
  for (DTextBlock* block : {&free, &wide}) {
    auto* s = new DTxStaticString("AB\rCDE", 2, 5);
    block->AddTail(s);
  }
  auto* inFree = static_cast<DTxStaticString*>(free.GetObjectAt(2, 5));
  auto* inWide = static_cast<DTxStaticString*>(wide.GetObjectAt(2, 5));
  ASSERT_TRUE(inFree && inWide);
  EXPECT_EQ(inFree->GetEndRow(), 3u);
  EXPECT_EQ(inFree->GetEndCol(), 3u);
  EXPECT_EQ(inWide->GetEndRow(), 2u);
  EXPECT_EQ(inWide->GetEndCol(), 11u);

  uint32_t row = 0, col = 0, offset = 0;
  // Offset 4 is the D: A, B and the line end use up row 2, C is at 3,0 and D at 3,1. The way back
  // from cell 3,2 gives the E at offset 5.
  ASSERT_TRUE(inFree->GetCellOfOffset(4, row, col));
  EXPECT_EQ(row, 3u);
  EXPECT_EQ(col, 1u);
  ASSERT_TRUE(inFree->GetOffsetOfCell(3, 2, offset));
  EXPECT_EQ(offset, 5u);
  // Column 4 lies before the string's first cell at 2,5, so no offset belongs to it.
  EXPECT_FALSE(inFree->GetOffsetOfCell(2, 4, offset));
  EXPECT_STREQ(inFree->GetRowText(3), "CDE");
  // The row length leaves out the line end, although that character has an offset of its own.
  EXPECT_EQ(inFree->GetRowLength(2), 2u);
  EXPECT_EQ(inFree->GetRowText(4), nullptr);
  ASSERT_TRUE(inWide->GetCellOfOffset(4, row, col));
  EXPECT_EQ(col, 9u);
  EXPECT_FALSE(inWide->GetCellOfOffset(7, row, col));

  // A character with a line end ends its row in free-running text only.
  DTxStaticChar cr('\r', 1, 39);
  // Both widths give the cell 2,0, but for different reasons: with width 0 the line end breaks the
  // row, with width 40 the character fills column 39, the last one, and the end wraps.
  EXPECT_EQ(cr.GetEndRowFor(0), 2u);
  EXPECT_EQ(cr.GetEndColFor(0), 0u);
  EXPECT_EQ(cr.GetEndRowFor(40), 2u);
  EXPECT_EQ(cr.GetEndColFor(40), 0u);
  DTxStaticChar x('x', 1, 38);
  EXPECT_EQ(x.GetEndColFor(40), 39u);
  EXPECT_EQ(x.GetEndColFor(0), 39u);
}

TEST_F(TxStaticTest, SplittingAtLineEndsLeavesNoEmptyLine) {
  DTextBlock& block = MakeBlock(0);
  auto* s = new DTxStaticString("AB\r\rC", 4, 2);
  block.AddTail(s);
  // The second line end stands alone in row 5 and makes no string, but its row still counts, which
  // is why C goes to row 6. Later lines start at column 0, only the first keeps the column of the
  // source. The source itself is not changed.
  auto lines = s->SplitAtLineEnds();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->GetText(), "AB");
  EXPECT_EQ(lines[0]->Row().Get(), 4u);
  EXPECT_EQ(lines[0]->Col().Get(), 2u);
  EXPECT_EQ(lines[1]->GetText(), "C");
  EXPECT_EQ(lines[1]->Row().Get(), 6u);
  EXPECT_EQ(lines[1]->Col().Get(), 0u);
  EXPECT_EQ(s->GetText(), "AB\r\rC");

  // SplitAt places the tail at the cell of its first character.
  std::unique_ptr<DTxStaticString> tail = s->SplitOff(3);
  // Unlike the split above, this one shortens the source. Offset 3 is the second line end; it sits
  // at the start of row 5, so the tail begins there.
  ASSERT_TRUE(tail);
  EXPECT_EQ(s->GetText(), "AB\r");
  EXPECT_EQ(tail->GetText(), "\rC");
  EXPECT_EQ(tail->Row().Get(), 5u);
  EXPECT_EQ(tail->Col().Get(), 0u);
}

TEST_F(TxStaticTest, DrawingAndRowCopies) {
  DTextBlock& block = MakeBlock(10);
  auto* s = new DTxStaticString("ABCDEFGHIJKLMN", 0, 6);
  block.AddTail(s);
  RecordingCanvas canvas;
  // The range is a rectangle, so columns 7 to 9 limit both rows. A to D fill columns 6 to 9 of row
  // 0 and E to N all of row 1, which leaves BCD and LMN. The string reaches the last column, so
  // nothing is cleared.
  s->DrawRange(canvas, 0, 7, 1, 9, 0);
  EXPECT_EQ(canvas.calls, (std::vector<std::string>{"run 0,7 BCD", "run 1,7 LMN"}));
  // A row the string ends in is cleared behind it.
  auto* shorter = new DTxStaticString("ABCDEFGH", 5, 6);
  block.AddTail(shorter);
  canvas.calls.clear();
  shorter->Draw(canvas, 0);
  EXPECT_EQ(canvas.calls, (std::vector<std::string>{"run 5,6 ABCD", "run 6,0 EFGH", "clear 6 4-9"}));
  // In free-running text a row runs to its line end.
  DTextBlock& free = MakeBlock(0);
  auto* lines = new DTxStaticString("AB\rCD", 1, 3);
  free.AddTail(lines);
  canvas.calls.clear();
  // The line end is part of the drawn run and covers column 5, so clearing starts at 6. Rows 0 and
  // 3 to 5 hold none of the string and get no call, nor do the columns before its start.
  lines->DrawRange(canvas, 0, 0, 5, 9, 0);
  EXPECT_EQ(canvas.calls, (std::vector<std::string>{"run 1,3 AB\r", "clear 1 6-9", "run 2,0 CD", "clear 2 2-9"}));

  char row[8];
  std::memset(row, '.', sizeof row);
  // The buffer starts at the first column asked for, not at column 0: columns 3 to 7 of row 1 go
  // to row[0] to row[4]. Cells the object does not cover keep their dots, as the single character
  // below shows.
  s->CopyTextInto(row, 1, 3, 7);
  EXPECT_EQ(std::string(row, 5), "HIJKL");
  DTxStaticChar c('z', 2, 7);
  std::memset(row, '.', sizeof row);
  c.CopyTextInto(row, 2, 3, 7);
  EXPECT_EQ(std::string(row, 5), "....z");

  // Fields: a "#" and dashes, wrapping at the block's width.
  auto* field = new DTxText;
  field->m_Positions.Set(4);
  field->Row().Set(3);
  field->Col().Set(8);
  block.AddTail(field);
  canvas.calls.clear();
  field->Draw(canvas, 0);
  EXPECT_EQ(canvas.calls, (std::vector<std::string>{"cell 3,8 #", "cell 3,9 -", "cell 4,0 -", "cell 4,1 -"}));
}

TEST_F(TxStaticTest, TheTextFileHoldsEscapedPiecesOf49Characters) {
  std::string text;
  // Repeats 11 characters, three of which need an escape, so the pieces show whether the limit
  // counts characters or written bytes.
  for (int i = 0; i < 120; ++i) text += "ab\r\"\\cdefgh"[i % 11];
  DTxStaticString s(text, 3, 4);
  std::string file = ExportText(s);
  std::vector<size_t> pieces;
  for (size_t at = 0; (at = file.find("Text=\"", at)) != std::string::npos; ++at) {
    size_t end = file.find('\n', at);
    // Skips the six characters of the key with its opening quote and leaves out the closing quote
    // before the line feed.
    std::string value = file.substr(at + 6, end - at - 7);
    size_t chars = 0;
    // A backslash and the character after it count as one. The limit of 49 therefore applies to
    // the unescaped text: 49 + 49 + 22 = 120.
    for (size_t i = 0; i < value.size(); ++i, ++chars)
      if (value[i] == '\\') ++i;
    pieces.push_back(chars);
  }
  EXPECT_EQ(pieces, (std::vector<size_t>{49, 49, 22}));
  EXPECT_NE(file.find("\\r\\\"\\\\"), std::string::npos);
  auto back = ImportText(file);
  ASSERT_TRUE(back);
  auto& string = static_cast<DTxStaticString&>(*back);
  EXPECT_EQ(string.GetText(), text);
  EXPECT_EQ(string.Row().Get(), 3u);
  EXPECT_TRUE(string.Compare(s));
  // A value without its opening quote adds nothing.
  auto unquoted = ImportText("[TxStaticString]\nText=\"ok\"\nText=not quoted\n");
  EXPECT_EQ(static_cast<DTxStaticString&>(*unquoted).GetText(), "ok");

  auto loaded = ArchiveRoundTrip(s);
  EXPECT_EQ(loaded->GetText(), text);
  EXPECT_TRUE(loaded->Compare(s));
}

TEST_F(TxStaticTest, TheCharacterKeyAndItsEscapes) {
  struct Case {
    char character;
    const char* written;
  } cases[] = {{'x', "Char=x"}, {'\r', "Char=\\r"}, {'"', "Char=\\\""}, {'\\', "Char=\\\\"}};
  for (const Case& c : cases) {
    DTxStaticChar object(c.character, 1, 2);
    std::string file = ExportText(object);
    EXPECT_NE(file.find(c.written), std::string::npos) << file;
    auto back = ImportText(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(static_cast<DTxStaticChar&>(*back).GetChar(), c.character) << c.written;
    EXPECT_TRUE(back->Compare(object));
    EXPECT_EQ(ArchiveRoundTrip(object)->GetChar(), c.character);
  }
  // Values the export would not write: an unknown escape stands for its second character, a lone
  // backslash becomes a question mark, an empty value a zero character, and of a longer value only
  // the first character counts.
  struct Read {
    const char* value;
    char character;
  } reads[] = {{"\\q", 'q'}, {"\\", '?'}, {"", '\0'}, {"xyz", 'x'}};
  for (const Read& r : reads) {
    auto back = ImportText(std::string("[TxStaticChar]\nChar=") + r.value + "\n");
    EXPECT_EQ(static_cast<DTxStaticChar&>(*back).GetChar(), r.character) << r.value;
  }
}

TEST_F(TxStaticTest, AStoredLengthAboveTheLongestStringIsAFileError) {
  const std::string marker = "0123456789marker";
  DTxStaticString s(marker, 0, 0);
  Archive out;
  out.WriteObject(&s);
  std::vector<uint8_t> data = out.GetData();
  // The text serves as a landmark in the archive bytes. The length is stored in the two bytes
  // before it, low byte first, so 0x00 0x80 reads as 32768.
  auto at = std::search(data.begin(), data.end(), marker.begin(), marker.end());
  ASSERT_NE(at, data.end());
  *(at - 2) = 0x00;
  *(at - 1) = 0x80;
  Archive in(data, "bad.jvq");
  EXPECT_THROW(in.ReadObjectAs<DTxStaticString>(), ArchiveException);
}

TEST_F(TxStaticTest, OnlyLineEndsAndPrintableCharactersPass) {
  DTextBlock& block = MakeBlock(40);
  auto* bell = new DTxStaticChar('\x07', 2, 4);
  block.AddTail(bell);
  EXPECT_FALSE(bell->Validate(nullptr));
  // Messages count rows and columns from 1, so cell 2,4 is reported as [3,5].
  EXPECT_EQ(ErrorTextCopy(), "Invalid character in string code=0x07 at [3,5]");
  // With width 40 the o and k fill columns 38 and 39, the line end takes 1,0 and the bad character
  // 1,1, reported as [2,2].
  auto* s = new DTxStaticString(std::string("ok\r\x01"), 0, 38);
  block.AddTail(s);
  EXPECT_FALSE(s->Validate(nullptr));
  EXPECT_EQ(ErrorTextCopy(), "Invalid character in string code=0x01 at [2,2]");
  SetErrorReporting(true);
  EXPECT_FALSE(s->Validate(nullptr));
  ASSERT_NE(GetErrorList(), nullptr);
  EXPECT_FALSE(GetErrorList()->empty());
  SetErrorReporting(false);
  DTxStaticString fine(std::string("A\r\xE9"), 0, 0);
  EXPECT_TRUE(fine.Validate(nullptr));

  EXPECT_FALSE(IsAllowedTextChar(2));
  for (int c : {0, 2, 3, 5, 6, 7, 21}) EXPECT_FALSE(IsAllowedTextChar(static_cast<unsigned char>(c))) << c;
  // This check lets code 1 through although Validate above rejects it in a string, so the one
  // can't replace the other.
  for (int c : {1, 4, 13, 32, 65, 0xFF}) EXPECT_TRUE(IsAllowedTextChar(static_cast<unsigned char>(c))) << c;
}

TEST_F(TxStaticTest, SizeInTerminalBytes) {
  terminal.Codec(64).recordSize = 3;
  DTxStaticString s(std::string("AB\r\rC"), 0, 0);
  // The two non-empty lines AB and C need a record of 3 bytes each, and their three characters one
  // byte each. The line ends add nothing, which makes 9.
  EXPECT_EQ(s.GetSize(), 3 + 2 * 3);
  // Without a string codec every character counts as a character object.
  terminal.Drop(64);
  terminal.Codec(63).recordSize = 2;
  s.SetText("A B");
  EXPECT_EQ(s.GetSize(), 6);
  // While the switch is off the size stays; a text block's total follows
  // every change of its strings.
  DTextBlock& block = MakeBlock(40);
  auto* inBlock = new DTxStaticString("xy", 0, 0);
  block.AddTail(inBlock);
  const int32_t before = block.GetSize();
  inBlock->InsertText(2, "zz");
  // Two more characters at 2 bytes each, as the string codec is still dropped.
  EXPECT_EQ(block.GetSize(), before + 4);
  {
    StringSizeSwitchOff off;
    inBlock->SetText("a");
    // Still 8, the four characters of "xyzz". Leaving the scope turns the switch on again but does
    // not catch up on the size; RecomputeSize has to be called for that and gives 2 for "a".
    EXPECT_EQ(inBlock->GetSize(), 8);
  }
  inBlock->RecomputeSize();
  EXPECT_EQ(inBlock->GetSize(), 2);
  EXPECT_TRUE(DTxStaticString::IsSizeComputationOn());
  ExpectListTotal();
}

}  // namespace
}  // namespace blocktest
