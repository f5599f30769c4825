#pragma once
// Binary archive of project files: little-endian integers, length-prefixed
// strings, counts and object pointers with class and object numbers, in the
// byte layout that existing project files use.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/CachedCast.h"
#include "platform/FileException.h"

class Archive;
class ArchiveObject;

// The run-time class record of a serialisable class: its name (as stored in
// files), its schema (always 0) and the factory that makes an empty object.
struct ClassInfo {
  const char* name;
  uint16_t schema;
  ArchiveObject* (*create)();
};

// Base of every class that the archive can write and re-create by class name.
class ArchiveObject {
 public:
  ArchiveObject() = default;
  ArchiveObject(const ArchiveObject&) {}
  ArchiveObject& operator=(const ArchiveObject&) { return *this; }
  virtual ~ArchiveObject();
  virtual const ClassInfo* GetClassInfo() const = 0;
  virtual void Serialize(Archive& ar) = 0;

 private:
  friend class Archive;
  // The storing archive that last wrote this object and the number it got
  // there, so that a store needs no look-up table of its own.
  mutable uint32_t storeSerial_ = 0;
  mutable uint32_t storeNumber_ = 0;
  // The loading archive that made this object, while it is open, and the
  // object's number there: an object its reading deletes again (a reader
  // that drops what it cannot keep) takes its number with it.
  Archive* loadedBy_ = nullptr;
  uint32_t loadNumber_ = 0;
};

// Declares the run-time class record of a serialisable class.
#define JV_DECLARE_SERIAL(cls)                                  \
 public:                                                        \
  static const ClassInfo classInfo;                             \
  static ArchiveObject* CreateObject();                         \
  const ClassInfo* GetClassInfo() const override { return &classInfo; }

#define JV_IMPLEMENT_SERIAL(cls)                                \
  ArchiveObject* cls::CreateObject() { return new cls; }        \
  const ClassInfo cls::classInfo = {#cls, 0, &cls::CreateObject};

// Class names known to the reader. Each library registers its classes once at
// start-up (and each test in its fixture); registering twice is harmless.
namespace ClassRegistry {
void Register(const ClassInfo* info);
const ClassInfo* Find(std::string_view name);
}  // namespace ClassRegistry

class Archive {
 public:
  enum class Mode { Store, Load };

  // An archive that collects what is written in memory.
  Archive();
  // An archive that reads the given bytes; fileName is used in error messages.
  Archive(std::vector<uint8_t> data, std::string fileName = {});
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  ~Archive();

  // Reads a whole file for loading (file errors raise FileException).
  static std::vector<uint8_t> ReadFile(const std::string& path);
  // Writes the collected bytes to a temporary file beside the target and
  // renames it over the target, so a failed save leaves the old file intact.
  void SaveToFile(const std::string& path) const;

  bool IsStoring() const { return mode_ == Mode::Store; }
  bool IsLoading() const { return mode_ == Mode::Load; }
  const std::string& GetFileName() const { return fileName_; }
  void SetFileName(std::string name) { fileName_ = std::move(name); }

  // Storing: bytes written so far. Loading: the read position.
  size_t GetPosition() const { return IsStoring() ? data_.size() : pos_; }
  size_t GetLength() const { return data_.size(); }
  const std::vector<uint8_t>& GetData() const { return data_; }

  // Primitive values.
  // The primitives are inline: an object of a few fields makes a dozen of
  // these calls, and their bodies are a few instructions each.
  void WriteU8(uint8_t v) { data_.push_back(v); }
  void WriteU16(uint16_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    data_.insert(data_.end(), b, b + 2);
  }
  void WriteU32(uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    data_.insert(data_.end(), b, b + 4);
  }
  void WriteI16(int16_t v) { WriteU16(static_cast<uint16_t>(v)); }
  void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
  void WriteDouble(double v);
  void WriteBytes(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    data_.insert(data_.end(), b, b + n);
  }
  uint8_t ReadU8() {
    Need(1);
    return data_[pos_++];
  }
  uint16_t ReadU16() {
    Need(2);
    const uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  uint32_t ReadU32() {
    Need(4);
    const uint32_t v = static_cast<uint32_t>(data_[pos_]) | (static_cast<uint32_t>(data_[pos_ + 1]) << 8) |
                       (static_cast<uint32_t>(data_[pos_ + 2]) << 16) | (static_cast<uint32_t>(data_[pos_ + 3]) << 24);
    pos_ += 4;
    return v;
  }
  int16_t ReadI16() { return static_cast<int16_t>(ReadU16()); }
  int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
  double ReadDouble();
  void ReadBytes(void* p, size_t n);

  // Strings: bytes as they are (Windows-1252), with the length prefix.
  void WriteString(std::string_view s);
  std::string ReadString();

  // Element counts of lists.
  void WriteCount(uint32_t n);
  uint32_t ReadCount();

  // Object pointers. Writing an object the first time writes its class (by
  // name the first time, by number later) and then its own data; later
  // writes of the same object refer back to it.
  void WriteObject(const ArchiveObject* obj);
  // Reads an object pointer. A back-reference answers the object read
  // earlier (not owned by the caller); a new object is created and belongs
  // to the caller; *created tells which. A reference to an object read
  // earlier and deleted since is a file error, as one to a number never
  // read is.
  ArchiveObject* ReadObject(bool* created = nullptr);
  // Takes an object read from this archive that its reader does not keep
  // (a damaged file's stray child): it lives on until the archive is gone,
  // so that a later reference to it, or to an object inside it, still finds
  // the object and fails as a reference to an object stored twice does.
  void KeepUntilClosed(std::unique_ptr<ArchiveObject> object);
  // Reads an object pointer that must be of class T (or null).
  template <class T>
  T* ReadObjectAs(bool* created = nullptr) {
    bool isNew = false;
    ArchiveObject* obj = ReadObject(&isNew);
    if (created) *created = isNew;
    if (!obj) return nullptr;
    // A file holds thousands of objects of a few classes.
    T* typed = CachedCast<T>(obj);
    if (!typed) {
      if (isNew) delete obj;
      Fail(ArchiveException::Cause::BadClass, "object of an unexpected class");
    }
    return typed;
  }

  // A reader's count of the steps it takes on this archive (the objects it
  // has read): 0 at the first call, one more at each after. A long reading
  // reports its progress at some of them.
  uint32_t CountStep() { return steps_++; }

  // Raises an archive error about this archive's file.
  [[noreturn]] void Fail(ArchiveException::Cause cause, const std::string& detail) const;

  // Depth of nested object records accepted when reading; deeper files are
  // refused instead of exhausting the stack.
  static constexpr int kMaxObjectDepth = 200;

 private:
  void Need(size_t n) const {
    if (n > data_.size() - pos_) FailEndOfFile();
  }
  [[noreturn]] void FailEndOfFile() const;
  uint32_t NextNumber() { return ++counter_; }
  friend class ArchiveObject;
  void ForgetLoaded(const ArchiveObject& object);
  const ClassInfo* ReadClass(uint16_t tag);

  Mode mode_;
  std::vector<uint8_t> data_;
  size_t pos_ = 0;
  std::string fileName_;
  uint32_t counter_ = 0;
  uint32_t steps_ = 0;
  int depth_ = 0;
  // Storing: the number of each class written. Objects carry the number this
  // archive gave them, unless another storing archive was already open when
  // this one was made: then the numbers go into this archive's own table and
  // the marks are left to the other one.
  uint32_t serial_ = 0;
  bool useObjectMarks_ = false;
  std::unordered_map<const void*, uint32_t> storeMap_;
  // Loading: what each number stands for.
  struct LoadEntry {
    const ClassInfo* cls = nullptr;
    ArchiveObject* obj = nullptr;
  };
  std::vector<LoadEntry> loadMap_;
  std::vector<std::unique_ptr<ArchiveObject>> kept_;
};
