#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/sceneview/cache/cache_folder.h"
#include "editor/sceneview/cache/emitter_states.h"
#include "editor/sceneview/cache/playback_cache.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "engine/model/items/folder.h"
#include "samples/builder/effect_builder.h"
#include "tests/support/drawn_frame.h"
#include "tests/support/keys.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace Zuverida {
namespace {

/// Everything a host would be given to draw.
std::vector<std::vector<std::byte>> RenderArrays(CDoruvEmitter& emitter)
{
    return DrawnFrame(emitter).memory;
}

class PlaybackCacheTest : public testing::Test {
protected:
    PlaybackCacheTest()
    {
        const auto emitter = MakeEmitter();
        emitter->duration = 3000;
        TypeBuilder(*emitter)
            .Size(6, 20)
            .Life(0.4f, 1.2f)
            .Number(40)
            .Velocity(20, 120)
            .Spin(90)
            .Colours({0xFF0000, 0x00FF00});
        root.InsertChild(emitter);
        definition = emitter.get();
        document.Select({definition});
        definition->timelineRate = 25;
        scene = std::make_unique<ShownScene>(TreeNode{definition}, root, &document);
    }

    /// Calls the cache as the scene window does, until it is done; answers the calls.
    int Seek(int frame)
    {
        definition->timeline.SetFrame(frame);
        int calls = 1;
        while (cache.GoToFrame(*scene, document.GetChangeCount()))
            EXPECT_LT(++calls, 10000);
        return calls;
    }

    /// The scene as it looks after playing from the start to `frame` at the timeline's rate.
    std::vector<std::vector<std::byte>> Played(int frame)
    {
        ShownScene played({definition}, root, &document);
        played.Restart();
        for (int step = 0; step < frame; ++step)
            played.Step(1000.0 / 25);
        return RenderArrays(played.GetActiveEmitter());
    }

    TemporaryFolder folder;
    CacheFolder cacheFolder{ToQt(folder.Path("states"))};
    CParticlesDoc document;
    CFolder& root = document.GetRootFolder();
    CParticleSystemLib* definition = nullptr;
    std::unique_ptr<ShownScene> scene;
    PlaybackCache cache{cacheFolder};
};

TEST_F(PlaybackCacheTest, ScrubbingBackAndForthShowsWhatPlayingShows)
{
    const auto at100 = Played(100);
    const auto at23 = Played(23);
    ASSERT_FALSE(at100.empty());
    EXPECT_NE(at100, at23);

    Seek(100);
    EXPECT_EQ(RenderArrays(scene->GetActiveEmitter()), at100);
    EXPECT_EQ(cache.GetStoredSlotCount(), 21);
    cache.TakeWork();

    Seek(23);
    EXPECT_EQ(RenderArrays(scene->GetActiveEmitter()), at23);
    const PlaybackCache::Work back = cache.TakeWork();
    EXPECT_EQ(back.loads, 1);
    EXPECT_EQ(back.steps, 3);

    Seek(100);
    EXPECT_EQ(RenderArrays(scene->GetActiveEmitter()), at100);
    EXPECT_LE(cache.TakeWork().steps, PlaybackCache::kSlotFrames);

    // Once there, another call has nothing to do.
    EXPECT_FALSE(cache.GoToFrame(*scene, document.GetChangeCount()));
    EXPECT_EQ(cache.TakeWork().steps, 0);
}

TEST_F(PlaybackCacheTest, AnEditDiscardsEveryStateAndTheNewLookIsShown)
{
    const auto unedited = Played(12);
    Seek(40);
    const QString before = cache.GetStates().GetFileName();
    EXPECT_TRUE(QFileInfo::exists(before));
    EXPECT_EQ(cache.GetStoredSlotCount(), 9);

    {
        const UndoScope edit(document);
        PutKey(definition->GetTrack(false).GetTransform().position, 0, {150, 40, 0});
    }
    Seek(12);
    EXPECT_FALSE(QFileInfo::exists(before));
    EXPECT_EQ(cache.GetStoredSlotCount(), 3);
    const auto edited = Played(12);
    EXPECT_NE(edited, unedited);
    EXPECT_EQ(RenderArrays(scene->GetActiveEmitter()), edited);
}

TEST_F(PlaybackCacheTest, AFarSeekComesInShortPortionsThatAFullDiskDoesNotStop)
{
    // A run long enough that every frame sought is in it.
    definition->duration = 41000;
    const int calls = Seek(1000);
    EXPECT_GE(calls, 1000 / PlaybackCache::kStepsPerCall);
    EXPECT_EQ(cache.GetCachedFrame(), 1000);
    EXPECT_EQ(cache.GetStoredSlotCount(), 201);

    cache.Clear();
    cacheFolder.SetFreeBytesForTesting(CacheFolder::kLeastFreeBytes);
    Seek(10);
    EXPECT_FALSE(cache.IsOutOfRoom());
    EXPECT_EQ(cache.GetStoredSlotCount(), 3);
    cacheFolder.SetFreeBytesForTesting(CacheFolder::kLeastFreeBytes - 1);
    Seek(30);
    EXPECT_TRUE(cache.IsOutOfRoom());
    EXPECT_EQ(cache.GetStoredSlotCount(), 3);
    EXPECT_EQ(RenderArrays(scene->GetActiveEmitter()), Played(30));
}

// A run that does not go on by itself ends where it waits for a restart: from there on the scene shows nothing, and the
// frames after it are not simulated, while playing on would have begun the next run.
TEST_F(PlaybackCacheTest, ARunIsNotShownPastItsEnd)
{
    definition->duration = 1000;
    const auto nextRun = Played(150);
    ASSERT_FALSE(nextRun.empty());
    Seek(150);
    const int end = cache.GetEndFrame();
    ASSERT_GT(end, 25);
    EXPECT_LT(end, 150);
    EXPECT_NE(RenderArrays(scene->GetActiveEmitter()), nextRun);
    EXPECT_TRUE(DrawnFrame(scene->GetActiveEmitter()).draws.empty());
    cache.TakeWork();
    Seek(400);
    EXPECT_EQ(cache.TakeWork().steps, 0);

    Seek(end - 1);
    EXPECT_EQ(RenderArrays(scene->GetActiveEmitter()), Played(end - 1));
}

// Campfire's flames and smoke show one of several pictures each, chosen from their lives; its logs are a still
// particle and its sparks have trails. A fresh scene, as after the document's views were rebuilt, is handed the
// frame's state, and draws exactly what playing draws there.
TEST(PlaybackCacheSample, AFreshSceneIsHandedWhatPlayingDraws)
{
    const TemporaryFolder folder;
    CacheFolder cacheFolder{ToQt(folder.Path("states"))};
    CParticlesDoc document;
    ASSERT_TRUE(document.Open(ToQt(SamplePath("samples.ptc"))));
    document.UpdateViews();
    CItem2* campfire = nullptr;
    for (const auto& child : document.GetRootFolder().Children())
        campfire = child->name == "Campfire" ? child.get() : campfire;
    ASSERT_TRUE(campfire);
    const double period = 1000.0 / campfire->timelineRate;

    PlaybackCache cache(cacheFolder);
    for (const int frame : {162, 311}) {
        ShownScene fresh({campfire}, document.GetRootFolder(), &document);
        campfire->timeline.SetFrame(frame);
        while (cache.GoToFrame(fresh, document.GetChangeCount())) {
        }
        ShownScene played({campfire}, document.GetRootFolder(), &document);
        played.Restart();
        while (played.IsIdleSteppingActive())
            played.ContinueIdleStepping();
        for (int step = cache.GetStartFrame(); step < frame; ++step)
            played.Step(period);

        const DrawnFrame shown(fresh.GetActiveEmitter()), expected(played.GetActiveEmitter());

        ASSERT_GT(expected.summary.particles, 100);
        EXPECT_TRUE(shown.memory == expected.memory) << frame;
        ASSERT_EQ(shown.draws.size(), expected.draws.size());
        for (std::size_t draw = 0; draw < shown.draws.size(); ++draw) {
            EXPECT_EQ(shown.draws[draw].indexCount, expected.draws[draw].indexCount);
            EXPECT_EQ(shown.draws[draw].changes, expected.draws[draw].changes);
        }
    }
}

/// Runs `body` in a child process, which ends without cleaning up, as a crash would; answers its exit code.
int InChildProcess(const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CacheFolderTest, EachProcessHasItsOwnWhichGoesWithIt)
{
    const TemporaryFolder parent;
    const QString root = ToQt(parent.Path("states"));
    QString mine;
    {
        CacheFolder folder(root);
        ASSERT_TRUE(folder.IsValid());
        mine = folder.GetPath();
        StateFile states(folder, "cas");
        ASSERT_TRUE(states.Append(Bytes{1, 2, 3}));
        ASSERT_TRUE(states.Append(Bytes{4, 5}));
        EXPECT_EQ(states.Read(1), (Bytes{4, 5}));
        EXPECT_FALSE(states.Read(2));
        EXPECT_TRUE(states.GetFileName().startsWith(mine));

        // Another editor, running at the same time, leaves this one's folder alone; when it crashes, its own stays
        // until the next editor starts.
        const int other = InChildProcess([&] {
            auto* leaked = new CacheFolder(root);
            const bool apart =
                leaked->IsValid() && leaked->GetPath() != mine && QFileInfo::exists(states.GetFileName());
            return apart ? 0 : 1;
        });
        EXPECT_EQ(other, 0);
        EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    }
    EXPECT_FALSE(QFileInfo::exists(mine));
    EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    {
        const CacheFolder next(root);
        EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QDir(next.GetPath()).dirName()});
    }
    EXPECT_TRUE(QDir(root).isEmpty());
}

}  // namespace
}  // namespace Zuverida
