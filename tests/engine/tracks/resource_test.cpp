#include "engine/tracks/resource_store.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track_kinds.h"
#include "tests/support/records.h"
#include "tests/support/test_files.h"

#include <fstream>

namespace Zuverida {
namespace {

std::unique_ptr<CResourceImages> MakeSequence(int count, const std::string& fileName = "a.png")
{
    auto images = std::make_unique<CResourceImages>();
    images->pictures.assign(count, {fileName, ShareBytes({1, 2, 3})});
    return images;
}

TEST(Resource, ASequencePlaysItsRunsAndPauses)
{
    CStore store;
    store.AddResource(std::make_unique<CResourceVideo>());
    CResource& images = store.AddResource(MakeSequence(10));
    images.frameRate = 1;
    images.pauseFrames = 2;
    images.repeatCount = 2;
    CTimeline timeline;
    timeline.store = &store;
    const auto track = CreateTrackFromResource(images, timeline);
    EXPECT_EQ(track->outPoint, 22);
    store.SwapResources(0, 1);

    const std::tuple<double, double, int> cases[] = {{100, 3, 3},   {100, 10, -1}, {100, 13, 1}, {100, 24, -1},
                                                     {100, -2, -1}, {200, 6, 3},   {-100, 0, 9}, {-100, 11, -1}};
    for (const auto& [stretch, time, frame] : cases) {
        track->stretch = stretch;
        EXPECT_EQ(track->GetSequenceFrame(time), frame) << stretch << " % at " << time;
    }

    track->SetResource(-5);
    EXPECT_EQ(track->GetResource(), nullptr);
    EXPECT_EQ(track->GetSequenceFrame(0), -1);
}

TEST(Resource, ATrackKeepsWhereItFoundItsResourceAndChecksItBeforeUse)
{
    CStore store;
    store.AddResource(MakeSequence(2));
    const int id = store.AddResource(std::make_unique<CResourceVideo>()).id;
    CTimeline timeline;
    timeline.store = &store;
    const auto track = timeline.CreateTrack(TrackType::Video, id);
    EXPECT_EQ(track->GetResource(), &store.GetResource(1));
    EXPECT_EQ(track->resourceIndexHint, 1);
    const Bytes record = SaveToBytes(*track);
    EXPECT_EQ(Bytes(record.begin() + 12, record.begin() + 16), MakeBytes(1)) << "after the version and identifiers";

    store.SwapResources(0, 1);
    const auto read = timeline.CreateTrack(TrackType::Video, id);
    LoadFromBytes(*read, record);
    EXPECT_EQ(read->resourceIndexHint, 1);
    EXPECT_EQ(read->GetResource(), &store.GetResource(0)) << "the hint names another resource now";
    EXPECT_EQ(read->resourceIndexHint, 0);
    read->resourceIndexHint = 99;
    EXPECT_EQ(read->GetResource(), &store.GetResource(0));
}

TEST(ResourceStore, KeepsIdentifiersUnique)
{
    CStore store;
    EXPECT_EQ(store.AddResource(MakeSequence(1)).order, 1);
    const int second = store.AddResource(MakeSequence(1), 0).id;
    EXPECT_NE(second, 1);
    store.ReplaceResource(0, std::make_unique<CResourceVideo>());
    EXPECT_EQ(store.FindResource(second), 0);
}

TEST(ResourceStore, CarriesSourceFilesUnderBareNames)
{
    const auto recordWith = [](const std::string& fileName) {
        CStore store;
        store.AddResource(MakeSequence(2, fileName));
        store.withData = true;
        return SaveToBytes(store);
    };
    CStore loaded;
    LoadFromBytes(loaded, recordWith("..\\../x.png"));
    const ResourceFile& file = static_cast<CResourceImages&>(loaded.GetResource(0)).pictures.at(1);
    EXPECT_EQ(file.name, "x.png");
    EXPECT_EQ(*file.bytes, (Bytes{1, 2, 3}));

    ExpectEveryCutRefused<CStore>(recordWith("x.png"));
    EXPECT_THROW(LoadFromBytes(loaded, recordWith("a/..")), ArchiveError);
    EXPECT_THROW(LoadFromBytes(loaded, MakeBytes(0, false, 1, 3)), ArchiveError);
}

TEST(ResourceStore, LooksForTheSourcesOfWhatItReads)
{
    const TemporaryFolder folder;
    std::ofstream(folder.Path("there.avi"), std::ios::binary) << "12345";
    CStore store;
    for (const char* name : {"there.avi", "gone.avi"}) {
        CResource& video = store.AddResource(std::make_unique<CResourceVideo>());
        video.SetFileName(folder.Path(name));
        video.fileTime = 77;
        video.fileSize = 9;
    }
    CStore loaded;
    LoadFromBytes(loaded, SaveToBytes(store));
    const CResource& there = loaded.GetResource(0);
    EXPECT_TRUE(there.present);
    EXPECT_EQ(there.fileSize, 5);
    EXPECT_NE(there.fileTime, 77u);
    const CResource& gone = loaded.GetResource(1);
    EXPECT_FALSE(gone.present);
    EXPECT_EQ(gone.fileTime, 0u);
}

TEST(ResourceStore, AnEmitterRecordRoundTripsBetweenOthersAndIsRefusedWithoutADefinition)
{
    struct Definition final : ResourceEmitterDefinition {
        int value = 0;
        void Serialize(Archive& archive) override { archive.Transfer(value); }
    };
    CStore store;
    auto& emitter = static_cast<CResourceEmitter&>(store.AddResource(CResource::Create(ResourceKind::Emitter)));
    store.AddResource(MakeSequence(2, "b.png")).frameRate = 12;
    EXPECT_THROW(SaveToBytes(store), ArchiveError) << "a record without its definition would be dropped";

    emitter.definition = std::make_unique<Definition>();
    static_cast<Definition&>(*emitter.definition).value = 5;
    emitter.emitterName = "Sparks";
    emitter.previewSize = {2, 1};
    emitter.previewColours = {0xFF0000FF, 0xFF00FF00};
    emitter.startTime = 1.5;
    const Bytes record = SaveToBytes(store);

    CStore loaded;
    loaded.createEmitterDefinition = [] { return std::make_unique<Definition>(); };
    LoadFromBytes(loaded, record);
    ASSERT_EQ(loaded.GetResourceCount(), 2);
    const auto& read = static_cast<CResourceEmitter&>(loaded.GetResource(0));
    EXPECT_EQ(static_cast<Definition&>(*read.definition).value, 5);
    EXPECT_EQ(read.emitterName, "Sparks");
    EXPECT_EQ(read.previewColours, emitter.previewColours);
    EXPECT_EQ(read.startTime, 1.5);
    EXPECT_EQ(loaded.GetResource(1).frameRate, 12) << "the record after it is read in step";
    EXPECT_EQ(SaveToBytes(loaded), record);

    CStore unable;
    EXPECT_THROW(LoadFromBytes(unable, record), ArchiveError) << "nothing to read the definition into";
}

}  // namespace
}  // namespace Zuverida
