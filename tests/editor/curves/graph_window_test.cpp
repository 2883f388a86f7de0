#include "editor/base/command_table.h"
#include "editor/base/options.h"
#include "editor/curves/model/graph_clip.h"
#include "editor/curves/range_edit.h"
#include "editor/sceneview/time_marker.h"
#include "editor/widgets/spin_button.h"
#include "engine/runtime/state/dimension.h"
#include "tests/editor/curves/graph_fixture.h"

#include <QClipboard>
#include <QMimeData>
#include <QTextBrowser>

namespace Zuverida {
namespace {

using enum GraphCommand;
using Param = ParticleParam;

constexpr int kLower = GraphValuers::kLowerId, kUpper = GraphValuers::kUpperId;

class GraphWindows : public GraphTest {
protected:
    /// Plays on, and answers the life in milliseconds of the particle born last.
    int GetNewestLife()
    {
        for (int step = 0; step < 60; ++step)
            Preview().GetScene().Step(33);
        const ParticlePool& pool = (*Preview().GetScene().GetActiveEmitter().GetDimensionSystem())[0].pool;
        return pool.living.empty() ? 0 : pool.Record(pool.living.back()).totalLife;
    }

    void Turn(int delta)
    {
        QWheelEvent event(QPointF(100, 100), graph->mapToGlobal(QPointF(100, 100)), {}, {0, delta}, {}, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(graph, &event);
    }
};

TEST_F(GraphWindows, ATypedRangeChangesHowLongParticlesLive)
{
    Show(Param::Life);
    EXPECT_EQ(Control<CValuer>(kLower)->GetText(), "0.1");
    EXPECT_EQ(Control<CValuer>(kUpper)->GetText(), "10");
    const int steps = CountSteps();

    TypeInto(kUpper, "8/4");
    EXPECT_EQ(Control<CValuer>(kUpper)->GetText(), "2");
    EXPECT_EQ(CountSteps(), steps + 1);
    EXPECT_NEAR(GetNewestLife(), 1050, 100);

    TypeInto(kUpper, "1.25");
    EXPECT_EQ(Curve(Param::Life).GetUpperValue(), 1.25f);
}

// A range end from 1000 up shows its integer part, as the value axis does; an empty range shows both ends on the
// lower one's row, the upper label 14 pixels higher.
TEST_F(GraphWindows, TheRangeLabelsShowLargeEndsCutAndAnEmptyRangeStacked)
{
    Show(Param::Life);
    auto* lower = Control<CValuer>(kLower);
    auto* upper = Control<CValuer>(kUpper);
    const std::pair<float, const char*> ends[] = {{1234.56f, "1234"}, {999.5f, "999.5"}, {12.5f, "12.5"}, {3, "3"}};
    for (const auto& [end, text] : ends) {
        Curve(Param::Life).SetOutputRange(0.1f, end);
        graph->Refresh();
        EXPECT_EQ(upper->GetText(), text) << end;
    }

    Curve(Param::Life).SetOutputRange(5, 5);
    graph->Refresh();
    ASSERT_TRUE(lower->isVisible());
    ASSERT_TRUE(upper->isVisible());
    EXPECT_NEAR(lower->geometry().center().y(), graph->GetGraph().GetMapping().ValueToScreen({0, 0}).y(), 1);
    EXPECT_EQ(upper->geometry().center().y(), lower->geometry().center().y() - 14);
}

TEST_F(GraphWindows, TheRangeEndsHaveADottedUnderline)
{
    Show(Param::Life);
    for (const int id : {kLower, kUpper}) {
        auto* end = Control<CValuer>(id);
        const QImage shown = end->grab().toImage();
        const int row = shown.height() - 2;
        EXPECT_EQ(shown.pixelColor(1, row), QColor(96, 96, 96)) << id;
        EXPECT_EQ(shown.pixelColor(4, row), QColor(96, 96, 96)) << id;
        EXPECT_NE(shown.pixelColor(2, row), QColor(96, 96, 96)) << id;
        EXPECT_NE(shown.pixelColor(3, row), QColor(96, 96, 96)) << id;
    }
}

// The squares of the first keys reach 4 pixels left of the plot; the numbers of the value axis and of the range end
// two pixels before them, so that they never seem to touch.
TEST_F(GraphWindows, TheAxisNumbersKeepClearOfTheFirstKeys)
{
    for (const Param param : {Param::Life, Param::Size}) {
        Show(param);
        const QImage picture = graph->grab().toImage();
        const double scale = double(picture.width()) / graph->width();
        const QRect strip = graph->GetGraph().GetMapping().GetStripRect();
        for (const int column : {strip.x() - kPointHalfSize - 1, strip.x() - kPointHalfSize - 2}) {
            for (int y = strip.y(); y <= strip.bottom(); ++y)
                EXPECT_GT(qGray(picture.pixel(int(column * scale), int(y * scale))), 160)
                    << "a dark pixel at " << column << ", " << y << " left of the strip at " << strip.x();
        }
    }
}

TEST_F(GraphWindows, TheRangeFieldShowsAtOnceAndEscapeTakesItBack)
{
    Show(Param::Life);
    const int steps = CountSteps();
    const auto field = [&] { return Control<CEditMinMax>(CEditMinMax::kId); };
    const auto upArrow = [&] {
        const QWidget* spin = field()->findChild<CSpinButtonCtrlExt*>();
        return spin->mapTo(graph, QPoint(spin->width() / 2, 2));
    };

    Click(Control(kUpper));
    ASSERT_TRUE(field()->isVisible());
    Click(upArrow());
    Click(upArrow());
    EXPECT_EQ(Curve(Param::Life).GetUpperValue(), 12);
    EXPECT_EQ(Control<CValuer>(kUpper)->GetText(), "12");
    Press(Qt::Key_Escape);
    EXPECT_FALSE(field()->isVisible());
    EXPECT_EQ(Curve(Param::Life).GetUpperValue(), 10);
    EXPECT_EQ(CountSteps(), steps);
    EXPECT_FALSE(document.IsModified());

    // A number out of range turns the field red and never reaches the curve; Enter keeps the last good one.
    Click(Control(kLower));
    QTest::keyClicks(field(), "700");
    EXPECT_TRUE(field()->IsInvalid());
    EXPECT_EQ(Curve(Param::Life).GetLowerValue(), 7);
    Press(Qt::Key_Return);
    EXPECT_FALSE(field()->isVisible());
    EXPECT_EQ(Control<CValuer>(kLower)->GetText(), "7");

    graph->ExecuteCommand(EditUpperValue);
    EXPECT_TRUE(field()->hasFocus());
    EXPECT_EQ(field()->text(), "10.00");
    Press(Qt::Key_Escape);
    EXPECT_EQ(CountSteps(), steps + 1);
}

TEST_F(GraphWindows, EachGestureOnAPointIsOneStep)
{
    Show(Param::Life);
    const auto point = [&] { return *Curve(Param::Life).GetPoint(0, 1); };
    int steps = CountSteps();

    Click(At({50, 10}), Qt::ShiftModifier);
    ASSERT_EQ(Curve(Param::Life).GetPointCount(0), 2);
    EXPECT_EQ(CountSteps(), ++steps);

    const float value = point().position.y;
    Drag(At(point().position), At({70, value}));
    EXPECT_NEAR(point().position.x, 70, 1);
    EXPECT_EQ(point().position.y, value);
    EXPECT_EQ(CountSteps(), ++steps);

    Drag(At(point().position), At(point().position) + QPoint(1, 1));
    EXPECT_EQ(CountSteps(), steps) << "a slip of the hand";

    ChooseFromMenu(Curved);
    EXPECT_FALSE(point().sharp);
    EXPECT_EQ(CountSteps(), ++steps);

    const QPoint handle = At(point().position + point().inHandle);
    Drag(handle, handle + QPoint(-20, -10));
    EXPECT_GT(point().inHandle.y, 10);
    EXPECT_EQ(point().outHandle, -point().inHandle);
    EXPECT_EQ(CountSteps(), ++steps);

    Press(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_NEAR(At(point().position).y(), At({0, value}).y() - 10, 1);
    EXPECT_EQ(CountSteps(), ++steps);

    Press(Qt::Key_Delete);
    EXPECT_EQ(Curve(Param::Life).GetPointCount(0), 1);
    EXPECT_EQ(CountSteps(), ++steps);

    for (int step = 0; step < 6; ++step)
        Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(document.IsModified());
}

TEST_F(GraphWindows, TheSceneFollowsADragBeforeItEnds)
{
    Show(Param::Life);
    Click(ChooseLines);
    ASSERT_EQ(Curve(Param::Life).GetEditableCurves(), 1u);
    Mouse(QTest::MousePress, At({0, 45}));
    MoveTo(At({0, 20}));
    EXPECT_TRUE(document.HasPendingUndo());
    EXPECT_NEAR(GetNewestLife(), 2080, 200);
    Mouse(QTest::MouseRelease, At({0, 20}));

    GetEditorOptions().showPosition = true;
    UpdateGraphTimeMarker(frame, Preview().GetScene());
    EXPECT_NEAR(graph->GetTimeMarker().value_or(-1), Preview().GetScene().GetActiveEmitter().GetTime() / 100, 0.1);
}

// The curve window marks how far the scene has played while the editor shows the position, and no more once the
// option is off.
TEST_F(GraphWindows, TheTimeMarkFollowsTheShowPositionOption)
{
    Show(Param::Life);
    graph->setFocus();
    QCoreApplication::processEvents();
    QAction* option = frame.GetCommands().GetAction(Command::ShowPosition);
    ASSERT_FALSE(GetEditorOptions().showPosition);
    const auto marked = [&] {
        QCoreApplication::processEvents();
        return QTest::qWaitFor([&] { return graph->GetTimeMarker().has_value(); }, 1500);
    };
    EXPECT_FALSE(marked()) << "off: no mark";
    option->trigger();
    ASSERT_TRUE(GetEditorOptions().showPosition);
    EXPECT_TRUE(marked()) << "on: the scene's frames mark it";
    option->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !graph->GetTimeMarker().has_value(); }, 1500)) << "off again";
}

TEST_F(GraphWindows, PointsRangeAndViewReturnAfterReopening)
{
    Show(Param::Size);
    TypeInto(kUpper, "250");
    Show(Param::LifeSize);
    const QPoint free = graph->GetGraph().GetStripRect(1).center();
    Drag(free, free + QPoint(0, 60), Qt::RightButton);
    Click(free, Qt::ControlModifier);
    const QPoint gap = graph->GetGraph().GetSeparatorRect(1).topLeft() + QPoint(8, 20);
    const int stripLeft = graph->GetGraph().GetStripRect(1).x();
    Drag(gap, gap - QPoint(40, 0));
    const int height = graph->height();
    Drag({100, height - 1}, {100, height + 29});
    const VECTOR2 added = Curve(Param::LifeSize).GetPoint(1, 1)->position;
    const QPoint pixel = At(added);
    EXPECT_GT(added.y, 110);

    ASSERT_TRUE(document.Save(Path("saved.ptc")));
    ASSERT_TRUE(document.Open(Path("start.ptc")));
    SelectType();
    EXPECT_EQ(graph->height(), height);
    ASSERT_TRUE(document.Open(Path("saved.ptc")));
    SelectType();
    Show(Param::LifeSize);
    EXPECT_EQ(Curve(Param::Size).GetUpperValue(), 250);
    EXPECT_EQ(Curve(Param::LifeSize).GetPoint(1, 1)->position, added);
    EXPECT_EQ(graph->GetGraph().GetStripRect(1).x(), stripLeft - 40);
    EXPECT_EQ(graph->height(), height + 30);
    EXPECT_EQ(At(added), pixel);
}

// The side-by-side share follows every drag of a gap; the stacked share only a drag in the stacked arrangement.
TEST_F(GraphWindows, AGapDraggedInTheStackedArrangementSetsBothShares)
{
    Show(Param::LifeSize);
    graph->ExecuteCommand(GraphCommand::Stacked);
    QCoreApplication::processEvents();
    const QPoint gap = graph->GetGraph().GetSeparatorRect(1).topLeft() + QPoint(20, 8);
    Drag(gap, gap - QPoint(0, 15));
    const CParamLib& lower = *graph->GetGraph().GetParam(1);
    EXPECT_NE(lower.modeValue2, 0.5f);
    EXPECT_EQ(lower.modeValue1, lower.modeValue2);

    graph->ExecuteCommand(GraphCommand::SideBySide);
    QCoreApplication::processEvents();
    const float stacked = lower.modeValue2;
    const QPoint side = graph->GetGraph().GetSeparatorRect(1).topLeft() + QPoint(8, 20);
    Drag(side, side - QPoint(30, 0));
    EXPECT_NE(lower.modeValue1, stacked);
    EXPECT_EQ(lower.modeValue2, stacked);
}

// The values of a graph taller than its strip stay with the border that is dragged: with the top border they keep
// their place in the window, with the bottom one their distance from it.
TEST_F(GraphWindows, TheValuesFollowTheDraggedBorder)
{
    Curve(Param::Size).defaultCellScale.y = 100;
    SelectEmitter();
    SelectType();
    Show(Param::Size);
    const QPoint free = graph->GetGraph().GetStripRect(0).center();
    Drag(free, free + QPoint(0, 50), Qt::RightButton);
    const VECTOR2 value{50, Curve(Param::Size).GetPoint(0, 0)->position.y};
    const QPoint before = At(value);
    ASSERT_GE(graph->GetGraph().GetMapping().GetScroll(), 40);

    const int height = graph->height();
    Mouse(QTest::MousePress, {100, 1});
    const QPoint above = graph->mapToGlobal(QPoint(100, -29));
    MoveTo({100, -29});
    Mouse(QTest::MouseRelease, graph->mapFromGlobal(above));
    ASSERT_EQ(graph->height(), height + 30);
    EXPECT_EQ(At(value), before);

    Drag({100, graph->height() - 1}, {100, graph->height() + 19});
    EXPECT_EQ(At(value), before + QPoint(0, 20));
}

TEST_F(GraphWindows, CollapseMaximiseAndZoomWithoutAnEdit)
{
    SelectEmitter();
    Show(EmitterParam::Zoom);
    Click(Maximise);
    EXPECT_GT(graph->height(), 400);
    const float cell = graph->GetGraph().GetMapping().GetCellSize().y;
    for (const int delta : {0, 40, 40})
        Turn(delta);
    EXPECT_EQ(graph->GetGraph().GetMapping().GetCellSize().y, cell);
    Turn(40);
    EXPECT_FLOAT_EQ(graph->GetGraph().GetMapping().GetCellSize().y, cell * 1.5f);

    Click(Collapse);
    EXPECT_EQ(graph->height(), 26);
    EXPECT_FALSE(document.IsModified());
    TypeInto(GraphValuers::kFirstPointId, "250");
    EXPECT_EQ(Curve(EmitterParam::Zoom).GetConstantValue(), 250);
    Click(Restore);
    EXPECT_EQ(graph->height(), 130);
    EXPECT_TRUE(graph->GetGraph().GetMapping().IsPointInStrip({0, 250}));

    Click(graph->GetButtonRect(Help).topLeft() + QPoint(30, 6));
    EXPECT_TRUE(frame.findChild<QTextBrowser*>("help")->toPlainText().contains("Zoom"));
}

// Maximised, a window fills the pane but 5 pixels, and its graph is 70 pixels lower than the window; normal, 47.
TEST_F(GraphWindows, AMaximisedGraphKeepsAWiderMarginBelow)
{
    SelectEmitter();
    Show(EmitterParam::Zoom);
    ASSERT_EQ(graph->height(), 130) << "a window without rows";
    EXPECT_EQ(graph->GetGraph().GetGraphRect().height(), 130 - 47);
    Click(Maximise);
    EXPECT_EQ(graph->height(), graph->parentWidget()->parentWidget()->height() - 5);
    EXPECT_EQ(graph->GetGraph().GetGraphRect().height(), graph->height() - 70);
    EXPECT_EQ(graph->GetGraph().GetGraphRect().top(), 22);
}

TEST_F(GraphWindows, LookingChangesNothing)
{
    const Bytes before = document.File().TakeSnapshot().bytes;
    SelectEmitter();
    for (int param = 0; param < CParticleSystemLib::kParamCount; ++param)
        Show(static_cast<EmitterParam>(param));
    SelectType();
    for (int param = static_cast<int>(Param::Life); param < static_cast<int>(Param::Shape); ++param) {
        Show(static_cast<Param>(param));
        const CParamLib& curve = *graph->GetParam();
        EXPECT_TRUE(graph->GetGraph().GetMapping().IsPointInStrip(curve.GetPoint(0, 0)->position)) << param;
        MoveTo(At(curve.GetPoint(0, 0)->position));
    }
    EXPECT_TRUE(document.File().TakeSnapshot().bytes == before);
    EXPECT_FALSE(document.IsModified() || document.CanUndo());
}

TEST_F(GraphWindows, APointIsShownAsHoveredOnlyWhileThePointerIsOnIt)
{
    Show(Param::Life);
    const auto pointIsBlack = [&] {
        const QImage image = graph->grab().toImage();
        const QPoint centre = At(Curve(Param::Life).GetPoint(0, 0)->position) * image.devicePixelRatio();
        return image.pixel(centre) == qRgb(0, 0, 0);
    };
    const QPoint start = At(Curve(Param::Life).GetPoint(0, 0)->position);
    MoveTo(start);
    EXPECT_TRUE(pointIsBlack());

    // The point and its label follow a drag, and go back to plain when it ends, though the pointer is on it.
    Drag(start, start + QPoint(0, -10));
    EXPECT_FALSE(pointIsBlack());
    MoveTo(At(Curve(Param::Life).GetPoint(0, 0)->position) + QPoint(1, 0));
    EXPECT_TRUE(pointIsBlack()) << "a move over it shows it again";

    // Dragged above the window and let go beside it, the point stays at the top, away from the pointer.
    Mouse(QTest::MousePress, At(Curve(Param::Life).GetPoint(0, 0)->position));
    for (const QPoint step : {QPoint(0, -10), QPoint(0, -60), QPoint(-40, -graph->height())})
        MoveTo(start + step);
    Mouse(QTest::MouseRelease, start + QPoint(-40, -graph->height()));
    EXPECT_FALSE(pointIsBlack());
    EXPECT_GT(Curve(Param::Life).GetPoint(0, 0)->position.y, 5);
}

TEST_F(GraphWindows, UndoEndsAHoverADragAndATypedEdit)
{
    Show(Param::Life);
    const QPoint pixel = At({50, 10});
    Click(pixel, Qt::ShiftModifier);
    MoveTo(pixel);
    Press(Qt::Key_Z, Qt::ControlModifier);
    graph->repaint();
    EXPECT_EQ(Curve(Param::Life).GetPointCount(0), 1);

    Mouse(QTest::MousePress, At({50, 45}));
    MoveTo(pixel);
    Press(Qt::Key_Z, Qt::ControlModifier);
    MoveTo(pixel + QPoint(20, 0));
    Mouse(QTest::MouseRelease, pixel);
    EXPECT_EQ(Curve(Param::Life).GetPointCount(0), 1);
    EXPECT_FALSE(document.IsModified());

    // The range field shows its number at once, so undo first takes back what it has changed so far.
    TypeInto(kUpper, "4");
    Click(Control(kUpper));
    QTest::keyClicks(QApplication::focusWidget(), "7");
    EXPECT_EQ(Curve(Param::Life).GetUpperValue(), 7);
    document.Undo();
    EXPECT_FALSE(Control(CEditMinMax::kId)->isVisible());
    Press(Qt::Key_Return);
    EXPECT_EQ(Control<CValuer>(kUpper)->GetText(), "4");
    document.Undo();
    EXPECT_EQ(Control<CValuer>(kUpper)->GetText(), "10");
    EXPECT_FALSE(document.IsModified());
}

TEST_F(GraphWindows, UndoInTheMiddleOfAnyGestureTakesItBackAndEndsIt)
{
    Show(Param::Life);
    Click(At({50, 10}), Qt::ShiftModifier);
    ChooseFromMenu(Curved);
    const CPset point = *Curve(Param::Life).GetPoint(0, 1);
    const QPoint pixel = At(point.position);
    const QPoint handle = At(point.position + point.outHandle);

    struct Gesture {
        const char* name;
        QPoint from;
        QPoint by;
        bool edits = true;
        Qt::MouseButton button = Qt::LeftButton;
    };
    for (const Gesture& gesture :
         {Gesture{"point", pixel, {20, -15}}, Gesture{"handle", handle, {10, 20}},
          Gesture{"marker", At({0, 90}) + QPoint(1, 0), {30, 0}}, Gesture{"band", At({70, 80}), {20, 20}, false},
          Gesture{"scroll", At({70, 80}), {0, 30}, false, Qt::RightButton}}) {
        Mouse(QTest::MousePress, gesture.from, gesture.button);
        MoveTo(gesture.from + gesture.by / 2);
        MoveTo(gesture.from + gesture.by);
        const bool changed = document.HasPendingUndo();
        EXPECT_EQ(changed, gesture.edits) << gesture.name;
        Press(Qt::Key_Z, Qt::ControlModifier);
        const Bytes undone = document.File().TakeSnapshot().bytes;
        MoveTo(gesture.from + gesture.by * 2);
        Mouse(QTest::MouseRelease, gesture.from + gesture.by * 2, gesture.button);
        graph->repaint();
        EXPECT_TRUE(document.File().TakeSnapshot().bytes == undone) << gesture.name;
        if (!changed)
            document.Redo();  // the undo took back the step before
        Click(pixel);
    }

    QTest::keyPress(frame.windowHandle(), Qt::Key_Up);
    QTest::keyPress(frame.windowHandle(), Qt::Key_Up);
    Press(Qt::Key_Z, Qt::ControlModifier);
    QTest::keyRelease(frame.windowHandle(), Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_EQ(Curve(Param::Life).GetPoint(0, 1)->position, point.position);
    EXPECT_FALSE(document.HasPendingUndo());
}

TEST_F(GraphWindows, UndoLeavesTheViewAlone)
{
    SelectEmitter();
    Show(EmitterParam::Zoom);
    Click(At({50, 40}), Qt::ShiftModifier);
    Drag(At({30, 20}), At({30, 20}) + QPoint(0, 30), Qt::RightButton);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Curve(EmitterParam::Zoom).GetPointCount(), 1);
    EXPECT_EQ(graph->GetGraph().GetMapping().GetScroll(), 30);
}

TEST_F(GraphWindows, TheIntervalMarkersCannotCross)
{
    Show(Param::Life);
    const auto emitter = [&] { return document.GetSelectedEmitter(); };
    Drag(At({0, 90}) + QPoint(1, 0), At({40, 90}) + QPoint(1, 0));
    EXPECT_NEAR(emitter()->interval1, 40, 1);
    Drag(At({100, 90}) - QPoint(1, 0), At({10, 90}));
    EXPECT_FLOAT_EQ(emitter()->interval2, emitter()->interval1 + 0.01f);

    document.Undo();
    GetEditorOptions().lockIntervals = true;
    Drag(At({100, 90}) - QPoint(1, 0), At({70, 90}));
    EXPECT_EQ(emitter()->interval2, 100);
}

TEST_F(GraphWindows, CopiedPointsFitAnotherGraph)
{
    SelectEmitter();
    SetPoints(Curve(EmitterParam::Zoom), {{0, 100}, {50, 400}});
    Show(EmitterParam::Zoom);
    Click(At({80, 20}));
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_C, Qt::ControlModifier);

    Show(EmitterParam::Tint);
    Click(At({80, 60}));
    Press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Curve(EmitterParam::Tint).GetPointCount(), 2);
    EXPECT_EQ(Curve(EmitterParam::Tint).GetPoint(0, 0)->position, VECTOR2(0, 25));
    EXPECT_EQ(Curve(EmitterParam::Tint).GetPoint(0, 1)->position, VECTOR2(50, 100));

    const int steps = CountSteps();
    auto* cutShort = new QMimeData;
    cutShort->setData(DORUV_PARTICLES_CLIPBOARD_FORMAT_DIAGRAM,
                      QApplication::clipboard()->mimeData()->data(DORUV_PARTICLES_CLIPBOARD_FORMAT_DIAGRAM).chopped(9));
    QApplication::clipboard()->setMimeData(cutShort);
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(CountSteps(), steps);

    Press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Curve(EmitterParam::Tint).GetPointCount(), 1);
}

TEST_F(GraphWindows, ARandomCurveFollowsSettingsThatAreKept)
{
    Show(Param::Visibility);
    ChooseFromMenu(RandomSettings, [&](QDialog& dialog) {
        Fill(dialog, 1322, "7");
        Fill(dialog, 1321, "7");
        Fill(dialog, 1327, "30");
        EXPECT_FALSE(Control(1331, &dialog)->isEnabled());
        QTest::keyClick(Control(1231, &dialog), Qt::Key_Space);
        dialog.accept();
    });
    EXPECT_FALSE(document.IsModified());

    // Another window knows the settings only from their file.
    CParametrWnd restarted({document, frame.GetCommands(), GraphOwner::Particles},
                           {static_cast<int>(Param::Visibility)});
    restarted.ExecuteCommand(RandomCurve);
    const CParamLib first = Curve(Param::Visibility);
    Click(RandomCurve);
    for (const CParamLib& curve : {first, Curve(Param::Visibility)}) {
        EXPECT_EQ(curve.GetPointCount(0), 7);
        EXPECT_EQ(curve.GetPointCount(1), 1);
        for (const CPset& point : curve.GetPoints(0))
            EXPECT_LE(point.position.y, 30);
    }
    EXPECT_TRUE(first.IsDifferent(Curve(Param::Visibility)));
}

TEST_F(GraphWindows, TypedCoordinatesFollowTheLifeFactorAndNeverLoseThePoint)
{
    SetPoints(Curve(Param::LifeVisibility), {{0, 100}, {40, 33.333f}});
    Show(Param::LifeVisibility);
    TypeInto(GraphValuers::kLifeFactorId + 1, "50");
    const auto point = [&] { return Curve(Param::LifeVisibility).GetPoint(0, 1)->position; };
    const auto typeTime = [&](const char* text) {
        Answering(
            [&](QDialog& dialog) {
                Fill(dialog, 1227, text);
                dialog.accept();
            },
            [&] { Mouse(QTest::MouseDClick, At(point())); });
        ASSERT_EQ(Curve(Param::LifeVisibility).GetPointCount(), 2);
    };

    typeTime("30");
    EXPECT_EQ(point(), VECTOR2(60, 33.333f));
    typeTime("60");
    EXPECT_LE(point().x, 100);
}

}  // namespace
}  // namespace Zuverida
