#include "FileListBox.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>

#include "IniFile.h"

namespace updater {

TFileListBox::TFileListBox(QObject* owner, const QString& name, std::string mask)
    : QObject(owner), Mask(std::move(mask)) {
    setObjectName(name);
}

void TFileListBox::Update() {
    items_.clear();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(Directory, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (name.front() == '.' || !it->is_regular_file(typeError))
            continue;
        if (::fnmatch(Mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            items_.push_back(name);
    }
    std::sort(items_.begin(), items_.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = shell::UpperAscii(a), ub = shell::UpperAscii(b);
        return ua != ub ? ua < ub : a < b;
    });
}

}  // namespace updater
