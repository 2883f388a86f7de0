#include "engine/graphics/materials/material.h"
#include "engine/graphics/materials/material_layer.h"
#include "engine/model/file/effect_file.h"
#include "tests/editor/editors/frames_fixture.h"

#include <QListWidget>
#include <QMimeData>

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
    static void Select(QListWidget& panel, std::initializer_list<int> rows)
    {
        Qt::KeyboardModifiers modifiers;
        for (const int row : rows) {
            const QRect cell = panel.visualItemRect(panel.item(row));
            QTest::mouseClick(panel.viewport(), Qt::LeftButton, modifiers, cell.center());
            modifiers = Qt::ControlModifier;
        }
    }

    /// Drops what is selected in the panel that `format` names, onto the sequence at `row` or after its cells.
    static void Drop(QListWidget& sequence, const char* format, int row = -1,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMimeData data;
        data.setData(format, {});
        const QPoint point = row < 0 ? QPoint(sequence.viewport()->width() - 4, sequence.viewport()->height() - 4)
                                     : sequence.visualItemRect(sequence.item(row)).center();
        // Through the dialog's window, which finds the panel under the point.
        QWidget& window = *sequence.window();
        const QPoint inWindow = sequence.viewport()->mapTo(&window, point);
        QDragEnterEvent enter(inWindow, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, modifiers);
        QDropEvent drop(inWindow, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(window.windowHandle(), &enter);
        QCoreApplication::sendEvent(window.windowHandle(), &drop);
        QCoreApplication::processEvents();
    }

    static QString Cells(const QListWidget& panel)
    {
        QStringList texts;
        for (int row = 0; row < panel.count(); ++row)
            texts << panel.item(row)->text();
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
            auto& frames = *dialog.findChild<QListWidget*>("1043");
            auto& sequence = *dialog.findChild<QListWidget*>("1649");
            EXPECT_EQ(Cells(frames), "1 2 3");
            Select(frames, {2, 0});
            Drop(sequence, "application/x-zuverida-sequence-frames");
            EXPECT_EQ(Cells(sequence), "3 1");
            Select(frames, {1});
            Drop(sequence, "application/x-zuverida-sequence-frames", 0, Qt::ControlModifier);
            EXPECT_EQ(Cells(sequence), "2 3 1");
            Select(sequence, {1});
            Drop(sequence, "application/x-zuverida-sequence-cells", 0);
            EXPECT_EQ(Cells(sequence), "3 1");
            Select(frames, {0});
            Drop(sequence, "application/x-zuverida-sequence-frames");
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
            auto& sequence = *dialog.findChild<QListWidget*>("1649");
            EXPECT_EQ(Cells(sequence), "3 1 1");
            Select(sequence, {0, 1, 2});
            QTest::keyClick(&sequence, Qt::Key_Delete);
            EXPECT_EQ(sequence.count(), 0);
            dialog.reject();
        },
        [&] { Click(1606); });
    EXPECT_EQ(Material().GetCurrentLayer()->pictures.sequenceResult.size(), 3u);
}

}  // namespace
}  // namespace Zuverida
