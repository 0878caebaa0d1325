/*
 * Encrypts and decrypts with libmcrypt, adding and checking the PKCS7 padding itself. Both
 * directions get a newly opened module from Open, which checks the key and IV sizes, and the
 * Module handle closes it again even when an exception is thrown. The library works in place, so
 * each method copies its input into a buffer that becomes the result.
 */
#include "platform/crypto/Rijndael256.h"

#include <mcrypt.h>

#include <climits>
#include <memory>
#include <string>

namespace platform::crypto {
namespace {

// Deinit ends what mcrypt_generic_init set up and has to come before the close, so a Module may
// hold only a module whose init succeeded.
struct ModuleClose {
  void operator()(CRYPT_STREAM* module) const {
    mcrypt_generic_deinit(module);
    mcrypt_module_close(module);
  }
};
using Module = std::unique_ptr<CRYPT_STREAM, ModuleClose>;

Module Open(std::string_view key, std::string_view iv) {
  if (key.size() != 16 && key.size() != 24 && key.size() != 32)
    throw CryptoError("Rijndael-256 needs a key of 16, 24 or 32 bytes, not " + std::to_string(key.size()));
  if (iv.size() != Rijndael256::BLOCK_SIZE)
    throw CryptoError("Rijndael-256 needs an IV of 32 bytes, not " + std::to_string(iv.size()));
  // Writable arrays, because mcrypt_module_open takes char pointers that are not const.
  char algorithm[] = "rijndael-256";
  char mode[] = "cbc";
  MCRYPT module = mcrypt_module_open(algorithm, nullptr, mode, nullptr);
  if (module == MCRYPT_FAILED) throw CryptoError("Rijndael-256 is not available");
  // The library takes non-const buffers; it copies both.
  std::string keyCopy(key);
  std::string ivCopy(iv);
  if (mcrypt_generic_init(module, keyCopy.data(), static_cast<int>(keyCopy.size()), ivCopy.data()) < 0) {
    // Closed directly and not through ModuleClose, since there is no successful init to undo.
    mcrypt_module_close(module);
    throw CryptoError("Rijndael-256 could not start");
  }
  return Module(module);
}

int CheckedRijndaelLength(size_t length) {
  if (length > static_cast<size_t>(INT_MAX) - Rijndael256::BLOCK_SIZE) throw CryptoError("input too large");
  return static_cast<int>(length);
}

}  // namespace

std::string Rijndael256::EncryptCbc(std::string_view key, std::string_view iv, std::string_view plain) {
  Module module = Open(key, iv);
  // Between 1 and 32, never 0: 6 bytes get 26 more, and 32 bytes get a whole extra block. The last
  // byte can therefore always tell how much to remove.
  const size_t pad = BLOCK_SIZE - plain.size() % BLOCK_SIZE;
  std::string buffer(plain);
  buffer.append(pad, static_cast<char>(pad));
  if (mcrypt_generic(module.get(), buffer.data(), CheckedRijndaelLength(buffer.size())) != 0)
    throw CryptoError("Rijndael-256 failed");
  return buffer;
}

std::string Rijndael256::DecryptCbc(std::string_view key, std::string_view iv, std::string_view cipher) {
  // Also guarantees the last byte read below and room for a pad of up to 32.
  if (cipher.empty() || cipher.size() % BLOCK_SIZE != 0)
    throw CryptoError("a Rijndael-256 cipher text is a whole number of 32-byte blocks");
  Module module = Open(key, iv);
  std::string buffer(cipher);
  if (mdecrypt_generic(module.get(), buffer.data(), CheckedRijndaelLength(buffer.size())) != 0)
    throw CryptoError("Rijndael-256 failed");
  const auto pad = static_cast<unsigned char>(buffer.back());
  bool padded = pad >= 1 && pad <= BLOCK_SIZE;
  // A last byte of 26 is accepted only if the final 26 bytes all hold 26. A value outside 1 to 32
  // skips the loop and is refused.
  for (size_t i = buffer.size() - (padded ? pad : 0); padded && i < buffer.size(); ++i)
    padded = static_cast<unsigned char>(buffer[i]) == pad;
  if (!padded) throw CryptoError("the cipher text does not decipher with this key and IV");
  buffer.resize(buffer.size() - pad);
  return buffer;
}

}  // namespace platform::crypto
