#include "editor/dialogs/tails/tail_dialog.h"

#include "editor/base/commands.h"
#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/dialogs/lists/dialog_scope.h"
#include "editor/dialogs/tails/tail_view.h"
#include "editor/document/document.h"
#include "editor/sceneview/scene_toolbar.h"
#include "editor/tree/model/nodes.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/file/effect_file.h"
#include "engine/model/items/scene_item.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace Zuverida {
namespace {

constexpr int kNodeRole = Qt::UserRole;
constexpr int kMode = 1456, kRand = 1230, kSingleSource = 1441, kDirection = 1442, kEmitterEnd = 1448;
constexpr int kRandomMovement = 1043, kDelay = 1452, kLoop = 1244, kPosition1 = 1450, kPosition2 = 1451;
/// A delay of 0 still leaves the preview time to draw.
constexpr int kShortestDelayMs = 10;
/// Neither the tree nor the preview can be pushed narrower than this by the bar between them.
constexpr int kSmallestPane = 50;

/// A group box whose caption alone can look disabled, while the controls in it stay as they are.
class CaptionGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

    void SetCaptionEnabled(bool enabled)
    {
        captionEnabled = enabled;
        update();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QStylePainter painter(this);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        if (!captionEnabled) {
            // Some styles take the caption's colour from the option's palette, others from its text colour.
            const QColor grey = palette().color(QPalette::Disabled, QPalette::WindowText);
            option.palette.setColor(QPalette::WindowText, grey);
            option.textColor = grey;
        }
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
    }

private:
    bool captionEnabled = true;
};

}  // namespace

bool IsFlagMeaningful(const CParticlesLib& type, bool DORUV_TAIL::*flag, bool scene3d)
{
    if (flag == &DORUV_TAIL::single_source) {
        // One source or one per place only differs when there are several: parents, or fixed directions or heights.
        const EmissionSettings& emission = type.GetEmissionSource();
        return type.GetParentParticles() != nullptr || emission.discreteDirections != 0 ||
               emission.discreteHeights != 0;
    }
    if (flag == &DORUV_TAIL::direction) {
        // In a 3D scene a flat emitter's particles keep their own direction. The scene is that of the whole emitter
        // that plays, which for a group may be 3D through another of its emitters.
        return !scene3d || type.GetOwner().Is3d(false);
    }
    return true;
}

CTreeTail::CTreeTail(QTreeWidget& tree) : tree(tree)
{
    QObject::connect(&tree, &QTreeWidget::itemExpanded, &tree, [this](QTreeWidgetItem* row) { ShowIcon(*row); });
    QObject::connect(&tree, &QTreeWidget::itemCollapsed, &tree, [this](QTreeWidgetItem* row) { ShowIcon(*row); });
}

QTreeWidgetItem* CTreeTail::Copy(CParticlesDoc& document, const CParticlesLib* opened,
                                 std::map<CParticlesLib*, DORUV_TAIL>& saved)
{
    tree.clear();
    nodes.clear();
    this->document = &document;
    // A selected type stands for its emitter; with nothing selected the whole project is shown.
    std::optional<TreeNode> top = document.GetSelection();
    while (top && top->type)
        top = top->Parent();
    if (top && !top->item)
        top.reset();
    return CopyChildren(document, top.value_or(TreeNode{}), *tree.invisibleRootItem(), opened, saved);
}

QTreeWidgetItem* CTreeTail::CopyChildren(CParticlesDoc& document, const TreeNode& node, QTreeWidgetItem& under,
                                         const CParticlesLib* opened, std::map<CParticlesLib*, DORUV_TAIL>& saved)
{
    QTreeWidgetItem* found = nullptr;
    for (const TreeNode& child : ChildrenOf(document.GetRootFolder(), node)) {
        auto* row = new QTreeWidgetItem(&under, {QString::fromStdString(child.Name())});
        row->setData(0, kNodeRole, static_cast<int>(nodes.size()));
        nodes.push_back(child);
        if (child.type) {
            saved.emplace(child.type, child.type->tail);
            if (child.type == opened)
                found = row;
        }
        if (QTreeWidgetItem* below = CopyChildren(document, child, *row, opened, saved))
            found = below;
        ShowIcon(*row);
    }
    return found;
}

void CTreeTail::ShowIcon(QTreeWidgetItem& row)
{
    const TreeNode& node = nodes[static_cast<std::size_t>(row.data(0, kNodeRole).toInt())];
    row.setIcon(0, images.GetIcon(document->File().icons, node, row.isExpanded() && row.childCount() > 0));
}

CParticlesLib* CTreeTail::GetParticles(const QTreeWidgetItem* row) const
{
    return row ? nodes[static_cast<std::size_t>(row->data(0, kNodeRole).toInt())].type : nullptr;
}

CDialogTail::CDialogTail(CParticlesDoc& document, Commands* commands, QWidget* parent)
    : CDialogValuer(CaptionText("MTail"), parent), tree(new QTreeWidget), tails(*tree), document(document),
      commands(commands), scenePreview(std::make_unique<ScenePreview>(document))
{
    view = new CTVTail(*scenePreview);
    view->setObjectName("500");
    view->shownType = [this] { return shown; };
    view->setMinimumSize(kSmallestPane, 300);
    CDoruvEmitter& playing = view->GetEmitter();
    movementOwner = playing.HasEmitters() ? playing.GetItem() : nullptr;
    if (movementOwner)
        movement = movementOwner->tailPreview;
    // Every type of the emitters plays, so that each tail can be watched beside the others.
    for (CDoruvEmitter* part : playing.Parts())
        if (const auto& definition = part->GetDefinition())
            showAll.emplace_back(definition.get(), std::exchange(definition->showAllTails, true));
    view->Restart();
    view->SetLoop(movement.loop);
    // Once every emitter shows all its particles, so that the frame's switch shows them so.
    toolbar = commands ? new CSceneToolbar(*view, *commands, CSceneToolbar::Tools::Tail) : new CSceneToolbar(*view);
    toolbar->setObjectName("501");
    view->onClicked = [this](VECTOR3 point) {
        clicked = point;
        MoveStep();
    };

    tree->setObjectName("1395");
    tree->setHeaderHidden(true);
    tree->setMinimumSize(kSmallestPane, 320);
    QTreeWidgetItem* opened = tails.Copy(document, document.GetSelectedParticles(), saved);
    // Without a selected type, the first type of the tree is shown.
    for (QTreeWidgetItemIterator row(tree); !opened && *row; ++row)
        if (tails.GetParticles(*row))
            opened = *row;
    tree->expandAll();

    const auto field = [this](auto member) {
        return BindField([ this, member ]() -> auto& { return Tail().*member; });
    };
    auto* settings = new CaptionGroupBox(Text("Tail_settings"));
    settings->setObjectName("1449");
    auto* rows = new QFormLayout(settings);
    QComboBox* mode =
        controls.AddComboBox(kMode,
                             {"DORUV_TAIL_EXISTING_PARTICLES_TAIL", "DORUV_TAIL_EXISTING_PARTICLES_DESTROY",
                              "DORUV_TAIL_EXISTING_PARTICLES_MOVE", "DORUV_TAIL_EXISTING_PARTICLES_NOMOVE",
                              "DORUV_TAIL_EXISTING_PARTICLES_MOVE_DEFAULT"},
                             field(&DORUV_TAIL::existing_particles));
    rows->addRow("existing_particles:", mode);
    const auto valuer = [&](int id, const char* label, ValuerRange range, ValueBinding binding) {
        CValuer* made = controls.AddValuer(id, range, std::move(binding));
        made->setMinimumWidth(70);
        rows->addRow(label, made);
        return made;
    };
    CValuer* factor = valuer(1438, "factor:", {ValueKind::TwoDecimals, 0, 100, 0.25}, field(&DORUV_TAIL::factor));
    CValuer* count = valuer(1439, "count:", {ValueKind::Integer, 0, 10000, 1}, field(&DORUV_TAIL::count));
    std::vector<QWidget*> activeOnly{
        valuer(1440, "distance:", {ValueKind::OneDecimal, 0, 10000, 10}, field(&DORUV_TAIL::distance)),
        valuer(1424, "step:", {ValueKind::OneDecimal, 0, 1000, 0.25}, field(&DORUV_TAIL::step))};
    const std::pair<int, const char*> flags[] = {
        {kRand, "rand:"}, {kSingleSource, "single_source:"}, {kDirection, "direction:"}};
    const std::array members{&DORUV_TAIL::rand, &DORUV_TAIL::single_source, &DORUV_TAIL::direction};
    auto* checks = new QHBoxLayout;
    std::vector<QCheckBox*> flagChecks;
    for (std::size_t index = 0; index < members.size(); ++index) {
        QCheckBox* check = controls.AddCheckBox(flags[index].first, flags[index].second, field(members[index]));
        checks->addWidget(check);
        flagChecks.push_back(check);
    }
    checks->addStretch();
    rows->addRow(checks);
    activeOnly.push_back(valuer(1443, "animation_position:", {ValueKind::Percent, 0, 100, 0.25},
                                field(&DORUV_TAIL::animation_position)));
    activeOnly.push_back(
        valuer(1444, "over_life1:", {ValueKind::Percent, 0, 1000, 0.25}, field(&DORUV_TAIL::over_life1)));
    activeOnly.push_back(
        valuer(1445, "over_life2:", {ValueKind::Percent, 0, 1000, 0.25}, field(&DORUV_TAIL::over_life2)));
    activeOnly.push_back(valuer(1446, "size1:", {ValueKind::OneDecimal, 0, 1000, 0.25}, field(&DORUV_TAIL::size1)));
    activeOnly.push_back(valuer(1447, "size2:", {ValueKind::OneDecimal, 0, 1000, 0.25}, field(&DORUV_TAIL::size2)));
    QCheckBox* end = controls.AddCheckBox(kEmitterEnd, "emitter_end:", field(&DORUV_TAIL::emitter_end));
    rows->addRow(end);
    flagChecks.push_back(end);
    const std::array flagMembers{&DORUV_TAIL::rand, &DORUV_TAIL::single_source, &DORUV_TAIL::direction,
                                 &DORUV_TAIL::emitter_end};
    for (std::size_t index = 0; index < flagChecks.size(); ++index) {
        QCheckBox* check = flagChecks[index];
        const auto member = flagMembers[index];
        // An inactive tail shows its flags off; a flag that cannot matter for the type shows on, but cannot be changed.
        controls.OnRefresh(check, [this, check, member] {
            const bool active = shown && IsTailActive(shown->tail);
            const bool set = active && shown->tail.*member;
            check->setChecked(set);
            check->setEnabled(active && (!set || IsFlagMeaningful(*shown, member, view->Is3d())));
        });
    }

    // Each label greys with its control.
    const auto enableWithLabel = [&](QWidget* control, std::function<bool()> condition) {
        controls.EnableWhen(rows->labelForField(control), condition);
        controls.EnableWhen(control, std::move(condition));
    };
    for (QWidget* control : {static_cast<QWidget*>(mode), static_cast<QWidget*>(factor), static_cast<QWidget*>(count)})
        enableWithLabel(control, [this] { return shown != nullptr; });
    rows->labelForField(mode)->setObjectName("1455");
    for (QWidget* control : activeOnly)
        enableWithLabel(control, [this] { return shown && IsTailActive(shown->tail); });
    // The mode, the factor and the count make a tail active, so they stay usable under a greyed caption.
    controls.OnRefresh(settings, [this, settings] { settings->SetCaptionEnabled(shown && IsTailActive(shown->tail)); });

    auto* panes = new QSplitter;
    panes->setObjectName("1437");
    panes->setChildrenCollapsible(false);
    panes->addWidget(tree);
    panes->addWidget(toolbar);
    panes->setStretchFactor(1, 1);
    // The dialog opens with room for both, however far the bar may then be moved.
    constexpr int kTreeWidth = 220, kPreviewWidth = 360;
    panes->setMinimumWidth(kTreeWidth + kPreviewWidth + panes->handleWidth());
    panes->setSizes({kTreeWidth, kPreviewWidth});
    auto* middle = new QVBoxLayout;
    middle->addWidget(panes, 1);
    middle->addWidget(MakeMovementGroup(view->Is3d()));
    auto* side = new QHBoxLayout;
    side->addLayout(middle, 1);
    side->addWidget(settings);
    GetForm().addRow(side);

    connect(tree, &QTreeWidget::currentItemChanged, this, [this] { Refresh(); });
    tree->setCurrentItem(opened);
    Refresh();
    ApplyRandomMovement();
    connect(&moveTimer, &QTimer::timeout, this, [this] {
        if (movement.delay != delayInEffect)
            RestartMoveTimer();
        if (scenePreview->IsPlaying() && isActiveWindow())
            MoveStep();
    });
    RestartMoveTimer();
    qApp->installEventFilter(this);
}

CDialogTail::~CDialogTail()
{
    qApp->removeEventFilter(this);
    moveTimer.stop();
    // The view, in its frame, goes before the preview that it shows.
    delete toolbar;
    view = nullptr;
    for (const auto& [definition, on] : showAll)
        definition->showAllTails = on;
}

QWidget* CDialogTail::MakeMovementGroup(bool is3d)
{
    auto* group = new QGroupBox(Text("Tail_emitter"));
    group->setObjectName("1457");
    auto* rows = new QFormLayout(group);
    QCheckBox* random = controls.AddCheckBox(kRandomMovement, Text("Tail_random"),
                                             BindField([this]() -> auto& { return movement.randomMovement; }));
    QCheckBox* loop =
        controls.AddCheckBox(kLoop, Text("Tail_loop"), BindField([this]() -> auto& { return movement.loop; }));
    auto* flags = new QHBoxLayout;
    flags->addWidget(random);
    flags->addWidget(loop);
    flags->addStretch();
    rows->addRow(flags);
    connect(random, &QCheckBox::clicked, this, [this] { ApplyRandomMovement(); });
    connect(loop, &QCheckBox::clicked, this, [this] {
        view->SetLoop(movement.loop);
        view->Restart();
    });
    // The movement timer takes a new delay at its next tick, so that a drag of the delay does not hold the emitter.
    CValuer* delay = controls.AddValuer(kDelay, {ValueKind::OneDecimal, 0, 30, 0.25},
                                        BindField([this]() -> auto& { return movement.delay; }));
    delay->setMinimumWidth(70);
    rows->addRow(Text("Tail_delay"), delay);
    const std::pair<int, std::array<int, 3> TAIL_PREVIEW::*> positions[] = {{kPosition1, &TAIL_PREVIEW::position1},
                                                                            {kPosition2, &TAIL_PREVIEW::position2}};
    for (const auto& [id, member] : positions) {
        auto* row = new QHBoxLayout;
        for (int axis = 0; axis < (is3d ? 3 : 2); ++axis) {
            CValuer* valuer =
                controls.AddValuer(id * 10 + axis, {ValueKind::Integer, -999, 999, 1},
                                   BindField([ this, member, axis ]() -> auto& { return (movement.*member)[axis]; }));
            valuer->setMinimumWidth(60);
            controls.EnableWhen(valuer, [this] { return !movement.randomMovement; });
            row->addWidget(valuer);
        }
        row->addStretch();
        auto* label = new QLabel(Text(id == kPosition1 ? "Tail_pos1" : "Tail_pos2"));
        controls.EnableWhen(label, [this] { return !movement.randomMovement; });
        rows->addRow(label, row);
    }
    return group;
}

void CDialogTail::ApplyRandomMovement()
{
    view->Restart();
    CDoruvEmitter& emitter = view->GetEmitter();
    if (emitter.HasEmitters()) {
        const std::array<int, 3>& first = movement.position1;
        const VECTOR3 start = movement.randomMovement
                                  ? VECTOR3{}
                                  : VECTOR3{static_cast<float>(first[0]), static_cast<float>(first[1]),
                                            view->Is3d() ? static_cast<float>(first[2]) : 0};
        view->PlaceAt(start);
    }
    view->update();
}

void CDialogTail::RestartMoveTimer()
{
    delayInEffect = movement.delay;
    moveTimer.start(std::max(kShortestDelayMs, static_cast<int>(movement.delay * 1000)));
}

void CDialogTail::MoveStep()
{
    const bool fromClick = clicked.has_value();
    const VECTOR3 target =
        GetNextTailTarget(movement, view->GetEmitterPosition(), view->Is3d(), std::exchange(clicked, std::nullopt));
    // After a click the next move waits a whole delay.
    if (fromClick) {
        delayInEffect = -1;
        RestartMoveTimer();
    }
    view->MoveTo(target);
}

bool CDialogTail::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel zooms the preview wherever it turns in the dialog.
    if (event->type() == QEvent::Wheel) {
        auto* target = qobject_cast<QWidget*>(watched);
        if (target && target != toolbar && target->window() == this) {
            QCoreApplication::sendEvent(toolbar, event);
            return true;
        }
    }
    // Home starts the preview from its beginning, as in the scene window, whichever control but a typed value has the
    // focus.
    if (event->type() == QEvent::KeyPress) {
        const auto& press = static_cast<const QKeyEvent&>(*event);
        auto* target = qobject_cast<QWidget*>(watched);
        if (press.key() == Qt::Key_Home && !(press.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) && target &&
            target->window() == this && !qobject_cast<QLineEdit*>(target)) {
            view->Restart();
            return true;
        }
        // F9 shows or hides the emitter's form, as it does in the main window, whose keys do not reach a dialog.
        if (press.key() == Qt::Key_F9 && press.modifiers() == Qt::NoModifier && target && target->window() == this) {
            bool& shown = GetEditorOptions().showEmitterForm;
            shown = !shown;
            view->update();
            // The frame's switch follows its command, which learns of the change only when asked.
            if (commands)
                commands->Refresh();
            return true;
        }
    }
    return CDialogValuer::eventFilter(watched, event);
}

DORUV_TAIL& CDialogTail::Tail()
{
    return shown ? shown->tail : spare;
}

void CDialogTail::Refresh()
{
    shown = tails.GetParticles(tree->currentItem());
    controls.Refresh();
}

void RunTailDialog(CParticlesDoc& document, Commands& commands, QWidget* parent)
{
    std::map<CParticlesLib*, DORUV_TAIL> saved, chosen;
    bool accepted = false;
    CItem2* movementOwner = nullptr;
    TAIL_PREVIEW movement;
    {
        const DialogScope scope(document);
        CDialogTail dialog(document, &commands, parent);
        accepted = dialog.exec() == QDialog::Accepted;
        saved = dialog.GetSaved();
        movementOwner = dialog.GetMovementOwner();
        movement = dialog.GetMovement();
        // The records as they were, also for the step to begin with.
        for (auto& [type, tail] : saved)
            chosen.emplace(type, std::exchange(type->tail, tail));
    }
    const bool changed =
        std::ranges::any_of(chosen, [&](const auto& entry) { return entry.second != saved[entry.first]; });
    if (accepted && changed) {
        const UndoScope step(document);
        for (const auto& [type, tail] : chosen)
            type->tail = tail;
        // The way the preview moved belongs with the tails that it showed.
        if (movementOwner)
            movementOwner->tailPreview = movement;
    }
    document.RestartAnimation();
}

}  // namespace Zuverida
