#include "editor/timeline/timeline_pane.h"

#include "editor/base/commands.h"
#include "editor/base/options.h"
#include "editor/document/document.h"
#include "editor/grid/grid_valuer.h"
#include "editor/sceneview/cache/playback_cache.h"
#include "editor/sceneview/key_dialogs.h"
#include "editor/sceneview/scene_window.h"
#include "editor/timeline/key_files.h"
#include "editor/timeline/new_mask.h"
#include "editor/timeline/track_clipboard.h"
#include "editor/timeline/track_toolbar.h"
#include "editor/timeline/track_window.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/items/folder.h"
#include "engine/runtime/preview_playback.h"
#include "engine/tracks/composition.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace Zuverida {

TimelinePane::TimelinePane(CParticlesDoc& document, Commands& commands, CTV& scene, QWidget* parent)
    : QWidget(parent), document(document), scene(scene), sceneAlive(&scene)
{
    setObjectName("TimelinePane");
    window = new CTrackWnd(document, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(window, 1);
    window->SetSceneWindow(&scene);
    AddTrackToolbar(
        *window, document, [](CParticlesDoc& owner) { return owner.GetSelectedObject(); }, commands);

    TrackWindowLink link = window->LinkToScene();
    // The ground marks what is shown while its track takes part.
    link.groundMark = [this] {
        return window->ShowsOwnTimeline() || window->GetTimeline().GetTrackCount() == 0 ||
               window->GetTimeline().GetTrack(0).enabled;
    };
    scene.SetTrackWindow(window, std::move(link));

    // The scene's preview follows the selection first, so that the track it plays is known here.
    connect(&document, &CParticlesDoc::ViewsOutdated, this, &TimelinePane::ShowSelection);
    // The band's controls of an obstacle, a wind or a camera follow the selection once the rows are shown.
    connect(&document, &CParticlesDoc::ViewsOutdated, window, &CTrackWnd::RefreshObjectElements);
    connect(&document, &CParticlesDoc::StateChanged, window, &CTrackWnd::RefreshObjectElements);
    connect(&document, &CParticlesDoc::ModelReplaced, this, [this] { replacedKey = std::exchange(shownKey, {}); });
    // The view of the moment before an undo comes back after it: it is kept before the window drops the old model,
    // and as it is drawn.
    connect(window, &CTrackWnd::LeavingModel, this, &TimelinePane::KeepViewState);
    window->installEventFilter(this);
    connect(&document, &CParticlesDoc::StateChanged, this, [this] {
        window->update();
        if (!sceneAlive)
            return;
        // An edit while stopped places what is shown anew, a group's members with the group.
        ScenePreview& preview = sceneAlive->GetPreview();
        if (!window->ShowsOwnTimeline() && !preview.IsPlaying())
            PlaceAtSceneTime(preview.GetScene().GetActiveEmitter(), window->GetTimeline().GetTime());
        sceneAlive->update();
    });
    connect(&scene, &CTV::frameSwapped, this, &TimelinePane::FollowPlayback);
    connect(window, &CTrackWnd::TimeChanged, this, &TimelinePane::OnTimeChanged);
    window->openKeyDialog = [this](CTrack& track, CKeyArray& keys, int index) { OpenKeyDialog(track, keys, index); };
    BindCommands(commands);
    ShowSelection();
    window->RefreshObjectElements();
}

TimelinePane::~TimelinePane()
{
    if (sceneAlive)
        scene.SetTrackWindow(nullptr, {});
}

void TimelinePane::BindCommands(Commands& commands)
{
    const auto hasTracks = [this] { return window->GetTimeline().GetTrackCount() > 0; };
    // The scene starts again from its beginning; a stopped timeline goes there with it.
    connect(commands.GetAction(Command::FirstFrame), &QAction::triggered, this, [this] {
        if (!window->IsPlaying())
            window->GoToFirstFrame();
    });
    commands.Bind(Command::LastFrame, {[this] { window->GoToLastFrame(); }, hasTracks});
    commands.Bind(Command::PreviousFrame, {[this] { window->GoToPreviousFrame(); }, hasTracks});
    commands.Bind(Command::NextFrame, {[this] { window->GoToNextFrame(); }, hasTracks});
    commands.Bind(Command::PreviousKey, {[this] { window->GoToAdjacentKey(false); }, hasTracks});
    commands.Bind(Command::NextKey, {[this] { window->GoToAdjacentKey(true); }, hasTracks});
    commands.Bind(Command::MaxMinZoom, {[this] { window->ToggleZoom(); }, hasTracks});

    commands.Bind(Command::ExportKeys, {[this] {
                                            const ShownScene& shown = scene.GetPreview().GetScene();
                                            ExportKeysToFile(scene.GetZoomOwner(), shown.Is3d());
                                        },
                                        // A selected row without keys writes its constant value, so the
                                        // object in view is all that the command needs.
                                        [this] { return scene.GetZoomOwner() != nullptr; }});
    commands.Bind(Command::ImportPath, {[this] {
                                            ScenePreview& preview = scene.GetPreview();
                                            ImportPathFromFile(preview.GetDocument(), scene.GetZoomOwner(),
                                                               preview.GetScene().Is3d());
                                        },
                                        [this] { return scene.GetZoomOwner() != nullptr; }});
    // A new mask shows at once in the rows and in the scene.
    commands.Bind(Command::NewMask,
                  {[this] {
                       CTimeline& timeline = window->GetTimeline();
                       CTrack* track = GetMaskTarget(timeline);
                       if (!track)
                           return;
                       AddMaskAsStep(document, *track);
                       KeepViewState();
                       RebuildRows();
                       RestoreViewState(shownKey, true);
                       scene.update();
                   },
                   [this] { return !window->ShowsOwnTimeline() && GetMaskTarget(window->GetTimeline()); }});
    commands.Bind(Command::NewWind,
                  {[this] {
                       CTrack* track = GetWindTarget(window->GetTimeline());
                       if (!track)
                           return;
                       AddWindAsStep(document, *track);
                       KeepViewState();
                       RebuildRows();
                       RestoreViewState(shownKey, true);
                   },
                   [this] { return !window->ShowsOwnTimeline() && GetWindTarget(window->GetTimeline()); }});
    // Keys, and the tracks of a timeline that owns them, travel through the clipboard; a cut and a paste are one
    // undo step each.
    const auto ownedTracks = [this] { return dynamic_cast<CComposition*>(&window->GetTimeline()); };
    const auto canCopy = [this, ownedTracks] {
        if (ownedTracks() && SelectsWholeTracks(window->GetTimeline()))
            return true;
        for (const CTrack* track : window->GetTimeline().GetTracks())
            for (const CKeyArray* keys : track->GetPropertyTree().GetKeyArrays())
                if (track->selected && keys->HasSelection())
                    return true;
        return false;
    };
    const auto copy = [this, ownedTracks](bool cut) {
        std::optional<UndoScope> step;
        if (cut)
            step.emplace(document);
        CTimeline& timeline = window->GetTimeline();
        const bool tracks = ownedTracks() && SelectsWholeTracks(timeline);
        const QByteArray payload = tracks ? CopyTracks(timeline, cut) : CopyKeys(timeline, cut);
        if (payload.isEmpty())
            return;
        auto* data = new QMimeData;
        data->setData(tracks ? DORUV_PARTICLES_CLIPBOARD_FORMAT_TRACKS : DORUV_PARTICLES_CLIPBOARD_FORMAT_COORDINATES,
                      payload);
        QGuiApplication::clipboard()->setMimeData(data);
        // The rows of tracks that left are built anew.
        if (tracks && cut)
            RebuildRows();
        window->update();
        scene.update();
    };
    // Tracks and resources go only into a timeline that owns its tracks.
    const auto pasteFormat = [ownedTracks]() -> const char* {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (!data)
            return nullptr;
        if (ownedTracks())
            for (const char* format :
                 {DORUV_PARTICLES_CLIPBOARD_FORMAT_TRACKS, DORUV_PARTICLES_CLIPBOARD_FORMAT_RESOURCES})
                if (data->hasFormat(format))
                    return format;
        return data->hasFormat(DORUV_PARTICLES_CLIPBOARD_FORMAT_COORDINATES)
                   ? DORUV_PARTICLES_CLIPBOARD_FORMAT_COORDINATES
                   : nullptr;
    };
    commands.BindWhileFocused(Command::Copy, *window, {[copy] { copy(false); }, canCopy});
    commands.BindWhileFocused(Command::Cut, *window, {[copy] { copy(true); }, canCopy});
    commands.BindWhileFocused(Command::Paste, *window,
                              {[this, ownedTracks, pasteFormat] {
                                   const char* format = pasteFormat();
                                   if (!format)
                                       return;
                                   const QByteArray payload = QGuiApplication::clipboard()->mimeData()->data(format);
                                   CTimeline& timeline = window->GetTimeline();
                                   const UndoScope step(document);
                                   const bool keys =
                                       std::string_view(format) == DORUV_PARTICLES_CLIPBOARD_FORMAT_COORDINATES;
                                   const int position = GetPastePosition(timeline);
                                   const bool pasted =
                                       keys ? PasteKeys(timeline, payload)
                                       : std::string_view(format) == DORUV_PARTICLES_CLIPBOARD_FORMAT_TRACKS
                                           ? PasteTracks(*ownedTracks(), payload, position)
                                           : PasteResources(*ownedTracks(), payload, position);
                                   if (!pasted)
                                       return;
                                   if (!keys)
                                       RebuildRows();
                                   window->update();
                                   scene.update();
                               },
                               [pasteFormat] { return pasteFormat() != nullptr; }});
    BindKeyEditing(commands, *window);
}

bool TimelinePane::HasSelectedKeys() const
{
    for (CTrack* track : window->GetTimeline().GetTracks())
        for (CKeyArray* keys : track->GetPropertyTree().GetKeyArrays())
            for (int i = 0; i < keys->GetKeyCount(); ++i)
                if (keys->GetKey(i).selected)
                    return true;
    return false;
}

void TimelinePane::BindKeyEditing(Commands& commands, QWidget& pane)
{
    commands.BindWhileFocused(Command::Delete, pane,
                              {[this] { window->DeleteSelectedKeysAsStep(); }, [this] { return HasSelectedKeys(); }});
    commands.BindWhileFocused(Command::SelectAll, pane,
                              {[this] { window->SelectAll(QApplication::keyboardModifiers() & Qt::ShiftModifier); }});
    keyPane = &pane;
    qApp->installEventFilter(this);
}

QSize TimelinePane::sizeHint() const
{
    return QSize(640, 150).expandedTo(minimumSizeHint());
}

QSize TimelinePane::minimumSizeHint() const
{
    int rows = 7;
    const CTimeline& timeline = window->GetTimeline();
    if (timeline.GetTrackCount() == 1) {
        const CTrack& track = timeline.GetTrack(0);
        const TrackType type = track.GetType();
        if (type == TrackType::Obstacle || type == TrackType::Wind)
            rows = 6;
        else if (type == TrackType::Camera || track.GetPathKeys())
            rows = 8;
    }
    // Three of the rows stand for the band, the ruler and the strip below, which here may be taller.
    const CGridPattern::Layout& layout = window->GetLayout();
    const int rowHeight = window->GetRowHeight();
    const int frame = layout.dataArea.bottom > layout.dataArea.top
                          ? layout.dataArea.top + layout.client.bottom - layout.dataArea.bottom
                          : CTrackWnd::kHeaderBandHeight + 2 * rowHeight;
    // And no fewer than are shown.
    const int shownRows = std::max((rows - 3) * rowHeight, window->GetContentHeight() - window->GetScrollY());
    return {QWidget::minimumSizeHint().width(), std::max(3 * rowHeight, frame) + shownRows + 7};
}

void TimelinePane::RebuildRows()
{
    // Showing a timeline starts it from its start; the rows of the same one keep its time and its view.
    CTimeline& timeline = window->GetTimeline();
    const double time = timeline.GetTime();
    const double zoom = window->GetZoom(), start = window->GetViewStart();
    window->SetTimeline(nullptr);
    window->SetTimeline(&timeline);
    timeline.SetTime(time);
    window->SetView(zoom, start);
}

CItem2* TimelinePane::GetShownItem() const
{
    return document.GetSelectedObject();
}

void TimelinePane::KeepViewState()
{
    if (shownKey.empty() || window->ShowsOwnTimeline())
        return;
    ViewState& kept = viewStates[shownKey];
    const int height = isVisible() ? this->height() : kept.height;
    kept = {window->GetZoom(), window->GetViewStart(), window->GetScrollY(), window->GetTimeline().GetTime(), height};
}

bool TimelinePane::eventFilter(QObject* watched, QEvent* event)
{
    // A key typed in the scene pane presses this window's button of that key first, unless it is typed into a field.
    if (const bool down = event->type() == QEvent::KeyPress; (down || event->type() == QEvent::KeyRelease) && keyPane &&
                                                             window->isVisible() &&
                                                             watched == QApplication::focusWidget()) {
        auto* focus = static_cast<QWidget*>(watched);
        const bool typing = qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus) ||
                            qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus);
        if ((focus == keyPane || keyPane->isAncestorOf(focus)) && !typing)
            window->HandleHotKey(*static_cast<QKeyEvent*>(event), down);
    }
    if (watched == window && event->type() == QEvent::Paint) {
        KeepViewState();
        // Rows opened or closed in the window want more room, or less.
        if (const QSize needed = minimumSizeHint(); needed != askedSize) {
            askedSize = needed;
            updateGeometry();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TimelinePane::RestoreViewState(const std::string& key, bool withTime)
{
    const auto found = viewStates.find(key);
    if (found == viewStates.end())
        return;
    if (withTime)
        window->SetCurrentTime(found->second.time);
    window->SetView(found->second.zoom, found->second.viewStart);
    window->ScrollVert(found->second.scrollY - window->GetScrollY());
    // Each item is shown with the track area that it was last seen with; the splitter keeps it above the least.
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    if (const int height = found->second.height; splitter && height > 0 && isVisible() && height != this->height()) {
        QList<int> sizes = splitter->sizes();
        const int index = splitter->indexOf(this);
        if (index > 0 && sizes.size() == 2) {
            sizes[index - 1] += sizes[index] - height;
            sizes[index] = height;
            splitter->setSizes(sizes);
        }
    }
}

void TimelinePane::ShowSelection()
{
    if (!sceneAlive)
        return;
    KeepViewState();
    // The one track of an item shows its key rows alone, and the camera's own controls show with a camera.
    window->SetCompactMode(true);
    window->HideHeaderElements();
    CItem2* item = GetShownItem();
    // An emitter's own track lists the emitter's curves, as an emitter track does.
    const bool diagramsChanged =
        window->SetItemDiagrams(item && item->IsParticleSystem() ? static_cast<CParticleSystemLib*>(item) : nullptr);
    if (!item) {
        shownKey.clear();
        replacedKey.clear();
        window->SetTimeline(nullptr);
        return;
    }
    if (item->Kind() == ItemKind::Camera) {
        const HeaderCells& cells = window->GetHeaderCells();
        for (CElementValuer* cell : {cells.nearPlane, cells.viewportWidth, cells.viewportHeight})
            cell->Show(true);
    }
    const ShownScene& shown = scene.GetPreview().GetScene();
    const bool is3d = shown.GetOwner() == item && shown.Is3d();
    CTrack& track = item->GetTrack(is3d);
    CTimeline& timeline = item->timeline;
    const bool pathChanged = ListTypePath(*item, track);
    // The item's timeline lists the one track that its emitter follows.
    if (timeline.GetTrackCount() != 1 || &timeline.GetTrack(0) != &track || pathChanged) {
        timeline.ClearTracks();
        timeline.AddTrack(track);
        window->SetTimeline(nullptr);
    }
    // Names may repeat, places change with edits of the tree: both together name the item.
    std::string key = item->GetFullPath() + (is3d ? "|3d|" : "|2d|");
    for (const int index : document.GetPlace(document.GetSelection()).items)
        key += std::to_string(index) + '.';
    // Rows built again for the same item keep its view and its time.
    const bool sameItem = key == shownKey;
    const bool changed = !sameItem || &window->GetTimeline() != &timeline || diagramsChanged;
    window->SetTimeline(&timeline);
    MatchEmitterOrder(*item);
    updateGeometry();
    if (changed) {
        shownKey = key;
        RestoreViewState(key, key == replacedKey || (sameItem && diagramsChanged));
    }
    replacedKey.clear();
}

void TimelinePane::MatchEmitterOrder(const CItem2& item)
{
    // The emitters of a group, as the tree lists them now.
    std::vector<std::string> children;
    if (item.IsFolder()) {
        for (const auto& child : static_cast<const CFolder&>(item).Children()) {
            if (child->IsParticleSystem())
                children.push_back(child->name);
        }
    }
    const bool keepFirst =
        item.IsFolder() && window->GetTimeline().GetTrackCount() > 1 && !GetEditorOptions().groupTrack;
    window->MatchEmitterOrder(children, keepFirst);
}

bool TimelinePane::ListTypePath(CItem2& item, CTrack& track)
{
    const CParticlesLib* type = document.GetSelectedParticles();
    CKeyArrayPosition* path = nullptr;
    if (type && type->pathKeys && &type->GetOwner() == &item &&
        (type->kind == ParticleKind::Path || type->kind == ParticleKind::Beam))
        path = type->pathKeys.get();
    const std::shared_ptr<CItem2> owner = pathOwner.lock();
    // The rows show what was listed last. The type's page may have taken the path out of the tree since, as when
    // the kind no longer follows one, and rows of a group that is gone must not be drawn.
    if (owner.get() == &item && listedTrack == &track && track.GetPathKeys() == listedPath && listedPath == path)
        return false;
    for (CItem2* each : {owner.get(), &item})
        for (const bool is3d : {false, true})
            if (each)
                each->GetTrack(is3d).RemoveExtraProperties();
    pathOwner = item.weak_from_this();
    listedTrack = &track;
    listedPath = path;
    if (path)
        track.AddPathProperty(*path);
    return true;
}

void TimelinePane::FollowPlayback()
{
    if (!sceneAlive)
        return;
    if (window->ShowsOwnTimeline() || !scene.GetPreview().IsPlaying())
        return;
    CTimeline& timeline = window->GetTimeline();
    const double seconds = GetPlayedTimelineTime(scene.GetPreview().GetScene().GetActiveEmitter());
    if (seconds != timeline.GetTime()) {
        timeline.SetTime(seconds);
        window->update();
    }
}

// While the animation stands still, the scene shows the frame of the new time.
void TimelinePane::OnTimeChanged(double /*seconds*/)
{
    if (!sceneAlive)
        return;
    if (scene.GetPreview().IsPlaying())
        return;
    scene.FollowTimeline();
}

void TimelinePane::OpenKeyDialog(CTrack& track, CKeyArray& keys, int index)
{
    if (Zuverida::OpenKeyDialog(document, window->GetTimeline(), track, keys, index, window)) {
        window->update();
        scene.update();
    }
}

}  // namespace Zuverida
