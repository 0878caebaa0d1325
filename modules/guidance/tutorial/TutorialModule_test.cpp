#include <gtest/gtest.h>
TEST(TutorialModuleStub, Builds) {}
