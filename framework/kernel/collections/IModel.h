#pragma once
// An entity kept in a registry by id.
#include <string>

namespace framework {

class IModel {
 public:
  virtual ~IModel() = default;
  virtual std::string Id() const = 0;
  virtual void SetId(const std::string& id) = 0;
};

}  // namespace framework
