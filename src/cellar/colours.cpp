/*
 * Reads and changes the shared colour rows. list reads WINE_COLOR through a plain query, while
 * load, save and add go through the WineColors dataset, each guarded by a Closing so the dataset
 * is closed on every exit, a throw included. save checks the title against a freshly read list,
 * then writes the row and, when the title changed, renames the wines' Color text, committing once
 * both are done; remove clears that text and deletes the row the same way. Titles are compared
 * through sameTitle, so two titles that differ only by case or accents count as one. preview tints
 * the glass picture and lays it on kSurround.
 */
#include "colours.h"

#include "platform/jetsql.h"
#include "storage/datamodule.h"
#include "tint.h"

#include <QPainter>
#include <algorithm>

namespace colours {
namespace {

// A null stored value takes the caller's default before conversion, e.g. kNewBackground for a row
// with no background.
QColor stored(const QVariant &v, qint64 whenNull)
{
    return colorFromStored(v.isNull() ? whenNull : v.toLongLong());
}

qint64 stored(const QColor &c)
{
    return storedFromColor(c);
}

// Closes the dataset however the work on it ends.
struct Closing {
    Dataset &ds;
    // An edit or append left open, for instance when a setValue or post throws, is cancelled
    // before the close instead of being left pending on the dataset.
    ~Closing()
    {
        if (ds.isEditing())
            ds.cancel();
        ds.close();
    }
};

} // namespace

QList<Entry> list(TDataModule1 &data)
{
    const ResultSet rs = data.ADOConnection1.select(
        QStringLiteral("SELECT Id, Title, BackGroundColor, Intensity FROM [WINE_COLOR] WHERE Id_File=-1 ORDER BY Id"));
    QList<Entry> entries;
    entries.reserve(rs.rowCount());
    // Intensity is clamped into [kMinIntensity, kMaxIntensity] on reading, so a stored 200 is
    // listed as 150.
    for (int row = 0; row < rs.rowCount(); ++row)
        entries.append({rs.at(row, 0).toLongLong(), rs.at(row, 1).toString(), stored(rs.at(row, 2), kNewBackground),
                        std::clamp(rs.at(row, 3).toInt(), kMinIntensity, kMaxIntensity)});
    return entries;
}

Colour load(TDataModule1 &data, qint64 id)
{
    Dataset &ds = data.WineColors;
    // Set up before open, so the dataset is also closed on the early return when no row has the
    // id.
    Closing closing{ds};
    ds.open();
    Colour c;
    // No such row: the returned Colour keeps its defaults, id -1 and an empty title.
    if (!ds.locate(QStringLiteral("Id"), id))
        return c;
    c.id = id;
    c.title = ds.text(QStringLiteral("Title"));
    c.background = stored(ds.value(QStringLiteral("BackGroundColor")), kNewBackground);
    c.text = stored(ds.value(QStringLiteral("TextColor")), kNewText);
    c.intensity = std::clamp(int(ds.integer(QStringLiteral("Intensity"))), kMinIntensity, kMaxIntensity);
    return c;
}

bool sameTitle(const QString &a, const QString &b)
{
    // Trims, decomposes with NFKD, drops non-spacing marks (the accents), then case-folds: " Rosé"
    // and "ROSE" both give "rose".
    const auto key = [](const QString &t) {
        QString out;
        for (const QChar ch : t.trimmed().normalized(QString::NormalizationForm_KD))
            if (ch.category() != QChar::Mark_NonSpacing)
                out += ch;
        return out.toCaseFolded();
    };
    return key(a) == key(b);
}

QString titleProblem(const QList<Entry> &entries, qint64 id, const QString &title)
{
    if (title.trimmed().isEmpty())
        return QStringLiteral("Donnez un nom à la couleur.");
    for (const Entry &e : entries)
        if (e.id != id && sameTitle(e.title, title))
            return QStringLiteral("La couleur « %1 » existe déjà : donnez un autre nom.").arg(e.title);
    return {};
}

void save(TDataModule1 &data, const Colour &c, const QString &oldTitle)
{
    // The list is read again from the database, and the check runs before any transaction or
    // dataset is opened.
    if (const QString problem = titleProblem(list(data), c.id, c.title); !problem.isEmpty())
        throw DbError(problem);
    Transaction transaction(data.ADOConnection1);
    Dataset &ds = data.WineColors;
    {
        // The inner block closes the dataset before the rename statement runs and before the
        // commit.
        Closing closing{ds};
        ds.open();
        if (!ds.locate(QStringLiteral("Id"), c.id))
            throw DbError(QStringLiteral("La couleur n°%1 n'existe plus.").arg(c.id));
        ds.edit();
        ds.setValue(QStringLiteral("Title"), c.title);
        ds.setValue(QStringLiteral("Comment"), QString());
        ds.setValue(QStringLiteral("BackGroundColor"), stored(c.background));
        ds.setValue(QStringLiteral("TextColor"), stored(c.text));
        ds.setValue(QStringLiteral("Intensity"), std::clamp(c.intensity, kMinIntensity, kMaxIntensity));
        ds.post();
    }
    // Wines of every dossier follow the new name.
    if (c.title != oldTitle)
        data.ADOConnection1.exec(renameStatement(oldTitle, c.title));
    transaction.commit();
}

qint64 add(TDataModule1 &data)
{
    const QList<Entry> entries = list(data);
    QString title = QStringLiteral("Nouvelle couleur");
    // Tries "Nouvelle couleur", then "Nouvelle couleur 2", "… 3" until no entry clashes; id -1
    // matches no row, so every entry is compared.
    for (int n = 2; !titleProblem(entries, -1, title).isEmpty(); ++n)
        title = QStringLiteral("Nouvelle couleur %1").arg(n);
    Dataset &ds = data.WineColors;
    Closing closing{ds};
    ds.open();
    ds.append();
    // Id_File -1 makes it one of the shared rows that list() reads.
    ds.setValue(QStringLiteral("Id_File"), -1);
    ds.setValue(QStringLiteral("Title"), title);
    ds.setValue(QStringLiteral("Comment"), QString());
    ds.setValue(QStringLiteral("BackGroundColor"), kNewBackground);
    ds.setValue(QStringLiteral("TextColor"), kNewText);
    ds.setValue(QStringLiteral("Intensity"), 0);
    ds.post();
    return ds.integer(QStringLiteral("Id"), -1);
}

QString deletionQuestion(TDataModule1 &data, const QString &title)
{
    // Counts wines of every dossier, since the query has no Id_File condition, whose Color text
    // equals the title exactly.
    const qint64 wines =
        data.ADOConnection1.scalar(QStringLiteral("SELECT Count(*) FROM WINE WHERE Color=?"), {title}).toLongLong();
    const QString question = QStringLiteral("Supprimer la couleur « %1 » ?").arg(title);
    if (wines == 0)
        return question;
    // One wine gives the singular sentence; 5 wines give "Les 5 alcools de cette couleur n'en
    // auront plus."
    return question
           + (wines == 1 ? QStringLiteral(" L'alcool de cette couleur n'en aura plus.")
                         : QStringLiteral(" Les %1 alcools de cette couleur n'en auront plus.").arg(wines));
}

void remove(TDataModule1 &data, qint64 id, const QString &title)
{
    Transaction transaction(data.ADOConnection1);
    // The wines are cleared before the row is deleted, and both statements run before the commit.
    data.ADOConnection1.exec(clearStatement(title));
    data.ADOConnection1.exec(QStringLiteral("DELETE FROM WINE_COLOR WHERE ID=") + QString::number(id));
    transaction.commit();
}

QString renameStatement(const QString &oldTitle, const QString &newTitle)
{
    // Both titles go through jetsql::quote rather than being spliced in raw.
    return QStringLiteral("UPDATE WINE SET Color=%1 WHERE Color=%2").arg(jetsql::quote(newTitle), jetsql::quote(oldTitle));
}

QString clearStatement(const QString &title)
{
    // The colour becomes an empty string, not NULL.
    return QStringLiteral("UPDATE WINE SET Color='' WHERE Color=") + jetsql::quote(title);
}

QImage preview(const QColor &background, int intensity, int size)
{
    const QImage glass = tintPicture(glassPicture(size), background, intensity);
    // The result has no alpha channel: any transparent part of the tinted glass shows the
    // kSurround fill underneath.
    QImage out(glass.size(), QImage::Format_RGB32);
    out.fill(QColor(kSurround));
    QPainter p(&out);
    p.drawImage(0, 0, glass);
    return out;
}

} // namespace colours
