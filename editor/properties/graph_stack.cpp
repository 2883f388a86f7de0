#include "editor/properties/graph_stack.h"

#include "editor/base/dropped_files.h"
#include "editor/document/document.h"
#include "editor/properties/property_page.h"
#include "engine/model/emitter/emitter_definition.h"

#include <QScrollBar>

namespace Zuverida {
namespace {

constexpr int kGap = 3;
constexpr int kMaximisedGap = 5;
constexpr int kMaxHeight = 2000;
constexpr int kEmitterWindowIds = 1000, kParticlesWindowIds = 2000;

int GetStackedHeight(const GraphWindow& window)
{
    return window.GetSizeState() == SizeState::Collapsed ? GraphWindow::kCollapsedHeight : window.GetExpandedHeight();
}

}  // namespace

GraphStack::GraphStack(CParticlesDoc& document, Commands& commands, GraphOwner owner, const GraphFactory& createGraph)
    : document(document), owner(owner)
{
    setFrameShape(NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWidget(new QWidget);
    viewport()->setAcceptDrops(true);

    // A particle type's colour and opacity are edited on its pages.
    const bool ofEmitter = owner == GraphOwner::Emitter;
    const int first = ofEmitter ? 0 : static_cast<int>(ParticleParam::Life);
    const int count = ofEmitter ? CParticleSystemLib::kParamCount : CParticlesLib::kParamCount;
    for (int parameter = first; createGraph && parameter < count; ++parameter) {
        if (GraphWindow* window = createGraph({document, commands, owner, this}, parameter)) {
            window->setParent(widget());
            window->setObjectName(QString::number((ofEmitter ? kEmitterWindowIds : kParticlesWindowIds) + parameter));
            entries.push_back({window, parameter});
        }
    }
}

CParamLib* GraphStack::GetCurve(const Entry& entry) const
{
    const CParticlesLib* type = document.GetSelectedParticles();
    const bool isForChildren =
        owner == GraphOwner::Particles && entry.parameter >= static_cast<int>(ParticleParam::Shape);
    if (isForChildren && type && !type->HasChildTypes())
        return nullptr;
    return FindCurve(document, owner, entry.parameter);
}

void GraphStack::ShowSelection()
{
    for (const Entry& entry : entries) {
        const CParamLib* curve = GetCurve(entry);
        GraphWindow& window = *entry.window;
        if (!curve || window.sizeState != SizeState::Maximised)
            window.sizeState = curve && curve->graphSize == 0 ? SizeState::Collapsed : SizeState::Normal;
        window.chosenHeight = curve ? std::min(curve->markedPoint, kMaxHeight) : -1;
    }
    UpdateLayout();
    InvalidateWindows();
}

void GraphStack::StoreWindowStates()
{
    for (const Entry& entry : entries) {
        if (CParamLib* curve = GetCurve(entry)) {
            curve->graphSize = entry.window->sizeState != SizeState::Collapsed;
            curve->markedPoint = entry.window->chosenHeight;
        }
    }
}

void GraphStack::DropModel()
{
    for (const Entry& entry : entries)
        entry.window->DropModel();
}

GraphWindow* GraphStack::FindMaximised() const
{
    for (const Entry& entry : entries)
        if (entry.window->sizeState == SizeState::Maximised)
            return entry.window;
    return nullptr;
}

bool GraphStack::HasExpandedWindow() const
{
    return FindMaximised();
}

void GraphStack::SetWindowState(GraphWindow& window, SizeState state)
{
    GraphWindow* wasMaximised = FindMaximised();
    if (wasMaximised && state == SizeState::Maximised)
        wasMaximised->sizeState = SizeState::Normal;
    window.sizeState = state;
    StoreWindowStates();

    if (HasExpandedWindow() != (wasMaximised != nullptr) && onOneWindowModeChanged)
        onOneWindowModeChanged();
    UpdateLayout();
    if (wasMaximised && !HasExpandedWindow())
        CentreOn(window);
    InvalidateWindows();
}

void GraphStack::SetExpandedHeight(GraphWindow& window, int height, bool byTopBorder)
{
    const int oldHeight = window.GetExpandedHeight();
    const int oldScroll = verticalScrollBar()->value();
    window.chosenHeight = std::min(std::max(height, window.GetBaseHeight()), kMaxHeight);
    StoreWindowStates();
    UpdateLayout();
    if (byTopBorder)
        verticalScrollBar()->setValue(oldScroll + window.GetExpandedHeight() - oldHeight);
}

GraphWindow* GraphStack::ScrollToWindow(const CParamLib& curve)
{
    for (const Entry& entry : entries) {
        if (!GetCurve(entry) || !entry.window->RevealCurve(curve))
            continue;
        if (HasExpandedWindow())
            SetWindowState(*entry.window, SizeState::Maximised);
        else
            CentreOn(*entry.window);
        return entry.window;
    }
    return nullptr;
}

void GraphStack::CentreOn(const GraphWindow& window)
{
    verticalScrollBar()->setValue(window.y() - std::max(viewport()->height() - window.height(), 0) / 2);
}

void GraphStack::UpdateLayout()
{
    const GraphWindow* maximised = FindMaximised();
    // A pane narrower than a window's rows scrolls sideways rather than cut them off.
    int width = viewport()->width();
    for (const Entry& entry : entries)
        if (GetCurve(entry) && (!maximised || maximised == entry.window))
            width = std::max(width, entry.window->minimumSizeHint().width() + kGap);
    int y = 0;
    for (const Entry& entry : entries) {
        GraphWindow& window = *entry.window;
        const bool isShown = GetCurve(entry) && (!maximised || maximised == &window);
        if (isShown) {
            const int height = maximised ? std::max(viewport()->height() - kMaximisedGap, window.GetBaseHeight())
                                         : GetStackedHeight(window);
            window.setGeometry(0, y, width - kGap, height);
            y += height + kGap;
        }
        window.setVisible(isShown);
    }
    widget()->resize(width, y);
}

void GraphStack::InvalidateWindows()
{
    const UndoSuspension suspension(document);
    for (const Entry& entry : entries)
        if (GetCurve(entry))
            entry.window->Refresh();
}

void GraphStack::PassOn(QDropEvent& event)
{
    PropertyPage* page = findDropTarget ? findDropTarget() : nullptr;
    const QStringList paths = GetDroppedFiles(event);
    event.setAccepted(page && page->TakesFiles(paths));
    if (event.isAccepted() && event.type() == QEvent::Drop)
        page->TakeFiles(paths);
}

bool GraphStack::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        UpdateLayout();
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        PassOn(*static_cast<QDropEvent*>(event));
        return true;
    default:
        break;
    }
    return QScrollArea::viewportEvent(event);
}

}  // namespace Zuverida
