#pragma once
// Stand-in of the ads mediation service: its initialisation, the loads and shows of
// rewarded videos and interstitials, the banner's calls, and their callbacks. No ad
// network exists on this machine; this one answers the way the service does where the
// ads layer depends on it:
//
// - every callback carries the ad unit and the service's ad description, which it
//   sometimes leaves out (`describeAds` false: the description is null);
// - late answers reach the listeners on the main thread, between frames, through
//   MainThreadDispatcher, as the service's own thread hands them over.
//
// Each format's load and show is scripted with a ScriptedBehaviour:
//   load  Answer fills, Fail or Refuse is a "no fill" (the reason is the message), Late(n)
//         fills n frames later, Never leaves the load without an answer
//   show  Answer: displayed, reward (rewarded videos), revenue, hidden; Refuse: the same
//         closed before the reward; Fail: display failed; Late(n): displayed now, the rest
//         n frames later; Never: displayed, and it stays on screen until FinishShow
// `initialization`: Answer reports the service initialised at once, Late(n) n frames
// later, Never not at all (Fail and Refuse answer as Answer: the service always starts).
// Banner shows need no answer; a banner load is its creation.
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ListenerList.h"
#include "platform/sdk/ScriptedBehaviour.h"

namespace platform::sdk {

// An ad as the mediation service describes it.
struct MediationAdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;
  std::string networkName;
  std::string networkPlacement;
  std::string placement;
  std::string creativeIdentifier;
  double revenue = 0;
  std::string revenuePrecision;
  int64_t latencyMillis = 0;
  std::string dspName;
};

struct MediationErrorInfo {
  int32_t code = 0;
  std::string message;
  int32_t mediatedNetworkErrorCode = 0;
  std::string mediatedNetworkErrorMessage;
  std::string adLoadFailureInfo;
  int64_t latencyMillis = 0;
};

struct MediationReward {
  std::string label;
  int32_t amount = 0;
};

enum class MediationBannerPosition { TopCenter, BottomCenter };
enum class MediationFormat { Rewarded, Interstitial, Banner };

const char* ToText(MediationFormat format);

// The callbacks of one format; `info` is null when the service gave no description. The
// banner's format raises only loaded, loadFailed, clicked, expanded, collapsed and
// revenuePaid.
struct MediationFormatEvents {
  using AdEvent = ListenerList<const std::string&, const MediationAdInfo*>;
  using ErrorEvent = ListenerList<const std::string&, const MediationErrorInfo&>;

  AdEvent loaded;
  ErrorEvent loadFailed;
  ListenerList<const std::string&, const MediationErrorInfo&, const MediationAdInfo*> displayFailed;
  AdEvent displayed;
  AdEvent clicked;
  AdEvent hidden;
  ListenerList<const std::string&, const MediationReward&, const MediationAdInfo*> receivedReward;
  AdEvent revenuePaid;
  AdEvent expanded;
  AdEvent collapsed;
};

class MediationSdk {
 public:
  struct FormatScript {
    ScriptedBehaviour load;
    ScriptedBehaviour show;
    bool describeAds = true;  // false: every callback of the format comes without a description
    static constexpr double DEFAULT_REVENUE = 0.0012;
    double revenue = DEFAULT_REVENUE;  // of each impression, in US dollars
  };

  MediationSdk() = default;
  MediationSdk(const MediationSdk&) = delete;
  MediationSdk& operator=(const MediationSdk&) = delete;

  // The process's one service, which the host's stand-in choice scripts; tests may make
  // their own.
  static MediationSdk& Shared();
  // Not initialised, nothing on screen, no calls, every script answering at once with
  // described ads; late answers on their way are dropped. Listeners stay.
  void Reset();

  ScriptedBehaviour initialization;
  FormatScript& Script(MediationFormat format) { return _formats[Index(format)].script; }
  MediationFormatEvents& Events(MediationFormat format) { return _formats[Index(format)].events; }

  ListenerList<> OnSdkInitializedEvent;

  void SetSdkKey(const std::string& key);
  void SetUserId(const std::string& id);
  void InitializeSdk(const std::vector<std::string>& adUnitIds);
  bool IsInitialized() const { return _initialized; }

  void LoadRewardedAd(const std::string& unit) { Load(MediationFormat::Rewarded, unit); }
  void ShowRewardedAd(const std::string& unit) { Show(MediationFormat::Rewarded, unit); }
  void LoadInterstitial(const std::string& unit) { Load(MediationFormat::Interstitial, unit); }
  void ShowInterstitial(const std::string& unit) { Show(MediationFormat::Interstitial, unit); }

  void CreateBanner(const std::string& unit, MediationBannerPosition position);
  void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value);
  void UpdateBannerPosition(const std::string& unit, MediationBannerPosition position);
  void SetBannerBackgroundColor(const std::string& unit, uint32_t rgba);
  void ShowBanner(const std::string& unit);
  void HideBanner(const std::string& unit);

  // Ends the full-screen ad of the format still on screen (one whose show was scripted
  // Never): hidden, after its reward when `rewarded`. False when none is on screen.
  bool FinishShow(MediationFormat format, bool rewarded);
  bool IsOnScreen(MediationFormat format) const { return _formats[Index(format)].onScreen; }

  // Every call, in order, as "Name arguments" ("LoadRewardedAd unit-r", "InitializeSdk a b").
  const std::vector<std::string>& Calls() const { return _calls; }
  int CallCount(const std::string& name) const;
  const std::string& SdkKey() const { return _sdkKey; }
  const std::string& UserId() const { return _userId; }

 private:
  struct Format {
    FormatScript script;
    MediationFormatEvents events;
    ScriptedBehaviour later;  // carries the late rest of a show to the main thread
    bool onScreen = false;
    std::string unit;  // of the ad on screen
  };

  static size_t Index(MediationFormat format) { return static_cast<size_t>(format); }
  void Load(MediationFormat format, const std::string& unit);
  void Show(MediationFormat format, const std::string& unit);
  // The rest of a show after its display: reward, revenue, hidden.
  void Close(MediationFormat format, bool rewarded);
  // The description of the format's next callback; none when the script leaves it out.
  std::optional<MediationAdInfo> Describe(MediationFormat format, const std::string& unit) const;
  void Record(std::string call) { _calls.push_back(std::move(call)); }

  Format _formats[3];
  std::vector<std::string> _calls;
  std::string _sdkKey;
  std::string _userId;
  bool _initialized = false;
};

}  // namespace platform::sdk
