/*
 * Reads the version numbers of a Windows executable and joins them into one integer, which is also
 * reported through a hook. The hook is one process-wide slot; while it is empty the log line is
 * dropped.
 */
#include "updater/routines/FileVersion.h"

#include <charconv>
#include <limits>
#include <stdexcept>

#include "updater/routines/PeVersionReader.h"

namespace routines {

namespace {

LogLineHook& Hook() {
    static LogLineHook hook;
    return hook;
}

}  // namespace

void SetLogLineHook(LogLineHook hook) {
    Hook() = std::move(hook);
}

bool GetFileVersion(const std::string& path, int& major, int& minor, int& release, int& build) {
    major = minor = release = build = 0;
    const auto version = ReadPeFixedFileVersion(path);
    if (!version)
        return false;
    // Each 32-bit half holds two 16-bit numbers: 0x00020005 gives major 2 and minor 5. A version
    // of all zeros counts as none.
    major = static_cast<int>(version->fileVersionMS >> 16);
    minor = static_cast<int>(version->fileVersionMS & 0xFFFF);
    release = static_cast<int>(version->fileVersionLS >> 16);
    build = static_cast<int>(version->fileVersionLS & 0xFFFF);
    return major != 0 || minor != 0 || release != 0 || build != 0;
}

std::int32_t pegaversao(const std::string& path) {
    int major, minor, release, build;
    // The result can be ignored because the four numbers are set to 0 first; an unreadable version
    // becomes "0000" and so 0.
    GetFileVersion(path, major, minor, release, build);
    const std::string text = std::to_string(major) + std::to_string(minor) +
                             std::to_string(release) + std::to_string(build);
    std::int32_t number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // 10.0.19041.1000 becomes "100190411000", which is beyond 32 bits and raises.
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::runtime_error("'" + text + "' is not a valid integer value");
    if (Hook())
        Hook()(" - Versão do arquivo: " + path + " - : " + std::to_string(number));
    return number;
}

}  // namespace routines
