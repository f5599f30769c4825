#pragma once
// "Select PALDOR I/O Naming": where a project's symbolic I/O names come
// from, the project's own list, a PLC tool's name file, or the tag-sharing
// link, whose "Configure..." runs the tag-sharing module's own dialogs.
// "Tagrelay errors" lists the errors the module reports. The link changes
// only on OK; "Configure..." works on objects of its own and gives the link
// its previous connection back before it returns.

#include <string>
#include <vector>

#include "drivers/host/taglink/DTagLink.h"
#include "ui/CDiaGeneral.h"

class IONamingDialog : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 461;
  enum : int {
    kInternal = 1067,
    kNameFile = 1065,
    kPath = 1068,
    kBrowse = 1071,
    kTagSharing = 1066,
    kConfigure = 1070,
  };
  enum Choice : int { kChoiceInternal = 0, kChoiceNameFile = 1, kChoiceTagSharing = 2 };

  IONamingDialog(DTagLink& link, QWidget* parent);
  ~IONamingDialog() override;

  void Init() override;
  void OnOK() override;
  // "..." and "Configure...".
  void OnBrowse();
  void OnConfigure();

  int GetChoice() const { return choice_; }
  const std::vector<std::string>& ConfigStrings() const { return configStrings_; }

  // The configuration strings of a tag-sharing object (type 3, from index 0
  // while it answers S_OK).
  static std::vector<std::string> ReadConfigStrings(IJVTagrelay& server);

 private:
  void EnableControls();
  void TakeControls();
  // Hands a new object the current project's driver and terminal.
  static void GiveProjectInfo(IJVTagrelay& server);
  // Shows the errors dialog when the object has errors waiting.
  void ShowWaitingErrors(IJVTagrelay& server);

  DTagLink& link_;
  ComPtr<IIONaming> nameFileObject_;
  bool tagSharingAvailable_ = false;
  std::vector<std::string> configStrings_;
  bool configChanged_ = false;
  int choice_ = kChoiceInternal;
  std::string path_;
};

class CDiaTagrelayErrors : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 498;
  enum : int { kList = 712 };
  // Holds a reference on the object from construction to destruction.
  CDiaTagrelayErrors(IJVTagrelay* server, QWidget* parent);

  void Init() override;

 private:
  ComPtr<IJVTagrelay> server_;
};

// Runs the I/O naming settings for the link; true when they ended with OK.
bool OpenIONamingDialog(DTagLink& link);
// Registers 461 and 498 in the program's dialogs and gives the link's poll
// the errors dialog and the alarm tag synchronisation.
void RegisterIONamingDialogs();
