#include "editor/curves/dialog_graph_host.h"
#include "editor/curves/kinds/gradient_windows.h"
#include "editor/curves/kinds/tint_window.h"
#include "editor/curves/painting/glyphs.h"
#include "tests/editor/curves/graph_fixture.h"

#include <QColorDialog>
#include <QComboBox>
#include <QToolTip>

namespace Zuverida {
namespace {

using Param = ParticleParam;
using WindowKinds = GraphTest;

TEST_F(WindowKinds, EverySwitchEditsItsOwnSettingInOneStep)
{
    TypeBuilder(Type(), "Child");
    Select({{0}, 1});
    const struct {
        Param param;
        int id;
        bool ParticleSettings::*field;
    } cases[] = {
        {Param::Number, 9, &ParticleSettings::singleParticle},
        {Param::Number, 10, &ParticleSettings::oneEmission},
        {Param::Velocity, 14, &ParticleSettings::attachedToEmitter},
        {Param::Velocity, 15, &ParticleSettings::destroyWithEmitter},
        {Param::Velocity, 31, &ParticleSettings::useParentDirection},
        {Param::Weight, 35, &ParticleSettings::rotateGravity},
        {Param::Spin, 4, &ParticleSettings::alignToMotion},
        {Param::Spin, 5, &ParticleSettings::keepAlignedToMotion},
        {Param::Spin, 1043, &ParticleSettings::randomAlignment},
        {Param::AngularVelocity, 37, &ParticleSettings::aroundEmitter},
        {Param::AngularVelocity, 38, &ParticleSettings::distanceAngle},
        {Param::MotionRand, 28, &ParticleSettings::motionRandWave},
        {Param::Visibility, 18, &ParticleSettings::oldestInBack},
        {Param::Visibility, 17, &ParticleSettings::keepOrder},
    };
    for (const auto& c : cases) {
        Show(c.param);
        const bool before = Type().*c.field;
        const int steps = CountSteps();
        Click(Control(c.id));
        EXPECT_NE(Type().*c.field, before) << c.id;
        EXPECT_EQ(CountSteps(), steps + 1) << c.id;
    }
    EXPECT_FALSE(Type().alignToMotion) << "random alignment excludes it";
    EXPECT_FALSE(Control(18)->isEnabled());

    SelectType();
    Show(Param::Velocity);
    EXPECT_FALSE(Control(14)->isEnabled());
}

TEST_F(WindowKinds, NumbersFollowTheSettingsThatTheyDependOn)
{
    Show(Param::Number);
    TypeInto(51, "12.9");
    EXPECT_EQ(Type().maxParticles, 12);
    EXPECT_FALSE(Control(42)->isVisible());

    Show(Param::MotionRand);
    EXPECT_FALSE(Control(44)->isVisible());
    for (int step = 0; step < 2; ++step)
        QTest::keyClick(Control<QComboBox>(1452), Qt::Key_Down);
    QCoreApplication::processEvents();
    TypeInto(44, "80");
    EXPECT_EQ(Type().motionDelayDistance2, 80);

    SelectEmitter();
    Show(EmitterParam::EmissionRange);
    EXPECT_FALSE(Control(63)->isEnabled());
    EXPECT_EQ(Control<CValuer>(63)->GetText(), "0");
    document.GetSelectedEmitter()->shapes.GetCurrent().Set3d(true);
    document.UpdateViews();
    TypeInto(63, "35");
    EXPECT_FLOAT_EQ(document.GetSelectedEmitter()->heightFactorTo, 0.35001f);
}

TEST_F(WindowKinds, NoTextOfAControlIsCutOff)
{
    Type().motionDelayMode = MotionDelay::ByDistance;
    document.GetSelectedEmitter()->shapes.GetCurrent().Set3d(true);
    // A narrow pane, as on a screen with large text, scrolls sideways instead.
    auto* pane = frame.findChild<QWidget*>("properties");
    for (const int paneWidth : {pane->width(), 300}) {
        pane->setFixedWidth(paneWidth);
        for (const int type : {-1, 0}) {
            Select({{0}, type});
            for (const CParametrWnd* window : frame.findChildren<CParametrWnd*>())
                for (const QWidget* control : window->findChildren<QWidget*>())
                    if (control->isVisible() && (control->inherits("QLabel") || control->inherits("QAbstractButton"))) {
                        EXPECT_GE(control->width(), control->sizeHint().width())
                            << ToUtf8(window->objectName()) << " " << paneWidth;
                    }
        }
    }
}

TEST_F(WindowKinds, SeparateDiagramsLeadToTheirPartnersAndGoOffWithThem)
{
    GetEditorOptions().uniteDiagrams = false;
    document.ApplyOptions();
    Show(Param::Weight);
    EXPECT_EQ(graph->GetGraph().GetCurveCount(), 1);
    ASSERT_TRUE(Curve(Param::LifeWeight).IsEnabled());
    Click(GraphCommand::NextSignMode);
    EXPECT_EQ(Curve(Param::Weight).setting10, 1);
    Click(GraphCommand::SwitchOnOff);
    EXPECT_FALSE(Curve(Param::LifeWeight).IsEnabled());

    Click(GraphCommand::GoToPartner);
    const auto* partner = qobject_cast<CParametrWnd*>(QApplication::focusWidget());
    EXPECT_EQ(partner->GetParam(), &Curve(Param::LifeWeight));
    EXPECT_FALSE(partner->visibleRegion().isEmpty());
}

// The partner button keeps 4 pixels from the on/off box, or from the empty place of one where the curve has none.
TEST_F(WindowKinds, ThePartnerButtonStandsBesideTheOnOffBoxOrItsPlace)
{
    GetEditorOptions().uniteDiagrams = false;
    document.ApplyOptions();
    int withBox = 0, withoutBox = 0;
    auto* pane = static_cast<CViewProperties*>(frame.findChild<QWidget*>("properties"));
    for (int param = 0; param < static_cast<int>(Param::Shape); ++param) {
        graph = qobject_cast<CParametrWnd*>(pane->ScrollToWindow(Curve(static_cast<Param>(param))));
        if (!graph)
            continue;
        QCoreApplication::processEvents();
        const QRect partner = graph->GetButtonRect(GraphCommand::GoToPartner);
        if (partner.isEmpty())
            continue;
        const QRect strip = graph->GetGraph().GetStripRect(0);
        const QRect box = graph->GetButtonRect(GraphCommand::SwitchOnOff);
        EXPECT_EQ(partner.x(), box.isEmpty() ? strip.x() - 16 : box.right() + 1 + 4) << param;
        EXPECT_EQ(partner.y(), strip.y() - 17) << param;
        EXPECT_EQ(partner.width(), 11) << param;
        ++(box.isEmpty() ? withoutBox : withBox);
    }
    EXPECT_GT(withBox, 0);
    EXPECT_GT(withoutBox, 0);
}

// A collapsed row lines its values up with the header buttons, 4 pixels from the top, and the swatch ends 2 pixels
// above their bottom, or at it when it is the larger one of three lines.
TEST_F(WindowKinds, ACollapsedRowAlignsItsValuesSwatchAndBox)
{
    auto* pane = static_cast<CViewProperties*>(frame.findChild<QWidget*>("properties"));
    int swatches = 0;
    for (int param = 0; param < static_cast<int>(Param::Shape); ++param) {
        graph = qobject_cast<CParametrWnd*>(pane->ScrollToWindow(Curve(static_cast<Param>(param))));
        if (!graph || graph->GetButtonRect(GraphCommand::Collapse).isEmpty())
            continue;
        QCoreApplication::processEvents();
        Click(GraphCommand::Collapse);
        const int lines = graph->GetGraph().GetLineCount(*graph->GetParam());
        const auto* first = Control<CValuer>(GraphValuers::kFirstPointId);
        ASSERT_TRUE(first && first->isVisible()) << param;
        EXPECT_EQ(first->pos(), QPoint(graph->width() - 41 - lines * 50, 4)) << param;
        EXPECT_EQ(graph->GetButtonRect(GraphCommand::Maximise).y(), 4) << param;
        if (const QRect swatch = graph->GetButtonRect(GraphCommand::ChooseLines); !swatch.isEmpty()) {
            EXPECT_EQ(swatch.right() + 1, first->x() - 6) << param;
            EXPECT_EQ(swatch.bottom() + 1, lines > 2 ? 18 : 16) << param;
            ++swatches;
        }
        if (const QRect box = graph->GetButtonRect(GraphCommand::SwitchOnOff); !box.isEmpty()) {
            EXPECT_EQ(box.y(), graph->GetGraph().GetStripRect(0).y() - 17) << param;
        }
        Click(GraphCommand::Restore);
    }
    EXPECT_GT(swatches, 0);
}

/// A window that cannot be collapsed.
struct ExpandedGraph : CParametrWnd {
    using CParametrWnd::CParametrWnd;
    bool IsAlwaysExpanded() const override { return true; }
};

// Its collapse button is drawn greyed and a press on it does nothing; its partner button is neither drawn nor hit.
TEST_F(WindowKinds, AWindowThatCannotCollapseGreysItsCollapseButtonAndHasNoPartner)
{
    GetEditorOptions().uniteDiagrams = false;
    document.ApplyOptions();
    QWidget holder;
    DialogGraphHost host;
    auto* window = new ExpandedGraph({document, frame.GetCommands(), GraphOwner::Particles, &host},
                                     {static_cast<int>(Param::Weight)}, &holder);
    host.SetWindow(window);
    host.layOut = [&] {
        window->setGeometry(0, 0, 400, host.GetHeight());
        window->Refresh();
    };
    host.layOut();
    holder.resize(400, 300);
    holder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    graph = window;

    const QRect collapse = graph->GetButtonRect(GraphCommand::Collapse);
    const QRect partner = graph->GetButtonRect(GraphCommand::GoToPartner);
    ASSERT_FALSE(collapse.isEmpty());
    ASSERT_FALSE(partner.isEmpty());
    const QImage shown = graph->grab().toImage();
    const double scale = double(shown.width()) / graph->width();
    const auto pixel = [&](QPoint at) { return shown.pixelColor((QPointF(at) * scale).toPoint()); };
    EXPECT_EQ(pixel(collapse.topLeft()), QColor(208, 208, 208));
    EXPECT_EQ(pixel(partner.topLeft()), pixel(partner.topLeft() + QPoint(0, -3))) << "no frame";

    Click(collapse.center());
    EXPECT_EQ(graph->GetSizeState(), SizeState::Normal);
    QHelpEvent hover(QEvent::ToolTip, partner.center(), graph->mapToGlobal(partner.center()));
    QApplication::sendEvent(graph, &hover);
    EXPECT_FALSE(QToolTip::isVisible()) << "nothing is there";
}

TEST_F(WindowKinds, TheTintSwatchOpensTheColourDialog)
{
    SelectEmitter();
    Show(EmitterParam::Tint);
    // Beside the caption, clear of the plot and of the caption's text.
    const QRect swatch = static_cast<CTintWnd*>(graph)->GetSwatchRect();
    const CurveGraph& curves = graph->GetGraph();
    EXPECT_TRUE(graph->rect().contains(swatch));
    EXPECT_FALSE(swatch.intersects(curves.GetStripRect(0)));
    for (const GraphButton& button : LayOutButtons(curves, graph->width()))
        if (button.command == GraphCommand::Help) {
            EXPECT_FALSE(swatch.intersects(FitCaption(curves, button)));
        }
    const auto choose = [&](int result) {
        Answering(
            [&](QDialog& dialog) {
                static_cast<QColorDialog&>(dialog).setCurrentColor({1, 2, 3});
                dialog.done(result);
            },
            [&] { Click(static_cast<CTintWnd*>(graph)->GetSwatchRect().center()); });
    };
    choose(QDialog::Rejected);
    EXPECT_FALSE(document.IsModified());
    choose(QDialog::Accepted);
    EXPECT_EQ(Preview().GetScene().GetActiveEmitter().tint.baseColour, 0x030201u);
}

TEST_F(WindowKinds, AColourStopKeepsItsColourWhenDragged)
{
    Curve(Param::Color).DeleteAll();
    Curve(Param::Color).ResetToDefault();
    const float colour = Curve(Param::Color).GetPoint(0, 0)->position.y;
    CColorWnd band(document, frame.GetCommands(), &frame);
    band.setGeometry(10, 100, 409, 36);
    band.show();
    graph = &band;

    Click(At({30, 0.1f}));
    EXPECT_EQ(Curve(Param::Color).GetPointCount(), 1);
    Click(At({30, 0.5f}));
    ASSERT_EQ(band.GetSelectedStop(), 1);
    Drag(At({30, 0.5f}), At({60, 0}));
    EXPECT_EQ(Curve(Param::Color).GetPoint(0, 1)->position, VECTOR2(60, colour));
}

TEST_F(WindowKinds, ATrailPointMovesInOpacityToo)
{
    CTrailWnd band(document, frame.GetCommands(), &frame);
    band.setGeometry(10, 100, 409, 49);
    band.show();
    graph = &band;

    Drag(At({30, 1}), At({60, 0.25f}));
    ASSERT_EQ(Curve(Param::Alpha).GetPointCount(), 2);
    EXPECT_EQ(Curve(Param::Alpha).GetPoint(0, 1)->position, VECTOR2(60, 0.25f));
}

}  // namespace
}  // namespace Zuverida
