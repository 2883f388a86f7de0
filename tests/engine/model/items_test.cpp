#include "engine/graphics/meshes/mesh_builder.h"
#include "engine/model/items/camera_item.h"
#include "engine/model/items/graphics.h"
#include "engine/model/items/model_reference.h"
#include "engine/model/items/tree_node.h"
#include "engine/model/items/tree_operations.h"
#include "samples/builder/effect_builder.h"
#include "tests/support/keys.h"
#include "tests/support/sample_effect.h"
#include "tests/support/test_pictures.h"

#include <gmock/gmock.h>

namespace Zuverida {
namespace {

using testing::ElementsAre;

TEST(Folder, ChildThatOutlivesItHasNoParent)
{
    std::shared_ptr<CItem2> running;
    {
        CFolder folder;
        running = AddItem<CParticleSystemLib>(folder, "Torch").shared_from_this();
        EXPECT_EQ(running->GetParent(), &folder);
    }
    EXPECT_EQ(running->GetParent(), nullptr);
}

TEST(Folder, PlaysAsAUnitWhenAnimated3dAndWithoutGraphics)
{
    CDoruvFileEditor file = MakeSampleEffect();
    auto& torch = SampleItem<CParticleSystemLib>(file, kTorchId);
    CFolder& fire = *torch.GetParent();
    EXPECT_FALSE(fire.IsPlayableUnit());
    torch.forced3d = true;
    EXPECT_TRUE(fire.IsPlayableUnit());
    AddItem<CGraphicsText>(AddItem<CFolder>(fire, "Titles"), "Title");
    EXPECT_FALSE(fire.IsPlayableUnit());
}

TEST(TreeOperations, FindsDuplicateNamesUpToTheLimit)
{
    CFolder root;
    CFolder& sub = AddItem<CFolder>(root, "a");
    for (const char* name : {"x", "X", "x"})
        AddItem<CCamera>(sub, name);
    AddItem<CCamera>(root, "x");
    AddItem<CCamera>(root, "a");
    EXPECT_THAT(FindDuplicateNames(root, 9), ElementsAre("a/x", "a"));
    EXPECT_THAT(FindDuplicateNames(root, 1), ElementsAre("a/x"));

    // An item meets its later namesakes before the folders after it are searched; each repeat is listed once.
    CFolder other;
    AddItem<CCamera>(other, "x");
    CFolder& folder = AddItem<CFolder>(other, "f");
    for (int copy = 0; copy < 3; ++copy)
        AddItem<CCamera>(folder, "a");
    AddItem<CCamera>(other, "x");
    EXPECT_THAT(FindDuplicateNames(other, 9), ElementsAre("x", "f/a", "f/a"));
}

TEST(TreeOperations, ReferencesFollowANewIdentifier)
{
    CDoruvFileEditor file = MakeSampleEffect();
    for (const SampleId id : {kWallId, kGustId, kLensId, kSparksId})
        ReplaceItemReferences(file.Root(), SampleItem<CItem2>(file, id), id + 100);
    auto& torch = SampleItem<CParticleSystemLib>(file, kTorchId);
    CParticlesLib& flame = *torch.GetParticlesType(0);
    ReplaceParticlesReferences(file.Root(), flame, 500);

    EXPECT_EQ(flame.events.items[0].windPath.id, kGustId + 100);
    EXPECT_EQ(flame.events.items[1].obstaclePath.id, kWallId + 100);
    EXPECT_EQ(torch.GetParent()->cameraId, kLensId + 100);
    EXPECT_THAT(SampleItem<CItem2>(file, kGlowId).lods.GetOtherEmitterIds(), ElementsAre(kSparksId + 100));
    EXPECT_EQ(torch.GetParticlesType(1)->parentKey, 500);
}

TEST(TreePath, FindsItsNodeAfterAMoveAndNotAfterADeletion)
{
    CDoruvFileEditor file = MakeSampleEffect();
    auto& torch = SampleItem<CParticleSystemLib>(file, kTorchId);
    const TreeNode smoke{&torch, torch.GetParticlesType(1)};
    smoke.Id() = 0;
    CTreePath path = BuildTreePath(smoke, [] { return 900; });
    EXPECT_EQ(path.ToString(), "Fire/Torch/Flame/Smoke");

    // Of two nodes with one identifier, the names choose.
    torch.GetParent()->SetId(900);
    EXPECT_EQ(FindTreePath(file.Root(), path), smoke);
    torch.GetParent()->SetId(0);

    file.Root().InsertChild(torch.GetParent()->RemoveChild(0), 0);
    EXPECT_EQ(FindTreePath(file.Root(), path), smoke);
    EXPECT_EQ(path.ToString(), "Torch/Flame/Smoke");
    file.Root().DeleteChild(0);
    EXPECT_FALSE(FindTreePath(file.Root(), path));
}

TEST(LevelsOfDetail, OrderAndSelection)
{
    CLODs lods;
    for (const float distance : {30.0f, 10.0f, 20.0f})
        lods.levels[lods.AddEntry()].distance = distance;
    lods.levels[0].AddVariant();
    lods.levels[2].AddVariant();
    EXPECT_THAT(lods.BuildOrder(false), ElementsAre(1, 2, 0));
    EXPECT_THAT(lods.BuildOrder(true), ElementsAre(2, 0));
    EXPECT_EQ(lods.FindCurrentIndex(lods.BuildOrder(false)), 1);

    lods.RemoveCurrent();
    EXPECT_EQ(lods.currentLevel, 1);
    lods.currentLevel = 0;
    lods.RemoveCurrent();
    EXPECT_TRUE(lods.currentLevel == 0 && lods.levels.at(0).distance == 10);
    lods.RemoveCurrent();
    EXPECT_EQ(lods.currentLevel, -1);
}

TEST(LevelsOfDetail, CopyHasEmittersOfItsOwn)
{
    const CDoruvFileEditor file = MakeSampleEffect();
    const CLODs& lods = SampleItem<CItem2>(file, kGlowId).lods;
    CLODs copy = lods;
    EXPECT_EQ(copy, lods);
    SetConstant(copy.levels[0].variants[1].emitter->GetParticlesType(0)->Curve(ParticleParam::Size), 99);
    EXPECT_NE(copy, lods);
}

TEST(ViewCamera, OrbitsAndZooms)
{
    const KeyVector defaultEye{-514.3928, 420, -514.3928};
    Camera camera;
    EXPECT_TRUE(IsNear(KeyVector::From(camera.GetEyePosition(806)), defaultEye * 2));
    EXPECT_TRUE(IsNear(CCamera().GetTrack(true).GetTransform().position.value, defaultEye));

    // The target lies straight ahead, at the camera's distance.
    const auto& row = camera.BuildViewMatrix({}, Camera::kReferenceHeight).m[3];
    EXPECT_TRUE(IsNear({row[0], row[1], row[2]}, {0, 0, 840}));

    camera.SetDistanceFromScale(-2);
    camera.AddYaw(10);
    EXPECT_EQ(camera.distance, -420);
    EXPECT_FLOAT_EQ(camera.elevation, 1.5807964f);
    camera.flatMode = true;
    EXPECT_EQ(camera.BuildViewMatrix({}, 1), (MATRIX4{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 1600, 1}}}));
}

TEST(Graphics, VideoLengthIsShortenedByAnOffsetWithinIt)
{
    CGraphicsVideo video;
    video.backgroundVideo = {.name = "film.avi", .frameCount = 300};
    video.videoOffset = 4;
    EXPECT_EQ(video.GetDuration(), 6);
    video.videoOffset = 10;
    EXPECT_EQ(video.GetDuration(), 10);
}

TEST(Graphics, PicturesPlayAsOneParticle)
{
    const CDoruvFileEditor file = MakeSampleEffect();
    auto& logo = SampleItem<CGraphicsImage>(file, kLogoId);
    logo.frameRate = 2;
    logo.startTime = 3;
    logo.flipX = true;
    CParticleSystemLib definition;
    CParticlesLib& type = *definition.InsertParticlesType();
    logo.ConfigureParticles(definition);

    EXPECT_EQ(definition.duration, 4000);
    EXPECT_EQ(definition.interval1, 75);
    EXPECT_TRUE(type.singleParticle);
    const CTrackMaterial& layer = type.materialLink.Resolve()->GetLayer(0);
    EXPECT_EQ(layer.pictures.GetFrameCount(), 2);
    EXPECT_TRUE(layer.pictureData.flipX && layer.pictureData.rateMin == 2);
    EXPECT_FALSE(CGraphicsImage().BindToParticlesType(type));
}

TEST(Graphics, ModelFindsItsMeshesAndTexturesAfterAnExport)
{
    CDoruvFileEditor file;
    auto& item = AddItem<CGraphicsModel>(file.Root(), "Statue", kLogoId);
    item.useInApi = true;
    CMeshListLib models;
    models.AddModel("statue", *BuildMeshModel({.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, .indices = {0, 1, 2}}));
    item.GetFrameList()->LinkToShared(file.Resources().modelBackgrounds, models);
    item.GetMaterial().CreateTimeline();
    item.GetMaterial().GetLayerPicture(0).LinkToShared(file.Resources().modelTextures, MakePictureList({1, 2, 3}));

    ASSERT_TRUE(file.OpenFromMemory(file.SaveToMemory(SaveOptions::Release(true))));
    CParticleSystemLib definition;
    CParticlesLib& type = *definition.InsertParticlesType();
    EXPECT_TRUE(SampleItem<CGraphicsModel>(file, kLogoId).BindToParticlesType(type));
    EXPECT_TRUE(type.models.GetFrameModel(0));
    EXPECT_EQ(type.materialLink.Resolve()->GetLayerPicture(0).GetFrameCount(), 3);
    EXPECT_EQ(definition.inclinationFactorTo, 0);
}

}  // namespace
}  // namespace Zuverida
