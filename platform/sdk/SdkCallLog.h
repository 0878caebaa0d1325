#pragma once
// What a stand-in was asked, in order: each call's operation and its arguments as texts,
// so tests and the host can read what would have left the device. Every log of the
// process tells its calls to the listeners of Observe (the host's event printer).
// Main thread only.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/ListenerList.h"

namespace platform::sdk {

// What a stand-in throws where its SDK's call would throw.
class SdkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SdkCall {
  using Fields = std::vector<std::pair<std::string, std::string>>;

  std::string operation;
  Fields fields;

  // The field's text, or empty.
  std::string Field(std::string_view name) const;
  bool Has(std::string_view name) const;
};

class SdkCallLog {
 public:
  // `service` names the stand-in in printed lines ("game analytics").
  explicit SdkCallLog(std::string service) : _service(std::move(service)) {}
  SdkCallLog(const SdkCallLog&) = delete;
  SdkCallLog& operator=(const SdkCallLog&) = delete;

  const std::string& Service() const { return _service; }
  void Record(std::string operation, SdkCall::Fields fields = {});
  const std::vector<SdkCall>& Calls() const { return _calls; }
  // The calls of one operation, in order.
  std::vector<SdkCall> Of(std::string_view operation) const;
  size_t Count(std::string_view operation) const;
  void Clear() { _calls.clear(); }

  // Told every call of every log, as it is recorded.
  static Connection Observe(std::function<void(const SdkCallLog&, const SdkCall&)> listener);

 private:
  std::string _service;
  std::vector<SdkCall> _calls;
};

}  // namespace platform::sdk
