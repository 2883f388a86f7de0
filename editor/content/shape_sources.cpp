#include "editor/content/shape_sources.h"

#include "editor/content/bitmaps.h"
#include "editor/content/text_rendering.h"
#include "engine/base/file_names.h"
#include "engine/model/shapes/model_shape.h"
#include "engine/model/shapes/picture_shapes.h"
#include "platform/media/model_import.h"

namespace Zuverida {
namespace {

class EditorShapeSources : public ShapeSourceProvider {
public:
    DORUV_IMAGE RenderText(const CEmiterTypeFontLib& shape) const override
    {
        return ToPicture(RenderTextBitmap(shape.text, {shape.fontFace, shape.fontSize, shape.bold, shape.italic}));
    }

    std::vector<TriangleCorners> ImportTriangles(const Filer& modelFile) const override
    {
        const std::optional<MESH_MODEL> model = FBX::ImportModel(modelFile.Data(), GetFileName(modelFile.name));
        return model ? GatherTriangles(*model) : std::vector<TriangleCorners>();
    }
};

}  // namespace

const ShapeSourceProvider& GetShapeSourceProvider()
{
    static const EditorShapeSources sources;
    return sources;
}

}  // namespace Zuverida
