/*
 * Builds a desktop entry as text in memory and installs it through a temporary file and a rename.
 * The target folder comes from the environment, then from the user's configuration file, then from
 * a default below the home folder. Program and arguments pass through two layers of escaping,
 * first for the Exec syntax and then for the entry's string syntax.
 */
#include "platform/shell/DesktopShortcut.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/shell/FileError.h"
#include "platform/shell/NoCasePath.h"
#include "platform/shell/UniqueFd.h"

namespace shell {

namespace {

std::string HomeFolder() {
    // An empty HOME counts as unset; the password database is asked next, and "/" is the last
    // resort.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/";
}

// XDG_DESKTOP_DIR="$HOME/Desktop" from user-dirs.dirs; empty when absent.
std::string DesktopFromUserDirs(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string folder = config && *config ? config : home + "/.config";
    std::ifstream in(folder + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DESKTOP_DIR=";
    while (std::getline(in, line)) {
        // Only the start of the line is compared, so a commented-out setting does not match. The
        // first match wins.
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Only a leading $HOME is expanded: with the home folder /home/u, "$HOME/Desk" becomes
        // "/home/u/Desk".
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        return value;
    }
    return {};
}

// An Exec argument: quoted when it holds anything but plain characters, with
// '"', '`', '$' and '\' escaped inside the quotes and '%' doubled.
std::string ExecArgument(const std::string& arg) {
    const std::string reserved = " \t\n\"'\\><~|&;$*?#()`=%";
    std::string out;
    // An empty argument needs quotes too, or it would vanish from the command line.
    const bool quote = arg.empty() || arg.find_first_of(reserved) != std::string::npos;
    for (const char c : arg) {
        // '%' starts a field code in Exec, so it is escaped by doubling and not by a backslash:
        // 50% becomes "50%%" inside quotes.
        if (c == '%')
            out += '%';
        else if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            out += '\\';
        out += c;
    }
    return quote ? "\"" + out + "\"" : out;
}

// The escapes of a desktop-entry string value.
std::string EntryValue(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::string DesktopFolder() {
    if (const char* env = std::getenv("XDG_DESKTOP_DIR"); env && *env)
        return env;
    const std::string home = HomeFolder();
    const std::string fromFile = DesktopFromUserDirs(home);
    return fromFile.empty() ? home + "/Desktop" : fromFile;
}

std::string WriteDesktopShortcut(const std::string& name, const std::string& program,
                                 const std::vector<std::string>& args,
                                 const std::string& workingFolder) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        throw FileError(kErrorPathNotFound, "Invalid shortcut name: " + name);
    const std::string folder = DesktopFolder();
    std::error_code ec;
    // The result in ec is not examined: if the folder is still missing, mkostemp fails below and
    // that error is raised.
    std::filesystem::create_directories(folder, ec);
    std::string exec = ExecArgument(program);
    for (const auto& arg : args)
        exec += " " + ExecArgument(arg);
    std::string text = "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Version=1.0\n";
    text += "Name=" + EntryValue(name) + "\n";
    // The whole command is escaped again after the quoting of its arguments, because a reader
    // undoes the layers in reverse. The argument a$b becomes "a\$b" and is stored as "a\\$b".
    text += "Exec=" + EntryValue(exec) + "\n";
    if (!workingFolder.empty())
        text += "Path=" + EntryValue(workingFolder) + "\n";
    text += "Terminal=false\n";

    const std::string path = JoinPath(folder, name + ".desktop");
    // The temporary file lies in the same folder so that the rename stays within one file system.
    // mkostemp replaces the X's in place, so the string must be writable.
    std::string temp = JoinPath(folder, ".shortcut.XXXXXX");
    UniqueFd out(::mkostemp(temp.data(), O_CLOEXEC));
    if (!out.Valid())
        throw FileError::Of(WinErrorFromErrno(errno));
    // The chain fixes the order: the entry gets its final name only after a full write, the mode
    // change and a successful close. A short write counts as a failure.
    const bool written =
        ::write(out.Get(), text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
        ::fchmod(out.Get(), 0755) == 0 && ::close(out.Release()) == 0 &&
        ::rename(temp.c_str(), path.c_str()) == 0;
    if (!written) {
        // errno is saved first because unlink may change it.
        const int err = errno;
        ::unlink(temp.c_str());
        throw FileError::Of(WinErrorFromErrno(err));
    }
    return path;
}

}  // namespace shell
