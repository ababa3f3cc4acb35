// Test helper: opens the program's shared result slot like any process of
// the program. "write N" stores N; "read" prints the value. Exit code: the
// value the slot held before (write) or the value (read).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/process.h"

int main(int argc, char** argv) {
    bemo::win::SharedSlot slot;
    if (const bemo::Outcome opened = slot.Open(); !opened) {
        std::fprintf(stderr, "no slot: %s\n", opened.error.c_str());
        return 100;
    }
    if (argc >= 3 && std::strcmp(argv[1], "write") == 0) return slot.Write(std::atoi(argv[2]));
    const int v = slot.Read();
    std::printf("%d\n", v);
    return v;
}
