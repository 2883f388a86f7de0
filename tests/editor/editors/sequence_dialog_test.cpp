#include "editor/base/options.h"
#include "editor/editors/frames/sequence_dialog.h"
#include "editor/editors/storage/storage_groups.h"
#include "editor/editors/storage/thumbnail_panel.h"
#include "editor/export/api_save_config.h"
#include "editor/export/library_export.h"
#include "editor/sceneview/scene_window.h"
#include "engine/graphics/materials/material.h"
#include "engine/graphics/materials/material_layer.h"
#include "engine/model/file/effect_file.h"
#include "tests/editor/editors/frames_fixture.h"
#include "tests/editor/export/library_host.h"

#include <QElapsedTimer>
#include <QLabel>

#include <set>

namespace Zuverida {
namespace {

class SequenceDialog : public FramesTest {
protected:
    void SetUp() override
    {
        FramesTest::SetUp();
        ShowPage(0, false);
        DropFiles(*page, {WritePicture("f1.png", 0xFF000010), WritePicture("f2.png", 0xFF000020),
                          WritePicture("f3.png", 0xFF000030)});
    }

    /// Selects the cells as clicks do, Ctrl adding to the first.
    static void Select(ATreeBlank& panel, std::initializer_list<int> cells)
    {
        Qt::KeyboardModifiers modifiers;
        for (const int cell : cells) {
            QTest::mouseClick(panel.viewport(), Qt::LeftButton, modifiers, CellCentre(panel, cell));
            modifiers = Qt::ControlModifier;
        }
    }

    static QPoint CellCentre(const ATreeBlank& panel, int cell)
    {
        return panel.GetCurrentSection()->GetCellRect(cell).center();
    }

    /// Drags what is selected in `source`, from its first selected cell, onto the sequence at `cell` or after its
    /// cells.
    static void Drop(ATreeBlank& source, ATreeBlank& sequence, int cell = -1,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        DragFrom(source, CellCentre(source, source.GetCurrentCell()), sequence, cell, modifiers);
    }

    /// One press at `start` of `source`, moved onto the sequence at `cell` or after its cells, and released there.
    static void DragFrom(ATreeBlank& source, QPoint start, ATreeBlank& sequence, int cell = -1,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint there = cell < 0 ? QPoint(sequence.viewport()->width() - 4, sequence.viewport()->height() - 4)
                                      : CellCentre(sequence, cell);
        // The source keeps the mouse while the button is down, so the points are its own.
        QWidget& view = *source.viewport();
        const QPoint end = view.mapFromGlobal(sequence.viewport()->mapToGlobal(there));
        QTest::mousePress(&view, Qt::LeftButton, modifiers, start);
        QTest::mouseMove(&view, start + QPoint(8, 0));
        QTest::mouseMove(&view, end);
        QTest::mouseRelease(&view, Qt::LeftButton, modifiers, end);
        QCoreApplication::processEvents();
    }

    static QString Cells(const ATreeBlank& panel)
    {
        QStringList texts;
        const Group& group = *panel.GetCurrentGroup();
        for (int cell = 0; cell < group.GetCount(); ++cell)
            texts << QString::number(static_cast<const GroupObjectFrame*>(group.GetAt(cell))->GetFrameIndex() + 1);
        return texts.join(' ');
    }

    /// The pictures that the layer's first frames show, by their blue.
    std::vector<int> PlayedBlues(const CMaterial& material, int count) const
    {
        std::vector<int> blues;
        const CTrackMaterial& layer = material.GetLayer(material.currentLayer);
        for (int index = 0; index < count; ++index) {
            MATERIAL_FRAME frame;
            EXPECT_TRUE(layer.GetFrameRecord(index, frame));
            const int picture = layer.pictures.sequenceResult.at(index % layer.pictures.sequenceResult.size());
            blues.push_back(qBlue(layer.pictures.GetFiler(picture)->LoadPicture()->GetPixel(0, 0)));
        }
        return blues;
    }

    /// Orders the frames 3, 1, 1 as a user does: the third frame, then the first twice, dropped after the others.
    void MakeThreeOneOne()
    {
        Answering(
            [&](QDialog& dialog) {
                auto& frames = *dialog.findChild<ATreeBlank*>("1043");
                auto& sequence = *dialog.findChild<ATreeBlank*>("1649");
                for (const int frame : {2, 0, 0}) {
                    Select(frames, {frame});
                    Drop(frames, sequence);
                }
                EXPECT_EQ(Cells(sequence), "3 1 1");
                dialog.accept();
            },
            [&] { Click(1606); });
    }

    /// Which of the frames' blues the scene window shows now.
    std::set<int> BluesInTheScene() const
    {
        const QImage image = frame.findChild<CTV*>()->grabFramebuffer();
        std::set<int> blues;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                if (const QRgb pixel = image.pixel(x, y); qRed(pixel) == 0 && qGreen(pixel) == 0)
                    if (const int blue = qBlue(pixel); blue == 0x10 || blue == 0x20 || blue == 0x30)
                        blues.insert(blue);
        return blues;
    }
};

TEST_F(SequenceDialog, ASequenceOfThreeOneOneIsOneStepAndSurvivesSaving)
{
    Answering(
        [&](QDialog& dialog) {
            auto& frames = *dialog.findChild<ATreeBlank*>("1043");
            auto& sequence = *dialog.findChild<ATreeBlank*>("1649");
            EXPECT_EQ(Cells(frames), "1 2 3");
            // Frames come in their own order; onto a cell with Ctrl they go before it, and without they replace it.
            Select(frames, {2, 0});
            Drop(frames, sequence);
            EXPECT_EQ(Cells(sequence), "1 3");
            Select(frames, {1});
            Drop(frames, sequence, 0, Qt::ControlModifier);
            EXPECT_EQ(Cells(sequence), "2 1 3");
            Select(sequence, {2});
            Drop(sequence, sequence, 0);
            EXPECT_EQ(Cells(sequence), "3 1");
            Select(sequence, {1});
            Drop(sequence, sequence, -1, Qt::ControlModifier);
            EXPECT_EQ(Cells(sequence), "3 1 1");
            dialog.accept();
        },
        [&] { Click(1606); });
    EXPECT_EQ(PlayedBlues(Material(), 3), (std::vector<int>{0x30, 0x10, 0x10}));
    document.Undo();
    EXPECT_FALSE(Material().GetCurrentLayer()->pictures.sequence);
    document.Redo();
    EXPECT_EQ(Material().GetCurrentLayer()->pictures.sequence->records.size(), 3u);

    const NodePlace place = document.GetPlace(document.GetSelection());
    ASSERT_TRUE(document.Save(Path("sequence.ptc")));
    ASSERT_TRUE(document.Open(Path("sequence.ptc")));
    document.Select(document.FindNode(place));
    Material().GetCurrentLayer()->RefreshFrames();
    EXPECT_EQ(PlayedBlues(Material(), 3), (std::vector<int>{0x30, 0x10, 0x10}));

    Answering(
        [&](QDialog& dialog) {
            auto& sequence = *dialog.findChild<ATreeBlank*>("1649");
            EXPECT_EQ(Cells(sequence), "3 1 1");
            Select(sequence, {0, 1, 2});
            QTest::keyClick(&sequence, Qt::Key_Delete);
            EXPECT_EQ(sequence.GetCurrentSection()->GetCount(), 0);
            dialog.reject();
        },
        [&] { Click(1606); });
    EXPECT_EQ(Material().GetCurrentLayer()->pictures.sequenceResult.size(), 3u);
}

TEST_F(SequenceDialog, APressOnAnUnselectedCellDragsItAtOnceAndOneOnNoCellDrawsTheBand)
{
    Answering(
        [&](QDialog& dialog) {
            auto& frames = *dialog.findChild<ATreeBlank*>("1043");
            auto& sequence = *dialog.findChild<ATreeBlank*>("1649");
            // Nothing is selected before the first press; the second press takes the first frame in place of the
            // third.
            DragFrom(frames, CellCentre(frames, 2), sequence);
            DragFrom(frames, CellCentre(frames, 0), sequence);
            EXPECT_EQ(Cells(sequence), "3 1");
            EXPECT_EQ(frames.GetCurrentSection()->GetSelectedCount(), 1);
            EXPECT_EQ(frames.GetCurrentCell(), 0);
            // Within the sequence the unselected first cell moves behind the selected second at once.
            ASSERT_EQ(sequence.GetCurrentCell(), 1);
            DragFrom(sequence, CellCentre(sequence, 0), sequence);
            EXPECT_EQ(Cells(sequence), "1 3");

            // From the space after the cells a drag selects what it spans and moves nothing.
            sequence.SelectAll(false);
            QWidget& view = *sequence.viewport();
            const QPoint empty(view.width() - 4, view.height() - 4), first = CellCentre(sequence, 0);
            QTest::mousePress(&view, Qt::LeftButton, {}, empty);
            QTest::mouseMove(&view, empty - QPoint(8, 0));
            QTest::mouseMove(&view, first);
            QTest::mouseRelease(&view, Qt::LeftButton, {}, first);
            EXPECT_EQ(Cells(sequence), "1 3");
            EXPECT_EQ(sequence.GetCurrentSection()->GetSelectedCount(), 2);
            dialog.reject();
        },
        [&] { Click(1606); });
}

TEST_F(SequenceDialog, TheDragImageFollowsThePointerOverTheSequenceAndShowsAMoveOrACopy)
{
    Answering(
        [&](QDialog& dialog) {
            auto& frames = *dialog.findChild<ATreeBlank*>("1043");
            auto& sequence = *dialog.findChild<ATreeBlank*>("1649");
            // The frames show at the size of the page's preview, which opened the editor.
            EXPECT_EQ(frames.GetCurrentSection()->GetCellSize(), QSize(120, 120) + QSize(2, 2) * ATreeBlank::kPadding);
            QWidget& view = *frames.viewport();
            const QPoint start = CellCentre(frames, 0);
            const QPoint there = view.mapFromGlobal(sequence.viewport()->mapToGlobal(QPoint(40, 40)));
            QTest::mousePress(&view, Qt::LeftButton, {}, start);
            QTest::mouseMove(&view, start + QPoint(8, 0));
            QTest::mouseMove(&view, there);
            QWidget* image = frames.GetDragImage();
            ASSERT_TRUE(image && image->isVisible());
            const QRect shown = image->geometry();
            EXPECT_TRUE(shown.contains(view.mapToGlobal(there))) << "under the pointer";
            EXPECT_TRUE(
                QRect(sequence.viewport()->mapToGlobal(QPoint(0, 0)), sequence.viewport()->size()).intersects(shown))
                << "over the other panel";
            const QImage move = image->grab().toImage();
            QTest::keyPress(&frames, Qt::Key_Control);
            const QImage copy = frames.GetDragImage()->grab().toImage();
            EXPECT_NE(move, copy) << "a copy has a mark of its own";
            QTest::keyRelease(&frames, Qt::Key_Control);
            EXPECT_EQ(frames.GetDragImage()->grab().toImage(), move);
            QTest::mouseRelease(&view, Qt::LeftButton, {}, there);
            EXPECT_FALSE(frames.GetDragImage());
            EXPECT_EQ(Cells(sequence), "1");
            dialog.reject();
        },
        [&] { Click(1606); });
}

TEST_F(SequenceDialog, WithoutAnimationThePreviewShowsTheFirstPictureFromTheStart)
{
    MakeThreeOneOne();
    GetEditorOptions().animateSequence = false;
    Answering(
        [&](QDialog& dialog) {
            auto* preview = dialog.findChild<QLabel*>("1156");
            ASSERT_TRUE(preview);
            const QImage shown = preview->pixmap().toImage();
            ASSERT_FALSE(shown.isNull());
            EXPECT_EQ(qBlue(shown.pixel(shown.rect().center())), 0x30) << "the order's first frame, the third";
            QTest::qWait(CDialogSequence::kAnimationMs + 200);
            EXPECT_EQ(preview->pixmap().toImage(), shown) << "and stays";
            dialog.reject();
        },
        [&] { Click(1606); });
    GetEditorOptions().animateSequence = true;
}

// An order without elements plays the frames as they are listed, as no order does: OK leaves it as it is.
TEST_F(SequenceDialog, AnEmptyOrderLeftAsItIsChangesNothing)
{
    Material().GetCurrentLayer()->pictures.sequence = CSequence{};
    Answering([&](QDialog& dialog) { dialog.accept(); }, [&] { Click(1606); });
    EXPECT_TRUE(Material().GetCurrentLayer()->pictures.sequence) << "no step took it away";
}

TEST_F(SequenceDialog, TheSceneAndAGameOnTheSavedFilePlayTheSequence)
{
    MakeThreeOneOne();
    // One particle that lives on, whose pictures change ten times a second.
    CParticlesLib& type = Type();
    type.singleParticle = true;
    SetRange(type.Curve(ParticleParam::Life), 100, 100);
    CTrackMaterial& layer = Material().GetLayer(Material().currentLayer);
    layer.pictureData.rateMin = layer.pictureData.rateMax = 10;
    document.UpdateViews();
    document.RestartAnimation();

    // The second frame never shows, though it would every third of a second in the plain order.
    std::set<int> seen;
    QElapsedTimer played;
    played.start();
    while (played.elapsed() < 2000 || seen.size() < 2) {
        seen.merge(BluesInTheScene());
        if (seen.contains(0x20) || played.elapsed() > 10'000)
            break;
        QTest::qWait(30);
    }
    EXPECT_EQ(seen, (std::set<int>{0x10, 0x30}));

    CApiSaveConfig config;
    config.atlasWidth = config.atlasHeight = 64;
    const QString effect = Path("order.ptc");
    ASSERT_TRUE(SaveApiState(document, effect, config));
    std::string shown;
    for (int steps = 1; steps <= 7; ++steps) {
        const HostRun run = RunLibraryHost(ToUtf8(effect), "Emitter", 100, steps);
        ASSERT_FALSE(run.pages.empty());
        ASSERT_GE(run.vertices.size(), 6u);
        const std::optional<DORUV_IMAGE> page = LoadImageFile(folder.Path(run.pages[0].file));
        ASSERT_TRUE(page);
        const std::uint32_t colour = SampleQuadEdges(*page, std::span(run.vertices).first(6)).first;
        shown += colour == 0xFF000030 ? '3' : colour == 0xFF000010 ? '1' : colour == 0xFF000020 ? '2' : '?';
    }
    EXPECT_NE(std::string("311311311311").find(shown), std::string::npos) << shown;
}

}  // namespace
}  // namespace Zuverida
