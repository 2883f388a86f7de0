#include "editor/editors/materials/rename_material_dialog.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "engine/graphics/materials/material_manager.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Zuverida {

CDialogRenameMaterial::CDialogRenameMaterial(const CMaterialManager& materials, const QString& proposed,
                                             QWidget* parent)
    : QDialog(parent), materials(materials), edit(new QLineEdit(proposed, this))
{
    setWindowTitle(Text("New name"));
    edit->setObjectName("1212");
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 40);
    edit->selectAll();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit);
    layout->addWidget(MakeOkCancel(*this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    edit->setFocus();
}

QString CDialogRenameMaterial::GetName() const
{
    return edit->text();
}

void CDialogRenameMaterial::accept()
{
    if (materials.FindByName(ToUtf8(GetName())))
        return;
    QDialog::accept();
}

}  // namespace Zuverida
