#pragma once

#include <QIcon>
#include <QPushButton>
#include <functional>

namespace ui {

// A push button, with an optional glyph. A click of the user runs OnClick
// under the guard; Click() runs it directly, so what it raises reaches the
// caller (as pressing a button from code does).
class TButton : public QPushButton {
  public:
    TButton(QWidget* parent, const QString& name, const QString& caption = {},
            const QIcon& glyph = {});

    void Click();

    std::function<void()> OnClick;
};

}  // namespace ui
