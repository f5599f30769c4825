#pragma once
// What the text block and text object tests share: a terminal with codecs
// for the text block and every text-object class, a clock setup with its
// formats, and short forms of a block's layout.

#include <memory>
#include <string>

#include "BlockFixtures.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/text/DTxFields.h"
#include "model/blocks/text/DTxStaticText.h"

namespace blocktest {

class TextTest : public BlockTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A block of that width in a list, as a project's block list holds it.
  DTextBlock& MakeBlock(uint32_t width, uint32_t number = 7);
  // The list's total is the sum of its blocks' sizes (each change reached it).
  void ExpectListTotal();
  // The objects of a block, one per line: "S 0,0 'AB'" for a string, "C 0,5 'x'"
  // for a character (a carriage return as \r), "F59 1,0" for others.
  static std::string Layout(DTextBlock& block);
  // The rows of a block as RenderRowText gives them, joined by '|'.
  static std::string Rows(DTextBlock& block);

  DContainer list;
  static std::string dateFormat;
  static std::string timeFormat;
  static bool hasClock;
};

}  // namespace blocktest
