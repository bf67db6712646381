/*
 * Builds the SQL for the bottle exit list and the movement history, with the WHERE lines that
 * narrow the history, and writes movements to HISTORIC. Bottles leave the cellar in two steps that
 * share BOTTLE.Exit as their state. First changeMark raises or lowers a line's mark, and
 * resetMarks clears a wine's marks. Then exitBottles moves every marked count out of Quantity into
 * an exit record, all in one transaction. writeEntry records an entry from the current record of
 * data.Bottle.
 */
#include "movements.h"

#include "companies.h"
#include "platform/connection.h"
#include "storage/datamodule.h"

namespace movements {

// exitBottles reads Id, Exit, BottleCode, Vintage, Format, PurchaseDate, PurchaseCompagny,
// PurchasePrice and PurchaseValue by these aliases, so renaming one breaks the exit. The totals
// are unit amount × Quantity per line.
QStringList bottleExitList(qint64 wine)
{
    return {
        QStringLiteral("SELECT BOTTLE.Id AS [Id],"),
        QStringLiteral("BOTTLE.Code AS [BottleCode],"),
        QStringLiteral("BOTTLE.Reference AS [BottleReference],"),
        QStringLiteral("BOTTLE.Vintage AS [Vintage],"),
        QStringLiteral("BOTTLE.DrinkYearBegin AS [DrinkYearBegin],"),
        QStringLiteral("BOTTLE.DrinkYearEnd AS [DrinkYearEnd],"),
        QStringLiteral("BOTTLE.BestYearBegin AS [BestYearBegin],"),
        QStringLiteral("BOTTLE.BestYearEnd AS [BestYearEnd],"),
        QStringLiteral("BOTTLE.Format AS [Format],"),
        QStringLiteral("BOTTLE.Quantity AS [Quantity],"),
        QStringLiteral("BOTTLE.Exit AS [Exit],"),
        QStringLiteral("BOTTLE.PurchaseDate AS [PurchaseDate],"),
        QStringLiteral("BOTTLE.PurchasePrice AS [PurchasePrice],"),
        QStringLiteral("BOTTLE.PurchaseValue AS [PurchaseValue],"),
        QStringLiteral("BOTTLE.PurchasePrice*BOTTLE.Quantity AS [TotalPurchasePrice],"),
        QStringLiteral("BOTTLE.PurchaseValue*BOTTLE.Quantity AS [TotalPurchaseValue],"),
        QStringLiteral("COMPAGNY.Title AS [PurchaseCompagny]"),
        QStringLiteral("FROM BOTTLE LEFT JOIN COMPAGNY ON [BOTTLE].[Id_PurchaseCompagny]=[COMPAGNY].[Id]"),
        QStringLiteral("WHERE Id_Wine=") + QString::number(wine),
        QStringLiteral("ORDER BY BOTTLE.VINTAGE"),
    };
}

QStringList historicList()
{
    QStringList lines{QStringLiteral("SELECT HISTORIC.Id, HISTORIC.Id_File, HISTORIC.Id_Bottle, HISTORIC.Id_Wine,"),
                      QStringLiteral("HISTORIC.ActionDate as [Historic_ActionDate],"),
                      QStringLiteral("HISTORIC.Code as [Historic_BottleCode],")};
    // Each name fills %1 twice, e.g. "HISTORIC.Vintage as [Historic_Vintage],". Every line ends in
    // a comma because the WINE columns follow.
    for (const char *c : {"Vintage", "Format", "Quantity", "PurchaseDate"})
        lines << QStringLiteral("HISTORIC.%1 as [Historic_%1],").arg(QLatin1String(c));
    for (const char *c : {"PurchasePrice", "PurchaseValue"}) {
        lines << QStringLiteral("HISTORIC.%1*HISTORIC.Quantity as [Historic_%1],").arg(QLatin1String(c));
        lines << QStringLiteral("HISTORIC.%1*HISTORIC.Quantity as [Historic_Total%1],").arg(QLatin1String(c));
    }
    for (const char *c : {"PurchaseCompagny", "Event", "Appreciation", "Guest", "Dish", "Remark"})
        lines << QStringLiteral("HISTORIC.%1 as [Historic_%1],").arg(QLatin1String(c));
    lines << QStringLiteral("WINE.Id as [WineId], WINE.Code as [WineCode], WINE.Title as [Title],")
          << QStringLiteral("WINE.Cepage as [Cepage], WINE.Color as [Color], WINE.Classification as [Classification],")
          << QStringLiteral("WINE.Category as [Category], WINE.CellarTemperature as [CellarTemperature],")
          << QStringLiteral("WINE.ServeTemperature as [ServeTemperature], WINE_COUNTRY.Title as [Country],")
          << QStringLiteral("WINE_REGION.Title as [Region], WINE_APPELLATION.Title as [Appellation],")
          << QStringLiteral("PRODUCER.Title as [Producer]")
          << QStringLiteral("FROM ((((HISTORIC LEFT JOIN WINE ON HISTORIC.Id_Wine = WINE.Id) LEFT JOIN COMPAGNY AS "
                            "PRODUCER ON WINE.Id_Producer = PRODUCER.Id) LEFT JOIN WINE_COUNTRY ON WINE.Id_Country = "
                            "WINE_COUNTRY.Id) LEFT JOIN WINE_REGION ON WINE.Id_Region = WINE_REGION.Id) LEFT JOIN "
                            "WINE_APPELLATION ON WINE.Id_Appellation = WINE_APPELLATION.Id")
          << QStringLiteral("WHERE HISTORIC.ID_FILE=-1") << QStringLiteral("ORDER BY ACTIONDATE");
    return lines;
}

// Kind is written as its integer value. A kind of value 2 and wine 15 give "WHERE ActionType=2 AND
// Id_Wine=15".
QString historyOfWine(Kind kind, qint64 wine)
{
    return QStringLiteral("WHERE ActionType=%1 AND Id_Wine=%2").arg(int(kind)).arg(wine);
}

// This filters on WINE.Id_File through the LEFT JOIN, so movements whose wine row no longer exists
// never match.
QString historyOfYear(qint64 dossier, Kind kind, int year)
{
    return QStringLiteral("WHERE WINE.Id_File=%1 AND ActionType=%2 AND Year(HISTORIC.ActionDate)=%3")
        .arg(dossier)
        .arg(int(kind))
        .arg(year);
}

// The condition ends at "=" and holds no WHERE keyword, so a year must be appended after it.
// Dossier 3 and kind 1 give "HISTORIC.Id_File=3 AND HISTORIC.ActionType=1 AND
// Year(HISTORIC.ActionDate)=".
QString historyReportCondition(qint64 dossier, Kind kind)
{
    return QStringLiteral("HISTORIC.Id_File=%1 AND HISTORIC.ActionType=%2 AND Year(HISTORIC.ActionDate)=")
        .arg(dossier)
        .arg(int(kind));
}

std::optional<Period> period(Connection &c, qint64 dossier, Kind kind)
{
    const auto date = [&](const char *order) {
        return c
            .scalar(
                QStringLiteral("SELECT TOP 1 ActionDate FROM HISTORIC WHERE Id_File=? AND ActionType=? AND ActionDate <> null "
                               "ORDER BY ActionDate ")
                    + QLatin1String(order),
                {dossier, int(kind)})
            .toDate();
    };
    // The earliest date is read first. With no valid date there is no period, and the second query
    // for the latest date is never run.
    const QDate first = date("ASC");
    if (!first.isValid())
        return std::nullopt;
    return Period{first, date("DESC")};
}

void remove(Connection &c, qint64 movement)
{
    c.exec(QStringLiteral("DELETE FROM HISTORIC WHERE Id=?"), {movement});
}

// The "s" is added only when total > 1, so 0 and 1 stay singular. A total of 3 reads "(TOTAL : 3
// bouteilles à sortir)".
QString exitHeader(int total)
{
    return QStringLiteral("  DETAIL DES BOUTEILLES EN CAVE (TOTAL : %1 bouteille%2 à sortir)")
        .arg(total)
        .arg(total > 1 ? QStringLiteral("s") : QString());
}

QString exitQuestion(int total)
{
    return QStringLiteral("Confirmez-vous la sortie de %1 bouteille%2 ?")
        .arg(total)
        .arg(total > 1 ? QStringLiteral("s") : QString());
}

void resetMarks(Connection &c, qint64 wine)
{
    c.exec(QStringLiteral("UPDATE BOTTLE SET Exit=0 WHERE Id_Wine=") + QString::number(wine));
}

// Any positive delta adds exactly 1, and zero or a negative delta removes 1. The WHERE bound keeps
// Exit within 0..Quantity. The result is true only when a row changed: with Exit = Quantity = 6, a
// +1 updates nothing and returns false.
bool changeMark(Connection &c, qint64 bottle, int delta)
{
    const QString id = QString::number(bottle);
    if (delta > 0)
        return c.exec(QStringLiteral("UPDATE BOTTLE SET Exit=Exit+1 WHERE Exit<Quantity AND Id=") + id) > 0;
    return c.exec(QStringLiteral("UPDATE BOTTLE SET Exit=Exit-1 WHERE Exit>0 AND Id=") + id) > 0;
}

int exitBottles(Connection &c, qint64 dossier, qint64 wine, const Occasion &occasion)
{
    const ResultSet rows = c.select(bottleExitList(wine).join(QLatin1Char('\n')));
    // The column index is looked up by alias on each call.
    const auto at = [&](int r, const char *field) { return rows.at(r, int(rows.names.indexOf(QLatin1String(field)))); };
    const QString date = occasion.date.toString(Qt::ISODate);
    // A NULL vintage or purchase date stays NULL in the record, and a set purchase date is stored
    // as ISO text.
    const auto nullable = [](const QVariant &v) { return v.isNull() ? QVariant() : v; };
    const auto dateText = [](const QVariant &v) { return v.isNull() ? QVariant() : QVariant(v.toDate().toString(Qt::ISODate)); };
    int total = 0;
    // Every update, insert and the final delete are committed together by t.commit().
    Transaction t(c);
    for (int r = 0; r < rows.rowCount(); ++r) {
        const int taken = at(r, "Exit").toInt();
        if (taken <= 0)
            continue;
        const QVariant id = at(r, "Id");
        // The subtraction uses the Exit value stored in the database and then clears it. Quantity
        // 6 with Exit 2 becomes Quantity 4, Exit 0, so the line cannot be exited twice.
        c.exec(QStringLiteral("UPDATE BOTTLE SET Quantity=Quantity-Exit, Exit=0 WHERE Id=?"), {id});
        // ActionType 2 marks an exit. Quantity records the bottles taken, the prices are per
        // bottle, and Remark is always empty.
        c.exec(QStringLiteral("INSERT INTO HISTORIC (Id_File, Id_Wine, Id_Bottle, ActionType, ActionDate, Code, "
                              "Vintage, Format, Quantity, PurchaseDate, PurchaseCompagny, PurchasePrice, PurchaseValue, "
                              "Event, Appreciation, Guest, Dish, Remark) "
                              "VALUES (?, ?, ?, 2, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
               {dossier, wine, id, date, at(r, "BottleCode").toString(), nullable(at(r, "Vintage")), at(r, "Format").toString(),
                taken, dateText(at(r, "PurchaseDate")), at(r, "PurchaseCompagny").toString(), at(r, "PurchasePrice"),
                at(r, "PurchaseValue"), occasion.event, occasion.appreciation, occasion.guest, occasion.dish});
        total += taken;
    }
    // This runs after the loop, so every line emptied by this exit goes, along with any other line
    // of the wine already at zero.
    c.exec(QStringLiteral("DELETE FROM BOTTLE WHERE Quantity=0 AND Id_Wine=") + QString::number(wine));
    t.commit();
    return total;
}

qint64 writeEntry(TDataModule1 &data)
{
    // The entry is taken from the current record of data.Bottle. A missing supplier id is passed
    // as -1, and an unknown supplier gives an empty title.
    Dataset &line = data.Bottle;
    const QString supplier =
        companies::titleOf(data.ADOConnection1, line.integer(QStringLiteral("Id_PurchaseCompagny"), -1)).value_or(QString());
    Dataset &h = data.Historic;
    const bool wasOpen = h.isOpen();
    // Historic is opened only if needed and closed again afterwards, leaving it as it was found.
    if (!wasOpen)
        h.open();
    h.append();
    h.setValue(QStringLiteral("Id_Wine"), line.value(QStringLiteral("Id_Wine")));
    h.setValue(QStringLiteral("Id_Bottle"), line.value(QStringLiteral("Id")));
    // ActionType 1 with today's date marks an entry.
    h.setValue(QStringLiteral("ActionType"), 1);
    h.setValue(QStringLiteral("ActionDate"), QDate::currentDate());
    for (const char *f : {"Code", "Reference", "Format", "Quantity", "PurchasePrice", "PurchaseValue"})
        h.setValue(QLatin1String(f), line.value(QLatin1String(f)));
    // Vintage and PurchaseDate are copied only when set; otherwise the new record keeps the value
    // append gave it.
    for (const char *f : {"Vintage", "PurchaseDate"})
        if (!line.isNull(QLatin1String(f)))
            h.setValue(QLatin1String(f), line.value(QLatin1String(f)));
    h.setValue(QStringLiteral("PurchaseCompagny"), supplier);
    // The occasion texts are set to empty strings, not left NULL.
    for (const char *f : {"Event", "Appreciation", "Guest", "Dish", "Remark"})
        h.setValue(QLatin1String(f), QString());
    h.post();
    // The Id is read after post, so it is the one the posted record holds.
    const qint64 id = h.integer(QStringLiteral("Id"));
    if (!wasOpen)
        h.close();
    return id;
}

} // namespace movements
