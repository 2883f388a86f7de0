#include "engine/tracks/composition.h"
#include "engine/tracks/track_kinds.h"
#include "tests/support/keys.h"
#include "tests/support/records.h"

namespace Zuverida {
namespace {

TEST(Timeline, SnapsOnlyTimesThatAllButHitAFrame)
{
    const std::tuple<double, int, double> cases[] = {{0.39999999, 10, 0.4}, {0.40000001, 10, 0.4}, {0.39, 9, 0.39}};
    for (const auto& [time, frame, timeAfter] : cases) {
        CTimeline timeline;
        timeline.SetTime(time);
        EXPECT_EQ(timeline.GetFrame(), frame);
        EXPECT_DOUBLE_EQ(timeline.GetTime(), timeAfter);
    }
    EXPECT_EQ(CTimeline().GetLastFrame(), 750);
    EXPECT_EQ(CTimeline().ConvertFrame(25, 30), 30);
}

TEST(Timeline, ViewportIsCentredOrPutInOrder)
{
    CTimeline timeline;
    EXPECT_EQ(timeline.GetViewportRect(), (ViewportRect{-360, -288, 360, 288}));
    timeline.ownViewport = true;
    timeline.viewport = {10, 0, 4, 5};
    EXPECT_EQ(timeline.GetViewportRect(), (ViewportRect{2, 0, 11, 5}));
}

TEST(TrackRect, LiesAboutTheTracksOrigin)
{
    CTimeline timeline;
    CTrackSolid solid(timeline);
    const struct {
        TrackSize size;
        ViewportRect rect;
    } cases[] = {{{5, 4}, {-2, -2, 3, 2}}, {{100, 100}, {-50, -50, 50, 50}}, {{1, 0}, {0, 0, 1, 0}}};
    for (const auto& c : cases) {
        solid.size = c.size;
        EXPECT_EQ(solid.GetRect(), c.rect) << c.size.width << " x " << c.size.height;
    }
    EXPECT_EQ(CTrackEmpty(timeline).GetRect(), (ViewportRect{-50, -50, 50, 50}));
}

TEST(Timeline, NestedPhysicsTimelinesRepeat)
{
    CTimeline outer, windTimeline, itemTimeline;
    windTimeline.SetDuration(4);
    itemTimeline.SetDuration(4);
    CTrackWind wind(windTimeline);
    CTrackEmpty item(itemTimeline);
    wind.offset = item.offset = 2;
    outer.AddTrack(wind);
    outer.AddTrack(item);
    EXPECT_EQ(wind.id, 1);
    EXPECT_NE(item.id, 1);

    outer.SetTime(7);
    outer.SyncNestedTimelines();
    EXPECT_EQ(windTimeline.GetTime(), 1);
    EXPECT_EQ(itemTimeline.GetTime(), 9);
}

TEST(Timeline, SelectsTracksAsClicksDo)
{
    CComposition timeline;
    for (int i = 0; i < 4; ++i)
        timeline.AddTrack(timeline.CreateTrack(TrackType::Solid));
    timeline.SelectTrack(3, SelectMode::Replace);
    EXPECT_EQ(timeline.GetSingleSelectedTrack(), 3);
    timeline.SelectTrack(1, SelectMode::Extend);
    EXPECT_EQ(timeline.GetSingleSelectedTrack(), -1);

    CPropertyTransform& keys = timeline.GetTrack(2).GetTransform();
    PutKey(keys.anchor, 0, {}).selected = true;
    keys.scale.selected = true;
    const SelectionCounts counts = timeline.CountSelection();
    EXPECT_EQ((std::array{counts.tracks, counts.keyedArrays, counts.keylessArrays}), (std::array{3, 1, 1}));
    timeline.SelectTrack(2, SelectMode::Toggle);
    EXPECT_FALSE(keys.anchor.HasSelection());
}

TEST(Composition, EveryKindSurvivesACopy)
{
    CComposition source;
    for (int code = 0; code <= static_cast<int>(TrackType::Last); ++code) {
        if (auto track = source.CreateTrack(static_cast<TrackType>(code)))
            source.AddTrack(std::move(track));
    }
    ASSERT_EQ(source.GetTrackCount(), 11) << "all but the material layer";
    static_cast<CTrackEmitter&>(source.GetTrack(0)).seed = 42;
    static_cast<CTrackText&>(source.GetTrack(3)).SetText("Hello", {.face = "Serif", .italic = true});
    static_cast<CTrackSolid&>(source.GetTrack(4)).size = {5, 4};

    CComposition copy;
    copy.CopyFrom(source, {});
    ASSERT_EQ(copy.GetTrackCount(), 11);
    EXPECT_EQ(static_cast<CTrackEmitter&>(copy.GetTrack(0)).seed, 42);
    EXPECT_EQ(static_cast<CTrackText&>(copy.GetTrack(3)).font.face, "Serif");
    EXPECT_EQ(copy.GetTrack(4).GetSize(), (TrackSize{5, 4}));
    source.CopyFrom(copy, {});
    EXPECT_TRUE(source.IsSameAs(copy));
}

TEST(Composition, RefusesDamage)
{
    const Bytes start = MakeBytes(1, 720, 576, 1.0, 25, 0.0, 30.0, 0.0);
    for (const Bytes& tracks : {MakeBytes(1, 12, -1), MakeBytes(1, -1, -1), MakeBytes(1, 8, -1), MakeBytes(-1)}) {
        CComposition timeline;
        EXPECT_THROW(LoadFromBytes(timeline, MakeBytes(start, tracks, Bytes(2000))), ArchiveError);
    }
    CComposition timeline;
    timeline.AddTrack(timeline.CreateTrack(TrackType::Text));
    ExpectEveryCutRefused<CComposition>(SaveToBytes(timeline));
}

}  // namespace
}  // namespace Zuverida
