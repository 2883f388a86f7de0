#include "editor/dialogs/pivots/pivot_dialog.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/language.h"
#include "editor/content/previews/texture_view.h"
#include "editor/dialogs/lists/dialog_scope.h"
#include "editor/document/document.h"
#include "editor/sceneview/scene_window.h"
#include "engine/model/emitter/particle_type.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace Zuverida {
namespace {

constexpr int kViewSide = 384;

QString FormatPointText(int x, int y)
{
    return QString::number(x) + ',' + QString::number(y);
}

QLabel* MakeText(int id)
{
    auto* label = new QLabel;
    label->setObjectName(QString::number(id));
    label->setMinimumWidth(110);
    return label;
}

}  // namespace

CDialogPivot::CDialogPivot(CParticlesDoc& document, CParticlesLib& type, const Filer* picture, QWidget* parent)
    : QDialog(parent), document(document), type(type), pivot(type.textureSize), view(new TextureViewWithPivot),
      reference(MakeText(1068)), mouse(MakeText(1070))
{
    setWindowTitle(Text("Pivot Dialog"));
    // The scene behind plays on, so that it shows what Apply stores.
    setProperty(kScenePreviewingDialog, true);
    view->setObjectName("1002");
    view->setFixedSize(kViewSide, kViewSide);
    view->SetPicture(picture);
    view->SetPivot(QPoint(pivot.x, pivot.y));
    connect(view, &TextureViewWithPivot::Pointed, this, [this](QPoint point, bool down) {
        mouse->setText(FormatPointText(point.x(), point.y()));
        const QPoint picture = ViewToPicture(point);
        if (down && view->GetPictureSize().width() > 0)
            MovePivotMark({picture.x(), picture.y()});
    });

    QLabel* size = MakeText(1074);
    size->setText(FormatPointText(view->GetPictureSize().width(), view->GetPictureSize().height()));
    auto* texts = new QFormLayout;
    texts->addRow(Text("Shape size"), size);
    texts->addRow(Text("Reference point"), reference);
    texts->addRow(Text("Mouse position"), mouse);

    const auto button = [this](int id, const char* key, auto action) {
        auto* made = new QPushButton(Text(key));
        made->setObjectName(QString::number(id));
        made->setAutoDefault(false);
        connect(made, &QPushButton::clicked, this, action);
        return made;
    };
    auto* side = new QVBoxLayout;
    side->addLayout(texts);
    side->addWidget(button(1065, "Centre H", [this] { MovePivotMark({0, pivot.y}); }));
    side->addWidget(button(1066, "Centre V", [this] { MovePivotMark({pivot.x, 0}); }));
    side->addWidget(button(1358, "Apply", [this] { Apply(); }));
    side->addStretch();
    side->addWidget(MakeOkCancel(*this));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(view);
    layout->addLayout(side);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    installEventFilter(this);
    MovePivotMark(pivot);
}

QPoint CDialogPivot::ViewToPicture(QPoint fromCentre) const
{
    // Each axis by its own factor, so that a click on an edge of the drawn picture lands on that edge of the picture.
    // Whole numbers, truncated towards 0 as the factor's product would be, without its rounding.
    const QSize shown = view->GetShownSize();
    const QSize picture = view->GetPictureSize();
    if (shown.isEmpty())
        return {pivot.x, pivot.y};
    return {fromCentre.x() * picture.width() / shown.width(), fromCentre.y() * picture.height() / shown.height()};
}

void CDialogPivot::MovePivotMark(PicturePivot to)
{
    pivot = to;
    reference->setText(FormatPointText(pivot.x, pivot.y));
    view->SetPivot(QPoint(pivot.x, pivot.y));
}

void CDialogPivot::Apply()
{
    type.textureSize = pivot;
    // The pictures' frames hold the pivot: prepared again, they show it in the running scenes at once.
    type.ResolveMaterial();
    document.RestartAnimation();
}

bool CDialogPivot::MoveByKey(const QKeyEvent& key)
{
    const std::pair<int, QPoint> arrows[] = {
        {Qt::Key_Left, {-1, 0}}, {Qt::Key_Right, {1, 0}}, {Qt::Key_Up, {0, -1}}, {Qt::Key_Down, {0, 1}}};
    if (std::ranges::none_of(arrows, [&key](const auto& arrow) { return arrow.first == key.key(); }))
        return false;
    if (std::ranges::count(heldArrows, key.key()) == 0)
        heldArrows.push_back(key.key());
    const int step = key.modifiers() & Qt::ShiftModifier ? 10 : 1;
    QPoint offset;
    for (const auto& [arrow, direction] : arrows)
        if (std::ranges::count(heldArrows, arrow) > 0)
            offset += direction * step;
    MovePivotMark({pivot.x + offset.x(), pivot.y + offset.y()});
    return true;
}

bool CDialogPivot::ReleaseArrow(const QKeyEvent& key)
{
    // A key that repeats comes up and down again while it is held.
    const auto held = std::ranges::find(heldArrows, key.key());
    if (held == heldArrows.end())
        return false;
    if (!key.isAutoRepeat())
        heldArrows.erase(held);
    return true;
}

void CDialogPivot::keyPressEvent(QKeyEvent* event)
{
    if (!MoveByKey(*event))
        QDialog::keyPressEvent(event);
}

bool CDialogPivot::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && MoveByKey(static_cast<const QKeyEvent&>(*event)))
        return true;
    if (event->type() == QEvent::KeyRelease && ReleaseArrow(static_cast<const QKeyEvent&>(*event)))
        return true;
    // What is let go while another window has the keys goes unseen.
    if (event->type() == QEvent::WindowDeactivate && watched == this)
        heldArrows.clear();
    return QDialog::eventFilter(watched, event);
}

void CDialogPivot::accept()
{
    Apply();
    QDialog::accept();
}

void RunPivotDialog(CParticlesDoc& document, const Filer* picture, QWidget* parent)
{
    CParticlesLib* type = document.GetSelectedParticles();
    if (!type)
        return;
    const PicturePivot saved = type->textureSize;
    std::optional<PicturePivot> chosen;
    {
        const DialogScope scope(document);
        CDialogPivot dialog(document, *type, picture, parent);
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.GetPivot();
        // What Apply showed is taken back; a kept pivot comes again as one step.
        type->textureSize = saved;
        type->ResolveMaterial();
    }
    if (chosen && *chosen != saved) {
        const UndoScope step(document);
        type->textureSize = *chosen;
    }
    document.RestartAnimation();
}

}  // namespace Zuverida
