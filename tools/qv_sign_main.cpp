/*
 * Passes the command line to signing::Main, whose result becomes the exit code.
 */
#include "tools/Signing.h"

int main(int argc, char** argv) {
    return signing::Main(argc, argv);
}
