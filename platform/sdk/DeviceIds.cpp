/*
 * Turns 16 random bytes into UUID text.
 */
#include "platform/sdk/DeviceIds.h"

#include "platform/crypto/Crypto.h"

namespace platform::sdk {

std::string NewUuid() {
  std::string bytes = crypto::RandomBytes(16);
  // Byte 6 takes version 4 in its high half and byte 8 the variant bits 10, the rest staying
  // random.
  bytes[6] = static_cast<char>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<char>((bytes[8] & 0x3f) | 0x80);
  const std::string hex = crypto::ToHex(bytes);
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20);
}

}  // namespace platform::sdk
