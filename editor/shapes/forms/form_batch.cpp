#include "editor/shapes/forms/form_batch.h"

#include "editor/shapes/forms/form_painter.h"
#include "platform/render/render_device.h"
#include "platform/render/texture.h"

#include <QImage>

#include <algorithm>
#include <limits>
#include <utility>

namespace Zuverida {

void FormBatch::Clear()
{
    vertices.clear();
    commands.clear();
    fills.clear();
    // The areas of the last frame stay at hand for the next, which mostly draws the same.
    areasBefore = std::exchange(areas, {});
}

std::shared_ptr<Gpu::Texture> FormBatch::PaintArea(CForm& form, Gpu::Argb colour)
{
    Area wanted{.colour = colour};
    for (const CContour& contour : form.Contours()) {
        for (const CPset& point : contour.points)
            for (const VECTOR2& vertex : point.vertices)
                wanted.outline.push_back(point.position + vertex);
        // Where one contour ends and the next begins.
        wanted.outline.push_back({std::numeric_limits<float>::max(), 0});
    }
    for (std::vector<Area>* list : {&areas, &areasBefore}) {
        const auto same = std::ranges::find_if(
            *list, [&](const Area& area) { return area.colour == wanted.colour && area.outline == wanted.outline; });
        if (same == list->end())
            continue;
        if (list != &areas)
            areas.push_back(*same);
        return same->picture;
    }

    CPainterForm painter(form);
    painter.Rasterize();
    if (painter.GetWidth() == 0)
        return nullptr;
    QImage picture(painter.GetWidth(), painter.GetHeight(), QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = painter.GetCoverage(x, y) > 0 ? colour : 0;
    }
    wanted.picture = std::make_shared<Gpu::Texture>(std::move(picture));
    areas.push_back(wanted);
    return wanted.picture;
}

void FormBatch::AddFormFill(VECTOR2 offset, CForm& form, Gpu::Argb colour)
{
    if (!form.IsFillable())
        return;
    // A form's area is painted again only when its outline changes.
    std::shared_ptr<Gpu::Texture> picture = PaintArea(form, colour);
    if (!picture)
        return;
    // Cell (x, y) is the model unit at the bounds' top-left corner plus (x, y).
    const FRECT b = form.GetBounds();
    const float right = b.left + static_cast<float>(picture->GetSize().width());
    const float bottom = b.top + static_cast<float>(picture->GetSize().height());
    const VECTOR2 corners[] = {{b.left, b.top}, {right, b.top}, {right, bottom}, {b.left, bottom}};
    const VECTOR2 uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Fill& fill = fills.emplace_back();
    fill.picture = std::move(picture);
    for (int i = 0; i < 4; ++i) {
        const VECTOR2 p = form.ToView(corners[i]) + offset;
        fill.corners[i] = {{p.x, p.y, 0}, 0xFFFFFFFF, uv[i]};
    }
}

void FormBatch::AddPicture(VECTOR2 offset, CForm& form, std::shared_ptr<Gpu::Texture> picture,
                           std::optional<QRect> clip, Gpu::Argb colour)
{
    if (!picture || form.GetPointCount() < 4 || !form.IsVisible())
        return;
    const VECTOR2 uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Fill& fill = fills.emplace_back();
    fill.picture = std::move(picture);
    fill.clip = clip;
    for (int i = 0; i < 4; ++i) {
        const VECTOR2 p = form.GetPointPosition(i) + offset;
        fill.corners[i] = {{p.x, p.y, 0}, colour, uv[i]};
    }
}

void FormBatch::Close(Gpu::Primitive primitive, std::size_t first)
{
    const std::size_t count = vertices.size() - first;
    if (count == 0)
        return;
    if (!commands.empty() && commands.back().primitive == primitive &&
        commands.back().first + commands.back().count == first)
        commands.back().count += count;
    else
        commands.push_back({primitive, first, count});
}

void FormBatch::Line(VECTOR2 a, VECTOR2 b, Gpu::Argb colour)
{
    const std::size_t first = vertices.size();
    vertices.push_back({{a.x, a.y, 0}, colour, {0, 0}});
    vertices.push_back({{b.x, b.y, 0}, colour, {1, 0}});
    Close(Gpu::Primitive::Lines, first);
}

namespace {

std::array<VECTOR2, 4> SquareCorners(VECTOR2 c, float half)
{
    return {{{c.x - half, c.y - half}, {c.x + half, c.y - half}, {c.x + half, c.y + half}, {c.x - half, c.y + half}}};
}

}  // namespace

void FormBatch::Squares(std::span<const Marker> markers, float half, Gpu::Argb outline)
{
    // All the squares, then all their outlines: two draws however many there are.
    const VECTOR2 uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::size_t first = vertices.size();
    for (const Marker& marker : markers) {
        const std::array<VECTOR2, 4> corners = SquareCorners(marker.centre, half);
        for (const int i : {0, 1, 2, 0, 2, 3})
            vertices.push_back({{corners[i].x, corners[i].y, 0}, marker.colour, uv[i]});
    }
    Close(Gpu::Primitive::Triangles, first);
    for (const Marker& marker : markers) {
        const std::array<VECTOR2, 4> corners = SquareCorners(marker.centre, half);
        for (int i = 0; i < 4; ++i)
            Line(corners[i], corners[(i + 1) % 4], outline);
    }
}

bool FormBatch::IsHighlighted(const CForm& form, FormHitKind kind) const
{
    const FORM_HIT& highlight = editor.GetHighlight();
    return highlight.kind == kind && highlight.form >= 0 && highlight.form < editor.GetFormCount() &&
           &editor.GetForm(highlight.form) == &form;
}

void FormBatch::AddFormOutline(VECTOR2 offset, CForm& form, Gpu::Argb colour)
{
    // A form that cannot be edited is drawn in its own colour, and never lit.
    if (!form.Editable()) {
        AddPlainOutline(offset, form, form.GetOutlineColor());
        return;
    }
    const bool whole = IsHighlighted(form, FormHitKind::Inside);
    const bool segment = IsHighlighted(form, FormHitKind::Segment);
    TraceOutline(offset, form, [&](int index) {
        return whole || (segment && editor.GetHighlight().point == index) ? kHighlight : colour;
    });
}

void FormBatch::AddPlainOutline(VECTOR2 offset, CForm& form, Gpu::Argb colour)
{
    TraceOutline(offset, form, [colour](int) { return colour; });
}

void FormBatch::TraceOutline(VECTOR2 offset, CForm& form, const std::function<Gpu::Argb(int)>& shadeOf)
{
    int index = 0;
    for (const CContour& contour : form.Contours())
        for (const CPset& point : contour.points) {
            const Gpu::Argb shade = shadeOf(index);
            for (int k = 0; k + 1 < std::ssize(point.vertices); ++k) {
                const VECTOR2 a = form.ToView(point.position + point.vertices[k]);
                const VECTOR2 b = form.ToView(point.position + point.vertices[k + 1]);
                form.ExtendViewBounds(a.x, a.y);
                form.ExtendViewBounds(b.x, b.y);
                Line(a + offset, b + offset, shade);
            }
            ++index;
        }
}

void FormBatch::AddPointMarkers(VECTOR2 offset, CForm& form, Gpu::Argb colour, Gpu::Argb selectedColour,
                                Gpu::Argb outlineColour)
{
    if (!form.IsSelected())
        return;
    // A form that cannot be edited shows all of its markers in its own colour.
    const bool editable = form.Editable();
    if (!editable)
        outlineColour = form.GetOutlineColor();
    const FORM_HIT& highlight = editor.GetHighlight();
    std::vector<Marker> markers;
    for (int i = 0; i < form.GetPointCount(); ++i) {
        const VECTOR2 p = form.GetPointPosition(i);
        Gpu::Argb fill = form.GetPoint(i)->selected ? selectedColour : colour;
        if (IsHighlighted(form, FormHitKind::Point) && highlight.point == i)
            fill = kHighlight;
        if (!editable)
            fill = form.GetOutlineColor();
        form.ExtendViewBounds2(p.x - 4, p.y - 4);
        form.ExtendViewBounds2(p.x + 4, p.y + 4);
        markers.push_back({p + offset, fill});
    }
    Squares(markers, 4, outlineColour);

    SELECTION_NEIGHBOURS previous, selected, next;
    if (!form.IsCurved() || form.HandlesOff() || !form.GetSelectionNeighbours(previous, selected, next))
        return;
    const struct {
        int point;
        bool out;
        bool shown;
    } handles[] = {{previous.index, true, previous.index >= 0},
                   {next.index, false, next.index >= 0},
                   {selected.index, false, selected.hasPrevious},
                   {selected.index, true, selected.hasNext}};
    markers.clear();
    for (const auto& handle : handles) {
        if (!handle.shown)
            continue;
        const FRECT r = form.GetHandleRect(handle.out, handle.point);
        const VECTOR2 tip{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        const bool lit = IsHighlighted(form, FormHitKind::Handle) && highlight.point == handle.point &&
                         highlight.handleSide == (handle.out ? 1 : 0);
        Line(form.GetPointPosition(handle.point) + offset, tip + offset,
             editable ? kHandleLine : form.GetOutlineColor());
        form.ExtendViewBounds2(r.left, r.top);
        form.ExtendViewBounds2(r.right, r.bottom);
        markers.push_back({tip + offset, !editable ? form.GetOutlineColor() : lit ? kHighlight : kHandle});
    }
    Squares(markers, 3, outlineColour);
}

void FormBatch::AddPivotMarker(VECTOR2 offset, CForm& form, Gpu::Argb colour)
{
    if (!form.IsSelected() || !form.IsTransformed() || !form.IsAnchorShown())
        return;
    const VECTOR2 a{form.GetPivot().x * editor.GetScaleX() + offset.x,
                    form.GetPivot().y * editor.GetScaleY() + offset.y};
    const Gpu::Argb own = form.PivotMovable() ? 0x70FFFFFF : form.GetOutlineColor();
    if (form.IsEditMode())
        for (int corner = 0; corner < 4; ++corner)
            Line(form.GetCornerMarker(corner)[1] + offset, a, own);
    const Gpu::Argb cross = !form.PivotMovable()                       ? form.GetOutlineColor()
                            : IsHighlighted(form, FormHitKind::Anchor) ? kHighlight
                                                                       : colour;
    Line(a + VECTOR2{-8, -8}, a + VECTOR2{8, 8}, cross);
    Line(a + VECTOR2{8, -8}, a + VECTOR2{-8, 8}, cross);
    form.ExtendViewBounds2(a.x - offset.x - 8, a.y - offset.y - 8);
    form.ExtendViewBounds2(a.x - offset.x + 8, a.y - offset.y + 8);
}

void FormBatch::AddFrameMarkers(VECTOR2 offset, CForm& form, Gpu::Argb colour)
{
    if (!form.IsSelected() || !form.HasFrame())
        return;
    const bool allowed = form.IsEditMode() ? form.Rotatable() : form.Resizable();
    const FORM_HIT& highlight = editor.GetHighlight();
    for (int corner = 0; corner < 4; ++corner) {
        const auto m = form.GetCornerMarker(corner);
        const Gpu::Argb shade = !allowed ? form.GetOutlineColor()
                                : IsHighlighted(form, FormHitKind::Corner) && highlight.corner == corner ? kHighlight
                                                                                                         : colour;
        for (const VECTOR2& p : m)
            form.ExtendViewBounds2(p.x, p.y);
        Line(m[0] + offset, m[1] + offset, shade);
        Line(m[1] + offset, m[2] + offset, shade);
    }
    if (form.NoSideMarkers())
        return;
    for (int side = 0; side < 4; ++side) {
        const auto m = form.GetSideMarker(side);
        const Gpu::Argb shade = !allowed ? form.GetOutlineColor()
                                : IsHighlighted(form, FormHitKind::Side) && highlight.side == side ? kHighlight
                                                                                                   : colour;
        for (const VECTOR2& p : m)
            form.ExtendViewBounds2(p.x, p.y);
        Line(m[0] + offset, m[1] + offset, shade);
    }
}

void FormBatch::AddRubberBand(VECTOR2 offset)
{
    if (!editor.IsRubberBandActive())
        return;
    const FRECT r = editor.GetRubberBandRect();
    const VECTOR2 corners[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    for (int i = 0; i < 4; ++i)
        Line(corners[i] + offset, corners[(i + 1) % 4] + offset, 0xFF00FF00);
}

void FormBatch::AddGrid(Gpu::Argb minor, Gpu::Argb major)
{
    if (!editor.ShowsGrid())
        return;
    const VECTOR2 cell = editor.GetGridCell();
    const VECTOR2 origin = editor.GetFrameOrigin();
    const float z = editor.GetZoom();
    const int nx = static_cast<int>(editor.GetFrameWidth() / cell.x);
    const int ny = static_cast<int>(editor.GetFrameHeight() / cell.y);
    const float width = z * static_cast<float>(editor.GetFrameWidth());
    const float height = z * static_cast<float>(editor.GetFrameHeight());
    for (int i = 1; i <= nx; ++i) {
        const float x = origin.x + static_cast<float>(i) * z * cell.x;
        Line({x, origin.y}, {x, origin.y + height}, i % editor.GetGridMajor() == 0 ? major : minor);
    }
    for (int j = 1; j <= ny; ++j) {
        const float y = origin.y + static_cast<float>(j) * z * cell.y;
        Line({origin.x, y}, {origin.x + width, y}, j % editor.GetGridMajor() == 0 ? major : minor);
    }
}

void FormBatch::AddLinerLines(VECTOR2 offset, const CLiner& liner)
{
    for (const LINE_ITEM& item : liner.GetItems())
        Line(item.p0 + offset, item.p1 + offset, liner.DrawnColour(item));
}

void FormBatch::AddForm(VECTOR2 offset, CForm& form, Gpu::Argb colour, std::optional<Gpu::Argb> handles,
                        std::optional<Gpu::Argb> pivot)
{
    if (!form.IsVisible())
        return;
    AddFormOutline(offset, form, colour);
    AddPointMarkers(offset, form, 0xFF4040FF, 0xFFFF4040, 0xFF000000);
    if (pivot)
        AddPivotMarker(offset, form, *pivot);
    AddFrameMarkers(offset, form, handles.value_or(colour));
}

void FormBatch::AddForm(VECTOR2 offset, CForm& form, Gpu::Argb colour, Gpu::Argb point, Gpu::Argb selectedPoint,
                        Gpu::Argb pivot)
{
    if (!form.IsVisible())
        return;
    AddFormOutline(offset, form, colour);
    AddPointMarkers(offset, form, point, selectedPoint, 0xFF000000);
    if (form.IsAnchorShown())
        AddPivotMarker(offset, form, pivot);
    else
        AddPivotCross(offset, form, pivot);
    AddFrameMarkers(offset, form, colour);
}

void FormBatch::AddUnselectedCopy(VECTOR2 offset, CForm& form, Gpu::Argb colour, Gpu::Argb point, Gpu::Argb frame)
{
    if (!form.IsVisible())
        return;
    std::vector<bool> selection;
    for (int i = 0; i < form.GetPointCount(); ++i) {
        selection.push_back(form.GetPoint(i)->selected);
        form.GetPoint(i)->selected = false;
    }
    AddFormOutline(offset, form, colour);
    AddPointMarkers(offset, form, point, point, frame);
    for (int i = 0; i < form.GetPointCount(); ++i)
        form.GetPoint(i)->selected = selection[static_cast<std::size_t>(i)];
}

void FormBatch::AddPivotCross(VECTOR2 offset, CForm& form, Gpu::Argb colour)
{
    if (!form.IsSelected() || !form.IsTransformed())
        return;
    const VECTOR2 a{form.GetPivot().x * editor.GetScaleX() + offset.x,
                    form.GetPivot().y * editor.GetScaleY() + offset.y};
    Line(a + VECTOR2{-8, -8}, a + VECTOR2{8, 8}, colour);
    Line(a + VECTOR2{8, -8}, a + VECTOR2{-8, 8}, colour);
}

std::vector<std::pair<VECTOR2, VECTOR2>> FormBatch::LinesOf(Gpu::Argb colour) const
{
    std::vector<std::pair<VECTOR2, VECTOR2>> lines;
    for (const Command& command : commands) {
        if (command.primitive != Gpu::Primitive::Lines)
            continue;
        for (std::size_t i = command.first; i + 1 < command.first + command.count; i += 2)
            if (vertices[i].colour == colour)
                lines.push_back({{vertices[i].position.x, vertices[i].position.y},
                                 {vertices[i + 1].position.x, vertices[i + 1].position.y}});
    }
    return lines;
}

void FormBatch::Draw(Gpu::RenderDevice& device) const
{
    const std::optional<QRect> scissor = device.state.scissor;
    for (const Fill& fill : fills) {
        device.state.stages[0].texture = fill.picture;
        device.state.scissor = fill.clip ? fill.clip : scissor;
        device.DrawQuads(Gpu::Space::Pixels, fill.corners);
    }
    device.state.scissor = scissor;
    device.state.stages[0].texture = nullptr;
    for (const Command& command : commands)
        device.Draw(command.primitive, Gpu::Space::Pixels, std::span(vertices).subspan(command.first, command.count));
}

}  // namespace Zuverida
