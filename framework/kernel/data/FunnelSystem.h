/*
 * Turns the profile's funnel number into a name, looked up afresh on each call, so a change to the
 * shared profile shows at once. FunnelId relies on HasFunnel for its null and range checks.
 */
#pragma once
// The player's acquisition funnel by name: the profile's funnel number indexes the
// settings' list of names.
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/data/UserModel.h"
#include "platform/serial/Serial.h"

namespace framework {

struct FunnelSettings {
  std::vector<std::string> funnelNames;
  static void Describe(platform::serial::Fields<FunnelSettings>& f) { f("funnelNames", &FunnelSettings::funnelNames); }
};

class IFunnelSystem {
 public:
  virtual ~IFunnelSystem() = default;
  virtual bool HasFunnel() const = 0;
  virtual std::string FunnelId() const = 0;
};

class FunnelSystem : public IFunnelSystem {
 public:
  FunnelSystem(std::shared_ptr<const FunnelSettings> settings, std::shared_ptr<const UserModel> userModel)
      : _settings(std::move(settings)), _userModel(std::move(userModel)) {}

  bool HasFunnel() const override {
    // With two names, funnel 0 and 1 are valid, while -1 and 2 count as no funnel and make
    // FunnelId answer an empty string. Either pointer may be null.
    return _settings && _userModel && _userModel->funnel >= 0 &&
           static_cast<size_t>(_userModel->funnel) < _settings->funnelNames.size();
  }
  std::string FunnelId() const override {
    return HasFunnel() ? _settings->funnelNames[static_cast<size_t>(_userModel->funnel)] : std::string();
  }

 private:
  std::shared_ptr<const FunnelSettings> _settings;
  std::shared_ptr<const UserModel> _userModel;
};

}  // namespace framework
