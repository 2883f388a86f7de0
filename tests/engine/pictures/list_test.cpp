#include "engine/pictures/manager.h"
#include "tests/support/records.h"
#include "tests/support/test_pictures.h"

namespace Zuverida {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

std::vector<int> IdsOf(const CManager& manager)
{
    std::vector<int> ids;
    for (const auto& list : manager.Lists())
        ids.push_back(list->linkId);
    return ids;
}

/// Writes a list in one of its embedded forms and reads it back, to the last byte.
template <typename Form>
void Resave(CPictureListLib& from, const ArchiveContext& writing, CPictureListLib& to, const ArchiveContext& reading,
            Form form)
{
    CDoruvStreamMemory out;
    Archive writer(out, writing);
    form(from, writer);
    const Bytes bytes = out.TakeBytes();
    CDoruvStreamMemory in{ByteView(bytes)};
    Archive reader(in, reading);
    form(to, reader);
    EXPECT_EQ(reader.GetBytesLeft(), 0u);
}

TEST(PictureList, StoresEqualPicturesOnce)
{
    CPictureManager manager;
    CPictureListLib first, second, third;
    EXPECT_TRUE(first.LinkToShared(manager, MakePictureList({kRed, kGreen})));
    EXPECT_TRUE(second.LinkToShared(manager, MakePictureList({kRed, kGreen})));
    EXPECT_FALSE(second.LinkToShared(manager, first));
    EXPECT_TRUE(third.LinkToShared(manager, MakePictureList({kGreen, kRed})));
    EXPECT_EQ(IdsOf(manager), (std::vector{0, 1}));

    EXPECT_TRUE(second.SetCurrentFrame(1));
    EXPECT_FALSE(second.SetCurrentFrame(2));
    EXPECT_EQ(second.GetFiler(), first.GetFiler(1));
    EXPECT_FALSE(second.RemoveFrame(0));

    EXPECT_TRUE(second.Unlink());
    EXPECT_TRUE(second.RemoveFrame(0));
    EXPECT_EQ(second.GetFiler()->data, first.GetFiler(1)->data);
    EXPECT_EQ(first.GetFrameCount(), 2);
}

TEST(PictureList, LinksFollowTheirListAndOutliveIt)
{
    auto manager = std::make_unique<CPictureManager>();
    CPictureListLib first, second;
    first.LinkToShared(*manager, MakePictureList({kRed}));
    second.LinkToShared(*manager, MakePictureList({kGreen, kBlue}));
    EXPECT_EQ(second.GetFrameCount(), 2);

    manager->RemoveList(first.linkId);
    EXPECT_EQ(first.GetFrameCount(), 0);
    LoadFromBytes(*manager, SaveToBytes(*manager));
    EXPECT_TRUE(second.HasSameFiles(MakePictureList({kGreen, kBlue})));
    EXPECT_EQ(manager->AddNewList().linkId, 0);

    manager.reset();
    EXPECT_EQ(second.GetFiler(), nullptr);
}

TEST(PictureList, TakesItsManagerFromTheContextOrTheSnapshot)
{
    CPictureManager pictures;
    CBackgroundManager backgrounds, newBackgrounds;
    CPictureListLib link;
    link.LinkToShared(backgrounds, MakePictureList({kRed}));

    CBackgroundList read;
    LoadFromBytes(read, SaveToBytes(link), {.pictures = &pictures, .backgrounds = &backgrounds});
    EXPECT_EQ(read.GetFiler(), link.GetFiler());

    CPictureListLib copy;
    CopyThroughMemory(copy, link);
    EXPECT_EQ(copy.GetFiler(), link.GetFiler());
    CopyThroughMemory<CManager>(newBackgrounds, backgrounds);
    CopyThroughMemory(copy, link, {.pictures = &pictures, .backgrounds = &newBackgrounds});
    EXPECT_EQ(copy.GetOwnerManager(), &newBackgrounds);
    EXPECT_EQ(copy.GetFiler()->data, link.GetFiler()->data);
}

TEST(PictureList, PlaysItsSequenceByContent)
{
    CPictureManager manager;
    CPictureListLib list = MakePictureList({kRed, kGreen, kBlue});
    list.sequence.emplace();
    for (const int frame : {2, 1, 0, 2})
        list.sequence->InsertSequenceRecord(list.GetFiler(frame)->signature);
    ExpectEveryCutRefused<CPictureListLib>(SaveToBytes(list));

    CPictureListLib read;
    LoadFromBytes(read, SaveToBytes(list));
    read.LinkToShared(manager, MakePictureList({kRed, kBlue}));
    read.BuildSequence();
    EXPECT_EQ(read.sequenceResult, (SEQUENCE_RESULT{1, 0, 1}));
}

TEST(PictureList, ExportsDescriptionsWithAtlasRecords)
{
    using Form = std::function<void(CPictureListLib&, Archive&)>;
    const Form item = &CPictureListLib::SerializeForItem;
    const Form track = [](CPictureListLib& list, Archive& archive) { list.SerializeForTrack(archive, true); };
    const Form oldTrack = [](CPictureListLib& list, Archive& archive) { list.SerializeForTrack(archive, false); };

    CPictureManager manager;
    CPictureListLib link;
    link.LinkToShared(manager, MakePictureList({kRed, kGreen}));
    link.atlasRecords = {{0.0f, 0.0f, 0.5f, 1.0f, 4, 4}, {0.5f, 0.0f, 1.0f, 1.0f, 4, 4}};
    link.sequence = CSequence{{link.GetFiler(1)->signature}};
    const ArchiveContext library{.keepEditorData = false};
    const ArchiveContext withoutPictures{.exporting = true, .writePictures = false};

    for (const Form& form : {item, track, oldTrack}) {
        CPictureListLib played, resaved, edited;
        Resave(link, withoutPictures, played, library, form);
        Resave(played, {}, resaved, library, form);
        EXPECT_TRUE(resaved.HasSameFiles(link));
        EXPECT_FALSE(resaved.GetFiler()->HasData());
        EXPECT_EQ(resaved.atlasRecords, link.atlasRecords);
        EXPECT_EQ(resaved.sequence, link.sequence);

        Resave(link, withoutPictures, edited, {}, form);
        EXPECT_EQ(edited.GetFrameCount(), 0);
        EXPECT_EQ(edited.atlasRecords, link.atlasRecords);
    }

    CPictureListLib played;
    Resave(link, {.exporting = true}, played, library, track);
    EXPECT_EQ(*played.GetFiler(1)->data, *link.GetFiler(1)->data);
    EXPECT_EQ(played.atlasRecords, link.atlasRecords);

    link.atlasRecords.clear();
    Resave(link, withoutPictures, played, library, item);
    EXPECT_EQ(played.atlasRecords, std::vector<ATLAS_PLACEMENT>(2));
}

TEST(PictureManager, ReadsOldListsAndDropsEmptyOnes)
{
    Filer file = MakePictureFile(2, 2, kRed);
    const auto oldList = [&](int id) { return MakeBytes(0, id, 1, SaveToBytes(file)); };
    CPictureManager manager;
    LoadFromBytes(manager, MakeBytes(3, MakeBytes(0, 4, 0), oldList(5), oldList(6)));
    EXPECT_EQ(IdsOf(manager), (std::vector{6, 5}));

    for (const int count : {-1, 0x7FFFFFFF}) {
        EXPECT_THROW(LoadFromBytes(manager, MakeBytes(count, oldList(0))), ArchiveError);
        EXPECT_THROW(LoadFromBytes(manager, MakeBytes(1, 0, 0, count, SaveToBytes(file))), ArchiveError);
    }
}

TEST(PictureManager, WritesOnlyWhatIsUsedAndGetsItsOrderBack)
{
    CPictureManager manager, written;
    for (const std::uint32_t colour : {1u, 2u, 3u, 4u})
        manager.AddList(MakePictureList({colour}));
    manager.SwapLists(0, 1);
    {
        CManager::TemporaryOrder order(manager);
        manager.FindById(0)->usageMark = manager.FindById(2)->usageMark = UsageMark::Used;
        manager.FindById(manager.AddList(MakePictureList({kRed})))->usageMark = UsageMark::Temporary;
        order.CompactLists();
        LoadFromBytes(written, SaveToBytes(manager));
    }
    EXPECT_EQ(IdsOf(written), (std::vector{4, 0, 2}));
    EXPECT_EQ(IdsOf(manager), (std::vector{1, 0, 2, 3}));
    EXPECT_EQ(manager.FindFreeIdentifier(written), 5);

    const ListPredicate isOdd = [](const CListLib& list) { return list.linkId % 2 == 1; };
    EXPECT_TRUE(manager.HasUnusedLists(isOdd));
    manager.RemoveUnusedByUse(isOdd);
    EXPECT_EQ(IdsOf(manager), (std::vector{1, 3}));
    EXPECT_FALSE(manager.HasUnusedLists(isOdd));
}

TEST(PictureManager, TrimsHarderWithoutLosingTheFullSize)
{
    CPictureManager manager;
    CListLib& list = manager.AddNewList();
    for (int i = 0; i < 2; ++i)
        list.InsertFiler(std::make_unique<Filer>(MakePictureFile(8, 8, kRed, 2)));
    list.GetFiler(1)->trimState = TrimState::Excluded;
    EXPECT_EQ(manager.GetMaxPictureFormat(), 255);

    for (const int threshold : {5, 40, 10})
        manager.RefreshPictures(threshold);
    EXPECT_EQ(manager.GetMaxPictureFormat(), 40);
    EXPECT_EQ(list.GetFiler(0)->fullWidth, 8);
    EXPECT_EQ(list.GetFiler(0)->keptWidth, 4);
    EXPECT_FALSE(list.GetFiler(1)->IsPicture());
}

TEST(PictureList, GivesThePageSizeOfTheListItLinksTo)
{
    CPictureManager manager;
    CPictureListLib link;
    link.LinkToShared(manager, MakePictureList({kRed}));
    auto& shared = static_cast<CPictureListLib&>(*manager.FindById(link.linkId));
    shared.atlasWidth = 256;
    shared.atlasHeight = 128;
    link.atlasWidth = 64;

    int width = -1, height = -1;
    link.GetFrameSize(width, height);
    EXPECT_EQ(std::pair(width, height), std::pair(256, 128));

    manager.RemoveList(link.linkId);
    link.GetFrameSize(width, height);
    EXPECT_EQ(std::pair(width, height), std::pair(64, 0)) << "a link to nothing answers for itself";
}

TEST(PictureManager, CopiesThroughTheRecordsOfItsLists)
{
    CPictureManager source;
    auto& played = static_cast<CPictureListLib&>(*source.FindById(source.AddList(MakePictureList({kRed, kGreen}))));
    played.sequence.emplace();
    for (const int frame : {1, 0, 1})
        played.sequence->InsertSequenceRecord(played.GetFiler(frame)->signature);
    played.usageMark = UsageMark::Used;
    played.SetCurrentFrame(1);
    played.atlasRecords.resize(2);
    played.atlasWidth = 64;
    source.AddNewList();

    CPictureManager copy;
    copy.AddList(MakePictureList({kBlue}));
    copy.AddList(MakePictureList({kBlue, kRed}));
    copy.CopyFrom(source);
    ASSERT_EQ(IdsOf(copy), IdsOf(source));
    const auto& copied = static_cast<const CPictureListLib&>(*copy.FindById(played.linkId));
    EXPECT_EQ(copied.sequence, played.sequence);
    EXPECT_EQ(copied.usageMark, UsageMark::Used);
    EXPECT_EQ(copied.GetCurrentFrameIndex(), 0);
    EXPECT_TRUE(copied.atlasRecords.empty());
    EXPECT_EQ(copied.atlasWidth, 0);
    EXPECT_TRUE(copied.HasSameFiles(played));
    EXPECT_EQ(copied.GetFiler(0)->data, played.GetFiler(0)->data) << "the bytes are shared";
    EXPECT_EQ(copied.GetOwnerManager(), &copy);
    EXPECT_EQ(copy.Lists().back()->GetFrameCount(), 0) << "an empty list stays";
}

}  // namespace
}  // namespace Zuverida
