#include "editor/timeline/key_array_row.h"

#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/dialogs/mask_dialog.h"
#include "editor/document/document.h"
#include "editor/grid/grid_valuer.h"
#include "editor/timeline/key_captions.h"
#include "editor/timeline/track_glyphs.h"
#include "editor/timeline/track_valuers.h"
#include "editor/timeline/track_window.h"
#include "editor/widgets/edit_ext.h"
#include "editor/widgets/text_drawing.h"
#include "engine/curves/keys/mask.h"
#include "engine/curves/keys/property_tree.h"
#include "engine/tracks/timeline.h"

#include <QPainter>

namespace Zuverida {
namespace {

constexpr int kEditorGap = 10;
constexpr int kIndent = 12;
const QColor kSelectionFill(188, 195, 223);

bool HasModifier(int keyFlags, int flag)
{
    return keyFlags & flag;
}

/// A small outline in the value column of a mask's shape row: a press there asks for the shape.
GridRect GetShapeCellRect(const GridRect& cell)
{
    constexpr int kWidth = 18, kHeight = 12;
    const int top = cell.top + (cell.Height() - kHeight) / 2;
    return {cell.left + 4, top, cell.left + 4 + kWidth, top + kHeight};
}

}  // namespace

KeyArrayRow::KeyArrayRow(CTrackWnd& window, CTrack& track, CProperty& property, CKeyArray& keys)
    : window(window), track(track), property(property), keys(keys)
{
    kind = kKeyArrayRow;
    data = &keys;
}

void KeyArrayRow::CreateEditors()
{
    GRID_COLUMN* column = window.FindColumnById(kColumnParent);
    CElementValuer* previous = nullptr;
    for (auto& valuer : MakeKeyValuers(window, track, keys)) {
        auto cell = std::make_unique<CElementValuer>(std::move(valuer));
        cell->SetCell(column, this);
        cell->modelBound = true;
        cell->textColour = QColor(0, 0, 160);
        const int height = QFontMetrics(window.font()).height();
        // Each follows the one before it, whose text may grow.
        cell->SetPosition(previous ? kEditorGap : 2, (window.GetRowHeight() - height) / 2);
        cell->anchor = previous;
        previous = static_cast<CElementValuer*>(&window.InsertElement(std::move(cell)));
        editors.push_back(previous);
    }
}

void KeyArrayRow::GetNavigationRects(const GridRect& cell, GridRect rects[3]) const
{
    const GRID_COLUMN* column = window.FindColumnById(kColumnAV);
    for (int i = 0; i < 3; ++i) {
        const int side = 16;
        const int x = column && i < column->GetItemCount() ? column->items[i].x : 3 + 20 * i;
        const int top = cell.top + (cell.Height() - side) / 2;
        rects[i] = {cell.left + x, top, cell.left + x + side, top + side};
    }
}

GridRect KeyArrayRow::GetToggleRect(const GridRect& cell)
{
    const int left = cell.left + (cell.Width() - 14) / 2;
    const int top = cell.top + (cell.Height() - 14) / 2;
    return {left, top, left + 14, top + 14};
}

// Painting.

void KeyArrayRow::Draw(QPainter& painter, int columnId, const GridRect& cell)
{
    const int frame = track.GetTimeline().GetFrame(&keys);
    switch (columnId) {
    case kColumnAV:
        if (keys.HasKeys()) {
            GridRect rects[3];
            GetNavigationRects(cell, rects);
            const KeyIndices around = keys.FindKeyIndices(frame);
            DrawNavigationGlyph(painter, rects[0], NavigationGlyph::Previous, around.before >= 0);
            DrawNavigationGlyph(painter, rects[1].Moved(0, 1), NavigationGlyph::AtFrame, around.at >= 0);
            DrawNavigationGlyph(painter, rects[2], NavigationGlyph::Next, around.after >= 0);
        }
        break;
    case kColumnNumber:
        if (keys.keyable)
            DrawKeyToggle(painter, GetToggleRect(cell), keys.HasKeys());
        break;
    case kColumnName: {
        if (keys.HasSelection())
            CGridPattern::FillRect(painter, {cell.left, cell.top + 2, cell.right, cell.bottom - 1}, kSelectionFill);
        const std::string_view caption = GetKeyRowCaption(track, keys);
        const QString text = GetLanguageManager().HasText(caption) ? Text(caption) : ToQt(caption);
        painter.setPen(property.IsLocked() ? QColor(160, 160, 160) : QColor(Qt::black));
        painter.setFont(window.font());
        DrawTextFitted(painter, text, cell.ToQRect().adjusted(4 + kIndent, 0, 0, 0));
        break;
    }
    case kColumnParent:
        if (keys.GetKind() == KeyKind::MaskShape) {
            const QRect shape = GetShapeCellRect(cell).ToQRect();
            painter.setPen(property.IsLocked() ? QColor(160, 160, 160) : QColor(0, 0, 160));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(shape.adjusted(0, 0, -1, -1));
            painter.drawEllipse(shape.adjusted(3, 2, -4, -3));
        }
        break;
    default:
        break;
    }
}

bool KeyArrayRow::OpenMaskDialog()
{
    auto& shapes = static_cast<CKeyArrayMaskShape&>(keys);
    const int frame = track.GetTimeline().GetFrame(&keys);
    FormRecord outline = GetMaskOutlineAt(shapes, frame);
    // A mask without an outline starts from its layer's size.
    const TrackSize size = track.GetSize();
    const FRECT box = GetMaskOutlineBox(outline).value_or(
        FRECT{-size.width / 2.0f, -size.height / 2.0f, size.width / 2.0f, size.height / 2.0f});
    CDialogMask dialog(box, &window);
    const int result = dialog.exec();
    if (result != QDialog::Accepted || !dialog.GetShapeType())
        return false;
    const FRECT entered = dialog.GetBox();
    for (const float side : {entered.left, entered.top, entered.right, entered.bottom})
        if (side == CEditExt::kNoValue)
            return false;
    FitMaskShape(outline, *dialog.GetShapeType(), entered);
    CParticlesDoc& document = window.GetDocument();
    document.BeginUndo();
    SetMaskOutlineAt(shapes, frame, track.GetKeySpace(), outline);
    document.CommitUndo();
    return true;
}

int KeyArrayRow::KeyX(const CKey& key, const GridRect& row) const
{
    return window.TimeToPixel(key.frame * window.GetFrameTime()) + row.left;
}

GridRect KeyArrayRow::KeyBox(int x, const GridRect& row) const
{
    const int half = kKeyWidth / 2;
    const int centre = row.top + row.Height() / 2;
    return {x - half, centre - half, x + half + 1, centre + half + 1};
}

void KeyArrayRow::DrawKeyIcons(QPainter& painter, const GridRect& row)
{
    for (int i = 0; i < keys.GetKeyCount(); ++i) {
        const CKey& key = keys.GetKey(i);
        DrawKeyMark(painter, KeyBox(KeyX(key, row), row), key.selected);
    }
}

void KeyArrayRow::DrawStripOverlay(QPainter& painter, const GridRect& row)
{
    if (keys.HasKeys() || keys.GetMode() != KeyMode::Keys)
        return;
    const int x = window.TimeToPixel(track.GetTimeline().GetTime(&keys)) + row.left;
    if (x < row.left || x >= row.right)
        return;
    const GridRect box = KeyBox(x, row).Inflated(-1, 0);
    if (keys.selected)
        CGridPattern::FillRect(painter, box, kSelectionFill);
    painter.setPen(QPen(QColor(96, 96, 96), 0));
    CGridPattern::DrawPixelLine(painter, box.left, box.top, box.left, box.bottom - 1);
    CGridPattern::DrawPixelLine(painter, box.right - 1, box.top, box.right - 1, box.bottom - 1);
}

CKey* KeyArrayRow::HitTestKey(const GridRect* given, bool test, bool firstOnly, const GridRect& row)
{
    if (property.IsLocked())
        return nullptr;
    const GridRect rect = given ? *given : GridRect{-1, -1, -1, -1};
    const auto meets = [&](const GridRect& box) {
        return rect.left <= box.right && box.left <= rect.right && rect.top <= box.bottom && box.top <= rect.bottom;
    };
    if (firstOnly) {
        if (test)
            for (int i = 0; i < keys.GetKeyCount(); ++i)
                if (meets(KeyBox(KeyX(keys.GetKey(i), row), row)))
                    return &keys.GetKey(i);
        return nullptr;
    }
    bool any = false;
    if (keys.HasKeys()) {
        for (int i = 0; i < keys.GetKeyCount(); ++i) {
            CKey& key = keys.GetKey(i);
            key.selected = test && meets(KeyBox(KeyX(key, row), row));
            any |= key.selected;
        }
    } else {
        keys.selected = false;
        if (test && keys.GetMode() == KeyMode::Keys) {
            const int x = window.TimeToPixel(track.GetTimeline().GetTime(&keys)) + row.left;
            keys.selected = meets(KeyBox(x, row).Inflated(-1, 0));
            any = keys.selected;
        }
    }
    if (any) {
        property.selected = true;
        track.selected = true;
    }
    return nullptr;
}

// The mouse.

bool KeyArrayRow::ToggleKeys()
{
    const bool hadKeys = keys.HasKeys();
    CParticlesDoc& document = window.GetDocument();
    document.BeginUndo();
    if (keys.HasSelection()) {
        CTimeline& timeline = track.GetTimeline();
        for (CTrack* each : timeline.GetTracks())
            for (CKeyArray* array : each->GetPropertyTree().GetKeyArrays()) {
                if (!array->HasSelection() || !array->keyable)
                    continue;
                if (hadKeys) {
                    array->DeleteKeys();
                } else if (!array->HasKeys()) {
                    each->AddKeyAtCurrentTime(*array).selected = true;
                }
            }
    } else if (hadKeys) {
        keys.DeleteKeys();
    } else {
        track.AddKeyAtCurrentTime(keys);
    }
    document.CommitUndo();
    return hadKeys;
}

bool KeyArrayRow::OnMouse(int x, int y, int columnId, const GridRect& cell, int keyFlags, bool& handled, bool& noDrag)
{
    handled = false;
    noDrag = false;
    CTimeline& timeline = track.GetTimeline();
    const int frame = timeline.GetFrame(&keys);
    const int px = cell.left + x, py = cell.top + y;
    switch (columnId) {
    case kColumnAV: {
        if (!keys.HasKeys())
            return false;
        GridRect rects[3];
        GetNavigationRects(cell, rects);
        const KeyIndices around = keys.FindKeyIndices(frame);
        if (rects[0].Contains(px, py) || rects[2].Contains(px, py)) {
            handled = true;
            const int target = rects[0].Contains(px, py) ? around.before : around.after;
            if (target >= 0) {
                window.SetPlaying(false);
                window.SetCurrentTime(timeline.FrameToTime(keys.GetKey(target).frame));
                window.EnsureTimeVisible();
            }
            return true;
        }
        if (rects[1].Contains(px, py)) {
            handled = true;
            CParticlesDoc& document = window.GetDocument();
            document.BeginUndo();
            if (around.at < 0)
                track.AddKeyAtCurrentTime(keys);
            else
                keys.DeleteKey(around.at);
            document.CommitUndo();
            window.SetPlaying(false);
            return true;
        }
        return false;
    }
    case kColumnNumber: {
        if (!keys.keyable || !GetToggleRect(cell).Contains(px, py))
            return false;
        handled = true;
        noDrag = true;
        const bool hadKeys = ToggleKeys();
        window.StartKeyRectSelection(hadKeys ? 3 : 2, {px, py, px, py});
        return true;
    }
    case kColumnName:
        handled = true;
        if (HasModifier(keyFlags, CGridPatternWnd::kCtrl)) {
            if (keys.HasSelection())
                keys.DeselectAll();
            else
                keys.SelectAll();
        } else if (HasModifier(keyFlags, CGridPatternWnd::kShift)) {
            keys.SelectAll();
            const std::vector<CKeyArray*>& arrays = property.GetKeyArrays();
            FillSelectionGaps(arrays, [](CKeyArray* array) -> bool& { return array->selected; });
            for (CKeyArray* array : arrays)
                if (array->selected)
                    array->SelectAll();
        } else {
            if (!keys.HasSelection())
                timeline.ClearSelection();
            keys.SelectAll();
        }
        track.selected = true;
        return true;
    case kColumnParent:
        if (keys.GetKind() != KeyKind::MaskShape || property.IsLocked() || !GetShapeCellRect(cell).Contains(px, py))
            return false;
        handled = true;
        noDrag = true;
        return OpenMaskDialog();
    case kColumnTime: {
        handled = true;
        const GridRect row{window.GetTimeOrigin(), cell.top, window.GetTimeRight(), cell.bottom};
        const GridRect point{px, py, px, py};
        CKey* key = HitTestKey(&point, true, true, row);
        window.SetLastPressedKey(key, this);
        if (!key) {
            if (!HasModifier(keyFlags, CGridPatternWnd::kCtrl | CGridPatternWnd::kShift))
                handled = false;
            return true;
        }
        if (HasModifier(keyFlags, CGridPatternWnd::kCtrl)) {
            key->selected = !key->selected;
        } else if (HasModifier(keyFlags, CGridPatternWnd::kShift)) {
            key->selected = true;
            int first = keys.GetKeyCount(), last = -1;
            for (int i = 0; i < keys.GetKeyCount(); ++i)
                if (keys.GetKey(i).selected) {
                    first = std::min(first, i);
                    last = std::max(last, i);
                }
            for (int i = first; i <= last; ++i)
                keys.GetKey(i).selected = true;
        } else if (!key->selected) {
            timeline.ClearSelection();
            key->selected = true;
        }
        if (key->selected) {
            track.selected = true;
            window.BeginKeyDrag(window.TimeAtX(x), key->frame, *key);
            noDrag = true;
        }
        return true;
    }
    default:
        return false;
    }
}

}  // namespace Zuverida
