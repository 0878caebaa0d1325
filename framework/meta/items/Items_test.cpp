// Items: the level's off-by-one, the template's views, names parsed into the item
// enumerations, and the Equipped modifiers made from the instance record.
#include "framework/meta/items/Item.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/meta/stats/Stat.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

std::shared_ptr<ItemStaticModel> Template(const std::string& type, std::vector<std::string> categories = {}) {
  auto model = std::make_shared<ItemStaticModel>();
  model->id = "sword";
  model->type = type;
  model->categories = std::move(categories);
  return model;
}

std::shared_ptr<ItemDynamicModel> Record(std::vector<std::string> stats = {}, std::vector<std::string> values = {}) {
  auto record = std::make_shared<ItemDynamicModel>();
  record->id = "item-1";
  record->templateId = "sword";
  record->stats_modified = std::move(stats);
  record->stats_modified_values = std::move(values);
  return record;
}

TEST(Items, LevelReadsOneAboveTheRecordAndWritesItRaw) {
  Item item(Template("ITEM"), Record());
  EXPECT_EQ(item.Level(), 1);
  item.SetLevel(1);
  EXPECT_EQ(item.Data->level, 1);
  EXPECT_EQ(item.Level(), 2);
  item.LevelUp();
  EXPECT_EQ(item.Data->level, 2);
}

TEST(Items, TemplateViews) {
  auto model = Template("ITEM");
  EXPECT_EQ(model->SellPrice(), 0);
  EXPECT_TRUE(model->FindInLevels().empty());
  model->sell_price = {40, 90};
  EXPECT_EQ(model->SellPrice(), 40);
}

TEST(Items, NamesParseIntoTheEnumerationsWithNoneForUnknownOnes) {
  platform::testing::LogCapture log;
  Item item(Template("cHeSt", {"weapon", " ONE_HAND ", "wings"}), Record());
  EXPECT_EQ(item.Type(), ItemType::CHEST);
  ASSERT_EQ(item.Categories().size(), 3u);
  EXPECT_EQ(*item.Categories()[0], ItemCategory::WEAPON);
  EXPECT_EQ(*item.Categories()[1], ItemCategory::ONE_HAND);
  EXPECT_EQ(*item.Categories()[2], ItemCategory::NONE);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "wings is not defined"));
  EXPECT_TRUE(item.HasCategory(ItemCategory::WEAPON));
  EXPECT_FALSE(item.HasCategory(ItemCategory::SHIELD));

  Item unknown(Template("gadget"), Record());
  EXPECT_EQ(unknown.Type(), ItemType::NONE);
}

TEST(Items, ModifiersComeFromTheRecordForTheEquippedLayer) {
  platform::testing::LogCapture log;
  auto model = Template("ITEM");
  model->stats_modified = {"HP"};  // only shown
  model->stats_modified_values = {"1000"};
  // An empty name and its value are skipped, an unknown name gives none, a text that is
  // not a number gives the null modifier, a name past the values gives none.
  Item item(model, Record({"max_hp", "", "armour", "hp", "hp", "MAX_HP"}, {"*0.5", "7", "3", "12", "x", }));
  ASSERT_EQ(item.Modifiers().size(), 3u);
  EXPECT_EQ(item.Modifiers()[0]->type, &StatType::MAX_HP);
  EXPECT_EQ(item.Modifiers()[0]->valueType, EStatValueType::Equipped);
  EXPECT_NE(dynamic_cast<MultiplyStatModifier*>(item.Modifiers()[0].get()), nullptr);
  EXPECT_EQ(item.Modifiers()[1]->type, &StatType::HP);
  EXPECT_FLOAT_EQ(item.Modifiers()[1]->GetValue(), 12);
  EXPECT_FALSE(item.Modifiers()[1]->IsPermanent);
  EXPECT_EQ(item.Modifiers()[2], StatModifier::NullModifier());
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "5 values for 6 modified stats"));
  EXPECT_EQ(item.StatsStaticModified(), std::vector<std::string>{"HP"});

  // Refresh rebuilds them from the record as it is now.
  item.Data->stats_modified = {"HP"};
  item.Data->stats_modified_values = {"%10"};
  item.Refresh();
  ASSERT_EQ(item.Modifiers().size(), 1u);
  EXPECT_NE(dynamic_cast<PercentageStatModifier*>(item.Modifiers()[0].get()), nullptr);
}

}  // namespace
}  // namespace framework
