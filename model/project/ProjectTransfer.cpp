/*
 * Moves a project to and from a terminal over a TransferFrame and compares the two. Sending goes
 * through TransferToTerminal and SendParts, which writes the records in a fixed order and stops at
 * the first failure. Receiving fills a second project in ReceiveParts, lets MergeAfterReceive add
 * what the terminal does not store, and only then copies the result over the project. The frame
 * carries the shared state: status, stop mark, progress and error text. Much of the work depends
 * on the current project, so CurrentProjectScope must name the right one around each part.
 */
#include "model/project/ProjectTransfer.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "codec/blocks/BlockCodecs.h"
#include "comm/TransferFrame.h"
#include "drivers/host/DPLCDriver.h"
#include "model/blocks/BlockNameKeeping.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DTextBlock.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/LEDContainer.h"
#include "model/contents/Password.h"
#include "model/contents/SymbolContainer.h"
#include "model/contents/TextLibrary.h"
#include "model/contents/TimeChannelContainer.h"
#include "model/contents/ListItemRules.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/PendingCodec.h"
#include "model/core/SmallUtilities.h"
#include "platform/Clock.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/models/TransferRules.h"
#include "terminal/setup/DCommPort.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupDataBuffert.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "terminal/setup/DSetupPeripherals.h"
#include "terminal/setup/network/DSetupNetAccounts.h"
#include "terminal/setup/network/DSetupNetConnections.h"
#include "terminal/setup/network/DSetupNetServices.h"

namespace {

// The transfer rules of a model, or the answers of a model without them.
const TerminalTransferRules& RulesOf(const TerminalModel* terminal) {
  // Static because a reference to it is returned. A null terminal also ends here, since
  // dynamic_cast of null gives null, so callers may ask for rules without checking the terminal
  // first.
  static const TerminalTransferRules kNone;
  auto* rules = dynamic_cast<const TerminalTransferRules*>(terminal);
  return rules ? *rules : kNone;
}

constexpr uint32_t kLoadAddress = 0x70000;
constexpr uint32_t kEndAddress = 0xFFFFFF;
// Must stay at or below 255: DownloadDriver passes the block length to SendBinaryBlock as a single
// byte.
constexpr size_t kImageBlock = 248;
// SendDriverConfig and ReadConfigString both rely on this length. The reader uses it to tell a
// separator between pieces from the same byte inside the data, so the value is part of the
// record's format.
constexpr size_t kConfigPiece = 10;
constexpr const char* kInvalidDriver = "INVALID DRIVER";
constexpr const char* kFileKind = "JVWin";
// An upper limit only: SendRURecord takes the smaller of this and the frame's own time-out.
constexpr uint32_t kRunSwitchAfterStopMs = 1000;

using Fields = std::function<bool(TransferFrame&)>;

// Keeps size tracking off while a received project is filled. The destructor turns tracking on
// whatever it was before, so two of these scopes must not be nested: the end of the inner one
// would end the outer one's effect.
class SizeTrackingOff {
 public:
  SizeTrackingOff() { SetSizeTracking(false); }
  ~SizeTrackingOff() { SetSizeTracking(true); }
  SizeTrackingOff(const SizeTrackingOff&) = delete;
  SizeTrackingOff& operator=(const SizeTrackingOff&) = delete;
};

// The legacy special driver: the projects of two legacy controllers run on
// a driver of the legacy controller table while they travel, with their
// addresses converted to it and back. In place for the scope.
class LegacyDriverSwap {
 public:
  // Each early return leaves own_ null, which tells the destructor that nothing was swapped. Only
  // the legacy codes 36 and 37 with sub code 0 qualify; a terminal with loadable drivers is exempt
  // when sending but not when receiving.
  LegacyDriverSwap(DProject& project, bool sending) : project_(project) {
    TerminalModel* terminal = project.GetTerminal();
    int type = 0;
    DriverIdentity identity;
    if (!terminal || !project.GetHardwareSelection(type, identity)) return;
    const int32_t code = identity.GetLegacyModelCode();
    if ((code != 36 && code != 37) || identity.GetLegacyModelSubCode() != 0) return;
    if (sending && terminal->SupportsLoadableDrivers()) return;
    std::unique_ptr<DPLCDriver> legacy = GetProjectHardwareSource().loadLegacyCodes(code, 0, type);
    if (!legacy) return;
    CurrentProjectScope current(&project);
    // SetDriver hands back the project's former driver, and own_ keeps it alive for the way back.
    // During the conversion the project already has the new driver, while the conversion driver is
    // the one just replaced.
    own_ = project.SetDriver(std::move(legacy), false);
    SetConversionDriver(own_.get());
    project.ConvertIOAddresses();
    // The conversion driver is set by raw pointer, so it is cleared as soon as the conversion is
    // done and never outlasts the driver it points to.
    SetConversionDriver(nullptr);
  }
  ~LegacyDriverSwap() {
    if (!own_) return;
    CurrentProjectScope current(&project_);
    // The constructor's steps with the roles exchanged: the project gets its own driver back and
    // the legacy one serves as conversion driver. The local pointer must live until the conversion
    // driver is cleared, and it is destroyed at the end of this function.
    std::unique_ptr<DPLCDriver> legacy = project_.SetDriver(std::move(own_), false);
    SetConversionDriver(legacy.get());
    project_.ConvertIOAddresses();
    SetConversionDriver(nullptr);
  }
  LegacyDriverSwap(const LegacyDriverSwap&) = delete;
  LegacyDriverSwap& operator=(const LegacyDriverSwap&) = delete;

 private:
  DProject& project_;
  std::unique_ptr<DPLCDriver> own_;
};

// A good answer code alone is not enough, since another record may have come back; the received
// kind has to be ACK as well.
bool Acknowledged(TransferFrame& frame, int32_t answer) {
  return answer == AnswerCode::Good && frame.GetReceivedKind() == RecordKind::ACK;
}

// The stop mark is looked at first, so that a step that failed because the user stopped it is
// reported as aborted and not as an error.
void FailStep(TransferFrame& frame) {
  frame.SetStatus(frame.IsAborted() ? TransferStatus::Aborted : TransferStatus::Error);
}

// The common record step: the kind, its fields, the frame, the send and the
// acknowledgement. `longerAnswer` gives the answer 1000 ms more time.
bool RecordStep(TransferFrame& frame, int32_t kind, const Fields& fields = {}, bool longerAnswer = false) {
  frame.BeginRecord(kind);
  // An empty `fields` tests false, so a record without fields goes straight on to BuildFrame.
  if (fields && !fields(frame)) {
    // The general message is made only when the field writer left none of its own. Because an
    // existing message wins, TransferToTerminal clears the text before a new transfer.
    if (frame.HasFieldError() && frame.GetErrorMessage().empty())
      frame.SetErrorMessage(TransferFrame::CannotSendMessage(frame.RecordName(), frame.GetFieldError()));
    FailStep(frame);
    return false;
  }
  if (!frame.BuildFrame()) {
    FailStep(frame);
    return false;
  }
  const uint32_t timeout = frame.GetTimeout();
  if (longerAnswer) frame.SetTimeout(timeout + 1000);
  const int32_t answer = frame.SendRecord();
  // Restored before the answer is judged, so a failed step leaves the frame with its old time-out
  // too. With 4000 ms and `longerAnswer` the wait is 5000 ms and the next record is back at 4000.
  frame.SetTimeout(timeout);
  if (!Acknowledged(frame, answer)) {
    FailStep(frame);
    return false;
  }
  return true;
}

// The record is sent and answered by a record of the given kind.
bool QueryStep(TransferFrame& frame, int32_t kind, int32_t answerKind, const Fields& fields = {}) {
  // Leaves the status alone on failure, unlike RecordStep, because the callers judge it
  // differently: CheckConnectedTerminal makes it an error, AskTerminalDriver merely notes that
  // there was no answer. On success the answer's fields are ready to be read from the frame.
  frame.BeginRecord(kind);
  if ((fields && !fields(frame)) || !frame.BuildFrame()) return false;
  return frame.SendRecord() == AnswerCode::Good && frame.GetReceivedKind() == answerKind;
}

// Looks at the last exchange only, so it has to be asked before anything else is sent.
bool IsTimeOut(const TransferFrame& frame) { return frame.GetLastAnswer() == AnswerCode::NoAnswer; }

// The driver's own image information.
struct DriverInfo {
  std::string name;
  unsigned major = 0, minor = 0, build = 0;
  int32_t id = 0;
  std::string Version() const { return ProjectTransfer::FormatDriverVersion(major, minor, build); }
};

bool ReadDriverInfo(DPLCDriver& driver, DriverInfo& info) {
  int32_t version = 0;
  if (!driver.GetDriverInfo(info.name, version, info.id)) return false;
  // The three parts are packed into one number, a byte each. 0x00010203 gives major 1, minor 2 and
  // build 3, which Version() shows as 1.02.3; the masks drop whatever stands above bit 23.
  info.major = static_cast<unsigned>(version >> 16) & 0xFF;
  info.minor = static_cast<unsigned>(version >> 8) & 0xFF;
  info.build = static_cast<unsigned>(version) & 0xFF;
  return true;
}

// The driver a terminal reports in its "DR" answer.
struct TerminalDriver {
  // Two separate facts: without `answered` the terminal sent no DR record, while `answered`
  // without `loaded` means that it replied and named no driver. CheckDriverVersion treats the two
  // cases differently.
  bool answered = false;
  bool loaded = false;
  int32_t id = 0;
  std::string name;
  uint32_t major = 0, minor = 0, build = 0;
  // The same packing as the program's own number in CheckDriverVersion, so that versions compare
  // as plain integers: 1.02.3 becomes 0x010203, or 66051. The order holds as long as minor and
  // build stay below 256.
  uint32_t Number() const { return (major << 16) | (minor << 8) | build; }
  std::string Text() const { return name + " " + ProjectTransfer::FormatDriverVersion(major, minor, build); }
};

// Asks with DD and reads the DR answer. When a driver is reported its text stays in the frame's
// info line, so the caller has to clear it when done.
TerminalDriver AskTerminalDriver(TransferFrame& frame) {
  TerminalDriver d;
  frame.SetStatus(TransferStatus::CheckingDriverVersion);
  if (!QueryStep(frame, RecordKind::DD, RecordKind::DR, [](TransferFrame& f) { return f.WriteDword(65535); }))
    return d;
  d.answered = true;
  // Starts at 0 so that an answer without a readable count is taken as no driver loaded.
  uint32_t has = 0;
  frame.ReadDword(has);
  // The driver follows the count in a list.
  d.loaded = has != 0 && frame.SkipToListStart();
  if (d.loaded) {
    // The reads follow the order of the fields in the record, each going on where the last one
    // ended. The id travels unsigned and is cast back to be compared with the signed id of a
    // driver.
    uint32_t id = 0;
    frame.ReadDword(id);
    d.id = static_cast<int32_t>(id);
    frame.ReadText(d.name);
    frame.ReadDword(d.major);
    frame.ReadDword(d.minor);
    frame.ReadDword(d.build);
    frame.SetInfoText(d.Text());
  }
  return d;
}

PromptAnswer Ask(const std::string& text, PromptButtons buttons, PromptIcon icon, PromptAnswer byDefault) {
  return AskUser(text, "", buttons, icon, byDefault);
}

std::string FormatText(const char* format, const std::string& a, const std::string& b) {
  // The size is the format, both arguments and the closing zero; the two placeholders, which are
  // replaced, leave a few bytes over. `format` must hold exactly two %s and nothing else that
  // takes an argument.
  std::vector<char> out(std::string(format).size() + a.size() + b.size() + 1);
  std::snprintf(out.data(), out.size(), format, a.c_str(), b.c_str());
  return out.data();
}

// The configuration transaction string goes in pieces of ten characters,
// each followed by the separator; its bytes travel as they are (the string
// holds line feeds), so the reader takes the pieces by their length.
bool ReadConfigString(TransferFrame& frame, std::string& text) {
  // False only when no list starts here. An empty list gives true and leaves `text` as it was; the
  // pieces are appended, so the caller starts with an empty string.
  if (!frame.SkipToListStart()) return false;
  uint8_t byte = 0;
  // Twelve characters arrive as ten, a separator, two and a separator. The first round takes the
  // ten and skips the separator; the second runs up to the list end, takes three bytes and drops
  // the last one as the separator.
  while (frame.GetBytesLeft() > 0 && frame.PeekByte() != TransferFrame::kListEnd) {
    std::string piece;
    while (piece.size() < kConfigPiece && frame.GetBytesLeft() > 0 && frame.PeekByte() != TransferFrame::kListEnd) {
      frame.ReadByte(byte);
      piece.push_back(static_cast<char>(byte));
    }
    // A full piece is followed by its separator, which is skipped, and a separator byte within the
    // ten stays data. Nine characters plus their separator also fill a piece, but then the list
    // end follows, and the branch below takes the separator off again.
    if (piece.size() == kConfigPiece && frame.GetBytesLeft() > 0 &&
        frame.PeekByte() == TransferFrame::kFieldSeparator) {
      frame.ReadByte(byte);
    } else if (!piece.empty() && piece.back() == static_cast<char>(TransferFrame::kFieldSeparator)) {
      // A shorter piece is the last one: what follows it is its separator.
      piece.pop_back();
    }
    text += piece;
  }
  return true;
}

// ---- the receive dispatch: which member reads a record kind ----

using MemberOf = DBase* (*)(ProjectAccess& project);

// Ties a record kind to a function that finds the member in the project being filled. The function
// may return null when the project has no such member.
struct ReceiveRow {
  int32_t kind;
  MemberOf member;
};

DSetup* SetupOf(ProjectAccess& p) { return p.GetSetup(); }
// Makes a plain function out of a getter of the setup, so that it fits into the table as a
// function pointer. A project without a setup gives null, and the record is then passed over.
template <class T, T* (DSetup::*Part)() const>
DBase* TypedSetupPart(ProjectAccess& p) {
  DSetup* setup = p.GetSetup();
  return setup ? static_cast<DBase*>((setup->*Part)()) : nullptr;
}

// Kinds with a case of their own in ReceiveRecords never get here, so a row for one of them would
// have no effect. Several kinds may lead to one member, as SU and SN do; of two rows with the same
// kind the first would win.
const ReceiveRow kReceiveRows[] = {
    {RecordKind::SU, [](ProjectAccess& p) -> DBase* { return SetupOf(p); }},
    {RecordKind::SN, [](ProjectAccess& p) -> DBase* { return SetupOf(p); }},
    {RecordKind::TX, [](ProjectAccess& p) -> DBase* { return p.GetBlockContainer(); }},
    {RecordKind::AO, [](ProjectAccess& p) -> DBase* { return p.GetAlarmContainer(); }},
    {RecordKind::TO, [](ProjectAccess& p) -> DBase* { return p.GetTimeChContainer(); }},
    {RecordKind::FK, [](ProjectAccess& p) -> DBase* { return p.GetKeyContainer(); }},
    {RecordKind::EK, [](ProjectAccess& p) -> DBase* { return p.GetKeyContainer(); }},
    {RecordKind::LD, [](ProjectAccess& p) -> DBase* { return p.GetLEDContainer(); }},
    {RecordKind::MO, &TypedSetupPart<DSetupModem, &DSetup::GetModem>},
    {RecordKind::DL, &TypedSetupPart<DSetupDataBuffert, &DSetup::GetDataBuffert>},
    {RecordKind::SY, [](ProjectAccess& p) -> DBase* { return p.GetSymbolContainer(); }},
    {RecordKind::AG, [](ProjectAccess& p) -> DBase* { return p.GetAlarmGroupContainer(); }},
    {RecordKind::PW, [](ProjectAccess& p) -> DBase* { return p.GetPassword(); }},
    {RecordKind::TL, [](ProjectAccess& p) -> DBase* { return p.GetTextLibrary(); }},
    {RecordKind::NC, &TypedSetupPart<DSetupNetConnections, &DSetup::GetNetConnections>},
    {RecordKind::NS, &TypedSetupPart<DSetupNetServices, &DSetup::GetNetServices>},
    {RecordKind::NA, &TypedSetupPart<DSetupNetAccounts, &DSetup::GetNetAccounts>},
};

// Null for a kind without a row. ReceiveRecords then skips the record and goes on, so an unknown
// record does not end the transfer.
const ReceiveRow* FindReceiveRow(int32_t kind) {
  for (const ReceiveRow& row : kReceiveRows)
    if (row.kind == kind) return &row;
  return nullptr;
}

// ---- the send: which member sends under which option ----

bool SendMember(TransferFrame& frame, DBase* member) { return !member || member->SendRecord(frame); }

// A setup part sends only when the terminal has it (its codec is there).
bool SendSetupPart(TransferFrame& frame, DBase* part) {
  // A missing or unsupported part counts as success, because the callers chain these calls and
  // would take false for a failed transfer.
  return !part || !part->IsSupported() || part->SendRecord(frame);
}

// The attributes the terminal keeps none of: a received project takes them
// from the project it is received into.
constexpr const char* kKeptAttributes[] = {
    "Font",          "Pattern",          "LineWidth",         "TextBlockFontSize",  "GraphBlockZoom",
    "DefaultObjectBgColor", "DefaultObjectFgColor", "IONaming", "Reverse",         "ColorScheme",
    "ShowTerminalAround", "UseAlarmStack",   "DistrCompany",      "ProductName",        "ProductVersion",
    "Uid",           "Pwd",              "TCPIPAdress",       "TCPIPTransferPort",  "TCPIPQOVCtrlPort",
    "DefaultVNTPStation",
};

// The symbol texts and numbers that the terminal does not store.
constexpr const char* kSymbolLocalAttributes[] = {"Source", "BlockNo", "Filename", "DateCreated", "Comment",
                                                  "Category"};

// Does nothing when either side lacks the property, so the key lists may name attributes that an
// object does not have. The const_cast is there because the lookup takes a non-const object; the
// source is only read.
void CopyPropertyByKey(DBase& target, const DBase& source, const char* key) {
  Property* to = contents::FindPropertyByKey(target, key);
  Property* from = contents::FindPropertyByKey(const_cast<DBase&>(source), key);
  if (to && from) to->Assign(*from);
}

// The project's own members of a member kind, in a helper for the merge.
template <class Fn>
void ForEachChildOf(DContainer* list, Fn fn) {
  if (!list) return;
  // The children are collected before the first call, so `fn` may change the list without
  // upsetting the walk. It must not delete a child whose turn is still to come, as the collected
  // pointers would then dangle.
  std::vector<DBase*> children;
  DContainer::Position pos;
  for (DBase* child = list->GetFirstChild(pos); child; child = list->GetNextChild(pos)) children.push_back(child);
  for (DBase* child : children) fn(*child);
}

// The block-header properties (the twenty of DBlock, the number apart) that
// the terminal's block codec does not use: the terminal stored none of them,
// so a received block takes them from the project's own block.
void KeepUnusedHeaderProperties(DBlock& received, DBlock& own) {
  // Both blocks are walked with the same index, which pairs each property with its counterpart.
  // The walk ends as soon as either block has no further property.
  PropertyWalkerEntry to, from;
  for (int index = 0; DBlock::OwnPropertyWalker(&received, index, to) && DBlock::OwnPropertyWalker(&own, index, from);
       ++index) {
    // The number stays, since it is what the two blocks were matched by. An active property stays
    // too, because its value came from the terminal.
    if (to.property && from.property && to.property != &received.No() && !to.property->IsActive())
      to.property->Assign(*from.property);
    // The two entries are used again for the next index, so each round starts with cleared ones.
    to.Init();
    from.Init();
  }
}

DBase* FindSymbolByName(DContainer* symbols, const std::string& name) {
  // The first symbol of that name wins when there are several. Each call walks the whole list, so
  // merging 200 received symbols with 200 own ones makes 40,000 visits.
  DBase* found = nullptr;
  ForEachChildOf(symbols, [&](DBase& s) {
    Property* p = contents::FindPropertyByKey(s, "Name");
    if (!found && p && p->GetText() == name) found = &s;
  });
  return found;
}

}  // namespace

ProjectTransfer* GetProjectTransfer(DProject& project) {
  // Null when the project has no services or when its transfer steps are of another class, so the
  // result has to be checked, as VerifyWithTerminal does.
  ProjectServices* services = project.GetServices();
  return services ? dynamic_cast<ProjectTransfer*>(services->GetTransferSteps()) : nullptr;
}

std::string ProjectTransfer::FormatDriverVersion(unsigned major, unsigned minor, unsigned build) {
  // The build is shown only when it is not 0: 1, 2, 0 gives 1.02 and 1, 2, 3 gives 1.02.3. Three
  // 32-bit numbers of ten digits, two points and the closing zero need 33 bytes, so 48 are enough.
  char text[48];
  if (build != 0)
    std::snprintf(text, sizeof text, "%u.%02u.%u", major, minor, build);
  else
    std::snprintf(text, sizeof text, "%u.%02u", major, minor);
  return text;
}

// ------------------------------------------------------------ dialog steps

void ProjectTransfer::PrepareTransfer(TransferProgressSink* dialog, TransferFrame& frame) {
  // The dialog is kept as a raw pointer and must outlive its use here. The time-out of 4000 ms and
  // the three retries set below are the session's defaults; steps that need other values put these
  // back afterwards.
  dialog_ = dialog;
  frame.Reset();
  frame.SetTimeout(4000);
  frame.SetDirection(0);
  frame.SetMaxRetries(3);
  frame.ResetPump();
}

// Only marks the frame. The running step notices the mark through IsAborted and returns false, so
// the transfer ends a little after this call.
void ProjectTransfer::CancelTransfer(TransferFrame& frame) { frame.Abort(); }

bool ProjectTransfer::SendTFRecord(TransferFrame& frame) {
  frame.Reset();
  frame.SetStatus(TransferStatus::SwitchingToTransfer);
  TerminalModel* terminal = project_.GetTerminal();
  const bool longSwitch = RulesOf(terminal).HasLongModeSwitch();
  frame.BeginRecord(RecordKind::TF);
  frame.BuildFrame();
  // With the default 4000 ms a model with the long mode switch gets 16000 ms to acknowledge,
  // another one 4000. The time is passed to this one call, so the frame's own time-out does not
  // change.
  const int32_t answer = frame.SendAndWait(longSwitch ? frame.GetTimeout() * 4 : frame.GetTimeout(), false);
  if (!Acknowledged(frame, answer)) {
    FailStep(frame);
    return false;
  }
  // The acknowledgement is followed by a pause before the next record: 1 second where the long
  // wait came before the answer, 10 seconds otherwise. The wait keeps pumping, and its result
  // decides the step.
  return frame.WaitPumping(longSwitch ? 1000 : 10000);
}

bool ProjectTransfer::SendRURecord(TransferFrame& frame) {
  // After a Stop the terminal still goes back to run mode: one attempt with
  // a short time-out of its own, and the road keeps its stop.
  const bool stopped = frame.IsAborted();
  const uint32_t timeout = frame.GetTimeout();
  const uint32_t retries = frame.GetMaxRetries();
  if (stopped) {
    // The stop mark is lifted for this one record and set again below. With the default settings
    // the attempt lasts at most 1000 ms instead of 4000 ms with three retries.
    frame.ClearAbort();
    frame.SetTimeout(std::min<uint32_t>(timeout, kRunSwitchAfterStopMs));
    frame.SetMaxRetries(0);
  }
  frame.SetStatus(TransferStatus::SwitchingToRun);
  const bool switched = RecordStep(frame, RecordKind::RU);
  if (stopped) {
    frame.SetTimeout(timeout);
    frame.SetMaxRetries(retries);
    // Set again after the record, whatever the terminal answered, so that the callers still see a
    // stopped transfer. The status follows because RecordStep may have changed it; the return
    // value still tells whether the terminal switched.
    frame.Abort();
    frame.SetStatus(TransferStatus::Aborted);
  }
  return switched;
}

bool ProjectTransfer::SendBSRecord(TransferFrame& frame, uint32_t value) {
  frame.Reset();
  frame.SetStatus(TransferStatus::SettingSpeed);
  if (RecordStep(frame, RecordKind::BS, [value](TransferFrame& f) { return f.WriteDword(value); })) return true;
  // The pause comes before the failure is reported, so the caller goes on only after the line has
  // had a second. The status set here replaces the one left by RecordStep.
  frame.WaitPumping(1000);
  frame.SetStatus(TransferStatus::Error);
  return false;
}

// ------------------------------------------------------------ the single records

bool ProjectTransfer::CheckConnectedTerminal(TransferFrame& frame, const TransferOptions& options) {
  // The VQ answer has to be read before anything else is sent. Name comes before version, and both
  // are kept in the frame for the messages below.
  if (!QueryStep(frame, RecordKind::VQ, RecordKind::VQ)) {
    frame.SetStatus(frame.IsAborted() ? TransferStatus::Aborted : TransferStatus::Error);
    return false;
  }
  std::string name, version;
  frame.ReadText(name);
  frame.ReadText(version);
  frame.SetIdentityFields(name, version);
  TerminalModel* terminal = project_.GetTerminal();
  // The transfer goes on without a question when the check is switched off, when no terminal is
  // selected, when the model does not check, or when the name matches.
  if (!options.checkTerminalVersion || !terminal || !terminal->ChecksConnectedTerminal() ||
      terminal->MatchModelName(name))
    return true;
  const std::string full = terminal->GetFullName();
  const char* kMismatch = "The connected terminal (%s) doesn't match the selected terminaltype (%s). Abort transfer";
  // The same first four characters mean a near match and the user decides: ABCD10 against ABCD20
  // asks. ABXX10 against ABCD20 only shows a warning and is refused.
  if (name.substr(0, 4) == full.substr(0, 4)) {
    const std::string text = FormatText((std::string(kMismatch) + "?").c_str(), frame.GetIdentityText(), full);
    // The question is whether to abort, so No is the answer that continues. Yes, which is the
    // default, falls through to the error below.
    if (Ask(text, PromptButtons::YesNo, PromptIcon::Question, PromptAnswer::Yes) == PromptAnswer::No) return true;
  } else {
    ShowMessage(FormatText((std::string(kMismatch) + "!").c_str(), frame.GetIdentityText(), full), "",
                PromptIcon::Warning);
  }
  frame.SetStatus(TransferStatus::Error);
  return false;
}

bool ProjectTransfer::SendVersionRecord(TransferFrame& frame) {
  TerminalModel* terminal = project_.GetTerminal();
  // The terminal model writes and sends this record itself. Only the return value 1 is success;
  // other values, like a missing terminal, fail the step.
  if (terminal && terminal->SendVersionRecord(frame, kFileKind, project_.ProductVersion().Get()) == 1) return true;
  FailStep(frame);
  return false;
}

// The last argument makes this record wait 5000 ms for its answer instead of the default 4000; ET
// and ER below do the same.
bool ProjectTransfer::SendPMRecord(TransferFrame& frame) { return RecordStep(frame, RecordKind::PM, {}, true); }
bool ProjectTransfer::SendJVRecord(TransferFrame& frame) { return RecordStep(frame, RecordKind::JV); }
bool ProjectTransfer::SendETRecord(TransferFrame& frame) { return RecordStep(frame, RecordKind::ET, {}, true); }
bool ProjectTransfer::SendERRecord(TransferFrame& frame) { return RecordStep(frame, RecordKind::ER, {}, true); }
bool ProjectTransfer::SendADRecord(TransferFrame& frame) { return RecordStep(frame, RecordKind::AD); }
bool ProjectTransfer::SendSDRecord(TransferFrame& frame) { return RecordStep(frame, RecordKind::SD); }

bool ProjectTransfer::SendEOT(TransferFrame& frame) {
  BaseIO* io = frame.GetIO();
  if (!io) return false;
  // Both directions are emptied first, so that EOT does not queue behind unsent bytes and old
  // input is gone. It goes out as an answer frame and no acknowledgement is checked, which lets
  // SetFailureState use it after a stop.
  io->PurgeOutput();
  io->PurgeInput();
  return frame.SendAnswerFrame(RecordKind::EOT);
}

bool ProjectTransfer::SendDSRecord(TransferFrame& frame) {
  DPLCDriver* driver = project_.GetDriver();
  DriverInfo info;
  // The record carries the driver's id, so nothing is sent without it. The status is set here
  // because RecordStep, which would set it, is not reached.
  if (!driver || !ReadDriverInfo(*driver, info)) {
    frame.SetStatus(TransferStatus::Error);
    return false;
  }
  return RecordStep(frame, RecordKind::DS, [&](TransferFrame& f) {
    // The byte 1 is structural (it is the marker of the four-digit
    // variants), not a text.
    static const uint8_t kOne = 1;
    return f.WriteDword(1) && f.WriteListStart() && f.WriteDword(0) && f.WriteDword(static_cast<uint32_t>(info.id)) &&
           f.WriteBytes(&kOne, 1) && f.WriteListEnd();
  });
}

bool ProjectTransfer::SendDriverConfig(TransferFrame& frame) {
  DPLCDriver* driver = project_.GetDriver();
  DriverInfo info;
  if (!driver || !ReadDriverInfo(*driver, info)) {
    frame.SetStatus(TransferStatus::Error);
    return false;
  }
  frame.SetStatus(TransferStatus::DriverConfiguration);
  std::string config;
  driver->GetConfigurationTransactionString(config);
  // Built by hand instead of through RecordStep, because the configuration may be too long for one
  // record and then has to continue in another.
  frame.BeginRecord(RecordKind::DC);
  if (!frame.WriteDword(0) || !frame.WriteDword(static_cast<uint32_t>(info.id)) || !frame.WriteListStart()) {
    FailStep(frame);
    return false;
  }
  // A configuration of 25 characters goes as pieces of 10, 10 and 5, each with its separator.
  for (size_t at = 0; at < config.size(); at += kConfigPiece) {
    const std::string piece = config.substr(at, kConfigPiece);
    auto write = [&] {
      return frame.WriteBytes(reinterpret_cast<const uint8_t*>(piece.data()), piece.size()) &&
             frame.WriteSeparator();
    };
    const int before = frame.GetWritePosition();
    if (write()) continue;
    // A piece that did not fit may have been written in part. The record is cut back to where the
    // piece began, closed with the mark that more follows, and the whole piece is written into the
    // next one.
    frame.TruncateRecord(before);
    // At position 0 the record was still empty, so a fresh one would offer no more room and the
    // step fails instead of trying again.
    if (before == 0 || !frame.EndRecord(0, true) || !write()) {
      FailStep(frame);
      return false;
    }
  }
  // The list end may find the record full as well, and then gets a continuation of its own.
  if (!frame.WriteListEnd() && (!frame.EndRecord(0, true) || !frame.WriteListEnd())) {
    FailStep(frame);
    return false;
  }
  return frame.EndRecord(0, false);
}

bool ProjectTransfer::SendClock(TransferFrame& frame) {
  frame.SetStatus(TransferStatus::SettingClock);
  const uint32_t retries = frame.GetMaxRetries();
  // The frame's own retries would repeat the record with the old time, so they are switched off
  // and the loop repeats instead, reading the clock anew each time. Three retries make four
  // attempts.
  frame.SetMaxRetries(0);
  bool sent = false;
  for (uint32_t attempt = 0; attempt <= retries && !sent && !frame.IsAborted(); ++attempt) {
    const Clock::LocalTime now = Clock::Get().NowLocal();
    frame.BeginRecord(RecordKind::SC);
    const int fields[] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
    bool written = true;
    for (int value : fields) written = written && frame.WriteLong(value);
    sent = written && frame.BuildFrame() && Acknowledged(frame, frame.SendRecord());
  }
  // Put back on success, failure and stop alike, since the records that follow count on the
  // frame's retries.
  frame.SetMaxRetries(retries);
  return sent;
}

// ------------------------------------------------------------ driver

ProjectTransfer::DriverChoice ProjectTransfer::CheckDriverVersion(TransferFrame& frame, DPLCDriver& driver, int mode) {
  // Mode 0 never replaces a driver the terminal runs, mode 1 replaces whatever is there after
  // asking, and other values replace only a different or older driver. Nothing is downloaded here;
  // the caller acts on the choice.
  DriverInfo own;
  if (!ReadDriverInfo(driver, own)) {
    frame.SetStatus(TransferStatus::Error);
    return DriverChoice::Abort;
  }
  const std::string ownText = own.name + " " + own.Version();
  const TerminalDriver term = AskTerminalDriver(frame);
  // The exits after the terminal was asked go through here, because AskTerminalDriver may have
  // left the driver's text in the info line.
  auto finish = [&](DriverChoice choice) {
    if (choice == DriverChoice::Abort) frame.SetStatus(TransferStatus::Error);
    frame.SetInfoText("");
    return choice;
  };
  // A driver that the terminal itself reports as invalid is replaced without a question. Otherwise
  // the user has to confirm, and Cancel ends the whole transfer instead of keeping the old driver.
  auto overwrite = [&] {
    if (term.name == kInvalidDriver) return DriverChoice::Download;
    const std::string text = "Confirm overwrite of driver in terminal.\nOld driver: " + term.Text() +
                             "\nNew driver: " + ownText;
    return Ask(text, PromptButtons::OkCancel, PromptIcon::Warning, PromptAnswer::Ok) == PromptAnswer::Ok
               ? DriverChoice::Download
               : DriverChoice::Abort;
  };
  // Without an answer nothing is known about the terminal's driver: mode 1 downloads anyway, the
  // other modes leave it alone.
  if (!term.answered) return finish(mode == 1 ? DriverChoice::Download : DriverChoice::Keep);
  if (mode == 0) {
    // "Never" downloads over no driver the terminal runs. A terminal
    // without one (none loaded, or one it reports invalid) cannot run the
    // project at all: the user says whether it gets the project's.
    const bool none = !term.loaded || (term.id != own.id && term.name == kInvalidDriver);
    if (!none) return finish(DriverChoice::Keep);
    switch (Ask("Terminal has no driver loaded.\nDownload driver?", PromptButtons::YesNoCancel, PromptIcon::Question,
                PromptAnswer::Yes)) {
      case PromptAnswer::Yes: return finish(DriverChoice::Download);
      case PromptAnswer::No: return finish(DriverChoice::Keep);
      default: return finish(DriverChoice::Abort);
    }
  }
  // There is nothing to overwrite, so no question is asked.
  if (!term.loaded) return finish(DriverChoice::Download);
  const uint32_t ownNumber = (own.major << 16) | (own.minor << 8) | own.build;
  if (mode == 1) return finish(overwrite());
  // With the same id and own version 1.03 (0x010300), a terminal at 1.02.9 (0x010209) is older and
  // the user is asked; one at 1.03 or 1.04 is kept. Another id asks whatever the versions are.
  return finish(term.id != own.id || term.Number() < ownNumber ? overwrite() : DriverChoice::Keep);
}

bool ProjectTransfer::DownloadDriver(TransferFrame& frame, DPLCDriver& driver) {
  DriverInfo info;
  // The info line is cleared on failure too, so that no driver name stays in the dialog once the
  // download has ended.
  auto fail = [&] {
    FailStep(frame);
    frame.SetInfoText("");
    return false;
  };
  if (!ReadDriverInfo(driver, info)) return fail();
  frame.SetStatus(TransferStatus::DriverLoad);
  if (driver.HasGeneratedDriverImages()) {
    // A generated image has the layout of a driver but no terminal code:
    // loaded into a terminal it would leave the panel without a driver.
    frame.SetErrorMessage("The driver library " + driver.GetName() +
                          " carries generated driver images only; no driver was downloaded");
    return fail();
  }
  TerminalModel* terminal = project_.GetTerminal();
  // Without a terminal the plain image is taken. Other series ask for an image by name, and size
  // and content must come from the same pair of calls so that they belong together.
  const std::string series = terminal ? terminal->GetSeriesName() : std::string("R-series");
  const bool plain = series == "R-series";
  const int32_t size = plain ? driver.GetDriverBinarySize() : driver.GetDriverBinarySizeForTerminal(series.c_str());
  // A size of 0 or less means there is no image to load, and the check also protects the cast to
  // size_t below.
  if (size <= 0) return fail();
  const std::string version = info.Version();
  // Announces the image before its data: id, name, version, size and load address. The address
  // goes as hexadecimal text and must agree with kLoadAddress, where the binary blocks begin.
  if (!RecordStep(frame, RecordKind::DriverLoad, [&](TransferFrame& f) {
        return f.WriteDword(static_cast<uint32_t>(info.id)) && f.WriteText(info.name) && f.WriteText(version) &&
               f.WriteDword(static_cast<uint32_t>(size)) && f.WriteDword(0) && f.WriteText("70000");
      }))
    return fail();
  std::vector<uint8_t> image(static_cast<size_t>(size));
  const bool read = plain ? driver.GetDriverBinary(image.data(), 0, size) != 0
                          : driver.GetDriverBinaryForTerminal(series.c_str(), image.data(), 0, size) != 0;
  if (!read) return fail();
  frame.SetInfoText(info.name + " " + version);

  const uint32_t timeout = frame.GetTimeout();
  if (RulesOf(terminal).GetDriverImageMode() == 1) {
    // Text lines, each in a raw frame; the closing record carries the sum
    // of the last section and the sum before it.
    uint8_t previous = 0, running = 0;
    size_t at = 0;
    while (at < image.size()) {
      size_t end = at;
      while (end < image.size() && !(image[end] == '\r' && end + 1 < image.size() && image[end + 1] == '\n')) ++end;
      // A line that starts with B opens a new section: the sum so far becomes the previous one and
      // counting starts again. The B line itself already belongs to the new section.
      if (end > at && image[at] == 'B') {
        previous = running;
        running = 0;
      }
      // The sum is kept in one byte and wraps: 250 plus 10 gives 4.
      for (size_t i = at; i < end; ++i) running = static_cast<uint8_t>(running + image[i]);
      if (!Acknowledged(frame, frame.SendRawFrame(end - at, image.data() + at, timeout))) return fail();
      // Skips the CR LF, which is neither sent nor added to the sum. After a last line without
      // one, `at` lands beyond the image, hence the std::min in the percentage.
      at = end + 2;
      frame.SetDriverPercent(static_cast<int>(std::min(at, image.size()) * 100 / image.size()));
    }
    // Turns half a byte into a letter from A to P. A sum of 0x3F goes as D and P, the high half
    // first.
    auto nibble = [](uint8_t v) { return static_cast<uint8_t>('A' + v); };
    const uint8_t sums[5] = {'Q', nibble(previous >> 4), nibble(previous & 15), nibble(running >> 4),
                             nibble(running & 15)};
    if (!Acknowledged(frame, frame.SendRawFrame(sizeof sums, sums, timeout))) return fail();
  } else {
    uint16_t crc = 0;
    // An image of 600 bytes goes as blocks of 248, 248 and 104 bytes at 0x70000, 0x700F8 and
    // 0x701F0.
    for (size_t at = 0; at < image.size(); at += kImageBlock) {
      const size_t length = std::min(kImageBlock, image.size() - at);
      if (frame.SendBinaryBlock(kLoadAddress + static_cast<uint32_t>(at), static_cast<uint8_t>(length),
                                image.data() + at, timeout) != AnswerCode::Good)
        return fail();
      // The sum covers the image bytes only, in the order they were sent, and each block is added
      // once it has been accepted.
      crc = frame.UpdateCrc(crc, image.data() + at, length);
      frame.SetDriverPercent(static_cast<int>((at + length) * 100 / image.size()));
    }
    // A block without data at the end address closes the image. The terminal then returns its own
    // sum in two bytes, the high one first: 0x12 and 0x34 mean 0x1234. A difference fails the
    // download.
    if (frame.SendBinaryBlock(kEndAddress, 0, nullptr, timeout) != AnswerCode::Good) return fail();
    uint8_t answer[2] = {0, 0};
    if (frame.ReadBinary(answer, 2, timeout) != 2) return fail();
    if (((answer[0] << 8) | answer[1]) != crc) return fail();
  }
  frame.SetInfoText("");
  return true;
}

// ------------------------------------------------------------ the send

void ProjectTransfer::SetFailureState(TransferFrame& frame) {
  // A stop comes before a time-out, because a stopped wait may look like one. EOT is sent only
  // after a stop, and its result does not matter since the transfer has failed already.
  if (frame.IsAborted()) {
    SendEOT(frame);
    frame.SetStatus(TransferStatus::Aborted);
  } else if (IsTimeOut(frame)) {
    frame.SetLastErrorKind(1);
    frame.SetStatus(TransferStatus::TimeOut);
  } else {
    frame.SetStatus(TransferStatus::Error);
  }
}

bool ProjectTransfer::SendParts(TransferFrame& frame, const TransferOptions& o) {
  TerminalModel* terminal = project_.GetTerminal();
  ProjectAccess* access = ProjectAccess::Find(&project_);
  if (!terminal || !access) return false;
  const bool loadable = terminal->SupportsLoadableDrivers();
  const bool complete = o.complete != 0;

  if (!CheckConnectedTerminal(frame, o) || !SendVersionRecord(frame)) return false;
  // The choice is made before the clock is set, but the download follows after it. Keep stands
  // when the terminal takes no loadable driver or the project has none, so `driver` is not null
  // when a download is chosen.
  DriverChoice choice = DriverChoice::Keep;
  DPLCDriver* driver = project_.GetDriver();
  if (loadable && driver) {
    choice = CheckDriverVersion(frame, *driver, o.driverDownload);
    if (choice == DriverChoice::Abort) return false;
  }
  if (o.setClock && !SendClock(frame)) return false;
  if (choice == DriverChoice::Download && loadable && !DownloadDriver(frame, *driver)) return false;
  if (complete && !SendPMRecord(frame)) return false;
  // The driver's id and configuration go ahead of the setup record, and only to a terminal that
  // takes loadable drivers.
  if ((complete || o.setup) && loadable && (!SendDSRecord(frame) || !SendDriverConfig(frame))) return false;
  if (o.deleteTrendData && !SendETRecord(frame)) return false;
  if (o.deleteRecipeData && !SendERRecord(frame)) return false;

  DSetup* setup = access->GetSetup();
  if (complete || o.setup) {
    // The setup record goes before its parts. Modem and data buffer are not sent here but near the
    // end, after the symbols.
    if (!SendMember(frame, setup)) return false;
    if (setup) {
      if (loadable && !SendSetupPart(frame, setup->GetExpansionPorts())) return false;
      if (!SendSetupPart(frame, setup->GetNetConnections()) || !SendSetupPart(frame, setup->GetNetServices()) ||
          !SendSetupPart(frame, setup->GetNetAccounts()))
        return false;
    }
  }
  if (DBlockContainer* blocks = access->GetBlockContainer()) {
    // The container is called on each send and decides by the mode. A complete send forces mode 1
    // whatever the block option says, and negative limits become 0, since -1 as an unsigned number
    // would be 4294967295.
    BlockSelection selection;
    selection.mode = complete ? 1 : o.blocks;
    selection.first = static_cast<uint32_t>(std::max(0, o.firstBlock));
    selection.last = static_cast<uint32_t>(std::max(0, o.lastBlock));
    if (!blocks->SendBlocks(frame, selection)) return false;
  }
  if (complete || o.alarms) {
    // Some models need a marker record ahead of a partial send of alarms; a complete send goes
    // without it. The symbols below do the same with SD.
    if (!complete && RulesOf(terminal).NeedsPartialSendMarkers() && !SendADRecord(frame)) return false;
    if (!SendMember(frame, access->GetAlarmGroupContainer())) return false;
    // The alarm container is sent on its own only when the model has no codec for alarm groups.
    if (!terminal->GetDAlarmGroupCodec() && !SendMember(frame, access->GetAlarmContainer())) return false;
  }
  // Pairs an option with its member, in the order of sending. The option is a pointer to a field
  // of TransferOptions, so one loop can test them all; a null member counts as sent.
  const struct {
    int32_t TransferOptions::*option;
    DBase* member;
  } lists[] = {
      {&TransferOptions::timeChannels, access->GetTimeChContainer()},
      {&TransferOptions::functionKeys, access->GetKeyContainer()},
      {&TransferOptions::leds, access->GetLEDContainer()},
      {&TransferOptions::passwords, access->GetPassword()},
      // A terminal without message libraries has nothing of it to take.
      {&TransferOptions::messageLibrary, terminal->GetTextLibraryTableCodec() ? access->GetTextLibrary() : nullptr},
  };
  for (const auto& list : lists)
    if ((complete || o.*list.option) && !SendMember(frame, list.member)) return false;
  if (complete || o.symbols) {
    if (!complete && RulesOf(terminal).NeedsPartialSendMarkers() && !SendSDRecord(frame)) return false;
    if (!SendMember(frame, access->GetSymbolContainer())) return false;
  }
  if ((complete || o.setup) && setup &&
      (!SendSetupPart(frame, setup->GetModem()) || !SendSetupPart(frame, setup->GetDataBuffert())))
    return false;
  if (!SendEOT(frame)) return false;
  // Says only that the records are out. TransferToTerminal turns it into Ready, or into an error
  // when objects had to be left out.
  frame.SetStatus(TransferStatus::TransmissionReady);
  return true;
}

bool ProjectTransfer::TransferToTerminal(TransferFrame& frame, const TransferOptions& options) {
  // A frame that is already at work is left untouched, so a second call cannot disturb the first.
  if (TransferStatus::IsRunning(frame.GetStatus())) return false;
  CurrentProjectScope current(&project_);
  TerminalModel* terminal = project_.GetTerminal();
  if (terminal && !terminal->SupportsLoadableDrivers()) project_.SyncDriverAndPorts(0);
  // The project keeps the configuration the driver sends, as a save does.
  if (ProjectServices* services = project_.GetServices()) services->LoadDriverConfig();
  // RecordStep keeps a message it finds, so one from an earlier transfer would hide the reason of
  // a new failure.
  frame.SetErrorMessage("");
  if (ProjectAccess* access = ProjectAccess::Find(&project_))
    if (DBlockContainer* blocks = access->GetBlockContainer())
      blocks->Sort([](const DBase* a, const DBase* b) {
        // Compared and not subtracted, because the numbers are unsigned: 1 minus 2 would be
        // 4294967295 and not negative. The sort changes the order in the project itself and stays
        // after the send.
        const uint32_t x = DBlockContainer::GetBlockNumber(*a), y = DBlockContainer::GetBlockNumber(*b);
        return x > y ? 1 : x < y ? -1 : 0;
      });
  frame.SetStatus(TransferStatus::InitSend);
  // In place until this function returns, so the size below and all records are made with the
  // legacy driver. The project gets its own driver back on each way out.
  LegacyDriverSwap legacy(project_, true);
  frame.ClearAbort();
  frame.SetDoneBytes(0);
  frame.SetDirection(1);
  frame.SetTotalBytes(static_cast<uint32_t>(std::max<int32_t>(0, project_.GetSize())));
  frame.SetProject(&project_);
  // Bytes left over from an earlier exchange could otherwise be read as the answer to the first
  // record.
  if (BaseIO* io = frame.GetIO()) {
    io->PurgeOutput();
    io->PurgeInput();
  }
  // The result is dropped on purpose: it empties the list of names left by an earlier send, so
  // that the second call below returns only what this send skipped.
  TakeSkippedSends();
  const bool sent = SendParts(frame, options);
  const std::vector<std::string> skipped = TakeSkippedSends();
  frame.SetDirection(0);
  if (sent && skipped.empty()) {
    frame.SetStatus(TransferStatus::Ready);
    return true;
  }
  if (sent) {
    // The terminal got the project without these objects: that is no
    // finished transfer, whatever the terminal answered.
    std::string names;
    for (const std::string& name : skipped) names += (names.empty() ? "" : ", ") + name;
    frame.SetErrorMessage("Objects of these classes cannot be sent by this program yet and were left out: " + names);
    frame.SetStatus(TransferStatus::Error);
    return false;
  }
  // Gives the failure its final status. It relies on the last answer still being that of the
  // failed step, so nothing may be sent in between.
  SetFailureState(frame);
  return false;
}

// ------------------------------------------------------------ the receive

bool ProjectTransfer::ReceiveRecords(TransferFrame& frame, DProject& target) {
  ProjectAccess* access = ProjectAccess::Find(&target);
  if (!access) return false;
  // Asked of this project's terminal and not of the target's.
  const bool loadable = project_.GetTerminal() && project_.GetTerminal()->SupportsLoadableDrivers();
  std::vector<uint8_t> previous;
  // The status is the loop's end condition: only an EOT record sets TransmissionReady. A failed
  // answer, a member that cannot read its record or a stop leaves the loop with false.
  while (frame.GetStatus() != TransferStatus::TransmissionReady) {
    if (frame.ReceiveAndAnswer() != AnswerCode::Good) return false;
    const FrameRecord& record = frame.GetReceiveRecord();
    const int32_t kind = record.kind;
    if (kind == RecordKind::TX || kind == RecordKind::SY) {
      // The terminal repeats a record whose answer it missed: the copy is
      // not read again.
      const auto begin = record.buffer.begin();
      // The stated frame length is limited to the buffer's size, so the comparison never runs past
      // its end.
      const auto end = begin + std::min<size_t>(static_cast<size_t>(record.frameLength), record.buffer.size());
      // The repeat has been answered already by ReceiveAndAnswer; only the reading is left out.
      // `previous` holds the last TX or SY record, and records of other kinds in between do not
      // change it.
      if (previous.size() == static_cast<size_t>(end - begin) && std::equal(begin, end, previous.begin())) continue;
      previous.assign(begin, end);
    }
    bool ok = true;
    switch (kind) {
      case RecordKind::EOT:
        frame.SetStatus(TransferStatus::TransmissionReady);
        break;
      case RecordKind::PR: {
        frame.SetStatus(TransferStatus::ProjectInformation);
        uint32_t total = 0;
        // Replaces the estimate that ReceiveParts set at the start. If the field cannot be read,
        // the estimate stays.
        if (frame.ReadDword(total)) frame.SetTotalBytes(total);
        for (int i = 0; i < 4; ++i) {
          int32_t value = 0;
          frame.ReadLong(value);
          frame.SetProjectInfo(i, value);
        }
        break;
      }
      case RecordKind::DS: {
        // The fields are read and dropped: the driver was settled before the first record, in
        // ReceiveParts.
        uint32_t number = 0;
        std::string text;
        frame.ReadDword(number);
        frame.ReadText(text);
        break;
      }
      case RecordKind::DC: {
        frame.SetStatus(TransferStatus::DriverConfiguration);
        // Both numbers are read only to get to the list behind them.
        uint32_t zero = 0, id = 0;
        frame.ReadDword(zero);
        frame.ReadDword(id);
        std::string config;
        ReadConfigString(frame, config);
        if (DPLCDriver* driver = target.GetDriver()) {
          // The string goes to the target's driver first, and LoadDriverConfig then lets the
          // project take it over from there. This needs the right driver in place, which
          // ReceiveParts sees to.
          driver->SetConfigurationTransactionString(config);
          if (ProjectServices* services = target.GetServices()) services->LoadDriverConfig();
        }
        break;
      }
      case RecordKind::EX:
        if (loadable)
          if (DSetup* setup = access->GetSetup())
            if (DBase* ports = setup->GetExpansionPorts(); ports && ports->IsSupported())
              ok = ports->ReceiveRecord(frame);
        break;
      default:
        // A record without a row, without a member or for an unsupported member leaves `ok` true
        // and is skipped.
        if (const ReceiveRow* row = FindReceiveRow(kind))
          if (DBase* member = row->member(*access); member && member->IsSupported()) ok = member->ReceiveRecord(frame);
        break;
    }
    if (!ok || frame.IsAborted()) return false;
  }
  return true;
}

bool ProjectTransfer::ReceiveParts(TransferFrame& frame, const TransferOptions& options, DProject& target,
                                   bool projectSize) {
  if (TransferStatus::IsRunning(frame.GetStatus())) return false;
  frame.SetStatus(TransferStatus::InitSend);
  int type = 0;
  DriverIdentity identity;
  // The hardware is that of this project, so that the target starts on the same terminal and
  // driver.
  project_.GetHardwareSelection(type, identity);
  CurrentProjectScope current(&target);
  // The order counts: the members have to exist before the hardware is set, and what is
  // unsupported can be told only once the hardware is known.
  target.CreateMembers();
  target.SetHardware(type, identity);
  target.RemoveUnsupported(true);
  TerminalModel* terminal = target.GetTerminal();
  ProjectAccess* access = ProjectAccess::Find(&target);
  if (!terminal || !access) {
    frame.SetStatus(TransferStatus::Error);
    return false;
  }
  // For failures after talking to the terminal has begun: only then can the last answer tell a
  // time-out from another error.
  auto fail = [&] {
    SetFailureState(frame);
    return false;
  };
  if (terminal->SupportsLoadableDrivers()) {
    const TerminalDriver reported = AskTerminalDriver(frame);
    frame.SetInfoText("");
    DriverInfo own;
    DPLCDriver* driver = target.GetDriver();
    // The target takes the driver the terminal reports when its own has another id or cannot be
    // read. If no driver is found for that id, the target keeps the one it has.
    if (reported.loaded && (!driver || !ReadDriverInfo(*driver, own) || own.id != reported.id))
      if (std::unique_ptr<DPLCDriver> other = GetProjectHardwareSource().loadDriverById(reported.id))
        target.SetDriver(std::move(other));
    // AskTerminalDriver does not tell a stop from a missing answer, so the mark is checked here.
    if (frame.IsAborted()) return fail();
  }
  // Group numbers in received objects are resolved by position further down, so no group from
  // before may stand in front of the received ones.
  if (DContainer* groups = access->GetAlarmGroupContainer()) groups->DeleteAll();
  // The setup record of the older terminals may not name the controller's
  // line: it starts as this project's (as its send sets it), so that the
  // line settings the record brings land on that line's port and the PLC
  // port stays as it was; a record that names the line replaces it.
  if (!terminal->SupportsLoadableDrivers())
    if (ProjectAccess* mine = ProjectAccess::Find(&project_))
      if (DSetup* own = mine->GetSetup(); own && own->GetPortSel())
        if (DSetup* setup = access->GetSetup(); setup && setup->GetPLCPort())
          setup->GetPLCPort()->Port().SetValue(own->GetPortSel()->ControllerLinePort());
  if (DSetup* setup = access->GetSetup()) {
    // Accounts are removed, while the services stay in their list and are only reset.
    if (DSetupNetAccounts* accounts = setup->GetNetAccounts()) accounts->DeleteAll();
    if (DSetupNetServices* services = setup->GetNetServices())
      ForEachChildOf(services, [](DBase& service) { service.Reset(); });
  }
  frame.ClearAbort();
  frame.SetDoneBytes(0);
  if (BaseIO* io = frame.GetIO()) {
    io->PurgeOutput();
    io->PurgeInput();
  }
  // A first value for the progress, since the terminal has not told its size yet: either this
  // project's size or the terminal's whole memory. Negative values count as 0.
  frame.SetTotalBytes(projectSize ? static_cast<uint32_t>(std::max<int32_t>(0, project_.GetSize()))
                                  : static_cast<uint32_t>(std::max(0, terminal->GetMemorySize())));
  // JV comes last because the roles change after it: from then on the terminal sends and
  // ReceiveRecords answers.
  if (!CheckConnectedTerminal(frame, options) || !SendVersionRecord(frame) || !SendJVRecord(frame)) return fail();
  if (!ReceiveRecords(frame, target)) return fail();

  // A port selection that came in the setup record holds the terminal's
  // resource codes; with the expansion cards received they name this
  // project's ports again.
  if (DSetup* setup = access->GetSetup())
    if (DPortSel* ports = setup->GetPortSel(); ports && ports->HoldsResourceCodes()) ports->ConvertFromResourceCodes();
  if (!project_.GetTerminal() || !project_.GetTerminal()->SupportsLoadableDrivers()) target.SyncDriverAndPorts(1);
  // Runs after all records are in, since an object may refer to a group that arrives later. The
  // current terminal is the target's here.
  if (GetCurrentTerminal() && GetCurrentTerminal()->GetDAlarmGroupCodec()) {
    DContainer* groups = access->GetAlarmGroupContainer();
    ForEachChildOf(access->GetBlockContainer(), [&](DBase& block) {
      ForEachChildOf(dynamic_cast<DContainer*>(&block), [&](DBase& object) {
        auto* banner = dynamic_cast<ReceivedAlarmGroupNumber*>(&object);
        if (object.GetTypeId() != 23 || !banner || !groups) return;
        const int n = banner->GetReceivedGroupNumber();
        // Group numbers start at 1. With three groups, number 3 is found at index 2, while 0 and 4
        // leave the object's group name as it is.
        if (n <= 0 || n > groups->GetChildCount()) return;
        if (DBase* group = groups->FindChildByIndex(n - 1))
          if (Property* name = contents::FindPropertyByKey(*group, "GroupName")) banner->SetGroupName(name->GetText());
      });
    });
  }
  return true;
}

namespace {

// Between the blocks of a merge nothing is waited for: the dialog answers
// Stop and shows the block without the millisecond that the engine's pump
// gives the line while it waits for the terminal.
int PumpWithoutWaiting(TransferFrame& frame) {
  // Without a dialog only the stop mark is looked at. With one, waiting messages are handled first
  // and the display is updated only when there are none; -1 means stopped.
  if (TransferProgressSink* sink = frame.GetProgressSink()) {
    if (sink->MessagesWaiting())
      sink->HandleMessages(false);
    else
      sink->UpdateTransferStatus(frame);
  }
  return frame.IsAborted() ? -1 : 0;
}

}  // namespace

bool ProjectTransfer::MergeAfterReceive(TransferFrame& frame, DProject& received) {
  frame.SetStatus(TransferStatus::SortingBlock);
  ProjectAccess* theirs = ProjectAccess::Find(&received);
  ProjectAccess* mine = ProjectAccess::Find(&project_);
  if (!theirs || !mine) return false;
  {
    CurrentProjectScope current(&received);
    // The objects of the received blocks were read before the members they
    // show (message library, clock setup): they update themselves first.
    received.AnyBlockInconsistent();
    // ForEachChildOf cannot be left early, so after a stop the flag lets the remaining blocks pass
    // without work.
    bool cancelled = false;
    ForEachChildOf(theirs->GetBlockContainer(), [&](DBase& block) {
      if (cancelled) return;
      frame.SetDisplayNumber(static_cast<int32_t>(DBlockContainer::GetBlockNumber(block)));
      if (auto* text = dynamic_cast<DTextBlock*>(&block)) {
        text->SortObjects();
        // Asked once after the sorting and once after the text work, so a stop does not have to
        // wait for a whole block.
        if (PumpWithoutWaiting(frame) < 0) {
          cancelled = true;
          return;
        }
        // A block with a width has all its text fitted; with width 0 there is nothing to fit to,
        // and only missing line breaks are added.
        if (text->Blockwidth().Get() != 0)
          text->AdjustAllText();
        else
          text->AddMissingLineBreaks();
      }
      if (PumpWithoutWaiting(frame) < 0) cancelled = true;
    });
    if (cancelled) return false;
  }
  // TransferFromTerminal switched tracking off for the receive. It comes back on before the size
  // is counted afresh, so the changes made by the merge below are tracked again.
  SetSizeTracking(true);
  {
    CurrentProjectScope current(&received);
    received.RecomputeSize();
  }

  TerminalModel* terminal = received.GetTerminal();
  auto* blockRules = terminal ? dynamic_cast<BlockNameKeeping*>(terminal->GetDBlockCodec()) : nullptr;
  // A block codec that does not answer this question, or no codec at all, is taken as keeping the
  // names, and then nothing is copied.
  const bool keepsNames = !blockRules || blockRules->KeepsBlockNames();
  if (!keepsNames) {
    DBlockContainer* myBlocks = mine->GetBlockContainer();
    ForEachChildOf(theirs->GetBlockContainer(), [&](DBase& block) {
      // Blocks are matched by number. A received block whose number this project lacks keeps the
      // name it came with.
      if (DBase* own = myBlocks ? myBlocks->FindBlock(DBlockContainer::GetBlockNumber(block)) : nullptr)
        CopyPropertyByKey(block, *own, "Name");
    });
  }
  {
    // The usage rules answer for the received project's terminal.
    CurrentProjectScope current(&received);
    DBlockContainer* myBlocks = mine->GetBlockContainer();
    ForEachChildOf(theirs->GetBlockContainer(), [&](DBase& block) {
      auto* to = dynamic_cast<DBlock*>(&block);
      // dynamic_cast of null gives null, so a block that is new to this project goes through
      // unchanged.
      auto* own = dynamic_cast<DBlock*>(myBlocks ? myBlocks->FindBlock(DBlockContainer::GetBlockNumber(block)) : nullptr);
      if (to && own) KeepUnusedHeaderProperties(*to, *own);
    });
  }
  // Symbols are matched by name, since that is what both sides have. One without a counterpart
  // here keeps its received values.
  ForEachChildOf(theirs->GetSymbolContainer(), [&](DBase& symbol) {
    Property* name = contents::FindPropertyByKey(symbol, "Name");
    if (DBase* own = name ? FindSymbolByName(mine->GetSymbolContainer(), name->GetText()) : nullptr)
      for (const char* key : kSymbolLocalAttributes) CopyPropertyByKey(symbol, *own, key);
  });
  // What the terminal keeps none of: the printer setup of this program, and
  // the driver's configuration on a terminal that runs no loadable driver
  // (the configuration travels only with a loadable one).
  std::vector<DProject::Member> kept = {DProject::kDocHeader, DProject::kPrinterSetup, DProject::kBlockDiagram,
                                        DProject::kTextStrips, DProject::kIONaming};
  if (!terminal || !terminal->SupportsLoadableDrivers()) kept.push_back(DProject::kDriverConfig);
  for (DProject::Member m : kept) {
    DBase* to = received.GetMember(m);
    const DBase* from = project_.GetMember(m);
    // Copied by value into the received project, which later replaces the members of this one.
    // Without this step these members would be overwritten with defaults.
    if (to && from) to->CopyFrom(*from);
  }
  for (const char* key : kKeptAttributes) CopyPropertyByKey(received, project_, key);
  DSetup* theirSetup = theirs->GetSetup();
  DSetup* mySetup = mine->GetSetup();
  if (theirSetup && mySetup && theirSetup->GetNetConnections() && mySetup->GetNetConnections()) {
    // Only connections 1 and 2 are looked up, by number, and one that is missing on either side is
    // passed over. Just the name and the password come from this project; the other settings stay
    // as received.
    for (uint32_t n : {1u, 2u}) {
      DSetupNetConn* to = theirSetup->GetNetConnections()->FindConnection(n);
      DSetupNetConn* from = mySetup->GetNetConnections()->FindConnection(n);
      if (!to || !from) continue;
      to->ConnectionName().Assign(from->ConnectionName());
      to->Password().Assign(from->Password());
    }
  }
  // Catches a stop that came after the block loop, so that the caller does not copy a stopped
  // merge into the project.
  return !frame.IsAborted();
}

bool ProjectTransfer::TransferFromTerminal(TransferFrame& frame, const TransferOptions& options, int keepLayout) {
  if (TransferStatus::IsRunning(frame.GetStatus())) return false;
  // Declared first so that it ends last: the addresses are converted back only after CopyMembers
  // has brought in the received project and size tracking is on again.
  LegacyDriverSwap legacy(project_, false);
  SizeTrackingOff tracking;
  int type = 0;
  DriverIdentity identity;
  project_.GetHardwareSelection(type, identity);
  // The receive works on a project of its own. When it fails or is stopped, this project's members
  // have not been replaced.
  auto received = std::make_unique<DProject>(type, identity);
  frame.SetProject(received.get());
  frame.SetDirection(2);
  bool ok = ReceiveParts(frame, options, *received, false);
  if (ok && !MergeAfterReceive(frame, *received)) {
    // ReceiveParts sets its own failure status but the merge does not, so it is done here.
    SetFailureState(frame);
    ok = false;
  }
  // The frame still points to the received project, which is destroyed when this function returns,
  // so it is set back before the first way out.
  frame.SetProject(&project_);
  frame.SetDirection(0);
  if (!ok) return false;
  {
    CurrentProjectScope current(received.get());
    TerminalModel* terminal = received->GetTerminal();
    ProjectAccess* access = ProjectAccess::Find(received.get());
    if (terminal && terminal->SupportsLoadableDrivers() && access)
      if (DSetup* setup = access->GetSetup())
        if (DPortSel* ports = setup->GetPortSel())
          for (int function = 1; function <= 9; ++function)
            ports->SetPortForFunction(function, ports->GetPort(function));
  }
  {
    CurrentProjectScope current(&project_);
    project_.CopyMembers(*received);
    // The project received ends as an opened file ends: what its terminal
    // does not have goes by the same pass (a function key of a number the
    // terminal lacks, for one), so that saving and opening it again gives
    // it back.
    project_.RemoveUnsupportedAfterReading();
    // Counted last, because both the copying and the removal change the content.
    project_.RecomputeSize();
    // Only 0 fits the objects to the screen. VerifyWithTerminal passes 1, so that its comparison
    // sees the layout as received.
    if (keepLayout == 0)
      if (ProjectAccess* access = ProjectAccess::Find(&project_))
        if (DBlockContainer* blocks = access->GetBlockContainer()) blocks->FitObjectsToScreen();
  }
  frame.SetStatus(TransferStatus::Ready);
  return true;
}

bool ProjectTransfer::VerifyWithTerminal(TransferFrame& frame, const TransferOptions& options) {
  int type = 0;
  DriverIdentity identity;
  project_.GetHardwareSelection(type, identity);
  auto copy = std::make_unique<DProject>(type, identity);
  if (!copy->IsValidObject()) return false;
  bool equal = false;
  {
    CurrentProjectScope current(copy.get());
    copy->CreateMembers();
    copy->SetHardware(type, identity);
    copy->RemoveUnsupported(true);
    // The merge takes what the terminal does not store from the project that receives, which is
    // the copy here. Filling the copy from this project first makes those values equal, so that
    // they do not show up as differences.
    copy->CopyMembers(project_);
    // The steps of the copy and not this object's own, so that the received data lands in the copy
    // and this project is only read.
    ProjectTransfer* steps = GetProjectTransfer(*copy);
    if (steps && steps->TransferFromTerminal(frame, options, 1)) {
      CurrentProjectScope mine(&project_);
      // Reached only after a complete receive. A failed one also returns false, so the result
      // alone does not prove that the contents differ.
      equal = project_.CompareMembers(*copy);
    }
  }
  // TransferFromTerminal left the frame pointing to the copy, which is destroyed on return.
  frame.SetProject(&project_);
  return equal;
}
