#pragma once

#include <cstdint>

namespace Zuverida {

class Archive;

/// The chequered background behind a scene or a preview.
struct BACKGROUND_SETTINGS {
    bool enabled = false;
    bool scaled = true;       ///< The cells follow the zoom of the view.
    std::int32_t width = 20;  ///< Of a cell, in pixels.
    std::int32_t height = 20;
    std::uint32_t firstColour = 0xFF666666;
    std::uint32_t secondColour = 0xFF333333;
    std::int32_t reserved = 0;  ///< kept as read; the background dialog stores 0

    void Serialize(Archive& archive);
    /// Leaves out `reserved`.
    bool operator==(const BACKGROUND_SETTINGS& other) const;
};

}  // namespace Zuverida
