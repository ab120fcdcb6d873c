#pragma once

// Reading the manual's source files: UTF-8 text with {{key}} placeholders.

#include <QMap>
#include <QString>

// Reads the UTF-8 file at `path` and replaces every "{{key}}" of `values` by its value.
// Returns false and sets `error` when the file cannot be read or is not valid UTF-8.
bool ReadSourceText(const QString& path, const QMap<QString, QString>& values, QString& text,
                    QString& error);
