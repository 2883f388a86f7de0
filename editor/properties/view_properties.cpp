#include "editor/properties/view_properties.h"

#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/document/document.h"
#include "editor/properties/graph_stack.h"
#include "editor/properties/page_tabs.h"
#include "editor/properties/property_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Zuverida {
namespace {

constexpr int kMinWidth = 300;
/// Of the pane's height, when graphs share it.
constexpr double kMaxPageShare = 0.6;

}  // namespace

CViewProperties::CViewProperties(CParticlesDoc& document, Commands& commands, PaneContents contents)
    : document(document), commands(commands), createGraph(std::move(contents.createGraph)),
      pages(new PageTabs(document, commands, std::move(contents.pages))), hint(new QLabel(Text("No properties")))
{
    setObjectName("properties");
    setMinimumWidth(kMinWidth);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(2);
    layout->addWidget(pages);
    layout->addWidget(hint, 1);

    connect(&document, &CParticlesDoc::StartingAfresh, this, &CViewProperties::Forget);
    connect(&document, &CParticlesDoc::ModelReplaced, this, &CViewProperties::OnModelReplaced);
    connect(&document, &CParticlesDoc::ViewsOutdated, this, &CViewProperties::RebuildAll);
    // Later, when the control that made the edit has finished with it.
    connect(&document, &CParticlesDoc::StateChanged, this, &CViewProperties::RefreshAfterEdit, Qt::QueuedConnection);
    RebuildAll();
}

GraphWindow* CViewProperties::ScrollToWindow(const CParamLib& curve)
{
    layout()->activate();
    return shownStack ? shownStack->ScrollToWindow(curve) : nullptr;
}

void CViewProperties::SetWindowState(GraphWindow& window, SizeState state)
{
    if (shownStack)
        shownStack->SetWindowState(window, state);
}

void CViewProperties::OnModelReplaced()
{
    DropModel();
    // Undo brings back old window states along with the curves, but the user's view is not what it is meant to undo.
    if (shownStack && document.GetPlace(document.GetSelection()) == shownPlace)
        shownStack->StoreWindowStates();
}

void CViewProperties::Forget()
{
    // New stacks of graphs start at the top with every window as the curves' defaults give it.
    DropModel();
    shownStack = nullptr;
    for (GraphStack*& stack : stacks) {
        if (GraphStack* old = std::exchange(stack, nullptr)) {
            // Later, since the command may have come from one of its windows.
            old->hide();
            old->deleteLater();
        }
    }
    pages->ForgetChoices();
}

void CViewProperties::DropModel()
{
    pages->DropModel();
    if (shownStack)
        shownStack->DropModel();
}

void CViewProperties::RebuildAll()
{
    DropModel();
    shownPlace = document.GetPlace(document.GetSelection());
    shownChangeCount = document.GetChangeCount();

    shownStack = ObtainStack();
    if (shownStack)
        shownStack->ShowSelection();
    pages->ShowSelection();
    ArrangeParts();
}

void CViewProperties::RefreshAfterEdit()
{
    if (std::exchange(shownChangeCount, document.GetChangeCount()) == document.GetChangeCount())
        return;
    pages->RefreshCurrentPage();
    if (shownStack)
        shownStack->InvalidateWindows();
}

GraphStack* CViewProperties::ObtainStack()
{
    if (const bool united = GetEditorOptions().uniteDiagrams; std::exchange(stacksAreUnited, united) != united) {
        shownStack = nullptr;
        for (GraphStack*& stack : stacks)
            delete std::exchange(stack, nullptr);
    }
    if (!document.GetSelectedEmitter())
        return nullptr;

    const GraphOwner owner = document.GetSelectedParticles() ? GraphOwner::Particles : GraphOwner::Emitter;
    GraphStack*& stack = stacks[static_cast<int>(owner)];
    if (!stack) {
        stack = new GraphStack(document, commands, owner, createGraph);
        stack->onOneWindowModeChanged = [this] { ArrangeParts(); };
        stack->findDropTarget = [this] { return pages->GetDropPage(); };
        static_cast<QVBoxLayout*>(layout())->addWidget(stack, 1);
    }
    return stack;
}

void CViewProperties::ArrangeParts()
{
    for (GraphStack* stack : stacks)
        if (stack && stack != shownStack)
            stack->hide();
    pages->setVisible(pages->HasPages() && !(shownStack && shownStack->HasExpandedWindow()));
    // Pages without graphs, as those of items, say what they edit themselves; the hint then only fills the room below.
    hint->setVisible(!shownStack);
    hint->setText(pages->HasPages() ? QString() : Text("No properties"));
    if (shownStack)
        shownStack->show();
    LimitPageHeight();
    layout()->activate();
}

void CViewProperties::resizeEvent(QResizeEvent*)
{
    LimitPageHeight();
}

void CViewProperties::LimitPageHeight()
{
    // Alone, as for items, the pages may take the whole height.
    pages->setMaximumHeight(shownStack ? qRound(height() * kMaxPageShare) : QWIDGETSIZE_MAX);
}

}  // namespace Zuverida
