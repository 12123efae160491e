/*
 * Paints the status discs in code, so no picture files are needed, and hands them to an image
 * list.
 */
#include "updater/StatusPictures.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/ui/ImageList.h"

namespace updater {

namespace {

QPixmap Disc(const QColor& colour, bool check) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    // The 1 pixel outline is centred on the edge, so an ellipse from 0.5 to 15.5 covers 0 to 16
    // and is not cut off.
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    if (check) {
        // The check stays in the lower half so the disc's centre keeps its colour.
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path;
        path.moveTo(4, 10);
        path.lineTo(6.5, 12.5);
        path.lineTo(12, 9);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    return picture;
}

}  // namespace

void AddStatusPictures(ui::TImageList& images) {
    // The order of the calls sets the indexes, so red has to come first.
    images.Add(Disc(QColor(200, 40, 40), false));
    images.Add(Disc(QColor(40, 160, 60), true));
}

}  // namespace updater
