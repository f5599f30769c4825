/*
 * Adapts COM-style calls to one engine object held in engine_: incoming BSTRs become std::string,
 * engine result codes become HRESULTs, and returned texts go out as newly allocated BSTRs. Calls
 * with the same shape share a worker: Tag goes through Tag2, both notification getters through
 * GetNotify, and the first/next pairs through GetProject and GetAlarm. No list position is kept or
 * passed in these methods, so a first/next walk depends on the engine behind the same object.
 * Alarm attributes travel in a CAlarmImportAlarm, packed and unpacked by one pair of helpers so
 * that the import and default-attribute calls agree on the field order.
 */
#include "modules/taglink/CJVTagrelay.h"

#include <new>
#include <string>

namespace {

// Makes a separate std::string, so the engine is handed a copy of the text and not the caller's
// BSTR.
std::string In(BSTR text) { return std::string(BStrView(text)); }

// A null target is skipped without allocating. Otherwise the old value of *target is overwritten,
// not freed, and the new string belongs to the caller, who releases it with SysFreeString.
void Out(BSTR* target, const std::string& text) {
  if (target) *target = SysAllocString(text);
}

// Only 1 counts as success: 0, -1 and 2 would each give S_FALSE. S_FALSE still passes the
// SUCCEEDED macro, so callers have to compare with S_OK to tell the two apart.
HRESULT Result(int engineResult) { return engineResult == 1 ? S_OK : S_FALSE; }

// The fold compares pointers of mixed types with nullptr and stops at the first null one. It reads
// only the pointers, never what they point to, so uninitialised output variables are fine.
template <class... P>
bool AnyNull(P*... pointers) {
  return ((pointers == nullptr) || ...);
}

// The nine attributes of an imported alarm, to the caller's pointers.
void WriteAttributes(const CAlarmImportAlarm& a, int16_t* on, BSTR* ack, int16_t* reset, BSTR* remote, BSTR* group,
                     int16_t* info, int16_t* required, int16_t* history, int16_t* printer) {
  *on = a.alarmWhenOn;
  // Out would tolerate a null pointer, but the numbers here are stored without a test. Both
  // callers therefore refuse null pointers through AnyNull before they get this far.
  Out(ack, a.ioAckNotify);
  *reset = a.reset;
  Out(remote, a.ioRemoteAck);
  Out(group, a.alarmGroup);
  *info = a.infoBlock;
  *required = a.ackRequired;
  *history = a.history;
  *printer = a.toPrinter;
}

// The nine attributes of an imported alarm, from the caller's values.
CAlarmImportAlarm ReadAttributes(int16_t on, BSTR ack, int16_t reset, BSTR remote, BSTR group, int16_t info,
                                 int16_t required, int16_t history, int16_t printer) {
  // Sets only the nine attributes; tagId, io and alarmText keep what the constructor gave them,
  // and AddAlarm fills them in afterwards. Several neighbouring parameters are int16_t, so the
  // compiler would not notice two of them swapped: keep the order equal to that of the callers.
  CAlarmImportAlarm a;
  a.alarmWhenOn = on;
  a.ioAckNotify = In(ack);
  a.reset = reset;
  a.ioRemoteAck = In(remote);
  a.alarmGroup = In(group);
  a.infoBlock = info;
  a.ackRequired = required;
  a.history = history;
  a.toPrinter = printer;
  return a;
}

}  // namespace

// With nothrow, a failed allocation leaves engine_ null instead of throwing, which is why the
// methods test engine_ before using it. It covers the allocation only: an exception from the
// engine's own constructor would still leave this one.
CJVTagrelay::CJVTagrelay() : engine_(new (std::nothrow) JVQSBInterface) {}

CJVTagrelay::~CJVTagrelay() = default;

HRESULT CJVTagrelay::GetStatus(int32_t* lStatus) {
  if (!engine_) return S_FALSE;
  // The engine is asked even when lStatus is null. The status travels only through lStatus, since
  // the return value is the same on each path.
  int32_t status = engine_->TGR_GetStatus();
  if (lStatus) *lStatus = status;
  return S_FALSE;
}

HRESULT CJVTagrelay::Configure() { return engine_ ? Result(engine_->TGR_Configure()) : S_FALSE; }

HRESULT CJVTagrelay::Tag(int16_t sFlag, BSTR strLocalName, BSTR strTagrelayName, BSTR oldStrTagrelayName, BSTR strIO,
                         BSTR strDescr, int32_t ulDatatype) {
  // The form without an identifier passes 0 as the tag ID; the other arguments go through
  // unchanged.
  return Tag2(sFlag, 0, strLocalName, strTagrelayName, oldStrTagrelayName, strIO, strDescr, ulDatatype);
}

HRESULT CJVTagrelay::Tag2(int16_t sFlag, int32_t lTagID, BSTR strLocalName, BSTR strTagrelayName,
                          BSTR oldStrTagrelayName, BSTR strIO, BSTR strDescr, int32_t ulDatatype) {
  if (!engine_) return S_FALSE;
  return Result(engine_->TGR_Tag(sFlag, lTagID, In(strLocalName), In(strTagrelayName), In(oldStrTagrelayName),
                                 In(strIO), In(strDescr), ulDatatype));
}

HRESULT CJVTagrelay::GetNotify(int16_t* psFlag, int32_t* plTagID, BSTR* local, BSTR* server, BSTR* io, BSTR* descr,
                               int32_t* datatype) {
  if (!engine_) return S_FALSE;
  // The engine fills locals rather than the caller's variables, because it takes references and
  // the caller's pointers may be null here.
  int16_t kind = 0;
  int32_t tagId = 0, type = 0;
  std::string l, s, a, d;
  int r = engine_->TGR_GetNextNotify(kind, tagId, l, s, a, d, type);
  // The texts are always handed out, empty when nothing was pending.
  Out(local, l);
  Out(server, s);
  Out(io, a);
  Out(descr, d);
  // Numbers are stored only on success, unlike the texts. If the engine answers 0 while *psFlag
  // holds 3, it stays 3, yet the four strings have been replaced and still need freeing.
  if (r == 1) {
    if (psFlag) *psFlag = kind;
    if (plTagID) *plTagID = tagId;
    if (datatype) *datatype = type;
  }
  return Result(r);
}

HRESULT CJVTagrelay::GetNextNotify(int16_t* psFlag, BSTR* pstrLocalName, BSTR* pstrTagrelayName, BSTR* pstrIO,
                                   BSTR* pstrDescr, int32_t* plDatatype) {
  // The null stands for the tag ID, which GetNotify then drops, so callers of this form never see
  // it.
  return GetNotify(psFlag, nullptr, pstrLocalName, pstrTagrelayName, pstrIO, pstrDescr, plDatatype);
}

HRESULT CJVTagrelay::GetNextNotify2(int16_t* psFlag, int32_t* plTagID, BSTR* pstrLocalName, BSTR* pstrTagrelayName,
                                    BSTR* pstrIO, BSTR* pstrDescr, int32_t* plDatatype) {
  // plTagID is left out of the test on purpose of the call's contract: a null one is accepted and
  // skipped by GetNotify. The test precedes the engine call, so a refused call leaves the engine
  // untouched.
  if (AnyNull(psFlag, pstrLocalName, pstrTagrelayName, pstrIO, pstrDescr, plDatatype)) return E_POINTER;
  return GetNotify(psFlag, plTagID, pstrLocalName, pstrTagrelayName, pstrIO, pstrDescr, plDatatype);
}

HRESULT CJVTagrelay::GetNextError(BSTR* bstrError) {
  if (!engine_) return S_FALSE;
  std::string text;
  int r = engine_->TGR_GetNextError(text);
  // Handed out whatever the result, so the caller has a string to free after S_FALSE too. A null
  // bstrError loses the text, but the engine has been called all the same.
  Out(bstrError, text);
  return Result(r);
}

HRESULT CJVTagrelay::Commit() { return engine_ ? Result(engine_->TGR_Commit()) : S_FALSE; }

HRESULT CJVTagrelay::Rollback() { return engine_ ? Result(engine_->TGR_Rollback()) : S_FALSE; }

HRESULT CJVTagrelay::GetString(int16_t sStringType, int16_t sIndex, BSTR* bstrString) {
  if (!engine_) return S_FALSE;
  std::string text;
  // As with GetNextError, the text is allocated before the result is judged, so a failed look-up
  // also replaces *bstrString.
  int r = engine_->TGR_GetString(sStringType, sIndex, text);
  Out(bstrString, text);
  return Result(r);
}

HRESULT CJVTagrelay::PutString(int16_t sShortStringType, BSTR strString) {
  return engine_ ? Result(engine_->TGR_PutString(sShortStringType, In(strString))) : S_FALSE;
}

HRESULT CJVTagrelay::DisplayAudits() { return engine_ ? Result(engine_->DisplayAudits()) : S_FALSE; }

HRESULT CJVTagrelay::DisplayTagEditor(BSTR strTagrelayName) {
  return engine_ ? Result(engine_->DisplayTagEditor(In(strTagrelayName))) : S_FALSE;
}

HRESULT CJVTagrelay::SetProjectInfo(BSTR strDriverPath, BSTR strProtocol, BSTR strPLCModel, BSTR strTerminal) {
  if (!engine_) return S_FALSE;
  return Result(engine_->SetProjectInfo(In(strDriverPath), In(strProtocol), In(strPLCModel), In(strTerminal)));
}

// ------------------------------------------------------------ alarm import

HRESULT CJVTagrelay::ClearProjectList() { return engine_ ? Result(engine_->AI_ClearProjectList()) : S_FALSE; }

HRESULT CJVTagrelay::AddProject(BSTR bstrProjectName, int16_t sAutoImport, int16_t sStationNo, int16_t sVNTPServer) {
  return engine_ ? Result(engine_->AI_AddProject(In(bstrProjectName), sAutoImport, sStationNo, sVNTPServer)) : S_FALSE;
}

HRESULT CJVTagrelay::GetProject(bool first, BSTR* name, int16_t* autoImport, int16_t* stationNo, int16_t* vntpServer) {
  // Tested before engine_, so a null pointer gives E_POINTER even when there is no engine. The
  // test is needed because the three numbers are dereferenced below to form references.
  if (AnyNull(name, autoImport, stationNo, vntpServer)) return E_POINTER;
  if (!engine_) return S_FALSE;
  std::string n;
  // The engine works directly on the caller's three numbers, with no local copy to shield them
  // when the call fails. Only the name passes through a local, as it must become a BSTR.
  int r = first ? engine_->AI_GetFirstProject(n, *autoImport, *stationNo, *vntpServer)
                : engine_->AI_GetNextProject(n, *autoImport, *stationNo, *vntpServer);
  Out(name, n);
  return Result(r);
}

HRESULT CJVTagrelay::GetFirstProject(BSTR* n, int16_t* a, int16_t* s, int16_t* v) { return GetProject(true, n, a, s, v); }
HRESULT CJVTagrelay::GetNextProject(BSTR* n, int16_t* a, int16_t* s, int16_t* v) { return GetProject(false, n, a, s, v); }

HRESULT CJVTagrelay::ClearBlockList() { return engine_ ? Result(engine_->AI_ClearBlockList()) : S_FALSE; }

HRESULT CJVTagrelay::AddBlock(int16_t sBlockNo, BSTR bstrBlockName) {
  return engine_ ? Result(engine_->AI_AddBlock(sBlockNo, In(bstrBlockName))) : S_FALSE;
}

HRESULT CJVTagrelay::ClearVNTPServerList() { return engine_ ? Result(engine_->AI_ClearVNTPServerList()) : S_FALSE; }

HRESULT CJVTagrelay::AddVNTPServer(int16_t sVNTPServer) {
  return engine_ ? Result(engine_->AI_AddVNTPServer(sVNTPServer)) : S_FALSE;
}

HRESULT CJVTagrelay::ClearAlarmList() { return engine_ ? Result(engine_->AI_ClearAlarmList()) : S_FALSE; }

HRESULT CJVTagrelay::AddAlarm(int32_t lTagID, BSTR bstrIO, BSTR bstrAlarmText, int16_t sAlarmWhenOn,
                              BSTR bstrIOAckNotify, int16_t sReset, BSTR bstrIORemoteAck, BSTR bstrAlarmGroup,
                              int16_t sInfoBlock, int16_t sAckRequired, int16_t sHistory, int16_t sToPrinter) {
  if (!engine_) return S_FALSE;
  CAlarmImportAlarm a = ReadAttributes(sAlarmWhenOn, bstrIOAckNotify, sReset, bstrIORemoteAck, bstrAlarmGroup,
                                       sInfoBlock, sAckRequired, sHistory, sToPrinter);
  // These three fields belong to the single alarm and are not among the nine shared attributes, so
  // they are added after ReadAttributes.
  a.tagId = lTagID;
  a.io = In(bstrIO);
  a.alarmText = In(bstrAlarmText);
  return Result(engine_->AI_AddAlarm(a));
}

HRESULT CJVTagrelay::GetAlarm(bool first, int32_t* plTagID, BSTR* pbstrIO, BSTR* pbstrAlarmText,
                              int16_t* psAlarmWhenOn, BSTR* pbstrIOAckNotify, int16_t* psReset,
                              BSTR* pbstrIORemoteAck, BSTR* pbstrAlarmGroup, int16_t* psInfoBlock,
                              int16_t* psAckRequired, int16_t* psHistory, int16_t* psToPrinter) {
  if (AnyNull(plTagID, pbstrIO, pbstrAlarmText, psAlarmWhenOn, pbstrIOAckNotify, psReset, pbstrIORemoteAck,
              pbstrAlarmGroup, psInfoBlock, psAckRequired, psHistory, psToPrinter))
    return E_POINTER;
  if (!engine_) return S_FALSE;
  CAlarmImportAlarm a;
  // The result is not tested before the outputs are written: after S_FALSE the twelve hold
  // whatever is in the local alarm, and the five strings still have to be freed. Callers should go
  // by the return value, not by the contents. Without an engine nothing is written at all.
  int r = first ? engine_->AI_GetFirstAlarm(a) : engine_->AI_GetNextAlarm(a);
  *plTagID = a.tagId;
  Out(pbstrIO, a.io);
  Out(pbstrAlarmText, a.alarmText);
  WriteAttributes(a, psAlarmWhenOn, pbstrIOAckNotify, psReset, pbstrIORemoteAck, pbstrAlarmGroup, psInfoBlock,
                  psAckRequired, psHistory, psToPrinter);
  return Result(r);
}

HRESULT CJVTagrelay::GetFirstAlarm(int32_t* t, BSTR* io, BSTR* text, int16_t* on, BSTR* ack, int16_t* reset,
                                   BSTR* remote, BSTR* group, int16_t* info, int16_t* req, int16_t* hist,
                                   int16_t* printer) {
  // Twelve pointers are passed by position, and the last four share one type, so a change to
  // GetAlarm's order must be repeated here and in GetNextAlarm.
  return GetAlarm(true, t, io, text, on, ack, reset, remote, group, info, req, hist, printer);
}

HRESULT CJVTagrelay::GetNextAlarm(int32_t* t, BSTR* io, BSTR* text, int16_t* on, BSTR* ack, int16_t* reset,
                                  BSTR* remote, BSTR* group, int16_t* info, int16_t* req, int16_t* hist,
                                  int16_t* printer) {
  return GetAlarm(false, t, io, text, on, ack, reset, remote, group, info, req, hist, printer);
}

HRESULT CJVTagrelay::SetDefaultAlarmAttributes(int16_t sAlarmWhenOn, BSTR bstrIOAckNotify, int16_t sReset,
                                               BSTR bstrIORemoteAck, BSTR bstrAlarmGroup, int16_t sInfoBlock,
                                               int16_t sAckRequired, int16_t sHistory, int16_t sToPrinter) {
  if (!engine_) return S_FALSE;
  // The temporary alarm carries only the nine attributes; its tag ID, address and text are left as
  // constructed.
  return Result(engine_->AI_SetDefaultAlarmAttributes(ReadAttributes(
      sAlarmWhenOn, bstrIOAckNotify, sReset, bstrIORemoteAck, bstrAlarmGroup, sInfoBlock, sAckRequired, sHistory,
      sToPrinter)));
}

HRESULT CJVTagrelay::GetDefaultAlarmAttributes(int16_t* psAlarmWhenOn, BSTR* pbstrIOAckNotify, int16_t* psReset,
                                               BSTR* pbstrIORemoteAck, BSTR* pbstrAlarmGroup, int16_t* psInfoBlock,
                                               int16_t* psAckRequired, int16_t* psHistory, int16_t* psToPrinter) {
  if (AnyNull(psAlarmWhenOn, pbstrIOAckNotify, psReset, pbstrIORemoteAck, pbstrAlarmGroup, psInfoBlock, psAckRequired,
              psHistory, psToPrinter))
    return E_POINTER;
  if (!engine_) return S_FALSE;
  CAlarmImportAlarm a;
  int r = engine_->AI_GetDefaultAlarmAttributes(a);
  // Written even when the engine does not answer 1, as in GetAlarm, so the three strings need
  // freeing in that case too.
  WriteAttributes(a, psAlarmWhenOn, pbstrIOAckNotify, psReset, pbstrIORemoteAck, pbstrAlarmGroup, psInfoBlock,
                  psAckRequired, psHistory, psToPrinter);
  return Result(r);
}

HRESULT CJVTagrelay::SetAlarmImportConfiguration(int16_t sUseAlarmStack) {
  return engine_ ? Result(engine_->AI_SetAlarmImportConfiguration(sUseAlarmStack)) : S_FALSE;
}

HRESULT CJVTagrelay::GetAlarmImportConfiguration(int16_t* psUseAlarmStack) {
  // The pointer is turned into a reference for the engine to write through, so null has to be
  // refused first.
  if (!psUseAlarmStack) return E_POINTER;
  return engine_ ? Result(engine_->AI_GetAlarmImportConfiguration(*psUseAlarmStack)) : S_FALSE;
}

HRESULT CJVTagrelay::DoAlarmImport(int16_t sInteractive) {
  // The engine's result is dropped, so the return value tells the caller nothing about how the
  // import went.
  if (engine_) engine_->AI_DoAlarmImport(sInteractive);
  return S_FALSE;
}
