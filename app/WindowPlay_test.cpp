// The game played in a window through SDL's own event queue, as a player's mouse would:
// the menu's play button, a drag on the joystick, the level to its end panel; and the
// widget module's sample scene. Needs a
// display: it skips without one and runs under Xvfb in tests/window/run_xvfb_test.sh.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/Content.h"
#include "app/HostOptions.h"
#include "framework/kernel/boot/SplashScreen.h"
#include "framework/kernel/ui/TextLocalize.h"
#include "game/core/IPlayerController.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/gameplay/shell/GameplaySystem.h"
#include "game/meta/tutorial/TutorialSystem.h"
#include "modules/ui/SampleWidgets.h"
#include "modules/ui/SampleWidgetsHost.h"
#include "modules/ui/TabButton.h"
#include "modules/ui/UISystem.h"
#include "platform/core/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/render/RenderWorld.h"
#include "platform/system/Preferences.h"
#include "platform/text/Localization.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/window/Png.h"
#include "platform/window/ScreenRegions.h"
#include "platform/window/ScreenshotCheck.h"
#include "platform/window/WindowHost.h"

namespace app {
namespace {
using namespace platform;

class WindowPlayTest : public platform::testing::EngineTest {
 protected:
  void SetUp() override {
    if (!window::Window::DisplayAvailable()) GTEST_SKIP() << "no display";
    Resources::SetRoot(SNAKE_TEST_ASSETS);
    Localization::Shared().LoadFromDirectory(Resources::Root() / "Localization");
    Preferences::SetCurrent(std::make_shared<MemoryPreferences>());
    window::WindowSettings settings;
    settings.vsync = false;
    std::string error;
    ASSERT_TRUE(host.Open(settings, error)) << error;
    ASSERT_TRUE(RegisterContent(engine, HostOptions{}, error)) << error;
    UseAssetScenes(engine);
  }
  void TearDown() override { Screen::ResetToDefaults(); }

  // A frame of the fixed clock after the window's pending events.
  void Frame() {
    host.PollEvents();
    Step();
  }
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += DT) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // Mouse events in window coordinates, from a screen point in pixels (origin bottom-left).
  void Mouse(Uint32 type, Vec2 screen) {
    const float toWindow = static_cast<float>(host.GetWindow().Width()) / static_cast<float>(host.GetWindow().PixelWidth());
    SDL_Event e{};
    e.type = type;
    const int x = static_cast<int>(screen.x * toWindow);
    const int y = static_cast<int>((static_cast<float>(host.GetWindow().PixelHeight()) - screen.y) * toWindow);
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT, e.button.clicks = 1;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  Vec2 ScreenCentreOf(const std::string& path) {
    SceneObject* o = engine.Find(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return Vec2(0);
    Vec3 corners[4];
    static_cast<ui::RectTransform&>(o->GetTransform()).GetWorldCorners(corners);
    return Vec2(corners[0] + corners[2]) * 0.5f;  // an overlay canvas: world units are pixels
  }
  // Presses in the lower part of the screen, drags 150 px along direction (screen axes)
  // and holds there for seconds before letting go.
  void Drag(Vec2 direction, float seconds) {
    const Vec2 press(Screen::Width() * 0.5f, Screen::Height() * 0.2f);
    Mouse(SDL_MOUSEBUTTONDOWN, press);
    for (int i = 1; i <= 10; ++i) {
      Mouse(SDL_MOUSEMOTION, press + direction * (15.0f * i));
      Frame();
    }
    Step(static_cast<int>(seconds / DT));
    Mouse(SDL_MOUSEBUTTONUP, press + direction * 150.0f);
    Frame();
  }
  bool InScene(const char* name) { return engine.ActiveScene() && engine.ActiveScene()->Name() == name; }
  // The start-up's splash covers the screen and takes the touches until it has gone.
  bool SplashGone() { return engine.FindObjectOfType<framework::SplashScreen>() == nullptr; }
  static game::GameplaySystem* Run() { return game::GameplaySystem::Instance(); }
  static Vec3 Head() { return Run()->Player()->Transform()->Position(); }

  window::WindowHost host{engine};
};

// The last frame and what it drew where; with SNAKE_KEEP_SCREENSHOT=FILE the picture is
// kept beside FILE as FILE-name.png.
serial::Json ShotWithRegions(window::WindowHost& host, Engine& engine, const std::string& name, window::Image8& frame) {
  host.Capture(frame);
  if (const char* keep = std::getenv("SNAKE_KEEP_SCREENSHOT"); keep && *keep) {
    std::string error;
    const std::string file = std::string(keep).substr(0, std::string(keep).rfind('.')) + "-" + name + ".png";
    EXPECT_TRUE(window::WritePng(file, frame, error)) << error;
  }
  return window::DescribeScreenRegions(RenderWorld::Of(engine), host.Renderer().Canvases(), host.Renderer().Textures(),
                                       frame.width, frame.height);
}

// The drawn graphic whose path ends with `path`, or null.
const serial::Json* Drawn(const serial::Json& regions, const std::string& path) {
  for (const serial::Json& g : regions["graphics"])
    if (g["path"].get<std::string>().ends_with(path) && g["color"][3].get<float>() > 0.5f) return &g;
  return nullptr;
}

// How many pixels of a rect ([x0, y0, x1, y1], origin bottom-left) are far from `c`.
int PixelsUnlike(const window::Image8& image, const serial::Json& rect, Color c) {
  int unlike = 0;
  for (int y = rect[1].get<int>() + 2; y < rect[3].get<int>() - 2; ++y)
    for (int x = rect[0].get<int>() + 2; x < rect[2].get<int>() - 2; ++x) {
      const uint8_t* p = image.Pixel(x, image.height - 1 - y);
      const float d = std::abs(p[0] / 255.0f - c.r) + std::abs(p[1] / 255.0f - c.g) + std::abs(p[2] / 255.0f - c.b);
      unlike += d > 0.3f;
    }
  return unlike;
}

bool Running() {
  return game::GameplaySystem::Instance() &&
         game::GameplaySystem::Instance()->State() == game::GameplaySystem::LevelState::Running;
}

// A new player's menu goes straight into level 1 (there is nothing to choose yet).
TEST_F(WindowPlayTest, LevelOneFromTheMenuSteeredByTheJoystickToItsEndPanel) {
  static constexpr const char* TUTORIAL_DIALOG = "Shell/TutorialCanvas/TutorialDialog/Box";
  engine.LoadScene("Snake - Menu");
  ASSERT_TRUE(RunUntil([&] { return InScene("Snake - LevelRunner") && Running() && SplashGone(); }, 20));
  EXPECT_EQ(game::GameSystem::Instance()->PlayerModel.CurrentLevel, 1);
  const int remaining = Run()->Objectives().at(0).Remaining();

  // The tutorial's dialogs hold the joystick until they are tapped away (a tap while
  // one types shows its whole text, the next closes it).
  ASSERT_TRUE(RunUntil([&] { return engine.Find(TUTORIAL_DIALOG) != nullptr; }, 5));
  auto* tutorial = engine.Find("Shell/Tutorials/Level1")->GetComponent<game::TutorialController>();
  for (int tap = 0; tap < 8 && !tutorial->IsCompleted(); ++tap) {
    const Vec2 box = ScreenCentreOf(TUTORIAL_DIALOG);
    Mouse(SDL_MOUSEBUTTONDOWN, box);
    Frame();
    Mouse(SDL_MOUSEBUTTONUP, box);
    Frame();
    Frame();
  }
  ASSERT_TRUE(tutorial->IsCompleted());
  ASSERT_TRUE(RunUntil([&] { return engine.Find(TUTORIAL_DIALOG) == nullptr; }, 2));

  // The berries of the objective lie straight ahead: a drag up leads the snake over them.
  Vec3 before = Head();
  Drag({0, 1}, 3);
  EXPECT_GT(Head().z - before.z, 5.0f) << "the head went " << Head().x - before.x << ", " << Head().z - before.z;
  EXPECT_LT(Run()->Objectives().at(0).Remaining(), remaining) << "berries eaten";

  // A drag to the right turns it right.
  before = Head();
  Drag({1, 0}, 1.5f);
  EXPECT_GT(Head().x - before.x, 2.0f) << "the head went " << Head().x - before.x << ", " << Head().z - before.z;

  // Left alone, the level runs out of time (drawn again only at the end) and the lose
  // panel comes up.
  EXPECT_FALSE(Run()->UI()->IsLoseMenuShown());
  RenderWorld::Of(engine).SetRenderHook(nullptr);
  ASSERT_TRUE(RunUntil([&] { return !Running(); }, 240));
  EXPECT_EQ(Run()->State(), game::GameplaySystem::LevelState::Lost);
  EXPECT_TRUE(RunUntil([&] { return Run()->UI()->IsLoseMenuShown(); }, 5));
  window::Image8 frame;
  host.Capture(frame);
  bool panelDrawn = false;
  for (const auto& drawn : host.Renderer().Canvases().DrawnGraphics())
    panelDrawn = panelDrawn || (drawn.graphic->Owner().Path().rfind("HUD/LoseMenu/Window", 0) == 0 &&
                                drawn.graphic->DisplayedColor().a > 0.5f);
  EXPECT_TRUE(panelDrawn) << "the lose panel is drawn";
}

// Past level 1 the menu waits for the play button.
TEST_F(WindowPlayTest, APlayClickOnTheMenuStartsThePlayersLevel) {
  Preferences::Current().SetString("user_data", R"({"CurrentLevel": 2})");
  engine.LoadScene("Snake - Menu");
  ASSERT_TRUE(RunUntil([&] { return engine.Find("Menu/Canvas/PlayContainer/Play") != nullptr && SplashGone(); }, 10))
      << "the play button shows once the menu has arrived and the splash has gone";
  const Vec2 play = ScreenCentreOf("Menu/Canvas/PlayContainer/Play");
  Mouse(SDL_MOUSEBUTTONDOWN, play);
  Mouse(SDL_MOUSEBUTTONUP, play);
  ASSERT_TRUE(RunUntil([&] { return InScene("Snake - LevelRunner") && Running(); }, 20));
  EXPECT_EQ(game::GameSystem::Instance()->PlayerModel.CurrentLevel, 2);
}

// The shop and the no-ads offer open from the menu's buttons and close with their own.
TEST_F(WindowPlayTest, TheShopAndTheNoAdsOfferOpenAndCloseWithClicksOnTheMenu) {
  Preferences::Current().SetString("user_data", R"({"CurrentLevel": 2})");
  engine.LoadScene("Snake - Menu");
  // The start-up's splash comes up over the menu, then goes.
  ASSERT_TRUE(RunUntil([&] { return !SplashGone(); }, 5));
  ASSERT_TRUE(RunUntil([&] { return engine.Find("Menu/Canvas/ShopButton") != nullptr && SplashGone(); }, 10));
  Frame();
  // Press and release in one frame, as the play click does, so no motion of the
  // display's own pointer comes between them.
  auto click = [&](const std::string& path) {
    const Vec2 at = ScreenCentreOf(path);
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    Mouse(SDL_MOUSEBUTTONUP, at);
    Frame();
    Frame();
  };
  for (const char* popup : {"ShopPopup", "NoAdsOfferPopup"}) {
    SCOPED_TRACE(popup);
    const std::string path = std::string("Menu/Canvas/") + popup;
    // Found from the menu's root: a lookup by path sees active objects only.
    SceneObject* shown = engine.Find("Menu")->FindChild(std::string("Canvas/") + popup);
    ASSERT_NE(shown, nullptr);
    click(std::string("Menu/Canvas/") + (std::string(popup) == "ShopPopup" ? "ShopButton" : "NoAdsButton"));
    ASSERT_TRUE(RunUntil([&] { return shown->ActiveInHierarchy(); }, 1));
    EXPECT_TRUE(shown->FindChild("Panel/NotInitialized")->ActiveInHierarchy()) << "logged out";
    click(path + "/Panel/Close");
    EXPECT_TRUE(RunUntil([&] { return !shown->ActiveInHierarchy(); }, 2));
  }
}

// The widget module's sample scene, played with the mouse once both menus have been
// closed with Escape.
class WidgetsWindowTest : public WindowPlayTest {
 protected:
  void Key(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void Click(const std::string& path) {
    const Vec2 at = ScreenCentreOf(path);
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    Frame();
    Mouse(SDL_MOUSEBUTTONUP, at);
    Frame();
  }
  size_t Lines(const std::string& fragment) const {
    size_t n = 0;
    for (const auto& line : log.Lines()) n += line.text.find(fragment) != std::string::npos;
    return n;
  }
  // The times of the repeatable button's clicks, as the host wrote them.
  std::vector<double> RepeatTimes() const {
    std::vector<double> times;
    for (const auto& line : log.Lines())
      if (auto at = line.text.find(" at "); line.text.find("repeat buy") != std::string::npos && at != std::string::npos)
        times.push_back(std::stod(line.text.substr(at + 4)));
    return times;
  }

  platform::testing::LogCapture log;
  const std::string list = "UI/Lists/LongList/Viewport/Content";
};

TEST_F(WidgetsWindowTest, ClicksHoldsDragsTabsAndPagesDriveTheSampleWidgets) {
  engine.LoadScene("Modules - Widgets");
  auto* host = engine.FindObjectOfType<modules::ui::SampleWidgetsHost>();
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(RunUntil([&] { return Lines("Element FadeMenu finished showing.") == 1; }, 5));
  for (int i = 0; i < 2; ++i) {
    Key(SDL_KEYDOWN);
    Frame();
    Key(SDL_KEYUP);
    ASSERT_TRUE(RunUntil([&] { return host->Stack()->MenusInStack().size() == static_cast<size_t>(1 - i); }, 1));
    Step(30);  // the hide plays out
  }
  ASSERT_EQ(Lines("finished hidding."), 2u) << "Escape closed both menus, the top one first";

  // A click buys.
  const int coins = host->Wallet().coins;
  Click(list + "/Item1");
  EXPECT_EQ(Lines("bought Item1 for 20"), 1u);
  EXPECT_EQ(host->Wallet().coins, coins - 20);

  // A held press on the repeatable button buys again and again, faster over time.
  const Vec2 hold = ScreenCentreOf(list + "/Item4");
  Mouse(SDL_MOUSEBUTTONDOWN, hold);
  Frame();
  StepSeconds(2.5f);
  Mouse(SDL_MOUSEBUTTONUP, hold);
  Frame();
  const std::vector<double> times = RepeatTimes();
  ASSERT_GE(times.size(), 8u) << "held 2.5 s";
  EXPECT_NEAR(times[1] - times[0], 0.5, 0.02);
  EXPECT_NEAR(times[2] - times[1], 0.2, 0.02);
  EXPECT_LT(times.back() - times[times.size() - 2], 0.17) << "faster by the end of the hold";

  // A drag started on a button scrolls the list, and buys nothing.
  auto* scroll = engine.Find("UI/Lists/LongList")->GetComponent<ui::ScrollRect>();
  const float before = scroll->VerticalNormalizedPosition();
  const Vec2 press = ScreenCentreOf(list + "/Item3");
  Mouse(SDL_MOUSEBUTTONDOWN, press);
  Frame();
  for (int i = 1; i <= 10; ++i) {
    Mouse(SDL_MOUSEMOTION, press + Vec2(0, 12.0f * i));
    Frame();
  }
  Mouse(SDL_MOUSEBUTTONUP, press + Vec2(0, 120));
  Frame();
  EXPECT_LT(scroll->VerticalNormalizedPosition(), before - 0.05f) << "the list scrolled down its content";
  EXPECT_EQ(Lines("bought Item3"), 0u);

  // Tabs switch; the row pages.
  Click("UI/Widgets/Tabs/Tab1");
  EXPECT_EQ(Lines("tab 1 selected"), 1u);
  Step(20);
  auto* tabs = engine.Find("UI/Widgets/Tabs")->GetComponent<modules::ui::TabButtonsGroup>();
  ASSERT_NE(tabs->CurrentTabButton(), nullptr);
  EXPECT_EQ(tabs->CurrentTabButton()->Index(), 1);
  Click("UI/Widgets/NextPage");
  EXPECT_EQ(Lines("page 1 (from 0)"), 1u);
  Step(30);
  auto* row = engine.Find("UI/Widgets/PagedRow")->GetComponent<ui::ScrollRect>();
  EXPECT_NEAR(row->HorizontalNormalizedPosition(), 1.0f / 3, 0.02f) << "the second of four pages in view";
}

// The start-up's splash, once its show has played: the tip from the localisation tables
// and the full progress bar are on the screen.
TEST_F(WindowPlayTest, TheSplashShowsATipAndTheProgressBarDuringStartUp) {
  engine.LoadScene("Snake - Menu");
  framework::SplashScreen* splash = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    splash = engine.FindObjectOfType<framework::SplashScreen>();
    return splash && splash->IsVisible();
  }, 5)) << "the splash shows at start";
  const std::string tip = Localization::Shared().GetText(splash->TipKey(), "UI");
  EXPECT_EQ(splash->tipLabel->GetText(), tip);
  EXPECT_NE(tip, splash->TipKey());
  EXPECT_FLOAT_EQ(splash->Progress(), 1);

  window::Image8 image;
  const serial::Json regions = ShotWithRegions(host, engine, "splash", image);
  const serial::Json* label = Drawn(regions, "Splash/SafeArea/Tip/TipLabel");
  const serial::Json* track = Drawn(regions, "Splash/SafeArea/ProgressBar/Background");
  const serial::Json* fill = Drawn(regions, "Splash/SafeArea/ProgressBar/FillArea/Fill");
  ASSERT_TRUE(label && track && fill) << regions.dump();
  EXPECT_EQ((*label)["kind"], "text");
  // The tip's glyphs stand out of its panel; the bar is drawn, filled to its end.
  EXPECT_GT(PixelsUnlike(image, (*label)["rect"], Color(0.15f, 0.19f, 0.31f, 1)), 50);
  const auto& f = (*fill)["rect"];
  const auto& t = (*track)["rect"];
  EXPECT_GT(f[2].get<float>() - f[0].get<float>(), 0.9f * (t[2].get<float>() - t[0].get<float>()));
  window::ScreenshotCheck check(image, regions);
  ASSERT_TRUE(check.Valid()) << check.Report();
  EXPECT_TRUE(check.Graphics("Splash/SafeArea/ProgressBar")) << check.Report();
}

// The level's HUD shows its words from the localisation tables: the start title on the
// screen, and every localised label of the level (its end panels too) with its key's text.
TEST_F(WindowPlayTest, TheLevelsHudShowsItsTextsFromTheLocalisationTables) {
  engine.LoadScene("Snake - Menu");
  ASSERT_TRUE(RunUntil([&] {
    SceneObject* title = engine.Find("HUD/StartTitle");
    return InScene("Snake - LevelRunner") && SplashGone() && title && title->ActiveInHierarchy();
  }, 20)) << "the level's start title shows";
  Frame();
  window::Image8 image;
  const serial::Json regions = ShotWithRegions(host, engine, "level-hud", image);
  const std::string go = Localization::Shared().GetText("UI_GO", "UI");
  EXPECT_EQ(engine.Find("HUD/StartTitle")->GetComponent<ui::Text>()->GetText(), go);
  const serial::Json* title = Drawn(regions, "HUD/StartTitle");
  ASSERT_NE(title, nullptr) << regions.dump();
  EXPECT_EQ((*title)["kind"], "text");
  EXPECT_GT(PixelsUnlike(image, (*title)["rect"], Color(0.3f, 0.55f, 0.25f, 1)), 50) << "its glyphs are drawn";

  std::vector<framework::Game::UI::TextLocalize*> labels = engine.FindObjectsOfType<framework::Game::UI::TextLocalize>(true);
  EXPECT_GE(labels.size(), 13u);
  for (framework::Game::UI::TextLocalize* label : labels) {
    if (label->Owner().Path().rfind("HUD/", 0) != 0) continue;
    label->Localize();  // the inactive panels have not started yet
    const std::string sheet = label->sheet.empty() ? "UI" : label->sheet;
    EXPECT_EQ(label->Owner().GetComponent<ui::Text>()->GetText(), Localization::Shared().GetText(label->key, sheet))
        << label->Owner().Path();
    EXPECT_TRUE(Localization::Shared().HasText(label->key, sheet)) << label->key;
  }
}

// The committed route wins level 1, and the win panel shows its art: each of its images as
// its sprite's file holds it. SNAKE_KEEP_SCREENSHOT=FILE keeps the picture to look at.
TEST_F(WindowPlayTest, TheWinPanelOfLevelOneShowsItsArt) {
  HostOptions options;
  options.level = 1;
  options.inputFile = (std::filesystem::path(SNAKE_TEST_ASSETS).parent_path() / "tests/levels/1.input").string();
  std::string error;
  ASSERT_TRUE(RegisterContent(engine, options, error)) << error;
  Random::Seed(RandomStream::DEFAULT_SEED);  // the seed of a plain run, the one the route is laid for
  engine.LoadScene(HostOptions::LEVEL_SCENE);
  RenderWorld::Of(engine).SetRenderHook(nullptr);  // drawn once, at the end
  ASSERT_TRUE(RunUntil([&] { return Run() && Run()->UI() && Run()->UI()->IsWinMenuShown(); }, 60)) << "level 1 won";
  RunUntil([] { return false; }, 1.5f);  // the panel's entrance
  window::Image8 frame;
  host.Capture(frame);
  const serial::Json regions = window::DescribeScreenRegions(RenderWorld::Of(engine), host.Renderer().Canvases(),
                                                             host.Renderer().Textures(), frame.width, frame.height);
  if (const char* keep = std::getenv("SNAKE_KEEP_SCREENSHOT"); keep && *keep) {
    const std::string file = std::string(keep).substr(0, std::string(keep).rfind('.')) + "-win.png";
    EXPECT_TRUE(window::WritePng(file, frame, error)) << error;
  }
  window::ScreenshotCheck check(frame, regions);
  ASSERT_TRUE(check.Valid()) << check.Report();
  EXPECT_TRUE(check.Graphics("HUD/WinMenu/Window")) << check.Report();
}

}  // namespace
}  // namespace app
