/*
 * Checks the container through its public calls alone: a test builds its own Container, binds
 * small local types, resolves them and compares object addresses, Value() results or exception
 * text. Foo answers 1 and OtherFoo answers 2, so a number is enough to tell which binding was
 * used. Binding lines take effect one by one as their statements end, which makes their order part
 * of the setup. No test shares a container or object with another, so each can be read and changed
 * alone.
 */
#include "platform/di/Container.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace platform::di {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

struct IFoo {
  virtual ~IFoo() = default;
  virtual int Value() const = 0;
};
// The virtual destructor is the only member, and it makes the type polymorphic, which the tests
// need to dynamic_cast from IBar to Foo.
struct IBar {
  virtual ~IBar() = default;
};
struct IBaz {
  virtual ~IBaz() = default;
};

// The two bases are separate subobjects, so an IFoo pointer and an IBar pointer to one Foo cannot
// be compared directly; tests cast both to Foo* first. Interfaces is what the BindInterfaces calls
// read when no list is given.
struct Foo : IFoo, IBar {
  using Interfaces = std::tuple<IFoo, IBar>;
  int Value() const override { return 1; }
};
struct OtherFoo : IFoo {
  int Value() const override { return 2; }
};

// Built from its dependencies, resolved by the container.
struct Uses : IBaz {
  using Dependencies = Deps<IFoo, IBar>;
  // Parameters must keep the order of Deps, because the resolved pointers are passed by position.
  Uses(std::shared_ptr<IFoo> fooIn, std::shared_ptr<IBar> barIn) : foo(std::move(fooIn)), bar(std::move(barIn)) {}
  std::shared_ptr<IFoo> foo;
  std::shared_ptr<IBar> bar;
};

// Built by its own Create, which can read ids.
struct Named {
  // Dependencies are resolved without an id, so a type that needs the "save" binding has to ask
  // for it here.
  static std::shared_ptr<Named> Create(Container& c) {
    auto named = std::make_shared<Named>();
    named->save = c.ResolveId<IFoo>("save");
    return named;
  }
  std::shared_ptr<IFoo> save;
};

TEST(Container, ScopesDecideHowManyObjects) {
  Container c;
  // No scope is given, so this stays transient and the two resolves below must differ.
  c.Bind<IFoo>().To<Foo>();
  c.Bind<IBar>().To<Foo>().AsSingle();
  c.Bind<IBaz>().To<Uses>().AsCached();
  // A concrete contract needs no To: the Binder's constructor makes a buildable type its own
  // source.
  c.Bind<OtherFoo>().AsSingle();
  c.Bind<Foo>().AsSingle();
  c.Bind<IFoo>().WithId("second").To<Foo>().AsSingle();

  // Both temporaries live until the comparison is over, so the second object cannot reuse the
  // first one's address and pass for it.
  EXPECT_NE(c.Resolve<IFoo>(), c.Resolve<IFoo>());
  EXPECT_EQ(c.Resolve<IBaz>(), c.Resolve<IBaz>());
  EXPECT_EQ(c.Resolve<OtherFoo>(), c.Resolve<OtherFoo>());
  // AsSingle is one object per concrete type and id, whatever statement bound it.
  EXPECT_EQ(c.Resolve<Foo>().get(), dynamic_cast<Foo*>(c.Resolve<IBar>().get()));
  // Singles are keyed by type and id: (Foo, "") serves the IBar and Foo statements, while (Foo,
  // "second") is another object.
  EXPECT_NE(c.Resolve<Foo>().get(), dynamic_cast<Foo*>(c.ResolveId<IFoo>("second").get()));
}

TEST(Container, ASingleIsSharedByEveryInterfaceItIsBoundUnder) {
  struct Case {
    const char* name;
    void (*bind)(Container&);
  };
  const Case cases[] = {
      {"listed", [](Container& c) { c.BindInterfacesTo<Foo, IFoo, IBar>().AsSingle(); }},
      {"declared", [](Container& c) { c.BindInterfacesAndSelfTo<Foo>().AsSingle(); }},
      {"one statement", [](Container& c) { c.Bind<IFoo, IBar>().To<Foo>().AsSingle(); }},
      {"two statements",
       [](Container& c) {
         c.Bind<IFoo>().To<Foo>().AsSingle();
         c.Bind<IBar>().To<Foo>().AsSingle();
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Container c;
    test.bind(c);
    // The raw pointer outlives the temporary shared_ptr only because the container keeps a single;
    // with a transient binding it would dangle.
    auto* foo = dynamic_cast<Foo*>(c.Resolve<IFoo>().get());
    ASSERT_NE(foo, nullptr);
    EXPECT_EQ(foo, dynamic_cast<Foo*>(c.Resolve<IBar>().get()));
  }
  Container c;
  c.BindInterfacesAndSelfTo<Foo>().AsSingle();
  // Foo* converts to IFoo* here, so this comparison needs no cast.
  EXPECT_EQ(c.Resolve<Foo>().get(), c.Resolve<IFoo>().get());
}

TEST(Container, AsCachedIsOneObjectPerStatement) {
  Container c;
  c.Bind<IFoo>().To<Foo>().AsCached();
  c.Bind<IBar>().To<Foo>().AsCached();
  // The same pair of statements with AsSingle shares one Foo, as the "two statements" case above
  // shows.
  EXPECT_NE(dynamic_cast<Foo*>(c.Resolve<IFoo>().get()), dynamic_cast<Foo*>(c.Resolve<IBar>().get()));
}

TEST(Container, BuildsTypesFromTheirDependenciesOrTheirCreate) {
  Container c;
  c.BindInterfacesTo<Foo>().AsSingle();
  c.Bind<IFoo>().WithId("save").To<OtherFoo>().AsSingle();
  c.Bind<IBaz>().To<Uses>();
  c.Bind<Named>();

  auto uses = std::dynamic_pointer_cast<Uses>(c.Resolve<IBaz>());
  ASSERT_NE(uses, nullptr);
  // Equality holds because IFoo is a single; a transient one would be a different object on each
  // resolve.
  EXPECT_EQ(uses->foo, c.Resolve<IFoo>());
  EXPECT_EQ(uses->bar, c.Resolve<IBar>());
  // 2 shows that Create got the "save" binding; the unnamed Foo would give 1.
  EXPECT_EQ(c.Resolve<Named>()->save->Value(), 2);
}

TEST(Container, IdsSeparateBindingsOfOneContract) {
  Container c;
  c.Bind<IFoo>().To<Foo>().AsSingle();
  c.Bind<IFoo>().WithId("other").To<OtherFoo>().AsSingle();
  const std::string id = "other";  // known only at run time
  EXPECT_EQ(c.Resolve<IFoo>()->Value(), 1);
  EXPECT_EQ(c.ResolveId<IFoo>(id)->Value(), 2);
  EXPECT_TRUE(c.HasBinding<IFoo>("other"));
  EXPECT_FALSE(c.HasBinding<IFoo>("missing"));
  // The unnamed IFoo does not stand in for an id that was never bound.
  EXPECT_EQ(c.TryResolveId<IFoo>("missing"), nullptr);
}

TEST(Container, FromInstanceAndFromMethod) {
  // Declared before the container so that it is destroyed after it, since binding a raw pointer
  // takes no ownership.
  Foo owned;
  auto shared = std::make_shared<OtherFoo>();
  Container c;
  c.Bind<Foo>().FromInstance(&owned);
  c.Bind<IFoo>().FromInstance(shared);
  int calls = 0;
  c.Bind<IBaz>().FromMethod([&calls](Container& from) {
    ++calls;
    return std::make_shared<Uses>(from.Resolve<IFoo>(), std::shared_ptr<IBar>());
  });
  c.Bind<IBar>().WithId("made once").FromMethod([](Container&) { return std::make_shared<Foo>(); }).AsSingle();

  EXPECT_EQ(c.Resolve<Foo>().get(), &owned);
  EXPECT_EQ(c.Resolve<IFoo>(), shared);
  c.Resolve<IBaz>();
  c.Resolve<IBaz>();
  // Without a scope the method runs for each resolve, hence 2 calls for 2 resolves.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(c.ResolveId<IBar>("made once"), c.ResolveId<IBar>("made once"));
}

// One object handed over as each of two interfaces in two statements: each contract
// reaches the right part of it, and its hooks still run once.
TEST(Container, OneInstanceGivenAsTwoOfItsTypes) {
  struct Both : IFoo, IBar, IDisposable {
    int Value() const override { return 7; }
    void Dispose() override { ++disposed; }
    int disposed = 0;
  } both;
  {
    Container c;
    // The cast makes the statement see only an IBar*, whose address may differ from that of the
    // whole object. The instance key is the most derived address, so all three statements still
    // yield the same key.
    c.Bind<IBar>().FromInstance(static_cast<IBar*>(&both));
    c.Bind<IFoo>().FromInstance(static_cast<IFoo*>(&both));
    c.Bind<IDisposable>().FromInstance(&both);
    c.Initialize();
    EXPECT_EQ(c.Resolve<IFoo>()->Value(), 7);
    EXPECT_EQ(c.Resolve<IFoo>().get(), static_cast<IFoo*>(&both));
    EXPECT_EQ(c.Resolve<IBar>().get(), static_cast<IBar*>(&both));
  }
  // The container's destructor has disposed by now, and three bindings of one object led to a
  // single Dispose.
  EXPECT_EQ(both.disposed, 1);
}

TEST(Container, ResolveWalksUpToTheParent) {
  Container parent;
  parent.Bind<IFoo>().To<Foo>().AsSingle();
  parent.Bind<IBar>().To<Foo>().AsSingle();
  parent.Bind<IBaz>().To<Uses>().AsSingle();
  // Declared after the parent so that it is destroyed first, as a parent must outlive its
  // children.
  Container child(&parent);
  child.Bind<IFoo>().To<OtherFoo>().AsSingle();

  EXPECT_EQ(child.Resolve<IFoo>()->Value(), 2);
  EXPECT_EQ(child.Resolve<IBar>(), parent.Resolve<IBar>());
  // The parent builds its own bindings from its own bindings, not from the asker's.
  auto uses = std::dynamic_pointer_cast<Uses>(child.Resolve<IBaz>());
  // The child binds IFoo to OtherFoo, so 2 here would mean the asker's bindings had been used.
  EXPECT_EQ(uses->foo->Value(), 1);
  // To<OtherFoo>() binds only the contract IFoo, and a parent does not look in its children.
  EXPECT_EQ(parent.TryResolve<OtherFoo>(), nullptr);
}

TEST(Container, ResolveAllListsThisContainerThenParents) {
  Container parent;
  parent.Bind<IFoo>().To<OtherFoo>().AsSingle();
  Container child(&parent);
  child.Bind<IFoo>().To<Foo>().Multi();
  child.Bind<IFoo>().To<OtherFoo>().Multi();
  // Needs no Multi(), being the only binding with this id.
  child.Bind<IFoo>().WithId("named").To<Foo>();

  std::vector<int> values;
  for (const auto& foo : child.ResolveAll<IFoo>()) values.push_back(foo->Value());
  // In order: the child's Foo (1), OtherFoo (2) and "named" Foo (1), then the parent's OtherFoo
  // (2).
  EXPECT_EQ(values, (std::vector<int>{1, 2, 1, 2}));
  EXPECT_TRUE(Container().ResolveAll<IFoo>().empty());
  // Only the two unnamed bindings count, and the parent's sole IFoo is not used as a way out.
  EXPECT_THAT([&] { child.Resolve<IFoo>(); },
              ThrowsMessage<ResolveError>(AllOf(HasSubstr("IFoo"), HasSubstr("2 bindings"))));
}

TEST(Container, MissingBindingNamesTypeIdAndWhoNeededIt) {
  Container c;
  c.Bind<IBaz>().To<Uses>();
  // Uses resolves IFoo first, so with this bound the failure below comes from IBar, its second
  // dependency.
  c.Bind<IFoo>().To<Foo>();
  EXPECT_THAT([&] { c.ResolveId<IFoo>("save"); },
              ThrowsMessage<ResolveError>(AllOf(HasSubstr("IFoo"), HasSubstr("\"save\""))));
  EXPECT_THAT([&] { c.Resolve<IBar>(); },
              ThrowsMessage<ResolveError>(AllOf(HasSubstr("platform::di::(anonymous namespace)::IBar"),
                                                HasSubstr("no id"))));
  // TryResolve is quiet only about the asked-for binding, not about a broken dependency.
  EXPECT_THAT([&] { c.TryResolve<IBaz>(); },
              ThrowsMessage<ResolveError>(AllOf(HasSubstr("no binding for"), HasSubstr("IBar"),
                                                HasSubstr("needed by"), HasSubstr("Uses"))));
  EXPECT_EQ(c.TryResolve<IBar>(), nullptr);
  // A handler for MisuseError therefore also catches failed resolves.
  static_assert(std::is_base_of_v<MisuseError, ResolveError>);
}

// Declared ahead because CycleA names it; Deps and a shared_ptr parameter accept an incomplete
// type. The loop is A needs B, B needs C, C needs A.
struct CycleB;
struct CycleA {
  using Dependencies = Deps<CycleB>;
  explicit CycleA(std::shared_ptr<CycleB>) {}
};
struct CycleC {
  using Dependencies = Deps<CycleA>;
  explicit CycleC(std::shared_ptr<CycleA>) {}
};
struct CycleB {
  using Dependencies = Deps<CycleC>;
  explicit CycleB(std::shared_ptr<CycleC>) {}
};

TEST(Container, CyclicConstructionThrowsWithTheChain) {
  // Unchecked, either scope would recurse without end, since no constructor can run before its
  // dependency exists.
  for (bool single : {true, false}) {
    SCOPED_TRACE(single ? "single" : "transient");
    Container c;
    if (single) {
      c.Bind<CycleA>().AsSingle();
      c.Bind<CycleB>().AsSingle();
      c.Bind<CycleC>().AsSingle();
    } else {
      c.Bind<CycleA>();
      c.Bind<CycleB>();
      c.Bind<CycleC>();
    }
    // The chain starts at the type asked for and ends where it comes up again: B, C, A, B.
    EXPECT_THAT([&] { c.Resolve<CycleB>(); },
                ThrowsMessage<ResolveError>(HasSubstr("cyclic dependency: platform::di::(anonymous namespace)::CycleB"
                                                      " -> platform::di::(anonymous namespace)::CycleC"
                                                      " -> platform::di::(anonymous namespace)::CycleA"
                                                      " -> platform::di::(anonymous namespace)::CycleB")));
    // Nothing half-built stays behind; the next attempt reports the same.
    EXPECT_THROW(c.Resolve<CycleA>(), ResolveError);
  }
}

struct Target : IInjectable {
  void Inject(Container& c) override {
    foo = c.Resolve<IFoo>();
    ++injections;
  }
  std::shared_ptr<IFoo> foo;
  int injections = 0;
};

// Singles that reach each other through Inject, which runs once both can exist.
struct Left;
// Neither this type nor Left names Dependencies, so each is default-constructed and linked
// afterwards; as constructor dependencies the pair would be a cycle like the one above.
struct Right : IInjectable {
  void Inject(Container& c) override { left = c.Resolve<Left>(); }
  std::shared_ptr<Left> left;
};
struct Left : IInjectable {
  void Inject(Container& c) override { right = c.Resolve<Right>(); }
  std::shared_ptr<Right> right;
};

TEST(Container, InjectsExistingObjectsAndWhatItBuilds) {
  Container c;
  c.Bind<IFoo>().To<Foo>().AsSingle();
  c.Bind<Target>();
  // Both must be singles: transient ones would each make a new partner in Inject, without end.
  c.Bind<Left>().AsSingle();
  c.Bind<Right>().AsSingle();

  Target existing;
  c.Inject(existing);
  EXPECT_EQ(existing.foo, c.Resolve<IFoo>());

  Foo notInjectable;
  // TryInject tests the object's runtime type, so it accepts a reference to an interface unrelated
  // to IInjectable.
  IBar& asBar = notInjectable;
  EXPECT_FALSE(c.TryInject(asBar));
  Target other;
  IInjectable& asInjectable = other;
  EXPECT_TRUE(c.TryInject(asInjectable));

  auto built = c.Resolve<Target>();
  // Exactly 1: building a bound object must not inject it twice.
  EXPECT_EQ(built->injections, 1);
  EXPECT_EQ(built->foo, c.Resolve<IFoo>());

  auto left = c.Resolve<Left>();
  EXPECT_EQ(left->right->left, left);
  left->right->left.reset();  // break the loop for the leak checker
}

TEST(Container, BindingMisuseThrows) {
  Container c;
  c.Bind<IFoo>().To<Foo>();
  c.Bind<IFoo>().WithId("a").To<Foo>().Multi();

  // In the second case the existing binding is Multi() but the new one is not, so it is refused.
  // In the third, IBar is free but IFoo is taken, and the whole statement must fail. When a
  // chained call such as a second To or scope throws, the Binder's destructor sees the extra
  // exception in flight and commits nothing.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"already bound", [&] { c.Bind<IFoo>().To<OtherFoo>(); }},
      {"already bound", [&] { c.Bind<IFoo>().WithId("a").To<OtherFoo>(); }},
      {"already bound", [&] { c.Bind<IBar, IFoo>().To<Foo>(); }},
      {"bound to nothing", [&] { c.Bind<IFoo>().WithId("abstract"); }},
      {"second source", [&] { c.Bind<IBar>().To<Foo>().FromInstance(std::make_shared<Foo>()); }},
      {"second scope", [&] { c.Bind<IBar>().To<Foo>().AsSingle().AsCached(); }},
      {"NonLazy but transient", [&] { c.Bind<IBar>().To<Foo>().NonLazy(); }},
      {"cannot be transient", [&] { c.Bind<IBar>().FromInstance(std::make_shared<Foo>()).AsTransient(); }},
      {"null instance", [&] { c.Bind<IBar>().FromInstance(std::shared_ptr<Foo>()); }},
      {"returned null", [&] {
         // This binding is accepted and fails only when resolved; it uses IBaz so that the IBar
         // check below still holds.
         c.Bind<IBaz>().FromMethod([](Container&) { return std::shared_ptr<Uses>(); });
         c.Resolve<IBaz>();
       }},
  };
  // The cases share one container, so a binding left behind by one could change the error of a
  // later one.
  for (const auto& [message, misuse] : cases) {
    EXPECT_THAT(misuse, ThrowsMessage<MisuseError>(HasSubstr(message)));
  }
  // A refused statement adds nothing.
  EXPECT_FALSE(c.HasBinding<IBar>());
  // Still 1, so the refused OtherFoo did not replace the first binding.
  EXPECT_EQ(c.Resolve<IFoo>()->Value(), 1);
}

}  // namespace
}  // namespace platform::di
