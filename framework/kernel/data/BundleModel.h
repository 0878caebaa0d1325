#pragma once
// A downloadable asset bundle: where it is, its content hash and checksum, the game
// version it belongs to, its size and its load priority.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/serial/Fwd.h"

namespace framework {

class BundleModel {
 public:
  using Hash128 = std::array<uint8_t, 16>;

  BundleModel() = default;
  BundleModel(std::string name_, std::string url_, std::string hash_, std::string crc_)
      : name(std::move(name_)), hash(std::move(hash_)), url(std::move(url_)), crc(std::move(crc_)) {}
  virtual ~BundleModel() = default;

  std::string name;
  std::string hash;
  std::string gameVersion;
  int32_t size = 0;
  int32_t priority = 0;

  // `url`, "/" and `name` (two slashes when `url` ends in one).
  std::string URL() const { return url + "/" + name; }
  // `hash` as 32 hexadecimal digits; none when it is not.
  std::optional<Hash128> HASH() const;
  // `crc` as an unsigned 32-bit decimal number; none when it is not.
  std::optional<uint32_t> CRC() const;

  static void Describe(platform::serial::Fields<BundleModel>& f);

 private:
  std::string url;
  std::string crc;
};

}  // namespace framework
