#pragma once
// The game's loading curtain: covers the screen while the shell changes scenes and is
// lifted by the level's start sequence or by the shell after the menu loads. It takes
// its look from the current theme. The simple mode fades the background and the tile
// in; the fruit mode also pours the theme's fruit into a box of three walls and calls
// back when the screen is full, and the fruit falls out when the curtain lifts.
//
// The curtain shares its object with the other game-wide systems, so what it switches on
// and off is its own visual root, "Curtain", built under it when content gives none.
#include <functional>
#include <memory>
#include <vector>

#include "game/gameplay/services/ThemeSystem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class BoxCollider2D;
class Camera;
class SceneObject;
class SpriteRenderer;
}  // namespace platform

namespace game {

class LoadingScreen : public platform::Component {
 public:
  static constexpr int FRUIT_WAVES = 25;
  static constexpr int FRUITS_PER_WAVE = 5;
  static constexpr float WAVE_SECONDS = 0.02f;
  static constexpr float FULL_WAIT_SECONDS = 2;

  static LoadingScreen* Instance();

  platform::Ref<platform::BoxCollider2D> _bottomCollider, _leftCollider, _rightCollider;
  platform::Ref<platform::SpriteRenderer> _background;
  platform::Ref<platform::SpriteRenderer> _backgroundTile;
  float fadeDuration = 0.5f;

  // simple: the callback comes at once; fruit mode: once the fruit has filled the screen.
  void Show(std::function<void()> onComplete = nullptr, bool simple = true);
  void Hide();

  // Covering the screen (shown, or fading in or out).
  bool IsShown() const;
  float Opacity() const;
  size_t SpawnedFruitCount() const { return _spawnedFruits.size(); }
  // The highest top edge among the spawned fruit; the lowest float without any.
  float HighestFruit() const;
  platform::SceneObject* Curtain() const { return _curtain.Get(); }

  static void Describe(platform::serial::Fields<LoadingScreen>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void BuildParts();
  void ApplyTheme(const ThemeAsset* theme);
  void SetWallsEnabled(bool enabled);
  void PlaceWalls();
  platform::Camera* FindCamera() const;
  void SpawnFruit();
  void SetAlpha(float alpha);
  platform::Routine Fade(float to);
  platform::Routine Fill(std::function<void()> onComplete);
  platform::Routine HideRoutine();

  platform::Ref<platform::SceneObject> _curtain;
  std::shared_ptr<const FruitSet> _fruitSet;
  std::vector<platform::Ref<platform::SceneObject>> _spawnedFruits;
  platform::RoutineHandle _fillRoutine;
};

// The main menu's backdrop: the current theme's menu template.
class DioramaSelector : public platform::Component {
 protected:
  void OnStart() override;
};

}  // namespace game
