/*
 * Lays out sunken labels side by side as panels and reads or sets their texts by index. An index
 * outside the panels throws std::out_of_range.
 */
#include "platform/ui/StatusBar.h"

#include <QHBoxLayout>
#include <QLabel>

namespace ui {

TStatusBar::TStatusBar(QWidget* parent, const QString& name, const std::vector<int>& panelWidths)
    : QFrame(parent) {
    setObjectName(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (size_t i = 0; i < panelWidths.size(); ++i) {
        auto* panel = new QLabel(this);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // Only the last panel stretches, with its width as a minimum: for 100, 50, 80 the first
        // two stay at 100 and 50 and the third grows from 80.
        if (i + 1 < panelWidths.size())
            panel->setFixedWidth(panelWidths[i]);
        else
            panel->setMinimumWidth(panelWidths[i]);
        layout->addWidget(panel, i + 1 < panelWidths.size() ? 0 : 1);
        panels_.push_back(panel);
    }
    setFixedHeight(fontMetrics().height() + 6);
}

QString TStatusBar::PanelText(int index) const {
    return panels_.at(static_cast<size_t>(index))->text();
}

void TStatusBar::SetPanelText(int index, const QString& text) {
    panels_.at(static_cast<size_t>(index))->setText(text);
}

}  // namespace ui
