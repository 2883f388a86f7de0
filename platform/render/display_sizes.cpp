#include "platform/render/display_sizes.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace Zuverida::Gpu {

std::vector<QSize> ListDisplaySizes(std::size_t limit)
{
    std::vector<QSize> sizes;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return sizes;
    int eventBase = 0, errorBase = 0;
    if (XRRQueryExtension(display, &eventBase, &errorBase)) {
        if (XRRScreenConfiguration* config = XRRGetScreenInfo(display, DefaultRootWindow(display))) {
            int count = 0;
            const XRRScreenSize* modes = XRRConfigSizes(config, &count);
            for (int index = 0; index < count; ++index) {
                const QSize size(modes[index].width, modes[index].height);
                if (std::ranges::find(sizes, size) == sizes.end() && sizes.size() < limit)
                    sizes.push_back(size);
            }
            XRRFreeScreenConfigInfo(config);
        }
    }
    XCloseDisplay(display);
    std::ranges::sort(sizes, {}, [](QSize size) { return std::pair(size.width(), size.height()); });
    return sizes;
}

namespace {

/// The window named by `window`'s check property, or 0 without one.
Window CheckWindowOf(Display* display, Window window, Atom check)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &left, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1)
        named = *reinterpret_cast<const Window*>(data);
    if (data)
        XFree(data);
    return named;
}

int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

}  // namespace

bool HasWindowManager()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // A window manager names a window of its own on the root, and that window names itself; a name left over from a
    // window manager that has gone points to a window that no longer exists.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window named = CheckWindowOf(display, DefaultRootWindow(display), check);
    bool running = false;
    if (named) {
        XSync(display, False);
        auto* const previous = XSetErrorHandler(IgnoreError);
        running = CheckWindowOf(display, named, check) == named;
        XSync(display, False);
        XSetErrorHandler(previous);
    }
    XCloseDisplay(display);
    return running;
}

}  // namespace Zuverida::Gpu
