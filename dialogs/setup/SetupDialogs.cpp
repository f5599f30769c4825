#include "dialogs/setup/SetupDialogs.h"

#include "dialogs/setup/BlockHeaderDialog.h"
#include "dialogs/setup/BlockOptionsDialog.h"
#include "dialogs/setup/CreateBlockDialog.h"
#include "dialogs/setup/DatabufferSettingDialog.h"
#include "dialogs/setup/DiskSettingsDialog.h"
#include "dialogs/setup/DocumentHeaderDialog.h"
#include "dialogs/setup/GraphEditorDialog.h"
#include "dialogs/setup/GridSettingsDialog.h"
#include "dialogs/setup/IOChangeDialogs.h"
#include "dialogs/setup/KeyChoiceDialogs.h"
#include "dialogs/setup/KeyfieldDialog.h"
#include "dialogs/setup/MailRecipientsDialog.h"
#include "dialogs/setup/NetAccountsDialog.h"
#include "dialogs/setup/SelectionDialogs.h"
#include "dialogs/setup/NetConnectionDialogs.h"
#include "dialogs/setup/NetServiceDialogs.h"
#include "model/contents/ProjectAccess.h"
#include "terminal/setup/network/DSetupNetConnections.h"
#include "terminal/setup/network/NetServiceKinds.h"

namespace {

using namespace setupdialogs;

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
};

}  // namespace

void RegisterSetupDialogs() {
  for (const SetupDialogRow& row : kSetupDialogs) RegisterDialog(row.id, row.run);
}
