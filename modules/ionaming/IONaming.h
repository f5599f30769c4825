#pragma once
// The object behind the I/O naming class: it holds the protocol, the PLC
// model and the file name put into it, and the name source of the current
// file, to which it forwards every look-up. It parses nothing itself.

#include <array>
#include <memory>
#include <string>

#include "modules/ionaming/IIONaming.h"
#include "modules/ionaming/NameSource.h"
#include "platform/ComponentModule.h"

namespace ionaming {

class CIONaming final : public ComObject<IIONaming> {
 public:
  CIONaming();
  ~CIONaming() override;

  HRESULT get_FileName(BSTR* pVal) override;
  HRESULT put_FileName(BSTR newVal) override;
  HRESULT get_Valid(int32_t* pVal) override;

  HRESULT NameToIO(BSTR strName, BSTR* strIO, int32_t* bRet) override;
  HRESULT IOToName(BSTR strIO, BSTR* strName, int32_t* bRet) override;
  HRESULT IOToComment(BSTR strIO, BSTR* strComment, int32_t* bRet) override;
  HRESULT NameGetDataType(BSTR strName, int32_t* plDatatype) override;

  HRESULT IOFindGE(BSTR strKey, BSTR* strIO, BSTR* strName, int32_t* bRet) override;
  HRESULT IOFindFirst(BSTR* strIO, BSTR* strName, int32_t* bRet) override;
  HRESULT IOFindNext(BSTR* strIO, BSTR* strName, int32_t* bRet) override;
  HRESULT IOFindPrev(BSTR* strIO, BSTR* strName, int32_t* bRet) override;
  HRESULT IOFindLast(BSTR* strIO, BSTR* strName, int32_t* bRet) override;
  HRESULT IOFindCurr(BSTR* strIO, BSTR* strName, int32_t* bRet) override;

  HRESULT NameFindGE(BSTR strKeyName, BSTR* strIO, BSTR* strName, int32_t* bRet) override;
  HRESULT NameFindFirst(BSTR* strIO, BSTR* strName, int32_t* bRet) override;
  HRESULT NameFindNext(BSTR* strIO, BSTR* strName, int32_t* bRet) override;
  HRESULT NameFindPrev(BSTR* strIO, BSTR* strName, int32_t* bRet) override;
  HRESULT NameFindLast(BSTR* strIO, BSTR* strName, int32_t* bRet) override;
  HRESULT NameFindCurr(BSTR* strIO, BSTR* strName, int32_t* bRet) override;

  HRESULT get_strProtocol(BSTR* pVal) override;
  HRESULT put_strProtocol(BSTR newVal) override;
  HRESULT get_strPLCModel(BSTR* pVal) override;
  HRESULT put_strPLCModel(BSTR newVal) override;

 private:
  // The common frame of the look-ups: *bRet starts at 0, the source (when
  // there is one) fills the texts, and every output gets its text.
  template <size_t N, class Call>
  HRESULT Answer(int32_t* bRet, std::array<BSTR*, N> outputs, Call call);
  HRESULT Walk(Order order, Step step, BSTR* strIO, BSTR* strName, int32_t* bRet);
  bool MewtocolFlavour() const;
  void Warn(const char* format) const;

  std::string protocol_;
  std::string plcModel_;
  std::string fileName_;
  std::unique_ptr<CNameSource> source_;
};

}  // namespace ionaming
