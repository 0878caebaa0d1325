// One description per record: order, options, bases, and the description itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/serial/Serial.h"

namespace platform::serial {
namespace {

struct Base {
  int Id = 1;
  std::string Name = "base";
  static void Describe(Fields<Base>& f) {
    f("id", &Base::Id);
    f("name", &Base::Name);
  }
};

struct Derived : Base {
  int X = 2;
  int Cache = 9;
  static void Describe(Fields<Derived>& f) {
    // Wraps the fields of Base at this point, which builds the description of Base first if it
    // does not exist yet. The full order here is id, name, x, cache.
    f.Base<Base>();
    f("x", &Derived::X);
    // NotSaved keeps the field in All() but makes WriteRecord and ReadRecord pass over it, so
    // Cache stays 9 whatever the text says.
    f("cache", &Derived::Cache, NotSaved);
  }
};

struct MoreDerived : Derived {
  double Y = 0.5;
  static void Describe(Fields<MoreDerived>& f) {
    f("y", &MoreDerived::Y);
    // The description of Derived already contains the two fields of Base, so they must not be
    // included again here: the exact index would refuse "id" as described twice.
    f.Base<Derived>();  // bases may come at any place
  }
};

// A derived record that names a member of its base directly.
struct Renamed : Base {
  // &Renamed::Id has the type int Base::*, and the builder converts it to a member pointer of
  // Renamed. Base<Base>() is not called, so Name is neither written nor read. Both aliases are
  // distinct exact keys, but they share the lowered form "id", which is indexed once.
  static void Describe(Fields<Renamed>& f) { f("identifier", &Renamed::Id, Alias("id"), Alias("ID")); }
};

TEST(Fields, KeysAreWrittenInDeclarationOrderWithBasesWhereTheyAreNamed) {
  Derived d;
  EXPECT_EQ(WriteText(d), R"({"id":1,"name":"base","x":2})");
  MoreDerived m;
  EXPECT_EQ(WriteText(m), R"({"y":0.5,"id":1,"name":"base","x":2})");
}

TEST(Fields, BaseFieldsArePopulatedThroughTheDerivedRecord) {
  MoreDerived m;
  // Members are found by key, so their order in the text is free. "name" is absent and keeps its
  // value; "cache" is found but skipped without an error.
  ASSERT_TRUE(PopulateText(m, R"({"id":5,"x":6,"y":1.25,"cache":100})").ok());
  EXPECT_EQ(m.Id, 5);
  EXPECT_EQ(m.X, 6);
  EXPECT_DOUBLE_EQ(m.Y, 1.25);
  EXPECT_EQ(m.Cache, 9);  // not saved: not populated
}

TEST(Fields, MembersOfABaseCanBeDescribedUnderNewKeysWithAliases) {
  Renamed r;
  ASSERT_TRUE(PopulateText(r, R"({"ID":3})").ok());
  EXPECT_EQ(r.Id, 3);
  ASSERT_TRUE(PopulateText(r, R"({"id":4})").ok());
  EXPECT_EQ(r.Id, 4);
  EXPECT_EQ(WriteText(r), R"({"identifier":4})");
}

// Two keys that differ only by case.
struct Cased {
  int time = 0;
  int Time = 0;
  int Other = 0;
  // "time" and "Time" are separate entries in the exact index. Both lower to "time", and the
  // lowered index keeps the field described first, so swapping these lines would change which
  // member "TIME" reaches.
  static void Describe(Fields<Cased>& f) {
    f("time", &Cased::time);
    f("Time", &Cased::Time);
    f("other", &Cased::Other);
  }
};

TEST(Fields, KeysMatchExactlyFirstThenIgnoringCaseWhenTheContextAsks) {
  Cased c;
  // Keys without a match are ignored rather than reported, so the result is ok although nothing
  // was populated.
  ASSERT_TRUE(PopulateText(c, R"({"OTHER":1,"TIME":2})").ok());
  EXPECT_EQ(c.Other, 0);  // exact keys only by default
  ReadContext lenient;
  lenient.SetCaseInsensitiveKeys(true);
  // Members apply in text order: "Time" sets Time to 2, "time" sets time to 3, then "TIME" has no
  // exact match, lowers to "time" and overwrites the 3 with 4.
  ASSERT_TRUE(PopulateText(c, R"({"OTHER":1,"Time":2,"time":3,"TIME":4})", lenient).ok());
  EXPECT_EQ(c.Other, 1);
  EXPECT_EQ(c.Time, 2);  // exact match
  EXPECT_EQ(c.time, 4);  // "TIME" falls back to the first field described under that key
}

TEST(Fields, TheDescriptionListsEveryFieldWithItsOptionsForTools) {
  const auto& fields = Description<Derived>::Get().All();
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[0]->Key(), "id");
  EXPECT_EQ(fields[3]->Key(), "cache");
  EXPECT_FALSE(fields[3]->IsSaved());
  EXPECT_TRUE(fields[2]->IsSaved());
  EXPECT_EQ(fields[2]->MemberType(), typeid(int));
  EXPECT_EQ(fields[1]->MemberType(), typeid(std::string));

  // A tool can show any field's value, saved or not, and set it.
  Derived d;
  WriteContext wc;
  Json shown;
  // The saved flag is checked by WriteRecord and ReadRecord, not by the field itself, so calling
  // Write and Read on the field reaches Cache.
  fields[3]->Write(d, shown, wc);
  EXPECT_EQ(shown, 9);
  ReadContext rc;
  fields[3]->Read(Json(12), d, rc);
  EXPECT_EQ(d.Cache, 12);

  // Find returns the very object that All() owns, so comparing pointers is enough.
  EXPECT_EQ(Description<Derived>::Get().Find("x"), fields[2].get());
  EXPECT_EQ(Description<Derived>::Get().Find("nope"), nullptr);
  EXPECT_EQ(&Description<Derived>::Get(), &Description<Derived>::Get());  // built once
  EXPECT_EQ(Description<Renamed>::Get().Find("ID"), Description<Renamed>::Get().Find("identifier"));
}

struct Twice {
  int A = 0;
  int B = 0;
  static void Describe(Fields<Twice>& f) {
    f("a", &Twice::A);
    // Aliases and keys share one index, so an alias equal to the key of another field is refused
    // just like a repeated key.
    f("b", &Twice::B, Alias("a"));
  }
};

struct Bounded {
  int Count = 3;
  float Seconds = 60;
  glm::vec2 Size{10, 10};
  static void Describe(Fields<Bounded>& f) {
    f("count", &Bounded::Count, Range(0, 100));
    // 0.5 is not whole and is printed by std::to_string as 0.500000, while 3600 is whole and
    // printed without decimals; the expected messages depend on this.
    f("seconds", &Bounded::Seconds, Range(0.5, 3600));
    f("size", &Bounded::Size, Range(0.01, 1000));
  }
};

TEST(Fields, ValuesOutsideTheirRangeAreErrorsNamingTheMemberAndKeepTheValue) {
  // Each text breaks one limit. In the size case the first part, 0, is below 0.01, and that
  // rejects the whole vector although 10 is in range.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"count": -1})", "count: must be from 0 to 100"},
      {R"({"count": 1000000000})", "count: must be from 0 to 100"},
      {R"({"seconds": 0})", "seconds: must be from 0.500000 to 3600"},
      {R"({"seconds": -5.5})", "seconds: must be from"},
      {R"({"size": [0, 10]})", "size: must be from"},
  };
  for (auto& [text, expected] : cases) {
    // A fresh record per case, so a value that slipped through cannot affect the next one.
    Bounded b;
    Result r = PopulateText(b, text);
    EXPECT_FALSE(r.ok()) << text;
    EXPECT_NE(r.error().find(expected), std::string::npos) << text << ": " << r.error();
    EXPECT_EQ(b.Count, 3);
    EXPECT_EQ(b.Seconds, 60);
    EXPECT_EQ(b.Size, glm::vec2(10, 10));
  }
  Bounded b;
  // Limits are inclusive: 100 is the upper one of count and 0.5 the lower one of seconds.
  ASSERT_TRUE(PopulateText(b, R"({"count": 100, "seconds": 0.5, "size": [1, 2]})").ok());
  EXPECT_EQ(b.Count, 100);
  EXPECT_EQ(b.Size, glm::vec2(1, 2));
}

TEST(Fields, AKeyDescribedTwiceIsMisuse) {
  Twice t;
  // The description is built on first use, so the exception comes out of Write and not at program
  // start. A static whose constructor throws stays unbuilt, so another use would try again.
  EXPECT_THROW((void)Write(t), MisuseError);
}

// A type with its own converter functions instead of a description.
struct Version {
  int Major = 0;
  int Minor = 0;
  // Replaces the whole output with one string, so {1, 2} is written as "1.2" and not as an object
  // with two members.
  static void WriteJson(const Version& v, Json& out, WriteContext&) {
    out = std::to_string(v.Major) + "." + std::to_string(v.Minor);
  }
  static void ReadJson(const Json& in, Version& v, ReadContext& context) {
    // The type must be checked first, because get_ref throws when the value is not a string.
    if (!in.is_string()) {
      context.Error("expected string");
      return;
    }
    const std::string& s = in.get_ref<const std::string&>();
    // Splits at the first dot: "1.2" gives "1" and "2". In "12" there is no dot, so an error is
    // reported and v keeps its old value.
    auto dot = s.find('.');
    if (dot == std::string::npos) {
      context.Error("expected \"major.minor\"");
      return;
    }
    v.Major = std::stoi(s.substr(0, dot));
    v.Minor = std::stoi(s.substr(dot + 1));
  }
};

struct Package {
  std::string Id;
  Version Ver;
  std::vector<Version> History;
  static void Describe(Fields<Package>& f) {
    f("id", &Package::Id);
    f("version", &Package::Ver);
    f("history", &Package::History);
  }
};

TEST(Fields, TypesWithTheirOwnReadJsonAndWriteJson) {
  Package p{"pkg", {1, 2}, {{0, 9}, {1, 0}}};
  const std::string text = WriteText(p);
  EXPECT_EQ(text, R"({"id":"pkg","version":"1.2","history":["0.9","1.0"]})");
  Package back;
  ASSERT_TRUE(PopulateText(back, text).ok());
  EXPECT_EQ(back.Ver.Minor, 2);
  ASSERT_EQ(back.History.size(), 2u);
  EXPECT_EQ(back.History[1].Major, 1);
  EXPECT_EQ(PopulateText(back, R"({"version":"12"})").error(), "version: expected \"major.minor\"");
}

// A record that cannot be assigned (as a component cannot) is reset field by field on a
// null, to the values of a default-constructed one.
struct Component {
  // Must be declared, since the deleted copy constructor suppresses the implicit one, and
  // ResetRecord needs a default record to take its values from.
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  int Health = 10;
  std::string Label = "l";
  static void Describe(Fields<Component>& f) {
    f("health", &Component::Health);
    f("label", &Component::Label);
  }
};

struct Holder {
  Component Inner;
  static void Describe(Fields<Holder>& f) { f("inner", &Holder::Inner); }
};

TEST(Fields, NonAssignableRecordsAreResetFieldByField) {
  Holder h;
  h.Inner.Health = 3;
  h.Inner.Label = "x";
  // With assignment deleted, the reset runs in two steps: Health goes from 3 to 0, the default of
  // an int, then to 10 when the written form of a new Component is read back.
  ASSERT_TRUE(PopulateText(h, R"({"inner":null})").ok());
  EXPECT_EQ(h.Inner.Health, 10);
  EXPECT_EQ(h.Inner.Label, "l");
  ASSERT_TRUE(PopulateText(h, R"({"inner":{"health":4}})").ok());
  EXPECT_EQ(h.Inner.Health, 4);
}

// A record whose header sees only serial/Fwd.h declares Describe and defines it beside
// an include of Serial.h.
struct Declared {
  int A = 1;
  // std::vector<bool> hands out proxies instead of bool references, so its elements cannot be read
  // through a plain bool&.
  std::vector<bool> Flags{true, false};
  static void Describe(Fields<Declared>& f);
};

void Declared::Describe(Fields<Declared>& f) {
  f("a", &Declared::A);
  f("flags", &Declared::Flags);
}

TEST(Fields, DescribeMayBeDefinedOutOfLine) {
  Declared d;
  EXPECT_EQ(WriteText(d), R"({"a":1,"flags":[true,false]})");
  // The three flags replace the two defaults instead of being added after them.
  ASSERT_TRUE(PopulateText(d, R"({"flags":[false,false,true]})").ok());
  EXPECT_EQ(d.Flags, (std::vector<bool>{false, false, true}));
}

}  // namespace
}  // namespace platform::serial
