#include <gtest/gtest.h>
TEST(DialogStub, Builds) {}
