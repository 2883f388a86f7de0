#include "editor/dialogs/legacy_beam_pages.h"

#include "editor/base/language.h"
#include "editor/dialogs/page_rows.h"
#include "engine/model/emitter/particle_type.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace Zuverida {
namespace {

using Beams = PATH_BEAM_SETTINGS;

constexpr ValuerRange kOverhangRange{ValueKind::WholePercent, 0, 999, 0.5};
constexpr ValuerRange kNoiseRateRange{ValueKind::TwoDecimals, 0, 120, 0.01};
constexpr ValuerRange kPathCountRange{ValueKind::Integer, 1, 5, 0.1};
constexpr ValuerRange kTextureSpeedRange{ValueKind::OneDecimal, 0, 9999, 0.5};
constexpr int kPageMargin = 6;

constexpr ValuerRange Whole(double min, double max)
{
    return {ValueKind::Integer, min, max, 0.5};
}

}  // namespace

LegacyBeamPages::LegacyBeamPages(CParticlesDoc& document, CControlValuer& controls)
    : document(document), controls(controls)
{
    setObjectName("1461");
    AddPage(Text("Beam_General"), MakeGeneralPage());
    AddPage(Text("Beam_Noise"), MakeNoisePage());
    AddPage(Text("Beam_Segment"), MakeSegmentPage());
    AddPage(Text("Beam_Texture"), MakeTexturePage());
    AddPage(Text("Beam_Surface"), MakeSurfacePage());
}

void LegacyBeamPages::AddPage(const QString& title, QWidget* page)
{
    page->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    addTab(page, title);
}

template <typename Field>
ValueBinding LegacyBeamPages::Bind(Field PATH_BEAM_SETTINGS::*field) const
{
    return controls.TypeField(&ParticleSettings::pathBeam, field).Then([this] { document.RestartAnimation(); });
}

template <typename Field>
ValueBinding LegacyBeamPages::BindRebuilding(Field PATH_BEAM_SETTINGS::*field) const
{
    return controls.TypeField(&ParticleSettings::pathBeam, field).Then([this] { document.RebuildLegacyBeams(); });
}

template <typename Field>
ValueBinding LegacyBeamPages::BindRebuildingOnChange(Field PATH_BEAM_SETTINGS::*field) const
{
    // A dragged whole number passes through fractions that it keeps as they were; laying the paths out again for
    // those would set the playing beam back at every step of the drag.
    const ValueBinding plain = controls.TypeField(&ParticleSettings::pathBeam, field);
    return {plain.get, [this, plain](double value) {
                const double before = plain.get();
                plain.set(value);
                if (plain.get() != before)
                    document.RebuildLegacyBeams();
            }};
}

template <typename Field>
ValueBinding LegacyBeamPages::BindWithoutRestart(Field PATH_BEAM_SETTINGS::*field) const
{
    return controls.TypeField(&ParticleSettings::pathBeam, field);
}

const PATH_BEAM_SETTINGS& LegacyBeamPages::Beam() const
{
    return document.GetSelectedParticles()->pathBeam;
}

QWidget* LegacyBeamPages::MakeGeneralPage()
{
    return MakePanel(
        670,
        {
            {Labelled(Text("Beam collapse speed"),
                      controls.AddValuer(1475, Whole(0, 9999), BindWithoutRestart(&Beams::collapseSpeed))),
             Labelled(Text("Beam overhang"),
                      controls.AddValuer(1476, kOverhangRange, BindWithoutRestart(&Beams::overhang)))},
            {controls.AddCheckBox(1478, Text("Beam simplify"), Bind(&Beams::simplifyVertices)),
             controls.AddCheckBox(1377, Text("Beam invert"), Bind(&Beams::invertPath))},
            {controls.AddCheckBox(1230, Text("Beam each particle"), Bind(&Beams::sharedCalculation).Inverted()),
             controls.AddCheckBox(1477, Text("Beam one particle"), Bind(&Beams::oneParticle))},
            {controls.AddCheckBox(1426, Text("Beam orientation"), BindWithoutRestart(&Beams::considerOrientation))},
        });
}

QWidget* LegacyBeamPages::MakeNoisePage()
{
    QWidget* noise = controls.AddCheckBox(1230, Text("Beam noise on"), Bind(&Beams::noise));
    QWidget* rate = Labelled(Text("Beam noise rate"),
                             controls.AddValuer(1465, kNoiseRateRange, BindRebuildingOnChange(&Beams::noiseRate)));
    QWidget* deviation =
        Labelled(Text("Beam noise deviation"),
                 controls.AddValuer(1467, Whole(1, 999), BindRebuildingOnChange(&Beams::noiseDeviation)));
    QWidget* paths = Labelled(Text("Beam path count"),
                              controls.AddValuer(1439, kPathCountRange, BindRebuildingOnChange(&Beams::pathCount)));
    QWidget* fixed = controls.AddCheckBox(1466, Text("Beam noise step"), Bind(&Beams::fixedNoiseStep));
    QWidget* step = controls.AddValuer(1466, Whole(10, 999), BindRebuildingOnChange(&Beams::noiseStep));

    QWidget* details = MakePanel({{rate, deviation}, {paths, fixed, step}});
    controls.EnableWhen(details, [this] { return Beam().noise; });
    controls.EnableWhen(step, [this] { return Beam().fixedNoiseStep; });
    return MakePanel(666, {{noise}, {details}});
}

QWidget* LegacyBeamPages::MakeSegmentPage()
{
    // Of the segment's numbers, only a new start position plays the beam again; the others lay the running beam out
    // anew.
    const auto valuer = [this](int id, const QString& label, const ValuerRange& range, auto field) {
        return Labelled(label, controls.AddValuer(id, range, id == 1473 ? Bind(field) : BindRebuilding(field)));
    };
    QWidget* segments = controls.AddCheckBox(1043, Text("Beam segments on"), Bind(&Beams::noSegments).Inverted());
    QWidget* details = MakePanel({
        {valuer(1469, Text("Beam segment length"), Whole(1, 9999), &Beams::segmentLength),
         valuer(1470, Text("Beam segment step"), Whole(-999, 999), &Beams::segmentStep),
         valuer(1471, Text("Beam segment limit"), Whole(0, 9999), &Beams::maxSegments)},
        {valuer(1473, Text("Beam segment start"), Whole(-9999, 9999), &Beams::startPosition),
         valuer(1474, Text("Beam segment speed"), Whole(0, 9999), &Beams::moveSpeed)},
        {Labelled(Text("Beam end"),
                  controls.AddComboBox(1479, Texts({"Beam end break", "Beam end carry", "Beam end close"}),
                                       Bind(&Beams::pathEndMode))),
         controls.AddCheckBox(1472, Text("Beam broken edges"), Bind(&Beams::brokenEdges))},
    });
    controls.EnableWhen(details, [this] { return !Beam().noSegments; });
    // A closed path breaks no segment.
    controls.EnableWhen(details->findChild<QWidget*>("1472"),
                        [this] { return Beam().pathEndMode != PathEnd::ToBeginning; });
    return MakePanel(667, {{segments}, {details}});
}

QWidget* LegacyBeamPages::MakeTexturePage()
{
    QWidget* speed =
        Labelled(Text("Beam texture speed"),
                 controls.AddValuer(33084, kTextureSpeedRange, BindWithoutRestart(&Beams::textureOffsetSpeed)));
    QWidget* stretch = controls.AddCheckBox(1043, Text("Beam texture stretch"), Bind(&Beams::stretchTexture));
    QWidget* each = controls.AddCheckBox(1377, Text("Beam texture each"), Bind(&Beams::textureEachSegment));
    controls.EnableWhen(each, [this] { return !Beam().noSegments; });
    return MakePanel(669, {{speed}, {stretch}, {each}});
}

// These are only shown.
QWidget* LegacyBeamPages::MakeSurfacePage()
{
    const auto shown = [this](const QString& label, auto field) {
        auto* number = new QLabel;
        controls.OnRefresh(number, [this, number, field] { number->setNum(Beam().*field); });
        return Labelled(label, number);
    };
    return MakePanel(668, {
                              {shown(Text("Beam surface count"), &Beams::planeCount),
                               shown(Text("Beam surface step"), &Beams::planeStep)},
                              {shown(Text("Beam surface angle"), &Beams::startAngle),
                               shown(Text("Beam surface speed"), &Beams::rotationSpeed),
                               shown(Text("Beam surface twist"), &Beams::twist)},
                          });
}

}  // namespace Zuverida
