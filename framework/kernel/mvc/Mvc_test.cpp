// The object pool and the controllers over it: views handed out for models, matched by
// object identity, and taken back without being destroyed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/kernel/mvc/Controller.h"
#include "framework/kernel/mvc/ObjectPool.h"
#include "framework/kernel/mvc/PooledByTypeController.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/serial/Serial.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

// The tests make two cards with the same id to show that views are matched by pointer and not by
// Id().
struct Card : IModel {
  std::string id;
  std::string Id() const override { return id; }
  void SetId(const std::string& value) override { id = value; }
};
// A model that is not a Card; a CardView given one ends up with a null model.
struct Other : IModel {
  std::string Id() const override { return "other"; }
  void SetId(const std::string&) override {}
};

// Counts how often it is injected and shown, so the tests can check what the pool and controllers
// did to it.
class CardView : public View<Card>, public platform::di::IInjectable {
 public:
  int shows = 0;
  int injections = 0;
  bool injectedBeforeCreation = false;
  static void Describe(platform::serial::Fields<CardView>&) {}
  void Inject(platform::di::Container&) override { ++injections; }

 protected:
  // Records the order of events: true only if Inject had already run when the view was created.
  void OnCreated() override { injectedBeforeCreation = injections > 0; }
  void Show(std::shared_ptr<Card>) override { ++shows; }
};

class CardsController : public PooledController<Card, CardView> {};
class CardController : public MonoController<Card, CardView> {};

class MvcTest : public platform::testing::EngineTest {
 protected:
  MvcTest() {
    // The fixture is constructed anew for every test while the registration persists between them,
    // so the name is registered only if an earlier test has not done it.
    if (!platform::ComponentRegistry::IsRegistered("MvcCardView"))
      platform::ComponentRegistry::Register<CardView>("MvcCardView");
    // The template's position (1, 2, 3) differs from the parking position (0, -100, 0), so finding
    // an instance at the latter proves that the pool moved it.
    cardTemplate = std::make_shared<platform::Template>(
        "MvcCardView", std::make_shared<platform::serial::Json>(platform::serial::Json::parse(
                           R"({"object": {"name": "Card", "position": [1, 2, 3], "components": [{"type": "MvcCardView"}]}})")));
  }
  // Only fills in the fields. Initialize is left to the test or to the controller that takes this
  // pool, and the container and template must be set by then because growing uses both.
  ObjectPool& MakePool(platform::SceneObject& on, int32_t initial) {
    ObjectPool& pool = on.AddComponent<ObjectPool>();
    pool.Inject(container);
    pool.template_.asset = cardTemplate;
    pool.pooledParent.Reset(&parking.GetTransform());
    pool.pooledPosition = {0, -100, 0};
    pool.initialElements = initial;
    return pool;
  }
  static std::shared_ptr<Card> NewCard(std::string id) {
    auto card = std::make_shared<Card>();
    card->id = std::move(id);
    return card;
  }

  platform::di::Container container;
  std::shared_ptr<platform::Template> cardTemplate;
  platform::SceneObject& parking = Make("Parking");
};

// Walks one pool through its whole life: filling, handing out, growing, taking back with and
// without parking, removal and disposal. Each step relies on the list state left by the one
// before.
TEST_F(MvcTest, ThePoolParksInjectsReusesInListOrderAndGrowsByOne) {
  ObjectPool& pool = MakePool(Make("Pool"), 3);
  pool.Initialize();
  pool.Initialize();  // once
  ASSERT_EQ(pool.pooledElements.size(), 3u);
  for (auto& element : pool.pooledElements) {
    platform::SceneObject& obj = *element.SceneObject;
    EXPECT_FALSE(element.IsUsed);
    EXPECT_FALSE(obj.ActiveSelf());
    EXPECT_EQ(obj.GetTransform().Parent(), &parking.GetTransform());
    EXPECT_EQ(obj.GetTransform().Position(), platform::Vec3(0, -100, 0));
  }
  platform::SceneObject* a = pool.Provide();
  platform::SceneObject* b = pool.Provide();
  platform::SceneObject* c = pool.Provide();
  EXPECT_EQ(a, pool.pooledElements[0].SceneObject.Get());
  EXPECT_EQ(c, pool.pooledElements[2].SceneObject.Get());
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_EQ(a->GetTransform().Position(), platform::Vec3(0, -100, 0));  // stays where it was parked
  // All three elements are in use, so this call has to append a fourth.
  platform::SceneObject* d = pool.Provide();
  EXPECT_EQ(pool.pooledElements.size(), 4u);
  EXPECT_TRUE(d->GetComponent<CardView>()->injectedBeforeCreation);

  // Moved away first, so that the check after Free shows parking put it back. Elements 0, 2 and 3
  // are still used, which makes b at index 1 the first free one and the next to be handed out.
  b->GetTransform().SetPosition({5, 5, 5});
  EXPECT_TRUE(pool.Free(b));
  EXPECT_EQ(b->GetTransform().Position(), platform::Vec3(0, -100, 0));
  EXPECT_EQ(pool.Provide(), b);

  // Without reparentOnFree the object is only deactivated: it keeps the parent and position it was
  // given here.
  pool.reparentOnFree = false;
  platform::SceneObject& elsewhere = Make("Elsewhere");
  c->GetTransform().SetParent(&elsewhere.GetTransform());
  c->GetTransform().SetPosition({7, 0, 0});
  EXPECT_TRUE(pool.Free(c));
  EXPECT_FALSE(c->ActiveSelf());
  EXPECT_EQ(c->GetTransform().Parent(), &elsewhere.GetTransform());
  EXPECT_EQ(c->GetTransform().Position(), platform::Vec3(7, 0, 0));

  // Element 2 was freed already; freeing it again changes nothing.
  pool.FreeAll();
  for (auto& element : pool.pooledElements) EXPECT_FALSE(element.IsUsed);
  platform::SceneObject& stranger = Make("Stranger");
  EXPECT_FALSE(pool.Free(&stranger));
  EXPECT_FALSE(pool.Unregister(&stranger));
  EXPECT_TRUE(pool.Unregister(d));
  EXPECT_EQ(pool.pooledElements.size(), 3u);
  // After the step d may no longer exist, but Free just compares the pointer with the listed ones
  // and returns before using it.
  Step();
  EXPECT_FALSE(pool.Free(d));

  pool.Dispose();
  EXPECT_TRUE(pool.pooledElements.empty());
  // Dispose leaves the initialized flag set, so this call does not refill the list to the three
  // initial elements. Provide can still grow it, from 0 to 1.
  pool.Initialize();  // stays done
  EXPECT_TRUE(pool.pooledElements.empty());
  EXPECT_NE(pool.Provide(), nullptr);
  EXPECT_EQ(pool.pooledElements.size(), 1u);
}

// The pool starts with one instance, so showing the same card twice needs a second one: each Show
// takes a new view even if the model is already on display.
TEST_F(MvcTest, APooledControllerShowsAndFreesByModelIdentity) {
  platform::SceneObject& host = Make("Cards");
  MakePool(host, 1);
  CardsController& controller = host.AddComponent<CardsController>();
  auto card = NewCard("c1");
  CardView* first = controller.Show(card);
  CardView* second = controller.Show(card);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Model, card);
  EXPECT_EQ(first->shows, 1);
  EXPECT_EQ(controller.Find([](const Card& c) { return c.id == "c1"; }), first);

  // Both views hold this card. One call frees one view, so the second still has its model
  // afterwards.
  EXPECT_TRUE(controller.FreeView(std::shared_ptr<IModel>(card)));  // frees the first found
  EXPECT_EQ(first->Model, nullptr);
  EXPECT_FALSE(first->Owner().ActiveSelf());
  EXPECT_EQ(second->Model, card);
  EXPECT_FALSE(controller.FreeView(std::shared_ptr<IModel>(NewCard("c1"))));  // same id, another object
  // Freeing nothing counts as success: a null model, a null view, and a model of a foreign type,
  // which this typed controller treats as null.
  EXPECT_TRUE(controller.FreeView(std::shared_ptr<IModel>()));
  EXPECT_TRUE(controller.FreeView(static_cast<IUpdatableView*>(nullptr)));
  EXPECT_TRUE(controller.FreeView(std::shared_ptr<IModel>(std::make_shared<Other>())));  // another type: no model

  // Showing again reuses the freed view: nothing new is made.
  const size_t made = controller.Pool->pooledElements.size();
  // The freed view is the first free element again, so it is handed out for a different card and
  // the list keeps its size.
  EXPECT_EQ(controller.Show(NewCard("c2")), first);
  EXPECT_EQ(controller.Pool->pooledElements.size(), made);
  // A model of the wrong type still gets a view, but that view holds no model.
  EXPECT_EQ(controller.Show(std::shared_ptr<IModel>(std::make_shared<Other>()))->BaseModel(), nullptr);
}

// The controller makes its view from ViewTemplate and keeps it: freeing deactivates the view and
// clears its model, and the next Show returns the same pointer.
TEST_F(MvcTest, AMonoControllerKeepsItsOneViewAndPlacesItUnderAParent) {
  platform::SceneObject& host = Make("Card");
  CardController& controller = host.AddComponent<CardController>();
  // Container, template and position are set before Initialize, the same order the pool needs.
  controller.Inject(container);
  controller.ViewTemplate.asset = cardTemplate;
  controller._pooledPosition = {0, 50, 0};
  controller.Initialize();
  auto card = NewCard("m");
  CardView* view = controller.Show(card);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->injectedBeforeCreation);
  EXPECT_TRUE(controller.FreeView(std::shared_ptr<IModel>(card)));
  EXPECT_FALSE(view->Owner().ActiveSelf());
  EXPECT_EQ(view->Model, nullptr);
  EXPECT_FALSE(controller.FreeView(std::shared_ptr<IModel>(card)));  // no longer shown
  EXPECT_EQ(controller.Show(card), view);
  EXPECT_TRUE(view->Owner().ActiveSelf());

  // The parent is moved and turned and the view scaled to 2, so none of the expected values can
  // hold by accident. Placing the view must bring its local position to 0 and its scale to 1, with
  // Forward equal to FORWARD despite the parent's 90 degree turn.
  platform::SceneObject& parent = Make("Parent");
  parent.GetTransform().SetPosition({3, 0, 0});
  parent.GetTransform().SetEulerAngles({0, 90, 0});
  view->Owner().GetTransform().SetLocalScale({2, 2, 2});
  EXPECT_EQ(controller.Show(card, parent.GetTransform()), view);
  const platform::Transform& placed = view->Owner().GetTransform();
  EXPECT_EQ(placed.Parent(), &parent.GetTransform());
  EXPECT_TRUE(platform::math::Approximately(placed.LocalPosition(), platform::Vec3(0)));
  EXPECT_TRUE(platform::math::Approximately(placed.Forward(), platform::math::FORWARD));
  EXPECT_EQ(placed.LocalScale(), platform::Vec3(1));
}

// One node maps "Card" to a generic controller whose pool starts empty, so the first Show also
// covers initialization on demand and growth from 0 to 1.
TEST_F(MvcTest, TheByTypeControllerPicksItsPoolByNameAndWarnsOfUnknownTypes) {
  platform::SceneObject& cardsObject = Make("CardPool");
  MakePool(cardsObject, 0);
  GenericPooledController& cards = cardsObject.AddComponent<GenericPooledController>();
  PooledByTypeController& byType = Make("ByType").AddComponent<PooledByTypeController>();
  byType.Pools.push_back({"Card", platform::Ref<GenericPooledController>(&cards)});

  auto card = NewCard("t");
  IUpdatableView* view = byType.Show("Card", card);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->BaseModel(), card);
  platform::testing::LogCapture log;
  // The warning carries the name of the object the controller sits on, here ByType, followed by
  // the type asked for.
  EXPECT_EQ(byType.Show("Chest", card), nullptr);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "Controller ByType does not support the type Chest"));
  EXPECT_FALSE(byType.FreeView("Chest", card));
  // Without a type name the nodes are searched in order. Freeing clears the view's model, so the
  // same call finds no match the second time and returns false.
  EXPECT_TRUE(byType.FreeView(std::shared_ptr<IModel>(card)));
  EXPECT_EQ(view->BaseModel(), nullptr);
  EXPECT_FALSE(byType.FreeView(std::shared_ptr<IModel>(card)));

  byType.Show("Card", NewCard("u"));
  byType.FreeAll();
  // The predicate accepts any object, so null here means that no element is marked used.
  EXPECT_EQ(cards.Find([](platform::SceneObject&) { return true; }), nullptr);
  // Disposal passes from the node to its controller and on to the pool. The controller's Pool
  // reference stays set, which is why the emptied list can still be read through it.
  byType.Dispose();
  EXPECT_TRUE(cards.Pool->pooledElements.empty());
}

}  // namespace
}  // namespace framework
