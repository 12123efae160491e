/*
 * Builds radio buttons in a grid and tracks the selected one. A button's id in the group is its
 * item index, so idToggled leads straight to Toggled, which updates itemIndex_ and runs OnClick.
 * SetItemIndex raises silent_ while it moves the check, which keeps OnClick out of changes made by
 * the program.
 */
#include "platform/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include "platform/ui/Guard.h"

namespace ui {

TRadioGroup::TRadioGroup(QWidget* parent, const QString& name, const QString& caption,
                         const QStringList& items, int columns)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    setObjectName(name);
    auto* layout = new QGridLayout(this);
    // Rounded up, and filled column by column: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3 rows,
    // so item 3 lands in row 0 of column 1.
    const int perColumn = columns > 0 ? (static_cast<int>(items.size()) + columns - 1) / columns
                                      : static_cast<int>(items.size());
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        group_->addButton(button, i);
        layout->addWidget(button, perColumn > 0 ? i % perColumn : i,
                          perColumn > 0 ? i / perColumn : 0);
        buttons_.push_back(button);
    }
    connect(group_, &QButtonGroup::idToggled, this,
            [this](int id, bool checked) { Toggled(id, checked); });
}

void TRadioGroup::SetItemIndex(int index) {
    silent_ = true;
    if (index >= 0 && index < Count()) {
        buttons_[static_cast<size_t>(index)]->setChecked(true);
    } else if (QAbstractButton* checked = group_->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // this one call.
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
        index = -1;
    }
    itemIndex_ = index;
    silent_ = false;
}

QRadioButton* TRadioGroup::Button(int index) const {
    return buttons_.at(static_cast<size_t>(index));
}

void TRadioGroup::Toggled(int index, bool checked) {
    // A change of selection also reports the button that goes off; only the one coming on counts.
    if (!checked || silent_ || index == itemIndex_)
        return;
    // Stored before the handler runs, so OnClick reads the new ItemIndex.
    itemIndex_ = index;
    if (auto handler = OnClick)
        Guard(handler);
}

}  // namespace ui
