/*
 * Draws a picture by its index; an index outside the list throws std::out_of_range from Picture.
 */
#include "platform/ui/ImageList.h"

#include <QPainter>

namespace ui {

TImageList::TImageList(QObject* owner, const QString& name) : QObject(owner) {
    setObjectName(name);
}

void TImageList::Draw(QPainter& canvas, int x, int y, int index) const {
    canvas.drawPixmap(x, y, Picture(index));
}

}  // namespace ui
