#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace testsupport {

// Sets the LC_TIME locale (the system's date and time formats) for its
// lifetime, as a user's regional setting would. "C" is always there; any
// other name ("pt_BR.UTF-8") has its time category compiled from the
// system's locale sources with localedef into a folder of this test program, so the test needs no
// generated locales on the machine.
class TimeLocale {
  public:
    explicit TimeLocale(const std::string& name) {
        previous_ = std::setlocale(LC_TIME, nullptr);
        if (name != "C" && name != "POSIX") {
            ::setenv("LOCPATH", Compiled(name).c_str(), 1);
            setPath_ = true;
        }
        if (!std::setlocale(LC_TIME, name.c_str()))
            throw std::runtime_error("cannot set the time locale " + name);
    }
    ~TimeLocale() {
        std::setlocale(LC_TIME, previous_.c_str());
        if (setPath_)
            ::unsetenv("LOCPATH");
    }
    TimeLocale(const TimeLocale&) = delete;
    TimeLocale& operator=(const TimeLocale&) = delete;

  private:
    // The folder holding `name` ("ll_CC.UTF-8"), compiled once per program.
    static std::string Compiled(const std::string& name) {
        static ScratchFolder folder("locales");
        static std::map<std::string, bool> done;
        if (!done[name]) {
            // Only the time category is needed: a source that copies it
            // compiles in a fraction of the whole locale's time.
            const std::string source = folder / (name + ".src");
            std::ofstream(source) << "LC_TIME\ncopy \"" << name.substr(0, name.find('.'))
                                  << "\"\nEND LC_TIME\n";
            const std::string command = "localedef -c -i '" + source + "' -f UTF-8 '" +
                                        (folder / name) + "' >/dev/null 2>&1";
            (void)std::system(command.c_str());  // warnings give a non-zero status
            if (!std::filesystem::exists(folder / (name + "/LC_TIME")))
                throw std::runtime_error("localedef could not compile " + name);
            done[name] = true;
        }
        return folder.Path();
    }

    std::string previous_;
    bool setPath_ = false;
};

}  // namespace testsupport
