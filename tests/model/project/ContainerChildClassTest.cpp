// A list read from an archive holds only children of the classes its code
// takes them for: one holding an object of another class (as no edit makes
// it) is refused as damaged wherever it is read (a clipboard record, a
// template, a library), and passed over while a project file is read, as
// its text section is. (The network lists drop such a child wherever they
// are read.)

#include <memory>
#include <string>

#include "model/core/DContainer.h"
#include "platform/Archive.h"
#include "tests/model/project/ProjectFixture.h"

namespace projecttest {
namespace {

class ContainerChildClass : public ProjectTest {};

// Every list class the project's files and records carry.
constexpr const char* kLists[] = {
    "DSymbolContainer",   "DIONamingContainer", "DTextStripContainer", "DTextLibrary",
    "DTextLibraryTable",  "DAlarmContainer",    "DAlarmGroupContainer", "DKeyContainer",
    "DLEDContainer",      "DTimeChContainer",   "DBlockContainer",     "DAlarmImportProjectContainer",
    "DAlarm",             "DTextBlock",         "DGraphicBlock",
};

std::unique_ptr<DContainer> Make(const char* name) {
  const ClassInfo* info = ClassRegistry::Find(name);
  if (!info) return nullptr;
  std::unique_ptr<ArchiveObject> made(info->create());
  auto* list = dynamic_cast<DContainer*>(made.get());
  if (list) (void)made.release();
  return std::unique_ptr<DContainer>(list);
}

TEST_F(ContainerChildClass, AListHoldingAChildOfAnotherClassIsRefusedOutsideAProjectFile) {
  for (const char* name : kLists) {
    SCOPED_TRACE(name);
    std::unique_ptr<DContainer> list = Make(name);
    ASSERT_NE(list, nullptr);
    // A setup part, which no list holds.
    const ClassInfo* stranger = ClassRegistry::Find("DSetupDisk");
    ASSERT_NE(stranger, nullptr);
    list->DContainer::AddTailNoSize(dynamic_cast<DBase*>(stranger->create()));
    Archive out;
    out.WriteObject(list.get());
    const std::vector<uint8_t> bytes = out.GetData();
    try {
      Archive in(bytes, "record");
      std::unique_ptr<ArchiveObject> read(in.ReadObject());
      ADD_FAILURE() << "read with its stranger";
    } catch (const ArchiveException& e) {
      EXPECT_EQ(e.GetArchiveCause(), ArchiveException::Cause::BadClass);
    }
    const bool previous = DContainer::SetPassingOverStrayChildren(true);
    Archive in(bytes, "project");
    std::unique_ptr<ArchiveObject> read(in.ReadObject());
    DContainer::SetPassingOverStrayChildren(previous);
    auto* back = dynamic_cast<DContainer*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetChildCount(), 0);
  }
}

}  // namespace
}  // namespace projecttest
