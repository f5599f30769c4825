#pragma once
// Detached Ed25519 signatures (libsodium): a file is trusted only when the
// 64 bytes of its signature file verify against a public key the user has
// configured. Keys are written in base64 (the 32 bytes of the public key),
// signatures are the raw 64 bytes.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace DetachedSignature {

inline constexpr size_t kPublicKeyBytes = 32;
inline constexpr size_t kSignatureBytes = 64;
using PublicKey = std::array<uint8_t, kPublicKeyBytes>;

// The key of a base64 text (blanks around it ignored); nothing when the
// text is not the base64 of exactly 32 bytes.
std::optional<PublicKey> DecodePublicKey(std::string_view text);
// The base64 text of a key.
std::string EncodePublicKey(const PublicKey& key);

// True when the signature is 64 bytes and verifies the data with the key.
bool Verify(std::span<const uint8_t> data, std::span<const uint8_t> signature, const PublicKey& key);

}  // namespace DetachedSignature
