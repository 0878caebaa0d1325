#pragma once
// What the static game model does whatever its record types: the local user id, the
// choice between the shipped, the saved and the downloaded copy of a game-data bundle,
// the missing-definition report, and the start from the shipped bundle.
#include <memory>
#include <string>
#include <string_view>

#include "framework/kernel/data/GameDataSettings.h"
#include "framework/kernel/data/IGameStaticModel.h"
#include "platform/di/Injectable.h"
#include "platform/di/Lifecycle.h"

namespace framework {

class IAnalyticsProvider;
class IJsonSystem;

class GameStaticModelBase : public IGameStaticModel, public platform::di::IInjectable, public platform::di::IInitializable {
 public:
  static constexpr const char* LOCAL_USER_ID_KEY = "lpid";
  static constexpr const char* BUNDLE_NAME_KEY = "gdbn";
  static constexpr const char* BUNDLE_CRC_KEY = "gdc";
  static constexpr const char* BUNDLE_CONTENT_KEY = "gdf";
  static constexpr const char* SHIPPED_FOLDER = "data_bundles/";

  std::string LocalUserId() const override;
  void SetLocalUserId(const std::string& id) override;

  bool UseBundleInCache(IGameDataTarget& target, const std::string& bundleName, const std::string& crc) override;
  bool SetAndSave(IGameDataTarget& target, const std::string& bundleName, const std::string& crc,
                  const std::string& content) override;

  // Takes the analytics and JSON facades and the settings from the container; settings
  // that are not bound come from their assets.
  void Inject(platform::di::Container& container) override;
  // Starts from the bundle the build ships, when its settings name one.
  void Initialize() override;

  void SetServerSettings(std::shared_ptr<const CoreServerSettings> settings) { _settings = std::move(settings); }
  void SetAnalyticsProvider(std::shared_ptr<IAnalyticsProvider> provider) { _analyticsProvider = std::move(provider); }

 protected:
  // "Missing static of type {kind} with id {id}": the analytics error "MISSING_STATIC"
  // and the error log.
  void ReportMissing(std::string_view kind, const std::string& id) const;
  // How many records of each kind the model holds, for the log.
  virtual std::string DescribeCounts() const = 0;

 private:
  // Parses and populates; false, with one error line, when either fails.
  bool Set(IGameDataTarget& target, const std::string& text);
  const CoreServerSettings& Settings();

  std::shared_ptr<IAnalyticsProvider> _analyticsProvider;
  std::shared_ptr<const IJsonSystem> _jsonSystem;
  std::shared_ptr<const CoreServerSettings> _settings;
  std::shared_ptr<const GameDataSettings> _gameDataSettings;
};

// A target that is the model itself: the text's "gameData" fills it.
class StaticModelTarget : public IGameDataTarget {
 public:
  explicit StaticModelTarget(IGameStaticModel& model) : _model(model) {}
  void PopulateGameData(const platform::serial::Json& content, platform::serial::ReadContext& context) override;

 private:
  IGameStaticModel& _model;
};

}  // namespace framework
