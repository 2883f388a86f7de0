#include "editor/dialogs/events/heritable_dialog.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/language.h"
#include "editor/widgets/valuer.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>

namespace Zuverida {

/// The check box of each property, by the property's number.
constexpr int kBoxIds[kHeritableCount] = {1572, 1043, 1230, 1377, 1426, 1569, 1570, 1571};

CDialogEventEmit::CDialogEventEmit(ACTION_DATA& record, QWidget* parent)
    : QDialog(parent), record(record), values(record.inherit), restrict(new QCheckBox(Text("PropertyEventRestrict")))
{
    setWindowTitle(Text("Event Emit Title"));
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < kHeritableCount; ++i) {
        auto* box = new QCheckBox(Text("PropertyEvent" + std::to_string(i)));
        box->setObjectName(QString::number(kBoxIds[i]));
        box->setChecked(values[i].on);
        auto* valuer = new CValuer({ValueKind::TwoDecimals, 0, 360, 0.01},
                                   BindField([this, i]() -> float& { return values[i].factor; }));
        valuer->setObjectName(QString::number(kBoxIds[i] + 10000));
        valuer->setEnabled(values[i].on);
        valuer->Refresh();
        // Room for the largest value, so that the row never cuts it.
        valuer->setMinimumWidth(valuer->fontMetrics().horizontalAdvance("360.00") + 4);
        connect(box, &QCheckBox::toggled, valuer, &QWidget::setEnabled);
        grid->addWidget(box, static_cast<int>(i), 0);
        grid->addWidget(valuer, static_cast<int>(i), 1, Qt::AlignLeft);
        boxes[i] = box;
        valuers[i] = valuer;
    }
    grid->setColumnStretch(1, 1);
    // Kept, as the file keeps it, but not offered.
    restrict->setObjectName("1609");
    restrict->setChecked(record.restrictCount);
    restrict->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(restrict);
    layout->addWidget(MakeOkCancel(*this));
}

void CDialogEventEmit::accept()
{
    for (std::size_t i = 0; i < kHeritableCount; ++i)
        values[i].on = boxes[i]->isChecked();
    record.inherit = values;
    record.restrictCount = restrict->isChecked();
    QDialog::accept();
}

}  // namespace Zuverida
