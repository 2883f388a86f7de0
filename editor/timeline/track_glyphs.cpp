#include "editor/timeline/track_glyphs.h"

#include "engine/runtime/state/emitter.h"
#include "engine/tracks/track.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace Zuverida {
namespace {

QRectF Inner(const GridRect& box, double inset)
{
    return QRectF(box.left, box.top, box.Width(), box.Height()).adjusted(inset, inset, -inset, -inset);
}

class Smooth {
public:
    explicit Smooth(QPainter& painter) : painter(painter)
    {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
    }
    ~Smooth() { painter.restore(); }

private:
    QPainter& painter;
};

}  // namespace

void DrawKeyMark(QPainter& painter, const GridRect& box, bool selected)
{
    const Smooth smooth(painter);
    const QRectF r = Inner(box, 0.5);
    const QPointF c = r.center();
    const QPolygonF diamond{{c.x(), r.top()}, {r.right(), c.y()}, {c.x(), r.bottom()}, {r.left(), c.y()}};
    painter.setPen(QPen(selected ? QColor(0, 0, 0) : QColor(70, 70, 70), 1));
    painter.setBrush(selected ? QColor(255, 200, 40) : QColor(205, 205, 205));
    painter.drawPolygon(diamond);
}

void DrawNavigationGlyph(QPainter& painter, const GridRect& box, NavigationGlyph glyph, bool active)
{
    const Smooth smooth(painter);
    const QColor ink = active ? QColor(30, 30, 30) : QColor(170, 170, 170);
    const QRectF r = Inner(box, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    const QPointF c = r.center();
    switch (glyph) {
    case NavigationGlyph::Previous:
        painter.drawPolygon(QPolygonF{{r.right(), r.top()}, {r.left(), c.y()}, {r.right(), r.bottom()}});
        break;
    case NavigationGlyph::Next:
        painter.drawPolygon(QPolygonF{{r.left(), r.top()}, {r.right(), c.y()}, {r.left(), r.bottom()}});
        break;
    case NavigationGlyph::AtFrame:
        painter.setPen(QPen(ink, 1));
        painter.setBrush(active ? QBrush(QColor(255, 200, 40)) : QBrush(Qt::NoBrush));
        painter.drawPolygon(QPolygonF{{c.x(), r.top()}, {r.right(), c.y()}, {c.x(), r.bottom()}, {r.left(), c.y()}});
        break;
    }
}

void DrawKeyToggle(QPainter& painter, const GridRect& box, bool keyed)
{
    const Smooth smooth(painter);
    const QRectF r = Inner(box, 1.5);
    painter.setPen(QPen(QColor(40, 40, 40), 1.2));
    painter.setBrush(keyed ? QColor(255, 200, 40) : QColor(255, 255, 255));
    const QRectF face(r.left(), r.top() + 1.5, r.width(), r.height() - 1.5);
    painter.drawEllipse(face);
    painter.drawLine(QPointF(face.center().x(), face.top()), QPointF(face.center().x(), r.top()));
    painter.drawLine(face.center(), QPointF(face.center().x(), face.top() + 2.5));
    painter.drawLine(face.center(), QPointF(face.right() - 2.5, face.center().y()));
}

void DrawLockGlyph(QPainter& painter, const GridRect& box, int alpha)
{
    const Smooth smooth(painter);
    const QRectF r = Inner(box, 2.5);
    painter.setPen(QPen(QColor(40, 40, 40, alpha), 1.2));
    painter.setBrush(Qt::NoBrush);
    const QRectF shackle(r.left() + r.width() * 0.2, r.top(), r.width() * 0.6, r.height() * 0.7);
    painter.drawArc(shackle, 0, 180 * 16);
    painter.drawLine(QPointF(shackle.left(), shackle.center().y()), QPointF(shackle.left(), r.center().y()));
    painter.drawLine(QPointF(shackle.right(), shackle.center().y()), QPointF(shackle.right(), r.center().y()));
    painter.setBrush(QColor(230, 190, 60, alpha));
    painter.drawRect(QRectF(r.left(), r.center().y(), r.width(), r.height() / 2));
}

void DrawCheckGlyph(QPainter& painter, const GridRect& box, bool checked)
{
    const Smooth smooth(painter);
    const QRectF r = Inner(box, 1.5);
    painter.setPen(QPen(QColor(70, 70, 70), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(r);
    if (!checked)
        return;
    painter.setPen(QPen(QColor(20, 20, 20), 1.6));
    painter.drawPolyline(QPolygonF{{r.left() + r.width() * 0.2, r.center().y()},
                                   {r.left() + r.width() * 0.42, r.bottom() - r.height() * 0.22},
                                   {r.right() - r.width() * 0.18, r.top() + r.height() * 0.2}});
}

void DrawPathKindGlyph(QPainter& painter, const GridRect& box, bool curved)
{
    const Smooth smooth(painter);
    const QRectF r = Inner(box, 2);
    painter.setPen(QPen(QColor(30, 30, 30), 1.2));
    painter.setBrush(Qt::NoBrush);
    QPainterPath path(r.bottomLeft());
    if (curved) {
        path.cubicTo(QPointF(r.left(), r.top()), QPointF(r.right(), r.bottom()), r.topRight());
    } else {
        path.lineTo(QPointF(r.center().x(), r.top() + r.height() * 0.3));
        path.lineTo(r.topRight());
    }
    painter.drawPath(path);
    painter.setBrush(QColor(255, 200, 40));
    for (const QPointF& end : {r.bottomLeft(), r.topRight()})
        painter.drawEllipse(end, 1.6, 1.6);
}

void DrawProportionGlyph(QPainter& painter, const GridRect& box, bool locked)
{
    const Smooth smooth(painter);
    const QRectF r = Inner(box, 2);
    painter.setPen(QPen(locked ? QColor(30, 30, 30) : QColor(150, 150, 150), 1.2));
    painter.setBrush(Qt::NoBrush);
    const double h = r.height() * 0.42;
    const double gap = locked ? 0 : r.height() * 0.16;
    const QRectF upper(r.left() + r.width() * 0.25, r.top(), r.width() * 0.5, h + 1);
    const QRectF lower(upper.left(), r.bottom() - h - 1, upper.width(), h + 1);
    painter.drawRoundedRect(upper.translated(0, -gap / 2), 2, 2);
    painter.drawRoundedRect(lower.translated(0, gap / 2), 2, 2);
    if (locked)
        painter.drawLine(QPointF(r.center().x(), upper.bottom() - 2), QPointF(r.center().x(), lower.top() + 2));
}

void DrawEmitterScaleGlyph(QPainter& painter, const GridRect& box, bool particles, bool on)
{
    const Smooth smooth(painter);
    const QRectF r = Inner(box, 2);
    painter.setPen(QPen(on ? QColor(30, 30, 30) : QColor(150, 150, 150), 1));
    painter.setBrush(on ? QBrush(QColor(255, 170, 60)) : QBrush(Qt::NoBrush));
    if (particles) {
        for (const QPointF& at : {QPointF(0.3, 0.3), QPointF(0.72, 0.42), QPointF(0.42, 0.75)})
            painter.drawEllipse(QPointF(r.left() + r.width() * at.x(), r.top() + r.height() * at.y()), r.width() * 0.16,
                                r.width() * 0.16);
    } else {
        painter.drawRect(r.adjusted(1, 1, -1, -1));
        painter.drawLine(r.topLeft(), QPointF(r.left() + 3, r.top() + 3));
        painter.drawLine(r.bottomRight(), QPointF(r.right() - 3, r.bottom() - 3));
    }
}

namespace {

void DrawEmptySwitch(QPainter& painter, const QRectF& r)
{
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r);
}

}  // namespace

void DrawEmptySwitchGlyph(QPainter& painter, const GridRect& box)
{
    const Smooth smooth(painter);
    DrawEmptySwitch(painter, Inner(box, 2.5));
}

void DrawVisibilityGlyph(QPainter& painter, const GridRect& box, bool shown)
{
    const Smooth smooth(painter);
    const QRectF r = Inner(box, 2.5);
    if (!shown) {
        DrawEmptySwitch(painter, r);
        return;
    }
    painter.setPen(QPen(QColor(30, 30, 30), 1.1));
    painter.setBrush(Qt::white);
    QPainterPath eye(QPointF(r.left(), r.center().y()));
    eye.quadTo(QPointF(r.center().x(), r.top() - 2), QPointF(r.right(), r.center().y()));
    eye.quadTo(QPointF(r.center().x(), r.bottom() + 2), QPointF(r.left(), r.center().y()));
    painter.drawPath(eye);
    painter.setBrush(QColor(30, 30, 30));
    painter.drawEllipse(r.center(), r.height() * 0.2, r.height() * 0.2);
}

void DrawSoloGlyph(QPainter& painter, const GridRect& box, bool solo)
{
    const Smooth smooth(painter);
    const QRectF r = Inner(box, 2.5);
    if (!solo) {
        DrawEmptySwitch(painter, r);
        return;
    }
    painter.setPen(QPen(QColor(30, 30, 30), 1));
    painter.setBrush(QColor(255, 200, 40));
    painter.drawEllipse(r);
}

void DrawTrackKindGlyph(QPainter& painter, const GridRect& box, TrackType type)
{
    const Smooth smooth(painter);
    const QRectF r = Inner(box, 1.5);
    painter.setPen(QPen(QColor(40, 40, 40), 1));
    switch (type) {
    case TrackType::Emitter: {
        painter.setBrush(QColor(255, 170, 60));
        painter.drawEllipse(r.adjusted(3, 3, -3, -3));
        for (int i = 0; i < 8; ++i) {
            QLineF ray(r.center(), r.center() + QPointF(r.width() / 2, 0));
            ray.setAngle(i * 45);
            ray.setP1(ray.pointAt(0.65));
            painter.drawLine(ray);
        }
        break;
    }
    case TrackType::Images:
    case TrackType::Texture:
        painter.setBrush(QColor(170, 210, 255));
        painter.drawRect(r);
        painter.setBrush(QColor(80, 150, 80));
        painter.drawPolygon(QPolygonF{r.bottomLeft(), {r.center().x(), r.center().y()}, r.bottomRight()});
        break;
    case TrackType::Video:
        painter.setBrush(QColor(90, 90, 90));
        painter.drawRect(r.adjusted(0, 2, 0, -2));
        painter.setBrush(Qt::white);
        painter.drawPolygon(
            QPolygonF{{r.left() + 5, r.top() + 4}, {r.right() - 4, r.center().y()}, {r.left() + 5, r.bottom() - 4}});
        break;
    case TrackType::Text: {
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(static_cast<int>(r.height()));
        painter.setFont(font);
        painter.drawText(r, Qt::AlignCenter, "T");
        break;
    }
    case TrackType::Camera:
        painter.setBrush(QColor(120, 120, 140));
        painter.drawRect(QRectF(r.left(), r.top() + 3, r.width() * 0.7, r.height() - 5));
        painter.drawPolygon(QPolygonF{
            {r.left() + r.width() * 0.7, r.center().y()}, {r.right(), r.top() + 3}, {r.right(), r.bottom() - 2}});
        break;
    case TrackType::Obstacle:
        painter.setBrush(QColor(150, 110, 80));
        painter.drawRect(r.adjusted(1, 4, -1, -1));
        break;
    case TrackType::Wind:
        painter.setBrush(Qt::NoBrush);
        for (int i = 0; i < 3; ++i) {
            const double y = r.top() + 3 + i * (r.height() - 6) / 2;
            painter.drawLine(QPointF(r.left(), y), QPointF(r.right() - i * 2, y));
        }
        break;
    default:
        painter.setBrush(QColor(220, 220, 220));
        painter.drawRect(r.adjusted(1, 1, -1, -1));
        break;
    }
}

TrackNameGlyph ChooseTrackNameGlyph(const TrackNameGlyphSource& source)
{
    const TrackType type = source.type;
    if (source.header)
        return type == TrackType::Images && source.frameCount <= 1 ? TrackNameGlyph::Plain : TrackNameGlyph::OfKind;
    if (type == TrackType::Obstacle || type == TrackType::Wind || type == TrackType::Camera || !source.groupParts)
        return TrackNameGlyph::OfKind;
    // The group's own track comes first where it has members; each other track plays one of them.
    const std::vector<BindingKind>& parts = *source.groupParts;
    if (source.row == 0 && source.trackCount >= 2 && !parts.empty())
        return TrackNameGlyph::Folder;
    const int member = parts.empty() ? source.row : source.row - 1;
    if (member < 0 || member >= static_cast<int>(parts.size()))
        return TrackNameGlyph::OfKind;
    switch (parts[member]) {
    case BindingKind::Definition:
        return TrackNameGlyph::OfKind;
    case BindingKind::Picture:
        return TrackNameGlyph::Picture;
    case BindingKind::Video:
        return TrackNameGlyph::Video;
    case BindingKind::Text:
        return TrackNameGlyph::Text;
    default:
        return TrackNameGlyph::OtherItem;
    }
}

void DrawTrackNameGlyph(QPainter& painter, const GridRect& box, TrackNameGlyph glyph, TrackType type)
{
    switch (glyph) {
    case TrackNameGlyph::OfKind:
        DrawTrackKindGlyph(painter, box, type);
        return;
    case TrackNameGlyph::Plain:
        DrawTrackKindGlyph(painter, box, TrackType::Empty);
        return;
    case TrackNameGlyph::Picture:
        DrawTrackKindGlyph(painter, box, TrackType::Images);
        return;
    case TrackNameGlyph::Video:
        DrawTrackKindGlyph(painter, box, TrackType::Video);
        return;
    case TrackNameGlyph::Text:
        DrawTrackKindGlyph(painter, box, TrackType::Text);
        return;
    default:
        break;
    }
    const Smooth smooth(painter);
    const QRectF r = Inner(box, 1.5);
    painter.setPen(QPen(QColor(40, 40, 40), 1));
    if (glyph == TrackNameGlyph::Folder) {
        // A folder: a tab over its body.
        painter.setBrush(QColor(240, 200, 90));
        painter.drawPolygon(QPolygonF{{r.left(), r.top() + 2},
                                      {r.left() + r.width() * 0.4, r.top() + 2},
                                      {r.left() + r.width() * 0.5, r.top() + 4},
                                      {r.right(), r.top() + 4},
                                      {r.right(), r.bottom() - 1},
                                      {r.left(), r.bottom() - 1}});
        return;
    }
    // Any other item: a box seen from a corner.
    painter.setBrush(QColor(200, 200, 220));
    const double d = r.width() * 0.3;
    painter.drawRect(QRectF(r.left(), r.top() + d, r.width() - d, r.height() - d));
    painter.drawPolygon(QPolygonF{
        {r.left(), r.top() + d}, {r.left() + d, r.top()}, {r.right(), r.top()}, {r.right() - d, r.top() + d}});
    painter.drawPolygon(QPolygonF{
        {r.right() - d, r.top() + d}, {r.right(), r.top()}, {r.right(), r.bottom() - d}, {r.right() - d, r.bottom()}});
}

void DrawLabelGlyph(QPainter& painter, const GridRect& box)
{
    const Smooth smooth(painter);
    const QRectF r = Inner(box, 2.5);
    painter.setPen(QPen(QColor(40, 40, 40), 1.1));
    painter.setBrush(QColor(255, 200, 40));
    const double tip = r.width() * 0.35;
    const double y = r.top() + r.height() * 0.2;
    const double h = r.height() * 0.6;
    painter.drawPolygon(QPolygonF{
        {r.left(), y}, {r.right() - tip, y}, {r.right(), y + h / 2}, {r.right() - tip, y + h}, {r.left(), y + h}});
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(r.right() - tip, y + h / 2), 1.2, 1.2);
}

namespace {

class HeaderIconEngine : public QIconEngine {
public:
    explicit HeaderIconEngine(HeaderGlyph glyph) : glyph(glyph) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        const GridRect box{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
        switch (glyph) {
        case HeaderGlyph::Visibility:
            DrawVisibilityGlyph(*painter, box, true);
            break;
        case HeaderGlyph::Solo:
            DrawSoloGlyph(*painter, box, true);
            break;
        case HeaderGlyph::Lock:
            DrawLockGlyph(*painter, box);
            break;
        case HeaderGlyph::Label:
            DrawLabelGlyph(*painter, box);
            break;
        }
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return picture;
    }

    QIconEngine* clone() const override { return new HeaderIconEngine(glyph); }

private:
    HeaderGlyph glyph;
};

}  // namespace

QIcon MakeHeaderIcon(HeaderGlyph glyph)
{
    return QIcon(new HeaderIconEngine(glyph));
}

}  // namespace Zuverida
