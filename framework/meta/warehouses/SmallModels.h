#pragma once
// The small entities of the template: an arena over its template, a progress entry and a
// statistic over their records, and the row model of the level list.
#include <memory>
#include <string>

#include "framework/kernel/collections/IModel.h"
#include "framework/records/ProgressRecords.h"
#include "framework/records/QuestRecords.h"

namespace framework {

class Arena : public IModel {
 public:
  explicit Arena(std::shared_ptr<const ArenaStaticModel> templateModel) : Template(std::move(templateModel)) {}

  // Shared read-only with the static game data: the id is the template's.
  std::shared_ptr<const ArenaStaticModel> Template;

  std::string Id() const override { return Template ? Template->id : std::string(); }
  void SetId(const std::string&) override {}
  int32_t MinElo() const { return Template ? Template->min_elo : 0; }
  int32_t MaxElo() const { return Template ? Template->max_elo : 0; }
  std::string GachaOnWinId() const { return Template ? Template->gacha_on_win : std::string(); }
};

class Progress : public IModel {
 public:
  explicit Progress(std::shared_ptr<ProgressDynamicModel> data) : Data(std::move(data)) {}

  std::shared_ptr<ProgressDynamicModel> Data;

  std::string Id() const override { return Data ? Data->id : std::string(); }
  void SetId(const std::string& id) override {
    if (Data) Data->id = id;
  }
  int32_t CurrentLevel() const { return Data ? Data->currentLevel : 0; }
};

// One server statistic; the record is shared with the dynamic data.
class Statistic : public IModel {
 public:
  explicit Statistic(std::shared_ptr<StatisticsDynamicModel> data) : Data(std::move(data)) {}

  std::shared_ptr<StatisticsDynamicModel> Data;

  std::string Id() const override { return Data ? Data->id : std::string(); }
  void SetId(const std::string& id) override {
    if (Data) Data->id = id;
  }
  int32_t GetIntValue() const { return Data ? Data->GetIntValue() : 0; }
  float GetFloatValue() const { return Data ? Data->GetFloatValue() : 0.0f; }
  std::string GetStringValue() const { return Data ? Data->GetStringValue() : std::string(); }
};

namespace Core {

class LevelData : public IModel {
 public:
  std::string id;
  std::string text;

  std::string Id() const override { return id; }
  void SetId(const std::string& newId) override { id = newId; }
};

}  // namespace Core

}  // namespace framework
