#pragma once
// The network services' dialogs: the list of services with their on/off
// checks (436), the entry into each service's own dialog by its type id,
// and the service dialogs themselves.
//
// Every service dialog is one shape: a private copy of the service, a table
// of fields bound to the copy's properties (and the signal rows of the
// data-exchange services), the common validation (the fields, the signals,
// then the copy's own check with the service counted as switched on for the
// moment), store back into the service and mark it modified. Each dialog is
// its template and tables plus what it adds: the web server's account list,
// the data-exchange server's up-down, the entry lists of the mail and
// data-exchange clients.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "dialogs/setup/FieldRowDialog.h"

class DSetupNetService;
class DSetupNetServiceFTPServer;
class DSetupNetServiceSMTPClient;
class DSetupNetServiceTermCtrl;
class DSetupNetServiceVNTPClient;
class DSetupNetServiceVNTPServer;
class DSetupNetServiceWWWServer;
class IOSignalFieldGroup;
class NetEntryList;
class QComboBox;
class QListWidget;
class QToolButton;

// The dialog that edits a service of the type id: the table's dialog, the
// generic one for the other ids from 110 to 120, 0 for any other id.
int NetServiceDialogFor(int typeId);

class CDiaSetupNetServices : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 436;
  enum : int { kList = 984, kEdit = 1072 };

  explicit CDiaSetupNetServices(QWidget* parent = nullptr);

  void Init() override;
  // The services take the check marks, then the base's apply step.
  bool ApplyChanges() override;
  // "&Edit..." and a double click: the apply step, then the selected
  // service's dialog through the registry.
  void OnEdit();

  QListWidget& List() const { return *list_; }

 private:
  void UpdateEditButton();
  QListWidget* list_;
};

// The rows of a service dialog.
using ServiceFieldRow = SetupFieldRow;
using ServiceSignalRow = SetupSignalFieldRow;
using ServiceDialogSpec = FieldRowDialogSpec;

// The generic service dialog (443, the port only) and the base of the others.
class CDiaSetupService : public CDiaFieldRows {
 public:
  static constexpr int kTemplateId = 443;

  explicit CDiaSetupService(DSetupNetService& service, QWidget* parent = nullptr);

  DSetupNetService& Copy() const;

 protected:
  CDiaSetupService(const ServiceDialogSpec& spec, DSetupNetService& service, QWidget* parent);
  // A service that is switched off is checked as it would be switched on.
  bool ValidateCopy(Property** failing) override;
};

class CDiaSetupWWWServerService : public CDiaSetupService {
 public:
  static constexpr int kTemplateId = 523;
  enum : int { kAccount = 1360 };
  explicit CDiaSetupWWWServerService(DSetupNetServiceWWWServer& service, QWidget* parent = nullptr);
  void Init() override;
};

class CDiaSetupFTPServerService : public CDiaSetupService {
 public:
  static constexpr int kTemplateId = 525;
  explicit CDiaSetupFTPServerService(DSetupNetServiceFTPServer& service, QWidget* parent = nullptr);
};

class CDiaSetupTerminalControllerService : public CDiaSetupService {
 public:
  static constexpr int kTemplateId = 462;
  explicit CDiaSetupTerminalControllerService(DSetupNetServiceTermCtrl& service, QWidget* parent = nullptr);
};

class CDiaSetupVNTPServerService : public CDiaSetupService {
 public:
  static constexpr int kTemplateId = 501;
  enum : int { kClockServer = 1323, kMaxClients = 1314, kUpDown = 1344 };
  static constexpr int kMaxClientsLimit = 20;

  explicit CDiaSetupVNTPServerService(DSetupNetServiceVNTPServer& service, QWidget* parent = nullptr);
  void PreInitDialog() override;
  void Init() override;
  // The up-down: the edit's number plus the step, wrapping from 20 to 1
  // and from 1 to 20; the fields go into the copy at once.
  void Step(int delta);
};

class CDiaSetupSMTPClientService : public CDiaSetupService {
 public:
  static constexpr int kTemplateId = 521;
  enum : int { kConnection = 1359, kAddressList = 1358, kAddressEdit = 1365 };

  explicit CDiaSetupSMTPClientService(DSetupNetServiceSMTPClient& service, QWidget* parent = nullptr);
  void Init() override;
  NetEntryList& Entries() const { return *entries_; }

 private:
  NetEntryList* entries_;
};

class CDiaSetupVNTPClientService : public CDiaSetupService {
 public:
  static constexpr int kTemplateId = 445;
  enum : int {
    kDefaultServer = 1126,
    kClockSync = 1324,
    kClockServer = 1127,
    kServerList = 984,
    kServerEdit = 1125
  };

  explicit CDiaSetupVNTPClientService(DSetupNetServiceVNTPClient& service, QWidget* parent = nullptr);
  void Init() override;
  void Store() override;
  NetEntryList& Entries() const { return *entries_; }
  int DefaultServer() const { return defaultServer_; }

 private:
  void FillServerCombos(const std::vector<int>& numbers);
  NetEntryList* entries_;
  int defaultServer_ = 0;
};
