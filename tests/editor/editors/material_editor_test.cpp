#include "editor/editors/materials/material_editor_dialog.h"
#include "editor/editors/materials/material_preview.h"
#include "editor/editors/materials/material_track_window.h"
#include "editor/editors/materials/rename_material_dialog.h"
#include "editor/grid/grid_valuer.h"
#include "editor/timeline/key_array_row.h"
#include "engine/graphics/materials/material.h"
#include "engine/graphics/materials/material_manager.h"
#include "engine/model/file/effect_file.h"
#include "tests/editor/editors/frames_fixture.h"
#include "tests/support/test_pictures.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace Zuverida {
namespace {

class MaterialEditor : public FramesTest {
protected:
    void SetUp() override
    {
        FramesTest::SetUp();
        ShowPage(0, false);
        picture = WritePicture("layer.png", 0xFF20C040);
    }

    CMaterialManager& Materials() const { return Resources().library->materials; }

    /// Opens the editor with the page's button, lets `work` act in it, and closes it with OK or Cancel.
    void RunEditor(bool ok, const std::function<void(CDialogMaterialEditor&)>& work)
    {
        Answering(
            [&](QDialog& dialog) {
                auto& editor = dynamic_cast<CDialogMaterialEditor&>(dialog);
                work(editor);
                auto* buttons = editor.findChild<QDialogButtonBox*>();
                QTest::mouseClick(buttons->findChild<QPushButton*>(ok ? "1" : "2"), Qt::LeftButton);
            },
            [&] { Click(1362); });
    }

    /// Clicks a tool button of the editor, and has `answer` work the dialog that it opens, if any.
    static void ClickButton(CDialogMaterialEditor& editor, const char* name,
                            const std::function<void(QDialog&)>& answer = {})
    {
        auto* button = editor.findChild<QToolButton*>(name);
        ASSERT_TRUE(button) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        QTimer watch;
        bool answered = !answer;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog && dialog != &editor && !std::exchange(answered, true))
                answer(*dialog);
        });
        watch.start(0);
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(answered) << name;
    }

    /// Creates a shared material under the proposed name, which the edited type then uses.
    static void CreateShared(CDialogMaterialEditor& editor)
    {
        ClickButton(editor, "CreateMaterial",
                    [](QDialog& rename) { QTest::keyClick(rename.findChild<QLineEdit*>("1212"), Qt::Key_Return); });
    }

    void AddLayer(CDialogMaterialEditor& editor)
    {
        user.paths = {picture};
        ClickButton(editor, "AddTexture");
    }

    QString picture;
};

TEST_F(MaterialEditor, CancelTakesBackEveryEditAndLeavesNoStep)
{
    const std::string before = NamesIn(Material().GetLayerPicture(0));
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        ASSERT_EQ(Materials().GetCount(), 1);
        EXPECT_EQ(Materials().Get(0)->name, "Material1");
        EXPECT_FALSE(Type().materialLink.HasOwnMaterial());
        AddLayer(editor);
        EXPECT_EQ(editor.GetSelectedMaterial()->GetLayerCount(), 2);
        EXPECT_EQ(editor.GetTrackWindow().GetRowCount(), 2);

        // Undo in the dialog goes back over its own edits only.
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(editor.GetSelectedMaterial()->GetLayerCount(), 1);
        EXPECT_EQ(editor.GetTrackWindow().GetRowCount(), 1);
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(editor.GetSelectedMaterial()->GetLayerCount(), 2);
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Materials().GetCount(), 0);
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(Type().materialLink.HasOwnMaterial()) << "nothing from before the dialog is undone";
    });
    EXPECT_EQ(Materials().GetCount(), 0);
    EXPECT_TRUE(Type().materialLink.HasOwnMaterial());
    EXPECT_EQ(Material().GetLayerCount(), 1);
    EXPECT_EQ(NamesIn(Material().GetLayerPicture(0)), before);
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.IsModified());
}

TEST_F(MaterialEditor, OkMakesOneStepOfAllEdits)
{
    RunEditor(true, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        AddLayer(editor);
        AddLayer(editor);
        EXPECT_EQ(editor.GetSelectedMaterial()->GetLayerCount(), 3);
    });
    ASSERT_EQ(Materials().GetCount(), 1);
    EXPECT_EQ(Material().GetLayerCount(), 3);
    EXPECT_EQ(NamesIn(Material().GetLayerPicture(2)), "layer.png");
    EXPECT_EQ(Material().GetLayerPictureData(2).blending, BlendMode::Opacity) << "an opaque picture needs no blending";
    EXPECT_TRUE(document.IsModified());

    document.Undo();
    EXPECT_EQ(Materials().GetCount(), 0);
    EXPECT_TRUE(Type().materialLink.HasOwnMaterial());
    EXPECT_EQ(NamesIn(Material().GetLayerPicture(0)), "picture.png");
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(MaterialEditor, OkWithoutEditsLeavesNoStep)
{
    RunEditor(true, [](CDialogMaterialEditor&) {});
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.IsModified());
}

TEST_F(MaterialEditor, FilesThatDoNotLoadChangeNothing)
{
    RunEditor(true, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        const int lists = Resources().pictures->GetListCount();
        const std::string shown = NamesIn(editor.GetSelectedMaterial()->GetLayerPicture(0));
        // A layer hit and none: neither the store nor the layers change.
        editor.DropFiles(&editor.GetSelectedMaterial()->GetLayer(0), {WriteText("broken.psd", "no picture")});
        editor.DropFiles(nullptr, {WriteText("broken.png", "no picture")});
        EXPECT_EQ(editor.GetSelectedMaterial()->GetLayerCount(), 1);
        EXPECT_EQ(NamesIn(editor.GetSelectedMaterial()->GetLayerPicture(0)), shown);
        EXPECT_EQ(Resources().pictures->GetListCount(), lists);
        EXPECT_EQ(user.errors.size(), 2);

        // The same picture dropped twice is stored once.
        editor.DropFiles(nullptr, {picture});
        editor.DropFiles(nullptr, {picture});
        EXPECT_EQ(editor.GetSelectedMaterial()->GetLayerCount(), 3);
        EXPECT_EQ(Resources().pictures->GetListCount(), lists + 1);
    });
}

TEST_F(MaterialEditor, ButtonsFollowTheMaterialAndItsUse)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        const auto enabled = [&](const char* name) { return editor.findChild<QToolButton*>(name)->isEnabled(); };
        EXPECT_TRUE(enabled("CreateMaterial"));
        for (const char* name :
             {"DeleteMaterial", "DuplicateMaterial", "RenameMaterial", "AddTexture", "DeleteTexture"})
            EXPECT_FALSE(enabled(name)) << name;
        CreateShared(editor);
        EXPECT_TRUE(enabled("DeleteMaterial"));
        EXPECT_TRUE(enabled("AddTexture"));
        EXPECT_FALSE(enabled("DeleteTexture")) << "one layer";

        // Duplicating proposes the name with 2; the copy becomes the type's.
        ClickButton(editor, "DuplicateMaterial", [](QDialog& rename) {
            EXPECT_EQ(rename.findChild<QLineEdit*>("1212")->text(), "Material12");
            rename.reject();
        });
        EXPECT_EQ(Materials().GetCount(), 1);

        ClickButton(editor, "DeleteMaterial");
        EXPECT_EQ(Materials().GetCount(), 0);
        EXPECT_TRUE(Type().materialLink.HasOwnMaterial());
        EXPECT_EQ(NamesIn(Material().GetLayerPicture(0)), "picture.png") << "the own material comes back";
    });
}

TEST_F(MaterialEditor, TheLayerPlaysInThePreviewAtTheTrackWindowsTime)
{
    // A picture whose left half differs from its right, so that a move shows.
    DORUV_IMAGE halves = MakeSolidImage(16, 16, 0xFF0000FF);
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            halves.SetPixel(x, y, 0xFFFFFF00);
    ASSERT_TRUE(SaveImageFile(halves, folder.Path("halves.png")));
    picture = Path("halves.png");
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        AddLayer(editor);
        CTrackMaterial& layer = editor.GetSelectedMaterial()->GetLayer(1);
        layer.selected = true;
        // The texture slides along x by a quarter of the picture each second.
        CKeyArray& position = layer.GetTransform().position;
        position.mode = KeyMode::Speed;
        position.modeEnabled = true;
        position.value = {25, 0, 0};
        layer.MarkStepsForRebuild();

        CTVMaterial& preview = editor.GetPreview();
        QTest::keyClick(&editor, Qt::Key_Home);
        const QImage start = preview.grab().toImage();
        QTest::keyClick(&editor, Qt::Key_End);
        EXPECT_GT(editor.GetTrackWindow().GetTimeline().GetTime(), 1);
        const QImage end = preview.grab().toImage();
        const QPoint centre = preview.GetFrame().center().toPoint();
        EXPECT_NE(start.pixel(centre - QPoint(2, 0)), end.pixel(centre - QPoint(2, 0)))
            << "the frame shows another part of the picture";
        QTest::keyClick(&editor, Qt::Key_Home);
        EXPECT_EQ(preview.grab().toImage(), start);

        // Space plays the layers, and stops them again.
        QTest::keyClick(&editor, Qt::Key_Space);
        QTest::qWait(300);
        QTest::keyClick(&editor, Qt::Key_Space);
        const double stopped = editor.GetTrackWindow().GetTimeline().GetTime();
        EXPECT_GT(stopped, 0.1);
        QTest::qWait(100);
        EXPECT_EQ(editor.GetTrackWindow().GetTimeline().GetTime(), stopped);
        EXPECT_NE(preview.grab().toImage(), start);
    });
}

TEST_F(MaterialEditor, PeriodsReadAsPerCentOfTheLayerOverAParticlesLife)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        CTrackMaterialWnd& window = editor.GetTrackWindow();
        CTrackMaterial& layer = editor.GetSelectedMaterial()->GetLayer(0);
        const auto periods = [&] {
            std::vector<double> shown;
            for (int i = 0; i < window.GetElementCount(); ++i) {
                auto* cell = dynamic_cast<CElementValuer*>(window.GetElement(i));
                if (cell && cell->row && cell->row->kind == kKeyArrayRow && cell->column &&
                    cell->column->id == kColumnParent && cell->x == 281)
                    shown.push_back(cell->GetValuer().GetValue());
            }
            return shown;
        };
        const double period = layer.GetTransform().position.loopPeriod;
        ASSERT_EQ(periods().size(), 4u);
        EXPECT_DOUBLE_EQ(periods()[1], period);
        layer.SetLifeBased(true);
        EXPECT_DOUBLE_EQ(periods()[1], layer.GetTransform().position.loopPeriod * 100 / layer.GetDuration());
    });
}

TEST_F(MaterialEditor, OpensWhereItWasLeft)
{
    RunEditor(false, [](CDialogMaterialEditor& editor) { editor.resize(700, 520); });
    RunEditor(true, [](CDialogMaterialEditor& editor) { EXPECT_EQ(editor.size(), QSize(700, 520)); });
}

TEST(MaterialNames, ProposalsTakeTheFirstFreeNumber)
{
    CMaterialManager materials;
    for (const char* name : {"Material1", "Material3", "Fire", "Fire2"}) {
        auto material = std::make_unique<CMaterial>();
        material->name = name;
        materials.Add(std::move(material));
    }
    EXPECT_EQ(CDialogMaterialEditor::ProposeName(materials, "Material", 1), "Material2");
    EXPECT_EQ(CDialogMaterialEditor::ProposeName(materials, "Fire", 2), "Fire3");
}

TEST_F(MaterialEditor, TheRenameDialogRefusesATakenNameOnly)
{
    auto material = std::make_unique<CMaterial>();
    material->name = "Fire";
    Materials().Add(std::move(material));
    CDialogRenameMaterial dialog(Materials(), "Fire");
    dialog.show();
    auto* edit = dialog.findChild<QLineEdit*>("1212");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "its own name is taken";
    edit->setText("");
    QTest::keyClicks(edit, "fire");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(MaterialEditor, TheMenuGroupsSelectedLayersAsOneStep)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        AddLayer(editor);
        AddLayer(editor);
        CTrackMaterialWnd& window = editor.GetTrackWindow();
        CMaterial& material = *editor.GetSelectedMaterial();
        EXPECT_FALSE(window.IsMenuItemEnabled(CTrackMaterialWnd::kMultitextureCreate));
        for (CTrackMaterial* layer : material.composition.GetLayers())
            layer->selected = true;
        EXPECT_TRUE(window.IsMenuItemEnabled(CTrackMaterialWnd::kMultitextureCreate));
        window.RunMenuItem(CTrackMaterialWnd::kMultitextureCreate);
        for (const CTrackMaterial* layer : material.composition.GetLayers())
            EXPECT_EQ(layer->GetGroup(LayerGrouping::Multitexture), 0);
        EXPECT_TRUE(window.IsMenuItemEnabled(CTrackMaterialWnd::kMultitextureDelete));

        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        for (const CTrackMaterial* layer : editor.GetSelectedMaterial()->composition.GetLayers())
            EXPECT_EQ(layer->GetGroup(LayerGrouping::Multitexture), CTrackMaterial::kNoGroup);
    });
}

}  // namespace
}  // namespace Zuverida
