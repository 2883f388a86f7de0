#include "editor/base/qt_text.h"
#include "editor/sceneview/cache/cache_folder.h"
#include "editor/timeline/emitter_cache.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/simulation/particle_moves.h"
#include "engine/runtime/state/emitter.h"
#include "samples/builder/effect_builder.h"
#include "tests/support/drawn_frame.h"
#include "tests/support/keys.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

/// An emitter of one second, which ends there, played at 25 frames a second.
class EmitterCacheTest : public testing::Test {
protected:
    EmitterCacheTest()
    {
        TypeBuilder(*definition).Size(8).Life(0.3f).Number(60).Velocity(40, 90);
        definition->duration = 1000;
        source.LoadDefinition(definition);
    }

    std::unique_ptr<CEmitterCash> Make(int pause)
    {
        return std::make_unique<CEmitterCash>(folder, source, environment, 25, pause, [this] { return playing; });
    }

    static std::vector<std::vector<std::byte>> Look(CEmitterCash& cache)
    {
        return DrawnFrame(cache.GetEmitter()).memory;
    }

    TemporaryFolder files;
    CacheFolder folder{ToQt(files.Path("states"))};
    const std::shared_ptr<CParticleSystemLib> definition = MakeEmitter();
    const std::shared_ptr<RuntimeEnvironment> environment = std::make_shared<RuntimeEnvironment>();
    CDoruvEmitter source{environment};
    bool playing = false;
};

TEST_F(EmitterCacheTest, SeeksLoadOneStateBackAndSimulateOnlyWhatIsMissing)
{
    const auto cache = Make(10);
    ASSERT_TRUE(cache->GoToFrame(12));
    EXPECT_EQ(cache->GetStoredCount(), 13);
    const auto at12 = Look(*cache);
    ASSERT_TRUE(cache->GoToFrame(20));
    EXPECT_EQ(cache->GetStoredCount(), 21);
    cache->TakeLoadCount();

    ASSERT_TRUE(cache->GoToFrame(12));
    EXPECT_EQ(cache->TakeLoadCount(), 1);
    EXPECT_EQ(Look(*cache), at12);
    ASSERT_TRUE(cache->GoToFrame(12));
    EXPECT_EQ(cache->TakeLoadCount(), 0);
    EXPECT_FALSE(cache->GoToFrame(-1));

    // Playing on from a seek gives what seeking there gives.
    playing = true;
    for (int frame = 13; frame <= 20; ++frame)
        cache->GoToFrame(frame);
    const auto played = Look(*cache);
    playing = false;
    cache->GoToFrame(3);
    cache->GoToFrame(20);
    EXPECT_EQ(Look(*cache), played);
    EXPECT_EQ(definition->interval2, 100);
}

TEST_F(EmitterCacheTest, APauseShowsNothingBetweenRuns)
{
    const auto cache = Make(10);
    cache->GoToFrame(200);
    // A second of births, and the last particle's life.
    const int run = cache->GetLoopStart();
    ASSERT_GT(run, 25);
    EXPECT_LT(run, 40);
    EXPECT_FALSE(cache->GoToFrame(run + 3));
    EXPECT_FALSE(cache->GoToFrame(2 * (run + 10) + run + 9));
    for (int frame = run; frame < run + 10; ++frame)
        EXPECT_EQ(cache->MapFrame(frame), -1) << frame;
    EXPECT_EQ(cache->MapFrame(run + 10 + 5), 5);
    EXPECT_TRUE(cache->GoToFrame(run + 10 + 5));
    const auto again = Look(*cache);
    cache->GoToFrame(5);
    EXPECT_EQ(Look(*cache), again);
}

TEST_F(EmitterCacheTest, ALoopLearnsItsPeriodAndTheFilesGoWithTheCache)
{
    auto cache = Make(0);
    cache->GoToFrame(300);
    const int start = cache->GetLoopStart(), period = cache->GetLoopPeriod();
    ASSERT_GT(start, 0);
    ASSERT_GT(period, 0);
    EXPECT_EQ(cache->MapFrame(start + period + 3), start + 3);
    EXPECT_EQ(cache->MapFrame(start - 1), start - 1);
    EXPECT_LE(cache->GetStoredCount(), start + period + 1);

    EXPECT_EQ(definition->interval2, 100);
    EXPECT_FALSE(QDir(folder.GetPath()).entryList({"*.csh"}).isEmpty());
    EXPECT_FALSE(QDir(folder.GetPath()).entryList({"*.csl"}).isEmpty());
    cache.reset();
    EXPECT_TRUE(QDir(folder.GetPath()).entryList({"*.csh", "*.csl"}).isEmpty());
}

// Every run of a loop, played or sought, starts where the working interval starts, as the first run does.
TEST_F(EmitterCacheTest, EachRunOfALoopStartsAtItsWorkingInterval)
{
    definition->interval1 = 30;
    const auto cache = Make(0);
    const double start = definition->duration * 0.3;
    cache->GoToFrame(300);
    const int loopStart = cache->GetLoopStart();
    ASSERT_GT(loopStart, 0);
    ASSERT_TRUE(cache->GoToFrame(0));
    EXPECT_NEAR(cache->GetEmitter().GetTime(), start, 1);
    ASSERT_TRUE(cache->GoToFrame(loopStart));
    EXPECT_NEAR(cache->GetEmitter().GetTime(), start, 1) << "sought";

    playing = true;
    int runs = 0;
    double last = 0;
    for (int frame = 0; frame <= 2 * loopStart + 2; ++frame) {
        ASSERT_TRUE(cache->GoToFrame(frame));
        const double time = cache->GetEmitter().GetTime();
        if (time < last) {
            ++runs;
            EXPECT_NEAR(time, start, 1) << "played, frame " << frame;
        }
        last = time;
    }
    EXPECT_GE(runs, 1);
}

// Where each state begins is read from the index file beside the states: 4 bytes a state, little-endian.
TEST_F(EmitterCacheTest, StatesAreFoundThroughTheirIndexFile)
{
    const auto cache = Make(10);
    ASSERT_TRUE(cache->GoToFrame(6));
    const auto at2 = (cache->GoToFrame(2), Look(*cache));
    const auto at5 = (cache->GoToFrame(5), Look(*cache));
    ASSERT_NE(at2, at5);
    QFile index(cache->GetStates().GetIndexFileName());
    ASSERT_TRUE(index.open(QIODevice::ReadWrite));
    QByteArray entries = index.readAll();
    ASSERT_EQ(entries.size(), 4 * cache->GetStoredCount());
    const auto entry = [&](int i) {
        std::int32_t offset = 0;
        for (int b = 3; b >= 0; --b)
            offset = offset << 8 | static_cast<unsigned char>(entries[4 * i + b]);
        return offset;
    };
    EXPECT_EQ(entry(0), 0);
    for (int i = 1; i < cache->GetStoredCount(); ++i)
        EXPECT_GT(entry(i), entry(i - 1)) << "the length of the states before state " << i;
    EXPECT_LT(entry(cache->GetStoredCount() - 1), QFileInfo(cache->GetStates().GetFileName()).size());

    // An index whose second entry names where the fifth state begins, and the third where the sixth does: frame 2
    // is then read from there.
    QByteArray changed = entries;
    changed.replace(4 * 2, 4, entries.mid(4 * 5, 4));
    changed.replace(4 * 3, 4, entries.mid(4 * 6, 4));
    index.seek(0);
    index.write(changed);
    index.close();
    ASSERT_TRUE(cache->GoToFrame(2));
    EXPECT_EQ(Look(*cache), at5);
}

// A seek runs the emitter from a stored state, so particles that stay behind a moving emitter while it plays go with it
// while it seeks; the emitter's own setting is what it was afterwards, and playing on from there leaves them behind.
TEST_F(EmitterCacheTest, ASeekCarriesParticlesThatPlayingLeavesBehind)
{
    CKeyArrayPosition& path = definition->GetTrack(false).GetTransform().position;
    PutKey(path, 0, {0, 0, 0});
    PutKey(path, 25, {300, 0, 0});
    const auto simulated = [this](bool attached, int frames) {
        CDoruvEmitter emitter{environment};
        emitter.Duplicate(source);
        // The mode is the definition's, which the cache shares, so it is put back.
        const ScopedAttachment mode(emitter, attached, std::nullopt);
        emitter.ResetToStart();
        emitter.Update(0);
        for (int i = 0; i < frames; ++i)
            emitter.Update(40);
        return DrawnFrame(emitter).memory;
    };
    ASSERT_NE(simulated(true, 20), simulated(false, 20)) << "the emitter moves";

    const auto cache = Make(10);
    ASSERT_FALSE(cache->IsParticlesAttached());
    ASSERT_TRUE(cache->GoToFrame(20));
    EXPECT_EQ(Look(*cache), simulated(true, 20));
    EXPECT_FALSE(cache->IsParticlesAttached());

    playing = true;
    cache->GoToFrame(21);
    CDoruvEmitter played{environment};
    played.Duplicate(source);
    played.ParticlesAttached() = true;
    played.ResetToStart();
    played.Update(0);
    for (int i = 0; i < 20; ++i)
        played.Update(40);
    played.ParticlesAttached() = false;
    played.Update(40);
    EXPECT_EQ(Look(*cache), DrawnFrame(played).memory);
}

}  // namespace
}  // namespace Zuverida
