#include "engine/model/items/graphics.h"
#include "engine/model/items/physics_items.h"
#include "engine/tracks/track_kinds.h"
#include "samples/builder/effect_builder.h"
#include "tests/support/records.h"
#include "tests/support/sample_effect.h"
#include "tests/support/test_pictures.h"

namespace Zuverida {
namespace {

constexpr std::uint8_t kYes = 1, kNo = 0;
constexpr std::uint8_t kFolderCode = 1;

Bytes OldItem(const char* name)
{
    return MakeBytes(0, name, kNo);
}

/// At (3, 4) with scale 2 and icon 12; from version 1 at (5, 6, 7) in 3D; from version 2 with tracks at the origin.
Bytes Scene(int version, const Bytes& afterTracks = {}, CPictureListLib pictures = CPictureListLib())
{
    CTimeline timeline;
    CTrackEmpty flat(timeline), space(timeline, true);
    const Bytes versioned[] = {
        {},
        MakeBytes(-420.0f, 0.0f, 0.0f, VECTOR3{5, 6, 7}),
        MakeBytes(0.0f, QUATERNION(), 8.0, 24, 0.0, ViewFactors(), SaveToBytes(flat), SaveToBytes(space)),
    };
    return MakeBytes(version, 3, 4, ItemRectangle(), 2.0f, 1.0f, kNo, 12, 0, BackgroundRect(),
                     versioned[version > 0 ? 1 : 0], versioned[version > 1 ? 2 : 0], afterTracks, BACKGROUND_SETTINGS(),
                     pictures, CAVILib());
}

/// Version 0, without the camera choice.
Bytes OldExtension()
{
    return MakeBytes(Filer(), 0, 1, 2, 3);
}

Bytes OldWind(const Bytes& scene)
{
    return MakeBytes(OldItem("Gust"), scene, OldExtension(), 0, kYes);
}

TEST(ItemRecord, ReadsEverySceneVersion)
{
    const Bytes tail = MakeBytes(0, kNo, 1.5f, std::array<int, 6>{}, kYes);
    const struct {
        int version;
        Bytes afterTracks;
        SortingMode sorting;
    } cases[] = {
        {0, {}, SortingMode::CameraNear},
        {1, {}, SortingMode::CameraNear},
        {2, {}, SortingMode::CameraNear},
        {3, MakeBytes(kNo), SortingMode::None},
        {3, MakeBytes(kYes), SortingMode::CameraNear},
        {4, MakeBytes(2), SortingMode::MixedInverse},
        {5, MakeBytes(1, tail), SortingMode::Mixed},
        {6, MakeBytes(1, tail), SortingMode::Mixed},
        {7, MakeBytes(1, tail, kNo), SortingMode::Mixed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        CWind wind;
        LoadFromBytes(wind, OldWind(Scene(c.version, c.afterTracks)));
        EXPECT_EQ(wind.position2d, (ItemPoint{3, 4}));
        EXPECT_EQ(wind.camera.GetScale(), c.version > 0 ? 2 : 1);
        EXPECT_EQ(wind.timelineRate, c.version > 1 ? 24 : 0);
        EXPECT_EQ(wind.sortingMode, c.sorting);
        EXPECT_EQ(wind.tailPreview.delay, c.version > 4 ? 1.5f : 3.0f);
        EXPECT_EQ(wind.modelPosition, (std::array{1, 2, 3}));
        EXPECT_TRUE(wind.cameraId == kNoCamera && wind.GetTrack(true).is3d && wind.is3d);
    }
    ExpectEveryCutRefused<CWind>(OldWind(Scene(7, cases[8].afterTracks)));
}

TEST(ItemRecord, OldBackgroundsMoveIntoTheManagerOnce)
{
    const CDoruvFileEditor file;
    CWind items[2];
    for (CWind& item : items) {
        LoadFromBytes(item, OldWind(Scene(0, {}, MakePictureList({1, 2}))), file.MakeContext());
        EXPECT_TRUE(item.backgroundPictures.IsLink());
        EXPECT_EQ(item.backgroundPictures.GetFrameCount(), 2);
    }
    EXPECT_EQ(file.Resources().backgrounds.GetListCount(), 1);
}

TEST(ItemRecord, BackgroundPlacementIsKeptWhileThereIsABackground)
{
    CWind item, read;
    item.backgroundRect = {640, 480, 1, 2};
    item.backgroundScale = 3;
    LoadFromBytes(read, SaveToBytes(item));
    EXPECT_TRUE(read.backgroundRect == BackgroundRect() && read.backgroundScale == 1);

    item.backgroundVideo.name = "film.avi";
    LoadFromBytes(read, SaveToBytes(item));
    EXPECT_TRUE(read.backgroundRect == (BackgroundRect{640, 480, 1, 2}) && read.backgroundScale == 3);
}

TEST(ItemRecord, SavingAFileForgetsThePlacementOfARemovedBackground)
{
    CDoruvFileEditor file = MakeSampleEffect();
    auto& wind = SampleItem<CWind>(file, kGustId);
    wind.backgroundRect = {640, 480, 1, 2};
    wind.backgroundScale = 3;
    file.TakeSnapshot();
    EXPECT_EQ(wind.backgroundScale, 3) << "a snapshot changes nothing";

    file.SaveToMemory();
    EXPECT_EQ(wind.backgroundRect, BackgroundRect());
    EXPECT_EQ(wind.backgroundScale, 1);
}

TEST(ItemRecord, ReservedWordsOfTheSettingsAreKeptButNotCompared)
{
    CWind item, read;
    item.tailPreview.reserved = 5;
    item.boundingBox.reserved = 6;
    item.backgroundRectangles.reserved = 7;
    LoadFromBytes(read, SaveToBytes(item));
    EXPECT_EQ(std::tuple(read.tailPreview.reserved, read.boundingBox.reserved, read.backgroundRectangles.reserved),
              std::tuple(5, 6, 7));
    EXPECT_TRUE(read.tailPreview == TAIL_PREVIEW() && read.boundingBox == BBOX_SETTINGS() &&
                read.backgroundRectangles == BACKGROUND_SETTINGS());
    EXPECT_EQ(MakeBytes(read.tailPreview), MakeBytes(item.tailPreview));
    EXPECT_EQ(MakeBytes(read.boundingBox), MakeBytes(item.boundingBox));

    // A record without the marker has the width in that place, and no reserved word.
    BACKGROUND_SETTINGS old;
    LoadFromBytes(old, MakeBytes(kYes, 30, 40, 1u, 2u));
    EXPECT_EQ(std::tuple(old.reserved, old.scaled, old.width, old.height), std::tuple(0, true, 30, 40));
}

TEST(FolderRecord, ReadsEveryVersion)
{
    const Bytes animatedWithChild = MakeBytes(kYes, kNo, 1, kFolderCode, OldItem("Child"), 0);
    const struct {
        const char* what;
        Bytes afterMarker;
        int iconIndex;
        ItemPoint position;
    } cases[] = {
        {"version 1", MakeBytes(1), kNoIcon, {}},
        {"a later version reads as 1", MakeBytes(5), kNoIcon, {}},
        {"without tracks, the placement holds", MakeBytes(2, Scene(1)), 19, {3, 4}},
        {"with tracks, the keys hold", MakeBytes(3, Scene(2), OldExtension()), 19, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFolder folder;
        LoadFromBytes(folder, MakeBytes(OldItem("Group"), kFolderMarker, c.afterMarker, animatedWithChild));
        EXPECT_EQ(folder.Children().at(0)->GetFullPath(), "Group/Child");
        EXPECT_EQ(folder.iconIndex, c.iconIndex);
        EXPECT_EQ(folder.position2d, c.position);
        EXPECT_EQ(folder.GetTrack(false).GetTransform().position.value.y, c.position.y);
    }

    CFolder folder;
    LoadFromBytes(folder, MakeBytes(OldItem("Group"), kFolderMarker, 2, Scene(0), animatedWithChild),
                  {.storedFirstItemIcon = 10});
    EXPECT_EQ(folder.iconIndex, kFirstItemIcon + 2);
}

TEST(FolderRecord, RefusesUnknownChildrenAndEndlessNesting)
{
    Bytes deep = MakeBytes(OldItem(""), 0);
    for (int depth = 0; depth < 1000; ++depth)
        deep = MakeBytes(OldItem(""), 1, kFolderCode, deep);
    for (const Bytes& bytes :
         {deep, MakeBytes(OldItem(""), 1, std::uint8_t{9}, Bytes(500)), MakeBytes(OldItem(""), -2)}) {
        CFolder folder;
        EXPECT_THROW(LoadFromBytes(folder, bytes), ArchiveError);
    }
}

TEST(GraphicsRecord, FirstVersionLacksTheTwoShowSwitches)
{
    const Bytes graphics = MakeBytes(0, kYes, kYes, 0x102030, 1.0, 2.0, 12.0f, kNo, kYes, 0, 2, QUATERNION(), kNo);
    CGraphicsText text;
    text.showBackward = false;
    LoadFromBytes(text,
                  MakeBytes(OldItem("Title"), Scene(0), OldExtension(), graphics, 0, "A\\B", "Serif", 9, kYes, kNo, 4));
    EXPECT_TRUE(text.useInApi && text.flipY && text.showWithEmitters && text.showBackward && text.bold);
    EXPECT_EQ(text.text, "A\\B");
    EXPECT_EQ(text.renderedListId, 4);
}

}  // namespace
}  // namespace Zuverida
