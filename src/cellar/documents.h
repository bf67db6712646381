#pragma once
#include "picturestore.h"

#include <QImage>
#include <QList>
#include <QString>

class Connection;
class TDataModule1;

// A wine's documents: pictures (DOCUMENTIMG, a JPEG file "Images/Doc<Id>.jpg"
// and a 90 × 90 thumbnail in the row) and files (DOCUMENTFILE, the file
// packed alone in the Cabinet archive "Files/File<Id>.f"). A row and its
// file are written together: a file that cannot be written leaves no row.
// A deleted row takes its file along once the deletion is committed.
namespace documents {

inline constexpr QSize kThumbnailBox{90, 90};

struct PictureDocument {
    qint64 id = -1;
    QString title;
    QImage thumbnail;
};
// The wine's picture documents, in the order they were added.
QList<PictureDocument> pictureDocuments(Connection &db, qint64 wine);
// The picture of a document as stored; a null image when the file is gone.
QImage documentPicture(TDataModule1 &data, qint64 id);
// A new picture document of the wine; its Id.
qint64 addPictureDocument(TDataModule1 &data, qint64 dossier, qint64 wine, const QString &title, const QImage &picture,
                          const pictures::StoreSettings &settings);
// A new title, and a new picture when one is given.
void changePictureDocument(TDataModule1 &data, qint64 id, const QString &title, const QImage *picture,
                           const pictures::StoreSettings &settings);
void deletePictureDocument(TDataModule1 &data, qint64 id);

struct FileDocument {
    qint64 id = -1;
    QString fileName;
    QString fileType;
    QString fileSize; // "12 Ko"
    QImage icon;
};
QList<FileDocument> fileDocuments(Connection &db, qint64 wine);
FileDocument fileDocument(Connection &db, qint64 id);
// The type a file is shown with: the system's name of its kind, else its
// extension in capitals followed by " file".
QString fileTypeName(const QString &path);
// Bytes shown as the documents show them: thousands, fraction dropped, " Ko".
QString sizeText(qint64 bytes);
// A new file document of the wine, the file packed into its archive; its Id.
qint64 addFileDocument(TDataModule1 &data, qint64 dossier, qint64 wine, const QString &path, const QImage &icon);
void deleteFileDocument(TDataModule1 &data, qint64 id);
// The packed file written to target, replacing a file there even when it
// is read-only. Throws cabinet::Error.
void extractFileDocument(TDataModule1 &data, qint64 id, const QString &target);

// What the e-mail window is handed for one attachment:
// Id on six digits, "%&a%", path, "%&b%", type, "%&c%", size, "%&d%".
QString attachmentEntry(qint64 id, const QString &path, const QString &type, const QString &size);

} // namespace documents
