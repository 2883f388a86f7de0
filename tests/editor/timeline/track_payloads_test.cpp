#include "editor/timeline/track_clipboard.h"
#include "engine/base/archive.h"
#include "engine/tracks/composition.h"
#include "engine/tracks/resource_store.h"
#include "engine/tracks/track_kinds.h"
#include "tests/support/keys.h"

namespace Zuverida {
namespace {

std::vector<std::string> NamesOf(const CTimeline& timeline)
{
    std::vector<std::string> names;
    for (const CTrack* track : timeline.GetTracks())
        names.push_back(track->name + (track->selected ? "*" : ""));
    return names;
}

CTrack& AddNamed(CComposition& composition, TrackType type, const std::string& name, int resourceId = kNoResource)
{
    CTrack& track = composition.AddTrack(composition.CreateTrack(type, resourceId));
    track.name = name;
    return track;
}

TEST(TrackPayloads, WholeTracksTravelWithTheirKeysAndGoBeforeTheFirstSelectedTrack)
{
    CComposition source;
    CTrack& moved = AddNamed(source, TrackType::Empty, "Moved");
    AddNamed(source, TrackType::Images, "Stays", 7);
    CTrack& solid = AddNamed(source, TrackType::Solid, "Solid");
    PutKey(moved.GetTransform().position, 0, {1, 2, 0});
    PutKey(moved.GetTransform().position, 9, {3, 4, 0}).selected = true;
    moved.selected = solid.selected = true;
    // A selected key makes it a copy of keys.
    EXPECT_FALSE(SelectsWholeTracks(source));
    moved.GetTransform().position.DeselectAll();
    EXPECT_TRUE(SelectsWholeTracks(source));

    const QByteArray payload = CopyTracks(source, true);
    ASSERT_FALSE(payload.isEmpty());
    EXPECT_EQ(NamesOf(source), std::vector<std::string>{"Stays"});
    EXPECT_TRUE(CopyTracks(source, false).isEmpty()) << "nothing selected";

    CComposition target;
    AddNamed(target, TrackType::Empty, "First");
    AddNamed(target, TrackType::Video, "Second", 3).selected = true;
    AddNamed(target, TrackType::Text, "Third").selected = true;
    ASSERT_TRUE(PasteTracks(target, payload, GetPastePosition(target)));
    EXPECT_EQ(NamesOf(target), (std::vector<std::string>{"First", "Moved*", "Solid*", "Second", "Third"}));
    EXPECT_EQ(target.GetTrack(1).GetType(), TrackType::Empty);
    EXPECT_EQ(target.GetTrack(2).GetType(), TrackType::Solid);
    EXPECT_EQ(FramesOf(target.GetTrack(1).GetTransform().position), (std::vector<int>{0, 9}));
    EXPECT_EQ(&target.GetTrack(1).GetTimeline(), &target);

    // Nothing selected: the end.
    target.ClearSelection();
    ASSERT_TRUE(PasteTracks(target, payload, GetPastePosition(target)));
    EXPECT_EQ(NamesOf(target).back(), "Solid*");
    EXPECT_EQ(target.GetTrackCount(), 7);
    EXPECT_NE(target.GetTrack(1).id, target.GetTrack(5).id);
}

TEST(TrackPayloads, DamagedOrForeignDataChangesNothing)
{
    CComposition source;
    AddNamed(source, TrackType::Empty, "A").selected = true;
    AddNamed(source, TrackType::Camera, "B").selected = true;
    const QByteArray tracks = CopyTracks(source, false);
    source.GetTrack(0).selected = false;
    PutKey(source.GetTrack(1).GetTransform().position, 4, {}).selected = true;
    const QByteArray keys = CopyKeys(source, false);
    ASSERT_FALSE(keys.isEmpty());

    CComposition target;
    AddNamed(target, TrackType::Empty, "Kept").selected = true;
    QByteArray unknownType = tracks;
    unknownType[8] = 99;
    for (const QByteArray& payload : {tracks.left(tracks.size() - 5), keys, unknownType, QByteArray("\1\0\0\0")}) {
        EXPECT_FALSE(PasteTracks(target, payload, 0));
        EXPECT_FALSE(PasteResources(target, payload, 0));
        EXPECT_EQ(NamesOf(target), std::vector<std::string>{"Kept*"});
    }
    EXPECT_FALSE(PasteKeys(target, tracks));
}

std::unique_ptr<CResource> MakePictures(const std::string& name)
{
    auto pictures = std::make_unique<CResourceImages>();
    pictures->name = name;
    pictures->frameSize = {64, 32};
    for (const char* file : {"a.png", "b.png"})
        pictures->pictures.push_back({file, std::make_shared<const Bytes>(Bytes{1, 2, 3})});
    return pictures;
}

struct Definition final : ResourceEmitterDefinition {
    void Serialize(Archive& archive) override { archive.Transfer(value); }
    int value = 5;
};

TEST(TrackPayloads, ResourcesBecomeTracksThatFindTheirResourceWithItsSources)
{
    std::unique_ptr<CResource> pictures = MakePictures("Flames");
    pictures->id = 11;
    auto video = std::make_unique<CResourceVideo>();
    video->id = 12;
    video->frameCount = 12;
    video->SetFileName("/videos/smoke.mp4");
    video->name = "Smoke";
    video->file = {"smoke.mp4", std::make_shared<const Bytes>(Bytes{9, 8, 7, 6})};
    const QByteArray payload = CopyResources({pictures.get(), video.get()});

    CComposition target;
    EXPECT_FALSE(PasteResources(target, payload, -1)) << "no store";
    CStore store;
    target.store = &store;
    AddNamed(target, TrackType::Solid, "Back").selected = true;
    ASSERT_TRUE(PasteResources(target, payload, -1));
    EXPECT_EQ(NamesOf(target), (std::vector<std::string>{"Back", "Flames*", "Smoke*"}));
    ASSERT_EQ(store.GetResourceCount(), 2);
    const auto* images = dynamic_cast<const CResourceImages*>(target.GetTrack(1).GetResource());
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(target.GetTrack(1).GetType(), TrackType::Images);
    ASSERT_EQ(images->pictures.size(), 2u);
    EXPECT_EQ(ViewOf(images->pictures[1].bytes).size(), 3u);
    const auto* clip = dynamic_cast<const CResourceVideo*>(target.GetTrack(2).GetResource());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frameCount, 12);
    EXPECT_EQ(ViewOf(clip->file.bytes).size(), 4u);

    // The same resources again are played from the store; another under a taken identifier and name joins it anew.
    ASSERT_TRUE(PasteResources(target, payload, 0));
    EXPECT_EQ(store.GetResourceCount(), 2);
    EXPECT_EQ(target.GetTrack(0).GetResource(), images);
    std::unique_ptr<CResource> other = MakePictures("Flames");
    static_cast<CResourceImages&>(*other).pictures.pop_back();
    other->id = images->id;
    ASSERT_TRUE(PasteResources(target, CopyResources({other.get()}), -1));
    EXPECT_EQ(store.GetResourceCount(), 3);
    EXPECT_EQ(target.GetTrack(target.GetTrackCount() - 1).GetResource()->GetFrameCount(), 1);
    EXPECT_NE(target.GetTrack(target.GetTrackCount() - 1).resourceId, images->id);

    // A wrong flag, and an emitter that the store cannot read, are refused whole.
    QByteArray flagged = payload;
    flagged[4] = 1;
    auto emitter = std::make_unique<CResourceEmitter>();
    emitter->definition = std::make_unique<Definition>();
    const QByteArray emitters = CopyResources({pictures.get(), emitter.get()});
    emitter->definition.reset();
    EXPECT_EQ(CopyResources({pictures.get(), emitter.get()}), CopyResources({pictures.get()}));
    const int tracks = target.GetTrackCount();
    for (const QByteArray& refused : {flagged, emitters, payload.left(payload.size() - 2)}) {
        EXPECT_FALSE(PasteResources(target, refused, 0));
        EXPECT_EQ(target.GetTrackCount(), tracks);
        EXPECT_EQ(store.GetResourceCount(), 3);
    }
    // A store that reads emitters takes them.
    store.createEmitterDefinition = [] { return std::make_unique<Definition>(); };
    ASSERT_TRUE(PasteResources(target, emitters, -1));
    EXPECT_EQ(target.GetTrack(target.GetTrackCount() - 1).GetType(), TrackType::Emitter);
}

}  // namespace
}  // namespace Zuverida
