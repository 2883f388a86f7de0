#include "editor/base/options.h"
#include "editor/sceneview/drawing/scene_renderer.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "engine/base/file_io.h"
#include "engine/graphics/materials/state_changes.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/file/effect_file.h"
#include "engine/model/items/folder.h"
#include "platform/render/offscreen_device.h"
#include "platform/render/render_state.h"
#include "samples/builder/effect_builder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_pictures.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <map>
#include <set>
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

/// What the host drew of each effect.
struct HostRun {
    std::map<std::string, std::vector<HostFrame>> frames;
    /// The kinds of render state that it was given, each with its values.
    std::map<std::string, std::map<int, std::set<int>>> states;
};

/// The frames of every effect of the file as the example host draws them, through the static library and OpenGL 2.1.
HostRun RunGlHost(const std::string& effects, const TemporaryFolder& folder)
{
    QProcess host;
    // The OpenGL driver keeps a few bytes to the end of a process, which a build with the leak checker would count
    // against the host. The library's own memory is checked by its tests.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LSAN_OPTIONS", "detect_leaks=0");
    host.setProcessEnvironment(environment);
    host.start(ZUVERIDA_GL_HOST,
               {"--size", QString::number(kSize.width()), QString::number(kSize.height()), "--atlas",
                QString::number(GetEditorOptions().textureSizeLimit.width()), QString::fromStdString(effects),
                QString::fromStdString(folder.Path()), QString::number(kSteps), QString::number(kEvery)});
    EXPECT_TRUE(host.waitForFinished(120'000));
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();

    HostRun run;
    std::istringstream lines(host.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string kind, effect;
        fields >> kind;
        if (kind == "frame") {
            HostFrame frame;
            fields >> frame.step >> frame.picture >> std::ws;
            std::getline(fields, effect);
            run.frames[effect].push_back(frame);
        } else if (kind == "states") {
            std::map<int, std::set<int>> seen;
            for (std::string pair; fields >> pair && !pair.starts_with("//");)
                seen[std::stoi(pair)].insert(std::stoi(pair.substr(pair.find(':') + 1)));
            std::getline(fields, effect);
            run.states[line.substr(line.find("//"))] = seen;
        }
    }
    return run;
}

/// A 3D effect that needs the states that the samples leave out: an opaque picture with holes, which tests alpha and
/// writes depth; a doubled colour with mirrored and clamped addresses; and a second stage that subtracts.
void AddStatesEffect(CFolder& root)
{
    const auto emitter = MakeEmitter("Render states");
    emitter->forced3d = true;
    root.InsertChild(emitter);

    DORUV_IMAGE disc(16, 16, PixelFormat::Bgra);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            disc.SetPixel(x, y, (x - 8) * (x - 8) + (y - 8) * (y - 8) < 40 ? 0xFFFFA040 : 0x00FFFFFF);
    CParticlesLib& mask = TypeBuilder(*emitter).Number(30).Size(30).Velocity(20, 60).Picture(disc, "disc.png");
    mask.materialLink.Resolve()->GetLayerPictureData(0).blending = BlendMode::Mask;

    CParticlesLib& doubled = TypeBuilder(*emitter).Number(30).Size(40).Velocity(10, 50).Picture(
        MakeSolidImage(8, 8, 0xFF406080), "glow.png");
    PICTURE_DATA& glow = doubled.materialLink.Resolve()->GetLayerPictureData(0);
    glow.blending = BlendMode::Add;
    glow.colour.operation = StageOperation::Modulate2x;
    glow.addressU = TextureAddress::Mirror;
    glow.addressV = TextureAddress::Clamp;

    CParticlesLib& layered = TypeBuilder(*emitter).Number(30).Size(25).Velocity(30, 70).Picture(
        MakeSolidImage(8, 8, 0xFFC0C0C0), "grey.png");
    CMaterial& material = *layered.materialLink.Resolve();
    CTrackMaterial& second = material.AddLayer(MakePictureList({0xFF404000}));
    second.pictureData.colour = {StageOperation::Subtract, StageArgument::Current, StageArgument::Texture};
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
    // In a folder that does not play as one, so that the host must look into it.
    const auto more = std::make_shared<CFolder>();
    more->name = "More";
    file.Root().InsertChild(more);
    AddStatesEffect(*more);
    ASSERT_FALSE(WriteFileSafely(folder.Path("samples.ptc"), file.SaveToMemory()));
    const HostRun run = RunGlHost(folder.Path("samples.ptc"), folder);
    ASSERT_EQ(run.frames.size(), file.Root().GetChildCount()) << "every sample plays, and the effect in the folder";
    ASSERT_TRUE(run.frames.contains("//More/Render states"));
    // Between them, the effects need every kind of state that a host without programs applies.
    std::map<int, std::set<int>> given;
    for (const auto& [effect, states] : run.states)
        for (const auto& [kind, values] : states)
            given[kind].insert(values.begin(), values.end());
    // The numbers of the C interface are the engine's, and the render device's.
    using Kind = StateChangeKind;
    const auto number = [](auto value) { return static_cast<int>(value); };
    const std::map<Kind, std::set<int>> needed = {
        {Kind::Blending, {number(Gpu::Blending::Normal), number(Gpu::Blending::Additive), number(Gpu::Blending::Off)}},
        {Kind::AddressU, {number(Gpu::Address::Wrap), number(Gpu::Address::Mirror)}},
        {Kind::AddressV, {number(Gpu::Address::Wrap), number(Gpu::Address::Clamp)}},
        {Kind::ColourOperation,
         {number(Gpu::StageOperation::Subtract), number(Gpu::StageOperation::Modulate),
          number(Gpu::StageOperation::Modulate2x)}},
        {Kind::DepthTest, {0, 1}},
        {Kind::DepthWrite, {0, 1}},
        {Kind::AlphaTest, {1}}};
    for (const auto& [kind, values] : needed)
        for (const int value : values)
            EXPECT_TRUE(given[number(kind)].contains(value)) << "state " << number(kind) << " with " << value;

    Gpu::OffscreenDevice device;
    for (const auto& [effect, shots] : run.frames) {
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
