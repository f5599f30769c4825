/*
 * Turns the profile's settings into a list address and a public key, checks detached signatures,
 * and moves a cabinet's files into the user's folders. Failures come back as a false or empty
 * result, in most cases with a reason text for the user. InstallCabinet checks no signature
 * itself, so its caller must have verified the very file it passes. Inside it, each entry is
 * routed by name, extracted under a numbered name in a PrivateFolder, and renamed to its target
 * once the whole cabinet is out. That folder's destructor clears whatever was not renamed, on
 * every return path.
 */
#include "drivers/update/DriverInstaller.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <span>

#include "drivers/host/DriverList.h"
#include "platform/CRuntime.h"
#include "platform/CabinetLibrary.h"
#include "platform/Profile.h"

namespace fs = std::filesystem;

namespace DriverUpdate {
namespace {

// Gives text such as "Server" in section "Driver update" of the profile's path, so that a message
// tells the user which setting to edit.
std::string SettingName(const char* key) {
  return std::string("\"") + key + "\" in section \"" + kSection + "\" of " + Profile::App().GetPath();
}

// A view, not a copy: the string must outlive the span, which holds for the arguments of the
// Verify call.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The extension of a base name, from its last dot, with the dot; empty
// when the name has none or nothing before it.
std::string Extension(const std::string& baseName) {
  // Only the last dot counts: "libx.so.1" gives ".1", which matches no route, so such a file is
  // skipped.
  const size_t dot = baseName.rfind('.');
  if (dot == std::string::npos || dot == 0) return {};
  return baseName.substr(dot);
}

// The extension carries its leading dot, the form in which Extension returns it.
struct RouteRow {
  const char* extension;
  EntryRoute route;
};
// ".dll" is a library of another system and is skipped with the rest.
constexpr RouteRow kRoutes[] = {
    {".so", EntryRoute::Driver},  {".hlp", EntryRoute::Driver}, {".cnt", EntryRoute::Driver},
    {".pdf", EntryRoute::Manual}, {".jva", EntryRoute::Demo},   {".jvb", EntryRoute::Demo},
    {".kpa", EntryRoute::Demo},   {".kpb", EntryRoute::Demo},
};

// A folder made here is the user's alone to change, whatever the umask:
// the driver list does not load from a folder others could write.
bool MakeFolder(const std::string& path, std::string& reason) {
  std::error_code ec;
  const bool made = fs::create_directories(path, ec);
  // The second test catches a path that exists but is not a folder.
  if (ec || !fs::is_directory(path, ec)) {
    reason = "The folder " + path + " cannot be made";
    return false;
  }
  // Only a folder created by this call gets its mode set; one that was there before keeps the mode
  // it has.
  if (made) ::chmod(path.c_str(), 0755);
  return true;
}

}  // namespace

std::string ListUrl(std::string& reason) {
  std::string server = Profile::App().GetProfileString(kSection, kServerKey);
  while (!server.empty() && (server.back() == '/' || server.back() == ' ')) server.pop_back();
  while (!server.empty() && server.front() == ' ') server.erase(0, 1);
  // The loops above strip blanks and slashes in any mix, so a value of "/ /" ends up empty too and
  // is reported as no server.
  if (server.empty()) {
    reason = "No driver update server is set: " + SettingName(kServerKey) + ".";
    return {};
  }
  // A bare host gets the only scheme fetched; any other scheme stays, to
  // be refused as it stands.
  if (server.find("://") == std::string::npos) server = "https://" + server;
  return server + "/drivers/drivers.jvd";
}

// The file name serves the message only; the same key is used for every file. A missing key and an
// undecodable one get different reasons, as the user has to do different things about them.
std::optional<DetachedSignature::PublicKey> ConfiguredKey(const std::string& file, std::string& reason) {
  const std::string text = Profile::App().GetProfileString(kSection, kSigningKey);
  if (text.empty()) {
    reason = file + " is not used: no key to check its signature is set (" + SettingName(kSigningKey) + ").";
    return std::nullopt;
  }
  std::optional<DetachedSignature::PublicKey> key = DetachedSignature::DecodePublicKey(text);
  if (!key)
    reason = file + " is not used: the key " + SettingName(kSigningKey) +
             " is not the base64 text of an Ed25519 public key.";
  return key;
}

bool VerifySigned(const std::string& file, const std::string& bytes, const std::string& signature,
                  std::string& reason) {
  // Without a usable key nothing verifies: the result is false and the reason is the one
  // ConfiguredKey wrote.
  const std::optional<DetachedSignature::PublicKey> key = ConfiguredKey(file, reason);
  if (!key) return false;
  if (DetachedSignature::Verify(Bytes(bytes), Bytes(signature), *key)) return true;
  reason = file + " is not used: its signature " + file + kSignatureSuffix + " does not verify with the key " +
           SettingName(kSigningKey) + ".";
  return false;
}

// On failure bytes may hold the part read so far, so callers must go by the result and not by the
// content.
bool ReadBoundedFile(const std::string& path, uint64_t maxBytes, std::string& bytes, std::string& reason) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  // The checks run on the open descriptor, not on the path, so they concern the same file that is
  // read below even if the path is replaced meanwhile. Folders and devices are refused.
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    reason = "The file " + path + " cannot be read";
    return false;
  }
  // An early refusal by the stated size saves reading a large file; the check in the loop is the
  // one that holds if the size changes.
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    reason = "The file " + path + " is larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      ::close(fd);
      reason = "The file " + path + " cannot be read";
      return false;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    // The file may grow while it is read.
    if (bytes.size() > maxBytes) {
      ::close(fd);
      reason = "The file " + path + " is larger than " + std::to_string(maxBytes) + " bytes";
      return false;
    }
  }
  ::close(fd);
  return true;
}

bool WritePrivateFile(const std::string& path, const std::string& bytes) {
  // With O_EXCL an existing name makes the open fail, a symbolic link included, so nothing already
  // there is written over or followed.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) break;
    done += static_cast<size_t>(n);
  }
  // close stands first so that it runs even after a short write; it can also report a write error
  // that came late. An incomplete file is removed rather than left for a reader.
  const bool ok = ::close(fd) == 0 && done == bytes.size();
  if (!ok) ::unlink(path.c_str());
  return ok;
}

PrivateFolder::PrivateFolder(const std::string& parent) {
  std::string base = parent;
  if (base.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    base = tmp && *tmp ? tmp : "/tmp";
  }
  std::string pattern = base + "/jvq-update-XXXXXX";
  // mkdtemp replaces the X's in pattern itself and creates the folder with mode 0700. When it
  // fails path_ stays empty, which is what Ok reports, so callers must ask before using names from
  // NewFile.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

PrivateFolder::~PrivateFolder() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  if (!path_.empty()) fs::remove_all(path_, ec);
}

std::string PrivateFolder::NewFile(const std::string& stem) {
  // Only a name is made, not a file. The number keeps equal stems apart: "a.so" asked for twice
  // gives "1-a.so" and "2-a.so".
  return path_ + "/" + std::to_string(++next_) + "-" + stem;
}

TargetFolders TargetFolders::ForUser() {
  const std::string data = UserDataFolder();
  // The values follow the field order drivers, manual, demo, staging.
  return {UserDriverFolder(), data + "/manual", data + "/demo", data};
}

RoutedEntry RouteCabinetEntry(const std::string& nameInCabinet) {
  RoutedEntry routed;
  // Both separators count, since cabinets commonly use backslashes: "disk1\..\x.so" is reduced to
  // "x.so" and cannot lead out of the target folder.
  const size_t slash = nameInCabinet.find_last_of("/\\");
  routed.baseName = slash == std::string::npos ? nameInCabinet : nameInCabinet.substr(slash + 1);
  // A name that ends in a separator or is a dot name has no file to write and keeps the default
  // route, Skip.
  if (routed.baseName.empty() || routed.baseName == "." || routed.baseName == "..") return routed;
  const std::string extension = Extension(routed.baseName);
  for (const RouteRow& r : kRoutes)
    if (crt::EqualsNoCase(extension, r.extension)) routed.route = r.route;
  return routed;
}

InstallResult InstallCabinet(const std::string& cabinetPath, const CCabinetLibrary& cabinets,
                             const TargetFolders& folders, void (*detail)(const std::string&)) {
  InstallResult result;
  if (!MakeFolder(folders.staging, result.reason)) return result;
  PrivateFolder staging(folders.staging);
  if (!staging.Ok()) {
    result.reason = "No staging folder can be made in " + folders.staging;
    return result;
  }
  struct Staged {
    std::string staged;
    std::string target;
  };
  std::vector<Staged> staged;
  size_t entries = 0;
  uint64_t total = 0;
  // Called for each file of the cabinet before it is extracted. It either sets target, returns
  // true with target untouched for a file to skip, or returns false with a reason to refuse the
  // cabinet.
  auto notify = [&](const CCabinetLibrary::FileInCabinet& file, std::string& target, std::string& reason) {
    // Skipped files count as well: with a limit of 256 the 257th entry ends the run whatever its
    // type.
    if (++entries > kMaxEntries) {
      reason = "The cabinet holds more than " + std::to_string(kMaxEntries) + " files";
      return false;
    }
    const RoutedEntry routed = RouteCabinetEntry(file.name);
    const std::string* folder = routed.route == EntryRoute::Driver   ? &folders.drivers
                                : routed.route == EntryRoute::Manual ? &folders.manual
                                : routed.route == EntryRoute::Demo   ? &folders.demo
                                                                     : nullptr;
    if (!folder) return true;
    // The single length is tested first, so the sum is only formed with a length within bounds.
    // Four entries of exactly 64 MB make 256 MB and still pass; one more byte is refused.
    if (file.length > kMaxEntryBytes || total + file.length > kMaxExtractedBytes) {
      reason = file.name + " is larger than the update takes";
      return false;
    }
    total += file.length;
    target = staging.NewFile(routed.baseName);
    // Two entries with the same base name get separate staged files but one target, so the later
    // one replaces the earlier in the renaming.
    staged.push_back({target, *folder + "/" + routed.baseName});
    if (detail) detail("Extracting " + staged.back().target);
    return true;
  };
  if (!cabinets.IterateCabinet(cabinetPath, notify, result.reason)) return result;

  // All target folders are made before the first rename, so a folder that cannot be made stops the
  // installation while the old files are still in place.
  for (const Staged& s : staged) {
    std::string reason;
    if (!MakeFolder(fs::path(s.target).parent_path().string(), reason)) {
      result.reason = reason;
      return result;
    }
  }
  for (const Staged& s : staged) {
    // Nobody but the owner may change what the program will load.
    ::chmod(s.staged.c_str(), 0644);
    // rename replaces an existing target in one step, but only within one file system; the staging
    // parent must therefore share it with the targets.
    if (::rename(s.staged.c_str(), s.target.c_str()) != 0) {
      result.reason = s.target + " cannot be replaced";
      return result;
    }
    result.installed.push_back(s.target);
  }
  result.ok = true;
  return result;
}

}  // namespace DriverUpdate
