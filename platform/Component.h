#pragma once
// The component layer: in-process modules that hand out objects by class id.
//
// A module is a shared library that exports a factory by class id
// (DllGetClassObject, see ComponentModule.h). Its objects are reached only
// through interfaces: abstract classes derived from IUnknown, each with its
// interface id in kIid. Objects are reference counted (AddRef/Release; the
// last Release destroys the object), and every method answers an HRESULT.
// Texts cross the boundary as BSTRs: 8-bit texts in the ANSI code page with
// their length in front, allocated by the one who hands them over and freed
// by the one who receives them.
//
// Class ids and interface ids are data, written as the braced text form
// ("{944E14F2-CEBE-47E9-8A5B-D656EE361954}") and parsed at compile time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

using HRESULT = int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x800401F8u);
inline constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9u);
inline constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201u);

constexpr bool Failed(HRESULT hr) { return hr < 0; }

// ---- Class and interface ids ----

struct GUID {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  uint8_t data4[8] = {};

  friend constexpr bool operator==(const GUID& a, const GUID& b) {
    if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.data4[i] != b.data4[i]) return false;
    return true;
  }
};
using CLSID = GUID;
using IID = GUID;

namespace component_detail {

constexpr int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces optional).
constexpr std::optional<GUID> ParseGuid(std::string_view text) {
  if (text.size() == 38) {
    if (text.front() != '{' || text.back() != '}') return std::nullopt;
    text = text.substr(1, 36);
  }
  if (text.size() != 36) return std::nullopt;
  uint8_t bytes[16] = {};
  int n = 0;
  for (size_t i = 0; i < 36;) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (text[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    int hi = HexValue(text[i]), lo = HexValue(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[n++] = static_cast<uint8_t>(hi << 4 | lo);
    i += 2;
  }
  GUID g;
  g.data1 = uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
  g.data2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
  g.data3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
  for (int i = 0; i < 8; ++i) g.data4[i] = bytes[8 + i];
  return g;
}

}  // namespace component_detail

// A GUID from its text form, checked when compiled.
consteval GUID Guid(std::string_view text) {
  std::optional<GUID> g = component_detail::ParseGuid(text);
  if (!g) throw "malformed GUID literal";
  return *g;
}

// A GUID read at run time (a registration file); nothing when malformed.
inline std::optional<GUID> GuidFromString(std::string_view text) {
  return component_detail::ParseGuid(text);
}
// The braced upper-case text form.
std::string GuidToString(const GUID& guid);

// ---- Interfaces ----

class IUnknown {
 public:
  static constexpr IID kIid = Guid("{00000000-0000-0000-C000-000000000046}");

  // The object's interface `iid` with one added reference in *object, or
  // E_NOINTERFACE and null.
  virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  // Objects are released, never deleted through an interface.
  ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
 public:
  static constexpr IID kIid = Guid("{00000001-0000-0000-C000-000000000046}");

  // A new object of the factory's class, asked for `iid`. Aggregation (an
  // outer object) is refused with CLASS_E_NOAGGREGATION.
  virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
  // Keeps the module loaded while locks are held.
  virtual HRESULT LockServer(bool lock) = 0;

 protected:
  ~IClassFactory() = default;
};

// Holds one reference to an interface.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes over a reference the caller owns.
  static ComPtr Attach(T* p) {
    ComPtr r;
    r.p_ = p;
    return r;
  }
  ComPtr(const ComPtr& o) : p_(o.p_) {
    if (p_) p_->AddRef();
  }
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ComPtr& operator=(ComPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  void Reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For an [out] interface parameter: drops the current reference.
  void** Out() {
    Reset();
    return reinterpret_cast<void**>(&p_);
  }

  // The object's interface I, or null.
  template <class I>
  ComPtr<I> As() const {
    ComPtr<I> r;
    if (p_) p_->QueryInterface(I::kIid, r.Out());
    return r;
  }

 private:
  T* p_ = nullptr;
};

// ---- Texts crossing the boundary ----

// An 8-bit text (ANSI code page) with its length in front; may hold zero
// bytes and always has a terminating zero after its length.
using BSTR = char*;

// A new BSTR of `length` bytes copied from text (zero bytes when text is
// null); null only when memory runs out.
BSTR SysAllocStringLen(const char* text, uint32_t length);
BSTR SysAllocString(std::string_view text);
// Frees a BSTR; null is allowed.
void SysFreeString(BSTR text);
// The length in bytes; 0 for null.
uint32_t SysStringLen(BSTR text);
// The text of a BSTR (null reads as empty).
inline std::string_view BStrView(BSTR text) { return {text ? text : "", SysStringLen(text)}; }

// Owns one BSTR.
class BStr {
 public:
  BStr() = default;
  explicit BStr(std::string_view text) : s_(SysAllocString(text)) {}
  ~BStr() { SysFreeString(s_); }
  BStr(const BStr&) = delete;
  BStr& operator=(const BStr&) = delete;
  BStr(BStr&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
  BStr& operator=(BStr&& o) noexcept {
    std::swap(s_, o.s_);
    return *this;
  }

  BSTR Get() const { return s_; }
  // For an [out] BSTR parameter: frees the current text; the callee's text
  // is then owned here.
  BSTR* Out() {
    SysFreeString(std::exchange(s_, nullptr));
    return &s_;
  }
  std::string_view View() const { return BStrView(s_); }
  std::string Str() const { return std::string(View()); }
  BSTR Detach() { return std::exchange(s_, nullptr); }

 private:
  BSTR s_ = nullptr;
};
