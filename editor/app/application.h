#pragma once

namespace Zuverida {

/// All of the program: reads the command line, and runs the editor until its window is closed.
/// @return the exit code.
int RunApplication(int argc, char** argv);

/// Gives the application its style, which is the same on every desktop.
void ApplyStyle();

}  // namespace Zuverida
