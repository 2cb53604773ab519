// Writes the demo music to the path given: compose-module <file.xm>
#include "DemoModule.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: compose-module <file.xm>\n");
        return 2;
    }
    try {
        demo::WriteDemoModule(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "compose-module: %s\n", error.what());
        return 1;
    }
    return 0;
}
