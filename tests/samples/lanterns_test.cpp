// The lanterns sample shows a game what an effect can tell it besides its particles, through the library alone.

#include "samples/effects/lanterns.h"
#include "tests/host_support/game_host.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace Zuverida {
namespace {

class Lanterns : public testing::Test {
protected:
    Lanterns() : emitter(file.Load("//Lanterns")) { file.CreateAtlases(); }

    /// Looks at the emitter, which stands at the origin, from `distance` units in front of it.
    static void LookFrom(float distance)
    {
        const DORUV_CAMERA camera{DORUV_CAMERA_FREE, {0, 0, -distance}, {0, 0, 1}};
        Doruv_SetCamera(&camera);
    }

    void Play(double milliseconds) const
    {
        const double step = Doruv_GetUpdateTime(emitter);
        for (double played = 0; played < milliseconds; played += step)
            Doruv_Update(emitter, step);
    }

    int FindType(const char* name) const
    {
        for (int type = 0; type < Doruv_GetParticlesTypeCount(emitter); ++type) {
            if (std::strcmp(Doruv_GetParticlesTypeName(emitter, type), name) == 0)
                return type;
        }
        return -1;
    }

    int CountParticles(const char* type) const
    {
        if (Doruv_LockParticlesType(emitter, FindType(type)) != DORUV_SUCCESS)
            return -1;
        int count = 0;
        for (DORUV_PARTICLE particle; Doruv_GetNextParticle(&particle) == DORUV_SUCCESS;)
            ++count;
        Doruv_UnlockParticlesType();
        return count;
    }

    /// How many vertices of the next frame have each colour, 0xRRGGBB.
    std::map<std::uint32_t, int> CountVertexColours() const
    {
        DORUV_RENDERING rendering{};
        void* frame = Doruv_PrepareRenderArrays(emitter, &rendering, 16, DORUV_ARGB, true);
        std::vector<std::uint32_t> colours;
        std::vector<std::vector<std::byte>> others(static_cast<std::size_t>(frame ? rendering.arrays : 0));
        for (int array = 0; array < std::ssize(others); ++array) {
            DORUV_ARRAY_INFO info{};
            Doruv_GetRenderArrayData(frame, array, &info);
            if (info.kind == DORUV_ARRAY_COLOR) {
                colours.resize(static_cast<std::size_t>(info.end));
                Doruv_SetRenderArrayData(frame, array, colours.data(), 0, sizeof(std::uint32_t));
            } else {
                others[array].resize(static_cast<std::size_t>(info.end) * info.elementSize);
                Doruv_SetRenderArrayData(frame, array, others[array].data(), 0, 0);
            }
        }
        if (frame)
            Doruv_FillRenderArrays(frame);
        std::map<std::uint32_t, int> counts;
        for (const std::uint32_t colour : colours)
            ++counts[colour & 0xFFFFFF];
        return counts;
    }

    const HostedFile file{SamplePath("samples.ptc")};
    const int emitter;
};

TEST_F(Lanterns, TellAHostTheColourAndReachOfTheirLightAndTheirSound)
{
    ASSERT_EQ(Doruv_GetEmitterVariableCount(emitter), 2);
    DORUV_VARIABLE colour{}, range{};
    ASSERT_EQ(Doruv_GetEmitterVariable(emitter, 0, &colour), DORUV_SUCCESS);
    ASSERT_EQ(Doruv_GetEmitterVariable(emitter, 1, &range), DORUV_SUCCESS);
    EXPECT_STREQ(colour.name, kLightColourVariable);
    ASSERT_EQ(colour.type, DORUV_VARIABLE_INT);
    EXPECT_EQ(static_cast<std::uint32_t>(colour.value.integer), kLightColour);
    EXPECT_STREQ(range.name, kLightRangeVariable);
    ASSERT_EQ(range.type, DORUV_VARIABLE_FLOAT);
    EXPECT_EQ(range.value.real, kLightRange);
    EXPECT_EQ(Doruv_GetEmitterVariable(emitter, 2, &range), DORUV_ERROR);

    ASSERT_EQ(Doruv_LockParticlesType(emitter, FindType("Lantern")), DORUV_SUCCESS);
    ASSERT_EQ(Doruv_GetParticlesTypeVariableCount(), 1);
    DORUV_VARIABLE sound{};
    EXPECT_EQ(Doruv_GetParticlesTypeVariable(0, &sound), DORUV_SUCCESS);
    Doruv_UnlockParticlesType();
    EXPECT_STREQ(sound.name, kSoundVariable);
    ASSERT_EQ(sound.type, DORUV_VARIABLE_TEXT);
    EXPECT_STREQ(sound.value.text, kSound);
}

// Near the switch on either side, then back: each way the next lanterns follow the level that the distance asks for.
TEST_F(Lanterns, RiseInFewerNumbersAndWithoutEmbersOnceTheCameraIsFarAway)
{
    constexpr double kLanternLife = 9000;
    struct Counts {
        int lanterns, embers;
    };
    const auto playFrom = [this](float distance) {
        LookFrom(distance);
        Play(kLanternLife);
        return Counts{CountParticles("Lantern"), CountParticles("Ember")};
    };
    Doruv_Update(emitter, 0);
    const Counts near = playFrom(0.9f * kFarDistance);
    const Counts far = playFrom(1.1f * kFarDistance);
    const Counts nearAgain = playFrom(0.9f * kFarDistance);

    EXPECT_GE(near.lanterns, 5);
    EXPECT_GT(near.embers, 0);
    EXPECT_GE(far.lanterns, 1);
    EXPECT_LE(far.lanterns, near.lanterns * 3 / 4);
    EXPECT_EQ(far.embers, 0);
    EXPECT_GE(nearAgain.lanterns, 5);
    EXPECT_GT(nearAgain.embers, 0);
}

// The lanterns are white, so their colour set gives their vertices the model's colours as they are: every ring of the
// paper has the same number of vertices, each in its colour, and the cap has one for each lantern.
TEST_F(Lanterns, PaintTheirPaperWithTheColoursOfTheModel)
{
    LookFrom(1000);
    Doruv_Update(emitter, 0);
    Play(9000);
    const int lanterns = CountParticles("Lantern");
    ASSERT_GT(lanterns, 0);
    const std::map<std::uint32_t, int> counts = CountVertexColours();
    const auto countOf = [&counts](std::uint32_t colour) { return counts.contains(colour) ? counts.at(colour) : 0; };
    const int cap = countOf(std::end(kLanternColours)[-1]);
    EXPECT_EQ(cap, lanterns);
    const int ring = countOf(kLanternColours[0]);
    EXPECT_GT(ring, cap);
    for (const std::uint32_t colour : std::span(kLanternColours).first(std::size(kLanternColours) - 1))
        EXPECT_EQ(countOf(colour), ring) << std::hex << colour;
}

}  // namespace
}  // namespace Zuverida
