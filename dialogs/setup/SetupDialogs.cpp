/*
 * Ties the setup dialogs to the dialog registry. A caller fills in a DialogRequest and names a
 * template id; the registry then calls the function that the table below holds for that id, and
 * the function builds the dialog on the stack, runs it modally and returns its result. The shared
 * runners differ only in where the dialog's data comes from: nothing, the request's number, the
 * request's object or the current project. Dialogs that need more from a request bring their own
 * Run. RegisterSetupDialogs() has to run before a request can reach these rows or a signal field
 * can open the browser.
 */
#include "dialogs/setup/SetupDialogs.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include "dialogs/setup/BlockHeaderDialog.h"
#include "dialogs/setup/BlockOptionsDialog.h"
#include "dialogs/setup/ControllerCommDialog.h"
#include "dialogs/setup/CreateBlockDialog.h"
#include "dialogs/setup/DatabufferSettingDialog.h"
#include "dialogs/setup/DateTimeFormatDialog.h"
#include "dialogs/setup/DiskSettingsDialog.h"
#include "dialogs/setup/DocumentHeaderDialog.h"
#include "dialogs/setup/ExpansionCardDialogs.h"
#include "dialogs/setup/ExpansionSlotsDialog.h"
#include "dialogs/setup/GraphEditorDialog.h"
#include "dialogs/setup/GridSettingsDialog.h"
#include "dialogs/setup/IOBrowserDialog.h"
#include "dialogs/setup/IOChangeDialogs.h"
#include "dialogs/setup/KeyChoiceDialogs.h"
#include "dialogs/setup/KeyfieldDialog.h"
#include "dialogs/setup/MailRecipientsDialog.h"
#include "dialogs/setup/NetAccountsDialog.h"
#include "dialogs/setup/SelectionDialogs.h"
#include "dialogs/setup/SignalRegisterDialogs.h"
#include "dialogs/setup/NetConnectionDialogs.h"
#include "dialogs/setup/NetServiceDialogs.h"
#include "dialogs/setup/OptionDialogs.h"
#include "dialogs/setup/PasswordDialog.h"
#include "dialogs/setup/PeripheralDialog.h"
#include "dialogs/setup/PortDialogs.h"
#include "dialogs/setup/PortFunctionDialogs.h"
#include "dialogs/setup/PrinterSettingsDialog.h"
#include "model/contents/ProjectAccess.h"
#include "terminal/setup/DCommPort.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "terminal/setup/DSetupOnline.h"
#include "terminal/setup/DSetupPeripherals.h"
#include "terminal/setup/network/DSetupNetConnections.h"
#include "terminal/setup/network/NetServiceKinds.h"
#include "ui/CDiaGeneral.h"
#include "ui/FieldBinding.h"
#include "ui/IOSignalFieldGroup.h"

namespace {

using namespace setupdialogs;

// RunOnCurrent takes a plain function without arguments as its source, and the port selections
// hang one level below the setup, so this bridges the two steps. With no current setup it gives
// null, which RunOnCurrent turns into Rejected before a dialog is built.
DPortSel* CurrentPortSel() {
  DSetup* setup = GetCurrentSetup();
  return setup ? setup->GetPortSel() : nullptr;
}

// The runner has to match the dialog's constructor: RunPlain passes only the parent, RunOnNumber
// an int, RunOnObject and RunOnCurrent a reference to the named data class. For RunOnObject that
// class is also the run-time check. A request for CDiaXQB64E that carries a DSetupCardXQ128E fails
// the dynamic_cast, unless one class derives from the other, and comes back as Rejected. The
// request's object is read as a DBase pointer first, so callers must pass it as one. A new dialog
// needs its include above and a row here; without the row its id is not registered by this
// library.
const SetupDialogRow kSetupDialogs[] = {
    {CDiaSetupNetServices::kTemplateId, &RunPlain<CDiaSetupNetServices>},
    {CDiaSerialTCPIPConnection::kTemplateId, &RunOnNumber<CDiaSerialTCPIPConnection>},
    {CDiaTCPIPNetworkConnection::kTemplateId, &RunOnNumber<CDiaTCPIPNetworkConnection>},
    {CDiaTCPIPSettings::kTemplateId, &RunOnObject<CDiaTCPIPSettings, DSetupNetConn>},
    {CDiaModemSetup::kTemplateId, &RunOnObject<CDiaModemSetup, DSetupNetConn>},
    {CDiaLogonScript::kTemplateId, &RunOnObject<CDiaLogonScript, DSetupNetConn>},
    {CDiaSetupService::kTemplateId, &RunOnObject<CDiaSetupService, DSetupNetService>},
    {CDiaAccounts::kTemplateId, &RunPlain<CDiaAccounts>},
    {CDiaSetupVNTPClientService::kTemplateId, &RunOnObject<CDiaSetupVNTPClientService, DSetupNetServiceVNTPClient>},
    {CDiaSetupTerminalControllerService::kTemplateId,
     &RunOnObject<CDiaSetupTerminalControllerService, DSetupNetServiceTermCtrl>},
    {CDiaAdvancedPPPSettings::kTemplateId, &RunOnObject<CDiaAdvancedPPPSettings, DSetupNetConn>},
    {CDiaSetupVNTPServerService::kTemplateId, &RunOnObject<CDiaSetupVNTPServerService, DSetupNetServiceVNTPServer>},
    {CDiaSetupSMTPClientService::kTemplateId, &RunOnObject<CDiaSetupSMTPClientService, DSetupNetServiceSMTPClient>},
    {CDiaSetupWWWServerService::kTemplateId, &RunOnObject<CDiaSetupWWWServerService, DSetupNetServiceWWWServer>},
    {CDiaSetupFTPServerService::kTemplateId, &RunOnObject<CDiaSetupFTPServerService, DSetupNetServiceFTPServer>},
    {CDiaGraphEditor::kTemplateId, &RunPlain<CDiaGraphEditor>},
    {CDiaGridSettings::kTemplateId, &RunPlain<CDiaGridSettings>},
    {CDiaDocumentHeader::kTemplateId, &RunOnCurrent<CDiaDocumentHeader, DDocHeader, &CDiaDocumentHeader::CurrentHeader>},
    {CDiaDatabufferSetting::kTemplateId,
     &RunOnCurrent<CDiaDatabufferSetting, DSetupDataBuffert, &GetCurrentSetupDataBuffert>},
    {CDiaDiskSettings::kTemplateId, &RunOnCurrent<CDiaDiskSettings, DSetupDisk, &GetCurrentSetupDisk>},
    {CDiaCreateNewBlock::kTemplateId, &CDiaCreateNewBlock::Run},
    {CDiaBlockHeader::kTemplateId, &CDiaBlockHeader::Run},
    {CDiaBlockOptions::kTemplateId, &CDiaBlockOptions::Run},
    {CDiaKeyfield::kTemplateId, &CDiaKeyfield::Run},
    {CDiaConfirmIOChange::kTemplateId, &CDiaConfirmIOChange::Run},
    {CDiaSelectTerminal::kTemplateId, &CDiaSelectTerminal::Run},
    {CDiaChooseEmailRecipients::kTemplateId, &CDiaChooseEmailRecipients::Run},
    {CDiaIOCrossreference::kTemplateId, &CDiaIOCrossreference::Run},
    {CDiaReplaceAlarmgroup::kTemplateId, &CDiaReplaceAlarmgroup::Run},
    {CDiaSelectLocalFunctionKey::kTemplateId, &CDiaSelectLocalFunctionKey::Run},
    {CDiaSelectGlobalFunctionKey::kTemplateId, &CDiaSelectGlobalFunctionKey::Run},
    {CDiaSelectDisplayIOForBlockReference::kTemplateId, &CDiaSelectDisplayIOForBlockReference::Run},
    {CDiaIOChange::kTemplateId, &RunPlain<CDiaIOChange>},
    {CDiaVNTPStationChange::kTemplateId, &RunPlain<CDiaVNTPStationChange>},
    {CDiaIOBrowser::kTemplateId, &CDiaIOBrowser::Run},
    {CDiaSystemSignals::kTemplateId,
     &RunOnCurrent<CDiaSystemSignals, DSetupSystemSignals, &GetCurrentSetupSystemSignals>},
    {CDiaIndexRegisters::kTemplateId, &RunOnCurrent<CDiaIndexRegisters, DSetupIndex, &GetCurrentSetupIndex>},
    {CDiaAlarmSettings::kTemplateId, &RunOnCurrent<CDiaAlarmSettings, DSetupAlarm, &GetCurrentSetupAlarm>},
    {CDiaDateTimeFormat::kTemplateId, &RunOnCurrent<CDiaDateTimeFormat, DSetupClock, &GetCurrentSetupClock>},
    {CDiaCountrySettings::kTemplateId, &RunOnCurrent<CDiaCountrySettings, DSetupCountry, &GetCurrentSetupCountry>},
    {CDiaOnlineSettings::kTemplateId, &RunOnCurrent<CDiaOnlineSettings, DSetupOnline, &GetCurrentSetupOnline>},
    {CDiaTerminalOptions::kTemplateId, &RunOnCurrent<CDiaTerminalOptions, DSetupUI, &GetCurrentSetupUI>},
    {CDiaControllerCommunications::kTemplateId, &CDiaControllerCommunications::Run},
    {CDiaPortParameters::kTemplateId, &CDiaPortParameters::Run},
    {CDiaExpansionSlots::kTemplateId, &CDiaExpansionSlots::Run},
    {CDiaXQBMC::kTemplateId, &RunOnObject<CDiaXQBMC, DSetupCardMemory>},
    {CDiaXQB64E::kTemplateId, &RunOnObject<CDiaXQB64E, DSetupCardXQ64E>},
    {CDiaXQB128E::kTemplateId, &RunOnObject<CDiaXQB128E, DSetupCardXQ128E>},
    {CDiaXQBPBDPSettings::kTemplateId, &RunOnObject<CDiaXQBPBDPSettings, DSetupCardPBDP>},
    {CDiaPassword::kTemplateId, &RunOnCurrent<CDiaPassword, DPassword, &GetCurrentPassword>},
    {CDiaPrinterSettings::kTemplateId, &RunOnCurrent<CDiaPrinterSettings, DSetupPrinter, &GetCurrentSetupPrinter>},
    {CDiaPortSelections::kTemplateId, &RunOnCurrent<CDiaPortSelections, DPortSel, &CurrentPortSel>},
    {CDiaNoProtocolMode::kTemplateId, &RunOnCurrent<CDiaNoProtocolMode, DSetupNoProt, &CDiaNoProtocolMode::Current>},
    {CDiaSetupTransparentMode::kTemplateId, &RunOnObject<CDiaSetupTransparentMode, DSetupNetServiceTranspMode>},
    {CDiaStationNumber::kTemplateId, &RunOnCurrent<CDiaStationNumber, DPTNPort, &CDiaStationNumber::Current>},
    {CDiaModemSetting::kTemplateId, &RunOnCurrent<CDiaModemSetting, DSetupModem, &CDiaModemSetting::Current>},
    {CDiaPeripheralConfiguration::kTemplateId, &CDiaPeripheralConfiguration::Run},
};

}  // namespace

// Works by suspending both of Qt's exclusivity rules around one setChecked call and then putting
// them back. While they are off, turning a button on does not turn its neighbours off, so a caller
// that moves the choice from one button to another makes a call for each of them.
void setupdialogs::SetRadioChecked(const QWidget& dialog, int id, bool checked) {
  auto* r = qobject_cast<QAbstractButton*>(FindControl(dialog, id));
  // An id that is missing or is not a button is ignored. A button already in the wanted state is
  // left alone too, so its group is not touched.
  if (!r || r->isChecked() == checked) return;
  // A radio button can be exclusive in two ways: through a QButtonGroup, or through autoExclusive
  // among the buttons of the same parent. The group may be null, hence the tests on g;
  // autoExclusive is on by default for radio buttons, so it is handled even without a group.
  QButtonGroup* g = r->group();
  const bool exclusive = g && g->exclusive();
  // With exclusivity on, Qt refuses to uncheck the checked button, and setChecked(false) would
  // have no effect.
  if (g) g->setExclusive(false);
  const bool autoExclusive = r->autoExclusive();
  r->setAutoExclusive(false);
  r->setChecked(checked);
  // The earlier values are restored rather than set to true, so a group that was not exclusive
  // before the call stays that way.
  r->setAutoExclusive(autoExclusive);
  if (g) g->setExclusive(exclusive);
}

// Hands the rows to the registry one by one, then gives the signal fields their way to the
// browser. The fields reach it through a function pointer, so the ui code that declares them needs
// no include of this library's dialogs.
void RegisterSetupDialogs() {
  for (const SetupDialogRow& row : kSetupDialogs) RegisterDialog(row.id, row.run);
  // Every signal field's "I/O" button opens the browser.
  IOSignalFieldGroup::SetBrowserLauncher(&CDiaIOBrowser::Open);
}
