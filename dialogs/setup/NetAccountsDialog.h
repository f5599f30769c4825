#pragma once
// The Accounts dialog (444): the user accounts of the terminal's network
// services, each a name, a password and the access rights the terminal
// knows. It edits the project's accounts in place: Append, Update and
// Delete store, each after the terminal's check; "E&xit" only asks before
// dropping what was typed.
//
// Passwords stay secrets: the edit masks them, and a password that cannot
// be read (another user's file) opens as an empty edit and is kept unless
// a new one is typed.

#include <memory>

#include "ui/CDiaGeneral.h"

class DSetupNetAccount;
class DSetupNetAccounts;
class FullRowListCtrl;
class QListWidget;

class CDiaAccounts : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 444;
  enum : int { kName = 1119, kPassword = 1068, kRights = 1121, kList = 984, kUpdate = 1117, kAppend = 1116, kDelete = 1118 };
  static constexpr int kNameLimit = 20;

  explicit CDiaAccounts(QWidget* parent = nullptr);
  ~CDiaAccounts() override;

  void Init() override;
  // "E&xit": the discard question, then the dialog ends (the accounts were
  // stored by the buttons).
  void OnOK() override;

  void Append();
  void Update();
  void Delete();
  // What the posted call does after a user's selection change.
  void SelectionChanged();

  DSetupNetAccount* Current() const { return current_; }
  FullRowListCtrl& List() const { return *list_; }
  QListWidget& Rights() const { return *rights_; }

 private:
  void FillList();
  // The row of the account with the name; -1 when none.
  int RowOf(const std::string& name) const;
  DSetupNetAccount* AccountAt(int row) const;
  void ReadControls(DSetupNetAccount& account) const;
  void Load(DSetupNetAccount& account);
  // The controls read into a scratch account differ from the current one.
  bool Edited() const;
  // The discard question when needed; false when the user keeps the edit.
  bool MayLeaveCurrent();
  // The scratch account of the controls, checked by the terminal (the
  // check's message shown); null when refused.
  std::unique_ptr<DSetupNetAccount> CheckedScratch();
  void Post();
  // Delete acts on the current account only, so it is offered only then.
  void UpdateDeleteButton();

  DSetupNetAccounts* accounts_;
  FullRowListCtrl* list_;
  QListWidget* rights_;
  DSetupNetAccount* current_ = nullptr;
};
