#include "editor/dialogs/system_page.h"

#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/dialogs/note_dialog.h"
#include "editor/dialogs/page_rows.h"
#include "engine/model/emitter/emitter_definition.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace Zuverida {
namespace {

constexpr int kMillisecondsPerSecond = 1000;
constexpr ValuerRange kDurationRange{ValueKind::Integer, 1, 10800, 0.25};
constexpr ValuerRange kSpeedRange{ValueKind::TwoDecimals, 0, 50, 0.025};
constexpr ValuerRange kRateRange{ValueKind::Integer, 1, 120, 0.25};
constexpr ValuerRange kLimitRange{ValueKind::Integer, 0, 500000, 10};
constexpr ValuerRange kSeedRange{ValueKind::Integer, 0, 999, 0.25};

}  // namespace

CDialogParamsSystem::CDialogParamsSystem(CParticlesDoc& document) : PropertyPage(document)
{
    const auto field = [this](auto member) { return controls.EmitterField(member); };
    // A frame without a caption around the whole page.
    auto* frame = new QGroupBox;
    frame->setObjectName("1458");
    auto* around = new QVBoxLayout(this);
    around->setContentsMargins({});
    around->addWidget(frame);
    LayOutRows(
        frame,
        {
            {MakeDuration(), MakeValuer(1025, Text("Repeate_rem2"), kSpeedRange, field(&EmitterSettings::speed))},
            {MakeValuer(1016, Text("FPS_rem2"), kRateRange, field(&EmitterSettings::updateRate)),
             MakeValuer(1428, Text("Create_rem2"), kRateRange, field(&EmitterSettings::creationRate))},
            {MakeValuer(1073, Text("Maximum particles2"), kLimitRange, field(&EmitterSettings::maxParticles)),
             MakeValuer(1162, Text("Randomize_rem2"), kSeedRange, field(&EmitterSettings::randomSeed))},
            {controls.AddCheckBox(1155, Text("Create in portions"), field(&EmitterSettings::createInPortions)),
             MakeHoldPortion()},
            {MakeLoopMode(), MakeChaos()},
        });
}

QWidget* CDialogParamsSystem::MakeValuer(int id, const QString& label, const ValuerRange& range,
                                         const ValueBinding& field)
{
    return Labelled(label, controls.AddValuer(id, range, field.Then([this] { document.RestartAnimation(); })));
}

QWidget* CDialogParamsSystem::MakeDuration()
{
    // Whole seconds, as the valuer shows them, so that a drag starts from the number the user sees.
    const auto get = [this] {
        return static_cast<double>(document.GetSelectedEmitter()->duration / kMillisecondsPerSecond);
    };
    const auto set = [this](double seconds) {
        const int duration = TruncateToInt(seconds) * kMillisecondsPerSecond;
        if (std::exchange(document.GetSelectedEmitter()->duration, duration) != duration)
            document.UpdateViews();
    };
    return Labelled(Text("Duration_rem2"), controls.AddValuer(1012, kDurationRange, {get, set}));
}

QWidget* CDialogParamsSystem::MakeHoldPortion()
{
    const QString text = Text("Fixed to new create");
    QWidget* box =
        controls.AddCheckBox(1371, text.section(" (", 0, 0), controls.EmitterField(&EmitterSettings::holdPortion));
    box->setToolTip(text);
    return box;
}

QWidget* CDialogParamsSystem::MakeLoopMode()
{
    QComboBox* box = controls.AddComboBox(1581, Texts({"Loop emitter No", "Loop emitter Loop", "Loop emitter Forever"}),
                                          controls.EmitterField(&EmitterSettings::loopMode));
    connect(box, &QComboBox::activated, this, [this](int mode) {
        if (static_cast<LoopMode>(mode) != LoopMode::None)
            ShowNote(Text("Warning Loop"), GetEditorOptions().showLoopNote, this);
    });
    return Labelled(Text("Loop emitter"), box);
}

QWidget* CDialogParamsSystem::MakeChaos()
{
    QCheckBox* box = controls.AddCheckBox(1043, Text("Chaos"), controls.EmitterField(&EmitterSettings::randomness));
    connect(box, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            ShowNote(Text("Warning Chaos"), GetEditorOptions().showChaosNote, this);
    });
    return box;
}

}  // namespace Zuverida
