#pragma once

#include "editor/properties/pane_contents.h"

#include <QScrollArea>

class QDropEvent;

namespace Zuverida {

class PropertyPage;

/// The graph windows of an emitter or of a particle type, one below the other. They are made once and show whatever
/// is selected. Each one's height, and whether it is collapsed, is kept with its curve and so saved with the effect;
/// changing either is no edit.
class GraphStack : public QScrollArea, public GraphHost {
public:
    /// Runs when a window has been maximised or has ceased to be.
    std::function<void()> onOneWindowModeChanged;
    /// The page that takes the files dropped on the windows; without one they take none.
    std::function<PropertyPage*()> findDropTarget;

    GraphStack(CParticlesDoc& document, Commands& commands, GraphOwner owner, const GraphFactory& createGraph);

    /// Shows the selected object, with the window states that it remembers.
    void ShowSelection();
    /// Writes the windows' states to the selected object's curves.
    void StoreWindowStates();
    void DropModel();
    /// Whether one window is maximised.
    bool HasExpandedWindow() const;

    void SetWindowState(GraphWindow& window, SizeState state) override;
    void SetExpandedHeight(GraphWindow& window, int height, bool byTopBorder) override;
    GraphWindow* ScrollToWindow(const CParamLib& curve) override;
    void UpdateLayout() override;
    void InvalidateWindows() override;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    struct Entry {
        GraphWindow* window = nullptr;
        int parameter = 0;
    };

    /// Null when the selection has no such parameter, or no use for it.
    CParamLib* GetCurve(const Entry& entry) const;
    void CentreOn(const GraphWindow& window);
    GraphWindow* FindMaximised() const;
    /// Offers the files of a drag to the drop target.
    void PassOn(QDropEvent& event);

    CParticlesDoc& document;
    GraphOwner owner;
    std::vector<Entry> entries;
};

}  // namespace Zuverida
