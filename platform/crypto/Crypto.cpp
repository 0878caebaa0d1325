/*
 * Turns byte strings into digests, MACs, cipher texts, derived keys and Base64 through OpenSSL's
 * EVP layer. A failed step is reported as CryptoError, except in TryBase64Decode, which answers
 * false for malformed text. Both AES directions share RunCipher, which picks the algorithm from
 * the key's length and borrows the calling thread's cipher context; MD5 borrows a digest context
 * in the same way. Fetched algorithms are shared by all threads while contexts stay with their own
 * thread, so the code takes no lock of its own.
 */
#include "platform/crypto/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

namespace platform::crypto {
namespace {

// Algorithms fetched once: the implicit fetch of the legacy getters costs a lookup per call.
const EVP_MD* Md5Algorithm() {
  // Initialized once even if threads race here. A failed fetch leaves null for good, so later
  // calls throw as well.
  static EVP_MD* const md = EVP_MD_fetch(nullptr, "MD5", nullptr);
  if (!md) throw CryptoError("MD5 is not available");
  return md;
}

// The first call fetches all three variants, whichever length it asks for. One that is missing
// matters only to its own length: a null aes192 fails 24-byte keys and leaves 16 and 32 working.
const EVP_CIPHER* AesAlgorithm(size_t keyLength) {
  static EVP_CIPHER* const aes128 = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
  static EVP_CIPHER* const aes192 = EVP_CIPHER_fetch(nullptr, "AES-192-CBC", nullptr);
  static EVP_CIPHER* const aes256 = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
  const EVP_CIPHER* chosen = nullptr;
  switch (keyLength) {
    case 16: chosen = aes128; break;
    case 24: chosen = aes192; break;
    case 32: chosen = aes256; break;
    default: throw CryptoError("AES needs a key of 16, 24 or 32 bytes, not " + std::to_string(keyLength));
  }
  if (!chosen) throw CryptoError("AES is not available");
  return chosen;
}

struct DigestContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// One context per thread, reused, so a digest or a cipher allocates no context of its own.
EVP_MD_CTX* DigestContext() {
  // Created on the thread's first call and freed when the thread ends. It needs no reset here,
  // because Md5 begins with EVP_DigestInit_ex2, which starts the context over.
  thread_local std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
  if (!context) throw CryptoError("no digest context");
  return context.get();
}
EVP_CIPHER_CTX* CipherContext() {
  thread_local std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
  if (!context) throw CryptoError("no cipher context");
  // Drops the key, IV and partial state of the previous use, so a call that threw midway cannot
  // affect the next one on this thread.
  EVP_CIPHER_CTX_reset(context.get());
  return context.get();
}

const unsigned char* Bytes(std::string_view data) { return reinterpret_cast<const unsigned char*>(data.data()); }
unsigned char* Bytes(std::string& data) { return reinterpret_cast<unsigned char*>(data.data()); }

// EVP takes lengths as int. The margin of 64 keeps the length plus a 16-byte padding block within
// int as well.
int CheckedAesLength(size_t length) {
  if (length > static_cast<size_t>(INT_MAX) - 64) throw CryptoError("input too large");
  return static_cast<int>(length);
}

// Key length, IV length and input size are checked before the context is touched: EVP receives the
// key and IV as bare pointers and would read past the end of a short one.
std::string RunCipher(bool encrypt, std::string_view key, std::string_view iv, std::string_view input) {
  const EVP_CIPHER* algorithm = AesAlgorithm(key.size());
  if (iv.size() != 16) throw CryptoError("AES-CBC needs an IV of 16 bytes, not " + std::to_string(iv.size()));
  const int inputLength = CheckedAesLength(input.size());
  EVP_CIPHER_CTX* context = CipherContext();
  if (EVP_CipherInit_ex2(context, algorithm, Bytes(key), Bytes(iv), encrypt ? 1 : 0, nullptr) != 1)
    throw CryptoError("AES-CBC could not start");
  // One block more than the input, since padding can add up to 16 bytes.
  std::string output(input.size() + 16, '\0');
  int written = 0;
  if (EVP_CipherUpdate(context, Bytes(output), &written, Bytes(input), inputLength) != 1)
    throw CryptoError("AES-CBC failed");
  int last = 0;
  // Continues right behind what the update wrote. When decrypting, this step checks the padding
  // and refuses a text that is not whole blocks.
  if (EVP_CipherFinal_ex(context, Bytes(output) + written, &last) != 1)
    throw CryptoError(encrypt ? "AES-CBC failed" : "the cipher text does not decipher with this key and IV");
  // Cuts the spare room. Encrypting 21 bytes uses a 37-byte buffer: the update writes 16, the
  // final step 16, and 32 remain.
  output.resize(static_cast<size_t>(written + last));
  return output;
}

// Values of the Base64 alphabet; -1 outside it.
constexpr std::array<int8_t, 256> BASE64_VALUES = [] {
  std::array<int8_t, 256> values{};
  // Zero is the value of 'A', so characters outside the alphabet need a mark of their own. '='
  // gets it too, which is how misplaced padding is caught.
  values.fill(-1);
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (size_t i = 0; i < alphabet.size(); ++i) values[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
  return values;
}();

}  // namespace

Md5Digest Md5(std::string_view data) {
  Md5Digest digest{};
  EVP_MD_CTX* context = DigestContext();
  unsigned int length = 0;
  if (EVP_DigestInit_ex2(context, Md5Algorithm(), nullptr) != 1 ||
      EVP_DigestUpdate(context, data.data(), data.size()) != 1 ||
      EVP_DigestFinal_ex(context, digest.data(), &length) != 1 || length != digest.size())
    throw CryptoError("MD5 failed");
  return digest;
}

std::string ToHex(std::string_view bytes) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string hex(bytes.size() * 2, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    hex[2 * i] = DIGITS[b >> 4];
    hex[2 * i + 1] = DIGITS[b & 0x0f];
  }
  return hex;
}

std::string Md5Hex(std::string_view data) {
  const Md5Digest digest = Md5(data);
  return ToHex(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

std::string HmacSha256Hex(std::string_view key, std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  size_t length = 0;
  // An empty key is a valid HMAC key; OpenSSL wants a non-null pointer for it.
  static const unsigned char noKey = 0;
  const void* keyBytes = key.empty() ? static_cast<const void*>(&noKey) : key.data();
  if (EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, keyBytes, key.size(),
                reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, sizeof out, &length) == nullptr)
    throw CryptoError("HMAC-SHA256 failed");
  // The buffer fits the largest digest; only the 32 bytes SHA-256 fills become the 64 digits.
  return ToHex(std::string_view(reinterpret_cast<const char*>(out), length));
}

std::string AesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain) {
  return RunCipher(true, key, iv, plain);
}

std::string AesCbcDecrypt(std::string_view key, std::string_view iv, std::string_view cipher) {
  return RunCipher(false, key, iv, cipher);
}

std::string Pbkdf2HmacSha1(std::string_view passPhrase, std::string_view salt, int iterations, size_t length) {
  if (iterations < 1) throw CryptoError("PBKDF2 needs at least one iteration");
  std::string key(length, '\0');
  if (PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), CheckedAesLength(passPhrase.size()), Bytes(salt),
                             CheckedAesLength(salt.size()), iterations, CheckedAesLength(length), Bytes(key)) != 1)
    throw CryptoError("PBKDF2 failed");
  return key;
}

std::string RandomBytes(size_t count) {
  std::string bytes(count, '\0');
  // A count of 0 gives an empty string without asking the random source.
  if (count > 0 && RAND_bytes(Bytes(bytes), CheckedAesLength(count)) != 1) throw CryptoError("no random bytes");
  return bytes;
}

std::string Base64Encode(std::string_view bytes) {
  // EVP_EncodeBlock ends its output with a zero byte, hence the extra one. Four input bytes need 4
  // * 2 + 1 = 9, and the resize to the returned 8 drops the terminator.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(Bytes(text), Bytes(bytes), CheckedAesLength(bytes.size()));
  text.resize(static_cast<size_t>(written));
  return text;
}

bool TryBase64Decode(std::string_view text, std::string& bytes) {
  // Line breaks and spaces a server or a proxy adds (a trailing newline, say) are not part
  // of the text.
  constexpr std::string_view WHITESPACE = " \t\r\n";
  // Runs itself again on a copy without white space, which cannot take this branch a second time.
  // The length check then counts only real characters: " Zm9vYmFy" has 9, its copy 8.
  if (text.find_first_of(WHITESPACE) != std::string_view::npos) {
    std::string packed;
    packed.reserve(text.size());
    for (char c : text)
      if (WHITESPACE.find(c) == std::string_view::npos) packed += c;
    return TryBase64Decode(packed, bytes);
  }
  if (text.size() % 4 != 0) return false;
  size_t padding = 0;
  // At most two signs count as padding: 1 for "Zm8=", 2 for "Zg==". A third stays among the
  // characters checked below and is refused there.
  if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  for (size_t i = 0; i < text.size() - padding; ++i)
    if (BASE64_VALUES[static_cast<unsigned char>(text[i])] < 0) return false;
  std::string decoded(text.size() / 4 * 3, '\0');
  if (!text.empty() && EVP_DecodeBlock(Bytes(decoded), Bytes(text), CheckedAesLength(text.size())) < 0) return false;
  // EVP_DecodeBlock yields three bytes for each four characters and decodes padding as zeros.
  // "Zg==" gives 3 bytes, and dropping 2 leaves "f".
  decoded.resize(decoded.size() - padding);
  // The caller's string is replaced only once nothing can fail any more.
  bytes = std::move(decoded);
  return true;
}

std::string Base64Decode(std::string_view text) {
  std::string bytes;
  if (!TryBase64Decode(text, bytes)) throw CryptoError("malformed Base64 text");
  return bytes;
}

}  // namespace platform::crypto
