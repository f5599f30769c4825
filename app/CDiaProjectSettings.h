#pragma once
// "Project Settings": the terminal type, the controller system and the
// colour scheme of a project. In new-project mode the dialog makes the new
// project (OK leaves it current for the new document, Cancel deletes it);
// in settings mode it changes the current project, converting it when the
// terminal or the driver changes.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drivers/host/DPLCDriver.h"
#include "ui/CDiaGeneral.h"

class DProject;
class QComboBox;
class TerminalModel;

class CDiaProjectSettings : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 184;
  enum : int {
    kTerminalList = 480,
    kTerminalText = 1004,
    kTerminalChange = 1007,
    kControllerEdit = 520,
    kControllerText = 1005,
    kControllerChange = 978,
    kSchemeGroup = 1042,
    kSchemeList = 865,
    kSchemeText = 1006,
    kSchemeChange = 483,
  };
  // The dialogs it opens.
  static constexpr int kSelectTerminalDialog = 422;
  static constexpr int kColorSchemeDialog = 375;
  static constexpr int kSelectControllerDialog = 405;

  // Settings mode: changes the current project.
  explicit CDiaProjectSettings(QWidget* parent);
  // New-project mode (newProject true): a new default project is made and
  // becomes current.
  CDiaProjectSettings(bool newProject, QWidget* parent);
  ~CDiaProjectSettings() override;

  bool IsNewProjectMode() const { return newProject_; }
  // The project made in new-project mode (null otherwise).
  DProject* GetMadeProject() const { return made_; }
  bool IsApplied() const { return applied_; }
  int GetChosenType() const { return type_; }
  const DriverIdentity& GetChosenIdentity() const { return identity_; }

  void PreInitDialog() override;
  void Init() override;
  bool Validate() override;
  void Store() override;
  bool DoDataExchange(bool save) override;

  // The handlers of the controls.
  void OnTerminalSelected();
  void OnTerminalChange();
  void OnControllerChange();
  void OnSchemeDropDown();
  void OnSchemeChange();

 private:
  bool ApplySettings();
  void RebuildTerminalModel();
  void SelectProfileScheme();
  // Selects the first scheme entry beginning with the scheme text (the
  // first entry when none) and copies the entry's text back.
  void SelectSchemeByPrefix();
  void DeleteMadeProject();
  // New-project mode: a controller the chosen terminal does not offer gives
  // way to one it does (its default, else the first offered).
  void OfferController();
  // Settings mode, a terminal change: asks before the project is touched
  // when the chosen hardware would delete some of it, naming what goes.
  bool ConfirmRemoval(int oldType, const DriverIdentity& oldIdentity);
  void CloseUnsupportedViews();
  void ResetNewSetupParts(TerminalModel& oldModel);
  std::string SchemeProfileValue() const;

  QComboBox* terminals_ = nullptr;
  QComboBox* schemes_ = nullptr;
  // The texts the controls show.
  std::string terminalListText_, schemeListText_, schemeText_, terminalText_, controllerText_;
  int type_ = 0;
  DriverIdentity identity_;
  bool newProject_ = false;
  DProject* made_ = nullptr;
  DProject* previous_ = nullptr;
  bool applied_ = false;
  std::unique_ptr<TerminalModel> model_;  // only while the chosen terminal shows colours
  std::vector<std::pair<std::string, std::string>> savedConfig_;
};

// Registers the dialog (184) with the dialog registry: the request's number
// is 1 for new-project mode.
void RegisterProjectSettingsDialog();
