// The exported functions of the name-file library over the index reader.

#include "modules/namefiles/NmVinta.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "modules/namefiles/NameFileReader.h"

#define NM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namefile::Reader;

constexpr int kHandles = 20;
constexpr int kIOIndex = 1;
constexpr int kNameIndex = 2;
constexpr int kCommentIndex = 3;
// The record word of the index-1 entries that carry an address's name.
constexpr int32_t kNameWord = 0x40000000;
constexpr size_t kNameKeyLength = 15;
constexpr size_t kNumberDigits = 5;
constexpr size_t kNumberMaxLength = 6;
// Record sizes as the files store them.
constexpr size_t kNameRecord = 16;
constexpr size_t kIORecord = 7;
constexpr size_t kCommentRecord = 42;
constexpr std::string_view kEndMarker = "ZZZZZZ";

// Index 1 lists the devices in this order: each device letter has the order
// letter that leads its I/O keys.
struct DeviceOrder {
  char device;
  char order;
};
constexpr DeviceOrder kDeviceOrder[] = {
    {'X', 'A'}, {'Y', 'B'}, {'M', 'C'}, {'L', 'D'}, {'B', 'E'}, {'T', 'F'}, {'C', 'G'},
    {'F', 'H'}, {'S', 'I'}, {'D', 'J'}, {'W', 'K'}, {'R', 'L'}, {'P', 'M'}, {'I', 'N'},
    {'K', 'O'}, {'H', 'P'}, {'A', 'Q'}, {'Z', 'R'}, {'V', 'S'}, {'N', 'T'},
};

char OrderLetter(char device) {
  for (const DeviceOrder& d : kDeviceOrder)
    if (d.device == device) return d.order;
  return 0;
}

char DeviceLetter(char order) {
  for (const DeviceOrder& d : kDeviceOrder)
    if (d.order == order) return d.device;
  return order;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::unique_ptr<Reader> g_handles[kHandles];

Reader* Get(int handle) {
  if (handle < 0 || handle >= kHandles) return nullptr;
  return g_handles[handle].get();
}

// Copies text up to its first zero byte into a buffer of `size` bytes, cut
// to fit, always terminated.
void Put(char* out, size_t size, std::string_view text) {
  if (!out) return;
  text = text.substr(0, text.find('\0'));
  size_t n = text.size() < size - 1 ? text.size() : size - 1;
  // An empty view may have no data at all: nothing is copied from it.
  if (n) std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

// Addresses as the user writes them: no blanks around, the device letter and
// the number without its leading zeros ("C00123" gives "C123", "X00000"
// gives "X0"); a '-' after the device letter stays.
std::string CleanAddress(std::string_view text) {
  text = UpToZero(text);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.empty()) return {};
  size_t keep = text.size() > 1 && text[1] == '-' ? 2 : 1;
  std::string_view rest = text.substr(keep);
  while (rest.size() > 1 && rest.front() == '0') rest.remove_prefix(1);
  return std::string(text.substr(0, keep)).append(rest);
}

// The address of an I/O key: its order letter back to the device letter.
std::string AddressOfKey(std::string key) {
  if (!key.empty()) key[0] = DeviceLetter(key[0]);
  return CleanAddress(key);
}

// The device letter and the number part in upper case, the number
// right-aligned in five places with leading zeros (a six-character number
// stays whole, a longer one keeps its first six). With `translate` the
// device letter becomes its order letter; false for a device outside the
// table or an empty address.
bool MakeAddressKey(const char* address, bool translate, std::string& key) {
  if (!address || !*address) return false;
  std::string_view text(address);
  char letter = Upper(text[0]);
  std::string number(text.substr(1, kNumberMaxLength));
  for (char& c : number) c = Upper(c);
  if (number.size() < kNumberDigits) number.insert(0, kNumberDigits - number.size(), '0');
  if (translate && !(letter = OrderLetter(letter))) return false;
  key.assign(1, letter).append(number);
  return true;
}

// The name cut to 15 characters, padded with blanks to 15, in upper case.
std::string NameKey(const char* name) {
  std::string key(name ? std::string_view(name).substr(0, kNameKeyLength) : std::string_view());
  key.resize(kNameKeyLength, ' ');
  for (char& c : key) c = Upper(c);
  return key;
}

bool IsEndMarker(std::string_view record) {
  record = UpToZero(record);
  while (!record.empty() && record.back() == ' ') record.remove_suffix(1);
  return record == kEndMarker;
}

enum class Step { GE, First, Next, Prev, Last, Curr };

int Move(Reader& r, int index, Step step, std::string& record, size_t size) {
  switch (step) {
    case Step::GE:
    case Step::First: return r.First(index, record, size);
    case Step::Next: return r.Next(index, record, size);
    case Step::Prev: return r.Prev(index, record, size);
    case Step::Last: return r.Last(index, record, size);
    case Step::Curr: return r.Current(index, record, size);
  }
  return namefile::kNotFound;
}

void ClearOutputs(char* io, char* name) {
  Put(io, NM_VINTA_IO_SIZE, {});
  Put(name, NM_VINTA_NAME_SIZE, {});
}

// A search or step in I/O order that lands on a name entry.
int WalkIO(int handle, Step step, const char* key, char* io, char* name) {
  ClearOutputs(io, name);
  Reader* r = Get(handle);
  if (!r) return 0;
  std::string record;
  int st;
  if (step == Step::GE && key && *key) {
    std::string search;
    if (!MakeAddressKey(key, true, search)) return 0;
    st = r->Find(kIOIndex, search, kNameWord, record, kNameRecord);
  } else {
    st = Move(*r, kIOIndex, step, record, kNameRecord);
  }
  // Entries of index 1 that carry no name are passed over. The end marker
  // ends a forward walk; a backward walk (Last) steps back over it to the
  // last signal.
  const bool forward = step == Step::GE || step == Step::First || step == Step::Next;
  auto passOver = [&] { return r->CurrentWord() != kNameWord || (!forward && IsEndMarker(record)); };
  while (st >= 0 && step != Step::Curr && passOver())
    st = forward ? r->Next(kIOIndex, record, kNameRecord) : r->Prev(kIOIndex, record, kNameRecord);
  if (st < 0 || IsEndMarker(record)) return 0;
  Put(io, NM_VINTA_IO_SIZE, AddressOfKey(r->CurrentKey()));
  Put(name, NM_VINTA_NAME_SIZE, record);
  return 1;
}

// A search or step in name order.
int WalkNames(int handle, Step step, const char* key, char* io, char* name) {
  ClearOutputs(io, name);
  Reader* r = Get(handle);
  if (!r) return 0;
  std::string record;
  int st = step == Step::GE ? r->Find(kNameIndex, NameKey(key), 0, record, kIORecord)
                            : Move(*r, kNameIndex, step, record, kIORecord);
  if (st < 0) return 0;
  Put(name, NM_VINTA_NAME_SIZE, r->CurrentKey());
  Put(io, NM_VINTA_IO_SIZE, CleanAddress(record));
  return 1;
}

// An exact look-up of a key in one index; `answer` makes the result from the
// record found.
template <class Answer>
int Exact(int handle, int index, const std::string& key, int32_t word, size_t recordSize, Answer answer) {
  Reader* r = Get(handle);
  if (!r) return 0;
  std::string record;
  if (r->Find(index, key, word, record, recordSize) != namefile::kExact) return 0;
  return answer(record);
}

}  // namespace

NM_EXPORT int nmVintaOpen(const char* path) {
  if (!path) return -1;
  for (int h = 0; h < kHandles; ++h) {
    if (g_handles[h]) continue;
    std::unique_ptr<Reader> r(new (std::nothrow) Reader);
    if (!r || r->Open(path) != namefile::kExact) return -1;
    g_handles[h] = std::move(r);
    return h;
  }
  return -1;
}

NM_EXPORT int nmVintaClose(int handle) {
  Reader* r = Get(handle);
  if (!r) return 0;
  int st = r->Close();
  g_handles[handle].reset();
  return st == namefile::kExact;
}

NM_EXPORT int nmVintaNameToIO(int handle, const char* name, char* io) {
  Put(io, NM_VINTA_IO_SIZE, {});
  return Exact(handle, kNameIndex, NameKey(name), 0, kIORecord, [&](const std::string& record) {
    Put(io, NM_VINTA_IO_SIZE, CleanAddress(record));
    return 1;
  });
}

NM_EXPORT int nmVintaIOToName(int handle, const char* io, char* name) {
  Put(name, NM_VINTA_NAME_SIZE, {});
  std::string key;
  if (!MakeAddressKey(io, true, key)) return 0;
  return Exact(handle, kIOIndex, key, kNameWord, kNameRecord, [&](const std::string& record) {
    if (IsEndMarker(record)) return 0;
    Put(name, NM_VINTA_NAME_SIZE, record);
    return 1;
  });
}

NM_EXPORT int nmVintaIOToComment(int handle, const char* io, char* comment) {
  Put(comment, NM_VINTA_COMMENT_SIZE, {});
  std::string key;
  if (!MakeAddressKey(io, false, key)) return 0;
  return Exact(handle, kCommentIndex, key, 0, kCommentRecord, [&](const std::string& record) {
    Put(comment, NM_VINTA_COMMENT_SIZE, record);
    return 1;
  });
}

NM_EXPORT int nmVintaIOFindGE(int h, const char* key, char* io, char* name) { return WalkIO(h, Step::GE, key, io, name); }
NM_EXPORT int nmVintaIOFindFirst(int h, char* io, char* name) { return WalkIO(h, Step::First, nullptr, io, name); }
NM_EXPORT int nmVintaIOFindNext(int h, char* io, char* name) { return WalkIO(h, Step::Next, nullptr, io, name); }
NM_EXPORT int nmVintaIOFindPrev(int h, char* io, char* name) { return WalkIO(h, Step::Prev, nullptr, io, name); }
NM_EXPORT int nmVintaIOFindLast(int h, char* io, char* name) { return WalkIO(h, Step::Last, nullptr, io, name); }
NM_EXPORT int nmVintaIOFindCurr(int h, char* io, char* name) { return WalkIO(h, Step::Curr, nullptr, io, name); }

NM_EXPORT int nmVintaNameFindGE(int h, const char* key, char* io, char* name) {
  return WalkNames(h, Step::GE, key, io, name);
}
NM_EXPORT int nmVintaNameFindFirst(int h, char* io, char* name) { return WalkNames(h, Step::First, nullptr, io, name); }
NM_EXPORT int nmVintaNameFindNext(int h, char* io, char* name) { return WalkNames(h, Step::Next, nullptr, io, name); }
NM_EXPORT int nmVintaNameFindPrev(int h, char* io, char* name) { return WalkNames(h, Step::Prev, nullptr, io, name); }
NM_EXPORT int nmVintaNameFindLast(int h, char* io, char* name) { return WalkNames(h, Step::Last, nullptr, io, name); }
NM_EXPORT int nmVintaNameFindCurr(int h, char* io, char* name) { return WalkNames(h, Step::Curr, nullptr, io, name); }
