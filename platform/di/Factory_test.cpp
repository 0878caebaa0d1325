/*
 * Tests objects made on demand, through bound factories and through Instantiate. Enemy mixes a
 * container-supplied dependency with caller arguments, while Pickup is built by its own static
 * Create. A parent and a child container show which one does the building.
 */
#include "platform/di/Factory.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/di/Container.h"

namespace platform::di {
namespace {

struct Clock {
  float now = 0.0f;
};

struct Enemy : IInjectable {
  using Dependencies = Deps<Clock>;
  Enemy(std::shared_ptr<Clock> clockIn, std::string nameIn, int levelIn)
      : clock(std::move(clockIn)), name(std::move(nameIn)), level(levelIn) {}
  void Inject(Container& c) override { injectedBy = &c; }

  std::shared_ptr<Clock> clock;
  std::string name;
  int level;
  Container* injectedBy = nullptr;
};

struct Pickup {
  static std::shared_ptr<Pickup> Create(Container& c, int value) {
    auto pickup = std::make_shared<Pickup>();
    // The factor shows whether the container passed in can see a Clock: 3 becomes 30 with one, and
    // stays 3 without.
    pickup->value = value * (c.HasBinding<Clock>() ? 10 : 1);
    return pickup;
  }
  int value = 0;
};

using EnemyFactory = Factory<Enemy, std::string, int>;
using PickupFactory = Factory<Pickup, int>;

TEST(Factory, CreatesANewInjectedInstancePerCall) {
  Container parent;
  parent.Bind<Clock>().AsSingle();
  parent.BindFactory<Enemy, std::string, int>();
  Container child(&parent);
  child.BindFactory<Pickup, int>().WithId("pickups");

  auto enemies = child.Resolve<EnemyFactory>();
  // The factory itself is shared; only its products are new on each call.
  EXPECT_EQ(enemies, child.Resolve<EnemyFactory>());
  auto first = enemies->Create("slug", 1);
  auto second = enemies->Create("bat", 2);
  EXPECT_NE(first, second);
  EXPECT_EQ(second->name, "bat");
  EXPECT_EQ(second->level, 2);
  EXPECT_EQ(first->clock, parent.Resolve<Clock>());
  // Built by the container that holds the factory's binding.
  EXPECT_EQ(first->injectedBy, &parent);

  // Clock is bound in the parent only, so 30 also proves that HasBinding looks there.
  EXPECT_EQ(child.ResolveId<PickupFactory>("pickups")->Create(3)->value, 30);
}

TEST(Factory, InstantiateBuildsAnUnboundType) {
  Container c;
  c.Bind<Clock>().AsSingle();
  // Only the name and level are passed; the Clock comes first, from Dependencies.
  auto enemy = c.Instantiate<Enemy>("boss", 9);
  EXPECT_EQ(enemy->clock, c.Resolve<Clock>());
  EXPECT_EQ(enemy->injectedBy, &c);
  // Building a type this way adds no binding for it.
  EXPECT_FALSE(c.HasBinding<Enemy>());
}

}  // namespace
}  // namespace platform::di
