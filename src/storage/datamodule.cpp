/*
 * Builds the shared data module: every dataset is bound to the one connection with a starting SQL
 * text whose filter is later replaced. Hooks on new and deleted rows keep links and child rows
 * consistent. New Wine, Bottle and Historic rows take their dossier and wine ids from the state
 * the main window sets, so that state must be set before appending. Deleting a dossier row
 * cascades to its wines, and each wine to its bottles, history and documents; document files are
 * removed only once the connection commits. Helpers build SQL for scalar, distinct and caption
 * lookups on the same connection.
 */
#include "datamodule.h"

#include "platform/paths.h"
#include "platform/progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Turns a list of UTF-8 literals into the SQL lines a dataset takes, one entry per line.
QStringList lines(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// Lists the BOTTLE columns one per line, each with a trailing comma, e.g. "  BOTTLE.Id,".
QStringList bottleSql()
{
    static const char *const columns[] = {
        "Id",       "Id_File",        "Id_PurchaseCompagny", "Id_Wine",       "Code",          "Reference",
        "Vintage",  "DrinkYearBegin", "DrinkYearEnd",        "BestYearBegin", "BestYearEnd",   "Format",
        "Quantity", "Exit",           "PurchaseDate",        "PurchasePrice", "PurchaseValue", "Location",
        "Remark1",  "Remark2"};
    QStringList out{QStringLiteral("SELECT ")};
    for (const char *c : columns)
        out << QStringLiteral("  BOTTLE.") + QLatin1String(c) + u',';
    // The last column line must not end with a comma before FROM.
    out.last().chop(1);
    out << QStringLiteral("FROM BOTTLE") << QStringLiteral("WHERE ID_FILE=-1") << QStringLiteral("ORDER BY VINTAGE");
    return out;
}

// Keeps the progress window the dossier cascade reports to.
class ProgressScope
{
public:
    // Points the slot at p while the scope lives and empties it on destruction, also when an
    // exception unwinds, so cascadeDossier reports only during deleteDossier.
    ProgressScope(Progress *&slot, Progress &p)
        : m_slot(slot)
    {
        m_slot = &p;
    }
    ~ProgressScope() { m_slot = nullptr; }

private:
    Progress *&m_slot;
};

} // namespace

// Each dataset gets the shared connection, the name dataset() looks it up by, and its SQL lines;
// Query starts with none and takes its text from the methods that use it.
TDataModule1::TDataModule1(QObject *parent)
    : QObject(parent)
    , MainFile(ADOConnection1, QStringLiteral("MainFile"),
               lines({"SELECT ID, FullName, LoginName, LoginPassword, Administrator, Image, Comment as [Color], "
                      "Custom00144243 as [Size] FROM PROFILES"}),
               this)
    , Wine(ADOConnection1, QStringLiteral("Wine"), lines({"SELECT * FROM WINE", "WHERE ID_FILE=-1", "ORDER BY TITLE"}), this)
    , Bottle(ADOConnection1, QStringLiteral("Bottle"), bottleSql(), this)
    , Historic(ADOConnection1, QStringLiteral("Historic"),
               lines({"SELECT * FROM HISTORIC", "WHERE ID_FILE=-1", "ORDER BY ACTIONDATE"}), this)
    , CompagnyList(ADOConnection1, QStringLiteral("CompagnyList"),
                   lines({"SELECT Id, Id_File, CoType, Title, Name, Address, City, CP, Region, Country, Phone, Fax, "
                          "Email, WebSite, Remark1, ImgMini1, Img1, Misc01, Misc02, Misc03, Misc04, Misc05, Misc06, "
                          "Misc07, Misc08, Misc09, Misc10, Misc11, Misc12",
                          "FROM COMPAGNY", "WHERE ID_FILE=-1", "ORDER BY TITLE"}),
                   this)
    , WineCountry(ADOConnection1, QStringLiteral("WineCountry"),
                  lines({"SELECT Id, Id_File, Title", "FROM WINE_COUNTRY", "WHERE ID_FILE=-1", "ORDER BY TITLE"}), this)
    , WineRegion(ADOConnection1, QStringLiteral("WineRegion"),
                 lines({"SELECT Id, Id_File, Id_Country, Title", "FROM WINE_REGION", "WHERE ID_FILE=-1", "ORDER BY TITLE"}), this)
    , WineAppellation(ADOConnection1, QStringLiteral("WineAppellation"),
                      lines({"SELECT Id, Id_File, Id_Region, Id_Color, Title", "FROM WINE_APPELLATION", "WHERE ID_FILE=-1",
                             "ORDER BY TITLE"}),
                      this)
    , WineColors(ADOConnection1, QStringLiteral("WineColors"),
                 lines({"SELECT Id, Id_File, Title, BackGroundColor, TextColor, Intensity, Comment", "FROM WINE_COLOR",
                        "WHERE ID_FILE=-1", "ORDER BY TITLE"}),
                 this)
    , TreeMisc(ADOConnection1, QStringLiteral("TreeMisc"), lines({"SELECT * FROM TREE_MISC"}), this)
    , TreeLocation(ADOConnection1, QStringLiteral("TreeLocation"), lines({"SELECT * FROM TREE_LOCATION"}), this)
    , ComboItems(ADOConnection1, QStringLiteral("ComboItems"), lines({"SELECT * FROM COMBOITEMS"}), this)
    , CustomLabel(ADOConnection1, QStringLiteral("CustomLabel"), lines({"SELECT * FROM CUSTOMLAB", "WHERE Id_File=-1"}), this)
    , DocumentImg(ADOConnection1, QStringLiteral("DocumentImg"), lines({"SELECT * FROM DOCUMENTIMG", "WHERE ID_REF=-1"}), this)
    , DocumentFile(ADOConnection1, QStringLiteral("DocumentFile"), lines({"SELECT * FROM DOCUMENTFILE", "WHERE Id_Ref=-1"}), this)
    , Backup(ADOConnection1, QStringLiteral("Backup"), lines({"SELECT * FROM BACKUP"}), this)
    , Query(ADOConnection1, QStringLiteral("Query"), {}, this)
    , SqlTree(ADOConnection1, QStringLiteral("SqlTree"),
              lines({"SELECT * ", "FROM SQL_TREE", "WHERE Id_File=-1", "ORDER BY NODEPOS"}), this)
    , SqlQuery(ADOConnection1, QStringLiteral("SqlQuery"), lines({"SELECT * ", "FROM SQL_QUERY", "WHERE Id_Tree=-1"}), this)
    , StatTree(ADOConnection1, QStringLiteral("StatTree"),
               lines({"SELECT * ", "FROM STAT_TREE", "WHERE Id_File=-1", "ORDER BY NODEPOS"}), this)
    , StatQuery(ADOConnection1, QStringLiteral("StatQuery"), lines({"SELECT * ", "FROM STAT_QUERY", "WHERE Id_Tree=-1"}), this)
{
    for (Dataset *ds : {&Wine, &Bottle, &Historic})
        ds->setPostNewRows(true);
    // New wines take the current dossier and empty strings in their memo columns; a dossier not
    // yet set gives Id_File -1.
    Wine.onNewRecord = [this](Dataset &ds) {
        ds.setValue(QStringLiteral("Id_File"), m_dossier);
        for (const char *memo : {"Remark1", "Remark2", "Misc11", "Misc12"})
            ds.setValue(QLatin1String(memo), QStringLiteral(""));
    };
    Bottle.onNewRecord = [this](Dataset &ds) {
        ds.setValue(QStringLiteral("Id_File"), m_dossier);
        // Bottles also link to the current wine, so setCurrentWine must come before appending one.
        ds.setValue(QStringLiteral("Id_Wine"), m_wine);
        ds.setValue(QStringLiteral("Remark1"), QStringLiteral(""));
        ds.setValue(QStringLiteral("Remark2"), QStringLiteral(""));
    };
    Historic.onNewRecord = [this](Dataset &ds) { ds.setValue(QStringLiteral("Id_File"), m_dossier); };
    // Runs before the row goes, so bottles, history and documents are removed while the wine's id
    // can still be read.
    Wine.beforeDelete = [this](Dataset &ds) { cascadeWine(ds.integer(QStringLiteral("Id"))); };
    // Each dossier deletion first deletes its wines, which in turn fire the Wine hook above.
    MainFile.beforeDelete = [this](Dataset &ds) { cascadeDossier(ds.integer(QStringLiteral("ID"))); };
    DocumentImg.beforeDelete = [this](Dataset &ds) {
        // Only queued: the picture file is removed after commit, so a transaction that never
        // commits leaves it in place.
        removeFileAfterCommit(documentImagePath(ds.integer(QStringLiteral("Id"))));
    };
    DocumentFile.beforeDelete = [this](Dataset &ds) {
        removeFileAfterCommit(documentFilePath(ds.integer(QStringLiteral("Id"))));
    };
}

TDataModule1::TDataModule1(const DbSettings &settings, QObject *parent)
    : TDataModule1(parent)
{
    // The delegating call builds all datasets and hooks first; the settings are only stored here,
    // and no connection is opened.
    m_settings = settings;
}

TDataModule1::~TDataModule1() = default;

void TDataModule1::connectTo(const DbSettings &settings)
{
    m_settings = settings;
    reconnect();
}

void TDataModule1::reconnect()
{
    const DbSettings &settings = m_settings;
    // With the database file missing it returns before closing anything, so an open connection and
    // its datasets stay as they were.
    if (!settings.databaseFilePresent())
        return;
    // Datasets are closed before the connection they read through.
    for (Dataset *ds : datasets())
        ds->close();
    ADOConnection1.close();
    if (settings.isOdbc()) {
        ADOConnection1.openOdbc(settings.dsnName);
        return;
    }
    // Any provider other than ODBC opens the file named by oledbFileName under the data folder.
    const QString file = settings.dataFolder + paths::fromSetting(settings.oledbFileName);
    ADOConnection1.openFile(file);
    // An emptied file opens as a database without tables: say so at once,
    // rather than through the first statement that misses a table.
    if (ADOConnection1.tables().isEmpty()) {
        // Closed before throwing, so isConnected() is false after the error.
        ADOConnection1.close();
        throw DbError(QStringLiteral("La base de données %1 est vide (%2 octets) : elle a perdu son contenu.\n"
                                     "Restaurez une sauvegarde (tonnel-cli --data DOSSIER restore FICHIER), ou remplacez ce "
                                     "fichier par une copie de la base.")
                          .arg(QDir::toNativeSeparators(file))
                          .arg(QFileInfo(file).size()));
    }
}

// The order here is the search order of dataset().
QList<Dataset *> TDataModule1::datasets()
{
    return {&MainFile,        &Wine,       &Bottle,   &Historic,     &CompagnyList, &WineCountry, &WineRegion,
            &WineAppellation, &WineColors, &TreeMisc, &TreeLocation, &ComboItems,   &CustomLabel, &DocumentImg,
            &DocumentFile,    &Backup,     &Query,    &SqlTree,      &SqlQuery,     &StatTree,    &StatQuery};
}

Dataset *TDataModule1::dataset(const QString &name)
{
    // Names are matched case-insensitively and the first match wins; an unknown name gives
    // nullptr.
    for (Dataset *ds : datasets())
        if (ds->name().compare(name, Qt::CaseInsensitive) == 0)
            return ds;
    return nullptr;
}

// For id 12, Wine, Bottle and Historic get "WHERE Id_File=12" and the four shared lists get "WHERE
// Id_File=-1"; all seven are left closed, so callers open them again.
void TDataModule1::filterOnDossier(qint64 id)
{
    const QString mine = QStringLiteral("WHERE Id_File=") + QString::number(id);
    for (Dataset *ds : {&Wine, &Bottle, &Historic}) {
        ds->close();
        ds->setFilterLine(mine);
    }
    for (Dataset *ds : {&CompagnyList, &WineCountry, &WineRegion, &WineAppellation}) {
        ds->close();
        ds->setFilterLine(QStringLiteral("WHERE Id_File=-1"));
    }
}

void TDataModule1::runStatement(Dataset &ds, const QString &statement)
{
    ds.execSql(statement);
}

qint64 TDataModule1::scalarQuery(const QString &statement)
{
    // A null or empty value gives -1, so a stored -1 can't be told from no row; non-numeric text
    // converts to 0.
    const QVariant v = ADOConnection1.scalar(statement);
    if (v.isNull() || v.toString().isEmpty())
        return -1;
    return v.toLongLong();
}

QStringList TDataModule1::distinctValues(const QString &table, const QString &column, qint64 dossier, const QString &extra)
{
    // Example: ("WINE", "Title", 3, "Vintage>2000") builds SELECT DISTINCT [Title] FROM [WINE]
    // WHERE Id_File=3 AND Vintage>2000; dossier -1 with no extra adds no WHERE at all.
    QString sql = QStringLiteral("SELECT DISTINCT [%1] FROM [%2]").arg(column, table);
    if (dossier >= 0) {
        sql += QStringLiteral(" WHERE Id_File=") + QString::number(dossier);
        if (!extra.isEmpty())
            sql += QStringLiteral(" AND ") + extra;
    } else if (!extra.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + extra;
    }
    const ResultSet rs = ADOConnection1.select(sql);
    QStringList values;
    // Only the first column is read; NULL values come out as empty strings.
    for (int r = 0; r < rs.rowCount(); ++r)
        values << rs.at(r, 0).toString();
    return values;
}

QHash<QString, QString> TDataModule1::customCaptions(qint64 dossier)
{
    openCaptionRow(dossier);
    QHash<QString, QString> captions;
    // Every column except Id_File, matched case-insensitively, becomes a caption entry; Query is
    // closed before returning.
    for (const QString &field : Query.fieldNames())
        if (field.compare(QStringLiteral("Id_File"), Qt::CaseInsensitive) != 0)
            captions.insert(field, Query.text(field));
    Query.close();
    return captions;
}

void TDataModule1::setCustomCaption(qint64 dossier, const QString &column, const QString &caption)
{
    openCaptionRow(dossier);
    // Edits the row openCaptionRow left current, which may be the one it just appended.
    Query.edit();
    Query.setValue(column, caption);
    Query.post();
    Query.close();
}

// Query on the dossier's CUSTOMLAB row, appended when the dossier has none.
void TDataModule1::openCaptionRow(qint64 dossier)
{
    // Query is shared by several helpers, so it is closed before its SQL text is replaced.
    Query.close();
    Query.setSqlText(QStringLiteral("SELECT * FROM CustomLab WHERE Id_File=") + QString::number(dossier));
    Query.open();
    if (!Query.isEmpty())
        return;
    // Appends a row carrying only Id_File and posts it, so later lookups for this dossier find it.
    Query.append();
    Query.setValue(QStringLiteral("Id_File"), dossier);
    Query.post();
}

QString TDataModule1::wineImagePath(qint64 id) const
{
    // For id 42 this gives the data folder followed by "Images/Wine42.jpg".
    return dataFolder() + QStringLiteral("Images/Wine%1.jpg").arg(id);
}

QString TDataModule1::documentImagePath(qint64 id) const
{
    return dataFolder() + QStringLiteral("Images/Doc%1.jpg").arg(id);
}

QString TDataModule1::documentFilePath(qint64 id) const
{
    return dataFolder() + QStringLiteral("Files/File%1.f").arg(id);
}

void TDataModule1::removeFileAfterCommit(const QString &path)
{
    // The path is captured by value, as the callback runs later, once the connection commits.
    ADOConnection1.afterCommit([path] { QFile::remove(path); });
}

void TDataModule1::cascadeWine(qint64 wineId)
{
    const QString id = QString::number(wineId);
    // The image file is queued before any row is touched.
    removeFileAfterCommit(wineImagePath(wineId));
    // Bottles and history go by direct SQL, which fires no dataset hooks.
    ADOConnection1.exec(QStringLiteral("DELETE FROM BOTTLE WHERE Id_Wine=") + id);
    ADOConnection1.exec(QStringLiteral("DELETE FROM HISTORIC WHERE Id_Wine=") + id);
    // Documents of type 1 referring to this wine are removed one row at a time through their
    // datasets, so each beforeDelete hook queues its file; the loop removes the first row until
    // none is left.
    for (Dataset *docs : {&DocumentImg, &DocumentFile}) {
        docs->close();
        docs->setFilterLine(QStringLiteral("WHERE DoType=1 and Id_Ref=") + id);
        docs->open();
        while (!docs->isEmpty()) {
            docs->first();
            docs->remove();
        }
        docs->close();
    }
}

void TDataModule1::cascadeDossier(qint64 dossierId)
{
    const QString id = QString::number(dossierId);
    Wine.close();
    Wine.setFilterLine(QStringLiteral("WHERE Id_File=") + id);
    Wine.open();
    // The maximum is the wine count plus one: with 3 wines, steps 1 to 3 come from the loop and
    // step 4 after it, for the remaining statements.
    if (m_progress)
        m_progress->setMaximum(Wine.recordCount() + 1);
    while (!Wine.isEmpty()) {
        Wine.first();
        // Each removal fires cascadeWine through the Wine hook before the row goes.
        Wine.remove();
        if (m_progress)
            m_progress->step();
    }
    Wine.close();
    if (m_progress)
        m_progress->step();
    static const char *const statements[] = {"DELETE FROM CUSTOMLAB WHERE CUSTOMLAB.Id_File=",
                                             "DELETE FROM COMBOITEMS WHERE COMBOITEMS.Id_File=",
                                             "DELETE FROM TREE_LOCATION WHERE TREE_LOCATION.Id_File=",
                                             "DELETE FROM TREE_MISC WHERE TREE_MISC.Id_File=",
                                             "DELETE FROM OBJECT_VAL_BIT WHERE OBJECT_VAL_BIT.USERID=",
                                             "DELETE FROM OBJECT_VAL_INT WHERE OBJECT_VAL_INT.USERID=",
                                             "DELETE FROM OBJECT_VAL_MEMO WHERE OBJECT_VAL_MEMO.USERID=",
                                             "DELETE FROM OBJECT_VAL_OLE WHERE OBJECT_VAL_OLE.USERID=",
                                             "DELETE FROM OBJECT_VAL_REAL WHERE OBJECT_VAL_REAL.USERID=",
                                             "DELETE FROM OBJECT_VAL_STR WHERE OBJECT_VAL_STR.USERID="};
    // The remaining per-dossier tables are cleared by direct SQL; the OBJECT_VAL tables hold the
    // dossier id in USERID.
    for (const char *s : statements)
        ADOConnection1.exec(QLatin1String(s) + id);
}

void TDataModule1::deleteDossier(qint64 id, Progress &progress)
{
    // Declared first, so the progress slot stays set for the whole transaction, including the
    // cascade.
    const ProgressScope scope(m_progress, progress);
    Transaction t(ADOConnection1);
    MainFile.close();
    // Reopened so that locate sees the current PROFILES rows.
    MainFile.open();
    if (!MainFile.locate(QStringLiteral("ID"), id))
        throw DbError(QStringLiteral("Le dossier %1 est introuvable.").arg(id));
    // Fires cascadeDossier through the MainFile hook, so every dependent row is deleted inside
    // this transaction.
    MainFile.remove();
    MainFile.close();
    // File removals queued by the cascade run only once this commit is done.
    t.commit();
}
