/*
 * Decodes bytes as UTF-8, falling back to Latin-1 for the whole text if any sequence is invalid.
 */
#include "platform/ui/Text.h"

#include <QStringDecoder>

namespace ui {

QString ToQString(const std::string& bytes) {
    // Stateless makes a sequence cut off at the end count as an error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToStdString(const QString& text) {
    return text.toStdString();
}

}  // namespace ui
