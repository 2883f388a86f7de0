#pragma once

#include <QWidget>

namespace Zuverida {

class CParamLib;
class CParticlesDoc;
class Commands;
class GraphWindow;

/// Whose parameters a graph shows: those of the selected emitter, or those of the selected particle type.
enum class GraphOwner { Emitter, Particles };

enum class SizeState { Collapsed, Normal, Maximised };

/// Parameter number `parameter` of the selected emitter or particle type; null when there is none.
CParamLib* FindCurve(const CParticlesDoc& document, GraphOwner owner, int parameter);

/// What a graph window may ask of the stack that it is in.
class GraphHost {
public:
    /// Moves the other windows to suit. A maximised window fills the stack alone.
    virtual void SetWindowState(GraphWindow& window, SizeState state) = 0;
    /// Sets the height in the normal state, which is at least the base height. For a drag of the top border the
    /// stack scrolls so that the bottom border stays where it is.
    virtual void SetExpandedHeight(GraphWindow& window, int height, bool byTopBorder) = 0;
    /// Scrolls to the window that shows `curve` and answers it, or null. While a window is maximised, this one takes
    /// its place.
    virtual GraphWindow* ScrollToWindow(const CParamLib& curve) = 0;
    /// After a window's base height or availability has changed.
    virtual void UpdateLayout() = 0;
    /// Refreshes all windows, after a change in one that others show too.
    virtual void InvalidateWindows() = 0;

protected:
    ~GraphHost() = default;
};

struct GraphContext {
    CParticlesDoc& document;
    Commands& commands;
    GraphOwner owner = GraphOwner::Emitter;
    /// Null for a window that lies on a page or in a dialog, which then sizes and refreshes it.
    GraphHost* host = nullptr;
};

/// One window in the stack of the properties pane. It is made once and shows whichever emitter or particle type is
/// selected. The stack sets its geometry, and keeps its size state and height with the curve.
class GraphWindow : public QWidget {
public:
    static constexpr int kCollapsedHeight = 26;

    explicit GraphWindow(QWidget* parent = nullptr) : QWidget(parent) {}

    /// Reads the selected object, which exists, and repaints. Called after every change of the selection, the model
    /// or the size state, when the window has its new size.
    virtual void Refresh() = 0;
    /// The selection or the model is about to be another: forget pointers into it and drop any gesture.
    virtual void DropModel() {}
    /// Whether the window shows `curve`; if so, it makes it its current one.
    virtual bool RevealCurve(const CParamLib& curve) = 0;
    /// The least height in the normal state, with all rows of controls.
    virtual int GetBaseHeight() const = 0;

    SizeState GetSizeState() const { return sizeState; }
    /// The height in the normal state.
    int GetExpandedHeight() const { return std::max(chosenHeight, GetBaseHeight()); }

private:
    friend class GraphStack;
    friend class DialogGraphHost;
    friend class CDialogMeta;

    SizeState sizeState = SizeState::Normal;
    /// -1 until the user has dragged a border.
    int chosenHeight = -1;
};

}  // namespace Zuverida
