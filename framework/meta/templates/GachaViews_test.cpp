/*
 * Checks the prize views alone and then inside the gacha menu, using real templates loaded from
 * the resources. The first fixture registers the component types and builds icon views; the second
 * adds a menu with its grid, character holder and preview camera. Prizes are made by one helper,
 * passed to a view or to the menu, and the resulting objects, texts and log lines are compared.
 * Both fixtures log through captures, so an expected error can be checked by its text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/kernel/ui/MenuTestSupport.h"
#include "framework/meta/templates/ExampleGachaMenu.h"
#include "framework/meta/templates/GachaPrizeViews.h"
#include "framework/meta/templates/TemplateComponents.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/testing/LogCapture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"

namespace framework {
namespace {

using platform::LogLevel;
using platform::testing::LogCapture;

GachaPrizesModel Prize(GachaType type, std::string json, int value, bool highlight = false) {
  GachaPrizesModel p;
  p.SetType(type);
  p.json = std::move(json);
  p.value = value;
  p.highlight = highlight;
  return p;
}

// Pairs the path with the template loaded from it, as the menu's template fields expect both.
platform::AssetRef<platform::Template> TemplateAt(const std::string& path) {
  return {path, platform::Resources::LoadTemplate(path)};
}

class GachaViewsTest : public Game::UI::testing::MenuTest {
 protected:
  // The types are registered before a test instantiates a template, since the templates name their
  // components.
  GachaViewsTest() {
    platform::ui::RegisterUiComponents();
    platform::RegisterRenderComponents();
    RegisterTemplateComponents();
  }

  // Neither the template nor the component is checked for null, so the template must exist and
  // carry an IconGachaView on its root object.
  IconGachaView& MakeIcon() {
    platform::SceneObject* o = platform::Instantiate(*platform::Resources::LoadTemplate("UI/Framework/IconGachaView"));
    return *o->GetComponent<IconGachaView>();
  }
};

TEST_F(GachaViewsTest, AnIconShowsItsSpriteAndAmountAndOnlyAHighlightedOneTakesTheColour) {
  IconGachaView& plain = MakeIcon();
  // Read before Setup, so the later comparison shows that a plain prize left the colour alone.
  const platform::Color authored = plain.imgHolder->color;
  plain.Setup(Prize(GachaType::RESOURCES, "Template/Prizes/Coins", 250));
  EXPECT_EQ(plain.icon, "coin");
  EXPECT_EQ(plain.imgHolder->sprite, "coin");
  EXPECT_EQ(plain.valueText->GetText(), "250");
  EXPECT_EQ(plain.imgHolder->color, authored);

  IconGachaView& lit = MakeIcon();
  lit.Setup(Prize(GachaType::RESOURCES, "Template/Prizes/Cherries", 5, true));
  EXPECT_EQ(lit.icon, "fruit_cherry");
  EXPECT_EQ(lit.imgHolder->color, lit.highlightColor);
  // Guards the test itself: if both colours were equal, the checks above could not tell a
  // highlighted icon from a plain one.
  EXPECT_NE(lit.highlightColor, authored);
}

TEST_F(GachaViewsTest, AnIconPathThatIsMissingOrLeavesTheAssetsIsRefusedAndTheAmountStillShows) {
  // The string with an embedded null needs its length: 24 characters, the null and 2 more make 27.
  // Built from the pointer alone it would end after 24 and be an ordinary path.
  const std::string paths[] = {"Template/Prizes/Missing", "../../../etc/passwd", "/etc/passwd",
                               "Template\\Prizes\\Gems", std::string("Template/Prizes/Cherries\0/x", 27),
                               "Scenes/Snake - Core"};  // a scene is no object template
  for (const std::string& json : paths) {
    // A new view and a new log capture per path, so neither an earlier sprite nor an earlier
    // message can satisfy the checks.
    IconGachaView& view = MakeIcon();
    LogCapture log;
    view.Setup(Prize(GachaType::RESOURCES, json, 7));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to load " + json + "Icon from resources")) << json;
    EXPECT_EQ(view.icon, "") << json;
    EXPECT_EQ(view.imgHolder->sprite, "") << json;
    // The amount does not depend on the template, so it must appear although the icon failed.
    EXPECT_EQ(view.valueText->GetText(), "7") << json;
  }
}

TEST_F(GachaViewsTest, ACharacterViewHoldsTheModelItMadeAndAMissingOneIsLogged) {
  CharacterGachaView& view = Make("View").AddComponent<CharacterGachaView>();
  view.Setup(Prize(GachaType::CHARACTERS, "Template/Prizes/Knight", 1));
  ASSERT_NE(view.Character(), nullptr);
  EXPECT_EQ(view.Character()->Name(), "Knight");
  EXPECT_EQ(view.Character()->GetTransform().Parent(), &view.GetTransform());
  // Holds only if parenting kept the local position from the template.
  EXPECT_FLOAT_EQ(view.Character()->GetTransform().LocalPosition().y, 0.5f);  // its own placement

  CharacterGachaView& other = Make("Other").AddComponent<CharacterGachaView>();
  LogCapture log;
  other.Setup(Prize(GachaType::CHARACTERS, "../Knight", 1));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to find ../Knight in resources"));
  // After a failed load the view holds no object at all, not an empty placeholder.
  EXPECT_EQ(other.Character(), nullptr);
}

class ExampleGachaMenuTest : public GachaViewsTest {
 protected:
  // The references and templates are assigned before Initialize, so the menu is complete when its
  // hooks run. It is then hidden, so a test starts from a menu that is not on screen.
  ExampleGachaMenuTest() : menu(MakeMenu<ExampleGachaMenu>("GachaMenu", nullptr)) {
    platform::SceneObject& root = menu.Owner();
    menu.iconGrid = &RectOf(MakeRect("Grid", root, 0, 0, 800, 400));
    menu.characterPlaceHolder = &Make("Holder", &root).GetTransform();
    menu.previewCamera = &Make("PreviewCamera").AddComponent<platform::Camera>();
    menu.iconViewTemplate = TemplateAt("UI/Framework/IconGachaView");
    menu.characterViewTemplate = TemplateAt("UI/Framework/CharacterGachaView");
    menu.Initialize();
    menu.HideInstantly();
  }
  // Declared before menu, so it is constructed first and already captures while the menu is being
  // made.
  LogCapture log;
  ExampleGachaMenu& menu;
};

TEST_F(ExampleGachaMenuTest, ShowsAViewPerKnownPrizeAndHidingTakesThemAllAway) {
  EXPECT_FALSE(menu.previewCamera->Owner().ActiveSelf());
  // Of the four prizes two become icons, one becomes the character and the sword is passed over.
  // Cherries, fourth in the list, is therefore icon 1, which is why that icon reads "3".
  menu.AssociatePrizes({Prize(GachaType::RESOURCES, "Template/Prizes/Coins", 100),
                        Prize(GachaType::ITEMS, "Template/Prizes/Sword", 1),  // no view for items
                        Prize(GachaType::CHARACTERS, "Template/Prizes/Knight", 1),
                        Prize(GachaType::RESOURCES, "Template/Prizes/Cherries", 3, true)});
  ASSERT_EQ(menu.Icons().size(), 2u);
  EXPECT_EQ(menu.Icons()[0]->GetTransform().Parent(), menu.iconGrid.Get());
  EXPECT_EQ(menu.Icons()[1]->GetComponent<IconGachaView>()->valueText->GetText(), "3");
  ASSERT_NE(menu.CreatedCharacter(), nullptr);
  EXPECT_EQ(menu.CreatedCharacter()->GetTransform().Parent(), menu.characterPlaceHolder.Get());

  menu.Show();
  // Lets the show transition finish before visibility is checked; the same is done after Hide.
  Settle();
  EXPECT_TRUE(menu.IsVisible());
  EXPECT_TRUE(menu.previewCamera->Owner().ActiveSelf());

  // Taken before hiding, because the menu empties its own list. A Ref can still be asked whether
  // its object was destroyed, which proves the views were removed and not just forgotten.
  platform::Ref<platform::SceneObject> icon = menu.Icons()[0];
  platform::Ref<platform::SceneObject> character = menu.CreatedCharacter();
  menu.Hide();
  Settle();
  EXPECT_FALSE(menu.IsVisible());
  EXPECT_FALSE(menu.previewCamera->Owner().ActiveSelf());
  EXPECT_TRUE(menu.Icons().empty());
  EXPECT_EQ(menu.CreatedCharacter(), nullptr);
  EXPECT_TRUE(icon.IsDestroyed());
  EXPECT_TRUE(character.IsDestroyed());
  EXPECT_TRUE(menu.iconGrid->Owner().Children().empty());
}

}  // namespace
}  // namespace framework
