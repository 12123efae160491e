/*
 * Runs a copy of OnClick for user clicks and for Click(), so a handler may replace or clear
 * OnClick while running.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Guard.h"

namespace ui {

TButton::TButton(QWidget* parent, const QString& name, const QString& caption, const QIcon& glyph)
    : QPushButton(glyph, caption, parent) {
    setObjectName(name);
    connect(this, &QPushButton::clicked, this, [this] {
        if (auto handler = OnClick)
            Guard(handler);
    });
}

void TButton::Click() {
    if (auto handler = OnClick)
        handler();
}

}  // namespace ui
