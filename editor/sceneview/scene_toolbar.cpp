#include "editor/sceneview/scene_toolbar.h"

#include "editor/base/commands.h"
#include "editor/base/icons.h"
#include "editor/base/language.h"
#include "editor/base/log.h"
#include "editor/base/options.h"
#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/sceneview/scene_toolbar_buttons.h"
#include "editor/sceneview/scene_window.h"
#include "editor/widgets/small_controls.h"
#include "engine/base/text.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/scene_item.h"
#include "engine/runtime/render/particle_sorter.h"
#include "engine/runtime/state/emitter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace Zuverida {

using namespace SceneToolbarButtons;

namespace {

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

/// Marks the tools whose wheel this frame takes.
constexpr char kZoomsByWheel[] = "zoomsByWheel";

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

CSceneToolbar::CSceneToolbar(CTV& sceneWindow, Tools tools, QWidget* parent) : QWidget(parent), scene(sceneWindow)
{
    Build(nullptr, tools);
}

void CSceneToolbar::Build(Commands* commands, Tools tools)
{
    if (!commands && tools != Tools::Frame)
        tools = Tools::None;
    // The scene pane's frame tells the start-up log how far it got, step by step.
    const bool logged = tools == Tools::Scene;
    int field = 0;
    const auto log = [logged](const QString& line) {
        if (logged)
            GetLog().Write(line);
    };
    const auto logField = [&] { log(QString::fromUtf8("Создается поле %1").arg(++field)); };
    log(QString::fromUtf8("Создается окно панели инструментов"));
    log(QString::fromUtf8("Создано окно панели инструментов"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins({});
    grid->setSpacing(0);
    grid->addWidget(&scene, 0, 0);
    scene.setToolTip(Text("Scene navigation"));

    strip = new QWidget(this);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(6, 0, 0, 0);
    stripLayout->setSpacing(2);
    log(QString::fromUtf8("Инициализирована таблица панели инструментов"));
    if (tools != Tools::Frame) {
        log(QString::fromUtf8("Создается поле масштаба панели инструментов"));
        AddZoomList(strip);
    }
    if (tools == Tools::Scene) {
        stripLayout->addSpacing(4);
        logField();
        AddEmitterSwitch(strip, "particle mode", "particle_mode", "MoveRotate Ziridiriv with Emitter",
                         &CParticleSystemLib::particleMode);
        logField();
        AddEmitterSwitch(strip, "interpolation", "interpolation", "Interpolation", &CParticleSystemLib::interpolation);
        logField();
        AddSortList(strip);
        logField();
        AddClipList(strip);
        logField();
        AddLayersSwitch(strip);
        stripLayout->addSpacing(6);
        // The orientation switch, the list and the three valuers of the axis.
        for (int i = 0; i < 5; ++i)
            logField();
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
        logField();
        AddCommandButton(column, *commands, Command::ShowEmitterForm, "show_shape", "Show emiter form");
        logField();
        // The emitter's render lists were built for the particles that it showed before.
        AddEmitterSwitch(column, "show all particles", "show_all_particles", "Duration_scale",
                         &CParticleSystemLib::showAllTails, [this] { ClearRenderChanges(scene.GetEmitter()); });
        logField();
        AddCommandButton(column, *commands, Command::ShowGrid, "show_grid", "Show Grid");
        AddCommandButton(column, *commands, Command::SnapToGrid, "snap_grid", "Snap to Grid");
        logField();
        AddCommandButton(column, *commands, Command::ShowXYZ, "show_axes", "Show XYZ");
        logField();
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
    // The bars pan by their arrows and thumbs only, and the lists change by a choice from them: the wheel zooms,
    // anywhere in the frame.
    for (QWidget* tool : std::initializer_list<QWidget*>{horizontal, vertical, zoomList, orientationList})
        ZoomByWheel(tool);
    strip->setFixedHeight(kBarSize + 2);
    column->setFixedWidth(kBarSize + 2);

    connect(&scene, &CTV::frameSwapped, this, &CSceneToolbar::Follow);
    Follow();
}

void CSceneToolbar::AddZoomList(QWidget* strip)
{
    zoomList = new QComboBox(strip);
    zoomList->setObjectName("zoom");
    zoomList->setToolTip(Text("ToolTip Zoom Scene"));
    SetListTextColour(*zoomList);
    for (size_t index = 0; index < std::size(kZoomSteps); ++index)
        zoomList->addItem(index == 0 ? Text("CustomZoom") : QString(kZoomTexts[index]), kZoomSteps[index]);
    // Any zoom outside the table shows there; it cannot be chosen.
    static_cast<QStandardItemModel*>(zoomList->model())->item(0)->setEnabled(false);
    scene.SetZoomLimit(static_cast<float>(std::end(kZoomSteps)[-1] / 100));
    zoomList->setCurrentIndex(8);
    // Its text is never cut: the scroll bar beside it gives way first.
    zoomList->setMinimumWidth(zoomList->fontMetrics().horizontalAdvance(FormatZoom(6400)) + 2 * kBarSize);
    connect(zoomList, &QComboBox::activated, this, &CSceneToolbar::ChooseZoom);
    strip->layout()->addWidget(zoomList);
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
                                             bool CParticleSystemLib::*flag, std::function<void()> after)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(GetIcon(icon));
    button->setToolTip(GetTip(tip));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFixedSize(kButtonSize, kButtonSize);
    connect(button, &QToolButton::clicked, this, [this, flag, after = std::move(after)] {
        CParticleSystemLib* definition = scene.GetCurrentSystem();
        if (!definition)
            return;
        CParticlesDoc& document = scene.GetPreview().GetDocument();
        {
            const UndoScope step(document);
            definition->*flag = !(definition->*flag);
            if (after)
                after();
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

void CSceneToolbar::AddTool(QWidget& tool)
{
    auto* layout = static_cast<QHBoxLayout*>(strip->layout());
    tool.setParent(strip);
    // The strip is as high as the scroll bar beside it.
    tool.setMaximumHeight(kBarSize + 2);
    layout->insertWidget(layout->indexOf(horizontal), &tool);
    ZoomByWheel(&tool);
    for (QWidget* child : tool.findChildren<QWidget*>())
        ZoomByWheel(child);
}

void CSceneToolbar::ZoomByWheel(QWidget* tool)
{
    if (tool && !tool->property(kZoomsByWheel).toBool()) {
        tool->setProperty(kZoomsByWheel, true);
        tool->installEventFilter(this);
    }
}

void CSceneToolbar::SetZoomAccess(ZoomAccess access)
{
    zoomAccess = std::move(access);
    Follow();
}

void CSceneToolbar::ChooseZoom(int index)
{
    const double percent = zoomList->itemData(index).toDouble();
    if (percent <= 0)
        return;
    const bool keepPan = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    if (HasOwnZoom())
        zoomAccess.set(percent / 100);
    else
        scene.SetZoom(static_cast<float>(percent / 100), keepPan);
    Follow();
}

void CSceneToolbar::wheelEvent(QWheelEvent* event)
{
    scene.OnWheelZoom(event->modifiers(), -event->angleDelta().y());
    event->accept();
}

bool CSceneToolbar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && watched->property(kZoomsByWheel).toBool()) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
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
    if (zoomList) {
        const bool own = HasOwnZoom();
        zoomList->setEnabled(free || own);
        const double percent = (own ? zoomAccess.get() : view.zoom) * 100.0;
        const QString zoom = FormatZoom(percent);
        int found = zoomList->findText(zoom);
        // An entry's zoom shows as the entry even where its text has more decimals than a zoom set elsewhere.
        for (int index = 1; found <= 0 && index < zoomList->count(); ++index)
            if (std::abs(kZoomSteps[index] - percent) <= kZoomSteps[index] * 1e-5)
                found = index;
        const QString custom = found > 0 ? Text("CustomZoom") : zoom;
        if (zoomList->itemText(0) != custom)
            zoomList->setItemText(0, custom);
        if (zoomList->currentIndex() != std::max(found, 0))
            zoomList->setCurrentIndex(std::max(found, 0));
    }

    // The bars cover the composition around the scene; they stand still where it is smaller than the window.
    const QSizeF range = owner ? GetPanRange(*owner, scene.size()) : QSizeF();
    // A window's own zoom shows its own picture, which does not pan.
    const bool pans = free && !HasOwnZoom();
    const bool across = pans && range.width() > 0, down = pans && range.height() > 0;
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
