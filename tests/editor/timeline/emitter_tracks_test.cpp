#include "editor/base/qt_text.h"
#include "editor/sceneview/cache/cache_folder.h"
#include "editor/timeline/emitter_cache.h"
#include "editor/timeline/emitter_tracks.h"
#include "engine/base/scoped_value.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/state/emitter.h"
#include "engine/tracks/composition.h"
#include "engine/tracks/resource_store.h"
#include "engine/tracks/track_kinds.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/scripted_prompts.h"
#include "tests/support/drawn_frame.h"
#include "tests/support/test_files.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <map>

namespace Zuverida {
namespace {

/// A composition at 25 frames a second with two emitter tracks: "early" plays the sparks from 0 s, "late" the
/// smoke from 1 s on.
class EmitterTracksTest : public testing::Test {
protected:
    EmitterTracksTest()
    {
        timeline.store = &store;
        timeline.GetProperties().framesPerSecond = 25;
        TypeBuilder(*sparks).Size(8).Life(0.3f).Number(60).Velocity(40, 90);
        TypeBuilder(*smoke).Size(20).Life(1.5f).Number(20).Velocity(5, 30);
        for (const auto& definition : {sparks, smoke}) {
            ids.push_back(store.AddResource(CResource::Create(ResourceKind::Emitter)).id);
            auto& source = sources[ids.back()] = std::make_unique<CDoruvEmitter>(environment);
            source->LoadDefinition(definition);
        }
        early = &AddTrack(ids[0], 0);
        late = &AddTrack(ids[1], 1);
    }

    CTrackEmitter& AddTrack(int resource, double offset)
    {
        CTrackEmitter& track = timeline.AddTrack(std::make_unique<CTrackEmitter>(timeline, resource));
        track.offset = offset;
        return track;
    }

    /// What the emitter of a track shows after playing so many frames from its start.
    std::vector<std::vector<std::byte>> Played(const CTrackEmitter* track, int frames)
    {
        CDoruvEmitter played(environment);
        played.Duplicate(*sources.at(track->resourceId));
        // With the track's own seed.
        int& own = played.GetParticleSystem()->randomSeed;
        const ScopedValue<int> seed(own, CEmitterCash::MixSeed(own, track->seed));
        played.ResetToStart();
        played.Update(0);
        for (int frame = 0; frame < frames; ++frame)
            played.Update(1000.0 / 25);
        return DrawnFrame(played).memory;
    }

    static std::vector<std::vector<std::byte>> Look(CDoruvEmitter* emitter)
    {
        return emitter ? DrawnFrame(*emitter).memory : std::vector<std::vector<std::byte>>{};
    }

    TemporaryFolder files;
    CacheFolder folder{ToQt(files.Path("states"))};
    const std::shared_ptr<RuntimeEnvironment> environment = std::make_shared<RuntimeEnvironment>();
    const std::shared_ptr<CParticleSystemLib> sparks = MakeEmitter("Sparks");
    const std::shared_ptr<CParticleSystemLib> smoke = MakeEmitter("Smoke");
    std::vector<int> ids;
    std::map<int, std::unique_ptr<CDoruvEmitter>> sources;
    CStore store;
    CComposition timeline;
    CTrackEmitter* early = nullptr;
    CTrackEmitter* late = nullptr;
    bool playing = false;
    EmitterTrackPlayers players{folder, environment,
                                [this](const CTrackEmitter& track) -> const CDoruvEmitter* {
                                    const auto found = sources.find(track.resourceId);
                                    return found == sources.end() ? nullptr : found->second.get();
                                },
                                [this] { return playing; }};
};

TEST_F(EmitterTracksTest, EachTrackShowsItsEmitterAtItsOwnFrame)
{
    // Nothing stored yet: the late track, 25 frames behind, has the fewest frames to go.
    EXPECT_EQ(players.Seek(timeline, 40), 16);
    EXPECT_EQ(Look(players.GetShown(*early)), Played(early, 40));
    EXPECT_EQ(Look(players.GetShown(*late)), Played(late, 15));

    // Back within what is stored, and before the late track begins.
    EXPECT_EQ(players.Seek(timeline, 20), 0);
    EXPECT_EQ(timeline.GetFrame(), 20);
    EXPECT_EQ(Look(players.GetShown(*early)), Played(early, 20));
    EXPECT_EQ(players.GetShown(*late), nullptr);

    // Playing goes on frame by frame from there, as playing from the start does; the late track waits for its start.
    playing = true;
    for (int frame = 21; frame <= 30; ++frame) {
        timeline.SetFrame(frame);
        players.Update(timeline);
        if (frame == 24) {
            EXPECT_EQ(players.GetShown(*late), nullptr);
        }
    }
    EXPECT_EQ(Look(players.GetShown(*early)), Played(early, 30));
    EXPECT_EQ(Look(players.GetShown(*late)), Played(late, 5));
}

// States that cannot be stored leave the tracks' emitters unshown instead of ending the editor, and the user hears of
// it once.
TEST_F(EmitterTracksTest, StatesThatCannotBeStoredShowNothingAndAreToldOnce)
{
    const ScriptedPrompts user;
    folder.SetFreeBytesForTesting(CacheFolder::kLeastFreeBytes - 1);
    players.Seek(timeline, 40);
    EXPECT_EQ(players.GetShown(*early), nullptr);
    EXPECT_EQ(players.GetShown(*late), nullptr);
    players.Seek(timeline, 45);
    QCoreApplication::processEvents();
    ASSERT_EQ(user.errors.size(), 1);
    EXPECT_TRUE(user.errors[0].contains(folder.GetPath()));

    folder.SetFreeBytesForTesting(-1);
    players.Clear();
    players.Seek(timeline, 40);
    EXPECT_EQ(Look(players.GetShown(*early)), Played(early, 40));
}

TEST_F(EmitterTracksTest, TwoTracksOfOneEmitterPlayDifferentParticles)
{
    CTrackEmitter& again = AddTrack(ids[0], 0);
    players.Seek(timeline, 20);
    ASSERT_GE(early->seed, 0);
    EXPECT_NE(again.seed, early->seed);
    const auto first = Look(players.GetShown(*early));
    EXPECT_NE(Look(players.GetShown(again)), first);
    EXPECT_EQ(Look(players.GetShown(again)), Played(&again, 20));
    EXPECT_EQ(first, Played(early, 20));
}

TEST_F(EmitterTracksTest, ATrackReadAgainPlaysOnWithTheEmitterOfItsEarlierSelf)
{
    players.Seek(timeline, 30);
    CDoruvEmitter* running = players.GetShown(*early);
    ASSERT_NE(running, nullptr);
    const int seed = early->seed;
    // As reading the timeline again does: the track goes, and one with its identifier comes.
    std::unique_ptr<CTrack> old = timeline.TakeTrack(0);
    auto fresh = std::make_unique<CTrackEmitter>(timeline, ids[0]);
    fresh->id = old->id;
    early = &timeline.AddTrack(std::move(fresh), 0);
    old.reset();
    players.Seek(timeline, 31);
    EXPECT_EQ(players.GetShown(*early), running);
    EXPECT_EQ(early->seed, seed);
    EXPECT_EQ(Look(running), Played(early, 31));
    EXPECT_EQ(players.GetPlayerCount(), 2);
}

TEST_F(EmitterTracksTest, OnlyTracksThatTakePartArePlayed)
{
    players.Seek(timeline, 30);
    ASSERT_EQ(players.GetPlayerCount(), 2);

    late->solo = true;
    players.Seek(timeline, 31);
    EXPECT_EQ(players.GetShown(*early), nullptr);
    EXPECT_EQ(Look(players.GetShown(*late)), Played(late, 6));
    late->solo = false;
    late->enabled = false;
    players.Seek(timeline, 32);
    EXPECT_EQ(players.GetPlayerCount(), 1);

    // A track without an emitter to play, and one that left the timeline, keep nothing.
    early->resourceId = ids[0] + ids[1];
    players.Update(timeline);
    EXPECT_EQ(players.GetPlayerCount(), 0);
    early->resourceId = ids[0];
    players.Seek(timeline, 32);
    ASSERT_EQ(players.GetPlayerCount(), 1);
    std::unique_ptr<CTrack> taken = timeline.TakeTrack(0);
    players.Update(timeline);
    EXPECT_EQ(players.GetPlayerCount(), 0);
}

}  // namespace
}  // namespace Zuverida
