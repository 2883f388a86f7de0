#include "editor/dialogs/additional_type_page.h"

#include "editor/base/language.h"
#include "editor/dialogs/legacy_beam_pages.h"
#include "editor/dialogs/page_rows.h"
#include "editor/dialogs/trails_page.h"
#include "editor/document/document.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/model/emitter/emitter_definition.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace Zuverida {
namespace {

bool HasPath(ParticleKind kind)
{
    return kind == ParticleKind::Path || kind == ParticleKind::Beam;
}

}  // namespace

CDialogBeam::CDialogBeam(CParticlesDoc& document, Commands& commands) : PropertyPage(document)
{
    QWidget* choice = MakeKindChoice();
    QWidget* path = MakePathSettings();
    QWidget* trails = new CDialogTrails(document, commands, controls);
    QWidget* legacy = new LegacyBeamPages(document, controls);
    controls.ShowWhen(path, [this] { return Type().kind == ParticleKind::Path; });
    controls.ShowWhen(trails, [this] { return Type().IsStripMode(); });
    controls.ShowWhen(legacy, [this] { return Type().kind == ParticleKind::LegacyBeam; });
    LayOutRows(this, {{choice, MakeMissingPathHint()}, {path}, {trails}, {legacy}});
}

QWidget* CDialogBeam::MakeKindChoice()
{
    const auto get = [this] { return static_cast<int>(Type().kind); };
    const auto set = [this](double kind) { OnAdditionalType(static_cast<ParticleKind>(TruncateToInt(kind))); };
    QComboBox* box = controls.AddComboBox(
        1462,
        Texts({"Additional_Type_Normal", "Additional_Type_Path", "Additional_Type_Beam", "Additional_Type_Trail"}),
        {get, set});
    // Legacy beams only come from files. They cannot be chosen, so the list names them without an entry.
    box->setPlaceholderText(Text("Additional_Type_Legacy"));
    box->setMinimumContentsLength(static_cast<int>(box->placeholderText().size()));
    return box;
}

QWidget* CDialogBeam::MakePathSettings()
{
    QWidget* end = controls.AddComboBox(
        1235, Texts({"Path End Destroy", "Path End Stop", "Path End ToBegin", "Path End Continue"}),
        controls.TypeField(&ParticleSettings::pathEnd));
    QWidget* turned = controls.AddCheckBox(1043, Text("Path Orientation"),
                                           controls.TypeField(&ParticleSettings::pathConsiderDirection));
    QWidget* axis = controls.AddComboBox(1643, {"+X", "+Y", "+Z"}, controls.TypeField(&ParticleSettings::pathAxis));
    controls.ShowWhen(axis, [this] { return Type().GetOwner().Is3d(false); });
    controls.EnableWhen(axis, [this] { return Type().pathConsiderDirection; });
    return MakePanel({{end, new QLabel(Text("Path End Rem"))}, {turned, axis}});
}

QWidget* CDialogBeam::MakeMissingPathHint()
{
    auto* hint = new QLabel(Text("Path missing"));
    auto* draw = new QPushButton(Text("Path draw"));
    draw->setObjectName("Path draw");
    connect(draw, &QPushButton::clicked, this, [this] { GivePath(); });
    QWidget* panel = MakePanel({{hint}, {draw}});
    controls.ShowWhen(
        panel, [this] { return HasPath(Type().kind) && (!Type().pathKeys || Type().pathKeys->GetKeyCount() < 2); });
    return panel;
}

void CDialogBeam::GivePath()
{
    CParticlesLib& type = Type();
    const UndoScope scope(document);
    if (!type.pathKeys)
        type.ResetPathKeys();
    // A gentle arc to the right over two seconds, which the scene then lets the artist reshape.
    const bool is3d = type.GetOwner().Is3d(false);
    const float handleScale = type.GetOwner().GetTrack(is3d).handleScale;
    const float rise = is3d ? 60.0f : -60.0f;
    const VECTOR3 places[] = {{0, 0, 0}, {100, rise, 0}, {200, 0, 0}};
    type.pathKeys->DeleteKeys();
    for (int i = 0; i < 3; ++i) {
        auto key = std::make_unique<CKeyPosition>(handleScale);
        key->SetFrame(i * 30);
        key->value = KeyVector::From(places[i]);
        // The handles lie along the way from the key before to the key after, a third of the way to each
        // neighbour, so that the arc runs smoothly through the middle key without looping at any of them.
        const VECTOR3 along = (places[std::min(i + 1, 2)] - places[std::max(i - 1, 0)]) / (i == 1 ? 6.0f : 3.0f);
        key->outHandle = KeyVector::From(along / handleScale);
        key->inHandle = KeyVector::From(-along / handleScale);
        type.pathKeys->AddKey(std::move(key));
    }
    document.UpdateViews();
}

void CDialogBeam::OnAdditionalType(ParticleKind kind)
{
    CParticlesLib& type = Type();
    if (HasPath(type.kind) != HasPath(kind)) {
        // The tracks may have borrowed the old path.
        for (const bool is3d : {false, true})
            type.GetOwner().GetTrack(is3d).RemoveExtraProperties();
        if (HasPath(kind))
            type.ResetPathKeys();
        else
            type.DeletePathKeys();
    }
    type.SetKind(kind);
    document.UpdateViews();
}

}  // namespace Zuverida
