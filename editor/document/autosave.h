#pragma once

#include <QLockFile>
#include <QTimer>

#include <optional>

namespace Zuverida {

class CParticlesDoc;

/// Keeps a copy of unsaved work in the work folder, and offers the copies that a crash has left there.
///
/// Each running editor has files of its own and holds a lock on them, so several never mistake each other for dead.
/// The copy goes as soon as there is nothing to lose: when the work is saved or given up, and with this object.
class Autosave {
public:
    explicit Autosave(CParticlesDoc& document);
    ~Autosave();

    /// Runs every minute. Writes only when the document has changed since the last time, and not while paused.
    void Write();

    /// While one lives, no editor writes its copy: for dialogs that change the model for a while and put it back.
    class [[nodiscard]] Pause {
    public:
        Pause() { ++pauses; }
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;
        ~Pause() { --pauses; }
    };
    static bool IsPaused() { return pauses > 0; }

    /// Asks about the work that a crashed editor left, newest first, until one is opened. True when one was.
    bool OfferRecovery();

private:
    bool Recover(const QString& lostStem);
    void Discard();

    CParticlesDoc& document;
    /// The path of this editor's files, without their extensions.
    const QString stem;
    QLockFile lock;
    QTimer timer;
    std::optional<int> writtenChangeCount;
    bool failureReported = false;
    static inline int pauses = 0;
};

}  // namespace Zuverida
