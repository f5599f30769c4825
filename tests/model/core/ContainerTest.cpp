#include <gtest/gtest.h>

#include "CoreFixtures.h"
#include "model/core/SmallUtilities.h"
#include "model/core/TextFileContext.h"
#include "support/DamagedFile.h"

namespace coretest {
namespace {

class ContainerTest : public CoreTest {
 protected:
  void TearDown() override {
    SetSizeTracking(true);
    CoreTest::TearDown();
  }
  static Sample* NewSample(uint32_t no, int32_t size = 0) {
    auto* s = new Sample;
    s->m_No.Set(no);
    s->m_Name.Set("S" + std::to_string(no));
    return s;
  }
  // Gives a sample an own size the way RecomputeSize would.
  void SizeSamples(int32_t bytes) { terminal.CodecFor(9).recordSize = bytes; }
  static std::string Export(DBase& o) {
    TextFileContext w;
    w.OpenMemory();
    EXPECT_TRUE(o.ExportText(w));
    return w.TakeText();
  }
  static std::vector<uint32_t> Numbers(const DContainer& c) {
    std::vector<uint32_t> out;
    c.ForEachChild([&](const DBase& b) { out.push_back(static_cast<const Sample&>(b).m_No.Get()); });
    return out;
  }
};

TEST_F(ContainerTest, SizeTotalsReachTheTop) {
  SizeSamples(10);
  SampleList project;
  auto* list = new SampleList;
  project.AddTail(list);
  auto* s = NewSample(1);
  s->RecomputeSize();
  list->AddTail(s);
  EXPECT_EQ(list->GetSize(), 10);
  EXPECT_EQ(project.GetSize(), 10);
  SetSizeTracking(false);
  auto* t = NewSample(2);
  t->RecomputeSize();
  list->AddTail(t);
  EXPECT_EQ(project.GetSize(), 10);
  SetSizeTracking(true);
  EXPECT_EQ(project.RecomputeSize(), 20);
  list->AdjustSize(-1000);
  EXPECT_EQ(list->GetChildrenSize(), 0);
  EXPECT_EQ(project.GetSize(), 0);
}

TEST_F(ContainerTest, ArchiveRoundTripKeepsStoredSize) {
  SizeSamples(7);
  SampleList list;
  for (uint32_t i = 1; i <= 3; ++i) list.AddTail(NewSample(i));
  list.RecomputeSize();
  ASSERT_EQ(list.GetSize(), 21);
  Archive ar;
  ar.WriteObject(&list);
  SizeSamples(0);  // the reader's terminal would size them differently
  Archive in(ar.GetData());
  std::unique_ptr<SampleList> back(in.ReadObjectAs<SampleList>());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetSize(), 21);  // before any RecomputeSize
  EXPECT_EQ(Numbers(*back), (std::vector<uint32_t>{1, 2, 3}));
  back->ForEachChild([&](const DBase& c) { EXPECT_EQ(c.GetOwner(), back.get()); });
  list.ForEachChild([&](const DBase& c) { EXPECT_EQ(c.GetOwner(), &list); });
  EXPECT_EQ(Export(*back), Export(list));
}

TEST_F(ContainerTest, AContainerInsideItselfIsAFileError) {
  for (const char* name : {"container_owns_itself.jvb", "container_holds_itself.jvb"}) {
    SCOPED_TRACE(name);
    Archive in(testsupport::ReadDamagedFile(name), name);
    ASSERT_GT(in.GetLength(), 0u);
    try {
      std::unique_ptr<ArchiveObject> read(in.ReadObject());
      ADD_FAILURE() << "read";
    } catch (const ArchiveException& e) {
      EXPECT_EQ(e.GetArchiveCause(), ArchiveException::Cause::BadIndex);
    }
  }
}

// A list of lists only: a sample in it is a damaged file's stray child.
class ListOfLists : public SampleList {
  JV_DECLARE_DATA_CLASS(ListOfLists)
 public:
  bool AcceptsChildType(int type) const override { return type == 15; }
};
JV_IMPLEMENT_DATA_CLASS(ListOfLists)

// While a project file is read, an archived child of a class its list does
// not hold is passed over, as its text section is; a later reference to it
// fails as one to a child stored twice does, with the stray object still
// alive for the look-up. Other archives (the clipboard's) keep it.
TEST_F(ContainerTest, AnArchivedChildOfAClassTheListDoesNotHoldIsPassedOverInAProjectFile) {
  ClassRegistry::Register(&ListOfLists::classInfo);
  ListOfLists outer;
  Sample* stray = NewSample(1);
  outer.AddTail(stray);
  auto* inner = new SampleList;
  inner->AddTail(NewSample(2));
  outer.AddTail(inner);
  {
    Archive ar;
    ar.WriteObject(&outer);
    Archive in(ar.GetData());
    std::unique_ptr<ListOfLists> back(in.ReadObjectAs<ListOfLists>());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetChildCount(), 2);
  }
  struct Strays {
    Strays() : previous(DContainer::SetPassingOverStrayChildren(true)) {}
    ~Strays() { DContainer::SetPassingOverStrayChildren(previous); }
    bool previous;
  } strays;
  {
    Archive ar;
    ar.WriteObject(&outer);
    Archive in(ar.GetData());
    std::unique_ptr<ListOfLists> back(in.ReadObjectAs<ListOfLists>());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetChildCount(), 1);
    DContainer::Position pos;
    auto* list = dynamic_cast<SampleList*>(back->GetFirstChild(pos));
    ASSERT_TRUE(list);
    EXPECT_EQ(Numbers(*list), (std::vector<uint32_t>{2}));
  }
  // The stray sample again, inside the inner list: a back-reference.
  inner->AddTail(stray);
  Archive ar;
  ar.WriteObject(&outer);
  inner->RemoveAt(inner->FindPosition(stray));  // the outer list owns it
  Archive in(ar.GetData());
  try {
    std::unique_ptr<ArchiveObject> read(in.ReadObject());
    ADD_FAILURE() << "read";
  } catch (const ArchiveException& e) {
    EXPECT_EQ(e.GetArchiveCause(), ArchiveException::Cause::BadIndex);
  }
}

TEST_F(ContainerTest, NestedTextSectionsRoundTripAndUnknownOnesAreSkipped) {
  SampleList outer;
  outer.AddTail(NewSample(1));
  auto* inner = new SampleList;
  inner->AddTail(NewSample(2));
  outer.AddTail(inner);
  outer.AddTail(NewSample(3));
  std::string text = Export(outer);
  EXPECT_NE(text.find("\n    [[LED]]\n    CreateTime="), std::string::npos);
  EXPECT_NE(text.find("\n        [[[LED]]]\n"), std::string::npos);

  // An unknown section with its own sub-sections in between, and a known
  // keyword that this container does not accept.
  std::string damaged = text;
  size_t at = damaged.find("    [[AlarmContainer]]");
  ASSERT_NE(at, std::string::npos);
  damaged.insert(at, "    [[Mystery]]\n    a=1\n        [[[LED]]]\n        No=99\n\n    [[Symbol]]\n    No=98\n\n");
  for (const std::string& t : {text, damaged}) {
    TextFileContext r;
    r.OpenText(t);
    r.NextLine();
    r.NextLine();
    r.EnterSection();
    SampleList back;
    ASSERT_TRUE(back.ImportText(r));
    EXPECT_EQ(Export(back), text);
  }
}

// A child that cannot read its section ends the import and is not added.
class FailingSample : public Sample {
 public:
  bool ImportText(TextFileContext&) override { return false; }
};

TEST_F(ContainerTest, ChildThatFailsToImportIsNotAdded) {
  TypeTableRegisterFactory(9, [] { return static_cast<DBase*>(new FailingSample); });
  TextFileContext r;
  r.OpenText("[Alarms]\n\n    [[LED]]\n    No=1\n");
  r.NextLine();
  r.NextLine();
  r.EnterSection();
  SampleList back;
  EXPECT_FALSE(back.ImportText(r));
  EXPECT_EQ(back.GetChildCount(), 0);
}

TEST_F(ContainerTest, CompareReportsCountDifferenceOnce) {
  SampleList a, b;
  a.AddTail(NewSample(1));
  a.AddTail(NewSample(2));
  b.AddTail(NewSample(1));
  b.AddTail(NewSample(2));
  EXPECT_TRUE(a.Compare(b));
  b.AddTail(NewSample(3));
  EXPECT_FALSE(a.Compare(b));
  StartVerifyLog();
  SetVerifyReporting(true);
  EXPECT_FALSE(a.Compare(b));
  ASSERT_EQ(GetVerifyLog()->GetCount(), 1);
  std::string objectText, message;
  DBase* object;
  GetVerifyLog()->GetAt(0, objectText, message, object);
  EXPECT_EQ(message, "Different number of objects");
  EXPECT_EQ(objectText, "Alarms");
}

// Lists in order but for a few runs, among them runs that must move far
// towards the front, as a list sorted by number read as text.
TEST_F(ContainerTest, SortGivesTheFullOrderForNearlyOrderedLists) {
  auto byNumber = [](const DBase* a, const DBase* b) {
    return static_cast<int>(static_cast<const Sample*>(a)->m_No.Get()) -
           static_cast<int>(static_cast<const Sample*>(b)->m_No.Get());
  };
  for (std::vector<uint32_t> order : {std::vector<uint32_t>{1, 2, 9, 3, 4, 5, 6}, {7, 6, 5, 4, 3, 2, 1},
                                      {5, 1, 4, 2, 3, 9, 8, 7, 6, 15, 14, 13, 12, 11, 10, 20, 19, 18, 17, 16},
                                      {1, 10, 11, 12, 13, 2, 20, 21, 3, 4, 5, 6, 7, 8, 9}}) {
    SizeSamples(3);
    SampleList list;
    for (uint32_t n : order) {
      auto* s = NewSample(n);
      s->RecomputeSize();
      list.AddTail(s);
    }
    int32_t size = list.GetSize();
    list.Sort(byNumber);
    std::vector<uint32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Numbers(list), sorted);
    EXPECT_EQ(list.GetSize(), size);
    list.ForEachChild([&](const DBase& c) { EXPECT_EQ(c.GetOwner(), &list); });
  }
}

// A list of any length sorts in full, and what compares equal keeps its
// order (the survivor of a text block's overlap is the first): long lists,
// in order, reversed and nearly ordered, of pairs of equal numbers told
// apart by their names.
TEST_F(ContainerTest, SortKeepsTheOrderOfEqualsInListsOfAnyLength) {
  auto byNumber = [](const DBase* a, const DBase* b) {
    return static_cast<int>(static_cast<const Sample*>(a)->m_No.Get()) -
           static_cast<int>(static_cast<const Sample*>(b)->m_No.Get());
  };
  constexpr uint32_t kPairs = 20000;
  const struct {
    const char* name;
    uint32_t (*number)(uint32_t i);
  } orders[] = {
      {"in order", [](uint32_t i) { return i; }},
      {"reversed", [](uint32_t i) { return kPairs - 1 - i; }},
      {"one far behind", [](uint32_t i) { return i == 0 ? kPairs - 1 : i - 1; }},
  };
  for (const auto& order : orders) {
    SCOPED_TRACE(order.name);
    SampleList list;
    for (uint32_t i = 0; i < kPairs; ++i)
      for (const char* name : {"first", "second"}) {
        Sample* s = NewSample(order.number(i));
        s->m_Name.Set(name);
        list.AddTail(s);
      }
    list.Sort(byNumber);
    uint32_t at = 0;
    bool ordered = true;
    list.ForEachChild([&](const DBase& c) {
      const auto& s = static_cast<const Sample&>(c);
      ordered = ordered && s.m_No.Get() == at / 2 && s.m_Name.Get() == (at % 2 ? "second" : "first");
      ++at;
    });
    EXPECT_EQ(at, 2 * kPairs);
    EXPECT_TRUE(ordered);
  }
}

TEST_F(ContainerTest, ListOperations) {
  SampleList list;
  std::unique_ptr<Sample> orphan(NewSample(0));
  EXPECT_FALSE(list.InsertBefore(DContainer::Position(), orphan.get()));
  EXPECT_EQ(list.RemoveHead(), nullptr);
  EXPECT_FALSE(list.DeleteAt(DContainer::Position()));
  list.AddTail(NewSample(2));
  list.AddHead(NewSample(1));
  DContainer::Position pos;
  list.FindChildByIndex(1, &pos);
  list.InsertAfter(pos, NewSample(3));
  list.InsertBefore(pos, NewSample(15));
  EXPECT_EQ(Numbers(list), (std::vector<uint32_t>{1, 15, 2, 3}));
  DBase* second = list.FindChildByIndex(1, &pos);
  EXPECT_EQ(list.IndexOf(second), 1);
  DBase* old = list.Replace(pos, NewSample(4));
  ASSERT_EQ(old, second);
  EXPECT_EQ(old->GetOwner(), &list);  // the old child is left as it was
  delete old;
  EXPECT_EQ(Numbers(list), (std::vector<uint32_t>{1, 4, 2, 3}));
  // Iteration both ways and on the container's own cursor.
  std::vector<uint32_t> back;
  for (DBase* c = list.GetLastChild(pos); c; c = list.GetPrevChild(pos)) back.push_back(static_cast<Sample*>(c)->m_No.Get());
  EXPECT_EQ(back, (std::vector<uint32_t>{3, 2, 4, 1}));
  for (DBase* c = list.FirstChildInternal(); c;) {
    if (static_cast<Sample*>(c)->m_No.Get() % 2 == 0) {
      list.DeleteAtCursor();
      c = list.FirstChildInternal();
      continue;
    }
    c = list.NextChildInternal();
  }
  EXPECT_EQ(Numbers(list), (std::vector<uint32_t>{1, 3}));
  std::unique_ptr<DBase> head(list.RemoveHead());
  EXPECT_EQ(static_cast<Sample*>(head.get())->m_No.Get(), 1u);
}

TEST_F(ContainerTest, CopyAndUnsupportedChildren) {
  SampleList list;
  list.AddTail(NewSample(1));
  auto* inner = new SampleList;
  inner->AddTail(NewSample(2));
  list.AddTail(inner);
  SampleList copy;
  copy.CopyFrom(list);
  EXPECT_EQ(Export(copy), Export(list));

  terminal.codecs.erase(9);  // samples are not supported here any more
  EXPECT_TRUE(list.RemoveUnsupported(false));
  EXPECT_EQ(list.GetChildCount(), 2);
  list.RemoveUnsupported(true);
  EXPECT_EQ(list.GetChildCount(), 1);
  EXPECT_EQ(inner->GetChildCount(), 0);
  EXPECT_FALSE(list.RemoveUnsupported(false));
}

TEST_F(ContainerTest, ValidationGoesOnOnlyInReportAllMode) {
  class Bad : public Sample {
   public:
    bool Validate(Property**) override {
      ++(*calls);
      return false;
    }
    int* calls;
  };
  int calls = 0;
  SampleList list;
  for (int i = 0; i < 3; ++i) {
    auto* b = new Bad;
    b->calls = &calls;
    list.AddTail(b);
  }
  EXPECT_FALSE(list.Validate(nullptr));
  EXPECT_EQ(calls, 1);
  SetErrorReporting(true);
  calls = 0;
  EXPECT_FALSE(list.Validate(nullptr));
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace coretest
