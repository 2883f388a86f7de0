#include "editor/base/options.h"
#include "editor/sceneview/drawing/scene_renderer.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "engine/base/file_io.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/file/effect_file.h"
#include "engine/model/items/folder.h"
#include "platform/render/offscreen_device.h"
#include "tests/support/test_files.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace Zuverida {
namespace {

constexpr QSize kSize(400, 300);
constexpr int kSteps = 90, kEvery = 30;
constexpr double kStep = 1000.0 / 30;

/// A frame that examples/gl_host.c wrote.
struct HostFrame {
    int step = 0;
    std::string picture;
};

/// Every sample's frames as the example host draws them, through the static library and OpenGL 2.1.
std::map<std::string, std::vector<HostFrame>> RunGlHost(const std::string& effects, const TemporaryFolder& folder)
{
    QProcess host;
    host.start(ZUVERIDA_GL_HOST,
               {"--size", QString::number(kSize.width()), QString::number(kSize.height()), "--atlas",
                QString::number(GetEditorOptions().textureSizeLimit.width()), QString::fromStdString(effects),
                QString::fromStdString(folder.Path()), QString::number(kSteps), QString::number(kEvery)});
    EXPECT_TRUE(host.waitForFinished(120'000));
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();

    std::map<std::string, std::vector<HostFrame>> frames;
    std::istringstream lines(host.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string kind, effect;
        HostFrame frame;
        fields >> kind >> frame.step >> frame.picture >> std::ws;
        std::getline(fields, effect);
        if (kind == "frame")
            frames[effect].push_back(frame);
    }
    return frames;
}

/// The item that a path of the library names, such as "//Fire/Torch".
CItem2* FindItem(const CFolder& root, const std::string& path)
{
    const CFolder* folder = &root;
    CItem2* found = nullptr;
    std::istringstream names(path.substr(2));
    for (std::string name; std::getline(names, name, '/');) {
        const auto& children = folder->Children();
        const auto child = std::ranges::find(children, name, [](const auto& item) { return item->name; });
        if (child == children.end())
            return nullptr;
        found = child->get();
        folder = dynamic_cast<const CFolder*>(found);
    }
    return found;
}

/// How far two frames differ: the mean of the largest channel difference of each pixel, and the share of pixels where
/// that is above a quarter of the range.
struct Difference {
    double mean = 0;
    double strayShare = 0;
};

Difference Compare(const QImage& editor, const QImage& host)
{
    constexpr int kStray = 64;
    Difference difference;
    if (editor.size() != host.size())
        return {255, 1};
    int strays = 0;
    for (int y = 0; y < editor.height(); ++y) {
        for (int x = 0; x < editor.width(); ++x) {
            const QRgb a = editor.pixel(x, y), b = host.pixel(x, y);
            const int largest =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            difference.mean += largest;
            strays += largest > kStray;
        }
    }
    const double pixels = static_cast<double>(editor.width()) * editor.height();
    return {difference.mean / pixels, strays / pixels};
}

/// The editor's preview and a game agree: the frames of the example host are those that the editor's scene drawing
/// gives, without its aids, through the render device.
TEST(GlHost, DrawsEverySampleAsTheEditorShowsIt)
{
    GetEditorOptions() = {};
    const TemporaryFolder folder;
    // The editor runs up to an effect's visible part in steps of its own, and a game in others. Both play from the
    // start here, so that they take the very same steps.
    CDoruvFileEditor file;
    ASSERT_TRUE(file.Open(SamplePath("samples.ptc")));
    for (CItem2* item : file.Root().Items())
        if (auto* emitter = dynamic_cast<CParticleSystemLib*>(item))
            emitter->interval1 = 0;
    ASSERT_FALSE(WriteFileSafely(folder.Path("samples.ptc"), file.SaveToMemory()));
    const std::map<std::string, std::vector<HostFrame>> frames = RunGlHost(folder.Path("samples.ptc"), folder);
    ASSERT_EQ(frames.size(), file.Root().GetChildCount()) << "every sample plays";

    Gpu::OffscreenDevice device;
    for (const auto& [effect, shots] : frames) {
        CItem2* item = FindItem(file.Root(), effect);
        ASSERT_TRUE(item) << effect;
        ASSERT_EQ(shots.size(), static_cast<std::size_t>(kSteps / kEvery)) << effect;
        ShownScene scene({item}, file.Root());
        // A host knows neither the editor's pan nor its zoom, and sees a 3D effect from the stored camera.
        item->view = {.zoom = scene.Is3d() ? item->camera.GetScale() : 1};
        ASSERT_FALSE(scene.IsIdleSteppingActive());
        SceneRenderer renderer;
        std::size_t shot = 0;
        for (int step = 1; step <= kSteps && shot < shots.size(); ++step) {
            // Every frame is drawn, as the host and the scene window draw them.
            scene.Step(kStep);
            const QImage shown = device.Render(kSize, [&](Gpu::RenderDevice& target) {
                renderer.Render(target, scene, {scene, kSize},
                                {.clearColour = 0xFF000000, .background = false, .aids = false});
            });
            if (step != shots[shot].step)
                continue;
            const QImage drawn(QString::fromStdString(shots[shot].picture));
            // A window shows the colours that were drawn, whatever alpha the frame was left with.
            QImage opaque = shown;
            opaque.reinterpretAsFormat(QImage::Format_RGB32);
            const Difference difference = Compare(opaque, drawn);
            EXPECT_LT(difference.mean, 3.0) << effect << " at step " << step;
            EXPECT_LT(difference.strayShare, 0.01) << effect << " at step " << step;
            ++shot;
        }
    }
}

}  // namespace
}  // namespace Zuverida
