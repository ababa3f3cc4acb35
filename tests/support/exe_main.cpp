// The entry point of the test programs that run the real executable: its
// path is their first argument.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/process_helpers.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <path of bemo.exe>\n", argv[0]);
        return 2;
    }
    bemo::test::SetBemoExe(bemo::test::ToWindowsPath(argv[1]));
    return RUN_ALL_TESTS();
}
