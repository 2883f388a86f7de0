#pragma once

// A form: a vector shape drawn over a scene and edited with the mouse (a key path, a mask outline, the frame of a
// layer). Its stored part is the engine's `FormRecord`; the form adds the view geometry, the hit test and the
// editing operations. Positions are model units; the owner's zoom turns them into view units (pixels from the
// view centre, y down).

#include "engine/curves/form_record.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Zuverida {

/// What a form needs of whoever shows it: the zoom and, for 3D forms, the projection of the scene.
class FormOwner {
public:
    virtual ~FormOwner() = default;
    virtual float GetZoom() const = 0;
    /// The zoom divided by the horizontal and the vertical ratio of the view.
    virtual float GetScaleX() const = 0;
    virtual float GetScaleY() const = 0;
    /// Zoom and ratios become 1 while operations that must work in model units run.
    virtual void SetScale(float zoom) = 0;
    virtual void SetRatios(float, float) {}
    virtual float GetRatioX() const { return 1; }
    virtual float GetRatioY() const { return 1; }
    /// A scene point in view units.
    virtual VECTOR2 ProjectPoint(const VECTOR3& point) const = 0;
    /// Converts a screen displacement about `start` into a 3D one (the line manipulator's rule).
    virtual VECTOR3 ScreenDeltaTo3D(VECTOR2 pixels, const VECTOR3& start) const;
    /// Makes a change that a form writes into what it stands for, as one undo step of its own where the owner keeps
    /// a history; by default it is just made.
    virtual void RecordStep(const std::function<void()>& change) { change(); }
};

enum class FormHitKind { None, Inside, Point, Handle, Segment, Anchor, Corner, Side, Manipulator };

/// The result of a hit test.
struct FORM_HIT {
    FormHitKind kind = FormHitKind::None;
    /// The form's index in its editor's list; the editor sets it.
    int form = -1;
    /// The running index of the point, of the handle's point, or of the point that starts the segment.
    int point = -1;
    /// A handle: 0 the in-handle, 1 the out-handle.
    int handleSide = 0;
    int vertexIndex = -1;
    /// Along the whole segment, 0 at its start point.
    double t = 0;
    /// 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
    int corner = -1;
    /// 0 left, 1 top, 2 right, 3 bottom.
    int side = -1;
    /// The pointer minus the top-left corner of the rectangle that was hit.
    float grabX = 0;
    float grabY = 0;
    int manipulatorId = 0;
};

struct SELECTION_NEIGHBOURS {
    int index = -1;
    bool hasPrevious = false;
    bool hasNext = false;
};

inline constexpr FRECT kEmptyRect{32000, 32000, -32000, -32000};

// Float rectangles (left, top, right, bottom).
bool Contains(const FRECT& r, float x, float y);
bool Intersects(const FRECT& r, const FRECT& other);
void Normalize(FRECT& r);
/// A negative amount grows the rectangle.
FRECT Deflated(const FRECT& r, float dx, float dy);
void Extend(FRECT& r, float x, float y);
float Width(const FRECT& r);
float Height(const FRECT& r);

/// Distance of `p` to the whole line through `a` and `b`; a zero difference counts as 1e-16.
double LineDistance(VECTOR2 p, VECTOR2 a, VECTOR2 b);

class CForm {
public:
    explicit CForm(bool is3d = false);
    CForm(const CForm& other) { CopyFrom(other); }
    CForm& operator=(const CForm& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }
    virtual ~CForm() = default;

    // The record.
    void LoadRecord(const FormRecord& record);
    void StoreRecord(FormRecord& record) const;
    const FormRecord& Record() const { return data; }

    virtual bool IsSavedWithEditor() const { return true; }
    /// Prepares a drawing pass at a whole-pixel offset: resets the view bounds and projects 3D data.
    /// 10000000 takes the offset of the last call made by any form.
    virtual void Draw(int dx, int dy);
    virtual bool IsMaskForm() const { return false; }
    virtual bool IsEditMode() const { return data.editMode; }
    virtual void SetEditMode(bool on);
    virtual bool HasEditablePoints() const { return true; }
    virtual bool HasFrame() const { return data.hasFrame; }
    virtual void MoveSelectedPoints3D(float dx, float dy, float dz, int dragged);
    virtual void MoveSelectedPoints(float dx, float dy, int dragged);
    virtual void HitTest(float x, float y, FORM_HIT& hit);
    /// For an unselected form that nothing else lay over: a form that is to be taken again by its outline or points
    /// tests them here. Nothing in the base.
    virtual void HitTestUnselected(float, float, FORM_HIT&) {}
    virtual float GetScaleX() const { return data.scale; }
    virtual float GetScaleY() const { return scaleY.value_or(data.scale); }
    virtual bool IsInside(float x, float y);
    /// A track's rectangle keeps its centre when a corner resizes it: the dragged corner follows the pointer and the
    /// opposite one moves as far the other way.
    virtual bool ResizesAboutPivot() const { return false; }
    /// A square, such as an emitter's, also keeps its shape.
    virtual bool KeepsProportions() const { return false; }
    virtual void BeginResize() {}
    virtual void EndResize() {}
    virtual void OnSelected() {}
    virtual void OnDeselected() {}
    virtual void OnPointSelected(int) {}
    virtual void OnPointDeselected(int) {}
    /// When a gesture that changed the form ends (the editor tells it once per kind of change that the gesture made):
    /// 0 moved, 1 pivot moved, 2 turned, 3 reshaped, 4 turned by the manipulator, -1 one point or handle.
    virtual void OnEdited(int) {}
    virtual std::uint32_t GetOutlineColor() const { return 0xFF606060; }
    /// After the editor split a segment at a parameter with a new point at this running index.
    virtual void OnPointInserted(int, double) {}
    /// A press on an item of the form's manipulator, and its drag by so many pixels since the press; the drag
    /// answers the code for `OnEdited`, or nothing when it changed nothing.
    virtual void BeginManipulatorDrag(int) {}
    virtual std::optional<int> DragManipulator(int, VECTOR2) { return std::nullopt; }
    /// The release of a press on the manipulator.
    virtual void EndManipulatorDrag() {}

    // Ownership and copies.
    FormOwner* GetOwner() const { return owner; }
    void SetOwner(FormOwner* newOwner) { owner = newOwner; }
    /// `FormOwner::RecordStep` of the owner; without one the change is just made.
    void RecordStep(const std::function<void()>& change) const
    {
        if (owner)
            owner->RecordStep(change);
        else
            change();
    }
    void CopyFrom(const CForm& source);
    void Clear();
    void MakeReferenceCopy();
    void DropReferenceCopy() { reference.reset(); }
    const CForm* GetReferenceCopy() const { return reference.get(); }

    // Flags and placement.
    bool Is3d() const { return data.is3d; }
    bool IsPlacement3d() const { return data.placement3d; }
    void SetPlacement3d(bool on) { data.placement3d = on; }
    bool IsSourceSwitch() const { return sourceSwitch; }
    void SetSourceSwitch(bool on) { sourceSwitch = on; }
    /// Where the zero of a 3D form's points lies in the scene.
    VECTOR3 GetSourceOrigin() const { return sourceOrigin; }
    bool IsVisible() const { return data.visible; }
    void SetVisible(bool on) { data.visible = on; }
    bool IsLocked() const { return data.locked; }
    void SetLocked(bool on) { data.locked = on; }
    bool IsSelected() const { return data.selected; }
    /// Only the form's own flag; its points keep theirs.
    void SetSelectedFlag(bool on) { data.selected = on; }
    bool IsCurved() const { return data.curved; }
    bool HandlesOff() const { return data.handlesOff; }
    bool IsTransformed() const { return data.transformed; }
    int GetKind() const { return data.kind; }
    void SetKind(int kind) { data.kind = kind; }
    int GetTag() const { return data.tag; }
    void SetTag(int tag) { data.tag = tag; }
    bool PerAxisZoom() const { return data.perAxisZoom; }
    double GetAngle() const { return data.angle; }
    VECTOR2 GetPivot() const { return data.pivot; }
    void SetPivot(VECTOR2 pivot) { data.pivot = pivot; }
    VECTOR3 GetPivot3d() const { return data.pivot3d; }
    void SetPivot3d(const VECTOR3& pivot) { data.pivot3d = pivot; }
    VECTOR2 GetPivotOffset() const { return data.pivotOffset; }
    float GetScale() const { return data.scale; }
    void SetScale(float scale) { data.scale = scale; }
    /// A scale of the y axis of its own, as a layer scaled unequally places its masks; nullopt follows `GetScale`.
    void SetScaleY(std::optional<float> scale) { scaleY = scale; }
    float GetManipulatorAngle() const { return data.manipulatorAngle; }
    void SetManipulatorAngle(float degrees) { data.manipulatorAngle = degrees; }
    QUATERNION GetOrientation() const { return data.orientation; }
    void SetOrientation(const QUATERNION& q) { data.orientation = q; }
    bool IsAnchorShown() const { return data.anchorShown; }
    bool NoSideMarkers() const { return data.noSideMarkers; }
    void SetFrame(bool on) { data.hasFrame = on; }
    void SetNoSideMarkers(bool on) { data.noSideMarkers = on; }
    /// View flags: the pivot may move, the form is editable, resizable, may be turned.
    bool PivotMovable() const { return data.pivotMovable; }
    bool Editable() const { return data.editable; }
    bool Resizable() const { return data.resizable; }
    bool Rotatable() const { return data.rotatable; }
    void SetViewFlags(bool pivotMovable, bool editable, bool resizable, bool rotatable);

    // Contours and points of the list in use: the 3D source while the source switch is on, else the active one.
    std::vector<CContour>& Contours();
    const std::vector<CContour>& Contours() const;
    CContour& AddContour(int index = -1);
    void RemoveContour(int index);
    CContour& GetContour(int index) { return Contours()[index]; }
    int GetContourCount() const { return static_cast<int>(Contours().size()); }
    int GetPointCount() const;
    CPset* GetPoint(int index);
    const CPset* GetPoint(int index) const;
    /// The contour that holds a running index, which becomes local; -1 beyond the last.
    int FindContourOfPoint(int& index) const;
    int GetNextPointIndex(int index) const;
    int GetPreviousPointIndex(int index) const;
    bool HasNextPoint(int index) const;
    bool HasPreviousPoint(int index) const;
    /// Before the point at a running index, in its contour; -1 or beyond appends to the last contour.
    void InsertPoint(CPset point, int index = -1);
    /// Right after the point at a running index, in that point's own contour; -1 or beyond appends to the last one.
    void InsertPointAfter(CPset point, int index);
    /// A contour that loses its last point goes.
    void RemovePoint(int index);
    void UpdatePoint(int index);
    void UpdateContours();
    void SetClosed(bool closed, int at);
    void SetRectangle(const FRECT& r);
    void SetEllipse(const FRECT& r);
    /// One closed contour of four straight corners; those of a form that has one move there.
    void PlaceCorners(const std::array<VECTOR2, 4>& corners);

    void SetCurveFlag(bool on);
    void SetSmoothFlag(bool on);
    void SetCornerFlag(bool on);
    void SetSelected(bool on);
    void RememberSelection();
    void NotifySelectionChanges();
    bool IsFillable() const;
    void MarkBoundsDirty() { boundsDirty = true; }

    // Geometry in the view.
    VECTOR2 ToView(VECTOR2 p) const;
    FRECT ToViewRect(const FRECT& r, bool raw = false) const;
    VECTOR2 GetPointPosition(int index) const;
    VECTOR2 GetHandlePosition(int index, bool out) const;
    /// Model bounds of every flattened segment, cached.
    FRECT GetBounds();
    FRECT GetViewBounds() const;
    void NormalizeBounds() { Normalize(bounds); }
    void ResetViewBounds();
    void ExtendViewBounds(float x, float y);
    void ExtendViewBounds2(float x, float y);
    FRECT GetViewRect() const { return data.viewBounds; }
    FRECT GetHitRect() const { return Deflated(data.hitBounds, -3, -3); }
    FRECT GetPointRect(int index) const;
    FRECT GetHandleRect(bool out, int index) const;
    FRECT GetAnchorRect() const;
    FRECT GetSegmentBounds(int index) const;
    FRECT GetSubSegmentRect(int index, int vertex, bool raw = false) const;
    std::array<VECTOR2, 2> GetSideMarker(int side);
    std::array<VECTOR2, 3> GetCornerMarker(int corner);
    FRECT GetSideMarkerRect(int side);
    FRECT GetCornerMarkerRect(int corner);
    void UpdateProjection();
    void RebuildProjectedContours(int dx, int dy);
    /// For a 3D form whose points moved between two drawings: projects them again with the offsets that the last
    /// drawing used, so that a drag measures its next step from where the points are now.
    void ReprojectContours();
    bool GetSelectionNeighbours(SELECTION_NEIGHBOURS& previous, SELECTION_NEIGHBOURS& selected,
                                SELECTION_NEIGHBOURS& next) const;

    // Edits (model units).
    void Translate(float dx, float dy);
    void Rotate(double degrees);
    void DragSegment(float dx, float dy, int index, double t);
    void DragSegment3D(const VECTOR3& delta, int index, double t);
    void BeginTransform(float x, float y);
    void ApplyTransform();
    void FitToRect(const FRECT& r);
    void ResizeBySide(int side, float dx, bool rightMoves, float dy, bool bottomMoves, bool symmetric, bool whole);
    void ResizeByCorner(float dx, bool rightMoves, float dy, bool bottomMoves, bool symmetric, bool whole,
                        bool keepProportions = false, FORM_HIT* pressed = nullptr);
    void Offset(float dx, float dy);
    void Offset3D(const VECTOR3& delta);
    void MovePivotOffset(float dx, float dy);
    std::array<VECTOR2, 9> GetSnapPoints();

    /// Blends the first contour of `a` into that of `b`.
    void Morph(const CForm& a, const CForm& b, float t);

protected:
    FormRecord data;
    /// Where the zero of a 3D form's points lies in the scene; not stored.
    VECTOR3 sourceOrigin;
    /// Not stored either: the record has one scale for both axes.
    std::optional<float> scaleY;

private:
    /// The reference form, fitted into `p`, which become the bounds.
    void FitReferenceTo(const FRECT& p);

    float ZoomX() const;
    float ZoomY() const;
    float MarkerScaleX() const;
    float MarkerScaleY() const;
    VECTOR2 ProjectThroughOwner(const VECTOR3& p) const;

    FormOwner* owner = nullptr;
    bool sourceSwitch = false;
    bool previousSelected = false;
    /// The 2D outline of a 3D form, projected for the view; a 2D form keeps its outline in `data`.
    std::vector<CContour> projected;
    std::unique_ptr<CForm> reference;
    FRECT bounds{};
    bool boundsDirty = true;
};

/// Reverses the order of a contour's points and turns every handle round; answers the new index of `tracked`.
int ReverseContour(CContour& contour, int tracked);
/// Opening a contour starts it after `at`.
void SetContourClosed(CContour& contour, bool closed, int at);
/// The parameter on the segment of point `index` nearest to `target`, searched from the sub-segment `vertex`.
float FindSegmentParameter(const CContour& contour, int index, int vertex, VECTOR2 target);
/// Blends contour `a` into `b` by `t` into `out`, matching points so that the summed distance is least.
void MorphContour(CContour& out, const CContour& a, const CContour& b, float t, bool is3d);

}  // namespace Zuverida
