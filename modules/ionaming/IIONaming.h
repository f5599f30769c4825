#pragma once
// The I/O naming object of the module JVION, as its clients see it: created
// by class id through the component layer, given the PLC protocol
// (strProtocol) and then a name file (FileName), it translates between
// signal names, I/O addresses and comments, and steps through all signals in
// name order or in I/O order.
//
// Every member answers an HRESULT (S_OK, also when nothing is found). The
// look-ups answer in *bRet: 1 found, 0 not found, -1 when the name file can
// no longer be used. Every [out] BSTR is always set (empty when nothing was
// found) and belongs to the caller. Texts are in the ANSI code page. The
// protocol must be put before the file name: the declaration text reader
// converts its addresses by it.

#include <cstdint>

#include "platform/Component.h"

inline constexpr CLSID CLSID_IONaming = Guid("{944E14F2-CEBE-47E9-8A5B-D656EE361954}");
inline constexpr GUID LIBID_JVIONLib = Guid("{992AB512-7667-466D-B329-4677541D4C61}");

class IIONaming : public IUnknown {
 public:
  static constexpr IID kIid = Guid("{8F73F284-CAF8-4A0C-AEE9-2796B4A7A0B6}");

  // The file name put last, "" when none.
  virtual HRESULT get_FileName(BSTR* pVal) = 0;
  // Stores the name and opens the file: S_OK when it can be used, else
  // S_FALSE after a message (a source set before stays when the file does
  // not exist or cannot be reached).
  virtual HRESULT put_FileName(BSTR newVal) = 0;
  // 1 usable, 0 not; left as the caller set it when no file was opened.
  virtual HRESULT get_Valid(int32_t* pVal) = 0;

  virtual HRESULT NameToIO(BSTR strName, BSTR* strIO, int32_t* bRet) = 0;
  virtual HRESULT IOToName(BSTR strIO, BSTR* strName, int32_t* bRet) = 0;
  virtual HRESULT IOToComment(BSTR strIO, BSTR* strComment, int32_t* bRet) = 0;
  // Name files carry no data type: writes nothing.
  virtual HRESULT NameGetDataType(BSTR strName, int32_t* plDatatype) = 0;

  // I/O order: the first entry not below the key, then the cursor.
  virtual HRESULT IOFindGE(BSTR strKey, BSTR* strIO, BSTR* strName, int32_t* bRet) = 0;
  virtual HRESULT IOFindFirst(BSTR* strIO, BSTR* strName, int32_t* bRet) = 0;
  virtual HRESULT IOFindNext(BSTR* strIO, BSTR* strName, int32_t* bRet) = 0;
  virtual HRESULT IOFindPrev(BSTR* strIO, BSTR* strName, int32_t* bRet) = 0;
  virtual HRESULT IOFindLast(BSTR* strIO, BSTR* strName, int32_t* bRet) = 0;
  virtual HRESULT IOFindCurr(BSTR* strIO, BSTR* strName, int32_t* bRet) = 0;

  // Name order, likewise.
  virtual HRESULT NameFindGE(BSTR strKeyName, BSTR* strIO, BSTR* strName, int32_t* bRet) = 0;
  virtual HRESULT NameFindFirst(BSTR* strIO, BSTR* strName, int32_t* bRet) = 0;
  virtual HRESULT NameFindNext(BSTR* strIO, BSTR* strName, int32_t* bRet) = 0;
  virtual HRESULT NameFindPrev(BSTR* strIO, BSTR* strName, int32_t* bRet) = 0;
  virtual HRESULT NameFindLast(BSTR* strIO, BSTR* strName, int32_t* bRet) = 0;
  virtual HRESULT NameFindCurr(BSTR* strIO, BSTR* strName, int32_t* bRet) = 0;

  virtual HRESULT get_strProtocol(BSTR* pVal) = 0;
  virtual HRESULT put_strProtocol(BSTR newVal) = 0;
  // Stored and returned; used by nothing else.
  virtual HRESULT get_strPLCModel(BSTR* pVal) = 0;
  virtual HRESULT put_strPLCModel(BSTR newVal) = 0;

 protected:
  ~IIONaming() = default;
};
