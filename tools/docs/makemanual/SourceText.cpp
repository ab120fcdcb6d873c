#include "SourceText.h"

#include <QFile>
#include <QStringDecoder>

bool ReadSourceText(const QString& path, const QMap<QString, QString>& values, QString& text,
                    QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    text = decoder.decode(bytes);
    if (decoder.hasError()) {
        error = QStringLiteral("%1: not valid UTF-8").arg(path);
        return false;
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        text.replace(QStringLiteral("{{%1}}").arg(it.key()), it.value());
    return true;
}
