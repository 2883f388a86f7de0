#include "editor/sceneview/view_process.h"

#include "editor/base/commands.h"
#include "editor/base/dropped_files.h"
#include "editor/base/options.h"
#include "editor/base/qt_text.h"
#include "editor/content/backgrounds.h"
#include "editor/document/document.h"
#include "editor/sceneview/scene_toolbar.h"
#include "editor/sceneview/scene_window.h"
#include "engine/base/file_names.h"
#include "engine/pictures/file_types.h"

#include <QVBoxLayout>

#include <algorithm>

namespace Zuverida {
namespace {

/// The first picture, video or model among the files; empty when there is none. The files after it are left alone.
QStringList GetDroppedBackground(const QDropEvent& event)
{
    const QStringList files = GetDroppedFiles(event);
    const auto known = std::ranges::find_if(
        files, [](const QString& path) { return ImageFormatTable::Find(GetFileExtension(ToUtf8(path))) != nullptr; });
    return known == files.end() ? QStringList{} : QStringList{*known};
}

}  // namespace

CViewProcess::CViewProcess(CParticlesDoc& document, Commands& commands, QWidget* parent)
    : QWidget(parent), preview(document), sceneWindow(std::make_unique<CTV>(preview))
{
    setMinimumSize(160, 120);
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    auto* toolbar = new CSceneToolbar(*sceneWindow, commands, this);
    layout->addWidget(toolbar);
    // Narrower, the tools would overlap.
    setMinimumWidth(std::max(minimumWidth(), toolbar->minimumSizeHint().width()));

    BindPlayback(commands);
    BindDisplayOptions(commands);
    connect(&preview, &ScenePreview::Changed, this, [&commands] { commands.Refresh(); });
}

CViewProcess::~CViewProcess() = default;

void CViewProcess::BindPlayback(Commands& commands)
{
    const auto isAnimated = [this] { return preview.GetScene().IsAnimated(); };
    const auto isRunning = [this] { return preview.IsPlaying() && !preview.GetEndOfPlayHold(); };
    commands.Bind(Command::Play, {[=, this] { preview.SetPlaying(!isRunning()); }, isAnimated, isRunning});
    connect(&preview.GetDocument(), &CParticlesDoc::PlayRequested, this, [this] {
        preview.SetPlaying(true);
        sceneWindow->Restart();
    });
    commands.Bind(Command::FirstFrame, {[this] { sceneWindow->Restart(); }, isAnimated});
    commands.Bind(Command::ResetScene, {[this] { OnResetScene(); }, [this] { return sceneWindow->GetZoomOwner(); }});

    const auto toggleLoop = [this] {
        bool& repeat = GetEditorOptions().repeat;
        repeat = !repeat;
        if (repeat && preview.GetEndOfPlayHold())
            sceneWindow->Restart();
    };
    commands.Bind(Command::Loop, {toggleLoop, {}, [] { return GetEditorOptions().repeat; }});
}

void CViewProcess::BindDisplayOptions(Commands& commands)
{
    constexpr std::pair<Command, bool CEditorOptions::*> kSwitches[] = {
        {Command::ShowGrid, &CEditorOptions::showGrid},
        {Command::SnapToGrid, &CEditorOptions::snapToGrid},
        {Command::ShowXYZ, &CEditorOptions::showXYZ},
        {Command::ShowEmitterForm, &CEditorOptions::showEmitterForm},
        {Command::ShowPosition, &CEditorOptions::showPosition},
        {Command::ShowEmitterLines, &CEditorOptions::showEmitterLines},
        {Command::ShowClipArea, &CEditorOptions::showClipArea},
        {Command::ShowOutputFrame, &CEditorOptions::showOutputFrame},
    };
    for (const auto& [command, member] : kSwitches) {
        bool& option = GetEditorOptions().*member;
        const auto toggle = [this, &option] {
            option = !option;
            sceneWindow->update();
        };
        // The axes are drawn in a 3D view only.
        std::function<bool()> isEnabled;
        if (command == Command::ShowXYZ)
            isEnabled = [this] { return sceneWindow->GetView().is3d; };
        commands.Bind(command, {toggle, isEnabled, [&option] { return option; }});
    }
}

void CViewProcess::OnResetScene()
{
    ResetView(*sceneWindow->GetZoomOwner());
    sceneWindow->update();
}

CItem2* CViewProcess::GetDropTarget() const
{
    CItem2* owner = sceneWindow->GetZoomOwner();
    return owner && (owner->IsParticleSystem() || owner->IsFolder()) ? owner : nullptr;
}

void CViewProcess::dragEnterEvent(QDragEnterEvent* event)
{
    event->setAccepted(GetDropTarget() && !GetDroppedBackground(*event).isEmpty());
}

void CViewProcess::dropEvent(QDropEvent* event)
{
    // Later, so that the program that the file came from does not wait for the answer to a question of ours.
    QTimer::singleShot(0, this, [this, paths = GetDroppedBackground(*event)] {
        CParticlesDoc& document = preview.GetDocument();
        if (GetDropTarget() && !paths.isEmpty() && ImportBackground(document, *GetDropTarget(), paths))
            document.UpdateViews();
    });
}

}  // namespace Zuverida
