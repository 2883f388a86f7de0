#include "editor/editors/shaders/variable_dialog.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/editors/shaders/variable_preview.h"
#include "engine/graphics/materials/render_state_names.h"
#include "engine/pictures/filer.h"
#include "engine/pictures/manager.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Zuverida {

CDialogVariable::CDialogVariable(const CValue& shown, const CManager* pictures, const CManager* backgrounds,
                                 QWidget* parent)
    : QDialog(parent), value(shown)
{
    setObjectName("VariableDialog");
    setWindowTitle(Text("Variable value"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(ToQt(value.GetDisplayText()), this);
    layout->addWidget(title);

    const VARIABLE_TYPE& type = value.GetType();
    if (value.IsTextureSampler()) {
        auto* form = new QFormLayout;
        pictureList = new QComboBox(this);
        pictureList->setObjectName("PictureList");
        pictureList->addItem(Text("No picture"), SAMPLER_VALUE::kNoPicture);
        if (pictures) {
            for (const std::unique_ptr<CListLib>& list : pictures->Lists()) {
                const Filer* first = list->GetFiler(0);
                pictureList->addItem(first ? ToQt(first->DisplayName()) : QString::number(list->linkId), list->linkId);
            }
        }
        pictureList->setCurrentIndex(std::max(0, pictureList->findData(value.sampler.pictureListId)));
        form->addRow(Text("Variable picture"), pictureList);
        for (QComboBox** list : {&addressUList, &addressVList}) {
            *list = new QComboBox(this);
            for (const TaddressItem& address : GetTaddressList())
                (*list)->addItem(ToQt(address.name));
        }
        addressUList->setObjectName("AddressU");
        addressVList->setObjectName("AddressV");
        addressUList->setCurrentIndex(static_cast<int>(value.sampler.addressU));
        addressVList->setCurrentIndex(static_cast<int>(value.sampler.addressV));
        form->addRow(Text("Variable address U"), addressUList);
        form->addRow(Text("Variable address V"), addressVList);
        layout->addLayout(form);
        preview = new CTVVariable(pictures, backgrounds, this);
        layout->addWidget(preview, 1);
        connect(pictureList, &QComboBox::activated, this, [this] {
            value.sampler.pictureListId = pictureList->currentData().toInt();
            ShowValue();
        });
        connect(addressUList, &QComboBox::activated, this, [this](int index) {
            value.sampler.addressU = static_cast<TextureAddress>(index);
            ShowValue();
        });
        connect(addressVList, &QComboBox::activated, this, [this](int index) {
            value.sampler.addressV = static_cast<TextureAddress>(index);
            ShowValue();
        });
        ShowValue();
    } else if (value.isAutomatic) {
        layout->addWidget(new QLabel(Text("Variable automatic"), this));
        // A sampler that the renderer fills shows the background that its record names.
        if (type.kind == VariableKind::Sampler) {
            preview = new CTVVariable(pictures, backgrounds, this);
            layout->addWidget(preview, 1);
            preview->ShowBackground(value.sampler);
        }
    } else {
        auto* grid = new QGridLayout;
        for (int component = 0; component < type.componentCount; ++component) {
            auto* box = new QDoubleSpinBox(this);
            box->setObjectName(QString("Component%1").arg(component));
            box->setRange(-1e9, 1e9);
            box->setDecimals(type.kind == VariableKind::Float ? 4 : 0);
            if (type.kind == VariableKind::Bool)
                box->setRange(0, 1);
            const double stored = type.kind == VariableKind::Float ? value.floats[component]
                                  : type.kind == VariableKind::Int ? value.integers[component % 4]
                                                                   : value.boolean;
            box->setValue(stored);
            connect(box, &QDoubleSpinBox::valueChanged, this, [this, component, kind = type.kind](double number) {
                if (kind == VariableKind::Float)
                    value.floats[component] = static_cast<float>(number);
                else if (kind == VariableKind::Int)
                    value.integers[component % 4] = static_cast<std::int32_t>(number);
                else
                    value.boolean = number != 0;
            });
            auto* label = new QLabel(ToQt(type.ComponentLabel(component)), this);
            grid->addWidget(label, VARIABLE_TYPE::Row(component), 2 * VARIABLE_TYPE::Column(component));
            grid->addWidget(box, VARIABLE_TYPE::Row(component), 2 * VARIABLE_TYPE::Column(component) + 1);
            componentBoxes.push_back(box);
        }
        layout->addLayout(grid);
    }
    layout->addWidget(MakeOkCancel(*this));
}

void CDialogVariable::ShowValue()
{
    preview->ShowTexture(value.sampler.pictureListId);
    preview->SetAddressU(value.sampler.addressU);
    preview->SetAddressV(value.sampler.addressV);
}

}  // namespace Zuverida
