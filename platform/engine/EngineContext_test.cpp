// Two engines in one program: each has its own objects, single instances, component
// registry, random streams and preferences, and whichever is current is the one the
// static accessors reach.
#include "platform/engine/EngineContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instance.h"
#include "platform/system/Preferences.h"

namespace platform {
namespace {

class Only : public Component {
 public:
  void OnCreated() override { Instance<Only>::Claim(*this); }
  void OnDestroyed() override { Instance<Only>::Release(*this); }
};

TEST(EngineContext, TwoEnginesKeepTheirObjectsInstancesRegistriesDrawsAndPreferencesApart) {
  Engine first;
  SceneObject& a = first.CreateObject("a");
  Only& firstOnly = a.AddComponent<Only>();
  ComponentRegistry::Register<Only>("Only");
  Random::Seed(7);
  RandomStream expected(7);
  EXPECT_EQ(Random::Gameplay().Range(0.0f, 1.0f), expected.Range(0.0f, 1.0f));
  Preferences::Current().SetInt("volume", 3);
  const size_t firstObjects = ObjectTable::LiveCount();

  {
    Engine second;
    EXPECT_EQ(Engine::Current(), &second);
    EXPECT_EQ(ObjectTable::LiveCount(), 0u);
    EXPECT_EQ(Instance<Only>::Get(), nullptr);
    EXPECT_EQ(ComponentRegistry::Find("Only"), nullptr);
    EXPECT_FALSE(Preferences::Current().HasKey("volume"));
    // A fresh set of streams: the default seed, untouched by the first engine's draw.
    EXPECT_EQ(Random::Gameplay().Range(0.0f, 1.0f), RandomStream().Range(0.0f, 1.0f));

    // Its first object takes the same slot number as the first engine's did; the ids still
    // tell them apart, and a handle into the first engine stays good.
    SceneObject& b = second.CreateObject("b");
    Only& secondOnly = b.AddComponent<Only>();
    EXPECT_EQ(uint32_t{b.Id().slot}, uint32_t{a.Id().slot});
    EXPECT_NE(b.Id(), a.Id());
    EXPECT_EQ(Instance<Only>::Get(), &secondOnly);
    Ref<SceneObject> intoFirst(&a);
    EXPECT_EQ(intoFirst.Get(), &a);

    first.MakeCurrent();
    EXPECT_EQ(Instance<Only>::Get(), &firstOnly);
    EXPECT_NE(ComponentRegistry::Find("Only"), nullptr);
    EXPECT_EQ(Preferences::Current().GetInt("volume"), 3);
    EXPECT_EQ(ObjectTable::LiveCount(), firstObjects);
    second.MakeCurrent();
  }

  // The second engine gone, the first is current again with all it had.
  EXPECT_EQ(Engine::Current(), &first);
  EXPECT_EQ(Instance<Only>::Get(), &firstOnly);
  EXPECT_EQ(ObjectTable::LiveCount(), firstObjects);
  EXPECT_EQ(Random::Gameplay().Range(0.0f, 1.0f), expected.Range(0.0f, 1.0f)) << "its stream went on where it was";
}

TEST(EngineContext, AHandleIntoAnEngineThatIsGoneStaysDeadWhenANewEngineTakesItsTable) {
  Ref<SceneObject> stale;
  ObjectId staleId;
  {
    Engine gone;
    SceneObject& o = gone.CreateObject("o");
    stale.Reset(&o);
    staleId = o.Id();
  }
  EXPECT_TRUE(stale.IsDestroyed());
  Engine next;
  std::vector<ObjectId> ids;
  for (int i = 0; i < 8; ++i) ids.push_back(next.CreateObject("n").Id());
  EXPECT_EQ(uint32_t{ids.front().table}, uint32_t{staleId.table}) << "the freed table is taken again";
  EXPECT_EQ(stale.Get(), nullptr);
  EXPECT_FALSE(ObjectTable::IsAlive(staleId));
  for (ObjectId id : ids) EXPECT_NE(id, staleId);
}

TEST(EngineContext, TheNewestEngineLeftIsCurrentWhenTheCurrentOneGoes) {
  auto older = std::make_unique<Engine>();
  auto newer = std::make_unique<Engine>();
  older->MakeCurrent();
  Engine* olderEngine = older.get();
  older.reset();  // the current one goes, though it was made first
  EXPECT_EQ(Engine::Current(), newer.get());
  EXPECT_NE(Engine::Current(), olderEngine);
  newer.reset();
  EXPECT_EQ(Engine::Current(), nullptr);
}

}  // namespace
}  // namespace platform
