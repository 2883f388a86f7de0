#include "tests/library/contexts/playing_fixture.h"

#include "engine/base/file_io.h"
#include "tests/library/contexts/c_host.h"
#include "tests/support/test_files.h"

#include <cstdlib>

namespace Zuverida {
namespace {

using Playback = PlayingTest;

TEST_F(Playback, AHostInCUsesTwoContexts)
{
    auto& show = AddItem<CFolder>(effect.Root(), "Show");
    for (const std::uint32_t colour : {0xFFFF0000, 0xFF00FF00}) {
        CParticleSystemLib& member = Add(colour == 0xFFFF0000 ? "Red" : "Green", true, &show);
        member.DeleteParticlesTypeAt(0);
        TypeBuilder(member).Number(20).Velocity(20, 80).Picture(MakeSolidImage(4, 4, colour));
    }
    const TemporaryFolder folder;
    const Bytes image = effect.SaveToMemory();
    ASSERT_FALSE(WriteFileSafely(folder.Path("show.ptc"), image));
    EXPECT_STREQ(RunHostInC(folder.Path("show.ptc").c_str(), reinterpret_cast<const char*>(image.data()), image.size()),
                 nullptr);
}

TEST_F(Playback, AnInterruptedEmitterEndsWithItsParticlesUnlessItIsRestarted)
{
    Add("Spray");
    const int emitter = Load("Spray");
    Play(emitter, 500);
    Doruv_SetInterrupt(emitter, true);
    EXPECT_TRUE(Doruv_IsInterrupt(emitter));
    Doruv_Restart(emitter);
    EXPECT_FALSE(Doruv_IsInterrupt(emitter));
    EXPECT_EQ(Doruv_GetPosition(emitter), 0);
    EXPECT_TRUE(ParticlesOf(emitter).empty());

    Play(emitter, 500);
    Doruv_SetInterrupt(emitter, true);
    int played = 0;
    while (played < 20000 && Doruv_Update(emitter, 100))
        played += 100;
    EXPECT_NEAR(played, 5000, 300);
}

TEST_F(Playback, RandomModeTakesItsSeedsFromTheCRunTimeGenerator)
{
    CParticleSystemLib& spray = Add("Spray");
    spray.DeleteParticlesTypeAt(0);
    TypeBuilder(spray).Number(20).Velocity(20, 80).Picture(MakeSolidImage(4, 4, 0xFFFF0000));
    const int emitter = Load("Spray");
    const auto run = [&](unsigned start) {
        std::srand(start);
        EXPECT_EQ(Doruv_SetRandomMode(emitter, true), DORUV_SUCCESS);
        Doruv_Restart(emitter);
        Play(emitter, 500);
        std::vector<float> places;
        for (const DORUV_PARTICLE& particle : ParticlesOf(emitter))
            places.insert(places.end(), {particle.position.x, particle.position.y});
        return places;
    };
    const std::vector<float> first = run(5);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(run(5), first) << "a host that seeds the generator again sees the same runs";
    EXPECT_NE(run(6), first);
}

TEST_F(Playback, ATimeThatIsSetBeforeTheFirstUpdateHolds)
{
    Add("Spray", false, &AddItem<CFolder>(effect.Root(), "Group"));
    for (const int emitter : {Load("Group/Spray"), Load("Group")}) {
        EXPECT_EQ(Doruv_SetPosition(emitter, kNaN), DORUV_ERROR);
        EXPECT_EQ(Doruv_SetPosition(emitter, 4000), DORUV_SUCCESS);
        Doruv_Update(emitter, 100);
        EXPECT_NEAR(Doruv_GetPosition(emitter), 4100, 101);
    }
}

TEST_F(Playback, AnIntervalChangesInAllMembersOrInNone)
{
    auto& folder = AddItem<CFolder>(effect.Root(), "Group");
    Add("Long", false, &folder);
    Add("Short", false, &folder).duration = 2000;
    const int group = Load("Group");
    for (const double refused : {-1.0, 2500.0, double{kNaN}}) {
        EXPECT_EQ(Doruv_SetInterval1(group, refused), DORUV_ERROR);
        EXPECT_EQ(Doruv_SetInterval2(group, refused), DORUV_ERROR);
    }
    EXPECT_EQ(Doruv_GetInterval2(group), 10000);
    EXPECT_FALSE(Doruv_IsInterval1(group));

    EXPECT_EQ(Doruv_SetInterval1(group, 500), DORUV_SUCCESS);
    EXPECT_EQ(Doruv_SetInterval2(group, 400), DORUV_ERROR);
    EXPECT_EQ(Doruv_GetInterval1(Doruv_GetEmitter(group, 1)), 500);
    EXPECT_TRUE(Doruv_IsInterval1(group));
    EXPECT_FALSE(Doruv_InInterval(group));
}

TEST_F(Playback, AGroupRunsToItsFirstInterval1OrToAll)
{
    for (const bool together : {false, true}) {
        auto& folder = AddItem<CFolder>(effect.Root(), together ? "Together" : "Apart");
        folder.simultaneous = together;
        Add("Early", false, &folder).interval1 = 10;
        Add("Late", false, &folder).interval1 = 30;
    }
    for (const auto& [name, late] : {std::pair{"Apart", 1000}, {"Together", 3000}}) {
        const int group = Load(name);
        for (const float speed : {kNaN, 0.5f, 3.0f}) {
            EXPECT_EQ(Doruv_EmitterToInterval1(group, speed, nullptr), DORUV_SUCCESS);
            EXPECT_NEAR(Doruv_GetPosition(group), 1000, 1) << name << speed;
            EXPECT_NEAR(Doruv_GetPosition(Doruv_GetEmitter(group, 1)), late, speed > 1 ? 400 : 70) << name << speed;
            EXPECT_TRUE(Doruv_InInterval(group));
            EXPECT_FALSE(ParticlesOf(Doruv_GetEmitter(group, 1)).empty());
            EXPECT_EQ(Doruv_GetUpdateSpeed(group), 1);
        }
    }
}

// The members of a group that starts apart run until the first is at its interval 1, so the other goes on to the end
// of the step in which that happened: its length shows the factor that was used.
TEST_F(Playback, TheSpeedFactorOfTheRunToInterval1HasNoUpperLimit)
{
    auto& folder = AddItem<CFolder>(effect.Root(), "Apart");
    CParticleSystemLib& early = Add("Early", false, &folder);
    early.duration = 100'000'000;
    early.interval1 = 50;
    CParticleSystemLib& late = Add("Late", false, &folder);
    late.duration = 2'000'000'000;
    late.interval1 = 90;
    // Only the clocks matter, and particles born over such long steps take their time.
    early.DeleteParticlesTypeAt(0);
    late.DeleteParticlesTypeAt(0);
    const int group = Load("Apart");
    const double updateTime = 1000.0 / early.updateRate;
    for (const float factor : {1e3f, 2e3f, 3e3f}) {
        ASSERT_EQ(Doruv_EmitterToInterval1(group, factor, nullptr), DORUV_SUCCESS) << factor;
        EXPECT_NEAR(Doruv_GetPosition(Doruv_GetEmitter(group, 0)), 5e7, 1) << factor;
        // The steps are longer by the factor, and each runs at a speed raised by it; the run starts with a step of the
        // factor's speed.
        const double step = updateTime * factor * factor;
        EXPECT_NEAR(Doruv_GetPosition(Doruv_GetEmitter(group, 1)), std::ceil(5e7 / step) * step + updateTime * factor,
                    1)
            << factor;
    }

    // A factor that takes the speed out of the float range still gets there.
    const int plain = Load("Apart/Late");
    for (const float factor : {1e30f, std::numeric_limits<float>::infinity()}) {
        ASSERT_EQ(Doruv_EmitterToInterval1(plain, factor, nullptr), DORUV_SUCCESS) << factor;
        EXPECT_NEAR(Doruv_GetPosition(plain), 1.8e9, 1e3) << factor;
        EXPECT_TRUE(Doruv_InInterval(plain)) << factor;
        EXPECT_EQ(Doruv_GetUpdateSpeed(plain), 1) << factor;
    }
}

TEST_F(Playback, TheWayToInterval1IsSimulatedOnceAndThenTakenFromTheCache)
{
    Add("Spray").interval1 = 20;
    const TemporaryFolder folder;
    const std::string path = folder.Path("cache");
    const int stream = Doruv_StreamOpenMemory(nullptr, 0, DORUV_STREAM_WRITE);
    const int emitter = Load("Spray");
    ASSERT_EQ(Doruv_EmitterToInterval1(emitter, 1, path.c_str()), DORUV_SUCCESS);
    ASSERT_EQ(Doruv_EmitterToInterval1_Stream(emitter, 1, stream), DORUV_SUCCESS);
    const std::size_t count = ParticlesOf(emitter).size();
    EXPECT_GT(count, 10u);

    // A simulation would now give birth to nothing.
    Doruv_SetDiagramFactor(emitter, 0, DORUV_DIAGRAM_NUMBER, 0);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Doruv_EmitterToInterval1(emitter, 1, path.c_str()), DORUV_SUCCESS);
        EXPECT_EQ(ParticlesOf(emitter).size(), count);
        EXPECT_EQ(Doruv_EmitterToInterval1_Stream(emitter, 1, stream), DORUV_SUCCESS);
        EXPECT_EQ(ParticlesOf(emitter).size(), count);
        EXPECT_NEAR(Doruv_GetPosition(emitter), 2000, 1);

        // The state is read from where the stream stands: once read, it is the host's to rewind.
        EXPECT_EQ(Doruv_EmitterToInterval1_Stream(emitter, 1, stream), DORUV_ERROR);
        EXPECT_EQ(Doruv_GetPosition(emitter), 0);
        ASSERT_EQ(Doruv_StreamSetPosition(stream, 0), DORUV_SUCCESS);
    }
    EXPECT_EQ(Doruv_SaveArrayToFile(emitter, folder.Path("none/state").c_str()), DORUV_ERROR);
}

// A cache answers for itself: one that does not fit is refused as loading it would be, and kept as it is.
TEST_F(Playback, ACacheThatDoesNotFitIsRefusedAndKept)
{
    Add("Spray").interval1 = 20;
    Add("Other").interval1 = 20;
    const int emitter = Load("Spray");

    const TemporaryFolder folder;
    const std::string path = folder.Path("cache");
    ASSERT_EQ(Doruv_EmitterToInterval1(Load("Other"), 1, path.c_str()), DORUV_SUCCESS);
    const Bytes foreign = ReadFile(path).value();
    const struct {
        const char* what;
        Bytes cache;
    } cases[] = {
        {"another emitter's", foreign},
        {"cut short", Bytes(foreign.begin(), foreign.begin() + foreign.size() / 2)},
        {"no state at all", Bytes(16, 'x')},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(WriteFileSafely(path, c.cache));
        EXPECT_EQ(Doruv_EmitterToInterval1(emitter, 1, path.c_str()), DORUV_ERROR) << c.what;
        EXPECT_EQ(Doruv_LoadArrayFromFile(emitter, path.c_str()), DORUV_ERROR) << c.what << ": the same answer";
        EXPECT_EQ(ReadFile(path).value(), c.cache) << c.what << ": the file is the host's";

        const int stream =
            Doruv_StreamOpenMemory(reinterpret_cast<const char*>(c.cache.data()), c.cache.size(), DORUV_STREAM_READ);
        EXPECT_EQ(Doruv_EmitterToInterval1_Stream(emitter, 1, stream), DORUV_ERROR) << c.what;
        EXPECT_EQ(Doruv_StreamGetLength(stream), c.cache.size()) << c.what << ": the stream is the host's";
        Doruv_StreamClose(stream);

        // Nothing was simulated in its place, and the emitter plays on from its start.
        EXPECT_TRUE(ParticlesOf(emitter).empty()) << c.what;
        Play(emitter, 200);
        EXPECT_FALSE(ParticlesOf(emitter).empty()) << c.what;
    }
}

// The host hears of every particle that the way to interval 1 made, with the first update's events.
TEST_F(Playback, TheEventsOfTheWayToInterval1ReachTheHost)
{
    Add("Spray").interval1 = 20;
    const int emitter = Load("Spray");
    Doruv_LockParticlesType(emitter, 0);
    ::DORUV_ACTION birth;
    DORUV_ACTION_Identity(&birth);
    birth.type = DORUV_EVENT_CREATION;
    birth.kind = DORUV_ACTION_EVENT;
    ASSERT_EQ(Doruv_CreateAction(&birth), DORUV_SUCCESS);
    Doruv_UnlockParticlesType();

    ASSERT_EQ(Doruv_EmitterToInterval1(emitter, 1, nullptr), DORUV_SUCCESS);
    const std::size_t living = ParticlesOf(emitter).size();
    std::size_t births = 0;
    for (DORUV_EVENT event; Doruv_GetNextEvent(emitter, &event) == DORUV_SUCCESS;)
        births += event.kind == DORUV_EVENT_CREATION;
    EXPECT_GE(births, living);
    EXPECT_GT(living, 10u);
}

// Whatever a full disk or a path that cannot be written swallows is a failure, wherever the host saves.
TEST_F(Playback, AStateThatCannotBeStoredIsAFailure)
{
    Add("Spray").interval1 = 20;
    const int emitter = Load("Spray");
    Play(emitter, 200);
    const TemporaryFolder folder;
    for (const std::string& path : {std::string("/dev/full"), folder.Path("none/state"), folder.Path("")})
        EXPECT_EQ(Doruv_SaveArrayToFile(emitter, path.c_str()), DORUV_ERROR) << path;
    EXPECT_EQ(Doruv_EmitterToInterval1(emitter, 1, folder.Path("none/cache").c_str()), DORUV_ERROR);

    const int full = Doruv_StreamOpenFile("/dev/full", DORUV_STREAM_WRITE);
    ASSERT_NE(full, 0);
    EXPECT_EQ(Doruv_SaveArrayToStream(emitter, full), DORUV_ERROR);
    EXPECT_EQ(Doruv_StreamClose(full), DORUV_ERROR);
    const int cache = Doruv_StreamOpenFile("/dev/full", DORUV_STREAM_WRITE);
    EXPECT_EQ(Doruv_EmitterToInterval1_Stream(emitter, 1, cache), DORUV_ERROR);

    // Bytes that a host writes itself are buffered, so the failure shows when the stream is closed.
    const int written = Doruv_StreamOpenFile("/dev/full", DORUV_STREAM_WRITE);
    Doruv_StreamWrite(written, "state", 5);
    EXPECT_EQ(Doruv_StreamClose(written), DORUV_ERROR);
    EXPECT_EQ(Doruv_StreamGetMode(written), DORUV_ERROR);  // it is closed all the same
}

TEST_F(Playback, AForeignOrDamagedStateIsRefusedOrHarmless)
{
    const int sample = OpenSample();
    const int emitter = Doruv_LoadEmitter(sample, "Fire");
    const TemporaryFolder folder;
    const std::string path = folder.Path("state");
    EXPECT_EQ(Doruv_LoadArrayFromFile(emitter, path.c_str()), DORUV_ERROR);
    Play(emitter, 80);
    ASSERT_EQ(Doruv_SaveArrayToFile(emitter, path.c_str()), DORUV_SUCCESS);
    EXPECT_EQ(Doruv_LoadArrayFromFile(Doruv_LoadEmitter(sample, "Glow"), path.c_str()), DORUV_ERROR);

    const auto loadAndPlay = [emitter](const Bytes& bytes, std::size_t size) {
        const int stream = Doruv_StreamOpenMemory(reinterpret_cast<const char*>(bytes.data()), size, DORUV_STREAM_READ);
        const int result = Doruv_LoadArrayFromStream(emitter, stream);
        Doruv_StreamClose(stream);
        Play(emitter, 60);
        DrawFrame(emitter);
        return result;
    };
    const Bytes state = ReadFile(path).value();
    for (std::size_t place = 1; place < state.size(); place += 5) {
        EXPECT_EQ(loadAndPlay(state, place), DORUV_ERROR) << "cut at " << place;
        Bytes damaged = state;
        damaged[place] ^= 0xFF;
        EXPECT_THAT(loadAndPlay(damaged, damaged.size()), testing::AnyOf(DORUV_SUCCESS, DORUV_ERROR));
    }

    // The obstacle that the effect names returns with a state, even after the host has destroyed it.
    Doruv_DestroyAllPhysicObjects(DORUV_PHYSIC_OBSTACLE);
    EXPECT_EQ(loadAndPlay(state, state.size()), DORUV_SUCCESS);
    EXPECT_EQ(Doruv_ContextObstacles(nullptr, 0), 1);
}

}  // namespace
}  // namespace Zuverida
