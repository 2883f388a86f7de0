#include "editor/base/language.h"
#include "editor/sceneview/cache/cache_folder.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "editor/sceneview/scene_window.h"
#include "editor/timeline/track_window.h"
#include "engine/model/items/folder.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/editor_window.h"
#include "tests/support/drawn_frame.h"
#include "tests/support/keys.h"

namespace Zuverida {
namespace {

class Scrubbing : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        const auto emitter = MakeEmitter("Sparks");
        emitter->duration = 20000;
        emitter->timelineRate = 25;
        TypeBuilder(*emitter).Size(6, 16).Life(0.5f, 1.5f).Number(50).Velocity(30, 140).Spin(90);
        Shape(*emitter);
        document.GetRootFolder().InsertChild(emitter);
        document.Select({emitter.get()});
        ASSERT_TRUE(QTest::qWaitFor([this] { return scene.GetPreview().statistics.current.particles > 0; }));
        frame.GetCommands().Run(Command::Play);
        ASSERT_FALSE(scene.GetPreview().IsPlaying());
    }

    QPoint OnRuler(int frameNumber)
    {
        const CTrackWnd::TimeGeometry g = track.GetTimeGeometry();
        const int x = track.GetTimeOrigin() + track.TimeToPixel(track.GetTimeline().FrameToTime(frameNumber));
        return {x, (g.ruler.top + g.ruler.bottom) / 2};
    }

    /// Presses the ruler where `frameNumber` is, and waits until the scene shows the frame that that gave.
    int ScrubTo(int frameNumber)
    {
        const QPoint point = OnRuler(frameNumber);
        QTest::mousePress(&track, Qt::LeftButton, {}, point);
        QTest::mouseRelease(&track, Qt::LeftButton, {}, point);
        const int reached = track.GetTimeline().GetFrame();
        EXPECT_TRUE(QTest::qWaitFor([&] { return scene.GetPlaybackCache().GetShownFrame() == reached; }));
        return reached;
    }

    std::vector<std::vector<std::byte>> Shown()
    {
        return DrawnFrame(scene.GetPreview().GetScene().GetActiveEmitter()).memory;
    }

    virtual void Shape(CParticleSystemLib& /*emitter*/) {}

    /// As playing from the start shows the frame: after the way to the first interval, at the rate.
    std::vector<std::vector<std::byte>> Played(int frameNumber)
    {
        ShownScene played(document.GetSelection(), document.GetRootFolder(), &document);
        played.Restart();
        while (played.IsIdleSteppingActive())
            played.ContinueIdleStepping();
        while (played.GetActiveEmitter().GetTime() + 1e-6 < frameNumber * 1000.0 / 25)
            played.Step(1000.0 / 25);
        return DrawnFrame(played.GetActiveEmitter()).memory;
    }

    CTV& scene = *frame.findChild<CTV*>();
    CTrackWnd& track = *frame.findChild<CTrackWnd*>();
};

TEST_F(Scrubbing, BackAndForthOnTheRulerShowsWhatPlayingThereShows)
{
    const int far = ScrubTo(100);
    ASSERT_NEAR(far, 100, 2);
    const auto atFar = Played(far);
    EXPECT_EQ(Shown(), atFar);

    const int near = ScrubTo(23);
    ASSERT_NEAR(near, 23, 2);
    EXPECT_EQ(Shown(), Played(near));
    EXPECT_EQ(ScrubTo(100), far);
    EXPECT_EQ(Shown(), atFar);
}

// On its way to a frame beyond the stored ones the scene shows each frame that the cache reaches, as playing does.
TEST_F(Scrubbing, OnItsWayToAFarFrameTheSceneShowsTheFramesReached)
{
    ScrubTo(10);
    const QPoint far = OnRuler(400);
    QTest::mousePress(&track, Qt::LeftButton, {}, far);
    QTest::mouseRelease(&track, Qt::LeftButton, {}, far);
    const int reached = track.GetTimeline().GetFrame();
    PlaybackCache& cache = scene.GetPlaybackCache();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.GetShownFrame() > 10 + PlaybackCache::kStepsPerCall; }));
    const int onTheWay = cache.GetShownFrame();
    ASSERT_LT(onTheWay, reached);
    scene.grabFramebuffer();
    EXPECT_GT(scene.GetPreview().statistics.current.particles, 0);
    EXPECT_EQ(Shown(), Played(onTheWay));

    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.GetShownFrame() == reached; }, 60000));
    scene.grabFramebuffer();
    EXPECT_GT(scene.GetPreview().statistics.current.particles, 0);
    EXPECT_EQ(Shown(), Played(reached));
}

// Right after an edit nothing is stored: a scrub with the button held shows the frames that the cache reaches.
TEST_F(Scrubbing, AScrubRightAfterAnEditShowsParticlesWhileTheButtonIsHeld)
{
    ScrubTo(5);
    {
        const UndoScope edit(document);
        PutKey(document.GetSelectedObject()->GetTrack(false).GetTransform().position, 0, {40, 20, 0});
    }
    PlaybackCache& cache = scene.GetPlaybackCache();
    QPoint at = OnRuler(5);
    QTest::mousePress(&track, Qt::LeftButton, {}, at);
    int drawn = 0, seen = 0;
    for (int f = 10; f <= 200; f += 10) {
        at = OnRuler(f);
        QTest::mouseMove(&track, at);
        QTest::qWait(60);
        scene.grabFramebuffer();
        ++seen;
        drawn += scene.GetPreview().statistics.current.particles > 0;
    }
    EXPECT_EQ(cache.GetChangeCount(), document.GetChangeCount());
    EXPECT_GT(cache.GetShownFrame(), 20) << "the cache went on while the button was held";
    EXPECT_GE(drawn, seen - 2) << "particles showed along the way";
    const int onTheWay = cache.GetShownFrame();
    if (onTheWay != track.GetTimeline().GetFrame()) {
        EXPECT_EQ(Shown(), Played(onTheWay));
    }
    QTest::mouseRelease(&track, Qt::LeftButton, {}, at);
    const int reached = track.GetTimeline().GetFrame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.GetShownFrame() == reached; }, 60000));
    EXPECT_EQ(Shown(), Played(reached));
}

TEST_F(Scrubbing, APressHeldOutsideTheRulerHoldsTheCacheBack)
{
    const int at = ScrubTo(20);
    const CTrackWnd::TimeGeometry g = track.GetTimeGeometry();
    // On the rows, below the band, where a press may begin an edit.
    const QPoint onRows(OnRuler(60).x(), g.ruler.bottom + 30);
    QTest::mousePress(&track, Qt::LeftButton, {}, onRows);
    frame.GetCommands().Run(Command::NextFrame);
    ASSERT_EQ(track.GetTimeline().GetFrame(), at + 1);
    QTest::qWait(400);
    EXPECT_EQ(scene.GetPlaybackCache().GetShownFrame(), at);

    QTest::mouseRelease(&track, Qt::LeftButton, {}, onRows);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene.GetPlaybackCache().GetShownFrame() == at + 1; }));
    EXPECT_EQ(Shown(), Played(at + 1));
}

// A disk too full to store the frames stops the caching: the scene plays from where it stood, and the user is told
// once, with the folder that is full.
TEST_F(Scrubbing, AFullDiskIsToldOnceAndStopsTheCachingForPlay)
{
    ScrubTo(10);
    GetCacheFolder().SetFreeBytesForTesting(CacheFolder::kLeastFreeBytes - 1);
    const QPoint far = OnRuler(300);
    QTest::mousePress(&track, Qt::LeftButton, {}, far);
    QTest::mouseRelease(&track, Qt::LeftButton, {}, far);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene.GetPreview().IsPlaying(); }, 20000));
    GetCacheFolder().SetFreeBytesForTesting(-1);
    ASSERT_EQ(user.errors.size(), 1);
    EXPECT_TRUE(user.errors[0].startsWith(Text("Disc space1"))) << user.errors[0].toStdString();
    EXPECT_TRUE(user.errors[0].contains(GetCacheFolder().GetPath()));
    EXPECT_EQ(user.errorTitles[0], GetProductTitle());
}

TEST_F(Scrubbing, AnEditWhileStoppedShowsItsFrameAnew)
{
    const int at = ScrubTo(30);
    const auto before = Shown();
    {
        const UndoScope edit(document);
        PutKey(document.GetSelectedObject()->GetTrack(false).GetTransform().position, 0, {120, 60, 0});
    }
    PlaybackCache& cache = scene.GetPlaybackCache();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return cache.GetChangeCount() == document.GetChangeCount() && cache.GetShownFrame() == at; }));
    EXPECT_NE(Shown(), before);
    EXPECT_EQ(Shown(), Played(at));
}

// The scene plays at its own rate, so simulating the frame again at the timeline's would show another picture of it.
TEST_F(Scrubbing, StoppingKeepsWhatPlayingShowedLast)
{
    PlaybackCache& cache = scene.GetPlaybackCache();
    frame.GetCommands().Run(Command::Play);
    ASSERT_TRUE(QTest::qWaitFor([&] { return track.GetTimeline().GetFrame() > 20; }));
    frame.GetCommands().Run(Command::Play);
    ASSERT_FALSE(scene.GetPreview().IsPlaying());
    const auto atStop = Shown();
    const double time = scene.GetPreview().GetScene().GetActiveEmitter().GetTime();

    scene.FollowTimeline();
    const int at = track.GetTimeline().GetFrame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.GetShownFrame() == at; }));
    QTest::qWait(300);
    EXPECT_EQ(scene.GetPreview().GetScene().GetActiveEmitter().GetTime(), time);
    EXPECT_EQ(Shown(), atStop);
    EXPECT_EQ(cache.TakeWork().steps, 0);

    // The next frame is simulated as any other.
    frame.GetCommands().Run(Command::NextFrame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.GetShownFrame() == at + 1; }));
    EXPECT_EQ(Shown(), Played(at + 1));
}

// A dialog's preview restarts the scene after it has changed something without an edit.
TEST_F(Scrubbing, ARestartWhileStoppedTakesTheSceneBackToItsFrame)
{
    const int at = ScrubTo(40);
    const auto before = Shown();
    document.RestartAnimation();
    EXPECT_NE(Shown(), before);
    PlaybackCache& cache = scene.GetPlaybackCache();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.GetShownFrame() == at; }));
    EXPECT_FALSE(scene.GetPreview().GetScene().IsIdleSteppingActive());
    EXPECT_EQ(Shown(), Played(at));
}

/// An emitter that emits for 1 s, whose particles live on for up to 1.5 s after that.
class ScrubbingShort : public Scrubbing {
protected:
    void Shape(CParticleSystemLib& emitter) override { emitter.duration = 1000; }
};

// Past the end of the emission the scene still shows the run's particles: the timeline's time goes on with them, past
// its end, and a stop there keeps them.
TEST_F(ScrubbingShort, ThePlayedTimeGoesOnPastTheEndWhileTheParticlesLive)
{
    const CDoruvEmitter& emitter = scene.GetPreview().GetScene().GetActiveEmitter();
    CTimeline& timeline = track.GetTimeline();
    ASSERT_DOUBLE_EQ(timeline.GetDuration(), 1);
    frame.GetCommands().Run(Command::Play);
    ASSERT_TRUE(QTest::qWaitFor([&] { return emitter.GetTime() > 1200; }));
    frame.GetCommands().Run(Command::Play);
    ASSERT_FALSE(scene.GetPreview().IsPlaying());
    scene.grabFramebuffer();
    ASSERT_GT(scene.GetPreview().statistics.current.particles, 0);
    EXPECT_GT(timeline.GetTime(), 1.1);
    EXPECT_NEAR(timeline.GetTime(), emitter.GetTime() / 1000, 2.0 / 25);

    const auto atStop = Shown();
    const double time = emitter.GetTime();
    scene.FollowTimeline();
    const int at = timeline.GetFrame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.GetPlaybackCache().GetShownFrame() == at; }));
    EXPECT_EQ(emitter.GetTime(), time);
    EXPECT_EQ(Shown(), atStop);

    // A new run starts both at the start again.
    frame.GetCommands().Run(Command::Play);
    ASSERT_TRUE(QTest::qWaitFor([&] { return emitter.GetTime() > 0 && emitter.GetTime() < 400; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return timeline.GetTime() < 0.5; }));
}

/// An emitter whose first interval begins 1.025 s into its life, between two frames.
class ScrubbingLate : public Scrubbing {
protected:
    void Shape(CParticleSystemLib& emitter) override
    {
        emitter.duration = 4100;
        emitter.interval1 = 25;
    }
};

TEST_F(ScrubbingLate, TheSceneShowsWhatPlayingShowsAfterTheWayToTheFirstInterval)
{
    const int far = ScrubTo(60);
    EXPECT_EQ(scene.GetPlaybackCache().GetStartFrame(), 25);
    const auto atFar = Played(far);
    EXPECT_EQ(Shown(), atFar);
    // Playing shows nothing before its start, so an earlier frame shows the start.
    const int early = ScrubTo(10);
    EXPECT_EQ(Shown(), Played(early));
    EXPECT_EQ(Shown(), Played(25));
    EXPECT_EQ(ScrubTo(60), far);
    EXPECT_EQ(Shown(), atFar);
}

}  // namespace
}  // namespace Zuverida
