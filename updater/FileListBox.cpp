/*
 * Copies matching names from a folder listing into a list; changing Directory or Mask has no
 * effect on it until Update runs.
 */
#include "updater/FileListBox.h"

#include "platform/shell/FileListing.h"

namespace updater {

TFileListBox::TFileListBox(QObject* owner, const QString& name, std::string mask)
    : QObject(owner), Mask(std::move(mask)) {
    setObjectName(name);
}

void TFileListBox::Update() {
    items_.clear();
    for (std::string& name : shell::ListFiles(Directory, Mask))
        if (name.front() != '.')
            items_.push_back(std::move(name));
}

}  // namespace updater
