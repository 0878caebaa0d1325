/*
 * Plays the ads service from scripts: a call goes into the call log first, then the scripted
 * behaviour of its format picks which listeners are raised. When the answer is not a late one, the
 * listeners run inside the call, before it returns. Load and CreateBanner end in loaded or
 * loadFailed; Show raises displayed and leaves the rest to Close, which FinishShow also uses.
 * Close works from the on-screen flag and unit that Show stored for the format.
 */
#include "platform/sdk/mediation/MediationSdk.h"

#include <algorithm>

namespace platform::sdk {

namespace {
// The service's code for a load that found no ad.
constexpr int32_t NO_FILL = 204;

const char* ToText(MediationBannerPosition position) {
  return position == MediationBannerPosition::TopCenter ? "TopCenter" : "BottomCenter";
}
}  // namespace

const char* ToText(MediationFormat format) {
  switch (format) {
    case MediationFormat::Rewarded: return "REWARDED";
    case MediationFormat::Interstitial: return "INTER";
    case MediationFormat::Banner: return "BANNER";
  }
  return "REWARDED";
}

MediationSdk& MediationSdk::Shared() {
  static MediationSdk sdk;
  return sdk;
}

void MediationSdk::Reset() {
  initialization.Reset();
  initialization.SetDefault(Behaviour::Answer());
  for (Format& f : _formats) {
    f.script.load.Reset();
    f.script.load.SetDefault(Behaviour::Answer());
    f.script.show.Reset();
    f.script.show.SetDefault(Behaviour::Answer());
    f.script.describeAds = true;
    f.script.revenue = FormatScript::DEFAULT_REVENUE;
    // Without this, the late rest of a show from before the reset could close an ad shown after
    // it. No default is set here because Show queues a behaviour on it each time before playing
    // it.
    f.later.Reset();
    f.onScreen = false;
    f.unit.clear();
  }
  _calls.clear();
  _sdkKey.clear();
  _userId.clear();
  _initialized = false;
}

void MediationSdk::SetSdkKey(const std::string& key) {
  _sdkKey = key;
  Record("SetSdkKey");  // the key is a secret: not recorded
}

void MediationSdk::SetUserId(const std::string& id) {
  _userId = id;
  Record("SetUserId " + id);
}

void MediationSdk::InitializeSdk(const std::vector<std::string>& adUnitIds) {
  std::string call = "InitializeSdk";
  for (const std::string& unit : adUnitIds) call += " " + unit;
  Record(std::move(call));
  // All three outcomes share this, so a scripted Fail still ends initialised. The flag is set
  // before the event, so a listener that asks IsInitialized gets true.
  auto report = [this] {
    _initialized = true;
    OnSdkInitializedEvent.Invoke();
  };
  initialization.Play({.answer = report, .fail = [report](const std::string&) { report(); },
                       .refuse = [report](const std::string&) { report(); }});
}

// Matches the whole name, alone or followed by a space: "ShowBanner" counts "ShowBanner u", while
// "Show" does not.
int MediationSdk::CallCount(const std::string& name) const {
  return static_cast<int>(std::count_if(_calls.begin(), _calls.end(), [&](const std::string& call) {
    return call == name || call.starts_with(name + " ");
  }));
}

// Reads the script when a callback is raised, not when the ad was requested, so a change of
// revenue or describeAds made while a load is late shows in its fill.
std::optional<MediationAdInfo> MediationSdk::Describe(MediationFormat format, const std::string& unit) const {
  const FormatScript& script = _formats[Index(format)].script;
  if (!script.describeAds) return std::nullopt;
  MediationAdInfo info;
  info.adUnitIdentifier = unit;
  info.adFormat = ToText(format);
  info.networkName = "StandInNetwork";
  info.networkPlacement = "stand-in-placement";
  info.creativeIdentifier = "creative-" + unit;
  info.revenue = script.revenue;
  info.revenuePrecision = "exact";
  info.latencyMillis = 120;
  return info;
}

void MediationSdk::Load(MediationFormat format, const std::string& unit) {
  Record(std::string(format == MediationFormat::Rewarded ? "LoadRewardedAd " : "LoadInterstitial ") + unit);
  Format& f = _formats[Index(format)];
  // Captures format and unit by value because it may run frames after the caller's string is gone.
  // The description is a local of the lambda, so the pointer listeners receive holds only during
  // the callback; they must copy what they keep.
  auto fill = [this, format, unit] {
    auto info = Describe(format, unit);
    Events(format).loaded.Invoke(unit, info ? &*info : nullptr);
  };
  auto noFill = [this, format, unit](const std::string& reason) {
    MediationErrorInfo error{NO_FILL, reason, -1, "no fill", "", 120};
    Events(format).loadFailed.Invoke(unit, error);
  };
  f.script.load.Play({.answer = fill, .fail = noFill, .refuse = noFill});
}

void MediationSdk::Show(MediationFormat format, const std::string& unit) {
  Record(std::string(format == MediationFormat::Rewarded ? "ShowRewardedAd " : "ShowInterstitial ") + unit);
  Format& f = _formats[Index(format)];
  // Taken with Next rather than played, because displayed is due at once for each kind but Fail,
  // and only what follows depends on the kind.
  const Behaviour behaviour = f.script.show.Next();
  if (behaviour.kind == Behaviour::Kind::Fail) {
    auto info = Describe(format, unit);
    MediationErrorInfo error{-23, behaviour.reason, -1, "display failed", "", 0};
    Events(format).displayFailed.Invoke(unit, error, info ? &*info : nullptr);
    return;
  }
  // Set before displayed is raised, so a listener already finds the ad on screen. If that listener
  // calls FinishShow, the Close below for Answer or Refuse finds nothing to end.
  f.onScreen = true;
  f.unit = unit;
  {
    auto info = Describe(format, unit);
    Events(format).displayed.Invoke(unit, info ? &*info : nullptr);
  }
  switch (behaviour.kind) {
    case Behaviour::Kind::Answer: Close(format, true); break;
    case Behaviour::Kind::Refuse: Close(format, false); break;
    case Behaviour::Kind::Late:
      // The rest comes from the service's thread, a number of frames later.
      f.later.Then(behaviour);
      // Uses a script of its own for the delay: the show script has already given up this step,
      // and playing it again would use the step of the next show.
      f.later.Play({.answer = [this, format] { Close(format, true); }});
      break;
    default: break;  // Never: it stays on screen
  }
}

void MediationSdk::Close(MediationFormat format, bool rewarded) {
  Format& f = _formats[Index(format)];
  // Lets a late rest that arrives after FinishShow pass without a second round of callbacks, as
  // long as no new ad of the format is up.
  if (!f.onScreen) return;
  f.onScreen = false;
  // A copy, because a listener below may start the next show of this format, which overwrites the
  // stored unit while these callbacks still need the old one. The flag is cleared beforehand for
  // the same reason: clearing it afterwards would take the new ad off screen.
  const std::string unit = f.unit;
  auto info = Describe(format, unit);
  const MediationAdInfo* described = info ? &*info : nullptr;
  if (rewarded && format == MediationFormat::Rewarded)
    Events(format).receivedReward.Invoke(unit, MediationReward{"coins", 1}, described);
  Events(format).revenuePaid.Invoke(unit, described);
  Events(format).hidden.Invoke(unit, described);
}

bool MediationSdk::FinishShow(MediationFormat format, bool rewarded) {
  if (!IsOnScreen(format)) return false;
  Close(format, rewarded);
  return true;
}

void MediationSdk::CreateBanner(const std::string& unit, MediationBannerPosition position) {
  Record("CreateBanner " + unit + " " + ToText(position));
  Format& f = _formats[Index(MediationFormat::Banner)];
  auto fill = [this, unit] {
    auto info = Describe(MediationFormat::Banner, unit);
    Events(MediationFormat::Banner).loaded.Invoke(unit, info ? &*info : nullptr);
  };
  auto noFill = [this, unit](const std::string& reason) {
    Events(MediationFormat::Banner).loadFailed.Invoke(unit, MediationErrorInfo{NO_FILL, reason, -1, "no fill", "", 120});
  };
  f.script.load.Play({.answer = fill, .fail = noFill, .refuse = noFill});
}

void MediationSdk::SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) {
  Record("SetBannerExtraParameter " + unit + " " + key + " " + value);
}

void MediationSdk::UpdateBannerPosition(const std::string& unit, MediationBannerPosition position) {
  Record("UpdateBannerPosition " + unit + " " + ToText(position));
}

void MediationSdk::SetBannerBackgroundColor(const std::string& unit, uint32_t rgba) {
  Record("SetBannerBackgroundColor " + unit + " " + std::to_string(rgba));
}

// Takes no scripted step. Each call counts as an impression, so showing the same banner twice
// raises revenuePaid twice.
void MediationSdk::ShowBanner(const std::string& unit) {
  Record("ShowBanner " + unit);
  Format& f = _formats[Index(MediationFormat::Banner)];
  f.onScreen = true;
  f.unit = unit;
  auto info = Describe(MediationFormat::Banner, unit);
  Events(MediationFormat::Banner).revenuePaid.Invoke(unit, info ? &*info : nullptr);
}

void MediationSdk::HideBanner(const std::string& unit) {
  Record("HideBanner " + unit);
  _formats[Index(MediationFormat::Banner)].onScreen = false;
}

}  // namespace platform::sdk
