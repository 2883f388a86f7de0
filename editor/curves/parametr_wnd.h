#pragma once

#include "editor/curves/graph_valuers.h"
#include "editor/curves/model/graph_buttons.h"
#include "editor/curves/model/graph_gestures.h"
#include "editor/widgets/control_valuer.h"

#include <set>

class QBoxLayout;

namespace Zuverida {

/// The window of one parameter, or of two that belong together: a strip for each curve, with rows of further controls
/// below. The work is done by the classes of model/; this one hands them the input and draws what they say.
///
/// `Refresh` lays everything out, and painting only reads. The window that holds the keyboard focus is the active one:
/// it gets the Edit commands and shows the playback position.
class CParametrWnd : public GraphWindow {
    Q_OBJECT

public:
    /// The controls of the rows. They are refreshed with the window, while it has a curve.
    CControlValuer controls;
    /// Whether a curve is greyed, because the other settings leave it without effect.
    std::function<bool(const CParamLib&)> isVeiled;

    /// `parameters` are numbers of `EmitterParam` or `ParticleParam`; at least one. Without a host the window follows
    /// the document by itself.
    CParametrWnd(const GraphContext& context, const std::vector<int>& parameters, QWidget* parent = nullptr);

    CParticlesDoc& GetDocument() const { return graph.GetDocument(); }
    const CurveGraph& GetGraph() const { return graph; }
    /// Shows the curves that `source` finds by the numbers the window was made with, instead of the selection's, as
    /// for the curves that a variable holds. Takes effect at the next `Refresh`.
    void SetCurveSource(std::function<CParamLib*(int parameter)> source) { graph.SetCurveSource(std::move(source)); }
    /// Titles in place of the curves' own, by entry; an empty one keeps the curve's.
    void SetTitles(std::vector<std::string> titles)
    {
        graph.SetTitles(std::move(titles));
        update();
    }
    /// The current curve; null while nothing is selected that has it.
    CParamLib* GetParam() const { return graph.GetParam(); }
    /// Empty for a control that the window does not show now.
    QRect GetButtonRect(GraphCommand command, int entry = 0) const;

    /// Adds a row below the graph, and makes the window that much taller. The layout ends with a stretch.
    QBoxLayout& AddControlRow(std::initializer_list<QWidget*> row);

    /// `line` is that of `GraphCommands::Execute`.
    void ExecuteCommand(GraphCommand command, int line = 0);
    /// In percent of the time axis.
    void SetTimeMarker(std::optional<float> time);
    std::optional<float> GetTimeMarker() const { return timeMarker; }

    void Refresh() override;
    void DropModel() override;
    bool RevealCurve(const CParamLib& curve) override;
    int GetBaseHeight() const override;
    /// Wide enough for the longest row of controls, so that none of their texts is cut off.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// The user has changed points or their selection, or may have. Also sent during a drag.
    void CurveEdited();

protected:
    /// A bare strip has no buttons, menu, dialogs or scrolling.
    virtual bool IsFixedHeight() const { return false; }
    /// A window that cannot be collapsed: its collapse button is greyed and answers nothing, not even for what lies
    /// under it, and it has no partner button.
    virtual bool IsAlwaysExpanded() const { return false; }
    virtual QRect GetGraphRect() const;
    virtual void PaintWindow(QPainter& painter) const;
    /// What lies under the grid of a strip.
    virtual void DrawBackgroundPicture(QPainter& painter, int entry) const;
    QRect GetPictureRect(int entry) const;
    const GraphGestures& GetGestures() const { return gestures; }
    /// Places the graph, the buttons, the valuers and the control rows after a change of size or of content.
    void LayOut();

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    struct BorderDrag {
        bool top = false;
        int pressScreenY = 0;
        int startHeight = 0;
    };
    struct RightPress {
        QPoint pixel;
        int lastY = 0;
        quint64 time = 0;
        bool still = true;
    };

    // parametr_wnd.cpp
    void AfterEdit();
    void FollowFocus();
    void Draw(QPainter& painter, int entry) const;
    QRect GetMarkerRect() const;

    // parametr_wnd_input.cpp
    const GraphButton* HitTestControls(QPoint pixel) const;
    bool IsOnBorder(QPoint pixel) const;
    Qt::CursorShape GetCursorAt(QPoint pixel) const;
    void OnLButtonDown(const QMouseEvent& event);
    void OnRButtonDown(const QMouseEvent& event);

    // parametr_wnd_commands.cpp
    void BindEditCommands(Commands& commands);
    void OnEditCopy();
    void OnEditPaste(bool merge);
    void ShowContextMenu(QPoint screenPosition);
    void SetWindowState(SizeState state);
    void EditRandomSettings();
    void EditCoordinates(PointRef point);

    GraphHost* host;
    CurveGraph graph;
    GraphGestures gestures{graph};
    GraphCommands graphCommands{graph};
    GraphValuers valuers;
    QWidget* controlRows;

    std::vector<GraphButton> buttons;
    SizeState refreshedState = SizeState::Normal;
    bool randomFlagged = false;
    bool active = false;
    std::optional<float> timeMarker;

    std::optional<BorderDrag> borderDrag;
    std::optional<RightPress> rightPress;
    std::set<int> heldArrows;
    /// Eighths of a degree that have not made a notch yet.
    int wheelTurn = 0;
};

}  // namespace Zuverida
