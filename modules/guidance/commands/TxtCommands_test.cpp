#include <gtest/gtest.h>
TEST(TxtCommandsStub, Builds) {}
