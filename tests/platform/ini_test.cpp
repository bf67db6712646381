/*
 * Tests IniFile on files written byte for byte through the local write helper. Section and key
 * names are matched without regard to case, values are trimmed, and backslashes are kept, and a
 * missing or non-numeric key yields the given default. On save, only changed lines are rewritten:
 * new keys go at the end of their section and new sections at the end of the file. Text is read as
 * UTF-8, but a line that is not valid UTF-8 is read in the Windows code page.
 */
#include "platform/codepage.h"
#include "platform/ini.h"

#include "support/files.h"
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString write(const QTemporaryDir &dir, const QByteArray &content)
{
    // Every test writes to the same t.ini path inside its own temporary folder.
    const QString path = dir.filePath(QStringLiteral("t.ini"));
    writeFile(path, content);
    return path;
}

} // namespace

TEST(IniFile, ReadsWindowsPathsAndIgnoresCase)
{
    QTemporaryDir dir;
    // The trailing backslash of Path is kept as it stands, and the spaces around the Provider
    // value are trimmed.
    const IniFile ini(write(dir, "; comment\r\n[DataBase]\r\nPath=Data\\\r\nProvider = OLEDB \r\n[Other]\r\nList=a,b;c\r\n"));
    EXPECT_EQ(ini.value(QStringLiteral("database"), QStringLiteral("PATH")), QStringLiteral("Data\\"));
    EXPECT_EQ(ini.value(QStringLiteral("DataBase"), QStringLiteral("Provider")), QStringLiteral("OLEDB"));
    EXPECT_EQ(ini.value(QStringLiteral("Other"), QStringLiteral("List")), QStringLiteral("a,b;c"));
    EXPECT_EQ(ini.value(QStringLiteral("Other"), QStringLiteral("Missing"), QStringLiteral("x")), QStringLiteral("x"));
    // A value that is not a number gives the default, here 7.
    EXPECT_EQ(ini.intValue(QStringLiteral("Other"), QStringLiteral("List"), 7), 7);
}

TEST(IniFile, RewritesOnlyWhatChanged)
{
    QTemporaryDir dir;
    const QByteArray original = "; garder\r\n[A]\r\nKey=1\r\nOther=x\\y\r\n\r\n[B]\r\nZ=2\r\n";
    const QString path = write(dir, original);
    IniFile ini(path);
    // Setting the stored value again, even through names in other case, does not mark the file
    // modified.
    ini.setValue(QStringLiteral("a"), QStringLiteral("key"), QStringLiteral("1"));
    EXPECT_FALSE(ini.isModified());
    ini.setValue(QStringLiteral("A"), QStringLiteral("Key"), QStringLiteral("2"));
    ini.setValue(QStringLiteral("A"), QStringLiteral("New"), QStringLiteral("é"));
    ini.setValue(QStringLiteral("C"), QStringLiteral("K"), QStringLiteral("v"));
    ASSERT_TRUE(ini.save());
    // New goes after the last key of [A] and before the blank line; [C] is added at the end after
    // a blank line; the comment and untouched keys keep their bytes; the accented value is written
    // as UTF-8.
    EXPECT_EQ(readFile(path),
              QByteArray("; garder\r\n[A]\r\nKey=2\r\nOther=x\\y\r\nNew=\xc3\xa9\r\n\r\n[B]\r\nZ=2\r\n\r\n[C]\r\nK=v\r\n"));
}

TEST(IniFile, ReadsOldWindowsTexts)
{
    QTemporaryDir dir;
    // The value bytes are in the old Windows code page rather than UTF-8.
    const IniFile ini(write(dir, "[S]\r\nK=\x80 \x9c\x75vre \xe9t\xe9\r\n"));
    EXPECT_EQ(ini.value(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("€ œuvre été"));
    // The conversion the other way gives back the same single bytes.
    EXPECT_EQ(codepage::toWindows1252(QStringLiteral("€ œ é")), QByteArray("\x80 \x9c \xe9"));
}

// A UTF-8 file with one line typed in the old code page keeps its other
// lines as UTF-8.
TEST(IniFile, ReadsAFileMostlyInUtf8)
{
    QTemporaryDir dir;
    // Only the Backup line is in the old code page; the DataBase line is valid UTF-8 and is read
    // as UTF-8.
    const IniFile ini(
        write(dir, "[DataBase]\r\nPath=/home/andr\xc3\xa9/Donn\xc3\xa9\x65s\\\r\n[Backup]\r\nPath=Sauvegardes d'\xe9t\xe9\r\n"));
    EXPECT_EQ(ini.value(QStringLiteral("DataBase"), QStringLiteral("Path")), QStringLiteral("/home/andré/Données\\"));
    EXPECT_EQ(ini.value(QStringLiteral("Backup"), QStringLiteral("Path")), QStringLiteral("Sauvegardes d'été"));
}
