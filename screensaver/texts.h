#pragma once

// What the screensaver says to its user. It has no language table of its own.

namespace Zuverida {

/// "%1" is the folder where it looked.
inline constexpr char kNoEffectText[] =
    "There is no effect to play: this program carries none, and there is no data.sce in %1.";
inline constexpr char kDamagedEffectText[] = "The effect that this program carries is damaged.";
inline constexpr char kDamagedSettingsText[] = "The settings that this program carries are damaged.";
inline constexpr char kNothingToPlayText[] = "The effect has no emitter to play.";
inline constexpr char kNoneLoadsText[] = "None of the emitters of the effect can be loaded.";
inline constexpr char kNoOpenGlText[] = "This program needs OpenGL 3.3, which this display does not offer.";
inline constexpr char kNoDisplayText[] = "There is no display to play on.";
inline constexpr char kNoWindowText[] = "There is no window with the number %1.";
inline constexpr char kUsageText[] = "Usage: nyte [/S | /C | /P WINDOW]\n"
                                     "  /S         plays full screen (the same as no option)\n"
                                     "  /C         shows the title and the about text\n"
                                     "  /P WINDOW  plays inside the X window of that number";
inline constexpr char kErrorTitle[] = "Error";
inline constexpr char kOkText[] = "OK";

}  // namespace Zuverida
