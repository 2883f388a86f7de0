#include "editor/dialogs/levels/lod_dialog.h"

#include "editor/base/language.h"
#include "editor/dialogs/lists/dialog_scope.h"
#include "editor/document/document.h"
#include "editor/sceneview/scene_window.h"
#include "editor/tree/model/identifiers.h"
#include "editor/tree/model/nodes.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/file/effect_file.h"
#include "engine/model/items/folder.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace Zuverida {
namespace {

constexpr int kNodeRole = Qt::UserRole;
constexpr const char* kStateFile = "lod1.pto";
constexpr int kScenePeriod = 300;

QPushButton* MakeButton(int id, const char* key)
{
    auto* button = new QPushButton(Text(key));
    button->setObjectName(QString::number(id));
    button->setAutoDefault(false);
    return button;
}

/// Whether the variant's definition has a type for each of `emitter`'s, in the same order.
bool FollowsTypes(const CParticleSystemLib& definition, const CParticleSystemLib& emitter)
{
    if (definition.GetParticlesTypeCount() != emitter.GetParticlesTypeCount())
        return false;
    for (int index = 0; index < emitter.GetParticlesTypeCount(); ++index) {
        if (definition.GetParticlesType(index)->key != emitter.GetParticlesType(index)->key)
            return false;
    }
    return true;
}

}  // namespace

CDialogLOD::CDialogLOD(CParticlesDoc& document, CItem2& item, QWidget* parent)
    : CDialogValuer(Text("LOD Dialog"), parent), document(document), item(item), levels(new QListWidget),
      variants(new QComboBox), shownLevel(new QComboBox), others(new QTreeWidget)
{
    edited.push_back(&item);
    if (item.IsFolder()) {
        for (const auto& child : static_cast<CFolder&>(item).Children()) {
            if (child->IsParticleSystem())
                edited.push_back(child.get());
        }
    }
    for (const CItem2* each : edited)
        saved.push_back(each->lods);
    AlignGroup();

    // The levels.
    auto* levelGroup = new QGroupBox(Text("LOD Levels Info"));
    levelGroup->setObjectName("1612");
    auto* levelRows = new QVBoxLayout(levelGroup);
    levels->setObjectName("1611");
    levels->setMinimumSize(160, 120);
    levelRows->addWidget(levels);
    auto* levelButtons = new QHBoxLayout;
    QPushButton* addLevel = MakeButton(1362, "LOD Add Level");
    QPushButton* removeLevel = MakeButton(1606, "LOD Delete Level");
    levelButtons->addWidget(addLevel);
    levelButtons->addWidget(removeLevel);
    levelButtons->addStretch();
    levelRows->addLayout(levelButtons);
    const ValueBinding distance{[this] { return CurrentLevel() ? double{CurrentLevel()->distance} : 0.0; },
                                [this](double value) {
                                    if (!CurrentLevel())
                                        return;
                                    const int level = Main().currentLevel;
                                    ForEach([&](CLODs& lods) {
                                        if (level < std::ssize(lods.levels))
                                            lods.levels[level].distance = static_cast<float>(value);
                                    });
                                    RefreshLevels();
                                }};
    CValuer* distanceValuer = controls.AddValuer(1440, {ValueKind::TwoDecimals, 0, 56000, 1}, distance);
    levelRows->addWidget(Labelled(Text("LOD Distance"), distanceValuer));

    // The variants of the current level.
    auto* variantGroup = new QGroupBox(Text("LOD Sub Levels Info"));
    variantGroup->setObjectName("1613");
    auto* variantRows = new QVBoxLayout(variantGroup);
    variants->setObjectName("1614");
    auto* variantLine = new QHBoxLayout;
    variantLine->addWidget(Labelled(Text("LOD Sub Level"), variants));
    QPushButton* addVariant = MakeButton(1617, "LOD Add Sub Level");
    QPushButton* removeVariant = MakeButton(1618, "LOD Delete Sub Level");
    variantLine->addWidget(addVariant);
    variantLine->addWidget(removeVariant);
    variantLine->addStretch();
    variantRows->addLayout(variantLine);
    const ValueBinding time{[this] { return CurrentVariant() ? double{CurrentVariant()->changeTime} : 0.0; },
                            [this](double value) {
                                if (!CurrentVariant())
                                    return;
                                const int level = Main().currentLevel;
                                const int variant = CurrentLevel()->currentVariant;
                                ForEach([&](CLODs& lods) {
                                    if (level < std::ssize(lods.levels) &&
                                        variant < std::ssize(lods.levels[level].variants))
                                        lods.levels[level].variants[variant].changeTime = static_cast<float>(value);
                                });
                            }};
    CValuer* timeValuer = controls.AddValuer(1616, {ValueKind::TwoDecimals, 0, 10, 0.1}, time);
    QWidget* timeRow = Labelled(Text("LOD Time"), timeValuer);
    variantRows->addWidget(timeRow);
    const ValueBinding useOther{[this] { return CurrentVariant() && CurrentVariant()->useOtherEmitter ? 1.0 : 0.0; },
                                [this](double value) {
                                    if (CurrentVariant())
                                        CurrentVariant()->useOtherEmitter = value != 0;
                                    RefreshVariants();
                                }};
    QCheckBox* other = controls.AddCheckBox(1230, Text("LOD Other Emitter"), useOther);
    variantRows->addWidget(other);
    others->setObjectName("1395");
    others->setHeaderHidden(true);
    others->setMinimumHeight(140);
    variantRows->addWidget(others);

    // Which level the editor shows whatever the distance.
    const ValueBinding always = BindField([this]() -> auto& { return Main().alwaysShow; });
    QCheckBox* showAlways = controls.AddCheckBox(1043, Text("LOD Show Level"), always);
    shownLevel->setObjectName("1622");
    auto* showRow = new QHBoxLayout;
    showRow->addWidget(showAlways);
    showRow->addWidget(shownLevel);
    showRow->addSpacing(24);
    // Where the scene's camera stands, so that the level for that distance shows.
    const ValueBinding camera{[this] { return GetCameraDistance(); },
                              [this](double value) { SetCameraDistance(value); }};
    CValuer* cameraValuer = controls.AddValuer(1620, {ValueKind::TwoDecimals, 0, 56000, 1}, camera);
    showRow->addWidget(Labelled(Text("LOD Camera Distance"), cameraValuer));
    showRow->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addWidget(levelGroup);
    columns->addWidget(variantGroup, 1);
    GetForm().addRow(columns);
    GetForm().addRow(showRow);

    const auto hasLevel = [this] { return CurrentLevel() != nullptr; };
    const auto hasVariant = [this] { return CurrentVariant() != nullptr; };
    for (QWidget* control : {static_cast<QWidget*>(removeLevel), static_cast<QWidget*>(distanceValuer),
                             static_cast<QWidget*>(variantGroup)})
        controls.EnableWhen(control, hasLevel);
    for (QWidget* control : {static_cast<QWidget*>(removeVariant), static_cast<QWidget*>(timeValuer),
                             static_cast<QWidget*>(other), static_cast<QWidget*>(variants)})
        controls.EnableWhen(control, hasVariant);
    controls.ShowWhen(timeRow, hasVariant);
    controls.EnableWhen(shownLevel, [this] { return Main().alwaysShow; });

    connect(addLevel, &QPushButton::clicked, this, [this] {
        ForEach([](CLODs& lods) { lods.AddEntry(); });
        RefreshShowLevels();
        RefreshLevels();
    });
    connect(removeLevel, &QPushButton::clicked, this, [this] {
        ForEach([](CLODs& lods) { lods.RemoveCurrent(); });
        RefreshShowLevels();
        RefreshLevels();
    });
    connect(levels, &QListWidget::currentRowChanged, this, [this](int row) {
        if (refreshing)
            return;
        const std::vector<int> order = Main().BuildOrder(false);
        const int level = row >= 0 && row < std::ssize(order) ? order[row] : -1;
        ForEach([&](CLODs& lods) { lods.currentLevel = level; });
        RefreshVariants();
    });
    connect(addVariant, &QPushButton::clicked, this, [this] {
        const int level = Main().currentLevel;
        ForEach([&](CLODs& lods) {
            if (level < std::ssize(lods.levels))
                lods.levels[level].AddVariant();
        });
        AlignGroup();
        RefreshVariants();
    });
    connect(removeVariant, &QPushButton::clicked, this, [this] {
        const int level = Main().currentLevel;
        ForEach([&](CLODs& lods) {
            if (level < std::ssize(lods.levels))
                lods.levels[level].RemoveCurrentVariant();
        });
        RefreshVariants();
    });
    connect(variants, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (refreshing || !CurrentLevel())
            return;
        const int level = Main().currentLevel;
        ForEach([&](CLODs& lods) {
            if (level < std::ssize(lods.levels))
                lods.levels[level].currentVariant = index;
        });
        RefreshVariants();
    });
    connect(shownLevel, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!refreshing && index >= 0)
            Main().alwaysShowLevel = index;
    });
    connect(others, &QTreeWidget::currentItemChanged, this, [this] {
        if (!refreshing)
            OnOtherEmitterChosen();
    });
    controls.onEdited = [this] { RefreshVariants(); };

    RefreshShowLevels();
    RefreshLevels();
    RestoreDialogRect(*this, kStateFile);
    shown = saved;
    savedView = item.view;
    savedCamera = item.camera;
    shownCameraDistance = GetCameraDistance();
    setProperty(kScenePreviewingDialog, true);
    connect(&sceneTimer, &QTimer::timeout, this, [this] { FollowInScene(); });
    sceneTimer.start(kScenePeriod);
}

CDialogLOD::~CDialogLOD()
{
    SaveDialogRect(*this, kStateFile);
    item.view = savedView;
    item.camera = savedCamera;
}

double CDialogLOD::GetCameraDistance() const
{
    return item.view.zoom > 0 ? std::abs(Camera::kDefaultDistance / item.view.zoom) : 0.0;
}

void CDialogLOD::SetCameraDistance(double distance)
{
    const float zoom = distance == 0 ? 0 : std::abs(Camera::kDefaultDistance / static_cast<float>(distance));
    if (zoom == item.view.zoom)
        return;
    auto* scene = parentWidget() ? parentWidget()->findChild<CTV*>() : nullptr;
    if (scene && scene->GetPreview().GetScene().GetOwner() == &item) {
        scene->SetZoom(zoom, true);
    } else {
        item.view.zoom = zoom;
        item.camera.SetDistanceFromScale(zoom);
    }
    shownCameraDistance = GetCameraDistance();
}

CLOD* CDialogLOD::CurrentLevel() const
{
    CLODs& lods = Main();
    return lods.currentLevel >= 0 && lods.currentLevel < std::ssize(lods.levels) ? &lods.levels[lods.currentLevel]
                                                                                 : nullptr;
}

CLODVariant* CDialogLOD::CurrentVariant() const
{
    CLOD* level = CurrentLevel();
    return level && level->currentVariant >= 0 && level->currentVariant < std::ssize(level->variants)
               ? &level->variants[level->currentVariant]
               : nullptr;
}

void CDialogLOD::AlignGroup()
{
    const CLODs& group = Main();
    for (std::size_t index = 1; index < edited.size(); ++index) {
        CLODs& child = edited[index]->lods;
        if (child.levels.size() != group.levels.size()) {
            child = group;
        } else {
            // Every level that differs from the group's in its distance or its number of variants takes the group's,
            // so that a later edit finds each variant that it names.
            for (std::size_t level = 0; level < group.levels.size(); ++level) {
                if (child.levels[level].distance != group.levels[level].distance ||
                    child.levels[level].variants.size() != group.levels[level].variants.size())
                    child.levels[level] = group.levels[level];
            }
        }
        child.currentLevel = group.currentLevel;
        auto& emitter = static_cast<CParticleSystemLib&>(*edited[index]);
        for (std::size_t level = 0; level < group.levels.size(); ++level) {
            child.levels[level].currentVariant = group.levels[level].currentVariant;
            for (CLODVariant& variant : child.levels[level].variants) {
                // The changes of a variant follow the child's own types.
                if (!variant.emitter || !FollowsTypes(*variant.emitter, emitter)) {
                    auto definition = std::make_shared<CParticleSystemLib>();
                    definition->CreatePreviewEmitter(emitter);
                    variant.SetShared(std::move(definition));
                }
            }
        }
    }
}

void CDialogLOD::ForEach(const std::function<void(CLODs&)>& change)
{
    for (CItem2* each : edited)
        change(each->lods);
}

void CDialogLOD::RefreshLevels()
{
    refreshing = true;
    const std::vector<int> order = Main().BuildOrder(false);
    levels->clear();
    for (const int level : order)
        levels->addItem(QString::number(Main().levels[level].distance, 'f', 2));
    levels->setCurrentRow(Main().FindCurrentIndex(order));
    refreshing = false;
    RefreshVariants();
}

void CDialogLOD::RefreshShowLevels()
{
    refreshing = true;
    CLODs& lods = Main();
    shownLevel->clear();
    shownLevel->addItem("-");
    for (int level = 1; level <= std::ssize(lods.levels); ++level)
        shownLevel->addItem(QString::number(level));
    if (lods.alwaysShowLevel > std::ssize(lods.levels))
        lods.alwaysShowLevel = 0;
    shownLevel->setCurrentIndex(lods.alwaysShowLevel);
    refreshing = false;
}

void CDialogLOD::RefreshVariants()
{
    refreshing = true;
    variants->clear();
    if (const CLOD* level = CurrentLevel()) {
        for (int variant = 1; variant <= std::ssize(level->variants); ++variant)
            variants->addItem(QString::number(variant));
        variants->setCurrentIndex(level->currentVariant);
    }
    const CLODVariant* variant = CurrentVariant();
    others->setVisible(variant && variant->useOtherEmitter);
    if (others->isVisible())
        BuildOtherEmitters();
    refreshing = false;
    controls.Refresh();
}

void CDialogLOD::BuildOtherEmitters()
{
    others->clear();
    otherNodes.clear();
    const CLODVariant* current = CurrentVariant();
    // An identifier that no item carries any more names none.
    const std::vector<TreeNode> rows = ListRows(document.GetRootFolder());
    if (current && current->NamesOtherItem() && std::ranges::none_of(rows, [&](const TreeNode& node) {
            return !node.type && node.Id() == current->otherEmitter;
        }))
        CurrentVariant()->otherEmitter = 0;

    std::vector<int> taken;
    for (const CLOD& level : Main().levels) {
        for (const CLODVariant& variant : level.variants) {
            if (&variant != current && variant.useOtherEmitter)
                taken.push_back(variant.otherEmitter);
        }
    }
    const TreeNode selected = document.GetSelection();
    QTreeWidgetItem* chosen = nullptr;
    for (const TreeNode& node : rows) {
        if (node.type || node == selected || node.item == &item || !node.item->IsItem3d() ||
            (IsIdentifier(node.Id()) && std::ranges::find(taken, node.Id()) != taken.end()))
            continue;
        std::vector<TreeNode> chain{node};
        for (auto parent = node.Parent(); parent; parent = parent->Parent())
            chain.insert(chain.begin(), *parent);
        QTreeWidgetItem* under = others->invisibleRootItem();
        for (const TreeNode& link : chain) {
            QTreeWidgetItem* row = nullptr;
            for (int index = 0; index < under->childCount() && !row; ++index) {
                const int at = under->child(index)->data(0, kNodeRole).toInt();
                row = otherNodes[static_cast<std::size_t>(at)] == link ? under->child(index) : nullptr;
            }
            if (!row) {
                row = new QTreeWidgetItem(under, {QString::fromStdString(link.Name())});
                row->setData(0, kNodeRole, static_cast<int>(otherNodes.size()));
                row->setIcon(0, images.GetIcon(document.File().icons, link, false));
                otherNodes.push_back(link);
            }
            under = row;
        }
        if (current && IsIdentifier(current->otherEmitter) && node.Id() == current->otherEmitter)
            chosen = under;
    }
    others->expandAll();
    others->setCurrentItem(chosen);
}

void CDialogLOD::OnOtherEmitterChosen()
{
    CLODVariant* variant = CurrentVariant();
    const QTreeWidgetItem* row = others->currentItem();
    if (!variant || !row)
        return;
    const TreeNode& node = otherNodes[static_cast<std::size_t>(row->data(0, kNodeRole).toInt())];
    if (node.type || !node.item->IsParticleSystem())
        return;
    if (!IsIdentifier(node.Id())) {
        const int id = NewItemId(document.GetRootFolder());
        formerIds.push_back(std::exchange(node.Id(), id));
        givenIds.emplace_back(node, id);
    }
    variant->otherEmitter = node.Id();
}

void CDialogLOD::FollowInScene()
{
    // The wheel over the scene moves the camera too.
    if (GetCameraDistance() != shownCameraDistance) {
        shownCameraDistance = GetCameraDistance();
        controls.Refresh();
    }
    bool same = true;
    for (std::size_t index = 0; index < edited.size(); ++index)
        same = same && edited[index]->lods == shown[index];
    if (same)
        return;
    for (std::size_t index = 0; index < edited.size(); ++index)
        shown[index] = edited[index]->lods;
    document.UpdateViews();
}

void CDialogLOD::ForgetGivenIds()
{
    for (std::size_t index = 0; index < givenIds.size(); ++index)
        givenIds[index].first.Id() = formerIds[index];
}

void CDialogLOD::accept()
{
    // The edited lists go back to the opener, which records them as one step; the items get their own again.
    for (std::size_t index = 0; index < edited.size(); ++index)
        std::swap(edited[index]->lods, saved[index]);
    ForgetGivenIds();
    QDialog::accept();
}

void CDialogLOD::reject()
{
    for (std::size_t index = 0; index < edited.size(); ++index)
        edited[index]->lods = saved[index];
    ForgetGivenIds();
    givenIds.clear();
    QDialog::reject();
}

void RunLodDialog(CParticlesDoc& document, QWidget* parent)
{
    CItem2* item = document.GetSelectedObject();
    if (!item || (!item->IsFolder() && !item->IsParticleSystem()))
        return;
    CDialogLOD::Result result;
    {
        const DialogScope scope(document);
        CDialogLOD dialog(document, *item, parent);
        if (dialog.exec() != QDialog::Accepted)
            return document.UpdateViews();
        result = dialog.TakeResult();
    }
    bool changed = !result.identifiers.empty();
    for (std::size_t index = 0; index < result.items.size(); ++index)
        changed = changed || !(result.items[index]->lods == result.lists[index]);
    if (changed) {
        const UndoScope step(document);
        for (const auto& [node, id] : result.identifiers)
            node.Id() = id;
        for (std::size_t index = 0; index < result.items.size(); ++index)
            result.items[index]->lods = std::move(result.lists[index]);
    }
    // The scene loads the stand-ins and the levels anew.
    document.UpdateViews();
}

}  // namespace Zuverida
