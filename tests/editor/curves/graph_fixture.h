#pragma once

#include "editor/curves/parametr_wnd.h"
#include "editor/properties/view_properties.h"
#include "editor/sceneview/view_process.h"
#include "engine/model/items/folder.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/editor_window.h"

#include <QDialog>
#include <QMenu>
#include <QTimer>

namespace Zuverida {

/// The editor with one new particle type selected, and a user who works in its graphs.
class GraphTest : public EditorWindowTest {
protected:
    void SetUp() override
    {
        const auto emitter = MakeEmitter();
        CParticlesLib& type = TypeBuilder(*emitter);
        type.Curve(ParticleParam::Life) = CParamLib(CurveKind::Life);
        type.Curve(ParticleParam::Life).ResetToDefault();
        document.GetRootFolder().InsertChild(emitter);
        ASSERT_TRUE(document.Save(Path("start.ptc")));
        EditorWindowTest::SetUp();
        SelectType();
    }

    void SelectEmitter() { Select({{0}}); }
    void SelectType() { Select({{0}, 0}); }
    void Select(const NodePlace& place)
    {
        document.Select(document.FindNode(place));
        QCoreApplication::processEvents();
    }

    CParticlesLib& Type() const { return *document.GetSelectedParticles(); }
    CParamLib& Curve(ParticleParam param) const { return Type().Curve(param); }
    CParamLib& Curve(EmitterParam param) const { return document.GetSelectedEmitter()->Curve(param); }
    int CountSteps() const { return document.GetChangeCount(); }

    /// Scrolls to the window of a curve, and works in it from then on.
    template <typename Param>
    void Show(Param param)
    {
        auto* pane = static_cast<CViewProperties*>(frame.findChild<QWidget*>("properties"));
        graph = qobject_cast<CParametrWnd*>(pane->ScrollToWindow(Curve(param)));
        ASSERT_TRUE(graph);
        QCoreApplication::processEvents();
    }

    ScenePreview& Preview() const
    {
        CViewProcess* scene = nullptr;
        for (QWidget* child : frame.findChildren<QWidget*>())
            scene = scene ? scene : dynamic_cast<CViewProcess*>(child);
        return scene->GetPreview();
    }

    template <typename Widget = QWidget>
    Widget* Control(int id, const QObject* parent = nullptr) const
    {
        return (parent ? parent : graph)->findChild<Widget*>(QString::number(id));
    }

    /// Pixels are those of the graph window.
    QPoint At(VECTOR2 position) const { return graph->GetGraph().GetMapping().ValueToScreen(position); }

    void Mouse(QTest::MouseAction action, QPoint pixel, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseEvent(action, graph->window()->windowHandle(), button, modifiers,
                          graph->mapTo(graph->window(), pixel));
        QCoreApplication::processEvents();
    }
    void Click(QPoint pixel, Qt::KeyboardModifiers modifiers = {})
    {
        Mouse(QTest::MouseClick, pixel, Qt::LeftButton, modifiers);
    }
    void Click(GraphCommand button, int entry = 0) { Click(graph->GetButtonRect(button, entry).center()); }
    void Click(const QWidget* control) { Click(control->mapTo(graph, QPoint(5, control->height() / 2))); }
    void MoveTo(QPoint pixel) { Mouse(QTest::MouseMove, pixel, Qt::NoButton); }
    void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QTest::MousePress, from, button);
        MoveTo((from + to) / 2);
        MoveTo(to);
        Mouse(QTest::MouseRelease, to, button);
    }

    void TypeInto(int valuer, const char* text)
    {
        Click(Control<CValuer>(valuer));
        QTest::keyClicks(QApplication::focusWidget(), text);
        Press(Qt::Key_Return);
    }

    /// `answer` works the dialog that the item opens, if it does.
    void ChooseFromMenu(GraphCommand command, const std::function<void(QDialog&)>& answer = {})
    {
        Mouse(QTest::MouseClick, graph->GetGraph().GetMapping().GetStripRect().center(), Qt::RightButton);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        const QPoint item = menu->actionGeometry(Control<QAction>(static_cast<int>(command), menu)).center();
        Answering(answer, [&] { QTest::mouseClick(menu, Qt::LeftButton, {}, item); });
    }

    void Fill(QDialog& dialog, int field, const char* text)
    {
        QTest::keyClick(Control(field, &dialog), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Control(field, &dialog), text);
    }

    CParametrWnd* graph = nullptr;
};

}  // namespace Zuverida
