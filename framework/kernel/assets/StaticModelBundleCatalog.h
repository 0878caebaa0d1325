#pragma once
// The bundle records of the static game model as the bundle links read them: the full
// address (`URL()`), the hash and checksum as numbers, the load priority.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/kernel/assets/AssetProviders.h"
#include "platform/di/Container.h"

namespace framework {

class IGameStaticModel;

class StaticModelBundleCatalog : public IBundleCatalog {
 public:
  using Dependencies = platform::di::Deps<IGameStaticModel>;
  explicit StaticModelBundleCatalog(std::shared_ptr<const IGameStaticModel> model) : _model(std::move(model)) {}

  std::vector<std::string> BundleIds() const override;
  // None, with a log line, for a record whose hash or checksum does not read.
  std::optional<BundleSource> FindBundle(const std::string& id) const override;

 private:
  std::shared_ptr<const IGameStaticModel> _model;
};

}  // namespace framework
