// Characters: the health maximum read from a leveling curve, templates that cannot name
// one, and the stat modifiers of the items their inventories hold on and off.
#include "framework/meta/characters/Character.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/collections/DataWarehouse.h"
#include "framework/kernel/data/GameDynamicModel.h"
#include "framework/kernel/data/GameStaticModel.h"
#include "framework/meta/characters/CharacterFactory.h"
#include "platform/di/Container.h"
#include "platform/serial/Serial.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

// Each test gets a fresh fixture with its own registries, container and log. AddInventory has to
// run before Make, because the factory looks the record's inventory ids up while it creates the
// character.
class CharacterTest : public ::testing::Test {
 public:
  CharacterTest() {
    // Five points from 0 to 1 in equal steps, so the health expected at a point is simple to work
    // out: with hp 100 and 200, index 1 gives 100 + 0.25 * 100 = 125.
    AddCurve("linear", R"([0, 0.25, 0.5, 0.75, 1])");
    AddCurve("flat", "[]");
    // The registries come from member initialisers, which run before this body, so the pointers
    // bound here are already set. The tests fill the same objects later, and the factory sees
    // those additions.
    container.Bind<IGameStaticModel>().FromInstance(staticModel);
    container.Bind<IWarehouse<Inventory>>().FromInstance(inventories);
    container.Bind<CharacterFactory>().AsSingle();
  }

  void AddCurve(const std::string& id, const std::string& points) {
    auto curve = std::make_shared<LevelingStaticModel>();
    // ASSERT_TRUE returns from the function it stands in, which a constructor does not allow,
    // hence this void helper. For "flat" the text parsed is {"id": "flat", "curve": []}.
    ASSERT_TRUE(platform::serial::PopulateText(*curve, R"({"id": ")" + id + R"(", "curve": )" + points + "}").ok());
    staticModel->SetLeveling(id, curve);
  }

  static std::shared_ptr<CharacterStaticModel> Template(std::vector<int32_t> hp, std::string curve, int32_t maxLevel) {
    auto model = std::make_shared<CharacterStaticModel>();
    // The tests look for this id in logged errors and in ToString, which gives "hero[knight]".
    model->id = "knight";
    model->hp = std::move(hp);
    model->hp_curve = std::move(curve);
    model->max_level = maxLevel;
    return model;
  }

  static std::shared_ptr<CharacterDynamicModel> Record(int32_t level, std::vector<std::string> inventoryIds = {}) {
    auto record = std::make_shared<CharacterDynamicModel>();
    record->id = "hero";
    record->templateId = "knight";
    record->level.SetValue(level);
    record->inventories = std::move(inventoryIds);
    return record;
  }

  std::shared_ptr<Character> Make(std::shared_ptr<CharacterStaticModel> model,
                                  std::shared_ptr<CharacterDynamicModel> record) {
    return container.Resolve<CharacterFactory>()->Create(std::move(model), std::move(record));
  }

  // An inventory holding one item whose record changes the given stats.
  void AddInventory(const std::string& id, bool affectsOwner, const std::string& itemId,
                    std::vector<std::string> stats, std::vector<std::string> values) {
    auto model = std::make_shared<InventoryStaticModel>();
    // Each inventory id gets its own template id. The factory keeps one inventory per template, so
    // a shared template would drop the second inventory.
    model->id = id + "-template";
    model->affect_owner = affectsOwner;
    model->size = {2};
    model->slot_groups = {"ALL"};
    auto record = std::make_shared<InventoryDynamicModel>();
    record->id = id;
    auto inventory = std::make_shared<Inventory>();
    inventory->SetServices(items, dynamicModel);
    inventory->Init(model, record);
    auto itemRecord = std::make_shared<ItemDynamicModel>();
    itemRecord->id = itemId;
    itemRecord->quantity = 1;
    // The two lists pair up by position: in the gear inventory MAX_HP goes with "50" and HP with
    // "*0.5".
    itemRecord->stats_modified = std::move(stats);
    itemRecord->stats_modified_values = std::move(values);
    items->Register(itemId, std::make_shared<Item>(std::make_shared<ItemStaticModel>(), itemRecord));
    // The slot holds just the item's id, and the item itself is found through the registry given
    // to SetServices, so it is registered first.
    record->SetSlot(0, itemId);
    inventories->Register(id, inventory);
  }

  platform::testing::LogCapture log;
  std::shared_ptr<GameStaticModel<>> staticModel = std::make_shared<GameStaticModel<>>();
  std::shared_ptr<GameDynamicModel> dynamicModel = std::make_shared<GameDynamicModel>();
  std::shared_ptr<DataWarehouse<Item>> items = std::make_shared<DataWarehouse<Item>>();
  std::shared_ptr<DataWarehouse<Inventory>> inventories = std::make_shared<DataWarehouse<Inventory>>();
  platform::di::Container container;
};

TEST_F(CharacterTest, HealthMaximumFromTheCurve) {
  struct Row {
    std::vector<int32_t> hp;
    int32_t maxLevel, level;
    float expected;
  };
  // With five points, the expected index is level * 5 / max_level with the fraction cut: level 3
  // of 10 gives 1.5, so index 1. Level 10 gives 5, one past the last index, 4.
  const std::vector<Row> rows = {
      {{100, 200}, 10, 0, 100},   // index 0
      {{100, 200}, 10, 3, 125},   // index 1
      {{100, 200}, 10, 10, 200},  // index 5, clamped to the last point
      {{100, 200}, 10, 25, 200},  // past max_level
      {{100, 200}, 0, 7, 100},    // max_level 0 reads the first point
      {{150, 150}, 10, 6, 150},   // equal limits
      {{100, 201}, 10, 2, 126},   // 25.25 + 100 rounds up
  };
  for (const Row& row : rows) {
    const auto character = Make(Template(row.hp, "linear", row.maxLevel), Record(row.level));
    EXPECT_FLOAT_EQ(character->GetStatValue(StatType::MAX_HP), row.expected) << "level " << row.level;
    EXPECT_FLOAT_EQ(character->GetStatValue(StatType::HP), row.expected) << "level " << row.level;
  }
  // Levels past the maximum and a max_level of 0 are accepted input, so none of the rows may log
  // an error.
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);

  // Computed once: a later level does not change it.
  const auto character = Make(Template({100, 200}, "linear", 10), Record(0));
  // A fresh calculation at level 10 would give 200, so the 100 expected next shows that the first
  // result was kept.
  character->SetLevel(10);
  EXPECT_FLOAT_EQ(character->GetStatValue(StatType::MAX_HP), 100);
  EXPECT_FLOAT_EQ(character->GetStatValue(StatType::NONE), 0);
}

TEST_F(CharacterTest, TemplatesWithoutAUsableCurveStillBuild) {
  struct Row {
    std::vector<int32_t> hp;
    std::string curve;
    float expected;
    const char* logged;
  };
  // The fallback is the first hp value, or 0 when there is none. At level 5 of 10 the linear curve
  // would give 150 for hp 100 and 200, so 100 in the first two rows shows that no curve was
  // applied.
  const std::vector<Row> rows = {
      {{100, 200}, "missing", 100, "names no leveling curve 'missing'"},
      {{100, 200}, "flat", 100, "has an empty health curve 'flat'"},
      {{80}, "linear", 80, "has fewer than two hp values"},
      {{}, "linear", 0, "has fewer than two hp values"},
  };
  for (const Row& row : rows) {
    // The last two rows expect the same message. Without clearing, the third row's error would
    // satisfy the fourth row's check.
    log.Clear();
    const auto character = Make(Template(row.hp, row.curve, 10), Record(5));
    EXPECT_FLOAT_EQ(character->GetStatValue(StatType::MAX_HP), row.expected) << row.logged;
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, std::string("knight ") + row.logged)) << log.Dump();
  }
}

TEST_F(CharacterTest, ItemsOfInventoriesThatAffectTheOwnerAreEquipped) {
  AddInventory("gear", true, "helmet", {"MAX_HP", "HP"}, {"50", "*0.5"});
  AddInventory("chest", false, "ring", {"MAX_HP"}, {"1000"});
  // "unknown" is not registered, so the factory skips it and two inventories remain. "chest" is
  // among them, but its ring is not equipped because that inventory does not affect its owner.
  const auto character = Make(Template({100, 200}, "linear", 10), Record(0, {"gear", "chest", "unknown"}));
  EXPECT_EQ(character->Inventories().size(), 2u);
  // An ASSERT rather than an EXPECT, because the next check reads element 0 and must not run on an
  // empty list.
  ASSERT_EQ(character->EquippedItems().size(), 1u);
  EXPECT_EQ(character->EquippedItems()[0]->Id(), "helmet");
  EXPECT_FLOAT_EQ(character->GetStatValue(StatType::MAX_HP), 150);
  EXPECT_FLOAT_EQ(character->GetStatValue(StatType::HP), 150);  // 100 + half of 100
  // This reads the character's own share without the items: 100 here against the full 150 above.
  EXPECT_FLOAT_EQ(character->GetStat(StatType::MAX_HP)->GetValue(EStatValueType::Character), 100);

  const auto helmet = items->Find("helmet");
  character->UnEquipitem(helmet);
  EXPECT_FLOAT_EQ(character->GetStatValue(StatType::MAX_HP), 100);
  EXPECT_FLOAT_EQ(character->GetStatValue(StatType::HP), 100);
  EXPECT_TRUE(character->EquippedItems().empty());

  // Off twice, or on with nothing: logged, nothing changes.
  character->UnEquipitem(helmet);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "#Item# trying to delete unequiped item"));
  character->EquipItem(nullptr);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "#Item# trying to add null item"));
  EXPECT_FLOAT_EQ(character->GetStatValue(StatType::MAX_HP), 100);

  // Equipping by hand does not depend on affect_owner, so the ring counts this time: 100 + 50 +
  // 1000 = 1150. Taking both off must return exactly to 100, with nothing left over from either
  // item.
  const std::vector<std::shared_ptr<Item>> both = {helmet, items->Find("ring")};
  character->EquipItems(both);
  EXPECT_FLOAT_EQ(character->GetStatValue(StatType::MAX_HP), 1150);
  character->UnEquipItems(both);
  EXPECT_FLOAT_EQ(character->GetStatValue(StatType::MAX_HP), 100);
  EXPECT_EQ(character->ToString(), "hero[knight]");
}

}  // namespace
}  // namespace framework
