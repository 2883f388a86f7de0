#include "screensaver/run.h"

int main(int argc, char** argv)
{
    return Zuverida::RunScreensaver(argc, argv);
}
