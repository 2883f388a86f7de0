// The orientation controls of the scene's tool bar: whether the particles' plane turns with the emitter, the
// orientation list and the valuers of the axis, for the selected type or a picture standing in the 3D scene.

#include "editor/sceneview/scene_toolbar.h"

#include "editor/base/language.h"
#include "editor/document/document.h"
#include "editor/sceneview/scene_toolbar_buttons.h"
#include "editor/sceneview/scene_window.h"
#include "editor/widgets/small_controls.h"
#include "editor/widgets/valuer.h"
#include "engine/base/math.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/items/graphics.h"
#include "engine/runtime/state/emitter.h"

#include <QComboBox>
#include <QLayout>
#include <QToolButton>

#include <cmath>
#include <vector>

namespace Zuverida {

using namespace SceneToolbarButtons;

namespace {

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

}  // namespace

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
    SetListTextColour(*orientationList);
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
                // A picture plays as the particle of its own emitter, whose type took the turn when it was bound.
                if (source.picture)
                    for (CDoruvEmitter* part : scene.GetEmitter().Parts())
                        if (part->GetGraphics() == document.GetSelectedObject())
                            if (CParticleSystemLib* shown = part->GetParticleSystem();
                                shown && shown->GetParticlesTypeCount() > 0)
                                shown->GetParticlesType(0)->orientationRotation = *source.axis;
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

}  // namespace Zuverida
