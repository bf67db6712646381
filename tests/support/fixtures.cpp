/*
 * Gives each test a fresh cellar: the program folder's template is prepared into a temporary
 * directory, then a data module is connected to the prepared database. TearDown drops the module
 * before clearing prompts, and SetUp clears any prompts left over.
 */
#include "fixtures.h"

#include "platform/progress.h"
#include "platform/prompt.h"

QString programFolder()
{
    return QStringLiteral(TONNEL_TEST_PROGRAM_DIR);
}

QString binary(const QString &name)
{
    return QStringLiteral(TONNEL_TEST_BIN_DIR) + name;
}

void CellarTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    prompt::clear();
    NoProgress progress;
    const auto prepared = app::prepare(programFolder(), m_dir.path(), progress);
    // When preparation refuses, the last prompt text says why.
    ASSERT_TRUE(prepared.has_value()) << prompt::lastText().toStdString();
    m_prepared = *prepared;
    m_data = std::make_unique<TDataModule1>();
    m_data->connectTo(m_prepared.db);
    ASSERT_TRUE(m_data->isConnected());
}

void CellarTest::TearDown()
{
    m_data.reset();
    prompt::clear();
}

qint64 CellarTest::count(const QString &table, const QString &where)
{
    // An empty where adds no clause, so count("Wine") counts every row.
    return scalar(QStringLiteral("SELECT Count(*) FROM ") + table
                  + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
        .toLongLong();
}
