#pragma once

#include "editor/widgets/dialog_ext.h"
#include "engine/base/math.h"

#include <vector>

class QCheckBox;
class QRadioButton;

namespace Zuverida {

class CItem2;
class CKeyArray;
class CKeyArrayPosition;
class CKeyArrayRotation;
class CParticlesDoc;
class CTimeline;
class CTrack;
class CValuerDialog;

/// The time of a key as a time code at its timeline's own rate, from the timeline's start to its duration; for keys
/// that run over a particle's life, in per cent of it, from 0 to 100.
CValuerDialog* AddTimeValuer(CDialogExt& dialog, const CTimeline& timeline, const CKeyArray& keys, int frame);
/// The frame that such a valuer's value names.
int GetTypedFrame(const CValuerDialog& time, const CTimeline& timeline, const CKeyArray& keys);
/// The dialog of a key by its kind: position, scale, opacity or rotation. @return whether it was confirmed; false for
/// a kind that has none.
bool OpenKeyDialog(CParticlesDoc& document, const CTimeline& timeline, CTrack& track, CKeyArray& keys, int index,
                   QWidget* parent);

/// Gives `timeline`, the timeline of the shown item `owner`, the rate `framesPerSecond` and, unless `duration` is 0,
/// that length in seconds. A new length is one undo step and the new rate a second one. Every item of `items` (the
/// shown item, the emitters and graphics that play with it, the obstacles, winds and camera that belong to it; `owner`
/// alone when empty) whose rate differs converts the keys of both its tracks to the new rate and takes it. The items
/// converted are listed with their old rates: in an information box when `duration` is 0, else the views are updated.
/// @return that list, empty when no item was converted.
QString ApplyTimelineProperties(CParticlesDoc& document, int framesPerSecond, double duration, CTimeline& timeline,
                                CItem2* owner, const std::vector<CItem2*>& items);

/// The time and value of a scale key, or of an opacity key, of `track`; the value is shown as the track window shows
/// the array's first component. OK makes a change one undo step.
class CDialogKeyScale : public CDialogExt {
public:
    CDialogKeyScale(CParticlesDoc& document, const CTimeline& timeline, const CTrack& track, CKeyArray& keys, int index,
                    QWidget* parent = nullptr);

    void accept() override;

private:
    CParticlesDoc& document;
    const CTimeline& timeline;
    CKeyArray& keys;
    int index;
    CValuerDialog* value = nullptr;
    CValuerDialog* time = nullptr;
};

/// The time, whole turns and angle of a rotation key of `track`; on the track's 3D side three angles that turn its
/// orientation about the axes. Each value is shown as the track window shows that component.
class CDialogKeyRotate : public CDialogExt {
public:
    CDialogKeyRotate(CParticlesDoc& document, const CTimeline& timeline, const CTrack& track, CKeyArrayRotation& keys,
                     int index, QWidget* parent = nullptr);

    void accept() override;
    const QUATERNION& GetOrientation() const { return orientation; }

private:
    CParticlesDoc& document;
    const CTimeline& timeline;
    CKeyArrayRotation& keys;
    int index;
    bool is3d;
    /// What the angle valuers turn; the key takes it on OK.
    QUATERNION orientation;
    CValuerDialog* time = nullptr;
    CValuerDialog* turns = nullptr;
    CValuerDialog* angle = nullptr;
};

/// The time and coordinates of a position key, or of one of its handles, absolute or relative: a position to the key
/// before it, a handle to its key.
class CDialogKeyPset : public CDialogExt {
public:
    enum Mode { kPosition, kInHandle, kOutHandle };

    CDialogKeyPset(CParticlesDoc& document, const CTimeline& timeline, CKeyArrayPosition& keys, int index, Mode mode,
                   bool is3d, QWidget* parent = nullptr);

    void accept() override;

private:
    KeyVector GetReference() const;
    void Convert(bool toAbsolute);

    CParticlesDoc& document;
    const CTimeline& timeline;
    CKeyArrayPosition& keys;
    int index;
    Mode mode;
    bool is3d;
    QRadioButton* absolute = nullptr;
    QRadioButton* relative = nullptr;
    QCheckBox* connected = nullptr;
    CValuerDialog* time = nullptr;
    CValuerDialog* coordinates[3] = {};
};

/// The duration and frame rate of a timeline; OK applies them as one undo step. Keys keep their times in seconds under
/// a new rate. The item whose timeline it is keeps its own rate and play length, which the timeline follows.
class CDialogTime : public CDialogExt {
public:
    static constexpr double kShortest = 0.5, kLongest = 32000;
    static constexpr int kHighestRate = 120;

    /// `items` are those that take the new rate with `owner`, as `ApplyTimelineProperties` has them.
    CDialogTime(CParticlesDoc& document, CTimeline& timeline, CItem2* owner, std::vector<CItem2*> items = {},
                QWidget* parent = nullptr);

    void accept() override;

private:
    CParticlesDoc& document;
    CTimeline& timeline;
    CItem2* owner;
    std::vector<CItem2*> items;
    CValuerDialog* duration = nullptr;
    CValuerDialog* rate = nullptr;
};

}  // namespace Zuverida
