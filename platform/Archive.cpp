/*
 * Stores a graph of objects as a byte sequence in memory and rebuilds it, with whole-file reading
 * and writing beside it. Classes and objects share one running numbering: the first use of a class
 * writes its name and schema, the first use of an object its data, and later uses only the number.
 * The loader fills loadMap_ in the same order, so both sides must count alike. Objects and a
 * loading archive point at each other, and whichever is destroyed first clears the other's
 * pointer.
 */
#include "platform/Archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr uint16_t kNullTag = 0;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
// Numbers below this fit the 16-bit tag, where the top bit marks a class. From here on this tag is
// written first and a 32-bit number follows, with kBigClassTag as the class mark.
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000u;

// Created on first use, so a class registered during static initialisation finds the map ready.
// The transparent comparison lets Find search by string_view without building a string.
std::map<std::string, const ClassInfo*, std::less<>>& Registry() {
  static std::map<std::string, const ClassInfo*, std::less<>> registry;
  return registry;
}

// Every storing archive gets its own serial; objects remember the serial of
// the archive that wrote them and their number there.
uint32_t g_nextSerial = 0;
int g_storingArchives = 0;

}  // namespace

// Keeps the pointer, not a copy, so the ClassInfo must outlive its use here. A second class of the
// same name replaces the first.
void ClassRegistry::Register(const ClassInfo* info) { Registry()[info->name] = info; }

const ClassInfo* ClassRegistry::Find(std::string_view name) {
  auto& r = Registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second;
}

Archive::Archive() : mode_(Mode::Store) {
  data_.reserve(4096);
  serial_ = ++g_nextSerial;
  // Serial 0 is skipped when the counter wraps around.
  if (serial_ == 0) serial_ = ++g_nextSerial;
  // An object has room for the mark of one archive only. A storing archive opened while another is
  // alive therefore keeps its numbers in storeMap_ and leaves the marks of the first intact.
  useObjectMarks_ = g_storingArchives == 0;
  ++g_storingArchives;
}

Archive::Archive(std::vector<uint8_t> data, std::string fileName)
    : mode_(Mode::Load), data_(std::move(data)), fileName_(std::move(fileName)) {
  // A rough guess of one entry per 32 bytes, which only saves reallocations.
  loadMap_.reserve(data_.size() / 32 + 1);
  loadMap_.emplace_back();  // number 0 is the null pointer
}

Archive::~Archive() {
  if (mode_ == Mode::Store) --g_storingArchives;
  // The objects read live on without this archive.
  for (LoadEntry& entry : loadMap_)
    if (entry.obj && entry.obj->loadedBy_ == this) entry.obj->loadedBy_ = nullptr;
}

ArchiveObject::~ArchiveObject() {
  if (loadedBy_) loadedBy_->ForgetLoaded(*this);
}

// Clears the entry only if it still points to this object. A later reference to that number then
// fails as a bad index instead of giving a dangling pointer.
void Archive::ForgetLoaded(const ArchiveObject& object) {
  if (object.loadNumber_ < loadMap_.size() && loadMap_[object.loadNumber_].obj == &object)
    loadMap_[object.loadNumber_].obj = nullptr;
}

void Archive::KeepUntilClosed(std::unique_ptr<ArchiveObject> object) {
  if (object) kept_.push_back(std::move(object));
}

std::vector<uint8_t> Archive::ReadFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowFileErrno(errno, path, "cannot open");
  std::vector<uint8_t> out;
  struct stat st {};
  // The size only serves as a hint for the reservation; the loop reads until the end of the file,
  // whatever fstat said.
  if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, because close may change errno.
      int err = errno;
      ::close(fd);
      ThrowFileErrno(err, path, "cannot read");
    }
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  ::close(fd);
  return out;
}

// Writes a temporary file beside the target and renames it over the target at the end, so a
// failure before that leaves the old file as it was. Being in the same directory keeps both on one
// file system, which rename needs.
void Archive::SaveToFile(const std::string& path) const {
  std::string tmp = path + ".tmp-XXXXXX";
  std::vector<char> name(tmp.begin(), tmp.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) ThrowFileErrno(errno, path, "cannot create");
  const uint8_t* p = data_.data();
  size_t left = data_.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ::unlink(name.data());
      ThrowFileErrno(err, path, "cannot write");
    }
    // write may take fewer bytes than asked, so the loop goes on with the rest.
    p += n;
    left -= static_cast<size_t>(n);
  }
  // Keep the permissions an existing file had; a new file gets the usual ones.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    ::fchmod(fd, st.st_mode & 07777);
  } else {
    // The mask can only be read by setting it, hence the set and restore. mkstemp creates the file
    // for its owner alone; with a mask of 022 the file ends up as 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  // The data has to reach the disk before the rename, or a crash could leave the new name on
  // incomplete contents.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int err = errno;
    ::unlink(name.data());
    ThrowFileErrno(err, path, "cannot write");
  }
  if (::rename(name.data(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(name.data());
    ThrowFileErrno(err, path, "cannot replace");
  }
}

void Archive::Fail(ArchiveException::Cause cause, const std::string& detail) const {
  throw ArchiveException(cause, fileName_, detail);
}

void Archive::FailEndOfFile() const { Fail(ArchiveException::Cause::EndOfFile, "unexpected end of file"); }

// The low half goes first: 1.0 is written as 0 and then 0x3FF00000. ReadDouble joins them in the
// same order.
void Archive::WriteDouble(double v) {
  uint64_t bits;
  static_assert(sizeof bits == sizeof v);
  std::memcpy(&bits, &v, sizeof bits);
  WriteU32(static_cast<uint32_t>(bits));
  WriteU32(static_cast<uint32_t>(bits >> 32));
}

double Archive::ReadDouble() {
  uint64_t lo = ReadU32();
  uint64_t hi = ReadU32();
  uint64_t bits = lo | (hi << 32);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

void Archive::ReadBytes(void* p, size_t n) {
  Need(n);
  std::memcpy(p, data_.data() + pos_, n);
  pos_ += n;
}

// The length takes one byte up to 254, then 0xFF and 16 bits, then 0xFF, 0xFFFF and 32 bits: 300
// is written as 0xFF and 0x012C. A length of 0xFFFE must use the longest form, since ReadString
// takes that value for a wide-character string.
void Archive::WriteString(std::string_view s) {
  size_t n = s.size();
  if (n < 0xFF) {
    WriteU8(static_cast<uint8_t>(n));
  } else if (n < 0xFFFE) {
    WriteU8(0xFF);
    WriteU16(static_cast<uint16_t>(n));
  } else {
    WriteU8(0xFF);
    WriteU16(0xFFFF);
    WriteU32(static_cast<uint32_t>(n));
  }
  WriteBytes(s.data(), n);
}

std::string Archive::ReadString() {
  size_t n = ReadU8();
  if (n == 0xFF) {
    n = ReadU16();
    if (n == 0xFFFE) Fail(ArchiveException::Cause::Generic, "wide-character string");
    if (n == 0xFFFF) n = ReadU32();
  }
  Need(n);
  std::string s(reinterpret_cast<const char*>(data_.data() + pos_), n);
  pos_ += n;
  return s;
}

// 0xFFFF announces the long form, so 65535 itself already needs it.
void Archive::WriteCount(uint32_t n) {
  if (n < 0xFFFF) {
    WriteU16(static_cast<uint16_t>(n));
  } else {
    WriteU16(0xFFFF);
    WriteU32(n);
  }
}

uint32_t Archive::ReadCount() {
  uint16_t n = ReadU16();
  if (n != 0xFFFF) return n;
  uint32_t big = ReadU32();
  // Every element takes at least two bytes, so a count beyond that cannot be
  // real; refusing it here keeps callers from reserving absurd amounts.
  if (big > (data_.size() - pos_) / 2) Fail(ArchiveException::Cause::EndOfFile, "element count past the end of the file");
  return big;
}

// Writes a null tag, a back-reference, or a class tag followed by the object's data. An object met
// for the first time takes its number before Serialize runs, so a cycle ends in a back-reference
// instead of endless recursion.
void Archive::WriteObject(const ArchiveObject* obj) {
  if (!obj) {
    WriteU16(kNullTag);
    return;
  }
  uint32_t known = 0;
  if (useObjectMarks_) {
    if (obj->storeSerial_ == serial_) known = obj->storeNumber_;
  } else {
    auto it = storeMap_.find(obj);
    if (it != storeMap_.end()) known = it->second;
  }
  if (known != 0) {
    uint32_t n = known;
    if (n < kBigObjectTag) {
      WriteU16(static_cast<uint16_t>(n));
    } else {
      WriteU16(kBigObjectTag);
      WriteU32(n);
    }
    return;
  }
  const ClassInfo* cls = obj->GetClassInfo();
  auto cit = storeMap_.find(cls);
  if (cit == storeMap_.end()) {
    WriteU16(kNewClassTag);
    WriteU16(cls->schema);
    size_t len = std::strlen(cls->name);
    WriteU16(static_cast<uint16_t>(len));
    WriteBytes(cls->name, len);
    // The class takes its number before the object does. For the first object in a file the class
    // is 1 and the object 2; a second object of that class gets the tag 0x8001 and number 3.
    storeMap_[cls] = NextNumber();
  } else {
    uint32_t n = cit->second;
    if (n < kBigObjectTag) {
      WriteU16(static_cast<uint16_t>(kClassTag | n));
    } else {
      WriteU16(kBigObjectTag);
      WriteU32(kBigClassTag | n);
    }
  }
  uint32_t number = NextNumber();
  if (useObjectMarks_) {
    obj->storeSerial_ = serial_;
    obj->storeNumber_ = number;
  } else {
    storeMap_[obj] = number;
  }
  // Serialize works in both directions and is therefore not const.
  const_cast<ArchiveObject*>(obj)->Serialize(*this);
}

const ClassInfo* Archive::ReadClass(uint16_t tag) {
  if (tag == kNewClassTag) {
    uint16_t schema = ReadU16();
    uint16_t len = ReadU16();
    Need(len);
    std::string name(reinterpret_cast<const char*>(data_.data() + pos_), len);
    pos_ += len;
    const ClassInfo* cls = ClassRegistry::Find(name);
    if (!cls) Fail(ArchiveException::Cause::BadClass, "unknown class \"" + name + "\"");
    if (schema != cls->schema) Fail(ArchiveException::Cause::BadSchema, "schema " + std::to_string(schema) + " of class " + name);
    // An entry with a class and no object marks a class number; ReadObject tells the two kinds
    // apart by this.
    loadMap_.push_back({cls, nullptr});
    ++counter_;
    return cls;
  }
  return nullptr;
}

// Gives null, an object already read, or a new one. created is true only for a new object, which
// the caller then owns; a back-reference hands out the same pointer again and must not be deleted
// a second time.
ArchiveObject* Archive::ReadObject(bool* created) {
  if (created) *created = false;
  uint16_t tag = ReadU16();
  if (tag == kNullTag) return nullptr;

  uint32_t number = 0;
  bool isClassRef = false;
  if (tag == kBigObjectTag) {
    uint32_t big = ReadU32();
    if (big & kBigClassTag) {
      isClassRef = true;
      number = big & ~kBigClassTag;
    } else {
      number = big;
    }
  } else if (tag == kNewClassTag) {
    // handled below
  } else if (tag & kClassTag) {
    isClassRef = true;
    number = tag & ~kClassTag;
  } else {
    number = tag;
  }

  if (tag != kNewClassTag && !isClassRef) {
    // A back-reference to an object read earlier.
    if (number == 0 || number >= loadMap_.size() || !loadMap_[number].obj)
      Fail(ArchiveException::Cause::BadIndex, "reference to object " + std::to_string(number));
    return loadMap_[number].obj;
  }

  const ClassInfo* cls = nullptr;
  if (tag == kNewClassTag) {
    cls = ReadClass(tag);
  } else {
    if (number == 0 || number >= loadMap_.size() || !loadMap_[number].cls || loadMap_[number].obj)
      Fail(ArchiveException::Cause::BadIndex, "reference to class " + std::to_string(number));
    cls = loadMap_[number].cls;
  }

  // Serialize may call ReadObject again, so nested data uses up the call stack; the limit turns
  // excessive nesting into an exception.
  if (depth_ >= kMaxObjectDepth) Fail(ArchiveException::Cause::TooDeep, "objects nested too deeply");
  std::unique_ptr<ArchiveObject> obj(cls->create ? cls->create() : nullptr);
  if (!obj) Fail(ArchiveException::Cause::BadClass, std::string("class ") + cls->name + " cannot be created");
  // The object is known by its number before its data is read, so that the
  // data may refer back to it.
  size_t slot = loadMap_.size();
  loadMap_.push_back({nullptr, obj.get()});
  obj->loadedBy_ = this;
  obj->loadNumber_ = static_cast<uint32_t>(slot);
  ++counter_;
  ++depth_;
  try {
    obj->Serialize(*this);
  } catch (...) {
    --depth_;
    // The object is deleted as the exception leaves, so its entry must not keep the pointer.
    loadMap_[slot].obj = nullptr;
    throw;
  }
  --depth_;
  if (created) *created = true;
  return obj.release();
}
