#pragma once
// The queues of the call engine: one first-in-first-out queue per priority, served urgent
// first, then normal. PRIORITY_NOW calls never enter a queue.
#include <array>
#include <deque>
#include <memory>
#include <tuple>

#include "framework/server/engine/CallBase.h"

namespace framework {

class IWebCallScheduler {
 public:
  virtual ~IWebCallScheduler() = default;
  virtual void AddRequest(std::shared_ptr<CallBase> callToEnqueue) = 0;
  // The first call of the first non-empty queue, taken out; null when all are empty.
  virtual std::shared_ptr<CallBase> GetNextCallToProcess() = 0;
  virtual void Clear() = 0;
  virtual bool IsEmpty() const = 0;
};

class WebCallDefaultScheduler : public IWebCallScheduler {
 public:
  using Interfaces = std::tuple<IWebCallScheduler>;

  void AddRequest(std::shared_ptr<CallBase> callToEnqueue) override;
  std::shared_ptr<CallBase> GetNextCallToProcess() override;
  void Clear() override;
  bool IsEmpty() const override;

  // The calls waiting, in the order they would be sent; for tools and tests.
  std::deque<std::shared_ptr<CallBase>> Waiting() const;

 private:
  static constexpr std::array<CallBase::ePriority, 2> priorityOrder = {CallBase::ePriority::PRIORITY_URGENT,
                                                                       CallBase::ePriority::PRIORITY_NORMAL};
  std::array<std::deque<std::shared_ptr<CallBase>>, 2> queue;  // in priorityOrder
};

}  // namespace framework
