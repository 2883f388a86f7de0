#include "editor/app/application.h"

int main(int argc, char** argv)
{
    return Zuverida::RunApplication(argc, argv);
}
