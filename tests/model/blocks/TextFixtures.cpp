/*
 * Sets up and clears away what the text tests share, and turns blocks into short strings that can
 * be compared. The clock formats are static because the callback given to SetSetupClockFormats
 * captures nothing; SetUp resets them, so a format changed by one test does not reach the next.
 */
#include "TextFixtures.h"

namespace blocktest {

std::string TextTest::dateFormat = "YY-MM-DD";
std::string TextTest::timeFormat = "HH:MM";
bool TextTest::hasClock = true;

void TextTest::SetUp() {
  BlockTest::SetUp();
  dateFormat = "YY-MM-DD";
  timeFormat = "HH:MM";
  hasClock = true;
  SetSetupClockFormats([](std::string& date, std::string& time) {
    date = dateFormat;
    time = timeFormat;
    return hasClock;
  });
  for (int type : {5, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 96}) terminal.Codec(type);
  terminal.securityRules = std::make_unique<TestCodec>(terminal);
}

void TextTest::TearDown() {
  // The blocks go while the terminal and the clock callback are still in place, before the base
  // class tears down.
  list.DeleteAll();
  SetSetupClockFormats(nullptr);
  BlockTest::TearDown();
}

DTextBlock& TextTest::MakeBlock(uint32_t width, uint32_t number) {
  auto* block = new DTextBlock(number);
  block->Blockwidth().Set(width);
  list.AddTail(block);
  return *block;
}

void TextTest::ExpectListTotal() {
  int32_t sum = 0;
  list.ForEachChild([&](const DBase& child) { sum += child.GetSize(); });
  EXPECT_EQ(list.GetChildrenSize(), sum);
}

std::string TextTest::Layout(DTextBlock& block) {
  std::string out;
  DContainer::Position pos;
  for (DBase* child = block.GetFirstChild(pos); child; child = block.GetNextChild(pos)) {
    auto* object = static_cast<DTxObject*>(child);
    std::string chars;
    object->GetCharacters(chars);
    std::string shown;
    // A carriage return is written as a backslash and an r, which keeps each object on one line.
    for (char c : chars) shown += c == '\r' ? std::string("\\r") : std::string(1, c);
    std::string cell = std::to_string(object->Row().Get()) + "," + std::to_string(object->Col().Get());
    if (object->IsStaticString())
      out += "S " + cell + " '" + shown + "'\n";
    else if (object->IsStaticChar())
      out += "C " + cell + " '" + shown + "'\n";
    else
      out += "F" + std::to_string(object->GetTypeId()) + " " + cell + "\n";
  }
  return out;
}

std::string TextTest::Rows(DTextBlock& block) {
  std::string out, row;
  // The loop ends at the first row RenderRowText refuses, so empty rows in between still appear,
  // as in "AB||CD".
  for (uint32_t r = 0; block.RenderRowText(r, 0, 99, row); ++r) out += (r ? "|" : "") + row;
  return out;
}

}  // namespace blocktest
