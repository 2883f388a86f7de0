#include "engine/base/archive.h"
#include "engine/model/items/folder.h"
#include "engine/runtime/lod/lod_switch.h"
#include "engine/runtime/render/strip_quads.h"
#include "engine/runtime/simulation/each_type.h"
#include "engine/runtime/snapshots/snapshot.h"
#include "engine/runtime/state/emitter_timing.h"
#include "engine/runtime/tails/tail_move.h"
#include "tests/support/keys.h"
#include "tests/support/running_effect.h"

#include <algorithm>
#include <cstring>

namespace Zuverida {
namespace {

constexpr std::uint32_t kIdentity = 0xC0FFEE;

/// Every number that decides what the effect looks like now.
std::vector<float> Look(CDoruvEmitter& emitter)
{
    std::vector<float> look;
    ForEachType(emitter, [&look](CDimension& dimension) {
        for (const PARTICLE_VIEW& view : CollectViews(dimension))
            look.insert(look.end(), {view.position.x, view.position.y, view.size, view.angle,
                                     static_cast<float>(view.colour >> 24)});
        for (const PARTICLE_PATH& trail : dimension.pool.paths.Values())
            look.push_back(trail.length);
    });
    return look;
}

std::vector<std::vector<float>> Play(CDoruvEmitter& emitter, int frames, double milliseconds)
{
    std::vector<std::vector<float>> looks{Look(emitter)};
    for (int frame = 0; frame < frames; ++frame) {
        emitter.Update(milliseconds);
        looks.push_back(Look(emitter));
    }
    return looks;
}

Bytes Save(CDoruvEmitter& emitter)
{
    CDoruvStreamMemory stream;
    EXPECT_TRUE(SaveParticleArray(emitter, stream, kIdentity));
    return stream.TakeBytes();
}

bool Load(CDoruvEmitter& emitter, ByteView bytes, std::uint32_t identity = kIdentity)
{
    CDoruvStreamMemory stream(bytes);
    return LoadParticleArray(emitter, stream, identity);
}

/// A group on a track that leads to the right. Its sparks have trails and carry embers; from 1000 units away a
/// plain emitter stands in.
class Snapshots : public testing::Test {
protected:
    Snapshots()
    {
        SetRange(sparks->emissionRange, 0, 360);
        CParticlesLib& spark = TypeBuilder(*sparks).Velocity(20, 80).Set(ParticleParam::Life, 0.3f, 0.7f).Number(1.5f);
        spark.kind = ParticleKind::Trail;
        spark.tail = {.existing_particles = ExistingParticles::NoMove, .count = 3, .distance = 0};
        TypeBuilder(spark).Life(0.25f).Velocity(5, 30).Number(0.4f).Get().attachedToEmitter = true;
        TypeBuilder(*standIn).Velocity(1, 50);
        standIn->SetId(7);
        folder.InsertChild(sparks);
        folder.InsertChild(standIn);

        CLODVariant variant;
        variant.useOtherEmitter = true;
        variant.otherEmitter = 7;
        folder.lods.levels = {{.distance = 1000, .variants = {variant}}};
        CKeyArrayPosition& keys = folder.GetTrack(false).GetTransform().position;
        PutKey(keys, 0, {0, 0, 0});
        PutKey(keys, 300, {1000, 0, 0});
        ViewFrom(100);
    }

    void ViewFrom(float distance) { SetGlobalView(environment->view, {0, 0, -distance}, {0, 0, 1}, ViewMode::Free); }

    void Start(bool compact, bool interpolated)
    {
        environment->revision.compactState = compact;
        sparks->interpolation = standIn->interpolation = interpolated;
        group.LoadFolder(&folder);
        Play(group, 12, 70);
    }

    const std::shared_ptr<CParticleSystemLib> sparks = MakeSteadyEmitter(), standIn = MakeSteadyEmitter();
    const std::shared_ptr<RuntimeEnvironment> environment = std::make_shared<RuntimeEnvironment>();
    CFolder folder;
    CDoruvEmitter group{environment};
};

TEST_F(Snapshots, AGroupWithTrailsFollowsItsTrackJumpsFadesAndReplaysFromThere)
{
    Start(false, true);
    CDimension& trails = (*group.GetDimensionSystem())[0];
    EXPECT_GT(group.placement.position.x, 50);

    const int before = trails.livingCount;
    SetPositionWithTail(group, {300, 200, 0});
    EXPECT_EQ(trails.livingCount, before + 3);
    ViewFrom(2000);
    Play(group, 3, 70);
    EXPECT_GT(group.placement.position.x, 310);
    EXPECT_NEAR(group.placement.position.y, 200, 2);
    EXPECT_NEAR(group.GetEmitter(0).lodFade, 0.72, 0.01);
    EXPECT_NEAR(group.GetEmitter(1).lodFade, 0.28, 0.01);
    std::vector<StripQuad> quads;
    EXPECT_GT(AppendStripQuads(trails, quads), 0);

    const Bytes saved = Save(group);
    CDoruvEmitter copy(environment);
    copy.Duplicate(group);
    const auto expected = Play(group, 12, 70);
    EXPECT_FALSE(group.GetEmitter(0).active);
    for (CDoruvEmitter* emitter : {&group, &copy}) {
        ASSERT_TRUE(Load(*emitter, saved));
        EXPECT_EQ(Play(*emitter, 12, 70), expected);
    }
}

TEST_F(Snapshots, TheSharedLibrarysArrayReplaysToo)
{
    Start(true, false);
    const Bytes saved = Save(group);
    CDoruvEmitter copy(environment);
    copy.Duplicate(group);
    ASSERT_TRUE(Load(copy, saved));
    EXPECT_EQ(Play(copy, 12, 70), Play(group, 12, 70));
}

// A state holds every slot of the capacity, and those that the pools do not store are saved as the new slots that
// they are; a loaded state saves as it was.
TEST_F(Snapshots, SlotsWithoutStorageAreSavedAsNewOnes)
{
    for (const bool compact : {false, true}) {
        Start(compact, true);
        int unstored = 0;
        ForEachType(group, [&unstored](CDimension& dimension) {
            const ParticlePool& pool = dimension.pool;
            unstored += pool.GetCapacity() - std::min(pool.GetStoredSlots(), pool.GetCapacity());
        });
        ASSERT_GT(unstored, 0);
        const Bytes saved = Save(group);

        // Only a full state is compared after loading: a compact one does not come back byte for byte.
        if (!compact) {
            CDoruvEmitter copy(environment);
            copy.Duplicate(group);
            ASSERT_TRUE(Load(copy, saved));
            EXPECT_EQ(Save(copy), saved);
        }

        ForEachType(group, [](CDimension& dimension) { dimension.pool.StoreSlots(dimension.pool.GetCapacity()); });
        EXPECT_EQ(Save(group), saved) << compact;
    }
}

/// A type's numbers, slot by slot over its capacity, as a record holds them: a slot that the pool does not store has a
/// new one's.
std::vector<ParticleIdentity> IdentitiesOf(const CDimension& dimension)
{
    std::vector<ParticleIdentity> identities = dimension.pool.identities;
    identities.resize(dimension.pool.GetCapacity());
    return identities;
}

/// The bytes that a type's numbers take in a full record.
Bytes IdentityBytes(const CDimension& dimension)
{
    Bytes bytes{1};
    const auto append = [&bytes](const auto value) {
        const auto* first = reinterpret_cast<const std::uint8_t*>(&value);
        bytes.insert(bytes.end(), first, first + sizeof value);
    };
    for (const ParticleIdentity& identity : IdentitiesOf(dimension)) {
        append(identity.serial);
        append(identity.source);
        append(identity.tie);
    }
    return bytes;
}

TEST_F(Snapshots, ParticlesKeepTheirNumbersAndARecordFromBeforeThemStillLoads)
{
    Start(false, true);
    const Bytes saved = Save(group);
    const auto numbers = [](const CDoruvEmitter& emitter) {
        std::vector<std::vector<std::int32_t>> numbers;
        for (const CDoruvEmitter* part : emitter.Parts())
            numbers.push_back({part->GetDimensionSystem()->particleCounter});
        ForEachType(emitter, [&numbers](CDimension& dimension) {
            for (const ParticleIdentity& identity : IdentitiesOf(dimension))
                numbers.push_back({identity.serial, identity.source, static_cast<std::int32_t>(identity.tie)});
        });
        return numbers;
    };
    ASSERT_GT((*group.GetDimensionSystem())[1].livingCount, 0);

    // The numbering goes on where it was.
    CDoruvEmitter copy(environment);
    copy.Duplicate(group);
    ASSERT_TRUE(Load(copy, saved));
    EXPECT_EQ(numbers(copy), numbers(group));
    Play(copy, 3, 70);
    Play(group, 3, 70);
    EXPECT_EQ(numbers(copy), numbers(group));
    ASSERT_TRUE(Load(group, saved));

    // Before particles were numbered, a record held an empty place for them.
    Bytes older = saved;
    auto from = older.begin();
    ForEachType(group, [&](CDimension& dimension) {
        const Bytes identities = IdentityBytes(dimension);
        from = std::search(from, older.end(), identities.begin(), identities.end());
        ASSERT_NE(from, older.end());
        *from = 0;
        from = older.erase(from + 1, from + static_cast<std::ptrdiff_t>(identities.size()));
    });
    CDoruvEmitter old(environment);
    old.Duplicate(group);
    ASSERT_TRUE(Load(old, older));
    ForEachType(old, [](CDimension& dimension) {
        for (const ParticleIdentity& identity : IdentitiesOf(dimension))
            EXPECT_EQ(identity.source, -1);
    });
    EXPECT_EQ(Play(old, 6, 70), Play(group, 6, 70));
}

TEST_F(Snapshots, TheSharedLibrarysArrayHasItsLayout)
{
    environment->revision.compactState = true;
    CDoruvEmitter single(environment);
    single.LoadDefinition(standIn);
    const Bytes saved = Save(single);

    constexpr std::size_t kTimes = 28, kCounters = 34, kCapacity = 8, kPresenceBytes = 25, kLists = 3 * 9;
    constexpr std::size_t kSlot = 72 + 16 + 8 + 6 * 4 + 12 + 4;
    EXPECT_EQ(saved.size(), 4 + kTimes + kCounters + kCapacity + 10 * kSlot + kPresenceBytes + kLists + 8);
    CDoruvStreamMemory stream(saved);
    Archive archive(stream);
    EXPECT_EQ(archive.Read<std::uint32_t>(), kIdentity);
    archive.Skip(kTimes + kCounters);
    EXPECT_EQ(archive.Read<int>(), ParticlePool::kInitialCapacity);
}

TEST_F(Snapshots, TheEmitterRecordRestoresARunInRandomMode)
{
    sparks->randomness = sparks->interpolation = true;
    RunningEffect source(sparks), target(sparks);
    source.tint = {.mode = ColourMode::Tint, .tint = 0x123456};
    source.origin.filePath = "//Fire/Sparks";
    source.Step(9, 70);

    CDoruvStreamMemory stream;
    Archive writer(stream);
    SaveState(source, writer);
    SaveParticleState(source, writer, true);
    stream.SetMode(StreamMode::Read);
    Archive reader(stream);
    LoadState(target, reader);
    LoadParticleState(target, reader, true);

    EXPECT_EQ(reader.GetBytesLeft(), 0u);
    EXPECT_EQ(target.origin.filePath, "//Fire/Sparks");
    EXPECT_EQ(target.tint.tint, 0x123456u);
    EXPECT_EQ(Play(target, 12, 70), Play(source, 12, 70));
}

TEST_F(Snapshots, TheEmitterRecordCarriesTheEndTimeAfterTheClock)
{
    RunningEffect source(sparks), target(sparks);
    source.Step(3, 70);
    const auto save = [](CDoruvEmitter& emitter) {
        CDoruvStreamMemory stream;
        Archive writer(stream);
        SaveState(emitter, writer);
        return stream.TakeBytes();
    };
    // Two flag bytes, the life percent and the time come first.
    constexpr std::size_t kEndTimeAt = 1 + 1 + 4 + 8;
    const auto endTimeIn = [](const Bytes& bytes) {
        double value;
        std::memcpy(&value, bytes.data() + kEndTimeAt, sizeof value);
        return value;
    };
    EXPECT_EQ(endTimeIn(save(source)), -1.0);

    source.clock.endTime = 2500;
    const Bytes saved = save(source);
    EXPECT_EQ(endTimeIn(saved), 2500.0);
    CDoruvStreamMemory stream(saved);
    Archive reader(stream);
    LoadState(target, reader);
    EXPECT_EQ(target.clock.endTime, 2500.0);
    EXPECT_EQ(target.clock.time, source.clock.time);

    // Setting the time past the duration opens the end again, as does a restart.
    target.SetTimeAndPosition(GetDuration(target) + 1);
    EXPECT_EQ(target.clock.endTime, -1.0);
    source.ResetState();
    EXPECT_EQ(source.clock.endTime, -1.0);
}

TEST_F(Snapshots, AnotherIdentityChangesNothingAndACutArrayStopsTheEmitter)
{
    Start(false, true);
    const Bytes saved = Save(group);
    const std::vector<float> look = Look(group);
    EXPECT_FALSE(Load(group, saved, kIdentity + 1));
    EXPECT_EQ(Look(group), look);

    for (std::size_t size = 4; size < saved.size(); size += 37) {
        ASSERT_FALSE(Load(group, ByteView(saved).first(size))) << size;
        EXPECT_TRUE(group.IsRestartPending());
    }
    EXPECT_EQ(Play(group, 12, 70).back().size(), look.size());
}

TEST_F(Snapshots, ADamagedArrayIsRefusedOrPlays)
{
    for (const bool compact : {false, true}) {
        Start(compact, true);
        const Bytes saved = Save(group);
        int refused = 0;
        for (std::size_t place = 4; place < saved.size(); place += 7) {
            Bytes damaged = saved;
            damaged[place] ^= place % 2 ? 0x7F : 0x01;
            refused += !Load(group, damaged);
            Play(group, 2, 150);
            ForEachType(group, [place](CDimension& type) {
                const ParticlePool& pool = type.pool;
                ASSERT_EQ(std::ssize(pool.living) + std::ssize(pool.freeSlots), pool.highWater) << place;
            });
        }
        EXPECT_GT(refused, 0);
    }
}

}  // namespace
}  // namespace Zuverida
