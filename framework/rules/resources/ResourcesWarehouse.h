#pragma once
// The rules kernel's ledger of resources: amounts by id, the definitions that name the
// premium resource, and the conversion of an amount (seconds as the resource "time")
// into a premium price. No clock, no persistence, no events.
//
// Every operation is virtual and the warehouse calls its own operations through them, so
// a derived warehouse that replaces Get changes Spend, Store and GetPremium with it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/rules/resources/OrderedRegistry.h"
#include "framework/rules/resources/ResourceStaticModel.h"
#include "platform/serial/Context.h"

namespace framework::morvane::resources {

using ConversionTable = std::optional<std::vector<int32_t>>;

class ResourcesWarehouse {
 public:
  ResourcesWarehouse() = default;
  virtual ~ResourcesWarehouse() = default;

  // Amounts: any value may be set, negative ones included.
  std::unordered_map<std::string, int32_t> resources;
  // Definitions, shared with the caller's data and never changed here.
  OrderedRegistry<ResourceStaticModel> definitions;

  // Parses a JSON array of definitions and loads it as InitWithArray does. A text that
  // does not parse, is not an array of objects or has a member of the wrong type loads
  // nothing and answers the errors.
  virtual platform::serial::Result Init(std::string_view json);
  // Stores each definition under its id and sets that id's amount to its `initial`; ids
  // not listed keep their definitions and amounts.
  virtual void InitWithArray(const std::vector<std::shared_ptr<ResourceStaticModel>>& resourcesDefinitions);

  virtual void Set(const std::string& resource, int32_t amount);
  // 0 for an id without an amount.
  virtual int32_t Get(const std::string& resource) const;
  virtual std::shared_ptr<ResourceStaticModel> GetDefinition(const std::string& resource) const;

  // False for a negative amount or more than is held; nothing changes then.
  virtual bool Spend(const std::string& resource, int32_t amount);
  // False for a negative amount or one that would carry the amount past the 32-bit
  // maximum; nothing changes then.
  virtual bool Store(const std::string& resource, int32_t amount);

  virtual int32_t GetPremium() const;
  // The last definition flagged premium in registration order; empty when none is.
  virtual std::string GetPremiumId() const;

  // 0 for a negative amount, the resource "none" or a resource without a definition.
  virtual int32_t CalculateConversionToPremium(const std::string& resource, int32_t amount) const;
  // Step conversion: the value at the greatest threshold not above the amount (the last
  // of equal ones); 0 below the first threshold or with a table absent.
  virtual int32_t ValueByRange(int32_t amount, const ConversionTable& ranges, const ConversionTable& values) const;
  // The straight line between the thresholds around the amount (from 0 below the first,
  // extended past the last), rounded up; 0 with a table absent or two equal thresholds.
  virtual int32_t InterpolatedValueByRange(int32_t amount, const ConversionTable& ranges,
                                           const ConversionTable& values) const;
};

}  // namespace framework::morvane::resources
