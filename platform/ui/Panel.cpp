/*
 * Paints a centred caption inside a raised frame. The caption is drawn, not a child widget, so a
 * layout in the panel does not reserve room for it.
 */
#include "platform/ui/Panel.h"

#include <QPainter>

namespace ui {

TPanel::TPanel(QWidget* parent, const QString& name, const QString& caption, bool bold)
    : QFrame(parent), caption_(caption) {
    setObjectName(name);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    if (bold) {
        QFont f = font();
        f.setBold(true);
        setFont(f);
    }
    // Measured after the font is set, so that a bold caption gets the height it needs.
    setMinimumHeight(fontMetrics().height() + 6);
}

void TPanel::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (caption_.isEmpty())
        return;
    QPainter painter(this);
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

}  // namespace ui
