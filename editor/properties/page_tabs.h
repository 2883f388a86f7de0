#pragma once

#include "editor/properties/pane_contents.h"

#include <QTabWidget>

#include <array>

namespace Zuverida {

/// The tabbed pages of the properties pane. A page is made when it first comes to the front, and only the one in
/// front is filled. The tabs ask for the height that this page needs.
class PageTabs : public QTabWidget {
public:
    PageTabs(CParticlesDoc& document, Commands& commands, std::vector<PageRow> rows);

    /// Offers the tabs that suit the selection; of these, the one last chosen for such a selection comes to the front.
    void ShowSelection();
    void RefreshCurrentPage();
    void DropModel();
    /// Forgets the chosen tabs and scrolls every page back to its start.
    void ForgetChoices();
    bool HasPages() const;
    /// The page that takes the files dropped on the graph windows, made if need be; null while it has no tab.
    PropertyPage* GetDropPage();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Null until it has been made.
    PropertyPage* GetPage(int index) const;
    PropertyPage* MakePage(int index);
    int& ChosenTab();

    CParticlesDoc& document;
    Commands& commands;
    std::vector<PageRow> rows;
    /// For items, and for particle types.
    std::array<int, 2> chosenTabs{};
};

}  // namespace Zuverida
