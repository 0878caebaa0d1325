#include "framework/services/ads/VideoAdSystem.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace framework {

void VideoAdSystem::AddProvider(std::shared_ptr<IInterstitialProvider> provider) {
  if (provider) _providers.push_back(std::move(provider));
}

std::vector<IInterstitialProvider*> VideoAdSystem::Ordered() const {
  std::vector<IInterstitialProvider*> out;
  out.reserve(_providers.size());
  for (const std::string& name : _order)
    for (const auto& p : _providers)
      if (p->Name() == name && std::find(out.begin(), out.end(), p.get()) == out.end()) out.push_back(p.get());
  for (const auto& p : _providers)
    if (std::find(out.begin(), out.end(), p.get()) == out.end()) out.push_back(p.get());
  return out;
}

bool VideoAdSystem::IsInterstitialAvailable() const {
  return std::any_of(_providers.begin(), _providers.end(), [](const auto& p) { return p->IsInterstitialReady(); });
}

bool VideoAdSystem::ShowInterstitial(const std::string& context, std::function<void(bool)> onInterstitialShown) {
  if (_showing) {
    platform::Log::Info("#Video# Canceling visualization. Already showing an interstitial.");
    return false;
  }
  _context = context;
  for (IInterstitialProvider* provider : Ordered()) {
    if (!provider->IsInterstitialReady()) continue;
    _showing = true;
    // One answer at most reaches the caller, whatever the provider does.
    auto answered = std::make_shared<bool>(false);
    std::weak_ptr<VideoAdSystem*> self = _self;
    const bool taken = provider->ShowInterstitial(context, [self, answered, onInterstitialShown](bool shown) {
      if (*answered) return;
      *answered = true;
      if (auto s = self.lock(); s && *s) (*s)->_showing = false;
      if (onInterstitialShown) onInterstitialShown(shown);
    });
    if (taken) return true;
    *answered = true;
    _showing = false;
  }
  platform::Log::Info("#Video# No ads provider took the interstitial.");
  return false;
}

bool ScriptedInterstitialProvider::ShowInterstitial(const std::string& context, std::function<void(bool)> onShown) {
  ++_requests;
  _context = context;
  if (outcome == Outcome::Refuses || !ready || _pending) return false;
  _pending = std::move(onShown);
  if (answerAtOnce) Finish();
  return true;
}

bool ScriptedInterstitialProvider::Finish() {
  if (!_pending) return false;
  auto answer = std::move(_pending);
  _pending = nullptr;
  answer(outcome == Outcome::Shows);
  return true;
}

}  // namespace framework
