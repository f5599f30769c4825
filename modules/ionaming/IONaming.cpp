/*
 * Forwards name and address look-ups to one name source and turns its answers into COM results and
 * strings. put_FileName chooses that source: a Vinta reader is tried first, then a text reader
 * built with the protocol stored so far, and the first valid one stays in source_. Look-ups and
 * cursor steps pass through Answer, which checks the pointers, calls the source if there is one
 * and allocates the outputs. Without a source they answer 0 with empty texts.
 */
#include "modules/ionaming/IONaming.h"

#include <unistd.h>

#include <cerrno>
#include <new>

#include "modules/ionaming/DirectAddress.h"
#include "modules/ionaming/TextNameSource.h"
#include "modules/ionaming/VintaNameSource.h"
#include "platform/UserPrompt.h"

namespace ionaming {

namespace {

// A text handed in, up to its first zero byte (null reads as empty).
std::string Narrow(BSTR text) {
  std::string_view view = BStrView(text);
  return std::string(view.substr(0, view.find('\0')));
}

HRESULT Give(BSTR* out, const std::string& text) {
  if (!out) return E_POINTER;
  *out = SysAllocString(text);
  return S_OK;
}

HRESULT Take(std::string& stored, BSTR text) {
  stored = Narrow(text);
  return S_OK;
}

}  // namespace

CIONaming::CIONaming() = default;
CIONaming::~CIONaming() = default;

bool CIONaming::MewtocolFlavour() const { return FlavourOf(protocol_) == AddressFlavour::Mewtocol; }

void CIONaming::Warn(const char* format) const {
  std::string text(format);
  size_t at = text.find("%s");
  // The name is inserted as plain text, so a percent sign in it is not read as a format here.
  if (at != std::string::npos) text.replace(at, 2, fileName_);
  ShowMessage(text, "I/O Naming", PromptIcon::Warning);
}

HRESULT CIONaming::get_FileName(BSTR* pVal) { return Give(pVal, fileName_); }

// The new name is stored before the checks, so Warn can show it and get_FileName returns it even
// after S_FALSE.
HRESULT CIONaming::put_FileName(BSTR newVal) {
  fileName_ = Narrow(newVal);
  // F_OK tests only that the file exists; one without read permission passes here and is left to
  // the readers below.
  if (access(fileName_.c_str(), F_OK) != 0) {
    // The source of an earlier file stays and keeps answering.
    Warn(errno == ENOENT || errno == ENOTDIR ? "The file %s does not exist" : "Can't access file %s");
    return S_FALSE;
  }
  // From here the earlier source is gone, so if neither reader accepts the file the look-ups
  // answer 0.
  source_.reset();

  // Successful calls need not reset errno, so an old EACCES could otherwise bring up the warning
  // below.
  errno = 0;
  std::unique_ptr<CNameSource> source(new (std::nothrow) CVintaNameSource(fileName_));
  if (source && source->Valid()) {
    source_ = std::move(source);
    return S_OK;
  }
  // Keeps it to one message: the text reader is still tried after the access warning, and if it
  // fails too the second message is left out.
  bool warned = false;
  if (errno == EACCES) {
    // The PLC tool holds the file while its project is open.
    Warn(MewtocolFlavour() ? "Cannot open NAiS Control name file %s."
                           : "Cannot open PALDOR Vinta name file %s.\nIs the project open in PALDOR Vinta?");
    warned = true;
  }
  source.reset(new (std::nothrow) CTextNameSource(fileName_, protocol_));
  if (source && source->Valid()) {
    source_ = std::move(source);
    return S_OK;
  }
  if (!warned)
    Warn(MewtocolFlavour() ? "The file %s is not a valid namefile for NAiS Control"
                           : "The file %s is not a valid namefile for PALDOR Vinta or Ostrel");
  return S_FALSE;
}

HRESULT CIONaming::get_Valid(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  if (source_) *pVal = source_->Valid();
  return S_OK;
}

template <size_t N, class Call>
HRESULT CIONaming::Answer(int32_t* bRet, std::array<BSTR*, N> outputs, Call call) {
  if (!bRet) return E_POINTER;
  // The pointers are checked before the first write, so a call that returns E_POINTER leaves the
  // caller's variables untouched.
  for (BSTR* out : outputs)
    if (!out) return E_POINTER;
  *bRet = 0;
  std::array<std::string, N> texts;
  // The callbacks use source_ without a test of their own; this condition is their guard.
  if (source_) *bRet = call(texts);
  for (size_t i = 0; i < N; ++i) *outputs[i] = SysAllocString(texts[i]);
  return S_OK;
}

HRESULT CIONaming::NameToIO(BSTR strName, BSTR* strIO, int32_t* bRet) {
  return Answer<1>(bRet, {strIO}, [&](auto& t) { return source_->NameToIO(Narrow(strName), t[0]); });
}

HRESULT CIONaming::IOToName(BSTR strIO, BSTR* strName, int32_t* bRet) {
  return Answer<1>(bRet, {strName}, [&](auto& t) { return source_->IOToName(Narrow(strIO), t[0]); });
}

HRESULT CIONaming::IOToComment(BSTR strIO, BSTR* strComment, int32_t* bRet) {
  return Answer<1>(bRet, {strComment}, [&](auto& t) { return source_->IOToComment(Narrow(strIO), t[0]); });
}

HRESULT CIONaming::NameGetDataType(BSTR, int32_t*) { return S_OK; }

HRESULT CIONaming::IOFindGE(BSTR strKey, BSTR* strIO, BSTR* strName, int32_t* bRet) {
  // The texts follow the order of the outputs, t[0] the I/O address and t[1] the name; NameFindGE
  // keeps the same order.
  return Answer<2>(bRet, {strIO, strName},
                   [&](auto& t) { return source_->FindGE(Order::IO, Narrow(strKey), t[0], t[1]); });
}

HRESULT CIONaming::NameFindGE(BSTR strKeyName, BSTR* strIO, BSTR* strName, int32_t* bRet) {
  return Answer<2>(bRet, {strIO, strName},
                   [&](auto& t) { return source_->FindGE(Order::Name, Narrow(strKeyName), t[0], t[1]); });
}

// This class keeps no position, so the cursor is the source's own and is lost when put_FileName
// drops that source.
HRESULT CIONaming::Walk(Order order, Step step, BSTR* strIO, BSTR* strName, int32_t* bRet) {
  return Answer<2>(bRet, {strIO, strName}, [&](auto& t) { return source_->Find(order, step, t[0], t[1]); });
}

HRESULT CIONaming::IOFindFirst(BSTR* io, BSTR* name, int32_t* bRet) { return Walk(Order::IO, Step::First, io, name, bRet); }
HRESULT CIONaming::IOFindNext(BSTR* io, BSTR* name, int32_t* bRet) { return Walk(Order::IO, Step::Next, io, name, bRet); }
HRESULT CIONaming::IOFindPrev(BSTR* io, BSTR* name, int32_t* bRet) { return Walk(Order::IO, Step::Prev, io, name, bRet); }
HRESULT CIONaming::IOFindLast(BSTR* io, BSTR* name, int32_t* bRet) { return Walk(Order::IO, Step::Last, io, name, bRet); }
HRESULT CIONaming::IOFindCurr(BSTR* io, BSTR* name, int32_t* bRet) { return Walk(Order::IO, Step::Curr, io, name, bRet); }
HRESULT CIONaming::NameFindFirst(BSTR* io, BSTR* name, int32_t* bRet) { return Walk(Order::Name, Step::First, io, name, bRet); }
HRESULT CIONaming::NameFindNext(BSTR* io, BSTR* name, int32_t* bRet) { return Walk(Order::Name, Step::Next, io, name, bRet); }
HRESULT CIONaming::NameFindPrev(BSTR* io, BSTR* name, int32_t* bRet) { return Walk(Order::Name, Step::Prev, io, name, bRet); }
HRESULT CIONaming::NameFindLast(BSTR* io, BSTR* name, int32_t* bRet) { return Walk(Order::Name, Step::Last, io, name, bRet); }
HRESULT CIONaming::NameFindCurr(BSTR* io, BSTR* name, int32_t* bRet) { return Walk(Order::Name, Step::Curr, io, name, bRet); }

HRESULT CIONaming::get_strProtocol(BSTR* pVal) { return Give(pVal, protocol_); }
// Does not rebuild an open source; the file name must be put again for a text reader to be built
// with the new protocol.
HRESULT CIONaming::put_strProtocol(BSTR newVal) { return Take(protocol_, newVal); }
HRESULT CIONaming::get_strPLCModel(BSTR* pVal) { return Give(pVal, plcModel_); }
HRESULT CIONaming::put_strPLCModel(BSTR newVal) { return Take(plcModel_, newVal); }

}  // namespace ionaming
