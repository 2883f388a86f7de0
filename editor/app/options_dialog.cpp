#include "editor/app/options_dialog.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/language.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace Zuverida {

OptionsDialog::OptionsDialog(CEditorOptions& options, QWidget* parent)
    : QDialog(parent), options(options), edited(options)
{
    setWindowTitle(Text("Options"));
    setLayout(new QVBoxLayout);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    AddDiagramOptions();
    AddSceneOptions();
    AddFileOptions();
    layout()->addWidget(MakeOkCancel(*this));
}

void OptionsDialog::accept()
{
    options = edited;
    QDialog::accept();
}

void OptionsDialog::AddDiagramOptions()
{
    QFormLayout& form = AddGroup(Text("Options diagrams"));
    auto* coefficient = new QDoubleSpinBox;
    coefficient->setRange(CEditorOptions::kMinCurveCoefficient, CEditorOptions::kMaxCurveCoefficient);
    coefficient->setDecimals(1);
    coefficient->setValue(edited.curveCoefficient);
    connect(coefficient, &QDoubleSpinBox::valueChanged, this,
            [this](double value) { edited.curveCoefficient = static_cast<float>(value); });
    form.addRow(Text("Coefficient curved"), coefficient);
    AddSwitch(form, Text("Show coordinates"), edited.showCoordinates);
    AddSwitch(form, Text("Lock intervals"), edited.lockIntervals);
    AddSwitch(form, Text("Unite diagrams"), edited.uniteDiagrams);
}

void OptionsDialog::AddSceneOptions()
{
    QFormLayout& form = AddGroup(Text("Options scene"));
    auto* filters = new QComboBox;
    filters->setObjectName("textureFiltering");
    for (const char* key : {"Filter point", "Filter linear", "Filter anisotropic"})
        filters->addItem(Text(key));
    filters->setCurrentIndex(std::clamp(edited.textureFiltering, kPointTextureFilter, kAnisotropicTextureFilter));
    connect(filters, &QComboBox::currentIndexChanged, this, [this](int index) { edited.textureFiltering = index; });
    form.addRow(Text("TextureFiltering"), filters);
    AddSwitch(form, Text("MipMap"), edited.mipMap);
    AddSwitch(form, Text("Show used part"), edited.showUsedPart);
    AddSwitch(form, Text("Ignore actions"), edited.ignoreActions)->setObjectName("ignoreActions");
    AddPageSize(form, Text("Largest texture width"), edited.textureSizeLimit.rwidth());
    AddPageSize(form, Text("Largest texture height"), edited.textureSizeLimit.rheight());
    AddOutputFrameOptions(form);
}

void OptionsDialog::AddOutputFrameOptions(QFormLayout& form)
{
    auto* row = new QHBoxLayout;
    for (int* side : {&edited.outputFrameSize.rwidth(), &edited.outputFrameSize.rheight()}) {
        auto* box = new QSpinBox;
        box->setRange(1, CEditorOptions::kMaxTextureSize);
        box->setValue(*side);
        connect(box, &QSpinBox::valueChanged, this, [side](int value) { *side = value; });
        row->addWidget(box);
    }

    auto* colour = new QPushButton(Text("Output frame colour"));
    colour->setAutoDefault(false);
    connect(colour, &QPushButton::clicked, this, [this] {
        if (const QColor chosen = QColorDialog::getColor(edited.outputFrameColour, this); chosen.isValid())
            edited.outputFrameColour = chosen.rgb() & RGB_MASK;
    });
    row->addWidget(colour);
    form.addRow(Text("Output frame"), row);
}

void OptionsDialog::AddFileOptions()
{
    QFormLayout& form = AddGroup(Text("Options files"));
    AddSwitch(form, Text("Save always"), edited.saveAlways);
    auto* splitter = new QLineEdit(edited.pathSplitter);
    connect(splitter, &QLineEdit::textChanged, this, [this](const QString& text) { edited.pathSplitter = text; });
    form.addRow(Text("PathSplitter"), splitter);
}

QFormLayout& OptionsDialog::AddGroup(const QString& title)
{
    auto* group = new QGroupBox(title);
    layout()->addWidget(group);
    return *new QFormLayout(group);
}

QCheckBox* OptionsDialog::AddSwitch(QFormLayout& form, const QString& label, bool& option)
{
    auto* box = new QCheckBox(label);
    box->setChecked(option);
    connect(box, &QCheckBox::toggled, this, [&option](bool on) { option = on; });
    form.addRow(box);
    return box;
}

void OptionsDialog::AddPageSize(QFormLayout& form, const QString& label, int& option)
{
    auto* sizes = new QComboBox;
    for (int size = CEditorOptions::kMinTextureSize; size <= CEditorOptions::kMaxTextureSize; size *= 2)
        sizes->addItem(QString::number(size));
    sizes->setCurrentText(QString::number(option));
    connect(sizes, &QComboBox::currentTextChanged, this, [&option](const QString& text) { option = text.toInt(); });
    form.addRow(label, sizes);
}

}  // namespace Zuverida
