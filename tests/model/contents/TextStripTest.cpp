/*
 * Checks numbered text strips, the container that keeps them in number order, and the block
 * diagram settings. Most tests change a few properties, send the object through the text file or
 * the archive, and compare the result with the source. The container drops a strip when it is
 * given an empty one, so the emptiness rule tested first decides what a list holds. Switching on
 * verify reporting changes what Compare answers for strips and settings, which is why those checks
 * come last in their tests.
 */
#include "ListPartFixtures.h"
#include "model/contents/BlockDiagramSettings.h"
#include "model/contents/TextStrip.h"

namespace listparts {
namespace {

using TextStripTest = ListPartTest;

std::vector<uint32_t> Numbers(const DTextStripContainer& list) {
  std::vector<uint32_t> out;
  list.ForEachChild([&](const DBase& c) { out.push_back(static_cast<const DTextStrip&>(c).GetNumber()); });
  return out;
}

TEST_F(TextStripTest, EmptinessAndReset) {
  DTextStrip strip;
  EXPECT_TRUE(strip.IsEmpty());
  strip.m_ColorText.SetRGB(255, 0, 0);
  EXPECT_TRUE(strip.IsEmpty());  // a text colour alone defines nothing
  // Black counts as a background although all its parts are zero, so emptiness cannot be judged by
  // a zero colour.
  strip.m_ColorBg.SetRGB(0, 0, 0);
  EXPECT_FALSE(strip.IsEmpty());
  DTextStrip texted;
  texted.m_Text.Set("F1");
  EXPECT_FALSE(texted.IsEmpty());

  texted.m_VertAdjust.SetValue(3);
  texted.m_Adjust.SetValue(1);
  // Reset clears the text and takes Adjust from 1 to 2 but leaves VertAdjust at 3, so it is not
  // the same as a new strip.
  texted.Reset();
  EXPECT_EQ(texted.m_VertAdjust.GetValue(), 3);
  EXPECT_EQ(texted.m_Adjust.GetValue(), 2);
  EXPECT_TRUE(texted.IsEmpty());
  EXPECT_TRUE(texted.m_Adjust.IsValidValue(0));
}

TEST_F(TextStripTest, ExportOrderAndChoiceTexts) {
  DTextStrip strip(4);
  strip.m_Text.Set("Start");
  strip.m_VertAdjust.SetValue(3);
  std::string text = Export(strip);
  const char* keys[] = {"No=4", "Adjust=Left", "TextLOGFONT=", "ColorText=0,0,0", "ColorBg=255,255,255",
                        "Text=Start", "VertAdjust=Bottom"};
  size_t at = 0;
  for (const char* k : keys) {
    // Each search starts where the last key was found, so a key that is present but written too
    // early fails as well.
    size_t found = text.find(k, at);
    ASSERT_NE(found, std::string::npos) << k;
    at = found;
  }
  DTextStrip back;
  Import(back, text);
  EXPECT_TRUE(back.Compare(strip));
  auto loaded = ArchiveRoundTrip(strip);
  EXPECT_TRUE(loaded->Compare(strip));
  back.m_Text.Set("Stop");
  EXPECT_FALSE(back.Compare(strip));
  StartVerifyLog();
  SetVerifyReporting(true);
  // The texts still differ, "Stop" against "Start", but with verify reporting on the answer is
  // true. The result must not be used as a test for equality in this mode.
  EXPECT_TRUE(back.Compare(strip));
}

TEST_F(TextStripTest, MultiLineTextSurvivesTheTextFile) {
  DTextStrip strip(2);
  // Holds a line feed, a carriage return and a backslash. Each is written as two characters, so
  // the value stays on one line of the file and the import can tell a real backslash from an
  // escape.
  strip.m_Text.Set("line1\nline2\r\\end");
  const std::string text = Export(strip);
  EXPECT_NE(text.find("Text=line1\\nline2\\r\\\\end\n"), std::string::npos) << text;
  DTextStrip back;
  Import(back, text);
  EXPECT_EQ(back.m_Text.Get(), strip.m_Text.Get());
}

TEST_F(TextStripTest, ContainerKeepsNumberOrderAndOnlyDefinedStrips) {
  DTextStripContainer list;
  EXPECT_TRUE(list.IsValidObject());
  DTextStrip defined;
  defined.m_Text.Set("key");
  // The number comes from the argument, so one unnumbered strip can be stored three times, each
  // time as a separate copy.
  for (uint32_t n : {5u, 2u, 9u}) ASSERT_TRUE(list.SetStrip(n, defined));
  EXPECT_EQ(Numbers(list), (std::vector<uint32_t>{2, 5, 9}));
  EXPECT_EQ(list.FindNumberedChild(5)->GetNumber(), 5u);
  EXPECT_EQ(list.FindNumberedChild(6), nullptr);

  DTextStrip empty;
  EXPECT_TRUE(list.SetStrip(7, empty));  // a free number: nothing changes
  EXPECT_EQ(Numbers(list), (std::vector<uint32_t>{2, 5, 9}));
  EXPECT_TRUE(list.SetStrip(5, empty));  // a stored strip goes
  EXPECT_EQ(Numbers(list), (std::vector<uint32_t>{2, 9}));
  // The empty strip above has already removed number 5, so there is nothing left to delete.
  EXPECT_FALSE(list.DeleteNumberedChild(5));

  defined.m_Text.Set("changed");
  ASSERT_TRUE(list.SetStrip(9, defined));
  EXPECT_EQ(list.FindNumberedChild(9)->m_Text.Get(), "changed");
  // A missing number is added in its place without any content being given, and strip 3 then
  // travels through the text file too.
  EXPECT_EQ(list.GetOrCreateStrip(3)->GetNumber(), 3u);
  EXPECT_EQ(Numbers(list), (std::vector<uint32_t>{2, 3, 9}));

  DTextStripContainer imported;
  Import(imported, Export(list));
  EXPECT_EQ(Numbers(imported), (std::vector<uint32_t>{2, 3, 9}));
  EXPECT_TRUE(imported.Compare(list));
  // With false the call only asks whether there is something to remove, and here there is not.
  EXPECT_FALSE(list.RemoveUnsupported(false));
}

TEST_F(TextStripTest, BlockDiagramSettingsDefaultsAndFiles) {
  DBlockDiagramSettings settings;
  std::string text = Export(settings);
  EXPECT_NE(text.find("ColorBlockGraph=255,0,0"), std::string::npos);
  EXPECT_NE(text.find("Scale=100"), std::string::npos);
  EXPECT_NE(text.find("RefDrawToLower=TRUE"), std::string::npos);

  // The two members that share a keyword both travel, in order.
  settings.m_ColorBlockTextName.SetRGB(1, 2, 3);
  settings.m_ColorBlockTextName2.SetRGB(4, 5, 6);
  settings.m_Scale.Set(150);
  text = Export(settings);
  EXPECT_LT(text.find("ColorBlockTextName=1,2,3"), text.find("ColorBlockTextName=4,5,6"));
  DBlockDiagramSettings imported;
  // With one keyword for two members only the order of the lines tells them apart: the first,
  // 1,2,3, goes to m_ColorBlockTextName and the second, 4,5,6, to m_ColorBlockTextName2. Swapping
  // the export order would swap the colours.
  Import(imported, text);
  EXPECT_EQ(imported.m_ColorBlockTextName2.Get(), "4,5,6");
  EXPECT_EQ(imported.m_ColorBlockTextName.Get(), "1,2,3");
  EXPECT_TRUE(imported.Compare(settings));
  EXPECT_TRUE(ArchiveRoundTrip(settings)->Compare(settings));

  // Scale goes from 150 back to 100, so the settings now differ and the plain Compare answers
  // false.
  imported.Reset();
  EXPECT_EQ(imported.m_Scale.Get(), 100u);
  EXPECT_FALSE(imported.Compare(settings));
  StartVerifyLog();
  SetVerifyReporting(true);
  EXPECT_TRUE(imported.Compare(settings));
}

}  // namespace
}  // namespace listparts
