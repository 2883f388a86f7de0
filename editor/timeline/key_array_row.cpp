#include "editor/timeline/key_array_row.h"

#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/grid/grid_valuer.h"
#include "editor/shapes/mask_dialog.h"
#include "editor/timeline/key_captions.h"
#include "editor/timeline/track_glyphs.h"
#include "editor/timeline/track_valuers.h"
#include "editor/timeline/track_window.h"
#include "editor/widgets/edit_ext.h"
#include "editor/widgets/text_drawing.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/curves/keys/mask.h"
#include "engine/curves/keys/property_tree.h"
#include "engine/tracks/timeline.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

namespace Zuverida {
namespace {

constexpr int kEditorGap = 10;
/// The caption stands this far right of its cell's left edge.
constexpr int kCaptionLeft = 4;
constexpr int kIconSide = 14;
/// The second switch of an emitter's scale stands this far left of the first.
constexpr int kSecondIconStep = 18;

GridRect CentredSquare(int left, const GridRect& cell)
{
    const int top = cell.top + (cell.Height() - kIconSide) / 2 + 1;
    return {left, top, left + kIconSide, top + kIconSide};
}

bool HasModifier(int keyFlags, int flag)
{
    return keyFlags & flag;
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
    auto valuers = MakeKeyValuers(window, track, keys);
    if (auto* proportional = dynamic_cast<CKeyArrayProportional*>(&keys))
        proportional->componentCount = static_cast<int>(valuers.size());
    // Room for the proportion lock in front of the first.
    const int first = 2 + (HasProportionLock() ? kIconSide + 5 : 0);
    for (auto& valuer : valuers) {
        auto cell = std::make_unique<CElementValuer>(std::move(valuer));
        cell->SetCell(column, this);
        cell->modelBound = true;
        cell->textColour = QColor(0, 0, 160);
        const int height = QFontMetrics(window.font()).height();
        // Each follows the one before it, whose text may grow.
        cell->SetPosition(previous ? kEditorGap : first, (window.GetRowHeight() - height) / 2);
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

bool KeyArrayRow::HasProportionLock() const
{
    // A feather always has its two editors.
    return (keys.GetKind() == KeyKind::Scale && static_cast<const CKeyArrayScale&>(keys).componentCount > 1) ||
           keys.GetKind() == KeyKind::MaskFeather;
}

bool KeyArrayRow::HasEmitterSwitches() const
{
    return keys.GetKind() == KeyKind::Scale && track.GetType() == TrackType::Emitter;
}

bool KeyArrayRow::HasPathButton() const
{
    return keys.GetKind() == KeyKind::Position && window.ShowsKeyRowButtons();
}

GridRect KeyArrayRow::GetIconRect(const GridRect& cell) const
{
    // Every row's pictures stand where they stand in a position row, 14 pixels on from the width of its caption.
    const int caption = QFontMetrics(window.font()).horizontalAdvance(Text("KPosition"));
    return CentredSquare(cell.left + caption + 14, cell);
}

GridRect KeyArrayRow::GetSecondIconRect(const GridRect& cell) const
{
    return GetIconRect(cell).Moved(-kSecondIconStep, 0);
}

GridRect KeyArrayRow::GetLockRect(const GridRect& cell) const
{
    // A feather's link stands at the very edge of the cell.
    return CentredSquare(cell.left + (keys.GetKind() == KeyKind::MaskFeather ? 0 : 2), cell);
}

GridRect KeyArrayRow::GetMaskLabelRect(const GridRect& cell) const
{
    const QFontMetrics metrics(window.font());
    const int top = cell.top + (cell.Height() - metrics.height()) / 2;
    const int left = cell.left + 2;
    return {left, top, left + metrics.horizontalAdvance(Text("Mask Shape")), top + metrics.height()};
}

int KeyArrayRow::GetDrawState() const
{
    switch (keys.GetMode()) {
    case KeyMode::Keys:
        return keys.loop != KeyLoop::None && track.GetTimeline().GetTime() > keys.loopPeriod ? 1 : 0;
    case KeyMode::Speed:
        return 2;
    default:
        return 1;
    }
}

int KeyArrayRow::GetLoopEndX(const GridRect& row) const
{
    return row.left + window.TimeToPixel(keys.loopPeriod);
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
        // Grey while the keys do not give the value.
        painter.setPen(property.IsLocked() || GetDrawState() == 1 ? QColor(160, 160, 160) : QColor(Qt::black));
        painter.setFont(window.font());
        DrawTextFitted(painter, text, cell.ToQRect().adjusted(kCaptionLeft, 0, 0, 0));
        if (HasPathButton())
            DrawPathKindGlyph(painter, GetIconRect(cell), static_cast<const CKeyArrayPosition&>(keys).curved);
        if (HasEmitterSwitches()) {
            const auto& scale = static_cast<const CKeyArrayScale&>(keys);
            DrawEmitterScaleGlyph(painter, GetIconRect(cell), true, scale.emitterFlagA);
            DrawEmitterScaleGlyph(painter, GetSecondIconRect(cell), false, scale.emitterFlagB);
        }
        break;
    }
    case kColumnParent:
        if (HasProportionLock())
            DrawProportionGlyph(painter, GetLockRect(cell),
                                static_cast<const CKeyArrayProportional&>(keys).IsProportionLocked());
        if (keys.GetKind() == KeyKind::MaskShape) {
            // A press on the label asks for the shape.
            const GridRect label = GetMaskLabelRect(cell);
            painter.setPen(property.IsLocked() ? QColor(160, 160, 160) : QColor(0, 0, 160));
            painter.setFont(window.font());
            painter.drawText(QPoint(label.left, label.top + QFontMetrics(window.font()).ascent()), Text("Mask Shape"));
        }
        break;
    default:
        break;
    }
}

bool KeyArrayRow::OpenMaskDialog()
{
    // The outline it gives may become a new key, and a key is added with the document standing still.
    window.SetPlaying(false);
    auto& shapes = static_cast<CKeyArrayMaskShape&>(keys);
    const int frame = track.GetTimeline().GetFrame(&keys);
    FormRecord outline = GetMaskOutlineAt(shapes, frame);
    // A mask without an outline starts from its layer's rectangle.
    const ViewportRect layer = track.GetRect();
    const auto edge = [](int position) { return static_cast<float>(position); };
    const FRECT box = GetMaskOutlineBox(outline).value_or(
        FRECT{edge(layer.left), edge(layer.top), edge(layer.right), edge(layer.bottom)});
    // The dialog speaks of where the outline stands with its layer: the layer's position as its row shows it.
    CKeyArray& positions = track.GetTransform().position;
    const auto dx = static_cast<float>(GetKeyComponent(track, positions, 0));
    const auto dy = static_cast<float>(GetKeyComponent(track, positions, 1));
    CDialogMask dialog({box.left + dx, box.top + dy, box.right + dx, box.bottom + dy}, &window);
    const int result = dialog.exec();
    if (result != QDialog::Accepted || !dialog.GetShapeType())
        return false;
    const FRECT entered = dialog.GetBox();
    for (const float side : {entered.left, entered.top, entered.right, entered.bottom})
        if (side == CEditExt::kNoValue)
            return false;
    FitMaskShape(outline, *dialog.GetShapeType(),
                 {entered.left - dx, entered.top - dy, entered.right - dx, entered.bottom - dy});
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
            const double now = track.GetTimeline().GetTime(&keys);
            const int x = window.TimeToPixel(keys.loop != KeyLoop::None ? keys.FoldTime(now) : now) + row.left;
            keys.selected = meets(KeyBox(x, row).Inflated(-1, 0));
            any = keys.selected;
        }
    }
    if (any)
        track.selected = property.selected = true;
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
                    continue;
                }
                const int at = array->FindKeyIndices(timeline.GetFrame(array)).at;
                (at >= 0 ? array->GetKey(at) : window.AddKeyAtCurrentTime(*each, *array)).selected = true;
            }
    } else if (hadKeys) {
        keys.DeleteKeys();
    } else {
        window.AddKeyAtCurrentTime(track, keys);
    }
    document.CommitUndo();
    return hadKeys;
}

bool KeyArrayRow::OnMouse(int x, int y, int columnId, const GridRect& cell, int keyFlags, bool& handled, bool& noDrag)
{
    // Undo and Redo wait until a press on an opacity row is handled.
    std::optional<UndoScope> scope;
    if (keys.GetKind() == KeyKind::Opacity)
        scope.emplace(window.GetDocument());
    return OnPress(x, y, columnId, cell, keyFlags, handled, noDrag);
}

template <typename Change>
void KeyArrayRow::ChangeSelected(bool spread, bool selectedArraysOnly, Change change)
{
    const UndoScope step(window.GetDocument());
    change(track, keys);
    if (!spread)
        return;
    for (CTrack* each : track.GetTimeline().GetTracks()) {
        if (each == &track || !each->selected)
            continue;
        for (CKeyArray* other : each->GetPropertyTree().GetKeyArrays())
            if (other->GetKind() == keys.GetKind() && (!selectedArraysOnly || other->HasSelection()))
                change(*each, *other);
    }
}

const char* KeyArrayRow::GetTipKey(int px, int py, int columnId, const GridRect& cell) const
{
    switch (columnId) {
    case kColumnAV: {
        if (!keys.HasKeys())
            return nullptr;
        GridRect rects[3];
        GetNavigationRects(cell, rects);
        const char* tips[] = {"ToolTip PreviousKey", "ToolTip KeyAtFrame", "ToolTip NextKey"};
        for (int i = 0; i < 3; ++i)
            if (rects[i].Contains(px, py))
                return tips[i];
        return nullptr;
    }
    case kColumnNumber:
        return keys.keyable && GetToggleRect(cell).Contains(px, py) ? "ToolTip KeyToggle" : nullptr;
    case kColumnName:
        return HasPathButton() && GetIconRect(cell).Contains(px, py) ? "ToolTip PathKind" : nullptr;
    case kColumnParent:
        return HasProportionLock() && GetLockRect(cell).Contains(px, py) ? "ToolTip ProportionLock" : nullptr;
    default:
        return nullptr;
    }
}

bool KeyArrayRow::PressIcon(int px, int py, int columnId, const GridRect& cell)
{
    if (columnId == kColumnName && HasPathButton() && GetIconRect(cell).Contains(px, py)) {
        const bool curved = !static_cast<CKeyArrayPosition&>(keys).curved;
        ChangeSelected(true, true, [curved](CTrack&, CKeyArray& each) {
            if (auto* positions = dynamic_cast<CKeyArrayPosition*>(&each))
                positions->curved = curved;
        });
        return true;
    }
    if (columnId == kColumnName && HasEmitterSwitches()) {
        const bool first = GetIconRect(cell).Contains(px, py);
        if (!first && !GetSecondIconRect(cell).Contains(px, py))
            return false;
        auto& scale = static_cast<CKeyArrayScale&>(keys);
        const bool on = !(first ? scale.emitterFlagA : scale.emitterFlagB);
        ChangeSelected(true, true, [&](CTrack& owner, CKeyArray& each) {
            auto* other = dynamic_cast<CKeyArrayScale*>(&each);
            if (other && owner.GetType() == TrackType::Emitter)
                (first ? other->emitterFlagA : other->emitterFlagB) = on;
        });
        return true;
    }
    if (columnId == kColumnParent && HasProportionLock() && GetLockRect(cell).Contains(px, py)) {
        auto& proportional = static_cast<CKeyArrayProportional&>(keys);
        const bool lock = !proportional.IsProportionLocked();
        ChangeSelected(track.selected, false, [lock](CTrack& owner, CKeyArray& each) {
            auto* other = dynamic_cast<CKeyArrayProportional*>(&each);
            if (!other)
                return;
            if (lock)
                other->UpdateKeyRatio({GetKeyComponent(owner, *other, 0), GetKeyComponent(owner, *other, 1),
                                       GetKeyComponent(owner, *other, 2)});
            else
                other->UnlockProportion();
        });
        return true;
    }
    return false;
}

bool KeyArrayRow::OnPress(int x, int y, int columnId, const GridRect& cell, int keyFlags, bool& handled, bool& noDrag)
{
    handled = false;
    noDrag = false;
    CTimeline& timeline = track.GetTimeline();
    const int frame = timeline.GetFrame(&keys);
    const int px = cell.left + x, py = cell.top + y;
    // The name's pictures and the proportion lock go on to what a press on their cell does.
    if (PressIcon(px, py, columnId, cell)) {
        handled = true;
        noDrag = true;
        if (columnId != kColumnName)
            return true;
    }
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
                window.AddKeyAtCurrentTime(track, keys);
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
        if (property.IsLocked())
            return true;
        if (HasModifier(keyFlags, CGridPatternWnd::kCtrl)) {
            if (keys.HasSelection())
                keys.DeselectAll();
            else
                track.SelectAllKeys(property, keys);
        } else if (HasModifier(keyFlags, CGridPatternWnd::kShift)) {
            track.SelectAllKeys(property, keys);
            // Between the first and the last array that has a selection, keys or not.
            const std::vector<CKeyArray*>& arrays = property.GetKeyArrays();
            const auto first = std::ranges::find_if(arrays, &CKeyArray::HasSelection);
            const auto last = std::ranges::find_if(arrays.rbegin(), arrays.rend(), &CKeyArray::HasSelection).base();
            for (auto array = first; array < last; ++array)
                track.SelectAllKeys(property, **array);
        } else {
            if (!keys.HasSelection())
                timeline.ClearSelection();
            track.SelectAllKeys(property, keys);
        }
        return true;
    case kColumnParent:
        if (keys.GetKind() != KeyKind::MaskShape || property.IsLocked() || !GetMaskLabelRect(cell).Contains(px, py))
            return false;
        handled = true;
        noDrag = true;
        return OpenMaskDialog();
    case kColumnTime: {
        handled = true;
        const GridRect row{window.GetTimeOrigin(), cell.top, window.GetTimeRight(), cell.bottom};
        // The end of a loop is taken within a pixel, before the keys.
        if (keys.loop != KeyLoop::None && std::abs(px - GetLoopEndX(row)) <= 1) {
            window.BeginLoopEndDrag(track, keys, px - GetLoopEndX(row));
            noDrag = true;
            return true;
        }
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
