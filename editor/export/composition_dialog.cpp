#include "editor/export/composition_dialog.h"

#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/export/video_modes.h"
#include "editor/sceneview/key_dialogs.h"
#include "editor/widgets/aspect_ratios.h"
#include "engine/model/items/scene_item.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

namespace Zuverida {
namespace {

bool SameAspect(double a, double b)
{
    return std::abs(a - b) < 1e-6;
}

}  // namespace

CDialogComposition::CDialogComposition(CParticlesDoc& document, CTimeline& timeline, CItem2* owner,
                                       std::vector<CItem2*> items, QWidget* parent)
    : CDialogExt(Text("Composition title"), parent), document(document), timeline(timeline), owner(owner),
      items(std::move(items))
{
    setObjectName("Composition");
    const TIMELINE_PROPERTIES& properties = timeline.GetProperties();

    presets = new QComboBox(this);
    presets->setObjectName("1088");
    addPreset = new QPushButton("+", this);
    addPreset->setObjectName("1097");
    deletePreset = new QPushButton("-", this);
    deletePreset->setObjectName("1098");
    for (QPushButton* button : {addPreset, deletePreset})
        button->setFixedWidth(button->fontMetrics().horizontalAdvance("+") * 3 + 12);
    auto* presetRow = new QHBoxLayout;
    presetRow->addWidget(presets, 1);
    presetRow->addWidget(addPreset);
    presetRow->addWidget(deletePreset);
    GetForm().addRow(Text("VideoModeTitle"), presetRow);

    const auto addNumber = [this](const char* name, const QString& label, int low, int high, int value) {
        auto* field = new QSpinBox(this);
        field->setObjectName(name);
        field->setRange(low, high);
        field->setValue(value);
        GetForm().addRow(label, field);
        return field;
    };
    width = addNumber("Width", Text("Composition width"), kMinSide, kMaxSide, properties.width);
    height = addNumber("Height", Text("Composition height"), kMinSide, kMaxSide, properties.height);
    rate = addNumber("Rate", Text("Composition rate"), 1, kHighestRate,
                     std::clamp(properties.framesPerSecond, 1, kHighestRate));
    aspect = new QComboBox(this);
    aspect->setObjectName("PixelAspect");
    for (int index = 0; index < CAspectRatio::kCount; ++index)
        aspect->addItem(CAspectRatio::GetName(index), CAspectRatio::GetRatio(index));
    GetForm().addRow(CAspectRatio::GetTitle(), aspect);
    SetAspect(properties.pixelAspect);

    FillPresets();
    connect(presets, &QComboBox::activated, this, &CDialogComposition::OnPreset);
    connect(addPreset, &QPushButton::clicked, this, &CDialogComposition::OnAddPreset);
    connect(deletePreset, &QPushButton::clicked, this, &CDialogComposition::OnDeletePreset);
    for (QSpinBox* field : {width, height, rate})
        connect(field, &QSpinBox::valueChanged, this, &CDialogComposition::SelectPresetOfSettings);
    connect(aspect, &QComboBox::currentIndexChanged, this, &CDialogComposition::SelectPresetOfSettings);
}

void CDialogComposition::SetAspect(double value)
{
    int row = aspect->findData(value);
    for (int index = 0; row < 0 && index < aspect->count(); ++index)
        if (SameAspect(aspect->itemData(index).toDouble(), value))
            row = index;
    // A ratio that the list does not hold is offered as its number.
    if (row < 0) {
        aspect->addItem(QString::number(value), value);
        row = aspect->count() - 1;
    }
    aspect->setCurrentIndex(row);
}

double CDialogComposition::GetAspect() const
{
    return aspect->currentData().toDouble();
}

void CDialogComposition::FillPresets()
{
    const QSignalBlocker blocker(presets);
    presets->clear();
    const CVideoMode& modes = GetVideoModes();
    for (int index = 0; index < modes.GetCount(); ++index)
        presets->addItem(ToQt(modes.GetTitle(index)));
    SelectPresetOfSettings();
}

void CDialogComposition::SelectPresetOfSettings()
{
    const CVideoMode& modes = GetVideoModes();
    int found = 0;
    for (int index = 1; index < modes.GetCount() && found == 0; ++index) {
        const VIDEO_MODE& mode = *modes.GetMode(index);
        if (mode.width == width->value() && mode.height == height->value() && mode.frameRate == rate->value() &&
            SameAspect(mode.pixelAspect, GetAspect()))
            found = index;
    }
    const QSignalBlocker blocker(presets);
    presets->setCurrentIndex(modes.GetCount() > 0 ? found : -1);
    // The settings can be kept as a preset when none holds them; "Custom" is never removed.
    addPreset->setEnabled(found == 0);
    deletePreset->setEnabled(found > 0);
}

void CDialogComposition::OnPreset(int row)
{
    const VIDEO_MODE* mode = GetVideoModes().GetMode(row);
    if (row <= 0 || !mode)
        return;
    for (auto [field, value] : {std::pair(width, mode->width), std::pair(height, mode->height),
                                std::pair(rate, std::clamp(mode->frameRate, 1, kHighestRate))}) {
        const QSignalBlocker blocker(field);
        field->setValue(value);
    }
    {
        const QSignalBlocker blocker(aspect);
        SetAspect(mode->pixelAspect);
    }
    SelectPresetOfSettings();
}

void CDialogComposition::OnAddPreset()
{
    if (presets->currentIndex() > 0)
        return;
    CDialogSizesName name(this);
    if (name.exec() != QDialog::Accepted || name.title.trimmed().isEmpty())
        return;
    GetVideoModes().Add({.title = ToUtf8(name.title),
                         .width = width->value(),
                         .height = height->value(),
                         .frameRate = rate->value(),
                         .pixelAspect = GetAspect()});
    FillPresets();
}

void CDialogComposition::OnDeletePreset()
{
    const int row = presets->currentIndex();
    if (row <= 0)
        return;
    GetVideoModes().Remove(row);
    FillPresets();
}

void CDialogComposition::accept()
{
    TIMELINE_PROPERTIES& properties = timeline.GetProperties();
    properties.width = width->value();
    properties.height = height->value();
    properties.pixelAspect = GetAspect();
    timeline.compositionChosen = true;
    // The rate is the item's, and stored with it: a new one is a step of the document.
    if (const int newRate = rate->value(); newRate != properties.framesPerSecond)
        ApplyTimelineProperties(document, newRate, 0, timeline, owner, items);
    QDialog::accept();
}

}  // namespace Zuverida
