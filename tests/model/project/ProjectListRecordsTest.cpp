// The project lists that reach into other members on their way to the
// terminal: the alarm groups carry their alarms, and the alarms check their
// mail recipients against the project's mail client.

#include <memory>
#include <string>
#include <vector>

#include "codec/setup/SetupCodecSupport.h"
#include "model/contents/Alarm.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/ProjectAccess.h"
#include "terminal/setup/network/DSetupNetServices.h"
#include "terminal/setup/network/NetServiceKinds.h"
#include "tests/model/project/ProjectFixture.h"
#include "tests/support/RecordingFrame.h"

namespace projecttest {
namespace {

class ProjectListRecordsTest : public ProjectTest {
 protected:
  // The network services take their kinds from the setup codecs.
  void SetUp() override {
    ProjectTest::SetUp();
    RegisterSetupCodecFamilies();
  }
  // A project of a real terminal type (with the test driver), current.
  std::unique_ptr<DProject> ProjectOfType(int type) {
    auto p = std::make_unique<DProject>(type, DriverIdentity("test_drv", "TEST", "TEST-PLC"));
    p->CreateMembers();
    ReplaceCurrentProject(p.get());
    return p;
  }
  // An alarm told apart by its signal (the first field of its record).
  static DAlarm Alarm(const std::string& signal, const std::string& group) {
    DAlarm alarm;
    alarm.IOActive().FromString(signal);
    alarm.GroupName().Set(group);
    return alarm;
  }
};

constexpr int kR700V4 = 23;
constexpr int kR700V5 = 36;

// Each group record is followed at once by the records of its alarms, in
// the alarm list's order; the name compares exactly.
TEST_F(ProjectListRecordsTest, AlarmGroupsCarryTheirAlarms) {
  auto project = ProjectOfType(kR700V4);
  ProjectAccess* access = ProjectAccess::Find(project.get());
  DAlarmGroupContainer* groups = access->GetAlarmGroupContainer();
  ASSERT_NE(groups->FindByName("DEFAULT"), nullptr);
  DAlarmGroup pumps;
  pumps.GroupName().Set("PUMPS");
  ASSERT_NE(groups->AddGroup(pumps), nullptr);
  DAlarmContainer* alarms = access->GetAlarmContainer();
  for (const DAlarm& alarm : {Alarm("M1", "PUMPS"), Alarm("M2", "DEFAULT"), Alarm("M3", "PUMPS"),
                              Alarm("M4", "pumps")})
    ASSERT_NE(alarms->AppendAlarm(alarm), nullptr);

  RecordingFrame frame;
  ASSERT_TRUE(groups->SendRecord(frame));
  std::vector<std::string> seen;
  for (const RecordingFrame::Record& r : frame.GetRecords()) {
    std::vector<std::string> fields = r.Fields();
    if (r.kind == RecordKind::AG) {
      seen.push_back("group " + (fields.empty() ? std::string() : fields.back()));
    } else {
      seen.push_back("alarm " + (fields.empty() ? std::string() : fields.front()));
    }
  }
  const std::vector<std::string> expected = {"group DEFAULT", "alarm M2", "group PUMPS", "alarm M1", "alarm M3"};
  EXPECT_EQ(seen, expected);
}

// An alarm's mail recipients are numbers of defined addresses of the
// project's mail client; without a mail client none is known.
TEST_F(ProjectListRecordsTest, AlarmMailRecipientsAreTheProjectsAddresses) {
  auto project = ProjectOfType(kR700V5);
  ProjectAccess* access = ProjectAccess::Find(project.get());
  DAlarm* alarm = access->GetAlarmContainer()->AppendAlarm(Alarm("M9", ""));
  ASSERT_NE(alarm, nullptr);
  RecordCodec* codec = project->GetTerminal()->GetCodecForType(alarm->GetTypeId());
  ASSERT_NE(codec, nullptr);
  auto check = [&](const std::string& list) {
    alarm->MailTo().Set(list);
    return codec->CheckPropertyValue(alarm->MailTo());
  };
  EXPECT_EQ(check(""), 0);
  EXPECT_EQ(check("1"), 1072);

  DSetupNetServices* services = access->GetNetServices();
  ASSERT_NE(services, nullptr);
  services->EnsureServices();
  auto* mail = services->FindService<DSetupNetServiceSMTPClient>();
  ASSERT_NE(mail, nullptr);
  ASSERT_TRUE(mail->AddAddress("ops@example.com"));
  ASSERT_TRUE(mail->AddAddress("shift@example.com"));
  const struct {
    const char* list;
    int code;
  } cases[] = {{"1", 0}, {"1, 2", 0}, {" 2 ,1 ", 0}, {"3", 1072}, {"1,3", 1072}, {"x", 1072}};
  for (const auto& c : cases) EXPECT_EQ(check(c.list), c.code) << c.list;
  mail->ClearAddress(1);
  EXPECT_EQ(check("2"), 0);
  EXPECT_EQ(check("1"), 1072);
}

}  // namespace
}  // namespace projecttest
