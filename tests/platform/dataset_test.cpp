/*
 * Tests the Dataset that the CellarTest fixture reaches through data(). They cover its SQL, held
 * as a list of lines whose clause lines can be found and replaced, and its cursor movement over
 * the rows. They also cover editing, inserting and deleting, which are posted straight to the
 * underlying table, the defaults a new row gets, read-only joins, the current-row signal, and
 * editing a row picked by its id. Each test sets a filter line or SQL text before open(), and
 * checks the table itself through scalar and count rather than trusting the dataset's own buffer.
 */
#include "support/fixtures.h"

#include <QSignalSpy>

class DatasetTest : public CellarTest
{
};

TEST_F(DatasetTest, ClauseLinesAreFoundAndReplaced)
{
    Dataset &wine = data().Wine;
    EXPECT_EQ(wine.findClauseLine(QStringLiteral("WHERE")), 1);
    EXPECT_EQ(wine.findClauseLine(QStringLiteral("ORDER BY")), 2);
    EXPECT_EQ(wine.findClauseLine(QStringLiteral("HAVING")), -1);
    wine.setFilterLine(QStringLiteral("WHERE Id_File=1"));
    EXPECT_EQ(wine.sql().at(1), QStringLiteral("WHERE Id_File=1"));
    wine.open();
    // The fixture data holds 11 wines in dossier 1.
    EXPECT_EQ(wine.recordCount(), 11);
    EXPECT_EQ(data().Bottle.sql().first(), QStringLiteral("SELECT "));
    EXPECT_EQ(data().Bottle.sql().at(1), QStringLiteral("  BOTTLE.Id,"));
    EXPECT_EQ(data().Bottle.sql().at(20), QStringLiteral("  BOTTLE.Remark2"));
}

TEST_F(DatasetTest, NavigatesLikeACursor)
{
    Dataset &wine = data().Wine;
    wine.setFilterLine(QStringLiteral("WHERE Id_File=1"));
    wine.open();
    QStringList titles;
    // The usual cursor loop: first(), then next() until eof(), reading the current row each time.
    for (wine.first(); !wine.eof(); wine.next())
        titles << wine.text(QStringLiteral("Title"));
    EXPECT_EQ(titles.size(), 11);
    // The rows come back in locale-aware order of Title, not in plain code-point order.
    EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end(),
                               [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; }));
    // Locate matches an upper-cased title, so the match ignores case, and it moves the cursor onto
    // the found row.
    EXPECT_TRUE(wine.locate(QStringLiteral("Title"), titles[5].toUpper()));
    EXPECT_EQ(wine.text(QStringLiteral("Title")), titles[5]);
    wine.close();
    // No dossier has id -1, so the dataset opens empty and reports eof and bof at the same time.
    wine.setFilterLine(QStringLiteral("WHERE Id_File=-1"));
    wine.open();
    EXPECT_TRUE(wine.isEmpty());
    EXPECT_TRUE(wine.eof());
    EXPECT_TRUE(wine.bof());
}

TEST_F(DatasetTest, EditsInsertsAndDeletesThroughItsTable)
{
    Dataset &ds = data().MainFile;
    ds.open();
    ds.append();
    ds.setValue(QStringLiteral("LoginName"), QStringLiteral("Cave d'été"));
    ds.setValue(QStringLiteral("Color"), QStringLiteral("Remarques")); // alias of Comment
    // Post writes the new row to PROFILES; the ID is only read back afterwards, and the aliased
    // column is checked in the table itself.
    ds.post();
    const qint64 id = ds.integer(QStringLiteral("ID"));
    EXPECT_GT(id, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Comment FROM PROFILES WHERE ID=%1").arg(id)).toString(), QStringLiteral("Remarques"));

    ds.edit();
    ds.setValue(QStringLiteral("LoginName"), QStringLiteral("Autre"));
    // Cancel throws away the edit buffer, so the posted value is shown again.
    ds.cancel();
    EXPECT_EQ(ds.text(QStringLiteral("LoginName")), QStringLiteral("Cave d'été"));
    ds.edit();
    ds.setValue(QStringLiteral("FullName"), QStringLiteral("Marie"));
    ds.refreshKeepingPosition(); // an unposted edit is dropped
    // After the refresh the cursor is still on the same ID, even though the unposted edit was
    // dropped.
    EXPECT_EQ(ds.integer(QStringLiteral("ID")), id);

    // Remove deletes the row from the table at once, with no post needed.
    ds.remove();
    EXPECT_EQ(count(QStringLiteral("PROFILES"), QStringLiteral("ID=%1").arg(id)), 0);
}

TEST_F(DatasetTest, NewRowsGetTheirDefaultsAndAnIdAtOnce)
{
    // The current dossier and wine are set before append, and a new bottle takes Id_Wine 4 from
    // them, and a new wine takes Id_File 1.
    data().setCurrentDossier(1);
    data().setCurrentWine(4);
    data().filterOnDossier(1);
    Dataset &bottle = data().Bottle;
    bottle.open();
    bottle.append();
    // Append leaves the dataset in Edit with an Id already given, so the row already exists in
    // BOTTLE before post.
    EXPECT_EQ(bottle.state(), Dataset::State::Edit);
    const qint64 id = bottle.integer(QStringLiteral("Id"));
    EXPECT_GT(id, 0);
    EXPECT_EQ(bottle.integer(QStringLiteral("Id_Wine")), 4);
    // Remark1 is stored as an empty string rather than NULL; the second query confirms it with IS
    // NOT NULL.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Remark1 FROM BOTTLE WHERE Id=%1").arg(id)), QVariant(QString()));
    EXPECT_FALSE(scalar(QStringLiteral("SELECT Remark1 IS NOT NULL FROM BOTTLE WHERE Id=%1").arg(id)).toInt() == 0);
    // Date columns are the exception and stay null in a new row.
    EXPECT_TRUE(bottle.isNull(QStringLiteral("PurchaseDate")));
    EXPECT_TRUE(bottle.isNull(QStringLiteral("Exit")));
    // A leap day set before post reads back unchanged.
    bottle.setValue(QStringLiteral("PurchaseDate"), QDate(2024, 2, 29));
    bottle.post();
    EXPECT_EQ(bottle.date(QStringLiteral("PurchaseDate")), QDate(2024, 2, 29));

    Dataset &wine = data().Wine;
    wine.open();
    wine.append();
    // Each memo column of a newly appended wine is non-null in WINE right away, not only after
    // post.
    for (const char *memo : {"Remark1", "Remark2", "Misc11", "Misc12"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 IS NOT NULL FROM WINE WHERE Id=%2")
                             .arg(QLatin1String(memo))
                             .arg(wine.integer(QStringLiteral("Id"))))
                      .toInt(),
                  1)
            << memo;
    EXPECT_EQ(wine.integer(QStringLiteral("Id_File")), 1);
}

TEST_F(DatasetTest, JoinsAreReadOnly)
{
    Dataset &q = data().Query;
    // With a join the dataset cannot tell which table a row belongs to, so it is not editable and
    // both edit and remove throw DbError.
    q.setSqlText(QStringLiteral("SELECT WINE.Title, BOTTLE.Vintage FROM WINE LEFT JOIN BOTTLE ON BOTTLE.Id_Wine = WINE.Id"));
    q.open();
    EXPECT_FALSE(q.isEditable());
    EXPECT_THROW(q.edit(), DbError);
    EXPECT_THROW(q.remove(), DbError);
}

TEST_F(DatasetTest, TellsWhenTheCurrentRowChanges)
{
    Dataset &backup = data().Backup;
    // Jet date literals are month/day/year, so #1/2/2025# is 2 January and #1/3/2025# is 3
    // January.
    db().exec(
        QStringLiteral("INSERT INTO BACKUP (DateSav, TimeSav, Description, Path) VALUES (#1/2/2025#, '10:00', 'a', '/x.bkp')"));
    db().exec(
        QStringLiteral("INSERT INTO BACKUP (DateSav, TimeSav, Description, Path) VALUES (#1/3/2025#, '11:00', 'b', '/y.bkp')"));
    QSignalSpy spy(&backup, &Dataset::currentRowChanged);
    backup.open();
    backup.next();
    // Open moves onto the first row and next onto the second, so the signal fires twice.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(backup.date(QStringLiteral("DateSav")), QDate(2025, 1, 3));
    // Tables without an Id are still edited by row.
    backup.edit();
    backup.setValue(QStringLiteral("Description"), QStringLiteral("changée"));
    backup.post();
    EXPECT_EQ(count(QStringLiteral("BACKUP"), QStringLiteral("Description='changée'")), 1);
}

TEST_F(DatasetTest, EditsARowByIdAndReadsWhatItsTableHolds)
{
    Dataset &wine = data().Wine;
    wine.setFilterLine(QStringLiteral("WHERE Id_File=1"));
    // An id that no row has gives false.
    EXPECT_FALSE(wine.editRow(999999, false));
    // EditRow finds row 3 under the current filter, moves onto it and starts an edit.
    ASSERT_TRUE(wine.editRow(3, false));
    EXPECT_EQ(wine.state(), Dataset::State::Edit);
    EXPECT_EQ(wine.integer(QStringLiteral("Id")), 3);

    // What the table holds now, behind the unposted edit and another writer.
    const QString title = wine.text(QStringLiteral("Title"));
    wine.setValue(QStringLiteral("Title"), QStringLiteral("Pas encore écrit"));
    db().exec(QStringLiteral("UPDATE WINE SET Category='Renommée' WHERE Id=3"));
    // StoredValues reads the table and not the edit buffer: Title still holds its old value, while
    // Category shows the other writer's update.
    EXPECT_EQ(wine.storedValues({QStringLiteral("Title"), QStringLiteral("Category")}),
              (QVariantList{title, QStringLiteral("Renommée")}));
    wine.cancel();
    db().exec(QStringLiteral("DELETE FROM WINE WHERE Id=3"));
    // Once the row is gone from the table, storedValues returns an empty list instead of stale
    // values.
    EXPECT_TRUE(wine.storedValues({QStringLiteral("Title")}).isEmpty());

    const int rows = wine.recordCount();
    // With -1 and true a new row is added and left in edit, so the count grows by one.
    ASSERT_TRUE(wine.editRow(-1, true));
    EXPECT_TRUE(wine.isEditing());
    EXPECT_EQ(wine.recordCount(), rows + 1);
}
