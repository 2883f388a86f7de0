// Exporting frames of a sample, off screen, as the export dialog and "Ziridiriv /e" do.

#include "bench/editor/export_bench.h"

#include "bench/support/timing.h"
#include "editor/base/qt_text.h"
#include "editor/export/export_run.h"
#include "editor/sceneview/drawing/scene_renderer.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "editor/sceneview/scene_view.h"
#include "engine/model/file/effect_file.h"
#include "engine/model/items/folder.h"
#include "platform/media/video_writer.h"
#include "platform/render/offscreen_device.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <unistd.h>

namespace Zuverida {
namespace {

constexpr int kFrames = 250;
constexpr int kRate = 25;
constexpr QSize kFrameSize(640, 480);
/// Memory is read after this many frames and at the end.
constexpr int kSettledFrames = 50;
constexpr double kMegabyte = 1 << 20;

double GetResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMegabyte;
}

/// The campfire of the samples, ready to play.
class SampleScene {
public:
    SampleScene()
    {
        if (!file.Open(ZUVERIDA_SAMPLES "/samples.ptc"))
            throw std::runtime_error("cannot open the samples");
        scene.emplace(TreeNode{file.Root().Children().front().get()}, file.Root());
    }

    CDoruvFileEditor file;
    std::optional<ShownScene> scene;
    SceneRenderer renderer;
};

RecorderSettings MakeSettings(const QString& path, bool video)
{
    RecorderSettings settings;
    settings.path = path;
    settings.lastFrame = kFrames - 1;
    settings.frameRate = kRate;
    settings.frameSize = kFrameSize;
    settings.writeVideo = video;
    return settings;
}

/// The frames drawn and read back as the export does, and then dropped.
void DrawOnly(benchmark::State& state)
{
    SampleScene sample;
    Gpu::OffscreenDevice device;
    std::vector<double> times;
    for (auto _ : state) {
        times.push_back(Time([&] {
            sample.scene->Restart();
            while (sample.scene->IsIdleSteppingActive())
                sample.scene->ContinueIdleStepping();
            for (int frame = 0; frame < kFrames; ++frame) {
                sample.scene->Step(1000.0 / kRate);
                const SceneView view(*sample.scene, kFrameSize);
                const QImage image = device.Render(kFrameSize, [&](Gpu::RenderDevice& target) {
                    sample.renderer.Render(target, *sample.scene, view, {.aids = false});
                });
                benchmark::DoNotOptimize(image.convertToFormat(QImage::Format_RGB32).constBits());
            }
        }));
    }
    state.counters["ms"] = Median(times) / 1e6;
}

void Export(benchmark::State& state, const char* name, bool video, std::uint32_t codec)
{
    SampleScene sample;
    double settled = 0, last = 0;
    std::vector<double> times;
    for (auto _ : state) {
        const QTemporaryDir folder;
        RecorderSettings settings = MakeSettings(folder.filePath(name), video);
        settings.codec = codec;
        bool finished = false;
        times.push_back(Time([&] {
            FrameRecorder recorder(settings, *sample.scene, sample.renderer);
            for (int frame = 0; recorder.Advance(); ++frame)
                if (frame == kSettledFrames)
                    settled = GetResidentMegabytes();
            finished = recorder.Finish();
        }));
        if (!finished)
            state.SkipWithError("the export failed");
        last = GetResidentMegabytes();
    }
    state.counters["ms"] = Median(times) / 1e6;
    state.counters["growth_MB"] = last - settled;
}

std::string Add(const char* name, void (*function)(benchmark::State&))
{
    benchmark::RegisterBenchmark(name, function)->Iterations(3)->Unit(benchmark::kMillisecond);
    return name;
}

template <class... Arguments>
std::string AddExport(const char* name, Arguments... arguments)
{
    benchmark::RegisterBenchmark(name, Export, arguments...)->Iterations(3)->Unit(benchmark::kMillisecond);
    return name;
}

}  // namespace

std::vector<Bound> AddExportBenchmarks()
{
    const std::string draw = Add("Export250/DrawOnly", DrawOnly);
    const std::string pictures = AddExport("Export250/Png", "frame.png", false, 0u);
    const std::string video = AddExport("Export250/Video", "frames.avi", true, 0u);
    const std::string mjpeg = AddExport("Export250/MotionJpeg", "frames.avi", true, MakeFourCc("MJPG"));
    return {{"ms", pictures, draw, 2},      {"ms", video, draw, 2},      {"ms", mjpeg, draw, 2},
            {"growth_MB", pictures, "", 8}, {"growth_MB", video, "", 8}, {"growth_MB", mjpeg, "", 8}};
}

}  // namespace Zuverida
