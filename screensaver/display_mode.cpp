#include "screensaver/display_mode.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace Zuverida {
namespace {

/// A window that has gone is an error that must not end the program.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

}  // namespace

bool HasDisplay()
{
    Display* display = XOpenDisplay(nullptr);
    if (display)
        XCloseDisplay(display);
    return display != nullptr;
}

std::shared_ptr<void> ConnectToDisplay()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    return std::shared_ptr<void>(display, [](void* opened) { XCloseDisplay(static_cast<Display*>(opened)); });
}

std::optional<QSize> GetWindowSize(std::uint64_t window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    const auto oldHandler = XSetErrorHandler(IgnoreError);
    XWindowAttributes attributes{};
    const bool found = XGetWindowAttributes(display, static_cast<Window>(window), &attributes) != 0;
    XSync(display, False);
    XSetErrorHandler(oldHandler);
    XCloseDisplay(display);
    if (!found || attributes.width <= 0 || attributes.height <= 0)
        return std::nullopt;
    return QSize(attributes.width, attributes.height);
}

struct DisplayModeSwitch::State {
    Display* display = nullptr;
    Window root = 0;
    SizeID desktopSize = 0;
    Rotation rotation = RR_Rotate_0;
};

DisplayModeSwitch::DisplayModeSwitch(int width, int height)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    int eventBase = 0, errorBase = 0;
    XRRScreenConfiguration* config = nullptr;
    const Window root = DefaultRootWindow(display);
    if (XRRQueryExtension(display, &eventBase, &errorBase))
        config = XRRGetScreenInfo(display, root);
    if (!config) {
        XCloseDisplay(display);
        return;
    }
    Rotation rotation = RR_Rotate_0;
    const SizeID desktopSize = XRRConfigCurrentConfiguration(config, &rotation);
    int count = 0;
    const XRRScreenSize* sizes = XRRConfigSizes(config, &count);
    for (int index = 0; index < count; ++index) {
        if (sizes[index].width != width || sizes[index].height != height || index == desktopSize)
            continue;
        if (XRRSetScreenConfig(display, config, root, static_cast<SizeID>(index), rotation, CurrentTime) == Success) {
            state = std::make_unique<State>(State{display, root, desktopSize, rotation});
            XSync(display, False);
        }
        break;
    }
    XRRFreeScreenConfigInfo(config);
    if (!state)
        XCloseDisplay(display);
}

DisplayModeSwitch::~DisplayModeSwitch()
{
    if (!state)
        return;
    if (XRRScreenConfiguration* config = XRRGetScreenInfo(state->display, state->root)) {
        XRRSetScreenConfig(state->display, config, state->root, state->desktopSize, state->rotation, CurrentTime);
        XRRFreeScreenConfigInfo(config);
    }
    XCloseDisplay(state->display);
}

}  // namespace Zuverida
