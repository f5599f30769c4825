#pragma once
// Password (273): the project's eight security levels (password, confirm
// question, comment), the login, logout and current-level signals, the
// login timeout and the run/program password, edited in place.

#include <string>

#include "dialogs/setup/SignalRegisterDialogs.h"

class DPassword;

class CDiaPassword : public CDiaSignalRows {
 public:
  static constexpr int kTemplateId = 273;
  static constexpr int kLevels = 8;
  enum Row : int { kLogin, kLogout, kCurrentLevel, kRowCount };
  // Per level, in level order.
  static constexpr int kLevelLabels[kLevels] = {203, 204, 205, 206, 207, 208, 209, 210};
  static constexpr int kPasswords[kLevels] = {161, 163, 164, 165, 166, 167, 168, 169};
  static constexpr int kComments[kLevels] = {162, 170, 171, 174, 172, 173, 175, 176};
  static constexpr int kConfirms[kLevels] = {177, 178, 179, 180, 181, 182, 183, 184};
  enum : int { kTimeoutLabel = 202, kTimeout = 526, kMinutes = 213, kRunProgLabel = 211, kRunProg = 185 };
  static const SetupSignalRow kRows[kRowCount];
  static constexpr int kOrder[] = {kLogin, kLogout, kCurrentLevel};

  explicit CDiaPassword(DPassword& password, QWidget* parent = nullptr);

  bool GetField(int index, FieldDesc& field) override;
  void PreInitDialog() override { LoadAllFields(); }
  void Init() override;
  bool Validate() override;
  void Store() override;
  void AfterStore() override;

 private:
  DPassword& password_;
  std::string passwords_[kLevels];
  std::string comments_[kLevels];
  std::string confirms_[kLevels];
  uint32_t timeout_ = 0;
  std::string runProg_;
};
