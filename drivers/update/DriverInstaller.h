#pragma once
// What the driver update trusts and where it writes.
//
// Source and key: the profile's section "Driver update" names the server
// ("Server": a host, host:port or an https:// address) and the public key
// that signs what it offers ("SigningKey", base64; there is no default).
// Every list and cabinet has a detached signature beside it (its location
// + ".sig"); nothing that does not verify is read or installed.
//
// Folders: downloads and copies go to a private folder (mode 0700) of the
// system's temporary folder. A cabinet is extracted into a staging folder
// in the user's data folder, beside the target folders and outside every
// folder that is scanned for drivers; its files count by their base names
// only, are routed by extension (".so", ".hlp", ".cnt" to the user's driver
// folder, ".pdf" to "manual", sample projects to "demo"; ".dll" and
// everything else skipped) and are renamed into place only after the whole
// cabinet extracted, so a failure leaves the old driver as it was.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/DetachedSignature.h"

class CCabinetLibrary;

namespace DriverUpdate {

inline constexpr const char* kSection = "Driver update";
inline constexpr const char* kServerKey = "Server";
inline constexpr const char* kSigningKey = "SigningKey";
inline constexpr const char* kSignatureSuffix = ".sig";

// Bounds of what is read from outside.
inline constexpr uint64_t kMaxListBytes = 1u << 20;
inline constexpr uint64_t kMaxSignatureFileBytes = 4096;
inline constexpr uint64_t kMaxCabinetBytes = 64u << 20;
inline constexpr uint64_t kMaxEntryBytes = 64u << 20;
inline constexpr uint64_t kMaxExtractedBytes = 256u << 20;
inline constexpr size_t kMaxEntries = 256;
inline constexpr size_t kMaxListRows = 10000;

// The list's address on the configured server; empty with the reason set
// when no server is configured.
std::string ListUrl(std::string& reason);

// The configured key; nothing with the reason set (naming the setting and
// the file it protects) when it is missing or not a key.
std::optional<DetachedSignature::PublicKey> ConfiguredKey(const std::string& file, std::string& reason);

// Checks the signature bytes of a file's bytes against the configured key;
// false with a reason that names the file and the setting.
bool VerifySigned(const std::string& file, const std::string& bytes, const std::string& signature,
                  std::string& reason);

// Reads a whole file of at most maxBytes; false with a reason otherwise.
bool ReadBoundedFile(const std::string& path, uint64_t maxBytes, std::string& bytes, std::string& reason);
// Writes bytes to a new file (mode 0600); false on failure.
bool WritePrivateFile(const std::string& path, const std::string& bytes);

// A private folder (mode 0700), removed with everything in it at the end.
class PrivateFolder {
 public:
  // In the system's temporary folder ($TMPDIR, else /tmp), or in parent.
  explicit PrivateFolder(const std::string& parent = {});
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  bool Ok() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }
  // A new name in the folder (numbered, never reused).
  std::string NewFile(const std::string& stem);

 private:
  std::string path_;
  int next_ = 0;
};

// Where the files of a cabinet go.
struct TargetFolders {
  std::string drivers;  // the user's driver folder
  std::string manual;
  std::string demo;
  std::string staging;  // parent of the staging folder
  // The user's folders: UserDriverFolder, and "manual", "demo" in the data
  // folder, which is also the staging folder's parent.
  static TargetFolders ForUser();
};

enum class EntryRoute { Skip, Driver, Manual, Demo };
struct RoutedEntry {
  EntryRoute route = EntryRoute::Skip;
  std::string baseName;  // the name without any folder
};
// The route of a file named in a cabinet, by its base name's extension.
RoutedEntry RouteCabinetEntry(const std::string& nameInCabinet);

// Extracts a verified cabinet into a staging folder and renames its files
// into place; the files installed, in cabinet order. On failure nothing of
// the cabinet is installed (reason set), unless renaming into place itself
// failed part way. detail is told "Extracting " + target before each file.
struct InstallResult {
  bool ok = false;
  std::string reason;
  std::vector<std::string> installed;
};
InstallResult InstallCabinet(const std::string& cabinetPath, const CCabinetLibrary& cabinets,
                             const TargetFolders& folders, void (*detail)(const std::string&));

}  // namespace DriverUpdate
