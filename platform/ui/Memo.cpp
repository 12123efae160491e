#include "platform/ui/Memo.h"

#include <QRegularExpression>
#include <QScrollBar>

#include "platform/ui/Text.h"

namespace ui {

TMemo::TMemo(QWidget* parent, const QString& name) : QPlainTextEdit(parent) {
    setObjectName(name);
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

QString TMemo::Shown(const QString& line) {
    QString shown = line;
    shown.remove(QLatin1Char('\r'));
    return shown;
}

void TMemo::Add(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n"));
    const QStringList parts = text.split(lineBreak);
    lines_ += parts;
    if (updating_)
        return;
    for (const QString& part : parts)
        appendPlainText(Shown(part));
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TMemo::Add(const std::string& text) {
    Add(ToQString(text));
}

void TMemo::Add(const char* text) {
    Add(ToQString(text));
}

void TMemo::Clear() {
    lines_.clear();
    clear();
}

QString TMemo::Text() const {
    QString text;
    for (const QString& line : lines_)
        text += line + QStringLiteral("\r\n");
    return text;
}

void TMemo::BeginUpdate() {
    ++updating_;
}

void TMemo::EndUpdate() {
    if (updating_ == 0 || --updating_ > 0)
        return;
    QStringList shown;
    shown.reserve(lines_.size());
    for (const QString& line : lines_)
        shown << Shown(line);
    setPlainText(shown.join(QLatin1Char('\n')));
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

}  // namespace ui
