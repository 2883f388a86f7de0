#pragma once

#include "editor/grid/grid_valuer.h"

namespace Zuverida {

class CKeyArray;
class CTrack;
class CTrackWnd;

/// The identities of the track window's valuers, by which it knows them.
enum TrackValuerId {
    kValuerNone = -1,
    kValuerAnchorX = 1,
    kValuerAnchorY = 2,
    kValuerPositionX = 3,
    kValuerPositionY = 4,
    kValuerScaleX = 5,
    kValuerScaleY = 6,
    kValuerRotationTurns = 7,
    kValuerRotationAngle = 8,
    kValuerOpacity = 9,
    kValuerDuration = 10,
    kValuerStretch = 11,
    kValuerKey = 12,
    kValuerPositionZ = 18,
    kValuerOrientationX = 19,
    kValuerOrientationY = 20,
    kValuerOrientationZ = 21,
    kValuerScaleZ = 22,
    kValuerAnchorZ = 23,
    kValuerPathX = 24,
    kValuerPathY = 25,
    kValuerPathZ = 26,
};

/// A valuer of the track window, bound to one track. It shows nothing while its track row is collapsed, and takes
/// no change while the track is locked. Each gesture is one undo step of the window's document.
class CValuerTrackWnd : public CValuerElement {
public:
    CValuerTrackWnd(CTrackWnd& window, CTrack* track, int id, const ValuerRange& range, ValueBinding binding);

    CTrackWnd& GetTrackWnd() const { return window; }
    CTrack* GetTrack() const { return track; }
    int GetId() const { return id; }
    /// The key array whose component the valuer shows; null for a valuer of the row or of the window.
    CKeyArray* GetKeys() const { return keys; }
    int GetComponent() const { return component; }
    void BindKeys(CKeyArray& shown, int index)
    {
        keys = &shown;
        component = index;
    }
    /// Whether a change of this valuer is passed on to `other`, a valuer of the same cell in a selected track: the
    /// same row of another track; for a value of a key array, the same component of an array of its kind, and but
    /// for a rotation only while both arrays have keys.
    bool PassesChangeTo(const CValuerTrackWnd& other) const;

    bool IsValuerEnabled() const override;

private:
    CTrackWnd& window;
    CTrack* track;
    int id;
    CKeyArray* keys = nullptr;
    int component = 0;
};

/// The four timing valuers of a track row: In, Out, Duration and Stretch.
std::unique_ptr<CValuerTrackWnd> MakeInValuer(CTrackWnd& window, CTrack& track);
std::unique_ptr<CValuerTrackWnd> MakeOutValuer(CTrackWnd& window, CTrack& track);
std::unique_ptr<CValuerTrackWnd> MakeDurationValuer(CTrackWnd& window, CTrack& track);
std::unique_ptr<CValuerTrackWnd> MakeStretchValuer(CTrackWnd& window, CTrack& track);

/// The value editors of a key array: one valuer per component that its row shows.
std::vector<std::unique_ptr<CValuerTrackWnd>> MakeKeyValuers(CTrackWnd& window, CTrack& track, CKeyArray& keys);

/// Sets one component of the value at the current frame: of the key there, of a new key there while the array has
/// keys, or of the array's own value.
void SetKeyComponent(CTrack& track, CKeyArray& keys, int component, double value);
/// The component at the current frame, as the valuers show it.
double GetKeyComponent(CTrack& track, CKeyArray& keys, int component);

}  // namespace Zuverida
