#include "editor/curves/dialog_graph_host.h"

#include <algorithm>

namespace Zuverida {

int DialogGraphHost::GetHeight() const
{
    if (!window)
        return 0;
    return window->GetSizeState() == SizeState::Collapsed ? GraphWindow::kCollapsedHeight : window->GetExpandedHeight();
}

void DialogGraphHost::Reset(int height)
{
    if (!window)
        return;
    window->sizeState = SizeState::Normal;
    window->chosenHeight = std::clamp(height, kLeastHeight, kMostHeight);
}

void DialogGraphHost::SetWindowState(GraphWindow& shown, SizeState state)
{
    shown.sizeState = state;
    UpdateLayout();
}

void DialogGraphHost::SetExpandedHeight(GraphWindow& shown, int height, bool /*byTopBorder*/)
{
    shown.chosenHeight = std::clamp(height, shown.GetBaseHeight(), kMostHeight);
    if (heightChosen)
        heightChosen(shown.chosenHeight);
    UpdateLayout();
}

GraphWindow* DialogGraphHost::ScrollToWindow(const CParamLib& curve)
{
    return window && window->RevealCurve(curve) ? window : nullptr;
}

void DialogGraphHost::UpdateLayout()
{
    if (layOut)
        layOut();
}

void DialogGraphHost::InvalidateWindows()
{
    if (window)
        window->Refresh();
}

}  // namespace Zuverida
