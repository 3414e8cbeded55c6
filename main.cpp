/*
 * Hands the arguments to RunTarvo, whose result becomes the exit code.
 */
#include "shell/CommandLine.h"

int main(int argc, char** argv) { return RunTarvo(argc, argv); }
