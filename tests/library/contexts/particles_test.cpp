#include "tests/library/contexts/playing_fixture.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace Zuverida {
namespace {

::DORUV_ACTION MakeAction(int type, int kind, int object = 0, float factor = 0)
{
    ::DORUV_ACTION action;
    DORUV_ACTION_Identity(&action);
    action.type = type;
    action.kind = kind;
    action.object = object;
    action.factor = factor;
    return action;
}

using ParticlesTypes = PlayingTest;
using Particles = PlayingTest;
using Physics = PlayingTest;

TEST_F(ParticlesTypes, ThereIsOneLockAndItEndsWithItsEmitter)
{
    const std::function<void(int)> endings[] = {Doruv_UnloadEmitter, [](int) { Doruv_UnloadAllEmitters(); },
                                                [](int group) { Doruv_DestroyContext(Doruv_GetHMContext(group)); }};
    const int other = Doruv_LoadEmitter(OpenSample(), "Fire/Torch");
    for (const auto& end : endings) {
        Doruv_CreateContext();
        const int group = Doruv_LoadEmitter(OpenSample(), "Fire");
        EXPECT_EQ(Doruv_LockParticlesType(group, 0), DORUV_ERROR);
        EXPECT_EQ(Doruv_LockParticlesType(other, 2), DORUV_ERROR);
        EXPECT_EQ(Doruv_LockParticlesType(Doruv_GetEmitter(group, 0), 1), DORUV_SUCCESS);
        EXPECT_EQ(Doruv_LockParticlesType(other, 0), DORUV_ERROR);
        end(group);
        EXPECT_EQ(Doruv_GetParticlesTypeMode(), DORUV_ERROR);
        EXPECT_EQ(Doruv_UnlockParticlesType(), DORUV_ERROR);
    }
}

TEST_F(ParticlesTypes, AnOrientationCrossesTheAxes)
{
    Add("Spray", true);
    Doruv_LockParticlesType(Load("Spray"), 0);
    const auto setAndGet = [](DORUV_ORIENTATION orientation, int readAxes) {
        Doruv_SetAxis(kTurnedAxes);
        EXPECT_EQ(Doruv_SetOrientation(&orientation), DORUV_SUCCESS);
        Doruv_SetAxis(readAxes);
        Doruv_GetOrientation(&orientation);
        return orientation;
    };
    EXPECT_EQ(setAndGet({DORUV_AROUND_X}, 0).kind, DORUV_AROUND_Y);
    EXPECT_EQ(setAndGet({DORUV_FACING_X}, kTurnedAxes).kind, DORUV_FACING_X);
    EXPECT_THAT(setAndGet({DORUV_FACING_VECTOR, {3, 0, 4}}, 0).vector, IsAt(0.8f, -0.6f, 0));
    EXPECT_THAT(setAndGet({DORUV_AROUND_VECTOR, {0, 2, 0}}, kTurnedAxes).vector, IsAt(0, 1, 0));
    for (const int kind : {-1, 9, int{DORUV_FACING_VECTOR}})
        EXPECT_EQ(Doruv_SetOrientation(Given<DORUV_ORIENTATION>({kind})), DORUV_ERROR);
}

TEST_F(ParticlesTypes, APathIsReplacedWholeOrNotAtAll)
{
    CParticlesLib& type = *Add("Spray").GetParticlesType(0);
    type.SetKind(ParticleKind::Path);
    type.ResetPathKeys();
    Doruv_LockParticlesType(Load("Spray"), 0);
    const DORUV_KEY keys[] = {{.time = 1000, .position = {50, 0, 0}}, {.time = 0}, {.position = {kNaN, 0, 0}}};
    EXPECT_EQ(Doruv_SetPath(2, keys), DORUV_SUCCESS);
    EXPECT_EQ(Doruv_SetPath(1, keys), DORUV_ERROR);
    EXPECT_EQ(Doruv_SetPath(3, keys), DORUV_ERROR);

    DORUV_KEY read[2];
    ASSERT_EQ(Doruv_GetPathLength(), 2);
    Doruv_GetPath(read);
    EXPECT_EQ(read[1].time, 1000);
    EXPECT_THAT(read[1].position, IsAt(50, 0, 0));

    // A time a hair short of a frame is that frame. The time of a frame, read as a float, may fall short of the frame
    // by more than that hair (frame 32 at 30 frames a second does), and still comes back to the same frame.
    for (const float time : {999.9999999f, 1066.6666f, static_cast<float>(32 * 1000.0 / 30), 29000.0f / 3}) {
        const DORUV_KEY pair[] = {{.time = 0}, {.time = time}};
        ASSERT_EQ(Doruv_SetPath(2, pair), DORUV_SUCCESS);
        Doruv_GetPath(read);
        EXPECT_EQ(read[1].time, time);
    }
}

TEST_F(ParticlesTypes, ATailFillsTheWay)
{
    Add("Spray");
    const int emitter = Load("Spray");
    Play(emitter, 100);
    ::DORUV_TAIL tail;
    Doruv_LockParticlesType(emitter, 0);
    Doruv_GetTailProperties(&tail);
    tail.count = 20;
    tail.existing_particles = 5;
    EXPECT_EQ(Doruv_SetTailProperties(&tail), DORUV_ERROR);
    tail.existing_particles = DORUV_EXISTING_DESTROY;
    EXPECT_EQ(Doruv_SetTailProperties(&tail), DORUV_SUCCESS);
    Doruv_UnlockParticlesType();

    // A 2D emitter that a host has lifted off its plane comes back to it.
    Doruv_SetEmitterPosition(emitter, Given<DORUV_VECTOR3>({0, 0, 5}));
    ASSERT_THAT(PositionOf(emitter), IsAt(0, 0, 5));
    Doruv_SetEmitterPositionWithTail(emitter, Given<DORUV_VECTOR3>({200, 0, 9}));
    EXPECT_THAT(PositionOf(emitter), IsAt(200, 0, 0));
    EXPECT_EQ(ParticlesOf(emitter).size(), 40u) << "20 for each 100 units";
}

TEST_F(Particles, AHandleFromAnEventReachesItsParticleUntilThatDies)
{
    Doruv_SetAxis(kTurnedAxes);
    Add("Spray", true).GetParticlesType(0)->singleParticle = true;
    const int emitter = Load("Spray");
    Doruv_SetScale(emitter, 2);
    Doruv_SetEmitterPositionMode(emitter, true);
    Doruv_LockParticlesType(emitter, 0);
    Doruv_CreateAction(Given(MakeAction(DORUV_EVENT_EXISTENCE, DORUV_ACTION_EVENT)));
    Doruv_UnlockParticlesType();
    Play(emitter, 300);
    DORUV_EVENT event;
    ASSERT_EQ(Doruv_GetNextEvent(emitter, &event), DORUV_SUCCESS);
    EXPECT_EQ(Doruv_GetNextEvent(emitter, &event), DORUV_ERROR);
    const DORUV_PARTICLE_HANDLE particle = event.particle;

    Doruv_ParticleSetData(particle, 42);
    Doruv_ParticleSetPosition(particle, Given<DORUV_VECTOR3>({1, 2, 3}));
    const int properties[] = {DORUV_PROPERTY_SIZE, 8, DORUV_PROPERTY_VISIBILITY};
    float values[] = {7, 1, kNaN};
    Doruv_ParticleSetProperties(particle, 3, properties, values);
    Doruv_ParticleGetProperties(particle, 3, properties, values);
    EXPECT_THAT(values, testing::ElementsAre(7, 0, 100));
    EXPECT_EQ(Doruv_ParticleGetData(particle), 42);
    const float radius = Doruv_ParticleGetRadius(particle);

    // Detached, it keeps its place and size in the scene whatever the emitter does.
    Doruv_ParticleDetaching(particle);
    Doruv_ParticleDetaching(particle);
    Doruv_SetEmitterPosition(emitter, Given<DORUV_VECTOR3>({50, 0, 0}));
    EXPECT_THAT(ParticlesOf(emitter).at(0).position, IsAt(1, 2, 3));
    EXPECT_EQ(ParticlesOf(emitter).at(0).size, 14);
    EXPECT_EQ(Doruv_ParticleGetRadius(particle), radius);

    EXPECT_EQ(Doruv_ParticleGetData(particle + (1ull << 50)), 0);
    EXPECT_EQ(Doruv_ParticleGetData(particle + (1ull << 58)), 0);
    Doruv_ParticleDestruction(particle);
    EXPECT_EQ(Doruv_ParticleGetData(particle), 0);
    EXPECT_TRUE(ParticlesOf(emitter).empty());

    const int state = Doruv_StreamOpenMemory(nullptr, 0, DORUV_STREAM_WRITE);
    Doruv_SaveArrayToStream(emitter, state);
    EXPECT_EQ(Doruv_LoadArrayFromStream(emitter, state), DORUV_SUCCESS);
    Play(emitter, 300);
    EXPECT_EQ(ParticlesOf(emitter).size(), 1u) << "its room is free again";
}

// An event may create particles of a type of another emitter of its context, of one that is as much 3D as its own
// and is not a flat one marked to stand in 3D.
TEST_F(Physics, AnEventCreatesParticlesOfATypeOfAnyEmitterOfItsContext)
{
    constexpr int kSparkKey = 4242;
    for (const auto& [name, is3d, marked] :
         {std::tuple{"Sparks", false, false}, {"Sparks in 3D", true, false}, {"Marked 3D", false, true}}) {
        CParticleSystemLib& sparks = Add(name, is3d);
        sparks.forced3d = marked;
        sparks.DeleteParticlesTypeAt(0);
        TypeBuilder(sparks, "Spark").Number(0).Life(5).Get().key = kSparkKey;
    }
    for (const auto& [name, is3d] : {std::pair{"Source", false}, {"Source in 3D", true}}) {
        CParticleSystemLib& source = Add(name, is3d);
        source.DeleteParticlesTypeAt(0);
        TypeBuilder(source, "Drop")
            .Number(10)
            .Life(0.1f)
            .Event(EventKind::Destruction, ActionKind::Particle, 0, kSparkKey);
    }
    const Bytes image = effect.SaveToMemory();

    const struct {
        const char* sparks;
        const char* source;
        bool creates;
    } cases[] = {
        {"Sparks", "Source", true},        {"Sparks in 3D", "Source in 3D", true},
        {"Sparks in 3D", "Source", false}, {"Marked 3D", "Source in 3D", false},
        {nullptr, "Source", false},
    };
    for (const auto& c : cases) {
        Doruv_CreateContext();
        const int file = Open(image);
        const int sparks = c.sparks ? Doruv_LoadEmitter(file, c.sparks) : 0;
        const int source = Doruv_LoadEmitter(file, c.source);
        ASSERT_EQ(Doruv_LockParticlesType(source, 0), DORUV_SUCCESS);
        EXPECT_EQ(Doruv_GetActionCount(), c.creates ? 1 : 0) << c.source << " and " << (c.sparks ? c.sparks : "none");
        Doruv_UnlockParticlesType();
        if (!c.creates)
            continue;
        for (int played = 0; played < 500; played += 20) {
            Doruv_Update(source, 20);
            Doruv_Update(sparks, 20);
        }
        EXPECT_FALSE(ParticlesOf(sparks).empty()) << c.sparks;
    }
}

TEST_F(Physics, AWindBlowsForAsLongAsItsActionLasts)
{
    Doruv_SetAxis(kTurnedAxes);
    Add("Spray", true);
    const int emitter = Load("Spray");
    const int wind = Doruv_CreateWind(Given<DORUV_WIND>({{0, 1, 0}, 100}));
    Doruv_CreateContext();
    const int foreign = Doruv_CreateWind(Given<DORUV_WIND>({{0, 1, 0}, 100}));

    Doruv_LockParticlesType(emitter, 0);
    for (const ::DORUV_ACTION& refused :
         {MakeAction(DORUV_EVENT_WIND, DORUV_ACTION_FACTOR, foreign, 1),
          MakeAction(DORUV_EVENT_WIND, DORUV_ACTION_FACTOR, wind, kNaN), MakeAction(6, 0), MakeAction(0, -1)})
        EXPECT_EQ(Doruv_CreateAction(&refused), DORUV_ERROR);
    int attached = 0;
    EXPECT_EQ(Doruv_GetAttachedPhysicObjects(DORUV_PHYSIC_WIND, &attached), 0);
    EXPECT_EQ(Doruv_CreateAction(Given(MakeAction(DORUV_EVENT_WIND, DORUV_ACTION_FACTOR, wind, 1))), DORUV_SUCCESS);
    EXPECT_EQ(Doruv_GetAttachedPhysicObjects(DORUV_PHYSIC_WIND, &attached), DORUV_SUCCESS);
    EXPECT_EQ(attached, wind);

    // What is read can be given back.
    ::DORUV_ACTION action;
    EXPECT_EQ(Doruv_GetAction(1, &action), DORUV_ERROR);
    EXPECT_EQ(Doruv_GetAction(0, &action), DORUV_SUCCESS);
    EXPECT_EQ(Doruv_DestroyAction(0), DORUV_SUCCESS);
    EXPECT_EQ(Doruv_GetActionCount(), 0);
    EXPECT_EQ(Doruv_CreateAction(&action), DORUV_SUCCESS);
    Doruv_UnlockParticlesType();

    Play(emitter, 1000);
    const std::vector<DORUV_PARTICLE> blown = ParticlesOf(emitter);
    EXPECT_TRUE(std::ranges::any_of(blown, [](const DORUV_PARTICLE& p) { return p.position.y > 50; }));
    EXPECT_EQ(Doruv_DestroyPhysicObject(DORUV_PHYSIC_MAGNET, wind), DORUV_ERROR);
    EXPECT_EQ(Doruv_DestroyPhysicObject(DORUV_PHYSIC_WIND, wind), DORUV_SUCCESS);
    Doruv_LockParticlesType(emitter, 0);
    EXPECT_EQ(Doruv_GetActionCount(), 0);
}

TEST_F(Physics, AnObstacleKeepsWhatTheHostGaveAndMovesWithItsEmitter)
{
    Doruv_SetAxis(kTurnedAxes);
    const int emitter = Doruv_LoadEmitter(OpenSample(), "Fire/Torch");
    int wall = 0;
    Doruv_LockParticlesType(emitter, 0);
    ASSERT_EQ(Doruv_GetAttachedPhysicObjectsCount(DORUV_PHYSIC_OBSTACLE), 1);
    Doruv_GetAttachedPhysicObjects(DORUV_PHYSIC_OBSTACLE, &wall);
    const int copy = Doruv_DuplicatePhysicObject(DORUV_PHYSIC_OBSTACLE, wall);

    const DORUV_TRIANGLE triangle{{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}};
    DORUV_OBSTACLE data{DORUV_OBSTACLE_TRIANGLES, 0, 1, &triangle};
    for (const int cellSize : {7, 1, -1, -8})
        EXPECT_EQ(Doruv_SetObstacleData(copy, &data, cellSize), DORUV_ERROR) << cellSize;
    EXPECT_EQ(Doruv_SetObstacleData(copy, &data, 8), DORUV_SUCCESS);
    for (const DORUV_OBSTACLE& refused : {DORUV_OBSTACLE{4},
                                          {DORUV_OBSTACLE_SPHERE, kNaN},
                                          {DORUV_OBSTACLE_TRIANGLES, 0, 1},
                                          {DORUV_OBSTACLE_TRIANGLES, 0, -1, &triangle}})
        EXPECT_EQ(Doruv_SetObstacleData(copy, &refused, 0), DORUV_ERROR);
    ASSERT_EQ(Doruv_GetObstacleData(copy, &data), DORUV_SUCCESS);
    ASSERT_EQ(data.count, 1);
    EXPECT_THAT(data.triangles->corners[2], IsAt(7, 8, 10));

    Doruv_SetObstaclePosition(wall, Given<DORUV_VECTOR3>({5, 0, 6}));
    Doruv_SetEmitterPositionWithAttachedPhysicObjects(emitter, Given<DORUV_VECTOR3>({10, 0, 20}));
    Play(emitter, 100);
    DORUV_VECTOR3 position;
    Doruv_GetObstaclePosition(wall, &position);
    EXPECT_THAT(position, IsAt(15, 0, 26));
    EXPECT_EQ(Doruv_UnlockParticlesType(), DORUV_SUCCESS) << "the host's lock is kept";
}

// Moving an emitter with its obstacles changes nothing of what acts on its particles, whatever the host changed.
TEST_F(Physics, MovingWithObstaclesKeepsTheActionsThatTheHostChanged)
{
    const int emitter = Doruv_LoadEmitter(OpenSample(), "Fire/Torch");
    const int wind = Doruv_CreateWind(Given<DORUV_WIND>({{0, 1, 0}, 100}));
    ASSERT_EQ(Doruv_LockParticlesType(emitter, 0), DORUV_SUCCESS);
    int wall = 0;
    ASSERT_EQ(Doruv_GetAttachedPhysicObjects(DORUV_PHYSIC_OBSTACLE, &wall), DORUV_SUCCESS);
    for (int index = Doruv_GetActionCount() - 1; index >= 0; --index) {
        ::DORUV_ACTION action;
        Doruv_GetAction(index, &action);
        if (action.type == DORUV_EVENT_COLLISION) {
            ASSERT_EQ(Doruv_DestroyAction(index), DORUV_SUCCESS);
        }
    }
    ASSERT_EQ(Doruv_CreateAction(Given(MakeAction(DORUV_EVENT_WIND, DORUV_ACTION_FACTOR, wind, 1))), DORUV_SUCCESS);
    const int actions = Doruv_GetActionCount();
    Doruv_UnlockParticlesType();

    DORUV_VECTOR3 before;
    Doruv_GetObstaclePosition(wall, &before);
    EXPECT_EQ(Doruv_SetEmitterPositionWithAttachedPhysicObjects(emitter, Given<DORUV_VECTOR3>({10, 0, 20})),
              DORUV_SUCCESS);
    ASSERT_EQ(Doruv_LockParticlesType(emitter, 0), DORUV_SUCCESS);
    EXPECT_EQ(Doruv_GetActionCount(), actions);
    EXPECT_EQ(Doruv_GetAttachedPhysicObjectsCount(DORUV_PHYSIC_OBSTACLE), 0);
    EXPECT_EQ(Doruv_GetAttachedPhysicObjectsCount(DORUV_PHYSIC_WIND), 1);
    Doruv_UnlockParticlesType();
    DORUV_VECTOR3 after;
    Doruv_GetObstaclePosition(wall, &after);
    EXPECT_THAT(after, IsAt(before.x, before.y, before.z)) << "a detached obstacle stays where it is";
}

TEST_F(Physics, NullRecordsFail)
{
    const int emitter = Doruv_LoadEmitter(OpenSample(), "Fire/Torch");
    const int wall = DORUV_HANDLE(9, 1);
    const int wind = Doruv_CreateWind(Given<DORUV_WIND>({}));
    Play(emitter, 1500);
    Doruv_RecalcBBox(emitter);
    Doruv_LockParticlesType(emitter, 0);
    const int results[] = {Doruv_GetEmitterPosition(emitter, nullptr),
                           Doruv_SetEmitterPosition(emitter, nullptr),
                           Doruv_SetEmitterDirection(emitter, nullptr),
                           Doruv_RotateEmitterParticles(emitter, nullptr),
                           Doruv_GetBBox(emitter, nullptr),
                           Doruv_SetLimiter(emitter, nullptr),
                           Doruv_CreateKey(emitter, 0, nullptr),
                           Doruv_SaveArrayToFile(emitter, nullptr),
                           Doruv_LoadArrayFromFile(emitter, nullptr),
                           Doruv_GetNextEvent(emitter, nullptr),
                           Doruv_GetNextParticle(nullptr),
                           Doruv_SetOrientation(nullptr),
                           Doruv_SetTailProperties(nullptr),
                           Doruv_GetAction(0, nullptr),
                           Doruv_CreateAction(nullptr),
                           Doruv_GetAttachedPhysicObjects(DORUV_PHYSIC_OBSTACLE, nullptr),
                           Doruv_GetObstacleData(wall, nullptr),
                           Doruv_SetObstacleData(wall, nullptr, 0),
                           Doruv_CreateWind(nullptr),
                           Doruv_SetWindData(wind, nullptr)};
    EXPECT_THAT(results, testing::Each(DORUV_ERROR));
}

}  // namespace
}  // namespace Zuverida
