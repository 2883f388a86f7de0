#include "editor/editors/frames/sequence_dialog.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/content/material_layer.h"
#include "editor/document/document.h"
#include "editor/editors/frames/frames_page.h"
#include "editor/editors/frames/particle_frames.h"
#include "editor/editors/storage/storage_dialog.h"
#include "editor/editors/storage/storage_groups.h"
#include "editor/editors/storage/thumbnail_panel.h"
#include "editor/widgets/small_controls.h"
#include "engine/graphics/materials/material.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/file/effect_file.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace Zuverida {
namespace {

/// The frames show at the size of the picture page's preview, from which the editor is opened.
constexpr QSize kThumbnailSize = FramesPage::kPreviewSize;

}  // namespace

/// A panel of frames whose cells can always be dragged, and are dropped on the sequence panel.
class CManagerFrame : public ATreeBlank {
public:
    CManagerFrame(CDialogSequence& owner, const char* id) : owner(owner)
    {
        setObjectName(id);
        SetAnimate(false);
    }

    void SetDropTarget(ATreeBlank& panel) { target = &panel; }

protected:
    bool CanDrag() const override { return true; }

    /// A plain press on a cell that is not selected takes that cell alone, so that the same press drags it; a press
    /// on no cell starts the rubber band, and Ctrl or Shift leave the choice to the release as elsewhere.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)))
            if (ABlankSection* section = GetCurrentSection()) {
                const int cell = section->HitTest(event->position().toPoint());
                if (const ABlankSection::Cell* hit = section->GetAt(cell); hit && !hit->selected) {
                    for (int index = 0; index < section->GetCount(); ++index)
                        SetSelected(index, index == cell);
                    Q_EMIT SelectionChanged();
                }
            }
        ATreeBlank::mousePressEvent(event);
    }

    int GetDragState(QPoint point, bool copy) const override
    {
        if (!ReachesTarget(point))
            return kOutside;
        return copy ? kCopyThere : kMoveThere;
    }

    void OnDragEnd(QPoint point, bool copy) override
    {
        FinishDrag();
        if (ReachesTarget(point))
            owner.DropFrames(target->viewport()->mapFromGlobal(viewport()->mapToGlobal(point)), *this, copy);
    }

private:
    bool ReachesTarget(QPoint point) const
    {
        const QPoint there = target->viewport()->mapFromGlobal(viewport()->mapToGlobal(point));
        return target->viewport()->rect().contains(there);
    }

    CDialogSequence& owner;
    ATreeBlank* target = nullptr;
};

CDialogSequence::CDialogSequence(CParticlesDoc& document, CParticlesLib& type, QWidget* parent)
    : QDialog(parent), document(document), type(type), frames(new CManagerFrame(*this, "1043")),
      sequence(new CManagerFrame(*this, "1649")), preview(new QLabel),
      animate(new QCheckBox(Text("Sequence Editor Animation")))
{
    setWindowTitle(Text("Sequence Editor Title"));
    framesGroup = std::make_unique<GroupFrame>(document.File(), GetPictures(), false);
    sequenceGroup = std::make_unique<GroupFrame>(document.File(), GetPictures(), true);
    framesGroup->Fill();
    sequenceGroup->Fill();
    const QSize cell = kThumbnailSize + QSize(2, 2) * ATreeBlank::kPadding;
    for (auto [panel, group] : {std::pair{frames, framesGroup.get()}, {sequence, sequenceGroup.get()}}) {
        panel->AddSection(*group, cell);
        panel->ShowSection(0);
        panel->SetDropTarget(*sequence);
        panel->setMinimumSize(6 * (cell.width() + ATreeBlank::kGap) + 2 * ATreeBlank::kMargin + 20,
                              cell.height() + 2 * ATreeBlank::kMargin + 4);
    }

    preview->setObjectName("1156");
    preview->setFixedSize(kThumbnailSize + QSize(4, 4));
    preview->setAlignment(Qt::AlignCenter);
    animate->setObjectName("1044");
    animate->setChecked(GetEditorOptions().animateSequence);

    auto* remove = new CRolOver(1122, "frame_delete", Text("Sequence Editor Delete"), this);
    remove->setEnabled(false);
    auto* removeLabel = new QLabel(Text("Sequence Editor Delete"));
    removeLabel->setObjectName("1128");
    removeLabel->setEnabled(false);
    deleteButton = remove;
    deleteLabel = removeLabel;
    connect(remove, &CRolOver::clicked, this, &CDialogSequence::DeleteSelected);
    connect(sequence, &ATreeBlank::SelectionChanged, this, [this] {
        const bool any = sequence->GetCurrentSection()->GetSelectedCount() > 0;
        deleteButton->setEnabled(any);
        deleteLabel->setEnabled(any);
    });

    auto* removeRow = new QHBoxLayout;
    removeRow->addWidget(remove);
    removeRow->addWidget(removeLabel);
    removeRow->addStretch();
    auto* below = new QHBoxLayout;
    below->addWidget(preview);
    auto* options = new QVBoxLayout;
    options->addWidget(animate);
    options->addLayout(removeRow);
    options->addStretch();
    below->addLayout(options, 1);
    auto* layout = new QVBoxLayout(this);
    auto* framesLabel = new QLabel(Text("Sequence Editor Textures"));
    framesLabel->setObjectName("1650");
    auto* sequenceLabel = new QLabel(Text("Sequence Editor Sequence"));
    sequenceLabel->setObjectName("1076");
    layout->addWidget(framesLabel);
    layout->addWidget(frames, 1);
    layout->addWidget(sequenceLabel);
    layout->addWidget(sequence, 1);
    layout->addLayout(below);
    layout->addWidget(MakeOkCancel(*this));

    connect(&timer, &QTimer::timeout, this, &CDialogSequence::OnTick);
    timer.start(kAnimationMs);
    // The order's first picture shows from the start, whether or not it is to play.
    if (animate->isChecked())
        OnTick();
    else
        ShowPreview(0);
}

CDialogSequence::~CDialogSequence() = default;

ATreeBlank& CDialogSequence::GetFramesPanel() const
{
    return *frames;
}

ATreeBlank& CDialogSequence::GetSequencePanel() const
{
    return *sequence;
}

CPictureListLib& CDialogSequence::GetPictures() const
{
    return GetCurrentLayer(type)->pictures;
}

void CDialogSequence::OnTick()
{
    if (!animate->isChecked())
        return;
    const int count = sequence->GetCurrentSection()->GetCount();
    if (animationIndex >= count)
        animationIndex = 0;
    ShowPreview(animationIndex);
    if (count > 0)
        animationIndex = (animationIndex + 1) % count;
}

void CDialogSequence::ShowPreview(int cell)
{
    if (ABlankSection::Cell* shown = sequence->GetCurrentSection()->GetAt(cell))
        preview->setPixmap(QPixmap::fromImage(shown->picture.image));
    else
        preview->clear();
}

void CDialogSequence::DropFrames(QPoint point, ATreeBlank& source, bool copy)
{
    ABlankSection& cells = *sequence->GetCurrentSection();
    std::vector<const GroupObject*> marked;
    const int target = cells.HitTest(point);
    int position = target >= 0 ? target : cells.FindInsertPosition(point);
    if (target >= 0 && !copy)
        marked.push_back(sequenceGroup->GetAt(target));
    if (!copy && &source == sequence) {
        for (int k = 0; k < cells.GetSelectedCount(); ++k)
            marked.push_back(sequenceGroup->GetAt(cells.GetSelected(k)));
    }
    std::vector<FRAME_COUNTS> dropped;
    const ABlankSection& from = *source.GetCurrentSection();
    for (int k = 0; k < from.GetSelectedCount(); ++k) {
        const auto* entry = static_cast<const GroupObjectFrame*>(from.GetGroup().GetAt(from.GetSelected(k)));
        if (const Filer* frame = entry->GetFrame())
            dropped.push_back(frame->signature);
    }
    sequence->SelectAll(false);

    // Two equal frames are both taken, since the sequence knows frames by their content.
    for (const FRAME_COUNTS& record : dropped) {
        for (int frame = 0; frame < framesGroup->GetCount(); ++frame) {
            const auto* entry = static_cast<const GroupObjectFrame*>(framesGroup->GetAt(frame));
            if (!entry->GetFrame() || entry->GetFrame()->signature != record)
                continue;
            const int place = position < 0 ? sequenceGroup->GetCount() : position;
            sequenceGroup->Add(sequenceGroup->CreateFrameEntry(entry->GetFrameIndex()), place);
            sequence->AddCell(place);
            sequence->SetSelected(place, true);
            if (position >= 0)
                ++position;
        }
    }
    std::vector<int> removed;
    for (int cell = 0; cell < sequenceGroup->GetCount(); ++cell)
        if (std::ranges::find(marked, sequenceGroup->GetAt(cell)) != marked.end())
            removed.push_back(cell);
    RemoveCells(removed);
}

void CDialogSequence::RemoveCells(std::vector<int> cells)
{
    std::ranges::sort(cells, std::greater());
    for (const int cell : cells) {
        sequence->RemoveCell(cell);
        sequenceGroup->RemoveAt(cell);
    }
    sequence->viewport()->update();
    Q_EMIT sequence->SelectionChanged();
}

void CDialogSequence::DeleteSelected()
{
    const ABlankSection& cells = *sequence->GetCurrentSection();
    std::vector<int> selected;
    for (int k = 0; k < cells.GetSelectedCount(); ++k)
        selected.push_back(cells.GetSelected(k));
    RemoveCells(selected);
}

void CDialogSequence::keyPressEvent(QKeyEvent* event)
{
    if (ForwardPlaybackKey(*this, *event))
        return;
    if (event->key() == Qt::Key_Delete) {
        DeleteSelected();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        frames->SelectAll(true);
        return;
    }
    if (event->key() == Qt::Key_A && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        frames->SelectAll(false);
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDialogSequence::accept()
{
    GetEditorOptions().animateSequence = animate->isChecked();
    CSequence order;
    for (int cell = 0; cell < sequenceGroup->GetCount(); ++cell) {
        const auto* entry = static_cast<const GroupObjectFrame*>(sequenceGroup->GetAt(cell));
        if (const Filer* frame = entry->GetFrame())
            order.records.push_back(frame->signature);
    }
    // An order without elements plays as no order at all, so the two are the same.
    const std::optional<CSequence>& stored = GetPictures().sequence;
    if (order.records != (stored ? stored->records : std::vector<FRAME_COUNTS>{})) {
        const std::optional<CSequence> wanted = order.records.empty() ? std::nullopt : std::optional(order);
        {
            const UndoScope step(document);
            GetPictures().sequence = wanted;
            GetCurrentLayer(type)->RefreshFrames();
            type.materialLink.Resolve()->RefreshLayers();
        }
        document.UpdateViews();
    }
    QDialog::accept();
}

}  // namespace Zuverida
