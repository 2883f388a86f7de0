#include "editor/sceneview/key_dialogs.h"

#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/sceneview/key_ranges.h"
#include "editor/widgets/valuer.h"
#include "engine/curves/curve_point.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/model/items/scene_item.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Zuverida {
namespace {

CValuerDialog* AddValuer(CDialogExt& dialog, const char* name, const QString& label, const ValuerRange& range,
                         double value)
{
    auto* valuer = new CValuerDialog(range, value, &dialog);
    valuer->setObjectName(name);
    dialog.GetForm().addRow(label, valuer);
    return valuer;
}

int GetRate(const CTimeline& timeline)
{
    return std::max(1, timeline.GetProperties().framesPerSecond);
}

/// Whether a stored value differs from what a valuer shows of it, as a 32-bit float.
bool Differs(double stored, double shown)
{
    return !(static_cast<float>(stored) == static_cast<float>(shown));
}

/// A greyed row without a value: its label, and a dash where the value would be.
void AddUnusedRow(CDialogExt& dialog, const char* labelName, const QString& label, const char* dashName)
{
    auto* caption = new QLabel(label, &dialog);
    caption->setObjectName(labelName);
    caption->setEnabled(false);
    auto* dash = new QLabel("-", &dialog);
    dash->setObjectName(dashName);
    dash->setEnabled(false);
    dialog.GetForm().addRow(caption, dash);
}

}  // namespace

namespace {

/// Keys that run over a particle's life have their times in per cent of it, which the whole timeline spans.
bool ShowsPercent(const CTimeline& timeline, const CKeyArray& keys)
{
    return keys.IsLoopScaled() && timeline.GetDuration() > 0;
}

}  // namespace

CValuerDialog* AddTimeValuer(CDialogExt& dialog, const CTimeline& timeline, const CKeyArray& keys, int frame)
{
    const double seconds = timeline.FrameToTime(frame);
    if (ShowsPercent(timeline, keys))
        return AddValuer(dialog, "time", Text("DKS_Time"), {ValueKind::Percent, 0, 100, 0.1},
                         seconds * 100 / timeline.GetDuration());
    const TIMELINE_PROPERTIES& properties = timeline.GetProperties();
    const ValuerRange range{ValueKind::TimeFrames, properties.startTime, timeline.GetDuration(),
                            1.0 / GetRate(timeline)};
    CValuerDialog* time = AddValuer(dialog, "time", Text("DKS_Time"), range, seconds);
    // Time codes count frames at the timeline's own rate.
    time->getFps = [&timeline] { return GetRate(timeline); };
    time->Refresh();
    return time;
}

int GetTypedFrame(const CValuerDialog& time, const CTimeline& timeline, const CKeyArray& keys)
{
    const double shown = time.GetValue();
    return timeline.TimeToFrame(ShowsPercent(timeline, keys) ? shown / (100 / timeline.GetDuration()) : shown);
}

bool OpenKeyDialog(CParticlesDoc& document, const CTimeline& timeline, CTrack& track, CKeyArray& keys, int index,
                   QWidget* parent)
{
    std::unique_ptr<QDialog> dialog;
    switch (keys.GetKind()) {
    case KeyKind::Position:
        dialog = std::make_unique<CDialogKeyPset>(document, timeline, static_cast<CKeyArrayPosition&>(keys), index,
                                                  CDialogKeyPset::kPosition, track.Is3d(), parent);
        break;
    case KeyKind::Scale:
    case KeyKind::Opacity:
        dialog = std::make_unique<CDialogKeyScale>(document, timeline, track, keys, index, parent);
        break;
    case KeyKind::Rotation:
        dialog = std::make_unique<CDialogKeyRotate>(document, timeline, track, static_cast<CKeyArrayRotation&>(keys),
                                                    index, parent);
        break;
    default:
        return false;
    }
    return dialog->exec() == QDialog::Accepted;
}

CDialogKeyScale::CDialogKeyScale(CParticlesDoc& document, const CTimeline& timeline, const CTrack& track,
                                 CKeyArray& keys, int index, QWidget* parent)
    : CDialogExt(Text(keys.GetKind() == KeyKind::Opacity ? "DKO_Title" : "DKS_Title"), parent), document(document),
      timeline(timeline), keys(keys), index(index)
{
    const bool opacity = keys.GetKind() == KeyKind::Opacity;
    const CKey& key = keys.GetKey(index);
    const double stored = opacity ? static_cast<const CKeyOpacity&>(key).opacity : key.GetValue().x;
    value = AddValuer(*this, "value", Text(opacity ? "DKO_Opacity" : "DKS_Scale"), GetKeyComponentRange(track, keys, 0),
                      stored);
    time = AddTimeValuer(*this, timeline, keys, key.frame);
}

void CDialogKeyScale::accept()
{
    CKey& key = keys.GetKey(index);
    const int frame = GetTypedFrame(*time, timeline, keys);
    const bool opacity = keys.GetKind() == KeyKind::Opacity;
    const double stored = opacity ? static_cast<CKeyOpacity&>(key).opacity : key.GetValue().x;
    if (frame != key.frame || Differs(stored, value->GetValue())) {
        const UndoScope step(document);
        if (opacity) {
            static_cast<CKeyOpacity&>(key).opacity = value->GetValue();
        } else {
            auto& scale = static_cast<CKeyVector&>(key);
            // The other components keep their proportion to the first.
            const double factor = scale.value.x != 0 ? value->GetValue() / scale.value.x : 0;
            scale.value = factor != 0 ? KeyVector{value->GetValue(), scale.value.y * factor, scale.value.z * factor}
                                      : KeyVector{value->GetValue(), value->GetValue(), value->GetValue()};
        }
        key.SetFrame(frame);
        keys.SortByTime();
    }
    QDialog::accept();
}

/// An angle about one axis, as the orientation shows it; setting it turns the orientation by the difference.
class CValuerQuaternionAngle : public CValuer {
public:
    CValuerQuaternionAngle(QUATERNION& orientation, Axis axis, const ValuerRange& range, QWidget* parent)
        : CValuer(range, {[this] { return Read(); }, [this](double value) { Turn(value); }}, parent),
          orientation(orientation), axis(axis)
    {
        Refresh();
    }

    double Read() const
    {
        const VECTOR3 angles = QuaternionToEuler(orientation);
        return Wrap(axis == Axis::X ? angles.x : axis == Axis::Y ? angles.y : angles.z);
    }

private:
    static double Wrap(double degrees)
    {
        degrees = std::fmod(degrees, 360.0);
        return degrees < 0 ? degrees + 360 : degrees;
    }

    void Turn(double value)
    {
        const float difference = static_cast<float>(Wrap(value) - Read());
        if (difference != 0)
            orientation = RotateAroundAxis(orientation, difference, axis);
    }

    QUATERNION& orientation;
    Axis axis;
};

CDialogKeyRotate::CDialogKeyRotate(CParticlesDoc& document, const CTimeline& timeline, const CTrack& track,
                                   CKeyArrayRotation& keys, int index, QWidget* parent)
    : CDialogExt(Text("DKR_Title"), parent), document(document), timeline(timeline), keys(keys), index(index),
      is3d(track.Is3d())
{
    const CKeyRotation& key = keys.GetKey(index);
    orientation = key.orientation;
    time = AddTimeValuer(*this, timeline, keys, key.frame);
    turns = AddValuer(*this, "turn", Text("DKR_Turn"), GetKeyComponentRange(track, keys, 0), key.GetTurnCount());
    if (!is3d) {
        angle =
            AddValuer(*this, "angle", Text("DKR_Angle"), GetKeyComponentRange(track, keys, 1), key.GetAngleInTurn());
        // A flat turn has one angle: the rows of the other two stay, greyed.
        AddUnusedRow(*this, "1390", "- - -", "1392");
        AddUnusedRow(*this, "1391", "- - -", "1393");
        return;
    }
    const std::pair<const char*, Axis> axes[] = {
        {"DKR_AngleX", Axis::X}, {"DKR_AngleY", Axis::Y}, {"DKR_AngleZ", Axis::Z}};
    for (const auto& [label, axis] : axes) {
        auto* valuer = new CValuerQuaternionAngle(orientation, axis,
                                                  GetKeyComponentRange(track, keys, 1 + static_cast<int>(axis)), this);
        valuer->setObjectName(axis == Axis::X ? "angle x" : axis == Axis::Y ? "angle y" : "angle z");
        GetForm().addRow(Text(label), valuer);
    }
    // Turning about one axis changes what the others show.
    const auto others = findChildren<CValuerQuaternionAngle*>();
    for (CValuerQuaternionAngle* valuer : others)
        connect(valuer, &CValuer::ValueChanged, this, [others] {
            for (CValuerQuaternionAngle* each : others)
                each->Refresh();
        });
}

void CDialogKeyRotate::accept()
{
    CKeyRotation& key = keys.GetKey(index);
    const int frame = GetTypedFrame(*time, timeline, keys);
    const int newTurns = static_cast<int>(std::trunc(turns->GetValue()));
    const bool changed = frame != key.frame || newTurns != key.GetTurnCount() ||
                         (is3d ? !(orientation == key.orientation) : Differs(key.GetAngleInTurn(), angle->GetValue()));
    if (changed) {
        const UndoScope step(document);
        key.SetFrame(frame);
        if (is3d)
            key.SetQuaternion(orientation);
        else
            key.SetAngleInTurn(angle->GetValue());
        key.SetTurnCount(newTurns);
        keys.SortByTime();
    }
    QDialog::accept();
}

CDialogKeyPset::CDialogKeyPset(CParticlesDoc& document, const CTimeline& timeline, CKeyArrayPosition& keys, int index,
                               Mode mode, bool is3d, QWidget* parent)
    : CDialogExt(Text("DP_Title"), parent), document(document), timeline(timeline), keys(keys), index(index),
      mode(mode), is3d(is3d)
{
    const CKeyPosition& key = keys.GetKey(index);
    time = AddTimeValuer(*this, timeline, keys, key.frame);
    const KeyVector shown = mode == kPosition ? key.value : mode == kInHandle ? key.inHandle : key.outHandle;
    const char* names[] = {"x", "y", "z"};
    const char* labels[] = {"X:", "Y:", "Z:"};
    const double values[] = {shown.x, shown.y, shown.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (axis < 2 || is3d) {
            coordinates[axis] = AddValuer(*this, names[axis], labels[axis], kKeyPlaceRange, values[axis]);
            continue;
        }
        // A flat path has no depth: its "Z:" stays, greyed, with a greyed dash in the place of the number.
        coordinates[axis] = new CValuerDialog(kKeyPlaceRange, values[axis], this);
        coordinates[axis]->setObjectName(names[axis]);
        coordinates[axis]->setEnabled(false);
        coordinates[axis]->hide();
        auto* none = new QLabel("-", this);
        none->setObjectName("1393");
        GetForm().addRow(labels[axis], none);
        none->setEnabled(false);
        if (QWidget* label = GetForm().labelForField(none))
            label->setEnabled(false);
    }

    absolute = new QRadioButton(Text("DP_Absolute"), this);
    absolute->setObjectName("1385");
    relative = new QRadioButton(Text("DP_Relative"), this);
    relative->setObjectName("1386");
    (mode == kPosition ? absolute : relative)->setChecked(true);
    // A position of the first key has nothing to be relative to.
    relative->setEnabled(mode != kPosition || index > 0);
    connected = new QCheckBox(Text("DP_Connected"), this);
    connected->setObjectName("1043");
    connected->setChecked(key.viewFlag);
    // A path in straight lines has no handles to join.
    connected->setEnabled(keys.curved);
    GetForm().addRow(absolute);
    GetForm().addRow(relative);
    GetForm().addRow(connected);
    // Only a change of the choice converts what is shown, not a click on the button that is on already.
    connect(absolute, &QRadioButton::toggled, this, [this](bool on) { Convert(on); });
}

KeyVector CDialogKeyPset::GetReference() const
{
    return mode == kPosition ? keys.GetKey(index - 1).value : keys.GetKey(index).value;
}

void CDialogKeyPset::Convert(bool toAbsolute)
{
    const KeyVector reference = GetReference();
    const double offsets[] = {reference.x, reference.y, is3d ? reference.z : 0};
    for (int axis = 0; axis < 3; ++axis)
        coordinates[axis]->SetStoredValue(coordinates[axis]->GetValue() + (toAbsolute ? 1 : -1) * offsets[axis]);
}

void CDialogKeyPset::accept()
{
    CKeyPosition& key = keys.GetKey(index);
    KeyVector typed{coordinates[0]->GetValue(), coordinates[1]->GetValue(), is3d ? coordinates[2]->GetValue() : 0};
    const bool converted = mode == kPosition ? relative->isChecked() : absolute->isChecked();
    if (converted) {
        const KeyVector reference = GetReference();
        typed = mode == kPosition
                    ? typed + reference
                    : KeyVector{typed.x - reference.x, typed.y - reference.y, is3d ? typed.z - reference.z : 0};
    }
    KeyVector& target = mode == kPosition ? key.value : mode == kInHandle ? key.inHandle : key.outHandle;
    const bool moved = Differs(target.x, typed.x) || Differs(target.y, typed.y) || (is3d && Differs(target.z, typed.z));
    const int frame = GetTypedFrame(*time, timeline, keys);
    const bool joined = connected->isChecked();
    if (moved || frame != key.frame || joined != key.viewFlag) {
        const UndoScope step(document);
        if (moved)
            target = {typed.x, typed.y, is3d ? typed.z : target.z};
        if (joined != key.viewFlag) {
            key.viewFlag = joined;
            // The handle shown is the one kept; the other turns opposite it as on a point of a shape: in space it
            // keeps its own length, on a flat path it takes the kept one's.
            if (joined) {
                const bool fromOut = mode == kOutHandle;
                CPset point(is3d);
                point.SetInHandle3d(key.inHandle.ToVector3());
                point.SetOutHandle3d(key.outHandle.ToVector3());
                point.AlignHandles(fromOut);
                (fromOut ? key.inHandle : key.outHandle) =
                    KeyVector::From(fromOut ? point.InHandle3d() : point.OutHandle3d());
            }
        }
        key.SetFrame(frame);
        keys.SortByTime();
    }
    QDialog::accept();
}

namespace {

QString ConvertRates(CParticlesDoc& document, int framesPerSecond, double duration, CTimeline& timeline, CItem2* owner,
                     const std::vector<CItem2*>& items)
{
    // The new length is a step of its own, and the new rate another: undo takes the rate back first.
    if (duration != 0 && Differs(duration, timeline.GetDuration())) {
        const UndoScope step(document);
        timeline.SetDuration(timeline.GetProperties().startTime + duration);
        if (owner)
            owner->playLength = duration;
    }
    std::optional<UndoScope> step;
    std::vector<CItem2*> timed = items;
    if (timed.empty() && owner)
        timed.push_back(owner);
    QString message;
    for (CItem2* item : timed) {
        // The shown item's timeline runs at its rate; the others' are brought to theirs, as showing them would.
        if (item != owner)
            item->timeline.SetFrameRateFromSettings(item->timelineRate);
        const int oldRate = item->timeline.GetProperties().framesPerSecond;
        if (oldRate == framesPerSecond)
            continue;
        if (!step)
            step.emplace(document);
        if (message.isEmpty()) {
            const QString rate = QString::number(framesPerSecond);
            const QString name = ToQt((owner ? owner : item)->name);
            message = Text("MessageOnNewRate1") + " '" + name + "' " + rate + " " + Text("MessageOnNewRate2") + " " +
                      rate + " " + Text("MessageOnNewRate3");
        }
        message += "\n\r- " + ToQt(item->name) + " (" + QString::number(oldRate) + " fps)";
        for (const bool is3d : {false, true})
            item->GetTrack(is3d).ConvertKeyFrames(framesPerSecond);
        item->timelineRate = framesPerSecond;
        item->timeline.GetProperties().framesPerSecond = framesPerSecond;
    }
    // The tracks of converted items run on their timelines at the new rate already, and so keep their keys here.
    if (!step)
        step.emplace(document);
    for (CTrack* track : timeline.GetTracks())
        track->ConvertKeyFrames(framesPerSecond);
    timeline.GetProperties().framesPerSecond = framesPerSecond;
    return message;
}

}  // namespace

QString ApplyTimelineProperties(CParticlesDoc& document, int framesPerSecond, double duration, CTimeline& timeline,
                                CItem2* owner, const std::vector<CItem2*>& items)
{
    const QString message = ConvertRates(document, framesPerSecond, duration, timeline, owner, items);
    if (!message.isEmpty()) {
        if (duration == 0)
            GetPrompts().ShowInformation(Text("Composition title"), message);
        else
            document.UpdateViews();
    }
    return message;
}

CDialogTime::CDialogTime(CParticlesDoc& document, CTimeline& timeline, CItem2* owner, std::vector<CItem2*> items,
                         QWidget* parent)
    : CDialogExt(Text("DTIME_Title"), parent), document(document), timeline(timeline), owner(owner),
      items(std::move(items))
{
    duration = AddValuer(*this, "duration", Text("DTIME_Time"), {ValueKind::TimeFrames, kShortest, kLongest, 1},
                         timeline.GetDuration());
    duration->getFps = [&timeline] { return GetRate(timeline); };
    duration->Refresh();
    rate = AddValuer(*this, "rate", Text("DTIME_Rate"), {ValueKind::Integer, 1, kHighestRate, 1},
                     timeline.GetProperties().framesPerSecond);
}

void CDialogTime::accept()
{
    const double newDuration = duration->GetValue(), oldDuration = timeline.GetDuration();
    const int newRate = static_cast<int>(std::trunc(rate->GetValue()));
    if (Differs(newDuration, oldDuration) || newRate != timeline.GetProperties().framesPerSecond)
        ApplyTimelineProperties(document, newRate, newDuration, timeline, owner, items);
    QDialog::accept();
}

}  // namespace Zuverida
