/*
 * Joins the fixed data of a building type with the changing data of one building, and gives both a
 * plain read interface. Either half may be missing, and the simple getters then answer with an
 * empty or zero value instead of failing. Nothing is cached, so a change to the shared record
 * shows in the next read.
 */
#pragma once
// A placed building: its template and its record. The per-level getters read a template
// array at the level clamped to the array; an empty array reads 0 or "none" with an
// error line.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/rules/buildings/BuildingDynamicModel.h"
#include "framework/rules/buildings/BuildingStaticModel.h"
#include "platform/di/Factory.h"

namespace framework {

class Building {
 public:
  using StaticModel = morvane::buildings::BuildingStaticModel;
  using DynamicModel = morvane::buildings::BuildingDynamicModel;
  using Factory = platform::di::Factory<Building, std::shared_ptr<const StaticModel>, std::shared_ptr<DynamicModel>>;

  Building() = default;
  // Init is virtual, but a call from this constructor runs the version of this class, not an
  // override in a derived class. An override therefore needs a separate Init call after
  // construction.
  Building(std::shared_ptr<const StaticModel> templateModel, std::shared_ptr<DynamicModel> record) {
    Init(std::move(templateModel), std::move(record));
  }
  virtual ~Building() = default;

  // Replaces both halves together. It can be called again on the same object, and either pointer
  // may be null.
  virtual void Init(std::shared_ptr<const StaticModel> templateModel, std::shared_ptr<DynamicModel> record) {
    Template = std::move(templateModel);
    Data = std::move(record);
  }

  // Held as const, since one template can serve many buildings.
  std::shared_ptr<const StaticModel> Template;
  // Shared ownership: whoever else holds this record sees the same level and flags.
  std::shared_ptr<DynamicModel> Data;

  std::string Id() const { return Data ? Data->id : std::string(); }
  // Gives 0 without a record, which can't be told from a finished building at level 0; test Data
  // where that matters.
  int32_t Level() const { return Data ? Data->level : 0; }
  int32_t StoredResources() const { return Data ? Data->storedResources : 0; }
  int64_t LastProductionTime() const { return Data ? Data->lastProductionTime : 0; }
  int64_t StartBuildTime() const { return Data ? Data->startBuildTime : 0; }
  int64_t BoostStartTime() const { return Data ? Data->boostStartTime : 0; }
  // The record keeps its flags as numbers, and a value other than 0 counts as set.
  bool IsBuilding() const { return Data && Data->bIsBuilding != 0; }
  bool IsBoosted() const { return Data && Data->bIsBoosted != 0; }

  std::string TemplateId() const { return Template ? Template->id : std::string(); }
  std::string Name() const { return Template ? Template->name : std::string(); }
  int32_t Width() const { return Template ? Template->width : 0; }
  int32_t Height() const { return Template ? Template->height : 0; }
  std::string Category() const { return Template ? Template->category : std::string(); }
  std::string WorkerRequired() const { return Template ? Template->worker_required : std::string(); }
  int32_t BoostDuration() const { return Template ? Template->boost_duration : 0; }
  double BoostFactor() const { return Template ? Template->boost_factor : 0.0; }
  // The length of build_duration minus 1.
  int32_t MaxLevel() const { return Template ? static_cast<int32_t>(Template->build_duration.size()) - 1 : -1; }

  int32_t GetBuildDuration(int32_t level) const;
  int32_t GetExperienceReward(int32_t level) const;
  int32_t GetMainBuildingRequirement(int32_t level) const;
  // Indexed by the level of the main building, not by the level of this one.
  int32_t GetMaxPerMainBuildingLevel(int32_t mainBuildingLevel) const;
  std::string GetResourceProduced(int32_t level) const;
  int32_t GetResourceProduction(int32_t level) const;
  int32_t GetResourceStorage(int32_t level) const;
  int32_t GetBoostCost(int32_t level) const;
  // build_resource_1 for index 0, build_resource_2 for 1, "none" for any other index.
  std::string GetBuildResource(int32_t level, int32_t resourceIndex) const;
  // build_cost_1 for index 0, build_cost_2 for 1, 0 for any other index.
  int32_t GetBuildCost(int32_t level, int32_t resourceIndex) const;
};

}  // namespace framework
