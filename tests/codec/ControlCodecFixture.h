#pragma once
// What the tests of the object codecs share: the block-object types, a
// current project with the lists and setup parts their checks consult, and
// entries written and read through the model's codec of an object.

#include <memory>
#include <string>
#include <vector>

#include "codec/setup/SetupCodecSupport.h"
#include "model/blocks/BlockTypes.h"
#include "model/contents/AlarmGroup.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/ContentsTypes.h"
#include "model/contents/TextLibrary.h"
#include "terminal/setup/DSetupAlarm.h"
#include "terminal/setup/DSetupSystemSignals.h"
#include "tests/codec/ListCodecFixture.h"
#include "tests/model/contents/ContentsFixtures.h"

namespace codectest {

// The fake project with the setup parts the object checks read.
class ObjectProject : public contentstest::FakeProject {
 public:
  DSetupSystemSignals* GetSetupSystemSignals() override { return systemSignals; }
  DSetupAlarm* GetSetupAlarm() override { return alarm; }
  DSetupSystemSignals* systemSignals = nullptr;
  DSetupAlarm* alarm = nullptr;
};

class ControlCodecFixture : public ListCodecFixture {
 protected:
  void SetUp() override {
    RegisterModelBlocksTypes();
    RegisterModelContentsTypes();
    ListCodecFixture::SetUp();
    RegisterSetupCodecFamilies();
    project_.driver = driver_.get();
    context_.SetProject(project_.Handle());
  }
  void TearDown() override {
    context_.SetProject(nullptr);
    ListCodecFixture::TearDown();
  }

  // Validate-all through the codec; the failing property's keyword.
  int Validate(DBase& object, std::string* failingKey = nullptr) {
    Property* failing = nullptr;
    const int code = Codec(object.GetTypeId()).ValidateObject(object, &failing);
    if (failingKey) *failingKey = failing ? failing->GetKey() : "";
    return code;
  }
  int Size(const DBase& object) { return Codec(object.GetTypeId()).GetRecordSize(object); }
  // An alarm group of the project.
  void AddAlarmGroup(const std::string& name) {
    if (!project_.alarmGroups) project_.alarmGroups = project_.Own(new DAlarmGroupContainer);
    auto* group = new DAlarmGroup;
    group->GroupName().Set(name);
    project_.alarmGroups->AddTail(group);
  }

  ObjectProject project_;
};

}  // namespace codectest
