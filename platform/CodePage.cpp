#include "platform/CodePage.h"

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace CodePage {
namespace {

constexpr std::array<int, 4> kOemPages = {437, 850, 852, 866};

// The locale whose transliteration table iconv consults for best fits. The
// process locale (whatever the user or Qt set) must not change the answers,
// so the tables are built under this fixed one.
// It is freed when the program ends or a driver library that carries this
// code is unloaded.
struct FixedLocaleHolder {
  locale_t loc = [] {
    locale_t l = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (l == static_cast<locale_t>(0)) l = newlocale(LC_ALL_MASK, "C.utf8", static_cast<locale_t>(0));
    return l;
  }();
  ~FixedLocaleHolder() {
    if (loc != static_cast<locale_t>(0)) freelocale(loc);
  }
};

locale_t FixedLocale() {
  static const FixedLocaleHolder holder;
  return holder.loc;
}

// Makes the fixed locale current on this thread for the life of the object.
class ScopedFixedLocale {
 public:
  ScopedFixedLocale() {
    if (FixedLocale() != static_cast<locale_t>(0)) previous_ = uselocale(FixedLocale());
  }
  ~ScopedFixedLocale() {
    if (previous_ != static_cast<locale_t>(0)) uselocale(previous_);
  }
  ScopedFixedLocale(const ScopedFixedLocale&) = delete;
  ScopedFixedLocale& operator=(const ScopedFixedLocale&) = delete;

 private:
  locale_t previous_ = static_cast<locale_t>(0);
};

class Iconv {
 public:
  Iconv(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Converts the whole input; false when iconv refuses any of it.
  bool Convert(const void* in, size_t inLength, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[32];
    char* ip = const_cast<char*>(static_cast<const char*>(in));
    char* op = buffer;
    size_t il = inLength;
    size_t ol = sizeof buffer;
    if (iconv(cd_, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return false;
    if (iconv(cd_, nullptr, nullptr, &op, &ol) == static_cast<size_t>(-1)) return false;
    out.assign(buffer, static_cast<size_t>(op - buffer));
    return true;
  }

 private:
  iconv_t cd_;
};

std::string IconvName(int page) { return "CP" + std::to_string(page); }

// One code page: what each byte stands for, and the way back.
struct Page {
  int number = 0;
  std::array<char32_t, 256> toUnicode{};
  std::unordered_map<char32_t, uint8_t> fromUnicode;
};

Page BuildPage(int number) {
  Page page;
  page.number = number;
  Iconv decode("UTF-32LE", IconvName(number));
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    std::string out;
    char32_t cp = static_cast<char32_t>(b);  // undefined bytes stand for U+0000 + byte
    if (decode.ok() && decode.Convert(&byte, 1, out) && out.size() == 4) {
      cp = static_cast<char32_t>(static_cast<uint8_t>(out[0]) | static_cast<uint8_t>(out[1]) << 8 |
                                 static_cast<uint8_t>(out[2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(out[3])) << 24);
    }
    page.toUnicode[b] = cp;
    page.fromUnicode.emplace(cp, static_cast<uint8_t>(b));
  }
  return page;
}

// The best fit for a character that a page lacks: the letter without its
// accent when transliteration gives one plain letter for a letter, else '?'.
// One converter serves every character asked of the page (opening one costs
// more than the conversions).
class BestFit {
 public:
  explicit BestFit(int pageNumber) : pageNumber_(pageNumber) {}
  uint8_t ByteFor(char32_t cp) {
    if (FixedLocale() == static_cast<locale_t>(0)) return '?';
    if (!iswalpha_l(static_cast<wint_t>(cp), FixedLocale())) return '?';
    ScopedFixedLocale fixed;
    if (!translit_) translit_ = std::make_unique<Iconv>(IconvName(pageNumber_) + "//TRANSLIT", "UTF-32LE");
    if (!translit_->ok()) return '?';
    const uint8_t in[4] = {static_cast<uint8_t>(cp), static_cast<uint8_t>(cp >> 8), static_cast<uint8_t>(cp >> 16),
                           static_cast<uint8_t>(cp >> 24)};
    std::string out;
    if (!translit_->Convert(in, sizeof in, out) || out.size() != 1) return '?';
    const char c = out[0];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return static_cast<uint8_t>(c);
    return '?';
  }

 private:
  int pageNumber_;
  std::unique_ptr<Iconv> translit_;
};

uint8_t TransliteratedByte(char32_t cp, int pageNumber) { return BestFit(pageNumber).ByteFor(cp); }

struct Tables {
  Page ansi;
  std::array<Page, kOemPages.size()> oem;
  std::array<std::array<uint8_t, 256>, kOemPages.size()> ansiToOem{};
  std::array<std::array<uint8_t, 256>, kOemPages.size()> oemToAnsi{};
  // Best fits of characters outside all five pages, found while converting
  // UTF-8; keyed by page number and character.
  std::mutex fitMutex;
  std::unordered_map<uint64_t, uint8_t> fitCache;
};

uint8_t ByteFor(char32_t cp, const Page& target, BestFit& fit) {
  const auto it = target.fromUnicode.find(cp);
  if (it != target.fromUnicode.end()) return it->second;
  return fit.ByteFor(cp);
}

void BuildTables(Tables& t) {
  t.ansi = BuildPage(kAnsi);
  BestFit intoAnsi(kAnsi);
  for (size_t i = 0; i < kOemPages.size(); ++i) {
    t.oem[i] = BuildPage(kOemPages[i]);
    BestFit intoOem(kOemPages[i]);
    for (int b = 0; b < 256; ++b) {
      t.ansiToOem[i][b] = ByteFor(t.ansi.toUnicode[b], t.oem[i], intoOem);
      t.oemToAnsi[i][b] = ByteFor(t.oem[i].toUnicode[b], t.ansi, intoAnsi);
    }
  }
}

// Built once on first use; an object of static storage, so that a driver
// library carrying this code frees the tables when it is unloaded.
struct TablesHolder {
  TablesHolder() { BuildTables(tables); }
  Tables tables;
};

Tables& GetTables() {
  static TablesHolder holder;
  return holder.tables;
}

std::atomic<int> g_currentOem{kDefaultOem};

size_t OemIndex(int oemCodePage) {
  for (size_t i = 0; i < kOemPages.size(); ++i)
    if (kOemPages[i] == oemCodePage) return i;
  const int current = g_currentOem.load(std::memory_order_relaxed);
  for (size_t i = 0; i < kOemPages.size(); ++i)
    if (kOemPages[i] == current) return i;
  return 1;  // 850
}

std::string Map(std::string_view text, const std::array<uint8_t, 256>& table) {
  std::string out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(table[static_cast<uint8_t>(text[i])]);
  return out;
}

void MapInPlace(char* text, size_t length, const std::array<uint8_t, 256>& table) {
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>(table[static_cast<uint8_t>(text[i])]);
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[pos]; advances pos. A malformed
// sequence (bad lead or continuation byte, overlong form, surrogate, beyond
// U+10FFFF, cut short) consumes one byte and gives no character.
bool DecodeUtf8(std::string_view text, size_t& pos, char32_t& cp) {
  const uint8_t lead = static_cast<uint8_t>(text[pos]);
  size_t extra = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    cp = lead;
    ++pos;
    return true;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    ++pos;
    return false;
  }
  if (pos + extra >= text.size()) {
    ++pos;
    return false;
  }
  for (size_t k = 1; k <= extra; ++k) {
    const uint8_t c = static_cast<uint8_t>(text[pos + k]);
    if ((c & 0xC0) != 0x80) {
      ++pos;
      return false;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return false;
  }
  pos += extra + 1;
  return true;
}

std::string FromUtf8(std::string_view utf8, const Page& page) {
  Tables& t = GetTables();
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = 0;
    if (!DecodeUtf8(utf8, pos, cp)) {
      out += '?';
      continue;
    }
    const auto it = page.fromUnicode.find(cp);
    if (it != page.fromUnicode.end()) {
      out += static_cast<char>(it->second);
      continue;
    }
    const uint64_t key = static_cast<uint64_t>(page.number) << 32 | cp;
    {
      std::lock_guard<std::mutex> lock(t.fitMutex);
      const auto hit = t.fitCache.find(key);
      if (hit != t.fitCache.end()) {
        out += static_cast<char>(hit->second);
        continue;
      }
    }
    const uint8_t fit = TransliteratedByte(cp, page.number);
    {
      std::lock_guard<std::mutex> lock(t.fitMutex);
      // Unbounded input must not grow the cache without end.
      if (t.fitCache.size() < 4096) t.fitCache.emplace(key, fit);
    }
    out += static_cast<char>(fit);
  }
  return out;
}

std::string ToUtf8(std::string_view text, const Page& page) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) AppendUtf8(out, page.toUnicode[static_cast<uint8_t>(c)]);
  return out;
}

}  // namespace

bool IsOemCodePage(int codePage) {
  for (int p : kOemPages)
    if (p == codePage) return true;
  return false;
}

int GetCurrentOem() { return g_currentOem.load(std::memory_order_relaxed); }

bool SetCurrentOem(int oemCodePage) {
  if (!IsOemCodePage(oemCodePage)) return false;
  g_currentOem.store(oemCodePage, std::memory_order_relaxed);
  return true;
}

std::string AnsiToOem(std::string_view ansi, int oemCodePage) {
  return Map(ansi, GetTables().ansiToOem[OemIndex(oemCodePage)]);
}

std::string OemToAnsi(std::string_view oem, int oemCodePage) {
  return Map(oem, GetTables().oemToAnsi[OemIndex(oemCodePage)]);
}

char AnsiToOemChar(char ansi, int oemCodePage) {
  return static_cast<char>(GetTables().ansiToOem[OemIndex(oemCodePage)][static_cast<uint8_t>(ansi)]);
}

char OemToAnsiChar(char oem, int oemCodePage) {
  return static_cast<char>(GetTables().oemToAnsi[OemIndex(oemCodePage)][static_cast<uint8_t>(oem)]);
}

std::string AnsiToOem(std::string_view ansi) { return AnsiToOem(ansi, GetCurrentOem()); }
std::string OemToAnsi(std::string_view oem) { return OemToAnsi(oem, GetCurrentOem()); }

void AnsiToOemInPlace(char* text, size_t length, int oemCodePage) {
  MapInPlace(text, length, GetTables().ansiToOem[OemIndex(oemCodePage)]);
}

void OemToAnsiInPlace(char* text, size_t length, int oemCodePage) {
  MapInPlace(text, length, GetTables().oemToAnsi[OemIndex(oemCodePage)]);
}

std::string AnsiToUtf8(std::string_view ansi) { return ToUtf8(ansi, GetTables().ansi); }
std::string Utf8ToAnsi(std::string_view utf8) { return FromUtf8(utf8, GetTables().ansi); }

std::string OemToUtf8(std::string_view oem, int oemCodePage) {
  return ToUtf8(oem, GetTables().oem[OemIndex(oemCodePage)]);
}

std::string Utf8ToOem(std::string_view utf8, int oemCodePage) {
  return FromUtf8(utf8, GetTables().oem[OemIndex(oemCodePage)]);
}

}  // namespace CodePage
