#include "editor/tree/view_tree.h"

#include "editor/timeline/track_clipboard.h"
#include "editor/tree/find_dialog.h"
#include "editor/tree/item_resources.h"
#include "editor/tree/model/creation.h"
#include "editor/tree/model/editing.h"
#include "editor/tree/model/merge.h"
#include "editor/tree/project_tree.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>

namespace Zuverida {
namespace {

struct CreationRow {
    /// None for a particle type.
    std::optional<ItemKind> kind;
    Command beside;
    Command inside;
};

constexpr CreationRow kCreations[] = {
    {ItemKind::Folder, Command::CreateFolder, Command::CreateFolderInside},
    {ItemKind::Emitter, Command::CreateEmitter, Command::CreateEmitterInside},
    {std::nullopt, Command::CreateParticles, Command::CreateParticlesInside},
    {ItemKind::Obstacle, Command::CreateObstacle, Command::CreateObstacleInside},
    {ItemKind::Wind, Command::CreateWind, Command::CreateWindInside},
    {ItemKind::Camera, Command::CreateCamera, Command::CreateCameraInside},
    {ItemKind::Image, Command::CreatePicture, Command::CreatePictureInside},
    {ItemKind::Video, Command::CreateVideo, Command::CreateVideoInside},
    {ItemKind::Text, Command::CreateText, Command::CreateTextInside},
    {ItemKind::Model, Command::CreateModel, Command::CreateModelInside},
};

}  // namespace

CViewTree::CViewTree(CParticlesDoc& document, Commands& commands, IconCapture captureIcon, QWidget* parent)
    : QWidget(parent), document(document), commands(commands), captureIcon(std::move(captureIcon)),
      tree(new CTreeParticleSystem(document))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(tree);
    setFocusProxy(tree);
    BindCreation();
    BindEditing();
    BindGrouping();
    BindFinding();
    BuildContextMenu();
}

Commands::Binding CViewTree::WhileEditable(std::function<void()> run, std::function<bool()> isEnabled)
{
    return {[this, run = std::move(run)] {
                tree->FinishRename();
                run();
            },
            [this, isEnabled = std::move(isEnabled)] { return IsEditable() && (!isEnabled || isEnabled()); }};
}

void CViewTree::BindCreation()
{
    const auto bind = [this](Command command, std::optional<ItemKind> kind, Placement placement) {
        const auto create = [=, this] {
            kind ? CreateItem(document, *kind, placement) : CreateParticles(document, placement);
        };
        const auto canCreate = [=, this] { return (kind ? CanCreateItem : CanCreateParticles)(document, placement); };
        commands.Bind(command, WhileEditable(create, canCreate));
    };
    for (const CreationRow& row : kCreations) {
        bind(row.beside, row.kind, Placement::Beside);
        bind(row.inside, row.kind, Placement::Inside);
    }
}

void CViewTree::BindEditing()
{
    const auto on = [this](auto function) { return [this, function] { return function(document); }; };
    const auto hasSelection = [this] { return document.GetSelectedObject() != nullptr; };

    commands.Bind(Command::Rename, WhileEditable([this] { tree->OnRename(); }, hasSelection));
    commands.Bind(Command::Duplicate, WhileEditable(on(Duplicate), on(CanDeleteSelected)));
    commands.BindWhileFocused(Command::Delete, *tree, WhileEditable(on(DeleteSelected), on(CanDeleteSelected)));
    // A picture or a video goes to the clipboard as a resource, from which a timeline makes a layer.
    commands.BindWhileFocused(Command::Copy, *tree,
                              {[this] {
                                   const CItem2* item = document.GetSelectedObject();
                                   const QByteArray payload = item ? CopyItemResource(*item) : QByteArray();
                                   if (payload.isEmpty())
                                       return;
                                   auto* data = new QMimeData;
                                   data->setData(DORUV_PARTICLES_CLIPBOARD_FORMAT_RESOURCES, payload);
                                   QGuiApplication::clipboard()->setMimeData(data);
                               },
                               [this] {
                                   const CItem2* item = document.GetSelectedObject();
                                   return item && (item->IsImage() || item->IsVideo());
                               }});
    commands.Bind(Command::MoveUp, WhileEditable(on(MoveUp), on(CanMoveUp)));
    commands.Bind(Command::MoveDown, WhileEditable(on(MoveDown), on(CanMoveDown)));
    commands.Bind(Command::GenerateIcon,
                  WhileEditable([this] { GenerateIcon(document, captureIcon); }, on(CanGenerateIcon)));
    commands.Bind(Command::Merge, WhileEditable(on(Merge), CanMerge));
    commands.Bind(Command::SaveSelected, {on(SaveSelected), on(CanSaveSelected)});
}

void CViewTree::BindGrouping()
{
    const auto folder = [this] { return dynamic_cast<CFolder*>(document.GetSelectedObject()); };
    const auto isAnimated = [=] { return folder() && folder()->animated; };

    Commands::Binding animate =
        WhileEditable([=, this] { ToggleAnimated(document, *folder()); }, [=] { return folder() != nullptr; });
    animate.isChecked = isAnimated;
    commands.Bind(Command::AnimateFolder, std::move(animate));

    Commands::Binding together = WhileEditable([=, this] { ToggleSimultaneous(document, *folder()); }, isAnimated);
    together.isChecked = [=] { return isAnimated() && folder()->simultaneous; };
    commands.Bind(Command::SimultaneousEmitters, std::move(together));
}

void CViewTree::BindFinding()
{
    commands.Bind(Command::Find, WhileEditable([this] {
                      CDialogFind dialog(this);
                      if (dialog.exec() == QDialog::Accepted)
                          FindNext(document, dialog.GetSettings());
                  }));
    commands.Bind(Command::FindNext, WhileEditable([this] { FindNext(document, FIND_SETTINGS::Load()); }));
}

void CViewTree::BuildContextMenu()
{
    auto* menu = new QMenu(this);
    const auto addGroup = [&](const std::vector<Command>& group) {
        menu->addSeparator();
        for (const Command command : group)
            menu->addAction(commands.GetAction(command));
    };
    addGroup({Command::EmittersDiagrams});
    addGroup({Command::Rename, Command::Duplicate});
    for (const auto placement : {&CreationRow::inside, &CreationRow::beside}) {
        menu->addSeparator();
        for (const CreationRow& row : kCreations)
            menu->addAction(commands.GetAction(row.*placement));
    }
    addGroup({Command::Delete});
    addGroup({Command::MoveUp, Command::MoveDown});

    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree, &QWidget::customContextMenuRequested, this, [this, menu](QPoint position) {
        commands.Refresh();
        menu->popup(tree->viewport()->mapToGlobal(position));
    });
}

}  // namespace Zuverida
