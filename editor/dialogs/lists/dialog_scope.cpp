#include "editor/dialogs/lists/dialog_scope.h"

#include "editor/base/folders.h"
#include "editor/sceneview/scene_window.h"
#include "engine/model/items/scene_item.h"
#include "engine/tracks/track_kinds.h"

#include <QFile>
#include <QWidget>
#include <QtEndian>

#include <array>

namespace Zuverida {

DialogScope::~DialogScope()
{
    RestoreTrack();
    for (CTV* window : stoppedWindows)
        window->StartAnimation();
}

void DialogScope::UseSceneWindow(QWidget* mainWindow)
{
    if (!mainWindow || !stoppedWindows.empty())
        return;
    const QList<CTV*> found = mainWindow->findChildren<CTV*>();
    stoppedWindows.assign(found.begin(), found.end());
    for (CTV* window : stoppedWindows)
        window->StopAnimation();
}

void DialogScope::UseTemporaryTrack(CItem2& item, bool is3d)
{
    if (trackOwner)
        return;
    trackOwner = &item;
    trackIs3d = is3d;
    ownTrack = item.ShareTrack(is3d);
    item.SetTrack(is3d, std::make_shared<CTrackEmpty>(item.timeline, is3d));
}

void DialogScope::RestoreTrack()
{
    if (!trackOwner)
        return;
    trackOwner->SetTrack(trackIs3d, std::move(ownTrack));
    trackOwner = nullptr;
    // What the item gave off meanwhile was given off at the origin.
    document.RestartAnimation();
}

void RestoreDialogRect(QWidget& dialog, const char* fileName)
{
    QFile file(GetWorkFolder() + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.read(16);
    if (bytes.size() != 16)
        return;
    std::array<qint32, 4> edges{};
    for (std::size_t i = 0; i < edges.size(); ++i)
        edges[i] = qFromLittleEndian<qint32>(bytes.constData() + 4 * i);
    const QRect rect(QPoint(edges[0], edges[1]), QPoint(edges[2] - 1, edges[3] - 1));
    if (rect.width() > 0 && rect.height() > 0)
        dialog.setGeometry(rect);
}

void SaveDialogRect(const QWidget& dialog, const char* fileName, std::optional<int> bottom)
{
    const QRect rect = dialog.geometry();
    const std::array<qint32, 4> edges{rect.left(), rect.top(), rect.right() + 1, bottom.value_or(rect.bottom() + 1)};
    QByteArray bytes(16, '\0');
    for (std::size_t i = 0; i < edges.size(); ++i)
        qToLittleEndian<qint32>(edges[i], bytes.data() + 4 * i);
    QFile file(GetWorkFolder() + fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

}  // namespace Zuverida
