#include "engine/base/file_io.h"
#include "engine/base/random.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_value.h"
#include "engine/model/file/effect_reader.h"
#include "engine/model/items/camera_item.h"
#include "engine/model/items/graphics.h"
#include "engine/model/items/item_factory.h"
#include "engine/model/items/physics_items.h"
#include "samples/builder/effect_builder.h"
#include "tests/support/records.h"
#include "tests/support/sample_effect.h"
#include "tests/support/test_files.h"
#include "tests/support/test_pictures.h"

#include <algorithm>
#include <array>
#include <bit>
#include <csignal>
#include <gmock/gmock.h>
#include <sys/resource.h>

namespace Zuverida {
namespace {

using testing::ElementsAre;

Bytes SaveWithFixedSeed(CDoruvFileEditor& file)
{
    FixSeedSource(7);
    return file.SaveToMemory();
}

CDoruvFileEditor Opened(const Bytes& bytes)
{
    CDoruvFileEditor file;
    const OpenResult result = file.OpenFromMemory(bytes);
    EXPECT_TRUE(result) << result.detail;
    return file;
}

PTC_HEADER HeaderOf(const Bytes& bytes)
{
    PTC_HEADER header;
    LoadFromBytes(header, bytes);
    return header;
}

std::vector<std::string> NamesIn(const CFolder& folder)
{
    std::vector<std::string> names;
    for (const CItem2* item : folder.Items())
        names.push_back(item->GetFullPath());
    return names;
}

Bytes Fixture()
{
    return ReadFile(FixturePath("sample.ptc")).value();
}

/// A file that is open the libraries' way.
struct HostFile {
    explicit HostFile(Bytes file) : bytes(std::move(file)) { EXPECT_TRUE(reader.Open(stream)); }

    template <typename Item>
    std::shared_ptr<Item> Load(std::string_view path)
    {
        const EmitterAT* entry = reader.Index().FindEmitter(path);
        return entry ? std::dynamic_pointer_cast<Item>(reader.ReadItem(stream, *entry)) : nullptr;
    }

    Bytes bytes;
    CDoruvStreamMemory stream{bytes};
    EffectFileReader reader;
};

TEST(EffectFile, SavingWhatWasOpenedChangesNothing)
{
    const Bytes first = MakeSampleEffect().SaveToMemory();
    CDoruvFileEditor once = Opened(first);
    const Bytes second = SaveWithFixedSeed(once);
    CDoruvFileEditor twice = Opened(second);
    EXPECT_TRUE(SaveWithFixedSeed(twice) == second);
    EXPECT_NE(HeaderOf(twice.SaveToMemory()).fileId, HeaderOf(twice.SaveToMemory()).fileId);
}

// The fixture is the sample, saved after opening. If this fails, files that users have no longer open as they did.
TEST(EffectFile, KeepsToTheFormatOfTheFixture)
{
    CDoruvFileEditor file = Opened(Fixture());
    EXPECT_THAT(NamesIn(file.Root()),
                ElementsAre("Fire", "Fire/Torch", "Glow", "Sparks", "Wall", "Gust", "Lens", "Logo", "Grid"));
    const auto& torch = SampleItem<CParticleSystemLib>(file, kTorchId);
    EXPECT_TRUE(torch.GetParent()->animated);
    EXPECT_EQ(torch.GetParent()->cameraId, kLensId);
    CParticlesLib& smoke = *torch.GetParticlesType(1);
    EXPECT_EQ(smoke.GetParentParticles(), torch.GetParticlesType(0));
    EXPECT_EQ(smoke.materialLink.Resolve()->name, "Soot");
    EXPECT_EQ(smoke.materialLink.Resolve()->GetLayerPicture(0).GetFrameCount(), 1);

    const auto& glow = SampleItem<CParticleSystemLib>(file, kGlowId);
    EXPECT_TRUE(glow.meta.entries.at(0).emitterCurve);
    EXPECT_EQ(glow.GetTrack(true).GetKeyPropertyCount(), 1);
    EXPECT_EQ(glow.lods.levels.at(0).distance, 250);
    EXPECT_EQ(glow.iconIndex, kFirstItemIcon + 2);
    EXPECT_EQ(SampleItem<CGraphicsImage>(file, kLogoId).GetFrameCount(), 2);
    EXPECT_EQ(file.metaTemplates.emitter.entries.at(0).name, "team");
    EXPECT_EQ(*file.icons.images.at(3), (Bytes{'B', 'M', 4}));

    EXPECT_TRUE(SaveWithFixedSeed(file) == Fixture());
}

TEST(EffectFile, CutAtAnyLengthIsRefusedAndLeavesTheDocument)
{
    const Bytes whole = Fixture();
    CDoruvFileEditor document;
    const CItem2* kept = &AddItem<CWind>(document.Root(), "Mine");
    const EffectSnapshot before = document.TakeSnapshot();

    for (std::size_t length = 0; length < whole.size(); ++length)
        ASSERT_EQ(document.OpenFromMemory(ByteView(whole).first(length)).status, OpenStatus::Damaged) << length;

    // Damage that is met only after most of the file has been read.
    Bytes damaged = whole;
    const int lastItem = HostFile(whole).reader.Index().FindEmitter("Logo")->position;
    damaged[lastItem - 1] = 9;
    EXPECT_EQ(document.OpenFromMemory(damaged).status, OpenStatus::Damaged);

    EXPECT_EQ(document.Root().Children().at(0).get(), kept);
    EXPECT_TRUE(document.TakeSnapshot() == before);
}

TEST(EffectFile, SaysWhyItIsNotOpened)
{
    const auto withHeader = [](auto... fields) { return MakeBytes(fields..., Bytes(100)); };
    const struct {
        const char* what;
        Bytes file;
        OpenStatus editor, library;
    } cases[] = {
        {"foreign signature", withHeader(0x12345678), OpenStatus::NotEffectFile, OpenStatus::NotEffectFile},
        {"later version", withHeader(0x05554942, "9.0"), OpenStatus::UnknownVersion, OpenStatus::UnknownVersion},
        {"early version", withHeader(0x05554942, "1.17 (release)"), OpenStatus::TooOld, OpenStatus::UnknownVersion},
        {"no positions", withHeader(0x05425071, "1.18 (release)"), OpenStatus::TooOld, OpenStatus::TooOld},
    };
    for (const auto& c : cases) {
        CDoruvStreamMemory stream(c.file);
        EXPECT_EQ(CDoruvFileEditor().OpenFromMemory(c.file).status, c.editor) << c.what;
        EXPECT_EQ(EffectFileReader().Open(stream).status, c.library) << c.what;
    }
    EXPECT_EQ(CDoruvFileEditor().OpenFromMemory(cases[1].file).detail, "9.0");
    EXPECT_EQ(CDoruvFileEditor().Open(TemporaryFolder().Path("missing.ptc")).status, OpenStatus::Unreadable);
}

TEST(EffectFile, FailedSaveLeavesTheOldFileWhole)
{
    const TemporaryFolder folder;
    const std::string path = folder.Path("effect.ptc");
    ASSERT_TRUE(CDoruvFileEditor().Save(path));
    const Bytes old = ReadFile(path).value();

    // The disk fills up half-way.
    CDoruvFileEditor file = MakeSampleEffect();
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    const rlimit half{file.SaveToMemory().size() / 2, unlimited.rlim_max};
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &half);
    const SaveResult onFullDisk = file.Save(path);
    setrlimit(RLIMIT_FSIZE, &unlimited);
    std::signal(SIGXFSZ, handler);
    EXPECT_FALSE(onFullDisk);
    EXPECT_EQ(ReadFile(path), old);

    // A tree too deep to be opened again.
    CFolder* deepest = &file.Root();
    for (int depth = 0; depth < 200; ++depth)
        deepest = &AddItem<CFolder>(*deepest, "Deeper");
    EXPECT_FALSE(file.Save(path));
    EXPECT_EQ(ReadFile(path), old);
}

TEST(EffectFile, HostsFindEachItemByItsPosition)
{
    CDoruvFileEditor file = Opened(Fixture());
    HostFile host(file.SaveToMemory());
    // With the editor's choices, what is read compares equal byte for byte.
    host.reader.settings = file.settings;
    const auto expectSame = [&](const std::shared_ptr<CItem2>& read, SampleId id) {
        ASSERT_TRUE(read) << id;
        EXPECT_TRUE(SaveToBytes(*read) == SaveToBytes(SampleItem<CItem2>(file, id))) << read->name;
    };

    const auto torch = host.Load<CParticleSystemLib>("//Fire/Torch");
    expectSame(torch, kTorchId);
    expectSame(host.Load<CItem2>("Glow"), kGlowId);
    expectSame(host.Load<CItem2>("Logo"), kLogoId);
    EXPECT_FALSE(host.Load<CItem2>("Grid"));

    // What stands in at a level of detail is reached only through the emitter that it stands in for.
    EXPECT_FALSE(host.Load<CItem2>("Sparks"));
    const EmitterAT& glow = *host.reader.Index().FindEmitter("Glow");
    ASSERT_EQ(glow.linkedEntries.size(), 1u);
    expectSame(host.reader.ReadItem(host.stream, *glow.linkedEntries[0]), kSparksId);

    const FolderAT& fire = *host.reader.Index().FindGroup("Fire");
    EXPECT_TRUE(fire.IsLoadable() && fire.simultaneous && fire.cameraId == kLensId);
    EXPECT_THAT(NamesIn(dynamic_cast<CFolder&>(*host.reader.ReadItem(host.stream, fire))), ElementsAre("Fire/Torch"));

    const auto& events = torch->GetParticlesType(0)->events.items;
    expectSame(host.reader.ReadWind(host.stream, events.at(0).windPath), kGustId);
    expectSame(host.reader.ReadObstacle(host.stream, events.at(1).obstaclePath), kWallId);
    for (const int slot : {CTreePath::kNoSlot, 0, 2})
        EXPECT_FALSE(host.reader.ReadObstacle(host.stream, {kWallId, slot})) << slot;
    const auto cameras = host.reader.ReadCameras(host.stream);
    ASSERT_EQ(cameras.size(), 1u);
    expectSame(cameras[0], kLensId);
}

TEST(EffectFile, ItemsThatStandInForEachOtherBothKeepTheirEntries)
{
    CDoruvFileEditor file = MakeSampleEffect();
    auto& sparks = SampleItem<CParticleSystemLib>(file, kSparksId);
    TypeBuilder(sparks, "Spark");
    sparks.lods = SampleItem<CItem2>(file, kGlowId).lods;
    sparks.lods.levels[0].variants[0].otherEmitter = kGlowId;

    const HostFile host(file.SaveToMemory());
    const EmitterAT* glow = host.reader.Index().FindEmitter("Glow");
    const EmitterAT* other = host.reader.Index().FindEmitter("Sparks");
    ASSERT_TRUE(glow && other);
    EXPECT_EQ(glow->linkedEntries.at(0)->position, other->position);
    EXPECT_EQ(other->linkedEntries.at(0)->position, glow->position);
}

TEST(EffectFile, SectionsHoldAnyNumberOfItems)
{
    constexpr int kCount = 310;
    CDoruvFileEditor file;
    TypeBuilder type(AddItem<CParticleSystemLib>(file.Root(), "Rain"));
    for (int id = 1; id <= kCount; ++id) {
        AddItem<CObstacle>(file.Root(), "Roof", id);
        AddItem<CCamera>(file.Root(), "View");
        type.Event(EventKind::Collision, ActionKind::Event, id);
    }
    type.Event(EventKind::Collision, ActionKind::Event, kCount + 1);

    HostFile host(file.SaveToMemory());
    const auto events = host.Load<CParticleSystemLib>("Rain")->GetParticlesType(0)->events.items;
    EXPECT_EQ(host.reader.ReadObstacle(host.stream, events[kCount - 1].obstaclePath)->GetId(), kCount);
    EXPECT_FALSE(host.reader.ReadObstacle(host.stream, events[kCount].obstaclePath)) << "it names no item";
    EXPECT_EQ(std::ssize(host.reader.ReadCameras(host.stream)), kCount);
}

TEST(EffectFile, ReleaseHoldsOnlyWhatHostsNeed)
{
    CDoruvFileEditor file = MakeSampleEffect();
    CDoruvFileEditor release = Opened(file.SaveToMemory(SaveOptions::Release(true)));
    EXPECT_FALSE(release.Root().FindById(kGridId));
    EXPECT_TRUE(release.icons.images.empty());
    EXPECT_EQ(release.Resources().pictures->GetListCount(), 2);
    EXPECT_EQ(release.Resources().backgrounds.GetListCount(), 1);
    ASSERT_EQ(release.Resources().library->materials.GetCount(), 1);
    EXPECT_EQ(release.Resources().library->materials.Get(0)->name, "Soot");

    SaveOptions options = SaveOptions::Release(false);
    options.atlases = {"art/", {{"page.png", 256, 128}}};
    HostFile host(file.SaveToMemory(options));
    const PTC_HEADER& header = host.reader.Header();
    EXPECT_EQ(header.atlases, options.atlases);
    EXPECT_FALSE(header.HasTextures());
    EXPECT_EQ(header.positions.icons, header.positions.pictures);
    EXPECT_EQ(header.positions.backgrounds, 0);
    const auto torch = host.Load<CParticleSystemLib>("Fire/Torch");
    const Filer* frame = torch->GetParticlesType(0)->materialLink.Resolve()->GetLayerPicture(0).GetFiler(0);
    EXPECT_TRUE(frame && !frame->HasData());

    const CDoruvFileEditor ordinary = Opened(file.SaveToMemory());
    EXPECT_EQ(ordinary.Resources().pictures->GetListCount(), 3);
    EXPECT_EQ(SampleItem<CGraphicsImage>(ordinary, kGridId).GetFrameCount(), 1);
}

TEST(EffectFile, SubsetOpensOnItsOwn)
{
    CDoruvFileEditor file = MakeSampleEffect();
    auto& glow = SampleItem<CItem2>(file, kGlowId);
    const CDoruvFileEditor alone = Opened(file.SaveToMemory({.only = &glow}));
    EXPECT_THAT(NamesIn(alone.Root()), ElementsAre("Glow"));
    EXPECT_EQ(alone.Resources().pictures->GetListCount() + alone.Resources().backgrounds.GetListCount(), 0);
    ASSERT_EQ(alone.icons.images.size(), 2u);
    EXPECT_EQ(*alone.icons.images[0], *file.icons.images[2]);
    EXPECT_EQ(SampleItem<CItem2>(alone, kGlowId).iconIndex, kFirstItemIcon);
    EXPECT_EQ(glow.iconIndex, kFirstItemIcon + 2);

    const CDoruvFileEditor fire = Opened(file.SaveToMemory({.only = file.Root().Children()[0].get()}));
    EXPECT_THAT(NamesIn(fire.Root()), ElementsAre("Fire", "Fire/Torch"));
    for (const auto& type : SampleItem<CParticleSystemLib>(fire, kTorchId).GetParticlesTypes())
        EXPECT_EQ(type->materialLink.Resolve()->GetLayerPicture(0).GetFrameCount(), 1) << type->name;
    EXPECT_EQ(fire.Resources().pictures->GetListCount(), 2);
}

// Items without particles types take not even the automatic values along, and the file still opens both ways.
TEST(EffectFile, ASubsetWithoutParticlesTypesHoldsNoShaderItems)
{
    CDoruvFileEditor file = MakeSampleEffect();
    MaterialLibrary& library = *file.Resources().library;
    library.shaders.AddChild<CShader>().shaderId = 40;
    CValue& automatic = library.variables.AddChild<CValue>();
    automatic.shaderId = 11;
    automatic.isAutomatic = true;
    using Counts = std::pair<std::size_t, std::size_t>;
    const auto childCounts = [](const MaterialLibrary& written) {
        return Counts(written.shaders.Children().size(), written.variables.Children().size());
    };

    const Bytes wall = file.SaveToMemory({.only = &SampleItem<CItem2>(file, kWallId)});
    EXPECT_EQ(childCounts(*Opened(wall).Resources().library), Counts(0, 0));
    HostFile host(wall);
    EXPECT_EQ(childCounts(*host.reader.Resources().library), Counts(0, 0));
    EXPECT_EQ(childCounts(library), Counts(1, 1));

    const Bytes glow = file.SaveToMemory({.only = &SampleItem<CItem2>(file, kGlowId)});
    EXPECT_EQ(childCounts(*Opened(glow).Resources().library), Counts(0, 1))
        << "a particles type keeps the automatic values";
    EXPECT_TRUE(HostFile(glow).Load<CParticleSystemLib>("Glow"));
}

TEST(EffectFile, TextsAreRenderedIntoTheFileAndNotIntoTheDocument)
{
    CDoruvFileEditor file;
    for (const char* name : {"One", "Two"})
        AddItem<CGraphicsText>(file.Root(), name).useInApi = true;
    SaveOptions options = SaveOptions::Release(true);
    options.renderText = [](const CGraphicsText&) { return MakePictureFile(8, 4, 0xFFFFFFFF); };

    HostFile host(file.SaveToMemory(options));
    ASSERT_EQ(host.reader.Resources().backgrounds.GetListCount(), 1);
    for (const char* name : {"One", "Two"})
        EXPECT_TRUE(host.reader.Resources().backgrounds.FindById(host.Load<CGraphicsText>(name)->renderedListId));
    EXPECT_EQ(file.Resources().backgrounds.GetListCount(), 0);
}

TEST(EffectFile, SnapshotRestoresWithoutCopyingPictures)
{
    CDoruvFileEditor file = Opened(Fixture());
    const Bytes saved = SaveWithFixedSeed(file);
    const auto logoBytes = [&] { return SampleItem<CItem2>(file, kLogoId).backgroundPictures.GetFiler(0)->data; };
    const SharedBytes picture = logoBytes();
    const EffectSnapshot snapshot = file.TakeSnapshot();
    EXPECT_TRUE(file.TakeSnapshot() == snapshot);

    file.Clear();
    EXPECT_EQ(file.Root().GetChildCount(), 0);
    file.Restore(snapshot);
    EXPECT_EQ(logoBytes(), picture);
    EXPECT_TRUE(SaveWithFixedSeed(file) == saved);
}

TEST(EffectFile, ReadersOfOneFileShareItsResources)
{
    HostFile first(Fixture());
    EffectFileReader second;
    ASSERT_TRUE(second.Open(first.stream, [&](std::uint32_t identity) {
        return identity == first.reader.Header().fileId ? first.reader.ShareResources() : nullptr;
    }));
    const EffectResources &earlier = first.reader.Resources(), &later = second.Resources();
    EXPECT_EQ(later.pictures, earlier.pictures);
    EXPECT_EQ(&later.backgrounds, &earlier.backgrounds);
    EXPECT_EQ(&later.modelTextures, &earlier.modelTextures);
    EXPECT_EQ(&later.models, &earlier.models);
    EXPECT_EQ(&later.modelBackgrounds, &earlier.modelBackgrounds);
    EXPECT_EQ(&later.library->materials, &earlier.library->materials);
    EXPECT_NE(&later.library->shaders, &earlier.library->shaders);
    EXPECT_EQ(second.Resources().pictures->GetListCount(), 3);
}

TEST(EffectFile, ALaterFileOfOneIdentityReadsItsOwnShaderFolders)
{
    const auto namesIn = [](const CShaderFolder& folder) {
        std::vector<std::string> names;
        for (const CShaderBaseItem* item : folder.Items())
            names.push_back(item->name);
        return names;
    };
    CDoruvFileEditor file = Opened(Fixture());
    CShaderFolder& shaders = file.Resources().library->shaders;
    CShaderFolder& values = file.Resources().library->variables;
    const std::vector<std::string> before = namesIn(shaders);
    shaders.AddChild<CShader>().name = "Earlier";
    HostFile first(file.SaveToMemory());
    shaders.RemoveChild(static_cast<int>(shaders.Children().size()) - 1);
    shaders.AddChild<CShader>().name = "Later";
    values.AddChild<CValue>().name = "Later value";
    // Every save takes a new identity; the later file is given that of the first, as a copy kept elsewhere would be.
    Bytes laterBytes = file.SaveToMemory();
    const auto wordOf = [](std::uint32_t value) { return std::bit_cast<std::array<std::uint8_t, 4>>(value); };
    const auto ownWord = wordOf(HeaderOf(laterBytes).fileId);
    const auto place = std::search(laterBytes.begin(), laterBytes.begin() + 256, ownWord.begin(), ownWord.end());
    ASSERT_NE(place, laterBytes.begin() + 256);
    const auto firstWord = wordOf(first.reader.Header().fileId);
    std::ranges::copy(firstWord, place);
    HostFile second(std::move(laterBytes));
    ASSERT_EQ(second.reader.Header().GetFileIdentity(), first.reader.Header().GetFileIdentity());

    EffectFileReader reader;
    ASSERT_TRUE(reader.Open(second.stream, [&](std::uint32_t) { return first.reader.ShareResources(); }));
    std::vector<std::string> expected = before;
    expected.emplace_back("Later");
    EXPECT_EQ(namesIn(reader.Resources().library->shaders), expected);
    EXPECT_EQ(namesIn(reader.Resources().library->variables), namesIn(second.reader.Resources().library->variables));
    expected.back() = "Earlier";
    EXPECT_EQ(namesIn(first.reader.Resources().library->shaders), expected) << "the earlier file keeps its own";
    EXPECT_EQ(&reader.Resources().library->materials, &first.reader.Resources().library->materials);
}

TEST(EffectFile, FactoryMakesEveryEmitter)
{
    struct OwnEmitter : CParticleSystemLib {};
    struct Factory : ObjectFactory {
        std::shared_ptr<CParticleSystemLib> CreateEmitter() const override { return std::make_shared<OwnEmitter>(); }
    } const factory;

    CDoruvFileEditor file;
    file.settings.factory = &factory;
    ASSERT_TRUE(file.OpenFromMemory(Fixture()));
    const auto& glow = SampleItem<OwnEmitter>(file, kGlowId);
    EXPECT_TRUE(dynamic_cast<OwnEmitter*>(glow.lods.levels[0].variants[1].emitter.get()));
}

}  // namespace
}  // namespace Zuverida
