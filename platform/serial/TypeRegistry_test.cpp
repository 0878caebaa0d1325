// Pointers to a polymorphic base through the closed registry of type names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/serial/Serial.h"

namespace platform::serial {
namespace {

// A concrete base that the suite leaves unregistered: it is written in plain form, and a null
// pointer read without "$type" gets a new one.
struct Shape {
  virtual ~Shape() = default;
  std::string Name = "shape";
  static void Describe(Fields<Shape>& f) { f("name", &Shape::Name); }
};

struct Circle : Shape {
  float Radius = 1;
  static void Describe(Fields<Circle>& f) {
    // The base's members are described first, which puts "name" ahead of "radius" in the text that
    // the write test compares.
    f.Base<Shape>();
    f("radius", &Circle::Radius);
  }
};

struct Box : Shape {
  Vec3 Size{1, 1, 1};
  static void Describe(Fields<Box>& f) {
    f.Base<Shape>();
    f("size", &Box::Size);
  }
};

// It has a description but no registry entry, so writing one through a Shape pointer reaches the
// throwing branch of WritePointer.
struct Unregistered : Shape {
  static void Describe(Fields<Unregistered>& f) { f.Base<Shape>(); }
};

// The pure virtual Kind rules out a default object, so a null pointer to this base cannot be read
// without "$type".
struct Abstract {
  virtual ~Abstract() = default;
  virtual int Kind() const = 0;
};

struct Concrete : Abstract {
  int Value = 0;
  int Kind() const override { return 1; }
  static void Describe(Fields<Concrete>& f) { f("value", &Concrete::Value); }
};

struct Scene {
  std::vector<std::unique_ptr<Shape>> Shapes;
  std::unique_ptr<Shape> Main;
  std::shared_ptr<Abstract> Thing;
  // Each base has a registry of its own. Circle is entered in the one for Shape, while the one for
  // Circle stays empty, so this pointee is written without "$type".
  std::unique_ptr<Circle> Plain;  // not through the registry: the pointee type is known
  static void Describe(Fields<Scene>& f) {
    f("shapes", &Scene::Shapes);
    f("main", &Scene::Main);
    f("thing", &Scene::Thing);
    f("plain", &Scene::Plain);
  }
};

class TypeRegistryTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, not before each test: the registries last as long as the
  // process, and Register throws when a name or type comes a second time.
  static void SetUpTestSuite() {
    RegisterType<Shape, Circle>("Circle");
    RegisterType<Shape, Box>("Box");
    RegisterType<Abstract, Concrete>("Concrete");
  }
};

TEST_F(TypeRegistryTest, PointersAreWrittenWithTheirTypeNameFirst) {
  Scene s;
  s.Shapes.push_back(std::make_unique<Circle>());
  s.Shapes.push_back(std::make_unique<Box>());
  s.Shapes.push_back(nullptr);
  s.Main = std::make_unique<Shape>();
  s.Thing = std::make_shared<Concrete>();
  EXPECT_EQ(WriteText(s),
            R"({"shapes":[{"$type":"Circle","name":"shape","radius":1.0},)"
            R"({"$type":"Box","name":"shape","size":{"x":1.0,"y":1.0,"z":1.0}},null],)"
            R"("main":{"name":"shape"},"thing":{"$type":"Concrete","value":0},"plain":null})");
}

TEST_F(TypeRegistryTest, ReadingCreatesTheNamedTypes) {
  Scene s;
  // The second shape has "$type" after "radius", so FindTypeMember misses it at the front and
  // falls back to the search by key.
  Result r = PopulateText(s, R"({
    "shapes": [{"$type": "Box", "size": [2, 3, 4]}, {"radius": 5, "$type": "Circle"}, null],
    "main": {"name": "base itself"},
    "thing": {"$type": "Concrete", "value": 7},
    "plain": {"radius": 9}
  })");
  ASSERT_TRUE(r.ok()) << r.error();
  ASSERT_EQ(s.Shapes.size(), 3u);
  auto* box = dynamic_cast<Box*>(s.Shapes[0].get());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Size, Vec3(2, 3, 4));
  auto* circle = dynamic_cast<Circle*>(s.Shapes[1].get());
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->Radius, 5.0f);
  EXPECT_EQ(s.Shapes[2], nullptr);
  ASSERT_NE(s.Main, nullptr);
  EXPECT_EQ(typeid(*s.Main), typeid(Shape));
  EXPECT_EQ(s.Main->Name, "base itself");
  ASSERT_NE(s.Thing, nullptr);
  EXPECT_EQ(static_cast<Concrete&>(*s.Thing).Value, 7);
  ASSERT_NE(s.Plain, nullptr);
  EXPECT_EQ(s.Plain->Radius, 9.0f);
}

TEST_F(TypeRegistryTest, AnExistingPointeeOfTheSameTypeIsPopulatedInPlace) {
  Scene s;
  s.Main = std::make_unique<Circle>();
  s.Main->Name = "kept";
  Shape* before = s.Main.get();
  // The text leaves out "name", so that member has to survive. A fresh Circle would bring back
  // "shape" and a different address.
  ASSERT_TRUE(PopulateText(s, R"({"main":{"$type":"Circle","radius":3}})").ok());
  EXPECT_EQ(s.Main.get(), before);
  EXPECT_EQ(s.Main->Name, "kept");
  EXPECT_EQ(static_cast<Circle&>(*s.Main).Radius, 3.0f);

  ASSERT_TRUE(PopulateText(s, R"({"main":{"radius":4}})").ok());  // no "$type": by its own type
  EXPECT_EQ(s.Main.get(), before);
  EXPECT_EQ(static_cast<Circle&>(*s.Main).Radius, 4.0f);

  ASSERT_TRUE(PopulateText(s, R"({"main":{"$type":"Box"}})").ok());  // another type replaces it
  EXPECT_NE(dynamic_cast<Box*>(s.Main.get()), nullptr);
  // The Box is newly made and takes nothing over from the Circle it replaces, so "kept" gives way
  // to the default name.
  EXPECT_EQ(s.Main->Name, "shape");
}

TEST_F(TypeRegistryTest, AnUnknownNameIsAnErrorNamingIt) {
  Scene s;
  s.Main = std::make_unique<Circle>();
  // One text with three separate failures: reading goes on after each, and the messages are joined
  // in the order of Scene's description, not of the text, so "main" comes first.
  Result r = PopulateText(s, R"({"main":{"$type":"Triangle"},"shapes":[{"$type":"Box"},{"$type":7}],"thing":{}})");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "main: unknown type 'Triangle'; shapes[1]: expected a type name in \"$type\"; thing: missing \"$type\"");
  EXPECT_NE(dynamic_cast<Circle*>(s.Main.get()), nullptr);  // kept
  EXPECT_TRUE(s.Shapes.empty());                            // a vector with a failed element is kept
  EXPECT_EQ(s.Thing, nullptr);
}

TEST_F(TypeRegistryTest, ANewPointeeThatFailsToReadIsNotKept) {
  Scene s;
  // The bad radius raises the context's error count while the new Circle is being filled, so
  // readFresh drops it and the pointer stays null.
  Result r = PopulateText(s, R"({"main":{"$type":"Circle","radius":"big"}})");
  EXPECT_EQ(r.error(), "main.radius: expected number");
  EXPECT_EQ(s.Main, nullptr);
}

TEST_F(TypeRegistryTest, WritingAnUnregisteredTypeIsMisuse) {
  Scene s;
  s.Main = std::make_unique<Unregistered>();
  EXPECT_THROW((void)Write(s), MisuseError);
}

TEST_F(TypeRegistryTest, RegisteringANameOrATypeTwiceIsMisuse) {
  // "Round" is still free, so it is the check by type that throws here. In the next line the type
  // is new and the name "Box" is taken, so the check by name throws.
  EXPECT_THROW((RegisterType<Shape, Circle>("Round")), MisuseError);
  EXPECT_THROW((RegisterType<Shape, Unregistered>("Box")), MisuseError);
  // Both checks run before anything is stored, so the refused calls leave the two entries in their
  // order of registration.
  const auto names = TypeRegistry<Shape>::Instance().Names();
  EXPECT_EQ(names, (std::vector<std::string_view>{"Circle", "Box"}));
}

// A value declared as an interface that the read context makes.
struct IPart {
  virtual ~IPart() = default;
};

}  // namespace
}  // namespace platform::serial

// This full specialization is chosen over the general one for std::shared_ptr<T>. It has to be
// declared before Machine's parts are first converted, hence the break in the unnamed namespace.
template <>
struct platform::serial::Converter<std::shared_ptr<platform::serial::IPart>>
    : platform::serial::ContextCreatedPointer<platform::serial::IPart> {};

namespace platform::serial {
namespace {

struct Part : IPart {
  int Count = 0;
  static void Describe(Fields<Part>& f) { f("count", &Part::Count); }
};

struct Machine {
  std::vector<std::shared_ptr<IPart>> Parts;
  static void Describe(Fields<Machine>& f) { f("parts", &Machine::Parts); }
};

class PartMaker : public ReadContext {
 public:
  int made = 0;
  std::shared_ptr<void> CreateInstance(std::type_index type, const Json&) override {
    // A null result is how a context declines a type; ContextCreatedPointer turns it into a read
    // error.
    if (type != typeid(IPart)) return nullptr;
    ++made;
    // The cast to IPart must come before the pointer becomes void: the reader casts it straight
    // back to IPart, so the stored address must be that of the IPart subobject.
    return std::static_pointer_cast<IPart>(std::make_shared<Part>());
  }
};

TEST(ContextCreatedPointers, TheReadContextMakesEachValueAndItsKeysFillIt) {
  // The static makes the registration happen once even if the body runs again, since a second one
  // would throw.
  static const bool registered = [] {
    RegisterType<IPart, Part>("Part");
    return true;
  }();
  (void)registered;
  Json in;
  ASSERT_TRUE(ParseText(R"({"parts":[{"count":2},{}]})", in).ok());
  Machine machine;
  PartMaker maker;
  Converter<Machine>::Read(in, machine, maker);
  EXPECT_EQ(maker.made, 2);
  ASSERT_EQ(machine.Parts.size(), 2u);
  EXPECT_NE(machine.Parts[0], machine.Parts[1]);
  EXPECT_EQ(static_cast<Part&>(*machine.Parts[0]).Count, 2);
  EXPECT_EQ(static_cast<Part&>(*machine.Parts[1]).Count, 0);
  // No "$type" appears although Part is registered: the entry serves only to find the write
  // function for the object's dynamic type.
  EXPECT_EQ(WriteText(machine), R"({"parts":[{"count":2},{"count":0}]})");
  // A value that reads with an error is not kept.
  std::shared_ptr<IPart> bad;
  ASSERT_TRUE(ParseText(R"({"count":"x"})", in).ok());
  Converter<std::shared_ptr<IPart>>::Read(in, bad, maker);
  EXPECT_EQ(bad, nullptr);
  // A plain context makes nothing.
  Machine other;
  EXPECT_NE(PopulateText(other, R"({"parts":[{"count":1}]})").error().find("nothing here makes this value"),
            std::string::npos);
}

}  // namespace
}  // namespace platform::serial
