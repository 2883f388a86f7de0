#include "editor/app/main_frame.h"

#include "editor/app/options_dialog.h"
#include "editor/app/properties_contents.h"
#include "editor/base/dropped_files.h"
#include "editor/base/icons.h"
#include "editor/base/language.h"
#include "editor/base/log.h"
#include "editor/base/options.h"
#include "editor/dialogs/dialog_commands.h"
#include "editor/document/document_files.h"
#include "editor/editors/backgrounds/background_dialog.h"
#include "editor/editors/storage/storage_dialog.h"
#include "editor/export/composition_dialog.h"
#include "editor/export/export_dialog.h"
#include "editor/export/save_for_library.h"
#include "editor/online/internet_public.h"
#include "editor/properties/diagram_switch.h"
#include "editor/properties/view_properties.h"
#include "editor/sceneview/cache/cache_folder.h"
#include "editor/sceneview/scene_window.h"
#include "editor/sceneview/shape_overlay.h"
#include "editor/sceneview/time_marker.h"
#include "editor/sceneview/view_process.h"
#include "editor/screensaver/screensaver_dialog.h"
#include "editor/timeline/diagram_pane.h"
#include "editor/timeline/emitter_tracks.h"
#include "editor/timeline/timeline_pane.h"
#include "editor/timeline/timeline_window.h"
#include "editor/timeline/track_window.h"
#include "editor/tree/view_tree.h"

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>

namespace Zuverida {
namespace {

constexpr QSize kFirstSize(1440, 900);

/// The one effect file that is being dragged, if that is what is dragged.
QString GetDroppedEffect(const QDropEvent& event)
{
    const QStringList paths = GetDroppedFiles(event);
    return paths.size() == 1 && paths[0].endsWith(".ptc", Qt::CaseInsensitive) ? paths[0] : QString();
}

/// The band above the track area, six lines from light to dark, that the track area's height is dragged by.
class TrackAreaHandle : public QSplitterHandle {
public:
    static constexpr int kHeight = 6;

    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        constexpr QRgb kLines[kHeight] = {qRgb(237, 233, 235), qRgb(255, 255, 255), qRgb(237, 233, 235),
                                          qRgb(237, 233, 235), qRgb(237, 233, 235), qRgb(170, 166, 167)};
        QPainter painter(this);
        for (int line = 0; line < kHeight; ++line)
            painter.fillRect(0, line, width(), 1, QColor(kLines[line]));
    }
};

class TrackAreaSplitter : public QSplitter {
public:
    explicit TrackAreaSplitter(Qt::Orientation orientation) : QSplitter(orientation)
    {
        setHandleWidth(TrackAreaHandle::kHeight);
    }

protected:
    QSplitterHandle* createHandle() override { return new TrackAreaHandle(orientation(), this); }
};

}  // namespace

CMainFrame::CMainFrame()
{
    setWindowIcon(GetIcon("application"));
    setAcceptDrops(true);
    setContextMenuPolicy(Qt::NoContextMenu);

    commands.FillMenuBar(*menuBar());
    QToolBar* toolBar = addToolBar(GetProductTitle());
    toolBar->setMovable(false);
    commands.FillToolBar(*toolBar);

    CreatePanes();
    BindCommands();
    RestoreLayout();

    connect(&document, &CParticlesDoc::StateChanged, this, [this] { UpdateTitle(); });
    for (const auto change : {&CParticlesDoc::StateChanged, &CParticlesDoc::ViewsOutdated})
        connect(&document, change, this, [this] { commands.Refresh(); });
    qApp->installEventFilter(this);
    StartInternetChecks(*this);
    UpdateTitle();
    commands.Refresh();
}

CMainFrame::~CMainFrame()
{
    // The panes borrow members, which would otherwise go before them.
    qApp->removeEventFilter(this);
    document.disconnect(this);
    delete panes;
}

void CMainFrame::CreatePanes()
{
    panes = new QSplitter(this);
    panes->setChildrenCollapsible(false);
    setCentralWidget(panes);

    auto* scene = new CViewProcess(document, commands);
    scene->GetSceneView().GetRenderer().AddOverlay(ShapeOverlay());
    // The track window lies below the scene. It is the first child, so that it goes before the scene it uses.
    auto* sceneColumn = new TrackAreaSplitter(Qt::Vertical);
    sceneColumn->setObjectName("SceneColumn");
    sceneColumn->setChildrenCollapsible(false);
    GetLog().Write(QString::fromUtf8("Создается трек"));
    auto* timeline = new TimelinePane(document, commands, scene->GetSceneView());
    GetLog().Write(QString::fromUtf8("Трек создан"));
    sceneColumn->addWidget(timeline);
    // The scene has no keys of its own for these: they edit the keys of what it shows.
    timeline->BindKeyEditing(commands, *scene);
    GetLog().Write(QString::fromUtf8("Трек установлен"));
    // Hidden, the splitter keeps the track window's height for when it is shown again.
    timeline->setVisible(GetEditorOptions().showTrackArea);
    commands.Bind(Command::ShowTrackArea, {[timeline] {
                                               bool& shown = GetEditorOptions().showTrackArea;
                                               shown = !shown;
                                               timeline->setVisible(shown);
                                           },
                                           {},
                                           [] { return GetEditorOptions().showTrackArea; }});
    // The layers of the shown timeline are framed in the scene, where they can be moved, scaled and turned.
    scene->GetSceneView().GetForms().SetTimelineSource([view = &scene->GetSceneView()]() -> CTimeline* {
        const CTrackWnd* tracks = view->GetTrackWindow();
        return tracks && !tracks->ShowsOwnTimeline() ? &tracks->GetTimeline() : nullptr;
    });
    // Its emitter tracks play their resources' emitters there.
    scene->GetSceneView().GetForms().SetEmitterSource(std::make_shared<SceneEmitterTracks>(
        GetCacheFolder(), [preview = &scene->GetPreview()] { return preview->IsPlaying(); }));
    sceneColumn->insertWidget(0, scene);
    sceneColumn->setStretchFactor(0, 1);
    panes->addWidget(sceneColumn);
    panes->setStretchFactor(panes->indexOf(sceneColumn), 1);

    // The composition of the timeline that the track window shows.
    commands.Bind(Command::Composition,
                  {[this, scene] {
                       CTrackWnd* tracks = scene->GetSceneView().GetTrackWindow();
                       if (!tracks || tracks->ShowsOwnTimeline())
                           return;
                       CDialogComposition dialog(document, tracks->GetTimeline(), document.GetSelectedObject(),
                                                 scene->GetPreview().GetScene().ListTimedItems(), this);
                       if (dialog.exec() == QDialog::Accepted) {
                           document.UpdateViews();
                           tracks->update();
                       }
                   },
                   [scene] {
                       const CTrackWnd* tracks = scene->GetSceneView().GetTrackWindow();
                       return tracks && !tracks->ShowsOwnTimeline();
                   }});
    commands.Bind(Command::ExportVideo,
                  {[this, scene] { ExportScene(scene->GetPreview(), scene->GetSceneView(), this); },
                   [scene] { return scene->GetPreview().GetScene().IsPlayable(); }});

    properties = new CViewProperties(document, commands, GetPropertiesContents());
    panes->addWidget(properties);
    // The curve that a diagram group of the track window names opens here.
    new PropertiesDiagramPane(document, *properties);
    connect(&scene->GetSceneView(), &CTV::frameSwapped, properties,
            [this, scene] { UpdateGraphTimeMarker(*this, scene->GetPreview().GetScene()); });

    auto* tree =
        new CViewTree(document, commands, [scene](QSize size) { return scene->GetSceneView().RenderIcon(size); });
    panes->insertWidget(0, new DiagramSwitch(document, commands, tree, *properties));
    AddTimelinePane(*this, commands);
    tree->setFocus();
}

void CMainFrame::BindCommands()
{
    commands.Bind(Command::New, {[this] { NewDocument(document); }});
    commands.Bind(Command::Open, {[this] {
                      if (OpenDocumentFile(document))
                          SelectFirstEffect(document);
                  }});
    commands.Bind(Command::Save, {[this] { SaveDocument(document); }});
    commands.Bind(Command::SaveAs, {[this] { SaveDocumentAs(document); }});
    commands.Bind(Command::SaveEasy, {[this] { SaveForLibrary(document, this); }});
    commands.Bind(Command::Screensaver, {[this] {
                      RunScreensaverBuilder(document, this);
                      // However the builder closed, the properties show the document afresh.
                      properties->RebuildAll();
                  }});
    commands.Bind(Command::SelectBackground, {[this] { RunBackgroundDialog(document, this); },
                                              [this] {
                                                  const CItem2* item = document.GetSelectedObject();
                                                  return item && (item->IsFolder() || item->IsParticleSystem());
                                              }});
    commands.Bind(Command::Storage, {[this] {
                      // While the list of diagrams stands in the tree's place, nothing is selected in the tree.
                      const auto* tree = findChild<CViewTree*>();
                      RunStorageDialog(document, this, !tree || tree->IsEditable());
                  }});
    commands.Bind(Command::Exit, {[this] { close(); }});
    commands.Bind(Command::Undo, {[this] { document.Undo(); }, [this] { return document.CanUndo(); }});
    commands.Bind(Command::Redo, {[this] { document.Redo(); }, [this] { return document.CanRedo(); }});
    commands.Bind(Command::Options, {[this] { OnOptions(); }});
    commands.Bind(Command::About, {[this] { OnAbout(); }});
    BindDialogCommands(commands, document, *this);
}

void CMainFrame::OpenFirstDocument(const QString& path, bool asCopy)
{
    if (!autosave.OfferRecovery() && !path.isEmpty()) {
        if (asCopy) {
            GetLog().Write("Opening a copy of " + path);
            Report(document.OpenCopy(path, {}, false), path);
        } else {
            OpenDocumentFile(document, path);
        }
    }
    SelectFirstEffect(document);
}

void CMainFrame::RestoreLayout()
{
    const Settings settings;
    if (!restoreGeometry(settings.value("MainWindow/Geometry").toByteArray()))
        resize(kFirstSize.boundedTo(screen()->availableSize()));
    panes->restoreState(settings.value("MainWindow/Panes").toByteArray());
}

void CMainFrame::SaveLayout() const
{
    Settings settings;
    settings.setValue("MainWindow/Geometry", saveGeometry());
    settings.setValue("MainWindow/Panes", panes->saveState());
}

void CMainFrame::UpdateTitle()
{
    setWindowTitle(GetDocumentTitle(document) + "[*] - " + GetProductTitle());
    setWindowModified(document.IsModified());
}

void CMainFrame::OnOptions()
{
    if (OptionsDialog(GetEditorOptions(), this).exec() != QDialog::Accepted)
        return;
    GetEditorOptions().Save();
    document.ApplyOptions();
}

void CMainFrame::OnAbout()
{
    GetPrompts().ShowInformation(GetProductTitle(), GetVersionText() + "\n\n" + Text("About text"));
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    event->setAccepted(SaveModified(document));
    if (event->isAccepted()) {
        SaveLayout();
        GetEditorOptions().Save();
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!GetDroppedEffect(*event).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    // Later, so that the program that the file came from does not wait for the answer to a question of ours.
    QTimer::singleShot(0, this, [this, path = GetDroppedEffect(*event)] {
        if (!path.isEmpty() && OpenDocumentFile(document, path))
            SelectFirstEffect(document);
    });
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A gesture ends with its button, once its own window has seen the release. Typing ends when its field is left.
    if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType()) {
        QTimer::singleShot(0, this, [this] {
            if (!qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                document.CommitUndo();
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace Zuverida
