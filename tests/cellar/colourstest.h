/*
 * Helpers on top of CellarTest for the colour tests: addWine inserts a wine titled Essai with a
 * given dossier and colour, wines counts the wines of one colour across all dossiers, and title
 * reads a shared colour's title by its Id.
 */
#pragma once
#include "platform/jetsql.h"
#include "support/fixtures.h"

// Wines of a colour, and the titles of the shared colours.
class ColourRows : public CellarTest
{
protected:
    void addWine(qint64 dossier, const QString &color)
    {
        // The dossier and colour are bound to the two ? placeholders, so a colour containing an
        // apostrophe needs no escaping here.
        db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title, Color) VALUES (?, 'Essai', ?)"), {dossier, color});
    }
    // Counts across every dossier; jetsql::quote turns the colour into the literal compared with
    // Color.
    qint64 wines(const QString &color) { return count(QStringLiteral("WINE"), QStringLiteral("Color=") + jetsql::quote(color)); }
    QString title(qint64 id) { return scalar(QStringLiteral("SELECT Title FROM WINE_COLOR WHERE Id=%1").arg(id)).toString(); }
};
