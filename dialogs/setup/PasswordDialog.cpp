/*
 * Lays out the password dialog in code and ties its edits to the properties of a DPassword.
 * GetField turns one running index into a text of a level, the timeout or the run/program
 * password, and the base class loads, checks and stores these fields. The three signal rows take a
 * separate path: Init attaches them, Validate checks them after the fields, and Store writes them
 * after the fields.
 */
#include "dialogs/setup/PasswordDialog.h"

#include <QLineEdit>

#include "dialogs/setup/SetupDialogs.h"
#include "model/contents/Password.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"

// Kept in the order of the Row enum, which the list in Init follows too. The table must stay above
// kControls, because objects in one source file are initialised from top to bottom and Controls()
// reads it.
const SetupSignalRow CDiaPassword::kRows[kRowCount] = {
    {"Login signal:", 599, 601, 602, 603, 0},
    {"Logout signal:", 600, 604, 605, 606, 0},
    {"Current level reg:", 607, 608, 609, 610, 0},
};

namespace {

using D = CDiaPassword;

constexpr int kLevelTop = 22;
constexpr int kLevelStep = 15;
// The signals start below the last level: 22 + 15 * 8 + 12 = 154.
constexpr int kSignalsTop = kLevelTop + kLevelStep * D::kLevels + 12;

std::vector<ControlSpec> Controls() {
  std::vector<ControlSpec> c = {
      {-1, ControlKind::GroupBox, nullptr, 4, 2, 330, kLevelTop + kLevelStep * D::kLevels + 2},
      {212, ControlKind::Static, "Security level:", 8, 10, 52, 8},
      {311, ControlKind::Static, "Password", 64, 10, 60, 8},
      {718, ControlKind::Static, "Confirm question", 128, 10, 100, 8},
      {313, ControlKind::Static, "Comment", 232, 10, 90, 8},
  };
  static const char* const kLabels[D::kLevels] = {"&1:", "&2:", "&3:", "&4:", "&5:", "&6:", "&7:", "&8:"};
  // One line of four controls per level, 15 units apart: the third level, i = 2, has its edits at
  // y = 22 + 30 = 52.
  for (int i = 0; i < D::kLevels; ++i) {
    const int y = kLevelTop + kLevelStep * i;
    c.push_back({D::kLevelLabels[i], ControlKind::Static, kLabels[i], 24, y + 2, 20, 8});
    c.push_back({D::kPasswords[i], ControlKind::Edit, nullptr, 64, y, 60, 12, kStylePassword});
    c.push_back({D::kConfirms[i], ControlKind::Edit, nullptr, 128, y, 100, 12});
    c.push_back({D::kComments[i], ControlKind::Edit, nullptr, 232, y, 96, 12});
  }
  // The box spans 146 to 241. In it the signal rows start at 154, the timeout stands at 205 and
  // the run/program edit ends at 233, so another row means changing the factor 3 here, in y below
  // and in the template's height.
  c.push_back({-1, ControlKind::GroupBox, nullptr, 4, kSignalsTop - 8, 330, 17 * 3 + 44});
  AppendSignalRowControls(c, D::kRows, 8, kSignalsTop, 17);
  const int y = kSignalsTop + 17 * 3;
  c.push_back({D::kTimeoutLabel, ControlKind::Static, "Login timeout:", 8, y + 2, 80, 8});
  c.push_back({D::kTimeout, ControlKind::Edit, nullptr, 90, y, 40, 12, kStyleDigits});
  c.push_back({D::kMinutes, ControlKind::Static, "minutes", 134, y + 2, 40, 8});
  c.push_back({D::kRunProgLabel, ControlKind::Static, "Password run/prog:", 8, y + 18, 80, 8});
  c.push_back({D::kRunProg, ControlKind::Edit, nullptr, 90, y + 16, 60, 12, kStylePassword});
  c.push_back({1, ControlKind::DefPushButton, "OK", 340, 6, 50, 14});
  c.push_back({2, ControlKind::PushButton, "Cancel", 340, 24, 50, 14});
  return c;
}
const std::vector<ControlSpec> kControls = Controls();
const DialogTemplate kTemplate{D::kTemplateId, "Password", 397, kSignalsTop + 17 * 3 + 40, kControls};

}  // namespace

CDiaPassword::CDiaPassword(DPassword& password, QWidget* parent)
    : CDiaSignalRows(&kTemplate, kRows, parent), password_(password) {}

// The index runs through blocks: 0 to 7 passwords, 8 to 15 comments, 16 the timeout, 17 to 24
// confirm questions, 25 the run/program password. Index 19 is thus the question of level 19 - 16 -
// 1 = 2, counted from 0. From 26 on it returns false.
bool CDiaPassword::GetField(int index, FieldDesc& field) {
  auto text = [&](std::string* v, StringProperty& p, int edit) {
    field.SetTextData(v);
    field.SetStringProperty(&p);
    // The limit comes from the property, so an edit takes no more text than its property declares.
    field.SetTextLimit(static_cast<int>(p.GetMaxLength()));
    field.SetWindow(Control(edit));
  };
  if (index < 0) return false;
  if (index < kLevels) {
    text(&passwords_[index], password_.Password(index), kPasswords[index]);
    field.AddDependentControl(Control(kLevelLabels[index]));
  } else if (index < 2 * kLevels) {
    const int level = index - kLevels;
    text(&comments_[level], password_.Name(level), kComments[level]);
  } else if (index == 2 * kLevels) {
    field.SetUnsignedData(&timeout_);
    field.SetUnsignedProperty(&password_.TimeoutLimit());
    field.SetWindow(Control(kTimeout));
    field.AddDependentControl(Control(kTimeoutLabel));
    field.AddDependentControl(Control(kMinutes));
  } else if (index < 3 * kLevels + 1) {
    const int level = index - 2 * kLevels - 1;
    text(&confirms_[level], password_.ConfirmText(level), kConfirms[level]);
  } else if (index == 3 * kLevels + 1) {
    text(&runProg_, password_.PasswordRunProg(), kRunProg);
    field.AddDependentControl(Control(kRunProgLabel));
  } else {
    return false;
  }
  field.SetDialog(this);
  return true;
}

void CDiaPassword::Init() {
  PrepareAllFields();
  // The order must match kRows, since the signals are passed by position.
  AttachRows({&password_.IOLogin(), &password_.IOLogout(), &password_.IOCurrentLevel()});
}

// The rows are checked only once the fields have passed, so the focus set on a bad field is not
// moved by a later check.
bool CDiaPassword::Validate() { return ValidateAllFieldsFocusingFirst() && CheckRows(kOrder); }

void CDiaPassword::Store() {
  StoreAllFields();
  StoreRows(kOrder);
}

void CDiaPassword::AfterStore() { SendSetupHint(password_); }
