#pragma once
// Whether to ask the player's consent to advertising tracking. This platform never asks:
// ShouldShowMenu is false and ShowMenu answers at once, without a popup. Nothing reads
// the two flags yet.
#include <functional>
#include <memory>

namespace framework {

class IAnalyticsProvider;

class IdfaSystem {
 public:
  using Callback = std::function<void()>;

  void InjectDependencies(std::shared_ptr<IAnalyticsProvider> analytics) { _analytics = std::move(analytics); }

  bool AdvertisingTrackingEnabled = true;
  bool AdvertisingTrackingPending = false;

  bool ShouldShowMenu() const { return false; }
  // Calls `callback` (may be empty) once, before it returns.
  void ShowMenu(bool showPrevious, Callback callback);

 private:
  std::shared_ptr<IAnalyticsProvider> _analytics;
  Callback _callback;
};

}  // namespace framework
