/*
 * Checks which paths a Windows-style file mask selects.
 */
#include "platform/zip/FileMask.h"

#include <gtest/gtest.h>

namespace {

TEST(FileMask, WindowsStyleMasks) {
    struct Case {
        const char* mask;
        const char* path;
        bool matches;
    };
    // Masks are tried on the last path component without regard to case: "a*" misses "x/a/b"
    // because b is its name.
    const Case cases[] = {
        {"*.*", "dir/NOEXT", true},  {"*", "a/b.c", true},          {"*.EXE", "bin/app.exe", true},
        {"*.exe", "app.dll", false}, {"?.txt", "dir\\a.TXT", true}, {"a*", "x/a/b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zip::FileMaskMatches(c.mask, c.path), c.matches) << c.mask << " " << c.path;
}

}  // namespace
