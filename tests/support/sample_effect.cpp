#include "tests/support/sample_effect.h"

#include "engine/model/items/camera_item.h"
#include "engine/model/items/graphics.h"
#include "engine/model/items/physics_items.h"
#include "samples/builder/effect_builder.h"
#include "tests/support/test_pictures.h"

namespace Zuverida {
namespace {

CParticleSystemLib& AddEmitter(CFolder& folder, const char* name, SampleId id)
{
    const auto emitter = MakeEmitter(name);
    emitter->SetId(id);
    folder.InsertChild(emitter);
    return *emitter;
}

int AddSharedMaterial(EffectResources& resources, const char* name, std::uint32_t colour)
{
    auto material = std::make_unique<CMaterial>();
    material->CreateTimeline();
    material->name = name;
    material->GetLayerPicture(0).LinkToShared(*resources.pictures, MakePictureList({colour}));
    return resources.library->materials.Add(std::move(material));
}

void AddFire(CDoruvFileEditor& file)
{
    auto& fire = AddItem<CFolder>(file.Root(), "Fire");
    fire.animated = fire.simultaneous = true;
    fire.cameraId = kLensId;
    fire.iconIndex = kFirstItemIcon;

    EffectResources& resources = file.Resources();
    AddSharedMaterial(resources, "Unused", 0xFF000001);
    CParticlesLib& flame = TypeBuilder(AddEmitter(fire, "Torch", kTorchId), "Flame")
                               .Event(EventKind::Wind, ActionKind::Factor, kGustId)
                               .Event(EventKind::Collision, ActionKind::Destruction, kWallId);
    flame.materialLink.Resolve()->GetLayerPicture(0).LinkToShared(*resources.pictures, MakePictureList({0xFFFF8000}));
    CParticlesLib& smoke = TypeBuilder(flame, "Smoke");
    smoke.materialLink.library = resources.library;
    smoke.materialLink.SetTarget(AddSharedMaterial(resources, "Soot", 0xFF202020));
}

void AddGlow(CFolder& root)
{
    CParticleSystemLib& glow = AddEmitter(root, "Glow", kGlowId);
    SetShape(glow, ShapeKind::Circle, 20, 0, true);
    TypeBuilder(glow, "Halo");
    glow.iconIndex = kFirstItemIcon + 2;
    glow.GetTrack(true).AddMask();

    CMeta& heat = glow.meta.AddEntry();
    heat.name = "heat";
    heat.type = MetaType::Diagram;
    heat.emitterCurve.emplace().ResetToDefault();

    CLOD& level = glow.lods.levels[glow.lods.AddEntry()];
    level.distance = 250;
    level.variants.resize(2);
    level.variants[0].useOtherEmitter = true;
    level.variants[0].otherEmitter = kSparksId;
    level.variants[1].emitter = MakeEmitter();
    level.variants[1].emitter->CreatePreviewEmitter(glow);

    CParticleSystemLib& sparks = AddEmitter(root, "Sparks", kSparksId);
    SetShape(sparks, ShapeKind::Circle, 5, 0, true);
}

}  // namespace

CDoruvFileEditor MakeSampleEffect()
{
    CDoruvFileEditor file;
    CFolder& root = file.Root();
    AddFire(file);
    AddGlow(root);
    AddItem<CObstacle>(root, "Wall", kWallId).shape = CObstacle::Shape::Segment;
    AddItem<CWind>(root, "Gust", kGustId).is3d = true;
    AddItem<CCamera>(root, "Lens", kLensId).viewportWidth = 640;

    auto& logo = AddItem<CGraphicsImage>(root, "Logo", kLogoId);
    logo.useInApi = true;
    logo.SetPictures(file.Resources().backgrounds, MakePictureList({0xFF00FF00, 0xFF0000FF}));
    AddItem<CGraphicsImage>(root, "Grid", kGridId)
        .SetPictures(file.Resources().backgrounds, MakePictureList({0xFF777777}));

    file.metaTemplates.emitter.AddEntry().name = "team";
    for (const std::uint8_t mark : {1, 2, 3, 4})
        file.icons.images.push_back(ShareBytes({'B', 'M', mark}));
    return file;
}

}  // namespace Zuverida
