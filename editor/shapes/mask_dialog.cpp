#include "editor/shapes/mask_dialog.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/language.h"
#include "editor/widgets/edit_ext.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Zuverida {
namespace {

constexpr float kLimit = 20000;

}  // namespace

CDialogMask::CDialogMask(const FRECT& box, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Text("MD Title"));
    auto* size = new QGroupBox(Text("MD Size"));
    size->setObjectName("1304");
    auto* fields = new QFormLayout(size);
    left = AddField(1273, box.left);
    top = AddField(1271, box.top);
    right = AddField(1277, box.right);
    bottom = AddField(1275, box.bottom);
    fields->addRow(Text("MD Left"), left);
    fields->addRow(Text("MD Top"), top);
    fields->addRow(Text("MD Right"), right);
    fields->addRow(Text("MD Bottom"), bottom);

    auto* type = new QGroupBox(Text("MD Type"));
    type->setObjectName("1354");
    auto* choices = new QVBoxLayout(type);
    rectangle = new QRadioButton(Text("MD Rectangle"));
    ellipse = new QRadioButton(Text("MD Ellipse"));
    bezier = new QRadioButton(Text("MD Bezier"));
    rectangle->setObjectName("1351");
    ellipse->setObjectName("1352");
    bezier->setObjectName("1353");
    for (QRadioButton* choice : {rectangle, ellipse, bezier})
        choices->addWidget(choice);
    bezier->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(size);
    layout->addWidget(type);
    layout->addWidget(MakeOkCancel(*this));
    left->setFocus();
    left->selectAll();
}

CEditExt* CDialogMask::AddField(int id, float value)
{
    auto* field = new CEditExt(this);
    field->setObjectName(QString::number(id));
    field->SetRange(-kLimit, kLimit);
    field->clickStep = 10;
    field->dragStep = 1;
    // A value beyond the range is not taken.
    field->SetValue(value);
    return field;
}

FRECT CDialogMask::GetBox() const
{
    return {left->GetValue(), top->GetValue(), right->GetValue(), bottom->GetValue()};
}

void CDialogMask::accept()
{
    shapeType = rectangle->isChecked() ? MaskShapeType::Rectangle
                : ellipse->isChecked() ? MaskShapeType::Ellipse
                                       : MaskShapeType::Bezier;
    QDialog::accept();
}

}  // namespace Zuverida
