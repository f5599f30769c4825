#pragma once
// Secrets at rest (the TCP/IP transfer login password kept in a project, the
// passwords of blocks, network connections and accounts, the tag server's
// login): stored protected, never in the clear.
//
// The protected form is a text: the marker "JVP1:" followed by the base64 of
// a random nonce and the secret encrypted and authenticated with the user's
// own key (XSalsa20-Poly1305). It holds printable ASCII only, so it can live
// in archives, import/export text files and profile files. The key is a
// random 32-byte file "secret.key" (mode 0600) in the user's config folder
// (UserConfigFolder(), see Profile.h), created on first use.
//
// A text without the marker is a clear value written by an older version and
// is answered as it is. A marked text that cannot be decrypted (protected by
// another user, or damaged) is an error that the caller must report to the
// user; it never turns silently into an empty secret.

#include <optional>
#include <string>
#include <string_view>

namespace ProtectedSecret {

inline constexpr std::string_view kMarker = "JVP1:";

enum class Status {
  Ok,         // clear holds the decrypted secret
  Clear,      // the text was not protected; clear holds it unchanged
  Undecryptable,  // protected with another key, or damaged; clear is empty
  NoKey,      // this user has no usable key file (missing or damaged); clear is empty
};

// True when the text carries the marker of the protected form.
bool IsProtected(std::string_view text);

// The protected form of a secret; an empty secret stays empty (nothing to
// protect). Nothing when no key can be had (the key file cannot be created
// or is damaged): the caller must then not store the secret.
std::optional<std::string> Protect(std::string_view clear);

// The secret of a stored text (see Status).
Status Unprotect(std::string_view text, std::string& clear);

// True for Ok and Clear: clear holds the secret.
inline bool Succeeded(Status s) { return s == Status::Ok || s == Status::Clear; }

// A text for the user about a failure (the caller adds what it concerns).
std::string StatusMessage(Status s);

// The path of the current user's key file.
std::string KeyFilePath();

}  // namespace ProtectedSecret
