#include "engine/base/axes.h"
#include "engine/base/random.h"

#include <gtest/gtest.h>

namespace {

/// Starts every test from the same process-wide state, so that it passes or fails alike alone and among others.
class FreshEngineState : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        Zuverida::FixSeedSource(0);
        Zuverida::SetRandomSeed(0);
        Zuverida::SetAxisConvention(0);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshEngineState);
    return RUN_ALL_TESTS();
}
