#include "editor/screensaver/screensaver_build.h"
#include "editor/screensaver/screensaver_dialog.h"
#include "engine/base/appended_resources.h"
#include "engine/base/file_io.h"
#include "engine/model/items/folder.h"
#include "samples/builder/effect_builder.h"
#include "screensaver/playlist.h"
#include "tests/gui_support/editor_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include <filesystem>

namespace Zuverida {
namespace {

namespace fs = std::filesystem;

class ScreensaverBuilder : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        QFile::remove(GetLastScreensaverSettingsPath());
        for (const char* name : {"Rain", "comet", "Aurora"}) {
            const auto emitter = MakeEmitter(name);
            TypeBuilder(*emitter).Picture(MakeSolidImage(8, 8));
            document.GetRootFolder().InsertChild(emitter);
        }
    }

    /// Through the File menu, with `work` done in the builder.
    void OpenBuilder(const std::function<void(QDialog&)>& work)
    {
        QAction* command = frame.GetCommands().GetAction(Command::Screensaver);
        ASSERT_TRUE(frame.menuBar()->actions().front()->menu()->actions().contains(command));
        EXPECT_EQ(command->shortcut(), QKeySequence("Ctrl+Q"));
        Answering(work, [&] { command->trigger(); });
    }

    template <typename Widget = QWidget>
    static Widget& Control(const QDialog& dialog, int id)
    {
        Widget* widget = dialog.findChild<Widget*>(QString::number(id));
        EXPECT_TRUE(widget) << id;
        return *widget;
    }
    static void Click(const QDialog& dialog, int id)
    {
        QWidget& control = Control(dialog, id);
        QTest::mouseClick(&control, Qt::LeftButton, {}, {6, control.height() / 2});
    }
    static QStringList Playlist(const QDialog& dialog)
    {
        QStringList texts;
        const auto& tree = Control<QTreeWidget>(dialog, 1395);
        for (int row = 0; row < tree.topLevelItemCount(); ++row)
            texts << tree.topLevelItem(row)->text(0);
        return texts;
    }

    std::vector<std::string> FolderContent() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        std::ranges::sort(names);
        return names;
    }

    /// The dialog that the builder opens itself, answered by `answer`.
    void AnsweringNote(const std::function<void(QDialog&)>& answer, const std::function<void()>& action)
    {
        bool seen = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* note = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (note && note->objectName() == "633" && !std::exchange(seen, true))
                answer(*note);
        });
        watch.start(0);
        action();
        noteShown = seen;
    }

    bool noteShown = false;
};

TEST_F(ScreensaverBuilder, BuildsAProgramThatCarriesTheEffectAndTheSettings)
{
    OpenBuilder([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Screensaver or Viewer");
        EXPECT_EQ(Playlist(dialog), QStringList({"Rain", "comet", "Aurora"}));
        Click(dialog, 1407);
        EXPECT_EQ(Playlist(dialog), QStringList({"1_Aurora", "2_comet", "3_Rain"}));
        EXPECT_TRUE(Control(dialog, 1093).isEnabled() && Control(dialog, 1230).isEnabled());
        Click(dialog, 1406);
        EXPECT_FALSE(Control(dialog, 1093).isEnabled() || Control(dialog, 1230).isEnabled());
        Click(dialog, 1407);
        auto& title = Control<QLineEdit>(dialog, 1111);
        title.selectAll();
        QTest::keyClicks(&title, "Night sky");
        Click(dialog, 1184);
        Click(dialog, 1043);

        user.paths = {Path("Night.exe")};
        QTest::mouseClick(&Control(dialog, 1), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    ASSERT_TRUE(user.errors.isEmpty()) << ToUtf8(user.errors.value(0));
    EXPECT_EQ(FolderContent(), std::vector<std::string>{"Night.exe"});
    EXPECT_TRUE(fs::status(folder.Path("Night.exe")).permissions() >= fs::perms::owner_exec);

    const Bytes built = ReadFile(folder.Path("Night.exe")).value();
    const Bytes program = ReadFile(ToUtf8(GetScreensaverTemplatePath())).value();
    EXPECT_TRUE(std::equal(program.begin(), program.end(), built.begin())) << "the template comes first, untouched";
    const ScreensaverSettings settings = ScreensaverSettings::FromBytes(*FindResource(built, kOptionsResource));
    EXPECT_EQ(settings.title, "Night sky");
    EXPECT_EQ(settings.sortMode, 2);
    EXPECT_EQ(settings.textureFilter, 1);
    EXPECT_FALSE(settings.mipMaps);
    ASSERT_EQ(settings.entries.size(), 3u);
    EXPECT_EQ(settings.entries[0].name, "Aurora");
    EXPECT_EQ(settings.entries[0].documentIndex, 2);
    const ByteView title = *FindResource(built, kTitleResource);
    EXPECT_EQ(std::string(title.begin(), title.end()), "Night sky");
    const std::optional<std::vector<PlayableItem>> items = ListPlayableItems(*FindResource(built, kEffectResource));
    ASSERT_TRUE(items);
    EXPECT_EQ(items->size(), 3u);
    EXPECT_EQ(items->at(2).path, "//Aurora") << "the numbers of the entries are those of the effect";

    // The next opening starts from the settings of this build, with the playlist from the document.
    document.GetRootFolder().InsertChild(MakeEmitter("Zodiac"));
    OpenBuilder([&](QDialog& dialog) {
        EXPECT_EQ(Control<QLineEdit>(dialog, 1111).text(), "Night sky");
        EXPECT_TRUE(Control<QRadioButton>(dialog, 1184).isChecked());
        EXPECT_EQ(Playlist(dialog), QStringList({"1_Aurora", "2_comet", "3_Rain", "4_Zodiac"}));
        dialog.reject();
    });
}

TEST_F(ScreensaverBuilder, AFailedBuildIsReportedAndLeavesNothingBehind)
{
    const QString blocked = Path("file") + "/Show.exe";
    ASSERT_FALSE(WriteFileSafely(folder.Path("file"), Bytes{1}));
    OpenBuilder([&](QDialog& dialog) {
        user.paths = {blocked};
        QTest::mouseClick(&Control(dialog, 1), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible()) << "the builder stays open";
        dialog.reject();
    });
    ASSERT_EQ(user.errors.size(), 1);
    EXPECT_TRUE(user.errors[0].startsWith(blocked + " was not built: ")) << ToUtf8(user.errors[0]);
    EXPECT_FALSE(FileExists(ToUtf8(GetLastScreensaverSettingsPath()))) << "only a build that worked is remembered";

    const struct {
        const char* what;
        QString templatePath;
        QString target;
    } cases[] = {
        {"a missing template", Path("none.pte"), Path("Show.scr")},
        {"a target that cannot be written", GetScreensaverTemplatePath(), blocked},
        {"an old target that cannot be replaced", GetScreensaverTemplatePath(), Path("old")},
    };
    ASSERT_TRUE(QDir().mkdir(Path("old")));
    for (const auto& c : cases) {
        const ScreensaverBuildResult result = BuildScreensaver(document, {}, c.target, c.templatePath);
        EXPECT_FALSE(result) << c.what;
        EXPECT_EQ(FolderContent(), (std::vector<std::string>{"file", "old"})) << c.what;
    }
    EXPECT_TRUE(BuildScreensaver(document, {}, Path("none.pte"), Path("x")).error.contains("none.pte"));
}

TEST_F(ScreensaverBuilder, ProjectsRoundTripAndDamagedOnesAreRefused)
{
    Bytes damaged = ScreensaverSettings().ToBytes();
    damaged.resize(damaged.size() - 2);
    ASSERT_FALSE(WriteFileSafely(folder.Path("damaged.nytep"), damaged));
    OpenBuilder([&](QDialog& dialog) {
        auto& about = Control<QPlainTextEdit>(dialog, 1398);
        QTest::keyClicks(&about, "By Ann");
        Click(dialog, 1120);
        Click(dialog, 1406);
        user.paths = {Path("show.nytep")};
        Click(dialog, 1119);
        user.paths = {Path("missing") + "/show.nytep"};
        Click(dialog, 1119);
        dialog.reject();
    });
    ASSERT_EQ(user.errors.size(), 1);
    EXPECT_EQ(user.errors[0], Path("missing") + "/show.nytep could not be written.");
    const std::optional<ScreensaverSettings> saved = ReadScreensaverSettings(Path("show.nytep"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->about, "By Ann");
    EXPECT_TRUE(saved->changeDisplayMode);
    EXPECT_EQ(ScreensaverSettings::FromBytes(ReadFile(folder.Path("show.nytep")).value()).entries.size(), 3u);

    user.errors.clear();
    OpenBuilder([&](QDialog& dialog) {
        for (const char* name : {"damaged.nytep", "none.nytep"}) {
            user.paths = {Path(name)};
            Click(dialog, 1118);
        }
        EXPECT_FALSE(Control<QCheckBox>(dialog, 1120).isChecked()) << "a refused project changes nothing";
        user.paths = {Path("show.nytep")};
        Click(dialog, 1118);
        EXPECT_EQ(Control<QPlainTextEdit>(dialog, 1398).toPlainText(), "By Ann");
        EXPECT_TRUE(Control<QCheckBox>(dialog, 1120).isChecked());
        EXPECT_TRUE(Control<QRadioButton>(dialog, 1406).isChecked());
        EXPECT_EQ(Playlist(dialog), QStringList({"Aurora", "comet", "Rain"}));
        const auto* builder = dynamic_cast<CDialogScreensaver*>(&dialog);
        ASSERT_TRUE(builder);
        EXPECT_EQ(builder->GetSettings().about, "By Ann");
        dialog.reject();
    });
    EXPECT_EQ(user.errors, QStringList({"File damaged.nytep is no screensaver project, or is damaged.",
                                        "File none.nytep does not exist."}))
        << "named without their folder";
}

TEST_F(ScreensaverBuilder, TheNoteFollowsAScrBuildUntilItIsTurnedOff)
{
    const auto build = [&](const char* name) {
        OpenBuilder([&](QDialog& dialog) {
            user.paths = {Path(name)};
            AnsweringNote(
                [](QDialog& note) {
                    EXPECT_EQ(note.windowTitle(), "Screensaver");
                    Control<QCheckBox>(note, 1043).setChecked(false);
                    QTest::mouseClick(&Control(note, 2), Qt::LeftButton);
                },
                [&] { QTest::mouseClick(&Control(dialog, 1), Qt::LeftButton); });
        });
        return noteShown;
    };
    EXPECT_FALSE(build("Show.exe"));
    EXPECT_TRUE(build("Show.SCR"));
    EXPECT_FALSE(GetEditorOptions().showScreensaverNote);
    EXPECT_FALSE(build("Other.scr")) << "once turned off, it stays off";
    EXPECT_TRUE(user.errors.isEmpty());
}

TEST_F(ScreensaverBuilder, OffersTheDisplaysOwnSizesAndFallsBackOnOneThatItHas)
{
    // The test's display has one mode, its own size, and no 1024 x 768.
    const std::vector<QSize> sizes = GetScreenResolutions();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(sizes, std::vector<QSize>{screen});

    ScreensaverSettings odd;
    odd.width = 333;
    ASSERT_TRUE(WriteScreensaverSettings(GetLastScreensaverSettingsPath(), odd));
    OpenBuilder([&](QDialog& dialog) {
        auto& list = Control<QComboBox>(dialog, 1403);
        EXPECT_EQ(list.count(), 1);
        EXPECT_EQ(list.currentText(), QString("%1 x %2").arg(screen.width()).arg(screen.height()));
        const auto& builder = dynamic_cast<CDialogScreensaver&>(dialog);
        EXPECT_EQ(builder.GetSettings().width, screen.width());
        EXPECT_EQ(builder.GetSettings().height, screen.height());
        dialog.reject();
    });
}

TEST_F(ScreensaverBuilder, ADocumentWithoutEmittersCannotBeBuilt)
{
    document.New();
    OpenBuilder([&](QDialog& dialog) {
        EXPECT_FALSE(Control(dialog, 1).isEnabled());
        dialog.reject();
    });
}

}  // namespace
}  // namespace Zuverida
