#pragma once
// A chest entity: its record and its template, kept in the chest registry by the record's
// id.
#include <memory>
#include <string>

#include "framework/kernel/collections/DataWarehouse.h"
#include "framework/kernel/collections/IModel.h"
#include "framework/records/ChestRecords.h"
#include "platform/di/Container.h"

namespace framework {

class ChestModel : public IModel {
 public:
  std::shared_ptr<ChestDynamicModel> data;
  std::shared_ptr<const ChestStaticModel> template_;

  void Init(std::shared_ptr<ChestDynamicModel> newData, std::shared_ptr<const ChestStaticModel> newTemplate) {
    data = std::move(newData);
    template_ = std::move(newTemplate);
  }
  std::string Id() const override { return data ? data->id : std::string(); }
  void SetId(const std::string& id) override {
    if (data) data->id = id;
  }
};

class ChestWarehouse : public DataWarehouse<ChestModel> {
 public:
  using Interfaces = std::tuple<IWarehouse<ChestModel>>;
};

// Makes empty chest entities.
class ChestFactory {
 public:
  explicit ChestFactory(platform::di::Container& container) : _container(&container) {}
  static std::shared_ptr<ChestFactory> Create(platform::di::Container& container) {
    return std::make_shared<ChestFactory>(container);
  }
  std::shared_ptr<ChestModel> Create() { return _container->Instantiate<ChestModel>(); }

 private:
  platform::di::Container* _container;  // the factory lives in this container
};

}  // namespace framework
