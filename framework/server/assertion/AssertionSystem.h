#pragma once
// The assertion service over the analytics facade, and its installer.
#include <memory>
#include <string>
#include <tuple>

#include "framework/server/assertion/IAssertionSystem.h"
#include "platform/di/Injectable.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Serial.h"

namespace framework {

class IAnalyticsProvider;

struct AssertionSystemSettings {
  bool ShowPopupOnError = true;  // no popup is shown: kept for the settings' readers
  bool SendAnalyticOnError = true;

  static void Describe(platform::serial::Fields<AssertionSystemSettings>& f) {
    f("ShowPopupOnError", &AssertionSystemSettings::ShowPopupOnError);
    f("SendAnalyticOnError", &AssertionSystemSettings::SendAnalyticOnError);
  }
};

class AssertionSystem : public IAssertionSystem, public platform::di::IInjectable {
 public:
  using Interfaces = std::tuple<IAssertionSystem>;
  static constexpr const char* EVENT_NAME = "ASSERTION_FAILED";

  AssertionSystem() = default;
  AssertionSystem(std::shared_ptr<const AssertionSystemSettings> settings,
                  std::shared_ptr<IAnalyticsProvider> analyticsProvider);
  // The settings bound in the container (the defaults when none are) and the facade.
  void Inject(platform::di::Container& container) override;

  using IAssertionSystem::IsEqual;
  using IAssertionSystem::IsNotEqual;
  bool IsEqual(int32_t expected, int32_t received, const std::string& errorMessage, EErrorMode errorMode) override;
  bool IsEqual(float expected, float received, const std::string& errorMessage, EErrorMode errorMode) override;
  bool IsEqual(const std::string& expected, const std::string& received, const std::string& errorMessage,
               EErrorMode errorMode) override;
  bool IsNotEqual(int32_t expected, int32_t received, const std::string& errorMessage, EErrorMode errorMode) override;
  bool IsNotEqual(float expected, float received, const std::string& errorMessage, EErrorMode errorMode) override;
  bool IsNotEqual(const std::string& expected, const std::string& received, const std::string& errorMessage,
                  EErrorMode errorMode) override;
  bool IsTrue(bool received, const std::string& errorMessage, EErrorMode errorMode) override;
  bool IsFalse(bool received, const std::string& errorMessage, EErrorMode errorMode) override;

 protected:
  bool CompareObjects(const ObjectText& expected, const ObjectText& received, bool same,
                      const std::string& errorMessage, EErrorMode errorMode) override;

 private:
  // Reports when the mode says so; answers the condition.
  bool Check(bool condition, const std::string& expected, const std::string& received,
             const std::string& errorMessage, EErrorMode errorMode);

  std::shared_ptr<const AssertionSystemSettings> _settings;
  std::shared_ptr<IAnalyticsProvider> _analyticsProvider;
};

// Binds the settings of its field (the defaults without one) and the assertion service,
// single, under its interface and itself.
class DiAssertionSystemInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::AssetRef<AssertionSystemSettings> settings;

  static void Describe(platform::serial::Fields<DiAssertionSystemInstaller>& f) {
    f("settings", &DiAssertionSystemInstaller::settings);
  }
  void InstallBindings(platform::di::Container& container) override;
};

// Makes "DiAssertionSystemInstaller" known to content. Again is harmless.
void RegisterAssertionComponents();

}  // namespace framework
