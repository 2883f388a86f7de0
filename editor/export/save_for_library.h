#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace Zuverida {

class CParticlesDoc;

/// The File menu's save for the libraries: checks the names, lets the user set the save up, asks for the file and
/// writes it. False when the user cancelled or it failed, which the user has been told.
bool SaveForLibrary(CParticlesDoc& document, QWidget* parent = nullptr);

/// "/c [CONFIG.csa] INPUT.ptc OUTPUT.ptc", without the "/c": converts a file for the libraries without any window.
/// It tells why on the error stream and leaves nothing behind when it fails. Answers the exit code.
int RunConversion(const QStringList& arguments);

}  // namespace Zuverida
