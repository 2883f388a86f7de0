#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/editors/materials/material_cells.h"
#include "editor/editors/materials/material_editor_dialog.h"
#include "editor/editors/materials/material_preview.h"
#include "editor/editors/materials/material_track_window.h"
#include "editor/editors/materials/rename_material_dialog.h"
#include "editor/editors/storage/storage_dialog.h"
#include "editor/editors/storage/thumbnail_panel.h"
#include "editor/grid/grid_valuer.h"
#include "editor/sceneview/layer_forms.h"
#include "editor/sceneview/preview/scene_preview.h"
#include "editor/sceneview/scene_toolbar.h"
#include "editor/sceneview/scene_view.h"
#include "editor/sceneview/scene_window.h"
#include "editor/timeline/header_valuers.h"
#include "editor/timeline/key_array_row.h"
#include "editor/widgets/label_colours.h"
#include "engine/base/random.h"
#include "engine/graphics/materials/material.h"
#include "engine/graphics/materials/material_manager.h"
#include "engine/graphics/meshes/mesh_builder.h"
#include "engine/graphics/meshes/mesh_list.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/file/effect_file.h"
#include "engine/model/items/graphics.h"
#include "engine/model/items/model_reference.h"
#include "engine/runtime/state/emitter.h"
#include "engine/runtime/state/particle_pool.h"
#include "tests/editor/editors/frames_fixture.h"
#include "tests/support/keys.h"
#include "tests/support/slow_build.h"
#include "tests/support/test_files.h"
#include "tests/support/test_media.h"
#include "tests/support/test_pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <QWheelEvent>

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
        AnsweringOver(editor, answer, [&] { QTest::mouseClick(button, Qt::LeftButton); });
    }

    /// Has `answer` work the dialog that `action` opens over the editor, if any.
    static void AnsweringOver(CDialogMaterialEditor& editor, const std::function<void(QDialog&)>& answer,
                              const std::function<void()>& action)
    {
        QTimer watch;
        bool answered = !answer;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog && dialog != &editor && !std::exchange(answered, true))
                answer(*dialog);
        });
        watch.start(0);
        action();
        QCoreApplication::processEvents();
        EXPECT_TRUE(answered);
    }

    /// Creates a shared material under the proposed name, which the edited type then uses.
    static void CreateShared(CDialogMaterialEditor& editor)
    {
        ClickButton(editor, "CreateMaterial",
                    [](QDialog& rename) { QTest::keyClick(rename.findChild<QLineEdit*>("1212"), Qt::Key_Return); });
    }

    /// Adds a layer of `picture`, which the storage loads when it does not hold it yet, and which is chosen there.
    void AddLayer(CDialogMaterialEditor& editor)
    {
        user.paths = {picture};
        const std::string name = ToUtf8(QFileInfo(picture).fileName());
        ClickButton(editor, "AddTexture", [&](QDialog& dialog) {
            auto& storage = dynamic_cast<CDialogManager&>(dialog);
            if (StoredCell(name) < 0)
                ClickIn(storage, 1120);
            ChooseStored(storage, name);
        });
    }

    /// The storage's cell of the stored list of those pictures, or -1.
    int StoredCell(const std::string& names) const
    {
        CManager& store = modelStore ? static_cast<CManager&>(Resources().modelTextures) : *Resources().pictures;
        for (int index = 0; index < store.GetListCount(); ++index)
            if (NamesIn(*store.GetList(index)) == names)
                return index;
        return -1;
    }

    /// Clicks that cell, and Select; Cancel when there is none.
    void ChooseStored(CDialogManager& storage, const std::string& names) const
    {
        const int cell = StoredCell(names);
        if (cell < 0) {
            ADD_FAILURE() << names << " is not stored";
            storage.reject();
            return;
        }
        QTest::mouseClick(storage.GetPanel().viewport(), Qt::LeftButton, {},
                          storage.GetPanel().GetCurrentSection()->GetCellRect(cell).center());
        ClickIn(storage, 1140);
        if (storage.isVisible()) {
            ADD_FAILURE() << "Select did not close the storage";
            storage.reject();
        }
    }

    static void ClickIn(QWidget& parent, int id)
    {
        auto* control = parent.findChild<QWidget*>(QString::number(id));
        ASSERT_TRUE(control && control->isEnabled()) << id;
        QTest::mouseClick(control, Qt::LeftButton, {}, {6, control->height() / 2});
    }

    QString picture;
    /// Layers take their pictures from the model textures.
    bool modelStore = false;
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

TEST_F(MaterialEditor, ALinkToAGoneMaterialSelectsNothingAndOwnMaterialGivesTheTypeOne)
{
    Type().materialLink.library = Resources().library;
    Type().materialLink.SetTarget(4711);
    ASSERT_FALSE(Type().materialLink.Resolve());
    RunEditor(true, [&](CDialogMaterialEditor& editor) {
        auto* list = editor.findChild<QComboBox*>("MaterialList");
        EXPECT_EQ(list->currentIndex(), -1);
        const int own = list->findData(CDialogMaterialEditor::kOwnEntry);
        ASSERT_GE(own, 0);
        list->setCurrentIndex(own);
        Q_EMIT list->activated(own);
        EXPECT_TRUE(Type().materialLink.HasOwnMaterial());
        EXPECT_EQ(list->currentIndex(), own);
    });
    EXPECT_TRUE(Type().materialLink.HasOwnMaterial()) << "OK keeps it";
    EXPECT_TRUE(document.CanUndo());
}

TEST_F(MaterialEditor, TheOwnEntryBringsBackTheOwnMaterialAsItWasLeftForANewOne)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        auto* width = editor.findChild<QDoubleSpinBox*>("ParticleWidth");
        width->selectAll();
        QTest::keyClicks(width, "250");
        QTest::keyClick(width, Qt::Key_Return);
        CreateShared(editor);
        EXPECT_FLOAT_EQ(editor.GetSelectedMaterial()->particleWidth, 250);
        auto* list = editor.findChild<QComboBox*>("MaterialList");
        const int own = list->findData(CDialogMaterialEditor::kOwnEntry);
        list->setCurrentIndex(own);
        Q_EMIT list->activated(own);
        ASSERT_TRUE(Type().materialLink.HasOwnMaterial());
        EXPECT_FLOAT_EQ(Material().particleWidth, 250);
    });
}

TEST_F(MaterialEditor, DeletingTheUnusedMaterialsKeepsTheOnesThatTypesUse)
{
    RunEditor(true, [&](CDialogMaterialEditor& editor) {
        const auto button = [&] { return editor.findChild<QToolButton*>("DeleteUnusedMaterials"); };
        ASSERT_TRUE(button());
        EXPECT_FALSE(button()->isEnabled()) << "no shared material";
        CreateShared(editor);
        EXPECT_FALSE(button()->isEnabled()) << "the type uses the only one";
        // The type takes the second one, and the first is left unused.
        CreateShared(editor);
        ASSERT_EQ(Materials().GetCount(), 2);
        const std::int32_t used = Type().materialLink.GetTarget();
        ASSERT_TRUE(button()->isEnabled());
        ClickButton(editor, "DeleteUnusedMaterials");
        ASSERT_EQ(Materials().GetCount(), 1);
        EXPECT_EQ(Materials().Get(0)->id, used);
        EXPECT_EQ(Type().materialLink.Resolve(), Materials().Get(0));
        EXPECT_FALSE(button()->isEnabled());
    });
    EXPECT_EQ(Materials().GetCount(), 1) << "OK keeps the deletion";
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
        // A particle of 100 pixels, the picture at 625 per cent.
        editor.GetSelectedMaterial()->particleWidth = editor.GetSelectedMaterial()->particleHeight = 625;
        // The texture slides along x by a quarter of the picture each second.
        CKeyArray& position = layer.GetTransform().position;
        position.mode = KeyMode::Speed;
        position.modeEnabled = true;
        position.value = {25, 0, 0};
        layer.MarkStepsForRebuild();

        CTVMaterial& preview = editor.GetPreview();
        // Stopped, the layers stand at the time that the track window is given.
        QTest::keyClick(&editor, Qt::Key_Space);
        ASSERT_FALSE(editor.findChild<QToolButton*>("Play")->isChecked());
        QTest::keyClick(&editor, Qt::Key_Home);
        const QImage start = preview.grabFramebuffer();
        QTest::keyClick(&editor, Qt::Key_End);
        EXPECT_GT(editor.GetTrackWindow().GetTimeline().GetTime(), 1);
        const QImage end = preview.grabFramebuffer();
        const QPoint centre = preview.GetFrame().center().toPoint();
        EXPECT_NE(start.pixel(centre - QPoint(2, 0)), end.pixel(centre - QPoint(2, 0)))
            << "the frame shows another part of the picture";
        QTest::keyClick(&editor, Qt::Key_Home);
        EXPECT_EQ(preview.grabFramebuffer(), start);

        // Space plays the preview, the layers with the emitter, and stops them again.
        QTest::keyClick(&editor, Qt::Key_Space);
        // A busy machine plays fewer frames in the same while, each at most a frame period long.
        QDeadlineTimer deadline(10'000);
        while (editor.GetTrackWindow().GetTimeline().GetTime() <= 0.1 && !deadline.hasExpired())
            QTest::qWait(50);
        QTest::keyClick(&editor, Qt::Key_Space);
        const double stopped = editor.GetTrackWindow().GetTimeline().GetTime();
        EXPECT_GT(stopped, 0.1);
        QTest::qWait(100);
        EXPECT_EQ(editor.GetTrackWindow().GetTimeline().GetTime(), stopped);
        EXPECT_NE(preview.grabFramebuffer(), start);
    });
}

TEST_F(MaterialEditor, KeysSetOnTheTrackWindowMoveTheLayer)
{
    DORUV_IMAGE halves = MakeSolidImage(16, 16, 0xFF0000FF);
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            halves.SetPixel(x, y, 0xFFFFFF00);
    ASSERT_TRUE(SaveImageFile(halves, folder.Path("halves.png")));
    picture = Path("halves.png");
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        editor.resize(1500, 900);
        editor.findChild<QSplitter*>("Splitter")->setSizes({300, 500});
        CreateShared(editor);
        AddLayer(editor);
        CTrackMaterialWnd& window = editor.GetTrackWindow();
        window.grab();

        // Open the new layer's row, and find its position keys.
        const auto positions = [&]() -> KeyArrayRow* {
            for (GRID_ROW* row = window.GetRow(1); row; row = GRID_ROW::NextVisible(row, window.GetRow(1)))
                if (row->kind == kKeyArrayRow &&
                    static_cast<KeyArrayRow*>(row)->GetKeys().GetKind() == KeyKind::Position)
                    return static_cast<KeyArrayRow*>(row);
            return nullptr;
        };
        if (!positions() || positions()->y <= window.GetRow(1)->y) {
            // The eye and the solo circle stand in the first column; a layer opens by the label column's mark.
            const GridRect label = window.GetCellRect(window.FindColumnIndexById(kColumnLabel), *window.GetRow(1));
            QTest::mouseClick(
                &window, Qt::LeftButton, {},
                window.GetCellItemRect(window.FindColumnById(kColumnLabel)->items[0], label).ToQRect().center());
            window.grab();
        }
        ASSERT_TRUE(positions());

        // A key at the start, then at the end the texture moved by half its width: x typed as 50 per cent.
        QTest::keyClick(&editor, Qt::Key_Home);
        const GridRect number = window.GetCellRect(window.FindColumnIndexById(kColumnNumber), *positions());
        QTest::mouseClick(&window, Qt::LeftButton, {}, KeyArrayRow::GetToggleRect(number).ToQRect().center());
        ASSERT_EQ(positions()->GetKeys().GetKeyCount(), 1);
        QTest::keyClick(&editor, Qt::Key_End);
        const QPoint x = positions()->GetEditors().at(0)->GetRect().ToQRect().center();
        QTest::mousePress(&window, Qt::LeftButton, {}, x);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, x, 30);
        auto* typing = window.findChild<QLineEdit*>("99");
        ASSERT_TRUE(typing && typing->isVisible());
        typing->selectAll();
        QTest::keyClicks(typing, "50");
        QTest::keyClick(typing, Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_EQ(positions()->GetKeys().GetKeyCount(), 2);

        // Half way the texture has moved by about a quarter: what showed yellow shows blue.
        CTVMaterial& preview = editor.GetPreview();
        const QRectF frame = preview.GetFrame();
        const QPoint probe(static_cast<int>(frame.left() + frame.width() * 0.6), static_cast<int>(frame.center().y()));
        // The preview draws on its own time, so each colour is waited for.
        const auto shows = [&](QColor colour) {
            return QTest::qWaitFor([&] { return QColor(preview.grabFramebuffer().pixel(probe)) == colour; }, 2000);
        };
        QTest::keyClick(&editor, Qt::Key_Home);
        EXPECT_TRUE(shows(QColor(0xFF, 0xFF, 0x00)));
        window.SetCurrentTime(2.5);
        EXPECT_TRUE(shows(QColor(0x00, 0x00, 0xFF)));

        // Typing the key was one step.
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        window.grab();
        EXPECT_EQ(editor.GetSelectedMaterial()->GetLayer(1).GetTransform().position.GetKeyCount(), 1);
    });
}

TEST_F(MaterialEditor, ATypedValueIsOneStepAndUvPercentShowsTheLayersPlacesInPerCent)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        editor.resize(1500, 900);
        editor.findChild<QSplitter*>("Splitter")->setSizes({300, 500});
        CreateShared(editor);
        AddLayer(editor);
        auto* width = editor.findChild<QDoubleSpinBox*>("ParticleWidth");
        width->selectAll();
        QTest::keyClicks(width, "250");
        QTest::keyClick(width, Qt::Key_Return);
        ASSERT_FLOAT_EQ(editor.GetSelectedMaterial()->particleWidth, 250);
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_FLOAT_EQ(editor.GetSelectedMaterial()->particleWidth, 100) << "a step for each key would leave 25";
        // The sizes and the shadow read in per cent with one decimal; a typed size is kept inside 4 to 1024.
        EXPECT_EQ(width->text(), "100.0%");
        EXPECT_EQ(editor.findChild<QSpinBox*>("Shadow")->text(),
                  QString::number(editor.GetSelectedMaterial()->shadow) + ".0%");
        for (const auto& [typed, stored] : {std::pair{"2", 4.0f}, {"5000", 1024.0f}, {"12.75%", 12.75f}}) {
            width->selectAll();
            QTest::keyClicks(width, typed);
            QTest::keyClick(width, Qt::Key_Return);
            EXPECT_FLOAT_EQ(editor.GetSelectedMaterial()->particleWidth, stored) << typed;
        }
        EXPECT_EQ(width->text(), "12.8%");
        width->stepBy(1);
        EXPECT_FLOAT_EQ(editor.GetSelectedMaterial()->particleWidth, 13.0f);

        CTrackMaterialWnd& window = editor.GetTrackWindow();
        window.grab();
        const auto positions = [&]() -> KeyArrayRow* {
            for (GRID_ROW* row = window.GetRow(1); row; row = GRID_ROW::NextVisible(row, window.GetRow(1)))
                if (row->kind == kKeyArrayRow &&
                    static_cast<KeyArrayRow*>(row)->GetKeys().GetKind() == KeyKind::Position)
                    return static_cast<KeyArrayRow*>(row);
            return nullptr;
        };
        if (!positions() || positions()->y <= window.GetRow(1)->y) {
            const GridRect av = window.GetCellRect(window.FindColumnIndexById(kColumnAV), *window.GetRow(1));
            QTest::mouseClick(
                &window, Qt::LeftButton, {},
                window.GetCellItemRect(window.FindColumnById(kColumnAV)->items[0], av).ToQRect().center());
            window.grab();
        }
        ASSERT_TRUE(positions());
        const auto text = [&] { return positions()->GetEditors().at(0)->GetValuer().GetText(); };
        auto* box = editor.findChild<QCheckBox*>("UVPercent");
        ASSERT_TRUE(box->isChecked());
        EXPECT_TRUE(text().endsWith('%')) << text().toStdString();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        window.grab();
        ASSERT_FALSE(editor.GetSelectedMaterial()->uvInPercent);
        ASSERT_TRUE(positions());
        EXPECT_FALSE(text().endsWith('%')) << text().toStdString();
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
        const auto periodText = [&] {
            window.grab();
            for (int i = 0; i < window.GetElementCount(); ++i) {
                auto* cell = dynamic_cast<CElementValuer*>(window.GetElement(i));
                if (cell && cell->row && cell->row->kind == kKeyArrayRow &&
                    cell->row->data == &layer.GetTransform().position && cell->column &&
                    cell->column->id == kColumnParent && cell->x == 281)
                    return cell->GetValuer().GetText();
            }
            return QString();
        };
        const double period = layer.GetTransform().position.loopPeriod;
        ASSERT_EQ(periods().size(), 4u);
        EXPECT_DOUBLE_EQ(periods()[1], period);
        EXPECT_EQ(periodText().count(':'), 2) << "minutes, seconds and frames: " << ToUtf8(periodText());
        layer.SetLifeBased(true);
        EXPECT_DOUBLE_EQ(periods()[1], layer.GetTransform().position.loopPeriod * 100 / layer.GetDuration());
        EXPECT_TRUE(periodText().endsWith('%')) << ToUtf8(periodText());
    });
}

TEST_F(MaterialEditor, PeriodsLieBetweenATenthOfASecondAndTheLatestFrameAndADragMovesThemByHundredths)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        CTrackMaterialWnd& window = editor.GetTrackWindow();
        CTrackMaterial& layer = editor.GetSelectedMaterial()->GetLayer(0);
        const double& period = layer.GetTransform().position.loopPeriod;
        CValuer* valuer = nullptr;
        for (int i = 0; i < window.GetElementCount(); ++i)
            if (auto* cell = dynamic_cast<CElementValuer*>(window.GetElement(i));
                cell && cell->row && cell->row->data == &layer.GetTransform().position && cell->x == 281)
                valuer = &cell->GetValuer();
        ASSERT_TRUE(valuer);
        const double latest = window.GetLatestFrameTime();
        for (const bool overLife : {false, true}) {
            layer.SetLifeBased(overLife);
            layer.sourceLength = 4;  // seconds, so that per cent and seconds differ
            window.grab();
            valuer->SetValue(0);
            EXPECT_DOUBLE_EQ(period, 0.1) << overLife;
            valuer->BeginDrag(0, 0);
            valuer->DragTo(10, false, 10000);
            valuer->EndDrag();
            EXPECT_NEAR(period, 0.2, 1e-9) << overLife;
            valuer->SetValue(1e12);
            EXPECT_DOUBLE_EQ(period, latest) << overLife;
        }
    });
}

// Dragged by its end in the time column, a layer's period keeps to the limits of its cell, in seconds either way.
TEST_F(MaterialEditor, TheEndOfALayersLoopKeepsToThePeriodCellsLimits)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        CTrackMaterialWnd& window = editor.GetTrackWindow();
        CTrackMaterial& layer = editor.GetSelectedMaterial()->GetLayer(0);
        layer.sourceLength = 4;
        for (const bool overLife : {false, true}) {
            layer.SetLifeBased(overLife);
            EXPECT_EQ(window.GetLoopPeriodLimits(layer, layer.GetTransform().position),
                      std::pair(0.1, window.GetLatestFrameTime()))
                << overLife;
        }
    });
}

TEST_F(MaterialEditor, ThePeriodsOfALockedLayerTakeNoDrag)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        editor.resize(1500, 900);
        CreateShared(editor);
        CTrackMaterialWnd& window = editor.GetTrackWindow();
        CTrackMaterial& layer = editor.GetSelectedMaterial()->GetLayer(0);
        const double& period = layer.GetTransform().position.loopPeriod;
        CElementValuer* cell = nullptr;
        for (int i = 0; i < window.GetElementCount(); ++i)
            if (auto* found = dynamic_cast<CElementValuer*>(window.GetElement(i));
                found && found->row && found->row->data == &layer.GetTransform().position && found->x == 281)
                cell = found;
        ASSERT_TRUE(cell);
        const auto drag = [&] {
            window.grab();
            const QPoint from = cell->GetPaintedRect().ToQRect().center();
            QTest::mousePress(&window, Qt::LeftButton, {}, from);
            QTest::mouseMove(&window, from + QPoint(10, 0), 300);
            QTest::mouseMove(&window, from + QPoint(30, 0), 20);
            QTest::mouseRelease(&window, Qt::LeftButton, {}, from + QPoint(30, 0));
        };
        for (const bool locked : {true, false}) {
            layer.locked = locked;
            const double before = period;
            drag();
            EXPECT_EQ(cell->IsEnabled(), !locked);
            EXPECT_EQ(period == before, locked) << locked;
        }
    });
}

TEST_F(MaterialEditor, TheLayersOfAUnionDrawTheirBarsInItsColour)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        editor.DropFiles(nullptr, {picture});
        CMaterial& material = *editor.GetSelectedMaterial();
        ASSERT_EQ(material.GetLayerCount(), 2);
        CTrackMaterialWnd& window = editor.GetTrackWindow();
        const auto showsBar = [&](QColor colour) {
            const QImage image = window.grab().toImage();
            const QRgb bar = colour.darker(120).rgb();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) == bar)
                        return true;
            return false;
        };
        EXPECT_FALSE(showsBar(QColor(0, 0, 255)));
        // Numbers as a stored file may have them, before the window compacts them.
        for (const auto& [number, colour] : {std::pair{9, QColor(0, 0, 255)}, {6, QColor(128, 255, 128)}}) {
            for (int layer = 0; layer < 2; ++layer)
                material.GetLayer(layer).SetGroup(LayerGrouping::Coordinates, number);
            EXPECT_TRUE(showsBar(colour)) << number;
        }
    });
}

TEST_F(MaterialEditor, OpensWhereItWasLeft)
{
    RunEditor(false, [](CDialogMaterialEditor& editor) { editor.resize(700, 520); });
    RunEditor(true, [](CDialogMaterialEditor& editor) { EXPECT_EQ(editor.size(), QSize(700, 520)); });
}

TEST_F(MaterialEditor, OnAScreenSmallerThanTheWindowWasItOpensMaximised)
{
    RunEditor(false, [](CDialogMaterialEditor& editor) { editor.resize(700, 520); });
    RunEditor(false, [](CDialogMaterialEditor& editor) {
        EXPECT_FALSE(editor.isMaximized());
        EXPECT_EQ(editor.size(), QSize(700, 520));
    });
    // The window was left wider, then higher, than the screen is now.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    for (const QRect left : {QRect(0, 0, screen.width() + 200, 300), QRect(0, 0, 300, screen.height() + 200)}) {
        Settings().setValue("MaterialEditor/Normal", left);
        RunEditor(false, [](CDialogMaterialEditor& editor) { EXPECT_TRUE(editor.isMaximized()); });
    }
}

TEST_F(MaterialEditor, CtrlZInAValueBoxOfThePreviewsFrameUndoesTheMaterialsEdit)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        for (const char* name : {"ParticleWidth", "ParticleHeight", "Shadow"}) {
            auto* box = editor.findChild<QAbstractSpinBox*>(name);
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, "50");
            QTest::keyClick(box, Qt::Key_Return);
            const auto value = [&] {
                const CMaterial& material = *editor.GetSelectedMaterial();
                return std::string(name) == "Shadow"          ? float(material.shadow)
                       : std::string(name) == "ParticleWidth" ? material.particleWidth
                                                              : material.particleHeight;
            };
            ASSERT_FLOAT_EQ(value(), 50) << name;
            // The keys go to the box, as to the widget with the focus.
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_FLOAT_EQ(value(), std::string(name) == "Shadow" ? 25 : 100) << name;
            EXPECT_EQ(box->text().toStdString(), std::string(name) == "Shadow" ? "25.0%" : "100.0%") << name;
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_FLOAT_EQ(value(), 50) << name;
        }
        EXPECT_EQ(editor.GetSelectedMaterial()->name, "Material1") << "the material itself is still there";
    });
}

TEST_F(MaterialEditor, TheMaterialListWritesInDarkGrey)
{
    RunEditor(false, [](CDialogMaterialEditor& editor) {
        auto* list = editor.findChild<QComboBox*>("MaterialList");
        // The strokes of the letters are the darkest of it: no pixel is darker, some are that grey.
        const QImage shot = list->grab().toImage();
        int darkest = 255;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                darkest = std::min(darkest, qGray(shot.pixel(x, y)));
        EXPECT_EQ(darkest, 80);
    });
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

// Layers dragged by their names onto another layer's row go next to it: after it when they come from above it, before
// it otherwise, wherever on the row they are let go. The row is framed while they are over it; a move is one step.
TEST_F(MaterialEditor, DraggedLayersGoNextToTheRowTheyAreDroppedOn)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        editor.DropFiles(nullptr, {picture});
        CTrackMaterialWnd& window = editor.GetTrackWindow();
        const auto names = [&] {
            std::string order;
            for (const CTrack* track : window.GetTimeline().GetTracks())
                order += track->note;
            return order;
        };
        // Names the layers in their order, none selected and their rows closed so that all are in view.
        const auto name = [&] {
            for (int row = 0; row < window.GetRowCount(); ++row) {
                window.GetTrack(row).note = std::string(1, static_cast<char>('A' + row));
                window.GetTrack(row).selected = false;
                if (window.GetTrack(row).expanded)
                    window.ToggleExpanded(row);
            }
        };
        const auto nameOf = [&](int row) {
            const int column = window.FindColumnIndexById(kColumnName);
            return window.GetCellRect(column, *window.GetRow(row)).ToQRect().center();
        };
        const auto over = [&](int row, bool lower) {
            const int height = window.GetRowHeight();
            return QPoint(nameOf(row).x(), window.GetRow(row)->y + (lower ? height - 2 : 1));
        };
        // Presses on the name of `from`, with Shift to take the layers up to the selected one, and moves to `to`.
        const auto press = [&](int from, QPoint to, bool shift) {
            const Qt::KeyboardModifiers keys = shift ? Qt::ShiftModifier : Qt::NoModifier;
            QTest::mousePress(&window, Qt::LeftButton, keys, nameOf(from));
            QTest::mouseMove(&window, nameOf(from) + QPoint(0, 8));
            QCursor::setPos(window.mapToGlobal(to));
            QTest::mouseMove(&window, to);
        };
        const auto drop = [&](int from, QPoint to, bool shift = false) {
            press(from, to, shift);
            QTest::mouseRelease(&window, Qt::LeftButton, {}, to);
            QCoreApplication::processEvents();
        };

        // Of two layers, the second let go anywhere on the first's row comes before it.
        for (const bool lower : {false, true}) {
            name();
            drop(1, over(0, lower));
            EXPECT_EQ(names(), "BA") << lower;
        }
        editor.DropFiles(nullptr, {picture});
        ASSERT_EQ(window.GetRowCount(), 3);
        const struct {
            int first, from, onto;
            const char* order;
        } cases[] = {
            {0, 0, 1, "BAC"}, {0, 0, 2, "BCA"}, {2, 2, 0, "CAB"}, {1, 1, 2, "ACB"},
            {2, 2, 1, "ACB"}, {0, 1, 2, "CAB"}, {1, 2, 0, "BCA"},  // `first` to `from` selected, dragged by `from`
        };
        for (const auto& each : cases)
            for (const bool lower : {false, true}) {
                name();
                if (each.first != each.from)
                    QTest::mouseClick(&window, Qt::LeftButton, {}, nameOf(each.first));
                drop(each.from, over(each.onto, lower), each.first != each.from);
                EXPECT_EQ(names(), each.order) << each.first << each.from << each.onto << lower;
            }

        // While over a row, it is framed: the marker runs along its lower edge too.
        name();
        press(0, over(2, false), false);
        const int bottom = window.GetRow(2)->y + window.GetRowHeight() - 2;
        const QImage shown = window.grab().toImage();
        EXPECT_EQ(shown.pixelColor(nameOf(2).x(), bottom), QColor(Qt::black));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, over(2, false));
        ASSERT_EQ(names(), "BCA");
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(names(), "ABC") << "one step";
    });
}

// A layer's label and bar take its multitexture group's colour, white without one.
TEST_F(MaterialEditor, ALayersLabelShowsItsGroup)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        AddLayer(editor);
        CTrackMaterialWnd& window = editor.GetTrackWindow();
        const auto label = [&] {
            const int column = window.FindColumnIndexById(kColumnLabel);
            const GridRect item = window.GetCellItemRect(window.GetColumn(column).items[1],
                                                         window.GetCellRect(column, *window.GetRow(0)));
            return window.grab().toImage().pixelColor(item.ToQRect().center());
        };
        EXPECT_EQ(label(), Qt::white);
        CTrackMaterial& layer = editor.GetSelectedMaterial()->GetLayer(0);
        layer.SetGroup(LayerGrouping::Multitexture, 1);
        window.update();
        EXPECT_EQ(label(), CColorFixed::GetInstance().GetColor(2));
        layer.labelColour = 3;
        layer.SetGroup(LayerGrouping::Multitexture, CTrackMaterial::kNoGroup);
        window.update();
        EXPECT_EQ(label(), Qt::white) << "not the stored index";
    });
}

TEST_F(MaterialEditor, LayersTakeTheirPicturesFromTheStorage)
{
    RunEditor(true, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        AddLayer(editor);
        CMaterial* material = editor.GetSelectedMaterial();
        // Undo replaces the store: it is looked up each time.
        const auto lists = [&] { return Resources().pictures->GetListCount(); };
        const int stored = lists();
        ASSERT_TRUE(material->GetLayerPicture(1).LinksTo(*Resources().pictures->GetList(StoredCell("layer.png"))));

        // Another picture for the first layer, from the menu: one step.
        material->GetLayer(0).selected = true;
        material->GetLayer(1).selected = false;
        AnsweringOver(
            editor,
            [&](QDialog& storage) {
                EXPECT_EQ(dynamic_cast<CDialogManager&>(storage).GetPanel().GetCurrentCell(), StoredCell("picture.png"))
                    << "the layer's own pictures are chosen at first";
                ChooseStored(dynamic_cast<CDialogManager&>(storage), "layer.png");
            },
            [&] { editor.GetTrackWindow().RunMenuItem(CTrackMaterialWnd::kTextureChangeFromStore); });
        material = editor.GetSelectedMaterial();
        EXPECT_EQ(NamesIn(material->GetLayerPicture(0)), "layer.png");
        EXPECT_EQ(lists(), stored);
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(NamesIn(editor.GetSelectedMaterial()->GetLayerPicture(0)), "picture.png");

        // A picture loaded into the storage, then Cancel there: neither the store nor the layers change.
        user.paths = {WritePicture("other.png", 0xFF804020)};
        ClickButton(editor, "AddTexture", [&](QDialog& storage) {
            ClickIn(storage, 1120);
            EXPECT_EQ(lists(), stored + 1);
            ClickIn(storage, 2);
        });
        EXPECT_EQ(lists(), stored);
        EXPECT_EQ(editor.GetSelectedMaterial()->GetLayerCount(), 2);
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(editor.GetSelectedMaterial()->GetLayerCount(), 1) << "the Cancel left no step of its own";
    });
}

// "Optimize Textures" shows the opposite of the material's full-size flag, and a click turns both.
TEST_F(MaterialEditor, TheOptimiseBoxTurnsTheFullSizeFlag)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        auto* box = editor.findChild<QCheckBox*>("OptimizeTextures");
        ASSERT_TRUE(box);
        ASSERT_FALSE(editor.GetSelectedMaterial()->optimiseTextures);
        EXPECT_TRUE(box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        EXPECT_FALSE(box->isChecked());
        EXPECT_TRUE(editor.GetSelectedMaterial()->optimiseTextures) << "pictures take their full size";
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        EXPECT_TRUE(box->isChecked());
        EXPECT_FALSE(editor.GetSelectedMaterial()->optimiseTextures);
    });
}

// Pictures that may flip at random are packed trimmed unless the material keeps them whole; the box changes how the
// type's pictures are laid out at once, not when the editor closes.
TEST_F(MaterialEditor, TheOptimiseBoxLaysTheTypesPicturesOutAgainAtOnce)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        CTrackMaterial& layer = editor.GetSelectedMaterial()->GetLayer(0);
        layer.pictureData.randomFlip = layer.pictureData.flipX = true;
        layer.pictureData.blending = BlendMode::Add;
        Type().ResolveMaterial();
        const auto packing = [&] {
            for (const LAYER_FRAMES& table : Type().materialLink.frameTables)
                if (table.layer == &editor.GetSelectedMaterial()->GetLayer(0) && !table.frames.empty())
                    return std::optional(table.frames.front().packing);
            return std::optional<PackingMode>();
        };
        ASSERT_EQ(packing(), PackingMode::Trimmed);
        auto* box = editor.findChild<QCheckBox*>("OptimizeTextures");
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        EXPECT_EQ(packing(), PackingMode::Whole);
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        Type().ResolveMaterial();
        EXPECT_EQ(packing(), PackingMode::Trimmed) << "one step";
    });
}

TEST_F(MaterialEditor, TheWheelOverThePartsOfTheWindowThatTakeNoneZoomsThePreview)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        editor.resize(1200, 800);
        QCoreApplication::processEvents();
        // A wheel that the OK button leaves comes to the window, as it does from every control that takes none.
        auto* ok = editor.findChild<QDialogButtonBox*>()->findChild<QPushButton*>("1");
        const QPoint at = ok->mapTo(&editor, ok->rect().center());
        const float before = editor.GetPreview().GetView().zoom;
        QWheelEvent wheel(at, editor.mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(&editor, &wheel);
        EXPECT_GT(editor.GetPreview().GetView().zoom, before) << "a notch away zooms in, as over the preview";

        // Over the material list too: a wheel that rolls past never swaps the type's material.
        CreateShared(editor);
        auto* list = editor.findChild<QComboBox*>("MaterialList");
        ASSERT_GE(list->count(), 2);
        const CMaterial* chosen = editor.GetSelectedMaterial();
        const int row = list->currentIndex();
        // The preview zooms its layer while it shows one, else its scene.
        const auto zoomOf = [&] { return editor.GetPreview().GetView().zoom * editor.GetPreview().GetZoom(); };
        const double zoom = zoomOf();
        for (const int notch : {120, -120, -120}) {
            const QPoint middle = list->rect().center();
            QWheelEvent roll(middle, list->mapToGlobal(middle), {}, {0, notch}, Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(list, &roll);
        }
        EXPECT_EQ(list->currentIndex(), row);
        EXPECT_EQ(editor.GetSelectedMaterial(), chosen);
        EXPECT_LT(zoomOf(), zoom) << "one notch in and two out";
    });
}

// The preview's frame holds the zoom list with the particle's size and shadow; while a layer shows, the list and the
// wheel over the frame zoom the layer's picture and leave the scene's zoom alone.
TEST_F(MaterialEditor, TheZoomListOfThePreviewsFrameZoomsTheShownLayer)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        CTVMaterial& preview = editor.GetPreview();
        auto* frame = qobject_cast<CSceneToolbar*>(preview.parentWidget());
        ASSERT_TRUE(frame);
        for (const char* name : {"ParticleWidth", "ParticleHeight", "Shadow"})
            EXPECT_TRUE(frame->isAncestorOf(editor.findChild<QWidget*>(name))) << name;
        preview.grabFramebuffer();
        ASSERT_GE(preview.GetCurrentLayer(), 0);
        frame->Follow();
        QComboBox& zoom = frame->GetZoomList();
        EXPECT_TRUE(zoom.isEnabled());
        EXPECT_EQ(zoom.currentText(), "100.0%");

        const float sceneZoom = preview.GetView().zoom;
        const int twice = zoom.findData(200.0);
        ASSERT_GT(twice, 0);
        zoom.setCurrentIndex(twice);
        Q_EMIT zoom.activated(twice);
        EXPECT_DOUBLE_EQ(preview.GetZoom(), 2);
        EXPECT_EQ(preview.GetView().zoom, sceneZoom);

        QScrollBar& bar = frame->GetHorizontalBar();
        const QPoint at = bar.rect().center();
        QWheelEvent wheel(at, bar.mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(&bar, &wheel);
        EXPECT_DOUBLE_EQ(preview.GetZoom(), 1.6) << "a notch towards the user zooms out";
        EXPECT_EQ(preview.GetView().zoom, sceneZoom);
        frame->Follow();
        EXPECT_EQ(zoom.currentIndex(), 0) << "a zoom between the entries";
    });
}

// Without a layer to show, the preview plays the emitter with none of the scene's aids.
TEST_F(MaterialEditor, WithoutALayerThePreviewDrawsNoneOfTheScenesAids)
{
    GetEditorOptions().showGrid = true;
    GetEditorOptions().showEmitterLines = true;
    const auto emitter = MakeEmitter();
    emitter->duration = 1000;
    document.GetRootFolder().InsertChild(emitter);
    document.Select({emitter.get()});
    ScenePreview shown(document);
    CTVMaterial preview(shown);
    preview.resize(300, 200);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    const QImage image = preview.grabFramebuffer();
    ASSERT_EQ(preview.GetCurrentLayer(), -1);
    // Nothing is drawn but the caption in the top left corner.
    const QRect caption = QFontMetrics(preview.GetCaptionFont())
                              .boundingRect(QRect(5, 5, image.width(), image.height()), 0, preview.GetCaption())
                              .adjusted(-2, -2, 2, 2);
    ASSERT_LT(caption.bottom(), image.height() - 40) << "the caption leaves room to look at";
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            lit += !caption.contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) != 0;
    EXPECT_EQ(lit, 0);
}

TEST_F(MaterialEditor, AUnionOpensItsHeadsRowOnly)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        AddLayer(editor);
        AddLayer(editor);
        CTrackMaterialWnd& window = editor.GetTrackWindow();
        for (int row = 0; row < 3; ++row)
            if (window.GetTrack(row).expanded != (row == 2))
                window.ToggleExpanded(row);
        ASSERT_TRUE(window.GetTrack(2).expanded);
        CMaterial& material = *editor.GetSelectedMaterial();
        material.GetLayer(1).selected = material.GetLayer(2).selected = true;
        window.RunMenuItem(CTrackMaterialWnd::kTexturecoordCreate);
        ASSERT_EQ(editor.GetSelectedMaterial()->GetLayer(2).GetGroup(LayerGrouping::Coordinates), 0);
        EXPECT_FALSE(window.GetTrack(2).expanded) << "a member closes when it joins";
        EXPECT_FALSE(window.GetRow(2)->expanded);

        // Opening a member opens its head, and closing it closes the head.
        for (const CTrack* track : window.GetTimeline().GetTracks())
            const_cast<CTrack*>(track)->selected = false;
        for (const bool open : {true, false}) {
            window.ToggleExpanded(2);
            EXPECT_EQ(window.GetTrack(1).expanded, open);
            EXPECT_EQ(window.GetRow(1)->expanded, open);
            EXPECT_FALSE(window.GetTrack(2).expanded);
            EXPECT_FALSE(window.GetTrack(0).expanded);
        }
        // Outside a union a row opens itself.
        window.ToggleExpanded(0);
        EXPECT_TRUE(window.GetTrack(0).expanded);
        EXPECT_FALSE(window.GetTrack(1).expanded);
    });
}

TEST_F(MaterialEditor, ThePreviewShowsTheLayerThatCameToShowAndTheEmitterWhenNoneShows)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        CTVMaterial& preview = editor.GetPreview();
        const auto shown = [&] {
            preview.grabFramebuffer();
            return preview.GetCurrentLayer();
        };
        EXPECT_EQ(shown(), 0);
        AddLayer(editor);
        AddLayer(editor);
        ASSERT_EQ(editor.GetSelectedMaterial()->GetLayerCount(), 3);
        EXPECT_EQ(shown(), 2) << "the layers that came last";

        // The eye of a row hides its layer, as one step.
        CTrackMaterialWnd& window = editor.GetTrackWindow();
        editor.resize(1500, 900);
        editor.findChild<QSplitter*>("Splitter")->setSizes({300, 500});
        QCoreApplication::processEvents();
        const auto clickEye = [&](int layer) {
            window.grab();
            const GRID_ROW* row = nullptr;
            for (int i = 0, seen = 0; i < window.GetRowCount() && !row; ++i)
                if (window.GetRow(i)->kind == kTrackRow && seen++ == layer)
                    row = window.GetRow(i);
            ASSERT_TRUE(row);
            const GridRect cell = window.GetCellRect(window.FindColumnIndexById(kColumnAV), *row);
            const GridRect eye = window.GetCellItemRect(window.FindColumnById(kColumnAV)->items[0], cell);
            QTest::mouseClick(&window, Qt::LeftButton, {},
                              QPoint((eye.left + eye.right) / 2, (eye.top + eye.bottom) / 2));
        };
        clickEye(2);
        ASSERT_FALSE(editor.GetSelectedMaterial()->GetLayer(2).enabled);
        EXPECT_EQ(shown(), 1) << "the last that still shows";
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(editor.GetSelectedMaterial()->GetLayer(2).enabled);
        EXPECT_EQ(shown(), 2) << "a layer shown again comes to the front";
        CMaterial& shownMaterial = *editor.GetSelectedMaterial();
        shownMaterial.GetLayer(0).selected = true;
        EXPECT_EQ(shown(), 0) << "while a layer is selected, only selected layers show";
        shownMaterial.GetLayer(0).selected = false;
        EXPECT_EQ(shown(), 2);

        // With the frame, the bands of the shadow darken what lies outside it.
        shownMaterial.shadow = 100;
        const QImage layerView = preview.grabFramebuffer();
        const QPoint centre = preview.GetFrame().center().toPoint();
        EXPECT_EQ(QColor(layerView.pixel(2, 2)), QColor(Qt::black));
        EXPECT_EQ(QColor(layerView.pixel(centre)), QColor(0x20, 0xC0, 0x40));
        // The frame's edge is outlined; the form of a layer that fills the frame lies over the red line.
        const QColor edge(layerView.pixel(preview.GetFrame().topLeft().toPoint() + QPoint(4, 0)));
        EXPECT_NE(edge, QColor(Qt::black));
        EXPECT_NE(edge, QColor(0x20, 0xC0, 0x40));

        for (int row = 0; row < 3; ++row)
            clickEye(row);
        EXPECT_EQ(shown(), -1) << "no layer shows: the emitter plays";
        EXPECT_NE(preview.grabFramebuffer(), layerView);
        // Its caption is the vertex format of the particles drawn, in the format of the scene's report.
        bool ready = false;
        const QString caption = preview.GetCaption(&ready);
        EXPECT_TRUE(ready);
        EXPECT_TRUE(caption.startsWith(Text("Format Vertex Format") + " (")) << caption.toStdString();
        EXPECT_TRUE(caption.contains(Text("Format Textures"))) << caption.toStdString();
        EXPECT_TRUE(caption.contains(Text("Count pass"))) << caption.toStdString();
    });
}

TEST_F(MaterialEditor, OnlyTheLayersSelectedInTheListAreFramedAndTheFirstLiesOverTheOthers)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        AddLayer(editor);
        CMaterial& material = *editor.GetSelectedMaterial();
        ASSERT_EQ(material.GetLayerCount(), 2);
        // The second layer lies to the right of the first, so that their frames overlap in part.
        CTrackMaterial& second = material.GetLayer(1);
        second.GetTransform().position.value = {40, 0, 0};
        second.MarkStepsForRebuild();
        editor.resize(1500, 900);
        editor.findChild<QSplitter*>("Splitter")->setSizes({300, 500});
        CTVMaterial& preview = editor.GetPreview();
        // The picture is 8 pixels wide: at 16 times its frames are 128.
        preview.SetZoom(16);
        QCoreApplication::processEvents();
        preview.grabFramebuffer();
        ASSERT_TRUE(preview.GetLayerForms());
        const LayerForms& frames = *preview.GetLayerForms();
        CVectorEditor& forms = preview.GetLayerForms()->GetEditor();
        ASSERT_EQ(forms.GetFormCount(), 2);
        const FRECT first = forms.GetForm(0).GetViewRect(), next = forms.GetForm(1).GetViewRect();
        ASSERT_GT(next.left, first.left + 10);
        ASSERT_LT(next.left, first.right - 10);
        const QPointF middle = preview.rect().center();
        // Where in the drawing the outline's left side of a frame comes: the index of its line, or -1.
        const auto drawnAt = [&](float left) {
            const auto lines = frames.GetBatch().LinesOf(LayerForms::kFrameColour);
            const float x = left + static_cast<float>(middle.x());
            for (std::size_t i = 0; i < lines.size(); ++i)
                if (std::abs(lines[i].first.x - x) < 0.6f && std::abs(lines[i].second.x - x) < 0.6f &&
                    lines[i].first.y != lines[i].second.y)
                    return static_cast<int>(i);
            return -1;
        };
        ASSERT_GE(drawnAt(next.left), 0);
        EXPECT_GT(drawnAt(first.left), drawnAt(next.left)) << "the first layer's frame is drawn last, on top";

        // A click on the second layer's name in the track list selects it alone: only its frame shows.
        CTrackMaterialWnd& window = editor.GetTrackWindow();
        window.grab();
        const int row = window.FindLayerRow(second);
        ASSERT_GE(row, 0);
        const GridRect name = window.GetCellRect(window.FindColumnIndexById(kColumnName), *window.GetRow(row));
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          QPoint((name.left + name.right) / 2, (name.top + name.bottom) / 2));
        ASSERT_TRUE(second.selected);
        ASSERT_FALSE(material.GetLayer(0).selected);
        preview.grabFramebuffer();
        EXPECT_FALSE(forms.GetForm(0).IsVisible());
        EXPECT_TRUE(forms.GetForm(1).IsVisible());
        EXPECT_EQ(drawnAt(first.left), -1);
        ASSERT_GE(drawnAt(next.left), 0);

        // Where both frames lie, a drag takes the one that shows.
        const QPoint overlap(static_cast<int>(std::lround(middle.x() + (next.left + first.right) / 2)),
                             static_cast<int>(std::lround(middle.y() + (first.top + first.bottom) / 2)));
        QTest::mousePress(&preview, Qt::LeftButton, {}, overlap);
        QTest::qWait(300);
        QTest::mouseMove(&preview, overlap + QPoint(5, 0));
        QTest::mouseMove(&preview, overlap + QPoint(10, 0));
        QTest::mouseRelease(&preview, Qt::LeftButton, {}, overlap + QPoint(10, 0));
        EXPECT_EQ(material.GetLayer(0).GetTransform().position.value, (KeyVector{0, 0, 0}));
        EXPECT_GT(second.GetTransform().position.value.x, 40);
    });
}

TEST_F(MaterialEditor, TheBandOfTheLayersHoldsTheEmittersRangeButNoneOfTheCamerasValues)
{
    CParticleSystemLib& emitter = Type().GetOwner();
    emitter.interval2 = 80;
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CTrackMaterialWnd& window = editor.GetTrackWindow();
        window.grab();
        const HeaderCells& cells = window.GetHeaderCells();
        for (const CElementValuer* cell :
             {cells.intervalStart, cells.intervalEnd, cells.backgroundScale, cells.videoStart})
            EXPECT_TRUE(cell->IsVisible());
        for (const CElementValuer* cell :
             {cells.nearPlane, cells.farPlane, cells.viewportWidth, cells.viewportHeight, cells.meshStep})
            EXPECT_FALSE(cell->IsVisible()) << "a camera's and an obstacle's values have no use here";
        // The end of the emitter's range is dragged to the left, as one step.
        const QPoint from = cells.intervalEnd->GetPaintedRect().ToQRect().center();
        EXPECT_EQ(window.HitTestHeader(from.x(), from.y()), kIntervalEndValuer);
        QTest::mousePress(&window, Qt::LeftButton, {}, from);
        // Past the time within which the press still counts as a click.
        QTest::mouseMove(&window, from + QPoint(-10, 0), 300);
        QTest::mouseMove(&window, from + QPoint(-30, 0), 20);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, from + QPoint(-30, 0));
        EXPECT_LT(emitter.interval2, 80);
        EXPECT_EQ(emitter.interval1, 0);
    });
}

TEST_F(MaterialEditor, InANarrowWindowTheLayersScrollSidewaysAndEveryColumnStaysInReach)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        // As on a screen of 1600 x 1000 pixels at a scale of 2.
        editor.showNormal();
        editor.resize(800, 470);
        QCoreApplication::processEvents();
        CTrackMaterialWnd& window = editor.GetTrackWindow();
        auto* scroll = editor.findChild<QScrollArea*>("LayersScroll");
        ASSERT_TRUE(scroll);
        window.grab();
        EXPECT_GE(window.width(), window.GetLayoutWidth());
        EXPECT_GE(window.GetTimeRight() - window.GetTimeOrigin(), CTrackMaterialWnd::kMinTimeWidth / 2)
            << "the time column keeps room beside the layers' cells";
        ASSERT_TRUE(scroll->horizontalScrollBar()->isVisible());

        // Scrolled to the right, the ruler of the time column is under the mouse, and a click there sets the time.
        QTest::keyClick(scroll->horizontalScrollBar(), Qt::Key_End);
        ASSERT_EQ(scroll->horizontalScrollBar()->value(), scroll->horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
        const GridRect ruler = window.GetTimeGeometry().ruler;
        const QPoint at((ruler.left + ruler.right) / 2, (ruler.top + ruler.bottom) / 2);
        const QPoint inView = window.mapTo(scroll->viewport(), at);
        ASSERT_TRUE(scroll->viewport()->rect().contains(inView));
        EXPECT_EQ(scroll->viewport()->childAt(inView), &window);
        QTest::mouseClick(&window, Qt::LeftButton, {}, at);
        EXPECT_GT(window.GetTimeline().GetTime(), 0);
        // The window's own scroll bars lie inside what shows, too.
        const QPoint corner = window.mapTo(scroll->viewport(), QPoint(window.width() - 1, window.height() - 1));
        EXPECT_TRUE(scroll->viewport()->rect().contains(corner));
    });
}

TEST_F(MaterialEditor, WhileTheEmitterPlaysTheMouseInThePreviewEditsNothing)
{
    GetEditorOptions().showPosition = true;
    GetEditorOptions().showClipArea = true;
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CTVMaterial& preview = editor.GetPreview();
        editor.GetSelectedMaterial()->GetLayer(0).enabled = false;
        preview.grabFramebuffer();
        ASSERT_EQ(preview.GetCurrentLayer(), -1) << "the emitter plays";
        const QByteArray before = SavedBytes();
        const QPoint mark = GetEmitterMarkRect(preview.GetView()).center();
        const QRectF form = GetEmitterFormRect(preview.GetView(), *preview.GetPreview().GetScene().GetOwner());
        // The emitter's mark, the edge of its frame, the background (right button), looking around and a double
        // click: none of them is the material's.
        const std::vector<std::tuple<QPoint, Qt::MouseButton, Qt::KeyboardModifiers>> drags{
            {mark, Qt::LeftButton, {}},
            {form.topLeft().toPoint(), Qt::LeftButton, {}},
            {mark, Qt::RightButton, {}},
            {mark, Qt::LeftButton, Qt::ShiftModifier},
            {mark, Qt::LeftButton, Qt::AltModifier},
        };
        for (const auto& [from, button, modifiers] : drags) {
            QTest::mousePress(&preview, button, modifiers, from);
            QTest::mouseMove(&preview, from + QPoint(20, 15));
            QTest::mouseMove(&preview, from + QPoint(40, 30));
            QTest::mouseRelease(&preview, button, modifiers, from + QPoint(40, 30));
            preview.grabFramebuffer();
        }
        QTest::mouseDClick(&preview, Qt::LeftButton, {}, mark);
        EXPECT_EQ(SavedBytes(), before);
        EXPECT_FALSE(document.CanUndo());
    });
    GetEditorOptions().showPosition = false;
    GetEditorOptions().showClipArea = false;
}

TEST_F(MaterialEditor, ALayerWithAParentLiesWhereTheParentsKeysPutIt)
{
    DORUV_IMAGE halves = MakeSolidImage(16, 16, 0xFF0000FF);
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            halves.SetPixel(x, y, 0xFFFFFF00);
    ASSERT_TRUE(SaveImageFile(halves, folder.Path("halves.png")));
    picture = Path("halves.png");
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        AddLayer(editor);
        AddLayer(editor);
        CMaterial& material = *editor.GetSelectedMaterial();
        // A particle of 100 pixels, the picture at 625 per cent.
        material.particleWidth = material.particleHeight = 625;
        CTrackMaterial& parent = material.GetLayer(1);
        CTrackMaterial& child = material.GetLayer(2);
        child.SetParent(&parent);
        material.GetLayer(0).enabled = false;
        CTVMaterial& preview = editor.GetPreview();
        const QImage alone = preview.grabFramebuffer();
        ASSERT_EQ(preview.GetCurrentLayer(), 2);

        // The parent's frame is the one that shows: dragging it moves the child's picture.
        const QPoint centre = preview.GetFrame().center().toPoint();
        QTest::mousePress(&preview, Qt::LeftButton, {}, centre + QPoint(20, 20));
        QTest::qWait(300);
        QTest::mouseMove(&preview, centre + QPoint(30, 20));
        QTest::mouseMove(&preview, centre + QPoint(45, 20));
        QTest::mouseRelease(&preview, Qt::LeftButton, {}, centre + QPoint(45, 20));
        const auto valueOf = [](const CKeyArray& keys) {
            return (keys.HasKeys() ? keys.GetKey(0).GetValue() : keys.value).ToVector3();
        };
        ASSERT_NE(valueOf(parent.GetTransform().position), (VECTOR3{0, 0, 0}));
        EXPECT_EQ(valueOf(child.GetTransform().position), (VECTOR3{0, 0, 0}));
        // The drag selected the parent's layer, which then shows alone; the child comes back with none selected.
        for (CTrackMaterial* layer : material.composition.GetLayers())
            layer->selected = false;
        const QImage moved = preview.grabFramebuffer();
        ASSERT_EQ(preview.GetCurrentLayer(), 2);
        EXPECT_NE(moved.pixel(centre - QPoint(2, 0)), alone.pixel(centre - QPoint(2, 0)));

        // On its own again, it lies where its own keys put it.
        child.SetParent(nullptr);
        EXPECT_EQ(preview.grabFramebuffer().pixel(centre - QPoint(2, 0)), alone.pixel(centre - QPoint(2, 0)));
    });
}

// The samples are costly to draw with a software renderer: the editor must still show its controls at once and answer
// its user while its preview plays, dropping frames of the preview instead.
TEST_F(MaterialEditor, ShowsItsControlsAtOnceAndAnswersWhileAHeavySamplePlays)
{
    ASSERT_TRUE(document.Open(ToQt(SamplePath("samples.ptc"))));
    document.UpdateViews();
    CParticleSystemLib* campfire = nullptr;
    for (const auto& child : document.GetRootFolder().Children())
        if (child->name == "Campfire")
            campfire = dynamic_cast<CParticleSystemLib*>(child.get());
    ASSERT_TRUE(campfire && campfire->GetParticlesType(0));
    document.Select({campfire, campfire->GetParticlesType(0)});
    QCoreApplication::processEvents();

    struct PaintWatch : QObject {
        QElapsedTimer sinceShown;
        qint64 painted = -1;
        bool eventFilter(QObject* object, QEvent* event) override
        {
            if (event->type() == QEvent::Show && qobject_cast<CDialogMaterialEditor*>(object))
                sinceShown.start();
            if (event->type() == QEvent::Paint && painted < 0 && sinceShown.isValid() && object->objectName() == "1" &&
                qobject_cast<QPushButton*>(object) &&
                qobject_cast<CDialogMaterialEditor*>(static_cast<QWidget*>(object)->window()))
                painted = sinceShown.elapsed();
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        // A widget of OpenGL would have the whole editor composed through OpenGL at every frame of the preview.
        EXPECT_TRUE(editor.findChildren<QOpenGLWidget*>().isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return watch.painted >= 0; }, 1000 * kSlowBuildFactor));
        EXPECT_LE(watch.painted, 1000 * kSlowBuildFactor);
        qApp->removeEventFilter(&watch);

        // The longest wait of a short timer while the preview plays, and frames that it shows meanwhile.
        auto& preview = *editor.findChild<CTVMaterial*>();
        int frames = 0;
        QObject::connect(&preview, &CTV::frameSwapped, [&] { ++frames; });
        QElapsedTimer sinceLast;
        sinceLast.start();
        qint64 longest = 0;
        QTimer beat;
        QObject::connect(&beat, &QTimer::timeout, [&] { longest = std::max(longest, sinceLast.restart()); });
        beat.start(10);
        QTest::qWait(3000);
        beat.stop();
        EXPECT_FALSE(preview.IsStopped());
        EXPECT_LE(longest, 400 * kSlowBuildFactor);
        EXPECT_GT(frames, 1);
    });
}

TEST_F(MaterialEditor, TheEmitterStartsAtOnceWhileTheEditorIsOpen)
{
    Type().GetOwner().interval1 = 40;
    RunEditor(true, [&](CDialogMaterialEditor& editor) {
        EXPECT_EQ(Type().GetOwner().interval1, 0);
        CreateShared(editor);
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Type().GetOwner().interval1, 0) << "undo keeps it at 0";
        CreateShared(editor);
    });
    EXPECT_EQ(Type().GetOwner().interval1, 40);
    document.Undo();
    EXPECT_EQ(Type().GetOwner().interval1, 40) << "the step holds the interval as it was";
    EXPECT_FALSE(document.CanUndo());
    RunEditor(false, [](CDialogMaterialEditor&) {});
    EXPECT_EQ(Type().GetOwner().interval1, 40);
}

TEST_F(MaterialEditor, WhileThePreviewPlaysTheLayersFollowTheEmitterOverItsLength)
{
    Type().GetOwner().duration = 4000;
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        CTrackMaterialWnd& window = editor.GetTrackWindow();
        auto* play = editor.findChild<QToolButton*>("Play");
        ASSERT_TRUE(play->isChecked()) << "the preview plays from the start";
        for (int wait = 0; wait < 100 && editor.GetPreview().GetEmitter().GetTime() < 300; ++wait)
            QTest::qWait(50);
        EXPECT_DOUBLE_EQ(window.GetViewSpan(), 4) << "the emitter's length";
        EXPECT_DOUBLE_EQ(editor.GetSelectedMaterial()->composition.GetDuration(), 5) << "the material keeps its own";
        const double emitterTime = editor.GetPreview().GetEmitter().GetTime() / 1000;
        EXPECT_GT(emitterTime, 0.2);
        EXPECT_NEAR(window.GetTimeline().GetTime(), emitterTime, 0.1) << "the layers play at the emitter's time";

        // Life-based layers follow a particle of the edited type from its birth.
        const std::optional<PreviewParticle> particle = editor.GetSelectedMaterial()->composition.previewParticle;
        ASSERT_TRUE(particle);
        EXPECT_GE(editor.GetPreview().GetTrackedParticle(), 0);
        EXPECT_GT(particle->life, 0);
        EXPECT_LE(particle->birthTime, window.GetTimeline().GetTime());

        // While an edit is open the layers' time, which is stored, stands, so that no step comes of playing.
        const int changes = document.GetChangeCount();
        double held = 0;
        {
            const UndoScope scope(document);
            held = window.GetTimeline().GetTime();
            QTest::qWait(200);
            EXPECT_EQ(window.GetTimeline().GetTime(), held);
        }
        EXPECT_EQ(document.GetChangeCount(), changes);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.GetTimeline().GetTime() != held; }, 1000)) << "and it plays on";

        // Past the material's own duration, to the end of the emitter's.
        QTest::keyClick(&editor, Qt::Key_Space);
        EXPECT_FALSE(play->isChecked());
        const double stopped = window.GetTimeline().GetTime();
        QTest::qWait(200);
        EXPECT_EQ(window.GetTimeline().GetTime(), stopped) << "stopped, the layers stand";
        QTest::keyClick(&editor, Qt::Key_End);
        EXPECT_NEAR(window.GetTimeline().GetTime(), 4, 0.05);
    });
}

// While the preview plays, Home starts the emitter again, as it does in the main window, rather than setting a time
// that the playing emitter overrides at once.
TEST_F(MaterialEditor, WhileThePreviewPlaysHomeStartsItAgain)
{
    Type().GetOwner().duration = 4000;
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        const auto emitterSeconds = [&] { return editor.GetPreview().GetEmitter().GetTime() / 1000; };
        auto* play = editor.findChild<QToolButton*>("Play");
        ASSERT_TRUE(play->isChecked());
        ASSERT_TRUE(QTest::qWaitFor([&] { return emitterSeconds() > 0.5; }, 10'000));
        QTest::keyClick(&editor, Qt::Key_Home);
        EXPECT_LT(emitterSeconds(), 0.3) << "from the start";
        EXPECT_TRUE(play->isChecked()) << "and on";
    });
}

TEST(MaterialPreview, TheMostAgedParticleIsTheOneFurthestThroughItsLife)
{
    const struct {
        const char* what;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> lives;  // total, remaining
        int expected;
    } cases[] = {
        {"none lives", {}, -1},
        {"through its life, not the oldest", {{10000, 5000}, {1000, 100}}, 1},
        {"the first of a tie", {{1000, 500}, {2000, 1000}}, 0},
    };
    for (const auto& c : cases) {
        ParticlePool pool;
        for (const auto& [total, remaining] : c.lives) {
            const int slot = pool.Allocate();
            pool.Record(static_cast<std::size_t>(slot)).totalLife = total;
            pool.Record(static_cast<std::size_t>(slot)).remainingLife = remaining;
            pool.living.push_back(slot);
        }
        EXPECT_EQ(CTVMaterial::GetMostAgedParticle(pool), c.expected) << c.what;
    }
}

TEST_F(MaterialEditor, TheParticleFrameIsTheLayersPictureAtTheMaterialsSize)
{
    DORUV_IMAGE halves = MakeSolidImage(16, 8, 0xFF0000FF);
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            halves.SetPixel(x, y, 0xFFFFFF00);
    ASSERT_TRUE(SaveImageFile(halves, folder.Path("halves.png")));
    picture = Path("halves.png");
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        QTest::keyClick(&editor, Qt::Key_Space);
        CreateShared(editor);
        AddLayer(editor);
        CTVMaterial& preview = editor.GetPreview();
        CMaterial& material = *editor.GetSelectedMaterial();
        material.GetLayer(1).selected = true;
        preview.grabFramebuffer();
        EXPECT_EQ(preview.GetFrame().size(), QSizeF(16, 8)) << "100 per cent shows the picture at its size";

        // The width box takes per cent of the picture.
        auto* width = editor.findChild<QDoubleSpinBox*>("ParticleWidth");
        width->selectAll();
        QTest::keyClicks(width, "250");
        QTest::keyClick(width, Qt::Key_Return);
        ASSERT_FLOAT_EQ(material.particleWidth, 250);
        preview.grabFramebuffer();
        EXPECT_EQ(preview.GetFrame().size(), QSizeF(40, 8));

        // Flipped, the preview shows the picture mirrored; flipped by chance, as it is.
        const QPoint left = preview.GetFrame().center().toPoint() - QPoint(10, 0);
        const QColor plain = preview.grabFramebuffer().pixelColor(left);
        material.GetLayer(1).pictureData.flipX = true;
        EXPECT_NE(preview.grabFramebuffer().pixelColor(left), plain);
        material.GetLayer(1).pictureData.randomFlip = true;
        EXPECT_EQ(preview.grabFramebuffer().pixelColor(left), plain);
    });
}

// Zoomed out, a layer's picture is minified through its mip levels: stripes of two black columns in eight average to
// three quarters white, where a single sample would find white or black. At 100 per cent the particle's red frame lies
// over the layer's own frame, which takes the same place.
TEST_F(MaterialEditor, AZoomedOutLayerIsAveragedAndTheParticlesFrameLiesOverTheLayers)
{
    DORUV_IMAGE stripes = MakeSolidImage(64, 64, 0xFFFFFFFF);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; x += 8)
            stripes.SetPixel(x, y, 0xFF000000), stripes.SetPixel(x + 1, y, 0xFF000000);
    ASSERT_TRUE(SaveImageFile(stripes, folder.Path("stripes.png")));
    picture = Path("stripes.png");
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CreateShared(editor);
        AddLayer(editor);
        CTVMaterial& preview = editor.GetPreview();
        editor.GetSelectedMaterial()->GetLayer(1).selected = true;
        preview.SetZoom(1);
        QImage shown = preview.grabFramebuffer();
        const QRectF frame = preview.GetFrame();
        ASSERT_EQ(frame.size(), QSizeF(64, 64));
        const double scale = shown.devicePixelRatio();
        const QPoint top(static_cast<int>(frame.center().x() * scale),
                         static_cast<int>(std::round(frame.top()) * scale));
        EXPECT_EQ(shown.pixelColor(top), QColor(255, 0, 0));

        preview.SetZoom(0.125);
        shown = preview.grabFramebuffer();
        ASSERT_EQ(preview.GetFrame().size(), QSizeF(8, 8));
        const QPointF middle = preview.GetFrame().center() * scale;
        for (const int dx : {-2, -1, 0, 1, 2})
            EXPECT_NEAR(shown.pixelColor(middle.toPoint() + QPoint(dx, 0)).green(), 191, 24) << dx;
    });
}

TEST_F(MaterialEditor, ThePreviewPlaysALayersPicturesInTheOrderOfItsSequence)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        QTest::keyClick(&editor, Qt::Key_Space);
        CreateShared(editor);
        AddLayer(editor);
        CTrackMaterial& layer = editor.GetSelectedMaterial()->GetLayer(1);
        layer.selected = true;
        // Red, then blue in the list; the sequence plays blue first, at three pictures a second.
        layer.pictures = MakePictureList({0xFFFF0000, 0xFF0000FF});
        layer.pictures.sequence.emplace();
        for (const int picture : {1, 0})
            layer.pictures.sequence->InsertSequenceRecord(layer.pictures.GetFiler(picture)->signature);
        CTVMaterial& preview = editor.GetPreview();
        const auto shown = [&](double seconds) {
            editor.GetTrackWindow().SetCurrentTime(seconds);
            preview.grabFramebuffer();
            return preview.grabFramebuffer().pixelColor(preview.GetFrame().center().toPoint());
        };
        EXPECT_EQ(shown(0), QColor(0, 0, 255));
        EXPECT_EQ(shown(0.4), QColor(255, 0, 0));
    });
}

TEST_F(MaterialEditor, OnTheOwnMaterialTheLayerButtonsSayWhyTheyDoNothingAndADropDoesNothing)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        for (const char* name : {"AddTexture", "DeleteTexture"}) {
            auto* button = editor.findChild<QToolButton*>(name);
            EXPECT_FALSE(button->isEnabled()) << name;
            EXPECT_TRUE(button->toolTip().contains(Text("Layers need shared material"))) << name;
        }
        // Dropped from another program on the empty rows below the layer, with room for them.
        editor.resize(1500, 900);
        editor.findChild<QSplitter*>("Splitter")->setSizes({300, 500});
        QCoreApplication::processEvents();
        CTrackMaterialWnd& window = editor.GetTrackWindow();
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(picture)});
        const QPoint below(window.width() / 2, window.height() - 30);
        QDragEnterEvent enter(below, Qt::CopyAction, &files, Qt::LeftButton, {});
        QDropEvent drop(below, Qt::CopyAction, &files, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&window, &enter);
        QCoreApplication::sendEvent(&window, &drop);
        EXPECT_TRUE(user.messages.isEmpty());
        EXPECT_EQ(editor.GetSelectedMaterial()->GetLayerCount(), 1);

        CreateShared(editor);
        auto* add = editor.findChild<QToolButton*>("AddTexture");
        EXPECT_TRUE(add->isEnabled());
        EXPECT_EQ(add->toolTip(), Text("ToolTip Add Texture"));
        EXPECT_TRUE(editor.findChild<QToolButton*>("DeleteTexture")->toolTip().contains(Text("Layers keep one")));

        // A shared material takes a layer for each drop, up to its last one.
        const int lists = Resources().pictures->GetListCount();
        for (int drop = 1; drop < CTrackMaterialWnd::kMaxLayers + 2; ++drop)
            editor.DropFiles(nullptr, {picture});
        EXPECT_EQ(editor.GetSelectedMaterial()->GetLayerCount(), CTrackMaterialWnd::kMaxLayers);
        EXPECT_EQ(Resources().pictures->GetListCount(), lists + 1);
        EXPECT_TRUE(user.messages.isEmpty());
        EXPECT_TRUE(user.errors.isEmpty());
    });
}

TEST_F(MaterialEditor, TheSplitBetweenPreviewAndLayersIsDraggedAndKept)
{
    int layers = 0;
    RunEditor(true, [&](CDialogMaterialEditor& editor) {
        editor.resize(1000, 760);
        QCoreApplication::processEvents();
        auto* splitter = editor.findChild<QSplitter*>("Splitter");
        QSplitterHandle* handle = splitter->handle(1);
        const int before = splitter->sizes()[1];
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip - QPoint(0, 200));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(0, 200));
        layers = splitter->sizes()[1];
        EXPECT_GT(layers, before + 150) << "the layers take the room";
    });
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        EXPECT_EQ(editor.findChild<QSplitter*>("Splitter")->sizes()[1], layers);
    });
}

/// The editor on the own material of a 3D-model item, opened from the item's page.
class ModelItemMaterial : public MaterialEditor {
protected:
    void SetUp() override
    {
        FramesTest::SetUp();
        auto made = std::make_shared<CGraphicsModel>();
        item = &static_cast<CGraphicsModel&>(document.GetRootFolder().InsertChild(made));
        document.Select({item});
        auto* tabs = frame.findChild<QTabWidget*>();
        for (int tab = 0; tab < tabs->count(); ++tab)
            if (tabs->tabText(tab) == Text("Graphics page"))
                tabs->setCurrentIndex(tab);
        page = tabs->currentWidget();
        QCoreApplication::processEvents();
        DropFiles(*page, {WriteText("model.obj", kTriangleObj)});
        ASSERT_TRUE(item->HasFrames());
        picture = WritePicture("skin.png", 0xFF20C040);
        modelStore = true;
    }

    CGraphicsModel& Item() const { return static_cast<CGraphicsModel&>(*document.GetSelection().item); }

    /// The material of the particle type that the scene plays the item with.
    CMaterial& Shown() const
    {
        ShownScene& scene = frame.findChild<CTV*>()->GetPreview().GetScene();
        scene.Refresh();
        return *scene.GetActiveEmitter().GetParticleSystem()->GetParticlesType(0)->materialLink.Resolve();
    }

    CGraphicsModel* item = nullptr;
};

TEST_F(ModelItemMaterial, TheItemsOwnMaterialIsEditedOnItsPage)
{
    const int layers = Item().GetMaterial().GetLayerCount();
    const int changes = document.GetChangeCount();
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        auto* list = editor.findChild<QComboBox*>("MaterialList");
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->itemText(0), "Material");
        EXPECT_FALSE(list->isEnabled());
        for (const char* name : {"CreateMaterial", "DeleteMaterial", "DuplicateMaterial", "RenameMaterial"})
            EXPECT_FALSE(editor.findChild<QToolButton*>(name)->isEnabled()) << name;
        AddLayer(editor);
        EXPECT_EQ(Item().GetMaterial().GetLayerCount(), layers + 1);
        EXPECT_EQ(NamesIn(Item().GetMaterial().GetLayerPicture(layers)), "skin.png");
        EXPECT_EQ(StoredCell("skin.png"), 0) << "the picture is kept among the model textures";
        EXPECT_EQ(Resources().pictures->GetListCount(), 0);
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Item().GetMaterial().GetLayerCount(), layers);
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(Item().GetMaterial().GetLayerCount(), layers + 1);
    });
    EXPECT_EQ(Item().GetMaterial().GetLayerCount(), layers) << "Cancel takes it all back";
    EXPECT_EQ(Resources().modelTextures.GetListCount(), 0);
    EXPECT_EQ(document.GetChangeCount(), changes) << "and leaves no step";

    RunEditor(true, [&](CDialogMaterialEditor& editor) { AddLayer(editor); });
    EXPECT_EQ(Item().GetMaterial().GetLayerCount(), layers + 1);
    EXPECT_EQ(Shown().GetLayerCount(), layers + 1) << "the scene plays the changed material";
    EXPECT_EQ(NamesIn(Shown().GetLayerPicture(layers)), "skin.png");
    document.Undo();
    EXPECT_TRUE(Item().HasFrames()) << "OK made one step, after the model's";
    EXPECT_EQ(Item().GetMaterial().GetLayerCount(), layers);
    EXPECT_EQ(Shown().GetLayerCount(), layers);
}

/// The editor on a type of 3D particles whose model has the material slots "bark" and "leaf", each part with the
/// UV sets "base" and "detail".
class ModelMaterialCells : public MaterialEditor {
protected:
    void SetUp() override
    {
        FramesTest::SetUp();
        ShowPage(0, true);
        picture = WritePicture("layer.png", 0xFF20C040);
        MeshSource mesh{.name = "tree",
                        .positions = {{0, 0, 0}, {0, 9, 0}, {9, 0, 0}, {9, 9, 0}},
                        .indices = {0, 1, 2, 1, 3, 2},
                        .uvSets = {{.values = {{0, 1}, {0, 0}, {1, 1}, {1, 0}}, .name = "base"},
                                   {.values = {{0, 0}, {0, 0}, {1, 1}, {1, 1}}, .name = "detail"}},
                        .materials = {MESH_MATERIAL{.name = "bark"}, MESH_MATERIAL{.name = "leaf"}},
                        .triangleMaterials = {0, 1}};
        mesh.materials[0].AddTexture(MeshChannel::DiffuseColor, "bark.png");
        mesh.materials[1].AddTexture(MeshChannel::DiffuseColor, "leaf.png");
        const std::optional<MESH_MODEL> model = BuildMeshModel(mesh);
        ASSERT_TRUE(model);
        Type().models.AddModel("tree", *model);
        ASSERT_EQ(Type().models.GetMaterialCount(), 2);
    }

public:
    /// The layer cell of a row at that place in the blending column.
    static CElementMaterialList* FindCell(CTrackMaterialWnd& window, int row, int x)
    {
        for (int i = 0; i < window.GetElementCount(); ++i) {
            auto* cell = dynamic_cast<CElementMaterialList*>(window.GetElement(i));
            if (cell && cell->row == window.GetRow(row) && cell->column && cell->column->id == kColumnComment &&
                cell->x == x)
                return cell;
        }
        return nullptr;
    }

    /// Clicks the cell and the menu's entry of that text.
    static void ChooseInCell(CTrackMaterialWnd& window, int row, const CElementMaterialList& cell, const QString& text)
    {
        const GridRect rect = window.GetCellRect(window.FindColumnIndexById(kColumnComment), *window.GetRow(row));
        bool chose = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || std::exchange(chose, true))
                return;
            for (QAction* action : menu->actions())
                if (action->text().startsWith(text)) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    return;
                }
            menu->close();
        });
        watch.start(0);
        QTest::mouseClick(&window, Qt::LeftButton, {}, {rect.left + cell.x + 20, rect.top + cell.y + 6});
        QCoreApplication::processEvents();
        EXPECT_TRUE(chose) << ToUtf8(text);
    }
};

TEST_F(ModelMaterialCells, TheLayerChoosesItsModelSlotAndUvSetAsOneStepEach)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        editor.resize(1500, 700);
        QCoreApplication::processEvents();
        CTrackMaterialWnd& window = editor.GetTrackWindow();
        window.grab();
        CElementMaterialList* index = FindCell(window, 0, 462);
        CElementMaterialList* uvSet = FindCell(window, 0, 606);
        ASSERT_TRUE(index && uvSet);
        ASSERT_EQ(index->GetItemCount(), 2);
        EXPECT_EQ(index->GetItem(0).text, "bark");
        EXPECT_EQ(index->GetItem(1).text, ">leaf") << "no layer covers it";
        EXPECT_TRUE(index->IsEnabled());
        ASSERT_EQ(uvSet->GetItemCount(), 2);
        EXPECT_EQ(uvSet->GetItem(1).text, "detail");
        EXPECT_TRUE(uvSet->IsVisible());

        ChooseInCell(window, 0, *index, ">leaf");
        CTrackMaterial& layer = editor.GetSelectedMaterial()->GetLayer(0);
        EXPECT_EQ(layer.pictureData.textureIndex, 1);
        window.grab();
        EXPECT_EQ(FindCell(window, 0, 462)->GetItem(0).text, ">bark") << "the marks follow";
        EXPECT_EQ(FindCell(window, 0, 462)->GetItem(1).text, "leaf");
        ChooseInCell(window, 0, *FindCell(window, 0, 606), "detail");
        EXPECT_EQ(editor.GetSelectedMaterial()->GetLayer(0).pictureData.uvSet, 1);

        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(editor.GetSelectedMaterial()->GetLayer(0).pictureData.uvSet, 0);
        EXPECT_EQ(editor.GetSelectedMaterial()->GetLayer(0).pictureData.textureIndex, 1);
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(editor.GetSelectedMaterial()->GetLayer(0).pictureData.textureIndex, 0);
    });
}

TEST_F(ModelMaterialCells, AFileWithoutAModelNamesNoUvSet)
{
    Type().models.InsertFiler(std::make_unique<FilerMesh>(), 0);
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        editor.resize(1500, 700);
        QCoreApplication::processEvents();
        CTrackMaterialWnd& window = editor.GetTrackWindow();
        window.grab();
        const CElementMaterialList* uvSet = FindCell(window, 0, 606);
        ASSERT_TRUE(uvSet);
        ASSERT_EQ(uvSet->GetItemCount(), 2);
        EXPECT_EQ(uvSet->GetItem(1).text, "detail");
    });
}

TEST_F(MaterialEditor, WithoutAModelTheLayerHasOneSlotAndNoUvSets)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        CTrackMaterialWnd& window = editor.GetTrackWindow();
        window.grab();
        CElementMaterialList* index = ModelMaterialCells::FindCell(window, 0, 462);
        CElementMaterialList* uvSet = ModelMaterialCells::FindCell(window, 0, 606);
        ASSERT_TRUE(index && uvSet);
        ASSERT_EQ(index->GetItemCount(), 1);
        EXPECT_EQ(index->GetItem(0).text, "1");
        EXPECT_FALSE(index->IsEnabled());
        EXPECT_TRUE(index->IsVisible()) << "a base layer shows its slot, greyed";
        EXPECT_EQ(uvSet->GetItemCount(), 0);
        EXPECT_FALSE(uvSet->IsVisible());
    });
}

TEST_F(MaterialEditor, TheLayersHaveTheGridsHeaderBandWithTheirSwitchesAndTheRate)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        editor.resize(1500, 900);
        editor.findChild<QSplitter*>("Splitter")->setSizes({300, 500});
        CreateShared(editor);
        AddLayer(editor);
        CTrackMaterialWnd& window = editor.GetTrackWindow();
        window.grab().save("/tmp/tl29/material_band.png");
        ASSERT_TRUE(window.HasHeader());

        // The first switch hides a layer; the label column's mark opens its key rows.
        const auto itemCentre = [&](int columnId, int item) {
            const GridRect cell = window.GetCellRect(window.FindColumnIndexById(columnId), *window.GetRow(0));
            return window.GetCellItemRect(window.FindColumnById(columnId)->items[item], cell).ToQRect().center();
        };
        const bool open = window.GetRow(0)->expanded;
        QTest::mouseClick(&window, Qt::LeftButton, {}, itemCentre(kColumnLabel, 0));
        EXPECT_NE(window.GetRow(0)->expanded, open);
        QTest::mouseClick(&window, Qt::LeftButton, {}, itemCentre(kColumnAV, 0));
        EXPECT_FALSE(editor.GetSelectedMaterial()->GetLayer(0).enabled);
        QTest::mouseClick(&window, Qt::LeftButton, {}, itemCentre(kColumnAV, 1));
        EXPECT_TRUE(editor.GetSelectedMaterial()->GetLayer(0).solo);

        // The band's values are found by the header's hit test: the frame, and the emitter's range after the rate.
        window.grab();
        const QPoint frame = window.GetTimeGeometry().frameValuer.ToQRect().center();
        EXPECT_EQ(window.HitTestHeader(frame.x(), frame.y()), kFrameValuer);
        const CElementValuer* start = window.GetHeaderCells().intervalStart;
        ASSERT_TRUE(start->IsVisible() && start->IsEnabled());
        const QPoint range = start->GetPaintedRect().ToQRect().center();
        EXPECT_GT(range.x(), window.GetTimeGeometry().frameValuer.right + 16) << "right of the frame rate";
        EXPECT_EQ(window.HitTestHeader(range.x(), range.y()), kIntervalStartValuer);
    });
}

TEST_F(MaterialEditor, AVisibilityStartTypedInTheBandIsTheEffectsAfterOk)
{
    Type().GetOwner().interval1 = 10;
    for (const bool ok : {false, true}) {
        RunEditor(ok, [&](CDialogMaterialEditor& editor) {
            editor.resize(1500, 900);
            editor.findChild<QSplitter*>("Splitter")->setSizes({300, 500});
            CTrackMaterialWnd& window = editor.GetTrackWindow();
            window.grab();
            const CElementValuer* start = window.GetHeaderCells().intervalStart;
            ASSERT_TRUE(start->IsVisible());
            ASSERT_TRUE(start->IsEnabled());
            const QPoint at = start->GetPaintedRect().ToQRect().center();
            QTest::mousePress(&window, Qt::LeftButton, {}, at);
            QTest::mouseRelease(&window, Qt::LeftButton, {}, at, 30);
            auto* typing = window.findChild<QLineEdit*>("99");
            ASSERT_TRUE(typing && typing->isVisible());
            typing->selectAll();
            QTest::keyClicks(typing, "20");
            QTest::keyClick(typing, Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_FLOAT_EQ(Type().GetOwner().interval1, 20);
        });
        EXPECT_FLOAT_EQ(Type().GetOwner().interval1, ok ? 20 : 10) << (ok ? "OK keeps it" : "Cancel drops it");
    }
}

TEST_F(MaterialEditor, ADoubleClickOnALayersKeyOpensItsDialogInPerCentOfTheLife)
{
    RunEditor(false, [&](CDialogMaterialEditor& editor) {
        editor.resize(1500, 900);
        editor.findChild<QSplitter*>("Splitter")->setSizes({300, 500});
        CreateShared(editor);
        CTrackMaterial& layer = editor.GetSelectedMaterial()->GetLayer(0);
        layer.SetLifeBased(true);
        CTimeline& composition = editor.GetSelectedMaterial()->composition;
        const int frame = composition.TimeToFrame(composition.GetDuration() / 2);
        PutKey(layer.GetTransform().position, frame, {10, 0, 0});
        CTrackMaterialWnd& window = editor.GetTrackWindow();
        window.ShowMaterial(editor.GetSelectedMaterial());
        if (!window.GetRow(0)->expanded) {
            const GridRect label = window.GetCellRect(window.FindColumnIndexById(kColumnLabel), *window.GetRow(0));
            QTest::mouseClick(
                &window, Qt::LeftButton, {},
                window.GetCellItemRect(window.FindColumnById(kColumnLabel)->items[0], label).ToQRect().center());
        }
        window.grab();
        const GRID_ROW* positions = nullptr;
        for (GRID_ROW* row = window.GetRow(0); row && !positions; row = GRID_ROW::NextVisible(row, window.GetRow(0)))
            if (row->kind == kKeyArrayRow && static_cast<KeyArrayRow*>(row)->GetKeys().GetKind() == KeyKind::Position)
                positions = row;
        ASSERT_TRUE(positions);
        const QPoint key(window.GetTimeOrigin() + window.TimeToPixel(composition.FrameToTime(frame)),
                         positions->y + window.GetRowHeight() / 2);
        QString shown;
        AnsweringOver(
            editor,
            [&](QDialog& dialog) {
                if (auto* time = dialog.findChild<CValuer*>("time"))
                    shown = time->GetText();
                dialog.reject();
            },
            [&] { QTest::mouseDClick(&window, Qt::LeftButton, {}, key); });
        EXPECT_EQ(shown, "50.0%");
    });
}

}  // namespace
}  // namespace Zuverida
