/*
 * Stores and reads a wine's picture and file documents. Adding or changing one writes the row,
 * then its file, inside one transaction whose commit comes only after the file write, so a write
 * that throws never reaches the commit. Deletions go instead through the DocumentImg and
 * DocumentFile datasets, narrowed to one row by a filter line. Thumbnails and icons are kept as
 * bitmap bytes in the rows and decoded with QImage::fromData when listed. Result columns are
 * looked up by name, case ignored.
 */
#include "documents.h"

#include "platform/cabinet.h"
#include "platform/connection.h"
#include "platform/pictures.h"
#include "storage/datamodule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

namespace documents {

namespace {

// An unknown column name gives an invalid QVariant, which then converts to 0, an empty string or a
// null image.
QVariant field(const ResultSet &rs, int row, const char *name)
{
    for (int c = 0; c < rs.columnCount(); ++c)
        if (rs.names[c].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return rs.at(row, c);
    return {};
}

// The row deleted through its dataset, whose delete handling removes the
// file once the deletion is committed.
void deleteThrough(Dataset &ds, const QString &table, qint64 id)
{
    // Closed, narrowed to the one document by its id and DoType 1, then reopened.
    ds.close();
    ds.setFilterLine(QStringLiteral("WHERE %1.DoType=1 and %1.Id=%2").arg(table).arg(id));
    ds.open();
    // A row that is already gone is skipped without error.
    if (!ds.isEmpty())
        ds.remove();
    ds.close();
}

void removeReadOnly(const QString &path)
{
    if (!QFileInfo::exists(path))
        return;
    // The owner write permission is added first so that a read-only file can be removed; a file
    // that still cannot be removed throws with its path.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    if (!QFile::remove(path))
        throw cabinet::Error(QStringLiteral("Le fichier « %1 » ne peut pas être remplacé.").arg(path));
}

} // namespace

QList<PictureDocument> pictureDocuments(Connection &db, qint64 wine)
{
    const ResultSet rs =
        db.select(QStringLiteral("SELECT Id, Title, ImgMini FROM DOCUMENTIMG WHERE DoType=1 AND Id_Ref=? ORDER BY Id"), {wine});
    QList<PictureDocument> out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out.append({field(rs, r, "Id").toLongLong(), field(rs, r, "Title").toString(),
                    QImage::fromData(field(rs, r, "ImgMini").toByteArray())});
    return out;
}

QImage documentPicture(TDataModule1 &data, qint64 id)
{
    const QString path = data.documentImagePath(id);
    // When no file is at the path, a null image is returned without reading.
    return QFileInfo(path).isFile() ? pictures::readPicture(path) : QImage();
}

qint64 addPictureDocument(TDataModule1 &data, qint64 dossier, qint64 wine, const QString &title, const QImage &picture,
                          const pictures::StoreSettings &settings)
{
    Connection &db = data.ADOConnection1;
    // The thumbnail is made for kThumbnailBox before the transaction opens.
    const QByteArray thumbnail = pictures::bitmapBytes(MakeThumbnail(picture, kThumbnailBox));
    Transaction t(db);
    db.exec(QStringLiteral("INSERT INTO DOCUMENTIMG (Id_File, Id_Ref, DoType, Title, ImgMini) VALUES (?, ?, 1, ?, ?)"),
            {dossier, wine, title, thumbnail});
    // The new row's Id names the picture file, so the insert has to come before the file is
    // written.
    const qint64 id = db.lastInsertId();
    pictures::writePictureFile(picture, data.documentImagePath(id), settings);
    t.commit();
    return id;
}

void changePictureDocument(TDataModule1 &data, qint64 id, const QString &title, const QImage *picture,
                           const pictures::StoreSettings &settings)
{
    Connection &db = data.ADOConnection1;
    // No new picture: only the title changes, with no transaction, and the file stays untouched.
    if (!picture) {
        db.exec(QStringLiteral("UPDATE DOCUMENTIMG SET Title=? WHERE Id=?"), {title, id});
        return;
    }
    const QByteArray thumbnail = pictures::bitmapBytes(MakeThumbnail(*picture, kThumbnailBox));
    Transaction t(db);
    db.exec(QStringLiteral("UPDATE DOCUMENTIMG SET Title=?, ImgMini=? WHERE Id=?"), {title, thumbnail, id});
    pictures::writePictureFile(*picture, data.documentImagePath(id), settings);
    t.commit();
}

void deletePictureDocument(TDataModule1 &data, qint64 id)
{
    deleteThrough(data.DocumentImg, QStringLiteral("DocumentImg"), id);
}

QList<FileDocument> fileDocuments(Connection &db, qint64 wine)
{
    const ResultSet rs = db.select(QStringLiteral("SELECT Id, FileName, FileType, FileSize, FileIcon FROM DOCUMENTFILE "
                                                  "WHERE DoType=1 AND Id_Ref=? ORDER BY Id"),
                                   {wine});
    QList<FileDocument> out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out.append({field(rs, r, "Id").toLongLong(), field(rs, r, "FileName").toString(), field(rs, r, "FileType").toString(),
                    field(rs, r, "FileSize").toString(), QImage::fromData(field(rs, r, "FileIcon").toByteArray())});
    return out;
}

FileDocument fileDocument(Connection &db, qint64 id)
{
    const ResultSet rs =
        db.select(QStringLiteral("SELECT Id, FileName, FileType, FileSize, FileIcon FROM DOCUMENTFILE WHERE Id=?"), {id});
    if (rs.rowCount() == 0)
        return {};
    return {id, field(rs, 0, "FileName").toString(), field(rs, 0, "FileType").toString(), field(rs, 0, "FileSize").toString(),
            QImage::fromData(field(rs, 0, "FileIcon").toByteArray())};
}

QString fileTypeName(const QString &path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    if (type.isValid() && !type.isDefault() && !type.comment().isEmpty())
        return type.comment();
    // The fallback when the system knows no kind: "notes.xyz" gives "XYZ file".
    return QFileInfo(path).suffix().toUpper() + QStringLiteral(" file");
}

QString sizeText(qint64 bytes)
{
    // Integer division: 1999 bytes give "1 Ko" and 999 bytes give "0 Ko".
    return QString::number(bytes / 1000) + QStringLiteral(" Ko");
}

qint64 addFileDocument(TDataModule1 &data, qint64 dossier, qint64 wine, const QString &path, const QImage &icon)
{
    const QFileInfo info(path);
    // Checked before any row is written.
    if (!info.isFile())
        throw cabinet::Error(QStringLiteral("Fichier \"%1\" introuvable.").arg(info.fileName()));
    Connection &db = data.ADOConnection1;
    Transaction t(db);
    db.exec(QStringLiteral("INSERT INTO DOCUMENTFILE (Id_File, Id_Ref, DoType, FileName, FileType, FileSize, Remark, "
                           "FileIcon) VALUES (?, ?, 1, ?, ?, ?, '', ?)"),
            {dossier, wine, info.fileName(), fileTypeName(path), sizeText(info.size()),
             icon.isNull() ? QVariant() : QVariant(pictures::bitmapBytes(icon))});
    const qint64 id = db.lastInsertId();
    // Packed under its own name, straight from where it is.
    QDir().mkpath(QFileInfo(data.documentFilePath(id)).absolutePath());
    cabinet::write(data.documentFilePath(id), {{path, info.fileName()}});
    t.commit();
    return id;
}

void deleteFileDocument(TDataModule1 &data, qint64 id)
{
    deleteThrough(data.DocumentFile, QStringLiteral("DocumentFile"), id);
}

void extractFileDocument(TDataModule1 &data, qint64 id, const QString &target)
{
    removeReadOnly(target);
    // Whatever is at the target goes first, then the archive's first entry is written there.
    cabinet::extractFirst(data.documentFilePath(id), target);
}

QString attachmentEntry(qint64 id, const QString &path, const QString &type, const QString &size)
{
    // The Id is zero-padded to six digits: 42 gives "000042%&a%"; larger ids keep all their
    // digits.
    return QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0')) + QStringLiteral("%&a%") + path + QStringLiteral("%&b%") + type
           + QStringLiteral("%&c%") + size + QStringLiteral("%&d%");
}

} // namespace documents
