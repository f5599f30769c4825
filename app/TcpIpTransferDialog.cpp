/*
 * Asks for the address, ports and login of a TCP/IP transfer in a modal dialog. The values travel
 * from the project into members, from there into the controls, and on OK back the same way. The
 * members are a working copy, so Cancel leaves the project as it was. Entry is through DoModal,
 * because the constructor only builds the controls and Start fills them.
 */
#include "app/TcpIpTransferDialog.h"
#include "ui/DialogRegistry.h"

#include <QAbstractButton>

#include "model/contents/ProjectAccess.h"
#include "model/core/DProject.h"
#include "platform/UserPrompt.h"
#include "terminal/setup/network/DSetupNetAccounts.h"
#include "terminal/setup/network/DSetupNetService.h"
#include "terminal/setup/network/DSetupNetServices.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"

namespace {

// The positive ids tie this table to the data exchange and to the focus order in Start, and 1 and
// 2 to the button handlers; a changed id must be changed there too. The entries with -1 are labels
// and a frame that no code here looks up.
const ControlSpec kControls[] = {
    {-1, ControlKind::Static, "Host address:", 7, 10, 46, 8},
    {1066, ControlKind::Edit, nullptr, 85, 8, 106, 13, kStyleNone, 30},
    {-1, ControlKind::Static, "Terminal control port:", 7, 25, 78, 8},
    {1071, ControlKind::Edit, nullptr, 85, 23, 44, 12, kStyleDigits},
    {-1, ControlKind::Static, "Transfer port:", 7, 40, 53, 8},
    {1069, ControlKind::Edit, nullptr, 85, 38, 44, 12, kStyleDigits},
    {-1, ControlKind::GroupBox, "Login information", 7, 56, 166, 56},
    {-1, ControlKind::Static, "User ID:", 13, 71, 37, 8},
    {1067, ControlKind::Edit, nullptr, 56, 67, 105, 13, kStyleNone, 30},
    {-1, ControlKind::Static, "Password:", 13, 86, 37, 8},
    {1068, ControlKind::Edit, nullptr, 56, 83, 105, 13, kStylePassword, 30},
    {1070, ControlKind::CheckBox, "Save password in project", 56, 98, 95, 10},
    {1, ControlKind::DefPushButton, "OK", 63, 119, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 123, 119, 50, 14},
};
const DialogTemplate kTemplate{433, "TCP/IP Transfer", 212, 141, kControls};

// The "Application transfer server" and "Terminal Controller" services.
constexpr int kTransferServerType = 110;
constexpr int kTerminalControllerType = 114;
// Account right 1: "Access terminal controller".
constexpr int kTerminalControllerRight = 1;

// Any missing link, from the project's access object to the service, gives 0. Start takes that for
// a port still to be filled in.
uint32_t ServicePort(DProject* project, int typeId) {
  ProjectAccess* access = ProjectAccess::Find(project);
  DSetupNetServices* services = access ? access->GetNetServices() : nullptr;
  DSetupNetService* service = services ? services->FindServiceByType(typeId) : nullptr;
  return service ? service->NetServicePort().Get() : 0;
}

DSetupNetAccounts* Accounts(DProject* project) {
  ProjectAccess* access = ProjectAccess::Find(project);
  return access ? access->GetNetAccounts() : nullptr;
}

}  // namespace

CDiaTCPIPTransfer::CDiaTCPIPTransfer(DProject* project, const std::string& title, std::string& password,
                                     bool checkAccount, QWidget* parent)
    : QDialog(parent), project_(project), title_(title), password_(password), checkAccount_(checkAccount) {
  BuildDialogControls(*this, kTemplate);
  // OK is not wired straight to accept: OnOK may refuse and keep the dialog open.
  if (auto* ok = FindControlAs<QAbstractButton>(*this, 1)) connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
  if (auto* cancel = FindControlAs<QAbstractButton>(*this, 2))
    connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
}

// Loads the members before the exchange copies them into the controls, and sets the focus last.
// Without a project the members go into the controls as they stand.
void CDiaTCPIPTransfer::Start() {
  setWindowTitle(FromAnsi(title_));
  if (project_) {
    host_ = project_->TCPIPAdress().Get();
    transferPort_ = project_->TCPIPTransferPort().Get();
    // A stored 0 means that no port was set, and the port of the project's own service is offered
    // instead. If the user confirms it, OnOK stores it in the project, so later changes to the
    // service no longer show here.
    if (transferPort_ == 0) transferPort_ = ServicePort(project_, kTransferServerType);
    controlPort_ = project_->TCPIPQOVCtrlPort().Get();
    if (controlPort_ == 0) controlPort_ = ServicePort(project_, kTerminalControllerType);
    user_ = project_->Uid().Get();
    typedPassword_ = project_->Pwd().Get();
    // The box starts ticked only if the project already holds a password.
    savePassword_ = typedPassword_.empty() ? 0 : 1;
  }
  DoDataExchange(false);
  // The first field still to be filled takes the focus.
  const struct {
    int id;
    // Follows the dialog from top to bottom. With host and control port known but transfer port 0,
    // the focus goes to 1069; with everything filled, no focus is set here.
    bool empty;
  } order[] = {{1066, host_.empty()},
               {1071, controlPort_ == 0},
               {1069, transferPort_ == 0},
               {1067, user_.empty()},
               {1068, typedPassword_.empty()}};
  for (const auto& field : order) {
    if (!field.empty) continue;
    FocusAndSelect(FindControl(*this, field.id));
    break;
  }
}

int CDiaTCPIPTransfer::DoModal() {
  // Stays alive until exec has returned.
  ActiveWindowKeeper keeper(parentWidget());
  Start();
  return exec();
}

// One table for both directions: false writes the members to the controls, true reads them back.
// The data kind must match the member's type, so a new field needs a matching pair here.
bool CDiaTCPIPTransfer::DoDataExchange(bool save) {
  return ExchangeControls(*this,
                          {{1070, kDataInt, &savePassword_},
                           {1066, kDataText, &host_},
                           {1069, kDataUnsigned, &transferPort_},
                           {1068, kDataText, &typedPassword_},
                           {1067, kDataText, &user_},
                           {1071, kDataUnsigned, &controlPort_}},
                          save);
}

void CDiaTCPIPTransfer::OnOK() {
  // A failed exchange leaves the dialog open and nothing stored.
  if (!DoDataExchange(true)) return;
  if (checkAccount_) {
    DSetupNetAccounts* accounts = Accounts(project_);
    // An empty account list or an unknown user gives null, and then no question is asked.
    DSetupNetAccount* account = accounts && accounts->GetChildCount() > 0 ? accounts->FindByUsername(user_) : nullptr;
    bool granted = false;
    // The warning needs a definite answer: the right was found and is not granted. Because granted
    // starts as false, the return value alone tells a refused right from one that could not be
    // read.
    if (account && account->GetRight(kTerminalControllerRight, &granted) && !granted) {
      const std::string text = "The user " + user_ +
                               " has not permission to switch the terminal between RUN and TRANSFER.\n"
                               "The terminal will not allow switch to run when the transfer is finished.\n"
                               "Proceed?";
      if (AskUser(text, {}, PromptButtons::YesNo, PromptIcon::Warning, PromptAnswer::Yes) != PromptAnswer::Yes) return;
    }
  }
  // Written only after every early return, so a refused OK changes nothing in the project.
  if (project_) {
    project_->TCPIPAdress().Set(host_);
    project_->TCPIPTransferPort().Set(transferPort_);
    project_->TCPIPQOVCtrlPort().Set(controlPort_);
    project_->Uid().Set(user_);
    // With the box cleared, an empty text replaces a password stored earlier; the typed one is
    // still handed over below for this transfer.
    project_->Pwd().SetText(savePassword_ ? typedPassword_ : std::string());
  }
  password_ = typedPassword_;
  done(QDialog::Accepted);
}
