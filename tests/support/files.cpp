/*
 * Test file helpers: writeFile makes parent folders and fails the test when the file cannot be
 * opened, readFile returns an empty array on any failure, and sofHeightOffset walks a JPEG's
 * segments.
 */
#include "files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

void writeFile(const QString &path, const QByteArray &content)
{
    // Without this, open fails for a path whose folders do not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

qsizetype sofHeightOffset(const QByteArray &file)
{
    // Starts past the two-byte start-of-image marker; each segment is 0xFF, a marker byte and a
    // big-endian length counting itself but not the marker, hence the jump of 2 + length.
    for (qsizetype i = 2; i + 9 < file.size();) {
        if (static_cast<uchar>(file[i]) != 0xFF)
            return -1;
        const auto marker = static_cast<uchar>(file[i + 1]);
        // The height field follows the marker (2 bytes), the length (2) and the precision (1),
        // hence i + 5.
        if (marker == 0xC0 || marker == 0xC2)
            return i + 5;
        i += 2 + (static_cast<uchar>(file[i + 2]) << 8 | static_cast<uchar>(file[i + 3]));
    }
    return -1;
}
