/*
 * Exercises what a data object gets from DBase, with Sample as the concrete class: archive and
 * text round trips, comparison, copying, the modified flag, codec look-ups, error lines and
 * default colours. MakeSample supplies a filled object, and the round-trip tests compare Export
 * texts, so the text form serves as their test of equality while one test pins that form down
 * literally. CoreTest fixes the date at 2026-12-16 and owns the fake terminal, whose codecs and
 * flags the tests change to steer the answers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CoreFixtures.h"
#include "model/core/Progress.h"
#include "model/core/SmallUtilities.h"
#include "model/core/TextFileContext.h"
#include "platform/FileException.h"

namespace coretest {
namespace {

class DBaseTest : public CoreTest {
 protected:
  // Leaves m_Color[1] untouched, so an export has to show its default 0 between the 1 and the 14.
  // The line break in Doc is there to exercise the escaping of the text form.
  static Sample MakeSample() {
    Sample s;
    s.m_Name.Set("Pump 1");
    s.m_No.Set(17);
    s.m_Value.Set(-5);
    s.m_Gain.Set(2.5);
    s.m_On.Set(true);
    s.m_Pattern.SetValue(2);
    s.m_Color[0].Set(1);
    s.m_Color[2].Set(14);
    s.Doc().Set("line one\nline two");
    return s;
  }
  // A failed export is recorded but does not end the test; the text written so far is still
  // returned.
  static std::string Export(DBase& o) {
    TextFileContext w;
    w.OpenMemory();
    EXPECT_TRUE(o.ExportText(w));
    return w.TakeText();
  }
  // The text has to begin with a header line, because the first NextLine passes over it. The
  // reader must stand on the first line of the section, with the section entered, before
  // ImportText takes over.
  static void Import(DBase& o, const std::string& text) {
    TextFileContext r;
    r.OpenText(text);
    r.NextLine();  // the header
    r.NextLine();
    r.EnterSection();
    EXPECT_TRUE(o.ImportText(r));
  }
};

TEST_F(DBaseTest, ConstructionStampsTodayAndIsValid) {
  Sample s;
  EXPECT_EQ(s.CreateTime().Get(), "20261216");
  EXPECT_EQ(s.ModTime().Get(), "20261216");
  EXPECT_TRUE(s.IsValidObject());
  EXPECT_FALSE(s.IsModified());
  EXPECT_EQ(s.GetAliveMarker(), DBase::kAlive);
}

TEST_F(DBaseTest, ArchiveHoldsBaseLevelThenOwnLevel) {
  Sample s = MakeSample();
  Archive ar;
  ar.WriteObject(&s);
  Archive in(ar.GetData());
  std::unique_ptr<Sample> back(in.ReadObjectAs<Sample>());
  ASSERT_TRUE(back);
  EXPECT_EQ(Export(*back), Export(s));
  EXPECT_EQ(back->GetSize(), 0);  // a plain object's size comes from RecomputeSize
  EXPECT_EQ(back->GetOwner(), nullptr);

  // After the class header: three date/doc strings, size, null owner, then
  // the own level in walker order.
  Archive own;
  // Serialize is called directly rather than through WriteObject, so no class header precedes the
  // data and the first byte belongs to the first date string.
  s.Serialize(own);
  const auto& d = own.GetData();
  // Two date strings take 18 bytes: one length byte and eight characters each.
  ASSERT_GE(d.size(), 9u + 9u);
  EXPECT_EQ(d[0], 8);  // "20261216"
  EXPECT_EQ(std::string(d.begin() + 1, d.begin() + 9), "20261216");
}

// Reading an archive reports its position at its first object (the
// progress window is served from the start), then once every
// kProgressStepsPerReport objects; each archive counts its own objects, and
// a pressed Cancel ends the reading at the first report.
TEST_F(DBaseTest, AnArchiveReportsAtItsFirstObjectThenEveryFewHundred) {
  const Sample s = MakeSample();
  const auto archiveOf = [&s](int objects) {
    Archive out;
    std::vector<std::unique_ptr<Sample>> kept;
    for (int i = 0; i < objects; ++i) {
      // The copies stay alive until the archive is complete, so each has its own address. A copy
      // freed early could pass its address on to the next one, and the objects could no longer be
      // told apart by pointer.
      kept.push_back(std::make_unique<Sample>(s));
      out.WriteObject(kept.back().get());
    }
    return out.GetData();
  };
  // One report at the first object and one for each of the two full intervals make 3; the ten
  // extra objects do not reach a fourth. The long case runs again after the short one to show that
  // the count starts afresh with each archive.
  constexpr int kMany = 2 * static_cast<int>(kProgressStepsPerReport) + 10;
  const struct {
    int objects;
    int reports;
  } cases[] = {{kMany, 3}, {3, 1}, {kMany, 3}};
  // The constructor installs the sink and the destructor removes it, so it has to stay in scope
  // for all the readings below.
  CountingSink sink;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.objects);
    Archive in(archiveOf(c.objects));
    sink.reports = 0;
    for (int i = 0; i < c.objects; ++i) {
      std::unique_ptr<Sample> back(in.ReadObjectAs<Sample>());
      ASSERT_TRUE(back);
      if (i == 0) {
        EXPECT_EQ(sink.reports, 1) << "the first object";
      }
    }
    EXPECT_EQ(sink.reports, c.reports);
  }
  sink.cancelled = true;
  Archive in(archiveOf(3));
  EXPECT_THROW(in.ReadObjectAs<Sample>(), FileException);
}

TEST_F(DBaseTest, TextExportWritesLevelsInWalkerOrder) {
  Sample s = MakeSample();
  std::string text = Export(s);
  // The dates and Doc of the base level come before Sample's own rows. Array elements carry their
  // index as a suffix, and the pattern value 2 is written as its word, not its number.
  EXPECT_EQ(text,
            "[LED]\n"
            "CreateTime=20261216\n"
            "ModTime=20261216\n"
            "Doc=line one\\nline two\n"
            "Name=Pump 1\n"
            "No=17\n"
            "Value=-5\n"
            "Gain=2.5\n"
            "On=TRUE\n"
            "Pattern=Dashed\n"
            "BgColor_0=1\n"
            "BgColor_1=0\n"
            "BgColor_2=14\n");
}

TEST_F(DBaseTest, ImportAcceptsAnyOrderAndSkipsUnknownKeys) {
  Sample s = MakeSample();
  std::string ordered = Export(s);
  std::string shuffled =
      "[LED]\n"
      "BgColor_2=14\n"
      "Unknown=1\n"
      "  On=TRUE\n"
      "Gain=2.5\n"
      "\n"
      "Name=Pump 1\n"
      "BgColor=1\n"  // index 0 also takes the bare key
      "Value=-5\n"
      "Pattern=Dashed\n"
      "No=17\n"
      "Doc=line one\\nline two\n"
      "NoEquals here\n";
  // The shuffled text has no date lines, yet the exports can still match: the clock is fixed, so a
  // new Sample already carries the same dates as the exported one.
  for (const std::string& text : {ordered, shuffled}) {
    Sample back;
    Import(back, text);
    EXPECT_EQ(Export(back), ordered);
  }
}

TEST_F(DBaseTest, ImportStopsAtTheNextSection) {
  Sample back;
  // No occurs in both sections, so reading past the second header would show up as 4 instead of 3.
  Import(back, "[LED]\nNo=3\n[[Other]]\nNo=4\n");
  EXPECT_EQ(back.m_No.Get(), 3u);
}

TEST_F(DBaseTest, InactivePropertiesAreNotExportedButABlockNameIs) {
  Sample s = MakeSample();
  // Name is described with owner type 6, so the codec of type 6 decides whether it is active, not
  // the codec of the sample's own type 9.
  terminal.CodecFor(6).inactive["Name"] = true;
  EXPECT_EQ(Export(s).find("Name="), std::string::npos);
  s.typeId = 3;  // a block keeps its name in the file
  EXPECT_NE(Export(s).find("Name=Pump 1"), std::string::npos);
}

TEST_F(DBaseTest, CompareStopsOrCollectsDifferences) {
  Sample a = MakeSample();
  Sample b = MakeSample();
  EXPECT_TRUE(a.Compare(b));
  b.m_No.Set(18);
  b.m_Gain.Set(3);
  EXPECT_FALSE(a.Compare(b));
  StartVerifyLog();
  EXPECT_FALSE(a.Compare(b));  // reporting off: nothing logged
  EXPECT_EQ(GetVerifyLog()->GetCount(), 0);
  // With reporting on, the comparison has to go on past the first difference: No and Gain both
  // reach the log, in walker order, each with the object on the left-hand side.
  SetVerifyReporting(true);
  EXPECT_FALSE(a.Compare(b));
  ASSERT_EQ(GetVerifyLog()->GetCount(), 2);
  std::string objectText, message;
  DBase* object = nullptr;
  GetVerifyLog()->GetAt(0, objectText, message, object);
  EXPECT_EQ(objectText, "LED");
  EXPECT_EQ(message, "No:[17] != [18]");
  EXPECT_EQ(object, &a);
  GetVerifyLog()->GetAt(1, objectText, message, object);
  EXPECT_EQ(message, "Gain:[2.5] != [3]");
}

TEST_F(DBaseTest, CopyTakesEveryLevel) {
  Sample a = MakeSample();
  Sample b;
  b.CopyFrom(a);
  EXPECT_EQ(Export(b), Export(a));
  std::unique_ptr<DBase> same(a.CreateSameType());
  EXPECT_EQ(same->GetTypeId(), 9);
}

TEST_F(DBaseTest, SetModifiedStampsTheOwnerChain) {
  SampleList outer;
  auto* inner = new SampleList;
  auto* leaf = new Sample;
  outer.AddTail(inner);
  inner->AddTail(leaf);
  // The old date is set after the objects are linked, so a stamp made by the linking cannot pass
  // for the one SetModified makes.
  for (DBase* o : std::initializer_list<DBase*>{&outer, inner, leaf}) o->ModTime().Set("19990101");
  clock.SetDate({2027, 2, 3});
  leaf->SetModified(true);
  for (DBase* o : std::initializer_list<DBase*>{&outer, inner, leaf}) {
    EXPECT_TRUE(o->IsModified());
    EXPECT_EQ(o->ModTime().Get(), "20270203");
  }
  // Clearing the flag does not climb to the owners as setting it does; the container stays
  // modified.
  leaf->SetModified(false);
  EXPECT_FALSE(leaf->IsModified());
  EXPECT_TRUE(inner->IsModified());
}

TEST_F(DBaseTest, SupportAndRecordsFollowTheTerminal) {
  Sample s;
  terminal.CodecFor(9);
  EXPECT_TRUE(s.IsSupported());
  // Without a registered codec the fake terminal's getter answers null, which makes type 9
  // unsupported.
  terminal.codecs.clear();
  EXPECT_FALSE(s.IsSupported());
  // Type 64 counts as supported although the codec map is still empty.
  s.typeId = 64;
  EXPECT_TRUE(s.IsSupported());
  s.typeId = 101;
  // Type 101 does not even need a terminal, whereas type 9 does, as the last check shows.
  context.SetTerminal(nullptr);
  EXPECT_TRUE(s.IsSupported());
  s.typeId = 9;
  EXPECT_FALSE(s.IsSupported());
}

TEST_F(DBaseTest, RecomputeSizeAsksTheCodec) {
  Sample s;
  terminal.CodecFor(9).recordSize = 42;
  EXPECT_EQ(s.RecomputeSize(), 42);
  EXPECT_EQ(s.GetSize(), 42);
  // The size of 42 is not kept once the codec is gone; recomputing gives 0.
  terminal.codecs.erase(9);
  EXPECT_EQ(s.RecomputeSize(), 0);
}

TEST_F(DBaseTest, ReportingHelpers) {
  Sample s;
  SetErrorReporting(true);
  StringProperty empty(kSampleValue);
  EXPECT_FALSE(s.CheckNotEmpty(empty));
  ASSERT_NE(GetErrorList(), nullptr);
  ASSERT_EQ(GetErrorList()->size(), 1u);
  EXPECT_EQ((*GetErrorList())[0].text, "LED - The object is not connected to an IO");
  // The text has to be set first, since ReportError puts the current error text behind the
  // object's type name to form the line.
  ErrorText(1023);
  EXPECT_FALSE(s.ReportError(false));
  EXPECT_EQ((*GetErrorList())[1].text, "LED - Project size is too large");
  // Under these flags the same empty property passes the check that failed above.
  SetErrorReporting(false, true);
  EXPECT_TRUE(s.CheckNotEmpty(empty));
}

TEST_F(DBaseTest, DefaultColoursComeFromTheProjectTable) {
  Sample s;
  s.typeId = 24;  // "Analog bar graph": BgColor is entry 13
  terminal.color = true;
  EXPECT_FALSE(s.ApplyDefaultColors());  // no table yet
  DefaultColorTable table;
  // All three elements of m_Color share the BgColor key, so this one entry gives each of them
  // colour 9.
  table.SetColor(13, 9);
  context.SetColorTable(&table);
  EXPECT_TRUE(s.ApplyDefaultColors());
  for (auto& c : s.m_Color) EXPECT_EQ(c.Get(), 9u);
  // The table is still in place here, so the terminal's lack of colour alone causes the refusal.
  terminal.color = false;
  EXPECT_FALSE(s.ApplyDefaultColors());
  // The table is a local and dies before the fixture's context, which therefore must let go of its
  // address.
  context.SetColorTable(nullptr);
}

}  // namespace
}  // namespace coretest
