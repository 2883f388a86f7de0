#include "editor/base/command_table.h"
#include "editor/base/folders.h"
#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/base/qt_text.h"
#include "editor/content/previews/texture_view.h"
#include "editor/editors/frames/particle_frames.h"
#include "editor/editors/storage/storage_dialog.h"
#include "editor/editors/storage/storage_groups.h"
#include "editor/tree/view_tree.h"
#include "editor/widgets/number_text.h"
#include "editor/widgets/valuer.h"
#include "engine/graphics/materials/material.h"
#include "engine/graphics/materials/material_link.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/file/effect_file.h"
#include "engine/pictures/image_file.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/editor_window.h"
#include "tests/support/test_media.h"
#include "tests/support/test_pictures.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

namespace Zuverida {
namespace {

/// Two emitters whose types show the stored pictures "a.png" (40 x 40) and "b.png" (8 x 8), and an unused third,
/// "c.png".
class StorageDialog : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        for (const auto& [name, side, colour] : {std::tuple{"a.png", 40, 0xFF0000FFU}, {"b.png", 8, 0xFF00FF00U}}) {
            const auto emitter = MakeEmitter(std::string("Emitter ") + name);
            CParticlesLib& type = TypeBuilder(*emitter).Picture(MakeSolidImage(side, side, colour), name);
            type.textureSize = {20, 30};
            CPictureListLib& pictures = type.materialLink.Resolve()->GetLayerPicture(0);
            pictures.LinkToShared(Store(), pictures);
            document.GetRootFolder().InsertChild(emitter);
            types.push_back(&type);
            emitters.push_back(emitter.get());
        }
        CPictureListLib unused;
        Filer file;
        file.name = "c.png";
        file.SetData(*EncodeImage(MakeSolidImage(4, 4, 0xFFFF0000), ImageFileFormat::Png));
        file.DecodePicture();
        unused.InsertFiler(std::make_unique<Filer>(file));
        Store().AddList(unused);
        document.Select({emitters[0], types[0]});
        document.UpdateViews();
        ASSERT_EQ(Store().GetListCount(), 3);
    }

    CManager& Store() const { return *document.File().Resources().pictures; }
    /// Found again each time, since undo and Cancel replace every object.
    CParticlesLib& Type(int index) const
    {
        std::vector<CParticlesLib*> found;
        for (const TreeNode& node : ListNodes(document.GetRootFolder()))
            if (node.type)
                found.push_back(node.type);
        return *found.at(index);
    }
    CPictureListLib& PicturesOf(int type) const { return Type(type).materialLink.Resolve()->GetLayerPicture(0); }

    /// The names of the managed lists and the width of their first pictures.
    std::string Describe() const
    {
        std::string text;
        for (const auto& list : Store().Lists())
            text += list->GetFiler(0)->name + ":" + std::to_string(list->GetFiler(0)->LoadPicture()->Width()) + " ";
        for (int type = 0; type < 2; ++type)
            text += PicturesOf(type).GetFiler(0)->name + " ";
        return text + std::to_string(Type(0).textureSize.x) + "," + std::to_string(Type(0).textureSize.y);
    }

    void Run(const std::function<void(CDialogManager&)>& work)
    {
        Answering([&](QDialog& dialog) { work(dynamic_cast<CDialogManager&>(dialog)); },
                  [&] { Press(Qt::Key_H, Qt::ControlModifier); });
    }

    static QWidget& Viewport(CDialogManager& dialog) { return *dialog.GetPanel().viewport(); }
    static QPoint CellCentre(CDialogManager& dialog, int cell)
    {
        return dialog.GetPanel().GetCurrentSection()->GetCellRect(cell).center();
    }

    static void ClickCell(CDialogManager& dialog, int cell, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(&Viewport(dialog), Qt::LeftButton, modifiers, CellCentre(dialog, cell));
    }

    /// Presses on a cell that is selected, and lets go over another.
    static void DragCell(CDialogManager& dialog, int from, int to, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget& view = Viewport(dialog);
        const QPoint start = CellCentre(dialog, from);
        const QPoint end = CellCentre(dialog, to);
        QTest::mousePress(&view, Qt::LeftButton, modifiers, start);
        QTest::mouseMove(&view, start + QPoint(10, 0));
        QTest::mouseMove(&view, end);
        QTest::mouseRelease(&view, Qt::LeftButton, modifiers, end);
    }

    static void Click(CDialogManager& dialog, int id)
    {
        auto* control = dialog.findChild<QWidget*>(QString::number(id));
        ASSERT_TRUE(control && control->isEnabled()) << id;
        QTest::mouseClick(control, Qt::LeftButton, {}, {6, control->height() / 2});
    }

    /// Typed into the scale, which the dialog applies on its tick.
    static void Scale(CDialogManager& dialog, const char* percent)
    {
        auto* valuer = dialog.findChild<CValuer*>("scale");
        ASSERT_TRUE(valuer->isEnabled());
        QTest::mouseClick(valuer, Qt::LeftButton);
        auto* field = dialog.findChild<QLineEdit*>("99");
        ASSERT_TRUE(field);
        field->selectAll();
        QTest::keyClicks(field, percent);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(valuer->GetValue(), std::atof(percent));
        QTest::qWait(CDialogManager::kTickMs * 2);
    }

    /// Merges b onto a, deletes b, then halves a.
    void MergeDeleteAndScale(CDialogManager& dialog)
    {
        ClickCell(dialog, 1);
        DragCell(dialog, 1, 0);
        EXPECT_TRUE(PicturesOf(1).LinksTo(*Store().GetList(0)));
        ClickCell(dialog, 1);
        Click(dialog, 1122);
        EXPECT_EQ(Store().GetListCount(), 2);
        ClickCell(dialog, 0);
        Scale(dialog, "50");
        EXPECT_EQ(Describe(), "a.png:20 c.png:4 a.png a.png 10,15");
    }

    std::vector<CParticlesLib*> types;
    std::vector<CItem2*> emitters;
};

TEST_F(StorageDialog, EveryPictureGroupSharesItsFoldersAndAFrameShowsItsPicturesCaption)
{
    for (const StoreKind kind : {StoreKind::Textures, StoreKind::Backgrounds, StoreKind::ModelTextures}) {
        const Group group(document.File(), kind);
        group.LoadFiles();
        group.SaveToFile(PicturesOf(0));
    }
    EXPECT_EQ(user.fileSlots,
              std::vector<FolderSlot>({FolderSlot::LoadParticlePictures, FolderSlot::SaveParticlePictures,
                                       FolderSlot::LoadParticlePictures, FolderSlot::SaveParticlePictures,
                                       FolderSlot::LoadParticlePictures, FolderSlot::SaveParticlePictures}));

    // A frame of a list that nobody uses is labelled so, and its caption is that of the stored picture.
    CPictureListLib& unused = static_cast<CPictureListLib&>(*Store().GetList(2));
    GroupFrame frames(document.File(), unused, false);
    frames.Fill();
    ASSERT_EQ(frames.GetCount(), 1);
    GroupObject& frame = *frames.GetAt(0);
    const ABitmap picture = frame.RenderPreview(0, {40, 40}, 1);
    ASSERT_EQ(picture.decoration.labels.size(), 1u);
    EXPECT_EQ(picture.decoration.labels[0].text, Text("Not used"));
    EXPECT_TRUE(frame.GetCaption().startsWith("c.png  " + Text("Width") + "=4")) << frame.GetCaption().toStdString();
}

TEST_F(StorageDialog, AnAnimationGoesOnWhereTheLastStorageLeftIt)
{
    CPictureListLib frames;
    for (const QRgb colour : {0xFFFF0000U, 0xFF00FF00U, 0xFF0000FFU}) {
        Filer file;
        file.name = "frame.png";
        file.SetData(*EncodeImage(MakeSolidImage(8, 8, colour), ImageFileFormat::Png));
        file.DecodePicture();
        frames.InsertFiler(std::make_unique<Filer>(file));
    }
    Store().AddList(frames);
    std::vector<QRgb> shown;
    for (int opened = 0; opened < 2; ++opened) {
        Run([&](CDialogManager& dialog) {
            ATreeBlank& panel = dialog.GetPanel();
            panel.SetSelected(3, true);
            panel.OnTick();
            const QImage& image = panel.GetCurrentSection()->GetAt(3)->picture.image;
            shown.push_back(image.pixel(image.rect().center()) | 0xFF000000U);
            dialog.reject();
        });
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0], shown[1]) << "the second storage shows the next frame, not the first one again";
}

TEST_F(StorageDialog, CancelRestoresAMergeADeletionAndAScale)
{
    const std::string before = Describe();
    EXPECT_EQ(before, "a.png:40 b.png:8 c.png:4 a.png b.png 20,30");
    Run([&](CDialogManager& dialog) {
        MergeDeleteAndScale(dialog);
        Click(dialog, 2);
    });
    EXPECT_EQ(Describe(), before);
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(StorageDialog, OkMakesAllOfItOneStep)
{
    const std::string before = Describe();
    Run([&](CDialogManager& dialog) {
        MergeDeleteAndScale(dialog);
        Click(dialog, 1140);
    });
    const std::string after = Describe();
    EXPECT_EQ(after, "a.png:20 c.png:4 a.png a.png 10,15");
    document.Undo();
    EXPECT_EQ(Describe(), before);
    EXPECT_FALSE(document.CanUndo());
    document.Redo();
    EXPECT_EQ(Describe(), after);
}

TEST_F(StorageDialog, ScalingBackToFullSizeRestoresTheStoredBytes)
{
    const SharedBytes stored = Store().GetList(0)->GetFiler(0)->data;
    Run([&](CDialogManager& dialog) {
        ClickCell(dialog, 0);
        Scale(dialog, "50");
        Scale(dialog, "1");
        EXPECT_EQ(Store().GetList(0)->GetFiler(0)->LoadPicture()->Width(), 20) << "1 % of 40 pixels is no picture";
        Scale(dialog, "100");
        EXPECT_EQ(Store().GetList(0)->GetFiler(0)->data, stored);
        EXPECT_EQ(Type(0).textureSize, (PicturePivot{20, 30}));
        Click(dialog, 2);
    });
}

TEST_F(StorageDialog, TheScaleWaitsWhileAnotherProgramHasTheFocus)
{
    const auto width = [&] { return Store().GetList(0)->GetFiler(0)->LoadPicture()->Width(); };
    Run([&](CDialogManager& dialog) {
        ClickCell(dialog, 0);
        QTest::qWait(50);
        // As the window system tells when another program's window is clicked.
        QApplication::setActiveWindow(nullptr);
        dialog.findChild<CValuer*>("scale")->SetValue(50);
        QTest::qWait(CDialogManager::kTickMs * 3);
        EXPECT_EQ(width(), 40);
        // And when the user comes back.
        QApplication::setActiveWindow(&dialog);
        QTest::qWait(CDialogManager::kTickMs * 2);
        EXPECT_EQ(width(), 20);
        Click(dialog, 2);
    });
}

TEST_F(StorageDialog, DeletedEntriesAreInertAndUsedOnesStay)
{
    Run([&](CDialogManager& dialog) {
        ClickCell(dialog, 0);
        ClickCell(dialog, 2, Qt::ControlModifier);
        Click(dialog, 1122);
        // a is used: only c went.
        EXPECT_EQ(Store().GetListCount(), 2);
        EXPECT_FALSE(dialog.GetPanel().GetCurrentGroup()->GetAt(2)->IsValid());
        // Dropped on the deleted cell, or the deleted cell dropped on another: nothing happens.
        ClickCell(dialog, 1);
        DragCell(dialog, 1, 2);
        ClickCell(dialog, 2);
        DragCell(dialog, 2, 0);
        EXPECT_TRUE(PicturesOf(1).LinksTo(*Store().GetList(1)));
        // Its right button lists nobody, and deleting it again only labels it.
        QTest::mouseClick(&Viewport(dialog), Qt::RightButton, {}, CellCentre(dialog, 2));
        EXPECT_FALSE(QApplication::activePopupWidget());
        EXPECT_FALSE(dialog.findChild<QWidget*>("1122")->isEnabled());
        EXPECT_EQ(Store().GetListCount(), 2);
        Click(dialog, 2);
    });
    EXPECT_EQ(Store().GetListCount(), 3);
}

TEST_F(StorageDialog, OnlyTheLeftReleaseEndsADragOfCells)
{
    int menus = 0;
    Run([&](CDialogManager& dialog) {
        // A list of uses would take the left release away: close it, and count it.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                ++menus;
                popup->close();
            }
        });
        watch.start(20);
        QWidget& view = Viewport(dialog);
        ClickCell(dialog, 1);
        QTest::mousePress(&view, Qt::LeftButton, {}, CellCentre(dialog, 1));
        QTest::mouseMove(&view, CellCentre(dialog, 1) + QPoint(10, 0));
        ASSERT_TRUE(dialog.GetPanel().IsDragging());
        // The right button over a used entry, while the left one drags.
        QTest::mouseClick(&view, Qt::RightButton, {}, CellCentre(dialog, 0));
        EXPECT_TRUE(dialog.GetPanel().IsDragging());
        QTest::mouseMove(&view, CellCentre(dialog, 0));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, CellCentre(dialog, 0));
        EXPECT_FALSE(dialog.GetPanel().IsDragging());
        EXPECT_TRUE(PicturesOf(1).LinksTo(*Store().GetList(0))) << "dropped where the left button was let go";
        // A later click drops nothing.
        ClickCell(dialog, 2);
        EXPECT_TRUE(PicturesOf(1).LinksTo(*Store().GetList(0)));
        EXPECT_EQ(dialog.GetPanel().GetCurrentCell(), 2);

        // A drag whose release was lost ends without a drop at the next press.
        ClickCell(dialog, 0);
        QTest::mousePress(&view, Qt::LeftButton, {}, CellCentre(dialog, 0));
        QTest::mouseMove(&view, CellCentre(dialog, 0) + QPoint(10, 0));
        ASSERT_TRUE(dialog.GetPanel().IsDragging());
        QTest::mousePress(&view, Qt::LeftButton, {}, CellCentre(dialog, 2));
        EXPECT_FALSE(dialog.GetPanel().IsDragging());
        QTest::mouseRelease(&view, Qt::LeftButton, {}, CellCentre(dialog, 2));
        EXPECT_TRUE(PicturesOf(0).LinksTo(*Store().GetList(0)));
        EXPECT_EQ(dialog.GetPanel().GetCurrentCell(), 2);
        Click(dialog, 2);
    });
    EXPECT_EQ(menus, 0);
}

TEST_F(StorageDialog, ClicksSelectByTheirKeys)
{
    constexpr int kBeside = -1;
    constexpr auto kShift = Qt::ShiftModifier;
    constexpr auto kCtrl = Qt::ControlModifier;
    const struct {
        const char* what;
        std::vector<int> selected;
        int clicked;
        Qt::KeyboardModifiers keys;
        std::string result;
    } cases[] = {
        {"Shift beside the cells fills the gap between the selected ones", {0, 2}, kBeside, kShift, "0 1 2"},
        {"with Ctrl too, it toggles that range", {0, 2}, kBeside, kShift | kCtrl, "1"},
        {"Shift beside with nothing selected", {}, kBeside, kShift, ""},
        {"Shift on a cell extends from the outermost selected", {2}, 0, kShift, "0 1 2"},
        {"Ctrl beside changes nothing", {0, 2}, kBeside, kCtrl, "0 2"},
        {"a plain click beside clears", {0, 2}, kBeside, {}, ""},
    };
    Run([&](CDialogManager& dialog) {
        const ABlankSection& section = *dialog.GetPanel().GetCurrentSection();
        const QPoint beside = Viewport(dialog).rect().bottomRight() - QPoint(4, 4);
        ASSERT_EQ(section.HitTest(beside), -1);
        for (const auto& c : cases) {
            QTest::mouseClick(&Viewport(dialog), Qt::LeftButton, {}, beside);
            for (const int cell : c.selected)
                ClickCell(dialog, cell, kCtrl);
            QTest::mouseClick(&Viewport(dialog), Qt::LeftButton, c.keys,
                              c.clicked == kBeside ? beside : CellCentre(dialog, c.clicked));
            std::string result;
            for (int k = 0; k < section.GetSelectedCount(); ++k)
                result += (k ? " " : "") + std::to_string(section.GetSelected(k));
            EXPECT_EQ(result, c.result) << c.what;
        }
        Click(dialog, 2);
    });
}

TEST_F(StorageDialog, ACtrlDropGivesEachDraggedEntryACopy)
{
    Run([&](CDialogManager& dialog) {
        ClickCell(dialog, 1);
        DragCell(dialog, 1, 2, Qt::ControlModifier);
        ASSERT_EQ(Store().GetListCount(), 4);
        EXPECT_TRUE(PicturesOf(1).LinksTo(*Store().GetList(3)));
        EXPECT_EQ(Store().GetList(3)->GetFiler(0)->name, "c.png");
        EXPECT_EQ(dialog.GetPanel().GetCurrentSection()->GetCount(), 4);
        Click(dialog, 1140);
    });
    EXPECT_EQ(Store().GetListCount(), 4);
}

TEST_F(StorageDialog, LoadingAddsAnEntryOrReplacesTheSelectedOnesFrames)
{
    EXPECT_TRUE(SaveImageFile(MakeSolidImage(16, 16, 0xFFFFFFFF), folder.Path("new.png")));
    Run([&](CDialogManager& dialog) {
        user.paths = {Path("new.png")};
        Click(dialog, 1120);
        ASSERT_EQ(Store().GetListCount(), 4);
        EXPECT_EQ(Store().GetList(3)->GetFiler(0)->name, "new.png");
        ClickCell(dialog, 1);
        const int id = Store().GetList(1)->linkId;
        user.paths = {Path("new.png")};
        Click(dialog, 1120);
        EXPECT_EQ(Store().GetList(1)->linkId, id);
        EXPECT_EQ(PicturesOf(1).GetFiler(0)->name, "new.png");
        // Nothing chosen changes nothing.
        user.paths = {};
        Click(dialog, 1120);
        EXPECT_EQ(Store().GetListCount(), 4);
        Click(dialog, 2);
    });
    EXPECT_EQ(Describe(), "a.png:40 b.png:8 c.png:4 a.png b.png 20,30");
}

TEST_F(StorageDialog, TheRightButtonListsTheUsersAndChoosingOneSelectsIt)
{
    bool chose = false;
    Run([&](CDialogManager& dialog) {
        // The menu is worked once it shows, however long that takes.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            watch.stop();
            ASSERT_EQ(menu->actions().size(), 1);
            EXPECT_EQ(ToUtf8(menu->actions().front()->text()), "Emitter b.png->Particles");
            EXPECT_FALSE(menu->actions().front()->isChecked()) << "the tree shows the other type";
            chose = true;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().front()).center());
        });
        watch.start(20);
        QTest::mouseClick(&Viewport(dialog), Qt::RightButton, {}, CellCentre(dialog, 1));
        Click(dialog, 2);
    });
    EXPECT_TRUE(chose);
    EXPECT_EQ(document.GetSelectedParticles(), &Type(1));
}

TEST_F(StorageDialog, TheUsesAreGreyedWhileTheTreeCannotSelect)
{
    // The list of diagrams stands in the tree's place.
    auto* tree = frame.findChild<CViewTree*>();
    ASSERT_TRUE(tree);
    tree->hide();
    bool shown = false;
    Run([&](CDialogManager& dialog) {
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            watch.stop();
            ASSERT_EQ(menu->actions().size(), 1);
            EXPECT_FALSE(menu->actions().front()->isEnabled());
            shown = true;
            menu->close();
        });
        watch.start(20);
        QTest::mouseClick(&Viewport(dialog), Qt::RightButton, {}, CellCentre(dialog, 1));
        Click(dialog, 2);
    });
    tree->show();
    EXPECT_TRUE(shown);
    EXPECT_EQ(document.GetSelectedParticles(), &Type(0));
}

TEST_F(StorageDialog, AChoiceAndWhatWasDoneInTheStorageBeforeItAreOneStep)
{
    const std::string before = Describe();
    const int chosenId = Store().GetList(1)->linkId;
    Answering(
        [&](QDialog& dialog) {
            auto& manager = dynamic_cast<CDialogManager&>(dialog);
            ClickCell(manager, 2);
            Click(manager, 1122);
            ClickCell(manager, 1);
            Click(manager, 1140);
        },
        [&] {
            ChooseStoredList(document, StoreKind::Textures, &PicturesOf(0), &frame,
                             [&](int id) { LinkStoredPictures(document, Type(0), id); });
        });
    EXPECT_EQ(PicturesOf(0).linkId, chosenId);
    EXPECT_NE(Describe(), before);
    ASSERT_TRUE(document.CanUndo());
    document.Undo();
    EXPECT_EQ(Describe(), before);
    EXPECT_FALSE(document.CanUndo()) << "the deletion and the choice are one step";
}

TEST_F(StorageDialog, APanelNarrowerThanACellScrollsSidewaysToTheRestOfIt)
{
    Run([&](CDialogManager& dialog) {
        ATreeBlank& panel = dialog.GetPanel();
        const auto check = [&] {
            EXPECT_FALSE(panel.horizontalScrollBar()->isVisible()) << "wide enough";
            panel.setMinimumSize(0, 0);
            panel.setFixedWidth(panel.GetCurrentSection()->GetCellSize().width() / 2);
            QCoreApplication::processEvents();
            ASSERT_TRUE(panel.horizontalScrollBar()->isVisible());
            const QRect before = panel.GetCurrentSection()->GetCellRect(0);
            const int most = panel.horizontalScrollBar()->maximum();
            panel.horizontalScrollBar()->setValue(most);
            const QRect after = panel.GetCurrentSection()->GetCellRect(0);
            EXPECT_EQ(after.left(), before.left() - most);
            EXPECT_LE(after.right(), panel.viewport()->width() + ATreeBlank::kMargin) << "its right edge in sight";
        };
        check();
        Click(dialog, 2);
    });
}

TEST_F(StorageDialog, TheRubberBandIsDrawnWhereItIsDraggedWhenScrolledSideways)
{
    Run([&](CDialogManager& dialog) {
        ATreeBlank& panel = dialog.GetPanel();
        panel.setMinimumSize(0, 0);
        panel.setFixedWidth(panel.GetCurrentSection()->GetCellSize().width() / 2);
        QCoreApplication::processEvents();
        panel.horizontalScrollBar()->setValue(panel.horizontalScrollBar()->maximum());
        ASSERT_GT(panel.horizontalScrollBar()->value(), 20);
        QWidget& view = Viewport(dialog);
        // Across the black gap below the first cell, where only the band is drawn.
        const QRect cell = panel.GetCurrentSection()->GetCellRect(0);
        const int gap = cell.bottom() + 2;
        const QPoint press(5, cell.top() + 10);
        const QPoint held(press.x() + 20, gap + 30);
        QTest::mousePress(&view, Qt::LeftButton, {}, press);
        QTest::mouseMove(&view, held);
        const QImage shown = view.grab().toImage();
        EXPECT_EQ(shown.pixelColor(press.x(), gap), QColor(255, 0, 0)) << "the band's left edge";
        QTest::mouseRelease(&view, Qt::LeftButton, {}, held);
        Click(dialog, 2);
    });
}

TEST_F(StorageDialog, ACellIsThePicturePreviewOfThePropertiesInItsBorder)
{
    frame.findChild<QTabWidget*>()->setCurrentIndex(0);
    QCoreApplication::processEvents();
    // The picture page's preview.
    const QWidget* preview = nullptr;
    for (const QWidget* view : frame.findChildren<QWidget*>("1002"))
        if (view->isVisible() && dynamic_cast<const TextureView*>(view))
            preview = view;
    ASSERT_TRUE(preview);
    Run([&](CDialogManager& dialog) {
        const ABlankSection& section = *dialog.GetPanel().GetCurrentSection();
        EXPECT_EQ(section.GetCellSize(), preview->size() + QSize(6, 6));
        EXPECT_EQ(const_cast<ABlankSection&>(section).GetAt(0)->picture.GetSize(), preview->size());
        Click(dialog, 2);
    });
}

TEST_F(StorageDialog, TheAnimationKeptIsTheBoxWhereTheGroupCanAnimate)
{
    ASSERT_TRUE(GetEditorOptions().animateStorage);
    Run([&](CDialogManager& dialog) {
        auto* tabs = dialog.findChild<QTabBar*>("436");
        auto* box = dialog.findChild<QCheckBox*>("1043");
        const auto show = [&](StoreKind kind) {
            for (int tab = 0; tab < tabs->count(); ++tab) {
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
                if (dialog.GetPanel().GetCurrentGroup()->GetKind() == kind)
                    return;
            }
            FAIL();
        };
        show(StoreKind::BackgroundModels);
        EXPECT_TRUE(box->isChecked());
        EXPECT_FALSE(box->isEnabled());
        EXPECT_FALSE(GetEditorOptions().animateStorage);
        show(StoreKind::Textures);
        EXPECT_TRUE(GetEditorOptions().animateStorage);
        QTest::mouseClick(box, Qt::LeftButton, {}, {6, box->height() / 2});
        EXPECT_FALSE(GetEditorOptions().animateStorage);
        QTest::mouseClick(box, Qt::LeftButton, {}, {6, box->height() / 2});
        EXPECT_TRUE(GetEditorOptions().animateStorage);
        show(StoreKind::ModelTextures);
        Click(dialog, 2);
    });
    EXPECT_FALSE(GetEditorOptions().animateStorage);
    Run([&](CDialogManager& dialog) {
        EXPECT_FALSE(dialog.findChild<QCheckBox*>("1043")->isChecked());
        Click(dialog, 2);
    });
}

// Enter is Cancel: it takes back what was done. A double click, on a cell or on the empty space after them, is OK.
TEST_F(StorageDialog, EnterCancelsAndADoubleClickAnywhereOnThePanelKeeps)
{
    const auto deleteUnused = [&](CDialogManager& dialog) {
        ClickCell(dialog, 2);
        Click(dialog, 1122);
        EXPECT_EQ(Store().GetListCount(), 2);
    };
    bool accepted = true;
    Run([&](CDialogManager& dialog) {
        deleteUnused(dialog);
        QObject::connect(&dialog, &QDialog::finished, [&](int result) { accepted = result == QDialog::Accepted; });
        QTest::keyClick(&dialog, Qt::Key_Return);
        if (dialog.isVisible())
            dialog.accept();
    });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(Store().GetListCount(), 3);

    Run([&](CDialogManager& dialog) {
        deleteUnused(dialog);
        QObject::connect(&dialog, &QDialog::finished, [&](int result) { accepted = result == QDialog::Accepted; });
        const QRect last = dialog.GetPanel().GetCurrentSection()->GetCellRect(1);
        QTest::mouseDClick(&Viewport(dialog), Qt::LeftButton, {}, last.bottomRight() + QPoint(20, 20));
        if (dialog.isVisible())
            dialog.reject();
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(Store().GetListCount(), 2);
    EXPECT_TRUE(document.CanUndo());
}

TEST_F(StorageDialog, TheCaptionNamesTheCellUnderTheBandBeingDrawn)
{
    Run([&](CDialogManager& dialog) {
        QWidget& view = Viewport(dialog);
        const auto* caption = dialog.findChild<QLineEdit*>("1139");
        const QPoint beside = view.rect().bottomRight() - QPoint(4, 4);
        ASSERT_EQ(dialog.GetPanel().GetCurrentSection()->HitTest(beside), -1);
        QTest::mouseMove(&view, CellCentre(dialog, 2));
        const QString third = caption->text();
        ASSERT_FALSE(third.isEmpty());
        QTest::mouseMove(&view, beside);
        EXPECT_EQ(caption->text(), "");

        QTest::mousePress(&view, Qt::LeftButton, {}, beside);
        QTest::mouseMove(&view, beside - QPoint(10, 10));
        QTest::mouseMove(&view, CellCentre(dialog, 2));
        EXPECT_EQ(caption->text(), third);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, CellCentre(dialog, 2));
        Click(dialog, 2);
    });
}

TEST_F(StorageDialog, ChoosingSelectsTheCurrentEntryAndAnswersTheChosenOne)
{
    std::optional<int> chosen;
    Answering(
        [&](QDialog& dialog) {
            auto& manager = dynamic_cast<CDialogManager&>(dialog);
            EXPECT_EQ(manager.GetPanel().GetCurrentCell(), 1);
            EXPECT_FALSE(manager.findChild<QTabBar*>());
            ClickCell(manager, 2);
            Click(manager, 1140);
        },
        [&] { chosen = ChooseStoredList(document, StoreKind::Textures, &PicturesOf(1), &frame); });
    EXPECT_EQ(chosen, Store().GetList(2)->linkId);
}

}  // namespace
}  // namespace Zuverida

namespace Zuverida {
namespace {

/// Works the modal dialogs that open one inside the other, each with the next of `answers`.
void AnsweringInTurn(std::vector<std::function<void(QDialog&)>> answers, const std::function<void()>& action)
{
    std::size_t next = 0;
    std::vector<QDialog*> seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && next < answers.size() && std::ranges::find(seen, dialog) == seen.end()) {
            seen.push_back(dialog);
            const QPointer<QDialog> shown(dialog);
            answers[next++](*dialog);
            // An answer that stopped at a failed assertion left its dialog open; closing it lets the test end.
            if (::testing::Test::HasFatalFailure() && shown && shown->isVisible())
                shown->reject();
        }
    });
    watch.start(0);
    action();
    QCoreApplication::processEvents();
    EXPECT_EQ(next, answers.size());
}

void ClickControl(QWidget& parent, int id)
{
    auto* control = parent.findChild<QWidget*>(QString::number(id));
    ASSERT_TRUE(control && control->isEnabled()) << id;
    QTest::mouseClick(control, Qt::LeftButton, {}, {6, control->height() / 2});
}

void ChooseCell(QDialog& dialog, int cell)
{
    auto& storage = dynamic_cast<CDialogManager&>(dialog);
    QTest::mouseClick(storage.GetPanel().viewport(), Qt::LeftButton, {},
                      storage.GetPanel().GetCurrentSection()->GetCellRect(cell).center());
    ClickControl(dialog, 1140);
}

}  // namespace
}  // namespace Zuverida

namespace Zuverida {
namespace {

TEST_F(StorageDialog, ThePicturesPageTakesAStoredPictureAsOneStep)
{
    auto* tabs = frame.findChild<QTabWidget*>();
    tabs->setCurrentIndex(0);
    QWidget* page = tabs->currentWidget();
    AnsweringInTurn({[](QDialog& source) {
                         QTest::mouseClick(source.findChild<QWidget*>("1146"), Qt::LeftButton, {}, {6, 6});
                         source.accept();
                     },
                     [](QDialog& storage) { ChooseCell(storage, 2); }},
                    [&] { ClickControl(*page, 1118); });
    Activate();
    EXPECT_TRUE(PicturesOf(0).LinksTo(*Store().GetList(2)));
    document.Undo();
    EXPECT_TRUE(PicturesOf(0).LinksTo(*Store().GetList(0)));
}

TEST_F(StorageDialog, ASharedMaterialsLayerTakesAStoredPictureButNoAddedFrames)
{
    auto shared = std::make_unique<CMaterial>();
    shared->AddLayer(MakePictureList({0x80FFFFFF}));
    CMaterialLink& link = Type(0).materialLink;
    link.library = document.File().Resources().library;
    link.SetTarget(link.library->materials.Add(std::move(shared)));
    document.UpdateViews();
    auto* tabs = frame.findChild<QTabWidget*>();
    tabs->setCurrentIndex(0);
    QWidget* page = tabs->currentWidget();
    AnsweringInTurn({[](QDialog& source) {
                         const auto* addFrames = source.findChild<QCheckBox*>("1043");
                         EXPECT_FALSE(addFrames->isEnabled() || addFrames->isChecked());
                         QTest::mouseClick(source.findChild<QWidget*>("1146"), Qt::LeftButton, {}, {6, 6});
                         source.accept();
                     },
                     [](QDialog& storage) { ChooseCell(storage, 2); }},
                    [&] { ClickControl(*page, 1118); });
    Activate();
    EXPECT_FALSE(Type(0).materialLink.HasOwnMaterial());
    EXPECT_TRUE(PicturesOf(0).LinksTo(*Store().GetList(2)));
    EXPECT_EQ(Settings().value("AddFramesToTexture", 1).toInt(), 1) << "the choice for an own material stays";
}

TEST_F(StorageDialog, TheBackgroundDialogTakesAStoredBackgroundWithoutWritingIt)
{
    CBackgroundList sky;
    Filer file;
    file.name = "../apisave.cfg";
    file.SetData(*EncodeImage(MakeSolidImage(6, 4, 0xFF0000FF), ImageFileFormat::Png));
    file.DecodePicture();
    sky.InsertFiler(std::make_unique<Filer>(file));
    CManager& backgrounds = document.File().Resources().backgrounds;
    backgrounds.AddList(sky);
    CBackgroundList unused;
    file.name = "ground.png";
    unused.InsertFiler(std::make_unique<Filer>(file));
    backgrounds.AddList(unused);
    document.Select({emitters[0]});
    const QStringList workBefore = QDir(GetWorkFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QStringList aboveBefore = QDir(GetWorkFolder() + "/..").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    AnsweringInTurn({[&](QDialog& background) {
                        // A storage whose Cancel takes back what it did, and leaves the dialog behind it alone.
                        AnsweringInTurn({[&](QDialog& storage) {
                                            ClickCell(dynamic_cast<CDialogManager&>(storage), 1);
                                            Click(dynamic_cast<CDialogManager&>(storage), 1122);
                                            EXPECT_EQ(backgrounds.GetListCount(), 1);
                                            storage.reject();
                                        }},
                                        [&] { ClickControl(background, 1362); });
                        EXPECT_EQ(backgrounds.GetListCount(), 2);
                        AnsweringInTurn({[](QDialog& storage) { ChooseCell(storage, 0); }},
                                        [&] { ClickControl(background, 1362); });
                        EXPECT_TRUE(emitters[0]->backgroundPictures.LinksTo(*backgrounds.GetList(0)));
                        EXPECT_EQ(background.focusWidget(), background.findChild<QWidget*>("1"))
                            << "a choice ends on OK";
                        background.accept();
                    }},
                    [&] { Press(Qt::Key_B, Qt::ControlModifier); });
    Activate();
    CItem2& emitter = *ListNodes(document.GetRootFolder()).front().item;
    EXPECT_TRUE(emitter.backgroundPictures.LinksTo(*backgrounds.GetList(0)));
    EXPECT_EQ(emitter.backgroundRect.width, 6);
    // Nothing was written under the stored name, in the work folder or beside it.
    EXPECT_EQ(QDir(GetWorkFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), workBefore);
    EXPECT_EQ(QDir(GetWorkFolder() + "/..").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), aboveBefore);
    document.Undo();
    EXPECT_EQ(ListNodes(document.GetRootFolder()).front().item->backgroundPictures.GetFrameCount(), 0);
}

}  // namespace
}  // namespace Zuverida

namespace Zuverida {
namespace {

TEST_F(StorageDialog, SpacePlaysTheEffectBehindTheStorage)
{
    auto* play = frame.findChild<QAction*>(QString::number(static_cast<int>(Command::Play)));
    ASSERT_TRUE(play && play->isCheckable());
    const bool playing = play->isChecked();
    Run([&](CDialogManager& dialog) {
        QTest::keyClick(dialog.GetPanel().viewport(), Qt::Key_Space);
        EXPECT_NE(play->isChecked(), playing);
        Click(dialog, 2);
    });
}

}  // namespace
}  // namespace Zuverida

namespace Zuverida {
namespace {

TEST_F(StorageDialog, OptimizationTrimsAndRestoresThePicturesOfTheSelectedEntry)
{
    // An opaque middle in a transparent border.
    DORUV_IMAGE framed = MakeSolidImage(20, 20, 0x00000000);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            framed.SetPixel(x, y, 0xFFFFFFFF);
    CPictureListLib list;
    Filer file;
    file.name = "framed.png";
    file.SetData(*EncodeImage(framed, ImageFileFormat::Png));
    file.DecodePicture();
    list.InsertFiler(std::make_unique<Filer>(file));
    Store().AddList(list);
    const Filer& stored = *Store().GetList(3)->GetFiler(0);
    ASSERT_EQ(stored.trimState, TrimState::Whole);

    Run([&](CDialogManager& dialog) {
        ClickCell(dialog, 3);
        auto* box = dialog.findChild<QCheckBox*>("1230");
        ASSERT_TRUE(box->isEnabled());
        EXPECT_FALSE(box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton, {}, {6, box->height() / 2});
        EXPECT_EQ(stored.trimState, TrimState::Trimmed);
        EXPECT_EQ(stored.LoadPicture()->Width(), 10);
        EXPECT_EQ(stored.LoadFullPicture()->Width(), 20);
        EXPECT_TRUE(box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton, {}, {6, box->height() / 2});
        EXPECT_EQ(stored.trimState, TrimState::Whole);
        EXPECT_EQ(stored.LoadPicture()->Width(), 20);
        EXPECT_EQ(stored.fullWidth, 20);
        QTest::mouseClick(box, Qt::LeftButton, {}, {6, box->height() / 2});
        Click(dialog, 2);
    });
    EXPECT_EQ(Store().GetList(3)->GetFiler(0)->trimState, TrimState::Whole);
    EXPECT_EQ(Store().GetList(3)->GetFiler(0)->data, file.data);
}

}  // namespace
}  // namespace Zuverida

namespace Zuverida {
namespace {

TEST_F(StorageDialog, ModelsAreLoadedShownAndDeletedOnTheirTab)
{
    WriteTextFile(folder.Path("triangle.obj"), kTriangleObj);
    CManager& models = document.File().Resources().models;
    Run([&](CDialogManager& dialog) {
        auto* tabs = dialog.findChild<QTabBar*>("436");
        ASSERT_EQ(tabs->count(), 5);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        EXPECT_EQ(dialog.GetPanel().GetCurrentGroup()->GetKind(), StoreKind::Models);
        user.paths = {Path("triangle.obj")};
        Click(dialog, 1120);
        ASSERT_EQ(models.GetListCount(), 1);
        const ABlankSection& cells = *dialog.GetPanel().GetCurrentSection();
        ASSERT_EQ(cells.GetCount(), 1);
        // The triangle is drawn on black.
        const QImage& thumbnail = const_cast<ABlankSection&>(cells).GetAt(0)->picture.image;
        bool drawn = false;
        for (int y = 0; y < thumbnail.height(); ++y)
            for (int x = 0; x < thumbnail.width(); ++x)
                drawn |= (thumbnail.pixel(x, y) & 0xFFFFFF) != 0;
        EXPECT_TRUE(drawn);
        ClickCell(dialog, 0);
        EXPECT_EQ(ToUtf8(dialog.findChild<QLineEdit*>("1139")->text()), "triangle.obj  Frames=1  References=0/0");
        Click(dialog, 1122);
        EXPECT_EQ(models.GetListCount(), 0);
        // Back on the pictures, whose entries are as they were.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        EXPECT_EQ(dialog.GetPanel().GetCurrentSection()->GetCount(), 3);
        Click(dialog, 1140);
    });
    EXPECT_EQ(models.GetListCount(), 0);
}

}  // namespace
}  // namespace Zuverida

namespace Zuverida {
namespace {

TEST_F(StorageDialog, FilesDroppedOnACellReplaceItsFramesAndElsewhereMakeAnEntry)
{
    EXPECT_TRUE(SaveImageFile(MakeSolidImage(16, 16, 0xFFFFFFFF), folder.Path("dropped.png")));
    Run([&](CDialogManager& dialog) {
        const auto drop = [&](QPoint point) {
            QMimeData files;
            files.setUrls({QUrl::fromLocalFile(Path("dropped.png"))});
            QWidget& view = Viewport(dialog);
            QDragEnterEvent enter(point, Qt::CopyAction, &files, Qt::LeftButton, {});
            QDropEvent dropped(point, Qt::CopyAction, &files, Qt::LeftButton, {});
            QCoreApplication::sendEvent(&view, &enter);
            ASSERT_TRUE(enter.isAccepted());
            QCoreApplication::sendEvent(&view, &dropped);
        };
        drop(CellCentre(dialog, 2));
        EXPECT_EQ(Store().GetListCount(), 3);
        EXPECT_EQ(Store().GetList(2)->GetFiler(0)->name, "dropped.png");
        drop(Viewport(dialog).rect().bottomRight() - QPoint(4, 4));
        ASSERT_EQ(Store().GetListCount(), 4);
        EXPECT_EQ(dialog.GetPanel().GetCurrentSection()->GetCount(), 4);
        Click(dialog, 2);
    });
    EXPECT_EQ(Store().GetListCount(), 3);
    EXPECT_EQ(Store().GetList(2)->GetFiler(0)->name, "c.png");
}

}  // namespace
}  // namespace Zuverida

namespace Zuverida {
namespace {

TEST_F(StorageDialog, ACommandsTextGivesItAndALoadedPictureIsSelectedWithItsSize)
{
    EXPECT_TRUE(SaveImageFile(MakeSolidImage(16, 16, 0xFFFFFFFF), folder.Path("new.png")));
    EXPECT_TRUE(SaveImageFile(MakeSolidImage(24, 24, 0xFFFFFFFF), folder.Path("wide.png")));
    Run([&](CDialogManager& dialog) {
        user.paths = {Path("new.png")};
        auto* text = dialog.findChild<QLabel*>("1129");
        ASSERT_TRUE(text && text->isEnabled());
        QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
        ASSERT_EQ(Store().GetListCount(), 4);
        // The new entry is the one selected, so that what can be done with it can be done at once.
        EXPECT_EQ(dialog.GetPanel().GetCurrentCell(), 3);
        for (const char* id : {"1127", "1128", "scale"})
            EXPECT_TRUE(dialog.findChild<QWidget*>(id)->isEnabled()) << id;

        // Loaded over, the entry tells its new size at once.
        user.paths = {Path("wide.png")};
        Click(dialog, 1120);
        EXPECT_EQ(Store().GetList(3)->GetFiler(0)->name, "wide.png");
        const QString caption = dialog.findChild<QLineEdit*>("1139")->text();
        EXPECT_TRUE(caption.contains(Text("Width") + "=24")) << caption.toStdString();
        const int bytes = static_cast<int>(Store().GetList(3)->GetFiler(0)->Data().size());
        EXPECT_TRUE(caption.contains(ToQt(FloatToText(static_cast<float>(bytes / 1024.0), 2))))
            << caption.toStdString();
        Click(dialog, 2);
    });
}

TEST_F(StorageDialog, TheChooserOffersItsOnlyEntryAndAnEmptyStorageSaysWhatBelongsThere)
{
    CManager& models = document.File().Resources().models;
    ASSERT_EQ(models.GetListCount(), 0);
    Answering(
        [&](QDialog& dialog) {
            auto& manager = dynamic_cast<CDialogManager&>(dialog);
            QImage shown(Viewport(manager).size(), QImage::Format_RGB32);
            Viewport(manager).render(&shown);
            bool lit = false;
            for (int y = 0; y < shown.height() && !lit; ++y)
                for (int x = 0; x < shown.width() && !lit; ++x)
                    lit = qGray(shown.pixel(x, y)) > 128;
            EXPECT_TRUE(lit) << "a word in the empty panel";
            Click(manager, 2);
        },
        [&] { ChooseStoredList(document, StoreKind::Models, nullptr, &frame); });

    Store().RemoveAt(2);
    Store().RemoveAt(1);
    std::optional<int> chosen;
    Answering(
        [&](QDialog& dialog) {
            auto& manager = dynamic_cast<CDialogManager&>(dialog);
            Click(manager, 1140);
        },
        [&] { chosen = ChooseStoredList(document, StoreKind::Textures, nullptr, &frame); });
    EXPECT_EQ(chosen, Store().GetList(0)->linkId);
}

TEST_F(StorageDialog, ThePlayingKeysReachTheMainWindowFromAStorageOverAnotherDialog)
{
    auto* play = frame.findChild<QAction*>(QString::number(static_cast<int>(Command::Play)));
    const bool playing = play->isChecked();
    QDialog between(&frame);
    between.show();
    Answering(
        [&](QDialog& dialog) {
            QTest::keyClick(dynamic_cast<CDialogManager&>(dialog).GetPanel().viewport(), Qt::Key_Space);
            EXPECT_NE(play->isChecked(), playing);
            Click(dynamic_cast<CDialogManager&>(dialog), 2);
        },
        [&] { RunStorageDialog(document, &between); });
}

}  // namespace
}  // namespace Zuverida
