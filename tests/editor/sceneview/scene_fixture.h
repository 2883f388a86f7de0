#pragma once

#include "engine/model/items/folder.h"
#include "samples/builder/effect_builder.h"

#include <QImage>
#include <gtest/gtest.h>

namespace Zuverida {

/// An emitter, 1 s long, that shows a square of 40 units and of one colour, 0xAARRGGBB, at its position.
inline CParticleSystemLib& AddSquare(CFolder& folder, std::uint32_t colour, bool is3d = false)
{
    const auto emitter = MakeEmitter();
    emitter->duration = 1000;
    emitter->forced3d = is3d;
    CParticlesLib& type =
        TypeBuilder(*emitter).Size(40).Life(0.5f).Number(30).Colours({0xFFFFFF}).Picture(MakeSolidImage(8, 8, colour));
    type.name = "Square";
    folder.InsertChild(emitter);
    return *emitter;
}

inline testing::AssertionResult HasColour(const QImage& image, QPoint point, QRgb expected, int tolerance = 3)
{
    const QRgb found = image.pixel(point);
    for (const int shift : {0, 8, 16}) {
        if (std::abs(qBlue(found >> shift) - qBlue(expected >> shift)) > tolerance)
            return testing::AssertionFailure() << "found " << QString::number(found, 16).toStdString();
    }
    return testing::AssertionSuccess();
}

}  // namespace Zuverida
