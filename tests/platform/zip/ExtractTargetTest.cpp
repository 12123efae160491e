/*
 * Checks how an entry name is split into path components, and which names are refused with a
 * ZipError instead.
 */
#include "platform/zip/ExtractTarget.h"

#include <gtest/gtest.h>

#include "platform/zip/ZipError.h"

namespace {

TEST(ExtractTarget, ComponentsOfEntryNames) {
    using V = std::vector<std::string>;
    EXPECT_EQ(zip::ExtractTarget::Components("a/b/c.txt"), (V{"a", "b", "c.txt"}));
    EXPECT_EQ(zip::ExtractTarget::Components("a\\b\\"), (V{"a", "b"}));
    EXPECT_EQ(zip::ExtractTarget::Components("./a//b"), (V{"a", "b"}));
    // Dots alone do not condemn a name: only a component that is exactly ".." is refused, so
    // "a..b" and "..c" pass.
    EXPECT_EQ(zip::ExtractTarget::Components("a..b/..c"), (V{"a..b", "..c"}));
    for (const char* bad : {"", "/", "/etc/x", "\\x", "C:/x", "c:x", "..", "a/../b", "a\\..\\b"})
        EXPECT_THROW(zip::ExtractTarget::Components(bad), zip::ZipError) << bad;
}

// A NUL would reach the file system as the end of the name; the error shows
// it rather than being cut short by it.
TEST(ExtractTarget, ControlCharactersInNamesAreRefusedAndShown) {
    using namespace std::string_literals;
    // The s suffix keeps the bytes after a NUL, which a plain literal would lose. "a\x01" is
    // joined to "b.txt" by + because "\x01b" would read as one longer hex escape.
    const struct {
        std::string name;
        const char* shown;
    } cases[] = {
        {"..\0x/evil.txt"s, "..\\x00x/evil.txt"},
        {"evil\0.txt"s, "evil\\x00.txt"},
        {"a\x01"s + "b.txt", "a\\x01b.txt"},
        {"tab\there"s, "tab\\x09here"},
        {"del\x7f"s, "del\\x7f"},
    };
    for (const auto& c : cases) {
        try {
            zip::ExtractTarget::Components(c.name);
            ADD_FAILURE() << c.shown;
        } catch (const zip::ZipError& e) {
            EXPECT_NE(std::string(e.what()).find(c.shown), std::string::npos) << e.what();
        }
    }
}

}  // namespace
