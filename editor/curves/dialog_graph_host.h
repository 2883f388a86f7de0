#pragma once

#include "editor/properties/graph_window.h"

#include <functional>

namespace Zuverida {

/// The host of the one curve window of a dialog. It keeps the window's size state and its height in the normal state,
/// and leaves the placing to the dialog: after each change it calls `layOut`, which sets the window's height from
/// `GetHeight` (a maximised window takes what the dialog gives it) and refreshes it.
class DialogGraphHost : public GraphHost {
public:
    static constexpr int kLeastHeight = 128;
    static constexpr int kMostHeight = 2000;

    std::function<void()> layOut;
    /// Told of each height that the user gives the window by dragging its border, so that the dialog can keep it.
    std::function<void(int height)> heightChosen;

    /// The window, which must outlive the host's use; null for none.
    void SetWindow(GraphWindow* shown) { window = shown; }
    /// The height that the window takes in the normal or collapsed state.
    int GetHeight() const;
    SizeState GetState() const { return window ? window->GetSizeState() : SizeState::Normal; }
    /// Back to the normal state with `height`, as for a curve that the window shows anew.
    void Reset(int height);

    void SetWindowState(GraphWindow& shown, SizeState state) override;
    /// A drag of the window's top border moves the top of the dialog, which keeps its bottom.
    void SetExpandedHeight(GraphWindow& shown, int height, bool byTopBorder) override;
    GraphWindow* ScrollToWindow(const CParamLib& curve) override;
    void UpdateLayout() override;
    void InvalidateWindows() override;

private:
    GraphWindow* window = nullptr;
};

}  // namespace Zuverida
