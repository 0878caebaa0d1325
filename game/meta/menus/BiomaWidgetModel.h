#pragma once
// What one entry of the biome list shows: a theme, or the placeholder for biomes still to
// come. Progress values are always the current theme's, whichever theme the entry shows:
// a locked entry tells how far the player is towards leaving the current biome.
#include <string>

namespace game {

struct ThemeAsset;

class IBiomaWidgetModel {
 public:
  virtual ~IBiomaWidgetModel() = default;
  virtual std::string ID() const = 0;
  virtual std::string Illustration() const = 0;
  virtual bool IsLocked() const = 0;
  virtual std::string BiomaName() const = 0;
  virtual float BiomaProgress() const = 0;
  virtual std::string BiomaProgressLabel() const = 0;
  virtual std::string LevelUnlockLabel() const = 0;
};

class BiomaWidgetModel : public IBiomaWidgetModel {
 public:
  // assetName: the theme asset's own name ("Meadow" for "Themes/Meadow").
  BiomaWidgetModel(const ThemeAsset& theme, std::string assetName) : _theme(theme), _assetName(std::move(assetName)) {}
  std::string ID() const override;
  std::string Illustration() const override;
  bool IsLocked() const override;
  std::string BiomaName() const override { return _assetName; }
  float BiomaProgress() const override;
  std::string BiomaProgressLabel() const override;
  std::string LevelUnlockLabel() const override;

 private:
  const ThemeAsset& _theme;
  std::string _assetName;
};

class UnknownBiomaWidgetModel : public IBiomaWidgetModel {
 public:
  explicit UnknownBiomaWidgetModel(std::string illustration) : _illustration(std::move(illustration)) {}
  std::string ID() const override { return "UNKNOWN"; }
  std::string Illustration() const override { return _illustration; }
  bool IsLocked() const override { return false; }
  std::string BiomaName() const override;
  float BiomaProgress() const override { return 0; }
  std::string BiomaProgressLabel() const override { return {}; }
  std::string LevelUnlockLabel() const override { return {}; }

 private:
  std::string _illustration;
};

}  // namespace game
