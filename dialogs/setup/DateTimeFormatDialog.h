#pragma once
// Date / Time Format (110): the clock part of the terminal setup, its
// display formats, which clock the terminal runs on, the copy of the clock
// into a controller register and the summer-time rule, with two rule sets
// ("Europe", "U.S.") kept in the user's profile.

#include <memory>
#include <string>

#include "ui/CDiaGeneral.h"
#include "ui/FieldDesc.h"

class DSetupClock;
class IOSignalFieldGroup;

class CDiaDateTimeFormat : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 110;
  enum : int {
    kDateLabel = 104, kDate = 109, kTimeLabel = 105, kTime = 108, kClockGroup = 172, kTerminal = 166,
    kController = 167, kDump = 165, kIntervalLabel = 173, kInterval = 160, kRegisterLabel = 168, kRegister = 169,
    kRegisterButton = 170, kRegisterComment = 171, kDaylight = 191, kStartHeading = 188, kEndHeading = 189,
    kWDayLabel = 176, kStartWDay = 598, kEndWDay = 599, kOrderLabel = 177, kStartOrder = 111, kEndOrder = 113,
    kMonthLabel = 178, kStartMonth = 112, kEndMonth = 114, kHourLabel = 179, kStartHour = 174, kEndHour = 181,
    kAdjustLabel = 180, kStartAdjust = 175, kEndAdjust = 182, kSetDefault = 186, kEurope = 890, kUS = 759,
  };

  explicit CDiaDateTimeFormat(DSetupClock& clock, QWidget* parent = nullptr);
  ~CDiaDateTimeFormat() override;

  bool GetField(int index, FieldDesc& field) override;
  void PreInitDialog() override { LoadAllFields(); }
  void Init() override;
  bool DoDataExchange(bool save) override;
  bool Validate() override;
  void Store() override;
  void AfterStore() override;

  // The clock controls' enable rules (after each click on them), on what
  // the clock setting's driver rule knows of the controller's clock.
  void ApplyClockRules();
  // A rule set of the profile ("EurSummerTime", "USSummerTime") into the
  // summer-time controls.
  void LoadRuleSet(const char* section);
  // The summer-time controls from a fresh clock setup.
  void LoadDefaults();
  // Both rule sets written with their defaults unless the first is there.
  static void SeedRuleSets();

 private:
  void SetSummerTime(const std::string (&values)[10]);

  DSetupClock& clock_;
  std::unique_ptr<IOSignalFieldGroup> register_;
  std::string date_, time_;
  int32_t dump_ = 0;
  int32_t interval_ = 0;
  int32_t terminalClock_ = 0;  // the property: 1 = the terminal's own clock
  int32_t clockRadio_ = -1;    // 0 Terminal, 1 Controller, -1 none
  std::string startWDay_, startOrder_, startMonth_, endWDay_, endOrder_, endMonth_;
  uint32_t startHour_ = 0, endHour_ = 0;
  double startAdjust_ = 0, endAdjust_ = 0;
};
