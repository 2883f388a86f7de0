#include "editor/timeline/key_array_row.h"

#include "editor/grid/grid_pattern.h"
#include "editor/timeline/track_glyphs.h"
#include "editor/timeline/track_window.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/tracks/timeline.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// What a key array's row draws over its time: the course of its values, its keys and the marks of its loop.

namespace Zuverida {
namespace {

const QColor kLoopFill(230, 235, 240);
const QColor kShade(96, 96, 96, 128);
const QColor kTimeLine(0, 0, 255);
/// The lines of the x, y and z components of a curve.
const QColor kCurveColours[3] = {QColor(220, 90, 90), QColor(60, 160, 60), QColor(90, 110, 230)};

}  // namespace

void KeyArrayRow::DrawCurve(QPainter& painter, const GridRect& row) const
{
    // A mask's outline has no single value to draw.
    if (keys.GetKeyCount() < 2 || keys.GetMode() != KeyMode::Keys || keys.GetKind() == KeyKind::MaskShape ||
        row.Width() < 2)
        return;
    const auto component = [](const KeyVector& v, int c) { return c == 0 ? v.x : c == 1 ? v.y : v.z; };
    // Only what the keys change has a line.
    bool changes[3] = {};
    const KeyVector firstValue = keys.GetKey(0).GetValue();
    for (int i = 1; i < keys.GetKeyCount(); ++i)
        for (int c = 0; c < 3; ++c)
            changes[c] |= component(keys.GetKey(i).GetValue(), c) != component(firstValue, c);
    // An opacity key's second component is its colour, not a quantity.
    if (keys.GetKind() == KeyKind::Opacity)
        changes[1] = false;
    if (!changes[0] && !changes[1] && !changes[2])
        return;
    const double frameTime = window.GetFrameTime();
    const bool loops = keys.loop != KeyLoop::None;
    std::vector<KeyVector> samples;
    samples.reserve(static_cast<std::size_t>(row.Width()));
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (int x = row.left; x < row.right; ++x) {
        const double t = window.TimeAtX(x - row.left + CTrackWnd::kMargin);
        const double time = loops ? keys.FoldTime(t) : t;
        samples.push_back(keys.GetValueAt(static_cast<int>(std::floor(time / frameTime + 0.5))));
        for (int c = 0; c < 3; ++c)
            if (changes[c]) {
                low = std::min(low, component(samples.back(), c));
                high = std::max(high, component(samples.back(), c));
            }
    }
    const int top = row.top + 3, bottom = row.bottom - 4;
    const auto y = [&](double v) {
        return high > low ? bottom - (v - low) / (high - low) * (bottom - top) : (top + bottom) / 2.0;
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int c = 0; c < 3; ++c) {
        if (!changes[c])
            continue;
        QPolygonF line;
        for (std::size_t i = 0; i < samples.size(); ++i)
            line << QPointF(row.left + static_cast<double>(i) + 0.5, y(component(samples[i], c)));
        painter.setPen(QPen(kCurveColours[c], 0));
        painter.drawPolyline(line);
    }
    painter.restore();
}

void KeyArrayRow::DrawKeyIcons(QPainter& painter, const GridRect& row)
{
    const bool loops = keys.loop != KeyLoop::None;
    const bool keyed = keys.GetMode() == KeyMode::Keys;
    const int loopEnd = GetLoopEndX(row);
    // A loop of the owner's life is marked from its end on.
    if (loops && keyed && keys.IsLoopScaled())
        CGridPattern::FillRect(painter, {std::max(loopEnd - 8, row.left), row.top + 1, row.right, row.bottom},
                               kLoopFill);
    for (int i = 0; i < keys.GetKeyCount(); ++i) {
        const CKey& key = keys.GetKey(i);
        DrawKeyMark(painter, KeyBox(KeyX(key, row), row), key.selected);
    }
    // What the keys do not give is dimmed: all of it in another mode, and what lies past the loop.
    if (loops && !keyed)
        CGridPattern::FillRect(painter, row, kShade);
    else if (loops && loopEnd < row.right)
        CGridPattern::FillRect(painter, {std::max(loopEnd, row.left), row.top, row.right, row.bottom}, kShade);
}

void KeyArrayRow::DrawStripOverlay(QPainter& painter, const GridRect& row)
{
    if (keys.GetMode() != KeyMode::Keys)
        return;
    const int x = window.TimeToPixel(track.GetTimeline().GetTime(&keys)) + row.left;
    const bool visible = x >= row.left && x < row.right;
    if (!keys.HasKeys() && visible) {
        const GridRect box = KeyBox(x, row).Inflated(-1, 0);
        if (keys.selected)
            CGridPattern::FillRect(painter, box, kSelectionFill);
        painter.setPen(QPen(QColor(96, 96, 96), 0));
        CGridPattern::DrawPixelLine(painter, box.left, box.top, box.left, box.bottom - 1);
        CGridPattern::DrawPixelLine(painter, box.right - 1, box.top, box.right - 1, box.bottom - 1);
    }
    if (keys.loop == KeyLoop::None)
        return;
    // The end of the loop, and the time within it.
    const int loopEnd = GetLoopEndX(row);
    painter.setPen(QPen(Qt::black, 0));
    if (loopEnd >= row.left && loopEnd < row.right)
        CGridPattern::DrawPixelLine(painter, loopEnd, row.top, loopEnd, row.bottom - 1);
    if (visible) {
        painter.setPen(QPen(kTimeLine, 0));
        CGridPattern::DrawPixelLine(painter, x, row.top, x, row.bottom - 1);
    }
}

}  // namespace Zuverida
