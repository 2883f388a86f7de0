#include "editor/timeline/header_valuers.h"

#include "editor/base/language.h"
#include "editor/document/document.h"
#include "editor/grid/grid_valuer.h"
#include "editor/timeline/track_valuers.h"
#include "editor/timeline/track_window.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/camera_item.h"
#include "engine/model/items/physics_items.h"

#include <climits>
#include <cmath>

namespace Zuverida {
namespace {

constexpr int kLabelX = 114;

/// Values beyond an int give its smallest, as a conversion of the platform did.
int TruncateToInt(double value)
{
    const double whole = std::trunc(value);
    return whole >= INT_MIN && whole <= INT_MAX ? static_cast<int>(whole) : INT_MIN;
}

/// A valuer of the band, shown and enabled by rules over the document.
class CValuerHeader : public CValuerTrackWnd {
public:
    CValuerHeader(CTrackWnd& window, const ValuerRange& range, ValueBinding binding, std::function<bool()> shown,
                  std::function<bool()> enabled)
        : CValuerTrackWnd(window, nullptr, kValuerNone, range, std::move(binding)), shown(std::move(shown)),
          enabled(std::move(enabled))
    {
    }

    bool IsValuerVisible() const override
    {
        const ELEMENT* cell = GetElement();
        return CValuerTrackWnd::IsValuerVisible() && shown() && !(cell && cell->anchor && !cell->anchor->IsVisible());
    }
    bool IsValuerEnabled() const override { return CValuerTrackWnd::IsValuerEnabled() && enabled(); }

private:
    std::function<bool()> shown;
    std::function<bool()> enabled;
};

/// The font in which three lines fit into the band.
QFont GetBandFont(const QWidget& window)
{
    QFont font = window.font();
    for (int size = 11; size > 6; --size) {
        font.setPixelSize(size);
        if (3 * QFontMetrics(font).height() <= CTrackWnd::kHeaderBandHeight)
            break;
    }
    return font;
}

/// `line` 0 to 2 of the band, or an offset from the anchor.
CElementValuer* AddCell(CTrackWnd& window, std::unique_ptr<CValuerHeader> valuer, int x, int line, const char* label,
                        ELEMENT* anchor = nullptr)
{
    const QFont font = GetBandFont(window);
    const int y = anchor ? 0 : line * QFontMetrics(font).height();
    valuer->setFont(font);
    auto cell = std::make_unique<CElementValuer>(std::move(valuer));
    cell->textColour = QColor(0, 0, 160);
    cell->SetPosition(x, y);
    cell->anchor = anchor;
    if (label)
        cell->SetCaption(Text(label) + (std::string_view(label) == "Scale background" ? ":" : ""), &font);
    return static_cast<CElementValuer*>(&window.InsertElement(std::move(cell)));
}

}  // namespace

HeaderCells AddHeaderValuers(CTrackWnd& window)
{
    CParticlesDoc& document = window.GetDocument();
    const auto emitter = [&document] { return document.GetSelectedEmitter(); };
    const auto object = [&document] { return document.GetSelectedObject(); };
    const auto camera = [&document]() -> CCamera* {
        CItem2* item = document.GetSelectedObject();
        return item && item->IsCamera() ? static_cast<CCamera*>(item) : nullptr;
    };
    const auto hasBackground = [object] {
        const CItem2* item = object();
        return item && !item->IsGraphics() &&
               (item->backgroundPictures.GetFrameCount() > 0 || !item->backgroundVideo.IsEmpty() || item->model);
    };
    const auto always = [] { return true; };
    // An obstacle and a wind have no range or background: their own controls take the band.
    const auto plainItem = [camera, object] {
        const CItem2* item = object();
        return !camera() && !(item && (item->Kind() == ItemKind::Obstacle || item->Kind() == ItemKind::Wind));
    };
    std::vector<CElementValuer*> cells;

    // The visibility range of an emitter, in per cent of its life; the end follows the start.
    auto start = std::make_unique<CValuerHeader>(
        window, ValuerRange{ValueKind::Percent, 0, 100, 0.5},
        ValueBinding{[emitter] { return emitter() ? emitter()->interval1 : 0.0; },
                     [emitter](double value) {
                         if (CParticleSystemLib* e = emitter())
                             e->interval1 = static_cast<float>(std::min<double>(value, e->interval2));
                     }},
        plainItem, [emitter] { return emitter() != nullptr; });
    CElementValuer* first = AddCell(window, std::move(start), kLabelX, 0, "Repeate");
    cells.push_back(first);
    auto end = std::make_unique<CValuerHeader>(
        window, ValuerRange{ValueKind::Percent, 0, 100, 0.5},
        ValueBinding{[emitter] { return emitter() ? emitter()->interval2 : 100.0; },
                     [emitter](double value) {
                         if (CParticleSystemLib* e = emitter())
                             e->interval2 = static_cast<float>(std::max<double>(value, e->interval1));
                     }},
        plainItem, [emitter] { return emitter() != nullptr; });
    cells.push_back(AddCell(window, std::move(end), 6, 0, nullptr, first));

    // The clip planes of a camera, in the place of the range.
    auto nearPlane = std::make_unique<CValuerHeader>(
        window, ValuerRange{ValueKind::OneDecimal, 1, 1000000, 10},
        ValueBinding{[camera] { return camera() ? camera()->nearDistance : 1.0; },
                     [camera](double value) {
                         if (CCamera* c = camera())
                             c->nearDistance = static_cast<float>(std::min<double>(value, c->farDistance));
                     }},
        [camera] { return camera() != nullptr; }, always);
    nearPlane->SetTrailingComma();
    CElementValuer* nearCell = AddCell(window, std::move(nearPlane), kLabelX, 0, "ClipPlanes");
    cells.push_back(nearCell);
    auto farPlane = std::make_unique<CValuerHeader>(
        window, ValuerRange{ValueKind::OneDecimal, 1, 1000000, 10},
        ValueBinding{[camera] { return camera() ? camera()->farDistance : 1000000.0; },
                     [camera](double value) {
                         if (CCamera* c = camera())
                             c->farDistance = static_cast<float>(std::max<double>(value, c->nearDistance));
                     }},
        [camera] { return camera() != nullptr; }, always);
    cells.push_back(AddCell(window, std::move(farPlane), 8, 0, nullptr, nearCell));

    // The background of the selected item.
    auto scale =
        std::make_unique<CValuerHeader>(window, ValuerRange{ValueKind::OneDecimal, 0, 50, 0.05},
                                        ValueBinding{[object] { return object() ? object()->backgroundScale : 0.0; },
                                                     [object](double value) {
                                                         if (CItem2* item = object())
                                                             item->backgroundScale = static_cast<float>(value);
                                                     }},
                                        plainItem, hasBackground);
    scale->typedKind = ValueKind::TwoDecimals;
    cells.push_back(AddCell(window, std::move(scale), kLabelX, 1, "Scale background"));

    // Shown as a time code of the timeline's rate, dragged by a second a pixel.
    auto video = std::make_unique<CValuerHeader>(
        window, ValuerRange{ValueKind::TimeFrames, 0, 999999, 1},
        ValueBinding{[object] { return object() ? object()->videoOffset : 0.0; },
                     [object](double value) {
                         if (CItem2* item = object())
                             item->videoOffset = value;
                     }},
        plainItem, [object] { return object() && !object()->backgroundVideo.IsEmpty(); });
    video->getFps = [&window] { return window.GetFrameRateOf(); };
    cells.push_back(AddCell(window, std::move(video), kLabelX, 2, "Offset video"));

    // The viewport of a camera, in whole pixels, on the line of the background scale.
    const auto viewportValuer = [&](bool height) {
        auto valuer = std::make_unique<CValuerHeader>(
            window, ValuerRange{ValueKind::Integer, 8, 8192, 0.5},
            ValueBinding{[camera, height] {
                             const CCamera* c = camera();
                             return c ? static_cast<double>(height ? c->viewportHeight : c->viewportWidth) : 0.0;
                         },
                         [camera, height](double value) {
                             if (CCamera* c = camera())
                                 (height ? c->viewportHeight : c->viewportWidth) = TruncateToInt(value);
                         }},
            [camera] { return camera() != nullptr; }, always);
        if (!height)
            valuer->SetTrailingComma();
        return valuer;
    };
    CElementValuer* width = AddCell(window, viewportValuer(false), kLabelX, 1, "ViewportSizes");
    cells.push_back(width);
    cells.push_back(AddCell(window, viewportValuer(true), 8, 0, nullptr, width));

    // The grid step of a 3D obstacle, which the object controls show.
    const auto obstacle = [&document]() -> CObstacle* {
        CItem2* item = document.GetSelectedObject();
        return item && item->Kind() == ItemKind::Obstacle ? static_cast<CObstacle*>(item) : nullptr;
    };
    auto step = std::make_unique<CValuerHeader>(
        window, ValuerRange{ValueKind::Integer, 2, 24, 0.25},
        ValueBinding{[obstacle] { return obstacle() ? static_cast<double>(obstacle()->setting) : 2.0; },
                     [obstacle](double value) {
                         if (CObstacle* o = obstacle())
                             o->setting = TruncateToInt(value);
                     }},
        [obstacle] { return obstacle() && obstacle()->is3d; }, [obstacle] { return obstacle() != nullptr; });
    // Only a 3D obstacle is drawn as a grid.
    CElementValuer* stepCell = AddCell(window, std::move(step), kLabelX, 0, "MeshStep");
    cells.push_back(stepCell);
    for (CElementValuer* cell : cells)
        cell->modelBound = true;
    return {cells[0], cells[1], cells[2], cells[3], cells[4], cells[5], cells[6], cells[7], cells[8], cells};
}

}  // namespace Zuverida
