/*
 * Turns a list of prizes into views and clears them away after hiding. InitializeInternal fills a
 * table from prize type to maker; AssociatePrizes looks up each prize there, and the maker
 * instantiates a template, sets it up and places it under the grid or the character holder. The
 * makers keep references to what they create, and PostHide uses these to destroy it.
 * AssociatePrizes must follow initialization, since prizes find no maker in an empty table.
 */
#include "framework/meta/templates/ExampleGachaMenu.h"

#include <vector>

#include "framework/kernel/ui/UIAnimations.h"
#include "framework/meta/templates/GachaPrizeViews.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/render/Camera.h"
#include "platform/serial/Serial.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace framework {

namespace {

// Collects the children first, because SetParent changes the very list being walked.
void DetachChildren(platform::Transform& parent) {
  std::vector<platform::Transform*> children;
  for (const auto& child : parent.Owner().Children()) children.push_back(&child->GetTransform());
  for (platform::Transform* child : children) child->SetParent(nullptr);
}

// Returns null if the template is unset or has no View at its root. Both cases are logged, and an
// object already made is destroyed so that it does not stay in the scene without an owner.
template <class View>
View* MakeView(const platform::AssetRef<platform::Template>& t, const char* kind) {
  platform::SceneObject* made = t ? platform::Instantiate(*t) : nullptr;
  View* view = made ? made->GetComponent<View>() : nullptr;
  if (!view) {
    platform::Log::Error(std::string("ExampleGachaMenu: the ") + kind + " view template '" + t.path +
                         "' has no view at its root");
    if (made) platform::Destroy(*made);
  }
  return view;
}

}  // namespace

void ExampleGachaMenu::Describe(platform::serial::Fields<ExampleGachaMenu>& f) {
  f.Base<Game::UI::Menu>();
  f("iconGrid", &ExampleGachaMenu::iconGrid)("previewCamera", &ExampleGachaMenu::previewCamera)(
      "characterPlaceHolder", &ExampleGachaMenu::characterPlaceHolder)(
      "iconViewTemplate", &ExampleGachaMenu::iconViewTemplate)(
      "characterViewTemplate", &ExampleGachaMenu::characterViewTemplate);
}

void ExampleGachaMenu::InitializeInternal() {
  _makers.clear();
  _makers[GachaType::RESOURCES] = [this](const GachaPrizesModel& p) { MakeIconView(p); };
  _makers[GachaType::CHARACTERS] = [this](const GachaPrizesModel& p) { MakeCharacterView(p); };
  _icons.clear();
  // The camera's object stays off until PreShow and is switched off again in PostHide.
  if (platform::Camera* camera = previewCamera.Get()) camera->Owner().SetActive(false);
}

void ExampleGachaMenu::AssociatePrizes(const std::vector<GachaPrizesModel>& prizes) {
  for (const GachaPrizesModel& prize : prizes) {
    auto maker = _makers.find(prize.Type());
    // A prize type without a maker is passed over without a message. Supporting a new type means
    // adding it to the table in InitializeInternal.
    if (maker != _makers.end()) maker->second(prize);
  }
}

void ExampleGachaMenu::MakeIconView(const GachaPrizesModel& prize) {
  IconGachaView* view = MakeView<IconGachaView>(iconViewTemplate, "icon");
  if (!view) return;
  view->Setup(prize);
  if (platform::ui::RectTransform* grid = iconGrid.Get()) view->GetTransform().SetParent(grid, false);
  // Recorded even when there is no grid, so PostHide can still find and destroy the icon.
  _icons.emplace_back(&view->Owner());
}

void ExampleGachaMenu::MakeCharacterView(const GachaPrizesModel& prize) {
  CharacterGachaView* view = MakeView<CharacterGachaView>(characterViewTemplate, "character");
  if (!view) return;
  view->Setup(prize);
  if (platform::Transform* holder = characterPlaceHolder.Get()) view->GetTransform().SetParent(holder, false);
  _character = &view->Owner();
}

void ExampleGachaMenu::PreShow() {
  if (platform::Camera* camera = previewCamera.Get()) camera->Owner().SetActive(true);
}

platform::tween::Sequence ExampleGachaMenu::ShowInternal() {
  // Moves from -200 to 0; HideInternal runs the same distance back in the same time.
  return Game::UI::UIAnimations::AppearVertical(*GetCanvasGroup(), -200, 0, 0.2f);
}

platform::tween::Sequence ExampleGachaMenu::HideInternal() {
  return Game::UI::UIAnimations::DisappearVertical(*GetCanvasGroup(), 0, -200, 0.2f);
}

void ExampleGachaMenu::ShowInstantlyInternal() {
  if (platform::ui::CanvasGroup* group = GetCanvasGroup()) group->alpha = 1;
}

void ExampleGachaMenu::HideInstantlyInternal() {
  if (platform::ui::CanvasGroup* group = GetCanvasGroup()) group->alpha = 0;
}

void ExampleGachaMenu::PostHide() {
  if (platform::Camera* camera = previewCamera.Get()) camera->Owner().SetActive(false);
  // Detaching first leaves the holder empty right away, whenever the destroyed objects themselves
  // go. The grid below is treated the same way.
  if (platform::Transform* holder = characterPlaceHolder.Get()) DetachChildren(*holder);
  if (platform::SceneObject* character = _character.Get()) platform::Destroy(*character);
  _character = nullptr;
  if (platform::ui::RectTransform* grid = iconGrid.Get()) DetachChildren(*grid);
  for (const auto& icon : _icons)
    if (platform::SceneObject* o = icon.Get()) platform::Destroy(*o);
  _icons.clear();
}

}  // namespace framework
