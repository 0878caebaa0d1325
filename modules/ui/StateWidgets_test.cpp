/*
 * Checks state switching on a small video widget with three children and a real animator. The
 * children write each enter, exit and refresh into a shared journal, so a test can compare the
 * exact order of calls. The fixture builds the scene but does not initialise the widget; each test
 * that switches states does that itself. The animator is checked by the name of its current state,
 * after a Step where a trigger has to take effect.
 */
#include "modules/ui/StateWidgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "modules/ui/VideoWidgets.h"
#include "modules/ui/WidgetTestFixture.h"
#include "platform/media/Animator.h"

namespace modules::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::LogLevel;
using platform::SceneObject;
using S = eVideoWidgetBaseStates;
using Model = std::shared_ptr<IVideoWidgetModel>;
using Listener = IVideoWidgetEventsListener*;
using Animation = StateAnimationData<S>;

// A child whose state is set from outside. It writes entries such as "ADS.enter", so journal must
// point somewhere before the first hook runs.
class VideoState : public VideoWidgetBaseState<S, Model, Listener> {
 public:
  S state = S::ADS;
  platform::testing::Journal* journal = nullptr;
  S State() const override { return state; }
  void OnStateEnter() override { Write("enter"); }
  void OnStateExit() override { Write("exit"); }
  Listener CurrentListener() const { return _listener; }

 protected:
  void RefreshInternal() override { Write("refresh"); }

 private:
  void Write(const char* what) { journal->push_back(detail::StateName(state) + "." + what); }
};

// Availability is asked first, so a model without a video gives LOADING whatever it says about
// ads.
class Video : public VideoWidgetBase<S, VideoState, Model, Listener, Animation> {
 protected:
  S GetCurrentState() override {
    if (!_model->IsVideoAvailable()) return S::LOADING;
    return _model->HasNoAds() ? S::NO_ADS : S::ADS;
  }
};

// Only its address matters here: the listener test compares pointers.
class NoOne : public IVideoWidgetEventsListener {
 public:
  void OnWatchVideoButtonClicked() override {}
};

// State and trigger names must equal what SuggestStatesAndTriggersNames produces, since the
// fixture fills its rows that way. The single trigger leads to Ads from any state.
platform::AnimatorController Panel() {
  platform::AnimatorController c;
  c.parameters = {{.name = "ToAdsFromLoading", .type = platform::AnimatorParameterType::Trigger}};
  c.states = {{.name = "Idle", .loop = true}, {.name = "Ads", .loop = true},
              {.name = "NoAds", .loop = true}, {.name = "Loading", .loop = true}};
  c.anyState = {{.when = platform::AnimatorCondition::Trigger, .parameter = "ToAdsFromLoading", .to = "Ads"}};
  return c;
}

class StateWidgetsTest : public testing::WidgetTest {
 protected:
  StateWidgetsTest() {
    SceneObject& o = Make("Video");
    animator = &o.AddComponent<platform::Animator>();
    animator->SetController(Panel());
    animation = &o.AddComponent<Animation>();
    animation->statesData = {{S::ADS, ""}, {S::NO_ADS, ""}, {S::LOADING, ""}};
    // The only pair with a row; every other pair takes the logged fallback to a direct play.
    animation->transitionsData = {{S::LOADING, S::ADS, ""}};
    animation->SuggestStatesAndTriggersNames();
    // This order fixes the indices used by the tests: children[0] is ADS, children[1] NO_ADS and
    // children[2] LOADING. Active() reports in the same order.
    for (S s : {S::ADS, S::NO_ADS, S::LOADING}) {
      VideoState& child = Make(detail::StateName(s), &o).AddComponent<VideoState>();
      child.state = s;
      child.journal = &journal;
      children.push_back(&child);
    }
    video = &o.AddComponent<Video>();
    video->_stateAnimationData = animation;
  }
  std::vector<bool> Active() const {
    std::vector<bool> active;
    for (const VideoState* c : children) active.push_back(c->Owner().ActiveSelf());
    return active;
  }

  platform::Animator* animator = nullptr;
  Animation* animation = nullptr;
  std::vector<VideoState*> children;
  Video* video = nullptr;
  std::shared_ptr<TestVideoWidgetModel> model = std::make_shared<TestVideoWidgetModel>();
};

TEST_F(StateWidgetsTest, NamesArePascalCased) {
  EXPECT_EQ(animation->statesData[1].animatorState, "NoAds");
  EXPECT_EQ(animation->transitionsData[0].animatorTrigger, "ToAdsFromLoading");
  // Each underscore only marks the start of a part, so leading and doubled ones add nothing: SOME,
  // LONG and NAME become Some, Long and Name.
  EXPECT_EQ(detail::PascalName("__SOME__LONG_NAME"), "SomeLongName");
}

TEST_F(StateWidgetsTest, TheFirstStatePlaysDirectlyAndLaterOnesTransition) {
  platform::testing::LogCapture log;
  // The children are not collected before Initialize, so the call is logged and dropped.
  video->SetState(S::ADS);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "WidgetWithStates Video has not been initialized"));
  video->Initialize();
  video->Refresh();  // no model yet: nothing
  EXPECT_THAT(journal, IsEmpty());

  // With no video available GetCurrentState gives LOADING, the third child.
  model->isVideoAvailable = false;
  video->SetData(model);
  video->Refresh();
  EXPECT_THAT(journal, ElementsAre("LOADING.enter", "LOADING.refresh"));
  EXPECT_THAT(Active(), ElementsAre(false, false, true));
  EXPECT_EQ(animator->CurrentStateName(), "Loading") << "played directly";

  journal.clear();
  video->Refresh();
  EXPECT_THAT(journal, ElementsAre("LOADING.refresh")) << "the same state only refreshes";

  journal.clear();
  model->isVideoAvailable = true;
  video->Refresh();
  EXPECT_THAT(journal, ElementsAre("LOADING.exit", "ADS.enter", "ADS.refresh"));
  // A trigger is taken up when the animator steps, whereas the direct play above showed at once.
  Step();
  EXPECT_EQ(animator->CurrentStateName(), "Ads") << "through the transition's trigger";

  journal.clear();
  // Set past the model, which still calls for ADS; the pair ADS to NO_ADS has no row.
  video->SetState(S::NO_ADS);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "State Transition from: ADS to: NO_ADS could not be found"));
  EXPECT_EQ(animator->CurrentStateName(), "NoAds") << "the fallback plays the state";

  // Disabled and enabled again: the next switch plays directly, without an exit.
  video->SetEnabled(false);
  video->SetEnabled(true);
  journal.clear();
  // Had the disable kept the current child, the journal would start with "NO_ADS.exit".
  video->SetState(S::LOADING);
  EXPECT_THAT(journal, ElementsAre("LOADING.enter", "LOADING.refresh"));
}

TEST_F(StateWidgetsTest, UnknownStatesAndMissingRowsAreLoggedAndChangeNothing) {
  video->Initialize();
  video->SetState(S::ADS);
  platform::testing::LogCapture log;
  // No child has this state and the enumeration has no name for it, so the log shows the bare
  // number.
  video->SetState(static_cast<S>(7));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "State with name 7 could not be found"));
  EXPECT_EQ(video->CurrentState(), children[0]);

  animation->statesData.pop_back();  // no row for LOADING
  const std::string before = animator->CurrentStateName();
  animation->Play(S::LOADING);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no animator state for the state LOADING")) << log.Dump();
  EXPECT_EQ(animator->CurrentStateName(), before);

  // The enumerator is spelled NO_ADS, and names must match exactly, so this text goes to the
  // animator unchanged.
  animation->Play("NoAds");  // not a state name: an animator state
  EXPECT_EQ(animator->CurrentStateName(), "NoAds");
  // This one does read as a state, and its row turns it into "Ads"; the controller has no state
  // called "ADS".
  animation->Play("ADS");
  EXPECT_EQ(animator->CurrentStateName(), "Ads");
}

TEST_F(StateWidgetsTest, IgnoredTransitionsJumpAndUnreadableTextsMeanTheZeroState) {
  animation->ignoreTransitions = true;
  animation->PlayTransition(S::LOADING, S::ADS);
  Step();
  EXPECT_EQ(animator->CurrentStateName(), "Ads");
  EXPECT_FALSE(animator->GetBool("ToAdsFromLoading")) << "no trigger was set";

  animation->ignoreTransitions = false;
  animation->Play(S::NO_ADS);
  platform::testing::LogCapture log;
  // Neither text is a name or a number, so both become the zero value, which is ADS. That pair has
  // no row, hence the error.
  animation->PlayTransition("what", "ever");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "State Transition from: ADS to: ADS could not be found"));
  // The number 2 reads as LOADING, which gives the one pair that has a trigger.
  animation->PlayTransition("2", "ADS");  // by number and by name
  // Looked at before any Step, while the trigger is still waiting.
  EXPECT_TRUE(animator->GetBool("ToAdsFromLoading"));
}

TEST_F(StateWidgetsTest, TheListenerReachesEveryChild) {
  // Must come first, because SetListener walks the children collected here.
  video->Initialize();
  NoOne listener;
  video->SetListener(&listener);
  for (const VideoState* c : children) EXPECT_EQ(c->CurrentListener(), &listener);
}

}  // namespace
}  // namespace modules::ui
