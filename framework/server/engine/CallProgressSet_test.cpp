/*
 * Sends progress entries to the fixture's server and checks what the replies do to the dynamic
 * model, with one bound and without. Each test opens a session first, since the call is
 * session-bound.
 */
#include "framework/server/engine/CallProgressSet.h"

#include <gtest/gtest.h>

#include "framework/kernel/data/GameDynamicModel.h"
#include "framework/server/testing/ServerFixture.h"

namespace framework {
namespace {

class CallProgressSetTest : public testing::ServerFixture {
 protected:
  // Sends "Progress/Set" for the entry and waits for the call to end; answers whether it
  // took the ok path.
  bool Send(const std::string& id, int32_t level) {
    auto call = Create<CallProgressSet>();
    call->chapter(id);
    call->currentLevel(level);
    bool ok = false;
    // No fail callback is given: on failure ok simply stays false.
    call->Call([&](CallBase&) { ok = true; }, nullptr);
    EXPECT_TRUE(StepUntil([&] { return call->HasEnded(); }));
    return ok;
  }
};

TEST_F(CallProgressSetTest, TheReplysEntriesMergeIntoTheDynamicModel) {
  // Binding the model by its interfaces lets the call find it as IGameDynamicModel when injected.
  extraInstallers = [](platform::di::Container& c) { c.BindInterfacesAndSelfTo<GameDynamicModel>().AsSingle(); };
  Build();
  Settings().SetSession(server.OpenSession());
  auto model = Container().Resolve<IGameDynamicModel>();
  // An entry known only to the local model, placed there before any reply arrives.
  auto before = std::make_shared<ProgressDynamicModel>();
  before->id = "quest_A";
  before->currentLevel = 9;
  model->SetProgress("quest_A", before);

  ASSERT_TRUE(Send("tutorial_Camera", 2));
  ASSERT_TRUE(Send("tutorial_track_Camera", 4));
  // A second value for the same entry: the level must go from 2 to 100000 while the other entries
  // keep theirs.
  ASSERT_TRUE(Send("tutorial_Camera", 100000));
  EXPECT_EQ(model->GetProgressLevel("tutorial_Camera"), 100000);
  EXPECT_EQ(model->GetProgressLevel("tutorial_track_Camera"), 4);
  EXPECT_EQ(model->GetProgressLevel("quest_A"), 9);  // an entry the reply does not name stays
  EXPECT_EQ(model->GetProgressByTemplateId("tutorial_Camera")->id, "tutorial_Camera");
}

TEST_F(CallProgressSetTest, WithoutADynamicModelTheReplyStillCounts) {
  Build();
  Settings().SetSession(server.OpenSession());
  EXPECT_TRUE(Send("tutorial_Camera", 3));
  // A missing model is a normal case and must not leave error lines.
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u) << LogText();
}

}  // namespace
}  // namespace framework
