#include "platform/zip/ExtractTarget.h"

#include <gtest/gtest.h>

#include "platform/zip/ZipError.h"

namespace {

TEST(ExtractTarget, ComponentsOfEntryNames) {
    using V = std::vector<std::string>;
    EXPECT_EQ(zip::ExtractTarget::Components("a/b/c.txt"), (V{"a", "b", "c.txt"}));
    EXPECT_EQ(zip::ExtractTarget::Components("a\\b\\"), (V{"a", "b"}));
    EXPECT_EQ(zip::ExtractTarget::Components("./a//b"), (V{"a", "b"}));
    EXPECT_EQ(zip::ExtractTarget::Components("a..b/..c"), (V{"a..b", "..c"}));
    for (const char* bad : {"", "/", "/etc/x", "\\x", "C:/x", "c:x", "..", "a/../b", "a\\..\\b"})
        EXPECT_THROW(zip::ExtractTarget::Components(bad), zip::ZipError) << bad;
}

}  // namespace
