/*
 * Runs the customizers against real screens and labels, and also covers TextLocalize and the
 * subscription order of BaseWidget. For screens, a test first puts variables into the model, then
 * builds the shop and initializes it, which is when the variables are applied. The parsing cases
 * call a customizer directly and need no container. Log capture shows that a bad variable is
 * reported as well as ignored.
 */
#include "framework/kernel/ui/Customizers.h"

#include <gtest/gtest.h>

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/ui/BaseWidget.h"
#include "framework/kernel/ui/MenuTestSupport.h"
#include "framework/kernel/ui/TextLocalize.h"
#include "framework/kernel/ui/UISystem.h"
#include "platform/di/Container.h"
#include "platform/system/Application.h"
#include "platform/testing/LogCapture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace framework::Game::UI {
namespace {

using platform::Color;
using platform::LogLevel;
using platform::testing::LogCapture;

// The model is shared with the container, so a variable added after the constructor is still seen
// by a screen initialized later.
class CustomizerTest : public testing::MenuTest {
 protected:
  CustomizerTest() {
    DIUIInstaller installer;
    container.Install({&installer});
    container.Bind<IGameDynamicModel>().FromInstance(model);
  }
  // The system language is set through static calls and would otherwise carry over into the next
  // test.
  ~CustomizerTest() override { platform::Application::ResetToDefaults(); }
  void Variable(const std::string& name, const std::string& type, const std::string& value) {
    // The name joins screen, object and customizer id: "Shop.Title+TMPText" means the object Title
    // on the screen Shop, handled by the customizer bound as "TMPText".
    model->gameVariables[name] = GameVariableModel{name, type, value};
  }
  // A shop screen with an image, a label, and a child without either; customized at its
  // initialization.
  testing::RecordingMenu& Shop() {
    testing::RecordingMenu& shop = MakeRecordingMenu("Shop");
    image = MakeImage("Background", shop.Owner(), 0, 0, 100, 100).GetComponent<platform::ui::Image>();
    image->color = Color(0.5f, 0.5f, 0.5f, 1);
    image->sprite = "authored";
    platform::SceneObject& title = MakeRect("Title", shop.Owner(), 0, 0, 100, 20);
    label = &title.AddComponent<platform::ui::Text>();
    label->SetText("Shop");
    label->color = Color(0, 0, 0, 1);
    MakeRect("Empty", shop.Owner(), 0, 0, 10, 10);
    // Injection gives the shop its dependencies, and the caller initializes it afterwards. The
    // children already exist by then, so the variables can find them by name.
    container.Inject(shop);
    return shop;
  }

  platform::di::Container container;
  std::shared_ptr<GameDynamicModel> model = std::make_shared<GameDynamicModel>();
  platform::ui::Image* image = nullptr;
  platform::ui::Text* label = nullptr;
  LogCapture log;
};

TEST_F(CustomizerTest, ServerVariablesRestyleAScreenAndBadOnesKeepTheAuthoredLook) {
  platform::Application::SetSystemLanguage("Spanish");
  Variable("Shop.Background+ImageColor", "string", "FF000080");
  Variable("Shop.Title+TMPColor", "string", "00FF00");  // six digits: kept
  Variable("Shop.Title+TMPText", "string", "EN::Play;;ES::Jugar;;ES::Otra");
  Variable("Shop.Empty+ImageSprite", "image", "banner.png");
  // The four variables cover a good colour, a colour of the wrong length, a text with a repeated
  // language and a missing component. For the text, Spanish picks ES, and "Jugar" stands before
  // "Otra", so it wins.
  Shop().Initialize();
  EXPECT_EQ(image->color, Color(1, 0, 0, 128 / 255.0f));
  EXPECT_EQ(label->color, Color(0, 0, 0, 1));
  EXPECT_EQ(label->GetText(), "Jugar");
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Unable to customize Sprite in Empty, because I can't find the Image component"));
  // The sprite variable named Empty, so the error there must leave the sprite of Background alone.
  EXPECT_EQ(image->sprite, "authored");
}

TEST_F(CustomizerTest, TextsFallBackToEnglishAndOtherwiseStay) {
  struct Case {
    const char* device;
    const char* value;
    const char* shown;
  };
  // In order: no French entry, so English; neither French nor English, so the authored text;
  // Catalan served by the Spanish entry; a repeated language, where the first wins; and a piece
  // without a language, which is skipped along with the surplus part of the next.
  for (const Case c : {Case{"French", "EN::Play;;ES::Jugar", "Play"}, Case{"French", "ES::Jugar", "Shop"},
                       Case{"Catalan", "EN::Play;;ES::Jugar", "Jugar"}, Case{"English", "EN::Play;;EN::Go", "Play"},
                       Case{"English", "Play;;EN::Go::extra", "Go"}}) {
    platform::Application::SetSystemLanguage(c.device);
    platform::SceneObject& o = Make("Label");
    auto& text = o.AddComponent<platform::ui::Text>();
    text.SetText("Shop");
    CustomizerTMPText().ApplyVariableTo(o.GetTransform(), GameVariableModel{"x", "string", c.value});
    EXPECT_EQ(text.GetText(), c.shown) << c.device << " " << c.value;
  }
  platform::SceneObject& o = Make("Label");
  o.AddComponent<platform::ui::Text>().SetText("Shop");
  CustomizerTMPText().ApplyVariableTo(o.GetTransform(), GameVariableModel{"x", "string", ""});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Invalid text format for TMPText"));
  // Eight characters long, so the length check passes and the digit check has to refuse the G.
  EXPECT_EQ(CustomizerBase::GetColorFromString("GG000000", Color::White()), Color::White());
}

TEST_F(CustomizerTest, APictureRestylesOnceItHasArrived) {
  Variable("Shop.Background+ImageSprite", "image", "banner.png");
  // Marks the picture as fetched before the screen is initialized, so the sprite is there when the
  // customizer asks for it. The variable further down never gets one and answers with the fallback
  // and an error.
  model->gameVariables["Shop.Background+ImageSprite"].SetFinalImage("banner");
  Shop().Initialize();
  EXPECT_EQ(image->sprite, "banner");
  GameVariableModel missing{"v", "image", "x.png"};
  EXPECT_EQ(missing.GetAsSprite("fallback"), "fallback");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to download image for v, returning provided default value."));
}

TEST_F(CustomizerTest, TextLocalizeShowsTheKeysTextAndFollowsTheLanguage) {
  platform::Localization& texts = platform::Localization::Shared();
  ASSERT_TRUE(texts.LoadSheet("UI", R"({"EN": {"UI_PLAY": "Play"}, "ES": {"UI_PLAY": "Jugar"}})"));
  ASSERT_TRUE(texts.LoadSheet("TUTO", R"({"EN": {"T_1": "Swipe"}})"));
  platform::SceneObject& o = Make("Play");
  auto& text = o.AddComponent<platform::ui::Text>();
  text.SetText("authored");
  auto& localize = o.AddComponent<TextLocalize>();
  localize.key = "UI_PLAY";
  // The first frame replaces the authored text. The language change after it is checked without a
  // step, so the label has to follow it at once.
  Step();
  EXPECT_EQ(text.GetText(), "Play");
  texts.SetLanguage("ES");
  EXPECT_EQ(text.GetText(), "Jugar");
  texts.SetLanguage("EN");
  localize.key = "T_1";
  localize.sheet = "TUTO";
  // Called by hand after key and sheet are changed, to show the new pair: "T_1" exists in TUTO and
  // not in UI.
  localize.Localize();
  EXPECT_EQ(text.GetText(), "Swipe");
  localize.key.clear();
  localize.Localize();
  EXPECT_EQ(text.GetText(), "");
}

// Records the order in which the base class calls its hooks, which the base's public methods do
// not reveal.
class CountingWidget : public BaseWidget {
 public:
  std::vector<std::string> calls;

 protected:
  void InitializeInternal() override { calls.push_back("Initialize"); }
  void DisposeInternal() override { calls.push_back("Dispose"); }
  void SubscribeToEventsInternal() override { calls.push_back("Subscribe"); }
  void UnSubscribeToEventsInternal() override { calls.push_back("UnSubscribe"); }
};

// Subscribing first unsubscribes, so a repeated call cannot leave two subscriptions. Initialize
// gives Initialize and Subscribe, the explicit call gives UnSubscribe, subscribing again gives
// UnSubscribe and Subscribe, and Dispose gives UnSubscribe and Dispose. Tick calls none of the
// recorded hooks and adds to the elapsed time.
TEST_F(CustomizerTest, AWidgetUnsubscribedAndSubscribedAgainUnsubscribesOnceMore) {
  auto& widget = Make("Widget").AddComponent<CountingWidget>();
  widget.Initialize();
  widget.UnSubscribeToEvents();
  widget.SubscribeToEvents();
  widget.Tick(0.25f);
  widget.Dispose();
  EXPECT_EQ(widget.calls, (std::vector<std::string>{"Initialize", "Subscribe", "UnSubscribe", "UnSubscribe",
                                                    "Subscribe", "UnSubscribe", "Dispose"}));
  EXPECT_FLOAT_EQ(widget.TimeElapsed(), 0.25f);
}

}  // namespace
}  // namespace framework::Game::UI
