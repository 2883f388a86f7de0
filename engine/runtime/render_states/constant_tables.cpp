#include "engine/runtime/render_states/constant_tables.h"

#include "engine/base/random.h"

#include <array>
#include <string>

namespace Zuverida {
namespace {

using DirectionTable = std::array<VECTOR3, 1024>;
static_assert(kStartingRandomState == AdvanceRandomState(0, 3 * std::tuple_size_v<DirectionTable>),
              "the generator starts where drawing the table leaves it");
using NameTable = std::array<std::string, kAutomaticConstantCount>;

DirectionTable DrawDirections()
{
    const ScopedRandomSeed seed(0);
    DirectionTable directions;
    for (VECTOR3& direction : directions) {
        for (int axis = 0; axis < 3; ++axis)
            direction[axis] = RandomFloat(-100, 100);
        direction.Normalize();
    }
    return directions;
}

NameTable NumberedNames(const char* stem)
{
    NameTable names;
    for (int i = 0; i < kAutomaticConstantCount; ++i)
        names[i] = stem + std::to_string(i);
    return names;
}

const char* NameAt(const NameTable& names, int index)
{
    return index >= 0 && index < kAutomaticConstantCount ? names[index].c_str() : "";
}

}  // namespace

const VECTOR3& GetRandomDirection(unsigned index)
{
    static const DirectionTable directions = DrawDirections();
    return directions[index % directions.size()];
}

const char* GetRectConstantName(int index)
{
    static const NameTable names = NumberedNames("_sm_uuv");
    return NameAt(names, index);
}

const char* GetCurveConstantName(int index)
{
    static const NameTable names = NumberedNames("_sm_const");
    return NameAt(names, index);
}

}  // namespace Zuverida
