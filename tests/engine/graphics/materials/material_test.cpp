#include "engine/graphics/materials/layer_groups.h"
#include "engine/graphics/materials/material_library.h"
#include "engine/graphics/materials/material_link.h"
#include "engine/graphics/shaders/automatic_variables.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_value.h"
#include "engine/pictures/manager.h"
#include "tests/support/records.h"
#include "tests/support/test_pictures.h"

#include <functional>

namespace Zuverida {
namespace {

constexpr auto kMultitexture = LayerGrouping::Multitexture;

CMaterial MaterialWithGroups(std::initializer_list<int> groups)
{
    CMaterial material;
    for (const int group : groups)
        material.AddLayer(MakePictureList({0xFF0000FF})).SetGroup(kMultitexture, group);
    return material;
}

std::vector<int> GroupsOf(const CMaterial& material)
{
    std::vector<int> groups;
    for (const CTrackMaterial* layer : material.composition.GetLayers())
        groups.push_back(layer->GetGroup(kMultitexture));
    return groups;
}

TEST(Material, SurvivesARecordAndACopy)
{
    CMaterial material = MaterialWithGroups({0, 0});
    material.name = "smoke";
    material.GetLayerPictureData(1).blending = BlendMode::Add;
    material.GetLayer(1).SetLifeBased(true);
    material.GetLayer(1).GetTransform().position.AddKeyAt(7, {});
    const ArchiveContext editor{.handleScale = kDefaultHandleScale};

    const Bytes bytes = SaveToBytes(material, editor);
    CMaterial read;
    LoadFromBytes(read, bytes, editor);
    CMaterial copy = material;

    for (CMaterial* other : {&read, &copy}) {
        EXPECT_EQ(SaveToBytes(*other, editor), bytes);
        EXPECT_TRUE(other->GetLayer(1).GetTransform().position.IsLoopScaled());
        other->id = 12;
        EXPECT_TRUE(other->IsEqual(material));
    }
    read.GetLayerPicture(0) = MakePictureList({0xFF00FF00});
    EXPECT_FALSE(read.IsEqual(material));
    copy.GetLayerPictureData(0).flipX = true;
    EXPECT_FALSE(copy.IsEqual(material));

    // Every stored field counts, also those of the material's own view.
    const std::vector<std::function<void(CMaterial&)>> edits = {
        [](CMaterial& m) { m.currentLayer = 1; },
        [](CMaterial& m) { m.composition.rangeEnd = 12; },
        [](CMaterial& m) { m.composition.currentTime = 0.5; },
        [](CMaterial& m) { m.composition.displayTime = 0.25; },
        [](CMaterial& m) { m.composition.ownViewport = !m.composition.ownViewport; },
        [](CMaterial& m) { m.composition.viewport.right += 10; },
        [](CMaterial& m) { m.composition.properties.width += 1; },
    };
    for (std::size_t i = 0; i < edits.size(); ++i) {
        CMaterial edited = material;
        edits[i](edited);
        EXPECT_NE(SaveToBytes(edited, editor), bytes) << i;
        EXPECT_FALSE(edited.IsEqual(material)) << i;
    }
    ExpectEveryCutRefused<CMaterial>(bytes);
}

TEST(Material, OlderRecordsCountInPixels)
{
    CTimelineMaterial empty;
    const Bytes head = MakeBytes(4, "old", 10.0f, 20.0f, 25, false);
    CMaterial material;

    LoadFromBytes(material, MakeBytes(1, head, 3, SaveToBytes(empty)));
    EXPECT_EQ(material.currentLayer, 3);
    EXPECT_FALSE(material.uvInPercent);
    EXPECT_FALSE(material.GetCurrentLayer());

    LoadFromBytes(material, MakeBytes(0, head, SaveToBytes(empty)));
    EXPECT_EQ(material.currentLayer, 0);
}

TEST(Material, RefusesATrackThatIsNoLayer)
{
    CComposition foreign;
    foreign.AddTrack(foreign.CreateTrack(TrackType::Empty));
    CTimelineMaterial composition;
    EXPECT_THROW(LoadFromBytes(composition, MakeBytes(0, false, SaveToBytes(foreign))), ArchiveError);
}

TEST(MaterialLink, KeepsASharedMaterialAliveAndLosesADeletedOne)
{
    ArchiveContext context{.materials = std::make_shared<MaterialLibrary>()};
    CMaterialManager& manager = context.materials->materials;
    for (int i = 0; i < 4; ++i)
        manager.Add(std::make_unique<CMaterial>());
    manager.Delete(2);
    EXPECT_EQ(manager.Add(std::make_unique<CMaterial>(MaterialWithGroups({-1}))), 2);

    CMaterialLink link;
    LoadFromBytes(link, MakeBytes(1, false, 2, 77), context);
    context = {};
    ASSERT_TRUE(link.Prepare());
    EXPECT_EQ(link.frameTables.size(), 1u);

    manager.PurgeUnused([](const CMaterial& material) { return material.id % 2 == 1; });
    EXPECT_EQ(manager.GetCount(), 2);
    EXPECT_FALSE(link.Prepare());
    EXPECT_FALSE(link.HasItems());
}

TEST(MaterialLink, OnlyTheFormsForMemoryHoldTheFirstLayersPictures)
{
    CMaterialLink link;
    link.SetOwnCopy(MaterialWithGroups({-1, -1})).GetLayerPictureData(0).blending = BlendMode::Mask;
    const auto through = [&](auto serialize) {
        CDoruvStreamMemory out;
        Archive writer(out);
        serialize(link, writer);
        const Bytes bytes = out.TakeBytes();
        CDoruvStreamMemory in(bytes);
        Archive reader(in);
        CMaterialLink read;
        serialize(read, reader);
        EXPECT_EQ(reader.GetBytesLeft(), 0u);
        EXPECT_EQ(read.Resolve()->GetLayerPictureData(0).blending, BlendMode::Mask);
        std::vector<int> counts;
        for (const CTrackMaterial* layer : read.Resolve()->composition.GetLayers())
            counts.push_back(layer->pictures.GetFrameCount());
        return counts;
    };

    EXPECT_EQ(through([](CMaterialLink& l, Archive& a) { l.Serialize(a); }), (std::vector{0, 1}));
    EXPECT_EQ(through([](CMaterialLink& l, Archive& a) { l.Serialize(a, true); }), (std::vector{0}));
    EXPECT_EQ(through([](CMaterialLink& l, Archive& a) { l.SerializeForUndo(a); }), (std::vector{1, 1}));
    EXPECT_EQ(through([](CMaterialLink& l, Archive& a) { l.SerializeWithOption(a); }), (std::vector{1, 1}));

    PICTURE_DATA layout{.flipY = true};
    LoadFromBytes(link, MakeBytes(0, true, SaveToBytes(layout), 0, 0));
    EXPECT_EQ(link.Resolve()->GetLayerCount(), 1);
    EXPECT_TRUE(link.Resolve()->GetLayerPictureData(0).flipY) << "the oldest links hold only a layout";
}

TEST(LayerTables, SortTheDrawnLayersIntoPassesAndSlots)
{
    CMaterial material = MaterialWithGroups({0, -1, 0, -1, -1});
    material.GetLayerPictureData(0).colour.argument1 = StageArgument::Current;
    material.GetLayerPictureData(2).colour.argument1 = StageArgument::Current;
    material.GetLayerPictureData(1) = {.blending = BlendMode::Opacity, .textureIndex = 2};
    material.GetLayer(3).enabled = false;
    material.GetLayerPicture(4).Clear();
    CTimelineMaterial& composition = material.composition;

    composition.BuildLayerTables(nullptr);

    const LayerTables& tables = composition.GetLayerTables();
    ASSERT_EQ(tables.entries.size(), 2u);
    EXPECT_EQ(tables.entries[0].stages.at(1).layer, &material.GetLayer(2));
    EXPECT_EQ(tables.scene.slots, (std::vector<LAYER_SLOT>{{0, {0}, 2, false}, {2, {1}, 1, true}}));
    EXPECT_FALSE(composition.HasLayerEntry(1, LayerTableKind::Scene));
    EXPECT_EQ(composition.CollectUsedTextureSlots(3), (std::vector{0, 2}));
    EXPECT_EQ(material.GetLayerPictureData(0).colour.argument1, StageArgument::Texture);
    EXPECT_EQ(material.GetLayerPictureData(2).colour.argument1, StageArgument::Current);

    const LAYER_ENTRY* before = tables.entries.data();
    composition.BuildLayerTables(nullptr);
    EXPECT_EQ(tables.entries.data(), before);

    material.GetLayer(2).solo = true;
    composition.BuildLayerTables(nullptr);
    ASSERT_EQ(tables.entries.size(), 1u);
    EXPECT_EQ(&tables.entries[0].GetHead(), &material.GetLayer(2));
}

TEST(LayerTables, AShaderLayerBringsItsTexturesAndMayReadTheBackbuffer)
{
    const auto pictures = std::make_shared<CPictureManager>();
    CMaterialLink link;
    link.library = std::make_shared<MaterialLibrary>();
    link.library->pictures = pictures;
    CValue& noise = link.library->variables.AddChild<CValue>();
    noise.shaderId = 20;
    noise.type = VariableType::Sampler2D;
    noise.sampler = {pictures->AddList(MakePictureList({0xFF808080})), TextureAddress::Mirror};
    CShader& pixel = link.library->shaders.AddChild<CShader>();
    pixel.shaderId = 3;
    pixel.valueLinks = {20, kPostProcessVariable, 99};
    link.Resolve()->GetLayerPictureData(0) = {.technique = 1, .vertexShader = 2, .pixelShader = 3};

    const CTimelineMaterial& composition = link.Prepare()->composition;

    EXPECT_TRUE(composition.HasLayerEntry(0, LayerTableKind::PostProcess));
    EXPECT_FALSE(composition.HasLayerEntry(0, LayerTableKind::Scene));
    ASSERT_EQ(link.shaderTextures.size(), 1u);
    EXPECT_EQ(link.shaderTextures[0].addressU, TextureAddress::Mirror);
    EXPECT_EQ(link.shaderTextures[0].packing, PackingMode::OwnPage);
    EXPECT_EQ(link.shaderTextures[0].width, 4);
}

TEST(LayerGroups, GroupJoinAndCompact)
{
    CMaterial material = MaterialWithGroups({4, 4, 2, -1, -1});
    material.GetLayer(3).selected = material.GetLayer(4).selected = true;
    LayerGroups two(material.composition, kMultitexture);
    EXPECT_TRUE(two.CanGroup());
    two.GroupSelection();
    EXPECT_TRUE(two.HasCommonGroup());
    CompactGroups(material.composition);
    EXPECT_EQ(GroupsOf(material), (std::vector{0, 0, -1, 1, 1}));

    material.GetLayer(1).selected = true;
    LayerGroups three(material.composition, kMultitexture);
    EXPECT_FALSE(three.CanGroup() || three.HasCommonGroup());
    three.JoinFirstGroup();
    EXPECT_EQ(GroupsOf(material), (std::vector{0, 0, -1, 0, 0}));
}

TEST(MaterialTime, LifeBasedKeysFollowThePreviewParticle)
{
    CMaterial material = MaterialWithGroups({-1});
    material.GetLayer(0).SetLifeBased(true);
    const CKeyArray* keys = &material.GetLayer(0).GetTransform().position;
    CTimelineMaterial& composition = material.composition;

    composition.SetFrame(30, keys);
    EXPECT_DOUBLE_EQ(composition.GetTime(), 1) << "without a particle the frame cannot be reached";
    EXPECT_EQ(composition.GetFrame(keys), 0);

    composition.previewParticle = {.birthTime = 2, .life = 10};
    composition.SetFrame(75, keys);
    EXPECT_DOUBLE_EQ(composition.GetTime(), 7) << "half of the five seconds is half of the life";
    EXPECT_EQ(composition.GetFrame(keys), 75);

    composition.SetFrame(300, keys);
    EXPECT_DOUBLE_EQ(composition.GetTime(), 10) << "beyond the loop period";
}

}  // namespace
}  // namespace Zuverida
