#include "editor/base/qt_text.h"
#include "editor/export/api_save_config.h"
#include "engine/base/file_io.h"
#include "engine/graphics/materials/material_library.h"
#include "engine/graphics/shaders/automatic_variables.h"
#include "engine/graphics/shaders/shader_value.h"
#include "engine/model/file/effect_file.h"
#include "engine/model/items/folder.h"
#include "samples/builder/effect_builder.h"
#include "tests/editor/export/library_host.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace Zuverida {
namespace {

/// The program as a build script runs it: without a display, and with a work folder of its own.
class Conversion : public testing::Test {
protected:
    void SetUp() override
    {
        CDoruvFileEditor file;
        for (const char* name : {"Spray", "Spark"}) {
            const auto emitter = MakeEmitter(name);
            TypeBuilder(*emitter).Number(20).Life(5).Size(8).Velocity(30).Picture(MakeSolidImage(8, 8, 0xFFFF8000));
            file.Root().InsertChild(emitter);
        }
        ASSERT_TRUE(file.Save(folder.Path("work.ptc")));
        file.Root().InsertChild(MakeEmitter("Spray"));
        ASSERT_TRUE(file.Save(folder.Path("twice.ptc")));
    }

    int Run(const QStringList& arguments)
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            environment.insert(name, Path("home"));
        program.setProcessEnvironment(environment);
        program.start(ZUVERIDA_EDITOR_PROGRAM, QStringList("/c") + arguments);
        EXPECT_TRUE(program.waitForFinished(60'000));
        errors = program.readAllStandardError().toStdString();
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    QString WorkConfig() const { return Path("home") + "/Zuverida/Ziridiriv/apisave.cfg"; }
    QString Path(const char* name) const { return QString::fromStdString(folder.Path(name)); }
    QStringList Files() const { return QDir(Path("")).entryList(QDir::Files, QDir::Name); }

    TemporaryFolder folder;
    std::string errors;
};

TEST_F(Conversion, ItSavesForTheLibraryWithTheConfigurationNamed)
{
    CApiSaveConfig config;
    config.textureKind = 1;
    config.release = true;
    config.path = "fx";
    ASSERT_TRUE(config.Save(Path("tga.csa")));

    ASSERT_EQ(Run({Path("tga.csa"), Path("work.ptc"), Path("game.ptc")}), 0) << errors;
    EXPECT_EQ(Files(), QStringList({"game.ptc", "game.tga", "tga.csa", "twice.ptc", "work.ptc"}));
    const HostRun run = RunLibraryHost(folder.Path("game.ptc"), "Spark", 100, 10);
    EXPECT_EQ(run.atlases, 1);
    ASSERT_EQ(run.pages.size(), 1u);
    EXPECT_EQ(run.pages[0].file + " " + run.pages[0].path, "game.tga fx/");
    EXPECT_TRUE(run.pages[0].found);
    EXPECT_GT(run.particles.size(), 5u);
    EXPECT_FALSE(QFile::exists(WorkConfig())) << "a named configuration stays apart";

    config.textureKind = 2;
    ASSERT_TRUE(QDir().mkpath(Path("home") + "/Zuverida/Ziridiriv"));
    ASSERT_TRUE(config.Save(WorkConfig()));
    ASSERT_EQ(Run({Path("work.ptc"), Path("bmp.ptc")}), 0) << errors;
    EXPECT_TRUE(QFile::exists(Path("bmp.bmp"))) << "as the dialog was last left";
}

TEST_F(Conversion, EverySamplePlaysFromItsPages)
{
    ASSERT_EQ(Run({QString::fromStdString(SamplePath("samples.ptc")), Path("samples.ptc")}), 0) << errors;
    CDoruvFileEditor samples;
    ASSERT_TRUE(samples.Open(SamplePath("samples.ptc")));
    ASSERT_GT(samples.Root().GetChildCount(), 5);
    for (const auto& item : samples.Root().Children()) {
        const HostRun run = RunLibraryHost(folder.Path("samples.ptc"), item->GetFullPath(), 100, 30);
        EXPECT_GT(run.atlases, 0);
        EXPECT_FALSE(run.pages.empty()) << item->GetFullPath();
        for (const HostRun::Page& page : run.pages)
            EXPECT_TRUE(page.found) << page.file;
        EXPECT_GT(run.vertices.size(), 100u) << item->GetFullPath();
        EXPECT_TRUE(std::ranges::none_of(run.vertices, [](const HostRun::Vertex& vertex) { return vertex.page < 0; }))
            << item->GetFullPath();
    }
}

TEST_F(Conversion, TheSavedFileHasTheValuesThatARendererSupplies)
{
    ASSERT_EQ(Run({Path("work.ptc"), Path("game.ptc")}), 0) << errors;
    CDoruvFileEditor game;
    ASSERT_TRUE(game.Open(folder.Path("game.ptc")));
    for (const AutomaticVariable& variable : GetAutomaticVariables()) {
        const auto* value =
            dynamic_cast<const CValue*>(game.Resources().library->variables.FindById(variable.shaderId));
        ASSERT_NE(value, nullptr) << variable.name;
        EXPECT_TRUE(value->isAutomatic);
    }
}

TEST_F(Conversion, ItMakesTheFolderOfItsOutput)
{
    ASSERT_EQ(Run({Path("work.ptc"), Path("made/deeper/game.ptc")}), 0) << errors;
    EXPECT_TRUE(QFile::exists(Path("made/deeper/game.ptc")));
}

TEST_F(Conversion, AFailureSaysWhyAndLeavesNothingBehind)
{
    ASSERT_FALSE(WriteFileSafely(folder.Path("bad.csa"), Bytes{1, 2, 3}));
    ASSERT_TRUE(QDir().mkdir(Path("taken.ptc")));
    // The version name in the header, "3.46 (release)", with bytes that no writer writes.
    std::optional<Bytes> damaged = ReadFile(folder.Path("work.ptc"));
    ASSERT_TRUE(damaged);
    (*damaged)[6] = 0x01;
    (*damaged)[10] = 0xFF;
    ASSERT_FALSE(WriteFileSafely(folder.Path("damaged.ptc"), *damaged));
    const std::string tooLong = "new/" + std::string(300, 'n') + ".ptc";
    const struct {
        QStringList arguments;
        std::string why;
    } cases[] = {
        {{Path("work.ptc")}, "Usage"},
        {{Path("twice.ptc"), Path("out.ptc")}, "\nSpray"},
        {{Path("none.ptc"), Path("out.ptc")}, "none.ptc does not exist"},
        {{Path("bad.csa"), Path("work.ptc"), Path("out.ptc")}, "bad.csa"},
        {{Path("none.csa"), Path("work.ptc"), Path("out.ptc")}, "File " + folder.Path("none.csa") + " does not exist."},
        {{Path("damaged.ptc"), Path("out.ptc")}, "the name of its version cannot be read"},
        {{Path("work.ptc"), Path("taken.ptc")}, "Invalid output file"},
        {{Path("work.ptc"), Path("work.ptc/out.ptc")}, "Folder " + folder.Path("work.ptc") + " does not exist"},
        {{Path("work.ptc"), Path(tooLong.c_str())}, "Invalid output file"},
    };
    const QStringList before = Files();
    for (const auto& c : cases) {
        EXPECT_NE(Run(c.arguments), 0) << ToUtf8(c.arguments.join(' '));
        EXPECT_NE(errors.find(c.why), std::string::npos) << errors;
        EXPECT_EQ(Files(), before) << errors;
    }
    EXPECT_FALSE(QFileInfo::exists(Path("new"))) << "the folder made for it is taken back";
}

}  // namespace
}  // namespace Zuverida
