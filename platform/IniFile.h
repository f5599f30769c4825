#pragma once
// A profile file: sections of key=value lines, as the program's own profile,
// the machine-wide driver registration and the colour-scheme files (".clr")
// keep them.
//
// - Section and key names are looked up without regard to ASCII case and
//   written as the first writer spelled them; blanks inside names are kept.
// - Values may hold any bytes. Line ends, backslashes and blanks at either
//   end of a value are written as escapes (\n, \r, \\, \xHH) and read back
//   exactly. Hand-written files may put blanks around '=' and may end lines
//   with CR LF; a backslash that starts no escape stands for itself.
// - Lines starting with ';' or '#' are comments. A line that is neither a
//   section header nor key=value is skipped (and kept as it is on rewrite).
// - The file is read once, on first use; every change is written through at
//   once (or at the end of a Batch) to a temporary file in the same folder
//   that is renamed over the file, so a failed write never destroys it. When
//   another process changed the file since it was read, it is read again
//   before the change is applied.
// - A missing file reads as empty. A file that cannot be read (no access,
//   larger than kMaxFileSize) also reads as empty, but is never written over:
//   writes then fail, so its content is not lost.
//
// Safe to use from several threads.

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Creates a folder and its missing parents with mode 0700; true when it
// exists afterwards.
bool MakePrivateFolders(const std::string& folder);

class IniFile {
 public:
  // Files larger than this are not read.
  static constexpr size_t kMaxFileSize = 16u << 20;

  enum class Access {
    // Created with mode 0666 less the umask; a rewrite keeps the file's mode.
    Shared,
    // Private to the user: the file gets mode 0600, and a missing folder is
    // created with mode 0700 (and its missing parents).
    Private,
  };

  explicit IniFile(std::string path, Access access = Access::Shared);
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  const std::string& GetPath() const { return path_; }

  // The value, or nothing when the section or key is missing.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue = {}) const;
  // A decimal number as atol reads it (leading blanks, sign, digits up to the
  // first other character; clamped to the int range); the default when the
  // key is missing or its value starts with no number.
  int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
  // Bytes stored as hexadecimal digits. False (and out empty) when the key is
  // missing or its value is not an even number of hexadecimal digits.
  bool GetBinary(std::string_view section, std::string_view key, std::vector<uint8_t>& out) const;

  bool HasSection(std::string_view section) const;
  // Names in file order.
  std::vector<std::string> GetSectionNames() const;
  std::vector<std::string> GetKeyNames(std::string_view section) const;
  // Every key of a section with its value, in file order.
  std::vector<std::pair<std::string, std::string>> GetSection(std::string_view section) const;

  // Changes, written through; false when the file could not be written (the
  // change is then not kept in memory either).
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInt(std::string_view section, std::string_view key, int value);
  bool WriteBinary(std::string_view section, std::string_view key, const void* data, size_t size);
  // Deleting what does not exist succeeds and writes nothing.
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);

  // Forgets what was read (and changes that a batch still holds back); the
  // next access reads the file again.
  void Reload();

  // Holds back writing while it lives; the changes made meanwhile are
  // written once at its end (or by Flush). Batches nest.
  class Batch {
   public:
    explicit Batch(IniFile& file);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // Writes what is pending now; false when that failed.
    bool Flush();

   private:
    IniFile& file_;
  };

  struct Document;

 private:
  void EnsureLoaded() const;
  void RefreshIfChangedOnDisk();
  bool Save();
  bool Commit(bool changed);

  std::string path_;
  Access access_;
  mutable std::recursive_mutex mutex_;
  mutable std::unique_ptr<Document> doc_;
  int batchDepth_ = 0;
  bool pending_ = false;
};
