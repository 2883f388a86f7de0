#include "engine/model/items/folder.h"
#include "samples/builder/effect_builder.h"
#include "tests/support/records.h"

namespace Zuverida {
namespace {

/// "Aa" is a type named and keyed A whose parent is a; "A-" has none.
std::shared_ptr<CParticleSystemLib> Family(std::initializer_list<std::string> members)
{
    auto emitter = MakeEmitter();
    for (const std::string& member : members) {
        CParticlesLib& type = *emitter->InsertParticlesType();
        type.name = member.substr(0, 1);
        type.key = member[0];
        type.parentKey = member[1] == '-' ? 0 : std::toupper(member[1]);
    }
    return emitter;
}

std::string Names(const CParticleSystemLib& emitter)
{
    std::string names;
    for (const auto& type : emitter.GetParticlesTypes())
        names += type->name;
    return names;
}

/// A record of version 0, with `loop` in the place of the discrete directions.
Bytes FirstVersion(const Bytes& loop, int typeCount = 0)
{
    CParticleSystemLib fresh;
    Bytes curves;
    for (int i = 0; i < 11; ++i)
        curves = MakeBytes(curves, fresh.Curve(EmitterParam::Zoom));
    const Bytes timing = MakeBytes(2000, 30, 0.0f, 100.0f, 1.0f, false, 30, false);
    const Bytes placement = MakeBytes(10, -3, ItemRectangle(), false, 99, true, 1.0f, 1.0f, 14, 5, 2.5f, 1.0f);
    return MakeBytes(0, "Old", false, "Old", 0, timing, 0, CPictureListLib(), BackgroundRect(), loop, placement,
                     typeCount, curves, fresh.emissionRange, fresh.turningAngle, fresh.shapes, CAVILib());
}

TEST(EmitterDefinition, KeepsEverythingThroughItsRecord)
{
    const auto emitter = MakeEmitter("Fire");
    emitter->loopMode = LoopMode::HoldAtInterval2;
    emitter->particleSubSteps = 3;
    emitter->discreteHeights = 4;
    SetPoints(emitter->Curve(EmitterParam::Zoom), {{0, 50}, {100, 200}});
    SetShape(*emitter, ShapeKind::Circle, 5, 9, true);
    TypeBuilder(TypeBuilder(*emitter, "A").Get(), "B");

    CParticleSystemLib copy;
    copy.CopyFrom(*emitter);
    EXPECT_EQ(copy.name, "Fire");
    EXPECT_EQ(copy.loopMode, LoopMode::HoldAtInterval2);
    EXPECT_EQ(std::pair(copy.particleSubSteps, copy.backgroundScale), std::pair(3.0f, 1.0f));
    EXPECT_EQ(copy.Curve(EmitterParam::Zoom), emitter->Curve(EmitterParam::Zoom));
    EXPECT_TRUE(copy.Is3d(false));
    EXPECT_EQ(copy.GetParticlesType(1)->GetParentParticles(), copy.GetParticlesType(0));
    EXPECT_EQ(SaveToBytes(copy), SaveToBytes(*emitter));
}

TEST(EmitterDefinition, ReadsTheFirstVersion)
{
    const struct {
        Bytes loop;
        LoopMode mode;
        bool randomness;
    } cases[] = {{MakeBytes(6), LoopMode::None, false},
                 {MakeBytes(0xFFFFFF, 1, 6), LoopMode::BackToInterval1, false},
                 {MakeBytes(0xFFFFFE, 2, true, 6), LoopMode::HoldAtInterval2, true}};
    for (const auto& c : cases) {
        CParticleSystemLib emitter;
        LoadFromBytes(emitter, FirstVersion(c.loop));
        EXPECT_EQ(std::tuple(emitter.loopMode, emitter.randomness, emitter.discreteDirections),
                  std::tuple(c.mode, c.randomness, 6));
        EXPECT_EQ(emitter.position2d, (ItemPoint{25, -7}));
        EXPECT_EQ(emitter.iconIndex, 14 + 5 + 2 + 7);
        EXPECT_EQ(emitter.sortingMode, SortingMode::CameraNear);
        EXPECT_EQ(emitter.heightFactorTo, 0);
        EXPECT_FALSE(emitter.holdPortion || emitter.interpolation);
        EXPECT_EQ(emitter.emissionRange.GetPoint(1, 0)->position.y, 1440 + 720);
    }
}

TEST(EmitterDefinition, HoldsAHundredTypesAtMost)
{
    CParticleSystemLib emitter;
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(emitter.InsertParticlesType(0));
    EXPECT_FALSE(emitter.InsertParticlesType());
    EXPECT_THROW(LoadFromBytes(emitter, FirstVersion(MakeBytes(0), 101)), ArchiveError);
}

TEST(EmitterDefinition, ALightRecordKeepsTheTypes)
{
    const auto emitter = Family({"A-", "B-"});
    emitter->GetParticlesType(1)->enabled = false;
    const Bytes before = SaveToBytes(*emitter, {.light = true});
    CParticlesLib& second = *emitter->GetParticlesType(1);
    second.enabled = true;
    emitter->speed = 2;

    LoadFromBytes(*emitter, before, {.light = true});
    EXPECT_EQ(emitter->speed, 1);
    EXPECT_FALSE(second.enabled);
}

TEST(EmitterDefinition, ReadingKeepsTheOrderAndBreaksCircles)
{
    CParticleSystemLib read;
    read.CopyFrom(*Family({"Cb", "Ba", "Oz", "A-", "Xy", "Yx", "Ss", "Tx"}));
    EXPECT_EQ(Names(read), "CBOAXYST");
    for (const char root : {'O', 'X', 'Y', 'S'})
        EXPECT_EQ(read.FindParticlesTypeByKeyPtr(root)->GetStartMode(), StartMode::WithEmitter) << root;
}

TEST(EmitterDefinition, MovesAndDeletesTypesWithTheirDescendants)
{
    const auto emitter = Family({"A-", "B-", "Ca", "Dc", "E-"});
    EXPECT_EQ(emitter->CountTypeBlock(0), 3);
    EXPECT_TRUE(emitter->SwapTypeBlocks(0));
    EXPECT_EQ(Names(*emitter), "BACDE");
    EXPECT_FALSE(emitter->SwapTypeBlocks(2));

    // Children that were added later lie behind other types, which keep their places.
    const auto scattered = Family({"A-", "B-", "Ca", "Z-", "Dc"});
    EXPECT_TRUE(scattered->SwapTypeBlocks(0));
    EXPECT_EQ(Names(*scattered), "BACZD");

    emitter->RemoveParticlesTypeAt(4);
    emitter->DeleteParticlesTypeAt(7);
    emitter->DeleteParticlesTypeAt(1);
    EXPECT_EQ(Names(*emitter), "B");
}

TEST(EmitterDefinition, IsPlayableWhenItIs3dAndStandsAlone)
{
    const auto emitter = Family({"A-", "Ba"});
    emitter->GetParticlesType(1)->shapes.point.Set3d(true);
    EXPECT_FALSE(emitter->IsPlayableUnit()) << "nothing is born from that shape";
    emitter->GetParticlesType(0)->shapes.point.Set3d(true);
    EXPECT_TRUE(emitter->IsPlayableUnit());

    CFolder group;
    group.animated = true;
    group.InsertChild(emitter);
    EXPECT_FALSE(emitter->IsPlayableUnit());
}

TEST(EmitterDefinition, KeepsFlatParticlesInTheirPlaneWhenForcedInto3d)
{
    const auto emitter = Family({"A-", "Ba", "Cb"});
    CParticlesLib& root = *emitter->GetParticlesType(0);
    CParticlesLib& trail = *emitter->GetParticlesType(2);
    root.alignToMotion = root.keepAlignedToMotion = true;
    root.orientation = ParticleOrientation::FacingZ;
    emitter->GetParticlesType(1)->attachedToEmitter = trail.attachedToEmitter = true;
    trail.SetKind(ParticleKind::Trail);
    const PARTICLES_RUN_STATE& state = root.runState;

    emitter->UpdateRunFlags(RunningPlacement{.is3d = true});
    EXPECT_TRUE(emitter->forcedOnly3d && state.flatInForced3d && state.keepAligned2d && state.noTextureSize);
    EXPECT_FALSE(state.works3d);
    EXPECT_TRUE(trail.runState.works3d);
    EXPECT_EQ(state.attachedTrailChildren, std::vector{1});

    // The plane is placed as a whole only while the emitter runs no more than one particle system.
    emitter->UpdateRunFlags(RunningPlacement{.is3d = true, .systemCount = 3});
    EXPECT_FALSE(state.noTextureSize);
    emitter->UpdateRunFlags(RunningPlacement{.is3d = true, .systemCount = 1});
    EXPECT_TRUE(state.noTextureSize);

    emitter->shapes.point.Set3d(true);
    emitter->UpdateRunFlags();
    EXPECT_TRUE(state.works3d && state.flatIn3d && state.keepAligned3d);
    EXPECT_FALSE(emitter->forcedOnly3d || state.alignAtBirth);
}

TEST(EmitterDefinition, APreviewStartsWithTheCurvesOfItsSource)
{
    const auto source = MakeEmitter();
    CParticlesLib& type = TypeBuilder(*source).Velocity(3, 8);
    CParticleSystemLib preview;
    preview.CreatePreviewEmitter(*source);
    EXPECT_EQ(preview.GetParticlesType(0)->key, type.key);
    EXPECT_FALSE(preview.Curve(EmitterParam::Zoom).IsEnabled());
    EXPECT_TRUE(preview.HasSameParams(*source));

    SetConstant(type.Curve(ParticleParam::Size), 99);
    EXPECT_FALSE(preview.HasSameParams(*source));
}

}  // namespace
}  // namespace Zuverida
