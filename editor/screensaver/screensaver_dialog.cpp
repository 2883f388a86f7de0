#include "editor/screensaver/screensaver_dialog.h"

#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/screensaver/screensaver_build.h"
#include "editor/tree/icons/tree_images.h"
#include "editor/widgets/small_controls.h"
#include "engine/base/file_io.h"
#include "engine/model/items/folder.h"
#include "platform/render/display_sizes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>

namespace Zuverida {
namespace {

enum Control {
    kPlaylist = 1395,
    kTitleLabel = 1396,
    kTitle = 1111,
    kAboutLabel = 1399,
    kAbout = 1398,
    kResolutionLabel = 1404,
    kResolution = 1403,
    kChange = 1120,
    kOrderGroup = 1408,
    kKeepOrder = 1405,
    kAlphabetical = 1406,
    kGroupByFirst = 1407,
    kRandom = 1230,
    kOnePerGroup = 1093,
    kTextureGroup = 1183,
    kNoFiltering = 1409,
    kPointFiltering = 1184,
    kLinearFiltering = 1185,
    kMipMaps = 1043,
    kOpenProject = 1118,
    kSaveProject = 1119,
    kInfoText = 1011,
    kShowNote = 1043,
};

constexpr QSize kFallbackSize(1024, 768);

template <class Widget>
Widget* Named(Widget* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

/// Names the file without its folder, as the overwrite question does.
QString FileMessage(const QString& path, const char* key)
{
    return Text("File") + " " + QFileInfo(path).fileName() + " " + Text(key) + ".";
}

FileRequest MakeProjectRequest(FolderSlot slot)
{
    return {slot, Text("SS Projects") + " (*.nytep)", {}, "nytep"};
}

QRadioButton* AddRadio(QButtonGroup& group, QBoxLayout& layout, int id, const char* key, int value)
{
    auto* radio = Named(new QRadioButton(Text(key)), id);
    group.addButton(radio, value);
    layout.addWidget(radio);
    return radio;
}

}  // namespace

std::vector<QSize> GetScreenResolutions()
{
    std::vector<QSize> sizes = Gpu::ListDisplaySizes();
    // A display that tells nothing of its modes still offers the size that it has.
    if (sizes.empty()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        sizes.push_back(screen ? screen->size() * screen->devicePixelRatio() : kFallbackSize);
    }
    return sizes;
}

CDialogScreensaver::CDialogScreensaver(CParticlesDoc& document, QWidget* parent)
    : QDialog(parent), document(document), resolutions(GetScreenResolutions())
{
    setObjectName("627");
    setWindowTitle(Text("DSS_Title"));
    if (std::optional<ScreensaverSettings> last = ReadScreensaverSettings(GetLastScreensaverSettingsPath()))
        settings = std::move(*last);

    playlist = Named(new QTreeWidget, kPlaylist);
    playlist->setHeaderHidden(true);
    playlist->setRootIsDecorated(false);
    playlist->setSelectionMode(QAbstractItemView::NoSelection);
    playlist->setMinimumWidth(220);

    auto* buttons = new QDialogButtonBox;
    build = buttons->addButton(Text("Export"), QDialogButtonBox::AcceptRole);
    build->setObjectName("1");
    buttons->addButton(Text("Cancel"), QDialogButtonBox::RejectRole)->setObjectName("2");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* files = new QHBoxLayout;
    files->addWidget(new CRolOver(kOpenProject, "open", Text("SS Open tip")));
    files->addWidget(new CRolOver(kSaveProject, "save", Text("SS Save tip")));
    files->addStretch();
    files->addWidget(buttons);

    auto* columns = new QHBoxLayout;
    columns->addWidget(playlist, 1);
    columns->addWidget(MakeOptions());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(files);

    Connect();
    CollectEntries();
    ShowSettings();
    build->setEnabled(!settings.entries.empty());
}

QWidget* CDialogScreensaver::MakeOptions()
{
    title = Named(new QLineEdit, kTitle);
    about = Named(new QPlainTextEdit, kAbout);
    about->setTabChangesFocus(true);
    about->setFixedHeight(about->fontMetrics().lineSpacing() * 4 + 12);
    resolution = Named(new QComboBox, kResolution);
    for (const QSize& size : resolutions)
        resolution->addItem(QString("%1 x %2").arg(size.width()).arg(size.height()));
    changeMode = Named(new QCheckBox(Text("DSS_Change")), kChange);

    auto* orderBox = Named(new QGroupBox(Text("DSS_Sort_Info")), kOrderGroup);
    auto* orderLayout = new QVBoxLayout(orderBox);
    order = new QButtonGroup(this);
    AddRadio(*order, *orderLayout, kKeepOrder, "DSS_Sort_No", ScreensaverSettings::KeepOrder);
    AddRadio(*order, *orderLayout, kAlphabetical, "DSS_Sort_Alphabet", ScreensaverSettings::Alphabetical);
    AddRadio(*order, *orderLayout, kGroupByFirst, "DSS_Sort_Group", ScreensaverSettings::GroupByFirstCharacter);
    random = Named(new QCheckBox(Text("DSS_Random")), kRandom);
    onePerGroup = Named(new QCheckBox(Text("DSS_One")), kOnePerGroup);
    orderLayout->addWidget(random);
    orderLayout->addWidget(onePerGroup);

    auto* textureBox = Named(new QGroupBox(Text("Texture info")), kTextureGroup);
    auto* textureLayout = new QVBoxLayout(textureBox);
    filter = new QButtonGroup(this);
    AddRadio(*filter, *textureLayout, kNoFiltering, "No Filtering", ScreensaverSettings::NoFiltering);
    AddRadio(*filter, *textureLayout, kPointFiltering, "Point Filtering", ScreensaverSettings::PointFiltering);
    AddRadio(*filter, *textureLayout, kLinearFiltering, "Linear Filtering", ScreensaverSettings::LinearFiltering);
    mipMaps = Named(new QCheckBox(Text("Use MipMap")), kMipMaps);
    textureLayout->addWidget(mipMaps);

    auto* options = new QWidget;
    auto* grid = new QGridLayout(options);
    grid->setContentsMargins({});
    grid->addWidget(Named(new QLabel(Text("DSS_Name")), kTitleLabel), 0, 0);
    grid->addWidget(title, 0, 1);
    grid->addWidget(Named(new QLabel(Text("DSS_About")), kAboutLabel), 1, 0, Qt::AlignTop);
    grid->addWidget(about, 1, 1);
    grid->addWidget(Named(new QLabel(Text("DSS_ScreenResolution")), kResolutionLabel), 2, 0);
    grid->addWidget(resolution, 2, 1);
    grid->addWidget(changeMode, 3, 1);
    grid->addWidget(orderBox, 4, 0, 1, 2);
    grid->addWidget(textureBox, 5, 0, 1, 2);
    grid->setRowStretch(6, 1);
    options->setMinimumWidth(360);
    return options;
}

void CDialogScreensaver::Connect()
{
    connect(order, &QButtonGroup::idClicked, this, [this](int mode) {
        settings.sortMode = mode;
        ApplySortMode();
    });
    connect(random, &QCheckBox::clicked, this, [this](bool on) { settings.random = on; });
    connect(onePerGroup, &QCheckBox::clicked, this, [this](bool on) { settings.onePerGroup = on; });
    connect(changeMode, &QCheckBox::clicked, this, [this](bool on) { settings.changeDisplayMode = on; });
    connect(resolution, &QComboBox::activated, this, [this](int index) {
        settings.width = resolutions.at(static_cast<std::size_t>(index)).width();
        settings.height = resolutions.at(static_cast<std::size_t>(index)).height();
    });
    connect(title, &QLineEdit::textEdited, this, [this](const QString& text) { settings.title = ToUtf8(text); });
    connect(about, &QPlainTextEdit::textChanged, this, [this] { settings.about = ToUtf8(about->toPlainText()); });
    connect(filter, &QButtonGroup::idClicked, this, [this](int value) { settings.textureFilter = value; });
    connect(mipMaps, &QCheckBox::clicked, this, [this](bool on) { settings.mipMaps = on; });
    connect(findChild<QToolButton*>(QString::number(kOpenProject)), &QToolButton::clicked, this,
            [this] { OnOpenProject(); });
    connect(findChild<QToolButton*>(QString::number(kSaveProject)), &QToolButton::clicked, this,
            [this] { OnSaveProject(); });
}

void CDialogScreensaver::CollectEntries()
{
    settings.entries.clear();
    Zuverida::CollectEntries(document.GetRootFolder(), settings.entries);
}

void CDialogScreensaver::ApplySortMode()
{
    const int mode = settings.sortMode;
    if (QAbstractButton* button = order->button(mode))
        button->setChecked(true);
    if (mode >= ScreensaverSettings::KeepOrder && mode <= ScreensaverSettings::GroupByFirstCharacter) {
        random->setEnabled(mode != ScreensaverSettings::Alphabetical);
        onePerGroup->setEnabled(mode == ScreensaverSettings::GroupByFirstCharacter);
    }
    random->setChecked(settings.random);
    onePerGroup->setChecked(settings.onePerGroup);
    Zuverida::ApplySortMode(settings);
    FillEntryTree();
}

void CDialogScreensaver::FillEntryTree()
{
    // The entries show the same pictures as the project tree.
    TreeImages images;
    std::vector<QIcon> iconOfItem;
    for (CItem2* item : CollectPlayableItems(document.GetRootFolder()))
        iconOfItem.push_back(images.GetIcon(document.File().icons, TreeNode{item}, false));

    playlist->clear();
    for (const ScreensaverEntry& entry : settings.entries) {
        auto* row = new QTreeWidgetItem(playlist, {GetEntryText(settings, entry)});
        const auto index = static_cast<std::size_t>(entry.documentIndex);
        if (index < iconOfItem.size())
            row->setIcon(0, iconOfItem[index]);
    }
}

void CDialogScreensaver::ShowSettings()
{
    title->setText(ToQt(settings.title));
    about->setPlainText(ToQt(settings.about));
    const QSize chosen(settings.width, settings.height);
    auto found = std::ranges::find(resolutions, chosen);
    if (found == resolutions.end()) {
        // 1024 x 768, or the largest size where the display does not offer that.
        found = std::ranges::find(resolutions, kFallbackSize);
        if (found == resolutions.end())
            found = std::prev(resolutions.end());
        settings.width = found->width();
        settings.height = found->height();
    }
    resolution->setCurrentIndex(static_cast<int>(found - resolutions.begin()));
    changeMode->setChecked(settings.changeDisplayMode);
    const int shownFilter = settings.textureFilter == ScreensaverSettings::NoFiltering      ? kNoFiltering
                            : settings.textureFilter == ScreensaverSettings::PointFiltering ? kPointFiltering
                                                                                            : kLinearFiltering;
    findChild<QRadioButton*>(QString::number(shownFilter))->setChecked(true);
    mipMaps->setChecked(settings.mipMaps);
    ApplySortMode();
}

void CDialogScreensaver::OnOpenProject()
{
    const QString chosen = GetPrompts().AskOpenPath(MakeProjectRequest(FolderSlot::OpenScreensaverProject));
    if (chosen.isEmpty())
        return;
    if (!FileExists(ToUtf8(chosen))) {
        GetPrompts().ShowError(FileMessage(chosen, "does not exist"));
        return;
    }
    std::optional<ScreensaverSettings> read = ReadScreensaverSettings(chosen);
    if (!read) {
        GetPrompts().ShowError(FileMessage(chosen, "SS Bad project"));
        return;
    }
    settings = std::move(*read);
    CollectEntries();
    ShowSettings();
}

void CDialogScreensaver::OnSaveProject()
{
    const QString chosen = GetPrompts().AskSavePath(MakeProjectRequest(FolderSlot::SaveScreensaverProject));
    if (chosen.isEmpty())
        return;
    if (!WriteScreensaverSettings(chosen, settings))
        GetPrompts().ShowError(Text("SS Project not saved").arg(chosen));
}

void CDialogScreensaver::accept()
{
    const FileRequest request{FolderSlot::ScreensaverProgram,
                              Text("SS Programs") + " (*.exe);;" + Text("SS Screensavers") + " (*.scr)",
                              {},
                              "exe"};
    const QString target = GetPrompts().AskSavePath(request);
    if (target.isEmpty())
        return;
    if (const ScreensaverBuildResult built = BuildScreensaver(document, settings, target, GetScreensaverTemplatePath());
        !built) {
        GetPrompts().ShowError(built.error);
        return;
    }
    if (GetEditorOptions().showScreensaverNote && QFileInfo(target).suffix().toLower() == "scr")
        CDialogScreensaverInfo(target, this).exec();
    // The settings of a build that worked are those that the builder opens with next time.
    static_cast<void>(WriteScreensaverSettings(GetLastScreensaverSettingsPath(), settings));
    QDialog::accept();
}

CDialogScreensaverInfo::CDialogScreensaverInfo(const QString& target, QWidget* parent) : QDialog(parent)
{
    setObjectName("633");
    setWindowTitle(Text("SI Title"));
    auto* text = Named(new QLabel(Text("SI Info1") + "\n" + target + "\n\n" + Text("SI Info2")), kInfoText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setMinimumWidth(420);
    show = Named(new QCheckBox(Text("SI Show")), kShowNote);
    show->setChecked(true);
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(Text("OK"), QDialogButtonBox::RejectRole);
    ok->setObjectName("2");
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(show);
    layout->addWidget(buttons);
}

void CDialogScreensaverInfo::reject()
{
    if (!show->isChecked()) {
        GetEditorOptions().showScreensaverNote = false;
        GetEditorOptions().Save();
    }
    QDialog::reject();
}

void RunScreensaverBuilder(CParticlesDoc& document, QWidget* parent)
{
    CDialogScreensaver(document, parent).exec();
}

}  // namespace Zuverida
