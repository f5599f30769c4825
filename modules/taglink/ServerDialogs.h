#pragma once
// The dialogs of the connection: the login asked again after a refusal
// (401), the servers found on the network (108) and the connection settings
// (110). They check nothing of the server themselves: what it answers to
// the settings reaches the engine's error list; the settings' certificate
// file is checked on OK.

#include <map>
#include <string>
#include <vector>

#include "modules/taglink/TagLinkDialogBase.h"

class QComboBox;

namespace taglink {

class CDiaTagrelayLogin : public TagLinkDialog {
 public:
  static constexpr int kTemplateId = 401;
  enum : int { kUser = 894, kPassword = 895 };
  explicit CDiaTagrelayLogin(QWidget* parent = nullptr);

  const std::string& UserName() const { return user_; }
  const std::string& Password() const { return password_; }

 protected:
  void OnOK() override;

 private:
  std::string user_, password_;
};

class CDiaTagrelaySelectServer : public TagLinkDialog {
 public:
  static constexpr int kTemplateId = 108;
  enum : int { kServers = 1015 };
  CDiaTagrelaySelectServer(JVQSBInterface& engine, QWidget* parent = nullptr);

 protected:
  void OnOK() override;

 private:
  JVQSBInterface& engine_;
};

class CDiaTagrelayConfiguration : public TagLinkDialog {
 public:
  static constexpr int kTemplateId = 110;
  enum : int {
    kServer = 1012,
    kBrowse = 478,
    kLocal = 909,
    kUser = 1013,
    kPassword = 1014,
    kPlcProject = 1016,
    kPanelProject = 1017,
    kCertificate = 1018,
    kPlain = 1019,
    kPlainWarning = 1020,
  };
  CDiaTagrelayConfiguration(JVQSBInterface& engine, QWidget* parent = nullptr);

  // After OK: the fields into the engine (the connection follows).
  void StoreIntoEngine();
  // The computer's own name (at most 255 characters), "127.0.0.1" without.
  static std::string LocalComputerName();

 protected:
  void OnOK() override;
  void OnCancel() override;

 private:
  void OnLocalConnection();
  void OnBrowse();
  void ApplyEnableRule();
  // The warning stands beside a plain connection.
  void ShowPlainWarning();
  // Shows a server address in its short form and remembers what it stood
  // for.
  std::string Shown(const std::string& address);

  JVQSBInterface& engine_;
  QComboBox* serverBox_ = nullptr;
  QComboBox* userBox_ = nullptr;
  std::vector<std::string> recentUsers_, recentServers_;
  // A short form the dialog showed, and the stored address it came from:
  // a port the short form cannot give back is kept as it was.
  std::map<std::string, std::string> fullAddress_;
  bool local_ = false;
  std::string server_, user_, password_, plcProject_, panelProject_, certificate_;
  bool plain_ = false;
  // What Browse may change in the engine, put back by Cancel.
  std::string openedAddress_, openedDatabase_;
};

}  // namespace taglink
