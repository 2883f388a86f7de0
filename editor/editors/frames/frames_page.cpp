#include "editor/editors/frames/frames_page.h"

#include "editor/base/dropped_files.h"
#include "editor/base/language.h"
#include "editor/base/tee_file_mode.h"
#include "editor/content/dialogs/load_source_dialog.h"
#include "editor/editors/storage/storage_dialog.h"
#include "editor/widgets/small_controls.h"
#include "engine/pictures/manager.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

namespace Zuverida {
namespace {

/// Frames per second.
constexpr ValuerRange kSpeedRange{ValueKind::OneDecimal, 0, 99.9, 0.1};

enum Storage { kNowhere = -1, kIndependent, kInStore };

QLayout* MakeRow(std::initializer_list<QWidget*> controls)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    for (QWidget* control : controls)
        row->addWidget(control);
    row->addStretch();
    return row;
}

}  // namespace

QGridLayout& FramesPage::Build(QWidget* previewWindow, const Captions& captions, const Timing& timing)
{
    setAcceptDrops(true);
    preview = previewWindow;

    auto* beside = new QVBoxLayout;
    beside->addLayout(MakeCommands(captions));
    beside->addLayout(MakeStorageChoice());
    auto* own = new QGridLayout;
    own->setColumnStretch(1, 1);
    beside->addLayout(own);
    beside->addStretch();

    auto* page = new QGridLayout(this);
    page->setSpacing(5);
    page->addLayout(MakeBrowser(captions.frames), 0, 0);
    page->addLayout(beside, 0, 1);
    page->addLayout(MakeTiming(captions, timing), 1, 0, 1, 2);
    page->setColumnStretch(1, 1);
    page->setRowStretch(2, 1);
    return *own;
}

QLayout* FramesPage::MakeBrowser(const char* framesKey)
{
    preview->setFixedSize(kPreviewSize);
    preview->setCursor(Qt::PointingHandCursor);
    preview->setToolTip(Text("Frames preview tip"));
    preview->installEventFilter(this);
    EnableEditWhen(preview, [] { return true; });

    const auto makeArrow = [this](int id, const char* icon, const char* tipKey, int steps) {
        auto* arrow = new CRolOver(id, icon, Text(tipKey), this);
        connect(arrow, &CRolOver::clicked, this, [this, steps] { StepFrame(steps); });
        EnableEditWhen(arrow, [this] { return GetFrameCount() > 1; });
        return arrow;
    };
    auto* counter = new QLabel(this);
    counter->setObjectName("1311");
    controls.OnRefresh(counter, [this, counter] {
        const int count = GetFrameCount();
        counter->setText(QString("%1/%2").arg(count > 0 ? GetFrames()->currentFrame + 1 : 0).arg(count));
    });

    auto* caption = new QLabel(Text(framesKey), this);
    caption->setObjectName("1129");
    EnableEditWhen(caption, [this] { return GetFrameCount() > 1; });
    auto* count = new QHBoxLayout;
    count->addStretch();
    count->addWidget(caption);
    count->addWidget(counter);
    count->addStretch();

    auto* browser = new QGridLayout;
    browser->addWidget(preview, 0, 0, 1, 3);
    browser->addWidget(makeArrow(1120, "frame_previous", "Previous frame tip", -1), 1, 0);
    browser->addLayout(count, 1, 1);
    browser->addWidget(makeArrow(1121, "frame_next", "Next frame tip", 1), 1, 2);
    browser->setRowStretch(2, 1);
    return browser;
}

QLayout* FramesPage::MakeCommands(const Captions& captions)
{
    const auto canLoad = [this] { return IsEditable(); };
    // Where the frames cannot be edited they can still be saved or removed.
    const auto canSave = [this] { return !IsEditable() || GetFrameCount() > 0; };
    const auto canDelete = [this] { return IsEditable() && HasOwnFrames(); };
    const auto canDeleteAll = [this] { return !IsEditable() || CanDeleteAll(); };
    const auto canReload = [this] { return IsEditable() && CanReload(); };
    const auto save = [this] {
        if (GetFrameCount() > 0)
            Save();
    };

    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    grid->setColumnStretch(2, 1);
    grid->addWidget(MakeCommand(
                        1118, "open", captions.load, [this] { OnLoad(); }, canLoad),
                    0, 0);
    grid->addWidget(MakeCommand(1119, "save", captions.save, save, canSave), 1, 0);
    QWidget* reload = MakeCommand(
        1315, "reload", captions.reload, [this] { OnReload(); }, canReload);
    reload->setVisible(OffersReload());
    grid->addWidget(reload, 2, 0);
    grid->addWidget(MakeCommand(
                        1122, "frame_delete", captions.deleteFrame, [this] { OnDeleteFrame(); }, canDelete),
                    0, 1);
    grid->addWidget(MakeCommand(
                        1124, "delete", captions.deleteAll, [this] { OnDeleteAll(); }, canDeleteAll),
                    1, 1);
    return grid;
}

QWidget* FramesPage::MakeCommand(int id, const char* icon, const char* textKey, std::function<void()> run,
                                 std::function<bool()> isEnabled)
{
    auto* button = new CRolOver(id, icon, {}, this);
    button->setText(Text(textKey));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(button, &CRolOver::clicked, this, std::move(run));
    controls.EnableWhen(button, std::move(isEnabled));
    return button;
}

QLayout* FramesPage::MakeStorageChoice()
{
    const ValueBinding storage{[this]() -> double {
                                   return GetFrameCount() == 0 ? kNowhere
                                                               : (GetFrames()->IsLink() ? kInStore : kIndependent);
                               },
                               [this](double value) { SetInStore(value == static_cast<double>(kInStore)); }};
    QWidget* independent = controls.AddRadioButton(1135, Text("Independent shape"), storage, kIndependent);
    QWidget* inStore = controls.AddRadioButton(1136, Text("Shape to library"), storage, kInStore);
    for (QWidget* button : {independent, inStore})
        // Started on a timeline's file, the frames stay where that program keeps them.
        EnableEditWhen(button, [this] { return CanChangeStorage() && !IsTeeFileMode(); });
    return MakeRow({independent, inStore});
}

QLayout* FramesPage::MakeTiming(const Captions& captions, const Timing& timing)
{
    QWidget* overLife = controls.AddCheckBox(1377, Text(captions.overLife), timing.overLife);
    QWidget* randomStart = controls.AddCheckBox(1131, Text(captions.randomStart), timing.randomStart);
    QWidget* speed = Labelled(Text(captions.speed), controls.AddValuer(1132, kSpeedRange, timing.speed));
    QWidget* hasRange = controls.AddCheckBox(1426, Text("Speed frame2 to"), timing.hasSpeedRange);
    QWidget* maxSpeed = controls.AddValuer(1426, kSpeedRange, timing.maxSpeed);
    speed->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);

    const auto playsBySpeed = [this, timing] { return GetFrameCount() > 1 && timing.overLife.get() == 0; };
    EnableEditWhen(overLife, [this] { return GetFrameCount() > 1; });
    for (QWidget* control : {randomStart, speed, hasRange})
        EnableEditWhen(control, playsBySpeed);
    EnableEditWhen(maxSpeed, [=] { return playsBySpeed() && timing.hasSpeedRange.get() != 0; });

    auto* rows = new QVBoxLayout;
    rows->addLayout(MakeRow({overLife, randomStart}));
    rows->addLayout(MakeRow({speed, hasRange, maxSpeed}));
    return rows;
}

void FramesPage::EnableEditWhen(QWidget* control, std::function<bool()> condition)
{
    controls.EnableWhen(control, [this, condition = std::move(condition)] { return IsEditable() && condition(); });
}

void FramesPage::Refresh()
{
    PropertyPage::Refresh();
    FrameIdentity current{.editable = IsEditable()};
    if (const Filer* frame = GetFrames() ? GetFrames()->GetFiler() : nullptr) {
        current.signature = frame->signature;
        current.name = frame->DisplayName();
    }
    if (std::exchange(previewed, current) != current)
        UpdatePreview();
}

int FramesPage::GetFrameCount() const
{
    const CListLib* frames = GetFrames();
    return frames ? frames->GetFrameCount() : 0;
}

void FramesPage::StepFrame(int steps)
{
    const int count = GetFrameCount();
    GetFrames()->SetCurrentFrame((GetFrames()->currentFrame + steps + count) % count);
    Refresh();
}

void FramesPage::SetInStore(bool inStore)
{
    CListLib& frames = *GetFrames();
    if (inStore == frames.IsLink())
        return;
    if (inStore)
        frames.LinkToShared(GetStore(), frames);
    else
        frames.Unlink();
    document.UpdateViews();
}

void FramesPage::OnLoad()
{
    CDialogFromLoad choice(CanAppend(), this);
    if (GetStore().Kind() == ListKind::Model)
        choice.OfferModels();
    if (choice.exec() != QDialog::Accepted)
        return;
    if (choice.IsFromStore())
        LoadFromStore();
    else
        LoadWithDialog(choice.AddsFrames() ? FrameLoading::Append : FrameLoading::Replace);
}

void FramesPage::LoadFromStore()
{
    const CListLib* frames = GetFrames();
    // The choice and what was loaded or deleted on the way to it are one step.
    bool linked = false;
    ChooseStoredList(document, GetStore().Kind() == ListKind::Model ? StoreKind::Models : StoreKind::Textures,
                     frames && frames->IsLink() ? frames : nullptr, this,
                     [&](int id) { linked = document.GetSelectedParticles() && LinkToStore(id); });
    if (linked)
        document.UpdateViews();
}

void FramesPage::LoadWithDialog(FrameLoading loading)
{
    LoadAndShow(GetPrompts().AskOpenPaths(GetLoadRequest()), loading);
}

void FramesPage::LoadAndShow(const QStringList& paths, FrameLoading loading)
{
    if (document.GetSelectedParticles() && Load(paths, loading))
        document.UpdateViews();
}

void FramesPage::OnReload()
{
    if (Reload())
        document.UpdateViews();
}

void FramesPage::OnDeleteFrame()
{
    controls.Edit([this] { GetFrames()->RemoveFrame(GetFrames()->currentFrame); });
    document.UpdateViews();
}

void FramesPage::OnDeleteAll()
{
    if (!CanDeleteAll())
        return;
    controls.Edit([this] { DeleteAll(); });
    document.UpdateViews();
}

void FramesPage::DeleteAll()
{
    GetFrames()->Clear();
}

bool FramesPage::TakesFiles(const QStringList& paths) const
{
    return IsEditable() && !ChooseDroppedFiles(paths).isEmpty();
}

void FramesPage::TakeFiles(const QStringList& paths)
{
    // Once the drag is over, since loading may ask questions.
    QTimer::singleShot(0, this,
                       [this, chosen = ChooseDroppedFiles(paths)] { LoadAndShow(chosen, FrameLoading::Replace); });
}

void FramesPage::dragEnterEvent(QDragEnterEvent* event)
{
    event->setAccepted(TakesFiles(GetDroppedFiles(*event)));
}

void FramesPage::dropEvent(QDropEvent* event)
{
    TakeFiles(GetDroppedFiles(*event));
}

bool FramesPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && preview->isEnabled()) {
        const auto& release = static_cast<QMouseEvent&>(*event);
        if (release.button() == Qt::LeftButton && preview->rect().contains(release.pos()))
            LoadWithDialog(FrameLoading::Replace);
    }
    return PropertyPage::eventFilter(watched, event);
}

}  // namespace Zuverida
