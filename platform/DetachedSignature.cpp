/*
 * Verifies detached signatures and converts public keys to and from base64 through libsodium.
 * Decoding and verifying both pass through Ready first and report failure if the library cannot
 * start.
 */
#include "platform/DetachedSignature.h"

#include <sodium.h>

namespace DetachedSignature {
namespace {

static_assert(kPublicKeyBytes == crypto_sign_PUBLICKEYBYTES);
static_assert(kSignatureBytes == crypto_sign_BYTES);

bool Ready() {
  // sodium_init returns 1 when it has already run, so just a negative result is a failure. The
  // static keeps the outcome of the first call.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::string_view Trim(std::string_view text) {
  const char* blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::optional<PublicKey> DecodePublicKey(std::string_view text) {
  if (!Ready()) return std::nullopt;
  text = Trim(text);
  PublicKey key{};
  size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, the decoder stops at the first character that is not base64 and still
  // reports success, so text left over must be caught by comparing end.
  if (sodium_base642bin(key.data(), key.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      length != key.size() || end != text.data() + text.size())
    return std::nullopt;
  return key;
}

std::string EncodePublicKey(const PublicKey& key) {
  std::string text(sodium_base64_ENCODED_LEN(kPublicKeyBytes, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), key.data(), key.size(), sodium_base64_VARIANT_ORIGINAL);
  // The encoded length includes the terminating null: 32 bytes need 44 characters in a buffer of
  // 45, and the cut removes the null.
  text.resize(text.find('\0'));
  return text;
}

bool Verify(std::span<const uint8_t> data, std::span<const uint8_t> signature, const PublicKey& key) {
  if (!Ready() || signature.size() != kSignatureBytes) return false;
  return crypto_sign_verify_detached(signature.data(), data.data(), data.size(), key.data()) == 0;
}

}  // namespace DetachedSignature
