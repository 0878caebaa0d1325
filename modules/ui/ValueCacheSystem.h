#pragma once
// Running totals by name. The host calls Initialize before the first use (the container
// that makes the service does not); until then, and after Dispose, the cache answers as
// an empty one and drops what is added, with a warning.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace modules::ui {

class IValueCacheSystem {
 public:
  virtual ~IValueCacheSystem() = default;
  virtual void Initialize() = 0;
  virtual void Dispose() = 0;
  // 0 for a name never added.
  virtual double GetValue(std::string_view valueId) const = 0;
  virtual void AddValue(std::string_view valueId, double value) = 0;
  // Takes from a name already added (the total may go to zero or below); else nothing.
  virtual void ReleaseValue(std::string_view valueId, double value) = 0;
};

class ValueCacheSystem : public IValueCacheSystem {
 public:
  void Initialize() override;
  void Dispose() override;
  double GetValue(std::string_view valueId) const override;
  void AddValue(std::string_view valueId, double value) override;
  void ReleaseValue(std::string_view valueId, double value) override;

 private:
  std::optional<std::map<std::string, double, std::less<>>> _cachedResourceValues;
};

}  // namespace modules::ui
