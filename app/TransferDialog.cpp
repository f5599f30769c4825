/*
 * Runs the transfer of a project between the PC and a terminal: send, receive, verify, and the
 * settings for them. TransferSession holds the logic and works on a TransferForm, a plain record
 * of checks, texts and enabled states; TransferDialog is its view and copies that form to the Qt
 * widgets and user changes back into it. The data itself moves in the installed road functions,
 * which work on the session's frame. Open must succeed before the handlers are used, and a timer
 * then opens the port. A transfer handler reads the options, marks the session busy, connects,
 * runs its road, restores the line and shows the result.
 */
#include "app/TransferDialog.h"
#include "ui/DialogRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "app/ChildFrame.h"
#include "app/CommunicationParametersDialog.h"
#include "app/Document.h"
#include "app/TcpIpTransferDialog.h"
#include "comm/CTCPTransfer.h"
#include "comm/TransferStatus.h"
#include "model/contents/Main.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/ErrorText.h"
#include "model/core/OemText.h"
#include "platform/Clock.h"
#include "platform/CRuntime.h"
#include "platform/StringTable.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DJVPort.h"
#include "terminal/setup/DSetupAlarm.h"
#include "terminal/setup/DSetupCountry.h"
#include "ui/DialogTemplate.h"

using namespace transferctl;

namespace {

// One flag for the whole process, next to the session's own busy_. BeginBusy and EndBusy set both,
// and Open clears this one.
int g_transferBusy = 0;

// The view update hints after a receive: the project was replaced, the block
// list and the symbols changed.
constexpr int kReceiveHints[] = {10, 4, 8};

// The position in these lists is the value kept in the options: for blocks 0 is none, 1 all and 2
// a range; for drivers 0 is never, 1 always and 2 automatic. Reordering a list changes what stored
// options mean.
const std::initializer_list<int> kBlockRadios = {kBlocksNone, kBlocksAll, kBlocksFrom};
const std::initializer_list<int> kDriverRadios = {kDriverNever, kDriverAlways, kDriverAutomatic};

// The template: each control's id, kind, text and place.
const ControlSpec kControls[] = {
    {kPartialGroup, ControlKind::GroupBox, "Partial send options", 7, 4, 150, 134},
    {kComplete, ControlKind::CheckBox, "Send complete project", 13, 16, 130, 10},
    {kBlocksGroup, ControlKind::GroupBox, "Blocks", 13, 29, 138, 44},
    {kBlocksNone, ControlKind::RadioButton, "&None", 19, 41, 40, 10, kStyleGroup},
    {kBlocksAll, ControlKind::RadioButton, "&All", 62, 41, 40, 10},
    {kBlocksFrom, ControlKind::RadioButton, "&From:", 19, 56, 34, 10},
    {kFirstBlock, ControlKind::Edit, nullptr, 55, 55, 30, 12, kStyleDigits, 5},
    {kToLabel, ControlKind::Static, "To:", 89, 57, 14, 8},
    {kLastBlock, ControlKind::Edit, nullptr, 105, 55, 30, 12, kStyleDigits, 5},
    {kAlarms, ControlKind::CheckBox, "Alarms", 13, 78, 65, 10},
    {kSymbols, ControlKind::CheckBox, "Symbols", 82, 78, 65, 10},
    {kMessageLibrary, ControlKind::CheckBox, "Message library", 13, 91, 68, 10},
    {kSetup, ControlKind::CheckBox, "Setup", 82, 91, 65, 10},
    {kTimeChannels, ControlKind::CheckBox, "Time channels", 13, 104, 65, 10},
    {kFunctionKeys, ControlKind::CheckBox, "Function keys", 82, 104, 65, 10},
    {kLeds, ControlKind::CheckBox, "LED's", 13, 117, 65, 10},
    {kPasswords, ControlKind::CheckBox, "Passwords", 82, 117, 65, 10},
    {kDeleteGroup, ControlKind::GroupBox, "Delete", 7, 141, 150, 26},
    {kTrendData, ControlKind::CheckBox, "Trend data", 13, 152, 65, 10},
    {kRecipeData, ControlKind::CheckBox, "Recipe Data", 82, 152, 65, 10},
    {kTestOnSend, ControlKind::CheckBox, "&Test project on send", 164, 7, 170, 10},
    {kAutoSwitch, ControlKind::CheckBox, "&Automatic terminal RUN/TRANSFER switching", 164, 19, 170, 10},
    {kCheckVersion, ControlKind::CheckBox, "&Check terminal version", 164, 31, 170, 10},
    {kSetClock, ControlKind::CheckBox, "Set terminal &clock", 164, 43, 170, 10},
    {kDriverGroup, ControlKind::GroupBox, "Download driver", 164, 56, 170, 26},
    {kDriverNever, ControlKind::RadioButton, "Never", 170, 67, 45, 10, kStyleGroup},
    {kDriverAlways, ControlKind::RadioButton, "Always", 220, 67, 45, 10},
    {kDriverAutomatic, ControlKind::RadioButton, "Automatic", 270, 67, 55, 10},
    {-1, ControlKind::Static, "Status:", 164, 90, 62, 8},
    {kStatus, ControlKind::Static, nullptr, 228, 90, 106, 8},
    {-1, ControlKind::Static, "Info:", 164, 101, 62, 8},
    {kInfo, ControlKind::Static, nullptr, 228, 101, 106, 8},
    {-1, ControlKind::Static, "Retries:", 164, 112, 62, 8},
    {kRetries, ControlKind::Static, nullptr, 228, 112, 106, 8},
    {-1, ControlKind::Static, "Byte count (Kb):", 164, 123, 62, 8},
    {kByteCount, ControlKind::Static, nullptr, 228, 123, 106, 8},
    {-1, ControlKind::Static, "Time elapsed:", 164, 134, 62, 8},
    {kElapsed, ControlKind::Static, nullptr, 228, 134, 106, 8},
    {-1, ControlKind::Static, "Terminal Version:", 164, 145, 62, 8},
    {kVersion, ControlKind::Static, nullptr, 228, 145, 106, 8},
    {kProgressBar, ControlKind::Frame, nullptr, 7, 173, 296, 12},
    {kPercent, ControlKind::Static, "0%", 308, 175, 26, 8},
    {kSend, ControlKind::PushButton, "&Send", 7, 192, 50, 14},
    {kReceive, ControlKind::PushButton, "&Receive", 62, 192, 50, 14},
    {kVerify, ControlKind::PushButton, "&Verify", 117, 192, 50, 14},
    {kStop, ControlKind::PushButton, "Sto&p", 172, 192, 50, 14},
    {kSettings, ControlKind::PushButton, "Se&ttings...", 227, 192, 50, 14},
    {kExit, ControlKind::DefPushButton, "E&xit", 284, 192, 50, 14},
};
const DialogTemplate kTemplate{162, "Project Transfer", 341, 212, kControls};

// The check boxes that are options, with their field of the record.
struct OptionBox {
  int id;
  int32_t TransferOptionsRecord::*value;
};
// LoadOptions and ReadOptions both walk this table, so a box added here is loaded and read back
// without further code. The test-on-send box is missing because its value lies beside the options
// record, and the radio buttons and block numbers are converted separately.
const OptionBox kOptionBoxes[] = {
    {kAutoSwitch, &TransferOptionsRecord::autoSwitch},
    {kComplete, &TransferOptionsRecord::complete},
    {kAlarms, &TransferOptionsRecord::alarms},
    {kMessageLibrary, &TransferOptionsRecord::messageLibrary},
    {kSymbols, &TransferOptionsRecord::symbols},
    {kSetup, &TransferOptionsRecord::setup},
    {kTimeChannels, &TransferOptionsRecord::timeChannels},
    {kFunctionKeys, &TransferOptionsRecord::functionKeys},
    {kLeds, &TransferOptionsRecord::leds},
    {kPasswords, &TransferOptionsRecord::passwords},
    {kTrendData, &TransferOptionsRecord::deleteTrendData},
    {kRecipeData, &TransferOptionsRecord::deleteRecipeData},
    {kSetClock, &TransferOptionsRecord::setClock},
    {kCheckVersion, &TransferOptionsRecord::checkTerminalVersion},
};

// The parts whose boxes follow "Send complete project": enabled for a
// partial send (some only when the terminal has the part), checked with a
// complete one when the terminal has the part.
struct PartBox {
  int id;
  bool TransferCapabilities::*has;
  bool needsPart;
};
// Alarms and the message library are not listed, because their boxes also depend on the extended
// options. UpdateControls treats them after this table.
const PartBox kPartBoxes[] = {
    {kSetup, &TransferCapabilities::setup, false},
    {kTimeChannels, &TransferCapabilities::timeChannels, false},
    {kPasswords, &TransferCapabilities::passwords, false},
    {kSymbols, &TransferCapabilities::symbols, true},
    {kLeds, &TransferCapabilities::leds, true},
    {kFunctionKeys, &TransferCapabilities::functionKeys, true},
};

bool AlarmSettingsSupported() {
  DSetupAlarm* alarm = GetCurrentSetupAlarm();
  return alarm && alarm->IsSupported();
}

// The terminal keeps trend data when the trend rules accept the setup's
// trend setting.
bool TrendLoggingOn() {
  DSetupUI* ui = GetCurrentSetupUI();
  return ui && ui->TrendStorage().IsActive();
}

std::string Number(int64_t value) { return std::to_string(value); }

}  // namespace

// A road may be empty. The handlers test for that before a call, and UpdateControls disables the
// button of a missing send, receive or verify road.
ProjectTransferRoads& Roads() {
  static ProjectTransferRoads roads;
  return roads;
}

// Hands back a copy of the former set, so that a caller can install its own roads for a while and
// put the old ones back. The set is replaced in place, so a reference from GetProjectTransferRoads
// shows the new roads.
ProjectTransferRoads InstallProjectTransferRoads(const ProjectTransferRoads& roads) {
  const ProjectTransferRoads previous = Roads();
  Roads() = roads;
  return previous;
}

const ProjectTransferRoads& GetProjectTransferRoads() { return Roads(); }

void SetTransferBusy(int value) { g_transferBusy = value; }
int IsTransferBusy() { return g_transferBusy; }

// Doubles single ampersands and leaves pairs alone: "A&B" becomes "A&&B", "A&&B" stays as it is,
// and three in a row become four. Null gives an empty text. The result lies in one static buffer
// and holds until the next call.
const char* EscapeAmpersands(const char* text) {
  static std::string copy;
  copy.clear();
  if (!text) return copy.c_str();
  for (const char* p = text; *p; ++p) {
    copy += *p;
    if (*p != '&') continue;
    if (p[1] == '&') {
      copy += *++p;
    } else {
      copy += '&';
    }
  }
  return copy.c_str();
}

// Which model answer governs which control of the dialog.
TransferCapabilities ReadTransferCapabilities(TerminalModel& m) {
  TransferCapabilities c;
  // Despite its name this gates Receive and Verify in UpdateControls; Send does not depend on it.
  c.canSendProject = m.SupportsTransferOptionA();
  c.modeSwitching = m.SupportsTransferOptionA();
  c.defaultAutoSwitch = m.SupportsProjectCheckBeforeSend();
  c.partial = m.SupportsPartialTransfer();
  c.blockChoice = m.SupportsBlockTransfer();
  c.extendedOptions = m.SupportsTransferOptionB() && m.IsFourthGeneration();
  c.loadsDrivers = m.SupportsDriverDownload();
  // Uses loadsDrivers, so it has to follow the line that sets it.
  c.clock = m.SupportsStartupOptions() && c.loadsDrivers;
  c.stopDuringDriverLoad = m.SupportsTransferOptionC();
  c.speedOnReceive = m.SupportsManualSpeed();
  // A terminal that takes a speed on receive takes one on send too; the upload check adds
  // terminals that take it on send alone.
  c.speedOnSend = c.speedOnReceive || m.SupportsUploadCheck();
  c.defaultBaudRate = m.GetDefaultBaudRate();
  // From here on a part counts as present when the model has a codec for it.
  c.alarms = m.GetDAlarmCodec() != nullptr;
  c.symbols = m.GetDSymbolCodec() != nullptr;
  c.messageLibrary = m.GetTextLibraryTableCodec() != nullptr;
  c.timeChannels = m.GetDTimeChannelCodec() != nullptr;
  c.setup = m.GetDSetupCodec() != nullptr;
  c.passwords = m.GetDPasswordCodec() != nullptr;
  c.leds = m.GetDLEDCodec() != nullptr;
  c.functionKeys = m.GetDKeyCodec() != nullptr;
  c.trendData = m.GetDGrTrendCodec() != nullptr;
  return c;
}

// Lives as long as the process, so the choices of one dialog are there when the next one opens.
TransferOptionMemory& GetTransferOptionMemory() {
  static TransferOptionMemory memory;
  return memory;
}

// ---------------------------------------------------------------------------
// The form

int TransferForm::Check(int id) const {
  // An id without an entry counts as unchecked, whereas Enabled takes an unknown id as enabled and
  // Text gives an empty text.
  const auto it = checks.find(id);
  return it == checks.end() ? 0 : it->second;
}

bool TransferForm::Enabled(int id) const {
  const auto it = enabled.find(id);
  return it == enabled.end() || it->second;
}

const std::string& TransferForm::Text(int id) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string empty;
  const auto it = texts.find(id);
  return it == texts.end() ? empty : it->second;
}

// Gives the position of the first checked button, or -1 when none is checked. Callers choose their
// own fallback for -1.
int TransferForm::Choice(std::initializer_list<int> ids) const {
  int index = 0;
  for (int id : ids) {
    if (Check(id)) return index;
    ++index;
  }
  return -1;
}

// Checks one button and clears the others, as the form has no radio group to do it. Index 2 on the
// block radios gives 0, 0, 1; an index outside the list clears them all.
void TransferForm::SetChoice(std::initializer_list<int> ids, int index) {
  int i = 0;
  for (int id : ids) checks[id] = i++ == index ? 1 : 0;
}

// ---------------------------------------------------------------------------
// The session

TransferSession::TransferSession(DMain& root, TransferView& view) : root_(root), view_(view) {}

TransferSession::~TransferSession() {
  GetTransferOptionMemory().testOnSend = form_.Check(kTestOnSend);
  // The project must not keep a dialog that is gone.
  if (project_ && frame_ && project_->GetTransferDialog() == this) project_->AttachTransferDialog(nullptr, *frame_);
}

// Gives null both for no port and for a port of another kind, so callers test the result before
// use.
DJVPort* TransferSession::Port() const { return dynamic_cast<DJVPort*>(root_.GetPort()); }

bool TransferSession::IsTcpIp() const {
  DJVPort* port = Port();
  return port && port->IsTCPIP();
}

// Prepares the session in a fixed order: the frame comes from the terminal, and the capabilities
// must be read before LoadOptions and UpdateControls, which depend on them. Without a frame it
// returns false, with a message only if there is a project. The port is not opened here but in
// OnTimer.
bool TransferSession::Open() {
  project_ = GetCurrentProject();
  TerminalModel* terminal = project_ ? project_->GetTerminal() : nullptr;
  if (terminal) frame_ = terminal->CreateTransferFrame();
  if (!frame_) {
    if (project_) ShowMessage(LoadString(19005), LoadString(14300), PromptIcon::Warning);
    return false;
  }
  caps_ = ReadTransferCapabilities(*terminal);
  frame_->SetProgressSink(this);
  // Has to precede the port's timeout and retries: without a prepare road it sets defaults of its
  // own, which would overwrite them.
  PrepareFrame();
  if (DJVPort* port = Port()) {
    frame_->SetTimeout(port->Timeout().Get());
    frame_->SetMaxRetries(port->Retries().Get());
  }
  LoadOptions();
  // Forced, because a percent equal to the last one would otherwise not be drawn.
  DrawProgress(0, true);
  portOpen_ = false;
  SetTransferBusy(0);
  form_.caption = LoadString(10056);
  UpdateControls();
  return true;
}

// Does its work once. Both flags are set before the port is opened, so a second call during the
// open or the message returns at once. OnExit sets timerDone_ as well, so that a late tick does
// not open a port for a closed dialog.
bool TransferSession::OnTimer() {
  if (inTimer_ || timerDone_) return true;
  inTimer_ = true;
  timerDone_ = true;
  bool ok = true;
  if (!portOpen_) {
    portOpen_ = OpenTransferPort();
    if (!portOpen_) {
      ShowMessage(LoadString(14097), LoadString(14096), PromptIcon::Warning);
      view_.EndDialog(false);
      ok = false;
    }
  }
  inTimer_ = false;
  return ok;
}

void TransferSession::LoadOptions() {
  const TransferOptionMemory& m = GetTransferOptionMemory();
  form_.checks[kTestOnSend] = m.testOnSend;
  for (const OptionBox& box : kOptionBoxes) form_.checks[box.id] = m.options.*box.value;
  // Overwrites the remembered value just loaded: automatic switching starts from the terminal's
  // default each time the dialog opens.
  form_.checks[kAutoSwitch] = caps_.defaultAutoSwitch ? 1 : 0;
  // Remembered options may come from a session with another terminal, so choices this one cannot
  // offer are put right here.
  if (!caps_.partial) form_.checks[kComplete] = 1;
  if (!caps_.messageLibrary) form_.checks[kMessageLibrary] = 0;
  if (!caps_.clock) form_.checks[kSetClock] = 0;
  form_.SetChoice(kBlockRadios, m.options.blocks);
  form_.SetChoice(kDriverRadios, m.options.driverDownload);
  form_.texts[kFirstBlock] = Number(m.options.firstBlock);
  form_.texts[kLastBlock] = Number(m.options.lastBlock);
}

// OnSend calls this. OnReceive and OnVerify do not, so the complete transfer they force is not
// remembered as the user's choice.
void TransferSession::StoreOptions() {
  TransferOptionMemory& m = GetTransferOptionMemory();
  m.testOnSend = form_.Check(kTestOnSend);
  m.options = ReadOptions();
}

TransferOptionsRecord TransferSession::ReadOptions() const {
  TransferOptionsRecord o;
  for (const OptionBox& box : kOptionBoxes) o.*box.value = form_.Check(box.id);
  o.blocks = form_.Choice(kBlockRadios);
  // Without a checked radio button all blocks are meant, while the driver choice below falls back
  // to 0, never.
  if (o.blocks < 0) o.blocks = 1;
  // atol gives 0 for an empty or non-numeric text, so an empty field cannot be told from block 0
  // here. OnSend tests the texts themselves for that reason.
  o.firstBlock = static_cast<int32_t>(std::atol(form_.Text(kFirstBlock).c_str()));
  o.lastBlock = static_cast<int32_t>(std::atol(form_.Text(kLastBlock).c_str()));
  if (!caps_.partial) o.complete = 1;
  o.driverDownload = std::max(0, form_.Choice(kDriverRadios));
  return o;
}

bool TransferSession::OpenTransferPort() {
  DJVPort* port = Port();
  if (!port) return false;
  // For TCP/IP there is nothing to open yet; TcpLogin makes the connection when a transfer starts.
  if (port->IsTCPIP()) return true;
  // COM1 to COM9 open the port of their number.
  const int32_t setting = port->JVPort().GetValue();
  // The frame counts ports from 0: setting 3 gives index 2. A setting outside 1 to 9 falls back to
  // index 0.
  const int index = setting >= 1 && setting <= 9 ? setting - 1 : 0;
  const int32_t parity = port->Parity().GetValue();
  const int letter = parity == 2 ? 'O' : parity == 3 ? 'E' : 'N';
  return frame_->OpenSerial(index, port->Baudrate().Get(), letter, static_cast<int>(port->DataBits().Get()),
                            static_cast<int>(port->StopBits().Get()));
}

// Opens the same port as OpenTransferPort, but at the terminal's default rate with 8 data bits, no
// parity and 1 stop bit. The mode and speed commands run on this line, whatever the project's
// settings are.
bool TransferSession::OpenDefaultLine() {
  DJVPort* port = Port();
  const int32_t setting = port ? port->JVPort().GetValue() : 1;
  const int index = setting >= 1 && setting <= 9 ? setting - 1 : 0;
  return frame_->OpenSerial(index, static_cast<uint32_t>(caps_.defaultBaudRate), 'N', 8, 1);
}

// Nothing to do counts as success: over TCP/IP the switching is left to OpenTcp, and without the
// check box the user switches the terminal. With the box checked, a missing road is a failure.
bool TransferSession::SwitchToTransferMode() {
  if (IsTcpIp() || !form_.Check(kAutoSwitch)) return true;
  OpenDefaultLine();
  const bool ok = Roads().switchToTransfer && Roads().switchToTransfer(*project_, *frame_);
  // The line now has the default settings, so it no longer counts as the open transfer port. The
  // caller has to open it again with the project's settings.
  portOpen_ = false;
  return ok;
}

bool TransferSession::SetTransferSpeed() {
  if (IsTcpIp()) return true;
  OpenDefaultLine();
  DJVPort* port = Port();
  // The port's baud rate is passed as the wanted speed, while the line itself still runs at the
  // default rate. Without a port 0 is passed.
  const bool ok = Roads().setSpeed && Roads().setSpeed(*project_, *frame_, port ? port->Baudrate().Get() : 0);
  portOpen_ = false;
  return ok;
}

// Puts the terminal back to RUN if it was switched automatically, also after a failed road. The
// transfer port is then opened again, so that the next transfer finds it ready.
void TransferSession::FinishTransfer() {
  if (IsTcpIp() || !form_.Check(kAutoSwitch)) return;
  OpenDefaultLine();
  if (Roads().switchToRun) Roads().switchToRun(*project_, *frame_);
  portOpen_ = OpenTransferPort();
}

// Asks for the login, then connects. A cancelled dialog returns false without a message or a new
// status; a failed connection reports its reason in the frame and in a message box.
bool TransferSession::TcpLogin() {
  std::string password;
  const bool autoSwitch = form_.Check(kAutoSwitch) != 0;
  if (!view_.AskTcpLogin(*project_, autoSwitch, password)) return false;
  frame_->Reset();
  // Read after the dialog, since it stores the ports, host and user in the project. They are 32
  // bits wide there: 70000 cut to 16 bits would become 4464, hence the range test before the
  // casts.
  const uint32_t transferPort = project_->TCPIPTransferPort().Get();
  const uint32_t controlPort = project_->TCPIPQOVCtrlPort().Get();
  // A port number past 65535 names no port: it must not wrap to another.
  const int result = transferPort > 0xFFFF || controlPort > 0xFFFF
                         ? CTCPTransfer::kCannotConnect
                         : frame_->OpenTcp(project_->TCPIPAdress().Get(), static_cast<uint16_t>(transferPort),
                                           static_cast<uint16_t>(controlPort), autoSwitch, project_->Uid().Get(),
                                           password);
  if (result != 0) {
    // The road ends here: the status shows the failure, not the step it
    // failed in.
    frame_->SetStatus(TransferStatus::Error);
    frame_->SetErrorMessage(TcpTransferErrorText(result));
    ShowMessage(TcpTransferErrorText(result), "Error", PromptIcon::Warning);
  }
  return result == 0;
}

// Each call needs an EndBusy on every way out, or the dialog keeps its controls disabled and
// refuses to close. busy_ must be set before UpdateControls, which derives the button states from
// it.
void TransferSession::BeginBusy() {
  SetTransferBusy(1);
  busy_ = true;
  // The reason of an earlier road's failure is not this one's.
  frame_->SetErrorMessage("");
  SetText(kInfo, "");
  UpdateControls();
}

void TransferSession::EndBusy() {
  SetTransferBusy(0);
  busy_ = false;
  UpdateControls();
}

void TransferSession::FitBaudrateToTerminal() {
  DJVPort* port = Port();
  if (port && !port->IsTCPIP()) port->SelectFastestBaudrate();
}

// The common checks before a send or receive. A serial line asks the user first and needs an open
// port; over TCP/IP the login dialog follows later, so neither applies. busy_ is tested last, so
// that it counts as it stands after the question.
bool TransferSession::ReadyToStart(uint32_t questionId, uint32_t captionId) {
  DJVPort* port = Port();
  if (!port) return false;
  FitBaudrateToTerminal();
  if (!port->IsTCPIP()) {
    if (AskUser(LoadString(questionId), LoadString(captionId), PromptButtons::YesNo, PromptIcon::Warning,
                PromptAnswer::Yes) != PromptAnswer::Yes)
      return false;
    if (!portOpen_) portOpen_ = OpenTransferPort();
    if (!portOpen_) return false;
  }
  return !busy_;
}

void TransferSession::SetCaption(uint32_t prefixId) {
  form_.caption = LoadString(prefixId) + " " + view_.DocumentTitle();
}

// Changing the form does not raise a click, so the click handler is called to bring the dependent
// boxes and block numbers into line.
void TransferSession::ForceComplete() {
  form_.checks[kComplete] = 1;
  OnCompleteClicked();
}

// Only a failed or cancelled TCP/IP login returns false. On a serial line the results of the
// single steps are not tested and the road is started in any case, whereas OnSend stops at the
// first failed step.
bool TransferSession::ConnectForReceive() {
  if (IsTcpIp()) {
    startMs_ = Clock::Get().NowMs();
    portOpen_ = TcpLogin();
    return portOpen_;
  }
  SwitchToTransferMode();
  if (caps_.speedOnReceive && !IsSpeedSetManually()) SetTransferSpeed();
  // The two steps above clear portOpen_ when they used the default line, so the port is opened
  // again here with the project's settings.
  if (!portOpen_) portOpen_ = OpenTransferPort();
  return true;
}

// Runs a road and then restores the line, whatever the road returned. The road's status is saved
// first and written back last, because switching the mode works on the same frame and could
// replace the status that ShowResult and OnVerify go by.
template <class Road>
bool TransferSession::RunAndFinish(Road road) {
  const bool ok = road();
  const int32_t status = frame_->GetStatus();
  FinishTransfer();
  if (IsTcpIp()) frame_->CloseTcpSession();
  frame_->SetStatus(status);
  return ok;
}

void TransferSession::ShowResult() {
  ShowTerminalVersion();
  // Rounded up to whole kilobytes: 1 byte shows 1, 1024 show 1, 1025 show 2. The sum is made in 64
  // bits so that adding 1023 cannot overflow.
  SetText(kByteCount, Number((static_cast<int64_t>(frame_->GetDoneBytes()) + 1023) / 1024));
  SetText(kStatus, TransferStatusText(frame_->GetStatus()));
  // A road that failed for a reason the engine knows shows it under the
  // status.
  if (frame_->GetStatus() != TransferStatus::Ready && !frame_->GetErrorMessage().empty())
    SetText(kInfo, frame_->GetErrorMessage());
  DrawProgress(frame_->GetProgressPercent(), false);
}

std::string TransferSession::FailureText() const {
  std::string text = TransferStatusText(frame_->GetStatus());
  if (!frame_->GetErrorMessage().empty()) text += "\n" + frame_->GetErrorMessage();
  return text;
}

void TransferSession::OnSend() {
  if (!Roads().send || !ReadyToStart(14303, 14304)) return;
  // A snapshot: the road gets these options even if the form changes while the transfer runs.
  TransferOptionsRecord options = ReadOptions();
  // A block range needs both numbers, since an empty field would be read as block 0.
  if (options.blocks == 2 && (form_.Text(kFirstBlock).empty() || form_.Text(kLastBlock).empty())) return;
  StoreOptions();
  BeginBusy();
  startMs_ = Clock::Get().NowMs();
  SetCaption(14305);
  bool go = true;
  if (form_.Check(kTestOnSend)) {
    SetText(kStatus, LoadString(14350));
    view_.ShowForm();
    // A project that fails its test can still be sent, but the user has to say so; No is the
    // preset answer.
    if (!view_.TestProject(*project_))
      go = AskUser(LoadString(14306), LoadString(14352), PromptButtons::YesNo, PromptIcon::Warning,
                   PromptAnswer::No) == PromptAnswer::Yes;
  }
  if (go && IsTcpIp()) {
    // Starts the clock again, so that the project test does not count as transfer time.
    startMs_ = Clock::Get().NowMs();
    portOpen_ = TcpLogin();
    go = portOpen_;
  } else if (go) {
    // Each step runs only if the one before succeeded. The mode switch and the speed both leave
    // the port marked as closed, so opening it comes last.
    go = SwitchToTransferMode();
    if (go && caps_.speedOnSend && !IsSpeedSetManually()) go = SetTransferSpeed();
    if (go && !portOpen_) portOpen_ = OpenTransferPort();
  }
  // If a step failed nothing is sent, but the lines below still run, so that the dialog leaves the
  // busy state and shows the status reached.
  if (go) RunAndFinish([&] { return Roads().send(*project_, *frame_, options); });
  EndBusy();
  view_.PlaySystemSound();
  ShowResult();
  view_.ShowForm();
}

void TransferSession::OnReceive() {
  if (!Roads().receive || !ReadyToStart(14301, 14302)) return;
  // Has to come before ReadOptions, which takes its values from the form. The two assignments
  // after it fix all blocks and a complete project, whatever the form says.
  ForceComplete();
  TransferOptionsRecord options = ReadOptions();
  options.blocks = 1;
  options.complete = 1;
  BeginBusy();
  startMs_ = Clock::Get().NowMs();
  SetCaption(14302);
  bool received = false;
  if (ConnectForReceive())
    received = RunAndFinish([&] { return Roads().receive(*project_, *frame_, options); });
  EndBusy();
  view_.PlaySystemSound();
  ShowResult();
  // The document now holds the terminal's project, which is not saved yet.
  if (received) view_.SetDocumentModified(true);
  // The views are refreshed after a failed receive too; only a successful one marks the document
  // as modified.
  for (int hint : kReceiveHints) view_.UpdateDocumentViews(hint);
  view_.ShowForm();
}

// Compares the terminal's project with the open one. Unlike send and receive it asks no question
// first, so it checks and opens the port itself instead of calling ReadyToStart.
void TransferSession::OnVerify() {
  if (!Roads().verify) return;
  // Taken before anything runs and written back at the end and after a failed connection, so that
  // a verify leaves the document's modified state as it found it.
  const bool wasModified = view_.IsDocumentModified();
  DJVPort* port = Port();
  if (!port) return;
  FitBaudrateToTerminal();
  if (!port->IsTCPIP() && !portOpen_) portOpen_ = OpenTransferPort();
  if (busy_ || (!port->IsTCPIP() && !portOpen_)) return;
  ForceComplete();
  TransferOptionsRecord options = ReadOptions();
  options.blocks = 1;
  options.complete = 1;
  BeginBusy();
  startMs_ = Clock::Get().NowMs();
  DrawProgress(0, false);
  SetCaption(14150);
  if (!ConnectForReceive()) {
    EndBusy();
    ShowMessage(FailureText(), LoadString(14151), PromptIcon::Warning);
    view_.SetDocumentModified(wasModified);
    return;
  }
  StartVerifyLog();
  SetVerifyReporting(true);
  bool equal = false;
  RunAndFinish([&] {
    equal = Roads().verify(*project_, *frame_, options);
    // Switched off inside the road, before RunAndFinish goes on to FinishTransfer, so that
    // reporting covers the comparison alone. UpdateStatus shows the road's last state while the
    // frame still has it.
    SetVerifyReporting(false);
    UpdateStatus();
    return equal;
  });
  EndBusy();
  view_.PlaySystemSound();
  // Ready means the comparison ran to its end, and equal then tells its outcome. With another
  // status a false in equal says nothing about the projects, so the failure is shown instead of
  // the log.
  if (frame_->GetStatus() == TransferStatus::Ready) {
    ShowVerifyLog(!equal);
  } else {
    ShowMessage(FailureText(), LoadString(14151), PromptIcon::Warning);
  }
  ClearVerifyLog();
  ShowResult();
  view_.ShowForm();
  view_.SetDocumentModified(wasModified);
}

// The button is enabled only while busy_, so the click arrives from events handled inside a
// running transfer. This just asks the road or the frame to stop; the handler that started the
// transfer still does its own ending.
void TransferSession::OnStop() {
  if (!frame_) return;
  if (project_ && Roads().cancel)
    Roads().cancel(*project_, *frame_);
  else
    frame_->Abort();
}

// A prepare road takes over completely. Otherwise the frame is reset and given default values, so
// callers set the port's timeout and retries again afterwards.
void TransferSession::PrepareFrame() {
  if (project_ && Roads().prepare) {
    Roads().prepare(*project_, this, *frame_);
    return;
  }
  frame_->Reset();
  frame_->SetTimeout(4000);
  frame_->SetMaxRetries(3);
  frame_->SetDirection(0);
  frame_->ResetPump();
}

void TransferSession::OnSettings() {
  DJVPort* port = Port();
  if (!port) return;
  // The dialog edits the port in place, so the old values have to be copied first to find out
  // later whether anything changed.
  DJVPort before;
  before.CopyFrom(*port);
  const bool wasTcpIp = port->IsTCPIP();
  if (!view_.EditPortSettings(*port)) return;
  bool changed = wasTcpIp != port->IsTCPIP();
  // The two lists are compared entry by entry, so both must name the same properties in the same
  // order.
  Property* const a[] = {&before.JVPort(), &before.Baudrate(), &before.Parity(), &before.StopBits(),
                         &before.DataBits(), &before.Retries(), &before.Timeout()};
  Property* const b[] = {&port->JVPort(), &port->Baudrate(), &port->Parity(), &port->StopBits(),
                         &port->DataBits(), &port->Retries(), &port->Timeout()};
  for (size_t i = 0; i < std::size(a); ++i) changed = changed || !a[i]->Equals(*b[i]);
  // Without a change the open port is left alone. After one the frame is prepared afresh and the
  // serial port reopened, as the open line still has the old settings.
  if (changed) {
    PrepareFrame();
    view_.SetWaitCursor(true);
    frame_->SetTimeout(port->Timeout().Get());
    frame_->SetMaxRetries(port->Retries().Get());
    if (!port->IsTCPIP()) {
      portOpen_ = OpenTransferPort();
      if (!portOpen_) ShowMessage(LoadString(14097), LoadString(14096), PromptIcon::Warning);
    }
    view_.SetWaitCursor(false);
  }
  UpdateControls();
}

void TransferSession::OnExit() {
  if (busy_) return;
  timerDone_ = true;
  view_.EndDialog(true);
}

void TransferSession::OnTestOnSendClicked() {
  // Kept at the click, unlike the other options, which are stored when a send starts. The form
  // already has the new value, because Qt reports toggled before clicked.
  GetTransferOptionMemory().testOnSend = form_.Check(kTestOnSend);
}

void TransferSession::OnCompleteClicked() {
  // With the complete box checked this ticks the parts the terminal has. When it is cleared, the
  // lines below untick the parts and choose no blocks, so that a partial send starts from an empty
  // selection.
  UpdateControls();
  if (form_.Check(kComplete)) {
    form_.texts[kFirstBlock] = "0";
    form_.texts[kLastBlock] = "0";
  } else {
    for (int id : {kAlarms, kSymbols, kMessageLibrary, kTimeChannels, kSetup, kFunctionKeys, kLeds, kPasswords})
      form_.checks[id] = 0;
    form_.SetChoice(kBlockRadios, 0);
  }
  view_.ShowForm();
}

void TransferSession::OnFirstBlockChanged(const std::string& text) {
  form_.texts[kFirstBlock] = text;
  // The last block follows the first, so typing 7 means block 7 alone. For a range the last number
  // is entered afterwards.
  form_.texts[kLastBlock] = text;
  view_.ShowForm();
}

void TransferSession::OnBlockEditFocused() {
  form_.SetChoice(kBlockRadios, 2);
  view_.ShowForm();
}

// Derives the enabled states, and the checks the user may not choose, from busy_, the capabilities
// and the form. It has to run after a change to any of these. It ends with ShowForm, so callers
// need no redraw of their own.
void TransferSession::UpdateControls() {
  const bool idle = !busy_;
  // A terminal without partial transfer counts as complete, whatever the box says.
  const bool complete = form_.Check(kComplete) || !caps_.partial;
  const bool partsFree = idle && !complete && caps_.partial;
  auto& on = form_.enabled;
  auto& check = form_.checks;
  for (int id : {kExit, kSettings, kTestOnSend, kCheckVersion}) on[id] = idle;
  on[kSend] = idle && Roads().send;
  on[kReceive] = idle && caps_.canSendProject && Roads().receive;
  on[kVerify] = idle && caps_.canSendProject && Roads().verify;
  // While a driver is loaded, Stop is offered only if the terminal can bear the interruption.
  on[kStop] = busy_ && (frame_->GetStatus() != TransferStatus::DriverLoad || caps_.stopDuringDriverLoad);
  form_.defaultButton = busy_ ? kStop : kExit;

  on[kComplete] = idle && caps_.partial;
  if (!caps_.partial) check[kComplete] = 1;
  on[kPartialGroup] = partsFree;
  for (int id : {kBlocksGroup, kBlocksNone, kBlocksAll, kBlocksFrom, kFirstBlock, kToLabel, kLastBlock})
    on[id] = partsFree && caps_.blockChoice;
  if (complete) form_.SetChoice(kBlockRadios, 1);

  // In a complete transfer the checks mirror what the terminal has: without LEDs that box is
  // cleared. In a partial one the checks stay the user's, and the setup box, for example, is
  // enabled even if the terminal lacks that part.
  for (const PartBox& part : kPartBoxes) {
    const bool has = caps_.*part.has;
    on[part.id] = partsFree && (has || !part.needsPart);
    if (complete) check[part.id] = has ? 1 : 0;
  }
  // True when the user has no say over alarms and the message library; their checks then follow
  // the terminal. For alarms the current setup decides, not the codec that enables the box.
  const bool fixedParts = complete || !caps_.partial || !caps_.extendedOptions;
  on[kAlarms] = partsFree && caps_.alarms && caps_.extendedOptions;
  if (fixedParts) check[kAlarms] = AlarmSettingsSupported() ? 1 : 0;
  on[kMessageLibrary] = partsFree && caps_.messageLibrary && caps_.extendedOptions;
  if (fixedParts) check[kMessageLibrary] = caps_.messageLibrary ? 1 : 0;

  on[kDeleteGroup] = on[kRecipeData] = idle && caps_.extendedOptions;
  if (!caps_.extendedOptions) check[kRecipeData] = 0;
  // Depends on the current setup, which a transfer can replace, so it is worked out anew at each
  // update.
  const bool trend = caps_.extendedOptions && caps_.trendData && TrendLoggingOn();
  on[kTrendData] = idle && trend;
  if (!trend) check[kTrendData] = 0;

  on[kAutoSwitch] = idle && caps_.modeSwitching;
  if (!caps_.modeSwitching) check[kAutoSwitch] = 0;
  for (int id : {kDriverGroup, kDriverNever, kDriverAlways, kDriverAutomatic}) on[id] = idle && caps_.loadsDrivers;
  if (!caps_.loadsDrivers) form_.SetChoice(kDriverRadios, 0);
  on[kSetClock] = idle && caps_.clock;
  view_.ShowForm();
}

void TransferSession::SetText(int id, const std::string& text) { form_.texts[id] = text; }

std::string TransferSession::StatusText() const {
  const int32_t status = frame_->GetStatus();
  std::string text = TransferStatusText(status);
  switch (status) {
    case TransferStatus::Block:
      text += " " + Number(frame_->GetCurrentBlockNumber());
      break;
    case TransferStatus::SortingBlock:
      text += " " + Number(frame_->GetDisplayNumber());
      break;
    case TransferStatus::Symbols:
      // The symbol name comes in the terminal's OEM characters, while the form keeps its texts in
      // ANSI.
      text += " " + TerminalOemToAnsi(frame_->GetItemText());
      break;
    case TransferStatus::DriverLoad:
      text += " " + Number(frame_->GetDriverPercent()) + " %";
      break;
    default:
      break;
  }
  return text;
}

std::string TransferSession::ElapsedText() const {
  const uint32_t seconds = (Clock::Get().NowMs() - startMs_) / 1000;
  char buffer[16];
  // 125 seconds give "02:05". Minutes start again after an hour, so 3661 seconds give "01:01".
  std::snprintf(buffer, sizeof buffer, "%02u:%02u", (seconds / 60) % 60, seconds % 60);
  return buffer;
}

// Brings the form up to date from the frame on every call, but redraws the whole window less
// often. A change of the info text goes through UpdateControls and is therefore shown at once.
void TransferSession::UpdateStatus() {
  ShowTerminalVersion();
  SetText(kByteCount, Number((static_cast<int64_t>(frame_->GetDoneBytes()) + 1023) / 1024));
  SetText(kStatus, StatusText());
  // The setup decides whether trend data and alarms can be chosen, so the controls are worked out
  // again in this phase.
  if (frame_->GetStatus() == TransferStatus::Setup) UpdateControls();
  SetText(kRetries, Number(frame_->GetRetries()));
  DrawProgress(frame_->GetProgressPercent(), false);
  SetText(kElapsed, ElapsedText());
  if (form_.Text(kInfo) != frame_->GetInfoText()) {
    SetText(kInfo, frame_->GetInfoText());
    UpdateControls();
  }
  // The pump reports after every record; the window shows a new phase at
  // once and the counts at a pace a reader can follow, so that drawing
  // the dialog does not cost the line its speed.
  const uint32_t now = Clock::Get().NowMs();
  const int32_t status = frame_->GetStatus();
  if (status == shownStatus_ && now - shownMs_ < kShowIntervalMs) return;
  shownStatus_ = status;
  shownMs_ = now;
  view_.ShowForm();
}

void TransferSession::ShowTerminalVersion() {
  const std::string& identity = frame_->GetIdentityText();
  // Compared with the full text, not the shortened one on display, which would differ on every
  // call.
  if (identity == shownVersion_) return;
  shownVersion_ = identity;
  std::string shown = identity;
  // Cuts the four characters out wherever they stand, so "R50 2.10" is shown as "2.10".
  if (const size_t at = shown.find("R50 "); at != std::string::npos) shown.erase(at, 4);
  SetText(kVersion, shown);
}

// Skips a percent already shown unless forced. The bar is drawn at once, while the number goes
// into the form and appears with the next ShowForm.
void TransferSession::DrawProgress(int percent, bool force) {
  if (percent == lastPercent_ && !force) return;
  percent = std::clamp(percent, 0, 100);
  SetText(kPercent, Number(percent) + "%");
  lastPercent_ = percent;
  view_.DrawBar(percent);
}

// ---------------------------------------------------------------------------
// The window

namespace {

// Control 442: white, then dark blue from the left up to the percent.
class TransferBar : public QWidget {
 public:
  explicit TransferBar(QWidget* parent) : QWidget(parent) {}
  void SetPercent(int percent) {
    percent_ = percent;
    update();
  }
  int Percent() const { return percent_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect area = rect().adjusted(1, 1, -1, -1);
    p.fillRect(area, Qt::white);
    // Multiplied before dividing, to keep the integer result exact: 33 percent of 250 pixels gives
    // 82. DrawProgress keeps the percent within 0 to 100, so the bar stays inside its area.
    const int right = area.left() + percent_ * area.width() / 100;
    p.fillRect(QRect(area.left(), area.top(), right - area.left(), area.height()), QColor(0, 0, 128));
  }

 private:
  int percent_ = 0;
};

}  // namespace

TransferDialog::TransferDialog(DMain& root, CJVWinDoc* document, QWidget* parent)
    : QDialog(parent), document_(document) {
  BuildDialogControls(*this, kTemplate);
  session_ = std::make_unique<TransferSession>(root, *this);
  auto* bar = new TransferBar(this);
  // The template's frame only supplies the place. It gives up its object name, and the bar takes
  // the control's number instead, so that the number belongs to one widget.
  if (QWidget* place = FindControl(*this, kProgressBar)) {
    bar->setGeometry(place->geometry());
    place->setObjectName(QString());
    place->hide();
  }
  bar->setObjectName(QString::number(kProgressBar));
  bar_ = bar;
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, [this] { session_->OnTimer(); });
  Connect();
}

// The session refers to this dialog as its view, so it is destroyed first, while the dialog is
// still whole.
TransferDialog::~TransferDialog() { session_.reset(); }

void TransferDialog::Connect() {
  struct Button {
    int id;
    void (TransferSession::*handler)();
  };
  const Button buttons[] = {{kSend, &TransferSession::OnSend},       {kReceive, &TransferSession::OnReceive},
                            {kVerify, &TransferSession::OnVerify},   {kStop, &TransferSession::OnStop},
                            {kSettings, &TransferSession::OnSettings}, {kExit, &TransferSession::OnExit}};
  for (const Button& b : buttons) {
    if (auto* w = FindControlAs<QAbstractButton>(*this, b.id))
      connect(w, &QAbstractButton::clicked, this, [this, handler = b.handler] { (session_.get()->*handler)(); });
  }
  // The user's changes go into the form first.
  for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
    // Leaves out the plain push buttons, which have no state to keep.
    if (!qobject_cast<QRadioButton*>(b) && !b->isCheckable()) continue;
    const int id = ControlId(b);
    // toggled also comes from a radio button that its group switches off, so the form learns of
    // both changes. showing_ holds back the signals that ShowForm causes itself.
    connect(b, &QAbstractButton::toggled, this, [this, id](bool on) {
      if (!showing_) session_->Form().checks[id] = on ? 1 : 0;
    });
  }
  if (auto* b = FindControlAs<QAbstractButton>(*this, kTestOnSend))
    connect(b, &QAbstractButton::clicked, this, [this] { session_->OnTestOnSendClicked(); });
  if (auto* b = FindControlAs<QAbstractButton>(*this, kComplete))
    connect(b, &QAbstractButton::clicked, this, [this] { session_->OnCompleteClicked(); });
  if (auto* e = FindControlAs<QLineEdit>(*this, kFirstBlock)) {
    // textEdited comes only from typing, so the setText in ShowForm does not lead back here.
    connect(e, &QLineEdit::textEdited, this, [this](const QString& t) { session_->OnFirstBlockChanged(ToAnsi(t)); });
    e->installEventFilter(this);
  }
  if (auto* e = FindControlAs<QLineEdit>(*this, kLastBlock)) {
    connect(e, &QLineEdit::textEdited, this, [this](const QString& t) {
      if (!showing_) session_->Form().texts[kLastBlock] = ToAnsi(t);
    });
    e->installEventFilter(this);
  }
}

bool TransferDialog::eventFilter(QObject* watched, QEvent* event) {
  // The filter is installed on the two block fields alone, so a focus event is enough to choose
  // the block range. Events are passed on in every case.
  if (event->type() == QEvent::FocusIn && !showing_) session_->OnBlockEditFocused();
  return QDialog::eventFilter(watched, event);
}

bool TransferDialog::Start() {
  if (!session_->Open()) return false;
  if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
    QRect r = frameGeometry();
    r.moveCenter(owner->frameGeometry().center());
    move(r.topLeft());
  }
  // The tick needs a running event loop, so the port is opened after exec has begun, and a failure
  // message finds the dialog in place.
  timer_->start(150);
  return true;
}

int TransferDialog::DoModal() {
  if (!Start()) return QDialog::Rejected;
  // The dialog may have been ended before exec; running it then would show it again.
  if (ended_) return result();
  ActiveWindowKeeper keeper(parentWidget());
  return exec();
}

// Copies the form to the widgets. Controls without an entry in the form keep their state. showing_
// is set throughout, so that these changes are not taken for the user's.
void TransferDialog::ShowForm() {
  const TransferForm& form = session_->Form();
  showing_ = true;
  for (QWidget* w : findChildren<QWidget*>()) {
    const int id = ControlId(w);
    if (id == 0) continue;
    if (form.enabled.count(id)) w->setEnabled(form.enabled.at(id));
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable() && form.checks.count(id)) {
      const bool on = form.checks.at(id) != 0;
      if (b->isChecked() != on) {
        // An exclusive group keeps its checked button unless told otherwise.
        QButtonGroup* group = b->group();
        const bool exclusive = group && group->exclusive() && !on;
        if (exclusive) group->setExclusive(false);
        b->setChecked(on);
        if (exclusive) group->setExclusive(true);
      }
    } else if (auto* e = qobject_cast<QLineEdit*>(w); e && form.texts.count(id)) {
      const QString text = FromAnsi(form.texts.at(id));
      // Set only when different, because setText moves the cursor to the end of the field.
      if (e->text() != text) e->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(w); l && form.texts.count(id)) {
      l->setText(FromAnsi(form.texts.at(id)));
    }
  }
  setWindowTitle(FromAnsi(form.caption));
  for (int id : {kStop, kExit}) {
    if (auto* b = FindControlAs<QPushButton>(*this, id)) b->setDefault(id == form.defaultButton);
  }
  if (QWidget* d = FindControl(*this, form.defaultButton); d && d->isEnabled() && isVisible())
    d->setFocus(Qt::OtherFocusReason);
  showing_ = false;
}

// The cast holds because the constructor makes bar_ a TransferBar.
void TransferDialog::DrawBar(int percent) { static_cast<TransferBar*>(bar_)->SetPercent(percent); }

bool TransferDialog::AskTcpLogin(DProject& project, bool checkAccount, std::string& password) {
  // The typed password comes back through the reference, the other login fields through the
  // project.
  CDiaTCPIPTransfer dlg(&project, "TCP/IP Transfer", password, checkAccount, this);
  return dlg.DoModal() == QDialog::Accepted;
}

bool TransferDialog::EditPortSettings(DJVPort& port) {
  CDiaCommunicationParameters dlg(port, this);
  return dlg.DoModal() == QDialog::Accepted;
}

// The project test before a send, without a message of its own: the errors
// are collected and dropped.
bool TransferDialog::TestProject(DProject& project) {
  SetErrorReporting(true);
  const bool valid = project.ValidateSelf();
  SetErrorReporting(false);
  CloseErrorList();
  return valid;
}

void TransferDialog::PlaySystemSound() { QApplication::beep(); }

// Qt stacks override cursors, so each call with true needs one with false.
void TransferDialog::SetWaitCursor(bool on) {
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void TransferDialog::EndDialog(bool accepted) {
  // Tells DoModal not to run a dialog that has already ended. The timer is stopped so that it does
  // not open the port afterwards.
  ended_ = true;
  timer_->stop();
  done(accepted ? QDialog::Accepted : QDialog::Rejected);
}

// Without a document of its own the dialog takes the active one, looked up anew at each call, so
// callers must expect null.
CJVWinDoc* TransferDialog::Document() const { return document_ ? document_ : GetActiveDocument(); }

std::string TransferDialog::DocumentTitle() {
  CJVWinDoc* doc = Document();
  return doc ? doc->GetTitle() : std::string();
}

bool TransferDialog::IsDocumentModified() {
  CJVWinDoc* doc = Document();
  return doc && doc->IsModified();
}

void TransferDialog::SetDocumentModified(bool modified) {
  if (CJVWinDoc* doc = Document()) doc->SetModifiedFlag(modified);
}

void TransferDialog::UpdateDocumentViews(int hint) {
  if (CJVWinDoc* doc = Document()) doc->UpdateAllViews(nullptr, hint, nullptr);
}

// Answers by the pace alone; the event queue is not looked at.
bool TransferDialog::MessagesWaiting() { return pumpPace_.Due(); }

// Handles the waiting events whatever the argument says. User input is among them, which lets a
// click on Stop through during a transfer, and is why the handlers check busy_.
void TransferDialog::HandleMessages(bool all) { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TransferDialog::reject() {
  // Escape and the close box do nothing while a transfer runs.
  if (!session_->CanClose()) return;
  EndDialog(false);
}

void TransferDialog::closeEvent(QCloseEvent* event) {
  if (!session_->CanClose()) {
    event->ignore();
    return;
  }
  // Qt's own closeEvent calls reject() for a visible dialog, so the close box ends in EndDialog
  // like Escape.
  QDialog::closeEvent(event);
}
