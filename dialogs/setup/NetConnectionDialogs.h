#pragma once
// The dialogs of the terminal's two TCP/IP connections: the connection over
// a network card (439) and over a serial line (437), and the four dialogs
// the serial one opens on its working copy: TCP/IP settings (440), modem
// (441), logon script (442) and advanced PPP settings (500).
//
// The connection dialogs work on a copy of the project's connection of
// their number and copy it back only on OK, after making sure the project
// has both connections. Each sub-dialog writes into the copy it is given
// only on its own OK, so its Cancel leaves the copy as it was.
//
// Passwords are shown in password edits only; a password that cannot be
// read (another user's file) opens empty and is kept unless one is typed.

#include <memory>
#include <span>

#include "ui/CDiaGeneral.h"

class DSetupNetConn;
class IOSignalFieldGroup;
class IPAddressProperty;

// The project's connection of the number, or null.
DSetupNetConn* FindProjectConnection(int number);

// One address edit of the address dialogs, in the order of the check.
struct ConnectionAddressRow {
  IPAddressProperty& (DSetupNetConn::*property)();
  int control;
  bool manualOnly;  // enabled for "Manual" only (else also for "RARP")
  bool filtered;    // takes digits and "." only, at most 15 characters
};

// The shape of 439 and 440: the host configuration combo and the five
// addresses, enabled by the configuration, each checked on OK.
class CDiaConnectionAddresses : public CDiaGeneral {
 public:
  static constexpr int kAddressLimit = 15;

  void Init() override;
  bool Validate() override;
  // The enable rule of the host configuration.
  void EnableRule();

  DSetupNetConn& Work() const { return *work_; }

 protected:
  CDiaConnectionAddresses(const DialogTemplate& tmpl, std::span<const ConnectionAddressRow> rows, int configCombo,
                          const DSetupNetConn* source, QWidget* parent);
  ~CDiaConnectionAddresses() override;
  virtual void StoreIntoWork();

  std::unique_ptr<DSetupNetConn> work_;

 private:
  std::span<const ConnectionAddressRow> rows_;
  int configCombo_;
};

class CDiaTCPIPNetworkConnection : public CDiaConnectionAddresses {
 public:
  static constexpr int kTemplateId = 439;
  enum : int { kName = 1092, kConfiguration = 1093 };
  CDiaTCPIPNetworkConnection(int connection, QWidget* parent = nullptr);
  void Init() override;
  void Store() override;

 protected:
  void StoreIntoWork() override;
};

class CDiaTCPIPSettings : public CDiaConnectionAddresses {
 public:
  static constexpr int kTemplateId = 440;
  enum : int { kConfiguration = 1106 };
  CDiaTCPIPSettings(DSetupNetConn& connection, QWidget* parent = nullptr);
  void Store() override;

 private:
  DSetupNetConn& target_;
};

class CDiaSerialTCPIPConnection : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 437;
  enum : int {
    kName = 1073,
    kProtocol = 1074,
    kClient = 1086,
    kServer = 1087,
    kBoth = 1089,
    kLogonGroup = 1305,
    kUserLabel = 1088,
    kUserName = 1082,
    kPasswordLabel = 311,
    kPassword = 1068,
    kUseScript = 1079,
    kEditScript = 1080,
    kConnectAtBoot = 1081,
    kVerificationGroup = 1107,
    kNone = 1103,
    kPAP = 1104,
    kCHAP = 1105,
    kAdvanced = 1307,
    kModem = 1083,
    kTCPIP = 1077
  };

  CDiaSerialTCPIPConnection(int connection, QWidget* parent = nullptr);
  ~CDiaSerialTCPIPConnection() override;

  void Init() override;
  bool Validate() override;
  void Store() override;

  void EnableRule();
  void OnRole(int role);
  // "&TCP/IP...", "&Modem...", "Edit &script..." and "A&dvanced...".
  void OnSubDialog(int dialogId);

  DSetupNetConn& Work() const { return *work_; }

 private:
  void Load();
  void StoreIntoWork();
  bool Checked(int id) const;

  std::unique_ptr<DSetupNetConn> work_;
  std::unique_ptr<IOSignalFieldGroup> connectGroup_;
  std::unique_ptr<IOSignalFieldGroup> connectedGroup_;
  bool attached_ = false;
};

class CDiaModemSetup : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 441;
  enum : int { kEnable = 1109, kIdle = 1110, kPhone = 1111, kSetupString = 909 };
  CDiaModemSetup(DSetupNetConn& connection, QWidget* parent = nullptr);
  bool DoDataExchange(bool save) override;
  void PreInitDialog() override;
  void Init() override;
  void Store() override;
  void EnableRule();

 private:
  DSetupNetConn& connection_;
  int32_t enabled_ = 0;
  uint32_t idle_ = 0;
  std::string phone_;
  std::string setup_;
};

class CDiaLogonScript : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 442;
  enum : int { kScript = 1112 };
  static constexpr int kLineBuffer = 256;
  CDiaLogonScript(DSetupNetConn& connection, QWidget* parent = nullptr);
  void Init() override;
  bool Validate() override;
  void Store() override;

 private:
  void StoreLines(DSetupNetConn& into) const;
  DSetupNetConn& connection_;
};

class CDiaAdvancedPPPSettings : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 500;
  enum : int {
    kVJ = 1095,
    kRequestRemote = 1096,
    kRemoteLabel = 1108,
    kRemote = 1092,
    kRemoteAsGateway = 1084,
    kRequestLocal = 1097,
    kLocalLabel = 1109,
    kLocal = 1093
  };
  CDiaAdvancedPPPSettings(DSetupNetConn& connection, QWidget* parent = nullptr);
  ~CDiaAdvancedPPPSettings() override;
  void Init() override;
  bool Validate() override;
  void Store() override;
  void EnableRule();

 private:
  void StoreIntoCopy();
  DSetupNetConn& connection_;
  std::unique_ptr<DSetupNetConn> copy_;
};
