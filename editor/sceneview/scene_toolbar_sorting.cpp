// The particle mixing and sorting list of the scene's tool bar, and the mode that it shows and stores.

#include "editor/sceneview/scene_toolbar.h"

#include "editor/base/language.h"
#include "editor/document/document.h"
#include "editor/sceneview/scene_toolbar_buttons.h"
#include "editor/sceneview/scene_window.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/scene_item.h"
#include "engine/runtime/state/emitter.h"

#include <QLayout>
#include <QMenu>
#include <QToolButton>

#include <utility>

namespace Zuverida {

using namespace SceneToolbarButtons;

namespace {

/// The modes that the list offers, in its order.
constexpr struct {
    SortingMode mode;
    const char* key;
    const char* icon;
} kSortings[] = {{SortingMode::None, "NoMix", "sort_none"},
                 {SortingMode::Mixed, "Mix", "sort_mix"},
                 {SortingMode::MixedInverse, "Mix_", "sort_mix_inverse"},
                 {SortingMode::CameraNear, "Sorting", "sort_camera"}};

}  // namespace

void CSceneToolbar::AddSortList(QWidget* parent)
{
    sortList = new QToolButton(parent);
    sortList->setObjectName("1406");
    sortList->setAutoRaise(true);
    sortList->setFixedSize(kButtonSize, kButtonSize);
    sortList->setPopupMode(QToolButton::InstantPopup);
    sortList->setStyleSheet("QToolButton::menu-indicator { image: none; }");
    auto* menu = new QMenu(sortList);
    for (const auto& sorting : kSortings) {
        QAction* action = menu->addAction(GetIcon(sorting.icon), Text(sorting.key));
        action->setData(static_cast<int>(sorting.mode));
        connect(action, &QAction::triggered, this,
                [this, mode = sorting.mode] { ChooseSorting(static_cast<int>(mode)); });
    }
    // Only the modes that the running emitter can use are offered.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        CItem2* item = GetSortedItem();
        const CDoruvEmitter* running = nullptr;
        for (const CDoruvEmitter* part : scene.GetEmitter().Parts())
            running = part->GetItem() == item ? part : running;
        for (QAction* action : menu->actions()) {
            const auto mode = static_cast<SortingMode>(action->data().toInt());
            bool usable = mode == SortingMode::None;
            if (item && running && !usable) {
                const SortingMode stored = std::exchange(item->sortingMode, mode);
                usable = running->GetStoredSortingMode() == mode;
                item->sortingMode = stored;
            }
            action->setEnabled(usable);
        }
    });
    sortList->setMenu(menu);
    parent->layout()->addWidget(sortList);
    followers.emplace_back([this] {
        const CItem2* item = GetSortedItem();
        const CDoruvEmitter* running = nullptr;
        for (const CDoruvEmitter* part : scene.GetEmitter().Parts())
            running = part->GetItem() == item ? part : running;
        const SortingMode shown =
            running && running->GetSortingMode() == item->sortingMode ? item->sortingMode : SortingMode::None;
        sortList->setEnabled(item != nullptr);
        for (const auto& sorting : kSortings) {
            if (sorting.mode == shown || &sorting == &kSortings[0]) {
                ShowIcon(*sortList, sorting.icon);
                sortList->setToolTip(Text(sorting.key));
            }
            if (sorting.mode == shown)
                break;
        }
    });
}

CItem2* CSceneToolbar::GetSortedItem() const
{
    CItem2* owner = scene.GetZoomOwner();
    if (!owner || !scene.GetPreview().GetScene().IsPlayable())
        return nullptr;
    if (const auto* folder = dynamic_cast<const CFolder*>(owner); folder && folder->GetChildCount() > 0)
        return folder->Children().front().get();
    return owner;
}

void CSceneToolbar::ChooseSorting(int mode)
{
    CItem2* owner = scene.GetZoomOwner();
    CItem2* item = GetSortedItem();
    if (!item)
        return;
    const auto chosen = static_cast<SortingMode>(mode);
    const SortingMode old = item->sortingMode;
    CParticlesDoc& document = scene.GetPreview().GetDocument();
    {
        const UndoScope step(document);
        if (auto* folder = dynamic_cast<CFolder*>(owner)) {
            for (const auto& child : folder->Children())
                child->sortingMode = chosen;
        } else {
            item->sortingMode = chosen;
        }
    }
    // The scene takes the stored mode as it places its emitters.
    scene.GetPreview().GetScene().Refresh();
    const auto plain = [](SortingMode value) { return value == SortingMode::None || value == SortingMode::CameraNear; };
    if (plain(old) && plain(chosen))
        document.UpdateViews();
    Follow();
    scene.update();
}

}  // namespace Zuverida
