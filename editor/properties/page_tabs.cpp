#include "editor/properties/page_tabs.h"

#include "editor/base/language.h"
#include "editor/properties/property_page.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

namespace Zuverida {

PageTabs::PageTabs(CParticlesDoc& document, Commands& commands, std::vector<PageRow> pageRows)
    : document(document), commands(commands), rows(std::move(pageRows))
{
    setDocumentMode(true);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Maximum);
    for (const PageRow& row : rows) {
        auto* holder = new QScrollArea;
        holder->setFrameShape(QFrame::NoFrame);
        holder->setFocusPolicy(Qt::NoFocus);
        holder->setWidgetResizable(true);
        addTab(holder, Text(row.textKey));
    }
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        ChosenTab() = index;
        RefreshCurrentPage();
    });
}

void PageTabs::ShowSelection()
{
    const QSignalBlocker notTheUsersChoice(this);
    int front = -1;
    for (int index = 0; index < count(); ++index) {
        const bool isShown = rows[index].isShown(document);
        if (isTabVisible(index) != isShown)
            setTabVisible(index, isShown);
        if (isShown && (front < 0 || index == ChosenTab()))
            front = index;
    }
    setCurrentIndex(front);
    RefreshCurrentPage();
}

void PageTabs::RefreshCurrentPage()
{
    const int index = currentIndex();
    if (index < 0 || !rows[index].isShown(document))
        return;

    const UndoSuspension suspension(document);
    MakePage(index)->Refresh();
    updateGeometry();
}

PropertyPage* PageTabs::MakePage(int index)
{
    if (!GetPage(index)) {
        PropertyPage* page = rows[index].create(document, commands);
        static_cast<QScrollArea*>(widget(index))->setWidget(page);
        page->installEventFilter(this);
    }
    return GetPage(index);
}

PropertyPage* PageTabs::GetDropPage()
{
    for (int index = 0; index < count(); ++index) {
        if (!rows[index].takesGraphDrops || !rows[index].isShown(document))
            continue;
        // A page behind the front one is filled once it is needed.
        const bool isNew = !GetPage(index);
        PropertyPage* page = MakePage(index);
        if (isNew || index != currentIndex()) {
            const UndoSuspension suspension(document);
            page->Refresh();
        }
        return page;
    }
    return nullptr;
}

void PageTabs::DropModel()
{
    for (int index = 0; index < count(); ++index)
        if (PropertyPage* page = GetPage(index))
            page->DropModel();
}

void PageTabs::ForgetChoices()
{
    chosenTabs = {};
    for (int index = 0; index < count(); ++index) {
        auto* holder = static_cast<QScrollArea*>(widget(index));
        holder->verticalScrollBar()->setValue(0);
        holder->horizontalScrollBar()->setValue(0);
    }
}

bool PageTabs::HasPages() const
{
    return std::ranges::any_of(rows, [this](const PageRow& row) { return row.isShown(document); });
}

PropertyPage* PageTabs::GetPage(int index) const
{
    const auto* holder = static_cast<QScrollArea*>(widget(index));
    return holder ? static_cast<PropertyPage*>(holder->widget()) : nullptr;
}

int& PageTabs::ChosenTab()
{
    return chosenTabs[document.GetSelectedParticles() != nullptr];
}

QSize PageTabs::sizeHint() const
{
    QSize size = tabBar()->sizeHint();
    if (const PropertyPage* page = GetPage(currentIndex())) {
        size.rheight() += std::max(page->sizeHint().height(), page->minimumHeight());
        if (page->minimumSizeHint().width() > width())
            size.rheight() += static_cast<QScrollArea*>(currentWidget())->horizontalScrollBar()->sizeHint().height();
    }
    return size;
}

bool PageTabs::eventFilter(QObject* watched, QEvent* event)
{
    // A scroll area does not pass on that its content wants another size.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)
        updateGeometry();
    return QTabWidget::eventFilter(watched, event);
}

}  // namespace Zuverida
