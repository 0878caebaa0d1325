// Signing and enciphering a call (20 parameters, 1 KB of telemetry) against raw OpenSSL
// MD5 and AES-256-CBC of the same bytes; populating a login reply; populating a 1 MB
// game-data bundle against plain parsing of it; calls per second through the engine to
// the loopback reference server.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/server/CallSecuritySigner.h"
#include "framework/server/CoreServerSettings.h"
#include "framework/server/JsonSystem.h"
#include "framework/server/engine/CallEcho.h"
#include "framework/server/testing/ServerFixture.h"
#include "platform/core/Log.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Resources.h"
#include "platform/net/Http.h"
#include "platform/reactive/ReactiveProperty.h"

namespace {

namespace serial = platform::serial;
using serial::Fields;
using serial::Json;

// The count comes to 20: the session, 13 numbered parameters, five fixed ones and the analytics
// events.
Json CallParameters() {
  Json parameters = Json::object();
  serial::AppendMember(parameters, "session", "s12-0f9e8d7c6b5a4938");
  for (int i = 0; i < 13; ++i)
    serial::AppendMember(parameters, "parameter_" + std::to_string(i), "value " + std::to_string(i * 7));
  serial::AppendMember(parameters, "version", serial::Write(0.1f));
  serial::AppendMember(parameters, "protocol_version", 2);
  serial::AppendMember(parameters, "os", "ANDROID");
  serial::AppendMember(parameters, "ts", serial::Write(12.25f));
  serial::AppendMember(parameters, "time_zone_diff", 0);
  std::string events = "[";
  // An event with its trailing comma is 96 characters, so starting from the bracket the text
  // passes 1,000 after 11 events, at 1,057.
  while (events.size() < 1000)
    events += R"({"event_name":"sink","event_time":1700000000,"event_values":[1.0,2.0],"event_params":["coins"]},)";
  // Replaces the comma after the last event, which closes the array. The array goes in as a
  // string, so its quotes are escaped when the call is serialised.
  events.back() = ']';
  serial::AppendMember(parameters, "analytics_events", events);
  return parameters;
}

std::shared_ptr<framework::CoreServerSettings> Settings() {
  // The root has to be set before Load, which looks the asset up by its relative path. The
  // settings returned are a copy of the loaded asset, owned by the caller.
  platform::Resources::SetRoot(SNAKE_BENCH_ASSETS);
  auto settings = std::make_shared<framework::CoreServerSettings>(
      *platform::Resources::Load<framework::CoreServerSettings>("Settings/CoreServerSettings"));
  (void)settings->serverHash();  // deciphered once, as a run does
  return settings;
}

// Each iteration takes the whole path of a call: the parameters become text, the text is signed,
// the same text is enciphered and encoded, and both results go into a form body. Key, IV and
// signer are made once, outside the timing.
void SignAndEncipherACall(benchmark::State& state) {
  const Json parameters = CallParameters();
  auto settings = Settings();
  framework::CallSecuritySigner signer(settings);
  framework::JsonSystem json;
  const std::string key = settings->PayloadKey();
  const std::string iv = settings->PayloadIV();
  for (auto _ : state) {
    const std::string plain = json.SerializeObject(parameters);
    // The signature is taken over the plain text, not over the enciphered data.
    const std::string signature = signer.Sign(plain);
    const std::string data = platform::crypto::Base64Encode(platform::crypto::AesCbcEncrypt(key, iv, plain));
    std::string body = platform::net::EncodeForm({{"data", data}, {"data2", signature}});
    benchmark::DoNotOptimize(body);
  }
  // Counts the bytes of the plain JSON, not of the longer form body, so the rate can be compared
  // with the raw OpenSSL benchmark, which counts the same text.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(parameters.dump().size()));
}
BENCHMARK(SignAndEncipherACall);

// The floor: the digest and the cipher alone, straight through OpenSSL.
void RawMd5AndAes256OfTheSameBytes(benchmark::State& state) {
  const std::string plain = CallParameters().dump();
  auto settings = Settings();
  // The digest runs over the text with the server hash appended, while the cipher below takes the
  // text alone. Joining them here keeps the copy out of the loop.
  const std::string salted = plain + settings->serverHash();
  const std::string key = settings->PayloadKey();
  const std::string iv = settings->PayloadIV();
  // Both contexts are reused by each iteration and freed after the loop, so allocating them is not
  // timed.
  EVP_MD_CTX* md = EVP_MD_CTX_new();
  EVP_CIPHER_CTX* cipher = EVP_CIPHER_CTX_new();
  // CBC padding adds 1 to 16 bytes: 1,000 bytes become 1,008, and 1,008 become 1,024. The extra 32
  // leave room for that.
  std::vector<unsigned char> out(plain.size() + 32);
  for (auto _ : state) {
    unsigned char digest[16];
    unsigned int length = 0;
    EVP_DigestInit_ex(md, EVP_md5(), nullptr);
    EVP_DigestUpdate(md, salted.data(), salted.size());
    EVP_DigestFinal_ex(md, digest, &length);
    int written = 0;
    int last = 0;
    // Started afresh for each message, so the key setup is part of the cost. OpenSSL reads 32
    // bytes of key and 16 of IV from these pointers whatever the strings' lengths, so they must be
    // at least that long.
    EVP_EncryptInit_ex(cipher, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                       reinterpret_cast<const unsigned char*>(iv.data()));
    EVP_EncryptUpdate(cipher, out.data(), &written, reinterpret_cast<const unsigned char*>(plain.data()),
                      static_cast<int>(plain.size()));
    // Writes the padded last block straight after the bytes already written, hence the offset.
    EVP_EncryptFinal_ex(cipher, out.data() + written, &last);
    benchmark::DoNotOptimize(digest);
    benchmark::DoNotOptimize(out.data());
  }
  EVP_CIPHER_CTX_free(cipher);
  EVP_MD_CTX_free(md);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(plain.size()));
}
BENCHMARK(RawMd5AndAes256OfTheSameBytes);

// The shape of a login reply: the session, the clock, the bundle to load, the profile with
// its observable resources and the server variables.
struct Bundle {
  std::string bundleName;
  std::string crc;
  static void Describe(Fields<Bundle>& f) {
    f("bundleName", &Bundle::bundleName);
    f("crc", &Bundle::crc);
  }
};
struct Player {
  std::string id_user;
  bool isfirstSessionOfDay = false;
  int32_t first_session = 0;
  int32_t funnel = -1;
  // The values are observable properties and not plain integers, so populating them goes through
  // ReactiveProperty.
  std::map<std::string, platform::ReactiveProperty<int32_t>> resources;
  static void Describe(Fields<Player>& f) {
    f("id_user", &Player::id_user);
    f("isfirstSessionOfDay", &Player::isfirstSessionOfDay);
    f("first_session", &Player::first_session);
    f("funnel", &Player::funnel);
    f("resources", &Player::resources);
  }
};
struct Variable {
  std::string name;
  std::string type;
  std::string value;
  static void Describe(Fields<Variable>& f) {
    f("name", &Variable::name);
    f("type", &Variable::type);
    f("value", &Variable::value);
  }
};
struct LoginReply {
  int32_t result = 0;
  // The defaults of result and errorCode differ from the 1 and 99 in the text, so a populated
  // reply can be told from an untouched one.
  int32_t errorCode = -1;
  std::string session;
  int64_t time_reference = 0;
  Bundle gameDataBundle;
  Player player;
  std::map<std::string, Variable> gameVariables;
  static void Describe(Fields<LoginReply>& f) {
    f("result", &LoginReply::result);
    f("errorCode", &LoginReply::errorCode);
    f("session", &LoginReply::session);
    f("time_reference", &LoginReply::time_reference);
    f("gameDataBundle", &LoginReply::gameDataBundle);
    f("player", &LoginReply::player);
    f("gameVariables", &LoginReply::gameVariables);
  }
};

// Fills a LoginReply and writes it out, so the text has exactly the keys that Describe reads back:
// 20 resources, holding 0 to 190, and 50 variables.
std::string LoginReplyText() {
  LoginReply reply;
  reply.result = 1;
  reply.errorCode = 99;
  reply.session = "s12-0f9e8d7c6b5a4938";
  reply.time_reference = 1'700'000'000;
  reply.gameDataBundle = {"gamedata_main", std::string(32, 'a')};
  reply.player.id_user = "u-4f2b9a";
  for (int i = 0; i < 20; ++i)
    reply.player.resources.emplace("resource_" + std::to_string(i), platform::ReactiveProperty<int32_t>(i * 10));
  for (int i = 0; i < 50; ++i) {
    const std::string name = "VARIABLE_" + std::to_string(i);
    // The name is both the map key and a field of the entry, and numbers travel as strings: the
    // value of VARIABLE_7 is "7".
    reply.gameVariables[name] = {name, "TYPE_INT", std::to_string(i)};
  }
  return serial::WriteText(reply);
}

void PopulateALoginReply(benchmark::State& state) {
  const std::string text = LoginReplyText();
  framework::JsonSystem json;
  // Kept across iterations, so after the first one the reply is populated over an object that
  // already holds its resources and variables.
  LoginReply target;
  for (auto _ : state) {
    json.PopulateObject(text, target);
    benchmark::DoNotOptimize(target.player.resources.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(PopulateALoginReply);

struct Item {
  std::string id;
  std::string name;
  int32_t price = 0;
  double weight = 0;
  std::vector<std::string> tags;
  static void Describe(Fields<Item>& f) {
    f("id", &Item::id);
    f("name", &Item::name);
    f("price", &Item::price);
    f("weight", &Item::weight);
    f("tags", &Item::tags);
  }
};
struct GameData {
  std::map<std::string, Item> items;
  static void Describe(Fields<GameData>& f) { f("items", &GameData::items); }
};

const std::string& BundleText() {
  static const std::string text = [] {
    GameData data;
    // Each index makes a new id, so the map grows by one per pass and the loop ends with items 0
    // to 8999. Item 5 costs 5 and weighs 1.25.
    for (int i = 0; data.items.size() < 9000; ++i) {
      const std::string id = "item_" + std::to_string(i);
      data.items[id] = {id, "A named item number " + std::to_string(i), i % 500, i * 0.25, {"shop", "daily"}};
    }
    return serial::WriteText(data);
  }();
  return text;
}

void PopulateA1MBBundle(benchmark::State& state) {
  const std::string& text = BundleText();
  framework::JsonSystem json;
  for (auto _ : state) {
    // A new object for each iteration, so creating and destroying the 9,000 items is part of the
    // time, unlike the login reply's reused target.
    GameData data;
    json.PopulateObject(text, data);
    benchmark::DoNotOptimize(data.items.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(PopulateA1MBBundle)->Unit(benchmark::kMillisecond);

void ParseThe1MBBundle(benchmark::State& state) {
  const std::string& text = BundleText();
  for (auto _ : state) {
    // The tree is also new each time and freed inside the loop, which keeps the comparison with
    // PopulateA1MBBundle even.
    Json parsed;
    benchmark::DoNotOptimize(serial::ParseText(text, parsed).ok());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(ParseThe1MBBundle)->Unit(benchmark::kMillisecond);

// Queued calls, one at a time as the engine sends them, to the loopback server; frames of
// 0.1 s so the loop's pace between calls takes two frames.
void CallsThroughTheEngine(benchmark::State& state) {
  // Keeps log output below Error out of the timing. The level is shared by the whole process, so
  // it is set to Info again at the end for the benchmarks that follow.
  platform::Log::SetMinimumLevel(platform::LogLevel::Error);
  platform::Engine engine;
  framework::testing::ServerHarness harness(engine);
  harness.Build();
  for (auto _ : state) {
    auto echo = harness.Calls().Create<framework::CallEcho>();
    echo->voice("bench");
    // No callbacks are passed; the loop below runs frames until the call reports its end, so one
    // call is finished before the next is made.
    echo->Call(nullptr, nullptr);
    while (!echo->HasEnded()) engine.Frame(0.1f);
    if (echo->result != 1) state.SkipWithError("a call failed");
  }
  // kIsRate divides the count by the elapsed time, which gives calls per second.
  state.counters["calls"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  platform::Log::SetMinimumLevel(platform::LogLevel::Info);
}
// Wall time is used because a call spends part of its time waiting for the server, which CPU time
// would leave out.
BENCHMARK(CallsThroughTheEngine)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
