#include "platform/ProtectedSecret.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/IniFile.h"
#include "platform/Profile.h"

namespace ProtectedSecret {
namespace {

constexpr size_t kKeyBytes = crypto_secretbox_KEYBYTES;
constexpr size_t kNonceBytes = crypto_secretbox_NONCEBYTES;
constexpr size_t kMacBytes = crypto_secretbox_MACBYTES;
// Protected texts longer than this are not read (a secret is a password).
constexpr size_t kMaxProtectedText = 64 * 1024;

// The user's key in guarded memory, wiped and freed at the end of its use.
class Key {
 public:
  Key() : bytes_(static_cast<unsigned char*>(sodium_malloc(kKeyBytes))) {}
  ~Key() {
    if (bytes_) sodium_free(bytes_);  // sodium_free wipes the memory first
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  unsigned char* data() { return bytes_; }
  bool ok() const { return bytes_ != nullptr; }

 private:
  unsigned char* bytes_;
};

bool ReadAll(int fd, unsigned char* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = read(fd, out + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const unsigned char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

enum class KeyResult { Loaded, Missing, Damaged };

// Reads the key file: exactly kKeyBytes bytes of a regular file.
KeyResult ReadKey(const std::string& path, Key& key) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno == ENOENT ? KeyResult::Missing : KeyResult::Damaged;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) == kKeyBytes &&
            ReadAll(fd, key.data(), kKeyBytes);
  close(fd);
  if (!ok) sodium_memzero(key.data(), kKeyBytes);
  return ok ? KeyResult::Loaded : KeyResult::Damaged;
}

// Creates the key file with a new random key. Another process may create it
// at the same moment: the file is written under a temporary name and linked
// into place only when no key file exists, so a key once in place is never
// replaced.
KeyResult CreateKey(const std::string& path, Key& key) {
  const std::string folder = UserConfigFolder();
  if (!MakePrivateFolders(folder)) return KeyResult::Damaged;
  randombytes_buf(key.data(), kKeyBytes);
  const std::string temp = path + ".new-" + std::to_string(getpid());
  unlink(temp.c_str());
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return KeyResult::Damaged;
  bool ok = fchmod(fd, 0600) == 0 && WriteAll(fd, key.data(), kKeyBytes) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok) {
    unlink(temp.c_str());
    return KeyResult::Damaged;
  }
  const bool linked = link(temp.c_str(), path.c_str()) == 0;
  const int linkErrno = errno;
  unlink(temp.c_str());
  if (linked) return KeyResult::Loaded;
  if (linkErrno == EEXIST) return ReadKey(path, key);  // the other one won
  return KeyResult::Damaged;
}

KeyResult GetKey(Key& key, bool create) {
  if (!key.ok()) return KeyResult::Damaged;
  const std::string path = KeyFilePath();
  KeyResult r = ReadKey(path, key);
  if (r == KeyResult::Missing && create) r = CreateKey(path, key);
  return r;
}

bool Init() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

}  // namespace

std::string KeyFilePath() { return UserConfigFolder() + "/secret.key"; }

bool IsProtected(std::string_view text) { return text.substr(0, kMarker.size()) == kMarker; }

std::optional<std::string> Protect(std::string_view clear) {
  if (clear.empty()) return std::string();
  if (!Init() || clear.size() > kMaxProtectedText) return std::nullopt;
  Key key;
  if (GetKey(key, true) != KeyResult::Loaded) return std::nullopt;

  std::vector<unsigned char> sealed(kNonceBytes + kMacBytes + clear.size());
  randombytes_buf(sealed.data(), kNonceBytes);
  if (crypto_secretbox_easy(sealed.data() + kNonceBytes, reinterpret_cast<const unsigned char*>(clear.data()),
                            clear.size(), sealed.data(), key.data()) != 0)
    return std::nullopt;

  std::string text(kMarker);
  const size_t encodedSize = sodium_base64_ENCODED_LEN(sealed.size(), sodium_base64_VARIANT_ORIGINAL);
  std::string encoded(encodedSize, '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), sealed.data(), sealed.size(), sodium_base64_VARIANT_ORIGINAL);
  encoded.resize(encodedSize - 1);  // without the terminating zero
  text += encoded;
  return text;
}

Status Unprotect(std::string_view text, std::string& clear) {
  if (!IsProtected(text)) {
    clear.assign(text.data(), text.size());  // also right when text views clear itself
    return Status::Clear;
  }
  const std::string input(text.substr(kMarker.size()));  // text may view clear, which is emptied next
  const std::string_view encoded = input;
  clear.clear();
  if (!Init() || encoded.size() > kMaxProtectedText) return Status::Undecryptable;
  std::vector<unsigned char> sealed(encoded.size() / 4 * 3 + 3);
  size_t sealedSize = 0;
  if (sodium_base642bin(sealed.data(), sealed.size(), encoded.data(), encoded.size(), nullptr, &sealedSize, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      sealedSize < kNonceBytes + kMacBytes)
    return Status::Undecryptable;

  Key key;
  const KeyResult k = GetKey(key, false);
  if (k != KeyResult::Loaded) return Status::NoKey;

  // Decrypted straight into the caller's string, so no other copy of the
  // secret is left behind.
  clear.resize(sealedSize - kNonceBytes - kMacBytes);
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()), sealed.data() + kNonceBytes,
                                 sealedSize - kNonceBytes, sealed.data(), key.data()) != 0) {
    sodium_memzero(clear.data(), clear.size());
    clear.clear();
    return Status::Undecryptable;
  }
  return Status::Ok;
}

std::string StatusMessage(Status s) {
  switch (s) {
    case Status::Ok:
    case Status::Clear:
      return {};
    case Status::Undecryptable:
      return "The stored password cannot be read: it was saved by another user or is damaged. Please enter it again.";
    case Status::NoKey:
      return "The stored password cannot be read: the key file " + KeyFilePath() +
             " is missing or damaged. Please enter the password again.";
  }
  return {};
}

}  // namespace ProtectedSecret
