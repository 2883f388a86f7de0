#include "editor/dialogs/physics/physic_size_dialog.h"

#include "editor/base/language.h"
#include "editor/content/material_layer.h"
#include "editor/content/previews/texture_view.h"
#include "editor/dialogs/lists/dialog_scope.h"
#include "editor/dialogs/physics/physic_size_view.h"
#include "editor/document/document.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "editor/sceneview/scene_toolbar.h"
#include "editor/widgets/small_controls.h"
#include "engine/graphics/materials/material_layer.h"
#include "engine/graphics/meshes/mesh_list.h"
#include "engine/graphics/meshes/mesh_model.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/items/scene_item.h"
#include "engine/tracks/track.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace Zuverida {
namespace {

constexpr int kRadius = 1550, kCircle = 1556, kRectangle = 1351;
constexpr QSize kPreviewSize{350, 322};
constexpr Gpu::Argb kModelColour = 0xFFFF70B0;

ValueBinding Bind(PhysicSizeMode& field)
{
    return BindField([&field]() -> auto& { return field; });
}

/// A row of labelled controls.
QHBoxLayout* Row(std::initializer_list<std::pair<QString, QWidget*>> controls)
{
    auto* row = new QHBoxLayout;
    for (const auto& [label, control] : controls)
        row->addWidget(label.isEmpty() ? control : Labelled(label, control));
    row->addStretch();
    return row;
}

/// The definitions that play when the selection is shown: its emitter's own, and those that stand in for it at its
/// levels of detail.
std::vector<CParticleSystemLib*> ListShownDefinitions(const CParticlesDoc& document)
{
    const ShownScene shown(document.GetSelection(), document.GetRootFolder());
    std::vector<CParticleSystemLib*> definitions;
    for (const CDoruvEmitter* part : shown.GetActiveEmitter().Parts()) {
        CParticleSystemLib* definition = part->GetDefinition().get();
        if (definition && std::ranges::count(definitions, definition) == 0)
            definitions.push_back(definition);
    }
    return definitions;
}

}  // namespace

float GetPhysicReferenceSize(CParticlesLib& type, bool is3d)
{
    float size = 0;
    if (is3d && type.models.GetModelCount() > 0) {
        if (const MESH_MODEL* model = type.models.GetFrameModel(); model && !model->groups.empty()) {
            const MESH_BOUNDS& bounds = model->groups.back().bounds;
            for (int axis = 0; axis < 3; ++axis)
                size = std::max(size, std::trunc(bounds.max[axis] - bounds.min[axis]));
        }
    } else if (const CTrackMaterial* layer = GetCurrentLayer(type)) {
        if (const Filer* picture = layer->pictures.GetFiler(); picture && picture->IsPicture())
            size = static_cast<float>(picture->fullWidth);
    }
    // A factor on nothing would be infinite.
    return size >= 1 ? size : 100;
}

CDialogPhysicSize::CDialogPhysicSize(CParticlesDoc& document, DialogScope& scope, CParticleSystemLib& emitter,
                                     CParticlesLib& type, bool is3d, QWidget* parent)
    : CDialogValuer(Text("DPS_Title"), parent), document(document), emitter(emitter), type(type),
      record(type.physicSize), is3d(is3d), referenceSize(GetPhysicReferenceSize(type, is3d)),
      scenePreview(std::make_unique<ScenePreview>(document))
{
    // A 2D emitter has no boxes to try in a 3D scene.
    const bool flatInDepth = is3d && !emitter.Is3d(false);
    if (flatInDepth)
        record.rectangle = false;

    scope.UseTemporaryTrack(emitter, is3d);
    scope.UseSceneWindow(parent);
    PlaceEmitter();
    document.RestartAnimation();
    sceneWindow = new CTVPhysicSize(*scenePreview, type, record, is3d, !flatInDepth);
    sceneWindow->setObjectName("5");
    sceneWindow->setMinimumSize(480, 460);
    toolbar = new CSceneToolbar(*sceneWindow);
    toolbar->setObjectName("6");
    // The form moves from the dialog's column to the right of the scene.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->removeItem(&GetForm());
    auto* sides = new QHBoxLayout;
    sides->addWidget(toolbar, 1);
    sides->addLayout(&GetForm());
    column->insertLayout(0, sides);

    const auto stored = [](auto& field) {
        return ValueBinding{[&field] { return static_cast<double>(field); },
                            [&field](double value) {
                                using Field = std::remove_reference_t<decltype(field)>;
                                const Field next = static_cast<Field>(value);
                                if (next == field)
                                    return;
                                // The obstacle is made again in the running scene, which plays on.
                                field = next;
                            }};
    };

    QFormLayout& form = GetForm();
    if (is3d && type.models.GetModelCount() > 0) {
        model = std::make_unique<CModelMesh>();
        if (const MESH_MODEL* shown = type.models.GetFrameModel())
            model->Build(*shown, 0, kModelColour);
        modelPreview = new BitmapView;
        modelPreview->setObjectName("9");
        modelPreview->setFixedSize(kPreviewSize);
        modelPreview->setEnabled(false);
        form.addRow(modelPreview);
    } else {
        preview = new TextureViewWithRadius;
        preview->setObjectName("9");
        preview->setFixedSize(kPreviewSize);
        preview->setEnabled(false);
        if (const CTrackMaterial* layer = GetCurrentLayer(type))
            preview->SetPicture(layer->pictures.GetFiler());
        preview->SetPivot(QPoint(type.textureSize.x, type.textureSize.y));
        form.addRow(preview);
    }

    const ValueBinding radius{[this] { return double{record.radius} * referenceSize; },
                              [this](double value) {
                                  record.radius = static_cast<float>(value / referenceSize);
                                  ShowRadius();
                                  this->document.RestartAnimation();
                              }};
    form.addRow(Text("DPS_Radius"), controls.AddValuer(kRadius, {ValueKind::TwoDecimals, 1, 2048, 0.5}, radius));

    const ValuerRange position{ValueKind::OneDecimal, -2048, 2048, 1};
    const auto placed = [this](float& coordinate) {
        return ValueBinding{[&coordinate] { return double{coordinate}; },
                            [this, &coordinate](double value) {
                                if (static_cast<float>(value) == coordinate)
                                    return;
                                coordinate = static_cast<float>(value);
                                PlaceEmitter();
                            }};
    };
    auto* place = Row({{"x:", controls.AddValuer(1382, position, placed(record.position.x))},
                       {"y:", controls.AddValuer(1383, position, placed(record.position.y))}});
    if (is3d)
        place->insertWidget(2, Labelled("z:", controls.AddValuer(1384, position, placed(record.position.z))));
    form.addRow(Text("DPS_Position"), place);
    // Dragging the emitter in the scene is typing its position.
    sceneWindow->onEmitterDragged = [this](VECTOR3 target) {
        const auto clamp = [](float value) { return std::clamp(std::round(value * 10) / 10, -2048.0f, 2048.0f); };
        record.position = {clamp(target.x), clamp(target.y), this->is3d ? clamp(target.z) : 0.0f};
        PlaceEmitter();
        controls.Refresh();
    };

    auto* shape = new QGroupBox(Text("DPS_ShapeObstacle"));
    shape->setObjectName("1555");
    auto* shapeRows = new QFormLayout(shape);
    const ValueBinding shapeKind{[this] { return record.rectangle ? 1.0 : 0.0; },
                                 [this](double value) { record.rectangle = value != 0; }};
    const ValuerRange side{ValueKind::Integer, 10, 2048, 1};
    QRadioButton* circle = controls.AddRadioButton(kCircle, Text("DPS_Circle"), shapeKind, 0);
    CValuer* circleRadius = controls.AddValuer(1, side, stored(record.obstacleRadius));
    shapeRows->addRow(circle, circleRadius);
    controls.EnableWhen(circleRadius, [this] { return !record.rectangle; });
    QRadioButton* rectangle = controls.AddRadioButton(kRectangle, Text("DPS_Rectangle"), shapeKind, 1);
    rectangle->setEnabled(!flatInDepth);
    CValuer* width = controls.AddValuer(3, side, stored(record.obstacleHalfWidth));
    CValuer* height = controls.AddValuer(4, side, stored(record.obstacleHalfHeight));
    CValuer* angle = controls.AddValuer(2, {ValueKind::OneDecimal, -3600, 3600, 1}, stored(record.obstacleAngle));
    shapeRows->addRow(rectangle,
                      Row({{Text("DPS_Width"), width}, {Text("DPS_Height"), height}, {Text("DPS_Angle"), angle}}));
    for (CValuer* valuer : {width, height, angle})
        controls.EnableWhen(valuer, [this] { return record.rectangle; });
    if (is3d)
        shapeRows->addRow(Text("DPS_Grid"),
                          controls.AddValuer(8, {ValueKind::Integer, 2, 24, 0.25}, stored(record.grid)));
    form.addRow(shape);

    auto* sizes = new QGroupBox(Text("DPS_Sizes"));
    sizes->setObjectName("1552");
    auto* sizeRow = new QHBoxLayout(sizes);
    const ValueBinding mode = Bind(record.sizeMode);
    const std::pair<int, const char*> modes[] = {{1409, "DPS_Minimal"}, {1553, "DPS_Maximal"}, {1554, "DPS_Middle"}};
    for (int index = 0; index < 3; ++index)
        sizeRow->addWidget(controls.AddRadioButton(modes[index].first, Text(modes[index].second), mode, index));
    sizeRow->addStretch();
    form.addRow(sizes);
    controls.onEdited = [this] {
        ShowRadius();
        // The obstacle follows at once, also while the scene stands still.
        sceneWindow->UpdateObstacle();
        sceneWindow->update();
    };
    ShowRadius();

    // Home starts the scene again and Space plays or stops it, whichever control has the focus.
    qApp->installEventFilter(this);
}

CDialogPhysicSize::~CDialogPhysicSize()
{
    qApp->removeEventFilter(this);
    // The window in the toolbar shows the preview, which must outlive it.
    delete toolbar;
}

void CDialogPhysicSize::PlaceEmitter()
{
    CTrack& track = emitter.GetTrack(is3d);
    const VECTOR3 now = track.Evaluate(0).position.ToVector3();
    track.MoveBy(VECTOR3{record.position.x, record.position.y, is3d ? record.position.z : 0.0f} - now);
    if (sceneWindow)
        sceneWindow->update();
}

bool CDialogPhysicSize::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto& press = static_cast<const QKeyEvent&>(*event);
        auto* target = qobject_cast<QWidget*>(watched);
        // A value being typed keeps its keys.
        const bool typing = qobject_cast<QLineEdit*>(target) != nullptr;
        const bool plain = !(press.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
        const bool playback = plain && (press.key() == Qt::Key_Home || press.key() == Qt::Key_Space);
        if (playback && !typing && target && target->window() == this) {
            if (press.key() == Qt::Key_Home)
                sceneWindow->Restart();
            else
                scenePreview->SetPlaying(!scenePreview->IsPlaying());
            return true;
        }
    }
    return CDialogValuer::eventFilter(watched, event);
}

void CDialogPhysicSize::ShowRadius()
{
    if (preview)
        preview->SetRadius(static_cast<float>(record.radius * referenceSize * preview->GetScale()));
    if (modelPreview)
        modelPreview->SetBitmap(sceneWindow->RenderPreviewBitmap(
            *model, record.radius * referenceSize, modelPreview->size(), modelPreview->devicePixelRatioF()));
}

void RunPhysicSizeDialog(CParticlesDoc& document, QWidget* parent)
{
    CParticlesLib* type = document.GetSelectedParticles();
    CParticleSystemLib* shown = document.GetSelectedEmitter();
    if (!type || !shown)
        return;
    CParticleSystemLib& emitter = *shown;
    const PARTICLE_PHYSIC_SIZE saved = type->physicSize;
    // No event fires while the collisions are tried, in any emitter that plays with the selected one.
    std::vector<std::pair<CParticlesLib*, CEventList>> events;
    for (CParticleSystemLib* definition : ListShownDefinitions(document))
        for (const auto& each : definition->GetParticlesTypes())
            events.emplace_back(each.get(), std::exchange(each->events, {}));
    const auto restoreEvents = [&] {
        for (auto& [owner, list] : events)
            owner->events = std::move(list);
    };

    // Zooming and scrolling the test scene is only looking.
    const ViewFactors view = emitter.view;
    const Camera camera = emitter.camera;
    std::optional<PARTICLE_PHYSIC_SIZE> chosen;
    {
        DialogScope scope(document);
        CDialogPhysicSize dialog(document, scope, emitter, *type, emitter.IsItem3d(), parent);
        if (dialog.exec() == QDialog::Accepted)
            chosen = type->physicSize;
        type->physicSize = saved;
        emitter.view = view;
        emitter.camera = camera;
        // Before the step begins, so that undoing it keeps them.
        restoreEvents();
    }
    if (chosen && *chosen != saved) {
        const UndoScope step(document);
        type->physicSize = *chosen;
    }
    document.RestartAnimation();
}

}  // namespace Zuverida
