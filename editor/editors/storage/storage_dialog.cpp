#include "editor/editors/storage/storage_dialog.h"

#include "editor/base/command_table.h"
#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/content/list_usage.h"
#include "editor/content/previews/texture_view.h"
#include "editor/document/document.h"
#include "editor/widgets/small_controls.h"
#include "editor/widgets/valuer.h"
#include "engine/graphics/meshes/mesh_list.h"
#include "engine/model/file/effect_file.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace Zuverida {
namespace {

std::unique_ptr<CManager> MakeManagerLike(const CManager& manager)
{
    std::unique_ptr<CManager> copy;
    switch (manager.Kind()) {
    case ListKind::Picture:
        copy = std::make_unique<CPictureManager>();
        break;
    case ListKind::Background:
        copy = std::make_unique<CBackgroundManager>();
        break;
    case ListKind::ModelTexture:
        copy = std::make_unique<CTexMeshManager>();
        break;
    case ListKind::Model:
        copy = std::make_unique<CMeshManager>();
        break;
    case ListKind::ModelBackground:
        copy = std::make_unique<CMeshBackgroundManager>();
        break;
    }
    copy->CopyFrom(manager);
    return copy;
}

/// The text beside a command's button, which gives the command as the button does.
class CommandLabel : public QLabel {
public:
    CommandLabel(const QString& text, QAbstractButton& button) : QLabel(text), button(button)
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && button.isEnabled())
            button.click();
    }

private:
    QAbstractButton& button;
};

/// The button and its label in one row, which is enabled and disabled as a whole, so that the label shows whether
/// the command can be given.
QWidget* MakeCommand(QGridLayout& grid, int row, CRolOver* button, int labelId, const char* key)
{
    auto* command = new QWidget;
    auto* layout = new QHBoxLayout(command);
    layout->setContentsMargins({});
    auto* label = new CommandLabel(Text(key), *button);
    label->setObjectName(QString::number(labelId));
    label->setBuddy(button);
    layout->addWidget(button);
    layout->addWidget(label, 1);
    grid.addWidget(command, row, 0);
    return command;
}

}  // namespace

CDialogManager::CDialogManager(CParticlesDoc& document, std::vector<StoreKind> kinds, int mode, bool chooses,
                               const CListLib* current, QWidget* parent)
    : QDialog(parent), document(document), mode(mode <= 0 ? kAll : mode), chooses(chooses),
      panel(new CManagerBlank(*this)), caption(new QLineEdit), select(new QPushButton),
      animation(new QCheckBox(Text("Animation of texture"))), scaleLabel(new QLabel(Text("Scale_rem"))),
      scaleValuer(new CValuerDialog({.kind = ValueKind::TwoDecimals, .min = 1, .max = 100, .step = 0.25}, 100)),
      optimization(new QCheckBox(Text("Optimization_rem")))
{
    setWindowTitle(Text("Shape library"));
    if (document.IsUndoSuspended() || document.HasPendingUndo()) {
        // Under another dialog, whose step this one must not end: only the store can change, and Cancel puts back
        // copies of it.
        this->mode &= ~(kDrag | kScale);
        for (CManager* manager : document.File().Resources().Managers())
            savedStores.push_back(MakeManagerLike(*manager));
    }
    for (const StoreKind kind : kinds) {
        groups.push_back(std::make_unique<Group>(document.File(), kind));
        groups.back()->Fill();
        panel->AddSection(*groups.back(), kPicturePreviewSize + QSize(2, 2) * ATreeBlank::kPadding);
    }

    caption->setObjectName("1139");
    caption->setReadOnly(true);
    panel->SetCaptionWindow(caption);
    panel->setMinimumSize(5 * (kPicturePreviewSize.width() + 9) + 2 * ATreeBlank::kMargin + 20,
                          2 * (kPicturePreviewSize.height() + 9) + 2 * ATreeBlank::kMargin);
    panel->SetSelectOnPress(!chooses);
    panel->viewport()->setAcceptDrops(!chooses);

    select->setObjectName("1140");
    select->setText(chooses ? Text("Load from library") : Text("OK"));
    auto* cancel = new QPushButton(Text("Cancel"));
    cancel->setObjectName("2");
    // Enter keeps nothing by accident: Select and OK take a click or a double click on the panel.
    cancel->setDefault(true);
    connect(select, &QPushButton::clicked, this, &CDialogManager::accept);
    connect(cancel, &QPushButton::clicked, this, &CDialogManager::reject);

    auto* saveButton = new CRolOver(1119, "save", Text("Save to file"));
    auto* loadButton = new CRolOver(1120, "open", Text("Load to library"));
    auto* deleteButton = new CRolOver(1122, "delete", Text("Delete from library"));
    auto* commands = new QGridLayout;
    save = MakeCommand(*commands, 0, saveButton, 1127, "Save to file");
    remove = MakeCommand(*commands, 1, deleteButton, 1128, "Delete from library");
    load = MakeCommand(*commands, 2, loadButton, 1129, "Load to library");
    connect(saveButton, &CRolOver::clicked, this, &CDialogManager::SaveToFile);
    connect(deleteButton, &CRolOver::clicked, this, &CDialogManager::DeleteUnused);
    connect(loadButton, &CRolOver::clicked, this, &CDialogManager::LoadFromFile);

    animation->setObjectName("1043");
    animation->setChecked(GetEditorOptions().animateStorage);
    connect(animation, &QCheckBox::toggled, this, &CDialogManager::OnAnimation);
    scaleLabel->setObjectName("1170");
    scaleValuer->setObjectName("scale");
    optimization->setObjectName("1230");
    connect(optimization, &QCheckBox::clicked, this, [this](bool on) { SetOptimization(on); });
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(scaleLabel);
    scaleRow->addWidget(scaleValuer);
    scaleRow->addStretch();
    auto* options = new QVBoxLayout;
    options->addWidget(animation);
    options->addLayout(scaleRow);
    options->addWidget(optimization);
    options->addStretch();
    const bool scales = (this->mode & kScale) && groups.front()->CanScale();
    scaleLabel->setVisible(scales);
    scaleValuer->setVisible(scales);
    optimization->setVisible(scales);

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(select);
    buttons->addWidget(cancel);
    auto* below = new QHBoxLayout;
    below->addLayout(commands);
    below->addSpacing(16);
    below->addLayout(options, 1);
    below->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    if (groups.size() > 1) {
        tabs = new QTabBar;
        tabs->setObjectName("436");
        for (const auto& group : groups)
            tabs->addTab(group->GetTitle());
        layout->addWidget(tabs);
        connect(tabs, &QTabBar::currentChanged, this, &CDialogManager::ShowGroup);
    }
    layout->addWidget(panel, 1);
    layout->addWidget(caption);
    layout->addLayout(below);

    ShowGroup(0);
    if (current) {
        for (int index = 0; index < static_cast<int>(groups.size()); ++index) {
            const CListLib& managed = current->Resolve();
            if (GroupObject* entry = groups[index]->FindByList(managed)) {
                panel->ShowSection(index);
                for (int cell = 0; cell < groups[index]->GetCount(); ++cell)
                    panel->SetSelected(cell, groups[index]->GetAt(cell) == entry);
                if (tabs)
                    tabs->setCurrentIndex(index);
                break;
            }
        }
        ShowGroup(tabs ? tabs->currentIndex() : 0);
    }
    connect(panel, &ATreeBlank::SelectionChanged, this, &CDialogManager::UpdateControls);
    connect(&timer, &QTimer::timeout, this, &CDialogManager::Tick);
    timer.start(kTickMs);
    UpdateControls();
}

CDialogManager::~CDialogManager() = default;

ATreeBlank& CDialogManager::GetPanel() const
{
    return *panel;
}

void CDialogManager::ShowGroup(int index)
{
    panel->ShowSection(index);
    if (const Group* group = panel->GetCurrentGroup()) {
        // "Textures" within a sentence, but "3D particles" as they are.
        QString kind = group->GetTitle();
        if (kind.size() > 1 && kind[1].isLower())
            kind[0] = kind[0].toLower();
        QString hint = Text("Storage nothing stored").arg(kind);
        if (!chooses && (mode & kLoadNew))
            hint += "\n" + Text("Storage how to load");
        panel->SetEmptyText(hint);
    }
    UpdateScaleControls();
    UpdateControls();
}

void CDialogManager::UpdateScaleControls()
{
    const Group* group = panel->GetCurrentGroup();
    const bool scales = (mode & kScale) && group && group->CanScale();
    scaleLabel->setEnabled(scales);
    optimization->setEnabled(scales);
    scaleValuer->setEnabled(scales);
    animation->setEnabled(group && group->CanAnimate());
    OnAnimation();
}

void CDialogManager::OnAnimation()
{
    // What is kept is what the panel does: a group that cannot animate leaves the storage unchecked next time.
    const Group* group = panel->GetCurrentGroup();
    const bool animates = animation->isChecked() && group && group->CanAnimate();
    panel->SetAnimate(animates);
    GetEditorOptions().animateStorage = animates;
}

int CDialogManager::GetManagerIndex(int cell) const
{
    const Group* group = panel->GetCurrentGroup();
    const GroupObject* entry = group && cell >= 0 ? group->GetAt(cell) : nullptr;
    if (!entry || !entry->IsValid())
        return -1;
    const auto& lists = group->GetManager().Lists();
    for (int index = 0; index < std::ssize(lists); ++index)
        if (lists[index].get() == entry->GetList())
            return index;
    return -1;
}

void CDialogManager::UpdateControls()
{
    const ABlankSection* section = panel->GetCurrentSection();
    const Group* group = panel->GetCurrentGroup();
    GroupObject* entry = panel->GetCurrentEntry();
    const int selected = section ? section->GetSelectedCount() : 0;
    select->setEnabled(!chooses || entry || GetOnlyEntry());
    save->setEnabled(entry && selected == 1);
    load->setEnabled(entry ? (mode & kLoadOver) && selected == 1 : (mode & kLoadNew) != 0);
    bool deletable = false;
    for (int k = 0; entry && (mode & kDelete) && k < selected; ++k) {
        GroupObject* other = group->GetAt(section->GetSelected(k));
        deletable |= other->IsValid() && other->IsUnused();
    }
    remove->setEnabled(deletable);

    const bool scales = entry && selected == 1 && (mode & kScale) && group->CanScale();
    scaleValuer->setEnabled(scales);
    scaleLabel->setEnabled(scales);
    optimization->setEnabled(scales && entry->GetOptimization() != 2);
    optimization->setChecked(scales && entry->GetOptimization() == 1);
    {
        const QSignalBlocker quiet(scaleValuer);
        scaleValuer->SetStoredValue(scales ? GetTextureScale(GetManagerIndex(panel->GetCurrentCell())).GetScale()
                                           : 100);
    }
    if (entry && selected == 1)
        caption->setText(entry->GetCaption());
}

GroupObject* CDialogManager::GetOnlyEntry() const
{
    Group* group = panel->GetCurrentGroup();
    GroupObject* only = nullptr;
    for (int cell = 0; group && cell < group->GetCount(); ++cell) {
        GroupObject* entry = group->GetAt(cell);
        if (!entry->IsValid())
            continue;
        if (only)
            return nullptr;
        only = entry;
    }
    return only;
}

void CDialogManager::StartChange()
{
    if (savedStores.empty() && !step)
        step = std::make_unique<UndoScope>(document);
    changed = true;
}

CTextureScale& CDialogManager::GetTextureScale(int managerIndex)
{
    CListLib* list = panel->GetCurrentGroup()->GetManager().GetList(managerIndex);
    std::unique_ptr<CTextureScale>& scale = scales[list];
    if (!scale)
        scale = std::make_unique<CTextureScale>(document.File(), *list);
    return *scale;
}

void CDialogManager::AfterPicturesChanged()
{
    document.UpdateViews();
}

void CDialogManager::RefreshCaption(int cell)
{
    GroupObject* entry = panel->GetCurrentGroup()->GetAt(cell);
    if (!entry)
        return;
    entry->ResetUses();
    panel->RefreshCell(cell, 0);
    if (!entry->IsValid())
        return;
    if (cell == panel->GetCurrentCell())
        caption->setText(entry->GetCaption());
}

void CDialogManager::Tick()
{
    // Only while the keyboard focus lies here, as the scale is typed in: not while another window has it, of this
    // program or another.
    if (!HasKeyboardFocus())
        return;
    const Group* group = panel->GetCurrentGroup();
    const ABlankSection* section = panel->GetCurrentSection();
    if (group && group->CanScale() && (mode & kScale) && panel->GetCurrentEntry() && section->GetSelectedCount() == 1) {
        const int cell = panel->GetCurrentCell();
        if (const int managerIndex = GetManagerIndex(cell); managerIndex >= 0) {
            CTextureScale& scale = GetTextureScale(managerIndex);
            const auto percent = static_cast<float>(scaleValuer->GetValue());
            if (percent != scale.GetScale()) {
                StartChange();
                if (scale.Apply(percent)) {
                    RefreshCaption(cell);
                    AfterPicturesChanged();
                }
            }
        }
    }
    panel->OnTick();
}

bool CDialogManager::HasKeyboardFocus() const
{
    // A popup of the dialog's counts, as the field in which a scale is typed.
    for (const QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
        if (widget == this)
            return true;
    return false;
}

bool CDialogManager::IsSelectedInTree(const TreeNode& node) const
{
    return document.GetSelection() == node;
}

void CDialogManager::SelectInTree(const TreeNode& node)
{
    document.Select(node);
}

bool ForwardPlaybackKey(const QWidget& dialog, const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return false;
    static const std::map<int, Command> keys = {
        {Qt::Key_Space, Command::Play},           {Qt::Key_End, Command::LastFrame},
        {Qt::Key_Home, Command::FirstFrame},      {Qt::Key_R, Command::Loop},
        {Qt::Key_J, Command::PreviousKey},        {Qt::Key_K, Command::NextKey},
        {Qt::Key_Semicolon, Command::MaxMinZoom},
    };
    const auto found = keys.find(event.key());
    if (found == keys.end())
        return false;
    // The commands belong to the main window, which may lie several dialogs below this one.
    QAction* action = nullptr;
    for (const QWidget* window = dialog.parentWidget(); window && !action; window = window->parentWidget()) {
        window = window->window();
        action =
            window->findChild<QAction*>(QString::number(static_cast<int>(found->second)), Qt::FindDirectChildrenOnly);
    }
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

void CDialogManager::keyPressEvent(QKeyEvent* event)
{
    // A typed scale is the valuer's own.
    if (!qobject_cast<QLineEdit*>(focusWidget()) && ForwardPlaybackKey(*this, *event))
        return;
    if (event->matches(QKeySequence::SelectAll)) {
        panel->SelectAll(true);
        return;
    }
    if (event->key() == Qt::Key_A && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        panel->SelectAll(false);
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDialogManager::accept()
{
    if (chooses) {
        // Without an entry, OK keeps the store's changes and chooses nothing.
        if (const GroupObject* entry = panel->GetCurrentEntry() ? panel->GetCurrentEntry() : GetOnlyEntry()) {
            chosenId = entry->GetList()->linkId;
            chosenKind = panel->GetCurrentGroup()->GetKind();
        }
    }
    timer.stop();
    if (chosenId && onChoice)
        onChoice(*chosenId);
    // The step ends with the scope, and holds everything done here.
    step.reset();
    savedStores.clear();
    QDialog::accept();
}

void CDialogManager::reject()
{
    timer.stop();
    scales.clear();
    if (step) {
        document.CancelUndo();
        step.reset();
    } else if (changed) {
        const auto managers = document.File().Resources().Managers();
        for (std::size_t index = 0; index < savedStores.size(); ++index)
            managers[index]->CopyFrom(*savedStores[index]);
    }
    changed = false;
    QDialog::reject();
}

void RunStorageDialog(CParticlesDoc& document, QWidget* parent, bool treeEditable)
{
    CDialogManager dialog(document,
                          {StoreKind::Textures, StoreKind::Models, StoreKind::Backgrounds, StoreKind::BackgroundModels,
                           StoreKind::ModelTextures},
                          CDialogManager::kAll, false, nullptr, parent);
    dialog.SetTreeEditable(treeEditable);
    if (dialog.exec() == QDialog::Accepted)
        document.UpdateViews();
}

std::optional<int> ChooseStoredList(CParticlesDoc& document, StoreKind kind, const CListLib* current, QWidget* parent,
                                    const std::function<void(int id)>& take)
{
    CDialogManager dialog(document, {kind}, CDialogManager::kAll, true, current, parent);
    dialog.SetChoiceHandler(take);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetChosenId();
}

}  // namespace Zuverida
