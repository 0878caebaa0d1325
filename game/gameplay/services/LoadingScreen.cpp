/*
 * Drives the curtain with coroutines over one visual root that is switched on and off. Show
 * applies the theme, fits the walls to the camera's view and starts either a plain fade or the
 * fruit filling; Hide fades out, lets the fruit drop and then switches the root off. Both stop the
 * running routines first, so the latest call decides whether the curtain stays up. The routines
 * share the sprites' alpha and the list of spawned fruit, and they rely on the parts that
 * BuildParts sets up on creation.
 */
#include "game/gameplay/services/LoadingScreen.h"

#include <algorithm>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/serial/Serial.h"

namespace game {

using platform::Vec2;
using platform::Vec3;

namespace {
// Far below the levels, so the curtain's camera and fruit never meet a level's objects.
constexpr Vec3 CURTAIN_PLACE{0, -1000, 0};
// Distance from the built camera to the background plane, and the depth assumed when there is no
// background to measure.
constexpr float CAMERA_DISTANCE = 10;
}  // namespace

LoadingScreen* LoadingScreen::Instance() { return platform::Instance<LoadingScreen>::Get(); }

void LoadingScreen::Describe(platform::serial::Fields<LoadingScreen>& f) {
  f("_bottomCollider", &LoadingScreen::_bottomCollider);
  f("_leftCollider", &LoadingScreen::_leftCollider);
  f("_rightCollider", &LoadingScreen::_rightCollider);
  f("_background", &LoadingScreen::_background);
  f("_backgroundTile", &LoadingScreen::_backgroundTile);
  f("fadeDuration", &LoadingScreen::fadeDuration);
}

void LoadingScreen::OnCreated() {
  // An instance whose claim is refused builds no parts, so its curtain stays null and IsShown
  // answers false.
  if (!platform::Instance<LoadingScreen>::Claim(*this, true)) return;
  BuildParts();
}

void LoadingScreen::OnDestroyed() { platform::Instance<LoadingScreen>::Release(*this); }

void LoadingScreen::BuildParts() {
  platform::Engine& engine = Owner().GetEngine();
  // A background supplied by content makes its own object the root that is switched on and off;
  // otherwise the whole root is built here.
  if (_background) {
    _curtain.Reset(&_background->Owner());
  } else {
    platform::SceneObject& root = engine.CreateObject("Curtain", &GetTransform());
    root.GetTransform().SetLocalPosition(CURTAIN_PLACE);
    // The root starts switched off because IsShown reads this flag.
    root.SetActive(false);
    _curtain.Reset(&root);
    platform::SceneObject& cameraObject = engine.CreateObject("Camera", &root.GetTransform());
    cameraObject.GetTransform().SetLocalPosition({0, 0, -CAMERA_DISTANCE});
    auto& camera = cameraObject.AddComponent<platform::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 8;
    camera.depth = 100;
    auto sprite = [&](const char* name, float z, int order) {
      platform::SceneObject& o = engine.CreateObject(name, &root.GetTransform());
      o.GetTransform().SetLocalPosition({0, 0, z});
      auto& r = o.AddComponent<platform::SpriteRenderer>();
      r.size = {40, 40};
      r.sortingOrder = order;
      // Transparent from the start: the first fade begins at the current alpha, so it has to find
      // 0 here.
      r.color.a = 0;
      return &r;
    };
    // The camera looks from z -10, so the tile at -0.1 lies just in front of the background at 0,
    // and its sorting order is one higher to match.
    _background.Reset(sprite("Background", 0, 1000));
    _backgroundTile.Reset(sprite("BackgroundTile", -0.1f, 1001));
  }
  // Colliders that content has set are kept. Missing ones are made under the curtain's root, so
  // they go on and off with it.
  auto wall = [&](platform::Ref<platform::BoxCollider2D>& ref, const char* name) {
    if (ref) return;
    platform::SceneObject& o = engine.CreateObject(name, &_curtain->GetTransform());
    ref.Reset(&o.AddComponent<platform::BoxCollider2D>());
  };
  wall(_bottomCollider, "BottomWall");
  wall(_leftCollider, "LeftWall");
  wall(_rightCollider, "RightWall");
  SetWallsEnabled(false);
}

// Stays true through a fade-out, because HideRoutine switches the root off as its last step.
bool LoadingScreen::IsShown() const { return _curtain && _curtain->ActiveSelf(); }

float LoadingScreen::Opacity() const { return _background ? _background->color.a : 0.0f; }

void LoadingScreen::SetAlpha(float alpha) {
  if (_background) _background->color.a = alpha;
  if (_backgroundTile) _backgroundTile->color.a = alpha;
}

void LoadingScreen::ApplyTheme(const ThemeAsset* theme) {
  if (!theme) {
    platform::Log::Error("LoadingScreen: no current theme; the curtain keeps its look");
    return;
  }
  // The colours come from the theme; the opacity stays where it is, the fades move it.
  auto tint = [](platform::SpriteRenderer* r, platform::Color c) {
    if (!r) return;
    c.a = r->color.a;
    r->color = c;
  };
  if (_backgroundTile) _backgroundTile->sprite = theme->_loadingScreenBackgroundTile;
  tint(_background.Get(), theme->_loadingScreenBackgroundColor);
  tint(_backgroundTile.Get(), theme->_loadingScreenForegroundColor);
}

void LoadingScreen::Show(std::function<void()> onComplete, bool simple) {
  // A hide still in progress would switch the new curtain off when its wait ended. A filling that
  // is cut short here never makes its callback.
  StopAllRoutines();
  const ThemeAsset* theme = ThemeSystem::Instance().GetCurrentTheme();
  ApplyTheme(theme);
  // Holding the shared pointer keeps the fruit set alive through the filling even if the theme
  // changes. With no theme the fruit mode still runs its full time and calls back, but pours
  // nothing.
  _fruitSet = simple || !theme ? nullptr : theme->_loadingScreenFruitSet.asset;
  if (_curtain) _curtain->SetActive(true);
  SetWallsEnabled(!simple);
  // Measured again at each Show, so the walls follow the camera's current view.
  PlaceWalls();
  StopRoutine(_fillRoutine);
  if (simple) {
    StartRoutine(Fade(1));
    // Runs before Show returns, without waiting for the fade, so the screen may not be covered
    // yet.
    if (onComplete) onComplete();
  } else {
    _fillRoutine = StartRoutine(Fill(std::move(onComplete)));
  }
}

void LoadingScreen::Hide() {
  StopAllRoutines();
  if (!IsShown()) return;
  StartRoutine(HideRoutine());
}

platform::Routine LoadingScreen::Fade(float to) {
  // Starting from the present opacity lets a fade take over from an interrupted one without a
  // jump. From 0.6 towards 1, half the duration gives 0.6 + 0.4 * 0.5 = 0.8.
  const float from = Opacity();
  const float duration = fadeDuration;
  // A duration of zero skips the loop, and with it the division, and goes straight to the target.
  for (float t = 0; t < duration; t += platform::Time::DeltaTime()) {
    SetAlpha(from + (to - from) * (t / duration));
    co_await platform::WaitNextFrame();
  }
  // The loop ends short of the target: with 0.2 s frames and a 0.5 s fade the last step is t =
  // 0.4, alpha 0.8. This sets the exact end value.
  SetAlpha(to);
}

// The fade runs beside the waves. 25 waves of 5 make 125 fruit in 25 * 0.02 = 0.5 s, and the 2 s
// wait puts the callback at about 2.5 s.
platform::Routine LoadingScreen::Fill(std::function<void()> onComplete) {
  StartRoutine(Fade(1));
  for (int wave = 0; wave < FRUIT_WAVES; ++wave) {
    for (int i = 0; i < FRUITS_PER_WAVE; ++i) SpawnFruit();
    co_await platform::WaitSeconds(WAVE_SECONDS);
  }
  co_await platform::WaitSeconds(FULL_WAIT_SECONDS);
  if (onComplete) onComplete();
}

platform::Routine LoadingScreen::HideRoutine() {
  StartRoutine(Fade(0));
  // Opening the bottom lets the pile drop, while the side walls stay on.
  if (platform::BoxCollider2D* bottom = _bottomCollider.Get()) bottom->SetEnabled(false);
  // With fruit the curtain goes off after 3 + 2 = 5 s; without it, as soon as the fade has had its
  // time.
  if (!_spawnedFruits.empty()) {
    co_await platform::WaitSeconds(3);  // the fruit falls out
    for (auto& fruit : _spawnedFruits)
      if (platform::SceneObject* o = fruit.Get()) platform::Destroy(*o);
    _spawnedFruits.clear();
    co_await platform::WaitSeconds(2);
  } else {
    co_await platform::WaitSeconds(fadeDuration);
  }
  if (_curtain) _curtain->SetActive(false);
}

void LoadingScreen::SetWallsEnabled(bool enabled) {
  for (auto* wall : {&_bottomCollider, &_leftCollider, &_rightCollider})
    if (platform::BoxCollider2D* c = wall->Get()) c->SetEnabled(enabled);
}

// Prefers a camera under the curtain's own root and falls back to the main camera. The result can
// be null, and both callers check for it.
platform::Camera* LoadingScreen::FindCamera() const {
  if (_curtain)
    if (auto* own = _curtain->GetComponentInChildren<platform::Camera>(true)) return own;
  return platform::Camera::Main();
}

void LoadingScreen::PlaceWalls() {
  platform::Camera* camera = FindCamera();
  if (!camera) return;  // the walls keep their places
  // Taking the depth of the background puts the view's corners in the plane where the background
  // lies.
  const float depth = _background ? std::abs(camera->WorldToViewportPoint(_background->GetTransform().Position()).z)
                                  : CAMERA_DISTANCE;
  const Vec3 low = camera->ViewportToWorldPoint({0, 0, depth});
  const Vec3 high = camera->ViewportToWorldPoint({1, 1, depth});
  const float width = high.x - low.x, height = high.y - low.y;
  const float midX = (low.x + high.x) * 0.5f, midY = (low.y + high.y) * 0.5f;
  // Each wall is one unit thick and centred half a unit outside the view, so its inner face meets
  // the edge. With a left edge at x = -14 the centre is -14.5 and the wall spans -15 to -14. There
  // is no top wall, because fruit enters from above.
  auto place = [&](platform::BoxCollider2D* wall, Vec3 centre, Vec2 size) {
    if (!wall) return;
    wall->GetTransform().SetPosition(centre);
    wall->SetSize(size);
  };
  place(_bottomCollider.Get(), {midX, low.y - 0.5f, low.z}, {std::abs(width), 1});
  place(_leftCollider.Get(), {low.x - 0.5f, midY, low.z}, {1, std::abs(height)});
  place(_rightCollider.Get(), {high.x + 0.5f, midY, low.z}, {1, std::abs(height)});
}

void LoadingScreen::SpawnFruit() {
  const platform::Template* fruit = _fruitSet ? _fruitSet->GetRandomFruit() : nullptr;
  platform::Camera* camera = FindCamera();
  // Without a fruit, a camera or a curtain nothing is spawned, and Fill carries on with its
  // timing.
  if (!fruit || !camera || !_curtain) return;
  const float backgroundZ = _background ? _background->GetTransform().Position().z : 0.0f;
  const float depth = _background ? std::abs(camera->WorldToViewportPoint(_background->GetTransform().Position()).z)
                                  : CAMERA_DISTANCE;
  // Any place across the width, at viewport height 1.2: a fifth of the view's height above its top
  // edge, so the fruit drops in from out of sight.
  Vec3 at = camera->ViewportToWorldPoint({platform::Random::Effects().Range(0.0f, 1.0f), 1.2f, depth});
  // One unit towards the camera from the background, which also clears the tile at -0.1.
  at.z = backgroundZ - 1;
  platform::SceneObject* o = platform::Instantiate(*fruit, at, platform::Quat(1, 0, 0, 0), &_curtain->GetTransform());
  if (!o) return;
  // Content cannot carry the 2-D physics pieces yet; each fruit gets a box of its sprite's
  // size and a body that falls.
  if (!o->GetComponent<platform::BoxCollider2D>()) {
    auto* sprite = o->GetComponent<platform::SpriteRenderer>();
    const Vec3 scale = o->GetTransform().LocalScale();
    const Vec2 size = sprite ? Vec2(sprite->size.x * scale.x, sprite->size.y * scale.y) : Vec2(0.5f);
    o->AddComponent<platform::BoxCollider2D>(platform::BoxCollider2DSettings{Vec2(0), size});
  }
  // A body that the template already has is kept, as with the collider above.
  if (!o->GetComponent<platform::Rigidbody2D>()) o->AddComponent<platform::Rigidbody2D>();
  _spawnedFruits.emplace_back(o);
}

float LoadingScreen::HighestFruit() const {
  // The curtain hangs near y = -1000, so a start value of 0 would beat the fruit. lowest() is the
  // most negative float, whereas min() is a tiny positive one.
  float highest = std::numeric_limits<float>::lowest();
  for (const auto& fruit : _spawnedFruits)
    if (platform::SceneObject* o = fruit.Get())
      if (auto* box = o->GetComponent<platform::BoxCollider2D>()) highest = std::max(highest, box->Bounds().Max().y);
  return highest;
}

// The theme is read once, when the component starts. With no theme or no menu template the menu
// simply has no backdrop.
void DioramaSelector::OnStart() {
  const ThemeAsset* theme = ThemeSystem::Instance().GetCurrentTheme();
  if (!theme || !theme->MenuTemplate) return;
  platform::Instantiate(*theme->MenuTemplate, &GetTransform());
}

}  // namespace game
