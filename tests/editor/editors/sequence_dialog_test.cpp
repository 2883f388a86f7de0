#include "editor/editors/storage/storage_groups.h"
#include "editor/editors/storage/thumbnail_panel.h"
#include "engine/graphics/materials/material.h"
#include "engine/graphics/materials/material_layer.h"
#include "engine/model/file/effect_file.h"
#include "tests/editor/editors/frames_fixture.h"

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
        const QPoint there = cell < 0 ? QPoint(sequence.viewport()->width() - 4, sequence.viewport()->height() - 4)
                                      : CellCentre(sequence, cell);
        // The source keeps the mouse while the button is down, so the points are its own.
        QWidget& view = *source.viewport();
        const QPoint start = CellCentre(source, source.GetCurrentCell());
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

}  // namespace
}  // namespace Zuverida
