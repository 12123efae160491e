/*
 * Switches a line edit between plain and masked text and reports the focus leaving it for another
 * control.
 */
#include "platform/ui/Edit.h"

#include <QFocusEvent>

#include "platform/ui/Guard.h"

namespace ui {

TEdit::TEdit(QWidget* parent, const QString& name, const QString& text) : QLineEdit(text, parent) {
    setObjectName(name);
}

void TEdit::SetPasswordChar(QChar c) {
    if (c.isNull()) {
        setEchoMode(QLineEdit::Normal);
        setStyleSheet({});
        return;
    }
    setEchoMode(QLineEdit::Password);
    setStyleSheet(
        QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(c.unicode()));
}

void TEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A popup such as the context menu takes the focus only for a while, so it is no exit either.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (auto handler = OnExit)
        Guard(handler);
}

}  // namespace ui
