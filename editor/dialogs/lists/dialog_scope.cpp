#include "editor/dialogs/lists/dialog_scope.h"

#include "editor/base/folders.h"

#include <QFile>
#include <QWidget>
#include <QtEndian>

#include <array>

namespace Zuverida {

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
