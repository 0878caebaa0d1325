/*
 * Maps a reply's game-data members to JSON and reads them into models the caller supplied. The
 * converter at the end passes the dynamic model's reading and writing on to its virtual methods.
 */
#include "framework/kernel/data/GameDataReply.h"

#include "platform/serial/Serial.h"

namespace framework {

void GameDataBundle::Describe(platform::serial::Fields<GameDataBundle>& f) {
  f("bundleName", &GameDataBundle::bundleName);
  f("crc", &GameDataBundle::crc);
}

void GameDataReply::Describe(platform::serial::Fields<GameDataReply>& f) {
  // A null member leaves the live model as it is.
  f("gameDataBundle", &GameDataReply::gameDataBundle);
  f("gameData", &GameDataReply::gameData, platform::serial::KeepWhenNull);
  f("dynamicData", &GameDataReply::dynamicData, platform::serial::KeepWhenNull);
}

// Reads onto this object itself, so the models given at construction are the ones filled.
void GameDataReply::PopulateGameData(const platform::serial::Json& content, platform::serial::ReadContext& context) {
  platform::serial::detail::ReadRecord(content, *this, context);
}

}  // namespace framework

void platform::serial::Converter<std::shared_ptr<framework::IGameDynamicModel>>::Write(
    const std::shared_ptr<framework::IGameDynamicModel>& model, Json& out, WriteContext& context) {
  if (model) model->WriteTo(out, context);
  else out = nullptr;
}

void platform::serial::Converter<std::shared_ptr<framework::IGameDynamicModel>>::Read(
    const Json& in, std::shared_ptr<framework::IGameDynamicModel>& model, ReadContext& context) {
  // An interface cannot be constructed here, so a model must already be held; without one the read
  // only reports an error.
  if (model) model->PopulateFrom(in, context);
  else context.Error("no dynamic game model to fill");
}
