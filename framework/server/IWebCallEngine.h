#pragma once
// The call engine: queues calls, sends one queued call at a time as a signed form POST and
// hands each reply back to its call.
#include <memory>

namespace framework {

class CallBase;

class IWebCallEngine {
 public:
  virtual ~IWebCallEngine() = default;
  // Called by CallBase::Call only: three tries, then dispatched by priority.
  virtual void AddNewCall(std::shared_ptr<CallBase> newCall) = 0;
  // Starts the send loop afresh.
  virtual void InitEngine() = 0;
  // Drops every queued and running call (none calls back) and starts the loop afresh.
  virtual void Stop() = 0;
  // No queued call in flight and every queue empty.
  virtual bool IsLazy() const = 0;
};

}  // namespace framework
