#include "editor/export/save_easy_dialog.h"
#include "editor/widgets/valuer.h"
#include "engine/base/file_io.h"
#include "engine/model/items/folder.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/editor_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace Zuverida {
namespace {

class SaveEasyDialog : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        GetApiSaveConfig() = {};
        QFile::remove(GetApiSaveConfigPath());
        const auto emitter = MakeEmitter("Spray");
        TypeBuilder(*emitter).Picture(MakeSolidImage(8, 8));
        document.GetRootFolder().InsertChild(emitter);
    }

    /// Through the File menu, with `work` done in the dialog.
    void SaveForLibrary(const std::function<void(QDialog&)>& work)
    {
        QAction* command = frame.GetCommands().GetAction(Command::SaveEasy);
        QMenu* menu = frame.menuBar()->actions().front()->menu();
        ASSERT_TRUE(menu->actions().contains(command));
        QTest::mouseClick(frame.menuBar(), Qt::LeftButton, {},
                          frame.menuBar()->actionGeometry(frame.menuBar()->actions().front()).center());
        Answering(work, [&] { QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(command).center()); });
    }

    template <typename Widget = QWidget>
    static Widget& Control(const QDialog& dialog, int id)
    {
        return *dialog.findChild<Widget*>(QString::number(id));
    }
    static void Click(const QDialog& dialog, int id)
    {
        QWidget& control = Control(dialog, id);
        QTest::mouseClick(&control, Qt::LeftButton, {}, {6, control.height() / 2});
    }
    static void ClickOk(const QDialog& dialog) { QTest::mouseClick(&Control(dialog, 1), Qt::LeftButton); }
    static std::vector<int> Enabled(const QDialog& dialog, std::vector<int> ids)
    {
        std::erase_if(ids, [&](int id) { return !Control(dialog, id).isEnabled(); });
        return ids;
    }
    /// Clicking a valuer opens a field over it to type into.
    static void TypeInto(const QDialog& dialog, int id, const char* text)
    {
        Click(dialog, id);
        auto* field = dialog.findChild<QLineEdit*>("99");
        ASSERT_TRUE(field);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

const std::vector<int> kAtlasControls = {1377, 1089, 1091, 1419, 11421, 11422, 11568,
                                         1235, 1421, 1422, 1420, 1090,  1092,  1234};

TEST_F(SaveEasyDialog, TheSwitchesEnableTheirControlsAndOkStoresTheRecord)
{
    user.paths = {Path("game.ptc")};
    SaveForLibrary([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Save in API mode");
        EXPECT_EQ(Enabled(dialog, kAtlasControls), kAtlasControls);
        EXPECT_FALSE(Control(dialog, 1043).isEnabled());
        Click(dialog, 1230);
        EXPECT_TRUE(Control(dialog, 1043).isEnabled() && Control(dialog, 1182).isEnabled());

        Click(dialog, 1377);
        EXPECT_FALSE(Control(dialog, 1091).isEnabled());
        Click(dialog, 1171);
        EXPECT_EQ(Enabled(dialog, kAtlasControls), std::vector<int>());
        EXPECT_TRUE(Control(dialog, 1568).isEnabled()) << "the frame step's label is not greyed";
        Click(dialog, 1171);
        EXPECT_EQ(Enabled(dialog, kAtlasControls).size(), kAtlasControls.size() - 1) << "all but the height";

        TypeInto(dialog, 11421, "99.7");
        TypeInto(dialog, 11568, "4");
        QTest::keyClick(&Control(dialog, 1089), Qt::Key_Up);
        QTest::keyClicks(&Control(dialog, 1235), "  textures/ ");
        ClickOk(dialog);
    });
    const CApiSaveConfig& config = GetApiSaveConfig();
    EXPECT_TRUE(config.release && config.squareTextures && config.createAtlas);
    EXPECT_EQ(config.startingScale, 99);
    EXPECT_EQ(config.frameStep, 4);
    EXPECT_EQ(config.atlasWidth, 512);
    EXPECT_EQ(config.path, "textures/");
    EXPECT_TRUE(FileExists(folder.Path("game.ptc")));
    EXPECT_TRUE(FileExists(folder.Path("game.png")));
    EXPECT_TRUE(user.errors.isEmpty());
}

TEST_F(SaveEasyDialog, CancelStoresNothingAndRepeatedNamesStopTheSave)
{
    SaveForLibrary([&](QDialog& dialog) {
        Click(dialog, 1171);
        dialog.reject();
    });
    EXPECT_TRUE(GetApiSaveConfig().createAtlas);

    document.GetRootFolder().InsertChild(MakeEmitter("Spray"));
    SaveForLibrary({});
    ASSERT_EQ(user.errors.size(), 1);
    EXPECT_TRUE(user.errors[0].endsWith("\n\nSpray")) << ToUtf8(user.errors[0]);
}

TEST_F(SaveEasyDialog, AConfigurationIsTakenOnlyWhenItIsGood)
{
    CApiSaveConfig saved;
    saved.frameStep = 7;
    ASSERT_TRUE(saved.Save(Path("good.csa")));
    Bytes damaged = saved.ToBytes();
    damaged[32] = 0;  // a scale step of 0 would never end the packing
    ASSERT_FALSE(WriteFileSafely(folder.Path("bad.csa"), damaged));
    ASSERT_TRUE(GetApiSaveConfig().Save());
    const std::optional<Bytes> kept = ReadFile(ToUtf8(GetApiSaveConfigPath()));

    SaveForLibrary([&](QDialog& dialog) {
        for (const char* name : {"bad.csa", "none.csa"}) {
            user.paths = {Path(name)};
            Click(dialog, 1118);
        }
        EXPECT_EQ(user.errors,
                  QStringList({"File bad.csa is no configuration of this kind, or holds values out of range.",
                               "File none.csa does not exist."}))
            << "named without their folder";
        EXPECT_EQ(ReadFile(ToUtf8(GetApiSaveConfigPath())), kept);
        EXPECT_EQ(Control<CValuer>(dialog, 11568).GetValue(), 1);

        user.paths = {Path("good.csa")};
        Click(dialog, 1118);
        EXPECT_EQ(Control<CValuer>(dialog, 11568).GetValue(), 7);
        EXPECT_EQ(ReadFile(ToUtf8(GetApiSaveConfigPath())), saved.ToBytes());

        user.paths = {Path("no/folder/copy.csa")};
        Click(dialog, 1119);
        EXPECT_EQ(user.errors.size(), 3);
        dialog.reject();
    });
}

}  // namespace
}  // namespace Zuverida
