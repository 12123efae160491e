#pragma once

#include <QObject>
#include <string>
#include <vector>

namespace updater {

// An invisible file list (FileListBox1): the names of the plain files of a
// folder that match a mask, matched without regard to case, in alphabetical
// order without regard to case. Hidden files (names starting with '.') are
// not listed.
class TFileListBox : public QObject {
  public:
    TFileListBox(QObject* owner, const QString& name, std::string mask);

    std::string Directory;
    std::string Mask;

    // Reads the folder again; a missing folder lists nothing.
    void Update();
    const std::vector<std::string>& Items() const { return items_; }

  private:
    std::vector<std::string> items_;
};

}  // namespace updater
