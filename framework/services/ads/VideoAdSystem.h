#pragma once
// The video ad system: offers interstitials to the ads providers in order until one
// accepts. A provider that takes a request answers exactly once, when the ad is over,
// with whether it was really shown. A refused request (one already on screen, or no
// provider taking it) gets no answer; ShowInterstitial says so by returning false.
//
// ScriptedInterstitialProvider is the local provider: tests and headless runs script it
// to show, fail or refuse.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

class IInterstitialProvider {
 public:
  virtual ~IInterstitialProvider() = default;
  virtual const std::string& Name() const = 0;
  virtual bool IsInterstitialReady() const = 0;
  // True when the provider takes the request; then onShown comes exactly once, later or
  // inside the call. False: it is not taken and onShown never comes.
  virtual bool ShowInterstitial(const std::string& context, std::function<void(bool)> onShown) = 0;
};

class VideoAdSystem {
 public:
  VideoAdSystem() = default;
  VideoAdSystem(const VideoAdSystem&) = delete;
  VideoAdSystem& operator=(const VideoAdSystem&) = delete;
  ~VideoAdSystem() { *_self = nullptr; }

  void AddProvider(std::shared_ptr<IInterstitialProvider> provider);
  // The server-given order of providers by name; names not listed follow in the order
  // they were added. Empty: the order they were added.
  void SetProviderOrder(std::vector<std::string> names) { _order = std::move(names); }

  bool IsInterstitialAvailable() const;
  bool IsShowingInterstitial() const { return _showing; }
  // True when a provider took the request (onInterstitialShown follows once); false
  // when it was refused (no answer comes).
  bool ShowInterstitial(const std::string& context, std::function<void(bool)> onInterstitialShown);
  const std::string& LastContext() const { return _context; }

 private:
  std::vector<IInterstitialProvider*> Ordered() const;

  std::vector<std::shared_ptr<IInterstitialProvider>> _providers;
  std::vector<std::string> _order;
  std::string _context;
  bool _showing = false;
  // Outlives this object inside pending answers, so a late answer is harmless.
  std::shared_ptr<VideoAdSystem*> _self = std::make_shared<VideoAdSystem*>(this);
};

class ScriptedInterstitialProvider : public IInterstitialProvider {
 public:
  enum class Outcome {
    Shows,    // answers true when finished
    Fails,    // takes the request, then answers false (the ad could not play)
    Refuses,  // does not take the request
  };

  explicit ScriptedInterstitialProvider(std::string name = "local") : _name(std::move(name)) {}

  bool ready = true;
  Outcome outcome = Outcome::Shows;
  // Answer inside ShowInterstitial instead of waiting for Finish().
  bool answerAtOnce = false;

  const std::string& Name() const override { return _name; }
  bool IsInterstitialReady() const override { return ready; }
  bool ShowInterstitial(const std::string& context, std::function<void(bool)> onShown) override;

  // The ad on screen ends now; false when none is on screen.
  bool Finish();
  bool IsShowing() const { return static_cast<bool>(_pending); }
  int Requests() const { return _requests; }
  const std::string& LastContext() const { return _context; }

 private:
  std::string _name;
  std::function<void(bool)> _pending;
  std::string _context;
  int _requests = 0;
};

}  // namespace framework
