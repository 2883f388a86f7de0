#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/export/export_run.h"
#include "editor/export/export_settings.h"
#include "editor/sceneview/drawing/scene_renderer.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "engine/base/file_io.h"
#include "engine/base/random.h"
#include "engine/model/file/effect_file.h"
#include "engine/model/items/folder.h"
#include "engine/pictures/image_file.h"
#include "platform/media/video_writer.h"
#include "samples/builder/effect_builder.h"
#include "tests/library/shadergen/shader_fixture.h"
#include "tests/support/test_files.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <array>
#include <csignal>
#include <functional>
#include <limits>

#include <map>
#include <set>

namespace Zuverida {
namespace {

/// An emitter 2 s long whose green particles fly out from the middle, so that every frame differs from the last.
std::shared_ptr<CParticleSystemLib> MakeSpray(const char* name = "Spray")
{
    auto emitter = MakeEmitter(name);
    emitter->duration = 2000;
    TypeBuilder(*emitter).Number(200).Life(1).Size(10).Velocity(60, 120).Picture(MakeSolidImage(8, 8, 0xFF00FF00));
    return emitter;
}

class VideoExport : public testing::Test {
protected:
    VideoExport()
    {
        root.InsertChild(spray);
        settings.rateStandard = RateStandard::Pal;
        settings.width = 320;
        settings.height = 240;
    }

    /// As the dialog does when it opens with the emitter: the whole length.
    ExportPlan Plan(const char* name)
    {
        settings.fileName = folder.Path(name);
        const double length = GetPlayLength(scene.GetActiveEmitter()) / 1000;
        settings.startFrame = 0;
        settings.endFrame = static_cast<float>(TimeToFrame(length, settings.GetRate(), length));
        return PlanExport(settings);
    }

    bool Export(const char* name)
    {
        const ExportPlan plan = Plan(name);
        EXPECT_TRUE(plan) << plan.error.toStdString();
        FixSeedSource(7);
        return plan && RecordScene(scene, renderer, plan.recorder);
    }

    QStringList Files() const { return QDir(ToQt(folder.Path())).entryList(QDir::Files, QDir::Name); }

    /// Every file of the folder, hidden ones too, with its content.
    std::map<QString, std::optional<Bytes>> Contents() const
    {
        std::map<QString, std::optional<Bytes>> contents;
        for (const QString& file : QDir(ToQt(folder.Path())).entryList(QDir::Files | QDir::Hidden))
            contents[file] = ReadFile(folder.Path(ToUtf8(file)));
        return contents;
    }

    TemporaryFolder folder;
    CFolder root;
    std::shared_ptr<CParticleSystemLib> spray = MakeSpray();
    ShownScene scene{{spray.get()}, root};
    SceneRenderer renderer;
    ExportConfigSettings settings;
};

TEST_F(VideoExport, TwoSecondsAtPalGiveFiftyDifferentPicturesClearWhereNothingIsDrawn)
{
    settings.saveAlpha = true;
    ASSERT_TRUE(Export("spray.png"));
    const QStringList files = Files();
    ASSERT_EQ(files.size(), 50);
    EXPECT_EQ(files.front(), "spray00000.png");
    EXPECT_EQ(files.back(), "spray00049.png");

    std::set<Bytes> contents;
    for (const QString& file : files) {
        const std::optional<DORUV_IMAGE> picture = LoadImageFile(folder.Path(ToUtf8(file)));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Width(), 320);
        EXPECT_EQ(picture->GetPixel(2, 2), 0u) << ToUtf8(file);
        EXPECT_TRUE(contents.insert(Bytes(picture->Data().begin(), picture->Data().end())).second) << ToUtf8(file);
    }
    EXPECT_EQ(contents.size(), 50u);
}

TEST_F(VideoExport, AFieldOrderDrawsTheOtherRowsHalfAFrameLater)
{
    // Each run's frames 3 to 6 at 25 a second, as pictures, by their even and odd rows.
    const auto run = [&](int order, int rate) {
        const int scale = rate / 25;
        settings.rateStandard = RateStandard::Custom;
        settings.customRate = rate;
        settings.fileName = folder.Path("f" + std::to_string(order) + "_.png");
        settings.startFrame = static_cast<float>(4 * scale - 1);
        settings.endFrame = static_cast<float>(8 * scale - 2);
        settings.fieldOrder = order;
        const ExportPlan plan = PlanExport(settings);
        FixSeedSource(7);
        EXPECT_TRUE(plan && RecordScene(scene, renderer, plan.recorder));
        std::vector<std::array<std::vector<QByteArray>, 2>> frames;
        for (int frame = 0; frame < 4 * scale; ++frame) {
            const QString name = QString("f%1_%2.png").arg(order).arg(frame, 5, 10, QChar('0'));
            const QImage picture(ToQt(folder.Path(ToUtf8(name))));
            EXPECT_EQ(picture.height(), 240) << ToUtf8(name);
            auto& rows = frames.emplace_back();
            for (int y = 0; y < picture.height(); ++y)
                rows[y % 2].emplace_back(reinterpret_cast<const char*>(picture.constScanLine(y)),
                                         picture.bytesPerLine());
        }
        return frames;
    };
    // Whole frames at twice the rate pass through the moment of each field, in the same steps.
    const auto halves = run(0, 50), upperFirst = run(1, 25), lowerFirst = run(2, 25);
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        const auto &own = halves[2 * frame], &later = halves[2 * frame + 1];
        ASSERT_TRUE(own[0] != later[0] && own[1] != later[1]) << "the particles must move between the fields";
        EXPECT_TRUE(upperFirst[frame][0] == own[0]);
        EXPECT_TRUE(upperFirst[frame][1] == later[1]);
        EXPECT_TRUE(lowerFirst[frame][0] == later[0]);
        EXPECT_TRUE(lowerFirst[frame][1] == own[1]);
    }
}

TEST_F(VideoExport, EveryOfferedCodecGivesFiftyFramesAtTwentyFive)
{
    ASSERT_GE(ListVideoCodecs().size(), 4u);
    for (const VideoCodec& codec : ListVideoCodecs()) {
        settings.codec = VideoCompressOptions{.handler = codec.handler};
        const std::string name = std::string("v") + codec.encoder + ".avi";
        ASSERT_TRUE(Export(name.c_str())) << codec.encoder;
        QProcess probe;
        probe.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                "stream=nb_read_frames,r_frame_rate", "-of", "csv=p=0", ToQt(folder.Path(name))});
        ASSERT_TRUE(probe.waitForFinished(60'000));
        EXPECT_EQ(probe.readAllStandardOutput().trimmed().toStdString(), "25/1,50") << codec.encoder;
    }
}

TEST_F(VideoExport, AtlasPagesHoldEachFrameInItsCell)
{
    settings.width = 100;
    settings.height = 80;
    ASSERT_TRUE(Export("frame.png"));
    settings.atlasMode = AtlasMode::BySize;
    ASSERT_TRUE(Export("page.tga"));

    // 2 x 3 cells of a 256 x 256 page: 50 frames fill 9 pages, the last one in part.
    ASSERT_TRUE(QFile::exists(ToQt(folder.Path("page00008.tga"))));
    EXPECT_FALSE(QFile::exists(ToQt(folder.Path("page00009.tga"))));
    for (const int frame : {0, 1, 2, 5, 6, 49}) {
        const auto page = LoadImageFile(folder.Path(ToUtf8(QString("page%1.tga").arg(frame / 6, 5, 10, QChar('0')))));
        const auto alone = LoadImageFile(folder.Path(ToUtf8(QString("frame%1.png").arg(frame, 5, 10, QChar('0')))));
        ASSERT_TRUE(page && alone);
        ASSERT_EQ(page->Width(), 256);
        const int cell = frame % 6, left = cell % 2 * 100, top = cell / 2 * 80;
        for (int y = 0; y < 80; y += 7)
            for (int x = 0; x < 100; x += 7)
                ASSERT_EQ(page->GetPixel(left + x, top + y) | 0xFF000000, alone->GetPixel(x, y) | 0xFF000000)
                    << "frame " << frame << " at " << x << ", " << y;
    }
}

// An earlier export into the same names stays whole, whether the new run is stopped or fails: frames, pages and
// video alike.
TEST_F(VideoExport, ARunThatStopsOrFailsLeavesTheFilesThatWereThereAsTheyWere)
{
    settings.width = 100;
    settings.height = 80;
    ASSERT_TRUE(Export("spray.png"));
    ASSERT_TRUE(Export("spray.avi"));
    settings.atlasMode = AtlasMode::BySize;
    ASSERT_TRUE(Export("page.png"));
    const auto before = Contents();
    ASSERT_EQ(before.size(), 50u + 1 + 9);

    // Smaller frames, so that any file that the new runs wrote would differ.
    settings.width = 64;
    settings.height = 48;
    for (const char* name : {"spray.png", "spray.avi", "page.png"}) {
        const ExportPlan plan = Plan(name);
        ASSERT_TRUE(plan) << plan.error.toStdString();
        int frames = 0;
        QString failure;
        EXPECT_FALSE(RecordScene(scene, renderer, plan.recorder, &failure, [&] { return ++frames > 30; })) << name;
        EXPECT_EQ(failure, Text("Export stopped"));
        EXPECT_EQ(Contents(), before) << name;
    }

    // The last frame's name is taken by a folder, so the run fails only after it has written all the others.
    settings.atlasMode = AtlasMode::None;
    ASSERT_TRUE(QFile::remove(ToQt(folder.Path("spray00049.png"))));
    ASSERT_TRUE(QDir().mkdir(ToQt(folder.Path("spray00049.png"))));
    EXPECT_FALSE(Export("spray.png"));
    auto expected = before;
    expected.erase("spray00049.png");
    EXPECT_EQ(Contents(), expected);
}

TEST_F(VideoExport, RefusesWhatCannotBeWrittenBeforeWritingAnything)
{
    const QString badType = Text("Bad File") + ": " + Text("Export types").arg(".avi, .tga, .png, .bmp, .jpg, .dds");
    const struct {
        const char* what;
        const char* file;
        AtlasMode atlas;
        int width, height, cells;
        QString message;
    } cases[] = {
        {"model type", "spray.fbx", AtlasMode::None, 320, 240, 4, badType},
        {"unknown type", "spray.xyz", AtlasMode::None, 320, 240, 4, badType},
        {"no type", "spray", AtlasMode::None, 320, 240, 4, badType},
        {"video we cannot write", "spray.mpg", AtlasMode::None, 320, 240, 4, badType},
        {"frame larger than the page", "spray.png", AtlasMode::BySize, 300, 200, 4,
         Text("Too small atlas") + " " + Text("Export frame off page").arg(300).arg(200).arg(256).arg(256)},
        {"cells beyond any picture", "spray.png", AtlasMode::ByFrames, 1600, 1000, 100,
         Text("Too large atlas").arg(160000).arg(100000)},
    };
    for (const auto& c : cases) {
        settings.atlasMode = c.atlas;
        settings.width = c.width;
        settings.height = c.height;
        settings.atlasColumns = settings.atlasRows = c.cells;
        EXPECT_EQ(Plan(c.file).error, c.message) << c.what;
    }
    EXPECT_TRUE(Files().isEmpty());
}

TEST(ExportFolders, AreMadeAsNeededAndTakenBackWhenOneCannotBe)
{
    TemporaryFolder folder;
    const QString base = ToQt(folder.Path());
    const std::optional<QStringList> made = MakeDirectories(base + "a/b/c");
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, QStringList({base + "a", base + "a/b", base + "a/b/c"}));

    QFile blocker(base + "x");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString why;
    EXPECT_FALSE(MakeDirectories(base + "y/w/" + QString(300, 'n'), &why));
    EXPECT_EQ(why, base + "y/w/" + QString(300, 'n') + ": " +
                       ToQt(std::make_error_code(std::errc::filename_too_long).message()));
    EXPECT_FALSE(MakeDirectories(base + "x/z", &why));
    EXPECT_EQ(why, base + "x " + Text("is not a folder"));
    EXPECT_EQ(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"a", "x"}));
}

TEST(ExportCodecSize, OnlyACodecThatNeedsEvenSidesRefusesAnOddOneAndSaysWhichAndHowLarge)
{
    ASSERT_TRUE(FindVideoCodec(MakeFourCc("H264")));
    const struct {
        const char* file;
        std::uint32_t codec;
        int width, height;
        bool refused;
    } cases[] = {
        {"a.avi", MakeFourCc("H264"), 65, 48, true},  {"a.avi", MakeFourCc("H264"), 64, 49, true},
        {"a.avi", MakeFourCc("H264"), 64, 48, false}, {"a.avi", 0, 65, 49, false},
        {"a.avi", MakeFourCc("MJPG"), 65, 49, false}, {"a.png", MakeFourCc("H264"), 65, 49, false},
    };
    for (const auto& c : cases) {
        ExportConfigSettings settings;
        settings.fileName = c.file;
        if (c.codec != 0)
            settings.codec = VideoCompressOptions{.handler = c.codec};
        settings.width = c.width;
        settings.height = c.height;
        const QString expected =
            c.refused ? Text("Export even size").arg("H.264") + QString(": %1 x %2").arg(c.width).arg(c.height)
                      : QString();
        EXPECT_EQ(CheckEvenFrameSize(settings), expected) << c.file << " " << c.width << " x " << c.height;
    }
}

TEST(ExportSettingsFile, KeepsEveryStoredFieldAndRefusesDamage)
{
    ExportConfigSettings settings;
    settings.fileName = "/out/fire.png";
    settings.rateStandard = RateStandard::Custom;
    settings.customRate = 60;
    settings.AddSizePreset("Small", 100, 80);
    settings.saveAlpha = true;
    settings.codec = VideoCompressOptions{.type = 1, .handler = MakeFourCc("MJPG"), .format = Bytes{1, 2, 3}};
    settings.atlasMode = AtlasMode::ByFrames;
    settings.atlasColumns = 7;
    settings.textureSettings.nameMask = "_x";
    const Bytes bytes = settings.ToBytes();

    std::optional<ExportConfigSettings> read = ExportConfigSettings::Parse(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->selectedPreset, -1);
    read->selectedPreset = settings.selectedPreset;
    EXPECT_EQ(read->ToBytes(), bytes);
    EXPECT_EQ(read->presets.front().name, "Small");

    EXPECT_FALSE(ExportConfigSettings::Parse(ByteView(bytes).first(bytes.size() - 1)));
}

// One value out of its range costs that value alone: the presets, the file and the rest are read as they stand.
TEST(ExportSettingsFile, ReadsAValueOutOfRangeAsTheControlsHoldItAndKeepsTheRest)
{
    ExportConfigSettings settings;
    settings.fileName = "/out/fire.png";
    settings.AddSizePreset("Small", 100, 80);
    settings.rateStandard = static_cast<RateStandard>(7);
    settings.customRate = 0;
    settings.width = 2;
    settings.height = -5;
    settings.fieldOrder = 9;
    settings.atlasMode = static_cast<AtlasMode>(5);
    settings.atlasWidth = 100;
    settings.atlasHeight = 1 << 30;
    settings.atlasColumns = 101;
    settings.atlasRows = 0;
    settings.startTime = -1;
    settings.endTime = std::numeric_limits<float>::quiet_NaN();
    const std::optional<ExportConfigSettings> read = ExportConfigSettings::Parse(settings.ToBytes());
    ASSERT_TRUE(read);
    const struct {
        const char* what;
        double value, expected;
    } cases[] = {
        {"a standard after the named ones is the custom rate", static_cast<double>(read->rateStandard), 3},
        {"custom rate, 1 to 120", static_cast<double>(read->customRate), 1},
        {"width, at least 8", static_cast<double>(read->width), 8},
        {"height, at least 8", static_cast<double>(read->height), 8},
        {"field order off", static_cast<double>(read->fieldOrder), 0},
        {"without atlas", static_cast<double>(read->atlasMode), 0},
        {"atlas width, a side of the list", static_cast<double>(read->atlasWidth), 256},
        {"atlas height, a side of the list", static_cast<double>(read->atlasHeight), 256},
        {"columns, 1 to 100", static_cast<double>(read->atlasColumns), 100},
        {"rows, 1 to 100", static_cast<double>(read->atlasRows), 1},
        {"start time", read->startTime, 0},
        {"end time, not before the start", read->endTime, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.what;
    EXPECT_EQ(read->fileName, "/out/fire.png");
    EXPECT_EQ(read->presets.front().name, "Small");
    EXPECT_EQ(read->presets.size(), 8u);
}

/// The program as a build script runs it: without a display, and with a work folder of its own.
class ExportCommand : public testing::Test {
protected:
    void SetUp() override
    {
        CDoruvFileEditor file;
        file.Root().InsertChild(MakeSpray());
        // Far from the scene's origin, where a frame of 64 x 48 around the origin would show none of it.
        auto away = MakeSpray("Away");
        away->GetTrack(false).GetTransform().position.value = {300, 200, 0};
        file.Root().InsertChild(away);
        // Lives 4 s, and is shown only in the second half of its life.
        auto late = MakeSpray("Late");
        late->duration = 4000;
        late->interval1 = 50;
        file.Root().InsertChild(late);
        ASSERT_TRUE(file.Save(folder.Path("work.ptc")));
    }

    int Run(const QStringList& arguments, const QString& display = {})
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(name);
        if (!display.isEmpty())
            environment.insert("DISPLAY", display);
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            environment.insert(name, Path("home"));
        // As in the window tests: the graphics driver keeps memory until the process ends.
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
        program.setProcessEnvironment(environment);
        if (childSetup)
            program.setChildProcessModifier(childSetup);
        program.start(ZUVERIDA_EDITOR_PROGRAM, QStringList("/e") + arguments);
        EXPECT_TRUE(program.waitForFinished(120'000));
        errors = program.readAllStandardError().toStdString();
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    QString Path(const QString& name) const { return ToQt(folder.Path()) + name; }
    /// Hidden ones too, such as the temporaries of a run.
    QStringList Files(const QString& name) const
    {
        return QDir(Path(name)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    std::map<QString, std::optional<Bytes>> Contents(const QString& name) const
    {
        std::map<QString, std::optional<Bytes>> contents;
        for (const QString& file : Files(name))
            contents[file] = ReadFile(ToUtf8(Path(name + "/" + file)));
        return contents;
    }

    TemporaryFolder folder;
    std::string errors;
    /// Runs in the program's process before it starts.
    std::function<void()> childSetup;
};

TEST_F(ExportCommand, WritesWithoutADisplayAndLeavesNothingWhenItFails)
{
    const QStringList common = {Path("work.ptc"), "Spray"};
    EXPECT_EQ(Run(common + QStringList{Path("out/s.png"), "--size", "320x240", "--rate", "25"}), 0) << errors;
    EXPECT_EQ(Files("out").size(), 50);
    EXPECT_EQ(Run(common + QStringList{Path("s.avi"), "--size", "64x48", "--rate", "25", "--codec", "MJPG"}), 0)
        << errors;
    EXPECT_TRUE(QFile::exists(Path("s.avi")));

    // The third frame's name is taken by a folder, so the run fails there, and says so.
    ASSERT_TRUE(QDir().mkpath(Path("failed/f00002.png")));
    EXPECT_EQ(Run(common + QStringList{Path("failed/f.png"), "--size", "64x48"}), 1);
    EXPECT_NE(errors.find("Export error: " + ToUtf8(Path("failed/f00002.png")) + ", frame 2: "), std::string::npos)
        << errors;
    EXPECT_TRUE(Files("failed").isEmpty());

    // A display that is named but does not answer is replaced by a private one.
    EXPECT_EQ(Run(common + QStringList{Path("stale/s.png"), "--size", "64x48", "--end", "0.2"}, ":97"), 0) << errors;
    EXPECT_FALSE(Files("stale").isEmpty());

    // The version name in the header, "3.46 (release)", with bytes that no writer writes.
    std::optional<Bytes> damaged = ReadFile(ToUtf8(Path("work.ptc")));
    ASSERT_TRUE(damaged);
    (*damaged)[6] = 0x01;
    (*damaged)[10] = 0xFF;
    ASSERT_FALSE(WriteFileSafely(ToUtf8(Path("damaged.ptc")), *damaged));

    const std::string types = "Invalid file name: the export writes .avi, .tga, .png, .bmp, .jpg, .dds files";
    const struct {
        QStringList arguments;
        int code;
        std::string reason;
    } failures[] = {
        {{Path("work.ptc"), "Nothing", Path("n.png")}, 1, "Nothing"},
        {common + QStringList{Path("n.fbx")}, 2, types},
        {common + QStringList{Path("n.xyz")}, 2, types},
        {common + QStringList{Path("n")}, 2, types},
        {common + QStringList{Path("n.png"), "--size", "big"}, 2, "--size big"},
        {common + QStringList{Path("n.png"), "--size", "7x7"}, 2, "--size 7x7: a frame has at least 8 pixels"},
        {common + QStringList{Path("n.png"), "--size", "16385x16"}, 2, "--size 16385x16: a frame of 16385 x 16 pixels"},
        {common + QStringList{Path("n.png"), "--rate", "2.5"}, 2, "--rate 2.5: the rate is a whole number"},
        {common + QStringList{Path("n.avi"), "--atlas-frames", "2x2"}, 2,
         "--atlas-frames makes atlas pages of pictures"},
        {common + QStringList{Path("n.png"), "--atlas-size", "64x64", "--size", "100x100"}, 2,
         "Increase the texture size. A frame of 100 x 100 pixels does not fit on a page of 64 x 64."},
        {{Path("missing.ptc"), "Spray", Path("n.png")}, 1, "File " + ToUtf8(Path("missing.ptc")) + " does not exist"},
        {{Path("damaged.ptc"), "Spray", Path("n.png")}, 1, "the name of its version cannot be read"},
        {{Path("work.ptc")}, 2, "Usage"},
        {common + QStringList{Path("n.png"), "--start", "2", "--end", "1"}, 2, "The end, 1 s, lies before the start"},
        {common + QStringList{Path("n.png"), "--start", "2.5", "--end", "3"}, 2,
         "The start, 2.5 s, lies past the end of the effect, which ends at 2 s."},
        {common + QStringList{Path("n.avi"), "--size", "321x241", "--codec", "H264"}, 2,
         "H.264 needs an even width and height: 321 x 241"},
        {common + QStringList{Path("n.png"), "--codec", "MJPG"}, 2,
         "--codec chooses how a video is compressed, and does not apply to pictures."},
        {common + QStringList{Path("n.jpg"), "--alpha"}, 2, "--alpha: a .jpg file holds no alpha channel."},
        {common + QStringList{Path("n.jpg"), "--brightness-alpha"}, 2, "--brightness-alpha: a .jpg file holds no"},
        {common + QStringList{Path("n.png"), "--atlas-size", "100x64"}, 2,
         "--atlas-size 100x64: a page is 64, 128, 256, 512, 1024, 2048 or 4096 pixels on a side"},
        {common + QStringList{Path("work.ptc/n.png")}, 1,
         "Folder " + ToUtf8(Path("work.ptc")) + " does not exist: " + ToUtf8(Path("work.ptc")) + " is a file"},
        {common + QStringList{"/proc/n.png", "--size", "64x48"}, 1, "/proc/n00000.png, frame 0: "},
    };
    for (const auto& f : failures) {
        EXPECT_EQ(Run(f.arguments), f.code) << f.reason;
        EXPECT_NE(errors.find(f.reason), std::string::npos) << errors;
    }
    EXPECT_FALSE(QFile::exists(Path("n.png")));
    EXPECT_FALSE(QFile::exists(Path("n00000.png")));
    EXPECT_FALSE(QFile::exists(Path("n.avi")));
    EXPECT_FALSE(QFile::exists(Path("n00000.jpg")));
}

TEST_F(ExportCommand, FramesTheEmitterWhereverItIs)
{
    ASSERT_EQ(Run({Path("work.ptc"), "Away", Path("away.png"), "--size", "64x48", "--start", "1", "--end", "1"}), 0)
        << errors;
    const std::optional<DORUV_IMAGE> frame = LoadImageFile(ToUtf8(Path("away.png")));
    ASSERT_TRUE(frame);
    // Around the origin, the frame would be black.
    int lit = 0;
    for (int y = 0; y < frame->Height(); ++y)
        for (int x = 0; x < frame->Width(); ++x)
            lit += frame->Row(y)[x * frame->GetBytesPerPixel() + 1] > 50;
    EXPECT_GT(lit, frame->Width() * frame->Height() / 10) << "the spray fills the frame";
}

TEST_F(ExportCommand, TheRangeCountsFromWhereTheEffectBecomesVisible)
{
    const QStringList late = {Path("work.ptc"), "Late"};
    ASSERT_EQ(Run(late + QStringList{Path("late/l.png"), "--size", "64x48", "--rate", "25"}), 0) << errors;
    EXPECT_EQ(Files("late").size(), 50) << "the 2 s in which it is shown";
    ASSERT_EQ(Run(late + QStringList{Path("part/l.png"), "--size", "64x48", "--rate", "25", "--start", "1"}), 0)
        << errors;
    EXPECT_EQ(Files("part").size(), 25);
    EXPECT_EQ(Run(late + QStringList{Path("n.png"), "--start", "3"}), 2);
    EXPECT_NE(errors.find("which ends at 2 s"), std::string::npos) << errors;
}

TEST_F(ExportCommand, TakesBackWhatItWroteWhenItIsToldToStop)
{
    // An earlier export into the same names, which the stopped one must leave as it was.
    const QStringList range = {"--rate", "120", "--end", "2"};
    ASSERT_EQ(Run(QStringList{Path("work.ptc"), "Spray", Path("stopped/s.png"), "--size", "64x48"} + range), 0)
        << errors;
    const auto before = Contents("stopped");
    ASSERT_EQ(before.size(), 240u);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        environment.insert(name, Path("home"));
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    program.setProcessEnvironment(environment);
    program.start(ZUVERIDA_EDITOR_PROGRAM,
                  QStringList{"/e", Path("work.ptc"), "Spray", Path("stopped/s.png"), "--size", "640x480"} + range);
    ASSERT_TRUE(program.waitForStarted());
    QDeadlineTimer deadline(120'000);
    while (Files("stopped").size() < 243 && !deadline.hasExpired() && program.state() == QProcess::Running)
        program.waitForFinished(20);
    ASSERT_GE(Files("stopped").size(), 243) << "it had begun to write";
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(60'000));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_NE(program.readAllStandardError().indexOf("stopped before the end"), -1);
    EXPECT_TRUE(Contents("stopped") == before) << "the earlier frames, and nothing else";
}

// As on a full disk: the system's reason, alone on the error stream, and the earlier files whole.
TEST_F(ExportCommand, AFileThatCannotGrowIsNamedWithTheSystemsReasonAndCostsNoEarlierFile)
{
    const std::string reason = std::make_error_code(std::errc::file_too_large).message();
    const struct {
        const char* file;
        QStringList options;
    } cases[] = {
        {"u.avi", {"--codec", "none"}},
        {"h.avi", {"--codec", "H264"}},
        {"m.avi", {"--codec", "MJPG"}},
        {"p.png", {}},
    };
    for (const auto& c : cases) {
        const QStringList arguments =
            QStringList{Path("work.ptc"), "Spray", Path(QString("full/") + c.file), "--rate", "25"} + c.options;
        childSetup = {};
        ASSERT_EQ(Run(arguments + QStringList{"--size", "64x48"}), 0) << errors;
        const auto before = Contents("full");

        // Larger frames, which would differ from the earlier ones.
        childSetup = [] {
            // Enough for what the display server and the graphics driver write.
            constexpr rlim_t kLimit = 20'000;
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{kLimit, kLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        };
        EXPECT_EQ(Run(arguments + QStringList{"--size", "1600x1200"}), 1) << c.file;
        EXPECT_TRUE(errors.starts_with("Export error: " + ToUtf8(Path("full/")))) << errors;
        EXPECT_TRUE(errors.ends_with(": " + reason + "\n")) << errors;
        EXPECT_EQ(std::ranges::count(errors, '\n'), 1) << errors;
        EXPECT_TRUE(Contents("full") == before) << c.file;
    }
}

// A shader of the file once took the program down with a stack overflow: now it is the scene's failure, and the
// frames are exported with the plain texture.
TEST_F(ExportCommand, AShaderNestedBeyondTheBoundsIsAFailureOfTheSceneNotOfTheProgram)
{
    CDoruvFileEditor file;
    const std::shared_ptr<CParticleSystemLib> spray = MakeSpray();
    const std::string nested = std::string(6'000, '(') + "1" + std::string(6'000, ')');
    const std::string pixel = "OUT.color=tex2D(tex0, IN.uv0)*" + nested + ";";
    TestTechnique technique(file.Resources().library, kPlainVertexCode, pixel.c_str());
    technique.ApplyTo(*spray->GetParticlesType(0));
    file.Root().InsertChild(spray);
    ASSERT_TRUE(file.Save(folder.Path("nested.ptc")));

    const int code = Run({Path("nested.ptc"), "Spray", Path("out/n.png"), "--size", "64x48", "--rate", "25"});
    EXPECT_TRUE(code == 0 || code == 1) << code << errors;
    EXPECT_EQ(Files("out").size(), code == 0 ? 50 : 0) << errors;
}

}  // namespace
}  // namespace Zuverida
