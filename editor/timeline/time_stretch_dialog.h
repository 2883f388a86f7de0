#pragma once

#include "editor/widgets/dialog_ext.h"

class QRadioButton;

namespace Zuverida {

class CEditExt;
class CTrack;

/// The stretch factor of a track and its new length, each following the other, and which point of the track stays
/// where it is. It changes nothing itself: its owner applies the results.
class CDialogTimeStretch : public CDialogExt {
public:
    enum HoldMode { kInPoint, kCurrentFrame, kOutPoint };

    /// `holdMode` is the one chosen last time; the focus goes to the stretch or to the length.
    CDialogTimeStretch(const CTrack& track, int framesPerSecond, HoldMode holdMode, bool focusOnStretch,
                       QWidget* parent = nullptr);

    void accept() override;

    /// In per cent; set by OK.
    double GetStretch() const { return stretch; }
    /// In seconds; set by OK.
    double GetDuration() const { return duration; }
    HoldMode GetHoldMode() const { return holdMode; }

private:
    void FollowStretch(float value);
    void FollowDuration(float value);

    double initialStretch;
    double initialDuration;
    double stretch;
    double duration;
    HoldMode holdMode;
    CEditExt* stretchField = nullptr;
    CEditExt* durationField = nullptr;
    QRadioButton* holds[3] = {};
};

}  // namespace Zuverida
