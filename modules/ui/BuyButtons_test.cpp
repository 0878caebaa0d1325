/*
 * Runs the buttons through simulated pointer input and stepped frames, and checks what a price
 * lets through. The fixture builds a button with a sound recorder, a particle effect and a
 * listener, so a test reads the outcome from clicks (the times of onClick), notEnough and
 * sound->played. A test sets the price first, then presses. The repeatable tests also let 0.5 s
 * pass before the first press, because a press too close to the last click time would be delayed.
 */
#include "modules/ui/BuyButtons.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "modules/ui/ISoundService.h"
#include "modules/ui/ResourceWidget.h"
#include "modules/ui/WidgetTestFixture.h"
#include "platform/di/Container.h"
#include "platform/engine/Time.h"
#include "platform/media/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace modules::ui {
namespace {

using ::testing::ElementsAre;
using platform::SceneObject;
using platform::Vec2;
using platform::ui::Image;

// Keeps the sounds in order of play. The default click is noted as "default", which tells it apart
// from the button's own "cash".
class CountingSound : public ISoundService {
 public:
  std::vector<std::string> played;
  void Play(std::string_view name) override { played.emplace_back(name); }
  void PlayDefaultClick() override { played.emplace_back("default"); }
};

// Cuts the amount to a whole number and adds the id: 100 and "coins" give "100 coins".
class Coins : public INumberFormatService {
 public:
  std::string ToResourceValue(double amount, std::string_view id) override {
    return std::to_string(static_cast<int>(amount)) + " " + std::string(id);
  }
};

// The enough flag is independent of the amount, which lets a test make a cost of 0 that is still
// short.
std::shared_ptr<IResourceModel> Cost(std::string id, double amount, bool enough) {
  auto cost = std::make_shared<TestResourceModel>();
  cost->id = std::move(id);
  // Reads cost->id, since the parameter has been moved from by now.
  cost->icon = cost->id + "_icon";
  cost->amount = amount;
  cost->hasEnough = enough;
  return cost;
}

std::shared_ptr<TestBuyButtonModel> Price(std::vector<std::shared_ptr<IResourceModel>> costs) {
  auto price = std::make_shared<TestBuyButtonModel>();
  price->resourcesCost = std::move(costs);
  return price;
}

// A 300 x 300 button at (700, 1200) on an overlay canvas, its middle at (850, 1350).
class BuyButtonTest : public testing::WidgetTest {
 protected:
  // The services are bound before Button and Slot inject from the container. The fixture keeps its
  // own pointer to the sound recorder for the checks.
  BuyButtonTest() {
    container.Bind<ISoundService>().FromInstance(sound);
    container.Bind<INumberFormatService>().FromInstance(std::make_shared<Coins>());
    MakeEventSystem();
  }
  template <class B>
  B& Button() {
    SceneObject& o = MakeImage("Buy", canvas, 700, 1200, 300, 300);
    B& b = o.AddComponent<B>();
    b._background = o.GetComponent<Image>();
    b._targetScaleTransform = &o.GetTransform();
    b._playCustomSound = true;
    b._soundName = "cash";
    SceneObject& fx = Make("Fx", &o);
    fx.SetActive(false);  // set up before it would play on awake
    platform::ParticleSystem& particles = fx.AddComponent<platform::ParticleSystem>();
    particles.playOnAwake = false;
    particles.loop = false;
    particles.duration = particles.startLifetime = 0.01f;  // each play counts
    fx.SetActive(true);
    b._onClickedFx = &particles;
    // Injection, listener and action come before Initialize, so the button starts fully wired.
    container.Inject(b);
    connections.push_back(b.onClick.AddListener([this] { clicks.push_back(platform::Time::TimeSinceStart()); }));
    b.SetNoResourcesAction([this] { ++notEnough; });
    b.Initialize();
    return b;
  }
  // The widget goes to the end of the button's list and i only names the object, so slots must be
  // made in order and before SetData.
  ResourceWidget& Slot(BuyButton& button, int i) {
    SceneObject& o = Make("Slot" + std::to_string(i), &button.Owner());
    o.AddComponent<platform::ui::RectTransform>();
    ResourceWidget& w = o.AddComponent<ResourceWidget>();
    w._resourceImage = &o.AddComponent<Image>();
    w._resourceAmountLabel = &Make("Label", &o).AddComponent<platform::ui::Text>();
    w._changeColor = true;
    w._enoughLabelColor = platform::Color::White();
    w._notEnoughLabelColor = platform::Color(1, 0, 0, 1);
    container.Inject(w);
    w.Initialize();
    button._resourceWidgets.emplace_back(&w);
    return w;
  }
  // Holds the button for seconds at the frame length dt.
  void Hold(float seconds, float dt) {
    // The pointer stays down when Hold returns; a test that needs the release sends it itself.
    Input().InjectPointer({0, platform::PointerPhase::Down, at});
    for (float t = 0; t < seconds; t += dt) Step(1, dt);
  }

  SceneObject& canvas = MakeCanvas("Canvas");
  platform::di::Container container;
  std::shared_ptr<CountingSound> sound = std::make_shared<CountingSound>();
  std::vector<double> clicks;
  int notEnough = 0;
  const Vec2 at{850, 1350};
};

TEST_F(BuyButtonTest, UnaffordableClicksRunTheNotEnoughActionWithTheDefaultClick) {
  BuyButton& button = Button<BuyButton>();
  struct Case {
    const char* what;
    std::vector<std::shared_ptr<IResourceModel>> costs;
    bool free, affordable;
  };
  // The last case separates the two questions: the sum of 0 makes it free, while the flag makes it
  // unaffordable.
  const Case cases[] = {
      {"an empty price", {}, true, true},
      {"affordable", {Cost("coins", 100, true), Cost("gems", 2, true)}, false, true},
      {"one cost short", {Cost("coins", 100, true), Cost("gems", 2, false)}, false, false},
      {"free yet short", {Cost("coins", 0, false)}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    button.SetData(Price(c.costs));
    EXPECT_EQ(button.IsFree(), c.free);
    EXPECT_EQ(button.HasEnoughResources(), c.affordable);
    clicks.clear();
    notEnough = 0;
    sound->played.clear();
    // The play count runs on across the cases, so each one compares with its own start.
    const uint32_t effects = button._onClickedFx->PlayCount();
    Tap(at);
    EXPECT_EQ(clicks.size(), c.affordable ? 1u : 0u);
    EXPECT_EQ(notEnough, c.affordable ? 0 : 1);
    EXPECT_THAT(sound->played, ElementsAre(c.affordable ? "cash" : "default"));
    EXPECT_EQ(button._onClickedFx->PlayCount(), effects + (c.affordable ? 1 : 0));
    // Lets the feedback of this tap run out before the next case taps the same button.
    Play(0.3f);
  }
}

TEST_F(BuyButtonTest, TheCostsFillTheResourceWidgetsInOrderAndTheRestHide) {
  BuyButton& button = Button<BuyButton>();
  ResourceWidget& first = Slot(button, 0);
  ResourceWidget& second = Slot(button, 1);
  ResourceWidget& third = Slot(button, 2);
  // Two costs for three widgets: the third has to hide.
  button.SetData(Price({Cost("coins", 100, true), Cost("gems", 3, false)}));
  EXPECT_TRUE(first.Owner().ActiveSelf());
  EXPECT_TRUE(second.Owner().ActiveSelf());
  EXPECT_FALSE(third.Owner().ActiveSelf());
  EXPECT_EQ(first._resourceAmountLabel->GetText(), "100 coins");
  EXPECT_EQ(first._resourceImage->sprite, "coins_icon");
  EXPECT_EQ(second._resourceAmountLabel->GetText(), "3 gems");
  EXPECT_EQ(second._resourceAmountLabel->color, platform::Color(1, 0, 0, 1));

  // Four costs for three widgets: the hidden third comes back and the fourth cost is dropped.
  button.SetData(Price({Cost("a", 1, true), Cost("b", 2, true), Cost("c", 3, true), Cost("d", 4, true)}));
  EXPECT_TRUE(third.Owner().ActiveSelf());
  EXPECT_EQ(third._resourceAmountLabel->GetText(), "3 c") << "the fourth cost has no widget";
}

TEST_F(BuyButtonTest, TheBackgroundAndInfoLabelFollowAffordability) {
  BuyButton& button = Button<BuyButton>();
  button._changeBackground = true;
  button._enoughBackgroundColor = platform::Color(0, 1, 0, 1);
  button._notEnoughBackgroundColor = platform::Color(0.5f, 0.5f, 0.5f, 1);
  button._notEnoughBackgroundSprite = "grey";
  button._changeInfo = true;
  button._infoLabel = &Make("Info", &button.Owner()).AddComponent<platform::ui::Text>();
  button._notEnoughInfoLabelColor = platform::Color(1, 0, 0, 1);
  button.SetData(Price({Cost("coins", 5, false)}));
  EXPECT_EQ(button._background->color, platform::Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(button._background->sprite, "grey");
  EXPECT_EQ(button._infoLabel->color, platform::Color(1, 0, 0, 1));
  // Switched on only after the price has coloured the background, so the press must return to the
  // grey set by the refresh.
  button._animateColorOnClick = true;
  Down(at);
  Play(0.2f);
  Up(at);
  Play(0.3f);
  EXPECT_EQ(button._background->color, platform::Color(0.5f, 0.5f, 0.5f, 1)) << "the resting colour of the feedback";
}

// The intervals of a hold: 0.5 s, 0.2 s, then 0.2 − 0.15 n / 25 after the n-th click down
// to 0.05 s, each counted from the frame of the click before and met at the first frame
// that reaches it.
TEST_F(BuyButtonTest, AHeldRepeatableButtonClicksFasterAndFaster) {
  // Two frame rates show that the pace follows time and not the number of frames.
  for (float dt : {1.0f / 30, 1.0f / 60}) {
    SCOPED_TRACE(dt);
    BuyButtonRepeatable& button = Button<BuyButtonRepeatable>();
    // An empty price is affordable, so every repeat reaches onClick and is recorded.
    button.SetData(Price({}));
    clicks.clear();
    StepSeconds(0.5f, dt);  // the last click lies long enough ago
    const double pressed = platform::Time::TimeSinceStart() + dt;  // the time of the next frame
    Hold(4, dt);
    Pointer(platform::PointerPhase::Up, at, 0);
    // The 25 intervals up to the 26th click add up to 0.5 + 0.2 + 2.668 = 3.368 s, so a hold of 4
    // s leaves room for rounding up to whole frames.
    ASSERT_GT(clicks.size(), 25u);
    EXPECT_NEAR(clicks[0], pressed, 1e-6) << "the first click comes in the press's frame";
    for (size_t k = 1; k < clicks.size(); ++k) {
      const int n = static_cast<int>(k);  // the clicks made before this one
      // For the click after the tenth: 0.2 - 0.15 * 10 / 25 = 0.14 s.
      const double interval = n == 1 ? 0.5 : n == 2 ? 0.2 : 0.2 - 0.15 * std::min(1.0, n / 25.0);
      const double gap = clicks[k] - clicks[k - 1];
      EXPECT_GE(gap, interval - 1e-5) << "click " << k + 1;
      // A click waits for the first frame at or past its time, so it can be late by less than one
      // frame.
      EXPECT_LT(gap, interval + dt + 1e-5) << "click " << k + 1;
    }
    const size_t count = clicks.size();
    Step(30, dt);
    EXPECT_EQ(clicks.size(), count) << "the release makes no click";
    // The next pass builds its button on the same spot, so this one must not stay there to take
    // the pointer.
    engine.DestroyNow(button.Owner());
  }
}

TEST_F(BuyButtonTest, EffectAndSoundKeepTheirPaceAndEachIntervalPulsesOnce) {
  BuyButtonRepeatable& button = Button<BuyButtonRepeatable>();
  // A count of 0 makes the progress 1 at once, but the second click still waits 0.5 s and the
  // third 0.2 s.
  button._clicksForFinalDelay = 0;  // the final 0.05 s from the third click on
  button.SetData(Price({Cost("coins", 1, true)}));
  StepSeconds(0.5f);
  Hold(2, DT);
  EXPECT_NEAR(button.ClickDelay(), 0.05f, 1e-6f);
  ASSERT_GT(clicks.size(), 20u);
  // Starts at 3 to pass over those two longer gaps. The narrow tolerance needs 0.05 s to be a
  // whole number of frames.
  for (size_t k = 3; k < clicks.size(); ++k) EXPECT_NEAR(clicks[k] - clicks[k - 1], 0.05, 1e-5);
  // Clicks every 0.05 s; effects and sounds at most every 0.07 s: every other click.
  EXPECT_LT(button._onClickedFx->PlayCount(), clicks.size() * 2 / 3);
  // The first three clicks lie far enough apart to sound each time, then every other one does: of
  // 21 clicks 3 + 9 = 12, below the limit of 14.
  EXPECT_LT(sound->played.size(), clicks.size() * 2 / 3);

}

TEST_F(BuyButtonTest, EachIntervalShowsOnePressPulse) {
  BuyButtonRepeatable& button = Button<BuyButtonRepeatable>();
  button.SetData(Price({}));
  StepSeconds(0.5f);
  // Long enough for the first click and the one 0.5 s later, too short for the third at 0.7 s.
  Hold(0.6f, DT);
  ASSERT_EQ(clicks.size(), 2u);
  while (clicks.size() == 2) Step();  // the third click: a pulse of 0.182 s to the fourth
  float lowest = 1, lastBeforeClick = 0;
  while (clicks.size() == 3) {
    // Read before the step, so the last value kept belongs to the frame before the fourth click,
    // not to the pulse which that click starts.
    lastBeforeClick = button.GetTransform().LocalScale().x;
    Step();
    lowest = std::min(lowest, button.GetTransform().LocalScale().x);
  }
  EXPECT_NEAR(lowest, 0.95f, 0.005f) << "pressed at mid-time";
  EXPECT_GT(lastBeforeClick, 0.99f) << "at rest again by the next click";
}

// The per-frame step does not look at the price, so an unaffordable hold repeats at the usual
// pace; only the outcome of each click differs.
TEST_F(BuyButtonTest, AnUnaffordableHoldRunsTheActionAtEveryRepeat) {
  BuyButtonRepeatable& button = Button<BuyButtonRepeatable>();
  button.SetData(Price({Cost("coins", 1, false)}));
  StepSeconds(0.5f);
  Hold(3, DT);
  EXPECT_TRUE(clicks.empty());
  EXPECT_GT(notEnough, 10);
  EXPECT_EQ(button._onClickedFx->PlayCount(), 0u);
  EXPECT_GT(sound->played.size(), 0u);
  for (const std::string& s : sound->played) EXPECT_EQ(s, "default");
}

TEST_F(BuyButtonTest, ATapWithinOneFrameMakesNoClickAndPressesShareThePace) {
  BuyButtonRepeatable& button = Button<BuyButtonRepeatable>();
  button.SetData(Price({}));
  StepSeconds(0.5f);
  // Both events arrive before the same step, so the hold is already over when the per-frame step
  // looks for it.
  Input().InjectPointer({0, platform::PointerPhase::Down, at});
  Input().InjectPointer({0, platform::PointerPhase::Up, at});
  Step();
  EXPECT_TRUE(clicks.empty());

  // A second press 0.1 s after a click waits until 0.2 s after it.
  Down(at);
  ASSERT_EQ(clicks.size(), 1u);
  Up(at);
  Step(5);
  // The new press resets the count but not the time of the last click, so it waits for the rest of
  // the 0.2 s. A further click would need another 0.5 s, which this hold does not last.
  Hold(0.3f, DT);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_GE(clicks[1] - clicks[0], 0.2 - 1e-5);
  EXPECT_LT(clicks[1] - clicks[0], 0.2 + DT + 1e-5);
}

TEST_F(BuyButtonTest, AHeldFrameAllocatesNothingOnceWarm) {
  BuyButtonRepeatable& button = Button<BuyButtonRepeatable>();
  button.SetData(Price({Cost("coins", 1, true)}));
  StepSeconds(0.5f);
  Hold(2, DT);  // warm: the pool of tweens has grown and the intervals are short
  const size_t before = clicks.size();
  // Room made ahead, so that the test's own recording does not grow a vector while allocations are
  // counted.
  clicks.reserve(before + 100);
  sound->played.reserve(sound->played.size() + 100);
  platform::testing::AllocationCounter allocations;
  Step(30);
  // Read before the checks, whose own allocations would otherwise be counted.
  const size_t allocated = allocations.Count();
  EXPECT_GT(clicks.size(), before + 2) << "the frames held clicked";
  EXPECT_EQ(allocated, 0u);
}

}  // namespace
}  // namespace modules::ui
