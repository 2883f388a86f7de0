#include "platform/render/display_sizes.h"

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

}  // namespace Zuverida::Gpu
