#pragma once
// A handle to a subscription: move-only, unsubscribes on Dispose() or destruction, and is
// safe to dispose after its source died.
#include <cstdint>
#include <memory>

namespace platform {

namespace detail {
// What a subscription points back to; held by the source in a shared_ptr so handles can
// tell that it is gone.
class SubscriptionSource {
 public:
  virtual ~SubscriptionSource();
  virtual void Unsubscribe(std::uint64_t id) = 0;
  virtual bool IsSubscribed(std::uint64_t id) const = 0;
};
}  // namespace detail

class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::SubscriptionSource> source, std::uint64_t id)
      : _source(std::move(source)), _id(id) {}
  ~Subscription() { Dispose(); }

  Subscription(Subscription&& other) noexcept : _source(std::move(other._source)), _id(other._id) {
    other._source.reset();
    other._id = 0;
  }
  // Disposes the subscription held before taking the other one.
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  // Unsubscribes; does nothing when already disposed or when the source is gone.
  void Dispose() noexcept;
  // Subscribed and the source alive.
  bool Active() const;

 private:
  std::weak_ptr<detail::SubscriptionSource> _source;
  std::uint64_t _id = 0;
};

}  // namespace platform
