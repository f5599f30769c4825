/*
 * Puts one tag-link engine behind two client interfaces and owns that engine for its whole life.
 * Requests go in through Tag and Tag2, Commit sends them, and the outcome is fetched one entry at
 * a time with GetNextNotify, GetNextNotify2 and GetNextError, while GetStatus tells which queues
 * hold something. The state lies in the engine, so both interfaces look at the same queues and an
 * entry fetched through one is gone for the other. The alarm-import methods are plain members
 * without override, so a caller needs the class itself to reach them.
 */
#pragma once
// The tag-link object: the component shell around one engine. Every method
// forwards to the engine and answers S_OK for its 1, S_FALSE otherwise; an
// object whose engine could not be made changes nothing and answers S_FALSE.
// The alarm-import methods live on the object, but no interface for them is
// handed out.

#include <memory>

#include "modules/taglink/IJVTagrelay.h"
#include "modules/taglink/JVQSBInterface.h"
#include "platform/ComponentModule.h"

class CJVTagrelay : public ComObject<IJVTagrelay, IJVTagrelay_Tag> {
 public:
  CJVTagrelay();
  // Destroying the engine joins its worker thread, so the last release can wait until the worker's
  // current pass has ended.
  ~CJVTagrelay() override;

  // IJVTagrelay.
  HRESULT GetStatus(int32_t* lStatus) override;
  HRESULT Configure() override;
  HRESULT Tag(int16_t sFlag, BSTR strLocalName, BSTR strTagrelayName, BSTR oldStrTagrelayName, BSTR strIO,
              BSTR strDescr, int32_t ulDatatype) override;
  HRESULT GetNextNotify(int16_t* psFlag, BSTR* pstrLocalName, BSTR* pstrTagrelayName, BSTR* pstrIO, BSTR* pstrDescr,
                        int32_t* plDatatype) override;
  HRESULT GetNextError(BSTR* bstrError) override;
  // Blocks until the engine's worker has dealt with the queue or the user cancels the wait.
  HRESULT Commit() override;
  // Drops queued requests except those marked as audit, which stay for a later commit.
  HRESULT Rollback() override;
  HRESULT GetString(int16_t sStringType, int16_t sIndex, BSTR* bstrString) override;
  HRESULT PutString(int16_t sShortStringType, BSTR strString) override;
  HRESULT DisplayAudits() override;
  HRESULT DisplayTagEditor(BSTR strTagrelayName) override;
  HRESULT SetProjectInfo(BSTR strDriverPath, BSTR strProtocol, BSTR strPLCModel, BSTR strTerminal) override;

  // IJVTagrelay_Tag.
  HRESULT Tag2(int16_t sFlag, int32_t lTagID, BSTR strLocalName, BSTR strTagrelayName, BSTR oldStrTagrelayName,
               BSTR strIO, BSTR strDescr, int32_t ulDatatype) override;
  HRESULT GetNextNotify2(int16_t* psFlag, int32_t* plTagID, BSTR* pstrLocalName, BSTR* pstrTagrelayName,
                         BSTR* pstrIO, BSTR* pstrDescr, int32_t* plDatatype) override;

  // The alarm-import methods.
  HRESULT ClearProjectList();
  HRESULT AddProject(BSTR bstrProjectName, int16_t sAutoImport, int16_t sStationNo, int16_t sVNTPServer);
  // First and Next share one cursor in the engine: First rewinds it, so two readers of the list at
  // the same time would disturb each other.
  HRESULT GetFirstProject(BSTR* pbstrProjectName, int16_t* psAutoImport, int16_t* psStationNo, int16_t* psVNTPServer);
  HRESULT GetNextProject(BSTR* pbstrProjectName, int16_t* psAutoImport, int16_t* psStationNo, int16_t* psVNTPServer);
  HRESULT ClearBlockList();
  HRESULT AddBlock(int16_t sBlockNo, BSTR bstrBlockName);
  HRESULT ClearVNTPServerList();
  HRESULT AddVNTPServer(int16_t sVNTPServer);
  HRESULT ClearAlarmList();
  // An alarm whose tag id is already in the list replaces the earlier one.
  HRESULT AddAlarm(int32_t lTagID, BSTR bstrIO, BSTR bstrAlarmText, int16_t sAlarmWhenOn, BSTR bstrIOAckNotify,
                   int16_t sReset, BSTR bstrIORemoteAck, BSTR bstrAlarmGroup, int16_t sInfoBlock, int16_t sAckRequired,
                   int16_t sHistory, int16_t sToPrinter);
  HRESULT GetFirstAlarm(int32_t* plTagID, BSTR* pbstrIO, BSTR* pbstrAlarmText, int16_t* psAlarmWhenOn,
                        BSTR* pbstrIOAckNotify, int16_t* psReset, BSTR* pbstrIORemoteAck, BSTR* pbstrAlarmGroup,
                        int16_t* psInfoBlock, int16_t* psAckRequired, int16_t* psHistory, int16_t* psToPrinter);
  HRESULT GetNextAlarm(int32_t* plTagID, BSTR* pbstrIO, BSTR* pbstrAlarmText, int16_t* psAlarmWhenOn,
                       BSTR* pbstrIOAckNotify, int16_t* psReset, BSTR* pbstrIORemoteAck, BSTR* pbstrAlarmGroup,
                       int16_t* psInfoBlock, int16_t* psAckRequired, int16_t* psHistory, int16_t* psToPrinter);
  HRESULT SetDefaultAlarmAttributes(int16_t sAlarmWhenOn, BSTR bstrIOAckNotify, int16_t sReset, BSTR bstrIORemoteAck,
                                    BSTR bstrAlarmGroup, int16_t sInfoBlock, int16_t sAckRequired, int16_t sHistory,
                                    int16_t sToPrinter);
  HRESULT GetDefaultAlarmAttributes(int16_t* psAlarmWhenOn, BSTR* pbstrIOAckNotify, int16_t* psReset,
                                    BSTR* pbstrIORemoteAck, BSTR* pbstrAlarmGroup, int16_t* psInfoBlock,
                                    int16_t* psAckRequired, int16_t* psHistory, int16_t* psToPrinter);
  HRESULT SetAlarmImportConfiguration(int16_t sUseAlarmStack);
  HRESULT GetAlarmImportConfiguration(int16_t* psUseAlarmStack);
  HRESULT DoAlarmImport(int16_t sInteractive);

  // The pointer is lent, not given: it ends with this object, and it is null when the engine could
  // not be made.
  JVQSBInterface* Engine() { return engine_.get(); }

 private:
  HRESULT GetNotify(int16_t* psFlag, int32_t* plTagID, BSTR* local, BSTR* server, BSTR* io, BSTR* descr,
                    int32_t* datatype);
  HRESULT GetAlarm(bool first, int32_t* plTagID, BSTR* pbstrIO, BSTR* pbstrAlarmText, int16_t* psAlarmWhenOn,
                   BSTR* pbstrIOAckNotify, int16_t* psReset, BSTR* pbstrIORemoteAck, BSTR* pbstrAlarmGroup,
                   int16_t* psInfoBlock, int16_t* psAckRequired, int16_t* psHistory, int16_t* psToPrinter);
  HRESULT GetProject(bool first, BSTR* name, int16_t* autoImport, int16_t* stationNo, int16_t* vntpServer);

  std::unique_ptr<JVQSBInterface> engine_;
};
