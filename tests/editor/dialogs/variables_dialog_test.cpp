#include "editor/base/folders.h"
#include "editor/base/language.h"
#include "editor/curves/painting/glyphs.h"
#include "editor/curves/parametr_wnd.h"
#include "editor/dialogs/variables/variable_name_dialog.h"
#include "editor/dialogs/variables/variables_dialog.h"
#include "editor/grid/grid_valuer.h"
#include "editor/sceneview/scene_window.h"
#include "engine/runtime/render/particle_sorter.h"
#include "engine/runtime/render_states/render_changes.h"
#include "engine/runtime/state/compiled_set.h"
#include "tests/editor/dialogs/dialog_fixture.h"
#include "tests/library/shadergen/shader_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <doruv/doruv.h>

#include <optional>
#include <tuple>

namespace Zuverida {
namespace {

class VariablesDialog : public DialogTest {
protected:
    /// Runs Custom Variables on the selection, and has `work` done in the dialog.
    void InVariables(const std::function<void(CDialogMeta&, CGridVariableWnd&)>& work)
    {
        Answering(
            [&](QDialog& dialog) {
                auto& variables = static_cast<CDialogMeta&>(dialog);
                work(variables, variables.GetGrid());
            },
            [&] { Press(Qt::Key_Return, Qt::AltModifier); });
    }

    /// Adds a variable by a typed name, and gives it a type.
    static void AddVariable(CDialogMeta& dialog, const QString& name, MetaType type)
    {
        InNextDialog([name](QDialog& names) {
            auto* box = names.findChild<QComboBox*>("1212");
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), name);
            ClickButton(names, 1);
        });
        ClickButton(dialog, 1544);
        CGridVariableWnd& grid = dialog.GetGrid();
        const int row = grid.GetRowCount() - 1;
        ASSERT_EQ(grid.GetCurrentRow(), row);
        Choose(grid, *FindCell<CElementList>(grid, kVariableTypeColumn, row), static_cast<int>(type));
    }

    static void TypeInto(QPlainTextEdit& box, const QString& text)
    {
        box.setFocus();
        QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(&box, text);
    }

    CMetaList& EmitterVariables() const { return document.GetSelectedEmitter()->meta; }
};

TEST_F(VariablesDialog, TwoStringsKeepTheirTextsAndOkIsOneStep)
{
    SelectEmitter();
    const int steps = CountSteps();
    InVariables([&](CDialogMeta& dialog, CGridVariableWnd& grid) {
        const int height = dialog.height();
        AddVariable(dialog, "first", MetaType::String);
        EXPECT_TRUE(dialog.GetTextBox().isVisible());
        EXPECT_GE(dialog.height(), height + 128);
        TypeInto(dialog.GetTextBox(), "alpha");
        AddVariable(dialog, "second", MetaType::String);
        EXPECT_EQ(dialog.GetTextBox().toPlainText(), "");
        TypeInto(dialog.GetTextBox(), "beta");
        ClickRow(grid, kVariableNameColumn, 0);
        EXPECT_EQ(dialog.GetTextBox().toPlainText(), "alpha");
        ClickRow(grid, kVariableNameColumn, 1);
        EXPECT_EQ(dialog.GetTextBox().toPlainText(), "beta");
        // A new variable whose name is not given leaves the text where it was.
        InNextDialog([](QDialog& names) { ClickButton(names, 2); });
        ClickButton(dialog, 1544);
        EXPECT_EQ(grid.GetRowCount(), 2);
        EXPECT_TRUE(dialog.GetTextBox().isVisible());
        EXPECT_EQ(dialog.GetTextBox().toPlainText(), "beta");
        TypeInto(dialog.GetTextBox(), "!");
        // The timer takes what is typed within a second.
        QTest::qWait(1100);
        EXPECT_EQ(EmitterVariables().entries[1].stringValue, "beta!");
        AddVariable(dialog, "count", MetaType::Int);
        EXPECT_FALSE(dialog.GetTextBox().isVisible());
        EXPECT_LT(dialog.height(), height + 128);
        Capture(dialog, "variables");
        ClickButton(dialog, 1);
    });
    ASSERT_EQ(EmitterVariables().GetCount(), 3);
    EXPECT_EQ(EmitterVariables().entries[0].stringValue, "alpha");
    EXPECT_EQ(EmitterVariables().entries[1].stringValue, "beta!");
    EXPECT_EQ(EmitterVariables().entries[2].type, MetaType::Int);
    EXPECT_EQ(CountSteps(), steps + 1);
    EXPECT_TRUE(document.IsModified());
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(EmitterVariables().GetCount(), 0);
}

TEST_F(VariablesDialog, ADiagramIsOfferedWhereverOneStandsAndCancelKeepsTheBytes)
{
    CMeta diagram;
    diagram.name = "wave";
    diagram.type = MetaType::Diagram;
    document.GetSelectedEmitter()->meta.entries.push_back(diagram);
    Type().metaList.AddEntry().name = "plain";
    const QByteArray before = SavedBytes();
    const int steps = CountSteps();

    InVariables([&](CDialogMeta& dialog, CGridVariableWnd& grid) {
        EXPECT_EQ(FindCell<CElementList>(grid, kVariableTypeColumn, 0)->GetItemCount(), 4);
        // A name picked from those of the project takes its type; a typed one is a bool; one of this list is refused.
        InNextDialog([](QDialog& names) {
            auto* box = names.findChild<QComboBox*>("1212");
            box->lineEdit()->setText("plain");
            ClickButton(names, 1);
            EXPECT_TRUE(names.isVisible());
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
            QTest::qWait(50);
            auto* popup = static_cast<QWidget*>(box->view());
            QTest::keyClick(popup, Qt::Key_Home);
            QTest::keyClick(popup, Qt::Key_Return);
            EXPECT_EQ(box->currentText(), "wave");
            ClickButton(names, 1);
        });
        ClickButton(dialog, 1544);
        ASSERT_EQ(Type().metaList.GetCount(), 2);
        EXPECT_EQ(Type().metaList.entries[1].type, MetaType::Diagram);
        const CElementList& types = *FindCell<CElementList>(grid, kVariableTypeColumn, 1);
        EXPECT_EQ(types.GetItemCount(), 5);
        EXPECT_EQ(types.GetCurText(), "diagram");
        EXPECT_TRUE(Type().metaList.entries[1].particleCurve && Type().metaList.entries[1].lifeCurve);
        Capture(dialog, "variables_diagram");
        ClickButton(dialog, 2);
    });
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(CountSteps(), steps);

    CMetaList defaults;
    defaults.entries.push_back(diagram);
    document.File().metaTemplates.folder = defaults;
    Answering(
        [&](QDialog& dialog) {
            auto& grid = static_cast<CDialogMeta&>(dialog).GetGrid();
            EXPECT_EQ(FindCell<CElementList>(grid, kVariableTypeColumn, 0)->GetItemCount(), 5);
            AddVariable(static_cast<CDialogMeta&>(dialog), "flag", MetaType::Float);
            EXPECT_EQ(FindCell<CElementList>(grid, kVariableTypeColumn, 1)->GetItemCount(), 4);
            ClickButton(dialog, 1);
        },
        [&] { frame.GetCommands().Run(Command::AutoVariablesFolder); });
    EXPECT_EQ(document.File().metaTemplates.folder.GetCount(), 2);
    EXPECT_EQ(CountSteps(), steps + 1);
    EXPECT_TRUE(document.IsModified());
}

TEST_F(VariablesDialog, ANewVariableKeepsThePickedTypeThoughItsNameIsEditedAfter)
{
    CMeta diagram;
    diagram.name = "wave";
    diagram.type = MetaType::Diagram;
    document.GetSelectedEmitter()->meta.entries.push_back(diagram);
    InVariables([&](CDialogMeta& dialog, CGridVariableWnd&) {
        InNextDialog([](QDialog& names) {
            auto* box = names.findChild<QComboBox*>("1212");
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
            QTest::qWait(50);
            auto* popup = static_cast<QWidget*>(box->view());
            QTest::keyClick(popup, Qt::Key_Home);
            QTest::keyClick(popup, Qt::Key_Return);
            ASSERT_EQ(box->currentText(), "wave");
            QTest::keyClick(box->lineEdit(), Qt::Key_End);
            QTest::keyClicks(box->lineEdit(), "2");
            ClickButton(names, 1);
        });
        ClickButton(dialog, 1544);
        ASSERT_EQ(Type().metaList.GetCount(), 1);
        EXPECT_EQ(Type().metaList.entries[0].name, "wave2");
        EXPECT_EQ(Type().metaList.entries[0].type, MetaType::Diagram);
        ClickButton(dialog, 2);
    });
}

TEST_F(VariablesDialog, ADiagramIsEditedInTheCurveWindowAndKeysOutsideTheEditorsActOnTheGrid)
{
    SelectEmitter();
    CMetaList& variables = EmitterVariables();
    variables.AddEntry().name = "count";
    CMeta& wave = variables.AddEntry();
    wave.name = "wave";
    wave.type = MetaType::Diagram;
    const int steps = CountSteps();
    InVariables([&](CDialogMeta& dialog, CGridVariableWnd& grid) {
        const int height = dialog.height();
        ClickRow(grid, kVariableNameColumn, 1);
        graph = &dialog.GetCurveWindow();
        ASSERT_TRUE(graph->isVisible());
        EXPECT_EQ(graph->height(), 128);
        // The window grows when the toolkit gets round to it, which a busy machine may delay.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.height() >= height + 128; }, 2000)) << dialog.height();
        EXPECT_EQ(graph->geometry().top(), grid.geometry().bottom() + 1) << "right under the grid";
        ASSERT_TRUE(EmitterVariables().entries[1].emitterCurve);
        EXPECT_EQ(graph->GetParam(), &*EmitterVariables().entries[1].emitterCurve);
        Click(graph->GetGraph().GetStripRect(0).center(), Qt::ControlModifier);
        EXPECT_EQ(EmitterVariables().entries[1].emitterCurve->GetPointCount(), 2);
        Capture(dialog, "variables_curve");

        // Up and Down move the selection; the curve window goes with the diagram's row.
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Up);
        EXPECT_EQ(grid.GetCurrentRow(), 0);
        EXPECT_FALSE(graph->isVisible());
        EXPECT_LT(dialog.height(), height + 128);
        QTest::keyClick(&grid, Qt::Key_Down);
        EXPECT_TRUE(graph->isVisible());
        // Also with the focus in the curve window, while it does not fill the dialog.
        graph->setFocus();
        QTest::keyClick(graph, Qt::Key_Up);
        EXPECT_EQ(grid.GetCurrentRow(), 0);
        QTest::keyClick(&grid, Qt::Key_Down);
        ASSERT_EQ(grid.GetCurrentRow(), 1);

        // Space plays the scene and Home goes to its first frame, unless the text box takes them.
        const bool playing = Preview().IsPlaying();
        QTest::keyClick(&grid, Qt::Key_Space);
        EXPECT_NE(Preview().IsPlaying(), playing);
        QTest::keyClick(&grid, Qt::Key_Space);
        EXPECT_EQ(Preview().IsPlaying(), playing);
        // Also from a button, which Space would otherwise press.
        auto* create = dialog.findChild<QPushButton*>("1544");
        QTest::keyPress(create, Qt::Key_Space);
        EXPECT_FALSE(create->isDown());
        create->setDown(false);
        QTest::keyRelease(create, Qt::Key_Space);
        EXPECT_NE(Preview().IsPlaying(), playing);
        QTest::keyClick(create, Qt::Key_Space);
        EXPECT_EQ(Preview().IsPlaying(), playing);

        QTest::keyClick(&grid, Qt::Key_Up);
        EXPECT_EQ(grid.GetCurrentRow(), 0);
        QTest::keyClick(&grid, Qt::Key_Delete);
        ASSERT_EQ(EmitterVariables().GetCount(), 1);
        EXPECT_EQ(EmitterVariables().entries[0].name, "wave");
        EXPECT_TRUE(graph->isVisible());
        ClickButton(dialog, 1);
    });
    ASSERT_EQ(EmitterVariables().GetCount(), 1);
    EXPECT_EQ(EmitterVariables().entries[0].emitterCurve->GetPointCount(), 2);
    // The height at which the curve was shown is kept.
    EXPECT_EQ(EmitterVariables().entries[0].emitterCurveValue, 128);
    EXPECT_EQ(CountSteps(), steps + 1);
    Press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(EmitterVariables().GetCount(), 2);
    EXPECT_FALSE(EmitterVariables().entries[1].emitterCurve);
}

TEST_F(VariablesDialog, ATypesDiagramShowsBothCurves)
{
    CMeta& wave = Type().metaList.AddEntry();
    wave.name = "wave";
    wave.type = MetaType::Diagram;
    InVariables([&](CDialogMeta& dialog, CGridVariableWnd& grid) {
        ClickRow(grid, kVariableNameColumn, 0);
        CParametrWnd& curves = dialog.GetCurveWindow();
        ASSERT_TRUE(curves.isVisible());
        ASSERT_EQ(curves.GetGraph().GetCurveCount(), 2);
        EXPECT_EQ(curves.GetGraph().GetParam(0), &*Type().metaList.entries[0].particleCurve);
        EXPECT_EQ(curves.GetGraph().GetParam(1), &*Type().metaList.entries[0].lifeCurve);
        ClickButton(dialog, 2);
    });
    EXPECT_FALSE(Type().metaList.entries[0].particleCurve);
}

TEST_F(VariablesDialog, ADiagramsCurvesAreNamedAfterItAndTheirWindowIsEnlargedAndSizedInTheDialog)
{
    CMeta& wave = Type().metaList.AddEntry();
    wave.name = "wave";
    wave.type = MetaType::Diagram;
    const QString stateFile = GetWorkFolder() + "var1.pto";
    InVariables([&](CDialogMeta& dialog, CGridVariableWnd& grid) {
        // A failed check leaves the dialog, which would otherwise wait for ever.
        const auto closer = qScopeGuard([&] {
            if (dialog.isVisible())
                dialog.reject();
        });
        ClickRow(grid, kVariableNameColumn, 0);
        graph = &dialog.GetCurveWindow();
        ASSERT_TRUE(graph->isVisible());
        EXPECT_EQ(GetCurveCaption(graph->GetGraph(), 0), "wave");
        EXPECT_EQ(GetCurveCaption(graph->GetGraph(), 1), "wave " + Text("Over life"));

        // The bottom border moves the dialog's bottom edge with it.
        const QRect before = dialog.geometry();
        Drag({graph->width() / 2, graph->height() - 1}, {graph->width() / 2, graph->height() + 39});
        EXPECT_EQ(graph->height(), 168);
        EXPECT_EQ(dialog.geometry().top(), before.top());
        EXPECT_EQ(dialog.height(), before.height() + 40);
        const QRect normal = dialog.geometry();

        // The size button enlarges the window alone to the main window's height, and takes it back.
        Click(GraphCommand::Maximise);
        ASSERT_TRUE(dialog.IsCurveEnlarged());
        EXPECT_EQ(graph->GetSizeState(), SizeState::Maximised);
        EXPECT_FALSE(grid.isVisible());
        EXPECT_FALSE(dialog.findChild<QPushButton*>("1544")->isVisible());
        EXPECT_EQ(dialog.frameGeometry().top(), frame.geometry().top());
        EXPECT_EQ(dialog.frameGeometry().bottom(), frame.geometry().bottom());
        EXPECT_GT(graph->height(), dialog.height() - 20);
        Capture(dialog, "variables_enlarged");
        Click(GraphCommand::Restore);
        EXPECT_FALSE(dialog.IsCurveEnlarged());
        EXPECT_EQ(graph->GetSizeState(), SizeState::Normal);
        EXPECT_TRUE(grid.isVisible());
        EXPECT_FALSE(dialog.GetTextBox().isVisible());
        EXPECT_EQ(graph->height(), 168);
        EXPECT_EQ(dialog.geometry(), normal);

        ClickButton(dialog, 1);
    });
    EXPECT_EQ(Type().metaList.entries[0].particleCurveValue, 168) << "the height below the grid";

    // So does a double click on the empty graph; an enlarged view is not kept in the state file.
    QByteArray kept;
    InVariables([&](CDialogMeta& dialog, CGridVariableWnd& grid) {
        const auto closer = qScopeGuard([&] {
            if (dialog.isVisible())
                dialog.reject();
        });
        ClickRow(grid, kVariableNameColumn, 0);
        graph = &dialog.GetCurveWindow();
        EXPECT_EQ(graph->height(), 168);
        QFile file(stateFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        kept = file.readAll();
        const QRect strip = graph->GetGraph().GetStripRect(0);
        const QPoint empty = strip.topLeft() + QPoint(strip.width() / 3, 6);
        ASSERT_EQ(graph->GetGraph().HitTestGraph(empty).kind, HitKind::Plot);
        Mouse(QTest::MouseDClick, empty);
        ASSERT_TRUE(dialog.IsCurveEnlarged());
        // The hidden grid takes no keys, wherever the focus is.
        graph->clearFocus();
        QTest::keyClick(&dialog, Qt::Key_Delete);
        QTest::keyClick(&dialog, Qt::Key_Up);
        EXPECT_EQ(Type().metaList.GetCount(), 1);
        EXPECT_TRUE(dialog.IsCurveEnlarged() && graph->isVisible());
        QTest::keyClick(graph, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible()) << "Escape leaves the dialog";
    });
    QFile file(stateFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kept);
}

// Zooming in the enlarged view is only for looking: the view below the grid comes back as it was, and is no edit.
TEST_F(VariablesDialog, TheEnlargedViewFitsAndZoomsAloneAndGivesTheSmallViewBack)
{
    CMeta& wave = Type().metaList.AddEntry();
    wave.name = "wave";
    wave.type = MetaType::Diagram;
    const auto viewOf = [](const CParamLib& curve) {
        return std::tuple(curve.valueZoom, curve.valueAutoFit, curve.scrollPosition, curve.cellScale);
    };
    std::optional<std::tuple<float, bool, GraphPair, VECTOR2>> kept;
    InVariables([&](CDialogMeta& dialog, CGridVariableWnd& grid) {
        const auto closer = qScopeGuard([&] {
            if (dialog.isVisible())
                dialog.reject();
        });
        ClickRow(grid, kVariableNameColumn, 0);
        graph = &dialog.GetCurveWindow();
        ASSERT_TRUE(graph->isVisible());
        CMeta& variable = Type().metaList.entries[0];
        ASSERT_TRUE(variable.particleCurve && variable.lifeCurve);
        // A view that the user had zoomed before.
        variable.particleCurve->valueAutoFit = false;
        variable.particleCurve->valueZoom = 0.5f;
        graph->DropModel();
        graph->Refresh();
        const auto small = viewOf(*variable.particleCurve);
        const auto smallLife = viewOf(*variable.lifeCurve);
        kept = small;

        Click(GraphCommand::Maximise);
        ASSERT_TRUE(dialog.IsCurveEnlarged());
        EXPECT_TRUE(variable.particleCurve->valueAutoFit) << "the large view fits the curve's values";
        Click(GraphCommand::ZoomIn);
        Click(GraphCommand::ZoomIn);
        EXPECT_NE(viewOf(*variable.particleCurve), small);
        Click(GraphCommand::Restore);
        ASSERT_FALSE(dialog.IsCurveEnlarged());
        EXPECT_EQ(viewOf(*variable.particleCurve), small);
        EXPECT_EQ(viewOf(*variable.lifeCurve), smallLife);

        Click(GraphCommand::Maximise);
        Click(GraphCommand::ZoomIn);
        Click(GraphCommand::Restore);
        ClickButton(dialog, 1);
    });
    ASSERT_TRUE(kept && Type().metaList.entries[0].particleCurve);
    EXPECT_EQ(viewOf(*Type().metaList.entries[0].particleCurve), *kept) << "as the user left it";
}

// The Edit keys of the main window work in the curve window of the dialog, which is a window of its own.
TEST_F(VariablesDialog, TheEditKeysActOnTheDiagramsPoints)
{
    SelectEmitter();
    CMeta& wave = EmitterVariables().AddEntry();
    wave.name = "wave";
    wave.type = MetaType::Diagram;
    InVariables([&](CDialogMeta& dialog, CGridVariableWnd& grid) {
        const auto closer = qScopeGuard([&] {
            if (dialog.isVisible())
                dialog.reject();
        });
        ClickRow(grid, kVariableNameColumn, 0);
        graph = &dialog.GetCurveWindow();
        ASSERT_TRUE(graph->isVisible());
        const CParamLib& curve = *EmitterVariables().entries[0].emitterCurve;
        const QRect strip = graph->GetGraph().GetStripRect(0);
        Click(strip.center(), Qt::ControlModifier);
        Click(strip.center() + QPoint(strip.width() / 4, 0), Qt::ControlModifier);
        const int points = curve.GetPointCount();
        ASSERT_GE(points, 3);
        graph->setFocus();
        QTRY_VERIFY(graph->hasFocus());
        // Ctrl+A selects every point and Ctrl+C copies them; Delete takes all but the first away, and Ctrl+V puts the
        // copy back.
        QTest::keyClick(graph, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(graph, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(graph, Qt::Key_Delete);
        EXPECT_EQ(curve.GetPointCount(), 1);
        QTest::keyClick(graph, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(curve.GetPointCount(), points);
        // Ctrl+X cuts them.
        QTest::keyClick(graph, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(graph, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(curve.GetPointCount(), 1);
        EXPECT_EQ(EmitterVariables().GetCount(), 1) << "the variable stays";
        ClickButton(dialog, 2);
    });
}

TEST_F(VariablesDialog, TheLibraryReadsEveryKindThatTheDialogMade)
{
    SelectEmitter();
    document.GetSelectedEmitter()->name = "Emitter";
    InVariables([&](CDialogMeta& dialog, CGridVariableWnd& grid) {
        AddVariable(dialog, "on", MetaType::Bool);
        ClickElement(grid, *FindCell<CElementCheckBox>(grid, kVariableValueColumn, 0));
        AddVariable(dialog, "count", MetaType::Int);
        FindCell<CElementValuer>(grid, kVariableValueColumn, 1)->GetValuer().SetValue(42.7);
        AddVariable(dialog, "speed", MetaType::Float);
        FindCell<CElementValuer>(grid, kVariableValueColumn, 2)->GetValuer().SetValue(2.5);
        AddVariable(dialog, "title", MetaType::String);
        TypeInto(dialog.GetTextBox(), "hello");
        AddVariable(dialog, "wave", MetaType::Diagram);
        ClickButton(dialog, 1);
    });
    ASSERT_TRUE(EmitterVariables().entries[4].emitterCurve);

    ASSERT_TRUE(document.File().Save(folder.Path("game.ptc"), SaveOptions::Release(true)));
    const int emitter = Doruv_LoadEmitter(Doruv_OpenFile(folder.Path("game.ptc").c_str()), "Emitter");
    ASSERT_GT(emitter, 0);
    ASSERT_EQ(Doruv_GetEmitterVariableCount(emitter), 5);
    DORUV_VARIABLE found[5];
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Doruv_GetEmitterVariable(emitter, i, &found[i]), DORUV_SUCCESS);
    EXPECT_EQ(std::string(found[0].name), "on");
    EXPECT_EQ(found[0].type, DORUV_VARIABLE_BOOL);
    EXPECT_TRUE(found[0].value.flag);
    EXPECT_EQ(found[1].type, DORUV_VARIABLE_INT);
    EXPECT_EQ(found[1].value.integer, 42);
    EXPECT_EQ(found[2].type, DORUV_VARIABLE_FLOAT);
    EXPECT_FLOAT_EQ(found[2].value.real, 2.5f);
    EXPECT_EQ(found[3].type, DORUV_VARIABLE_TEXT);
    EXPECT_EQ(std::string(found[3].value.text), "hello");
    EXPECT_EQ(found[4].type, DORUV_VARIABLE_CURVE);
    EXPECT_EQ(std::string(found[4].name), "wave");
    Doruv_DestroyAll();
}

/// The emitter's particles drawn by a technique whose pixel shader paints them in the green of the emitter's float
/// variable "bright", or black where no variable of that name is a float.
class ShadedVariables : public VariablesDialog {
protected:
    void SetUp() override
    {
        const auto emitter = MakeEmitter();
        TypeBuilder(*emitter).Size(80).Number(30).Life(10).Velocity(0);
        document.GetRootFolder().InsertChild(emitter);
        EditorWindowTest::SetUp();
        SelectType();
        const auto library = std::make_shared<MaterialLibrary>();
        library->variables.AddAutomaticVariables([](const char* key) { return std::string(key); });
        TestTechnique technique(library, "OUT.pos=mul(IN.pos, WorldViewProjection);", "OUT.color=float4(0,level,0,1);");
        technique.vertex.valueLinks = {2};
        technique.pixel.constants.push_back({7, 0, "level", "", {0, 0, 0, 0}});
        technique.technique.pixelConstants.push_back({7, 0, {0, 0, 0, 0}, "bright"});
        technique.ApplyTo(Type());
        CMeta& bright = document.GetSelectedEmitter()->meta.AddEntry();
        bright.name = "bright";
        bright.type = MetaType::Float;
        SelectEmitter();
        QTest::qWait(300);
        Preview().SetPlaying(false);
    }

    int CountGreen()
    {
        CTV& scene = *frame.findChild<CTV*>();
        QCoreApplication::processEvents();
        const QImage image = scene.grabFramebuffer();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                count += colour.green() > 100 && colour.red() < 60 && colour.blue() < 60;
            }
        return count;
    }

    /// Types a value into the valuer of a row, as a user does.
    static void TypeValue(CGridVariableWnd& grid, int row, const char* text)
    {
        const QPoint point = FindCell<CElementValuer>(grid, kVariableValueColumn, row)->GetRect().ToQRect().center();
        QTest::mousePress(&grid, Qt::LeftButton, {}, point);
        QTest::mouseRelease(&grid, Qt::LeftButton, {}, point, 50);
        auto* field = grid.findChild<QLineEdit*>("99");
        ASSERT_TRUE(field && field->isVisible());
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

TEST_F(ShadedVariables, AShadersFloatShowsInTheSceneWithinASecondAndItsNameOnlyWhileItHasIt)
{
    EXPECT_EQ(CountGreen(), 0) << "black while the value is 0";
    InVariables([&](CDialogMeta& dialog, CGridVariableWnd& grid) {
        const auto closer = qScopeGuard([&] {
            if (dialog.isVisible())
                dialog.reject();
        });
        ClickRow(grid, kVariableNameColumn, 0);
        TypeValue(grid, 0, "1");
        ASSERT_FLOAT_EQ(EmitterVariables().entries[0].floatValue, 1);
        QTest::qWait(1100);
        EXPECT_GT(CountGreen(), 100) << "the scene composed its shader with the new value";

        // Renamed, it is the shader's no more, and the scene shows that at once.
        InNextDialog([](QDialog& names) {
            auto* box = names.findChild<QComboBox*>("1212");
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), "dim");
            ClickButton(names, 1);
        });
        ClickButton(dialog, 1236);
        ASSERT_EQ(EmitterVariables().entries[0].name, "dim");
        EXPECT_EQ(CountGreen(), 0);
        ClickButton(dialog, 2);
    });
    EXPECT_EQ(EmitterVariables().entries[0].name, "bright");
    EXPECT_EQ(CountGreen(), 0) << "Cancel takes the value back";
}

TEST_F(VariablesDialog, TheRunningTypeCompilesTheVariablesWhereTheListHasThem)
{
    CMeta& wave = Type().metaList.AddEntry();
    wave.name = "wave";
    wave.type = MetaType::Diagram;
    wave.particleCurve.emplace();
    wave.particleCurve->ResetToDefault();
    document.UpdateViews();
    Preview().SetPlaying(false);
    const auto compiled = [this]() -> const CParamLib* {
        CDoruvEmitter& part = *Preview().GetScene().GetActiveEmitter().Parts().front();
        const std::vector<CompiledVariable>& variables = part.GetCompiledSet()->GetTypeEntry(0).variables;
        return variables.size() == 1 ? variables[0].evaluator.GetCurve() : nullptr;
    };
    ASSERT_EQ(compiled(), &*Type().metaList.entries[0].particleCurve);
    for (const bool change : {false, true}) {
        InVariables([&](CDialogMeta& dialog, CGridVariableWnd& grid) {
            if (change)
                ClickRow(grid, kVariableNameColumn, 0);
            ClickButton(dialog, 1);
        });
        EXPECT_EQ(compiled(), &*Type().metaList.entries[0].particleCurve) << change;
    }
}

TEST_F(VariablesDialog, CtrlGMakesTheIconWhichCancelTakesBackAndOkKeepsAsOneStep)
{
    SelectEmitter();
    CItem2& item = *document.GetSelectedObject();
    const QByteArray before = SavedBytes();
    const int steps = CountSteps();
    for (const int button : {2, 1}) {
        InVariables([&](CDialogMeta& dialog, CGridVariableWnd& grid) {
            grid.setFocus();
            QTest::keyClick(&grid, Qt::Key_G, Qt::ControlModifier);
            EXPECT_NE(item.iconIndex, kNoIcon) << "made while the dialog is open";
            ClickButton(dialog, button);
        });
        if (button == 2) {
            EXPECT_EQ(item.iconIndex, kNoIcon);
            EXPECT_EQ(SavedBytes(), before);
            EXPECT_EQ(CountSteps(), steps);
        }
    }
    EXPECT_NE(item.iconIndex, kNoIcon);
    EXPECT_EQ(CountSteps(), steps + 1);
    EXPECT_TRUE(document.IsModified());
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(document.GetSelectedObject()->iconIndex, kNoIcon) << "undo replaced the item";
    EXPECT_TRUE(user.messages.isEmpty()) << user.messages.join('\n').toStdString();
}

TEST(VariableNames, EachNameOnceInTheOrderOfTheTreeAndNoMoreThanTheLimit)
{
    CFolder root;
    const auto emitter = MakeEmitter();
    for (const char* name : {"a", "b", "a", "c"})
        emitter->meta.AddEntry().name = name;
    emitter->meta.entries[1].type = MetaType::String;
    root.InsertChild(emitter);
    const auto names = CollectVariableNames(root, 2);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].first, "a");
    EXPECT_EQ(names[1].second, MetaType::String);
}

}  // namespace
}  // namespace Zuverida
