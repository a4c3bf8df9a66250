// Test entry point: quiet logging unless asked for, so failures stand out.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/base/Log.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("PW_TEST_LOG")) pw::setLogLevel(pw::LogLevel::Silent);
    return RUN_ALL_TESTS();
}
