#include "editor/curves/dialog_graph_host.h"

#include <QScreen>
#include <QWidget>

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

void DialogGraphHost::SetExpandedHeight(GraphWindow& shown, int height, bool byTopBorder)
{
    int wanted = std::clamp(height, shown.GetBaseHeight(), kMostHeight);
    QWidget* dialog = shown.window();
    const bool movesTop = byTopBorder && dialog != &shown;
    if (movesTop) {
        // The dialog's top follows the border and its bottom stays, but its top does not go above the screen.
        const int now = shown.GetExpandedHeight();
        const QScreen* screen = dialog->screen();
        const int room = std::max(dialog->frameGeometry().top() - (screen ? screen->availableGeometry().top() : 0), 0);
        wanted = now + std::min(wanted - now, room);
        if (wanted == now)
            return;
        dialog->move(dialog->x(), dialog->y() - (wanted - now));
    }
    shown.chosenHeight = wanted;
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
