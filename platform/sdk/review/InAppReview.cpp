/*
 * Runs the two steps of the review flow, each from its own script, through one helper that turns
 * the outcome into a call of Done. The steps do not check each other: a launch plays its script
 * even when no request came before it.
 */
#include "platform/sdk/review/InAppReview.h"

namespace platform::sdk {
namespace {
void Play(ScriptedBehaviour& behaviour, InAppReview::Done done) {
  auto failed = [done](const std::string& why) {
    if (done) done(false, why);
  };
  behaviour.Play({[done] {
                    if (done) done(true, "NO_ERROR");
                  },
                  failed, failed});
}
}  // namespace

InAppReview& InAppReview::Shared() {
  static InAppReview store;
  return store;
}

void InAppReview::RequestReviewFlow(Done done) {
  calls.Record("RequestReviewFlow");
  Play(request, std::move(done));
}

void InAppReview::LaunchReviewFlow(Done done) {
  calls.Record("LaunchReviewFlow");
  Play(launch, std::move(done));
}

void InAppReview::Reset() {
  request.Reset();
  request.SetDefault(Behaviour::Answer());
  launch.Reset();
  launch.SetDefault(Behaviour::Answer());
  calls.Clear();
}

}  // namespace platform::sdk
