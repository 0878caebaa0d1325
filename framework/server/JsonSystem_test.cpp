/*
 * Exercises the JSON facade through small records declared next to the tests that use them. The
 * tests cover the exact text written, reading into objects that already hold values, the errors
 * raised for bad input, merging of dictionaries, and values declared as an interface. Such a value
 * gets its concrete type either from a creation converter handed to the facade or from a "$type"
 * name in the type registry, which is filled inside the tests.
 */
#include "framework/server/JsonSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/reactive/ReactiveProperty.h"

namespace framework {
namespace {

using platform::serial::Fields;
using platform::serial::Json;

// The list and the map start non-empty so that a test can tell replacing from filling in place.
struct Reply {
  int32_t time = 0;
  float price = 0;
  std::vector<int32_t> counts{1, 2, 3};
  std::map<std::string, int32_t> stock{{"wood", 1}};
  std::chrono::sys_seconds when{};
  static void Describe(Fields<Reply>& f) {
    f("time", &Reply::time);
    f("price", &Reply::price);
    f("counts", &Reply::counts);
    f("stock", &Reply::stock);
    f("when", &Reply::when);
  }
};

TEST(ServerJsonSystem, WritesCompactTextWithFloatsThatKeepAFraction) {
  JsonSystem json;
  Json parameters = Json::object();
  platform::serial::AppendMember(parameters, "text", "a");
  platform::serial::AppendMember(parameters, "int", 3);
  // Goes through the serializer's own Write so that the member is held as the float it is and
  // comes out as 2.0, not 2.
  platform::serial::AppendMember(parameters, "float", platform::serial::Write(2.0f));
  platform::serial::AppendMember(parameters, "bool", true);
  EXPECT_EQ(json.SerializeObject(parameters), R"({"text":"a","int":3,"float":2.0,"bool":true})");
  Reply reply;
  reply.price = 1;
  // Dates travel as whole Unix seconds, so this one is written as the bare number 30.
  reply.when = std::chrono::sys_seconds(std::chrono::seconds(30));
  EXPECT_EQ(json.SerializeObject(reply), R"({"time":0,"price":1.0,"counts":[1,2,3],"stock":{"wood":1},"when":30})");
}

TEST(ServerJsonSystem, ValuesHeldAsAnyValueCarryTheirTypeAndScalarsDoNot) {
  EXPECT_EQ(WriteAnyValue(std::vector<std::string>{"a", "b"}).dump(),
            R"({"$type":"List<String>","$values":["a","b"]})");
  // A map keeps its entries beside the "$type" member, whereas the list above has to move into
  // "$values" because an array has no room for a named member.
  EXPECT_EQ(WriteAnyValue(std::map<std::string, int32_t>{{"x", 1}}).dump(),
            R"({"$type":"Dictionary<String,Int32>","x":1})");
  EXPECT_EQ(WriteAnyValue(std::string("s")).dump(), R"("s")");
  EXPECT_EQ(WriteAnyValue(7).dump(), "7");
}

TEST(ServerJsonSystem, ReadsExactKeysThenIgnoringCaseAndFillsInPlace) {
  JsonSystem json;
  Reply reply;
  // "Time" and "COUNTS" have no exact match and are found by ignoring case; "unknown" is skipped
  // together with everything nested in it.
  json.PopulateObject(R"({"Time":5,"COUNTS":[9],"stock":{"stone":2},"unknown":{"deep":[1]}})", reply);
  EXPECT_EQ(reply.time, 5);
  EXPECT_EQ(reply.counts, std::vector<int32_t>{9});                                     // lists are replaced
  EXPECT_EQ(reply.stock, (std::map<std::string, int32_t>{{"stone", 2}, {"wood", 1}}));  // maps filled in place
  EXPECT_EQ(json.DeserializeObject<Reply>(R"({"when":30})").when.time_since_epoch().count(), 30);
}

TEST(ServerJsonSystem, MalformedTextAndValuesThatDoNotFitRaiseJsonErrorsKeepingWhatWasRead) {
  JsonSystem json;
  Reply reply;
  try {
    // Parsing fails before the record is touched. The facade cuts the quoted input off the
    // parser's message, but the position must survive, which the search for "line" checks.
    json.PopulateObject("{", reply);
    // Without this a call that raises nothing would pass the test, as the checks sit in the catch
    // block.
    FAIL() << "no error";
  } catch (const JsonError& error) {
    EXPECT_NE(std::string(error.what()).find("line"), std::string::npos) << error.what();
  }
  try {
    // Two members do not fit here, so the message is searched for the date error instead of being
    // compared whole.
    json.PopulateObject(R"({"time":7,"when":12.5,"price":"cheap"})", reply);
    FAIL() << "no error";
  } catch (const JsonError& error) {
    EXPECT_NE(std::string(error.what()).find("Unexpected token parsing date. Expected Integer, got Float."),
              std::string::npos)
        << error.what();
  }
  // Reading writes straight into the target and nothing is rolled back, so a caller that catches
  // the error holds a partly updated record.
  EXPECT_EQ(reply.time, 7);
  // One second before the epoch is refused by the date converter, so the error comes from writing,
  // not reading.
  EXPECT_THROW(json.SerializeObject(Reply{.when = std::chrono::sys_seconds(std::chrono::seconds(-1))}), JsonError);
}

struct Profile {
  platform::ReactiveProperty<int32_t> coins{10};
  platform::ReactiveProperty<std::string> nick{"old"};
  static void Describe(Fields<Profile>& f) {
    f("coins", &Profile::coins);
    f("nick", &Profile::nick);
  }
};

TEST(ServerJsonSystem, ObservableValuesAreWrittenPlainAndReadIntoTheSameObservable) {
  JsonSystem json;
  Profile profile;
  std::vector<int32_t> heard;
  // Subscribing delivers the current value at once, which is why 10 is heard before the 25 that
  // reading sets.
  auto subscription = profile.coins.Subscribe([&](const int32_t& v) { heard.push_back(v); });
  const auto* before = &profile.coins;
  json.PopulateObject(R"({"coins":25,"nick":"new"})", profile);
  EXPECT_EQ(&profile.coins, before);
  EXPECT_EQ(heard, (std::vector<int32_t>{10, 25}));
  EXPECT_EQ(json.SerializeObject(profile), R"({"coins":25,"nick":"new"})");
}

// Optional members let null, meaning nothing to say, be told apart from a real zero.
struct Building {
  std::optional<std::string> name;
  std::optional<int32_t> level;
  static void Describe(Fields<Building>& f) {
    f("name", &Building::name);
    f("level", &Building::level);
  }
};

TEST(ServerJsonSystem, MergingDictionariesKeepsEachExistingObjectAndWhatTheNewValueLeavesNull) {
  JsonSystem json;
  std::map<std::string, std::shared_ptr<Building>> data;
  data["a"] = std::make_shared<Building>(Building{"a", 3});
  const Building* kept = data["a"].get();
  std::map<std::string, std::shared_ptr<Building>> incoming;
  // The missing name is left out when the new value is written for the merge, so "a" survives; the
  // level 0 is a value and overwrites 3.
  incoming["a"] = std::make_shared<Building>(Building{std::nullopt, 0});
  incoming["b"] = std::make_shared<Building>(Building{"b", 1});
  json.PopulateDictionary(data, incoming);
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(data["a"].get(), kept);
  EXPECT_EQ(data["a"]->name, "a");
  EXPECT_EQ(data["a"]->level, 0);
  // A new key copies the shared pointer, so both maps now own the same object and a later change
  // through one shows in the other.
  EXPECT_EQ(data["b"], incoming["b"]);

  // Values held directly, not through a pointer, take the other branch of the merge but must keep
  // the same rule for nulls.
  std::map<std::string, Building> values{{"x", Building{"x", 2}}};
  json.PopulateDictionary(values, std::map<std::string, Building>{{"x", Building{std::nullopt, 5}}});
  EXPECT_EQ(values["x"].name, "x");
  EXPECT_EQ(values["x"].level, 5);
}

// A value declared as an interface, made by a creation converter.
struct IMember {
  virtual ~IMember() = default;
};

}  // namespace
}  // namespace framework

// A specialisation has to stand in a namespace enclosing platform::serial and come before its
// first use, so the unnamed namespace is closed here and reopened before Team needs it.
template <>
struct platform::serial::Converter<std::shared_ptr<framework::IMember>>
    : framework::CreationConvertedPointer<framework::IMember> {};

namespace framework {
namespace {

struct Member : IMember {
  std::string id;
  int32_t elo = 0;
  static void Describe(Fields<Member>& f) {
    f("id", &Member::id);
    f("elo", &Member::elo);
  }
};
// Ignores the JSON it is given and returns an empty Member; the facade fills in the keys
// afterwards. The counter shows how often it was asked.
struct MemberCreator : JsonCreationConverter<IMember> {
  int created = 0;
  std::shared_ptr<IMember> Create(std::type_index, const Json&) override {
    ++created;
    return std::make_shared<Member>();
  }
};
struct Team {
  std::map<std::string, std::shared_ptr<IMember>> members;
  static void Describe(Fields<Team>& f) { f("members", &Team::members); }
};

TEST(ServerJsonSystem, ACreationConverterMakesEachObjectDeclaredAsItsInterface) {
  // The static makes the registration run once per process, even when the test is repeated.
  static const bool registered = [] {
    platform::serial::RegisterType<IMember, Member>("Member");
    return true;
  }();
  (void)registered;
  auto creator = std::make_shared<MemberCreator>();
  JsonSystem json({creator});
  Team team;
  json.PopulateObject(R"({"members":{"1":{"id":"u1","elo":1200},"2":{"id":"u2"}}})", team);
  EXPECT_EQ(creator->created, 2);
  ASSERT_EQ(team.members.size(), 2u);
  EXPECT_NE(team.members["1"], team.members["2"]);
  // The static_cast holds because the only creator given to this facade makes Member objects.
  EXPECT_EQ(static_cast<Member&>(*team.members["1"]).elo, 1200);
  EXPECT_EQ(static_cast<Member&>(*team.members["2"]).id, "u2");
  EXPECT_EQ(static_cast<Member&>(*team.members["2"]).elo, 0);
  // No "$type" appears, since a pointer read through a creation converter is written in its plain
  // form.
  EXPECT_EQ(json.SerializeObject(team), R"({"members":{"1":{"id":"u1","elo":1200},"2":{"id":"u2","elo":0}}})");
  // Without the converter the facade cannot make such a value.
  EXPECT_THROW(JsonSystem().PopulateObject(R"({"members":{"3":{"id":"u3"}}})", team), JsonError);
}

struct Shape {
  virtual ~Shape() = default;
  virtual float Size() const = 0;
};
struct Circle : Shape {
  float r = 0;
  float Size() const override { return r; }
  static void Describe(Fields<Circle>& f) { f("r", &Circle::r); }
};
// The pointer type has no converter specialisation of its own here, so the concrete class is
// chosen by "$type".
struct Drawing {
  std::shared_ptr<Shape> shape;
  static void Describe(Fields<Drawing>& f) { f("shape", &Drawing::shape); }
};

TEST(ServerJsonSystem, TypeNamesAreTakenOnlyFromTheRegisteredTypes) {
  static const bool registered = [] {
    platform::serial::RegisterType<Shape, Circle>("Circle");
    return true;
  }();
  (void)registered;
  JsonSystem json;
  Drawing drawing;
  json.PopulateObject(R"({"shape":{"$type":"Circle","r":2.5}})", drawing);
  ASSERT_NE(dynamic_cast<Circle*>(drawing.shape.get()), nullptr);
  EXPECT_EQ(json.SerializeObject(drawing), R"({"shape":{"$type":"Circle","r":2.5}})");
  // A name that was not registered raises an error instead of being looked up anywhere else.
  EXPECT_THROW(json.PopulateObject(R"({"shape":{"$type":"System.Diagnostics.Process"}})", drawing), JsonError);
}

}  // namespace
}  // namespace framework
