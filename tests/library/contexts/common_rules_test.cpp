// What both libraries do alike with what a host passes in. The tests of doruv3d run this file too.

#include "tests/library/contexts/playing_fixture.h"

#include "engine/base/file_io.h"
#include "tests/support/test_files.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>

namespace Zuverida {
namespace {

using CommonRules = PlayingTest;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// Whether every position of the frame's interleaved vertices is finite. The vertices must have colours and one pair of
/// texture coordinates, and no normals.
bool HasFinitePositions(const HostFrame& frame, int components)
{
    const std::size_t stride = (components + 3) * sizeof(float);
    for (std::size_t vertex = 0; vertex + stride <= frame.vertices.size(); vertex += stride) {
        float position[3];
        std::memcpy(position, frame.vertices.data() + vertex, components * sizeof(float));
        if (!std::all_of(position, position + components, [](float value) { return std::isfinite(value); }))
            return false;
    }
    return true;
}

TEST_F(CommonRules, SixteenBitIndicesNumberNoMoreVerticesThanTheyCan)
{
    // The first step gives birth to all particles at once, four vertices each.
    constexpr int kCounts[] = {16384, 16385};
    for (const int particles : kCounts) {
        const auto crowd = MakeEmitter("Crowd" + std::to_string(particles));
        crowd->maxParticles = particles;
        TypeBuilder(*crowd).Life(5).Number(static_cast<float>(particles));
        effect.Root().InsertChild(crowd);
    }
    for (const int particles : kCounts) {
        const int emitter = Load(("Crowd" + std::to_string(particles)).c_str());
        Doruv_Update(emitter, 0);

        for (const bool indices32 : {false, true}) {
            DORUV_RENDERING rendering{};
            void* frame = Doruv_PrepareRenderArrays(emitter, &rendering, 1, DORUV_ARGB, indices32);
            ASSERT_EQ(rendering.vertices, 4 * particles);
            DORUV_ARRAY_INFO info{};
            ASSERT_EQ(Doruv_GetRenderArrayData(frame, 0, &info), DORUV_SUCCESS);
            Bytes vertices(static_cast<std::size_t>(info.end) * info.elementSize);
            Doruv_SetRenderArrayData(frame, 0, vertices.data(), 0, 0);
            ASSERT_EQ(Doruv_GetRenderArrayData(frame, 1, &info), DORUV_SUCCESS);
            Bytes indices(static_cast<std::size_t>(info.end) * info.elementSize, 0xAB);
            Doruv_SetRenderArrayData(frame, 1, indices.data(), 0, 0);

            const bool fits = indices32 || rendering.vertices <= 65536;
            EXPECT_EQ(Doruv_FillRenderArrays(frame), fits ? DORUV_SUCCESS : DORUV_ERROR) << particles << indices32;
            DORUV_VERTICES batch{};
            EXPECT_EQ(Doruv_GetVertices(frame, &batch), fits ? DORUV_SUCCESS : DORUV_ERROR) << particles << indices32;
            if (!fits) {
                EXPECT_TRUE(std::ranges::all_of(indices, [](std::uint8_t byte) { return byte == 0xAB; }));
                continue;
            }
            std::uint32_t highest = 0;
            for (std::size_t at = 0; at < indices.size(); at += info.elementSize) {
                std::uint32_t index = 0;
                std::memcpy(&index, indices.data() + at, info.elementSize);
                highest = std::max(highest, index);
            }
            EXPECT_EQ(highest, static_cast<std::uint32_t>(rendering.vertices - 1)) << particles << indices32;
        }
    }
}

TEST_F(CommonRules, ACameraOrAScaleThatWouldLeaveNoVertexFiniteIsRefused)
{
    Add("Globe", true);
    const int emitter = Load("Globe");
    DORUV_CAMERA before{};
    Doruv_GetCamera(&before);
    const DORUV_CAMERA sound{DORUV_CAMERA_FREE, {0, 0, -600}, {0, 0, 1}};
    ASSERT_EQ(Doruv_SetCamera(&sound), DORUV_SUCCESS);

    const struct {
        const char* what;
        DORUV_CAMERA camera;
    } cameras[] = {
        {"NaN position", {DORUV_CAMERA_FREE, {kNaN, 0, 0}, {0, 0, 1}}},
        {"infinite position", {DORUV_CAMERA_PERSPECTIVE, {0, -kInfinity, 0}, {0, 0, 1}}},
        {"NaN direction", {DORUV_CAMERA_FREE, {0, 0, -600}, {0, kNaN, 1}}},
        {"infinite direction", {DORUV_CAMERA_PARALLEL, {0, 0, -600}, {0, 0, kInfinity}}},
        {"direction too long to measure", {DORUV_CAMERA_FREE, {0, 0, -600}, {1e20f, 0, 0}}},
    };
    for (const auto& [what, camera] : cameras) {
        EXPECT_EQ(Doruv_SetCamera(&camera), DORUV_ERROR) << what;
        DORUV_CAMERA kept{};
        Doruv_GetCamera(&kept);
        EXPECT_EQ(kept.position.z, -600) << what;
        EXPECT_EQ(kept.direction.z, 1) << what;
    }

    for (const float scale : {0.0f, -1.0f, kNaN, kInfinity, 3e38f, 2e6f})
        EXPECT_EQ(Doruv_SetScale(emitter, scale), DORUV_ERROR) << scale;
    EXPECT_EQ(Doruv_GetScale(emitter), 1);
    for (const float scale : {1e6f, 1e-30f, 1.0f})
        EXPECT_EQ(Doruv_SetScale(emitter, scale), DORUV_SUCCESS) << scale;

    Play(emitter, 200);
    const HostFrame frame = DrawFrame(emitter);
    ASSERT_GT(frame.rendering.particles, 0);
    EXPECT_TRUE(HasFinitePositions(frame, 3));
    Doruv_SetCamera(&before);
}

TEST_F(CommonRules, AModelOrAnAtlasScaleThatIsNotFiniteChangesNothing)
{
    Add("Spray");
    const int emitter = Load("Spray");
    const float triangle[9] = {0, 0, 0, 10, 0, 0, 0, 10, 0};
    float broken[9];
    std::ranges::copy(triangle, broken);
    broken[4] = kNaN;
    EXPECT_EQ(Doruv_ChangeModel(emitter, DORUV_EMITTER_SHAPE, 1, broken), DORUV_ERROR);
    EXPECT_EQ(Doruv_GetEmitterType(emitter, DORUV_EMITTER_SHAPE), DORUV_SHAPE_CIRCLE);
    EXPECT_EQ(Doruv_ChangeModel(emitter, DORUV_EMITTER_SHAPE, 1, triangle), DORUV_SUCCESS);
    EXPECT_EQ(Doruv_GetEmitterType(emitter, DORUV_EMITTER_SHAPE), DORUV_SHAPE_MODEL);

    Doruv_SetStartingScaleForAtlas(0.5f);
    for (const float scale : {kNaN, kInfinity, 0.0f, -1.0f})
        Doruv_SetStartingScaleForAtlas(scale);
    EXPECT_EQ(Doruv_GetStartingScaleForAtlas(), 0.5f);
    Doruv_SetStartingScaleForAtlas(1);
}

// In interpolation mode an update simulates up to one step beyond the time it reaches, to draw between the two.
// Whatever put the emitter where it is, the next update takes it exactly as far as it is asked to.
// An emitter without particles types has no running state: saving it fails, and so does loading into it, while a
// group that holds one saves and loads as any other.
TEST_F(CommonRules, AnEmitterWithoutParticlesTypesHasNoStateToSaveOrLoad)
{
    effect.Root().InsertChild(MakeEmitter("Empty"));
    auto& folder = AddItem<CFolder>(effect.Root(), "Group");
    folder.InsertChild(MakeEmitter("Empty"));
    Add("Spray", false, &folder);
    const int empty = Load("Empty");
    ASSERT_NE(empty, 0);
    ASSERT_EQ(Doruv_GetParticlesTypeCount(empty), 0);
    Play(empty, 100);

    const TemporaryFolder files;
    const std::string path = files.Path("state");
    EXPECT_EQ(Doruv_SaveArrayToFile(empty, path.c_str()), DORUV_ERROR);
    EXPECT_FALSE(ReadFile(path));
    const int stream = Doruv_StreamOpenMemory(nullptr, 0, DORUV_STREAM_WRITE);
    EXPECT_EQ(Doruv_SaveArrayToStream(empty, stream), DORUV_ERROR);
    EXPECT_EQ(Doruv_StreamGetLength(stream), 0u);

    // Its own identity, and room for any clock.
    const unsigned identity = Doruv_GetEmitterID(empty);
    Bytes record(256, 0);
    std::memcpy(record.data(), &identity, sizeof identity);
    ASSERT_FALSE(WriteFileSafely(path, record));
    EXPECT_EQ(Doruv_LoadArrayFromFile(empty, path.c_str()), DORUV_ERROR);
    Doruv_StreamWrite(stream, record.data(), static_cast<unsigned>(record.size()));
    EXPECT_EQ(Doruv_LoadArrayFromStream(empty, stream), DORUV_ERROR);
    Doruv_StreamClose(stream);

    const int group = Load("Group");
    Play(group, 200);
    EXPECT_EQ(Doruv_SaveArrayToFile(group, path.c_str()), DORUV_SUCCESS);
    EXPECT_EQ(Doruv_LoadArrayFromFile(group, path.c_str()), DORUV_SUCCESS);
}

TEST_F(CommonRules, AnUpdateAfterAJumpGoesAsFarAsAnyOther)
{
    // Its members start together, so that the first waits at its start while the second runs to interval 1.
    auto& folder = AddItem<CFolder>(effect.Root(), "Pair");
    folder.simultaneous = true;
    for (CParticleSystemLib* definition :
         {&Add("At once", false, &folder), &Add("Later", false, &folder), &Add("Spray")}) {
        definition->interpolation = true;
        definition->interval1 = definition->name == "At once" ? 0 : 20;
    }
    const int emitter = Load("Spray");
    const int pair = Load("Pair");
    const double step = Doruv_GetUpdateTime(emitter);
    ASSERT_GT(step, 0);

    const TemporaryFolder cacheFolder;
    const std::string state = cacheFolder.Path("state");
    const std::string cache = cacheFolder.Path("cache");
    const int cacheStream = Doruv_StreamOpenMemory(nullptr, 0, DORUV_STREAM_WRITE);
    const int stateStream = Doruv_StreamOpenMemory(nullptr, 0, DORUV_STREAM_WRITE);
    Doruv_Update(emitter, 0);
    for (int frame = 0; frame < 30; ++frame)
        Doruv_Update(emitter, step);
    ASSERT_EQ(Doruv_SaveArrayToFile(emitter, state.c_str()), DORUV_SUCCESS);
    ASSERT_EQ(Doruv_SaveArrayToStream(emitter, stateStream), DORUV_SUCCESS);
    const double saved = Doruv_GetPosition(emitter);

    const struct {
        const char* what;
        int emitter;
        std::function<int()> jump;
    } jumps[] = {
        {"a new position", emitter, [&] { return Doruv_SetPosition(emitter, 3000); }},
        {"a run to interval 1", emitter, [&] { return Doruv_EmitterToInterval1(emitter, 1, nullptr); }},
        {"a run that fills a cache", emitter, [&] { return Doruv_EmitterToInterval1(emitter, 1, cache.c_str()); }},
        {"a cache", emitter, [&] { return Doruv_EmitterToInterval1(emitter, 1, cache.c_str()); }},
        {"a run that fills a stream", emitter,
         [&] { return Doruv_EmitterToInterval1_Stream(emitter, 1, cacheStream); }},
        {"a stream", emitter, [&] { return Doruv_EmitterToInterval1_Stream(emitter, 1, cacheStream); }},
        {"a saved file", emitter, [&] { return Doruv_LoadArrayFromFile(emitter, state.c_str()); }},
        {"a saved stream", emitter, [&] { return Doruv_LoadArrayFromStream(emitter, stateStream); }},
        {"interpolation turned on again", emitter,
         [&] {
             Doruv_SetInterpolationMode(emitter, false);
             Doruv_Update(emitter, step);
             return Doruv_SetInterpolationMode(emitter, true);
         }},
        {"a group's run to interval 1", pair, [&] { return Doruv_EmitterToInterval1(pair, 1, nullptr); }},
    };
    for (const auto& [what, played, jump] : jumps) {
        Doruv_StreamSetPosition(stateStream, 0);
        ASSERT_EQ(jump(), DORUV_SUCCESS) << what;
        const double start = Doruv_GetPosition(played);
        if (std::string_view(what).starts_with("a saved")) {
            EXPECT_NEAR(start, saved, step + 1e-6) << what << ": doruv3d keeps the step ahead";
        }
        for (int frame = 1; frame <= 3; ++frame) {
            Doruv_Update(played, step);
            EXPECT_NEAR(Doruv_GetPosition(played), start + frame * step, 1e-6) << what << ", frame " << frame;
        }
        for (int frame = 0; frame < 10; ++frame)
            Doruv_Update(played, step);
    }
}

// Bytes that end early are refused, whether a file on disk or a stream over memory holds them. A memory image given
// without a size cannot be told from a longer one, and is left out.
// Levels of detail are chosen by the distance in space: their group stays 3D whatever shapes its members are given.
TEST_F(CommonRules, AGroupOfLevelsOfDetailStays3dWhateverShapesItsMembersTake)
{
    CParticleSystemLib& main = Add("Main", true);
    Add("StandIn", true).SetId(5);
    CLOD& level = main.lods.levels[main.lods.AddEntry()];
    level.distance = 500;
    CLODVariant& variant = level.variants[level.AddVariant()];
    variant.useOtherEmitter = true;
    variant.otherEmitter = 5;
    const int group = Load("Main");
    ASSERT_NE(Doruv_GetEmitter(group, 1), 0);
    const unsigned char pixels[4] = {255, 255, 255, 255};
    for (const int index : {0, 1}) {
        ASSERT_EQ(
            Doruv_ChangeImage(Doruv_GetEmitter(group, index), DORUV_EMITTER_SHAPE, 2, 2, pixels, DORUV_PIXELS_GREY),
            DORUV_SUCCESS);
    }

    const DORUV_LIMITER box{DORUV_LIMITER_BOX, {0, 0, 0}, {1, 1, 1}};
    for (const int emitter : {group, Doruv_DuplicateEmitter(group)}) {
        EXPECT_EQ(Doruv_SetSortingMode(emitter, DORUV_SORT_CAMERA_NEAR), DORUV_SUCCESS);
        EXPECT_EQ(Doruv_SetSortingMode(emitter, DORUV_SORT_MIXED), DORUV_ERROR);
        EXPECT_EQ(Doruv_SetLimiter(emitter, &box), DORUV_SUCCESS);
    }
}

// A part that had no way to go to interval 1 takes in, at the end of the run, the particles that the events of the
// others gave it: they are there before the first update, and in the cache.
TEST_F(CommonRules, ThePartsThatDidNotRunToInterval1TakeInWhatTheRunGaveThem)
{
    constexpr int kSparkKey = 4242;
    // Together: a group that waits only for its first part would be at interval 1 at once.
    auto& pair = AddItem<CFolder>(effect.Root(), "Pair");
    pair.simultaneous = true;
    CParticleSystemLib& drops = Add("Drops", false, &pair);
    drops.interval1 = 20;
    drops.DeleteParticlesTypeAt(0);
    TypeBuilder(drops, "Drop").Number(10).Life(0.1f).Event(EventKind::Destruction, ActionKind::Particle, 0, kSparkKey);
    CParticleSystemLib& sparks = Add("Sparks", false, &pair);
    sparks.DeleteParticlesTypeAt(0);
    TypeBuilder(sparks, "Spark").Number(0).Life(50).Get().key = kSparkKey;
    const TemporaryFolder folder;
    const std::string cache = folder.Path("cache");

    for (const char* from : {"the run", "the cache"}) {
        const int group = Load("Pair");
        ASSERT_EQ(Doruv_EmitterToInterval1(group, 1, cache.c_str()), DORUV_SUCCESS) << from;
        EXPECT_NEAR(Doruv_GetPosition(group), 2000, 1) << from;
        EXPECT_GT(ParticlesOf(Doruv_GetEmitter(group, 1)).size(), 20u) << from;
    }
}

TEST_F(CommonRules, ATruncatedFileIsRefusedWhereverItEnds)
{
    std::ifstream input(FixturePath("sample.ptc"), std::ios::binary);
    const Bytes whole{std::istreambuf_iterator<char>(input), {}};
    ASSERT_GT(whole.size(), 10000u);
    std::vector<std::size_t> lengths;
    for (std::size_t length = 1; length < 300; ++length)
        lengths.push_back(length);
    for (std::size_t length = 300; length < whole.size(); length += 97)
        lengths.push_back(length);
    lengths.push_back(whole.size() - 1);

    const TemporaryFolder folder;
    const std::string path = folder.Path("cut.ptc");
    for (const std::size_t length : lengths) {
        // Its own allocation, so that a sanitizer sees a read past its end.
        auto cut = std::make_unique<char[]>(length);
        std::memcpy(cut.get(), whole.data(), length);
        const int stream = Doruv_StreamOpenMemory(cut.get(), static_cast<unsigned>(length), DORUV_STREAM_READ);
        EXPECT_EQ(Doruv_OpenStream(stream), DORUV_ERROR) << length;
        Doruv_StreamClose(stream);
        if (length % 7 != 0)
            continue;
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(cut.get(), static_cast<std::streamsize>(length));
        EXPECT_LT(Doruv_OpenFile(path.c_str()), 0) << length;
    }
    const int file = Open(whole);
    EXPECT_GT(file, 0);
    EXPECT_GT(Doruv_LoadEmitter(file, "Fire"), 0);
}

}  // namespace
}  // namespace Zuverida
