#pragma once
// What the profile controller needs of the server layer: the call that converts the
// premium resource into another ("User/ConvertResource"). Ends with exactly one callback.
#include <cstdint>
#include <functional>
#include <string>

namespace framework {

class IResourceConversionCall {
 public:
  virtual ~IResourceConversionCall() = default;
  virtual void ConvertResource(const std::string& resource, int32_t amount, std::function<void()> onOk,
                               std::function<void(int32_t errorCode)> onFail) = 0;
};

}  // namespace framework
