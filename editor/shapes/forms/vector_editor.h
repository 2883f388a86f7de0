#pragma once

// The mouse-driven editor of the forms over a scene. It owns its forms, keeps the state of one
// press-drag-release gesture and turns pointer movement into edits of what was pressed. It works in view units
// (pixels from the view centre) and draws nothing. The forms follow the pointer on their own; when the button is let
// go, each form that changed hears through `CForm::OnEdited` what the gesture did to it, and writes it back. It
// records no undo step itself: what a form writes goes through `RecordStep`, which whoever feeds it the mouse makes
// into the document's steps.

#include "editor/shapes/forms/form.h"

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Zuverida {

class Archive;

/// Mouse-message flags.
enum MouseFlags : int { kLeftButton = 1, kRightButton = 2, kShiftKey = 4, kCtrlKey = 8 };

class CVectorEditor : public FormOwner {
public:
    /// Milliseconds from any fixed start.
    using Clock = std::function<std::int64_t()>;
    using Projector = std::function<VECTOR2(const VECTOR3&)>;
    using Unprojector = std::function<VECTOR3(VECTOR2 pixels, const VECTOR3& start)>;

    /// A press on a form ignores moves for this long while they stay within `kClickTravel` pixels of it, so that a
    /// click does not nudge it; a move that goes farther is a drag at once, however quick.
    static constexpr std::int64_t kClickMs = 250;
    static constexpr float kClickTravel = 4;

    explicit CVectorEditor(Clock clock = SteadyClock);
    ~CVectorEditor() override;
    CVectorEditor(const CVectorEditor&) = delete;
    CVectorEditor& operator=(const CVectorEditor&) = delete;

    static std::int64_t SteadyClock();

    // Forms.
    CForm& InsertForm(std::unique_ptr<CForm> form, int index = -1);
    /// Takes a form out of the list. With `destroy` false the form is handed back, without an owner, for its
    /// caller to keep or insert again; otherwise it is deleted and null is returned. An index outside the list
    /// removes nothing.
    std::unique_ptr<CForm> RemoveForm(int index, bool destroy = true);
    /// `RemoveForm` of the entry that holds `form`; nothing when the editor does not hold it.
    std::unique_ptr<CForm> RemoveFormByPointer(const CForm* form, bool destroy = true);
    void RemoveAllForms();
    int FindForm(const CForm* form) const;
    int GetFormCount() const { return static_cast<int>(forms.size()); }
    CForm& GetForm(int index) const { return *forms[index]; }
    void SetAllSelected(bool on);
    /// Deselects every form and its points, telling each form what it lost.
    void DeselectAll();
    /// The editor's own forms: storing writes those that answer `IsSavedWithEditor` (the others belong to keys or
    /// tracks, which are saved by their owners); loading replaces the whole list with plain forms. A record that
    /// cannot be read throws `ArchiveError` and leaves the list as it was.
    void Serialize(Archive& archive);

    // The view.
    float GetZoom() const override { return zoom; }
    float GetScaleX() const override { return zoom / aspectX; }
    float GetScaleY() const override { return zoom / aspectY; }
    /// A drag under way keeps its grip.
    void SetScale(float newZoom) override;
    void SetRatios(float x, float y) override
    {
        aspectX = x;
        aspectY = y;
    }
    float GetRatioX() const override { return aspectX; }
    float GetRatioY() const override { return aspectY; }
    VECTOR2 ProjectPoint(const VECTOR3& point) const override;
    VECTOR3 ScreenDeltaTo3D(VECTOR2 pixels, const VECTOR3& start) const override;
    /// In view units; without one, 3D points lose their z and are zoomed.
    void SetProjection(Projector projector, Unprojector unprojector);
    /// Once a frame: the frame's top-left corner and the view centre in window pixels, the composition's size, and
    /// the modifier keys, which a drag under way reacts to at once.
    void SetView(VECTOR2 frameOrigin, VECTOR2 viewCentre, int frameWidth, int frameHeight, bool ctrl, bool shift);
    VECTOR2 GetViewCentre() const { return viewCentre; }

    bool ShowsGrid() const { return showGrid; }
    void SetShowGrid(bool on) { showGrid = on; }
    bool SnapsToGrid() const { return snapToGrid; }
    void SetSnapToGrid(bool on) { snapToGrid = on; }
    /// A corner drag keeps the form's proportions.
    bool KeepsProportions() const { return keepProportions; }
    void SetKeepProportions(bool on) { keepProportions = on; }
    VECTOR2 GetGridCell() const { return {static_cast<float>(gridCell[0]), static_cast<float>(gridCell[1])}; }
    int GetGridMajor() const { return gridMajor; }
    VECTOR2 GetFrameOrigin() const { return frameOrigin; }
    int GetFrameWidth() const { return frameWidth; }
    int GetFrameHeight() const { return frameHeight; }

    // The gesture.
    const FORM_HIT* GetPressedHit() const { return pressed.kind != FormHitKind::None ? &pressed : nullptr; }
    FORM_HIT* GetPressedHit() { return pressed.kind != FormHitKind::None ? &pressed : nullptr; }
    const FORM_HIT& GetHighlight() const { return highlight; }
    bool IsPressed() const { return pressed.kind != FormHitKind::None; }
    bool IsRubberBandActive() const { return band[0] != kNoBand; }
    /// Normalised.
    FRECT GetRubberBandRect() const;
    /// What lies under a view point, without changing the gesture.
    FORM_HIT HitAt(float x, float y);
    /// Whether a form changed since the last call.
    bool TakeEdited() { return std::exchange(edited, false); }
    /// Wraps each change that a form writes back; without one the change is just made.
    using StepRecorder = std::function<void(const std::function<void()>& change)>;
    void SetStepRecorder(StepRecorder recorder) { stepRecorder = std::move(recorder); }
    void RecordStep(const std::function<void()>& change) override;

    // Mouse, in view units, with the mouse-message flags.
    void OnLButtonDown(int flags, float x, float y);
    void OnLButtonUp(int flags, float x, float y);
    void OnRButtonDown(int flags, float x, float y);
    void OnMouseMove(int flags, float x, float y);
    /// For a drag whose forms are about to be taken away: each form writes back what the drag changed so far, as the
    /// release would have it write. A drag called off by the right button writes nothing.
    void WriteBackDrag();

    /// Selects the points, then the forms, that lie wholly inside a view rectangle; with Shift, also the forms that
    /// lie between the first and the last selected one in the list.
    void SelectInRect(const FRECT& rect, bool ctrl, bool shift);

private:
    static constexpr int kNoBand = -1000000;

    void ResetPress() { pressed = {}; }
    void HitTest(float x, float y);
    void ApplyClickSelection(bool release, bool ctrl, bool shift);
    void BeginSelectionChange();
    void EndSelectionChange();
    void SelectFormsBetweenSelected();
    VECTOR2 ToModel(VECTOR2 view) const;
    void SnapToGrid(VECTOR2& point) const;
    void SnapAngle(VECTOR2& point) const;
    VECTOR2 GetDragDelta(float x, float y, bool snap);
    void Drag(int flags, float x, float y);
    /// A change that is written back at once.
    void Edited(CForm& form, int code);
    /// A change of the drag, which the form writes back when the button is let go.
    void Dragged(CForm& form, int code);
    bool InsertPointOnSegment(float x, float y);
    /// Where a hit element of a form lies in the scene: the depth at which a 3D drag of it reads the pointer.
    VECTOR3 GetPressAnchor3D(CForm& form, const FORM_HIT& hit);

    Clock clock;
    Projector projector;
    Unprojector unprojector;
    std::vector<std::unique_ptr<CForm>> forms;

    float zoom = 1, aspectX = 1, aspectY = 1;
    FORM_HIT hover, highlight, pressed;
    bool clickPending = true;
    VECTOR2 pressPoint;
    int band[4] = {kNoBand, kNoBand, kNoBand, kNoBand};
    bool showGrid = false;
    bool snapToGrid = false;
    bool keepProportions = false;
    int gridCell[2] = {25, 25};
    int gridMajor = 4;
    VECTOR2 frameOrigin, viewCentre;
    int frameWidth = 0, frameHeight = 0;
    bool ctrlDown = false, shiftDown = false;
    /// The reference of angle snapping, in model units.
    bool hasLastPoint = false;
    VECTOR2 lastPoint;
    bool cancelDrag = false;
    VECTOR2 mousePoint;
    std::int64_t pressTime = 0;
    /// The 2D angle of a corner drag that turns: the corner's centre at the press.
    VECTOR2 turnCorner;
    bool edited = false;
    /// The forms that the drag changed, with each kind of change, in the order first made.
    std::vector<std::pair<CForm*, int>> dragged;
    StepRecorder stepRecorder;
};

}  // namespace Zuverida
