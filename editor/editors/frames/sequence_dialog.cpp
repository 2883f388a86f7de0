#include "editor/editors/frames/sequence_dialog.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/content/bitmaps.h"
#include "editor/content/picture_files.h"
#include "editor/document/document.h"
#include "editor/editors/frames/particle_frames.h"
#include "editor/widgets/small_controls.h"
#include "engine/graphics/materials/material.h"
#include "engine/model/emitter/particle_type.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>

namespace Zuverida {
namespace {

constexpr QSize kThumbnailSize{64, 64};
constexpr int kFrameRole = Qt::UserRole;

QListWidget& SetUpPanel(QListWidget& panel, const char* id)
{
    panel.setObjectName(id);
    panel.setViewMode(QListView::IconMode);
    panel.setIconSize(kThumbnailSize);
    panel.setGridSize(kThumbnailSize + QSize(12, 24));
    panel.setMovement(QListView::Static);
    panel.setResizeMode(QListView::Adjust);
    panel.setSelectionMode(QAbstractItemView::ExtendedSelection);
    panel.setFlow(QListView::LeftToRight);
    panel.setWrapping(true);
    panel.setUniformItemSizes(true);
    // Pictures are mostly light and partly transparent.
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, Qt::white);
    panel.setPalette(palette);
    panel.setMinimumSize(5 * panel.gridSize().width() + 8, panel.gridSize().height() + 8);
    return panel;
}

/// What a drag says about the panel it comes from; the cells are that panel's selected ones.
const QString kFramesFormat = "application/x-zuverida-sequence-frames";
const QString kSequenceFormat = "application/x-zuverida-sequence-cells";

QMimeData* MakeDragData(const QString& format)
{
    auto* data = new QMimeData;
    data->setData(format, {});
    return data;
}

class FramesPanel : public QListWidget {
public:
    FramesPanel()
    {
        SetUpPanel(*this, "1043");
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragOnly);
    }

protected:
    QStringList mimeTypes() const override { return {kFramesFormat}; }
    QMimeData* mimeData(const QList<QListWidgetItem*>&) const override { return MakeDragData(kFramesFormat); }
};

}  // namespace

/// Takes frames from the frames panel, and moves its own cells; with Ctrl both copy. A drop onto a cell replaces it.
class SequencePanel : public QListWidget {
public:
    static const QString& GetFramesFormat() { return kFramesFormat; }
    static const QString& GetSequenceFormat() { return kSequenceFormat; }

    explicit SequencePanel(QListWidget& frames) : frames(frames)
    {
        SetUpPanel(*this, "1649");
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::MoveAction);
        viewport()->setAcceptDrops(true);
    }

    /// Inserts a cell that shows the frame of `from`, selected.
    void InsertFrame(const QListWidgetItem& from, int row)
    {
        auto* cell = new QListWidgetItem(from.icon(), from.text());
        cell->setData(kFrameRole, from.data(kFrameRole));
        insertItem(row, cell);
        cell->setSelected(true);
    }

protected:
    QStringList mimeTypes() const override { return {kFramesFormat, kSequenceFormat}; }
    QMimeData* mimeData(const QList<QListWidgetItem*>&) const override { return MakeDragData(kSequenceFormat); }

    void dragEnterEvent(QDragEnterEvent* event) override { event->setAccepted(FromUs(*event)); }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        event->setDropAction(event->modifiers() & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction);
        event->setAccepted(FromUs(*event));
    }

    void dropEvent(QDropEvent* event) override
    {
        if (!FromUs(*event))
            return;
        const bool copies = event->modifiers() & Qt::ControlModifier;
        const QListWidget* source = event->mimeData()->hasFormat(kFramesFormat) ? &frames : this;
        QListWidgetItem* target = itemAt(event->position().toPoint());
        int place = target ? QListWidget::row(target) : count();

        std::vector<QListWidgetItem*> removed;
        if (target && !copies)
            removed.push_back(target);
        if (source == this && !copies) {
            for (QListWidgetItem* cell : selectedItems())
                removed.push_back(cell);
        }
        std::vector<QListWidgetItem> dropped;
        for (const QListWidgetItem* cell : source->selectedItems())
            dropped.push_back(*cell);
        clearSelection();
        for (const QListWidgetItem& cell : dropped)
            InsertFrame(cell, place++);
        std::ranges::sort(removed);
        const auto [first, last] = std::ranges::unique(removed);
        removed.erase(first, last);
        for (QListWidgetItem* cell : removed)
            delete cell;
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Delete)
            qDeleteAll(selectedItems());
        else
            QListWidget::keyPressEvent(event);
    }

private:
    static bool FromUs(const QDropEvent& event)
    {
        return event.mimeData()->hasFormat(kFramesFormat) || event.mimeData()->hasFormat(kSequenceFormat);
    }

    QListWidget& frames;
};

CDialogSequence::CDialogSequence(CParticlesDoc& document, CParticlesLib& type, QWidget* parent)
    : QDialog(parent), document(document), type(type), frames(new FramesPanel), sequence(new SequencePanel(*frames)),
      preview(new QLabel), animate(new QCheckBox(Text("Sequence Editor Animation")))
{
    setWindowTitle(Text("Sequence Editor Title"));
    preview->setObjectName("1156");
    preview->setFixedSize(kThumbnailSize + QSize(4, 4));
    preview->setAlignment(Qt::AlignCenter);
    animate->setObjectName("1044");
    animate->setChecked(GetEditorOptions().animateSequence);

    auto* remove = new CRolOver(1122, "frame_delete", Text("Sequence Editor Delete"), this);
    remove->setText(Text("Sequence Editor Delete"));
    remove->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    remove->setEnabled(false);
    deleteButton = remove;
    connect(remove, &CRolOver::clicked, this, &CDialogSequence::DeleteSelected);
    connect(sequence, &QListWidget::itemSelectionChanged, this,
            [this] { deleteButton->setEnabled(!sequence->selectedItems().isEmpty()); });

    auto* below = new QHBoxLayout;
    below->addWidget(preview);
    auto* options = new QVBoxLayout;
    options->addWidget(animate);
    options->addWidget(remove);
    options->addStretch();
    below->addLayout(options, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Text("Sequence Editor Textures")));
    layout->addWidget(frames, 1);
    layout->addWidget(new QLabel(Text("Sequence Editor Sequence")));
    layout->addWidget(sequence, 1);
    layout->addLayout(below);
    layout->addWidget(MakeOkCancel(*this));

    FillFrames();
    FillSequence();
    connect(&timer, &QTimer::timeout, this, &CDialogSequence::OnTick);
    timer.start(kAnimationMs);
    OnTick();
}

CPictureListLib& CDialogSequence::GetPictures() const
{
    return GetCurrentLayer(type)->pictures;
}

void CDialogSequence::FillFrames()
{
    const CListLib& list = GetPictures().Resolve();
    const auto& pictures = static_cast<const CPictureListLib&>(list);
    for (int index = 0; index < list.GetFrameCount(); ++index) {
        // Every cell is as large as the biggest, so that the panel's rows stay in line.
        QImage thumbnail(kThumbnailSize, QImage::Format_ARGB32_Premultiplied);
        thumbnail.fill(Qt::transparent);
        const QImage shown = MakePreviewBitmap(pictures, kThumbnailSize, index).image;
        QPainter(&thumbnail).drawImage(FitRectCentered(thumbnail.rect(), shown.size()), shown);
        auto* cell = new QListWidgetItem(QIcon(QPixmap::fromImage(thumbnail)), QString::number(index + 1));
        cell->setData(kFrameRole, index);
        frames->addItem(cell);
    }
}

void CDialogSequence::FillSequence()
{
    const CPictureListLib& pictures = GetPictures();
    if (!pictures.sequence)
        return;
    const auto& filers = pictures.Resolve().GetFilers();
    for (const FRAME_COUNTS& wanted : pictures.sequence->records) {
        const auto frame = std::ranges::find(filers, wanted, &Filer::signature);
        if (frame != filers.end())
            sequence->InsertFrame(*frames->item(static_cast<int>(frame - filers.begin())), sequence->count());
    }
    sequence->clearSelection();
}

void CDialogSequence::OnTick()
{
    if (!animate->isChecked())
        return;
    if (sequence->count() == 0) {
        preview->clear();
        return;
    }
    if (animationIndex >= sequence->count())
        animationIndex = 0;
    preview->setPixmap(sequence->item(animationIndex)->icon().pixmap(kThumbnailSize));
    animationIndex = (animationIndex + 1) % sequence->count();
}

void CDialogSequence::DeleteSelected()
{
    qDeleteAll(sequence->selectedItems());
}

void CDialogSequence::accept()
{
    GetEditorOptions().animateSequence = animate->isChecked();
    const auto& filers = GetPictures().Resolve().GetFilers();
    CSequence order;
    for (int row = 0; row < sequence->count(); ++row)
        order.records.push_back(filers.at(sequence->item(row)->data(kFrameRole).toInt())->signature);
    const std::optional<CSequence> wanted = order.records.empty() ? std::nullopt : std::optional(order);
    if (GetPictures().sequence != wanted) {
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
