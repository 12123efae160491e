/*
 * Keeps the program's lines in lines_ and mirrors them into a read-only text widget. Add stores
 * the lines at once, then shows them, queues them in pending_ for the frame timer, or, between
 * BeginUpdate and EndUpdate, leaves them to EndUpdate, which rebuilds the whole text.
 */
#include "platform/ui/Memo.h"

#include <QRegularExpression>
#include <QScrollBar>
#include <utility>

#include "platform/ui/Text.h"

namespace ui {

namespace {

constexpr int kFrameMs = 16;

}  // namespace

TMemo::TMemo(QWidget* parent, const QString& name) : QPlainTextEdit(parent) {
    setObjectName(name);
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    frame_.setSingleShot(true);
    frame_.setInterval(kFrameMs);
    connect(&frame_, &QTimer::timeout, this, [this] { Flush(); });
}

QString TMemo::Shown(const QString& line) {
    QString shown = line;
    shown.remove(QLatin1Char('\r'));
    return shown;
}

void TMemo::Add(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n"));
    // "a\r\nb\n" adds three lines, the last one empty; an empty text adds one empty line.
    const QStringList parts = text.split(lineBreak);
    lines_ += parts;
    if (updating_)
        return;
    if (!batched_) {
        Show(parts);
        return;
    }
    pending_ += parts;
    // A running timer is not restarted, or additions arriving faster than the interval would keep
    // putting off the display.
    if (!frame_.isActive())
        frame_.start();
}

void TMemo::Show(const QStringList& parts) {
    QStringList shown;
    shown.reserve(parts.size());
    for (const QString& part : parts)
        shown << Shown(part);
    appendPlainText(shown.join(QLatin1Char('\n')));
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TMemo::SetBatched(bool batched) {
    // Waiting lines are shown first, so that lines added directly afterwards follow them in order.
    if (!batched)
        Flush();
    batched_ = batched;
}

void TMemo::Flush() {
    frame_.stop();
    if (pending_.isEmpty())
        return;
    const QStringList parts = std::exchange(pending_, {});
    Show(parts);
}

void TMemo::Add(const std::string& text) {
    Add(ToQString(text));
}

void TMemo::Add(const char* text) {
    Add(ToQString(text));
}

void TMemo::Clear() {
    lines_.clear();
    pending_.clear();
    frame_.stop();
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
    // Calls nest: only the outermost EndUpdate rebuilds the text, and one without a BeginUpdate
    // does nothing.
    if (updating_ == 0 || --updating_ > 0)
        return;
    // The waiting lines are in lines_ already; left in the queue they would be shown twice.
    pending_.clear();
    frame_.stop();
    QStringList shown;
    shown.reserve(lines_.size());
    for (const QString& line : lines_)
        shown << Shown(line);
    setPlainText(shown.join(QLatin1Char('\n')));
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

}  // namespace ui
