#pragma once
// One tutorial of the text-script tutorial module: a scene component under the
// repository's object, its conditions beside it, and the one concrete kind that runs a
// text-command script and forwards the host's named events to it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modules/guidance/commands/TxtCommandPorts.h"
#include "modules/guidance/tutorial/TutorialsSystem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Serial.h"

namespace modules::Morvane::Tutorial {

class TutorialConditions : public platform::Component {
 public:
  virtual bool ShouldBeCompleted() const = 0;
  virtual bool ShouldStart() const = 0;
};

class DefaultTutorialCondition : public TutorialConditions {
 public:
  bool ShouldBeCompleted() const override { return false; }
  bool ShouldStart() const override { return true; }
};

class TutorialController : public platform::Component, public platform::di::IInjectable {
 public:
  // The object's name without anything but letters, digits and '_'.
  std::string Id() const;
  static std::string MakeId(std::string_view name);
  bool IsCompleted() const;

  void Inject(platform::di::Container& container) override;
  virtual void Initialize();
  virtual void Dispose();
  void SubscribeToEvents();
  void UnSubscribeToEvents();
  void StartTutorial();
  void Complete();
  // Without a conditions component a tutorial is never completed by them and may start.
  bool ShouldStart() const;
  bool ShouldBeCompleted() const;
  virtual void Event(const std::string& eventName) = 0;

 protected:
  virtual void SubscribeToEventsInternal() {}
  virtual void UnSubscribeToEventsInternal() {}
  virtual void StartTutorialInternal() = 0;

  std::shared_ptr<ITutorialProgressService> _progressService;
  bool _isSubscribedToEvents = false;
  platform::Ref<TutorialConditions> _conditions;
};

class TxtTutorialController : public TutorialController {
 public:
  // Asset path of the script text.
  std::string _textAsset;

  static void Describe(platform::serial::Fields<TxtTutorialController>& f) {
    f("_textAsset", &TxtTutorialController::_textAsset);
  }
  void Inject(platform::di::Container& container) override;
  void Event(const std::string& eventName) override;
  // The script itself, in place of the asset's.
  void SetText(std::string text) { _text = std::move(text); }

 protected:
  void StartTutorialInternal() override;

 private:
  std::shared_ptr<guidance::ITxtEventService> _txtEventService;
  std::shared_ptr<guidance::ITxtCommandEngine> _txtCommandEngine;
  std::shared_ptr<ITutorialsSystem> _tutorialsSystem;
  std::optional<std::string> _text;
};

// Every active tutorial on its object and below it, in hierarchy order. The authoring
// tools also write the tutorials' ids as constants of a source file at savePath.
class DefaultTutorialControllerRepository : public platform::Component, public ITutorialControllerRepository {
 public:
  std::string savePath;

  static void Describe(platform::serial::Fields<DefaultTutorialControllerRepository>& f);
  std::vector<TutorialController*> GetTutorialControllers() const override;

  // The tutorials' ids in order; each repeat is logged and kept.
  std::vector<std::string> GetTutorialNames() const;
  // A source file declaring TutorialIds, one constant per id holding the id.
  static std::string GenerateFileContent(const std::vector<std::string>& names);
  // True when the file's text differs from content; false when equal or unreadable.
  static bool CheckFileChanged(const std::filesystem::path& path, const std::string& content);
};

}  // namespace modules::Morvane::Tutorial
