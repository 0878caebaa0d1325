/*
 * Answers the bundle links from the static game model, turning each record into a BundleSource;
 * without a model there are no ids and no bundles.
 */
#include "framework/kernel/assets/StaticModelBundleCatalog.h"

#include "framework/kernel/data/IGameStaticModel.h"
#include "platform/core/Log.h"

namespace framework {

std::vector<std::string> StaticModelBundleCatalog::BundleIds() const {
  return _model ? _model->Bundles() : std::vector<std::string>{};
}

std::optional<BundleSource> StaticModelBundleCatalog::FindBundle(const std::string& id) const {
  if (!_model) return std::nullopt;
  const auto record = _model->GetBundleModel(id);
  if (!record) return std::nullopt;
  const auto hash = record->HASH();
  const auto crc = record->CRC();
  // Both numbers must be there before they are dereferenced below. When both are missing, the log
  // names the hash.
  if (!hash || !crc) {
    platform::Log::Error("#AssetManager# bundle record '" + id.substr(0, 200) + "' has " +
                         (!hash ? "no readable hash" : "no readable checksum"));
    return std::nullopt;
  }
  return BundleSource{record->name, record->URL(), *hash, *crc, record->priority};
}

}  // namespace framework
