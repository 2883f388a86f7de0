#pragma once

// What the vector editor draws: a CPU list of pre-transformed coloured vertices in window pixels, with a short list
// of draw commands that the render device replays. Adding also grows the forms' view bounds, which their hit tests
// read.

#include "editor/shapes/forms/liner.h"
#include "editor/shapes/forms/vector_editor.h"
#include "platform/render/geometry.h"

#include <QRect>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Zuverida {

namespace Gpu {
class RenderDevice;
class Texture;
}  // namespace Gpu

class FormBatch {
public:
    static constexpr Gpu::Argb kHighlight = 0xFFFFFF00;
    static constexpr Gpu::Argb kHandle = 0xFF00FF00;
    static constexpr Gpu::Argb kHandleLine = 0x6000FF00;

    struct Command {
        Gpu::Primitive primitive;
        std::size_t first, count;
    };

    explicit FormBatch(const CVectorEditor& editor) : editor(editor) {}

    void Clear();
    /// `offset` turns view units into window pixels: normally the view centre.
    /// The outline in `colour`, lit under the pointer; one that cannot be edited in the form's own colour instead.
    void AddFormOutline(VECTOR2 offset, CForm& form, Gpu::Argb colour);
    /// The outline alone in `colour`, whatever the form offers, as a locked form shows where it lies.
    void AddPlainOutline(VECTOR2 offset, CForm& form, Gpu::Argb colour);
    void AddPointMarkers(VECTOR2 offset, CForm& form, Gpu::Argb colour, Gpu::Argb selectedColour,
                         Gpu::Argb outlineColour);
    void AddPivotMarker(VECTOR2 offset, CForm& form, Gpu::Argb colour);
    void AddFrameMarkers(VECTOR2 offset, CForm& form, Gpu::Argb colour);
    void AddRubberBand(VECTOR2 offset);
    void AddGrid(Gpu::Argb minor, Gpu::Argb major);
    void AddLinerLines(VECTOR2 offset, const CLiner& liner);
    /// The area of a fillable form in one colour, as a picture with a cell a model unit; under everything else.
    void AddFormFill(VECTOR2 offset, CForm& form, Gpu::Argb colour);
    /// A picture laid over the four corners of a form's first contour, in their order from the top left, its pixels
    /// multiplied by `colour`; with `clip`, only inside that rectangle of window pixels.
    void AddPicture(VECTOR2 offset, CForm& form, std::shared_ptr<Gpu::Texture> picture,
                    std::optional<QRect> clip = std::nullopt, Gpu::Argb colour = 0xFFFFFFFF);
    /// A whole form as the editor shows it: outline, markers and manipulator; its corner and side marks in `handles`,
    /// by default in the outline's colour, and its pivot's cross in `pivot`, none without.
    void AddForm(VECTOR2 offset, CForm& form, Gpu::Argb colour, std::optional<Gpu::Argb> handles = std::nullopt,
                 std::optional<Gpu::Argb> pivot = 0xFFFFFFFF);
    /// The same with the points' colours given: the points in `point`, the selected ones in `selectedPoint`.
    void AddForm(VECTOR2 offset, CForm& form, Gpu::Argb colour, Gpu::Argb point, Gpu::Argb selectedPoint,
                 Gpu::Argb pivot);
    /// The outline once more in `colour`, its points as if none were selected, in `point` framed in `frame`; the
    /// points' selection is as before afterwards.
    void AddUnselectedCopy(VECTOR2 offset, CForm& form, Gpu::Argb colour, Gpu::Argb point, Gpu::Argb frame);
    /// The cross at the pivot of a selected form, also where the pivot is not offered to the pointer.
    void AddPivotCross(VECTOR2 offset, CForm& form, Gpu::Argb colour);

    const std::vector<Gpu::Vertex>& GetVertices() const { return vertices; }
    const std::vector<Command>& GetCommands() const { return commands; }
    struct Fill {
        std::shared_ptr<Gpu::Texture> picture;
        std::array<Gpu::Vertex, 4> corners;
        std::optional<QRect> clip;
    };
    const std::vector<Fill>& GetFills() const { return fills; }
    /// Lines of one colour, in the order added, as pairs of window pixels.
    std::vector<std::pair<VECTOR2, VECTOR2>> LinesOf(Gpu::Argb colour) const;
    /// The device must draw in pixels; the batch is kept.
    void Draw(Gpu::RenderDevice& device) const;

private:
    void Line(VECTOR2 a, VECTOR2 b, Gpu::Argb colour);
    /// Every segment of the outline, each point's in the colour that `shadeOf` gives for the point's index.
    void TraceOutline(VECTOR2 offset, CForm& form, const std::function<Gpu::Argb(int)>& shadeOf);
    struct Marker {
        VECTOR2 centre;
        Gpu::Argb colour;
    };
    /// Squares of `half` times two pixels, each filled in its colour and outlined in `outline`.
    void Squares(std::span<const Marker> markers, float half, Gpu::Argb outline);
    void Close(Gpu::Primitive primitive, std::size_t first);
    bool IsHighlighted(const CForm& form, FormHitKind kind) const;
    /// The area of a form as a picture, or none when it has no area.
    std::shared_ptr<Gpu::Texture> PaintArea(CForm& form, Gpu::Argb colour);

    /// A painted area, known by the curve points of its contours.
    struct Area {
        std::vector<VECTOR2> outline;
        Gpu::Argb colour = 0;
        std::shared_ptr<Gpu::Texture> picture;
    };

    const CVectorEditor& editor;
    std::vector<Gpu::Vertex> vertices;
    std::vector<Command> commands;
    std::vector<Fill> fills;
    /// Those painted since the batch was last cleared, and those of the time before.
    std::vector<Area> areas, areasBefore;
};

}  // namespace Zuverida
