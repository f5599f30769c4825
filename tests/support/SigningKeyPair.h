#pragma once
// An Ed25519 key pair made for one test, to sign the files a test serves
// (link libsodium to use it).

#include <sodium.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/DetachedSignature.h"

namespace testsupport {

class SigningKeyPair {
 public:
  SigningKeyPair() {
    if (sodium_init() < 0) return;
    crypto_sign_keypair(publicKey_.data(), secretKey_.data());
  }
  const DetachedSignature::PublicKey& PublicKey() const { return publicKey_; }
  std::string PublicKeyText() const { return DetachedSignature::EncodePublicKey(publicKey_); }

  template <class Bytes>
  std::string Sign(const Bytes& data) const {
    std::string signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(data.data()), data.size(), secretKey_.data());
    return signature;
  }

 private:
  DetachedSignature::PublicKey publicKey_{};
  std::array<uint8_t, crypto_sign_SECRETKEYBYTES> secretKey_{};
};

}  // namespace testsupport
