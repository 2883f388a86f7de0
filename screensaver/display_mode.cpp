#include "screensaver/display_mode.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace Zuverida {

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
