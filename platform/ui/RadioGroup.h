#pragma once

#include <QGroupBox>
#include <QStringList>
#include <functional>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace ui {

// A captioned group of radio buttons in columns. OnClick runs (under the
// guard) only when the user changes the selected item; choosing the item
// that is already selected does nothing. SetItemIndex selects silently.
class TRadioGroup : public QGroupBox {
  public:
    TRadioGroup(QWidget* parent, const QString& name, const QString& caption,
                const QStringList& items, int columns = 1);

    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    QRadioButton* Button(int index) const;
    int Count() const { return static_cast<int>(buttons_.size()); }

    std::function<void()> OnClick;

  private:
    void Toggled(int index, bool checked);

    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;  // owned by this widget
    int itemIndex_ = -1;
    bool silent_ = false;
};

}  // namespace ui
