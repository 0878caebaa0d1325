#pragma once
// The static game definitions the server publishes, and the player's local user id.
// First cut: the local user id, the in-app products, the resource ids and the game-data
// bundle's checked copies; the other kinds come with the rest of the model.
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/data/IGameDataTarget.h"
#include "platform/serial/Fwd.h"

namespace framework {

class InAppStaticModel;

class IGameStaticModel {
 public:
  virtual ~IGameStaticModel() = default;

  // The player's user id on the server, kept in the preference "lpid"; empty until the
  // first registration stores it.
  virtual std::string LocalUserId() const = 0;
  virtual void SetLocalUserId(const std::string& id) = 0;

  // The in-app product of that id, or null.
  virtual const InAppStaticModel* GetInAppById(const std::string& id) const = 0;

  using Ids = std::vector<std::string>;
  // The resource ids in the server's order.
  virtual Ids Resources() const = 0;

  // Fills `target` from a present copy of the named bundle whose MD5 is `crc`: the copy
  // shipped with the build first, then the one saved at an earlier login. False when
  // there is none, or it could not be read (the caller then downloads the bundle).
  virtual bool UseBundleInCache(IGameDataTarget& target, const std::string& bundleName, const std::string& crc) = 0;
  // Fills `target` from a downloaded bundle and saves it for the next start. False,
  // with nothing filled or saved, when its MD5 is not `crc` or it could not be read.
  virtual bool SetAndSave(IGameDataTarget& target, const std::string& bundleName, const std::string& crc,
                          const std::string& content) = 0;

  // The model as a reply member ("gameData"): filled in place, written whole.
  virtual void PopulateFrom(const platform::serial::Json& in, platform::serial::ReadContext& context) = 0;
  virtual void WriteTo(platform::serial::Json& out, platform::serial::WriteContext& context) const = 0;
};

}  // namespace framework

// A live model as a member of a reply record: populated in place, never replaced.
template <>
struct platform::serial::Converter<std::shared_ptr<framework::IGameStaticModel>> {
  static void Write(const std::shared_ptr<framework::IGameStaticModel>& model, Json& out, WriteContext& context);
  static void Read(const Json& in, std::shared_ptr<framework::IGameStaticModel>& model, ReadContext& context);
};
