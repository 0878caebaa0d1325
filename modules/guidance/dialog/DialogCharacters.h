#pragma once
// The dialog's portraits. Each character on screen is a slot in the popup showing the
// picture of an off-screen rig: a camera rendering one character model into a texture of
// its own. A portrait enters at an entry point, slides to its alignment point, faces the
// other way when flipped, and is tinted and shrunk a little when it loses focus. Slots and
// rigs are pooled; a rig stands at its home plus 100 units along x for each lane, each
// slot taking the lowest lane no other slot on screen holds, so no two rigs share a place.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/collections/InternalPool.h"
#include "modules/guidance/dialog/DialogData.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/serial/EnumNames.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tween.h"

namespace platform {
class Animator;
class AudioSource;
class Camera;
namespace ui {
class CanvasGroup;
class RawImage;
class RectTransform;
}  // namespace ui
}  // namespace platform

namespace modules::guidance {

PLATFORM_SERIAL_ENUM_NAMES(eCharacterAlignment, Left, Right, Center)

struct PairAlignmentRect {
  eCharacterAlignment key = eCharacterAlignment::Left;
  platform::Ref<platform::ui::RectTransform> value;
  static void Describe(platform::serial::Fields<PairAlignmentRect>& f);
};

// Two pairs of one key are an error (MisuseError).
std::map<eCharacterAlignment, platform::Ref<platform::ui::RectTransform>> ToDictionary(
    const std::vector<PairAlignmentRect>& list);

struct CharacterExpressionData {
  std::string key;
  platform::Ref<platform::SceneObject> visual;
  std::vector<std::string> audioClips;
  static void Describe(platform::serial::Fields<CharacterExpressionData>& f);
};

class DialogCharacter : public platform::Component {
 public:
  std::string id;
  std::vector<CharacterExpressionData> _expressions;
  platform::Ref<platform::AudioSource> _audioSource;

  void Show(const std::string& expressionId, bool focus);
  void Hide();
  // Focused: one of the expression's clips, chosen at random, once.
  virtual void ShowExpression(const CharacterExpressionData& expression, bool focus);
  virtual void HideExpression(const CharacterExpressionData& expression) = 0;
};

class DialogCharacter2D : public DialogCharacter {
 public:
  static void Describe(platform::serial::Fields<DialogCharacter2D>& f);
  void ShowExpression(const CharacterExpressionData& expression, bool focus) override;
  void HideExpression(const CharacterExpressionData& expression) override;
};

class DialogCharacter3D : public DialogCharacter {
 public:
  platform::Ref<platform::Animator> _animator;
  static void Describe(platform::serial::Fields<DialogCharacter3D>& f);
  void ShowExpression(const CharacterExpressionData& expression, bool focus) override;
  void HideExpression(const CharacterExpressionData&) override {}
};

class DialogCharacterDisplayer : public platform::Component {
 public:
  static constexpr float LANE_WIDTH = 100;

  platform::Ref<platform::Camera> _camera;
  std::string _baseRenderTexture = "DialogCharacter";
  std::vector<platform::Ref<DialogCharacter>> _characters;

  static void Describe(platform::serial::Fields<DialogCharacterDisplayer>& f);
  const std::string& RenderTexture() const { return _renderTexture; }
  int Lane() const { return _lane; }
  // Stands the rig in its lane (its home is where it stood when first placed).
  void PlaceInLane(int lane);
  void Initialize();
  void Show(const DialogCharacterData& data);
  void Hide();
  void Dispose() { Hide(); }

 private:
  std::string _renderTexture;
  platform::Vec3 _home{0};
  bool _placed = false;
  int _lane = 0;
};

class DialogCharacterWidget : public platform::Component {
 public:
  platform::Ref<platform::ui::RawImage> _rawImage;
  platform::Ref<platform::ui::CanvasGroup> _canvasGroup;
  platform::Ref<platform::ui::RectTransform> _rectTransform;
  platform::Color _focusColor = platform::Color::White();
  platform::Color _unfocusColor{0.6f, 0.6f, 0.6f, 1};

  static void Describe(platform::serial::Fields<DialogCharacterWidget>& f);
  DialogCharacterDisplayer* Displayer() const { return _displayer.Get(); }
  const DialogCharacterData& CurrentData() const { return _currentData; }
  void Initialize(DialogCharacterDisplayer* displayer, int lane);
  void SetOnEntryPoint(platform::ui::RectTransform* entryPoint);
  void Refresh(const DialogCharacterData& data, platform::ui::RectTransform* alignmentPoint);
  void Hide(platform::ui::RectTransform* exitPoint, std::function<void()> onComplete);
  void Dispose(framework::IPool<DialogCharacterDisplayer>& displayersPool);

 private:
  platform::Ref<DialogCharacterDisplayer> _displayer;
  DialogCharacterData _currentData;
  platform::tween::Sequence _sequence;
};

class DialogPopupCharactersContent : public platform::Component, public platform::di::IInjectable {
 public:
  platform::AssetRef<platform::Template> _displayerTemplate;
  platform::Ref<platform::Transform> _displayersContainer;
  std::vector<PairAlignmentRect> _entryPoints;
  std::vector<PairAlignmentRect> _alignmentPoints;
  platform::AssetRef<platform::Template> _characterWidgetTemplate;
  platform::Ref<platform::Transform> _characterWidgetsContainer;

  static void Describe(platform::serial::Fields<DialogPopupCharactersContent>& f);
  void Inject(platform::di::Container& container) override { _injector = &container; }

  void Initialize();
  void ShowCharacter(const DialogCharacterData& data);
  void HideCharacter(const std::string& characterId, eCharacterAlignment exitPoint);
  void RefreshCharacter(const DialogCharacterData& data);
  void ClearAll();
  void Hide() { ClearAll(); }
  void Dispose();
  DialogCharacterWidget* ActiveSlot(const std::string& characterId) const;
  size_t ActiveCount() const { return _activeSlots.size(); }

 private:
  platform::ui::RectTransform* Point(const std::map<eCharacterAlignment, platform::Ref<platform::ui::RectTransform>>& points,
                                     eCharacterAlignment alignment) const;
  int LowestFreeLane() const;
  void ReorderByFocus();

  platform::di::Container* _injector = nullptr;
  std::unique_ptr<framework::InternalPool<DialogCharacterDisplayer>> _displayersPool;
  std::unique_ptr<framework::InternalPool<DialogCharacterWidget>> _widgetsPool;
  std::map<std::string, platform::Ref<DialogCharacterWidget>> _activeSlots;
  std::vector<platform::Ref<DialogCharacterWidget>> _leavingSlots;
  std::map<eCharacterAlignment, platform::Ref<platform::ui::RectTransform>> _entries;
  std::map<eCharacterAlignment, platform::Ref<platform::ui::RectTransform>> _alignments;
};

}  // namespace modules::guidance
