#pragma once
// Bases of video widgets: widgets with states over a model that says whether a video
// can be watched and whether the player has no ads, and a listener that hears the watch
// button. Concrete video widgets and what their states mean are the host's.
#include <memory>

#include "modules/ui/StateWidgets.h"
#include "platform/serial/EnumNames.h"
#include "platform/serial/Fwd.h"

namespace modules::ui {

class IVideoWidgetModel {
 public:
  virtual ~IVideoWidgetModel() = default;
  virtual bool HasNoAds() const = 0;
  virtual bool IsVideoAvailable() const = 0;
};

class IVideoWidgetEventsListener {
 public:
  virtual ~IVideoWidgetEventsListener() = default;
  virtual void OnWatchVideoButtonClicked() = 0;
};

enum class eVideoWidgetBaseStates { ADS = 0, NO_ADS = 1, LOADING = 2 };
PLATFORM_SERIAL_ENUM_NAMES(eVideoWidgetBaseStates, ADS, NO_ADS, LOADING)

struct TestVideoWidgetModel : IVideoWidgetModel {
  bool hasNoAds = false;
  bool isVideoAvailable = true;
  static void Describe(platform::serial::Fields<TestVideoWidgetModel>& f);
  bool HasNoAds() const override { return hasNoAds; }
  bool IsVideoAvailable() const override { return isVideoAvailable; }
};

namespace detail {
// MODEL and LISTENER are handles (pointers) to the video interfaces.
template <class MODEL, class LISTENER>
inline constexpr bool VIDEO_TYPES =
    std::is_base_of_v<IVideoWidgetModel, std::remove_cvref_t<decltype(*std::declval<MODEL>())>> &&
    std::is_base_of_v<IVideoWidgetEventsListener, std::remove_cvref_t<decltype(*std::declval<LISTENER>())>>;
}  // namespace detail

template <class STATE_ENUM, class MODEL, class LISTENER>
class VideoWidgetBaseState : public StateWidget<STATE_ENUM, MODEL, LISTENER> {
  static_assert(detail::VIDEO_TYPES<MODEL, LISTENER>, "a video widget's model and listener");
};

template <class STATE_ENUM, class STATE_WIDGET, class MODEL, class LISTENER, class... STATE_ANIMATION>
class VideoWidgetBase;

template <class STATE_ENUM, class STATE_WIDGET, class MODEL, class LISTENER>
class VideoWidgetBase<STATE_ENUM, STATE_WIDGET, MODEL, LISTENER>
    : public WidgetWithStates<STATE_ENUM, STATE_WIDGET, MODEL, LISTENER> {
  static_assert(std::is_base_of_v<VideoWidgetBaseState<STATE_ENUM, MODEL, LISTENER>, STATE_WIDGET>,
                "the children are video widget states");
};

template <class STATE_ENUM, class STATE_WIDGET, class MODEL, class LISTENER, class STATE_ANIMATION>
class VideoWidgetBase<STATE_ENUM, STATE_WIDGET, MODEL, LISTENER, STATE_ANIMATION>
    : public WidgetWithStatesAnimated<STATE_ENUM, STATE_WIDGET, MODEL, LISTENER, STATE_ANIMATION> {
  static_assert(std::is_base_of_v<VideoWidgetBaseState<STATE_ENUM, MODEL, LISTENER>, STATE_WIDGET>,
                "the children are video widget states");
};

}  // namespace modules::ui
