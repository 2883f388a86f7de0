#include "editor/sceneview/frame_budget.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Zuverida {
namespace {

// The steps of a ratio of 2, each with half the pixels of the one before.
const double kSteps[] = {2, std::sqrt(2.0), 1, std::sqrt(0.5), 0.5, std::sqrt(0.125), 0.25};

TEST(FrameBudget, RendersAsFinelyAsTheLastFrameSaysFitsTheBudget)
{
    // 800 x 600 at a ratio of 2: 1,920,000 real pixels, and each step down halves them.
    const QSize window(800, 600);
    const struct {
        const char* what;
        QSize size;
        double finest;
        double lastRatio;  // 0: no frame yet
        double lastMs;
        double ratio;
        double restMs;
        bool refines;
    } cases[] = {
        {"a first frame has at most 40,000 pixels", window, 2, 0, 0, kSteps[6], 0, false},
        {"which a small window has at full size", {100, 100}, 2, 0, 0, 2, 0, false},
        {"a fast renderer goes to full size at once", window, 2, kSteps[6], 1, 2, 0, true},
        {"a slow one to the coarsest, and rests", window, 2, 2, 6500, FrameBudget::kCoarsest, 6500, false},
        {"a frame over the budget steps down", window, 2, kSteps[1], 110, 1, 110, false},
        {"a step finer must fit with room to spare", window, 2, kSteps[1], 45, kSteps[1], 0, false},
        {"and then it is taken", window, 2, kSteps[1], 35, 2, 0, true},
        {"a frame that fits is not made coarser", window, 2, 1, 90, 1, 0, false},
        {"a preview shown smaller than the coarsest", window, 0.1, 0.1, 500, 0.1, 500, false},
    };
    for (const auto& c : cases) {
        FrameBudget budget;
        budget.ChooseRatio(c.size, c.finest);
        if (c.lastRatio > 0)
            budget.Record(c.size, c.lastRatio, c.lastMs);
        EXPECT_EQ(budget.CanRefine(c.size, c.finest), c.refines) << c.what;
        EXPECT_NEAR(budget.ChooseRatio(c.size, c.finest), c.ratio, 1e-9) << c.what;
        EXPECT_EQ(budget.GetRestMs(), c.restMs) << c.what;
    }
}

TEST(FrameBudget, AStillSceneIsRefinedStepByStepUntilTheBudgetIsSpent)
{
    // A renderer that takes 1 ms for 2,000 pixels: the budget holds 200,000, and 160,000 with room to spare.
    const QSize window(800, 600);
    FrameBudget budget;
    std::vector<double> ratios;
    for (double ratio = budget.ChooseRatio(window, 2);; ratio = budget.ChooseRatio(window, 2)) {
        ratios.push_back(ratio);
        budget.Record(window, ratio, window.width() * ratio * window.height() * ratio / 2000);
        if (!budget.CanRefine(window, 2) || ratios.size() > 10)
            break;
    }
    // 30,000 pixels first, then the step of 120,000; 240,000 would not fit.
    ASSERT_EQ(ratios.size(), 2u);
    EXPECT_NEAR(ratios[0], kSteps[6], 1e-9);
    EXPECT_NEAR(ratios[1], kSteps[4], 1e-9);
}

}  // namespace
}  // namespace Zuverida
