#include "library/include/doruv/common/settings.h"

#include "engine/base/axes.h"
#include "engine/base/utf.h"
#include "library/core/bodies/rendering.h"

using namespace Zuverida;

namespace {

/// Converts into the current context's buffer for the encoding. `Out` and `In` are the C types of the two code units.
template <class Out, class In, class Text, class Unit>
const Out* ConvertText(const In* text, std::optional<Text> (*convert)(std::basic_string_view<Unit>))
{
    return WithStartedContext(static_cast<const Out*>(nullptr), [&](LibraryContext& context) -> const Out* {
        std::basic_string<Unit> units;
        for (const In* unit = text; unit && *unit != 0; ++unit)
            units += static_cast<Unit>(*unit);
        const std::optional<Text> converted = text ? convert(units) : std::nullopt;
        return converted
                   ? reinterpret_cast<const Out*>(std::get<Text>(context.convertedTexts).assign(*converted).c_str())
                   : nullptr;
    });
}

RenderStateSettings& RenderSettings()
{
    return GetLibrary().contexts.GetRenderSettings();
}

}  // namespace

int Doruv_SetAxis(int convention)
{
    return WithRegistry(kError, [&](CBridgeAPI&) { return ToResult(SetAxisConvention(convention)); });
}

int Doruv_GetAxis()
{
    return WithRegistry(AxisInputIndex, [](CBridgeAPI&) { return AxisInputIndex; });
}

bool Doruv_EnableZBuffer(bool enable)
{
    return Guarded(false, [&] { return RenderSettings().filter.depth = enable; });
}

bool Doruv_IsZBufferEnabled()
{
    return Guarded(false, [] { return RenderSettings().filter.depth; });
}

void Doruv_SetRenderStateFilter(const bool* filter, bool skipRepeated)
{
    Guarded(kNoResult, [&] { SetRenderStateFilter(RenderSettings(), filter, skipRepeated); });
}

void Doruv_DestroyAll()
{
    Guarded(kNoResult, [] { GetLibrary().contexts.DestroyAll(); });
}

const unsigned short* Doruv_UTF8to16(const char* text)
{
    return ConvertText<unsigned short>(text, Utf8To16);
}

const unsigned int* Doruv_UTF8to32(const char* text)
{
    return ConvertText<unsigned int>(text, Utf8To32);
}

const char* Doruv_UTF16to8(const unsigned short* text)
{
    return ConvertText<char>(text, Utf16To8);
}

const unsigned int* Doruv_UTF16to32(const unsigned short* text)
{
    return ConvertText<unsigned int>(text, Utf16To32);
}

const char* Doruv_UTF32to8(const unsigned int* text)
{
    return ConvertText<char>(text, Utf32To8);
}

const unsigned short* Doruv_UTF32to16(const unsigned int* text)
{
    return ConvertText<unsigned short>(text, Utf32To16);
}
