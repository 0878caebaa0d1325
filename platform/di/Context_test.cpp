/*
 * Tests the life of the project context and how scene contexts attach to it. The project context
 * is process-wide state, so the fixture resets it after each test. Locals that a project uses must
 * live until that reset or an explicit one.
 */
#include "platform/di/Context.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace platform::di {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

struct Settings {
  int lives = 3;
};
struct IScore {
  virtual ~IScore() = default;
};
struct Score : IScore {};

class ContextTest : public ::testing::Test {
 protected:
  // Without this, a project left by one test would make the next Create throw.
  ~ContextTest() override { ProjectContext::Reset(); }
};

TEST_F(ContextTest, ProjectContextIsSeenFromInsideItsInstallers) {
  bool existed = false;
  bool installing = false;
  Settings settings;
  MethodInstaller installer([&](Container& c) {
    existed = ProjectContext::Exists();
    installing = ProjectContext::IsInstalling();
    c.Bind<Settings>().FromInstance(&settings);
  });
  EXPECT_FALSE(ProjectContext::Exists());
  EXPECT_FALSE(ProjectContext::IsInstalling());

  Container& project = ProjectContext::Create({&installer});
  EXPECT_TRUE(existed);
  EXPECT_TRUE(installing);
  EXPECT_TRUE(ProjectContext::Exists());
  EXPECT_FALSE(ProjectContext::IsInstalling());
  EXPECT_EQ(&ProjectContext::Instance(), &project);
  // The container hands out the bound object itself, not a copy.
  EXPECT_EQ(project.Resolve<Settings>().get(), &settings);
  EXPECT_THAT([] { ProjectContext::Create(); }, ThrowsMessage<MisuseError>(HasSubstr("already exists")));

  ProjectContext::Reset();
  EXPECT_FALSE(ProjectContext::Exists());
  EXPECT_THROW(ProjectContext::Instance(), MisuseError);
}

TEST_F(ContextTest, AFailingInstallerLeavesNoProjectContext) {
  MethodInstaller failing([](Container&) { throw std::runtime_error("bad settings"); });
  EXPECT_THROW(ProjectContext::Create({&failing}), std::runtime_error);
  EXPECT_FALSE(ProjectContext::Exists());
  // The failed attempt left the slot empty, so a second Create is not refused.
  EXPECT_NO_THROW(ProjectContext::Create());
}

TEST_F(ContextTest, SceneContextHangsFromTheProject) {
  MethodInstaller projectBindings([](Container& c) { c.Bind<Settings>().AsSingle(); });
  Container& project = ProjectContext::Create({&projectBindings});
  {
    MethodInstaller sceneBindings([](Container& c) { c.Bind<IScore>().To<Score>().AsSingle(); });
    SceneContext scene({&sceneBindings});
    EXPECT_EQ(scene.GetContainer().Parent(), &project);
    // The scene has no Settings binding, so the lookup goes on to the parent and returns its
    // single.
    EXPECT_EQ(scene.GetContainer().Resolve<Settings>(), project.Resolve<Settings>());
    EXPECT_NE(scene.GetContainer().Resolve<IScore>(), nullptr);
    // Lookup goes from child to parent only; TryResolve answers null where Resolve would throw.
    EXPECT_EQ(project.TryResolve<IScore>(), nullptr);
    EXPECT_THAT([] { ProjectContext::Reset(); }, ThrowsMessage<MisuseError>(HasSubstr("scene context")));
  }
  // The scene was destroyed at the end of the block, so no child holds the project any more.
  EXPECT_NO_THROW(ProjectContext::Reset());
  SceneContext alone;
  EXPECT_EQ(alone.GetContainer().Parent(), nullptr);
}

}  // namespace
}  // namespace platform::di
