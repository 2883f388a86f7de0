#include "editor/export/api_save_config.h"
#include "editor/export/library_export.h"
#include "engine/graphics/materials/material.h"
#include "engine/graphics/materials/material_layer.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/file/effect_file.h"
#include "samples/builder/effect_builder.h"
#include "tests/editor/export/library_host.h"
#include "tests/support/test_files.h"

#include <span>

namespace Zuverida {
namespace {

TEST(MaterialKeysInTheLibrary, AGameMovesTheTextureAsTheLayersKeysSay)
{
    TemporaryFolder folder;
    CDoruvFileEditor file;
    const auto emitter = MakeEmitter("Keys");
    Filer picture;
    picture.name = "halves.png";
    picture.SetData(*EncodeImage(MakeTwoColourPicture(16, 16), ImageFileFormat::Png));
    picture.DecodePicture();
    CParticlesLib& type = TypeBuilder(*emitter).Number(1).Life(100).Size(16).Pictures(std::span(&picture, 1));
    CMaterial& material = *type.materialLink.Resolve();
    material.uvInPercent = true;
    CTrackMaterial& layer = material.GetLayer(0);
    // The texture slides along x by half of the picture in the first second.
    CKeyArray& position = layer.GetTransform().position;
    static_cast<CKeyVector&>(position.AddKeyAt(0, {})).value = {0, 0};
    static_cast<CKeyVector&>(position.AddKeyAt(30, {})).value = {50, 0};
    layer.MarkStepsForRebuild();
    material.RefreshLayers();
    file.Root().InsertChild(emitter);

    CApiSaveConfig config;
    config.atlasWidth = config.atlasHeight = 64;
    const std::string effect = folder.Path("keys.ptc");
    ASSERT_TRUE(SaveApiState(file, effect, config));

    // What the editor's scene gives the particle's corners at the emitter's time: the same runtime fills its quads.
    layer.BuildTransformSteps(material);
    MATERIAL_FRAME record;
    ASSERT_TRUE(layer.GetFrameRecord(0, record));
    std::vector<float> lefts;
    for (const int steps : {1, 3, 5, 8, 11}) {
        const HostRun run = RunLibraryHost(effect, "Keys", 100, steps);
        ASSERT_GE(run.vertices.size(), 6u);
        float left = 1;
        for (const HostRun::Vertex& vertex : std::span(run.vertices).first(6))
            left = std::min(left, vertex.u);
        MATERIAL_STEP_CONTEXT context;
        // The first step shows the effect's start.
        EXPECT_NEAR(left, layer.ApplyToQuad(context, (steps - 1) * 100, record)[0].x, 1e-4) << steps;
        lefts.push_back(left);
    }
    EXPECT_EQ(lefts.front(), 0);
    EXPECT_NEAR(lefts.back(), -0.5, 1e-4) << "half the picture at the last key";
    EXPECT_TRUE(std::ranges::is_sorted(lefts, std::greater<>()));
}

}  // namespace
}  // namespace Zuverida
