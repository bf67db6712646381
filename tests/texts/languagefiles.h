/*
 * Fixture giving each test its own temporary directory for language files, and clearing the base
 * name in TearDown so no later test reads this test's files.
 */
#pragma once
#include "texts/language.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Language files written for a test, and forgotten after it.
class LanguageTest : public ::testing::Test
{
protected:
    void TearDown() override { texts::setBaseName({}); }

    QString writeFiles(const QByteArray &ssl, const QByteArray &csl)
    {
        // Both files share the base path english in that directory; the returned base is what
        // setBaseName takes.
        const QString base = m_dir.filePath(QStringLiteral("english"));
        for (const auto &[ext, content] : {std::pair{".ssl", ssl}, std::pair{".csl", csl}}) {
            // A null array writes no file, while an empty non-null one (such as "") writes an
            // empty file.
            if (content.isNull())
                continue;
            QFile f(base + QLatin1String(ext));
            f.open(QIODevice::WriteOnly);
            f.write(content);
        }
        return base;
    }

    QTemporaryDir m_dir;
};
