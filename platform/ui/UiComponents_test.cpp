/*
 * Loads one menu from JSON content and checks that its components arrive with their settings
 * applied, their references resolved and their bound calls connected. The fixture registers the
 * component types, writes the menu into a temporary resource folder and instantiates it, in that
 * order. Taps go through the input system, and the calls they cause land in a vector that the
 * menu's screen component reaches through a global pointer. The closing checks write two
 * components back to JSON and look for the same keys.
 */
#include "platform/engine/ComponentRegistration.h"
#include "platform/ui/UiComponents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTestFixture.h"

namespace platform::ui {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Where MenuScreen records its calls. Content creates that component by its type name, which
// leaves no place to pass it a log, so the fixture points this at its own vector for the length of
// a test.
std::vector<std::string>* g_calls = nullptr;

// The screen's logic: answers the calls content binds to it.
class MenuScreen : public Component {
 public:
  static void Describe(serial::Fields<MenuScreen>&) {}
  bool OnEvent(const std::string& name, const std::string& argument) override {
    // With no test running the pointer is null, and the call is answered without being recorded.
    if (g_calls) g_calls->push_back(name + "(" + argument + ")");
    return true;
  }
};

// A 540 x 960 layout scaled by 2 onto the fixture's 1080 x 1920 screen.
constexpr const char* MENU = R"({"object": {"name": "Menu", "components": [{"type": "MenuScreen"}], "children": [
  {"name": "EventSystem", "components": [{"type": "EventSystem", "settings": {"pixelDragThreshold": 20}},
                                         {"type": "PointerInputModule"}]},
  {"name": "Canvas", "components": [
      {"type": "RectTransform"},
      {"type": "Canvas", "settings": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 3}},
      {"type": "CanvasScaler", "settings": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [540, 960]}},
      {"type": "GraphicRaycaster"},
      {"type": "ToggleGroup", "settings": {"allowSwitchOff": true}}],
    "children": [
      {"name": "Play", "components": [
          {"type": "RectTransform", "settings": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                 "anchoredPosition": [100, 200], "sizeDelta": [150, 50]}},
          {"type": "Image", "settings": {"sprite": "button", "color": "#FF000080", "fillAmount": 0.25}},
          {"type": "Button", "settings": {"targetGraphic": "Canvas/Play",
              "onClick": [{"target": ".", "component": "MenuScreen", "operation": "Play", "argument": "level1"}]}}],
        "children": [{"name": "Label", "components": [
          {"type": "RectTransform"}, {"type": "Text", "settings": {"text": "PLAY", "fontSize": 32, "alignment": "MiddleCenter"}}]}]},
      {"name": "List", "components": [
          {"type": "RectTransform", "settings": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                                 "anchoredPosition": [0, 0], "sizeDelta": [200, 400]}},
          {"type": "VerticalLayoutGroup", "settings": {"padding": {"top": 10}, "spacing": 5,
                                                       "childForceExpandWidth": false, "childForceExpandHeight": false}}],
        "children": [
          {"name": "A", "components": [{"type": "RectTransform"},
                                       {"type": "LayoutElement", "settings": {"preferredWidth": 40, "preferredHeight": 50}}]},
          {"name": "B", "components": [{"type": "RectTransform"},
                                       {"type": "LayoutElement", "settings": {"preferredWidth": 40, "preferredHeight": 60}}]}]},
      {"name": "Volume", "components": [
          {"type": "RectTransform", "settings": {"anchoredPosition": [0, -300]}},
          {"type": "Slider", "settings": {"fillRect": "Canvas/Volume/Fill", "minValue": 2, "maxValue": 10,
              "wholeNumbers": true, "value": 7,
              "onValueChanged": [{"target": ".", "component": "MenuScreen", "operation": "Volume"}]}}],
        "children": [{"name": "Fill", "components": [{"type": "RectTransform"}]}]},
      {"name": "Sound", "components": [
          {"type": "RectTransform", "settings": {"anchoredPosition": [0, -400]}},
          {"type": "Toggle", "settings": {"group": "Canvas", "isOn": true, "interactable": false}}]}]}]}})";

// Gives each test a freshly loaded menu and puts the shared resource root and the global log
// pointer back afterwards.
class UiComponentsTest : public testing::UiTest {
 protected:
  // The types have to be registered before Instantiate, because the content names them as strings.
  void SetUp() override {
    RegisterUiComponents();
    ComponentRegistry::Register<MenuScreen>("MenuScreen");
    // The process id keeps test processes that run side by side out of each other's folder.
    dir = fs::temp_directory_path() / ("snake-ui-components-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Resources::SetRoot(dir);
    // Set before the menu loads, so that a call made during loading is recorded too and the first
    // test can show there was none.
    g_calls = &calls;
    // The stream is a temporary: it is closed, and the text flushed to disk, at the end of this
    // statement, before Instantiate reads the file.
    std::ofstream(dir / "Menu.json") << MENU;
    menu = Instantiate("Menu");
    // A fatal failure in SetUp skips the test body, so the tests can use `menu` without checking
    // it.
    ASSERT_NE(menu, nullptr);
  }
  void TearDown() override {
    // `calls` is a member of this class and is destroyed before the base fixtures are. Clearing
    // the pointer keeps a component that still answers an event from writing into a dead vector.
    g_calls = nullptr;
    Resources::SetRoot(SNAKE_TEST_ASSETS);
    fs::remove_all(dir);
  }
  // Paths start below the root, as in "Canvas/Play" and not "Menu/Canvas/Play". The result is
  // dereferenced unchecked, so the path must exist.
  SceneObject& At(std::string_view path) { return *menu->FindChild(path); }
  Vec3 TopLeft(std::string_view path) {
    Vec3 corners[4];
    RectOf(At(path)).GetWorldCorners(corners);
    // Index 1 is the top-left corner; an overlay canvas gives it in screen pixels.
    return corners[1];
  }

  fs::path dir;
  std::vector<std::string> calls;
  SceneObject* menu = nullptr;
};

// The button covers 100..250 by 200..250 in canvas units, which the scaler doubles to 200..500 by
// 400..500 on screen. (150, 250) therefore misses it and (350, 450) is its centre.
TEST_F(UiComponentsTest, AuthoredButtonClickReachesItsBoundHandler) {
  Button& play = *At("Canvas/Play").GetComponent<Button>();
  EXPECT_EQ(play.targetGraphic.Get(), At("Canvas/Play").GetComponent<Image>());
  EXPECT_THAT(calls, IsEmpty());  // populating the slider's range notified no bound call
  Tap({150, 250});                // where the button would be without the scaler
  EXPECT_THAT(calls, IsEmpty());
  Tap({350, 450});
  EXPECT_THAT(calls, ElementsAre("Play(level1)"));
  EXPECT_FLOAT_EQ(EventSystem::Current()->pixelDragThreshold, 20);
}

TEST_F(UiComponentsTest, SettingsReachTheWidgetsThroughTheirSetters) {
  RectTransform& playRect = RectOf(At("Canvas/Play"));
  EXPECT_EQ(playRect.Pivot(), Vec2(0));
  // The rect is measured from the pivot. With a centred pivot the same size would start at (-75,
  // -25).
  EXPECT_EQ(playRect.rect(), platform::Rect(0, 0, 150, 50));  // applied with the pivot that came with it
  Image& image = *At("Canvas/Play").GetComponent<Image>();
  EXPECT_FLOAT_EQ(image.FillAmount(), 0.25f);
  // The colour's last byte is 0x80, and 128 / 255 is about 0.502, hence the tolerance.
  EXPECT_NEAR(image.color.a, 0.5f, 0.01f);
  Text& label = *At("Canvas/Play/Label").GetComponent<Text>();
  EXPECT_EQ(label.GetText(), "PLAY");
  EXPECT_EQ(label.FontSize(), 32);
  EXPECT_EQ(label.alignment, TextAnchor::MiddleCenter);

  Slider& volume = *At("Canvas/Volume").GetComponent<Slider>();
  EXPECT_FLOAT_EQ(volume.MinValue(), 2);
  EXPECT_FLOAT_EQ(volume.Value(), 7);
  // Fatal on a mismatch, since the next line reads through the pointer.
  ASSERT_EQ(volume.FillRect(), &RectOf(At("Canvas/Volume/Fill")));
  // The fill ends at the value's share of the range: (7 - 2) / (10 - 2) = 0.625.
  EXPECT_FLOAT_EQ(volume.FillRect()->AnchorMax().x, 5.0f / 8);
  Toggle& sound = *At("Canvas/Sound").GetComponent<Toggle>();
  EXPECT_TRUE(sound.IsOn());
  EXPECT_FALSE(sound.Interactable());
  // The content names only the object "Canvas"; the setting's type picks the ToggleGroup on it.
  EXPECT_EQ(sound.Group(), At("Canvas").GetComponent<ToggleGroup>());

  // The list lays out in canvas units, which the scaler doubles on screen.
  Step();
  // A starts below the top padding of 10 units, at y 1900. B comes after the padding, A's 50 and
  // the spacing of 5, which is 65 units or 130 pixels down, at y 1790.
  EXPECT_TRUE(math::Approximately(TopLeft("Canvas/List/A"), Vec3(0, 1920 - 2 * 10, 0), 1e-3f));
  EXPECT_TRUE(math::Approximately(TopLeft("Canvas/List/B"), Vec3(0, 1920 - 2 * (10 + 50 + 5), 0), 1e-3f));
  // B keeps its preferred height. The rows need 10 + 50 + 5 + 60 = 125 of the list's 400 units,
  // and with force expand off the rest is not shared out.
  EXPECT_FLOAT_EQ(RectOf(At("Canvas/List/B")).rect().height, 60);

  // Written back under the same keys.
  const serial::Json written = ComponentRegistry::FindByType(typeid(RectTransform))->write(playRect);
  // The content gave the position as an array, but it is written as an object with named members.
  EXPECT_EQ(written.at("anchoredPosition").at("x").get<float>(), 100);
  const serial::Json group =
      ComponentRegistry::FindByType(typeid(VerticalLayoutGroup))->write(*At("Canvas/List").GetComponent<VerticalLayoutGroup>());
  EXPECT_EQ(group.at("padding").at("top").get<float>(), 10);
  EXPECT_EQ(group.at("spacing").get<float>(), 5);
}

}  // namespace
}  // namespace platform::ui
