#include "editor/widgets/dialog_ext.h"

#include "editor/base/dialog_buttons.h"
#include "editor/widgets/edit_ext.h"

#include <QDialogButtonBox>
#include <QFormLayout>

namespace Zuverida {

CDialogExt::CDialogExt(const QString& title, QWidget* parent) : QDialog(parent), form(new QFormLayout)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addStrut(GetTitleWidth(title));
    layout->addLayout(form);
    layout->addWidget(MakeOkCancel(*this));
}

CEditExt* CDialogExt::AddField(int id, const QString& label, float value, float min, float max, int decimals)
{
    auto* field = new CEditExt(this);
    field->setObjectName(QString::number(id));
    field->SetRange(min, max);
    field->SetDecimals(decimals);
    field->SetInitialValue(value);
    form->addRow(label, field);
    if (!focusWidget()) {
        field->setFocus();
        field->selectAll();
    }
    return field;
}

void CDialogValuer::showEvent(QShowEvent* event)
{
    controls.Refresh();
    CDialogExt::showEvent(event);
}

}  // namespace Zuverida
