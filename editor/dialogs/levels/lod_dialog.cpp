#include "editor/dialogs/levels/lod_dialog.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/language.h"
#include "editor/curves/parametr_wnd.h"
#include "editor/dialogs/levels/lod_view.h"
#include "editor/dialogs/levels/variant_definitions.h"
#include "editor/dialogs/lists/dialog_scope.h"
#include "editor/document/document.h"
#include "editor/properties/curve_icons.h"
#include "editor/sceneview/scene_toolbar.h"
#include "editor/sceneview/scene_view.h"
#include "editor/tree/model/nodes.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/folder.h"
#include "engine/runtime/lod/lod_switch.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

namespace Zuverida {
namespace {

constexpr const char* kStateFile = "lod1.pto";
constexpr int kScenePeriod = 300;
constexpr int kFactorId = 1438;

}  // namespace

CDialogLOD::CDialogLOD(CParticlesDoc& document, Commands& commands, DialogScope& scope, CItem2& item, QWidget* parent)
    : CDialogValuer(Text("LOD Dialog"), parent), document(document), item(item), levels(new QListWidget),
      variants(new QComboBox), shownLevel(new QComboBox), others(new QTreeWidget), curves(new QTreeWidget),
      curveWindow(new CParametrWnd({document, commands, GraphOwner::Particles, &graphHost}, {0})), upper(new QWidget),
      preview(std::make_unique<ScenePreview>(document))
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

    // The dialog's own scene plays the item; the main window's stands still meanwhile.
    scope.UseSceneWindow(parent);
    sceneWindow = new CTVLOD(*preview);
    sceneWindow->setObjectName("5");
    sceneWindow->setMinimumSize(420, 360);
    // Framed by the bars that pan it; its zoom is the camera distance, which the dialog sets.
    sceneFrame = new CSceneToolbar(*sceneWindow, CSceneToolbar::Tools::Frame);
    sceneFrame->setObjectName("6");

    // The levels.
    auto* levelGroup = new QGroupBox(Text("LOD Levels Info"));
    levelGroup->setObjectName("1612");
    auto* levelRows = new QVBoxLayout(levelGroup);
    levels->setObjectName("1611");
    levels->setMinimumSize(160, 96);
    levels->setMaximumHeight(120);
    levelRows->addWidget(levels);
    auto* levelButtons = new QHBoxLayout;
    QPushButton* addLevel = MakeDialogButton(1362, "LOD Add Level");
    QPushButton* removeLevel = MakeDialogButton(1606, "LOD Delete Level");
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
                                    // The list sorts by distance: during a drag it waits, so that the level being
                                    // dragged stays where the user holds it.
                                    if (QApplication::mouseButtons() != Qt::NoButton)
                                        levelsStale = true;
                                    else
                                        RefreshLevels();
                                }};
    CValuer* distanceValuer = controls.AddValuer(1440, {ValueKind::TwoDecimals, 0, 56000, 1}, distance);
    QWidget* distanceRow = Labelled(Text("LOD Distance"), distanceValuer);
    levelRows->addWidget(distanceRow);

    // The variants of the current level.
    auto* variantGroup = new QGroupBox(Text("LOD Sub Levels Info"));
    variantGroup->setObjectName("1613");
    auto* variantRows = new QVBoxLayout(variantGroup);
    variants->setObjectName("1614");
    auto* variantLine = new QHBoxLayout;
    QWidget* variantRow = Labelled(Text("LOD Sub Level"), variants);
    if (auto* label = variantRow->findChild<QLabel*>())
        label->setObjectName("1615");
    variantLine->addWidget(variantRow);
    QPushButton* addVariant = MakeDialogButton(1617, "LOD Add Sub Level");
    QPushButton* removeVariant = MakeDialogButton(1618, "LOD Delete Sub Level");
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
    auto* timeLabel = timeRow->findChild<QLabel*>();
    timeLabel->setObjectName("1616");
    // Without a variant the label stays in its place, greyed, and only the valuer goes.
    QSizePolicy keepRoom = timeRow->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    QSizePolicy keepValuerRoom = timeValuer->sizePolicy();
    keepValuerRoom.setRetainSizeWhenHidden(true);
    timeValuer->setSizePolicy(keepValuerRoom);
    variantRows->addWidget(timeRow);
    const ValueBinding useOther{[this] { return CurrentVariant() && CurrentVariant()->useOtherEmitter ? 1.0 : 0.0; },
                                [this](double value) {
                                    if (CurrentVariant())
                                        CurrentVariant()->useOtherEmitter = value != 0;
                                    RefreshVariants();
                                }};
    QCheckBox* other = controls.AddCheckBox(1230, Text("LOD Other Emitter"), useOther);
    variantRows->addWidget(other);
    // In one place, the emitters that may stand in, or the curves that the variant changes.
    others->setObjectName("1395");
    others->setHeaderHidden(true);
    others->setMinimumSize(260, 200);
    for (const auto signal : {&QTreeWidget::itemExpanded, &QTreeWidget::itemCollapsed})
        connect(others, signal, this, [this](QTreeWidgetItem* row) { UpdateOtherImage(*row); });
    variantRows->addWidget(others, 1);
    curves->setObjectName("1396");
    curves->setHeaderHidden(true);
    curves->setMinimumSize(260, 200);
    curves->setIconSize({16, 16});
    variantRows->addWidget(curves, 1);

    // How the selected curve changes: by a factor, or by a curve of its own.
    const ValueBinding byFactor{[this] {
                                    const CParamLib* curve = GetSelectedCurve();
                                    return curve && curve->shown && curve->lodScaled ? 1.0 : 0.0;
                                },
                                [this](double value) { SetUseFactor(value != 0); }};
    useFactor = controls.AddCheckBox(kFactorId, Text("LOD Diagram Factor"), byFactor);
    const ValueBinding factor{[this] {
                                  const CParamLib* curve = GetSelectedCurve();
                                  return curve && curve->shown && curve->lodScaled ? double{curve->lodScale} : 0.0;
                              },
                              [this](double value) {
                                  CParamLib* curve = GetSelectedCurve();
                                  if (curve && curve->shown && curve->lodScaled)
                                      curve->lodScale = static_cast<float>(value);
                              }};
    CValuer* factorValuer = controls.AddValuer(kFactorId, {ValueKind::TwoDecimals, 0.01, 99, 0.01}, factor);
    factorValuer->setMinimumWidth(60);
    auto* factorRow = new QWidget;
    auto* factorLine = new QHBoxLayout(factorRow);
    factorLine->setContentsMargins({});
    factorLine->addWidget(useFactor);
    factorLine->addWidget(factorValuer);
    factorLine->addStretch();
    factorRow->setSizePolicy(keepRoom);
    variantRows->addWidget(factorRow);

    // Which level the editor shows whatever the distance.
    const ValueBinding always = BindField([this]() -> auto& { return Main().alwaysShow; });
    QCheckBox* showAlways = controls.AddCheckBox(1043, Text("LOD Show Level"), always);
    shownLevel->setObjectName("1622");
    auto* showRow = new QHBoxLayout;
    showRow->addWidget(showAlways);
    showRow->addWidget(shownLevel);
    showRow->addStretch();
    // Where the preview's camera stands, so that the level for that distance shows.
    const ValueBinding camera{[this] { return shownCameraDistance; },
                              [this](double value) { SetCameraDistance(value); }};
    CValuer* cameraValuer = controls.AddValuer(1620, {ValueKind::TwoDecimals, 0, 56000, 1}, camera);
    cameraValuer->setMinimumWidth(80);
    auto* cameraRow = new QHBoxLayout;
    cameraRow->addWidget(Labelled(Text("LOD Camera Distance"), cameraValuer));
    cameraRow->addStretch();

    auto* controlColumn = new QVBoxLayout;
    controlColumn->addWidget(levelGroup);
    controlColumn->addWidget(variantGroup, 1);
    controlColumn->addLayout(showRow);
    controlColumn->addLayout(cameraRow);
    auto* columns = new QHBoxLayout(upper);
    columns->setContentsMargins({});
    columns->addLayout(controlColumn);
    columns->addWidget(sceneFrame, 1);
    GetForm().addRow(upper);

    // The curve that the selected line stands for, as the current variant has it.
    curveWindow->setObjectName("Diagram");
    curveWindow->SetCurveSource([this](int) -> CParamLib* {
        CParamLib* curve = GetSelectedCurve();
        return curve && curve->shown && !curve->lodScaled ? curve : nullptr;
    });
    curveWindow->hide();
    GetForm().addRow(curveWindow);
    graphHost.SetWindow(curveWindow);
    graphHost.layOut = [this] { LayOutCurveWindow(); };
    // The curve keeps the height of its window, as a curve of the properties pane does.
    graphHost.heightChosen = [this](int height) {
        if (CParamLib* curve = GetSelectedCurve(); curve && curve == windowCurve)
            curve->markedPoint = height;
    };
    // With a host the window leaves following the document to the dialog.
    connect(&document, &CParticlesDoc::ViewsOutdated, this, [this] {
        if (curveWindow->isVisible()) {
            curveWindow->DropModel();
            curveWindow->Refresh();
        }
    });

    const auto hasLevel = [this] { return CurrentLevel() != nullptr; };
    const auto hasVariant = [this] { return CurrentVariant() != nullptr; };
    // A row greys its label with its control.
    for (QWidget* control :
         {static_cast<QWidget*>(removeLevel), static_cast<QWidget*>(distanceRow), static_cast<QWidget*>(variantGroup)})
        controls.EnableWhen(control, hasLevel);
    for (QWidget* control :
         {static_cast<QWidget*>(removeVariant), static_cast<QWidget*>(timeValuer), static_cast<QWidget*>(other),
          static_cast<QWidget*>(variantRow), static_cast<QWidget*>(timeLabel), static_cast<QWidget*>(curves)})
        controls.EnableWhen(control, hasVariant);
    controls.ShowWhen(timeValuer, hasVariant);
    controls.ShowWhen(factorRow, [this] { return CurrentVariant() && !CurrentVariant()->useOtherEmitter; });
    controls.EnableWhen(useFactor, [this] {
        const CParamLib* curve = GetSelectedCurve();
        return curve && curve->shown;
    });
    controls.EnableWhen(factorValuer, [this] {
        const CParamLib* curve = GetSelectedCurve();
        return curve && curve->shown && curve->lodScaled;
    });
    controls.EnableWhen(shownLevel, [this] { return Main().alwaysShow; });

    connect(addLevel, &QPushButton::clicked, this, [this] {
        ForEach([](CLODs& lods) { lods.AddEntry(); });
        RefreshShowLevels();
        RefreshLevels();
    });
    connect(removeLevel, &QPushButton::clicked, this, [this] {
        ForEach([](CLODs& lods) { lods.RemoveCurrent(); });
        ForgetOtherEmitterTree();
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
        ForgetOtherEmitterTree();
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
    connect(curves, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row) {
        const QVariant line = row->data(0, kLineRole);
        if (refreshing || !line.isValid())
            return;
        SwitchCurve(curveLines[static_cast<std::size_t>(line.toInt())], row->checkState(0) == Qt::Checked);
    });
    connect(curves, &QTreeWidget::currentItemChanged, this, [this] {
        if (refreshing)
            return;
        controls.Refresh();
        ShowCurveWindow();
    });
    controls.onEdited = [this] { RefreshVariants(); };

    BuildCurveTree();
    RefreshShowLevels();
    RefreshLevels();
    RestoreDialogRect(*this, kStateFile);
    shown = saved;
    shownStandIns = Main().CollectOtherEmitters(document.GetRootFolder());
    savedView = item.view;
    savedCamera = item.camera;
    shownCameraDistance = sceneCameraDistance = GetCameraDistance();
    connect(&sceneTimer, &QTimer::timeout, this, [this] { FollowInScene(); });
    sceneTimer.start(kScenePeriod);
    qApp->installEventFilter(this);
}

CDialogLOD::~CDialogLOD()
{
    qApp->removeEventFilter(this);
    sceneTimer.stop();
    if (!fullSize)
        SaveDialogRect(*this, kStateFile, geometry().bottom() + 1 - GetCurveWindowHeight());
    // The window shows the preview, which must outlive it; its frame goes with it.
    delete sceneFrame;
    item.view = savedView;
    item.camera = savedCamera;
}

bool CDialogLOD::eventFilter(QObject* watched, QEvent* event)
{
    // Home plays the preview from the beginning, as in the scene window, whichever control but a typed value has the
    // focus.
    if (event->type() == QEvent::KeyPress) {
        const auto& press = static_cast<const QKeyEvent&>(*event);
        auto* target = qobject_cast<QWidget*>(watched);
        if (press.key() == Qt::Key_Home && !(press.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) && target &&
            target->window() == this && !qobject_cast<QLineEdit*>(target)) {
            sceneWindow->Restart();
            return true;
        }
    }
    return CDialogValuer::eventFilter(watched, event);
}

double CDialogLOD::GetCameraDistance() const
{
    return Camera::GetDistanceAtZoom(item.view.zoom);
}

void CDialogLOD::SetCameraDistance(double distance)
{
    // No scene is drawn from a distance of 0: the camera comes as near as the scene goes, and the nearest level shows.
    const float zoom =
        distance == 0 ? sceneWindow->GetZoomLimit() : std::abs(Camera::kDefaultDistance / static_cast<float>(distance));
    if (zoom != item.view.zoom) {
        if (sceneWindow->GetPreview().GetScene().GetOwner() == &item) {
            sceneWindow->SetZoom(zoom, true);
        } else {
            item.view.zoom = zoom;
            item.camera.SetDistanceFromScale(zoom);
        }
    }
    sceneCameraDistance = GetCameraDistance();
    shownCameraDistance = distance == 0 ? 0 : sceneCameraDistance;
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
                if (!variant.emitter)
                    variant.SetShared(MakeVariantDefinition(emitter));
                else if (!FollowsTypes(*variant.emitter, emitter))
                    AlignDefinition(*variant.emitter, emitter);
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
    const bool standsIn = variant && variant->useOtherEmitter;
    others->setVisible(standsIn);
    curves->setVisible(!standsIn);
    // Built again only for another variant, so that a drag elsewhere in the dialog leaves the tree's open branches
    // and scroll position alone.
    if (standsIn) {
        const std::pair shownFor{Main().currentLevel, CurrentLevel()->currentVariant};
        if (std::exchange(othersBuiltFor, shownFor) != shownFor)
            BuildOtherEmitters();
    }
    refreshing = false;
    RefreshCurveChecks();
    controls.Refresh();
    ShowCurveWindow();
}

void CDialogLOD::FollowInScene()
{
    // The wheel over the scene moves the camera too.
    if (GetCameraDistance() != sceneCameraDistance) {
        shownCameraDistance = sceneCameraDistance = GetCameraDistance();
        controls.Refresh();
    }
    // A drag in the dialog ends first: loading the effect anew would drop it.
    if (QApplication::mouseButtons() != Qt::NoButton)
        return;
    if (std::exchange(levelsStale, false))
        RefreshLevels();
    bool same = true;
    for (std::size_t index = 0; index < edited.size(); ++index)
        same = same && edited[index]->lods == shown[index];
    if (same)
        return;
    for (std::size_t index = 0; index < edited.size(); ++index)
        shown[index] = edited[index]->lods;
    const ShownScene& scene = preview->GetScene();
    std::vector<CItem2*> standIns = Main().CollectOtherEmitters(document.GetRootFolder());
    if (standIns == shownStandIns && scene.GetOwner() == &item) {
        // The same emitters play; only their levels are new.
        const ShownScene::ItemGuard guard(scene);
        SetLods(scene.GetActiveEmitter(), item.lods);
        return;
    }
    shownStandIns = std::move(standIns);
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

void RunLodDialog(CParticlesDoc& document, Commands& commands, QWidget* parent)
{
    CItem2* item = document.GetSelectedObject();
    if (!item || (!item->IsFolder() && !item->IsParticleSystem()))
        return;
    CDialogLOD::Result result;
    {
        DialogScope scope(document);
        CDialogLOD dialog(document, commands, scope, *item, parent);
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
