#include "editor/timeline/timeline_window.h"

#include "editor/base/commands.h"
#include "editor/base/language.h"

#include <QDockWidget>
#include <QMainWindow>

namespace Zuverida {
namespace {

/// Row gaps and a frame.
constexpr int kTimelineGridStyle = kRowGaps | kFrame;
constexpr int kTimelineColumnCount = 4;
constexpr int kTimelineRowCount = 3;

struct TimelineColumn {
    /// The name in the column menu, and the text in the header cell; either may be absent.
    const char* caption;
    const char* headerText;
    int width, minWidth, maxWidth;
    bool fill;
};

constexpr TimelineColumn kTimelineColumns[kTimelineColumnCount] = {
    {"Column_AV", nullptr, 62, 62, 62, false},
    {nullptr, "Column_Name", 120, 120, 500, false},
    {"Column_Parent", "Column_Parent", 70, 70, 500, false},
    {nullptr, nullptr, 200, 200, 500, true},
};

}  // namespace

CTimelineWnd::CTimelineWnd(QWidget* parent) : CGridPatternWnd(parent)
{
    setObjectName("TimelineGrid");
    CreateGrid(nullptr, kTimelineColumnCount, kTimelineRowCount, kTimelineGridStyle);
    for (int i = 0; i < kTimelineColumnCount; ++i) {
        const TimelineColumn& setup = kTimelineColumns[i];
        GRID_COLUMN& column = GetColumn(i);
        if (setup.caption)
            column.caption = Text(setup.caption);
        if (setup.headerText) {
            COLUMN_ITEM text;
            text.width = -1;
            text.x = 4;
            text.text = Text(setup.headerText);
            column.items.push_back(text);
        }
        column.width = setup.width;
        column.minWidth = setup.minWidth;
        column.maxWidth = setup.maxWidth;
        column.fill = setup.fill;
    }
}

void CTimelineWnd::SelectRowInRect(int, GRID_ROW&) {}

QSize CTimelineWnd::sizeHint() const
{
    return {480, (kTimelineRowCount + 1) * (GetRowHeight() + 2) + 8};
}

QDockWidget* AddTimelinePane(QMainWindow& frame, Commands& commands)
{
    auto* pane = new QDockWidget(Text("Timeline"), &frame);
    pane->setObjectName("TimelineWindowPane");
    pane->setWidget(new CTimelineWnd(pane));
    frame.addDockWidget(Qt::BottomDockWidgetArea, pane);
    pane->hide();
    // Closing it by its own button leaves the menu's check right.
    QObject::connect(pane, &QDockWidget::visibilityChanged, &frame, [&commands] { commands.Refresh(); });
    commands.Bind(Command::TimelineWindow,
                  {[pane] { pane->setVisible(!pane->isVisible()); }, {}, [pane] { return pane->isVisible(); }});
    return pane;
}

}  // namespace Zuverida
