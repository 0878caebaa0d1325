#pragma once
// One server statistic as an entity: its id and the dynamic model's record, shared (a
// change through it is a change of the model's record).
#include <memory>
#include <string>

#include "framework/kernel/collections/IModel.h"
#include "framework/records/ProgressRecords.h"

namespace framework {

class Statistic : public IModel {
 public:
  class Factory {
   public:
    std::shared_ptr<Statistic> Create(std::shared_ptr<StatisticsDynamicModel> data) const {
      return std::make_shared<Statistic>(std::move(data));
    }
  };

  explicit Statistic(std::shared_ptr<StatisticsDynamicModel> data)
      : Data(std::move(data)), _id(Data ? Data->id : std::string()) {}

  std::string Id() const override { return _id; }
  void SetId(const std::string& id) override { _id = id; }

  std::shared_ptr<StatisticsDynamicModel> Data;

 private:
  std::string _id;
};

}  // namespace framework
