// Groups: proportional placing, fitting on the screen, the member list, copy,
// compare, removal of unsupported members, archive and text file, grouping
// and ungrouping in a block.

#include "BlockFixtures.h"

namespace blocktest {
namespace {

class GrGroupTest : public BlockTest {
 protected:
  // The edges are inclusive, so Field(10, 10, 59, 59) is 50 pixels wide. The object is made with
  // new and returned bare, so the caller has to hand it to a group or a block that takes it over.
  static TestField* Field(int left, int top, int right, int bottom, const char* label = "") {
    auto* field = new TestField;
    field->SetRect(DRect(left, top, right, bottom));
    field->m_Label.Set(label);
    return field;
  }
  // A group over (10,10)-(109,59) holding two fields, side by side.
  static std::unique_ptr<DGrGroup> TwoFields() {
    // The constructor takes a position and a size, while DRect takes inclusive edges: 10 + 100 - 1
    // gives the right edge 109, and 10 + 50 - 1 the bottom edge 59.
    auto group = std::make_unique<DGrGroup>(10, 10, 100, 50);
    group->AddMember(Field(10, 10, 59, 59, "left"));
    group->AddMember(Field(60, 10, 109, 59, "right"));
    return group;
  }
  // The cast is unchecked, so use it just for an index whose member is a TestField, not for an
  // inner group or a TestSymbol.
  static TestField& Member(const DGrGroup& group, size_t i) {
    return static_cast<TestField&>(*group.GetRecord(i)->GetObject());
  }
};

TEST_F(GrGroupTest, MembersArePlacedInProportionRoundingHalfUp) {
  auto group = TwoFields();
  // The two upward links differ: the parent group is the group itself, the owner is the member
  // record, and the record in turn is owned by the group.
  EXPECT_EQ(Member(*group, 0).GetParentGroup(), group.get());
  EXPECT_EQ(Member(*group, 0).GetOwner(), group->GetRecord(0));
  EXPECT_EQ(group->GetRecord(0)->GetOwner(), group.get());

  group->SetRect(DRect(10, 10, 209, 59));  // twice as wide
  // left edge 10 + 200 * 0 / 100, right edge 10 + 200 * 49 / 100 + 0.5
  EXPECT_EQ(Member(*group, 0).GetRect(), DRect(10, 10, 108, 59));
  // The second member began 50 and ended 99 pixels from the group's left edge: 10 + 200 * 50 / 100
  // = 110, and 10 + 200 * 99 / 100 + 0.5, cut to 208. Column 109 is now free although the two
  // members touched before.
  EXPECT_EQ(Member(*group, 1).GetRect(), DRect(110, 10, 208, 59));

  // Resizing back restores the members exactly: the remembered rectangles
  // never change.
  group->SetRect(DRect(10, 10, 143, 59));
  // At a width of 134 the scaled edges are fractional, for example 134 * 49 / 100 = 65.66. Scaling
  // back from the placed rectangles could therefore be a pixel off; scaling from the remembered
  // ones is not.
  group->SetRect(DRect(10, 10, 109, 59));
  EXPECT_EQ(Member(*group, 0).GetRect(), DRect(10, 10, 59, 59));
  EXPECT_EQ(Member(*group, 1).GetRect(), DRect(60, 10, 109, 59));

  // A width below 1 puts every member at the group's x.
  group->SetWidth(0);
  // After SetRect the members are read straight away, but a bare SetWidth is followed here by an
  // explicit call that places them again.
  group->ScaleMembers();
  EXPECT_EQ(Member(*group, 0).GetRowOrX(), 10);
  EXPECT_EQ(Member(*group, 1).GetRowOrX(), 10);
}

TEST_F(GrGroupTest, ARememberedSizeOfZeroDoesNotDivide) {
  // The number of brackets gives the nesting: the group, then its member record, then the member
  // inside that record. The record carries the remembered corners and the member its current
  // place.
  auto object = ImportText(
      "[GrGroup]\nx=10\ny=10\nxSize=100\nySize=50\nxOrg=10\nyOrg=10\nxOrgSize=0\nyOrgSize=0\n"
      "\n[[GrGroupObject]]\nxOrgTL=20\nyOrgTL=30\nxOrgBR=39\nyOrgBR=49\n"
      "\n[[[GrAnaNumeric]]]\nx=20\ny=30\nxSize=20\nySize=20\n");
  ASSERT_TRUE(object);
  auto& group = static_cast<DGrGroup&>(*object);
  ASSERT_EQ(group.GetMemberCount(), 1u);
  group.SetRect(DRect(50, 60, 149, 109));
  // With no remembered size there is no ratio to scale by. The member lay 10 right of and 20 below
  // the remembered origin (10,10), so it goes to (50 + 10, 60 + 20) and stays 20 by 20.
  EXPECT_EQ(Member(group, 0).GetRect(), DRect(60, 80, 79, 99));  // kept its offset
}

TEST_F(GrGroupTest, FittingOnTheScreen) {
  // Pushed past the right and bottom edges: every member stays on the screen.
  auto group = TwoFields();
  // The screen is 320 by 240, so the last pixel is (319,239), while this rectangle reaches
  // (399,269). The loop checks just these limits, not the exact place of each member.
  group->SetRect(DRect(300, 220, 399, 269));
  for (size_t i = 0; i < group->GetMemberCount(); ++i) {
    DRect r = Member(*group, i).GetRect();
    EXPECT_LE(r.Right(), 319);
    EXPECT_LE(r.Bottom(), 239);
  }
  // A member wider than the screen: the group shrinks in steps of 2 and
  // stops as soon as its drawing no longer changes.
  DGrGroup wide(0, 0, 400, 10);
  // A symbol has a fixed size that placing it does not change, so its width is set through the
  // property. It stays 400 wide whatever width the group takes.
  auto* member = new TestSymbol;
  member->XSize().Set(400);
  member->YSize().Set(10);
  wide.AddMember(member);
  wide.SetRect(DRect(0, 0, 399, 9));
  // A loop that waited for the member to fit would not end. The result is the screen's 320 less
  // one step of 2.
  EXPECT_EQ(wide.GetWidth(), 318);
}

TEST_F(GrGroupTest, MemberList) {
  auto group = TwoFields();
  auto* inner = new DGrGroup(0, 100, 40, 40);
  auto* deep = Field(0, 100, 19, 119, "deep");
  inner->AddMember(deep);
  inner->AddMember(Field(20, 120, 39, 139, "deep2"));
  // Adding at the head moves the fields "left" and "right" to the indexes 1 and 2, which the
  // checks below rely on.
  group->AddMemberAtHead(inner);
  // Inner groups are opened and not counted themselves: two fields inside plus two outside make 4,
  // while the group has just 3 direct members.
  EXPECT_EQ(group->CountObjects(), 4);
  std::vector<DBase*> leaves;
  group->CollectObjects(leaves);
  ASSERT_EQ(leaves.size(), 4u);
  // The leaves come depth first in member order: deep, deep2, left, right.
  EXPECT_EQ(leaves[0], deep);
  EXPECT_EQ(static_cast<TestField*>(leaves[3])->m_Label.Get(), "right");

  EXPECT_EQ(group->FindMemberAt(DPoint(5, 105)), deep);
  EXPECT_EQ(group->FindMemberAt(DPoint(30, 105)), nullptr);  // inside the inner group, on none of its members
  EXPECT_EQ(group->FindMemberAt(DPoint(70, 20)), &Member(*group, 2));
  EXPECT_EQ(group->FindMemberAt(DPoint(300, 200)), nullptr);

  EXPECT_FALSE(group->RemoveMember(deep));  // not a direct member
  // The deep variant also looks into inner groups. The inner group stays with its other field, so
  // 1 + 2 objects remain and the direct members are still 3.
  EXPECT_TRUE(group->RemoveMemberDeep(deep));
  EXPECT_EQ(group->CountObjects(), 3);

  TestField outsider;
  auto* replacement = Field(0, 0, 9, 9, "new");
  // True does not mean that something was replaced: a group with members answers true for a
  // stranger as well. An empty group answers false, as the last check of this test shows.
  EXPECT_TRUE(group->ReplaceMember(&outsider, Field(0, 0, 9, 9)));  // not a member: nothing done
  EXPECT_EQ(group->GetMemberCount(), 3u);
  // This is a copy taken before the swap. The record outlives its object, so the replacement
  // inherits the remembered rectangle of "left" and not its own (0,0)-(9,9).
  DRect remembered = group->GetRecord(1)->GetOriginalRect();
  EXPECT_TRUE(group->ReplaceMember(&Member(*group, 1), replacement));
  EXPECT_EQ(&Member(*group, 1), replacement);
  EXPECT_EQ(replacement->GetParentGroup(), group.get());
  EXPECT_EQ(group->GetRecord(1)->GetOriginalRect(), remembered);

  // With false the members are handed back instead of being deleted. The returned list owns them,
  // so replacement stays valid as long as kept lives, and both of its upward links are cleared.
  auto kept = group->RemoveAllMembers(false);
  EXPECT_EQ(group->GetMemberCount(), 0u);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[1].get(), replacement);
  EXPECT_EQ(replacement->GetParentGroup(), nullptr);
  EXPECT_EQ(replacement->GetOwner(), nullptr);
  DGrGroup empty;
  EXPECT_FALSE(empty.ReplaceMember(replacement, Field(0, 0, 1, 1)));
}

TEST_F(GrGroupTest, CopyAndCompare) {
  auto group = TwoFields();
  auto* inner = new DGrGroup(0, 100, 20, 20);
  inner->AddMember(Field(0, 100, 19, 119, "deep"));
  group->AddMember(inner);
  DGrGroup copy;
  // The copy is deep: its members are new objects whose parent is the copy, so changing one below
  // leaves the source untouched.
  copy.CopyFrom(*group);
  EXPECT_TRUE(copy.Compare(*group));
  EXPECT_EQ(Member(copy, 0).GetParentGroup(), &copy);
  EXPECT_NE(&Member(copy, 0), &Member(*group, 0));

  StartVerifyLog();
  SetVerifyReporting(true);
  Member(copy, 1).m_Label.Set("changed");
  EXPECT_FALSE(copy.Compare(*group));
  // The differing member writes its line, then the group its own.
  ASSERT_GE(GetVerifyLog()->GetCount(), 2);
  // The group reports after its members, so the last object in the log is the outermost one that
  // differs.
  EXPECT_EQ(GetVerifyLog()->GetLastObject(), &copy);
  copy.RemoveMember(&Member(copy, 1));
  // Emptying the log first makes entry 0 below come from the next comparison, where 2 members
  // stand against 3.
  ClearVerifyLog();
  StartVerifyLog();
  EXPECT_FALSE(copy.Compare(*group));
  VerifyLog* log = GetVerifyLog();
  ASSERT_GT(log->GetCount(), 0);
  std::string object, message;
  DBase* o = nullptr;
  log->GetAt(0, object, message, o);
  EXPECT_EQ(message, "Number of objects differ");

  // Copying must not clear the target's members before reading the source, because here both are
  // the same list.
  copy.CopyFrom(copy);  // onto itself: nothing changes
  EXPECT_EQ(copy.GetMemberCount(), 2u);
}

TEST_F(GrGroupTest, ArchiveAndTextKeepNestedGroups) {
  auto group = TwoFields();
  group->Name().Set("Pumps");
  auto* inner = new DGrGroup(0, 100, 40, 40);
  inner->AddMember(Field(0, 100, 19, 119, "deep"));
  inner->AddMember(new TestSymbol);
  group->AddMember(inner);

  auto archived = ArchiveRoundTrip(*group);
  ASSERT_TRUE(archived);
  EXPECT_TRUE(archived->Compare(*group));
  ASSERT_EQ(archived->GetMemberCount(), 3u);
  auto* innerBack = dynamic_cast<DGrGroup*>(archived->GetRecord(2)->GetObject());
  ASSERT_TRUE(innerBack);
  EXPECT_EQ(innerBack->GetParentGroup(), archived.get());
  // The links must lead to the groups just read, at each depth, and not merely be set.
  EXPECT_EQ(innerBack->GetRecord(1)->GetObject()->GetParentGroup(), innerBack);
  EXPECT_EQ(innerBack->GetRecord(0)->GetOwner(), innerBack);

  std::string text = ExportText(*group);
  EXPECT_NE(text.find("[[GrGroupObject]]"), std::string::npos);
  // The inner group sits at depth three, inside the outer record at depth two, so its own records
  // are written at depth four.
  EXPECT_NE(text.find("[[[[GrGroupObject]]]]"), std::string::npos);
  auto imported = ImportText(text);
  ASSERT_TRUE(imported);
  EXPECT_TRUE(imported->Compare(*group));
  auto& back = static_cast<DGrGroup&>(*imported);
  EXPECT_EQ(back.Name().Get(), "Pumps");
  EXPECT_EQ(Member(back, 0).m_Label.Get(), "left");
  EXPECT_EQ(Member(back, 1).m_Label.Get(), "right");
  // Exporting what was imported has to give the same text again, which also catches a key that was
  // lost or moved but that Compare does not look at.
  EXPECT_EQ(ExportText(back), text);
}

TEST_F(GrGroupTest, TextImportSkipsForeignSectionsAndStopsAtAFailedRecord) {
  auto object = ImportText(
      "[GrGroup]\nx=0\ny=0\nxSize=10\nySize=10\nxOrgSize=10\nyOrgSize=10\n"
      "\n[[Unknown]]\nA=1\n\n[[[Deeper]]]\nB=2\n"
      "\n[[GrGroupObject]]\nxOrgBR=9\nyOrgBR=9\n\n[[[Whatever]]]\n\n[[[GrAnaNumeric]]]\nxSize=10\nySize=10\n");
  ASSERT_TRUE(object);
  auto& group = static_cast<DGrGroup&>(*object);
  // Neither the unknown section nor its nested one makes a member. Inside the record the unknown
  // object is passed over and the numeric field after it is taken.
  ASSERT_EQ(group.GetMemberCount(), 1u);
  EXPECT_EQ(group.GetRecord(0)->GetObject()->GetTypeId(), TestField::kTypeId);
}

TEST_F(GrGroupTest, RemovingUnsupportedMembersDeletesEmptiedInnerGroups) {
  auto group = TwoFields();
  auto* inner = new DGrGroup(0, 100, 20, 20);
  inner->AddMember(new TestSymbol);
  group->AddMember(inner);
  // Without a codec for the symbol's type the terminal no longer supports it, while the fields
  // keep theirs.
  terminal.Drop(TestSymbol::kTypeId);
  // With false the call just reports that something is unsupported and leaves the members alone;
  // with true it removes them.
  EXPECT_TRUE(group->RemoveUnsupported(false));
  EXPECT_EQ(group->GetMemberCount(), 3u);
  group->RemoveUnsupported(true);
  ASSERT_EQ(group->GetMemberCount(), 2u);
  EXPECT_EQ(group->CountObjects(), 2);
  // A second pass finds nothing left to report.
  EXPECT_FALSE(group->RemoveUnsupported(false));
}

TEST_F(GrGroupTest, GroupingAndUngroupingInABlock) {
  DGraphicBlock block(1);
  TestField* a = Field(10, 10, 29, 29, "a");
  TestField* b = Field(50, 40, 69, 59, "b");
  TestField* c = Field(200, 200, 219, 219, "c");
  terminal.Codec(TestField::kTypeId).recordSize = 10;
  for (TestField* f : {a, b, c}) {
    // The record size has to be in the codec before this call, which turns it into the field's
    // stored size. Three fields of 10 then make the block's 30.
    f->RecomputeSize();
    block.AddTail(f);
  }
  const int32_t total = block.GetSize();
  EXPECT_EQ(total, 30);

  // The objects are passed in reverse on purpose, to show that the group follows the block's order
  // and not the caller's. Its rectangle spans both fields, and it takes their place at the front
  // of the block.
  DGrGroup* group = block.GroupObjects({b, a});
  ASSERT_TRUE(group);
  EXPECT_EQ(block.GetChildCount(), 2);
  DContainer::Position pos;
  EXPECT_EQ(block.GetFirstChild(pos), group);
  EXPECT_EQ(group->GetRect(), DRect(10, 10, 69, 59));
  ASSERT_EQ(group->GetMemberCount(), 2u);
  EXPECT_EQ(group->GetRecord(0)->GetObject(), a);  // in block order
  EXPECT_EQ(a->GetParentGroup(), group);
  // The group adds no size of its own, so grouping and ungrouping leave the block's total as it
  // was.
  EXPECT_EQ(block.GetSize(), total);
  EXPECT_EQ(block.GetExpandedObjects().size(), 3u);

  EXPECT_TRUE(block.Ungroup(group));
  EXPECT_EQ(block.GetChildCount(), 3);
  EXPECT_EQ(block.GetFirstChild(pos), b);  // members first, in reverse order
  EXPECT_EQ(block.GetNextChild(pos), a);
  EXPECT_EQ(block.GetNextChild(pos), c);
  EXPECT_EQ(a->GetParentGroup(), nullptr);
  EXPECT_EQ(a->GetOwner(), &block);
  EXPECT_EQ(block.GetSize(), total);
  TestField outsider;
  // An object that is not in the block cannot be grouped, so no group is made.
  EXPECT_EQ(block.GroupObjects({&outsider}), nullptr);
}

// The terminal takes grouped objects as objects of their own: a block read
// from either file counts its grouped members when its sizes are counted,
// as grouping left them.
TEST_F(GrGroupTest, ABlockReadFromAFileCountsItsGroupedMembers) {
  terminal.Codec(TestField::kTypeId).recordSize = 10;
  DGraphicBlock block(1);
  TestField* a = Field(10, 10, 29, 29, "a");
  TestField* b = Field(50, 40, 69, 59, "b");
  for (TestField* f : {a, b}) {
    f->RecomputeSize();
    block.AddTail(f);
  }
  ASSERT_TRUE(block.GroupObjects({a, b}));
  ASSERT_EQ(block.GetSize(), 20);
  std::unique_ptr<DBase> archived = ArchiveRoundTrip(block);
  std::unique_ptr<DBase> imported = ImportText(ExportText(block));
  for (DBase* read : {archived.get(), imported.get()}) {
    ASSERT_TRUE(read);
    read->RecomputeSize();
    EXPECT_EQ(read->GetSize(), 20) << (read == archived.get() ? "archive" : "text");
  }
}

TEST_F(GrGroupTest, DrawnRectangleAndEditGoToTheMembers) {
  auto group = TwoFields();
  EXPECT_EQ(group->GetDrawRect(), DRect(10, 10, 109, 59));
  EXPECT_TRUE(group->IsSupported());
  EXPECT_TRUE(group->IsGroup());
  // The launcher is a lambda without captures, so it can reach this variable just because it is
  // static.
  static DBase* edited = nullptr;
  RegisterObjectDialogLauncher(TestField::kTypeId, [](DBase& o, int) {
    edited = &o;
    return 1;
  });
  // The group finds the member at the point, and that member's launcher result comes back. Where
  // no member lies, the answer is 0.
  EXPECT_EQ(group->EditAt(DPoint(70, 20)), 1);
  EXPECT_EQ(edited, &Member(*group, 1));
  EXPECT_EQ(group->EditAt(DPoint(300, 200)), 0);
  // The registration goes through a free function and not through the fixture, so it is taken back
  // here to keep the lambda from serving other tests.
  RegisterObjectDialogLauncher(TestField::kTypeId, nullptr);

  // Sizes: the members' total; validation of every member.
  terminal.Codec(TestField::kTypeId).recordSize = 12;
  Member(*group, 0).RecomputeSize();
  Member(*group, 1).RecomputeSize();
  // The group is not recomputed itself: its size is read from the members, 12 + 12.
  EXPECT_EQ(group->GetSize(), 24);
  EXPECT_TRUE(group->Validate(nullptr));
  // Any code other than 0 is a refusal, and one refused member fails the whole group. A group
  // without members still passes, since there is nothing to ask the codec about.
  terminal.Codec(TestField::kTypeId).validate = [](DBase&, Property**) { return 1005; };
  EXPECT_FALSE(group->Validate(nullptr));
  EXPECT_TRUE(DGrGroup().Validate(nullptr));
}

}  // namespace
}  // namespace blocktest
