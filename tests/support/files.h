#pragma once
#include <QByteArray>
#include <QString>

// Small file helpers for tests; writeFile makes the missing folders.
void writeFile(const QString &path, const QByteArray &content = "x");
QByteArray readFile(const QString &path);
// Where the height field of a JPEG file's first SOF segment lies; -1 when
// the file has none.
qsizetype sofHeightOffset(const QByteArray &file);
