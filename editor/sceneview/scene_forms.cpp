#include "editor/sceneview/scene_forms.h"

#include "editor/base/options.h"
#include "editor/document/document.h"
#include "editor/sceneview/drawing/track_gizmos.h"
#include "editor/sceneview/preview/scene_preview.h"
#include "editor/sceneview/scene_view.h"
#include "editor/shapes/forms/beam_form.h"
#include "editor/shapes/forms/emitter_form.h"
#include "editor/shapes/forms/key_path_form.h"
#include "editor/shapes/forms/mask_form.h"
#include "editor/shapes/forms/mask_outlines.h"
#include "editor/shapes/forms/track_form.h"
#include "editor/shapes/forms/viewport_form.h"
#include "editor/widgets/label_colours.h"
#include "engine/graphics/materials/material_layer.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/items/scene_item.h"
#include "engine/runtime/simulation/each_type.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track.h"

#include <QGuiApplication>

#include <algorithm>

namespace Zuverida {
namespace {

/// Where a point behind the eye is drawn: out of reach of any pointer.
constexpr float kFar = 1e6f;

/// An emitter's or an obstacle's square, which in space is its manipulator.
bool HasEmitterForm(const CTrack& track)
{
    return track.GetType() == TrackType::Emitter || track.GetType() == TrackType::Obstacle;
}

/// In flat scenes a camera is a square as well, which it is moved and turned by; it has no size of its own to change.
bool HasSquareInPlane(const CTrack& track)
{
    return HasEmitterForm(track) || track.GetType() == TrackType::Camera;
}

std::uint32_t TrackColour(const CTrack& track)
{
    return SceneForms::GetTrackColour(track);
}

/// In space winds and cameras are moved and turned as emitters and obstacles are, by the manipulator at their gizmo.
bool HasManipulatorInSpace(const CTrack& track)
{
    return HasEmitterForm(track) || track.GetType() == TrackType::Wind || track.GetType() == TrackType::Camera;
}

bool ShowsFrame(const CTrack& track)
{
    const TrackType type = track.GetType();
    return track.enabled && (type == TrackType::Images || type == TrackType::Video || type == TrackType::Text ||
                             type == TrackType::Solid || HasSquareInPlane(track));
}

bool FollowsPath(const CParticlesLib& type)
{
    return type.kind == ParticleKind::Path || type.kind == ParticleKind::Beam;
}

/// While tracks are selected in the track list, the scene shows only those.
bool IsShownByList(const CTimeline& timeline, const CTrack& track)
{
    const bool listState = std::ranges::any_of(timeline.GetTracks(), &CTrack::selected);
    return track.selected == listState;
}

/// The one track selected in the scene, whose masks the scene shows; none when none or several are. A mask chosen in
/// the track window, or by New Mask, selects its track for this too.
const CTrack* GetActiveTrack(const CTimeline& timeline)
{
    const CTrack* active = nullptr;
    for (const CTrack* track : timeline.GetTracks())
        if (track->sceneSelected || track->CountSelectedKeyProperties() > 0) {
            if (active)
                return nullptr;
            active = track;
        }
    return active;
}

/// Whether the timeline's current frame lies within the track's span, from its in point up to its out point.
bool IsOnAtCurrentFrame(const CTrack& track)
{
    constexpr double kTolerance = 1e-6;
    CTimeline& timeline = track.GetTimeline();
    const double time = timeline.FrameToTime(timeline.TimeToFrame(timeline.GetTime()));
    return time > track.inPoint - kTolerance && time < track.outPoint - kTolerance;
}

}  // namespace

std::uint32_t SceneForms::GetTrackColour(const CTrack& track)
{
    // A material's layer is labelled by the group whose atlas it shares, white while it has none.
    if (const auto* layer = dynamic_cast<const CTrackMaterial*>(&track)) {
        const int group = layer->GetGroup(LayerGrouping::Multitexture);
        if (group == CTrackMaterial::kNoGroup)
            return 0xFFFFFFFF;
        return CColorFixed::GetInstance().GetColor(group + 1).rgba() | 0xFF000000;
    }
    return CColorFixed::GetInstance().GetColor(track.labelColour).rgba() | 0xFF000000;
}

SceneForms::SceneForms(ScenePreview& scenePreview, CVectorEditor::Clock clock)
    : preview(scenePreview), editor(std::move(clock))
{
    // Each value that a form writes back is an undo step of its own.
    editor.SetStepRecorder([this](const std::function<void()>& change) {
        CParticlesDoc& document = preview.GetDocument();
        document.BeginUndo();
        change();
        document.CommitUndo();
    });
}

void SceneForms::Forget()
{
    editor.RemoveAllForms();
    shown.clear();
    previews.Forget();
    dragging = false;
}

void SceneForms::SelectPaths()
{
    if (dragging)
        return;
    for (int i = 0; i < editor.GetFormCount(); ++i)
        if (shown[i].keys && !shown[i].motionPath && !shown[i].beam)
            editor.GetForm(i).SetSelectedFlag(true);
}

std::vector<SceneForms::Shown> SceneForms::Wanted(const SceneView& view) const
{
    std::vector<Shown> wanted;
    const ShownScene& scene = preview.GetScene();
    CItem2* owner = scene.GetOwner();
    if (!owner || view.throughCamera)
        return wanted;
    const auto has = [&wanted](const CKeyArrayPosition* keys) {
        return std::ranges::any_of(wanted, [keys](const Shown& item) { return item.keys == keys; });
    };
    CTrack& own = owner->GetTrack(view.is3d);
    if (ownFormMaker) {
        // The path through the item's position keys lies over its frame, as in the scene.
        if (own.enabled && scene.IsPlayable() && own.GetTransform().position.GetKeyCount() >= 1)
            wanted.push_back({.keys = &own.GetTransform().position});
        if (own.enabled && scene.IsPlayable())
            wanted.push_back({.track = &own, .ownFrame = true});
        return wanted;
    }
    CTimeline* timeline = timelineSource ? timelineSource() : nullptr;

    // A click hits the first form under it. Each track has its forms together, those of an earlier track before
    // those of later ones, so that an earlier track lies over the later ones; within a track its beam comes first,
    // then its paths, then its frame, so that a point of a path takes the press where it lies inside the frame.
    const auto addParticlePath = [&] {
        // Every beam type of the item shows its points; a beam's points lie on its path, which is drawn over them and
        // keeps the pointer.
        if (scene.IsPlayable())
            ForEachType(scene.GetActiveEmitter(), [&](const CDimension& running) {
                const CParticlesLib& type = running.GetType();
                if (type.kind == ParticleKind::Beam && type.pathKeys && type.pathKeys->GetKeyCount() >= 1 &&
                    !has(type.pathKeys.get()))
                    wanted.push_back({.keys = type.pathKeys.get(), .particlePath = true, .beam = true});
            });
        CParticlesLib* type = preview.GetDocument().GetSelectedParticles();
        if (!type || scene.GetSelectedType() != type || !FollowsPath(*type) || !type->pathKeys ||
            type->pathKeys->GetKeyCount() < 1 || std::ranges::any_of(wanted, [&](const Shown& item) {
                return item.keys == type->pathKeys.get() && !item.beam;
            }))
            return;
        wanted.push_back({.keys = type->pathKeys.get(), .particlePath = true});
    };
    const auto addOwnPath = [&] {
        CKeyArrayPosition& keys = own.GetTransform().position;
        if (scene.IsPlayable() && keys.GetKeyCount() >= 1 && !has(&keys))
            wanted.push_back({.keys = &keys});
    };
    // The shown item's own track is framed by its square, which moves, resizes and turns it; in space it is its
    // manipulator. An emitter has the manipulator at its marker, which turns it on the screen and moves and turns it in
    // space: its square only resizes and moves it, and only in flat scenes. A scene with nothing to play, such as a
    // folder's, frames nothing, as it shows no marker.
    const auto addOwnFrame = [&] {
        if (own.enabled && (owner->IsGraphics() || (scene.IsPlayable() && !view.is3d)))
            wanted.push_back({.track = &own, .ownFrame = true});
    };
    // A track's paths are there whether or not they show: the scene shows them while the track is selected in the
    // scene, and a form that is not shown takes no click.
    const auto addTrackPath = [&](CTrack& track, CKeyArrayPosition* keys) {
        if (keys && track.enabled && keys->GetKeyCount() >= 1 && !has(keys))
            wanted.push_back({.keys = keys, .track = &track, .motionPath = true});
    };
    // A timeline's own viewport, which its corners resize, in flat views; the others follow the composition. It is the
    // first form, over every track's.
    if (timeline && !view.is3d && timeline->ownViewport)
        wanted.push_back({.viewport = timeline});
    const CTrack* active = timeline && !view.is3d ? GetActiveTrack(*timeline) : nullptr;
    const auto addTrackForms = [&](CTrack& track) {
        const bool isOwn = &track == &own;
        const bool listed = IsShownByList(*timeline, track);
        // The masks of the track selected in the scene; their points lie over its frame, so they are hit first.
        // A locked track keeps its frame alone, which does not move.
        if (listed && &track == active && track.enabled && !track.locked)
            for (int mask = 0; mask < track.GetKeyPropertyCount(); ++mask)
                wanted.push_back({.track = &track, .mask = mask});
        if (isOwn)
            addParticlePath();
        if (listed)
            addTrackPath(track, track.GetPathKeys());
        if (isOwn)
            addOwnPath();
        if (listed)
            addTrackPath(track, &track.GetTransform().position);
        // Layers are framed in flat views only; in space emitters, obstacles, winds and cameras are moved and turned
        // by their manipulators.
        if (listed && (view.is3d ? track.enabled && HasManipulatorInSpace(track) : ShowsFrame(track)))
            wanted.push_back({.track = &track});
        if (isOwn)
            addOwnFrame();
    };
    if (timeline)
        for (CTrack* track : timeline->GetTracks())
            addTrackForms(*track);
    // A timeline of other tracks than the shown item's lies over the item.
    if (!timeline || std::ranges::none_of(timeline->GetTracks(), [&own](const CTrack* t) { return t == &own; })) {
        addParticlePath();
        addOwnPath();
        addOwnFrame();
    }
    return wanted;
}

void SceneForms::SetFrameEditMode(const CTrack& track, bool on)
{
    for (int i = 0; i < editor.GetFormCount() && i < std::ssize(shown); ++i) {
        const Shown& item = shown[static_cast<std::size_t>(i)];
        if (item.track != &track || item.mask >= 0 || item.motionPath)
            continue;
        CForm& frame = editor.GetForm(i);
        frame.SetEditMode(on && frame.Rotatable());
    }
}

void SceneForms::Sync(const SceneView& view)
{
    const std::vector<Shown> wanted = Wanted(view);
    const auto same = [](const Shown& a, const Shown& b) {
        return a.keys == b.keys && a.track == b.track && a.mask == b.mask && a.particlePath == b.particlePath &&
               a.beam == b.beam && a.motionPath == b.motionPath && a.viewport == b.viewport && a.ownFrame == b.ownFrame;
    };
    if (!std::ranges::equal(wanted, shown, same) ||
        (editor.GetFormCount() > 0 && editor.GetForm(0).Is3d() != view.is3d)) {
        // A drag that loses its forms ends here, and writes back what it changed so far.
        if (dragging)
            editor.WriteBackDrag();
        editor.RemoveAllForms();
        dragging = false;
        shown = wanted;
        CItem2* owner = preview.GetScene().GetOwner();
        for (const Shown& item : shown) {
            if (item.viewport)
                editor.InsertForm(std::make_unique<CFormInterest>(*item.viewport));
            else if (item.beam)
                editor.InsertForm(std::make_unique<CFormBeam>(*item.keys, BeamOf(*item.keys), view.is3d));
            else if (item.motionPath && item.keys != &item.track->GetTransform().position)
                editor.InsertForm(std::make_unique<CFormBezierKeyPath>(*item.keys, item.track->GetKeySpace()));
            else if (item.motionPath)
                editor.InsertForm(std::make_unique<CFormBezierKeyPosition>(*item.keys, item.track->GetKeySpace()));
            else if (item.track && item.mask >= 0)
                editor.InsertForm(std::make_unique<CFormMask>(*item.track, *item.track->GetKeyProperty(item.mask)));
            else if (item.ownFrame) {
                editor.InsertForm(ownFormMaker ? ownFormMaker(*item.track, view.is3d)
                                               : std::make_unique<CFormEmitter>(*item.track, view.is3d));
            } else if (item.track &&
                       (HasSquareInPlane(*item.track) || (view.is3d && HasManipulatorInSpace(*item.track)))) {
                auto square = std::make_unique<CFormEmitter>(*item.track, view.is3d);
                square->SetFrame(item.track->GetType() != TrackType::Camera);
                editor.InsertForm(std::move(square));
            } else if (item.track)
                editor.InsertForm(std::make_unique<CFormRectangleTrack>(*item.track));
            else if (item.particlePath)
                editor.InsertForm(std::make_unique<CFormBezierKeyPath>(
                    *item.keys, KeySpace{view.is3d, owner->GetTrack(view.is3d).handleScale}));
            else
                editor.InsertForm(std::make_unique<CFormBezierKeyPosition>(
                    *item.keys, KeySpace{view.is3d, owner->GetTrack(view.is3d).handleScale}));
        }
        for (int i = 0; i < editor.GetFormCount(); ++i)
            if (auto* frame = dynamic_cast<CFormRectangleTrack*>(&editor.GetForm(i)))
                frame->SetTrackWindowUpdate(trackWindowUpdate);
    }

    centre = {static_cast<float>(view.centre.x()), static_cast<float>(view.centre.y())};
    editor.SetScale(view.is3d ? 1 : view.zoom);
    const SceneView seen = view;
    const VECTOR2 at = centre;
    editor.SetProjection(
        [seen, at](const VECTOR3& p) {
            const std::optional<QPointF> pixel = seen.ProjectPoint(p);
            return pixel ? VECTOR2{static_cast<float>(pixel->x()), static_cast<float>(pixel->y())} - at
                         : VECTOR2{kFar, kFar};
        },
        [seen](VECTOR2 pixels, const VECTOR3& start) {
            return seen.UnprojectOffset(start, {pixels.x, pixels.y});
        });
    editor.SetShowGrid(GetEditorOptions().showGrid);
    editor.SetSnapToGrid(GetEditorOptions().snapToGrid);
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    frameSize = GetCompositionSize(view);
    editor.SetView(FrameOrigin(), centre, frameSize.width(), frameSize.height(), keys & Qt::ControlModifier,
                   keys & Qt::ShiftModifier);

    const VECTOR3 position = preview.GetScene().GetPosition();
    CItem2* owner = preview.GetScene().GetOwner();
    batch.Clear();
    // The band lies under the grid and the forms, which it helps to pick.
    batch.AddRubberBand(centre);
    batch.AddGrid(kGridColour, kMajorGridColour);
    // What a track of the timeline shows, it shows while the timeline's frame lies within the track's span; while the
    // scene plays, its motion path is not offered.
    const bool playing = preview.IsPlaying();
    const auto showsNow = [&](int i) {
        const Shown& item = shown[i];
        // A track's paths show while the track is selected in the scene and is free to be edited.
        if (item.motionPath && (playing || !item.track->sceneSelected || item.track->locked))
            return false;
        // The shown item's own track spans all that the item plays.
        if (!item.track || item.ownFrame ||
            (owner && (item.track == &owner->GetTrack(false) || item.track == &owner->GetTrack(true))))
            return true;
        return IsOnAtCurrentFrame(*item.track);
    };
    const auto draw = [&](int i) {
        CForm& form = editor.GetForm(i);
        const bool now = showsNow(i);
        // A track's path shows while the track is selected in the scene, and is selected with it: its points lie over
        // the track's frame and take the press there.
        if (shown[i].motionPath && now)
            form.SetSelectedFlag(true);
        form.SetVisible(now);
        form.Draw(0, 0);
        if (!now)
            form.SetVisible(false);
    };
    // The layers' pictures lie under everything else, their masks' areas included; the first track's lies on top, as
    // its frame is the first that a click finds.
    for (int i = editor.GetFormCount() - 1; i >= 0; --i)
        if (shown[i].track && shown[i].mask < 0 && !shown[i].motionPath && !shown[i].ownFrame) {
            std::shared_ptr<Gpu::Texture> picture = previews.GetTexture(*shown[i].track);
            draw(i);
            auto& frame = static_cast<CFormRectangleTrack&>(editor.GetForm(i));
            batch.AddPicture(centre, frame, std::move(picture), GetViewportClip(shown[i].track->GetTimeline()),
                             frame.GetPictureColour());
        }
    // The masks come last, over the frames they lie on, which they often match.
    std::vector<int> order;
    const auto isLayerFrame = [&](int i) {
        return shown[i].track && shown[i].mask < 0 && !shown[i].motionPath && !shown[i].ownFrame;
    };
    for (int i = 0; i < editor.GetFormCount(); ++i) {
        if (shown[i].track && shown[i].mask >= 0)
            continue;
        order.push_back(i);
        // The frames of the layers, which come together, from the last track to the first.
        if (isLayerFrame(i) && (i + 1 == editor.GetFormCount() || !isLayerFrame(i + 1))) {
            auto run = order.end() - 1;
            while (run != order.begin() && isLayerFrame(*(run - 1)))
                --run;
            std::reverse(run, order.end());
        }
    }
    for (int i = 0; i < editor.GetFormCount(); ++i)
        if (shown[i].track && shown[i].mask >= 0)
            order.push_back(i);
    for (const int i : order) {
        // What a locked track owns is shown, but the editor neither picks nor drags it.
        const CTrack* keeper = shown[i].track                                     ? shown[i].track
                               : shown[i].keys && !shown[i].particlePath && owner ? &owner->GetTrack(view.is3d)
                                                                                  : nullptr;
        editor.GetForm(i).SetLocked(keeper && keeper->locked);
        // The square of an emitter turns by a ring of its own, as an obstacle's does, unless the manipulator shows one.
        if (shown[i].ownFrame && !ownFormMaker)
            static_cast<CFormEmitter&>(editor.GetForm(i))
                .SetTurnsOnScreen(owner->IsGraphics() || !GetEditorOptions().showEmitterLines);
        if (shown[i].viewport) {
            CForm& viewport = editor.GetForm(i);
            viewport.Draw(0, 0);
            batch.AddForm(centre, viewport, kViewportColour);
            continue;
        }
        if (shown[i].track && !shown[i].motionPath) {
            CForm& frame = editor.GetForm(i);
            // A layer's frame is selected while its track is selected in the scene, whoever selected it.
            if (shown[i].mask < 0 && !shown[i].ownFrame && !HasSquareInPlane(*shown[i].track))
                frame.SetSelectedFlag(shown[i].track->sceneSelected);
            if (shown[i].mask < 0)
                static_cast<CFormRectangleTrack&>(frame).SetOutlineColour(TrackColour(*shown[i].track));
            draw(i);
            // The masks of a layer, which come together, show the area that they let through together.
            if (shown[i].mask == 0 && frame.IsVisible())
                AddMaskedArea(i);
            if (shown[i].mask >= 0) {
                batch.AddForm(centre, frame, kMaskColour, kMaskPointColour, kMaskSelectedPointColour, kPivotColour);
                continue;
            }
            AddTrackFrame(i);
            continue;
        }
        if (shown[i].beam) {
            auto& beam = static_cast<CFormBeam&>(editor.GetForm(i));
            beam.SetOrigin(position);
            beam.Draw(0, 0);
            batch.AddForm(centre, beam, kBeamColour);
            continue;
        }
        auto& form = static_cast<CFormBezierKeyPosition&>(editor.GetForm(i));
        const bool particlePath = shown[i].particlePath;
        form.SetOrigin(particlePath ? position : VECTOR3{});
        // A path through position keys has the colour of their track; a motion path has one of its own.
        if (const CTrack* track = shown[i].track ? shown[i].track : owner ? &owner->GetTrack(view.is3d) : nullptr)
            form.SetPathColour(TrackColour(*track));
        draw(i);
        // In space, with the axes picture on, the path once more in faint cyan, its points unselected; under the path
        // itself, whose selected points stay in sight.
        if (view.is3d && GetEditorOptions().showXYZ)
            batch.AddUnselectedCopy(centre, form, kSecondPathColour, kSecondPathPointColour, kSecondPathHandleColour);
        batch.AddForm(centre, form, form.GetPathColor());
        if (form.IsVisible())
            batch.AddLinerLines(centre, form.GetManipulator());
        if (shown[i].track)
            AddParentFrame(i);
    }
}

void SceneForms::AddTrackFrame(int index)
{
    auto& frame = static_cast<CFormRectangleTrack&>(editor.GetForm(index));
    const std::uint32_t colour = frame.GetTrackOutlineColour();
    const auto* square = dynamic_cast<const CFormEmitter*>(&frame);
    if (shown[index].track->locked) {
        // A locked track shows where it lies and nothing to take hold of: no marks, no pivot.
        if (frame.IsVisible())
            batch.AddPlainOutline(centre, frame, square ? kSquareColour : colour);
        if (square)
            batch.AddLinerLines(centre, square->GetManipulator());
        return;
    }
    if (square) {
        // A square is drawn light, its marks in its track's colour, and its pivot's mark, in cyan, only while it may
        // turn.
        batch.AddForm(centre, frame, kSquareColour, colour,
                      frame.Rotatable() ? std::optional<Gpu::Argb>(kTurningPivotColour) : std::nullopt);
        batch.AddLinerLines(centre, square->GetManipulator());
    } else {
        batch.AddForm(centre, frame, colour);
    }
    AddParentFrame(index);
}

void SceneForms::AddParentFrame(int index)
{
    // The track that this one follows shows where it is, faintly.
    CForm& form = editor.GetForm(index);
    const CTrack& track = *shown[index].track;
    if (!form.IsVisible() || track.locked || track.parentId == CTrack::kNoParent || track.parentId == track.id)
        return;
    for (int i = 0; i < editor.GetFormCount(); ++i)
        if (i != index && shown[i].track && shown[i].track->id == track.parentId && shown[i].mask < 0 &&
            !shown[i].motionPath && &shown[i].track->GetTimeline() == &track.GetTimeline()) {
            batch.AddFormOutline(centre, editor.GetForm(i), kParentFrameColour);
            return;
        }
}

QSize SceneForms::GetCompositionSize(const SceneView& view) const
{
    const CTimeline* timeline = timelineSource ? timelineSource() : nullptr;
    if (const CItem2* owner = preview.GetScene().GetOwner(); !timeline && owner)
        timeline = &owner->timeline;
    if (!timeline || view.is3d)
        return {};
    return {timeline->GetProperties().width, timeline->GetProperties().height};
}

QRect SceneForms::GetViewportClip(CTimeline& timeline) const
{
    // The viewport, within the composition, in window pixels; a viewport wholly outside it lets nothing through.
    const TIMELINE_PROPERTIES& size = timeline.GetProperties();
    const ViewportRect viewport = timeline.GetViewportRect();
    const QRect composition(-size.width / 2, -size.height / 2, size.width, size.height);
    const QRect inside = QRect(QPoint(viewport.left, viewport.top), QPoint(viewport.right - 1, viewport.bottom - 1))
                             .intersected(composition);
    if (inside.isEmpty())
        return {};
    const float zoom = editor.GetZoom();
    // Negative window pixels become 0.
    const auto pixel = [&](int x, int y) {
        return QPoint(std::max(TruncateToInt(centre.x + static_cast<float>(x) * zoom), 0),
                      std::max(TruncateToInt(centre.y + static_cast<float>(y) * zoom), 0));
    };
    const QPoint topLeft = pixel(inside.left(), inside.top());
    const QPoint bottomRight = pixel(inside.right() + 1, inside.bottom() + 1);
    return QRect(topLeft, bottomRight).adjusted(0, 0, -1, -1);
}

VECTOR2 SceneForms::FrameOrigin() const
{
    // The composition lies about the view centre, at the view's zoom.
    const float zoom = editor.GetZoom();
    return centre -
           VECTOR2{static_cast<float>(frameSize.width()) / 2, static_cast<float>(frameSize.height()) / 2} * zoom;
}

CFormBeam::Source SceneForms::BeamOf(const CKeyArrayPosition& keys) const
{
    // The beam that the running type was laid out with, found again at each drawing, as the scene may run a new
    // emitter since.
    return [this, &keys]() -> const BEAM_GEOMETRY* {
        const ShownScene& scene = preview.GetScene();
        if (!scene.GetOwner() || !scene.IsPlayable())
            return nullptr;
        const BEAM_GEOMETRY* found = nullptr;
        ForEachType(scene.GetActiveEmitter(), [&](const CDimension& running) {
            if (!found && running.GetType().pathKeys.get() == &keys)
                found = &running.beam;
        });
        return found;
    };
}

void SceneForms::AddMaskedArea(int first)
{
    CTrack& layer = *shown[first].track;
    // In the layer's own units, where its picture covers its size about the origin.
    const TrackSize size = layer.GetSize();
    CForm whole;
    whole.SetRectangle({-size.width / 2.0f, -size.height / 2.0f, size.width / 2.0f, size.height / 2.0f});
    FormRecord frame;
    whole.StoreRecord(frame);
    std::optional<FormRecord> area;
    FormRecord placed;
    for (int i = first; i < editor.GetFormCount() && shown[i].track == &layer && shown[i].mask >= 0; ++i) {
        CForm& mask = editor.GetForm(i);
        mask.Draw(0, 0);
        mask.StoreRecord(placed);
        // Before the first mask that lets anything through, nothing is; subtracting starts from the whole layer.
        const MaskType type = layer.GetKeyProperty(shown[i].mask)->maskType;
        ApplyMask(type, area, placed, frame, GetOutlineCombiner());
    }
    if (!area)
        return;
    placed.contours = std::move(area->contours);
    placed.curved = area->curved;
    CForm combined;
    combined.LoadRecord(placed);
    // The record holds one scale; the y axis may have its own.
    combined.SetScaleY(editor.GetForm(first).GetScaleY());
    combined.SetOwner(&editor);
    batch.AddFormFill(centre, combined, kMaskFillColour);
}

}  // namespace Zuverida
