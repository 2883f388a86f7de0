#include "editor/sceneview/cache/cache_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QStorageInfo>

namespace Zuverida {
namespace {

const QString kLockName = "owner.lock";
const QString kPrefix = "session-";

std::unique_ptr<CacheFolder>& TheFolder()
{
    static std::unique_ptr<CacheFolder> folder;
    return folder;
}

}  // namespace

QString CacheFolder::GetDefaultParent()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/Zuverida/Ziridiriv/states";
}

void CacheFolder::RemoveAbandoned(const QString& parent)
{
    const QDir folders(parent);
    for (const QString& name : folders.entryList({kPrefix + "*"}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir folder(folders.filePath(name));
        // The lock of a living process holds; that of an ended one is stale, and taking it is safe.
        QLockFile owner(folder.filePath(kLockName));
        owner.setStaleLockTime(0);
        if (!QFileInfo::exists(folder.filePath(kLockName)) || owner.tryLock(0)) {
            owner.unlock();
            folder.removeRecursively();
        }
    }
}

CacheFolder::CacheFolder(const QString& parent)
{
    const QString root = parent.isEmpty() ? GetDefaultParent() : parent;
    RemoveAbandoned(root);
    QDir folders(root);
    if (!folders.mkpath(".") || !QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QString("%1%2-%3").arg(kPrefix).arg(QCoreApplication::applicationPid()).arg(attempt);
        // Making the folder is what claims it: a name that another process has taken fails.
        if (!folders.mkdir(name))
            continue;
        const QString candidate = folders.filePath(name) + "/";
        auto owner = std::make_unique<QLockFile>(candidate + kLockName);
        owner->setStaleLockTime(0);
        if (owner->tryLock(0)) {
            QFile::setPermissions(candidate, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            path = candidate;
            lock = std::move(owner);
            return;
        }
    }
}

CacheFolder::~CacheFolder()
{
    if (path.isEmpty())
        return;
    lock->unlock();
    QDir(path).removeRecursively();
}

QString CacheFolder::MakeFileName(const QString& extension)
{
    return path + QString::number(nextName++) + "." + extension;
}

std::int64_t CacheFolder::GetFreeBytes() const
{
    if (freeBytesForTesting >= 0)
        return freeBytesForTesting;
    return QStorageInfo(path).bytesAvailable();
}

bool CacheFolder::HasRoom() const
{
    return IsValid() && GetFreeBytes() >= kLeastFreeBytes;
}

CacheFolder& GetCacheFolder()
{
    if (!TheFolder())
        TheFolder() = std::make_unique<CacheFolder>();
    return *TheFolder();
}

void ReleaseCacheFolder()
{
    TheFolder().reset();
}

}  // namespace Zuverida
