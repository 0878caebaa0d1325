/*
 * Turns a prize record into something visible. Setup stores the record and calls Show, which runs
 * the three steps that a concrete view fills in. The icon view takes a sprite name out of a
 * template without instantiating it, while the character view instantiates its template under
 * itself. Content that cannot be loaded is logged and leaves the view without that part.
 */
#include "framework/meta/templates/GachaPrizeViews.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/TemplateJson.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace framework {

namespace {

// The sprite named by the first sprite renderer of a template's root object.
std::string SpriteOf(const platform::Template& t) {
  return platform::ComponentSettingText(t.Json(), "SpriteRenderer", "sprite");
}

// An object template at a content path from a reply, or none.
std::shared_ptr<const platform::Template> ObjectTemplate(const std::string& path) {
  auto t = platform::Resources::LoadTemplate(path);
  // A scene is turned down in the same way as a missing template, so callers have one null case to
  // handle.
  return t && !t->IsScene() ? t : nullptr;
}

}  // namespace

// The steps return no result, so a failed SetupJson does not stop the amount and the highlight.
void GachaPrizeView::Show() {
  SetupJson();
  SetupValue();
  SetupHighlitght();
}

void IconGachaView::Describe(platform::serial::Fields<IconGachaView>& f) {
  f("imgHolder", &IconGachaView::imgHolder)("highlightColor", &IconGachaView::highlightColor)(
      "valueText", &IconGachaView::valueText);
}

void IconGachaView::Setup(const GachaPrizesModel& prize) {
  model = prize;
  Show();
}

void IconGachaView::SetupJson() {
  // The record names the prize and the icon has its own template: "Template/Prizes/Coins" loads
  // "Template/Prizes/CoinsIcon".
  const std::string path = model.json + "Icon";
  auto t = ObjectTemplate(path);
  if (!t) {
    platform::Log::Error("Unable to load " + path + " from resources");
    return;
  }
  icon = SpriteOf(*t);
  if (platform::ui::Image* image = imgHolder.Get()) image->sprite = icon;
}

void IconGachaView::SetupValue() {
  if (platform::ui::Text* text = valueText.Get()) text->SetText(std::to_string(model.value));
}

void IconGachaView::SetupHighlitght() {
  // A plain prize leaves the image in the colour it already has.
  if (!model.highlight) return;
  if (platform::ui::Image* image = imgHolder.Get()) image->color = highlightColor;
}

void CharacterGachaView::Describe(platform::serial::Fields<CharacterGachaView>&) {}

void CharacterGachaView::Setup(const GachaPrizesModel& prize) {
  model = prize;
  Show();
}

void CharacterGachaView::SetupJson() {
  auto t = ObjectTemplate(model.json);
  if (!t) {
    platform::Log::Error("Unable to find " + model.json + " in resources");
    return;
  }
  platform::SceneObject* made = platform::Instantiate(*t);
  if (!made) return;
  // Passing false keeps the model's local placement, so an offset authored in its template still
  // applies relative to this view.
  made->GetTransform().SetParent(&GetTransform(), false);
  _character = made;
}

}  // namespace framework
