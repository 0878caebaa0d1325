/*
 * Runs ReviewSystem against the process-wide InAppReview store, whose outcomes a test scripts
 * through Behaviour. Which path a request took is read from two traces: the store's recorded
 * LaunchReviewFlow calls and the log line of the in-game menu.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/services/review/ReviewSystem.h"
#include "platform/sdk/review/InAppReview.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

using platform::sdk::Behaviour;

class ReviewTest : public platform::testing::EngineTest {
 protected:
  ReviewTest() {
    // In-memory preferences per test keep a review mark left by one test from silencing the
    // fallback in the next.
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    store.Reset();
  }
  ~ReviewTest() override { store.Reset(); }
  size_t FallbacksShown() const {
    size_t n = 0;
    // The comparison adds 1 for a matching line and 0 otherwise.
    for (const auto& l : log.Lines()) n += l.text.find("#Review# Showing in-game menu") != std::string::npos;
    return n;
  }

  platform::testing::LogCapture log;
  platform::sdk::InAppReview& store = platform::sdk::InAppReview::Shared();
  ReviewSystem review{std::make_shared<ReviewFallback>()};
};

TEST_F(ReviewTest, ThePlatformFlowShowsOnceReadyAndTheFallbackRunsOtherwise) {
  review.RequestReview();  // no review info yet
  EXPECT_EQ(FallbacksShown(), 1u);
  EXPECT_EQ(store.calls.Count("LaunchReviewFlow"), 0u);

  bool ready = false;
  review.PrepareReview([&](bool ok) { ready = ok; });
  EXPECT_TRUE(ready);
  review.RequestReview();
  EXPECT_EQ(store.calls.Count("LaunchReviewFlow"), 1u);
  // Still 1: a launch that succeeds does not run the fallback as well.
  EXPECT_EQ(FallbacksShown(), 1u);

  store.launch.Then(Behaviour::Fail("ERROR"));  // a launch that fails at once falls back
  review.RequestReview();
  EXPECT_EQ(FallbacksShown(), 2u);
}

TEST_F(ReviewTest, AFailedPreparationAndAReviewedGameSkipTheFallback) {
  store.request.Then(Behaviour::Refuse("PLAY_STORE_NOT_FOUND"));
  bool ready = true;
  review.PrepareReview([&](bool ok) { ready = ok; });
  EXPECT_FALSE(ready);
  EXPECT_TRUE(log.Contains("#Review# Request review completed: PLAY_STORE_NOT_FOUND"));
  // A separate ReviewFallback object is enough here, as the mark lives in the preferences and not
  // in the instance.
  ReviewFallback().ReviewShown();
  review.RequestReview();
  EXPECT_EQ(FallbacksShown(), 0u);

  ReviewSystem editor{std::make_shared<ReviewFallback>(), std::make_unique<ReviewEditorController>()};
  // Clears the mark set above; otherwise the editor request would show nothing either.
  platform::Preferences::Current().SetInt(ReviewFallback::REVIEW_PLAYER_PREF, 0);
  editor.PrepareReview([&](bool ok) { ready = ok; });
  EXPECT_TRUE(ready);
  editor.RequestReview();
  EXPECT_EQ(FallbacksShown(), 1u);
}

}  // namespace
}  // namespace framework
