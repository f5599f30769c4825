// A number both project files keep in 16 bits is taken only as such: a value
// above 65535 is refused by the property's check, on every terminal type, in
// every object class, list and setup part, whatever the terminal's rules
// would allow, so that no dialog takes a value a save would lose.

#include <string>
#include <vector>

#include "codec/setup/SetupCodecSupport.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DContainer.h"
#include "model/core/ErrorText.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/Property.h"
#include "tests/model/project/ProjectFixture.h"
#include "tests/support/GeneratedProject.h"

namespace projecttest {
namespace {

const DriverIdentity kIdentity("test_drv", "TEST", "TEST-PLC");

class SixteenBitValues : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    RegisterSetupCodecFamilies();
  }
};

// The object and everything it holds, depth first.
void CollectTree(DBase& object, std::vector<DBase*>& out) {
  out.push_back(&object);
  if (auto* container = dynamic_cast<DContainer*>(&object))
    container->ForEachChild([&](DBase& child) { CollectTree(child, out); });
}

TEST_F(SixteenBitValues, AValueAboveSixteenBitsIsRefusedByEveryNumberThatHoldsThem) {
  int checked = 0;
  TerminalListEntry entry;
  for (int i = 0; GetTerminalListEntry(i, entry); ++i) {
    ASSERT_TRUE(root->CreateProjectFor(entry.typeNumber, kIdentity));
    DProject& project = *GetCurrentProject();
    testsupport::FillProject(project, static_cast<uint32_t>(entry.typeNumber));
    CurrentProjectScope current(&project);
    std::vector<DBase*> objects;
    for (int m = 0; m < DProject::kMemberCount; ++m)
      if (DBase* member = project.GetMember(static_cast<DProject::Member>(m))) CollectTree(*member, objects);
    // A new object of every class, for what the project's own do not show.
    std::vector<std::unique_ptr<DBase>> made;
    int count = 0;
    const ObjectTypeRow* rows = TypeTableRows(count);
    for (int r = 0; r < count; ++r)
      if (TypeTableHasFactory(rows[r].typeId))
        if (DBase* object = TypeTableFindFactory(rows[r].typeId)) {
          made.emplace_back(object);
          objects.push_back(object);
        }
    for (DBase* object : objects) {
      object->VisitProperties([&](Property& p, const PropertyWalkerEntry&) {
        auto* number = dynamic_cast<UIntProperty*>(&p);
        if (!number || !number->IsActive()) return DBase::Visit::Next;
        ++checked;
        const std::string what = entry.name + " " + object->GetKeyword() + "." + p.GetKey();
        for (uint32_t beyond : {65536u, 99999u, 4294967295u}) {
          ClearErrorText();
          EXPECT_FALSE(number->IsValidValue(beyond)) << what << " " << beyond;
          // The class's own refusal, with its range, or the one of the
          // files' 16 bits.
          EXPECT_NE(ErrorTextCopy(), "") << what << " " << beyond;
        }
        EXPECT_FALSE(number->IsValidText("99999")) << what;
        return DBase::Visit::Next;
      });
    }
  }
  EXPECT_GT(checked, 1000);
}

}  // namespace
}  // namespace projecttest
