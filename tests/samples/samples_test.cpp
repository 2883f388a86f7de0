#include "engine/model/file/effect_file.h"
#include "engine/runtime/rehearsal.h"
#include "tests/host_support/game_host.h"
#include "tests/support/running_effect.h"
#include "tests/support/test_files.h"
#include "tests/support/test_pictures.h"

#include <gtest/gtest.h>

#include <malloc.h>

namespace Zuverida {
namespace {

/// Slow builds stop soon after the end of the first loop.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr int kLongRunSeconds = 600;
#else
constexpr int kLongRunSeconds = 50;
#endif

/// Always 0 under a sanitizer, which has an allocator of its own.
long GetHeapBytes()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long>(heap.uordblks + heap.hblkhd);
}

class Sample : public testing::TestWithParam<std::string> {};

TEST_P(Sample, RunsForTenMinutesWithFiniteVerticesAndWithoutGrowing)
{
    const HostedFile file(SamplePath("samples.ptc"));
    const int handle = file.Load(GetParam());
    file.CreateAtlases();
    HostedEmitter emitter(handle);

    const long unplayed = GetHeapBytes();
    long needed = 0;
    for (int second = 1; second <= kLongRunSeconds; ++second) {
        for (int frame = emitter.CountFramesIn(1001); frame > 1; --frame)
            emitter.Update();
        emitter.PlayFrames(1);
        ASSERT_GT(emitter.GetParticleCount(), 0) << "after " << second << " s";
        ASSERT_TRUE(std::ranges::all_of(emitter.GetCoordinates(), [](float value) { return std::isfinite(value); }))
            << "after " << second << " s";
        if (second == kLongRunSeconds / 5)
            needed = GetHeapBytes() - unplayed;
    }
    // A moment that is busier than any before may still double an array. What leaks would have grown fivefold.
    EXPECT_LE(GetHeapBytes() - unplayed, needed * 3 / 2);
}

// A type that only events create stays empty when they are not bound, or never happen.
TEST_P(Sample, GivesBirthToAllItsTypes)
{
    CDoruvFileEditor file;
    ASSERT_TRUE(file.Open(SamplePath("samples.ptc")));
    const auto& items = file.Root().Children();
    Rehearsal effect(**std::ranges::find(items, GetParam().substr(2), [](const auto& item) { return item->name; }));
    effect.Play(6000);
    for (CDoruvEmitter* part : effect.Parts()) {
        for (const auto& type : part->GetDimensionSystem()->Types())
            EXPECT_GT(type->pool.highWater, 0) << part->GetDefinition()->name << "/" << type->GetType().name;
    }
}

// What is saved after playing is what was opened: the runs' evaluations of the tracks are not part of the record.
TEST_P(Sample, SavesTheSameBytesAfterPlaying)
{
    CDoruvFileEditor file;
    ASSERT_TRUE(file.Open(SamplePath("samples.ptc")));
    const Bytes opened = file.TakeSnapshot().bytes;
    const auto& items = file.Root().Children();
    {
        Rehearsal effect(**std::ranges::find(items, GetParam().substr(2), [](const auto& item) { return item->name; }));
        effect.Play(2000);
    }
    const Bytes played = file.TakeSnapshot().bytes;
    ASSERT_EQ(opened.size(), played.size());
    const auto mismatch = std::ranges::mismatch(opened, played);
    EXPECT_EQ(mismatch.in1, opened.end()) << "first change at byte " << (mismatch.in1 - opened.begin());
}

TEST(Samples, StoreTheirIconsAsPlainBitmapsOfTheBlocksDepth)
{
    CDoruvFileEditor file;
    ASSERT_TRUE(file.Open(SamplePath("samples.ptc")));
    const TreeIcons& icons = file.icons;
    EXPECT_EQ(icons.bitsPerPixel, 32);
    ASSERT_FALSE(icons.images.empty());
    for (const SharedBytes& image : icons.images)
        EXPECT_EQ(CheckTreeIcon(ViewOf(image), icons.width, icons.height, icons.bitsPerPixel), "");
}

// A host culls with the box that the file keeps: it is not empty, and the middle of what the particles
// fill while they play lies inside it.
TEST_P(Sample, KeepsABoxThatHoldsWhatItDraws)
{
    const HostedFile file(SamplePath("samples.ptc"));
    const int handle = file.Load(GetParam());
    HostedEmitter emitter(handle);
    DORUV_BOX largest;
    ASSERT_EQ(Doruv_GetBBoxMax(handle, &largest), DORUV_SUCCESS);
    EXPECT_LT(largest.x1, largest.x2);
    EXPECT_LT(largest.y1, largest.y2);

    Doruv_SetBBoxPeriod(handle, 1);
    for (int frame = emitter.CountFramesIn(8000); frame > 0; --frame) {
        emitter.Update();
        DORUV_BOX drawn;
        if (Doruv_GetBBox(handle, &drawn) != DORUV_SUCCESS)
            continue;
        const VECTOR3 centre{(drawn.x1 + drawn.x2) / 2, (drawn.y1 + drawn.y2) / 2, (drawn.z1 + drawn.z2) / 2};
        ASSERT_TRUE(largest.x1 <= centre.x && centre.x <= largest.x2 && largest.y1 <= centre.y &&
                    centre.y <= largest.y2 && largest.z1 <= centre.z && centre.z <= largest.z2)
            << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(All, Sample, testing::ValuesIn(HostedFile(SamplePath("samples.ptc")).ListEffects()));

}  // namespace
}  // namespace Zuverida
