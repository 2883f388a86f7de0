#include "engine/model/items/folder.h"
#include "engine/runtime/lod/lod_switch.h"
#include "tests/support/running_effect.h"

#include <gtest/gtest.h>

#include <set>

namespace Zuverida {
namespace {

struct DistanceHost : RuntimeHost {
    std::optional<float> GetLodDistance() const override { return distance; }

    float distance = 0;
};

/// A folder with a near emitter, for which a far one stands in from 100 units on, with a fade of 0.4 s.
class Lods : public testing::Test {
protected:
    Lods()
    {
        for (const auto& definition : {near, far}) {
            TypeBuilder(*definition).Size(10);
            folder.InsertChild(definition);
        }
        far->SetId(7);
        variant.useOtherEmitter = true;
        variant.otherEmitter = 7;
        variant.changeTime = 0.4f;
        folder.lods.levels = {{.distance = 100, .variants = {variant}}};
        group.GetEnvironment().host = host;
    }

    void Start(float distance)
    {
        group.LoadFolder(&folder);
        StepAt(distance, 1, 0);
    }

    void StepAt(float distance, int steps = 1, double milliseconds = 100)
    {
        host->distance = distance;
        for (int step = 0; step < steps; ++step)
            group.Update(milliseconds);
    }

    std::vector<PARTICLE_VIEW> Views(int part)
    {
        return CollectViews((*group.GetEmitter(part).GetDimensionSystem())[0]);
    }
    int Alpha(int part) { return Views(part).empty() ? -1 : static_cast<int>(Views(part).front().colour >> 24); }

    const std::shared_ptr<DistanceHost> host = std::make_shared<DistanceHost>();
    const std::shared_ptr<CParticleSystemLib> near = MakeSteadyEmitter(), far = MakeSteadyEmitter();
    CLODVariant variant;
    CFolder folder;
    CDoruvEmitter group;
};

TEST_F(Lods, CrossFadesToAStandInAndBackAndFinishesEachFadeFirst)
{
    Start(99);
    StepAt(99, 5);
    EXPECT_EQ(Alpha(0), 255);
    EXPECT_EQ(Alpha(1), -1);

    StepAt(100, 2);
    EXPECT_NEAR(Alpha(0), 191, 1);
    EXPECT_NEAR(Alpha(1), 63, 1);
    EXPECT_NEAR(group.GetEmitter(1).GetTime(), group.GetTime(), 100);

    StepAt(0, 1, 350);
    EXPECT_EQ(Alpha(0), -1);
    EXPECT_EQ(Alpha(1), 255);

    StepAt(0, 3);
    EXPECT_NEAR(Alpha(0), 127, 1);
    EXPECT_NEAR(Alpha(1), 127, 1);
    StepAt(0, 3);
    EXPECT_EQ(Alpha(0), 255);
    EXPECT_EQ(Alpha(1), -1);
}

TEST_F(Lods, ARunStartsAtItsLevelAndNoFadeMeansAtOnce)
{
    folder.lods.levels[0].variants[0].changeTime = 0;
    Start(500);
    StepAt(500);
    EXPECT_EQ(Alpha(0), -1);
    EXPECT_EQ(Alpha(1), 255);

    StepAt(0);
    EXPECT_EQ(Alpha(0), 255);
    EXPECT_EQ(Alpha(1), -1);

    group.ResetToStart();
    StepAt(500, 2);
    EXPECT_EQ(Alpha(0), -1);
    EXPECT_EQ(Alpha(1), 255);
}

// A restart forgets the level, so the next choice has nothing to fade from, whichever part it brings in.
TEST_F(Lods, TheFirstChoiceAfterARestartBringsInAHiddenPart)
{
    Start(0);
    StepAt(0, 3);
    group.Restart();
    StepAt(500, 3);
    EXPECT_EQ(group.lods->GetCurrentLevel(), 1);
    EXPECT_EQ(Alpha(0), -1);
    EXPECT_EQ(Alpha(1), 255);
}

TEST_F(Lods, ADuplicateSwitchesByItsOwnDistanceFromTheEye)
{
    Start(0);
    CDoruvEmitter copy;
    copy.Duplicate(group);
    SetGlobalView(copy.GetEnvironment().view, {0, 0, -150}, {0, 0, 1}, ViewMode::Free);
    copy.Update(0);
    EXPECT_EQ(copy.lods->GetCurrentLevel(), 1);
    EXPECT_EQ(group.lods->GetCurrentLevel(), 0);
}

TEST_F(Lods, ChangedCurvesBlendInWhileTheParticlesLiveOn)
{
    // The factor applies to the points, which are shares of the curve's output range.
    SetPoints(near->GetParticlesType(0)->Curve(ParticleParam::Size), {{0, 10}, {50, 10}, {60, 0}, {100, 40}});
    variant = {};
    variant.changeTime = 0.4f;
    variant.emitter = std::make_shared<CParticleSystemLib>();
    variant.emitter->CreatePreviewEmitter(*near);
    CParticlesLib& changed = *variant.emitter->GetParticlesType(0);
    changed.Curve(ParticleParam::Size).lodScaled = true;
    changed.Curve(ParticleParam::Size).lodScale = 3;
    SetConstant(changed.Curve(ParticleParam::LifeVisibility), 50);
    SetConstant(changed.Curve(ParticleParam::Velocity), 40);
    changed.Curve(ParticleParam::Velocity).shown = false;
    near->lods.levels = folder.lods.levels = {{.distance = 100, .variants = {variant}}};

    Start(0);
    StepAt(100, 6);
    std::set<int> sizes;
    for (const PARTICLE_VIEW& view : Views(0)) {
        sizes.insert(static_cast<int>(std::lround(view.size)));
        EXPECT_EQ(view.position, VECTOR3{});
    }
    EXPECT_EQ(sizes, (std::set{10, 15, 20, 25, 30}));
    EXPECT_NEAR(Alpha(0), 127, 1);
    EXPECT_EQ(Alpha(1), 255);

    StepAt(0, 20);
    EXPECT_FLOAT_EQ(Views(0).front().size, 10);
    EXPECT_EQ(Alpha(0), 255);

    // The copy that the level runs on is marked with what it took.
    const CParticlesLib& ran = *group.lods->GetTable()->levels[1].variants[0].definitions[0]->GetParticlesType(0);
    const CParamLib& size = ran.Curve(ParticleParam::Size);
    EXPECT_TRUE(size.shown && size.lodScaled);
    EXPECT_EQ(size.lodScale, 3);
    const CParamLib& velocity = ran.Curve(ParticleParam::Velocity);
    EXPECT_FALSE(velocity.shown || velocity.lodScaled);
    EXPECT_EQ(velocity.lodScale, 1);
    EXPECT_TRUE(ran.Curve(ParticleParam::LifeVisibility).shown);
}

TEST_F(Lods, TheTableSkipsUnusableLevelsAndTakesTheFarthestReached)
{
    CLODVariant absent = variant;
    absent.otherEmitter = 99;
    folder.lods.levels = {{.distance = 500, .variants = {variant, absent, variant}},
                          {.distance = 300, .variants = {absent}},
                          {.distance = 100, .variants = {variant}}};
    Start(0);
    const LOD_TABLE& table = *group.lods->GetTable();
    ASSERT_EQ(table.levels.size(), 3u);
    EXPECT_EQ(table.ChooseLevel(400), 2);
    EXPECT_EQ(table.ChooseLevel(600), 1);
    EXPECT_EQ(table.ChooseLevel(NAN), 0);
    EXPECT_EQ(table.ChooseLevel(0, 2), 2);
    EXPECT_EQ(table.ChooseLevel(600, 3), 0);

    std::set<int> drawn;
    for (int draw = 0; draw < 100; ++draw)
        drawn.insert(table.ChooseVariant(1));
    EXPECT_EQ(drawn, (std::set{0, 1}));
}

}  // namespace
}  // namespace Zuverida
