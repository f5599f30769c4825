/*
 * Runs the login, server list and connection settings dialogs, each built from a table of
 * controls. The settings dialog fills itself from the profile and the engine, gathers its fields
 * into members on OK, and hands them to the engine only when the caller then calls
 * StoreIntoEngine. Browse is the exception: the server list writes the chosen address and database
 * straight into the engine, so the settings dialog remembers both when it opens and puts them back
 * on Cancel. Addresses are shown in a short form, with a map leading back to the full one.
 */
#include "modules/taglink/ServerDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <mutex>
#include <unistd.h>

#include "modules/taglink/JVQSBInterface.h"
#include "platform/Profile.h"
#include "platform/UserPrompt.h"
#include "platform/tagclient/FrameLink.h"

namespace taglink {

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Ids 1 and 2 are the OK and Cancel buttons in all three tables; the other ids are the ones the
// dialog code looks its controls up by, so table and enum must stay in step.
const ControlSpec kLoginControls[] = {
    {CDiaTagrelayLogin::kUser, ControlKind::Edit, nullptr, 231, 17, 100, 12},
    {CDiaTagrelayLogin::kPassword, ControlKind::Edit, nullptr, 231, 34, 100, 12, kStylePassword},
    {1, ControlKind::DefPushButton, "OK", 281, 59, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 219, 59, 50, 14},
    {896, ControlKind::Static, "User name:", 180, 19, 48, 8},
    {897, ControlKind::Static, "Password:", 180, 36, 48, 8},
    {kPictureId, ControlKind::Frame, nullptr, 8, 15, 145, 49},
};
const DialogTemplate kLoginTemplate(CDiaTagrelayLogin::kTemplateId, "Login failed try again", 340, 81, kLoginControls);

const ControlSpec kServerControls[] = {
    {1, ControlKind::DefPushButton, "OK", 210, 110, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 276, 110, 50, 14},
    {CDiaTagrelaySelectServer::kServers, ControlKind::ListView, nullptr, 5, 5, 355, 80},
    {kPictureId, ControlKind::Frame, nullptr, 5, 90, 145, 49},
};
const DialogTemplate kServerTemplate(CDiaTagrelaySelectServer::kTemplateId, "Select Tagrelay Server", 367, 141,
                                     kServerControls);

using C = CDiaTagrelayConfiguration;
// The captions share the id -1, so they cannot be told apart by id; a control the code has to
// reach needs an id of its own. The warning starts hidden and is switched by ShowPlainWarning.
const ControlSpec kConfigurationControls[] = {
    {C::kServer, ControlKind::ComboDropDown, nullptr, 205, 10, 80, 76, kStyleSorted, 255},
    {C::kBrowse, ControlKind::PushButton, "Browse", 291, 10, 30, 12},
    {C::kLocal, ControlKind::CheckBox, "Local connection", 205, 24, 115, 10},
    {C::kUser, ControlKind::ComboDropDown, nullptr, 205, 36, 115, 83, kStyleNone, 255},
    {C::kPassword, ControlKind::Edit, nullptr, 205, 55, 115, 12, kStylePassword, 255},
    {C::kPlcProject, ControlKind::Edit, nullptr, 205, 74, 115, 12, kStyleReadOnly},
    {C::kPanelProject, ControlKind::Edit, nullptr, 205, 92, 115, 12, kStyleReadOnly},
    {C::kCertificate, ControlKind::Edit, nullptr, 205, 110, 115, 12, kStyleNone, 1024},
    {C::kPlain, ControlKind::CheckBox, "Plain connection", 205, 127, 115, 10},
    {C::kPlainWarning, ControlKind::Static,
     "A plain connection sends the user name and the password readable to anyone on the network.", 5, 64, 145, 26,
     kStyleHidden},
    {1, ControlKind::DefPushButton, "OK", 20, 96, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 75, 96, 50, 14},
    {-1, ControlKind::Static, "Server name:", 155, 12, 50, 10},
    {-1, ControlKind::Static, "User name:", 155, 38, 45, 10},
    {-1, ControlKind::Static, "Password:", 155, 57, 45, 10},
    {-1, ControlKind::Static, "PLC Project:", 155, 76, 45, 10},
    {-1, ControlKind::Static, "JV+ Project:", 155, 94, 45, 10},
    {-1, ControlKind::Static, "Certificate:", 155, 112, 45, 10},
    {kPictureId, ControlKind::Frame, nullptr, 5, 10, 145, 49},
};
const DialogTemplate kConfigurationTemplate(C::kTemplateId, "Tagrelay configuration", 327, 143,
                                            kConfigurationControls);

// The module's own profile, read afresh: the engine writes it too.
constexpr const char* kProfileName = "Tagrelay";

constexpr int kRecentCount = 6;

// The recent entries "0<suffix>" .. "5<suffix>" of a section, up to the
// first empty one.
std::vector<std::string> ReadRecent(const Profile& profile, const char* section, const char* suffix) {
  // Reading stops at the first gap: with "0Server" and "1Server" filled, "2Server" empty and
  // "3Server" filled, the result holds two entries and the fourth is not seen.
  std::vector<std::string> out;
  for (int i = 0; i < kRecentCount; ++i) {
    std::string value = profile.GetProfileString(section, std::to_string(i) + suffix, "");
    if (value.empty()) break;
    out.push_back(value);
  }
  return out;
}

// Selects the first item equal to the text (case-insensitive), else item 0.
void SelectEqual(QComboBox& box, const std::string& text) {
  // An empty text leaves the box's selection alone. Falling back to item 0 can select an entry
  // other than the text, so the constructor sets the edit text again afterwards.
  if (text.empty() || box.count() == 0) return;
  const int at = box.findText(FromAnsi(text), Qt::MatchFixedString);
  box.setCurrentIndex(at >= 0 ? at : 0);
}

}  // namespace

// ------------------------------------------------------------ login (401)

CDiaTagrelayLogin::CDiaTagrelayLogin(QWidget* parent) : TagLinkDialog(kLoginTemplate, parent) {}

// Copies the fields before accept() closes the dialog; the caller reads them through UserName and
// Password.
void CDiaTagrelayLogin::OnOK() {
  user_ = ToAnsi(Control<QLineEdit>(kUser)->text());
  password_ = ToAnsi(Control<QLineEdit>(kPassword)->text());
  accept();
}

// ------------------------------------------------------------ servers (108)

CDiaTagrelaySelectServer::CDiaTagrelaySelectServer(JVQSBInterface& engine, QWidget* parent)
    : TagLinkDialog(kServerTemplate, parent), engine_(engine) {
  // The search runs inside the constructor, so the list is complete before the dialog appears; the
  // wait cursor covers the time it takes.
  FullRowListCtrl* list = AttachList(kServers);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  MakeColumns(*list, {"Server name", "Active database"}, list->width() / 2 - 20);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<CServerInfo> servers;
  {
    // The lock covers the search alone. The results land in a local vector, so the list is filled
    // after the lock is released.
    Guard g(engine_.GetLock());
    engine_.EnumerateServers(servers, 5);
  }
  for (const CServerInfo& s : servers) AppendRow(*list, {s.serverName, s.activeDatabase});
  // Preselects the first server, so OK straight away takes it.
  list->SelectOnly(0);
  QApplication::restoreOverrideCursor();
}

void CDiaTagrelaySelectServer::OnOK() {
  // Without one chosen server the engine keeps its address and database: an
  // empty name would become an address of the default port alone.
  const FullRowListCtrl* list = List(kServers);
  // Extended selection lets the user mark several rows or none; a negative row then skips both
  // writes, and the dialog still closes as accepted.
  const int row = list->GetSingleSelection();
  if (row >= 0) {
    engine_.PutServerAddress(RowText(*list, row, 0));
    engine_.PutDatabaseName(RowText(*list, row, 1));
  }
  accept();
}

// ------------------------------------------------------------ configuration (110)

std::string CDiaTagrelayConfiguration::LocalComputerName() {
  // The buffer starts as zeros and gethostname gets one byte less than its size, so the last byte
  // stays a terminator even when a long name is cut. A failed call or an empty name both lead to
  // the loopback address.
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) name[0] = 0;
  return name[0] ? std::string(name) : std::string("127.0.0.1");
}

// Every address put into the server box from the recent list or from Browse goes through here, so
// StoreIntoEngine can find the full address again by the text shown.
std::string CDiaTagrelayConfiguration::Shown(const std::string& address) {
  const std::string shown = JVQSBInterface::StripDefaultPort(address);
  fullAddress_[shown] = address;
  return shown;
}

CDiaTagrelayConfiguration::CDiaTagrelayConfiguration(JVQSBInterface& engine, QWidget* parent)
    : TagLinkDialog(kConfigurationTemplate, parent), engine_(engine) {
  // The recent lists come from the profile; the engine takes them on OK.
  const Profile profile(kProfileName);
  // Entry 0 of each list is what the dialog opens with; with an empty list the field stays empty.
  recentUsers_ = ReadRecent(profile, "Username", "QSBUsername");
  recentServers_ = ReadRecent(profile, "Server name", "Server");
  if (!recentUsers_.empty()) user_ = recentUsers_.front();
  if (!recentServers_.empty()) server_ = Shown(recentServers_.front());
  local_ = profile.GetProfileInt("bLocalConnection", "bLocalConnection", 0) != 0;
  panelProject_ = profile.GetProfileString("JVProject", "JVProjectName", "");
  plcProject_ = profile.GetProfileString("PLCProject name", "PLCProject", "");
  // Taken before Browse can change the engine, as OnCancel restores these two values.
  openedAddress_ = engine_.GetServerAddress();
  openedDatabase_ = engine_.GetDatabaseName();
  // How the link is secured is the project's own setting.
  certificate_ = engine_.GetServerCertificate();
  plain_ = engine_.GetPlainConnection() != 0;

  serverBox_ = Control<QComboBox>(kServer);
  userBox_ = Control<QComboBox>(kUser);
  Control<QCheckBox>(kLocal)->setChecked(local_);
  // The engine's password is not shown. StoreIntoEngine puts whatever this box holds on OK, so a
  // box left empty stores an empty password.
  Control<QLineEdit>(kPassword)->clear();
  Control<QLineEdit>(kPlcProject)->setText(FromAnsi(plcProject_));
  Control<QLineEdit>(kPanelProject)->setText(FromAnsi(panelProject_));
  Control<QLineEdit>(kCertificate)->setText(QString::fromLocal8Bit(certificate_.c_str()));
  Control<QCheckBox>(kPlain)->setChecked(plain_);
  // Called by hand because the toggled signal is connected only further down, after the box got
  // its state.
  ShowPlainWarning();
  serverBox_->clear();
  userBox_->clear();
  for (const std::string& u : recentUsers_) userBox_->addItem(FromAnsi(u));
  std::vector<std::string> shown;
  for (const std::string& s : recentServers_) shown.push_back(Shown(s));
  // The box is sorted, so its first item need not be the most recent server; the selection below
  // therefore goes by text and not by position.
  FillSortedCombo(*serverBox_, shown);
  SelectEqual(*userBox_, user_);
  SelectEqual(*serverBox_, server_);
  // Writes the exact text over whatever SelectEqual picked, which may differ in case or be item 0.
  serverBox_->setEditText(FromAnsi(server_));
  userBox_->setEditText(FromAnsi(user_));
  ApplyEnableRule();

  // clicked fires for the user's action and not for setChecked, so code that sets the box does not
  // overwrite the server text; toggled, used for the plain box, follows both.
  connect(Control<QCheckBox>(kLocal), &QCheckBox::clicked, this, [this] { OnLocalConnection(); });
  connect(Control<QAbstractButton>(kBrowse), &QAbstractButton::clicked, this, [this] { OnBrowse(); });
  connect(Control<QCheckBox>(kPlain), &QCheckBox::toggled, this, [this] { ShowPlainWarning(); });
}

void CDiaTagrelayConfiguration::ShowPlainWarning() {
  Control<QWidget>(kPlainWarning)->setVisible(Control<QCheckBox>(kPlain)->isChecked());
}

// A local connection fixes the server to this computer, so neither typing a name nor browsing for
// one is offered.
void CDiaTagrelayConfiguration::ApplyEnableRule() {
  serverBox_->setEnabled(!local_);
  Control<QWidget>(kBrowse)->setEnabled(!local_);
}

void CDiaTagrelayConfiguration::OnLocalConnection() {
  local_ = Control<QCheckBox>(kLocal)->isChecked();
  // Unchecking empties the box and does not bring back the earlier server. If it is still empty on
  // OK, StoreIntoEngine leaves the engine's address unchanged.
  serverBox_->setEditText(local_ ? FromAnsi(LocalComputerName()) : QString());
  ApplyEnableRule();
}

void CDiaTagrelayConfiguration::OnBrowse() {
  // The server list has already written its choice into the engine when it returns, so the address
  // is read back from there. With no single row chosen, this shows the address the engine had
  // before.
  CDiaTagrelaySelectServer dlg(engine_, this);
  if (dlg.DoModal() == QDialog::Accepted) serverBox_->setEditText(FromAnsi(Shown(engine_.GetServerAddress())));
}

void CDiaTagrelayConfiguration::OnOK() {
  // A certificate file that names no certificate would refuse every
  // connection: told here, with the dialog still open for another.
  auto* certificate = Control<QLineEdit>(kCertificate);
  // The path is converted with the system's local encoding, the same one the constructor used to
  // show it, and not with ToAnsi like the other fields.
  const std::string path = certificate->text().toLocal8Bit().toStdString();
  // Checked before anything is written or copied, so a refused file leaves the profile and the
  // members as they were.
  if (const std::string problem = qsb::wire::CertificateFileProblem(path); !problem.empty()) {
    ShowMessage(problem +
                    "\nName a certificate file (PEM or DER), or leave the box empty to check the server against "
                    "the system's certificate authorities.",
                kCaption, PromptIcon::Warning);
    certificate->setFocus();
    certificate->selectAll();
    return;
  }
  // The local setting is the one value saved to the profile here; the other fields go into members
  // for StoreIntoEngine.
  Profile(kProfileName).WriteProfileInt("bLocalConnection", "bLocalConnection", local_ ? 1 : 0);
  server_ = ToAnsi(serverBox_->currentText());
  user_ = ToAnsi(userBox_->currentText());
  password_ = ToAnsi(Control<QLineEdit>(kPassword)->text());
  plcProject_ = ToAnsi(Control<QLineEdit>(kPlcProject)->text());
  panelProject_ = ToAnsi(Control<QLineEdit>(kPanelProject)->text());
  certificate_ = path;
  plain_ = Control<QCheckBox>(kPlain)->isChecked();
  accept();
}

// Undoes what Browse wrote into the engine. The remaining fields need no undoing, since they reach
// the engine only in StoreIntoEngine.
void CDiaTagrelayConfiguration::OnCancel() {
  engine_.SetStoredServerAddress(openedAddress_);
  engine_.PutDatabaseName(openedDatabase_);
  reject();
}

// Works from the members OnOK filled and not from the controls, so it must follow an accepted
// dialog.
void CDiaTagrelayConfiguration::StoreIntoEngine() {
  if (!server_.empty()) {
    // A text the dialog itself showed gives back the full address it stood for, with its port. A
    // name the user typed, such as "plant1", is not in the map and gets the default port added.
    auto full = fullAddress_.find(server_);
    engine_.PutServerAddress(full != fullAddress_.end() ? full->second : JVQSBInterface::AddDefaultPort(server_));
  }
  engine_.PutUserName(user_);
  engine_.PutPassword(password_);
  engine_.PutPLCProjectName(plcProject_);
  engine_.PutJVProjectName(panelProject_);
  engine_.PutLocalAddress(LocalComputerName());
  engine_.PutServerCertificate(certificate_);
  engine_.PutPlainConnection(plain_ ? 1 : 0);
  // The lists go in as they were read from the profile; this dialog does not add the new user or
  // server to them.
  engine_.SetRecentLists(recentUsers_, recentServers_);
}

}  // namespace taglink
