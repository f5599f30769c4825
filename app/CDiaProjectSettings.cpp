/*
 * Lets the user choose terminal, controller system and colour scheme, and binds the project to
 * that choice. In new-project mode the constructor makes a project for the page to read, and
 * ApplySettings replaces it with one made for the chosen hardware; the destructor deletes it again
 * unless the settings were applied. The handlers keep type_, identity_ and the text members in
 * step, and DoDataExchange carries the texts between members and controls. Validate makes the real
 * change through ApplySettings: it checks and asks first, then binds the hardware, then repairs
 * what the change touched. Store writes the choice as the profile's default.
 */
#include "app/CDiaProjectSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/ChildFrame.h"
#include "print/WaitCursor.h"
#include "app/DefaultFunctionKeys.h"
#include "app/Document.h"
#include "app/MainFrame.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/DriverConfig.h"
#include "model/contents/Main.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/ErrorText.h"
#include "model/core/OemText.h"
#include "model/project/UnsupportedObjects.h"
#include "platform/CRuntime.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/UserPrompt.h"
#include "terminal/models/ControllerOffers.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DCommPort.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupAlarm.h"
#include "terminal/setup/DSetupClock.h"
#include "terminal/setup/DSetupCountry.h"
#include "terminal/setup/DSetupDataBuffert.h"
#include "terminal/setup/DSetupIndex.h"
#include "terminal/setup/DSetupOnline.h"
#include "terminal/setup/DSetupPeripherals.h"
#include "terminal/setup/DSetupSystemSignals.h"
#include "ui/ColorSchemeCombo.h"
#include "ui/DialogRegistry.h"

namespace {

// Each of the three groups has a hidden static lying in the same place as its list or edit field.
// DoDataExchange still uses these statics to carry texts.
const ControlSpec kControls[] = {
    {1040, ControlKind::GroupBox, "Terminal", 7, 7, 236, 34},
    {480, ControlKind::ComboDropList, nullptr, 14, 20, 160, 120},
    {1004, ControlKind::Static, nullptr, 14, 20, 160, 10, kStyleHidden},
    {1007, ControlKind::PushButton, "C&hange...", 180, 19, 56, 14},
    {1041, ControlKind::GroupBox, "Controller system", 7, 46, 236, 34},
    {520, ControlKind::Edit, nullptr, 14, 60, 160, 12, kStyleReadOnly},
    {1005, ControlKind::Static, nullptr, 14, 60, 160, 10, kStyleHidden},
    {978, ControlKind::PushButton, "Ch&ange...", 180, 59, 56, 14},
    {1042, ControlKind::GroupBox, "Color scheme", 7, 85, 236, 34},
    {865, ControlKind::ComboDropList, nullptr, 14, 98, 160, 120},
    {1006, ControlKind::Static, nullptr, 14, 98, 160, 10, kStyleHidden},
    {483, ControlKind::PushButton, "&Change...", 180, 97, 56, 14},
    {1, ControlKind::DefPushButton, "OK", 67, 127, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 133, 127, 50, 14},
};
const DialogTemplate kTemplate{CDiaProjectSettings::kTemplateId, "Project Settings", 250, 148, kControls};

constexpr const char* kNotSupported = "Controller not supported by this terminal";
constexpr const char* kNotMade = "The project could not be made for this terminal and controller system.";
constexpr const char* kRemovalText =
    "The project contains objects not supported by this terminal. These will be deleted.";
constexpr const char* kRemovalCaption = "Terminal change";
// How many of the objects that go the warning names; the rest are counted.
constexpr size_t kRemovalListed = 10;

// The view kinds that show one object type: closed when the new terminal
// has no codec for it (none has one for the message library, 97).
struct ViewObjectType {
  // Compared with the frame's GetViewKind().
  int kind;
  // Given to the new terminal's GetCodecForType(); no codec means the view has to go.
  int typeId;
};
// A view kind without a row here is left open by CloseUnsupportedViews.
constexpr ViewObjectType kViewObjectTypes[] = {{kViewFunctionKeys, 8}, {kViewLeds, 9},        {kViewAlarms, 6},
                                               {kViewTimeChannels, 13}, {kViewSymbols, 12},   {kViewTextBlock, 5},
                                               {kViewGraphicBlock, 3},  {kViewAlarmGroups, 7}, {kViewTextLibrary, 97},
                                               {kViewTextLibraryTable, 98}};

// The setup parts a terminal change gives their defaults when the new
// terminal has them and the old one had no codec for them.
struct SetupPartRow {
  // May answer null for a part the setup does not have, which ResetNewSetupParts tests.
  DBase* (*part)(const DSetup&);
  // Names the codec asked of the old terminal's model. If that has none, the part is new to the
  // project.
  CodecGetter codec;
};
// The lambdas capture nothing, so they turn into plain function pointers and the table can be
// constexpr. Each names DBase* as its result because the getters return different types.
constexpr SetupPartRow kNewSetupParts[] = {
    {[](const DSetup& s) -> DBase* { return s.GetIndex(); }, CodecGetter::DSetupIndexCodec},
    {[](const DSetup& s) -> DBase* { return s.GetSystemSignals(); }, CodecGetter::DSetupSystemSignalsCodec},
    {[](const DSetup& s) -> DBase* { return s.GetClock(); }, CodecGetter::DSetupClockCodec},
    {[](const DSetup& s) -> DBase* { return s.GetCountry(); }, CodecGetter::DSetupCountryCodec},
    {[](const DSetup& s) -> DBase* { return s.GetOnline(); }, CodecGetter::DSetupOnlineCodec},
    {[](const DSetup& s) -> DBase* { return s.GetAlarm(); }, CodecGetter::DSetupAlarmCodec},
    {[](const DSetup& s) -> DBase* { return s.GetUI(); }, CodecGetter::DSetupUICodec},
    {[](const DSetup& s) -> DBase* { return s.GetPrinter(); }, CodecGetter::DSetupPrinterCodec},
    {[](const DSetup& s) -> DBase* { return s.GetPLCPort(); }, CodecGetter::DPLCPortCodec},
    {[](const DSetup& s) -> DBase* { return s.GetNetPort(); }, CodecGetter::DNetPortCodec},
    {[](const DSetup& s) -> DBase* { return s.GetPTNPort(); }, CodecGetter::DPTNPortCodec},
    {[](const DSetup& s) -> DBase* { return s.GetDisk(); }, CodecGetter::DSetupDiskCodec},
    {[](const DSetup& s) -> DBase* { return s.GetDataBuffert(); }, CodecGetter::DSetupDataBuffertCodec},
};

// The warning with what goes, one object a line (the names come in the
// project terminal's OEM code page).
std::string RemovalQuestion(const std::vector<std::string>& going) {
  std::string text = kRemovalText;
  // Something can be unsupported without a name to show for it; the question then stands alone.
  if (going.empty()) return text;
  text += "\n";
  for (size_t i = 0; i < going.size() && i < kRemovalListed; ++i) text += "\n" + TerminalOemToAnsi(going[i]);
  // With 13 names the text lists 10 and ends in "and 3 more."; with exactly 10 this line is left
  // out.
  if (going.size() > kRemovalListed) text += "\nand " + std::to_string(going.size() - kRemovalListed) + " more.";
  return text;
}

// The caller owns the new model and must test it for null.
std::unique_ptr<TerminalModel> MakeTerminal(int type) { return GetProjectHardwareSource().createTerminal(type); }

DSetup* SetupOf(DProject& project) { return dynamic_cast<DSetup*>(project.GetMember(DProject::kSetup)); }

// "protocol/model" in the driver's display names.
std::string DescribeController(const DriverIdentity& identity, int type) {
  std::unique_ptr<DPLCDriver> driver = GetProjectHardwareSource().loadDriver(identity, type);
  if (!driver) return identity.GetProtocol() + "/" + identity.GetModel();
  // Starts with the identity's own names and replaces each one the driver can look up. The model
  // lookup needs the protocol's number, so an unknown protocol leaves both names as they were.
  std::string protocolUi = identity.GetProtocol(), modelUi = identity.GetModel(), ignored;
  int16_t protocol = 0, model = 0;
  if (driver->FindProtocol(identity.GetProtocol(), protocol) == 1) {
    driver->GetProtocol(protocol, protocolUi, ignored);
    if (driver->FindPLCModel(protocol, identity.GetModel(), model) == 1)
      driver->GetPLCModel(protocol, model, modelUi, ignored);
  }
  return protocolUi + "/" + modelUi;
}

// The pairs go in between the start and end calls as one batch. A null driver is accepted, so
// callers need not test theirs.
void WriteConfig(DPLCDriver* driver, const std::vector<std::pair<std::string, std::string>>& pairs) {
  if (!driver) return;
  driver->StartConfigurationStrings();
  for (const auto& [key, value] : pairs) driver->SetConfigurationString(key, value);
  driver->EndConfigurationStrings();
}

// The conversion settings of one Validate: the old driver and a model of
// the old terminal, cleared and deleted on every way out.
class ConversionScope {
 public:
  ConversionScope(const DriverIdentity& oldIdentity, int oldType) {
    driver_ = GetProjectHardwareSource().loadDriver(oldIdentity, oldType);
    if (driver_) model_ = MakeTerminal(oldType);
    // Both or neither: the conversion pointers are set when the driver and the model were both
    // made. Driver() can still answer a driver while Model() is null, so callers test the one they
    // use.
    if (driver_ && model_) {
      SetConversionDriver(driver_.get());
      SetConversionTerminal(model_.get());
    }
  }
  // Runs before the members are destroyed, so the shared pointers don't outlive what they point
  // to. It clears them without restoring earlier values, so two scopes must not overlap: the inner
  // one would switch off the outer one.
  ~ConversionScope() {
    SetConversionDriver(nullptr);
    SetConversionTerminal(nullptr);
  }
  DPLCDriver* Driver() const { return driver_.get(); }
  TerminalModel* Model() const { return model_.get(); }

 private:
  std::unique_ptr<DPLCDriver> driver_;
  std::unique_ptr<TerminalModel> model_;
};

// Whether the controller selection offers the identity for the terminal
// type: the project made of them could not talk to its PLC otherwise.
bool IsOffered(int type, const DriverIdentity& identity) {
  std::unique_ptr<TerminalModel> terminal = MakeTerminal(type);
  // An empty identity is refused before a driver is loaded for it.
  if (!terminal || identity.IsEmpty()) return false;
  std::unique_ptr<DPLCDriver> driver = GetProjectHardwareSource().loadDriver(identity, type);
  return driver && IsControllerOffered(*terminal, *driver, identity);
}

// A new project's controller for the terminal type: the one chosen when the
// terminal offers it, else the terminal's default controller when offered,
// else the first one offered. False (the identity kept) when none is.
bool TakeOfferedController(int type, DriverIdentity& identity) {
  if (IsOffered(type, identity)) return true;
  std::unique_ptr<TerminalModel> terminal = MakeTerminal(type);
  if (!terminal) return false;
  // Filled apart from the caller's identity, which is assigned at the very end, so a false answer
  // leaves it unchanged. FirstOfferedController runs when there is no default controller or the
  // terminal does not offer it, and then overwrites what the default left here.
  DriverIdentity fallback;
  if (!(terminal->GetDefaultController(fallback) && IsOffered(type, fallback)) &&
      !FirstOfferedController(*terminal, fallback))
    return false;
  identity = fallback;
  return true;
}

}  // namespace

CDiaProjectSettings::CDiaProjectSettings(QWidget* parent) : CDiaProjectSettings(false, parent) {}

CDiaProjectSettings::CDiaProjectSettings(bool newProject, QWidget* parent)
    : CDiaGeneral(&kTemplate, parent), newProject_(newProject) {
  // Remembered before CreateProject changes the current project; DeleteMadeProject and the
  // destructor go back to it.
  previous_ = GetCurrentProject();
  if (newProject_) {
    DMain* root = GetCurrentMain();
    // An abort here does not stop the dialog: the earlier project becomes current again, and the
    // page opens on that.
    try {
      if (root && root->CreateProject()) made_ = GetCurrentProject();
    } catch (const UserAbortException&) {
      SetCurrentProject(previous_);
    }
  }
  terminals_ = FindControlAs<QComboBox>(*this, kTerminalList);
  // The scheme list is replaced by one that tells when it drops down.
  auto* schemes = static_cast<DropDownCombo*>(ReplaceControl(*this, kSchemeList, new DropDownCombo(this)));
  schemes->onDropDown = [this] { OnSchemeDropDown(); };
  schemes_ = schemes;
  // activated is sent for a choice by the user and not for setCurrentIndex, so filling the list in
  // Init or DoDataExchange does not run the handler.
  connect(terminals_, &QComboBox::activated, this, [this] { OnTerminalSelected(); });
  auto button = [this](int id, void (CDiaProjectSettings::*handler)()) {
    if (auto* b = FindControlAs<QAbstractButton>(*this, id)) connect(b, &QAbstractButton::clicked, this, handler);
  };
  button(kTerminalChange, &CDiaProjectSettings::OnTerminalChange);
  button(kControllerChange, &CDiaProjectSettings::OnControllerChange);
  button(kSchemeChange, &CDiaProjectSettings::OnSchemeChange);
  EnableForDialog(Control(kTerminalChange), kSelectTerminalDialog);
  EnableForDialog(Control(kControllerChange), kSelectControllerDialog);
}

CDiaProjectSettings::~CDiaProjectSettings() {
  // Cancel, or a refused OK followed by Cancel, ends here with applied_ false. After a successful
  // OK the project stays current for the document that OnFileNew makes next.
  if (newProject_ && !applied_) {
    DeleteMadeProject();
    SetCurrentProject(previous_);
  }
}

void CDiaProjectSettings::DeleteMadeProject() {
  DMain* root = GetCurrentMain();
  // The pointer is used only while the root still lists the project, so one deleted elsewhere is
  // not deleted twice.
  if (made_ && root && root->IndexOf(made_) >= 0) {
    SetCurrentProject(made_);
    root->DeleteAt(root->FindPosition(made_));
  }
  // Forgotten, so a second call deletes nothing. That happens when ApplySettings fails after its
  // own call and the destructor comes through here again.
  made_ = nullptr;
  SetCurrentProject(previous_);
}

void CDiaProjectSettings::PreInitDialog() { model_.reset(); }

// With save true the texts go from controls to members, otherwise the other way. The exchange
// moves texts alone: type_ and identity_ are kept by the handlers.
bool CDiaProjectSettings::DoDataExchange(bool save) {
  if (!CDiaGeneral::DoDataExchange(save)) return false;
  auto* terminalText = FindControlAs<QLabel>(*this, kTerminalText);
  auto* controllerEdit = FindControlAs<QLineEdit>(*this, kControllerEdit);
  auto* controllerText = FindControlAs<QLabel>(*this, kControllerText);
  auto* schemeText = FindControlAs<QLabel>(*this, kSchemeText);
  if (save) {
    terminalListText_ = ToAnsi(terminals_->currentText());
    schemeListText_ = ToAnsi(schemes_->currentText());
    schemeText_ = ToAnsi(schemeText->text());
    terminalText_ = ToAnsi(terminalText->text());
    // Read from the hidden static, not from the edit field. Both get the same text below, and the
    // edit field is read-only.
    controllerText_ = ToAnsi(controllerText->text());
    return true;
  }
  // A text that is not in the list gives index -1, which leaves the combo without a selection.
  terminals_->setCurrentIndex(terminals_->findText(FromAnsi(terminalListText_)));
  schemes_->setCurrentIndex(schemes_->findText(FromAnsi(schemeListText_)));
  schemeText->setText(FromAnsi(schemeText_));
  terminalText->setText(FromAnsi(terminalText_));
  controllerEdit->setText(FromAnsi(controllerText_));
  controllerText->setText(FromAnsi(controllerText_));
  return true;
}

void CDiaProjectSettings::Init() {
  DProject* project = GetCurrentProject();
  TerminalListEntry entry;
  if (!project || !project->GetHardwareSelection(type_, identity_)) {
    // Without a project, or without a hardware selection in it, the first terminal of the list is
    // taken.
    if (GetTerminalListEntry(0, entry)) type_ = entry.typeNumber;
  }
  terminals_->clear();
  for (int i = 0; GetTerminalListEntry(i, entry); ++i) {
    terminals_->addItem(FromAnsi(entry.name));
    // Finds the name belonging to type_. The list text selects the combo entry, and the other text
    // is the key for the profile's colour scheme.
    if (entry.typeNumber == type_) terminalText_ = terminalListText_ = entry.name;
  }
  std::string name;
  if (project) project->GetHardwareDescription(name, controllerText_);
  // Done for a new project only. An existing one shows its own controller even if the terminal
  // does not offer it, and ApplySettings refuses that only when the terminal changes too.
  if (newProject_) OfferController();
  RebuildTerminalModel();
  if (model_) {
    // The project's own scheme comes first, then the one the profile keeps for this terminal.
    std::string scheme = project ? project->ColorScheme().Get() : std::string();
    if (scheme.empty()) scheme = SchemeProfileValue();
    // The scheme is stored in the OEM code page and the list is in ANSI, so it is converted before
    // the search. MatchFixedString compares the whole text without regard to case.
    const int index = schemes_->findText(FromAnsi(CodePage::OemToAnsi(scheme)), Qt::MatchFixedString);
    schemes_->setCurrentIndex(index < 0 ? 0 : index);
    schemeListText_ = schemeText_ = ToAnsi(schemes_->currentText());
  }
  DoDataExchange(false);
}

std::string CDiaProjectSettings::SchemeProfileValue() const {
  std::string scheme = Profile::App().GetProfileString("ColorScheme", terminalText_, kCurrentDefaultScheme);
  // An entry that exists but is empty counts as missing. The result is in the OEM code page, the
  // form in which ApplySettings writes it.
  return scheme.empty() ? std::string(kCurrentDefaultScheme) : scheme;
}

// Afterwards model_ is set for a colour terminal and null otherwise. Init, the scheme handlers and
// ApplySettings use that as their test for colours, so a monochrome model must not be kept here.
void CDiaProjectSettings::RebuildTerminalModel() {
  model_.reset();
  std::unique_ptr<TerminalModel> model = MakeTerminal(type_);
  // Worked out before the move below, which leaves the local pointer null.
  const bool colors = model && model->IsColorTerminal();
  if (colors) {
    model_ = std::move(model);
    FillColorSchemeCombo(*schemes_, model_.get());
  } else {
    schemes_->clear();
  }
  schemes_->setEnabled(colors);
  if (QWidget* group = Control(kSchemeGroup)) group->setEnabled(colors);
  EnableForDialog(Control(kSchemeChange), kColorSchemeDialog, colors);
}

void CDiaProjectSettings::SelectProfileScheme() {
  const int index = schemes_->findText(FromAnsi(CodePage::OemToAnsi(SchemeProfileValue())), Qt::MatchFixedString);
  // A scheme the list does not have gives the first entry.
  schemes_->setCurrentIndex(index < 0 ? 0 : index);
  schemeListText_ = ToAnsi(schemes_->currentText());
}

void CDiaProjectSettings::SelectSchemeByPrefix() {
  // Stays 0 when nothing matches, so an unknown name falls back to the first scheme. The first
  // match wins, and an empty text matches the first entry.
  int index = 0;
  const QString prefix = FromAnsi(schemeText_);
  for (int i = 0; i < schemes_->count(); ++i) {
    if (schemes_->itemText(i).startsWith(prefix, Qt::CaseInsensitive)) {
      index = i;
      break;
    }
  }
  schemes_->setCurrentIndex(schemes_->count() ? index : -1);
  schemeListText_ = schemeText_ = ToAnsi(schemes_->currentText());
}

void CDiaProjectSettings::OnTerminalSelected() {
  // Takes the chosen name out of the combo; the steps below work on members, and the last line
  // writes them back to the controls.
  DoDataExchange(true);
  terminalText_ = terminalListText_;
  TerminalListEntry entry;
  if (FindTerminalListEntryByName(terminalText_, entry)) type_ = entry.typeNumber;
  // Must follow the new type_, since the offer depends on the terminal.
  if (newProject_) OfferController();
  RebuildTerminalModel();
  // The scheme chosen for the earlier terminal is not carried over; the profile's scheme for the
  // new one is taken.
  if (model_) SelectProfileScheme();
  // For a terminal without colours the list was just cleared, so both texts become empty.
  schemeText_ = ToAnsi(schemes_->currentText());
  schemeListText_ = schemeText_;
  DoDataExchange(false);
}

void CDiaProjectSettings::OfferController() {
  // A copy, because TakeOfferedController changes identity_ in place. The text is made anew, which
  // loads a driver, only when the controller really changed.
  const DriverIdentity before = identity_;
  if (TakeOfferedController(type_, identity_) && identity_ != before)
    controllerText_ = DescribeController(identity_, type_);
}

void CDiaProjectSettings::OnTerminalChange() {
  DialogRequest request;
  request.parent = this;
  request.text = terminalText_;
  // The dialog picks out of the combo's entries.
  std::vector<std::string> entries;
  for (int i = 0; i < terminals_->count(); ++i) entries.push_back(ToAnsi(terminals_->itemText(i)));
  // The dialog gets the address of the local list, which must stay in place until RunDialogOk
  // returns.
  request.context = &entries;
  if (RunDialogOk(kSelectTerminalDialog, request)) {
    terminalText_ = request.textOut;
    // Setting the index from code does not send activated, so the handler is called by hand below.
    terminals_->setCurrentIndex(terminals_->findText(FromAnsi(terminalText_)));
  }
  // The list selection is taken again whether or not a terminal was chosen.
  OnTerminalSelected();
}

void CDiaProjectSettings::OnControllerChange() {
  std::unique_ptr<TerminalModel> terminal = MakeTerminal(type_);
  if (!terminal) return;
  // The dialog works on a copy, so Cancel leaves identity_ as it was.
  DriverIdentity chosen = identity_;
  DialogRequest request;
  request.parent = this;
  request.context = terminal.get();
  request.object = &chosen;
  if (!RunDialogOk(kSelectControllerDialog, request)) return;
  identity_ = chosen;
  controllerText_ = DescribeController(identity_, type_);
  DoDataExchange(false);
}

void CDiaProjectSettings::OnSchemeDropDown() {
  if (!model_) return;
  // Saves the selected text first: refilling the list loses the selection, and
  // SelectSchemeByPrefix finds it again by that text.
  DoDataExchange(true);
  FillColorSchemeCombo(*schemes_, model_.get());
  SelectSchemeByPrefix();
  DoDataExchange(false);
}

void CDiaProjectSettings::OnSchemeChange() {
  DProject* project = GetCurrentProject();
  if (!project || !model_) return;
  TerminalModel* own = project->GetTerminal();
  // Both answers are taken before SetHardware binds the project to another terminal. The pointer
  // own must not be used after that.
  const bool ownColors = own && own->IsColorTerminal();
  const bool sameFamily = own && own->GetFamilyName() == model_->GetFamilyName();
  DoDataExchange(true);
  int oldType = 0;
  DriverIdentity oldIdentity;
  // Kept for the way back: the second SetHardware binds the project to this pair again.
  project->GetHardwareSelection(oldType, oldIdentity);
  // The scheme dialog works on the chosen terminal for a moment; the
  // project is bound back (with its driver settings) whatever happens.
  DriverIdentity defaults;
  // The short binding uses the chosen terminal's default controller, not identity_.
  if (std::unique_ptr<TerminalModel> chosen = MakeTerminal(type_)) chosen->GetDefaultController(defaults);
  DialogRequest request;
  request.parent = this;
  request.context = model_.get();
  request.text = schemeText_;
  request.number = !ownColors || !sameFamily;  // the scheme's Apply is disabled
  // Stays Rejected when the binding is aborted, so no scheme text is taken over, and control still
  // reaches the step that binds the project back.
  int result = QDialog::Rejected;
  try {
    project->SetHardware(type_, defaults);
    result = RunDialog(kColorSchemeDialog, request);
  } catch (const UserAbortException&) {
  }
  try {
    project->SetHardware(oldType, oldIdentity);
  } catch (const UserAbortException&) {
  }
  if (auto* config = dynamic_cast<DDriverConfig*>(project->GetMember(DProject::kDriverConfig)))
    if (project->GetDriver()) config->ApplyToDriver(*project->GetDriver());
  if (result == QDialog::Accepted) {
    schemeText_ = request.textOut;
    FillColorSchemeCombo(*schemes_, model_.get());
    SelectSchemeByPrefix();
  }
  DoDataExchange(false);
}

bool CDiaProjectSettings::ConfirmRemoval(int oldType, const DriverIdentity& oldIdentity) {
  std::vector<std::string> going;
  bool unsupported = false;
  {
    // The inner block ends the conversion and the wait cursor before the question is shown. The
    // conversion scope in ApplySettings starts later, so the two do not overlap.
    ConversionScope conversion(oldIdentity, oldType);
    WaitCursor wait;
    unsupported = ListUnsupportedObjects(*GetCurrentProject(), type_, identity_, going);
  }
  // With nothing to lose there is no question, and the change goes on.
  if (!unsupported) return true;
  return AskUser(RemovalQuestion(going), kRemovalCaption, PromptButtons::OkCancel, PromptIcon::Warning,
                 PromptAnswer::Ok) == PromptAnswer::Ok;
}

void CDiaProjectSettings::CloseUnsupportedViews() {
  DProject* project = GetCurrentProject();
  TerminalModel* terminal = project ? project->GetTerminal() : nullptr;
  CJVWinDoc* doc = GetActiveDocument();
  if (!terminal || !doc) return;
  // A copy, because opening the block list and closing frames change the document's own list
  // during the loop.
  const std::vector<CJVMdiChildWnd*> frames = doc->Frames();
  for (CJVMdiChildWnd* frame : frames) {
    const ViewObjectType* row = nullptr;
    for (const ViewObjectType& r : kViewObjectTypes)
      if (r.kind == frame->GetViewKind()) row = &r;
    // Asks the project's present terminal, so this must run after SetHardware.
    if (!row || terminal->GetCodecForType(row->typeId)) continue;
    // The block list is opened before the last frame closes, so the document is not left without a
    // window.
    if (doc->Frames().size() == 1) OpenBlockListView();
    frame->close();
  }
}

void CDiaProjectSettings::ResetNewSetupParts(TerminalModel& oldModel) {
  DProject* project = GetCurrentProject();
  DSetup* setup = project ? SetupOf(*project) : nullptr;
  if (!setup || !setup->IsSupported()) return;
  for (const SetupPartRow& row : kNewSetupParts) {
    DBase* part = row.part(*setup);
    // Runs after SetHardware, so IsSupported() speaks for the new terminal and oldModel for the
    // old one. A part both terminals have keeps the user's values; resetting it would lose them.
    if (part && part->IsSupported() && !oldModel.GetCodec(row.codec)) part->Reset();
  }
}

bool CDiaProjectSettings::Validate() {
  // Turns an abort inside ApplySettings into an ordinary refusal. applied_ is still false then, so
  // closing the dialog deletes a half-made new project.
  try {
    return ApplySettings();
  } catch (const UserAbortException&) {
    // No driver at all for the terminal: the binding told the user.
    SetErrorText(kNotMade);
    return false;
  }
}

bool CDiaProjectSettings::ApplySettings() {
  // Cleared at each try, and set again as the last step. An early return or an exception in
  // between leaves it false.
  applied_ = false;
  if (newProject_) {
    // The project made for the chosen hardware replaces the one made so
    // far. When it cannot be made, nothing else runs: the current project
    // would be another document's.
    DeleteMadeProject();
    DMain* root = GetCurrentMain();
    bool made = false;
    try {
      made = root && root->CreateProjectFor(type_, identity_);
    } catch (const UserAbortException&) {
      // The failed attempt may have changed the current project, so the earlier one is put back.
      SetCurrentProject(previous_);
    }
    if (!made) {
      SetErrorText(kNotMade);
      return false;
    }
    // Recorded for DeleteMadeProject, in case a later check refuses or the user cancels after all.
    made_ = GetCurrentProject();
  }
  DProject* project = GetCurrentProject();
  if (!project) {
    SetErrorText(kNotMade);
    return false;
  }
  int oldType = 0;
  DriverIdentity oldIdentity;
  project->GetHardwareSelection(oldType, oldIdentity);
  {
    std::unique_ptr<TerminalModel> chosen = MakeTerminal(type_);
    // A new project, or a project moved to another terminal, takes only a
    // controller that terminal offers: with another one it could not talk
    // to its PLC (no port of the terminal would suit the driver).
    if (!chosen || !chosen->AcceptsDriverSelection(identity_) ||
        ((newProject_ || type_ != oldType) && !IsOffered(type_, identity_))) {
      SetErrorText(kNotSupported);
      return false;
    }
  }
  // What a terminal change deletes is found on a copy and agreed to before
  // the project is bound to the chosen hardware: until OK the project, and
  // what the main window shows of it, stay as they are.
  if (!newProject_ && type_ != oldType && !ConfirmRemoval(oldType, oldIdentity)) {
    // Cancel keeps the dialog open; project and profile stay as they were.
    RefuseQuietly();
    return false;
  }
  const bool sameIdentity = identity_ == oldIdentity;
  savedConfig_.clear();
  // SetHardware may replace the driver and its settings, so the strings are read out first and
  // written back after the binding. With another controller they are dropped, because they belong
  // to the old driver.
  if (sameIdentity && project->GetDriver()) {
    DPLCDriver& driver = *project->GetDriver();
    const int16_t count = driver.GetNoOfConfigurationStrings();
    for (int16_t i = 0; i < count; ++i) {
      std::string key, value;
      if (driver.GetConfigurationString(i, key, value)) savedConfig_.emplace_back(key, value);
    }
  }
  if (!project->SetHardware(type_, identity_)) {
    SetErrorText(kNotMade);
    return false;
  }
  if (sameIdentity) WriteConfig(project->GetDriver(), savedConfig_);

  // Lives until the method returns, so the steps below run with the old driver and terminal set
  // for conversion.
  ConversionScope conversion(oldIdentity, oldType);
  WaitCursor wait;
  DSetup* setup = SetupOf(*project);
  if (type_ == oldType) {
    if (newProject_) {
      // Same terminal type: a new project gets its default function keys and setup here, while an
      // existing one keeps what it has.
      CreateDefaultFunctionKeys(*project);
      if (setup) setup->Reset();
    }
    if (!sameIdentity && setup) setup->OnDriverChanged();
  } else {
    if (!sameIdentity && setup) setup->OnDriverChanged();
    // Views close before RemoveUnsupported deletes the objects they show, or they would be left
    // showing deleted ones.
    if (!newProject_) CloseUnsupportedViews();
    project->RemoveUnsupported(true);
    // Without a model of the old terminal there is no telling which setup parts are new, so the
    // defaults are skipped.
    if (conversion.Model()) {
      CreateDefaultFunctionKeys(*project);
      ResetNewSetupParts(*conversion.Model());
    }
    if (!newProject_)
      for (int hint : {10, 4, 14}) UpdateActiveDocumentViews(nullptr, hint, nullptr);
  }
  if (CMainFrame* main = GetMainFrame()) main->PostMenuAdjustment();
  // Addresses are converted when an existing project changes its controller, and only if the old
  // driver could be loaded. This comes after the removal, so objects that went are not converted.
  if (!newProject_ && !sameIdentity && conversion.Driver()) {
    project->ConvertIOAddresses();
    UpdateActiveDocumentViews(nullptr, 16, nullptr);
  }
  if (TerminalModel* terminal = project->GetTerminal()) terminal->OnHardwareChanged();
  // Goes from driver to project, the opposite of OnSchemeChange: the project takes over what the
  // driver now holds, including the strings written back above.
  if (auto* config = dynamic_cast<DDriverConfig*>(project->GetMember(DProject::kDriverConfig)))
    if (project->GetDriver()) config->LoadFromDriver(*project->GetDriver());
  if (model_) {
    // The profile gets the name in the OEM code page under the terminal's name, where
    // SchemeProfileValue looks for it. The project is given the ANSI text.
    Profile::App().WriteProfileString("ColorScheme", terminalText_, CodePage::AnsiToOem(schemeText_));
    project->ApplyColorScheme(schemeText_);
  } else {
    project->ApplyColorScheme(kCurrentDefaultScheme);
  }
  if (newProject_ && model_)
    if (auto* groups = dynamic_cast<DAlarmGroupContainer*>(project->GetMember(DProject::kAlarmGroups))) {
      // Comes after ApplyColorScheme, so the default group is made again with the chosen scheme
      // already in place.
      groups->RemoveDefaultGroup();
      groups->EnsureDefaultGroup();
    }
  // Set last: from here on the destructor keeps the new project.
  applied_ = true;
  return true;
}

// Takes the texts from the controls once more, then saves terminal and controller as the profile's
// defaults.
void CDiaProjectSettings::Store() {
  DoDataExchange(true);
  Profile::App().WriteProfileString("General", "Terminal", terminalText_);
  identity_.SaveAsDefault();
  model_.reset();
}

void RegisterProjectSettingsDialog() {
  RegisterDialog(CDiaProjectSettings::kTemplateId, [](DialogRequest& r) {
    // A request with number 1 opens the new-project mode, as OnFileNew sends it; other numbers
    // edit the current project.
    CDiaProjectSettings dlg(r.number == 1, r.parent);
    return dlg.DoModal();
  });
}
