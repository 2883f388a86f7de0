#include "editor/dialogs/page_rows.h"

#include <QBoxLayout>
#include <QWidget>

namespace Zuverida {
namespace {

constexpr QMargins kMargins(8, 6, 8, 6);
constexpr int kRowSpacing = 4, kControlSpacing = 14;

}  // namespace

QVBoxLayout& LayOutRows(QWidget* parent, PageRows rows)
{
    auto* column = new QVBoxLayout(parent);
    column->setContentsMargins(kMargins);
    column->setSpacing(kRowSpacing);
    column->setAlignment(Qt::AlignTop);
    for (const auto& row : rows) {
        if (row.size() == 1) {
            column->addWidget(*row.begin());
            continue;
        }
        auto* line = new QHBoxLayout;
        column->addLayout(line);
        line->setSpacing(kControlSpacing);
        for (QWidget* control : row)
            line->addWidget(control);
        line->addStretch(1);
    }
    return *column;
}

QWidget* MakePanel(PageRows rows)
{
    auto* panel = new QWidget;
    LayOutRows(panel, rows).setContentsMargins({});
    return panel;
}

QWidget* MakePanel(int id, PageRows rows)
{
    QWidget* panel = MakePanel(rows);
    panel->setObjectName(QString::number(id));
    return panel;
}

}  // namespace Zuverida
