/*
 * Fills a map of clan members from JSON and writes one back, with the container and its installers
 * put together by hand.
 */
#include "framework/meta/clans/ClanMember.h"

#include <gtest/gtest.h>

#include <map>

#include "framework/meta/clans/DiClanSystemInstaller.h"
#include "framework/server/DIJsonInstaller.h"
#include "platform/di/Container.h"
#include "platform/testing/EngineFixture.h"

namespace framework {
namespace {

struct ClanRecord {
  std::map<std::string, std::shared_ptr<IClanMember>> members;
  static void Describe(platform::serial::Fields<ClanRecord>& f) { f("members", &ClanRecord::members); }
};

class ClanMembers : public platform::testing::EngineTest {};

TEST_F(ClanMembers, TheFacadeMakesEachMemberThroughTheFactoryAndFillsItByItsKeys) {
  auto& installer = Make("Clans").AddComponent<DiClanSystemInstaller>();
  DIJsonInstaller json;
  platform::di::Container container;
  // Both installers go in together: one brings the JSON system, the other what it needs to make an
  // IClanMember.
  container.Install({&installer, &json});
  container.Initialize();
  ClanRecord clan;
  container.Resolve<IJsonSystem>()->PopulateObject(
      R"({"members":{"a":{"id":"u1","nick":"Ann","elo":1500,"level":7},"b":{"id":"u2","nick":"Bo","level":2}}})", clan);
  ASSERT_EQ(clan.members.size(), 2u);
  // The map only names the interface, so the cast shows which type was made.
  ASSERT_NE(dynamic_cast<ClanMember*>(clan.members["a"].get()), nullptr);
  EXPECT_NE(clan.members["a"], clan.members["b"]);
  EXPECT_EQ(clan.members["a"]->Id(), "u1");
  EXPECT_EQ(clan.members["a"]->elo(), 1500);
  EXPECT_EQ(clan.members["b"]->nick(), "Bo");
  // Bo's JSON has no elo, so it stays 0, and the exact text below shows that it is still written
  // out.
  EXPECT_EQ(clan.members["b"]->elo(), 0);
  EXPECT_EQ(container.Resolve<IJsonSystem>()->SerializeObject(clan.members["b"]),
            R"({"id":"u2","nick":"Bo","elo":0,"level":2})");
}

}  // namespace
}  // namespace framework
