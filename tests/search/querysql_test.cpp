// The SQL of saved queries and statistics, checked as text and run on a
// copy of the template database.
#include "cellar/mainlists.h"
#include "search/querysql.h"
#include "search/results.h"
#include "support/fixtures.h"

using namespace queries;

namespace {

// Decodes the literal as UTF-8, so accented names such as "Italie" queries or "Région" keep their
// letters.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

DatabaseDef shipped(Kind kind)
{
    // Queries and statistics each have their own definition folder under the program folder, and
    // so their own DataBase.def.
    return readDatabaseDef(definitionFolder(programFolder(), kind) + QStringLiteral("DataBase.def"));
}

Filter filterOn(const char *table, const char *column, DataType type, Operator op, const char *value)
{
    // The label is always "Champ". The condition tests compare only the SQL, which is built from
    // the reference, the operator and the value.
    return Filter::make(u8("Champ"), {QLatin1String(table), QLatin1String(column), type}, op, u8(value));
}

StatDefinition stat(const char *text)
{
    return StatDefinition::parse(u8(text), words(Kind::Stat));
}

// The join pieces a FROM clause keeps, by joined table.
QStringList joinsOf(const QString &from)
{
    // The " ON" on some names makes a match need the whole table name before its join condition.
    // section then keeps only the part before the first space, so the result lists bare table
    // names in this fixed order, not in clause order.
    QStringList out;
    for (const char *table :
         {"WINE_COUNTRY", "WINE_REGION", "WINE_APPELLATION", "BOTTLE ON", "PURCHASECOMPAGNY ON", "PRODUCER ON"})
        if (from.contains(QStringLiteral("JOIN ") + QLatin1String(table))
            || from.contains(QStringLiteral("AS ") + QLatin1String(table)))
            out << QString::fromLatin1(table).section(u' ', 0, 0);
    return out;
}

class QuerySql : public CellarTest
{
protected:
    // A second dossier: twelve Italian reds, each with a bottle line, so that
    // anything that leaks out of the open dossier shows.
    void addSecondDossier()
    {
        // The second dossier is profile 2, and every row inserted below carries Id_File 2.
        db().exec(QStringLiteral("INSERT INTO PROFILES (ID, LoginName) VALUES (2, 'Deuxième cave')"));
        const qint64 italy = scalar(QStringLiteral("SELECT Id FROM WINE_COUNTRY WHERE Title='Italie'")).toLongLong();
        for (int i = 0; i < 12; ++i) {
            // Each wine gets one bottle line. lastInsertId still returns the wine just inserted,
            // because the bottle insert comes after it.
            db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title, Color, Id_Country) VALUES (2, ?, 'Rouge', ?)"),
                      {QStringLiteral("Chianti %1").arg(i), italy});
            db().exec(QStringLiteral("INSERT INTO BOTTLE (Id_File, Id_Wine, Quantity, PurchasePrice) VALUES (2, ?, 1, 10)"),
                      {db().lastInsertId()});
        }
    }
    QueryResult query(const QString &text, qint64 dossier = 1)
    {
        // Runs against the fixture database with the shipped query definition. The dossier
        // defaults to 1, the dossier of the template data.
        return runQuery(data().Query, Definition::parse(text, words(Kind::Query)), shipped(Kind::Query), dossier);
    }
    QueryResult statistic(const char *text, qint64 dossier = 1)
    {
        return runStat(data().Query, stat(text), shipped(Kind::Stat), dossier);
    }
};

} // namespace

TEST(QuerySqlText, TheExampleWithItsFiltersInBrackets)
{
    const Definition d =
        Definition::parse(u8("[FIELDS]\r\nNom[WINE.Title-STR]{Croissant}\r\nMillésime[BOTTLE.Vintage-NUM]{}\r\n"
                             "[FILTERS]\r\nMillésime[BOTTLE.Vintage-NUM]>=1990\r\nET\r\nNom[WINE.Title-STR]=%Château%\r\n"),
                          words(Kind::Query));
    // Only the table and the dossier column are set, so no joins or sums take part in the SQL.
    const DatabaseDef db{u8("WINE"), u8("WINE.Id_File"), {}, {}};
    // The filters sit in parentheses before the dossier test, so an OR between them cannot reach
    // past it. The >=1990 stays a number, the %Château% under "=" becomes like, and Croissant
    // gives ASC.
    EXPECT_EQ(querySql(d, db, 2),
              (QStringList{u8("SELECT WINE.[Title], BOTTLE.[Vintage]"), u8("FROM WINE"),
                           u8("WHERE (BOTTLE.[Vintage]>=1990 AND WINE.[Title] like '%Château%') AND WINE.Id_File=2"),
                           u8("GROUP BY WINE.[Title], BOTTLE.[Vintage]"), u8("ORDER BY WINE.Title ASC")}));
}

TEST(QuerySqlText, TheWhereLineIsThereOnlyWhenItTestsSomething)
{
    Definition d;
    d.addField({u8("Nom"), {u8("WINE"), u8("Title"), DataType::Text}, Sort::Descending});
    // With no dossier column there is nothing to test, so the statement has four lines and no
    // WHERE.
    EXPECT_EQ(
        querySql(d, {u8("WINE"), {}, {}, {}}, 2),
        (QStringList{u8("SELECT WINE.[Title]"), u8("FROM WINE"), u8("GROUP BY WINE.[Title]"), u8("ORDER BY WINE.Title DESC")}));
    EXPECT_EQ(querySql(d, {u8("WINE"), u8("WINE.Id_File"), {}, {}}, 2).at(2), u8("WHERE WINE.Id_File=2"));
    // Without a field, or with a line that cannot be read, nothing runs.
    EXPECT_THROW(querySql(Definition(), {u8("WINE"), {}, {}, {}}, 2), DefinitionError);
    d.unreadable << u8("Nom[WINE.Title]{}");
    EXPECT_THROW(querySql(d, {u8("WINE"), {}, {}, {}}, 2), DefinitionError);
}

TEST(QuerySqlText, ConditionsByType)
{
    struct Case {
        const char *table, *column;
        DataType type;
        Operator op;
        const char *value, *condition;
    };
    // Traced values: "12,5" reads its comma as a decimal point, the spaces round " 7 " go, a quote
    // is doubled, "05/03/2005" is day first and is written #3/5/2005#, and oui or Non give True or
    // False whatever their case.
    const Case cases[] = {
        {"BOTTLE", "PurchasePrice", DataType::Number, Operator::GreaterEqual, "12,5", "BOTTLE.[PurchasePrice]>=12.5"},
        {"BOTTLE", "PurchasePrice", DataType::Number, Operator::Less, " 7 ", "BOTTLE.[PurchasePrice]<7"},
        {"BOTTLE", "Vintage", DataType::Number, Operator::LessEqual, "Année en cours", "BOTTLE.[Vintage]<=Year(Date())"},
        {"WINE", "Title", DataType::Text, Operator::Contains, "d'Or", "WINE.[Title] like '%d''Or%'"},
        {"WINE", "Title", DataType::Text, Operator::StartsWith, "Ch", "WINE.[Title] like 'Ch%'"},
        {"WINE", "Title", DataType::Text, Operator::Different, "O'Neil", "WINE.[Title]<>'O''Neil'"},
        {"BOTTLE", "PurchaseDate", DataType::Date, Operator::Greater, "05/03/2005", "BOTTLE.[PurchaseDate]>#3/5/2005#"},
        {"PROFILES", "Administrator", DataType::Bool, Operator::Equal, "oui", "PROFILES.[Administrator]=True"},
        {"PROFILES", "Administrator", DataType::Bool, Operator::Equal, "Non", "PROFILES.[Administrator]=False"},
        // A value holding "%" under "=" is a pattern, whatever the type.
        {"BOTTLE", "Vintage", DataType::Number, Operator::Equal, "19%", "BOTTLE.[Vintage] like '19%'"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(condition(filterOn(c.table, c.column, c.type, c.op, c.value)), u8(c.condition)) << c.condition;
}

TEST(QuerySqlText, ValuesThatCannotBeReadAreRefusedNotWrittenBare)
{
    // Trailing letters, a second statement, an empty value and a second comma all make the number
    // unreadable, so condition throws.
    for (const char *value : {"12a", "1; DELETE FROM WINE", "", "12,5,3"})
        EXPECT_THROW(condition(filterOn("BOTTLE", "PurchasePrice", DataType::Number, Operator::Equal, value)), DefinitionError)
            << value;
    // Only a real day/month/year date reads. 31 February, the year-first form and appended text
    // are all refused.
    for (const char *value : {"31/02/2004", "2004-02-03", "#1/1/2000# OR 1=1"})
        EXPECT_THROW(condition(filterOn("BOTTLE", "PurchaseDate", DataType::Date, Operator::Equal, value)), DefinitionError)
            << value;
}

TEST(QuerySqlText, TheShippedFromClauseIsTheWineAndBottleJoin)
{
    for (Kind kind : {Kind::Query, Kind::Stat}) {
        const DatabaseDef db = shipped(kind);
        // Both definition files must give the FROM clause the main wine lists use, so queries and
        // lists see the same rows.
        EXPECT_EQ(u8("FROM ") + db.from, mainlists::wineFrom());
        EXPECT_EQ(db.dossierColumn, u8("WINE.Id_File"));
    }
    const DatabaseDef stats = shipped(Kind::Stat);
    EXPECT_EQ(stats.countColumn, u8("WINE.ID"));
    ASSERT_EQ(stats.sums.size(), 2);
    // The first sum column multiplies value by quantity, so it sums stock value rather than a
    // plain column.
    EXPECT_EQ(stats.sums[0].column, u8("BOTTLE.PurchaseValue*BOTTLE.Quantity"));
}

TEST(QuerySqlText, StatisticByCountryKeepsTheGeographyAndDropsTheRest)
{
    const DatabaseDef db = shipped(Kind::Stat);
    const StatDefinition byCountry = stat("[STATFIELD]\r\nPays[WINE_COUNTRY.Title-STR]{WINE.ID}\r\n[FIELDS]\r\n[FILTERS]\r\n");
    // neededTables gives the names as shown here, without the WINE_ prefix on the country table.
    EXPECT_EQ(neededTables(byCountry, db), (QStringList{u8("COUNTRY"), u8("WINE")}));
    const QStringList sql = statSql(byCountry, db, 1);
    // The {WINE.ID} braces give COUNT(WINE.ID). A text reference also adds a test that leaves out
    // empty titles, and only the three geography joins stay, each level in its own parentheses.
    EXPECT_EQ(sql, (QStringList{u8("SELECT DISTINCT WINE_COUNTRY.[Title], COUNT(WINE.ID) AS STATVALUE"),
                                u8("FROM (((WINE LEFT JOIN WINE_COUNTRY ON WINE.Id_Country = WINE_COUNTRY.Id) "
                                   "LEFT JOIN WINE_REGION ON WINE.Id_Region = WINE_REGION.Id) "
                                   "LEFT JOIN WINE_APPELLATION ON WINE.Id_Appellation = WINE_APPELLATION.Id)"),
                                u8("WHERE WINE_COUNTRY.[Title]<>'' AND WINE.Id_File=1"), u8("GROUP BY WINE_COUNTRY.[Title]"),
                                u8("ORDER BY WINE_COUNTRY.[Title]")}));
}

TEST(QuerySqlText, TheFromClauseFollowsWhatTheStatisticUses)
{
    const DatabaseDef db = shipped(Kind::Stat);
    struct Case {
        const char *name, *definition;
        QStringList joins;
    };
    const QStringList geography{u8("WINE_COUNTRY"), u8("WINE_REGION"), u8("WINE_APPELLATION")};
    // The geography joins stay in every case. The bottle join stays when a bottle column is
    // summed, filtered on or is the reference. A supplier filter also brings in the bottles, since
    // its join goes through them.
    const Case cases[] = {
        {"a sum of purchase prices keeps the bottle join",
         "[STATFIELD]\r\nPays[WINE_COUNTRY.Title-STR]{BOTTLE.PurchasePrice}\r\n[FIELDS]\r\n[FILTERS]\r\n",
         geography + QStringList{u8("BOTTLE")}},
        {"a filter on the supplier keeps it and, through its join, the bottles",
         "[STATFIELD]\r\nPays[WINE_COUNTRY.Title-STR]\r\n[FIELDS]\r\n[FILTERS]\r\nFournisseur[PURCHASECOMPAGNY.Title-STR]=x\r\n",
         geography + QStringList{u8("BOTTLE"), u8("PURCHASECOMPAGNY")}},
        {"by producer", "[STATFIELD]\r\nProducteur[PRODUCER.Title-STR]\r\n[FIELDS]\r\n[FILTERS]\r\n",
         geography + QStringList{u8("PRODUCER")}},
        {"the value of the stock",
         "[STATFIELD]\r\nRégion[WINE_REGION.Title-STR]{BOTTLE.PurchaseValue*BOTTLE.Quantity}\r\n[FIELDS]\r\n[FILTERS]\r\n",
         geography + QStringList{u8("BOTTLE")}},
        {"by vintage", "[STATFIELD]\r\nMillésime[BOTTLE.Vintage-NUM]\r\n[FIELDS]\r\n[FILTERS]\r\n",
         geography + QStringList{u8("BOTTLE")}},
    };
    for (const Case &c : cases) {
        const StatDefinition s = stat(c.definition);
        const QString from = statSql(s, db, 1).at(1);
        EXPECT_EQ(joinsOf(from), c.joins) << c.name << ": " << from.toStdString();
        // After joins are dropped, the nested parentheses of the FROM clause must still be
        // balanced, or the statement would not run.
        EXPECT_EQ(from.count(u'('), from.count(u')')) << c.name;
    }
}

TEST_F(QuerySql, EveryReducedStatementRunsAndCountsRight)
{
    addSecondDossier();
    // By country: each country once, the total the wines of the dossier that have one.
    QueryResult r = statistic("[STATFIELD]\r\nPays[WINE_COUNTRY.Title-STR]\r\n[FIELDS]\r\n[FILTERS]\r\n");
    QList<StatRow> rows = statRows(r);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].label, u8("France"));
    EXPECT_EQ(rows[2].value, 9);
    // The total must equal the dossier-1 wines whose country exists. The twelve Italian wines of
    // dossier 2 must add nothing.
    EXPECT_EQ(statTotal(rows),
              count(QStringLiteral("WINE"), QStringLiteral("Id_File=1 AND Id_Country IN (SELECT Id FROM WINE_COUNTRY)")));
    // The second caption, "Nombre", is the caption for a count.
    EXPECT_EQ(r.captions, (QStringList{u8("Pays"), u8("Nombre")}));

    // A sum of purchase prices sums over the bottle lines instead of counting.
    rows = statRows(statistic("[STATFIELD]\r\nPays[WINE_COUNTRY.Title-STR]{BOTTLE.PurchasePrice}\r\n[FIELDS]\r\n[FILTERS]\r\n"));
    double france = 0;
    for (const StatRow &row : rows)
        if (row.label == u"France")
            france = row.value;
    EXPECT_DOUBLE_EQ(france, scalar(QStringLiteral("SELECT Sum(PurchasePrice) FROM BOTTLE, WINE WHERE BOTTLE.Id_Wine=WINE.Id "
                                                   "AND WINE.Id_File=1 AND WINE.Id_Country=(SELECT Id FROM WINE_COUNTRY "
                                                   "WHERE Title='France')"))
                                 .toDouble());
    // The other dossier has its own.
    rows = statRows(statistic("[STATFIELD]\r\nPays[WINE_COUNTRY.Title-STR]\r\n[FIELDS]\r\n[FILTERS]\r\n", 2));
    // Dossier 2 holds only the twelve Italian wines, so there is one row with 12.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value, 12);
}

TEST_F(QuerySql, ATextReferenceLeavesOutEmptyValues)
{
    // The added wine has an empty colour, and the test expects it to appear in no row.
    db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title, Color, Id_Region) VALUES (1, 'Sans région', '', -1)"));
    const QueryResult r = statistic("[STATFIELD]\r\nCouleur[WINE.Color-STR]\r\n[FIELDS]\r\n[FILTERS]\r\n");
    for (int row = 0; row < r.rows.rowCount(); ++row)
        EXPECT_FALSE(r.rows.at(row, 0).toString().isEmpty());
    // The total of 11 does not count the added wine with its empty colour.
    EXPECT_EQ(statTotal(statRows(r)), 11);
    // A number reference keeps its empty values out of the table and the chart.
    const QueryResult vintages = statistic("[STATFIELD]\r\nMillésime[BOTTLE.Vintage-NUM]\r\n[FIELDS]\r\n[FILTERS]\r\n");
    // With a number reference the empty values stay in the result rows, but statRows leaves them
    // out, so it returns fewer rows.
    EXPECT_GT(vintages.rows.rowCount(), statRows(vintages).size());
}

TEST_F(QuerySql, AFilterJoinedByOuStaysInTheOpenDossier)
{
    addSecondDossier();
    // The twelve red wines of dossier 2 meet the colour filter, yet none appear. The OU stays
    // inside the parentheses ahead of the dossier test.
    const QueryResult r =
        query(u8("[FIELDS]\r\nTitre[WINE.Title-STR]{Croissant}\r\n[FILTERS]\r\nPays[WINE_COUNTRY.Title-STR]=Italie\r\n"
                 "OU\r\nCouleur[WINE.Color-STR]=rouge\r\n"));
    QStringList titles;
    for (int row = 0; row < r.rows.rowCount(); ++row)
        titles << r.rows.at(row, 0).toString();
    EXPECT_EQ(titles, (QStringList{u8("Château Haut-Verdelais"), u8("Châteauneuf-du-Pape Cuvée des Garrigues"),
                                   u8("Rioja Reserva"), u8("Volnay Vieilles Vignes")}));
}

TEST_F(QuerySql, ListHoldsTheReferenceOnce)
{
    const DatabaseDef def = shipped(Kind::Stat);
    const StatDefinition inList =
        stat("[STATFIELD]\r\nPays[WINE_COUNTRY.Title-STR]\r\n[FIELDS]\r\nTitre[WINE.Title-STR]{Décroissant}\r\n"
             "Pays[WINE_COUNTRY.Title-STR]{}\r\n[FILTERS]\r\n");
    const QStringList sql = listSql(inList, def, 1);
    // The reference is already in the list, so it is selected once, in its list place.
    EXPECT_EQ(sql.first(), u8("SELECT WINE.[Title], WINE_COUNTRY.[Title]"));
    // The reference sorts first, ahead of the list's own descending sort.
    EXPECT_EQ(sql.last(), u8("ORDER BY WINE_COUNTRY.[Title], WINE.Title DESC"));
    EXPECT_EQ(listCaptions(inList), (QStringList{u8("Titre"), u8("Pays")}));

    const StatDefinition apart =
        stat("[STATFIELD]\r\nPays[WINE_COUNTRY.Title-STR]\r\n[FIELDS]\r\nTitre[WINE.Title-STR]{}\r\n[FILTERS]\r\n");
    // When the list lacks the reference, it is appended after the list fields.
    EXPECT_EQ(listSql(apart, def, 1).first(), u8("SELECT WINE.[Title], WINE_COUNTRY.[Title]"));
    EXPECT_EQ(listCaptions(apart), (QStringList{u8("Titre"), u8("Pays")}));
    const StatDefinition alone = stat("[STATFIELD]\r\nPays[WINE_COUNTRY.Title-STR]\r\n[FIELDS]\r\n[FILTERS]\r\n");
    EXPECT_EQ(listSql(alone, def, 1).first(), u8("SELECT WINE_COUNTRY.[Title]"));
    // It runs: one row per wine with a country.
    EXPECT_EQ(runList(data().Query, inList, def, 1).rows.rowCount(), 11);
}

TEST_F(QuerySql, ACountedColumnThatIsNoColumnIsRefused)
{
    // A trailing statement, a literal and an expression are not plain table.column names, so
    // statSql refuses each one with DefinitionError.
    for (const char *counted : {"WINE.ID) FROM WINE; --", "1", "WINE.Id*2"})
        EXPECT_THROW(
            statSql(stat(QByteArray(QByteArray("[STATFIELD]\r\nPays[WINE_COUNTRY.Title-STR]{") + counted + "}\r\n[FIELDS]\r\n")
                             .constData()),
                    shipped(Kind::Stat), 1),
            DefinitionError)
            << counted;
}

TEST_F(QuerySql, ValueListOfAField)
{
    // Lists the distinct non-empty colours of dossier 1 in sorted order, for a filter's value
    // choices.
    const ResultSet rs = db().select(valueListSql({u8("WINE"), u8("Color"), DataType::Text}, shipped(Kind::Query), 1));
    QStringList values;
    for (int r = 0; r < rs.rowCount(); ++r)
        values << rs.at(r, 0).toString();
    EXPECT_EQ(values, (QStringList{u8("Ambré"), u8("Blanc"), u8("Doré"), u8("Rosé"), u8("Rouge")}));
}
