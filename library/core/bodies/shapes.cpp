#include "library/core/bodies/shapes.h"

#include "engine/model/emitter/emitter_definition.h"
#include "engine/pictures/image_file.h"
#include "engine/runtime/state/dimension.h"
#include "library/core/host_axes.h"
#include "library/include/doruv/common/shapes.h"

namespace Zuverida {
namespace {

CEmiterLib* FindShapes(const CDoruvEmitter& emitter, int shape)
{
    if (!emitter.OwnsDefinition())
        return nullptr;
    CParticleSystemLib& definition = *emitter.GetDefinition();
    if (shape == DORUV_EMITTER_SHAPE)
        return &definition.shapes;
    CParticlesLib* type = definition.GetParticlesType(shape);
    return type ? &type->shapes : nullptr;
}

/// Lets all who run the emitter's definition notice its new shape.
void RefreshUsers(const LoadedEmitter& changed)
{
    for (const int slot : changed.context.TopLevelSlots()) {
        for (const CDoruvEmitter* part : changed.context.GetEmitter(slot)->Parts()) {
            if (part->GetDefinition() == changed.running.GetDefinition())
                part->GetDimensionSystem()->Refresh();
        }
    }
}

DORUV_IMAGE ReadPixels(int width, int height, const unsigned char* pixels, int format)
{
    DORUV_IMAGE image(width, height, PixelFormat::Bgr);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x, pixels += format) {
            const bool grey = format == DORUV_PIXELS_GREY;
            image.SetPixel(x, y, pixels[0] << 16 | pixels[grey ? 0 : 1] << 8 | pixels[grey ? 0 : 2]);
        }
    }
    return image;
}

}  // namespace

int ChangeImage(const LoadedEmitter& emitter, int shape, int width, int height, const unsigned char* pixels, int format)
{
    CEmiterLib* shapes = FindShapes(emitter, shape);
    const bool isEmpty = std::min(width, height) == 0;
    if (!shapes || !pixels || !(isEmpty || IsAcceptableImageSize(width, height)) ||
        (format != DORUV_PIXELS_GREY && format != DORUV_PIXELS_RGB))
        return kError;

    const DORUV_IMAGE image = ReadPixels(width, height, pixels, format);
    if (shapes->GetCurrentKind() != ShapeKind::Text)
        shapes->SelectShape(ShapeKind::Image);
    auto& picture = static_cast<CEmiterTypeImageLib&>(shapes->GetCurrent());
    picture.ClearPicture();
    picture.SetPixels(image);
    RefreshUsers(emitter);
    return kSuccess;
}

int ChangeModel(const LoadedEmitter& emitter, int shape, int count, const float* triangles)
{
    CEmiterLib* shapes = FindShapes(emitter, shape);
    if (!shapes || !triangles || count < 1)
        return kError;

    std::vector<TriangleCorners> converted(count);
    for (TriangleCorners& triangle : converted) {
        for (VECTOR3& corner : triangle) {
            corner = FromHost(DORUV_VECTOR3{triangles[0], triangles[1], triangles[2]});
            triangles += 3;
            // Particles would be born there.
            if (!corner.IsFinite())
                return kError;
        }
    }
    shapes->SelectShape(ShapeKind::Model);
    shapes->model.SetTriangles(converted);
    RefreshUsers(emitter);
    return kSuccess;
}

}  // namespace Zuverida
