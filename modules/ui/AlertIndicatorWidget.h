#pragma once
// A badge that is active exactly when its condition says so. The widget makes the
// condition itself and has the container fill it; the host refreshes it when the
// condition may have changed.
#include <memory>
#include <type_traits>

#include "modules/ui/UILog.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace modules::ui {

// The host's condition.
class IAlertIndicatorCondition {
 public:
  virtual ~IAlertIndicatorCondition() = default;
  virtual bool ShouldIndicatorBeVisible() = 0;
  // Pending alerts; the widget does not read it.
  virtual int GetAlertAmount() = 0;
};

class IAlertIndicatorWidget {
 public:
  virtual ~IAlertIndicatorWidget() = default;
  virtual void Initialize() = 0;
  virtual void Dispose() = 0;
  virtual void Refresh() = 0;
};

template <class CONDITION>
class AlertIndicatorWidget : public platform::Component, public IAlertIndicatorWidget, public platform::di::IInjectable {
  static_assert(std::is_base_of_v<IAlertIndicatorCondition, CONDITION> && std::is_default_constructible_v<CONDITION>,
                "an alert condition is an IAlertIndicatorCondition with a parameterless constructor");

 public:
  void Inject(platform::di::Container& container) override { _diContainer = &container; }
  const std::shared_ptr<CONDITION>& Condition() const { return _condition; }

  // A new condition, filled by the container.
  void Initialize() override {
    _condition = std::make_shared<CONDITION>();
    if (_diContainer) _diContainer->TryInject(*_condition);
  }
  void Refresh() override {
    if (!_condition) {
      platform::Log::Error("#UI# " + ComponentText(*this) + ": Refresh before Initialize");
      return;
    }
    Owner().SetActive(_condition->ShouldIndicatorBeVisible());
  }
  void Dispose() override {}

 private:
  platform::di::Container* _diContainer = nullptr;  // the scene's container, which outlives its components
  std::shared_ptr<CONDITION> _condition;
};

}  // namespace modules::ui
