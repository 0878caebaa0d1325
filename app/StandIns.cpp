#include "app/StandIns.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>

#include "platform/engine/Resources.h"
#include "platform/sdk/adid/AdvertisingIdClient.h"
#include "platform/sdk/appanalytics/AppAnalyticsSdk.h"
#include "platform/sdk/attribution/AttributionSdk.h"
#include "platform/sdk/consent/ConsentSdk.h"
#include "platform/sdk/gameanalytics/GameAnalyticsSdk.h"
#include "platform/sdk/haptics/HapticFeedback.h"
#include "platform/sdk/mediation/MediationSdk.h"
#include "platform/sdk/notifications/LocalNotifications.h"
#include "platform/sdk/push/PushMessaging.h"
#include "platform/sdk/review/InAppReview.h"
#include "platform/sdk/signin/PlatformSignIn.h"
#include "platform/sdk/socialevents/SocialEventsSdk.h"
#include "platform/sdk/store/DeviceStore.h"
#include "platform/serial/Serial.h"

namespace app {

namespace {

using platform::sdk::ScriptedBehaviour;

// Ties a name to the behaviours it sets. They are fetched through a function, so that listing or
// looking up names does not touch the SDK objects; that happens only when the entry is applied.
struct Entry {
  const char* name;
  std::function<std::vector<ScriptedBehaviour*>()> behaviours;
};

// Order is part of the contract: a whole name has to stand before its parts, because
// ApplyStandInChoice walks the table from top to bottom and a later entry overwrites an earlier
// one. The table is built on the first call and then kept, so pointers to its entries stay valid.
const std::vector<Entry>& Table() {
  using namespace platform::sdk;
  static const std::vector<Entry> table{
      {"consent", [] { return std::vector<ScriptedBehaviour*>{&ConsentSdk::Shared().update, &ConsentSdk::Shared().form}; }},
      {"consent.update", [] { return std::vector<ScriptedBehaviour*>{&ConsentSdk::Shared().update}; }},
      {"consent.form", [] { return std::vector<ScriptedBehaviour*>{&ConsentSdk::Shared().form}; }},
      {"attribution",
       [] { return std::vector<ScriptedBehaviour*>{&AttributionSdk::Shared().behaviour, &AttributionSdk::Shared().conversion}; }},
      {"attribution.id", [] { return std::vector<ScriptedBehaviour*>{&AttributionSdk::Shared().behaviour}; }},
      {"attribution.conversion", [] { return std::vector<ScriptedBehaviour*>{&AttributionSdk::Shared().conversion}; }},
      {"gameanalytics", [] { return std::vector<ScriptedBehaviour*>{&GameAnalyticsSdk::Shared().behaviour}; }},
      {"appanalytics", [] { return std::vector<ScriptedBehaviour*>{&AppAnalyticsSdk::Shared().behaviour}; }},
      {"socialevents",
       [] {
         return std::vector<ScriptedBehaviour*>{&SocialEventsSdk::Shared().initialization, &SocialEventsSdk::Shared().behaviour};
       }},
      {"socialevents.init", [] { return std::vector<ScriptedBehaviour*>{&SocialEventsSdk::Shared().initialization}; }},
      {"socialevents.events", [] { return std::vector<ScriptedBehaviour*>{&SocialEventsSdk::Shared().behaviour}; }},
      {"signin", [] { return std::vector<ScriptedBehaviour*>{&PlatformSignIn::Shared().behaviour}; }},
      {"adid", [] { return std::vector<ScriptedBehaviour*>{&AdvertisingIdClient::Shared().behaviour}; }},
      {"mediation",
       [] {
         // The whole name covers six behaviours: the start-up, load and show for two formats, and
         // load alone for the banner. A new part needs a place here as well as an entry of its
         // own.
         auto& sdk = MediationSdk::Shared();
         return std::vector<ScriptedBehaviour*>{&sdk.initialization,
                                                &sdk.Script(MediationFormat::Rewarded).load,
                                                &sdk.Script(MediationFormat::Rewarded).show,
                                                &sdk.Script(MediationFormat::Interstitial).load,
                                                &sdk.Script(MediationFormat::Interstitial).show,
                                                &sdk.Script(MediationFormat::Banner).load};
       }},
      {"mediation.init", [] { return std::vector<ScriptedBehaviour*>{&MediationSdk::Shared().initialization}; }},
      {"mediation.rewarded.load",
       [] { return std::vector<ScriptedBehaviour*>{&MediationSdk::Shared().Script(MediationFormat::Rewarded).load}; }},
      {"mediation.rewarded.show",
       [] { return std::vector<ScriptedBehaviour*>{&MediationSdk::Shared().Script(MediationFormat::Rewarded).show}; }},
      {"mediation.interstitial.load",
       [] { return std::vector<ScriptedBehaviour*>{&MediationSdk::Shared().Script(MediationFormat::Interstitial).load}; }},
      {"mediation.interstitial.show",
       [] { return std::vector<ScriptedBehaviour*>{&MediationSdk::Shared().Script(MediationFormat::Interstitial).show}; }},
      {"mediation.banner.load",
       [] { return std::vector<ScriptedBehaviour*>{&MediationSdk::Shared().Script(MediationFormat::Banner).load}; }},
      {"push", [] { return std::vector<ScriptedBehaviour*>{&PushMessaging::Shared().dependencies}; }},
      // The device store is made by its installer: these set the stores made after.
      {"store",
       [] {
         auto& chosen = DeviceStore::Chosen();
         return std::vector<ScriptedBehaviour*>{&chosen.services, &chosen.initialization, &chosen.purchase};
       }},
      {"store.services", [] { return std::vector<ScriptedBehaviour*>{&DeviceStore::Chosen().services}; }},
      {"store.init", [] { return std::vector<ScriptedBehaviour*>{&DeviceStore::Chosen().initialization}; }},
      {"store.purchase", [] { return std::vector<ScriptedBehaviour*>{&DeviceStore::Chosen().purchase}; }},
      {"review",
       [] { return std::vector<ScriptedBehaviour*>{&InAppReview::Shared().request, &InAppReview::Shared().launch}; }},
      {"review.request", [] { return std::vector<ScriptedBehaviour*>{&InAppReview::Shared().request}; }},
      {"review.launch", [] { return std::vector<ScriptedBehaviour*>{&InAppReview::Shared().launch}; }},
      {"haptics", [] { return std::vector<ScriptedBehaviour*>{&HapticFeedback::Shared().behaviour}; }},
      {"notifications", [] { return std::vector<ScriptedBehaviour*>{&LocalNotificationFacility::Shared().permission}; }},
  };
  return table;
}

// Matches the full name, so "consent" does not find "consent.form"; an unknown name gives nullptr.
const Entry* Find(std::string_view name) {
  for (const Entry& entry : Table())
    if (name == entry.name) return &entry;
  return nullptr;
}

}  // namespace

// Names come in table order, each service followed by its parts.
std::vector<std::string> StandInNames() {
  std::vector<std::string> names;
  for (const Entry& entry : Table()) names.emplace_back(entry.name);
  return names;
}

bool ApplyStandInChoice(const platform::sdk::StandInChoice& choice, std::string& why) {
  // A first pass that only checks, so that one unknown name refuses the choice before anything is
  // set.
  for (const auto& [name, behaviour] : choice) {
    if (Find(name)) continue;
    why = "unknown stand-in '" + name + "' (";
    // Lists the known names for the reader; the last entry is recognised by its address and closes
    // the bracket instead of adding a comma.
    for (const Entry& entry : Table()) why += std::string(entry.name) + (&entry == &Table().back() ? ")" : ", ");
    return false;
  }
  // Whole names before their parts, whatever the order they were given in.
  for (const Entry& entry : Table()) {
    // With "consent" and "consent.form" both chosen, the first sets update and form, then the
    // second replaces form alone. Walking the choice itself would make the result depend on its
    // own order.
    const auto it = choice.find(std::string_view(entry.name));
    // Entries that were not chosen keep the default they have.
    if (it == choice.end()) continue;
    for (ScriptedBehaviour* behaviour : entry.behaviours()) behaviour->SetDefault(it->second);
  }
  return true;
}

// Call it after the resource root is set, since the settings are looked up there. Without a file
// or a variable the choice stays empty, nothing is changed and the result is true.
bool UseStandIns(std::string& why) {
  platform::sdk::StandInChoice choice;
  const auto path = platform::Resources::Root() / "Settings" / "StandIns.json";
  std::ifstream file(path);
  // A file that cannot be opened is skipped without an error: the settings are optional.
  if (file) {
    std::stringstream text;
    text << file.rdbuf();
    platform::serial::Json asset;
    const platform::serial::Result parsed = platform::serial::ParseText(text.str(), asset);
    // Refuses text that is not JSON as well as valid JSON of another shape, such as an array; only
    // the first case has a parser error to quote.
    if (!parsed.ok() || !asset.is_object()) {
      why = "Settings/StandIns does not read: " + (parsed.ok() ? std::string("not an object") : parsed.error());
      return false;
    }
    // Rewrites the object as the text form that the variable uses, so both sources go through the
    // same parser. Two members a and b with values x and y become "a=x,b=y,", with a comma after
    // the last one too.
    std::string list;
    for (const auto& [name, value] : platform::serial::Members(asset)) {
      // The type is checked before the value is read as a string, so a number or a nested object
      // is reported by its member name.
      if (!value.is_string()) {
        why = "Settings/StandIns: '" + name + "' is not a behaviour text";
        return false;
      }
      list += name + "=" + value.get<std::string>() + ",";
    }
    if (!platform::sdk::ParseStandInChoice(list, choice, why)) {
      why = "Settings/StandIns: " + why;
      return false;
    }
  }
  // Parsed into the same choice after the file, so a single run can add to the settings without
  // editing them. An unset variable gives a null pointer and is skipped.
  if (const char* run = std::getenv("SNAKE_STAND_INS")) {
    if (!platform::sdk::ParseStandInChoice(run, choice, why)) {
      why = "SNAKE_STAND_INS: " + why;
      return false;
    }
  }
  if (!ApplyStandInChoice(choice, why)) {
    why = "stand-ins: " + why;
    return false;
  }
  return true;
}

}  // namespace app
