#include "platform/sdk/SdkCallLog.h"

namespace platform::sdk {

namespace {
ListenerList<const SdkCallLog&, const SdkCall&>& Observers() {
  static ListenerList<const SdkCallLog&, const SdkCall&> observers;
  return observers;
}
}  // namespace

std::string SdkCall::Field(std::string_view name) const {
  // The first match wins if a name repeats; Has tells a missing field from an empty one.
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return {};
}

bool SdkCall::Has(std::string_view name) const {
  for (const auto& field : fields)
    if (field.first == name) return true;
  return false;
}

void SdkCallLog::Record(std::string operation, SdkCall::Fields fields) {
  _calls.push_back({std::move(operation), std::move(fields)});
  // A copy: a listener may record in turn.
  const SdkCall call = _calls.back();
  Observers().Invoke(*this, call);
}

std::vector<SdkCall> SdkCallLog::Of(std::string_view operation) const {
  std::vector<SdkCall> out;
  for (const SdkCall& call : _calls)
    if (call.operation == operation) out.push_back(call);
  return out;
}

size_t SdkCallLog::Count(std::string_view operation) const {
  size_t n = 0;
  for (const SdkCall& call : _calls) n += call.operation == operation;
  return n;
}

Connection SdkCallLog::Observe(std::function<void(const SdkCallLog&, const SdkCall&)> listener) {
  return Observers().Add(std::move(listener));
}

}  // namespace platform::sdk
