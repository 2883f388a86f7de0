#include "editor/export/api_save_config.h"
#include "editor/export/library_export.h"
#include "engine/graphics/materials/material.h"
#include "engine/graphics/materials/material_layer.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/file/effect_file.h"
#include "samples/builder/effect_builder.h"
#include "tests/editor/export/library_host.h"
#include "tests/support/test_files.h"

namespace Zuverida {
namespace {

Filer MakeFrame(const char* name, std::uint32_t colour)
{
    Filer frame;
    frame.name = name;
    frame.SetData(*EncodeImage(MakeSolidImage(8, 8, colour), ImageFileFormat::Png));
    frame.DecodePicture();
    return frame;
}

TEST(SequenceInTheLibrary, AGamePlaysTheFramesInTheirSequence)
{
    TemporaryFolder folder;
    CDoruvFileEditor file;
    const auto emitter = MakeEmitter("Order");
    const std::vector<Filer> frames{MakeFrame("r.png", 0xFFFF0000), MakeFrame("g.png", 0xFF00FF00),
                                    MakeFrame("b.png", 0xFF0000FF)};
    CParticlesLib& type = TypeBuilder(*emitter).Number(1).Life(100).Size(16).Pictures(frames);
    CMaterial& material = *type.materialLink.Resolve();
    CTrackMaterial& layer = material.GetLayer(0);
    layer.pictureData.rateMin = layer.pictureData.rateMax = 10;
    // The third picture, then the first twice: green never shows.
    layer.pictures.sequence = CSequence{};
    for (const int frame : {2, 0, 0})
        layer.pictures.sequence->records.push_back(frames[frame].signature);
    layer.RefreshFrames();
    material.RefreshLayers();
    file.Root().InsertChild(emitter);

    CApiSaveConfig config;
    config.atlasWidth = config.atlasHeight = 64;
    const std::string effect = folder.Path("order.ptc");
    ASSERT_TRUE(SaveApiState(file, effect, config));

    std::string shown;
    for (int steps = 1; steps <= 7; ++steps) {
        const HostRun run = RunLibraryHost(effect, "Order", 100, steps);
        ASSERT_FALSE(run.pages.empty());
        ASSERT_GE(run.vertices.size(), 6u);
        const std::optional<DORUV_IMAGE> page = LoadImageFile(folder.Path(run.pages[0].file));
        ASSERT_TRUE(page);
        const std::uint32_t colour = SampleQuadEdges(*page, std::span(run.vertices).first(6)).first;
        shown += colour == 0xFFFF0000 ? 'R' : colour == 0xFF0000FF ? 'B' : 'G';
    }
    EXPECT_NE(std::string("BRRBRRBRRBRR").find(shown), std::string::npos) << shown;
}

}  // namespace
}  // namespace Zuverida
