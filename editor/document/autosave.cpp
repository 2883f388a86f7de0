#include "editor/document/autosave.h"

#include "editor/base/folders.h"
#include "editor/base/language.h"
#include "editor/base/log.h"
#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/document/document_files.h"
#include "engine/base/file_io.h"

#include <QDir>
#include <QUuid>

namespace Zuverida {
namespace {

constexpr std::chrono::seconds kPeriod(60);

constexpr const char* kCopy = ".ptc";
/// Holds the path of the file that the work belongs to.
constexpr const char* kOrigin = ".origin";
constexpr const char* kLock = ".lock";

QString GetAutosaveFolder()
{
    const QString folder = GetWorkFolder() + "Autosave/";
    QDir().mkpath(folder);
    return folder;
}

void RemoveFiles(const QString& stem)
{
    QFile::remove(stem + kCopy);
    QFile::remove(stem + kOrigin);
}

}  // namespace

Autosave::Autosave(CParticlesDoc& document)
    : document(document), stem(GetAutosaveFolder() + QUuid::createUuid().toString(QUuid::Id128)), lock(stem + kLock)
{
    QObject::connect(&timer, &QTimer::timeout, &timer, [this] { Write(); });
    QObject::connect(&document, &CParticlesDoc::StateChanged, &timer, [this] {
        if (!this->document.IsModified())
            Discard();
    });
    timer.start(kPeriod);
}

Autosave::~Autosave()
{
    Discard();
}

void Autosave::Write()
{
    if (IsPaused())
        return;
    const bool changed = document.IsModified() && writtenChangeCount != document.GetChangeCount();
    if (!changed && !document.HasPendingUndo())
        return;
    if (!lock.isLocked())
        lock.tryLock();

    SaveResult result = document.SaveCopy(stem + kCopy);
    if (const std::error_code error = WriteFileSafely(ToUtf8(stem + kOrigin), ViewOf(document.GetPath().toUtf8())))
        result = {error.message()};
    if (result) {
        writtenChangeCount = document.GetChangeCount();
        failureReported = false;
    } else if (!std::exchange(failureReported, true)) {
        GetPrompts().ShowError(Text("Cannot autosave").arg(stem + kCopy, ToQt(result.error)));
    }
}

bool Autosave::OfferRecovery()
{
    for (const QFileInfo& copy :
         QDir(GetAutosaveFolder()).entryInfoList({QString("*") + kCopy}, QDir::Files, QDir::Time)) {
        const QString lostStem = copy.absolutePath() + "/" + copy.completeBaseName();
        QLockFile lostLock(lostStem + kLock);
        lostLock.setStaleLockTime(0);  // a lock is stale when its process is gone, however old it is
        if (lostLock.tryLock() && Recover(lostStem))
            return true;
    }
    return false;
}

bool Autosave::Recover(const QString& lostStem)
{
    const QString copy = lostStem + kCopy, declined = GetWorkFolder() + "declined.ptc";
    const QString origin = ToByteArray(ReadFile(ToUtf8(lostStem + kOrigin)).value_or(Bytes()));
    const QString question = Text("Recover").arg(origin.isEmpty() ? Text("Untitled") : origin, declined);
    const bool recovered =
        GetPrompts().Confirm(GetProductTitle(), question) && Report(document.OpenCopy(copy, origin, true), copy);

    if (recovered) {
        GetLog().Write("Recovered " + copy);
        Write();
        if (!writtenChangeCount)
            return true;  // the old copy is still the only one
    } else {
        // A slip of the hand at that question must not cost the work.
        QFile::remove(declined);
        if (!QFile::rename(copy, declined))
            return false;
    }
    RemoveFiles(lostStem);
    return recovered;
}

void Autosave::Discard()
{
    if (std::exchange(writtenChangeCount, std::nullopt))
        RemoveFiles(stem);
}

}  // namespace Zuverida
