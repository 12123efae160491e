#pragma once

#include <QObject>
#include <QPixmap>
#include <vector>

class QPainter;

namespace ui {

// A list of pictures of one size, drawn by index.
class TImageList : public QObject {
  public:
    TImageList(QObject* owner, const QString& name);

    void Add(const QPixmap& picture) { pictures_.push_back(picture); }
    int Count() const { return static_cast<int>(pictures_.size()); }
    const QPixmap& Picture(int index) const { return pictures_.at(static_cast<size_t>(index)); }
    // Draws picture `index` with its left-top corner at (x, y).
    void Draw(QPainter& canvas, int x, int y, int index) const;

  private:
    std::vector<QPixmap> pictures_;
};

}  // namespace ui
