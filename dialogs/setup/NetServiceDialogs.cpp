/*
 * Provides the dialogs that switch network services on or off and edit their settings. The
 * services list shows a checkable row per service; its edit action writes the checks to the
 * services, turns the type id into a dialog id and opens that dialog on the service. A service
 * dialog joins a control template to field and signal tables in a spec, which its base class uses
 * to move values between the controls and a copy of the service. Where a subclass overrides Init,
 * it runs the base Init first and then adds what the tables do not cover, such as combo contents
 * and entry lists. The default VNTP server belongs to the project instead, and waits in a member
 * until Store.
 */
#include "dialogs/setup/NetServiceDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "dialogs/setup/NetEntryList.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/IOProperty.h"
#include "model/core/ObjectTypeTable.h"
#include "platform/UserPrompt.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/setup/network/DSetupNetAccounts.h"
#include "terminal/setup/network/DSetupNetServices.h"
#include "terminal/setup/network/NetServiceKinds.h"
#include "ui/ComboBinding.h"
#include "ui/DialogRegistry.h"
#include "ui/IOSignalFieldGroup.h"
#include "ui/UpDownArrows.h"

namespace {

// ------------------------------------------------------------- templates

const ControlSpec kServicesControls[] = {
    {-1, ControlKind::Static, "Available network services", 7, 7, 85, 8},
    {CDiaSetupNetServices::kList, ControlKind::ListBox, nullptr, 7, 16, 197, 72, kStyleSorted},
    {CDiaSetupNetServices::kEdit, ControlKind::DefPushButton, "&Edit...", 211, 16, 50, 14},
    {1, ControlKind::PushButton, "E&xit", 211, 35, 50, 14},
};
const DialogTemplate kServicesTemplate{CDiaSetupNetServices::kTemplateId, "Setup Net Services", 268, 95,
                                       kServicesControls};

// Each row gives id, kind, text, position, size and, where needed, a style. Rows with id -1 are
// labels and group boxes that no code here looks up.
const ControlSpec kServiceControls[] = {
    {-1, ControlKind::Static, "&Port number:", 7, 9, 60, 8},
    {1114, ControlKind::Edit, nullptr, 70, 7, 50, 12, kStyleDigits},
    {1, ControlKind::DefPushButton, "OK", 14, 30, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 70, 30, 50, 14},
};
const DialogTemplate kServiceTemplate{CDiaSetupService::kTemplateId, "Setup Service", 134, 51, kServiceControls};

// The account combo starts without choices; CDiaSetupWWWServerService::Init fills it from the
// current accounts.
const ControlSpec kWWWControls[] = {
    {-1, ControlKind::Static, "&Port number:", 7, 9, 60, 8},
    {1361, ControlKind::Edit, nullptr, 72, 7, 50, 12, kStyleDigits},
    {-1, ControlKind::Static, "&Account name:", 7, 25, 60, 8},
    {1360, ControlKind::ComboDropList, nullptr, 72, 23, 100, 80},
    {1, ControlKind::DefPushButton, "OK", 35, 46, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 95, 46, 50, 14},
};
const DialogTemplate kWWWTemplate{CDiaSetupWWWServerService::kTemplateId, "Setup WWW server service", 180, 67,
                                  kWWWControls};

// Control ids are unique only within one template: 1355 is the login check box here but the mail
// server edit in kSMTPControls. A field table therefore has to be read against its own template.
const ControlSpec kFTPControls[] = {
    {-1, ControlKind::GroupBox, nullptr, 7, 3, 216, 44},
    {-1, ControlKind::Static, "&Control Port number:", 13, 15, 90, 8},
    {1363, ControlKind::Edit, nullptr, 110, 13, 50, 12, kStyleDigits},
    {-1, ControlKind::Static, "&Data Port number:", 13, 30, 90, 8},
    {1362, ControlKind::Edit, nullptr, 110, 28, 50, 12, kStyleDigits},
    {-1, ControlKind::GroupBox, "&Login", 7, 52, 216, 84},
    {1355, ControlKind::CheckBox, "&Request Login", 13, 64, 90, 10},
    {-1, ControlKind::Static, "&Pre Login Text:", 13, 81, 70, 8},
    {1364, ControlKind::Edit, nullptr, 90, 79, 126, 12},
    {-1, ControlKind::Static, "P&ost Login Text:", 13, 97, 70, 8},
    {1365, ControlKind::Edit, nullptr, 90, 95, 126, 12},
    {-1, ControlKind::Static, "Connection &Timeout (min):", 13, 115, 100, 8},
    {1367, ControlKind::Edit, nullptr, 120, 113, 40, 12, kStyleDigits},
    {1, ControlKind::DefPushButton, "OK", 55, 143, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 125, 143, 50, 14},
};
const DialogTemplate kFTPTemplate{CDiaSetupFTPServerService::kTemplateId, "Setup FTP server service", 230, 164,
                                  kFTPControls};

const ControlSpec kTermCtrlControls[] = {
    {-1, ControlKind::Static, "&Port number:", 7, 9, 60, 8},
    {1114, ControlKind::Edit, nullptr, 72, 7, 50, 12, kStyleDigits},
    {1072, ControlKind::CheckBox, "Request authentication", 7, 25, 120, 10},
    {1, ControlKind::DefPushButton, "OK", 30, 44, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 90, 44, 50, 14},
};
const DialogTemplate kTermCtrlTemplate{CDiaSetupTerminalControllerService::kTemplateId,
                                       "Setup Terminal Controller service", 170, 65, kTermCtrlControls};

// Control 1344 is only a frame that keeps a place. The constructor puts the arrow buttons there,
// directly right of the client count edit, which starts at 72 and is 40 wide, so ends at 112.
const ControlSpec kVNTPServerControls[] = {
    {1313, ControlKind::Static, "Server &port:", 7, 9, 60, 8},
    {1312, ControlKind::Edit, nullptr, 72, 7, 50, 12, kStyleDigits},
    {1323, ControlKind::CheckBox, "&Clock server", 150, 8, 90, 10},
    {1345, ControlKind::Static, "&Max Clients :", 7, 25, 60, 8},
    {1314, ControlKind::Edit, nullptr, 72, 23, 40, 12, kStyleDigits},
    {1344, ControlKind::Frame, nullptr, 112, 23, 10, 12},
    {1308, ControlKind::Static, "&Data register:", 7, 43, 60, 8},
    {1309, ControlKind::Edit, nullptr, 72, 41, 80, 12},
    {1310, ControlKind::PushButton, "I/O", 155, 40, 25, 14},
    {1311, ControlKind::Edit, nullptr, 183, 41, 70, 12, kStyleReadOnly},
    {1, ControlKind::DefPushButton, "OK", 70, 64, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 140, 64, 50, 14},
};
const DialogTemplate kVNTPServerTemplate{CDiaSetupVNTPServerService::kTemplateId, "Setup VNTP Server service", 260,
                                         85, kVNTPServerControls};

// The ids 1117, 1116 and 1118 have to match kUpdate, kAppend and kDelete in NetEntryList, which
// finds its buttons by them. Append, not Ok, is marked as the default button here.
const ControlSpec kSMTPControls[] = {
    {-1, ControlKind::GroupBox, nullptr, 7, 3, 286, 92},
    {1316, ControlKind::Static, "Server &port:", 13, 15, 80, 8},
    {1353, ControlKind::Edit, nullptr, 100, 13, 50, 12, kStyleDigits},
    {1368, ControlKind::Static, "Mail &Server:", 13, 31, 80, 8},
    {1355, ControlKind::Edit, nullptr, 100, 29, 186, 12},
    {1369, ControlKind::Static, "My &Domain Name:", 13, 47, 80, 8},
    {1357, ControlKind::Edit, nullptr, 100, 45, 186, 12},
    {1370, ControlKind::Static, "My &Email Address:", 13, 63, 80, 8},
    {1356, ControlKind::Edit, nullptr, 100, 61, 186, 12},
    {1371, ControlKind::Static, "Send via &Connection:", 13, 79, 80, 8},
    {1359, ControlKind::ComboDropList, nullptr, 100, 77, 80, 48},
    {-1, ControlKind::GroupBox, "Predefined Recipients", 7, 100, 286, 106},
    {-1, ControlKind::Static, "Email &Address:", 13, 114, 60, 8},
    {1365, ControlKind::Edit, nullptr, 75, 112, 150, 12},
    {1358, ControlKind::ListView, nullptr, 13, 130, 212, 70},
    {1117, ControlKind::PushButton, "&Update", 232, 130, 54, 14},
    {1116, ControlKind::DefPushButton, "&Append", 232, 148, 54, 14},
    {1118, ControlKind::PushButton, "&Delete", 232, 166, 54, 14},
    {1, ControlKind::PushButton, "Ok", 90, 213, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 160, 213, 50, 14},
};
const DialogTemplate kSMTPTemplate{CDiaSetupSMTPClientService::kTemplateId, "Setup SMTP Client service", 300, 234,
                                   kSMTPControls};

// The list 984, the edit 1125 and the combo 1126 have no row in kVNTPClientFields: NetEntryList
// handles the first two and defaultServer_ stands behind the third. The ids 1312 to 1315 belong to
// the control block here, while the server dialog uses 1312 to 1314 for its port and client count.
const ControlSpec kVNTPClientControls[] = {
    {1318, ControlKind::GroupBox, "General setup", 7, 3, 286, 100},
    {1316, ControlKind::Static, "VNTP Server port:", 13, 16, 80, 8},
    {1124, ControlKind::Edit, nullptr, 100, 14, 50, 12, kStyleDigits},
    {1317, ControlKind::Static, "Default VNTP Server:", 13, 32, 80, 8},
    {1126, ControlKind::ComboDropList, nullptr, 100, 30, 50, 80},
    {1324, ControlKind::CheckBox, "&Synchronize clock with server:", 13, 48, 125, 10},
    {1127, ControlKind::ComboDropDown, nullptr, 140, 46, 40, 80},
    {1308, ControlKind::Static, "&Data register:", 13, 66, 60, 8},
    {1309, ControlKind::Edit, nullptr, 80, 64, 90, 12},
    {1310, ControlKind::PushButton, "I/O", 173, 63, 25, 14},
    {1311, ControlKind::Edit, nullptr, 201, 64, 85, 12, kStyleReadOnly},
    {1312, ControlKind::Static, "&Control block:", 13, 84, 60, 8},
    {1313, ControlKind::Edit, nullptr, 80, 82, 90, 12},
    {1314, ControlKind::PushButton, "I/O", 173, 81, 25, 14},
    {1315, ControlKind::Edit, nullptr, 201, 82, 85, 12, kStyleReadOnly},
    {1319, ControlKind::GroupBox, "VNTP Server connections", 7, 108, 286, 88},
    {1320, ControlKind::Static, "VNTP Server Address", 13, 122, 80, 8},
    {1125, ControlKind::Edit, nullptr, 100, 120, 120, 12},
    {984, ControlKind::ListView, nullptr, 13, 137, 207, 53},
    {1117, ControlKind::PushButton, "&Update", 230, 120, 54, 14},
    {1116, ControlKind::PushButton, "&Append", 230, 138, 54, 14},
    {1118, ControlKind::PushButton, "&Delete", 230, 156, 54, 14},
    {1, ControlKind::DefPushButton, "Ok", 90, 202, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 160, 202, 50, 14},
};
const DialogTemplate kVNTPClientTemplate{CDiaSetupVNTPClientService::kTemplateId, "Setup VNTP Client service", 300,
                                         223, kVNTPClientControls};

// ---------------------------------------------------------------- tables

// The dialogs of the service kinds that have one of their own.
struct ServiceDialogRow {
  int typeId;
  int dialogId;
};
// A service type without a row gets the generic port dialog, so a new type needs a row only if it
// has a dialog of its own.
constexpr ServiceDialogRow kServiceDialogs[] = {
    {netservice::kVNTPServer, CDiaSetupVNTPServerService::kTemplateId},
    {netservice::kVNTPClient, CDiaSetupVNTPClientService::kTemplateId},
    {netservice::kTerminalController, CDiaSetupTerminalControllerService::kTemplateId},
    {netservice::kTransparentMode, 533},
    {netservice::kFTPServer, CDiaSetupFTPServerService::kTemplateId},
    {netservice::kSMTPClient, CDiaSetupSMTPClientService::kTemplateId},
    {netservice::kWWWServer, CDiaSetupWWWServerService::kTemplateId},
};

// A row names the property, its kind, the form in which the dialog holds the value, and the
// control. Further values are optional: the label's id, a text length limit, and the smallest and
// largest number.
constexpr ServiceFieldRow kServiceFields[] = {{"NetServicePort", kFieldUnsigned, kDataUnsigned, 1114}};
constexpr ServiceFieldRow kWWWFields[] = {{"NetServicePort", kFieldUnsigned, kDataInt, 1361},
                                          {"UserName", kFieldString, kDataText, CDiaSetupWWWServerService::kAccount}};
constexpr ServiceFieldRow kFTPFields[] = {
    {"NetServicePort", kFieldUnsigned, kDataInt, 1363}, {"DataPort", kFieldUnsigned, kDataInt, 1362},
    {"PreLoginText", kFieldString, kDataText, 1364},    {"PostLoginText", kFieldString, kDataText, 1365},
    {"RequestLogin", kFieldBool, kDataInt, 1355},       {"ConnectionTimeOut", kFieldSigned, kDataInt, 1367}};
constexpr ServiceFieldRow kTermCtrlFields[] = {{"NetServicePort", kFieldUnsigned, kDataUnsigned, 1114},
                                               {"RequestAuthentication", kFieldBool, kDataInt, 1072}};
// The 0 in the client count row fills the place of the text limit, so that 1 and kMaxClientsLimit
// land in the places of the range. A count of 0 is outside that range, which is why PreInitDialog
// replaces it.
constexpr ServiceFieldRow kVNTPServerFields[] = {
    {"NetServicePort", kFieldUnsigned, kDataInt, 1312, 1313},
    {"ClockSync", kFieldBool, kDataInt, CDiaSetupVNTPServerService::kClockServer},
    {"NetServiceMaxClients", kFieldUnsigned, kDataInt, CDiaSetupVNTPServerService::kMaxClients, 1345, 0, 1,
     CDiaSetupVNTPServerService::kMaxClientsLimit}};
// The ids follow the order label, edit, I/O button, read-only edit, as they stand in the template.
constexpr ServiceSignalRow kVNTPServerSignals[] = {{"DataRegIO", 1308, 1309, 1310, 1311}};
// Shared by the three mail texts in the table below and by the recipient edit, which has no row
// and gets the limit in Init.
constexpr int kMailTextLimit = 60;
constexpr ServiceFieldRow kSMTPFields[] = {
    {"NetServicePort", kFieldUnsigned, kDataInt, 1353, 1316},
    {"MailServer", kFieldString, kDataText, 1355, 1368, kMailTextLimit},
    {"MyDomainName", kFieldString, kDataText, 1357, 1369, kMailTextLimit},
    {"MyEmailAddress", kFieldString, kDataText, 1356, 1370, kMailTextLimit},
    {"Connection", kFieldAnyText, kDataText, CDiaSetupSMTPClientService::kConnection, 1371}};
// ClockServer is an unsigned property that the dialog holds as text. Its control is a combo with
// an edit line, so a number can be typed that is not among the listed servers.
constexpr ServiceFieldRow kVNTPClientFields[] = {
    {"NetServicePort", kFieldUnsigned, kDataInt, 1124, 1316},
    {"ClockSync", kFieldBool, kDataInt, CDiaSetupVNTPClientService::kClockSync},
    {"ClockServer", kFieldUnsigned, kDataText, CDiaSetupVNTPClientService::kClockServer}};
constexpr ServiceSignalRow kVNTPClientSignals[] = {{"DataRegIO", 1308, 1309, 1310, 1311},
                                                   {"CtrlRegIO", 1312, 1313, 1314, 1315}};

// A spec refers to the template and tables above and is handed to the base by the dialog's
// constructor. Dialogs without I/O signals leave out the third part.
const ServiceDialogSpec kServiceSpec{kServiceTemplate, kServiceFields};
const ServiceDialogSpec kWWWSpec{kWWWTemplate, kWWWFields};
const ServiceDialogSpec kFTPSpec{kFTPTemplate, kFTPFields};
const ServiceDialogSpec kTermCtrlSpec{kTermCtrlTemplate, kTermCtrlFields};
const ServiceDialogSpec kVNTPServerSpec{kVNTPServerTemplate, kVNTPServerFields, kVNTPServerSignals};
const ServiceDialogSpec kSMTPSpec{kSMTPTemplate, kSMTPFields};
const ServiceDialogSpec kVNTPClientSpec{kVNTPClientTemplate, kVNTPClientFields, kVNTPClientSignals};

// NetEntryList stores a reference to its texts and not a copy, so these have to be objects that
// last as long as the program.
const NetEntryListTexts kRecipientTexts{"Email Addresses", 190, "Maximum number of predefined  addresses are 16.",
                                        "Selected address will be deleted. Proceed?"};
const NetEntryListTexts kServerTexts{"VNTP Server", 112, "Maximum number of VNTP server connections are 16.",
                                     "Selected VNTP server connection will be deleted. Proceed?"};

// The list is sorted, so a row's position does not tell which service it shows. The type id kept
// under this role links a row to its service.
constexpr int kTypeRole = Qt::UserRole;

}  // namespace

// The table is asked first, because its types count as service types too and would otherwise get
// the generic dialog. The FTP server type gives 525, a service type without a row gives 443, and
// any other id gives 0, which OnEdit takes as nothing to open.
int NetServiceDialogFor(int typeId) {
  for (const ServiceDialogRow& row : kServiceDialogs)
    if (row.typeId == typeId) return row.dialogId;
  return netservice::IsServiceType(typeId) ? CDiaSetupService::kTemplateId : 0;
}

// ------------------------------------------------------- services list

CDiaSetupNetServices::CDiaSetupNetServices(QWidget* parent) : CDiaGeneral(&kServicesTemplate, parent) {
  // The other methods use list_ without a null check, so the template must keep a list box with
  // the id kList.
  list_ = FindControlAs<QListWidget>(*this, kList);
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] { UpdateEditButton(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnEdit(); });
  if (auto* b = FindControlAs<QAbstractButton>(*this, kEdit)) connect(b, &QAbstractButton::clicked, this, [this] { OnEdit(); });
}

void CDiaSetupNetServices::Init() {
  if (DSetupNetServices* services = GetCurrentNetServices()) {
    services->ForEachItem([this](DSetupNetService& service) {
      std::string name;
      // The type table's name comes first; the service's own display name is used only when the
      // table has none for this type.
      if (!TypeTableGetDisplayName(service.GetTypeId(), name)) name = service.GetDisplayName();
      // Giving the list as parent inserts the item and hands its ownership to the list.
      auto* item = new QListWidgetItem(FromAnsi(name), list_);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(service.IsEnabled() ? Qt::Checked : Qt::Unchecked);
      item->setData(kTypeRole, service.GetTypeId());
    });
  }
  // The selection signal comes only with a change, so the button's first state has to be set here.
  UpdateEditButton();
}

void CDiaSetupNetServices::UpdateEditButton() {
  if (QWidget* edit = Control(kEdit)) edit->setEnabled(!list_->selectedItems().isEmpty());
}

bool CDiaSetupNetServices::ApplyChanges() {
  if (DSetupNetServices* services = GetCurrentNetServices()) {
    for (int row = 0; row < list_->count(); ++row) {
      QListWidgetItem* item = list_->item(row);
      DSetupNetService* service = services->FindServiceByType(item->data(kTypeRole).toInt());
      const bool checked = item->checkState() == Qt::Checked;
      // Services whose check equals their present state are left alone, so that only real changes
      // mark a service as modified. A row whose type finds no service is passed over.
      if (!service || service->IsEnabled() == checked) continue;
      service->SetModified(true);
      service->SetEnabled(checked);
    }
  }
  return CDiaGeneral::ApplyChanges();
}

void CDiaSetupNetServices::OnEdit() {
  // The check marks go into the services before a service dialog opens. That dialog edits a copy,
  // and the copy has to start from the on/off state the user sees in the list.
  ApplyChanges();
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  DSetupNetServices* services = GetCurrentNetServices();
  if (selected.isEmpty() || !services) return;
  const int typeId = selected.first()->data(kTypeRole).toInt();
  const int dialogId = NetServiceDialogFor(typeId);
  DSetupNetService* service = services->FindServiceByType(typeId);
  if (!dialogId || !service) return;
  DialogRequest request;
  request.parent = this;
  request.object = static_cast<DBase*>(service);
  RunDialog(dialogId, request);
}

// ------------------------------------------------------- service dialogs

CDiaSetupService::CDiaSetupService(DSetupNetService& service, QWidget* parent)
    : CDiaSetupService(kServiceSpec, service, parent) {}

// Editing::Copy makes the base work on a copy, which Copy() returns. The service itself is not
// what the controls and entry lists change while the dialog is open.
CDiaSetupService::CDiaSetupService(const ServiceDialogSpec& spec, DSetupNetService& service, QWidget* parent)
    : CDiaFieldRows(spec, service, Editing::Copy, parent) {}

// The downcast holds because the constructor hands the base a DSetupNetService. Subclasses cast
// once more to their own service class, which relies on the copy having the same class as the
// service their constructor takes.
DSetupNetService& CDiaSetupService::Copy() const { return static_cast<DSetupNetService&>(Edited()); }

bool CDiaSetupService::ValidateCopy(Property** failing) {
  DSetupNetService& copy = Copy();
  const bool enabled = copy.IsEnabled();
  // The flag is raised only for the length of the check, so that wrong settings of a switched-off
  // service are found now and not when it is switched on. The old value is put back whether the
  // check passes or fails, as otherwise storing the copy could switch the service on.
  copy.SetEnabled(true);
  const bool ok = CDiaFieldRows::ValidateCopy(failing);
  copy.SetEnabled(enabled);
  return ok;
}

// ------------------------------------------------------------ web server

CDiaSetupWWWServerService::CDiaSetupWWWServerService(DSetupNetServiceWWWServer& service, QWidget* parent)
    : CDiaSetupService(kWWWSpec, service, parent) {}

void CDiaSetupWWWServerService::Init() {
  CDiaSetupService::Init();
  auto* combo = FindControlAs<QComboBox>(*this, kAccount);
  if (!combo) return;
  combo->clear();
  // The blank first row lets the user choose no account.
  combo->addItem(QString());
  if (DSetupNetAccounts* accounts = GetCurrentNetAccounts())
    accounts->ForEachItem([combo](DSetupNetAccount& a) { combo->addItem(FromAnsi(a.Username().Get())); });
  // This has to follow the filling, since clear() drops any earlier choice. A stored name that
  // matches no account gives -1, which leaves the combo without a selection.
  combo->setCurrentIndex(combo->findText(FromAnsi(TextOf(kAccount))));
}

CDiaSetupFTPServerService::CDiaSetupFTPServerService(DSetupNetServiceFTPServer& service, QWidget* parent)
    : CDiaSetupService(kFTPSpec, service, parent) {}

CDiaSetupTerminalControllerService::CDiaSetupTerminalControllerService(DSetupNetServiceTermCtrl& service,
                                                                       QWidget* parent)
    : CDiaSetupService(kTermCtrlSpec, service, parent) {}

// -------------------------------------------------- data-exchange server

CDiaSetupVNTPServerService::CDiaSetupVNTPServerService(DSetupNetServiceVNTPServer& service, QWidget* parent)
    : CDiaSetupService(kVNTPServerSpec, service, parent) {
  // The up-down: two arrow buttons in the template's place.
  if (QWidget* place = Control(kUpDown)) AddUpDownArrows(*place, [this](int delta) { Step(delta); });
}

// IntOf returns a reference, so the assignment changes the value the dialog holds for the field. A
// maximum of 0 becomes 8 before Init runs; any other value stays.
void CDiaSetupVNTPServerService::PreInitDialog() {
  CDiaSetupService::PreInitDialog();
  int32_t& maximum = IntOf(kMaxClients);
  if (maximum == 0) maximum = 8;
}

void CDiaSetupVNTPServerService::Init() {
  CDiaSetupService::Init();
  // The clock check box is usable only when rules for the current services exist and support this
  // copy's clock setting. Without rules it is disabled.
  const DSetupNetServicesCodecRules* rules = CurrentNetServicesRules();
  if (QWidget* clock = Control(kClockServer))
    clock->setEnabled(rules && rules->SupportsClockSync(static_cast<DSetupNetServiceVNTPServer&>(Copy()).ClockSync()));
}

// Works on the text in the edit, including what the user has typed but not yet stored. At 20 a
// step up gives 21 and wraps to 1; at 1 a step down gives 0 and wraps to 20. Text that is no
// number counts as 0, so a step up gives 1 and a step down 20.
void CDiaSetupVNTPServerService::Step(int delta) {
  auto* edit = FindControlAs<QLineEdit>(*this, kMaxClients);
  if (!edit) return;
  int value = edit->text().trimmed().toInt() + delta;
  if (value <= 0) value = kMaxClientsLimit;
  if (value > kMaxClientsLimit) value = 1;
  edit->setText(QString::number(value));
  // The fields are stored in the copy only if reading the controls succeeds; otherwise the edit
  // shows the new number and the copy keeps its old values.
  if (DoDataExchange(true)) StoreAllFields();
}

// ------------------------------------------------------------ mail client

CDiaSetupSMTPClientService::CDiaSetupSMTPClientService(DSetupNetServiceSMTPClient& service, QWidget* parent)
    : CDiaSetupService(kSMTPSpec, service, parent) {
  // The base constructor has already run, so Copy() can be used here. The list works directly on
  // the copy's addresses, so its buttons change the copy and not the service. The dialog owns the
  // list object as its QObject parent, so no destructor has to delete it.
  entries_ = new NetEntryList(*this, kAddressList, kAddressEdit,
                              static_cast<DSetupNetServiceSMTPClient&>(Copy()).Addresses(), kRecipientTexts);
}

void CDiaSetupSMTPClientService::Init() {
  CDiaSetupService::Init();
  if (auto* e = FindControlAs<QLineEdit>(*this, kAddressEdit)) e->setMaxLength(kMailTextLimit);
  if (auto* combo = FindControlAs<QComboBox>(*this, kConnection))
    BindComboToProperty(static_cast<DSetupNetServiceSMTPClient&>(Copy()).Connection(), *combo);
  // The constructor only finds and connects the controls; the columns and rows appear with this
  // call.
  entries_->Init();
}

// ---------------------------------------------------- data-exchange client

CDiaSetupVNTPClientService::CDiaSetupVNTPClientService(DSetupNetServiceVNTPClient& service, QWidget* parent)
    : CDiaSetupService(kVNTPClientSpec, service, parent) {
  skipDisabledFailures_ = true;
  // The default server is a setting of the project and not of the service, so it is in neither the
  // copy nor the field table. Without a project it stays 0, shown as "None".
  if (DProject* project = GetCurrentProject()) defaultServer_ = static_cast<int>(project->DefaultVNTPStation().Get());
  entries_ = new NetEntryList(*this, kServerList, kServerEdit,
                              static_cast<DSetupNetServiceVNTPClient&>(Copy()).Servers(), kServerTexts);
  // The callback has to be in place before Init, because the first filling of the list already
  // calls it and so fills both combos.
  entries_->onFilled = [this](const std::vector<int>& numbers) { FillServerCombos(numbers); };
  // The default server whose entry is deleted is no default any more: it
  // would name an empty entry.
  entries_->onDeleted = [this](int number) {
    if (number == defaultServer_) defaultServer_ = 0;
  };
  // Qt sends activated only for a choice made by the user. The index changes in FillServerCombos
  // therefore do not overwrite defaultServer_.
  if (auto* combo = FindControlAs<QComboBox>(*this, kDefaultServer))
    connect(combo, &QComboBox::activated, this, [this, combo](int index) {
      defaultServer_ = combo->itemData(index).toInt();
    });
  // This follows clicks only; Init sets the combo's first state from the check box.
  if (auto* check = FindControlAs<QAbstractButton>(*this, kClockSync))
    connect(check, &QAbstractButton::clicked, this, [this, check] { Control(kClockServer)->setEnabled(check->isChecked()); });
}

// Runs after every refill of the entry list, so that both combos offer just the entries that
// exist. With entries 1 and 3 the default combo shows None, 1, 3 and the clock combo 1, 3.
void CDiaSetupVNTPClientService::FillServerCombos(const std::vector<int>& numbers) {
  auto* defaults = FindControlAs<QComboBox>(*this, kDefaultServer);
  auto* clock = FindControlAs<QComboBox>(*this, kClockServer);
  if (!defaults || !clock) return;
  // Clearing an editable combo also empties its edit line, and the first item added becomes
  // current. The text is saved here and put back after the filling, so a refill does not lose the
  // user's choice.
  const QString clockText = clock->currentText();
  defaults->clear();
  clock->clear();
  defaults->addItem(QStringLiteral("None"), 0);
  for (int n : numbers) {
    defaults->addItem(QString::number(n), n);
    clock->addItem(QString::number(n));
  }
  clock->setEditText(clockText);
  defaults->setCurrentIndex(0);
  // The search goes by the number stored with the item and not by position: with entries 1 and 3,
  // server 3 is found at index 2. If the number is not listed, as after its entry was deleted, the
  // combo stays on None.
  const int found = defaults->findData(defaultServer_);
  if (found >= 0) defaults->setCurrentIndex(found);
}

void CDiaSetupVNTPClientService::Init() {
  CDiaSetupService::Init();
  // The base Init comes before this, as the filling reads the clock combo's text and keeps it.
  entries_->Init();
  auto* check = FindControlAs<QAbstractButton>(*this, kClockSync);
  auto* clock = FindControlAs<QComboBox>(*this, kClockServer);
  if (check && clock) clock->setEnabled(check->isChecked());
  // If the clock combo is still blank after the filling, its text is taken straight from the
  // copy's property.
  if (clock && clock->currentText().isEmpty())
    clock->setEditText(FromAnsi(static_cast<DSetupNetServiceVNTPClient&>(Copy()).ClockServer().ToString()));
}

// The base stores the service's own values, and the default server then goes to the project. Until
// this point a choice in the combo or a deleted entry has changed only defaultServer_.
void CDiaSetupVNTPClientService::Store() {
  CDiaSetupService::Store();
  if (DProject* project = GetCurrentProject()) project->DefaultVNTPStation().Set(static_cast<uint32_t>(defaultServer_));
}
