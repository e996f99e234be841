/*
 * Hands control to runApplication and returns its result as exit code.
 */
#include "shell/app.h"

int main(int argc, char** argv)
{
    return qs::shell::runApplication(argc, argv);
}
