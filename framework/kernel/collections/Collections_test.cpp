/*
 * Checks the queue, the warehouse base and the two pools by the order of their results and by
 * their counts. The warehouse tests use a subclass whose hook logs each id it is asked about, so
 * the passes over the unresolved queue can be compared entry by entry. The pool tests share a
 * fixture that registers one component type and builds a template around it, and that component
 * counts its injections. Steps within a test build on each other, so moving one changes the
 * numbers expected later.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/kernel/collections/DataWarehouse.h"
#include "framework/kernel/collections/InternalPool.h"
#include "framework/kernel/collections/LinkedQueue.h"
#include "framework/kernel/collections/Pool.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

using ::testing::ElementsAre;

TEST(LinkedQueue, RemovesFromTheMiddleAndKeepsArrivalOrder) {
  LinkedQueue<std::string> queue;
  queue.Enqueue("a");
  queue.Enqueue("b");
  queue.Enqueue("c");
  queue.Enqueue("b");
  EXPECT_TRUE(queue.Remove("b"));  // the first of the two
  EXPECT_FALSE(queue.Remove("z"));
  EXPECT_EQ(queue.Count(), 3u);
  EXPECT_EQ(queue.Peek(), "a");
  EXPECT_EQ(queue.Dequeue(), "a");
  // The remaining b arrived last, so c comes before it. Had Remove taken the later b, the order
  // would be a, b, c.
  EXPECT_EQ(queue.Dequeue(), "c");
  EXPECT_EQ(queue.Dequeue(), "b");
  // An empty queue throws instead of returning a default value, so callers must check Count first.
  EXPECT_THROW(queue.Dequeue(), platform::MisuseError);
  queue.Enqueue("x");
  queue.Clear();
  EXPECT_EQ(queue.Count(), 0u);
}

// An entity that needs another entity of the same warehouse, by id, resolved itself.
struct Node {
  std::string id;
  std::string needs;  // empty: needs nothing
  std::shared_ptr<Node> target;
};

class NodeWarehouse : public DataWarehouse<Node> {
 public:
  using DataWarehouse<Node>::ResolveReferences;
  std::vector<std::string> asked;  // ids the hook was asked about, "null" for none

 protected:
  // Logs before deciding, so failed attempts show up in asked as well as successful ones.
  bool ResolveReferences(const std::shared_ptr<Node>& model) override {
    asked.push_back(model ? model->id : "null");
    // Null counts as resolved, which makes resolving an unknown id answer true whatever the pass
    // after it does.
    if (!model) return true;
    if (model->needs.empty()) return true;
    std::shared_ptr<Node> target = Find(model->needs);
    // A target is usable only if it needs nothing or already has its own target, so chains resolve
    // from the far end. Two nodes that need each other would both stay unresolved.
    if (!target || (!target->needs.empty() && !target->target)) return false;
    model->target = std::move(target);
    return true;
  }
};

std::shared_ptr<Node> MakeNode(std::string id, std::string needs = {}) {
  return std::make_shared<Node>(Node{std::move(id), std::move(needs), nullptr});
}

TEST(DataWarehouse, ResolvesReferencesWhateverOrderTheEntitiesComeIn) {
  for (bool dependentFirst : {true, false}) {
    NodeWarehouse warehouse;
    auto a = MakeNode("A", "B");
    auto b = MakeNode("B");
    if (dependentFirst) {
      EXPECT_FALSE(warehouse.RegisterAndResolve("A", a));  // B is not there yet
      EXPECT_TRUE(warehouse.RegisterAndResolve("B", b));   // its pass resolves A too
    } else {
      EXPECT_TRUE(warehouse.RegisterAndResolve("B", b));
      EXPECT_TRUE(warehouse.RegisterAndResolve("A", a));
    }
    EXPECT_EQ(a->target, b);
    EXPECT_TRUE(warehouse.ResolvePending());  // nothing left queued
    // Emptying the log first lets the next check show that an empty queue succeeds without calling
    // the hook at all.
    warehouse.asked.clear();
    EXPECT_TRUE(warehouse.ResolvePending());
    EXPECT_TRUE(warehouse.asked.empty());
  }
}

TEST(DataWarehouse, ResolveAllGivesLaterTargetsASecondTryInRegistrationOrder) {
  NodeWarehouse warehouse;
  warehouse.Register("C", MakeNode("C", "D"));
  warehouse.Register("D", MakeNode("D", "E"));
  warehouse.Register("E", MakeNode("E"));
  warehouse.asked.clear();
  EXPECT_TRUE(warehouse.ResolveAllReferences());
  // The first pass asks C, D and E in registration order. C fails because D has no target yet,
  // while D finds E and E needs nothing. Only C was queued again, so the second pass asks about it
  // alone and succeeds.
  EXPECT_THAT(warehouse.asked, ElementsAre("C", "D", "E", "C"));
  std::vector<std::string> order;
  for (const auto& node : warehouse) order.push_back(node->id);
  EXPECT_THAT(order, ElementsAre("C", "D", "E"));
  std::vector<std::string> needing;
  for (const auto& node : warehouse.Find([](const Node& n) { return !n.needs.empty(); })) needing.push_back(node->id);
  EXPECT_THAT(needing, ElementsAre("C", "D"));
  // With no entities nothing can fail, so an empty warehouse reports success.
  EXPECT_TRUE(NodeWarehouse().ResolveAllReferences());
}

TEST(DataWarehouse, TakenAndUnknownIdsWarnAndAReferenceThatNeverResolvesIsReportedOnce) {
  platform::testing::LogCapture log;
  NodeWarehouse warehouse;
  auto first = MakeNode("A", "missing");
  warehouse.Register("A", first);
  warehouse.asked.clear();
  // The refused A needs nothing and would have resolved, so the false answer shows that the hook
  // was given the first A, which still waits for "missing".
  EXPECT_FALSE(warehouse.RegisterAndResolve("A", MakeNode("A")));  // refused, yet A is tried
  EXPECT_EQ(warehouse.Find("A"), first);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "#Warehouse# Model element with id A is already in warehouse"));
  warehouse.Unregister("nobody");
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "#Warehouse# Model elemen with id nobody is not registered"));

  // This call gives up on A and warns. The two calls after it fail as well but stay silent,
  // because A is already in the set of reported entities.
  EXPECT_FALSE(warehouse.ResolveAllReferences());
  EXPECT_FALSE(warehouse.ResolvePending());
  EXPECT_FALSE(warehouse.ResolvePending());
  size_t reports = 0;
  // The comparison adds 1 for a matching line and 0 otherwise, so the earlier warnings about ids
  // are not counted.
  for (const auto& line : log.Lines()) reports += line.text.find("has references that did not resolve") != std::string::npos;
  EXPECT_EQ(reports, 1u);

  warehouse.asked.clear();
  // The pass still fails on A, but the hook's success for null is enough for the call to answer
  // true.
  EXPECT_TRUE(warehouse.ResolveReferences("nobody"));  // the hook sees null, then a pass runs
  EXPECT_THAT(warehouse.asked, ElementsAre("null", "A"));
  warehouse.Unregister("A");  // also leaves the queue
  warehouse.asked.clear();
  // Unregister took A off the queue too, so the pass has nothing to ask about and counts as a
  // success.
  EXPECT_TRUE(warehouse.ResolveFailed());
  EXPECT_TRUE(warehouse.asked.empty());
  EXPECT_EQ(warehouse.Find("A"), nullptr);
}

// A pooled component that counts what the container gave it.
class Token : public platform::Component, public platform::di::IInjectable {
 public:
  int injections = 0;
  bool injectedBeforeCreation = false;
  static void Describe(platform::serial::Fields<Token>&) {}
  void Inject(platform::di::Container&) override { ++injections; }

 protected:
  // Captures the order of the two calls: the flag is true only if Inject ran before OnCreated.
  // Looking at injections later could not tell.
  void OnCreated() override { injectedBeforeCreation = injections > 0; }
};

class PoolTest : public platform::testing::EngineTest {
 protected:
  PoolTest() {
    // The fixture is constructed anew for each test while the registry is reached through static
    // calls, so the check keeps a second test in the same process from registering the name again.
    if (!platform::ComponentRegistry::IsRegistered("PoolToken")) platform::ComponentRegistry::Register<Token>("PoolToken");
    // The position given here is what the InternalPool test later expects as the local position of
    // a spawned instance.
    tokenTemplate = std::make_shared<platform::Template>(
        "PoolToken", std::make_shared<platform::serial::Json>(platform::serial::Json::parse(
                         R"({"object": {"name": "Token", "position": [1, 2, 3], "components": [{"type": "PoolToken"}]}})")));
  }
  platform::di::Container container;
  std::shared_ptr<platform::Template> tokenTemplate;
};

TEST_F(PoolTest, PoolFillsUpParksAndHandsOutTheFirstFreeInstance) {
  platform::SceneObject& parking = Make("Parking");
  Token& placed = Make("Placed").AddComponent<Token>();
  Pool<Token>& pool = Make("Pool").AddComponent<Pool<Token>>();
  pool.Inject(container);
  pool.template_.asset = tokenTemplate;
  pool.pooledParent.Reset(&parking.GetTransform());
  pool.pooledPosition = {0, -100, 0};
  pool.initialElements = 3;
  // Listed as used on purpose, so the checks below show that Initialize frees elements placed
  // beforehand. It also counts towards the three initial elements, which leaves two to be created.
  pool.pooledElements.push_back({platform::Ref<Token>(&placed), true});
  pool.Initialize();
  ASSERT_EQ(pool.pooledElements.size(), 3u);
  for (auto& element : pool.pooledElements) {
    EXPECT_FALSE(element.isUsed);
    EXPECT_EQ(element.sceneObject->Owner().GetTransform().Parent(), &parking.GetTransform());
    EXPECT_EQ(element.sceneObject->Owner().GetTransform().Position(), platform::Vec3(0, -100, 0));
  }
  EXPECT_TRUE(placed.Owner().ActiveSelf());  // parked, not deactivated, by Initialize
  EXPECT_FALSE(pool.pooledElements[1].sceneObject->Owner().ActiveSelf());
  // A created instance must get its dependencies before OnCreated runs, since a component may use
  // them there.
  EXPECT_TRUE(pool.pooledElements[1].sceneObject->injectedBeforeCreation);

  Token* first = pool.Provide();
  Token* second = pool.Provide();
  EXPECT_EQ(first, &placed);
  EXPECT_TRUE(second->Owner().ActiveSelf());
  EXPECT_TRUE(pool.Free(first));
  EXPECT_TRUE(pool.Free(first));  // twice is harmless
  EXPECT_FALSE(first->Owner().ActiveSelf());
  // Slot 0 was freed and slot 2 was never handed out. Getting slot 0 shows that the search starts
  // from the front.
  EXPECT_EQ(pool.Provide(), first);  // reused lowest-first
  // Slots 0 and 1 are in use again, so this takes slot 2 and leaves no free element for the next
  // call.
  pool.Provide();
  Token* grown = pool.Provide();  // all three used: grows by one
  EXPECT_EQ(pool.pooledElements.size(), 4u);
  EXPECT_EQ(pool.pooledElements.back().sceneObject.Get(), grown);

  pool.FreeAll();
  for (auto& element : pool.pooledElements) {
    EXPECT_FALSE(element.isUsed);
    EXPECT_FALSE(element.sceneObject->Owner().ActiveSelf());
  }
  Token& stranger = Make("Stranger").AddComponent<Token>();
  // An instance the pool does not list is refused with false, by Free and Unregister alike.
  EXPECT_FALSE(pool.Free(&stranger));
  EXPECT_FALSE(pool.Unregister(&stranger));
  EXPECT_TRUE(pool.Unregister(grown));
  Step();
  EXPECT_EQ(pool.pooledElements.size(), 3u);
}

TEST_F(PoolTest, InternalPoolKeepsWhatItsContainerHoldsAndGrowsUnderIt) {
  platform::SceneObject& box = Make("Box");
  for (int i = 0; i < 5; ++i) Make("Present" + std::to_string(i), &box).AddComponent<Token>();
  // Five tokens are already under the box, more than the two asked for. The pool adopts them all
  // and neither adds nor trims.
  InternalPool<Token> crowded(tokenTemplate, box.GetTransform(), 2, &container);
  EXPECT_EQ(crowded.Size(), 5u);

  platform::SceneObject& empty = Make("Empty");
  InternalPool<Token> pool(tokenTemplate, empty.GetTransform(), 2, &container);
  ASSERT_EQ(pool.Size(), 2u);
  Token* a = pool.Spawn();
  Token* b = pool.Spawn();
  // The two prepared instances are taken, so the third Spawn has to create one, and Size goes from
  // 2 to 3.
  Token* c = pool.Spawn();
  EXPECT_EQ(pool.Size(), 3u);
  EXPECT_EQ(c->Owner().GetTransform().Parent(), &empty.GetTransform());
  EXPECT_EQ(c->Owner().GetTransform().LocalPosition(), platform::Vec3(1, 2, 3));
  EXPECT_TRUE(c->injectedBeforeCreation);
  // Exactly one injection: an instance made while growing must not be injected a second time when
  // it is handed out.
  EXPECT_EQ(c->injections, 1);

  Token& stranger = Make("Stranger").AddComponent<Token>();
  pool.Despawn(&stranger);  // ignored
  EXPECT_TRUE(stranger.Owner().ActiveSelf());
  pool.Despawn(a);
  EXPECT_FALSE(a->Owner().ActiveSelf());
  // With b and c still in use, a is the only free instance, so it must come back rather than a new
  // one.
  EXPECT_EQ(pool.Spawn(), a);

  pool.Despawn(b);
  // Destroys b behind the pool's back while it is listed as free, to check that Spawn does not
  // hand out a dead instance.
  platform::Destroy(b->Owner());
  Step();
  Token* replacement = pool.Spawn();  // the first free one is gone: grows instead
  EXPECT_NE(replacement, nullptr);
  // The pool held a, b and c, and growing makes four, so the entry of the destroyed b still counts
  // towards Size.
  EXPECT_EQ(pool.Size(), 4u);

  pool.Dispose();
  EXPECT_EQ(pool.Size(), 0u);
  Step();
  // Dispose must also remove the instances from the scene, not just forget them; the container
  // object itself stays and is used again below.
  EXPECT_TRUE(empty.Children().empty());
  EXPECT_NE(pool.Spawn(), nullptr);  // grows again after Dispose
}

}  // namespace
}  // namespace framework
