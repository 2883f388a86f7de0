#include "engine/curves/keys/key_array_kinds.h"
#include "engine/model/emitter/layer_pictures.h"
#include "samples/builder/effect_builder.h"
#include "tests/support/records.h"

namespace Zuverida {
namespace {

template <typename Curve>
Curve NewCurve()
{
    Curve curve;
    curve.ResetToDefault();
    return curve;
}

/// The curves of a record up to version 16, each with one point at 100.
Bytes OldCurves(int version)
{
    const Bytes single = MakeBytes(NewCurve<CParam>()), interval = MakeBytes(NewCurve<CParamInterval>());
    const Bytes ranged = MakeBytes(NewCurve<CParamLife>());
    return MakeBytes(single, ranged, ranged, ranged, ranged, ranged, ranged, ranged, interval,
                     version < 2 ? single : interval, single, single, single, single, single, single, single,
                     CEmiterLib(), interval, interval);
}

float FirstValue(const CParticlesLib& type, ParticleParam param, int curve = 0)
{
    return type.Curve(param).GetPoint(curve, 0)->position.y;
}

class ParticleType : public testing::Test {
protected:
    CParticleSystemLib emitter;
    CParticlesLib& read = *emitter.InsertParticlesType();
};

TEST_F(ParticleType, KeepsEverythingThroughItsRecord)
{
    CParticlesLib& type = TypeBuilder(emitter, "Spark").Velocity(5, 9).Additive().Colours({0xFF0000, 0x0000FF});
    type.SetKind(ParticleKind::Trail);
    type.orientation = ParticleOrientation::AroundAxis;
    type.offset = {1, 2, 3};
    type.trailLength.reduceAfter = 4;
    type.events.InsertEntry().inherit[7].on = true;
    type.metaList.AddEntry().name = "heat";
    type.ResetPathKeys();
    type.curveSampleCount = 30000;  // the most that the editor takes

    SaveToBytes(type);  // The first save settles the limits of new curves.
    const Bytes bytes = SaveToBytes(type);
    LoadFromBytes(read, bytes, {.handleScale = emitter.GetTrack(false).handleScale});
    EXPECT_EQ(read.name, "Spark");
    EXPECT_EQ(std::pair(read.maxParticles, read.maxParticlesAlt), std::pair(5, 0));
    EXPECT_EQ(read.orientation, ParticleOrientation::AroundAxis);
    EXPECT_EQ(read.curveSampleCount, type.curveSampleCount);
    EXPECT_EQ(read.offset, type.offset);
    EXPECT_EQ(read.trailLength, type.trailLength);
    EXPECT_EQ(read.events, type.events);
    EXPECT_TRUE(read.pathKeys && read.HasSameParams(type));
    EXPECT_TRUE(read.materialLink.Resolve()->GetLayerPicture(0).GetFiler(0)->HasData());
    EXPECT_EQ(SaveToBytes(read), bytes);
}

TEST_F(ParticleType, ReadsTheFirstVersion)
{
    const Bytes look = MakeBytes(true, 2.0f, false, true, false, false, true, false, 12);
    const Bytes order = MakeBytes(Bytes(5), 0, 0, 0, 3, 4, false, 77, 0, 6);
    read.pivot3d.firstWord = 9;
    LoadFromBytes(read, MakeBytes(0, "Old", look, order, CPictureListLib(), OldCurves(0)));
    EXPECT_EQ(read.pivot3d.firstWord, 9) << "the reset of the pivot leaves its first word";

    EXPECT_EQ(read.key, 77);
    EXPECT_EQ(read.discreteDirections, 6);
    EXPECT_EQ(read.maxParticles, 5000);
    EXPECT_EQ(read.orientation, ParticleOrientation::FacingZ);
    const PICTURE_DATA& layer = read.materialLink.Resolve()->GetLayerPictureData(0);
    EXPECT_TRUE(layer.flipY && !layer.flipX && layer.blending == BlendMode::Add && layer.rateMax == 12);

    EXPECT_EQ(FirstValue(read, ParticleParam::Visibility, 1), 100);
    // A single size curve gives the height the width's proportion, and no depth.
    const CParamLib& sizeOverLife = read.Curve(ParticleParam::LifeSize);
    EXPECT_EQ(sizeOverLife.GetEditableCurves(), 1u);
    EXPECT_EQ(FirstValue(read, ParticleParam::LifeSize, 1), 100);
    EXPECT_EQ(std::tuple(sizeOverLife.GetPointCount(1), sizeOverLife.GetPointCount(2)), std::tuple(1, 0));
    EXPECT_EQ(FirstValue(read, ParticleParam::EmissionDirection, 1), 100 + 720);
    EXPECT_EQ(FirstValue(read, ParticleParam::LifeSpin), 100 + 1600);
    // Curves that an old record resets hold their default point alone.
    for (const ParticleParam reset : {ParticleParam::Alpha, ParticleParam::LifeMotionRand})
        EXPECT_EQ(read.Curve(reset).GetPointCount(0), 1) << static_cast<int>(reset);
    SaveToBytes(read);
    EXPECT_EQ(read.Curve(ParticleParam::LifeSpin).valueLimit, 3200);
}

TEST_F(ParticleType, TheEditorShowsTheSizeOverLifeOfAnOlderRecordAfresh)
{
    CParticlesLib& type = *emitter.InsertParticlesType();
    type.offset = {1.5f, 2.5f, 3.5f};
    type.motionSmoothness = 4.5f;
    type.Curve(ParticleParam::LifeSize).valueZoom = 2;
    type.Curve(ParticleParam::LifeVelocity).valueZoom = 2;
    Bytes bytes = SaveToBytes(type);

    // Version 25 lacks the offset and the motion delays, which come last before the pictures.
    const Bytes newest =
        MakeBytes(type.offset, type.motionSmoothness, static_cast<std::int32_t>(type.motionDelayMode),
                  type.motionDelayTime, type.motionDelayTime2, type.motionDelayDistance, type.motionDelayDistance2);
    const auto found = std::ranges::search(bytes, newest);
    ASSERT_FALSE(found.empty());
    bytes.erase(found.begin(), found.end());
    std::ranges::copy(MakeBytes(25), bytes.begin() + 8);

    for (const bool editor : {true, false}) {
        LoadFromBytes(read, bytes, {.keepEditorData = editor});
        EXPECT_EQ(read.Curve(ParticleParam::LifeSize).valueZoom, editor ? 1 : 2) << editor;
        EXPECT_EQ(read.Curve(ParticleParam::LifeVelocity).valueZoom, 2) << editor;
    }
}

TEST_F(ParticleType, ReadsTheLimitAndFrameNamesOfEarlyVersions)
{
    const Bytes start = MakeBytes(4, "Old", false, 1.0f, Bytes(6), 0, Bytes(5), 0, 0, 0, 0, 0, false, 1, 0, 0);
    const Bytes unmarkedLayer = MakeBytes(false, 1, "dot.png", 0.0f, 0.0f, 0.5f, 1.0f, 64, 32);
    for (const auto& [limit, oneEmission] : {std::pair(MakeBytes(300), false), {MakeBytes(-111, 300, true), true}}) {
        LoadFromBytes(read, MakeBytes(start, limit, true, unmarkedLayer, OldCurves(4)), {.texturesByName = true});
        EXPECT_EQ(read.maxParticles, 300);
        EXPECT_EQ(read.oneEmission, oneEmission);
        EXPECT_EQ(FirstValue(read, ParticleParam::EmissionDirection), 100);
        const CPictureListLib& pictures = read.materialLink.Resolve()->GetLayerPicture(0);
        EXPECT_EQ(pictures.GetFiler(0)->name, "dot.png");
        EXPECT_EQ(pictures.atlasRecords, (std::vector<ATLAS_PLACEMENT>{{0, 0, 0.5f, 1, -1, -1}}));
    }
}

TEST_F(ParticleType, AnExportNamesThePagesOfItsFrames)
{
    CParticlesLib& type = TypeBuilder(emitter);
    type.ResolveMaterial();
    MATERIAL_FRAME& frame = type.materialLink.frameTables.at(0).frames.at(0);
    frame.fileName = "page.png";
    frame.rect = {0.5f, 0, 0.25f, 1};
    frame.pageWidth = 32;

    LoadFromBytes(read, SaveToBytes(type, {.exporting = true, .writePictures = false}), {.texturesByName = true});
    const CPictureListLib& pictures = read.materialLink.Resolve()->GetLayerPicture(0);
    EXPECT_EQ(pictures.GetFiler(0)->name, "page.png");
    EXPECT_EQ(pictures.GetFiler(0)->fullWidth, 8);
    EXPECT_FALSE(pictures.GetFiler(0)->HasData());
    EXPECT_EQ(pictures.atlasRecords.at(0), (ATLAS_PLACEMENT{0.25f, 0, 0.5f, 1, 8, 8}));
    EXPECT_EQ(pictures.atlasWidth, 32);
}

TEST_F(ParticleType, ListsTheChildrenThatAreBornWithIt)
{
    CParticlesLib& parent = TypeBuilder(emitter);
    TypeBuilder(parent, "steady");
    CParticlesLib& burst = TypeBuilder(parent).Set(ParticleParam::Number, 2, 6);
    burst.oneEmission = true;

    parent.BuildChildList();
    ASSERT_EQ(parent.children.size(), 1u);
    EXPECT_EQ(parent.children[0].typeIndex, emitter.IndexOf(burst));
    EXPECT_FLOAT_EQ(parent.children[0].countTo, 6);

    burst.Curve(ParticleParam::Number).SetEditableCurves(1);
    parent.BuildChildList();
    EXPECT_FLOAT_EQ(parent.children[0].countTo, 2);
}

TEST_F(ParticleType, SwitchingAValueOffSwitchesOffItsTable)
{
    SetConstant(read.Curve(ParticleParam::LifeVelocity), 50);
    read.RecompileChangedCurves();
    EXPECT_FLOAT_EQ(read.tables.velocity.constantValue, 0.5f);

    read.Curve(ParticleParam::Velocity).SetEnabled(false);
    read.RecompileChangedCurves();
    EXPECT_FALSE(read.tables.velocity.active);
}

TEST_F(ParticleType, KeepsALimitForTheStripsAndOneForTheRest)
{
    struct Case {
        ParticleKind from, to;
        bool swaps;
    };
    for (const auto [from, to, swaps] :
         {Case{ParticleKind::LegacyBeam, ParticleKind::Plain, true},
          Case{ParticleKind::LegacyBeam, ParticleKind::Path, true},
          Case{ParticleKind::LegacyBeam, ParticleKind::Beam, false},
          Case{ParticleKind::Trail, ParticleKind::LegacyBeam, false},
          Case{ParticleKind::Path, ParticleKind::Trail, true}, Case{ParticleKind::Beam, ParticleKind::Trail, false},
          Case{ParticleKind::Plain, ParticleKind::Path, false}}) {
        read.kind = from;
        read.maxParticles = 7;
        read.maxParticlesAlt = 40;
        read.SetKind(to);
        EXPECT_EQ(read.kind, to);
        EXPECT_EQ(std::pair(read.maxParticles, read.maxParticlesAlt), swaps ? std::pair(40, 7) : std::pair(7, 40))
            << static_cast<int>(from) << " to " << static_cast<int>(to);
    }
}

TEST(TypeSettings, HaveTheirStoredSizesAndOrder)
{
    EXPECT_EQ(MakeBytes(DORUV_TAIL()).size(), 48u);
    EXPECT_EQ(MakeBytes(PIVOT3D()).size(), 24u);
    EXPECT_EQ(MakeBytes(PARTICLE_PHYSIC_SIZE()).size(), 49u);
    EXPECT_EQ(MakeBytes(PATH_BEAM_SETTINGS()).size(), 87u);
    EXPECT_EQ(MakeBytes(BEAM_CONFIG()).size(), 35u);
    EXPECT_EQ(MakeBytes(TRAIL_RENDER()), MakeBytes(0, true, 0, 1.0f, 0, 0.0f, 1));
    EXPECT_EQ(MakeBytes(TRAIL_LENGTH()), MakeBytes(0, 20.0f, 120.0f, 0.0f, 30.0f));
}

TEST(TypeSettings, ThePivotAndThePhysicsSizeKeepTheirFirstWord)
{
    PIVOT3D pivot;
    LoadFromBytes(pivot, MakeBytes(9, 1, 2, 3, 50, 7));
    EXPECT_EQ(MakeBytes(pivot), MakeBytes(9, 1, 2, 3, 50, 7));
    EXPECT_EQ(pivot, (PIVOT3D{.x = 1, .y = 2, .z = 3}));

    PARTICLE_PHYSIC_SIZE size, stored;
    stored.firstWord = 4;
    LoadFromBytes(size, MakeBytes(stored));
    EXPECT_EQ(size.firstWord, 4);
    EXPECT_EQ(size, PARTICLE_PHYSIC_SIZE());
}

TEST(TypeSettings, AnyPhysicsSizeModeButTheFirstTwoIsTheMean)
{
    for (const auto& [code, mode] : {std::pair{-1, PhysicSizeMode::Middle},
                                     {0, PhysicSizeMode::Smallest},
                                     {1, PhysicSizeMode::Largest},
                                     {7, PhysicSizeMode::Middle}}) {
        PARTICLE_PHYSIC_SIZE stored;
        stored.sizeMode = static_cast<PhysicSizeMode>(code);
        PARTICLE_PHYSIC_SIZE read;
        LoadFromBytes(read, SaveToBytes(stored));
        EXPECT_EQ(read.sizeMode, mode) << code;
    }
}

TEST(TypeSettings, AnOldBeamLacksMorphingAndIsClamped)
{
    BEAM_CONFIG beam{.morphing = true};
    LoadFromBytes(beam, MakeBytes(1, 9, false, true, true, 99, true, 2, 4, false, 1, 5.0f, false));
    EXPECT_EQ(beam, (BEAM_CONFIG{9, false, true, true, AxisDirection::MinusZ, true, 2, 4, false,
                                 NoiseDirection::Vertical, 5.0f, false, false}));
}

TEST(Events, KeepTheirActionOnlyWhereItIsAllowed)
{
    const std::pair<EventKind, ActionKind> cases[] = {{EventKind::Magnet, ActionKind::Particle},
                                                      {EventKind::Destruction, ActionKind::Particle},
                                                      {EventKind::Wind, ActionKind::Factor},
                                                      {EventKind::Creation, ActionKind::Event}};
    for (const auto& [kind, action] : cases) {
        ACTION_DATA event{.eventKind = EventKind::Collision, .actionKind = ActionKind::Particle};
        event.SetEventKind(kind);
        EXPECT_EQ(event.actionKind, action);
    }
}

TEST(Events, HandOverOnlyWhatTheirActionUses)
{
    ACTION_DATA event{.eventKind = EventKind::Wind, .actionKind = ActionKind::Factor, .windFactor = 3};
    event.inherit[1] = {true, 0.5f};
    EXPECT_EQ(event.ToActionRecord().factor, 3);
    EXPECT_EQ(event.ToActionRecord().magnet.distance, 0);
    EXPECT_EQ(event.ToActionRecord().inheritedFactors[1], -1);

    event.SetEventKind(EventKind::Magnet);
    EXPECT_EQ(event.ToActionRecord().factor, 0);
    EXPECT_EQ(event.ToActionRecord().magnet.distance, 9999);

    event.actionKind = ActionKind::MagnetParticle;
    EXPECT_EQ(event.ToActionRecord().inheritedFactors, (std::array<float, 8>{-1, 0.5f, -1, -1, -1, -1, -1, -1}));
}

TEST(Events, ReadOldVersionsAndSurplusEntries)
{
    const CTreePath path;
    const Bytes body = MakeBytes(true, 1, path, path, path, 0, 1.0f, 1.0f, MAGNET_PROPERTIES(), path, 0);
    ACTION_DATA event{.restrictCount = false};
    LoadFromBytes(event, MakeBytes(0, body));
    EXPECT_EQ(event, ACTION_DATA());
    EXPECT_EQ(std::pair(event.inherit[0].factor, event.inherit[1].factor), std::pair(0.0f, 1.0f));

    LoadFromBytes(event, MakeBytes(2, body, 9, Bytes(8 * 5), true, 1.0f, false));
    EXPECT_FALSE(event.restrictCount);
}

// An old record names each frame once and has no marker, so its first word is the first layer's frame count.
TEST(ParticleTypeRecord, AnOldLayerBlockIsReadPastWhenTheMaterialIsMissing)
{
    struct Pictures {
        explicit Pictures(int version) : type(*definition.InsertParticlesType()), version(version) {}
        CParticleSystemLib definition;
        CParticlesLib& type;
        int version;
        std::int32_t after = 0;
        void Serialize(Archive& archive)
        {
            SerializeLayerPictures(archive, type, version);
            archive.Transfer(after);
        }
    };
    const Bytes frame = MakeBytes("a.png", 8, 8, 0, 0, 8, 8);
    const Bytes placement = MakeBytes(0.0f, 0.0f, 1.0f, 1.0f, 8, 8);
    const Bytes block = MakeBytes(false, 2, frame, frame, placement, placement, 64, 64, 8.0f, 8.0f, 77);
    for (const bool resolves : {true, false}) {
        Pictures record(20);
        if (!resolves)
            record.type.materialLink.SetTarget(12345);
        ASSERT_EQ(record.type.materialLink.Resolve() != nullptr, resolves);
        LoadFromBytes(record, block);
        EXPECT_EQ(record.after, 77) << (resolves ? "with" : "without") << " a material";
    }
    Pictures oldest(2);
    oldest.type.materialLink.SetTarget(12345);
    LoadFromBytes(oldest, MakeBytes(CPictureListLib(), 77));
    EXPECT_EQ(oldest.after, 77);
}

}  // namespace
}  // namespace Zuverida
