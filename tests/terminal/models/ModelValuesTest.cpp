// Every model class against the golden table of its values: identity, screen,
// numbers and ranges, memory and limits, block numbers, colours and flags.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "comm/TransferFrame.h"
#include "model/core/CurrentContext.h"
#include "model/core/Property.h"
#include "terminal/models/ModelClasses.h"
#include "terminal/models/TerminalModel.h"
#include "tests/terminal/models/ModelTestSupport.h"

namespace {

// Writes the first number and the count, not the last number: a range of 24 starting at 1 reads
// "1+24". A null range reads "-".
std::string RangeText(const NumberRange* range) {
  if (!range) return "-";
  return std::to_string(range->GetFirst()) + "+" + std::to_string(range->GetCount());
}

// Asks the given member function about blocks 990 to 999 and lists those whose answer equals
// wanted. If only 990 and 997 answer true, the text is "990,997"; with wanted false it lists the
// other eight.
std::string BlockList(TerminalModel& model, bool (TerminalModel::*test)(int) const, bool wanted = true) {
  std::string text;
  for (int n = 990; n <= 999; ++n) {
    if ((model.*test)(n) != wanted) continue;
    if (!text.empty()) text += ",";
    text += std::to_string(n);
  }
  return text;
}

// Wraps the level in a property, the form the validation takes, and passes on its answer code; 0
// means the level is accepted.
int SecurityLevelAnswer(TerminalModel& model, uint32_t level) {
  static const PropertyDesc kLevel{"SecurityLevel"};
  UIntProperty probe(kLevel, level);
  return model.ValidateSecurityLevel(probe);
}

// The memory card probe of these tests: 1000 bytes on the first port, 3000
// when the second port counts as well.
int TestCardProbe(bool secondPortToo) { return secondPortToo ? 3000 : 1000; }

// Measures the size before and after the model becomes the current terminal with a probe set, and
// names the difference. A base of 1638400 that grows to 1641400 gives "1638400+card2", while a
// model that ignores cards gives the bare number.
std::string MemoryText(TerminalModel& model) {
  // Read before the context and the probe are set, so no card bytes are in it.
  const int base = model.GetMemorySize();
  FixedContext context;
  context.SetTerminal(&model);
  SetMemoryCardProbe(&TestCardProbe);
  const int withCard = model.GetMemorySize();
  // The probe is global, so it is cleared before the next model is measured.
  SetMemoryCardProbe(nullptr);
  std::string text = std::to_string(base);
  if (withCard == base + 1000) text += "+card1";
  if (withCard == base + 3000) text += "+card2";
  return text;
}

// Builds the lines in the order the golden file lists them for a model, since the vectors are
// compared element by element. Each line starts with the short name and a space, by which the test
// groups the expected lines.
std::vector<std::string> DescribeModel(ModelId id) {
  std::unique_ptr<TerminalModel> model = CreateModelOfClass(id);
  TerminalModel& m = *model;
  const std::string name = ShortName(id);
  std::vector<std::string> lines;
  std::ostringstream s;
  // Stores the finished line and empties the stream's text for the next; format settings would
  // carry over.
  auto emit = [&] {
    lines.push_back(s.str());
    s.str({});
  };

  // The call fills all three names, but the golden line shows only the driver.
  std::string driver, protocol, plcModel;
  m.GetDefaultControllerNames(driver, protocol, plcModel);
  s << name << " type=" << m.GetTypeNumber() << " name=" << m.GetFullName() << " family=" << m.GetFamilyName()
    << " series=" << m.GetSeriesName() << " brand2=" << m.IsSecondBrand()
    << " frame=" << m.CreateTransferFrame()->GetVariant().className << " ctrl=" << driver;
  emit();

  TerminalScreenInfo* screen = m.GetScreenInfo();
  s << name << " screen=" << screen->GetScreenKind() << " " << screen->GetTextColumns() << "x"
    << screen->GetTextRows() << " " << screen->GetScale() << " " << screen->GetWidth() << "x" << screen->GetHeight()
    << " " << screen->GetColorCount() << " ";
  // The second text size is read only where the screen has one; otherwise "-" holds its place.
  if (screen->SharedGetHasSecondTextSize())
    s << screen->GetSecondTextColumns() << "x" << screen->GetSecondTextRows();
  else
    s << "-";
  s << " highest=" << m.GetHighestColor();
  emit();

  // LED set and index registers may be null, which is written "-" and so differs from a set with a
  // count of 0.
  s << name << " leds=" << (m.GetLEDSet() ? std::to_string(m.GetLEDSet()->GetCount()) : "-")
    << " keys=" << RangeText(m.GetKeyRange()) << " onscreen=" << RangeText(m.GetOnScreenKeyRange())
    << " keyfields=" << RangeText(m.GetKeyFieldRange()) << " plc=" << RangeText(m.GetPLCKeyRange())
    << " index=" << (m.GetIndexRegisters() ? std::to_string(m.GetIndexRegisters()->GetCount()) : "-")
    << " tci=" << m.GetTimeChannelIntervals()->GetCount();
  emit();

  s << name << " memory=" << MemoryText(m) << " highest=" << m.GetHighestUserBlock()
    << " maxblocks=" << m.GetMaxBlocks() << " aux=" << m.GetAuxiliaryCount()
    << " cardmin=" << m.GetCardSettingMinimum() << " baud=" << m.GetDefaultBaudRate()
    << " ioref=" << m.GetIOReferenceSize() << " sizeFG=" << m.GetRecordSizeF() << "," << m.GetRecordSizeG();
  emit();

  // The third list is inverted: it names the blocks that have no settings.
  s << name << " system=" << BlockList(m, &TerminalModel::IsSystemBlockNumber)
    << " graphic=" << BlockList(m, &TerminalModel::IsGraphicSystemBlock)
    << " nosettings=" << BlockList(m, &TerminalModel::HasBlockSettings, false)
    << " textblocks=" << m.OffersTextBlocks();
  emit();

  s << name << " colors=" << m.GetDefaultBackgroundColor() << " " << m.GetDefaultForegroundColor() << " ";
  for (int n = 1; n <= 10; ++n) s << (n > 1 ? "," : "") << m.GetDefaultColor(n);
  emit();

  // The flags below show only option A of each group, so these checks make sure that B and C agree
  // with it.
  EXPECT_EQ(m.SupportsTransferOptionA(), m.SupportsTransferOptionB()) << name;
  EXPECT_EQ(m.SupportsTransferOptionA(), m.SupportsTransferOptionC()) << name;
  EXPECT_EQ(m.SupportsRecordOptionA(), m.SupportsRecordOptionB()) << name;
  // Two behaviours are allowed: either level 8 passes and 9 is refused with 1032, or 9 is refused
  // with 1001. Only the first sets the flag.
  const bool securityLevels = SecurityLevelAnswer(m, 8) == 0 && SecurityLevelAnswer(m, 9) == 1032;
  if (!securityLevels) { EXPECT_EQ(SecurityLevelAnswer(m, 9), 1001) << name; }
  // The position in this array is the position of the digit in the golden line, so a new flag in
  // the middle shifts all digits after it.
  const bool flags[] = {m.IsCompactTerminal(),     m.SupportsTransferOptionA(), m.IsFifthGeneration(),
                        m.IsLaterGeneration(),     m.IsFourthGeneration(),      m.OmitsIOAppWord(),
                        m.SupportsProjectCheckBeforeSend(), m.SupportsBlockTransfer(), m.SupportsUploadCheck(),
                        m.SupportsTransferOptionD(), m.SupportsPartialTransfer(),  m.SupportsStartupOptions(),
                        m.SupportsDriverDownload(),  m.ChecksConnectedTerminal(),  m.SupportsRecordOptionA(),
                        m.UsesIOFlagSuffix(),        m.ChecksIODatatype(),         m.KeepsDiskFields(),
                        m.HasBlockListEnd(),         m.HasScreenSizeCode(),        securityLevels,
                        m.IsColorTerminal()};
  s << name << " flags=";
  for (bool f : flags) s << (f ? '1' : '0');
  emit();
  return lines;
}

TEST(ModelValues, EveryClassAnswersItsTableValues) {
  std::map<std::string, std::vector<std::string>> expected;
  // The text before the first space is the model's name; lines of one model keep their file order.
  for (const std::string& line : ReadGoldenLines("model_values.txt"))
    expected[line.substr(0, line.find(' '))].push_back(line);
  // Counts the distinct names, so a missing file or model stops the test before the comparisons.
  ASSERT_EQ(expected.size(), static_cast<size_t>(kModelCount));
  for (ModelId id : AllModelIds()) {
    SCOPED_TRACE(ShortName(id));
    EXPECT_EQ(DescribeModel(id), expected[ShortName(id)]);
  }
}

TEST(ModelValues, ClassTreeKeepsTheDerivations) {
  // A few derivations that code relies on through dynamic_cast.
  auto r300v4 = CreateModelOfClass(ModelId::R300V4);
  EXPECT_NE(dynamic_cast<TerminalKELVRA30V1*>(r300v4.get()), nullptr);
  EXPECT_NE(dynamic_cast<TerminalR700V1_20*>(r300v4.get()), nullptr);
  // R300V4 comes from R700V1_20 but not from R700V2, so code that casts to the latter must not
  // catch it.
  EXPECT_EQ(dynamic_cast<TerminalR700V2*>(r300v4.get()), nullptr);
  auto r50 = CreateModelOfClass(ModelId::R50V1);
  EXPECT_NE(dynamic_cast<TerminalR100V4*>(r50.get()), nullptr);
  EXPECT_NE(dynamic_cast<TerminalKELVRA20V1*>(r50.get()), nullptr);
  auto r910 = CreateModelOfClass(ModelId::R910V5);
  EXPECT_NE(dynamic_cast<TerminalR900V4*>(r910.get()), nullptr);
  // R910V5 branches off at R900V4, beside R900V4_10 and not below it.
  EXPECT_EQ(dynamic_cast<TerminalR900V4_10*>(r910.get()), nullptr);
  auto qov12 = CreateModelOfClass(ModelId::QOV12);
  EXPECT_NE(dynamic_cast<TerminalQOV10*>(qov12.get()), nullptr);
  EXPECT_EQ(dynamic_cast<TerminalR700V1*>(qov12.get()), nullptr);
  // Every R-series class has the system block 997.
  for (ModelId id : AllModelIds()) {
    auto model = CreateModelOfClass(id);
    auto* rSeries = dynamic_cast<TerminalR700V1*>(model.get());
    // The comparison works both ways: a class outside the R series must answer false, and one
    // inside it true.
    EXPECT_EQ(rSeries != nullptr, model->ChecksConnectedTerminal()) << ShortName(id);
    if (rSeries) { EXPECT_EQ(rSeries->GetSystemBlock997(), 997); }
  }
}

TEST(ModelValues, SecondBrandDoesNotPassOn) {
  auto r300v4 = CreateModelOfClass(ModelId::R300V4);
  // R300V4 derives from the KELVRA 30 class, as the test above shows, yet must not inherit its
  // brand flag or its name.
  EXPECT_FALSE(r300v4->IsSecondBrand());
  EXPECT_EQ(r300v4->GetFullName(), "R300 V4.00");
  // The R name format applies, so the third digit is ignored as usual.
  EXPECT_TRUE(r300v4->MatchModelName("R300 V4.07"));
  EXPECT_FALSE(r300v4->MatchModelName("KELVRA 30 V4.00"));
  auto kelvra = CreateModelOfClass(ModelId::KELVRA30V1);
  EXPECT_TRUE(kelvra->IsSecondBrand());
  // The leading space, the small letters and the differing last digit are all tolerated; only
  // another brand's name is refused.
  EXPECT_TRUE(kelvra->MatchModelName(" kelvra 30 v1.09"));
  EXPECT_FALSE(kelvra->MatchModelName("R300 V1.00"));
}

// Two models of one class differ only in which one the context holds, so the card bytes can only
// come from being current.
TEST(ModelValues, MemoryCardCountsOnlyForTheCurrentProjectsModel) {
  SetMemoryCardProbe(&TestCardProbe);
  auto current = CreateModelOfClass(ModelId::R900V4);
  auto temporary = CreateModelOfClass(ModelId::R900V4);
  FixedContext context;
  context.SetTerminal(current.get());
  // The extra 3000 is the probe's answer when the second port counts too; the first port alone
  // would add 1000.
  EXPECT_EQ(current->GetMemorySize(), 1638400 + 3000);
  EXPECT_EQ(temporary->GetMemorySize(), 1638400);
  SetMemoryCardProbe(nullptr);
  // The model is still current here, so the missing probe alone brings the size back to the base.
  EXPECT_EQ(current->GetMemorySize(), 1638400);
}

TEST(ModelValues, R100SystemBlocksFollowTheProfileAtEveryQuestion) {
  auto r100 = CreateModelOfClass(ModelId::R100V4);
  ScopedGeneralValue alarm("R100 Support Alarm", "YES");
  // The model was made before the switch was set, so the answer has to come from the profile at
  // the time of the question.
  EXPECT_TRUE(r100->IsSystemBlockNumber(990));
  alarm.Set("NO");
  EXPECT_FALSE(r100->IsSystemBlockNumber(990));
  alarm.Set("yes");  // the switch reads exactly "YES"
  EXPECT_FALSE(r100->IsSystemBlockNumber(990));
  // Block 991 remains a system block with the switch off, so the switch does not clear the whole
  // range.
  EXPECT_TRUE(r100->IsSystemBlockNumber(991));
}

}  // namespace
