/*
 * Exercises the widget pool with a row that counts the calls it receives. The fixture builds a
 * template, places rows to adopt under a new object, then injects and initialises the pool; tests
 * spawn and despawn through it and compare counters, models and object identity. Reuse order
 * matters throughout, because spawning takes the first free element in the pool's list, while
 * Widgets() keeps spawn order.
 */
#include "modules/ui/WidgetPool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "modules/ui/WidgetTestFixture.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace modules::ui {
namespace {

using ::testing::ElementsAre;
using platform::SceneObject;

// Has no events: the tests only compare its address.
class IRowListener {
 public:
  virtual ~IRowListener() = default;
};

// A pooled row with an int model that counts what happens to it.
class Row : public PooledWidget<int, IRowListener*>, public platform::di::IInjectable {
 public:
  static void Describe(platform::serial::Fields<Row>&) {}
  void Inject(platform::di::Container&) override { ++injected; }
  IRowListener* Listener() const { return _listener; }
  int injected = 0, initialized = 0, ticks = 0, refreshed = 0, disposed = 0;

 protected:
  void InitializeInternal() override { ++initialized; }
  void DisposeInternal() override { ++disposed; }
  void TickInternal(float) override { ++ticks; }
  void RefreshInternal() override { ++refreshed; }
};

// Counts the batch hooks, which run once per SpawnWidgets or DespawnWidgets call and not once per
// row.
class RowPool : public WidgetPool<Row, int, IRowListener*> {
 public:
  int batches = 0, despawnedAll = 0;

 protected:
  void SpawnWidgetsInternal() override { ++batches; }
  void DespawnWidgetsInternal() override { ++despawnedAll; }
};

// Uses the form without a listener, where a row's model is its index.
class CountPool : public WidgetPool<Row> {
 public:
  int batches = 0;

 protected:
  void SpawnWidgetsInternal() override { ++batches; }
};

class PoolTest : public testing::WidgetTest {
 protected:
  PoolTest() {
    // The template's JSON refers to the row by this name, so it must be registered before anything
    // is instantiated.
    platform::ComponentRegistry::Register<Row>("Tests.PoolRow");
    container.Bind<int>().FromInstance(std::make_shared<int>(7));  // a container of the scene
  }
  template <class P>
  P& MakePool(int initialSize, int adopted = 0) {
    SceneObject& o = MakeRect("Pool" + std::to_string(++pools), canvas, 0, 0, 500, 500);
    // These rows must exist before Initialize, which is when the pool adopts what lies under its
    // container.
    for (int i = 0; i < adopted; ++i) MakeRect("Adopted" + std::to_string(i), o, 0, 0, 10, 10).AddComponent<Row>();
    P& pool = o.AddComponent<P>();
    pool._template.asset = rowTemplate;
    pool._initialSize = initialSize;
    // Injection and the two fields come before Initialize because that is when the pool hands them
    // to its inner Pool; setting them later would not reach it.
    container.Inject(pool);
    pool.Initialize();
    return pool;
  }
  template <class P>
  std::vector<SceneObject*> Spawned(const P& pool) {
    std::vector<SceneObject*> objects;
    for (const auto& w : pool.Widgets()) objects.push_back(&w->Owner());
    return objects;
  }

  SceneObject& canvas = MakeCanvas("Canvas");
  platform::di::Container container;
  std::shared_ptr<const platform::Template> rowTemplate = std::make_shared<platform::Template>(
      "Tests/Row", std::make_shared<const platform::serial::Json>(platform::serial::Json::parse(
                       R"({"object": {"name": "Row", "components": [{"type": "RectTransform"},
                                                                    {"type": "Tests.PoolRow"}]}})")));
  int pools = 0;
};

TEST_F(PoolTest, ItAdoptsWhatTheContainerHoldsAndGrowsToTheInitialSize) {
  // The initial size is a minimum, not a limit: five rows are kept although three were asked for.
  EXPECT_EQ(MakePool<RowPool>(3, 5).PoolSize(), 5u) << "five adopted, none added";
  RowPool& grown = MakePool<RowPool>(3, 1);
  EXPECT_EQ(grown.PoolSize(), 3u) << "one adopted, two made";
  for (const auto& child : grown.Owner().Children()) {
    EXPECT_FALSE(child->ActiveSelf()) << "every element waits inactive";
    EXPECT_EQ(child->GetComponent<Row>()->injected, 1) << "and injected";
  }
  // An instance of the template lying under the container is adopted like the others.
  SceneObject& o = MakeRect("WithTemplate", canvas, 0, 0, 10, 10);
  platform::Instantiate(*rowTemplate, &o.GetTransform());
  RowPool& pool = o.AddComponent<RowPool>();
  pool._template.asset = rowTemplate;
  // With a size of 1, adopting the instance leaves nothing to create; had it been missed, a new
  // element would be made beside it.
  pool._initialSize = 1;
  pool.Initialize();
  EXPECT_EQ(pool.PoolSize(), 1u);
}

TEST_F(PoolTest, SpawnsReuseFreeElementsInListOrderAndGrowByOne) {
  RowPool& pool = MakePool<RowPool>(2);
  pool.SpawnWidgets(std::vector<int>{10, 11, 12});
  EXPECT_EQ(pool.PoolSize(), 3u) << "one more for the third";
  ASSERT_EQ(pool.Widgets().size(), 3u);
  // The third model found both initial elements taken, so its row is the one created on demand.
  EXPECT_EQ(pool.Widgets()[2]->Model(), 12);
  const std::vector<SceneObject*> first = Spawned(pool);
  for (SceneObject* o : first) EXPECT_TRUE(o->ActiveSelf());
  for (const auto& w : pool.Widgets()) EXPECT_EQ(w->initialized, 1);

  pool.SpawnWidgets(std::vector<int>{13});
  EXPECT_EQ(pool.Widgets().size(), 4u) << "a batch adds to the widgets spawned";
  EXPECT_EQ(pool.batches, 2);

  pool.DespawnWidgets();
  EXPECT_EQ(pool.despawnedAll, 1);
  for (SceneObject* o : first) EXPECT_FALSE(o->ActiveSelf());
  pool.SpawnWidgets(std::vector<int>{1, 2, 3});
  // The three spawns take the first three of four elements; the one made for model 13 stays free.
  EXPECT_EQ(Spawned(pool), first) << "the same objects come back in the same order";
  EXPECT_EQ(pool.PoolSize(), 4u);

  Row& middle = *pool.Widgets()[1];
  pool.DespawnWidget(middle);
  // Disposed once with the whole batch above and once on its own here.
  EXPECT_EQ(middle.disposed, 2);
  // Two elements are free now, the middle one and the fourth. The middle one is earlier in the
  // pool's list and is reused, but it goes to the back of Widgets(), which follows spawn order.
  pool.SpawnWidget(9);
  EXPECT_EQ(&pool.Widgets().back()->Owner(), &middle.Owner()) << "the freed record comes first";
}

TEST_F(PoolTest, CountsListenersAndMissingModels) {
  CountPool& counted = MakePool<CountPool>(1);
  counted.SpawnWidgets(0);
  EXPECT_TRUE(counted.Widgets().empty());
  EXPECT_EQ(counted.batches, 1) << "an empty batch still ends with its hook";
  counted.SpawnWidgets(3);
  std::vector<int> models;
  for (const auto& w : counted.Widgets()) models.push_back(w->Model());
  EXPECT_THAT(models, ElementsAre(0, 1, 2));

  RowPool& pool = MakePool<RowPool>(1);
  // Spawned before SetListener, so it receives the pool's default listener, a null pointer.
  pool.SpawnWidget(0);
  IRowListener listener;
  pool.SetListener(&listener);
  pool.SpawnWidget(1);
  EXPECT_EQ(pool.Widgets()[0]->Listener(), nullptr) << "spawned before: keeps what it had";
  EXPECT_EQ(pool.Widgets()[1]->Listener(), &listener);

  platform::testing::LogCapture log;
  pool.SpawnWidgets(nullptr);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                           "#BATCHED WIDGETS POOL# Can't spawn widgets, models list is null!"));
  // The null list returns before the hook, and the single spawns above do not count as batches.
  EXPECT_EQ(pool.batches, 0) << "no hook runs";
}

TEST_F(PoolTest, DisposingDestroysEveryElementAndTicksReachTheSpawnedOnly) {
  // One adopted row plus two made, of which two are spawned, so Dispose has both spawned and
  // waiting elements to destroy.
  RowPool& pool = MakePool<RowPool>(3, 1);
  pool.SpawnWidgets(std::vector<int>{1, 2});
  pool.Tick(0.1f);
  pool.RefreshWidgets();
  EXPECT_EQ(pool.Widgets()[0]->ticks, 1);
  EXPECT_EQ(pool.Widgets()[1]->refreshed, 1);
  const std::vector<SceneObject*> spawned = Spawned(pool);
  // A Ref can be asked whether its object still exists, which a plain pointer could not answer
  // after the destruction.
  platform::Ref<SceneObject> adopted(pool.Owner().Children().front().get());
  pool.Dispose();
  // Gives the scene a frame to carry out the destruction before checking.
  Step();
  EXPECT_FALSE(adopted) << "adopted elements are destroyed too";
  EXPECT_TRUE(pool.Owner().Children().empty());
  // Dispose drops the inner pool, so spawning fails just as it does before Initialize.
  EXPECT_THROW(pool.SpawnWidget(1), platform::MisuseError);
}

TEST_F(PoolTest, TicksAndRespawnsOfTheSameCountAllocateNothing) {
  CountPool& pool = MakePool<CountPool>(100);
  pool.SpawnWidgets(100);
  // Warm-up rounds let the vectors reach their full capacity; clearing or reassigning them later
  // reuses that storage.
  for (int i = 0; i < 3; ++i) {
    pool.DespawnWidgets();
    pool.SpawnWidgets(100);
  }
  platform::testing::AllocationCounter allocations;
  pool.Tick(0.016f);
  pool.DespawnWidgets();
  pool.SpawnWidgets(100);
  // Read before the expectations, so that whatever the test framework allocates is not counted.
  const size_t allocated = allocations.Count();
  EXPECT_EQ(pool.Widgets().size(), 100u);
  EXPECT_EQ(allocated, 0u);
}

}  // namespace
}  // namespace modules::ui
