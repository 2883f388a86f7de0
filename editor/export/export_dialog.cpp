#include "editor/export/export_dialog.h"

#include "editor/base/language.h"
#include "editor/base/log.h"
#include "editor/base/qt_text.h"
#include "editor/curves/dialogs/help_window.h"
#include "editor/export/export_dialog_controls.h"
#include "editor/export/export_run.h"
#include "editor/sceneview/export_preview.h"
#include "editor/sceneview/preview/scene_preview.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/scene_item.h"
#include "engine/runtime/state/emitter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace Zuverida {

using export_dialog::GetDesktopSize;
using export_dialog::kMaxStartTime;

namespace {

enum Control {
    kStartTime = 1077,
    kEndTime = 1079,
    kStartFrame = 1081,
    kEndFrame = 1083,
    kSingleFrame = 1093,
    kToLastParticle = 1106,
    kNtsc = 1107,
    kCustomRate = 1085,
    kPresets = 1088,
    kAddPreset = 1097,
    kDeletePreset = 1098,
    kWidth = 1089,
    kHeight = 1091,
    kKeepRatio = 1148,
    kScale = 1014,
    kSaveAlpha = 1043,
    kAlphaWithoutIntense = 1230,
    kShowPreview = 1094,
    kFieldRendering = 1096,
    kFieldOrder = 1370,
    kCentreH = 1112,
    kCentreV = 1113,
    kCodec = 1116,
    kCodecName = 1117,
    kFileName = 1104,
    kBrowse = 1105,
    kAtlasMode = 1196,
    kAtlasWidth = 1172,
    kAtlasHeight = 1173,
    kAtlasTimes = 1175,
    kEfficiency = 1174,
    kAtlasColumns = 1197,
    kAtlasRows = 1198,
};

constexpr int kSizeStep = 5;
constexpr int kSizePageStep = 20;

/// A size field whose Page Up and Page Down step by a page of its own instead of ten single steps.
class SizeSpinBox : public QSpinBox {
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if ((key == Qt::Key_PageUp || key == Qt::Key_PageDown) && event->modifiers() == Qt::NoModifier) {
            stepBy((key == Qt::Key_PageUp ? kSizePageStep : -kSizePageStep) / singleStep());
            event->accept();
            return;
        }
        QSpinBox::keyPressEvent(event);
    }
};

template <class Widget>
Widget* Named(Widget* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

QLabel* MakeLabel(const char* key, QWidget* buddy)
{
    auto* label = new QLabel(Text(key));
    label->setBuddy(buddy);
    return label;
}

QSpinBox* MakeSpin(int id, int low, int high, int step = 1, QSpinBox* spin = new QSpinBox)
{
    Named(spin, id);
    spin->setRange(low, high);
    spin->setSingleStep(step);
    return spin;
}

QComboBox* MakeSideList(int id)
{
    auto* list = Named(new QComboBox, id);
    for (const int side : ExportConfigSettings::kAtlasSides)
        list->addItem(QString::number(side), side);
    return list;
}

}  // namespace

CDialogExportConfig::CDialogExportConfig(ScenePreview& scenePreview, QWidget* parent)
    : QDialog(parent), preview(scenePreview)
{
    // Each step of the opening is in the log before it runs, so that a dialog that never opened says where it stopped.
    Log& log = GetLog();
    log.Write("Инициализация диалога экспорта");
    setObjectName("181");
    log.Write("Локализация диалога экспорта");
    setWindowTitle(Text("Export config"));
    BuildControls();
    log.Write("Загрузка настроек");
    settings.Load();
    const ShownScene& scene = preview.GetScene();
    if (scene.IsPlayable()) {
        // An emitter opens with its whole length as the range, whatever the last export chose.
        playLength = GetPlayLength(scene.GetActiveEmitter());
        for (const CDoruvEmitter* part : scene.GetActiveEmitter().Parts())
            if (const std::shared_ptr<CParticleSystemLib>& definition = part->GetDefinition())
                childTimings.push_back({definition, definition->interval1, definition->interval2});
        settings.startTime = 0;
        settings.endTime = static_cast<float>(playLength / 1000);
        settings.singleFrame = false;
    }
    if (const CItem2* owner = scene.GetOwner())
        savedZoom = owner->view.zoom;
    LoadControls();
    ConnectControls();
    log.Write("Диалога экспорта успешно инициализирован");
}

CDialogExportConfig::~CDialogExportConfig()
{
    previewWindow->StopRecording();
    if (CItem2* owner = preview.GetScene().GetOwner())
        owner->view.zoom = savedZoom;
    // Whatever changed the emitters' intervals meanwhile, they leave as they came.
    for (const ChildTiming& child : childTimings) {
        child.definition->interval2 = child.percent;
        child.definition->interval1 = child.interval1;
    }
}

void CDialogExportConfig::keyPressEvent(QKeyEvent* event)
{
    // F1 where no field takes it: the caption's help button of other window systems.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelpTopic("::/EXPORT.htm", *this);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CDialogExportConfig::IsExporting() const
{
    return previewWindow->IsRecording();
}

void CDialogExportConfig::BuildControls()
{
    const QSize screen = GetDesktopSize();
    startTime = Named(new QDoubleSpinBox, kStartTime);
    endTime = Named(new QDoubleSpinBox, kEndTime);
    for (QDoubleSpinBox* time : {startTime, endTime}) {
        time->setDecimals(3);
    }
    startFrame = MakeSpin(kStartFrame, 0, 0);
    endFrame = MakeSpin(kEndFrame, 0, 0);
    singleFrame = Named(new QCheckBox(Text("Single frame")), kSingleFrame);
    toLastParticle = Named(new QCheckBox(Text("To last particle")), kToLastParticle);
    auto* frames = Named(new QGroupBox(Text("Frames")), 1076);
    auto* framesGrid = new QGridLayout(frames);
    framesGrid->addWidget(startTime, 0, 0);
    framesGrid->addWidget(MakeLabel("Start time", startTime), 0, 1);
    framesGrid->addWidget(endTime, 1, 0);
    framesGrid->addWidget(MakeLabel("End time", endTime), 1, 1);
    framesGrid->addWidget(startFrame, 2, 0);
    framesGrid->addWidget(MakeLabel("Start frame", startFrame), 2, 1);
    framesGrid->addWidget(endFrame, 3, 0);
    framesGrid->addWidget(MakeLabel("End frame", endFrame), 3, 1);
    framesGrid->addWidget(singleFrame, 4, 0, 1, 2);
    framesGrid->addWidget(toLastParticle, 5, 0, 1, 2);

    auto* rate = Named(new QGroupBox(Text("Frame rate")), 1114);
    auto* rateGrid = new QGridLayout(rate);
    const char* rateKeys[] = {"NTSC", "PAL", "SECAM", "Custom Video"};
    for (int index = 0; index < 4; ++index) {
        rates[index] = Named(new QRadioButton(Text(rateKeys[index])), kNtsc + index);
        rateGrid->addWidget(rates[index], index / 2, index % 2);
    }
    customRate = MakeSpin(kCustomRate, 1, ExportConfigSettings::kMaxCustomRate);
    rateGrid->addWidget(customRate, 2, 0, 1, 2);

    auto* size = Named(new QGroupBox(Text("Size and Alpha")), 1087);
    auto* sizeGrid = new QGridLayout(size);
    presetList = Named(new QComboBox, kPresets);
    addPreset = Named(new QPushButton("+"), kAddPreset);
    deletePreset = Named(new QPushButton("-"), kDeletePreset);
    for (QPushButton* button : {addPreset, deletePreset})
        button->setFixedWidth(28);
    width = MakeSpin(kWidth, ExportConfigSettings::kMinFrameSide, screen.width(), kSizeStep, new SizeSpinBox);
    height = MakeSpin(kHeight, ExportConfigSettings::kMinFrameSide, screen.height(), kSizeStep, new SizeSpinBox);
    keepRatio = Named(new QCheckBox(Text("Constrain Proportions")), kKeepRatio);
    scale = Named(new QDoubleSpinBox, kScale);
    scale->setRange(0, 50);
    scale->setSingleStep(0.05);
    saveAlpha = Named(new QCheckBox(Text("Save alpha")), kSaveAlpha);
    alphaWithoutIntense = Named(new QCheckBox(Text("Alpha without intense")), kAlphaWithoutIntense);
    showPreview = Named(new QCheckBox(Text("Show preview")), kShowPreview);
    auto* presetRow = new QHBoxLayout;
    presetRow->addWidget(presetList, 1);
    presetRow->addWidget(addPreset);
    presetRow->addWidget(deletePreset);
    sizeGrid->addLayout(presetRow, 0, 0, 1, 2);
    sizeGrid->addWidget(width, 1, 0);
    sizeGrid->addWidget(MakeLabel("Frame width", width), 1, 1);
    sizeGrid->addWidget(height, 2, 0);
    sizeGrid->addWidget(MakeLabel("Frame height", height), 2, 1);
    sizeGrid->addWidget(keepRatio, 3, 0, 1, 2);
    sizeGrid->addWidget(scale, 4, 0);
    sizeGrid->addWidget(MakeLabel("Scale", scale), 4, 1);
    sizeGrid->addWidget(saveAlpha, 5, 0, 1, 2);
    sizeGrid->addWidget(alphaWithoutIntense, 6, 0, 1, 2);
    sizeGrid->addWidget(showPreview, 7, 0, 1, 2);
    // The field order is kept in the settings file and a run follows it, but the dialog does not offer it.
    fieldOrder = Named(new QComboBox, kFieldOrder);
    for (const char* key : {"Field Off", "Field Upper First", "Field Lower First"})
        fieldOrder->addItem(Text(key));
    auto* fieldRendering = Named(MakeLabel("Field Rendering", fieldOrder), kFieldRendering);
    sizeGrid->addWidget(fieldOrder, 8, 0);
    sizeGrid->addWidget(fieldRendering, 8, 1);
    fieldOrder->hide();
    fieldRendering->hide();

    Log& log = GetLog();
    log.Write("Создание сцены диалога экспорта");
    log.Write("Установка данных экспорта для сцены");
    log.Write("Команда Create для диалога экспорта");
    previewWindow = new CTVPreview(preview);
    previewWindow->setObjectName("preview");
    previewWindow->setMinimumSize(360, 288);
    auto* centreH = Named(new QPushButton(Text("Centre H")), kCentreH);
    auto* centreV = Named(new QPushButton(Text("Centre V")), kCentreV);
    connect(centreH, &QPushButton::clicked, this, [this] {
        previewWindow->SetOffset({0, previewWindow->GetViewOffset().y()});
    });
    connect(centreV, &QPushButton::clicked, this, [this] {
        previewWindow->SetOffset({previewWindow->GetViewOffset().x(), 0});
    });

    codecButton = Named(new QPushButton(Text("Codec")), kCodec);
    codecName = Named(new QLineEdit, kCodecName);
    codecName->setReadOnly(true);
    fileName = Named(new QLineEdit, kFileName);
    fileName->setMinimumWidth(280);
    auto* browse = Named(new QPushButton(Text("Browse")), kBrowse);
    connect(browse, &QPushButton::clicked, this, &CDialogExportConfig::OnBrowse);
    atlasMode = Named(new QComboBox, kAtlasMode);
    for (const char* key : {"Without atlas", "Atlas on size", "Atlas on frames"})
        atlasMode->addItem(Text(key));
    atlasWidth = MakeSideList(kAtlasWidth);
    atlasHeight = MakeSideList(kAtlasHeight);
    atlasTimes = Named(new QLabel("X"), kAtlasTimes);
    efficiency = Named(new QLabel(Text("Efficiency") + " -100%"), kEfficiency);
    efficiency->hide();
    atlasColumns = MakeSpin(kAtlasColumns, 1, ExportConfigSettings::kMaxCells);
    atlasRows = MakeSpin(kAtlasRows, 1, ExportConfigSettings::kMaxCells);

    auto* output = new QGridLayout;
    output->addWidget(codecButton, 0, 0);
    output->addWidget(codecName, 0, 1, 1, 5);
    output->addWidget(Named(new QLabel(Text("Export file")), 1115), 1, 0);
    output->addWidget(fileName, 1, 1, 1, 4);
    output->addWidget(browse, 1, 5);
    output->addWidget(atlasMode, 2, 0, 1, 2);
    output->addWidget(atlasWidth, 2, 2);
    output->addWidget(atlasColumns, 2, 2);
    output->addWidget(atlasTimes, 2, 3);
    output->addWidget(atlasHeight, 2, 4);
    output->addWidget(atlasRows, 2, 4);
    output->addWidget(efficiency, 2, 5);
    output->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox;
    exportButton = buttons->addButton(Text("Export"), QDialogButtonBox::AcceptRole);
    exportButton->setObjectName("1");
    exportButton->setDefault(true);
    cancelButton = buttons->addButton(Text("Cancel"), QDialogButtonBox::RejectRole);
    cancelButton->setObjectName("2");
    // Enter exports, whichever button was used last.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(button == exportButton);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialogExportConfig::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialogExportConfig::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(frames);
    left->addWidget(rate);
    left->addWidget(size);
    left->addStretch();
    auto* centre = new QHBoxLayout;
    centre->addStretch();
    centre->addWidget(centreH);
    centre->addWidget(centreV);
    auto* right = new QVBoxLayout;
    right->addWidget(previewWindow, 1);
    right->addLayout(centre);
    right->addLayout(output);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(buttons);
}

void CDialogExportConfig::LoadControls()
{
    Log& log = GetLog();
    log.Write("Обновление информации о кодеках");
    UpdateCodecName();

    log.Write("Инициализация полей диалога экспорта");
    const bool playable = preview.GetScene().IsPlayable();
    startTime->setRange(0, std::min<double>(kMaxStartTime, settings.singleFrame ? kMaxStartTime : settings.endTime));
    startTime->setValue(settings.startTime);
    endTime->setRange(settings.startTime, playable ? playLength / 1000 : std::max(10.0f, settings.endTime));
    endTime->setValue(settings.endTime);
    startFrame->setSingleStep(1);
    endFrame->setSingleStep(1);
    customRate->setValue(static_cast<int>(settings.customRate));
    rates[static_cast<int>(settings.rateStandard)]->setChecked(true);
    customRate->setEnabled(settings.rateStandard == RateStandard::Custom);
    if (settings.rateStandard != RateStandard::Custom)
        customRate->setValue(settings.GetRate());

    // The fields hold the size within the screen; what they show is what the settings keep.
    width->setValue(settings.width);
    height->setValue(settings.height);
    settings.width = width->value();
    settings.height = height->value();
    previewWindow->SetOutputSize({settings.width, settings.height});
    FillPresetList();
    fieldOrder->setCurrentIndex(settings.fieldOrder);

    showPreview->setChecked(settings.showPreview);
    if (!settings.showPreview)
        previewWindow->StopAnimation();
    // Only an emitter that plays to the end of its life has a last particle to wait for. Where it is not offered it
    // does not hold either, whatever the last export chose; where it holds, single frame does not.
    const bool hasLastParticle =
        std::ranges::any_of(childTimings, [](const ChildTiming& child) { return child.percent == 100; });
    toLastParticle->setEnabled(hasLastParticle);
    settings.toLastParticle = hasLastParticle && settings.toLastParticle;
    settings.singleFrame = settings.singleFrame && !settings.toLastParticle;
    toLastParticle->setChecked(settings.toLastParticle);
    singleFrame->setChecked(settings.singleFrame);
    fileName->setText(ToQt(settings.fileName));
    atlasWidth->setCurrentIndex(atlasWidth->findData(settings.atlasWidth));
    atlasHeight->setCurrentIndex(atlasHeight->findData(settings.atlasHeight));
    atlasColumns->setValue(settings.atlasColumns);
    atlasRows->setValue(settings.atlasRows);
    atlasMode->setCurrentIndex(static_cast<int>(settings.atlasMode));
    UpdateFrameRange();
    OnFileName();
    if (settings.singleFrame)
        OnSingleFrame(true);
    else if (settings.toLastParticle)
        OnToLastParticle(true);

    log.Write("Определяется наличие аддитивного-блендинга в спецэффекте");
    log.Write("Обновление настроек альфа-канала");
    // A box that the file type has switched off is not checked either, so that what it shows is what a run does.
    alphaWithoutIntense->setChecked(settings.alphaWithoutIntense);
    settings.saveAlpha = saveAlpha->isEnabled() && settings.saveAlpha;
    saveAlpha->setChecked(settings.saveAlpha);
    UpdateAlphaControls();

    log.Write("Установка стартового масштаба");
    const CItem2* owner = preview.GetScene().GetOwner();
    scale->setValue(owner ? owner->view.zoom : 1);
    scale->setEnabled(owner && !preview.GetScene().GetActiveViewCamera());
}

void CDialogExportConfig::ConnectControls()
{
    using Spin = QSpinBox;
    using Real = QDoubleSpinBox;
    connect(startTime, &Real::valueChanged, this, &CDialogExportConfig::OnStartTime);
    connect(endTime, &Real::valueChanged, this, &CDialogExportConfig::OnEndTime);
    connect(startFrame, &Spin::valueChanged, this, &CDialogExportConfig::OnStartFrame);
    connect(endFrame, &Spin::valueChanged, this, &CDialogExportConfig::OnEndFrame);
    connect(singleFrame, &QCheckBox::toggled, this, &CDialogExportConfig::OnSingleFrame);
    connect(toLastParticle, &QCheckBox::toggled, this, &CDialogExportConfig::OnToLastParticle);
    for (QRadioButton* button : rates)
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                OnRate();
        });
    connect(customRate, &Spin::valueChanged, this, &CDialogExportConfig::OnRate);
    connect(width, &Spin::valueChanged, this, &CDialogExportConfig::OnWidth);
    connect(height, &Spin::valueChanged, this, &CDialogExportConfig::OnHeight);
    connect(keepRatio, &QCheckBox::toggled, this,
            [this](bool on) { settings.aspectRatio = on ? static_cast<double>(height->value()) / width->value() : 0; });
    connect(presetList, &QComboBox::activated, this, &CDialogExportConfig::OnPreset);
    connect(addPreset, &QPushButton::clicked, this, &CDialogExportConfig::OnAddPreset);
    connect(deletePreset, &QPushButton::clicked, this, &CDialogExportConfig::OnDeletePreset);
    connect(scale, &Real::valueChanged, this, [this](double value) {
        if (CItem2* owner = preview.GetScene().GetOwner()) {
            owner->view.zoom = static_cast<float>(value);
            previewWindow->update();
        }
    });
    connect(saveAlpha, &QCheckBox::toggled, this, [this](bool on) {
        settings.saveAlpha = on;
        UpdateAlphaControls();
    });
    connect(alphaWithoutIntense, &QCheckBox::toggled, this, [this](bool on) { settings.alphaWithoutIntense = on; });
    connect(showPreview, &QCheckBox::toggled, this, &CDialogExportConfig::OnShowPreview);
    connect(fieldOrder, &QComboBox::currentIndexChanged, this,
            [this](int row) { settings.fieldOrder = std::max(row, 0); });
    connect(codecButton, &QPushButton::clicked, this, &CDialogExportConfig::OnCodec);
    connect(fileName, &QLineEdit::textChanged, this, &CDialogExportConfig::OnFileName);
    connect(atlasMode, &QComboBox::currentIndexChanged, this, &CDialogExportConfig::OnAtlasMode);
    connect(atlasWidth, &QComboBox::currentIndexChanged, this,
            [this] { settings.atlasWidth = atlasWidth->currentData().toInt(); });
    connect(atlasHeight, &QComboBox::currentIndexChanged, this,
            [this] { settings.atlasHeight = atlasHeight->currentData().toInt(); });
    connect(atlasColumns, &Spin::valueChanged, this, [this](int value) { settings.atlasColumns = value; });
    connect(atlasRows, &Spin::valueChanged, this, [this](int value) { settings.atlasRows = value; });
    connect(previewWindow, &CTV::RecordingStopped, this, &CDialogExportConfig::EndExportUi);
}

}  // namespace Zuverida
