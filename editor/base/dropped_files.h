#pragma once

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace Zuverida {

/// The local files that a drag from another program carries.
inline QStringList GetDroppedFiles(const QDropEvent& event)
{
    QStringList paths;
    for (const QUrl& url : event.mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

}  // namespace Zuverida
