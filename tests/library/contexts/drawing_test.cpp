#include "tests/library/contexts/library_fixture.h"

#include "engine/model/items/camera_item.h"
#include "engine/runtime/render/particle_sorter.h"
#include "library/core/library.h"
#include "samples/builder/effect_builder.h"
#include "tests/support/matrix_reference.h"
#include "tests/support/test_pictures.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

namespace Zuverida {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Atlases = LibraryTest;
using Rendering = LibraryTest;
using Views = LibraryTest;

CParticlesLib& AddSpray(CDoruvFileEditor& file, const char* name, std::uint32_t colour = 0xFFFFFFFF)
{
    const auto emitter = MakeEmitter(name);
    file.Root().InsertChild(emitter);
    return TypeBuilder(*emitter).Number(100).Picture(MakeSolidImage(8, 8, colour)).Additive();
}

std::vector<Bytes> TakeLoadedPictures()
{
    std::vector<Bytes> pictures;
    for (const TakenAtlasChange& change : TakeAtlasChanges()) {
        if (change.kind == DORUV_ATLAS_LOAD)
            pictures.push_back(change.picture);
    }
    return pictures;
}

std::vector<int> PagesDrawn(int emitter)
{
    Play(emitter, 200);
    return DrawFrame(emitter).ValuesOf(DORUV_RENDER_STATE_TEXTURE);
}

TEST_F(Atlases, PicturesGoWithTheFileAndReturnWithIt)
{
    CDoruvFileEditor source = MakeSampleEffect();
    AddSpray(source, "Own");
    const Bytes image = source.SaveToMemory();
    const int file = Open(image);
    Doruv_LoadEmitter(file, "Fire");
    const int emitter = Doruv_LoadEmitter(file, "Own");

    Doruv_CreateAtlases(64, 64, 1, 0.1f);
    const std::vector<Bytes> pictures = TakeLoadedPictures();
    ASSERT_EQ(pictures.size(), 3u) << "a linked one, that of a shared material and the type's own";
    EXPECT_THAT(pictures, testing::Each(testing::Not(IsEmpty())));

    Doruv_CloseFile(file);
    EXPECT_EQ(TakeAtlasChanges().front().kind, DORUV_ATLAS_DELETE);
    EXPECT_THAT(PagesDrawn(emitter), testing::Each(-1));
    Doruv_CreateAtlases(64, 64, 1, 0.1f);
    EXPECT_THAT(TakeLoadedPictures(), IsEmpty()) << "nothing is left to load";

    Open(image);
    Doruv_CreateAtlases(64, 64, 1, 0.1f);
    EXPECT_EQ(TakeLoadedPictures(), pictures);
    EXPECT_THAT(PagesDrawn(emitter), ElementsAre(testing::Ge(0)));
}

// Saved again, the file keeps its identity, while the emitter's record lies elsewhere.
TEST_F(Atlases, PicturesReturnFromTheFileSavedAgainWithAnotherLayout)
{
    CDoruvFileEditor source = MakeSampleEffect();
    AddSpray(source, "Own");
    const int file = Open(WithFileId(source.SaveToMemory(), 77));
    const int emitter = Doruv_LoadEmitter(file, "Own");
    Doruv_CreateAtlases(64, 64, 1, 0.1f);
    const std::vector<Bytes> pictures = TakeLoadedPictures();
    ASSERT_FALSE(pictures.empty());
    Doruv_CloseFile(file);
    TakeAtlasChanges();

    source.Root().InsertChild(MakeEmitter("Before"), 0);
    const int reopened = Open(WithFileId(source.SaveToMemory(), 77));
    ASSERT_GT(reopened, 0);
    Doruv_CreateAtlases(64, 64, 1, 0.1f);
    EXPECT_EQ(TakeLoadedPictures(), pictures);
    EXPECT_THAT(PagesDrawn(emitter), ElementsAre(testing::Ge(0)));

    // The emitter takes the shader folders of the file that is open now, as one loaded from it does.
    LibraryContext& context = *GetLibrary().contexts.GetBridgeContext(reopened);
    const auto& library = context.files.GetFile(reopened & 0xFFFFFF)->ShareResources()->library;
    for (const auto& type : context.GetEmitter(emitter & 0xFFFFFF)->GetDefinition()->GetParticlesTypes())
        EXPECT_EQ(type->materialLink.library, library);
}

/// Gives two lists of the file's pictures each other's identifiers, and follows them in every link to them.
void SwapListIdentifiers(CDoruvFileEditor& file, int first, int second)
{
    CManager& pictures = *file.Resources().pictures;
    int& a = pictures.GetList(first)->linkId;
    int& b = pictures.GetList(second)->linkId;
    const auto follow = [&, was = std::pair(a, b)](CPictureListLib& list) {
        if (list.IsLink() && (list.linkId == was.first || list.linkId == was.second))
            list.linkId = list.linkId == was.first ? was.second : was.first;
    };
    std::swap(a, b);
    std::vector<CMaterial*> materials;
    for (const auto& material : file.Resources().library->materials.Materials())
        materials.push_back(material.get());
    for (const auto& type : SampleItem<CParticleSystemLib>(file, kTorchId).GetParticlesTypes())
        if (type->materialLink.HasOwnMaterial())
            materials.push_back(type->materialLink.Resolve());
    for (CMaterial* material : materials)
        for (int layer = 0; layer < material->GetLayerCount(); ++layer)
            follow(material->GetLayerPicture(layer));
}

// Saved again, the file numbers its shared pictures anew: each comes back by what it shows, not by its number.
TEST_F(Atlases, SharedPicturesReturnByTheirContentFromTheFileNumberedAnew)
{
    CDoruvFileEditor source = MakeSampleEffect();
    const int file = Open(WithFileId(source.SaveToMemory(), 77));
    const int emitter = Doruv_LoadEmitter(file, "Fire");
    Doruv_CreateAtlases(64, 64, 1, 0.1f);
    const std::vector<Bytes> pictures = TakeLoadedPictures();
    ASSERT_EQ(pictures.size(), 2u);
    Doruv_CloseFile(file);
    TakeAtlasChanges();

    // The flame's picture and that of the unused material.
    SwapListIdentifiers(source, 0, 1);
    ASSERT_GT(Open(WithFileId(source.SaveToMemory(), 77)), 0);
    Doruv_CreateAtlases(64, 64, 1, 0.1f);
    EXPECT_EQ(TakeLoadedPictures(), pictures);
    EXPECT_THAT(PagesDrawn(Doruv_GetEmitter(emitter, 0)), testing::Each(testing::Ge(0)));
}

// A type that holds its pictures itself takes them as the file has them now, however many there are.
TEST_F(Atlases, OwnPicturesReturnAsTheFileSavedAgainHasThem)
{
    CDoruvFileEditor source;
    CParticlesLib& type = AddSpray(source, "Own");
    const int file = Open(WithFileId(source.SaveToMemory(), 78));
    const int emitter = Doruv_LoadEmitter(file, "Own");
    Doruv_CreateAtlases(64, 64, 1, 0.1f);
    ASSERT_EQ(TakeLoadedPictures().size(), 1u);
    Doruv_CloseFile(file);
    TakeAtlasChanges();

    CPictureListLib& pictures = type.materialLink.Resolve()->GetLayerPicture(0);
    pictures = MakePictureList({0xFFFF0000, 0xFF00FF00});
    pictures.GetFiler(1)->name = "green.png";
    ASSERT_GT(Open(WithFileId(source.SaveToMemory(), 78)), 0);
    Doruv_CreateAtlases(64, 64, 1, 0.1f);
    EXPECT_EQ(TakeLoadedPictures().size(), 2u) << "both frames of the list as it is now";
    EXPECT_THAT(PagesDrawn(emitter), testing::Each(testing::Ge(0)));
}

TEST_F(Atlases, AnOpenFileKeepsThePictureThatAClosedOneShared)
{
    // The same picture under the same name in two files, which differ in a further emitter.
    CDoruvFileEditor closing, staying;
    AddSpray(closing, "Closing");
    AddSpray(staying, "Staying");
    AddSpray(staying, "Green", 0xFF00FF00);
    const int closingFile = Open(closing.SaveToMemory());
    const int stayingFile = Open(staying.SaveToMemory());
    const int left = Doruv_LoadEmitter(closingFile, "Closing");
    const int kept = Doruv_LoadEmitter(stayingFile, "Staying");
    Doruv_CreateAtlases(64, 64, 1, 0.1f);
    const std::vector<Bytes> pictures = TakeLoadedPictures();
    ASSERT_EQ(pictures.size(), 1u) << "they share one place";

    Doruv_CloseFile(closingFile);
    TakeAtlasChanges();
    EXPECT_THAT(PagesDrawn(kept), ElementsAre(0));
    const int both[] = {left, kept};
    for (const auto& layOut : std::initializer_list<std::function<void()>>{
             [] { Doruv_CreateAtlases(64, 64, 1, 0.1f); }, [] { Doruv_CreateAtlases(32, 32, 0, 0.1f); },
             [&] {
                 Doruv_CreateAtlasesForEmitters(0, 0, 2, both, 0, 0.1f);
                 Doruv_CreateAtlasesForEmitters(64, 64, 2, both, 1, 0.1f);
             }}) {
        layOut();
        EXPECT_EQ(TakeLoadedPictures(), pictures) << "only the open file's picture, with its bytes";
        EXPECT_THAT(PagesDrawn(kept), ElementsAre(0));
        EXPECT_THAT(PagesDrawn(left), testing::Each(-1));
    }
}

TEST_F(Atlases, DrawingFollowsTheDeletionOfAnEarlierPage)
{
    CDoruvFileEditor source;
    AddSpray(source, "Red", 0xFFFF0000);
    AddSpray(source, "Blue", 0xFF0000FF);
    const int file = Open(source.SaveToMemory());
    const int red = Doruv_LoadEmitter(file, "Red");
    const int blue = Doruv_LoadEmitter(file, "Blue");
    const int redCopy = Doruv_DuplicateEmitter(red);

    Doruv_CreateContext();
    const int first[] = {0, red};
    EXPECT_EQ(Doruv_CreateAtlasesForEmitters(8, 8, 2, first, 0, 0.1f), 1);
    Doruv_CreateAtlasesForEmitters(8, 8, 1, &blue, 0, 0.1f);
    EXPECT_THAT(TakeAtlasChanges(), IsEmpty()) << "they are the other context's";
    Doruv_SelectContext(9);
    EXPECT_EQ(TakeLoadedPictures().size(), 2u);
    EXPECT_THAT(PagesDrawn(blue), ElementsAre(1));

    Doruv_UnloadEmitter(red);
    EXPECT_THAT(TakeAtlasChanges(), IsEmpty());
    Doruv_UnloadEmitter(redCopy);
    EXPECT_EQ(TakeAtlasChanges().front().kind, DORUV_ATLAS_DELETE);
    EXPECT_THAT(PagesDrawn(blue), ElementsAre(0));
}

// When pages are only deleted, the other emitters' render lists stay and are renumbered, not built again.
TEST_F(Atlases, RenderListsFollowPagesThatAreDeletedAlone)
{
    const auto openWithAtlas = [this](const char* name, const char* atlas) {
        CDoruvFileEditor source;
        CParticlesLib& type = AddSpray(source, name);
        type.ResolveMaterial();
        type.materialLink.frameTables[0].frames[0].fileName = atlas;
        SaveOptions options = SaveOptions::Release(false);
        options.atlases = {"textures/", {{atlas, 32, 32}}};
        return Doruv_LoadEmitter(Open(source.SaveToMemory(options)), name);
    };
    const int left = openWithAtlas("First", "first.png");
    const int kept = openWithAtlas("Second", "second.png");
    EXPECT_THAT(PagesDrawn(left), ElementsAre(0));
    EXPECT_THAT(PagesDrawn(kept), ElementsAre(1));
    TakeAtlasChanges();

    Doruv_UnloadEmitter(left);
    const std::vector<TakenAtlasChange> changes = TakeAtlasChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, DORUV_ATLAS_DELETE);
    EXPECT_EQ(changes[0].page, 0);
    CDoruvEmitter& emitter = *GetLibrary().contexts.GetBridgeContext(kept)->GetEmitter(kept & 0xFFFFFF);
    EXPECT_TRUE(GetParticleSorter(emitter).HasRenderChanges());
    EXPECT_THAT(PagesDrawn(kept), ElementsAre(0));
}

TEST_F(Atlases, TheStartingScaleShrinksPictures)
{
    CDoruvFileEditor source;
    AddSpray(source, "Spray");
    Doruv_LoadEmitter(Open(source.SaveToMemory()), "Spray");
    Doruv_SetStartingScaleForAtlas(0.5f);
    EXPECT_EQ(Doruv_GetStartingScaleForAtlas(), 0.5f);
    Doruv_CreateAtlases(64, 64, 0, 0.1f);
    EXPECT_EQ(TakeAtlasChanges().back().width, 4);
}

TEST_F(Atlases, StaticOnesAreAskedForAsEmittersNeedThem)
{
    CDoruvFileEditor source;
    for (const auto& [name, atlas] : {std::pair{"First", "fx1.png"}, {"Second", "fx2.png"}, {"Nameless", ""}}) {
        CParticlesLib& type = AddSpray(source, name);
        type.ResolveMaterial();
        type.materialLink.frameTables[0].frames[0].fileName = atlas;
    }
    SaveOptions options = SaveOptions::Release(false);
    options.atlases = {"textures/", {{"fx1.png", 32, 16}, {"fx2.png", 64, 128}}};
    const int file = Open(source.SaveToMemory(options));

    DORUV_STATIC_ATLAS atlas{};
    EXPECT_FALSE(Doruv_HasTextures(file));
    EXPECT_EQ(Doruv_GetStaticAtlasCount(file), 2);
    EXPECT_EQ(Doruv_GetStaticAtlas(file, 2, &atlas), DORUV_ERROR);
    ASSERT_EQ(Doruv_GetStaticAtlas(file, 1, &atlas), DORUV_SUCCESS);
    EXPECT_STREQ(atlas.name, "fx2.png");
    EXPECT_STREQ(atlas.text, "textures/");

    const int second = Doruv_LoadEmitter(file, "Second");
    Doruv_LoadEmitter(file, "Second");
    const int nameless = Doruv_LoadEmitter(file, "Nameless");
    const std::vector<TakenAtlasChange> changes = TakeAtlasChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, DORUV_ATLAS_CREATE);
    EXPECT_TRUE(changes[0].file) << "a static atlas is named";
    EXPECT_FALSE(changes[0].path) << "only a picture to load has a path";
    EXPECT_EQ(changes[0].fileName, "fx2.png");
    EXPECT_EQ(changes[0].height, 128);

    const int first = Doruv_LoadEmitter(file, "First");
    Doruv_CloseFile(file);
    Doruv_CreateAtlases(256, 256, 0, 0.1f);
    EXPECT_THAT(PagesDrawn(second), ElementsAre(0));
    EXPECT_THAT(PagesDrawn(first), ElementsAre(1));
    EXPECT_THAT(PagesDrawn(nameless), testing::Each(-1));
}

// A deleted static atlas is told by its place in the file's list; a page that the library made, by -1.
TEST_F(Atlases, ADeletedStaticAtlasIsToldByItsIndexInItsFile)
{
    CDoruvFileEditor source;
    for (const auto& [name, atlas] : {std::pair{"First", "fx1.png"}, {"Second", "fx2.png"}}) {
        CParticlesLib& type = AddSpray(source, name);
        type.ResolveMaterial();
        type.materialLink.frameTables[0].frames[0].fileName = atlas;
    }
    SaveOptions options = SaveOptions::Release(false);
    options.atlases = {"textures/", {{"fx1.png", 32, 16}, {"fx2.png", 64, 128}}};
    const int file = Open(WithFileId(source.SaveToMemory(options), 77));
    CDoruvFileEditor built;
    AddSpray(built, "Built");
    const int spray = Doruv_LoadEmitter(Open(built.SaveToMemory()), "Built");

    const int second = Doruv_LoadEmitter(file, "Second");
    const int first = Doruv_LoadEmitter(file, "First");
    Doruv_CreateAtlases(64, 64, 1, 0.1f);
    TakeAtlasChanges();
    Doruv_UnloadEmitter(spray);
    Doruv_UnloadEmitter(second);
    Doruv_UnloadEmitter(first);
    std::vector<std::pair<int, int>> deleted;
    for (const TakenAtlasChange& change : TakeAtlasChanges())
        if (change.kind == DORUV_ATLAS_DELETE)
            deleted.emplace_back(change.page, change.atlas);
    EXPECT_THAT(deleted, ElementsAre(std::pair(2, -1), std::pair(1, 0), std::pair(0, 1)));
}

TEST_F(Atlases, OnlyLoadsAndStaticAtlasesCarryTexts)
{
    CDoruvFileEditor source;
    AddSpray(source, "Spray");
    const int emitter = Doruv_LoadEmitter(Open(source.SaveToMemory()), "Spray");
    std::vector<std::tuple<int, bool, bool>> texts;
    const auto take = [&] {
        for (const TakenAtlasChange& change : TakeAtlasChanges())
            texts.emplace_back(change.kind, change.file != nullptr, change.path != nullptr);
    };
    Doruv_CreateAtlases(64, 64, 1, 0.1f);
    take();
    Doruv_UnloadEmitter(emitter);
    take();
    EXPECT_THAT(texts,
                ElementsAre(std::tuple(DORUV_ATLAS_CREATE, false, false), std::tuple(DORUV_ATLAS_LOAD, true, true),
                            std::tuple(DORUV_ATLAS_DELETE, false, false)));
}

// Where the builder keeps no pages, the file's atlases are numbered by their names, and the host is asked for none.
TEST_F(Atlases, StaticOnesGoByTheirNamesWithoutAnActiveBuilder)
{
    CDoruvFileEditor source;
    for (const auto& [name, atlas] : {std::pair{"Base", "fx.png"}, {"Third", "fx3.png"}, {"Other", "smoke.png"}}) {
        CParticlesLib& type = AddSpray(source, name);
        type.ResolveMaterial();
        type.materialLink.frameTables[0].frames[0].fileName = atlas;
    }
    SaveOptions options = SaveOptions::Release(false);
    options.atlases = {"textures/", {{"fx.png", 32, 32}, {"fx2.png", 32, 32}, {"fx3.png", 32, 32}}};
    const int file = Open(source.SaveToMemory(options));
    GetLibrary().contexts.GetBridgeContext(0)->ChangeAtlases([](CTextureList& atlases) { atlases.SetActive(false); });

    for (const auto& [name, page] : {std::pair{"Base", 0}, {"Third", 2}, {"Other", 0}})
        EXPECT_THAT(PagesDrawn(Doruv_LoadEmitter(file, name)), ElementsAre(page)) << name;
    EXPECT_THAT(TakeAtlasChanges(), IsEmpty());
}

TEST_F(Rendering, ARenderContextLivesForOneFrameOfALivingEmitter)
{
    CDoruvFileEditor source;
    AddSpray(source, "Spray");
    const int emitter = Doruv_LoadEmitter(Open(source.SaveToMemory()), "Spray");
    DORUV_RENDERING rendering{.layoutFlags = 77};
    const auto prepare = [&] { return Doruv_PrepareRenderArrays(emitter, &rendering, 8, DORUV_ABGR, true); };

    EXPECT_EQ(Doruv_FillRenderArrays(prepare()), DORUV_ERROR) << "nothing to draw";
    EXPECT_EQ(rendering.layoutFlags, 77);
    EXPECT_EQ(Doruv_FillRenderArrays(&rendering), DORUV_ERROR) << "made up";

    Play(emitter, 200);
    void* frame = prepare();
    ASSERT_EQ(rendering.arrays, 4);
    EXPECT_EQ(rendering.vertices, rendering.particles * 4);
    std::vector<std::uint32_t> indices(rendering.indices);
    EXPECT_EQ(Doruv_SetRenderArrayData(frame, 3, indices.data(), 0, 2), DORUV_ERROR);
    EXPECT_EQ(Doruv_SetRenderArrayData(frame, 3, indices.data(), 0, 0), DORUV_SUCCESS);
    EXPECT_EQ(Doruv_FillRenderArrays(frame), DORUV_SUCCESS);
    EXPECT_EQ(std::ranges::max(indices), rendering.vertices - 1u);

    DORUV_VERTICES batch{};
    ASSERT_EQ(Doruv_GetVertices(frame, &batch), DORUV_SUCCESS);
    EXPECT_EQ(batch.count, rendering.indices);
    DORUV_RENDER_STATE_LIST list{};
    Doruv_GetRenderStateList(frame, &list);
    const HostFrame listed{.states = {list.states, list.states + list.count}};
    EXPECT_THAT(listed.ValuesOf(DORUV_RENDER_STATE_BLENDING), ElementsAre(DORUV_BLENDING_ADD));
    EXPECT_EQ(Doruv_GetVertices(frame, &batch), DORUV_ERROR);
    EXPECT_EQ(Doruv_FillRenderArrays(frame), DORUV_ERROR) << "drawn";

    frame = prepare();
    Doruv_UnloadEmitter(emitter);
    EXPECT_EQ(Doruv_FillRenderArrays(frame), DORUV_ERROR) << "unloaded";
}

TEST_F(Rendering, AHostThatFiltersStatesGetsMaterials)
{
    bool wanted[DORUV_RENDER_STATE_COUNT] = {};
    wanted[DORUV_RENDER_STATE_TEXTURE] = true;
    Doruv_SetRenderStateFilter(wanted, true);
    Doruv_CreateContext();

    CDoruvFileEditor source;
    AddSpray(source, "Spray");
    const int emitter = Doruv_LoadEmitter(Open(source.SaveToMemory()), "Spray");
    Doruv_CreateAtlases(64, 64, 0, 0.1f);
    Play(emitter, 200);
    const HostFrame frame = DrawFrame(emitter);
    ASSERT_EQ(frame.states.size(), 1u);

    DORUV_MATERIAL material{.reserved = 5};
    EXPECT_EQ(Doruv_GetMaterial(Doruv_GetMaterialCount(), &material), DORUV_ERROR);
    ASSERT_EQ(Doruv_GetMaterial(frame.batches[0].material, &material), DORUV_SUCCESS);
    EXPECT_EQ(material.blending, DORUV_BLENDING_ADD);
    EXPECT_EQ(material.reserved, 0);
    ASSERT_EQ(material.textureCount, 1);
    EXPECT_EQ(material.textures[0].colorOperation, DORUV_OPERATION_MODULATE);
}

// A host that draws by materials gets one record for each pass of a lone emitter, with the depth test where the list
// draws with depth, also for a frame that leaves nothing to the depth buffer.
TEST_F(Rendering, AFrameWithoutOpaqueParticlesKeepsTheMaterialsOfItsPasses)
{
    bool wanted[DORUV_RENDER_STATE_COUNT] = {};
    wanted[DORUV_RENDER_STATE_TEXTURE] = true;
    wanted[DORUV_RENDER_STATE_DEPTH_TEST] = true;
    Doruv_SetRenderStateFilter(wanted, true);
    Doruv_CreateContext();

    CDoruvFileEditor source;
    const auto emitter = MakeEmitter("Solid");
    SetShape(*emitter, ShapeKind::Point, 0, 0, true);
    source.Root().InsertChild(emitter);
    CParticlesLib& opaque = TypeBuilder(*emitter).Life(0.1f).Number(100).Picture(MakeSolidImage(8, 8, 0xFF0000FF));
    opaque.materialLink.Resolve()->GetLayerPictureData(0).blending = BlendMode::Opacity;
    TypeBuilder(*emitter).Life(5).Number(100).Picture(MakeSolidImage(8, 8, 0xFFFFFFFF)).Additive();
    const int file = Open(source.SaveToMemory());
    const int before = Doruv_GetMaterialCount();
    const int loaded = Doruv_LoadEmitter(file, "Solid");
    ASSERT_EQ(Doruv_SetSortingMode(loaded, DORUV_SORT_CAMERA_FAR), DORUV_SUCCESS);
    Doruv_CreateAtlases(64, 64, 0, 0.1f);
    Play(loaded, 200);

    const auto depthTestOf = [](const DORUV_VERTICES& batch) {
        DORUV_MATERIAL material{};
        EXPECT_EQ(Doruv_GetMaterial(batch.material, &material), DORUV_SUCCESS);
        return (material.flags & DORUV_MATERIAL_DEPTH_TEST) != 0;
    };
    const HostFrame both = DrawFrame(loaded);
    ASSERT_EQ(both.batches.size(), 2u);
    EXPECT_TRUE(depthTestOf(both.batches[0]) && depthTestOf(both.batches[1]));
    EXPECT_EQ(Doruv_GetMaterialCount(), before + 2);

    ASSERT_EQ(Doruv_SetDiagramFactor(loaded, 0, DORUV_DIAGRAM_NUMBER, 0), DORUV_SUCCESS);
    Play(loaded, 400);
    const HostFrame blended = DrawFrame(loaded);
    ASSERT_EQ(blended.batches.size(), 1u);
    EXPECT_THAT(blended.ValuesOf(DORUV_RENDER_STATE_DEPTH_TEST), ElementsAre(0));
    EXPECT_EQ(blended.batches[0].material, both.batches[1].material);
    EXPECT_EQ(Doruv_GetMaterialCount(), before + 2);
}

MATCHER_P3(IsAt, x, y, z, "")
{
    return std::hypot(arg.x - x, arg.y - y, arg.z - z) < 0.05;
}

TEST_F(Views, TheCameraIsKeptAsItWasGiven)
{
    DORUV_CAMERA camera{};
    Doruv_GetCamera(&camera);
    EXPECT_EQ(camera.mode, DORUV_CAMERA_PARALLEL);
    EXPECT_THAT(camera.position, IsAt(0, 0, -1000));

    Doruv_SetAxis(DORUV_AXIS_pZnXnY);
    const DORUV_CAMERA undirected{DORUV_CAMERA_PERSPECTIVE, {1, 2, 3}, {}};
    EXPECT_EQ(Doruv_SetCamera(&undirected), DORUV_SUCCESS);
    for (const DORUV_CAMERA& bad : {DORUV_CAMERA{DORUV_CAMERA_FREE, {}, {}}, {3, {}, {1, 0, 0}}, {-1, {}, {1, 0, 0}}})
        EXPECT_EQ(Doruv_SetCamera(&bad), DORUV_ERROR) << bad.mode;
    Doruv_GetCamera(&camera);
    EXPECT_THAT(camera.position, IsAt(1, 2, 3));
}

TEST_F(Views, ComeFromTheChosenCameraOrElseFromTheEditor)
{
    CDoruvFileEditor source = MakeSampleEffect();
    SampleItem<CCamera>(source, kLensId).GetTrack(true).GetTransform().position.value = {10, 20, 30};
    SampleItem<CItem2>(source, kGlowId).cameraId = kLensId;
    const Camera orbit{.elevation = 0.3f, .azimuth = 1, .distance = -500};
    CParticleSystemLib& orbited = AddSpray(source, "Orbited").GetOwner();
    orbited.camera = orbit;
    SetShape(orbited, ShapeKind::Circle, 5, 0, true);
    const int file = Open(source.SaveToMemory());
    Doruv_SetAxis(DORUV_AXIS_pZnXnY);

    DORUV_VIEW view{};
    EXPECT_EQ(Doruv_GetView(Doruv_LoadEmitter(file, "Fire"), &view), DORUV_ERROR) << "2D";
    EXPECT_EQ(Doruv_GetView(Doruv_LoadEmitter(file, "Glow"), &view), DORUV_SUCCESS);
    EXPECT_THAT(view.position, IsAt(-20, -30, 10));
    EXPECT_THAT(view.direction, IsAt(20, 30, -10));
    EXPECT_THAT(view.up, IsAt(-1, 0, 0));
    EXPECT_FLOAT_EQ(view.aspectRatio, 640.0f / 768);

    const int emitter = Doruv_LoadEmitter(file, "Orbited");
    EXPECT_EQ(Doruv_GetView(emitter, &view), DORUV_UNKNOWN);
    EXPECT_EQ(view.viewportWidth, 1024);

    DORUV_CAMERA camera{};
    const VECTOR3 eye = orbit.GetEyePosition(403);
    EXPECT_EQ(Doruv_GetCameraDefault(emitter, &camera), DORUV_SUCCESS);
    EXPECT_THAT(camera.position, IsAt(-eye.y, -eye.z, eye.x));
    EXPECT_THAT(camera.direction, IsAt(eye.y / 500, eye.z / 500, -eye.x / 500));
    // The place is that of the inverted view, to the last bit of the elimination with full pivoting.
    MATRIX4 placement;
    ASSERT_TRUE(ReferenceInverse(orbit.BuildViewMatrix({}, Camera::kReferenceHeight), placement));
    EXPECT_EQ(camera.position.x, -placement.m[3][1]);
    EXPECT_EQ(camera.position.y, -placement.m[3][2]);
    EXPECT_EQ(camera.position.z, placement.m[3][0]);

    DORUV_MATRIX matrix{};
    EXPECT_EQ(Doruv_GetViewMatrixDefault(emitter, &matrix, 2), DORUV_SUCCESS);
    EXPECT_NEAR(matrix.m[3][2], orbit.GetEyePosition(806).Length(), 0.05);
    // A window's height over 403 gives the view for that very height, whichever way the division rounds.
    for (const int height : {300, 466, 601}) {
        EXPECT_EQ(Doruv_GetViewMatrixDefault(emitter, &matrix, static_cast<float>(height) / 403), DORUV_SUCCESS);
        EXPECT_FLOAT_EQ(matrix.m[3][2], orbit.GetEyePosition(height).Length()) << height;
    }
}

}  // namespace
}  // namespace Zuverida
