#pragma once
// The tag-link object of the module jvtgr, as its clients see it: created by
// class id through the component layer, one per project. Every method
// answers an HRESULT; only S_OK counts as success, S_FALSE means "no" or
// "nothing more". Texts are 8-bit BSTRs in the ANSI code page; every [out]
// BSTR belongs to the caller.
//
// GetStatus writes the status word (0x01 always; 0x02 connected; 0x04 the
// queued changes wait to be shown; 0x08 changes wait for GetNextNotify; 0x10
// errors wait for GetNextError; 0x20 the login failed; 0x40 all tags of the
// server are to be dropped, once) and always answers S_FALSE.

#include <cstdint>

#include "platform/Component.h"

inline constexpr CLSID CLSID_JVTagrelay = Guid("{F64FEBB3-BD19-47C5-ADD8-5A357D61CB7D}");
inline constexpr GUID LIBID_JVTGRLib = Guid("{DF075042-416E-493E-AEF5-ECA71A89CF27}");

class IJVTagrelay : public IUnknown {
 public:
  static constexpr IID kIid = Guid("{D6082618-840F-448B-8B2B-59DFC9418818}");

  virtual HRESULT GetStatus(int32_t* lStatus) = 0;
  virtual HRESULT Configure() = 0;
  // Queues a tag request: 1 add, 2 delete, 3 update.
  virtual HRESULT Tag(int16_t sFlag, BSTR strLocalName, BSTR strTagrelayName, BSTR oldStrTagrelayName, BSTR strIO,
                      BSTR strDescr, int32_t ulDatatype) = 0;
  virtual HRESULT GetNextNotify(int16_t* psFlag, BSTR* pstrLocalName, BSTR* pstrTagrelayName, BSTR* pstrIO,
                                BSTR* pstrDescr, int32_t* plDatatype) = 0;
  virtual HRESULT GetNextError(BSTR* bstrError) = 0;
  virtual HRESULT Commit() = 0;
  virtual HRESULT Rollback() = 0;
  // Types: 1 audit requests, 2 server projects, 3 the configuration.
  virtual HRESULT GetString(int16_t sStringType, int16_t sIndex, BSTR* bstrString) = 0;
  virtual HRESULT PutString(int16_t sShortStringType, BSTR strString) = 0;
  virtual HRESULT DisplayAudits() = 0;
  virtual HRESULT DisplayTagEditor(BSTR strTagrelayName) = 0;
  virtual HRESULT SetProjectInfo(BSTR strDriverPath, BSTR strProtocol, BSTR strPLCModel, BSTR strTerminal) = 0;

 protected:
  ~IJVTagrelay() = default;
};

class IJVTagrelay_Tag : public IUnknown {
 public:
  static constexpr IID kIid = Guid("{53A00071-9EB6-483D-8287-F78DD68BDCD4}");

  virtual HRESULT Tag2(int16_t sFlag, int32_t lTagID, BSTR strLocalName, BSTR strTagrelayName,
                       BSTR oldStrTagrelayName, BSTR strIO, BSTR strDescr, int32_t ulDatatype) = 0;
  // plTagID may be null; every other pointer is required (E_POINTER).
  virtual HRESULT GetNextNotify2(int16_t* psFlag, int32_t* plTagID, BSTR* pstrLocalName, BSTR* pstrTagrelayName,
                                 BSTR* pstrIO, BSTR* pstrDescr, int32_t* plDatatype) = 0;

 protected:
  ~IJVTagrelay_Tag() = default;
};

// Listed for the class; no object hands it out (E_NOINTERFACE).
inline constexpr IID IID_IJVTagrelay_AlarmImport = Guid("{EBAC4DFA-45AD-4F62-B4CC-E6D97BDFFC45}");
