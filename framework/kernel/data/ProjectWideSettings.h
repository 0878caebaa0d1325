#pragma once
// Settings assets found by their type's short name (without namespace), so any code can
// load them without a container: "Settings/" + name in the resources.
//
//   class MySettings : public ProjectWideSettings<MySettings> { ... };
//   std::shared_ptr<const MySettings> s = MySettings::GetSettings();  // null when none
#include <memory>
#include <string>

#include "platform/core/Errors.h"
#include "platform/di/TypeName.h"
#include "platform/engine/ResourceLoading.h"

namespace framework {

template <class T>
class IProjectWideSettings {
 public:
  virtual ~IProjectWideSettings() = default;
  // Fills the defaults of a newly created asset.
  virtual void SetupFirstTime() = 0;
};

template <class T>
class ProjectWideSettings : public IProjectWideSettings<T> {
 public:
  static constexpr const char* PROJECTWIDE_SETTINGS_PATH = "Assets/Resources/Settings/";
  static constexpr const char* RUNTIME_SETTINGS_PATH = "Settings/";

  static std::string ShortName() {
    std::string name = platform::di::TypeName<T>();
    const size_t at = name.rfind("::");
    return at == std::string::npos ? name : name.substr(at + 2);
  }
  static std::string GetAssetPath() { return PROJECTWIDE_SETTINGS_PATH + ShortName() + ".asset"; }
  static std::string GetRuntimeAssetPath() { return RUNTIME_SETTINGS_PATH + ShortName(); }
  static std::shared_ptr<const T> GetSettings() { return platform::Resources::Load<T>(GetRuntimeAssetPath()); }

  void SetupFirstTime() override { throw platform::MisuseError(ShortName() + " does not set up its first time"); }
};

// The sample of a project-wide settings asset.
class ExampleSettings : public ProjectWideSettings<ExampleSettings> {
 public:
  std::string _text;
  static void Describe(platform::serial::Fields<ExampleSettings>& f) { f("_text", &ExampleSettings::_text); }
  void SetupFirstTime() override { _text.clear(); }
};

}  // namespace framework
