#pragma once

namespace Zuverida {

/// The whole program: reads the command line and the program's own resources, and plays, previews or shows the
/// About box. Answers the exit status: 0, 1 after a fatal error, which has been reported, and 2 for a command line
/// that it does not know.
int RunScreensaver(int argc, char** argv);

}  // namespace Zuverida
