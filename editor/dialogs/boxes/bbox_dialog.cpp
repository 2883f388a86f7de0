#include "editor/dialogs/boxes/bbox_dialog.h"

#include "editor/base/language.h"
#include "editor/dialogs/boxes/bbox_view.h"
#include "editor/dialogs/lists/dialog_scope.h"
#include "editor/document/document.h"
#include "editor/sceneview/preview/scene_preview.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "editor/sceneview/scene_toolbar.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/scene_item.h"
#include "engine/runtime/render/largest_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace Zuverida {
namespace {

constexpr int kLoop = 1581, kDuration = 1012, kRandomness = 1043, kSymmetry = 1230, kRepeats = 1439;
constexpr int kRenderStep = 1592, kGrowth = 1590, kCalculate = 1362;
constexpr std::array kRenderSteps = {1, 5, 10, 20, 50, 100, 200, 500, 1000};
/// Shown for a step from a file that the list lacks, until the user picks one.
constexpr int kUsualStep = 4;

ValueBinding Bind(auto& field)
{
    return BindField([&field]() -> auto& { return field; });
}

}  // namespace

CDialogBBox::CDialogBBox(CParticlesDoc& document, DialogScope& scope, CItem2& item, const BBOX_SETTINGS& original,
                         QWidget* parent)
    : CDialogValuer(CaptionText("MBBox"), parent), item(item), settings(original),
      preview(std::make_unique<ScenePreview>(document))
{
    // A folder is as deep as the emitters that it plays.
    const bool is3d = preview->GetScene().GetActiveEmitter().Is3d();
    scope.UseTemporaryTrack(item, is3d);
    scope.UseSceneWindow(parent);
    document.RestartAnimation();
    sceneWindow = new CTVBBox(*preview, settings, is3d);
    sceneWindow->setObjectName("5");
    sceneWindow->setMinimumSize(480, 320);
    toolbar = new CSceneToolbar(*sceneWindow);
    toolbar->setObjectName("6");
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, toolbar, 1);
    // A calculation holds the scene's emitter, which goes with the scene.
    connect(preview.get(), &ScenePreview::SceneEnding, this, [this] { StopCalculation(); });
    outlineTicks.setInterval(300);
    connect(&outlineTicks, &QTimer::timeout, sceneWindow, [this] { sceneWindow->update(); });
    outlineTicks.start();

    QFormLayout& form = GetForm();
    form.addRow(Text("BBox Loop"),
                controls.AddComboBox(kLoop, Texts({"Loop emitter No", "Loop emitter Loop", "Loop emitter Forever"}),
                                     Bind(settings.loop)));
    CValuer* duration = controls.AddValuer(kDuration, {ValueKind::TimeHundredths, 1, 10800}, Bind(settings.duration));
    form.addRow(Text("BBox Duration"), duration);
    // While a calculation runs, every setting stays greyed, also through the refreshes that show the growing box.
    // A label greys with its valuer, so that the row reads as off.
    for (QWidget* widget : {form.labelForField(duration), static_cast<QWidget*>(duration)})
        controls.EnableWhen(widget, [this] { return !run && settings.loop != BBOX_SETTINGS::Loop::None; });

    auto* random = new QHBoxLayout;
    random->addWidget(controls.AddCheckBox(kRandomness, Text("BBox Randomness"), Bind(settings.randomness)));
    QCheckBox* symmetry = controls.AddCheckBox(kSymmetry, Text("BBox Symmetry"), Bind(settings.symmetry));
    random->addWidget(symmetry);
    controls.EnableWhen(symmetry, [this] { return !run && settings.randomness; });
    form.addRow(random);
    CValuer* repeats = controls.AddValuer(kRepeats, {ValueKind::Integer, 1, 9999}, Bind(settings.repeats));
    form.addRow(Text("BBox Count"), repeats);
    for (QWidget* widget : {form.labelForField(repeats), static_cast<QWidget*>(repeats)})
        controls.EnableWhen(widget, [this] { return !run && settings.randomness; });

    QStringList steps;
    for (const int step : kRenderSteps)
        steps << QString::number(step);
    const ValueBinding stepBinding{
        [this] {
            const auto* found = std::ranges::find(kRenderSteps, settings.renderStep);
            return found == kRenderSteps.end() ? double{kUsualStep} : double(found - kRenderSteps.begin());
        },
        [this](double index) { settings.renderStep = kRenderSteps.at(static_cast<std::size_t>(index)); }};
    auto* render = new QHBoxLayout;
    render->addWidget(controls.AddComboBox(kRenderStep, steps, stepBinding));
    render->addWidget(new QLabel(Text("BBox Render2")));
    render->addStretch();
    form.addRow(Text("BBox Render1"), render);

    const ValuerRange side{ValueKind::OneDecimal, -99999, 99999};
    const std::pair<float*, float*> axes[] = {
        {&settings.x1, &settings.x2}, {&settings.y1, &settings.y2}, {&settings.z1, &settings.z2}};
    const int ids[][2] = {{1585, 1586}, {1323, 1333}, {1587, 1588}};
    const char* names[][2] = {{"x1:", "x2:"}, {"y1:", "y2:"}, {"z1:", "z2:"}};
    for (int axis = 0; axis < 3; ++axis) {
        auto* row = new QHBoxLayout;
        for (int end = 0; end < 2; ++end) {
            row->addWidget(new QLabel(names[axis][end]));
            CValuer* valuer =
                controls.AddValuer(ids[axis][end], side, Bind(end == 0 ? *axes[axis].first : *axes[axis].second));
            valuer->setMinimumWidth(80);
            row->addWidget(valuer);
        }
        row->addStretch();
        // A flat item has no depth; a rule, so that the end of a calculation, which enables everything, keeps it.
        if (axis == 2) {
            for (int index = 0; index < row->count(); ++index) {
                if (QWidget* widget = row->itemAt(index)->widget())
                    controls.EnableWhen(widget, [this, is3d] { return !run && is3d; });
            }
        }
        form.addRow(row);
    }
    form.addRow(Text("BBox Increase"),
                controls.AddValuer(kGrowth, {ValueKind::OneDecimal, -9999, 9999, 1}, Bind(settings.growth)));

    calculate = new QPushButton(Text("BBox Calculation"));
    calculate->setObjectName(QString::number(kCalculate));
    calculate->setAutoDefault(false);
    connect(calculate, &QPushButton::clicked, this, [this] { ToggleCalculation(); });
    form.addRow(calculate);

    ticks.setInterval(15);
    connect(&ticks, &QTimer::timeout, this, [this] { Advance(); });
}

CDialogBBox::~CDialogBBox()
{
    StopCalculation();
    // The window in the toolbar shows the preview, which must outlive it.
    delete toolbar;
}

void CDialogBBox::ToggleCalculation()
{
    if (run) {
        StopCalculation();
        return;
    }
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setEnabled(child == calculate || child->isAncestorOf(sceneWindow));
    // The run steps the scene's emitter itself, as fast as the render step asks. Each pass starts as the scene does,
    // on the way to the first interval, so that it is measured from where the effect begins to show.
    preview->SetPlaying(false);
    run = std::make_unique<LargestBoxRun>(preview->GetScene().GetActiveEmitter(), settings,
                                          [this] { preview->RestartAnimation(); });
    calculate->setText(Text("BBox Interrupt"));
    sceneWindow->ShowRun(run.get());
    ticks.start();
}

bool CDialogBBox::IsMainFrameInFront() const
{
    const QWidget* front = QApplication::activeWindow();
    while (front && front->parentWidget())
        front = front->parentWidget()->window();
    return front && parentWidget() && front == parentWidget()->window();
}

void CDialogBBox::Advance()
{
    // The calculation waits while the user works in another program.
    if (!run || !IsMainFrameInFront())
        return;
    // The scene's window takes the effect to its first interval; the pass begins after that.
    if (preview->GetScene().IsIdleSteppingActive()) {
        sceneWindow->update();
        return;
    }
    // Measuring is no edit: what the run writes into the item while it plays is put back.
    bool finished = false;
    {
        const ShownScene::ItemGuard guard(preview->GetScene());
        finished = run->Advance(std::max(settings.renderStep, 1));
    }
    controls.Refresh();
    sceneWindow->update();
    if (finished)
        StopCalculation();
}

void CDialogBBox::StopCalculation()
{
    ticks.stop();
    if (!run)
        return;
    sceneWindow->ShowRun(nullptr);
    // Puts the emitter's own loop and random modes back, and starts it again.
    run.reset();
    preview->SetPlaying(true);
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setEnabled(true);
    calculate->setText(Text("BBox Calculation"));
    controls.Refresh();
}

bool PlaysEmitters(const CItem2& item)
{
    if (item.IsParticleSystem())
        return true;
    const auto* folder = dynamic_cast<const CFolder*>(&item);
    return folder && folder->animated && !folder->Emitters().empty();
}

void RunBBoxDialog(CParticlesDoc& document, QWidget* parent)
{
    CItem2* item = document.GetSelectedObject();
    if (!item || !PlaysEmitters(*item))
        return;
    // Zooming and scrolling the dialog's scene is only looking.
    const ViewFactors view = item->view;
    const Camera camera = item->camera;
    std::optional<BBOX_SETTINGS> chosen;
    {
        DialogScope scope(document);
        CDialogBBox dialog(document, scope, *item, item->boundingBox, parent);
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.GetSettings();
        item->view = view;
        item->camera = camera;
    }
    if (chosen && *chosen != item->boundingBox) {
        const UndoScope step(document);
        item->boundingBox = *chosen;
    }
}

}  // namespace Zuverida
