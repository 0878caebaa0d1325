#pragma once
// The inbox's operations: the server ones (each callback receives its call; a missing one
// is skipped) and the reads of the messages the dynamic data holds now.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace framework {

class CallInBoxClaim;
class CallInBoxDelete;
class CallInBoxRefresh;
struct Message;

class IInBoxSystem {
 public:
  virtual ~IInBoxSystem() = default;
  virtual void Refresh(std::function<void(CallInBoxRefresh&)> onOk, std::function<void(CallInBoxRefresh&)> onFail) = 0;
  virtual void Delete(const std::string& messageId, std::function<void(CallInBoxDelete&)> onOk,
                      std::function<void(CallInBoxDelete&)> onFail) = 0;
  virtual void Claim(const std::string& messageId, std::function<void(CallInBoxClaim&)> onOk,
                     std::function<void(CallInBoxClaim&)> onFail) = 0;
  virtual void SubscribeToMessageCount(const std::function<void(int32_t)>& action) = 0;
  virtual std::vector<std::string> GetMessagesIds() const = 0;
  virtual int32_t GetMessageCount() const = 0;
  virtual const Message* GetMessage(const std::string& messageId) const = 0;
};

}  // namespace framework
