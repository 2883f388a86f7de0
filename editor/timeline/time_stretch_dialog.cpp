#include "editor/timeline/time_stretch_dialog.h"

#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/widgets/edit_ext.h"
#include "engine/base/text.h"
#include "engine/tracks/track.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace Zuverida {
namespace {

constexpr float kMostStretch = 9900, kLongest = 36000;

}  // namespace

CDialogTimeStretch::CDialogTimeStretch(const CTrack& track, int framesPerSecond, HoldMode mode, bool focusOnStretch,
                                       QWidget* parent)
    : CDialogExt(Text("TS"), parent), initialStretch(track.GetStretch()),
      initialDuration(track.outPoint - track.inPoint), stretch(initialStretch), duration(initialDuration),
      holdMode(mode)
{
    const int rate = std::max(1, framesPerSecond);
    // The lengths and the factor, in a group of their own above the point that stays.
    auto* sizes = new QGroupBox(Text("TS Stretch"), this);
    sizes->setObjectName("1290");
    auto* rows = new QFormLayout(sizes);
    auto* original = new QLabel(ToQt(FormatValue(initialDuration, ValueKind::TimeFrames, rate)), sizes);
    original->setObjectName("1292");
    rows->addRow(Text("TS Original Duration"), original);

    stretchField = new CEditExt(sizes);
    stretchField->setObjectName("1294");
    stretchField->SetRange(-kMostStretch, kMostStretch);
    stretchField->SetInitialValue(static_cast<float>(initialStretch));
    auto* factor = new QHBoxLayout;
    factor->addWidget(stretchField);
    factor->addWidget(new QLabel("%", sizes));
    rows->addRow(Text("TS Stretch Factor"), factor);

    durationField = new CEditExtFrame([rate] { return rate; }, sizes);
    durationField->setObjectName("1012");
    durationField->SetRange(0, kLongest);
    durationField->SetInitialValue(static_cast<float>(initialDuration));
    rows->addRow(Text("TS New Duration"), durationField);
    GetForm().addRow(sizes);

    auto* group = new QGroupBox(Text("TS Hold"), this);
    group->setObjectName("1297");
    auto* column = new QVBoxLayout(group);
    const std::pair<int, const char*> choices[] = {
        {1298, "TS Layer In-point"}, {1299, "TS Current Frame"}, {1300, "TS Layer Out-point"}};
    for (int index = 0; index < 3; ++index) {
        holds[index] = new QRadioButton(Text(choices[index].second), group);
        holds[index]->setObjectName(QString::number(choices[index].first));
        column->addWidget(holds[index]);
    }
    holds[std::clamp(static_cast<int>(mode), 0, 2)]->setChecked(true);
    GetForm().addRow(group);

    connect(stretchField, &CEditExt::ValueChanged, this, &CDialogTimeStretch::FollowStretch);
    connect(durationField, &CEditExt::ValueChanged, this, &CDialogTimeStretch::FollowDuration);
    (focusOnStretch ? stretchField : durationField)->setFocus();
}

void CDialogTimeStretch::FollowStretch(float value)
{
    durationField->SetValue(static_cast<float>(initialDuration * std::abs(value) / std::abs(initialStretch)));
}

void CDialogTimeStretch::FollowDuration(float value)
{
    // A track without length has no stretch that gives another length.
    if (!(initialDuration > 0))
        return;
    // The stretch keeps its sign, also through a length of 0 on the way to another.
    const double magnitude = value * std::abs(initialStretch) / initialDuration;
    stretchField->SetValue(std::copysign(static_cast<float>(magnitude), stretchField->GetValue()));
}

void CDialogTimeStretch::accept()
{
    holdMode = holds[0]->isChecked() ? kInPoint : holds[1]->isChecked() ? kCurrentFrame : kOutPoint;
    stretch = stretchField->GetValue();
    duration = durationField->GetValue();
    QDialog::accept();
}

}  // namespace Zuverida
