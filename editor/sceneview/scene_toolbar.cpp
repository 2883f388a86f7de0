#include "editor/sceneview/scene_toolbar.h"

#include "editor/base/commands.h"
#include "editor/base/icons.h"
#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/sceneview/scene_window.h"
#include "editor/widgets/valuer.h"
#include "engine/base/math.h"
#include "engine/base/text.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/graphics.h"
#include "engine/model/items/scene_item.h"
#include "engine/runtime/emitter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace Zuverida {
namespace {

/// The tool bar follows every composition of the window, so what it changes must ask for no painting when it stays
/// the same: the window would be composed again at once, and for ever.
void ShowIcon(QAbstractButton& button, const char* name)
{
    if (button.property("iconName").toByteArray() == name)
        return;
    button.setProperty("iconName", QByteArray(name));
    button.setIcon(GetIcon(name));
}

/// Of the bars and of the buttons, which are square.
constexpr int kBarSize = 21;
constexpr int kButtonSize = 20;

QString GetTip(const char* key)
{
    return Text(key).remove('&');
}

/// The modes that the list offers, in its order.
constexpr struct {
    SortingMode mode;
    const char* key;
    const char* icon;
} kSortings[] = {{SortingMode::None, "NoMix", "sort_none"},
                 {SortingMode::Mixed, "Mix", "sort_mix"},
                 {SortingMode::MixedInverse, "Mix_", "sort_mix_inverse"},
                 {SortingMode::CameraNear, "Sorting", "sort_camera"}};

/// The clip-area list: whether the scene shows the background rectangle, and whether a 2D emitter keeps its particles
/// inside it.
constexpr struct ClipChoice {
    const char* key;
    const char* icon;
    bool shown;
    bool used;
} kClipChoices[] = {{"Show clipper_", "clip_hidden", false, false},
                    {"Show clipper", "clip_shown", true, false},
                    {"Use clipper_", "clip_used_hidden", false, true},
                    {"Use clipper", "clip_used", true, true}};

/// The orientation modes, in the order of `ParticleOrientation`.
constexpr const char* kOrientations[] = {"X", "Y", "Z", "A:", "-", "X-", "Y-", "Z-", "A-:", "D"};

/// What the orientation list and the axis valuers edit: the selected particle type, else a picture that the project
/// tree has selected and that stands in the 3D scene.
struct OrientationSource {
    ParticleOrientation* mode = nullptr;
    QUATERNION* axis = nullptr;
    /// Whether the type's emitter is 3D; a picture always is.
    bool in3d = false;
    bool picture = false;

    bool HasOwnAxis() const
    {
        return mode && (*mode == ParticleOrientation::FacingAxis || *mode == ParticleOrientation::AroundAxis);
    }
};

OrientationSource GetOrientationSource(const CParticlesDoc& document)
{
    if (CParticlesLib* type = document.GetSelectedParticles())
        return {&type->orientation, &type->orientationRotation, type->GetOwner().Is3d(true), false};
    auto* graphics = dynamic_cast<CGraphics*>(document.GetSelectedObject());
    if (graphics && graphics->IsPictureBased() && graphics->flag3d)
        return {&graphics->orientationMode, &graphics->pictureOrientation, true, true};
    return {};
}

/// The angles that the valuers show for a mode: those of its fixed axis, or of the turn of its own.
VECTOR3 GetOrientationAngles(const OrientationSource& source)
{
    if (!source.mode || !source.in3d)
        return {};
    switch (*source.mode) {
    case ParticleOrientation::FacingX:
        return {0, 90, 0};
    case ParticleOrientation::FacingY:
        return {270, 90, 270};
    case ParticleOrientation::FacingAxis:
    case ParticleOrientation::AroundAxis:
        return QuaternionToEuler(*source.axis);
    default:
        return {};
    }
}

QString FormatZoom(double percent)
{
    return ToQt(FormatValue(percent, ValueKind::Percent));
}

}  // namespace

CSceneToolbar::CSceneToolbar(CTV& sceneWindow, Commands& commands, QWidget* parent)
    : CSceneToolbar(sceneWindow, commands, Tools::Scene, parent)
{
}

CSceneToolbar::CSceneToolbar(CTV& sceneWindow, Commands& commands, Tools tools, QWidget* parent)
    : QWidget(parent), scene(sceneWindow)
{
    Build(&commands, tools);
}

CSceneToolbar::CSceneToolbar(CTV& sceneWindow, QWidget* parent) : QWidget(parent), scene(sceneWindow)
{
    Build(nullptr, Tools::None);
}

void CSceneToolbar::Build(Commands* commands, Tools tools)
{
    if (!commands)
        tools = Tools::None;
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins({});
    grid->setSpacing(0);
    grid->addWidget(&scene, 0, 0);
    scene.setToolTip(Text("Scene navigation"));

    auto* strip = new QWidget(this);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(6, 0, 0, 0);
    stripLayout->setSpacing(2);
    zoomList = new QComboBox(strip);
    zoomList->setObjectName("zoom");
    zoomList->setToolTip(Text("ToolTip Zoom Scene"));
    for (const double step : kZoomSteps)
        zoomList->addItem(step < 0 ? Text("CustomZoom") : FormatZoom(step), step);
    // Any zoom outside the table shows there; it cannot be chosen.
    static_cast<QStandardItemModel*>(zoomList->model())->item(0)->setEnabled(false);
    zoomList->setCurrentIndex(8);
    // Its text is never cut: the scroll bar beside it gives way first.
    zoomList->setMinimumWidth(zoomList->fontMetrics().horizontalAdvance(FormatZoom(6400)) + 2 * kBarSize);
    connect(zoomList, &QComboBox::activated, this, &CSceneToolbar::ChooseZoom);
    stripLayout->addWidget(zoomList);
    if (tools == Tools::Scene) {
        stripLayout->addSpacing(4);
        AddEmitterSwitch(strip, "particle mode", "particle_mode", "MoveRotate Ziridiriv with Emitter",
                         &CParticleSystemLib::particleMode);
        AddEmitterSwitch(strip, "interpolation", "interpolation", "Interpolation", &CParticleSystemLib::interpolation);
        AddSortList(strip);
        AddClipList(strip);
        AddLayersSwitch(strip);
        stripLayout->addSpacing(6);
        AddOrientationControls(strip);
    }
    horizontal = new QScrollBar(Qt::Horizontal, strip);
    horizontal->setMinimumWidth(0);
    stripLayout->addWidget(horizontal, 1);
    grid->addWidget(strip, 1, 0);

    auto* column = new QWidget(this);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 6, 0, 0);
    columnLayout->setSpacing(2);
    if (tools == Tools::Tail) {
        // A group's emitters have forms of their own, which the tail preview does not show.
        QToolButton* form =
            AddCommandButton(column, *commands, Command::ShowEmitterForm, "show_shape", "Show emiter form");
        QAction* formAction = commands->GetAction(Command::ShowEmitterForm);
        followers.push_back([this, form, formAction] {
            const CItem2* shown = scene.GetEmitter().GetItem();
            form->setEnabled(formAction->isEnabled() && !(shown && shown->IsFolder()));
        });
        AddAllTailsSwitch(column);
        AddCommandButton(column, *commands, Command::ShowGrid, "show_grid", "Show Grid");
        AddCommandButton(column, *commands, Command::ShowXYZ, "show_axes", "Show XYZ");
    }
    if (tools == Tools::Scene) {
        AddCommandButton(column, *commands, Command::ShowEmitterForm, "show_shape", "Show emiter form");
        AddEmitterSwitch(column, "show all particles", "show_all_particles", "Duration_scale",
                         &CParticleSystemLib::showAllTails);
        AddCommandButton(column, *commands, Command::ShowGrid, "show_grid", "Show Grid");
        AddCommandButton(column, *commands, Command::SnapToGrid, "snap_grid", "Snap to Grid");
        AddCommandButton(column, *commands, Command::ShowXYZ, "show_axes", "Show XYZ");
        AddCommandButton(column, *commands, Command::ShowPosition, "show_position", "Show position");
    }
    vertical = new QScrollBar(Qt::Vertical, column);
    columnLayout->addWidget(vertical, 1, Qt::AlignHCenter);
    grid->addWidget(column, 0, 1);

    for (QScrollBar* bar : {horizontal, vertical}) {
        bar->setObjectName(bar == horizontal ? "pan x" : "pan y");
        bar->setRange(0, kScrollSteps);
        bar->setPageStep(kScrollSteps / 10);
        bar->setToolTip(Text("Pan the scene"));
        connect(bar, &QScrollBar::valueChanged, this, &CSceneToolbar::ScrollTo);
    }
    strip->setFixedHeight(kBarSize + 2);
    column->setFixedWidth(kBarSize + 2);

    connect(&scene, &CTV::frameSwapped, this, &CSceneToolbar::Follow);
    Follow();
}

QToolButton* CSceneToolbar::AddCommandButton(QWidget* parent, Commands& commands, Command command, const char* icon,
                                             const char* tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::number(static_cast<int>(command)));
    button->setIcon(GetIcon(icon));
    button->setToolTip(GetTip(tip));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFixedSize(kButtonSize, kButtonSize);
    QAction* action = commands.GetAction(command);
    connect(button, &QToolButton::clicked, action, [action, button] {
        action->trigger();
        button->setChecked(action->isChecked());
    });
    const auto follow = [action, button] {
        button->setChecked(action->isChecked());
        button->setEnabled(action->isEnabled());
    };
    connect(action, &QAction::changed, button, follow);
    follow();
    parent->layout()->addWidget(button);
    return button;
}

void CSceneToolbar::AddAllTailsSwitch(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName("show all particles");
    button->setIcon(GetIcon("show_all_particles"));
    button->setToolTip(GetTip("Duration_scale"));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFixedSize(kButtonSize, kButtonSize);
    // The first emitter speaks for all; a press gives all of them the opposite. Only the window shows it: no step.
    const auto isOn = [this] {
        const auto parts = scene.GetEmitter().Parts();
        const auto* first = parts.empty() ? nullptr : parts.front()->GetDefinition().get();
        return first && first->showAllTails;
    };
    connect(button, &QToolButton::clicked, this, [this, isOn] {
        const bool on = !isOn();
        for (CDoruvEmitter* part : scene.GetEmitter().Parts())
            if (const auto& definition = part->GetDefinition())
                definition->showAllTails = on;
        scene.update();
        Follow();
    });
    followers.push_back([button, isOn] { button->setChecked(isOn()); });
    parent->layout()->addWidget(button);
}

QToolButton* CSceneToolbar::AddEmitterSwitch(QWidget* parent, const char* name, const char* icon, const char* tip,
                                             bool CParticleSystemLib::*flag)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(GetIcon(icon));
    button->setToolTip(GetTip(tip));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFixedSize(kButtonSize, kButtonSize);
    connect(button, &QToolButton::clicked, this, [this, flag] {
        CParticleSystemLib* definition = scene.GetCurrentSystem();
        if (!definition)
            return;
        CParticlesDoc& document = scene.GetPreview().GetDocument();
        {
            const UndoScope step(document);
            definition->*flag = !(definition->*flag);
        }
        Follow();
        scene.update();
    });
    followers.emplace_back([this, button, flag] {
        const CParticleSystemLib* definition = scene.GetZoomOwner() ? scene.GetCurrentSystem() : nullptr;
        button->setEnabled(definition != nullptr);
        button->setChecked(definition && definition->*flag);
    });
    parent->layout()->addWidget(button);
    return button;
}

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

CParticleSystemLib* CSceneToolbar::GetClippedEmitter() const
{
    CParticleSystemLib* definition = scene.GetZoomOwner() ? scene.GetCurrentSystem() : nullptr;
    return definition && !definition->Is3d(false) ? definition : nullptr;
}

void CSceneToolbar::AddClipList(QWidget* parent)
{
    clipList = new QToolButton(parent);
    clipList->setObjectName("clip area");
    clipList->setAutoRaise(true);
    clipList->setFixedSize(kButtonSize, kButtonSize);
    clipList->setPopupMode(QToolButton::InstantPopup);
    clipList->setStyleSheet("QToolButton::menu-indicator { image: none; }");
    auto* menu = new QMenu(clipList);
    for (const ClipChoice& choice : kClipChoices) {
        QAction* action = menu->addAction(GetIcon(choice.icon), Text(choice.key));
        connect(action, &QAction::triggered, this, [this, &choice] { ChooseClipping(choice.shown, choice.used); });
    }
    clipList->setMenu(menu);
    parent->layout()->addWidget(clipList);
    followers.emplace_back([this] {
        const CParticleSystemLib* definition = GetClippedEmitter();
        const bool used = definition && definition->placeMode;
        const ClipChoice& shown = kClipChoices[(used ? 2 : 0) + (GetEditorOptions().showClipArea ? 1 : 0)];
        ShowIcon(*clipList, shown.icon);
        clipList->setToolTip(Text(shown.key));
    });
}

void CSceneToolbar::ChooseClipping(bool shown, bool used)
{
    GetEditorOptions().showClipArea = shown;
    CParticleSystemLib* definition = GetClippedEmitter();
    if (definition && definition->placeMode != used) {
        CParticlesDoc& document = scene.GetPreview().GetDocument();
        {
            const UndoScope step(document);
            definition->placeMode = used;
        }
        document.UpdateViews();
    }
    Follow();
    scene.update();
}

void CSceneToolbar::AddLayersSwitch(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName("1516");
    button->setIcon(GetIcon("draw_layers"));
    button->setToolTip(Text("Draw by DIPs"));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFixedSize(kButtonSize, kButtonSize);
    parent->layout()->addWidget(button);
    CParticlesDoc& document = scene.GetPreview().GetDocument();
    connect(button, &QToolButton::clicked, this, [this, &document] {
        CItem2* item = document.GetSelectedObject();
        if (!item)
            return;
        {
            const UndoScope step(document);
            item->drawByDips = !item->drawByDips;
        }
        // The scene reads the flag as it binds its emitters.
        document.UpdateViews();
        Follow();
        scene.update();
    });
    followers.emplace_back([button, &document] {
        const CItem2* item = document.GetSelectedObject();
        button->setEnabled(item != nullptr);
        button->setChecked(item && item->drawByDips);
    });
}

void CSceneToolbar::AddOrientationControls(QWidget* parent)
{
    CParticlesDoc& document = scene.GetPreview().GetDocument();
    // Whether the plane of the particles turns with the emitter: that of a 3D type whose particles it turns, or that
    // of a picture standing in the 3D scene while it faces along a fixed or its own axis.
    auto* onEmitter = new QToolButton(parent);
    onEmitter->setObjectName("orientation on quaternion");
    onEmitter->setIcon(GetIcon("orientation_quaternion"));
    onEmitter->setToolTip(GetTip("OrientationOnQuaternion"));
    onEmitter->setCheckable(true);
    onEmitter->setAutoRaise(true);
    onEmitter->setFixedSize(kButtonSize, kButtonSize);
    parent->layout()->addWidget(onEmitter);
    const auto turnedFlag = [&document]() -> bool* {
        if (CParticlesLib* type = document.GetSelectedParticles())
            return type->GetOwner().Is3d(true) && type->AllowsTrail() ? &type->orientationOnQuaternion : nullptr;
        const OrientationSource source = GetOrientationSource(document);
        if (!source.picture || *source.mode >= ParticleOrientation::FacingCamera)
            return nullptr;
        return &dynamic_cast<CGraphics&>(*document.GetSelectedObject()).orientationOnQuaternion;
    };
    connect(onEmitter, &QToolButton::clicked, this, [this, &document, turnedFlag] {
        bool* flag = turnedFlag();
        if (!flag)
            return;
        const bool picture = !document.GetSelectedParticles();
        {
            const UndoScope step(document);
            *flag = !*flag;
        }
        // A picture plays as the particle of its own emitter, which takes the flag when the views follow.
        if (picture)
            document.UpdateViews();
        Follow();
        scene.update();
    });
    followers.emplace_back([onEmitter, turnedFlag] {
        const bool* flag = turnedFlag();
        onEmitter->setEnabled(flag != nullptr);
        onEmitter->setChecked(flag && *flag);
    });

    orientationList = new QComboBox(parent);
    orientationList->setObjectName("orientation");
    orientationList->setToolTip(Text("ToolTip Orientation Ziridiriv"));
    for (const char* mode : kOrientations)
        orientationList->addItem(mode);
    orientationList->setCurrentIndex(static_cast<int>(ParticleOrientation::FacingAxis));
    orientationList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(orientationList, &QComboBox::activated, this, &CSceneToolbar::ChooseOrientation);
    parent->layout()->addWidget(orientationList);

    std::vector<CValuer*> valuers;
    for (const Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
        const int index = static_cast<int>(axis);
        ValueBinding binding{
            [&document, index] {
                return static_cast<double>(GetOrientationAngles(GetOrientationSource(document))[index]);
            },
            [this, &document, axis, index](double value) {
                const OrientationSource source = GetOrientationSource(document);
                if (!source.HasOwnAxis() || !source.in3d)
                    return;
                // 370 is a turn of 10, -90 one of 270.
                const double wrapped = value - 360.0 * std::floor(value / 360.0);
                const double turn = wrapped - GetOrientationAngles(source)[index];
                *source.axis = SnapQuaternionToIdentity(RotateAroundAxis(*source.axis, static_cast<float>(turn), axis));
                scene.update();
            }};
        auto* valuer = new CValuer({ValueKind::OneDecimal, -3599640, 3599640, 0.25}, std::move(binding), parent);
        valuer->setObjectName(QString("axis ") + "XYZ"[index]);
        valuer->setToolTip(Text("ToolTip OrientationAxis"));
        valuer->RecordUndoIn(document);
        if (axis != Axis::Z)
            valuer->SetTrailingComma();
        parent->layout()->addWidget(valuer);
        valuers.push_back(valuer);
    }
    followers.emplace_back([this, &document, valuers] {
        const OrientationSource source = GetOrientationSource(document);
        // A type's particles turn only in a 3D emitter, and pictures only as the particles of pictures do.
        const CParticlesLib* type = document.GetSelectedParticles();
        const bool listed = source.mode && source.in3d && (!type || type->GetPictureState() == 0);
        orientationList->setEnabled(listed);
        // Even an index that stays asks for painting.
        if (const int shown = listed ? static_cast<int>(*source.mode) : -1; orientationList->currentIndex() != shown)
            orientationList->setCurrentIndex(shown);
        for (CValuer* valuer : valuers) {
            valuer->setEnabled(source.HasOwnAxis() && source.in3d);
            valuer->Refresh();
        }
    });
}

void CSceneToolbar::ChooseOrientation(int mode)
{
    CParticlesDoc& document = scene.GetPreview().GetDocument();
    const OrientationSource source = GetOrientationSource(document);
    if (!source.mode || mode < 0 || mode > static_cast<int>(ParticleOrientation::Last))
        return;
    if (*source.mode != static_cast<ParticleOrientation>(mode)) {
        const UndoScope step(document);
        *source.mode = static_cast<ParticleOrientation>(mode);
    }
    // A picture plays as the particle of its own emitter, which takes the mode when the views follow.
    if (source.picture)
        document.UpdateViews();
    Follow();
    scene.update();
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

void CSceneToolbar::ChooseZoom(int index)
{
    const double percent = zoomList->itemData(index).toDouble();
    if (percent <= 0)
        return;
    scene.SetZoom(static_cast<float>(percent / 100), QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    Follow();
}

void CSceneToolbar::ScrollTo()
{
    CItem2* owner = scene.GetZoomOwner();
    if (following || !owner)
        return;
    owner->view.scrollX = static_cast<float>(horizontal->value()) / kScrollSteps;
    owner->view.scrollY = static_cast<float>(vertical->value()) / kScrollSteps;
    scene.update();
}

void CSceneToolbar::Follow()
{
    following = true;
    const CItem2* owner = scene.GetZoomOwner();
    const SceneView view = scene.GetView();
    const bool free = owner && !view.throughCamera;
    zoomList->setEnabled(free);

    const QString zoom = FormatZoom(view.zoom * 100.0);
    const int found = zoomList->findText(zoom);
    const QString custom = found > 0 ? Text("CustomZoom") : zoom;
    if (zoomList->itemText(0) != custom)
        zoomList->setItemText(0, custom);
    if (zoomList->currentIndex() != std::max(found, 0))
        zoomList->setCurrentIndex(std::max(found, 0));

    // The bars cover the composition around the scene; they stand still where it is smaller than the window.
    const QSizeF range = owner ? GetPanRange(*owner, scene.size()) : QSizeF();
    const bool across = free && range.width() > 0, down = free && range.height() > 0;
    horizontal->setEnabled(across);
    vertical->setEnabled(down);
    horizontal->setValue(across ? qRound(owner->view.scrollX * kScrollSteps) : kScrollSteps / 2);
    vertical->setValue(down ? qRound(owner->view.scrollY * kScrollSteps) : kScrollSteps / 2);
    for (const auto& follow : followers)
        follow();
    following = false;
}

}  // namespace Zuverida

#include "moc_scene_toolbar.cpp"
