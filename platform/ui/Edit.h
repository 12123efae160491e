#pragma once

#include <QLineEdit>
#include <functional>

namespace ui {

// A one-line edit. OnExit runs (under the guard) when the focus moves to
// another control; the window losing the focus is not an exit.
class TEdit : public QLineEdit {
  public:
    TEdit(QWidget* parent, const QString& name, const QString& text = {});

    // Shows every character as `c` (an empty QChar shows the text again).
    void SetPasswordChar(QChar c);

    std::function<void()> OnExit;

  protected:
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace ui
