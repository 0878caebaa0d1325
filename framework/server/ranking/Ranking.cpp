/*
 * Lists the serialized members of the ranking types, binds the settings and connects the refresh
 * call to the live controller. CallRefreshRanking::Inject puts the shared controller into the
 * reply record, and the converter's Read then passes the "rankingData" object on to that
 * controller's ReadRankingData. The controller therefore has to be injected before a reply is
 * read.
 */
#include "framework/server/ranking/CallRefreshRanking.h"
#include "framework/server/ranking/DIRankingInstaller.h"
#include "framework/server/ranking/RankingModel.h"
#include "framework/server/ranking/RankingSettings.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/serial/Serial.h"

namespace framework {

void RankingModel::Describe(platform::serial::Fields<RankingModel>& f) {
  f("ranking", &RankingModel::ranking);
  f("position", &RankingModel::position_);
  f("score", &RankingModel::score);
}

void RankingSettings::Describe(platform::serial::Fields<RankingSettings>& f) {
  // The range keeps the duration from being negative. At 0 a ranking counts as expired as soon as
  // it is stored, because the controller compares with >=.
  f("expirationDuration", &RankingSettings::expirationDuration, platform::serial::Range(0, 1e9));
}

void CallRefreshRanking::Inject(platform::di::Container& container) {
  rankingData = container.TryResolve<IRankingController>();
  CatalogueCall::Inject(container);
}


void DIRankingInstaller::Describe(platform::serial::Fields<DIRankingInstaller>& f) {
  f("settings", &DIRankingInstaller::settings);
}

void DIRankingInstaller::InstallBindings(platform::di::Container& container) {
  if (!settings) platform::Log::Warning("DIRankingInstaller: no settings asset; the defaults are bound");
  // The asset is copied, so later changes to it do not reach the bound settings.
  container.Bind<RankingSettings>().FromInstance(settings ? std::make_shared<RankingSettings>(*settings)
                                                          : std::make_shared<RankingSettings>());
}

void RegisterRankingComponents() {
  platform::ComponentRegistry::Register<DIRankingInstaller>("DIRankingInstaller");
}

}  // namespace framework

void platform::serial::Converter<std::shared_ptr<framework::IRankingController>>::Write(
    const std::shared_ptr<framework::IRankingController>&, Json& out, WriteContext&) {
  out = Json(nullptr);
}

void platform::serial::Converter<std::shared_ptr<framework::IRankingController>>::Read(
    const Json& in, std::shared_ptr<framework::IRankingController>& controller, ReadContext& context) {
  // Without a controller even a malformed value passes without an error. A null value leaves the
  // stored rankings as they are.
  if (!controller || in.is_null()) return;
  if (!in.is_object()) {
    context.Error("expected an object");
    return;
  }
  controller->ReadRankingData(in, context);
}
