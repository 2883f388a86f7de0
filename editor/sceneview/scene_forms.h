#pragma once

// The forms that a scene window lays over what it shows, with the vector editor that edits them: the path through
// the position keys of the shown item's track, the path of the selected particle type when it follows one, and the
// frames, masks and paths of the tracks of the shown timeline. When a drag ends, each value that it changed is written
// as an undo step of the document.

#include "editor/sceneview/drawing/track_emitters.h"
#include "editor/sceneview/drawing/track_previews.h"
#include "editor/shapes/forms/beam_form.h"
#include "editor/shapes/forms/form_batch.h"
#include "editor/shapes/forms/key_path_form.h"
#include "editor/shapes/forms/vector_editor.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>

namespace Zuverida {

class CFormEmitter;
class CKeyArrayPosition;
class CTimeline;
class CTrack;
class ScenePreview;
struct SceneView;

namespace Gpu {
class RenderDevice;
}

class SceneForms {
public:
    /// The path of a particle type, and the path that a track of the shown timeline follows apart from its position
    /// keys; a track's position path is drawn in the track's colour.
    static constexpr std::uint32_t kParticlePathColour = CFormBezierKeyPath::kPathColour;
    static constexpr std::uint32_t kMotionPathColour = CFormBezierKeyPath::kPathColour;
    /// The squares of emitter, obstacle and camera tracks; a layer's frame is drawn in its track's label colour.
    static constexpr std::uint32_t kSquareColour = 0xFFE0E0E0;
    /// The frame of the track that a layer follows.
    static constexpr std::uint32_t kParentFrameColour = 0x5FFFFF00;
    static constexpr std::uint32_t kPivotColour = 0xFFFFFFFF, kTurningPivotColour = 0xFF00FFFF;
    static constexpr std::uint32_t kMaskColour = 0xFFFF0000;
    static constexpr std::uint32_t kMaskPointColour = 0xFF0000FF, kMaskSelectedPointColour = 0xFFFF0000;
    static constexpr std::uint32_t kMaskFillColour = 0x40FF0000;
    static constexpr std::uint32_t kViewportColour = 0xFFFFD040;
    static constexpr std::uint32_t kBeamColour = 0xFFFF0000;
    /// The second outline of a path in space, with its points and their frames.
    static constexpr std::uint32_t kSecondPathColour = 0x5000FFFF;
    static constexpr std::uint32_t kSecondPathPointColour = 0xFF000000, kSecondPathHandleColour = 0xFF0000FF;
    /// The lines of the form grid, every fourth of them stronger.
    static constexpr std::uint32_t kGridColour = 0x7000FF00;
    static constexpr std::uint32_t kMajorGridColour = 0xB000FF00;

    /// The colour of a track's label, in which its frame, its marks and its position path are drawn (0xAARRGGBB).
    static std::uint32_t GetTrackColour(const CTrack& track);

    /// The shape editor's mouse flags for Qt's buttons and keys.
    static int Flags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

    explicit SceneForms(ScenePreview& preview, CVectorEditor::Clock clock = CVectorEditor::SteadyClock);

    /// Brings the forms in line with what is shown and lays them out for the view; drawing does it too.
    void Sync(const SceneView& view);
    void Draw(Gpu::RenderDevice& device, const SceneView& view);
    /// For when the objects are replaced: the forms refer to keys.
    void Forget();
    /// The paths of the shown item and of its selected type show their points again, as when they were first shown.
    void SelectPaths();
    /// Makes the form of the shown item's own track.
    using OwnFormMaker = std::function<std::unique_ptr<CFormEmitter>(CTrack& track, bool is3d)>;
    /// For a window in which the shown item is only placed, as a dialog places a point with it: the item's own track
    /// then has this form, in space as well as in flat scenes, and nothing else has one.
    void SetOwnFormMaker(OwnFormMaker maker)
    {
        ownFormMaker = std::move(maker);
        Forget();
    }
    /// Paints the track window again when a click selects a track's frame or lets it go.
    void SetTrackWindowUpdate(std::function<void()> update) { trackWindowUpdate = std::move(update); }
    /// The timeline whose picture, video, text and emitter tracks show their rectangles; null for none.
    void SetTimelineSource(std::function<CTimeline*()> source) { timelineSource = std::move(source); }
    /// Plays the emitters of that timeline's emitter tracks, which are drawn where the tracks' squares stand; null
    /// draws none.
    void SetEmitterSource(std::shared_ptr<TrackEmitterSource> source) { emitterSource = std::move(source); }
    TrackEmitterSource* GetEmitterSource() const { return emitterSource.get(); }

    /// Whether the editor took the press; a press on nothing of its own is left to the window.
    bool Press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point, QSize size);
    /// A left press that nothing in the window took: a click on nothing, or the start of a rubber band.
    void PressOnNothing(Qt::KeyboardModifiers modifiers, QPoint point, QSize size);
    /// Whether the scene looks different now.
    bool Move(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint point, QSize size);
    /// Whether the editor had the press.
    bool Release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point, QSize size);
    bool IsDragging() const { return dragging; }
    /// On a point or a handle of a key path: the dialog of that key's position or handle. On a segment: first a new
    /// key there, at the time that lies as far between its neighbours' as the pointer along the segment. Whether the
    /// editor took the click.
    bool DoubleClick(Qt::KeyboardModifiers modifiers, QPoint point, QSize size, QWidget* dialogParent);

    /// Puts the frame of a track into the mode in which its corners turn it, or out of it: into it only when the
    /// frame may be turned.
    void SetFrameEditMode(const CTrack& track, bool on);

    CVectorEditor& GetEditor() { return editor; }
    const FormBatch& GetBatch() const { return batch; }
    TrackPreviews& GetPreviews() { return previews; }

private:
    struct Shown {
        CKeyArrayPosition* keys = nullptr;
        CTrack* track = nullptr;
        /// With a track: which of its masks, or -1 for the layer's frame.
        int mask = -1;
        bool particlePath = false;
        /// With `particlePath`: the points that the type's beams run through, over its path.
        bool beam = false;
        /// With a track: one of its paths, that of its position keys or the one that it follows.
        bool motionPath = false;
        /// The viewport of this timeline.
        CTimeline* viewport = nullptr;
        /// With a track: it is the shown item's own, framed by its square.
        bool ownFrame = false;

        bool operator==(const Shown&) const = default;
    };

    std::vector<Shown> Wanted(const SceneView& view) const;
    /// The beam of the running type whose path these keys are.
    CFormBeam::Source BeamOf(const CKeyArrayPosition& keys) const;
    VECTOR2 ToViewUnits(QPoint point) const;
    /// Of the timeline whose layers are shown, else of the shown item's; none in space.
    QSize GetCompositionSize(const SceneView& view) const;
    /// Where a timeline's layers show their pictures: its viewport, within its composition, in window pixels.
    QRect GetViewportClip(CTimeline& timeline) const;
    /// The composition's top-left corner in window pixels, where the grid starts.
    VECTOR2 FrameOrigin() const;
    /// A track's frame or square, with the frame of the track that it follows.
    void AddTrackFrame(int index);
    /// The frame of the track that the track of a form follows, faintly, when both are shown.
    void AddParentFrame(int index);
    /// The area that the masks of a layer let through, from the first of its mask forms.
    void AddMaskedArea(int first);
    /// Brings the emitters of the timeline's emitter tracks to its frame, each at its track's square, and draws those
    /// whose squares show now, the first track's over the others.
    void DrawTrackEmitters(Gpu::RenderDevice& device, const SceneView& view, CTimeline& timeline);

    ScenePreview& preview;
    std::function<CTimeline*()> timelineSource;
    OwnFormMaker ownFormMaker;
    std::function<void()> trackWindowUpdate;
    CVectorEditor editor;
    FormBatch batch{editor};
    TrackPreviews previews;
    std::shared_ptr<TrackEmitterSource> emitterSource;
    TrackEmitterDrawer emitterDrawer;
    std::vector<Shown> shown;
    VECTOR2 centre;
    QSize frameSize;
    bool dragging = false;
};

}  // namespace Zuverida
