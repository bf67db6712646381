/*
 * Lets the user manage a wine's documents: pictures shown as icons, and files shown in a
 * four-column table. Each entry holds its document Id under Qt::UserRole, which selectedPicture
 * and selectedFile read back. load sets the wine and refills both lists. Every button runs its
 * handler through command::guarded on the connection and then calls refreshCommands, so enabled
 * states follow each action. Mailing needs the mail hook. Opening and mailing work on copies in
 * the temporary folder. A stored file that is gone is reported through missing().
 */
#include "winedocuments.h"

#include "cellar/documents.h"
#include "enterdocument.h"
#include "platform/busycursor.h"
#include "platform/prompt.h"
#include "previewimage.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"
#include "storage/datamodule.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QStyle>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kCannotSend = QStringLiteral("IMPOSSIBLE D'ENVOYER CE FICHIER !");
const QString kCannotRun = QStringLiteral("IMPOSSIBLE D'EXECUTER CE FICHIER !");
const QString kCannotFindFile = QStringLiteral("IMPOSSIBLE DE TROUVER CE FICHIER !");

// The missing-file message of the documents: the head, two line breaks.
void missing(const QString &head, const QString &path)
{
    // The result is the head, a blank line, then the sentence naming the path with native
    // separators.
    prompt::error(head
                  + QStringLiteral("\n\nLe fichier \"%1\" a sans doute été supprimé manuellement et n'est plus "
                                   "accessible.")
                        .arg(QDir::toNativeSeparators(path)));
}

QImage standardIcon(QStyle::StandardPixmap which)
{
    // A 32 × 32 standard style icon, used for a mail attachment that has no icon of its own.
    return QApplication::style()->standardIcon(which).pixmap(32, 32).toImage();
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    QPushButton *b = dialogButton(parent, name, caption);
    // With autoDefault off, these buttons do not become the default button when they get focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

WineDocuments::WineDocuments(TDataModule1 &dataModule, Hooks hooks, QWidget *parent)
    : QWidget(parent)
    , m_data(dataModule)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("Tab_Documents"));

    List_Images = new QListWidget(this);
    List_Images->setObjectName(QStringLiteral("List_Images"));
    List_Images->setViewMode(QListView::IconMode);
    List_Images->setIconSize({90, 90});
    List_Images->setGridSize({120, 124});
    List_Images->setResizeMode(QListView::Adjust);
    List_Images->setMovement(QListView::Static);
    List_Images->setWordWrap(true);
    Btn_Image_Add = button(this, "Btn_Image_Add", QStringLiteral("&Ajouter un document"));
    Btn_Image_Edit = button(this, "Btn_Image_Edit", QStringLiteral("&Modifier ce document"));
    Btn_Image_Delete = button(this, "Btn_Image_Delete", QStringLiteral("&Supprimer ce document"));
    Btn_Image_View = button(this, "Btn_Image_View", QStringLiteral("&Visualiser  et imprimer"));
    Btn_Image_Save = button(this, "Btn_Image_Save", QStringLiteral("&Enregistrer le document sous .."));
    Btn_Image_Mail = button(this, "Btn_Image_Mail", QStringLiteral("Envoyer par e&mail"));
    Btn_Image_Add->setToolTip(QStringLiteral("Ajouter une image"));
    Btn_Image_Edit->setToolTip(QStringLiteral("Modifier cette image"));
    Btn_Image_Delete->setToolTip(QStringLiteral("Supprimer cette image"));
    Btn_Image_View->setToolTip(QStringLiteral("Visualiser"));

    Grid_Files = new QTableWidget(0, 4, this);
    Grid_Files->setObjectName(QStringLiteral("Grid_Files"));
    Grid_Files->setHorizontalHeaderLabels(
        {QStringLiteral(" "), QStringLiteral("Nom"), QStringLiteral("Type"), QStringLiteral("Taille")});
    Grid_Files->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_Files->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid_Files->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_Files->verticalHeader()->hide();
    Grid_Files->setIconSize({14, 14});
    Grid_Files->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    Grid_Files->setColumnWidth(0, 24);
    Grid_Files->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    Grid_Files->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    Grid_Files->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    Grid_Files->verticalHeader()->setDefaultSectionSize(22);
    Grid_Files->setWordWrap(false);
    Grid_Files->installEventFilter(this);
    Btn_File_Add = button(this, "Btn_File_Add", QStringLiteral("&Ajouter un fichier"));
    Btn_File_Delete = button(this, "Btn_File_Delete", QStringLiteral("&Supprimer ce fichier"));
    Btn_File_Open = button(this, "Btn_File_Open", QStringLiteral("&Exécuter"));
    Btn_File_Save = button(this, "Btn_File_Save", QStringLiteral("&Enregistrer le document sous .."));
    Btn_File_Mail = button(this, "Btn_File_Mail", QStringLiteral("Envoyer par e&mail"));

    Connection &db = m_data.ADOConnection1;
    // Each handler and the refreshCommands after it run inside one guarded call on the connection.
    const auto bind = [&](QPushButton *b, void (WineDocuments::*handler)()) {
        connect(b, &QPushButton::clicked, this, command::guarded(db, [this, handler] {
                    (this->*handler)();
                    refreshCommands();
                }));
    };
    bind(Btn_Image_Add, &WineDocuments::addPicture);
    bind(Btn_Image_Edit, &WineDocuments::changePicture);
    bind(Btn_Image_Delete, &WineDocuments::deletePicture);
    bind(Btn_Image_View, &WineDocuments::viewPictures);
    bind(Btn_Image_Save, &WineDocuments::savePicture);
    bind(Btn_Image_Mail, &WineDocuments::mailPicture);
    bind(Btn_File_Add, &WineDocuments::addFile);
    bind(Btn_File_Delete, &WineDocuments::deleteFile);
    bind(Btn_File_Open, &WineDocuments::openFile);
    bind(Btn_File_Save, &WineDocuments::saveFile);
    bind(Btn_File_Mail, &WineDocuments::mailFile);
    connect(List_Images, &QListWidget::itemSelectionChanged, this, &WineDocuments::refreshCommands);
    // Going through click() means a double-click does nothing while the button is disabled,
    // because QAbstractButton::click ignores disabled buttons.
    connect(List_Images, &QListWidget::itemDoubleClicked, this, [this] { Btn_Image_View->click(); });
    connect(Grid_Files, &QTableWidget::itemSelectionChanged, this, &WineDocuments::refreshCommands);
    connect(Grid_Files, &QTableWidget::cellDoubleClicked, this, [this] { Btn_File_Open->click(); });

    // Builds one group box with the list on the left and its buttons stacked on the right above a
    // stretch.
    const auto group = [this](const QString &caption, QWidget *list, std::initializer_list<QPushButton *> buttons) {
        auto *box = new QGroupBox(caption, this);
        auto *side = new QVBoxLayout;
        for (QPushButton *b : buttons)
            side->addWidget(b);
        side->addStretch(1);
        auto *l = new QHBoxLayout(box);
        l->addWidget(list, 1);
        l->addLayout(side);
        return box;
    };
    auto *layout = new QHBoxLayout(this);
    // Both groups get a stretch of 1, so they share the width equally.
    layout->addWidget(group(QStringLiteral("Images"), List_Images,
                            {Btn_Image_Add, Btn_Image_Edit, Btn_Image_Delete, Btn_Image_View, Btn_Image_Save, Btn_Image_Mail}),
                      1);
    layout->addWidget(group(QStringLiteral("Fichiers"), Grid_Files,
                            {Btn_File_Add, Btn_File_Delete, Btn_File_Open, Btn_File_Save, Btn_File_Mail}),
                      1);
    // With m_wine still -1, both Add buttons start disabled.
    refreshCommands();
}

// --- Lists ----------------------------------------------------------------------------

void WineDocuments::load(qint64 wine)
{
    // Both lists are refilled without a chosen document: no picture is made current, and loadFiles
    // selects the first file row.
    m_wine = wine;
    loadPictures(-1);
    loadFiles(-1);
}

void WineDocuments::clear()
{
    // m_wine is left unchanged, so the Add buttons keep the state it gives them.
    List_Images->clear();
    Grid_Files->setRowCount(0);
    refreshCommands();
}

void WineDocuments::loadPictures(qint64 select)
{
    List_Images->clear();
    // Each picture document becomes an icon item carrying its Id, and the item whose Id equals
    // select becomes current.
    for (const documents::PictureDocument &d : documents::pictureDocuments(m_data.ADOConnection1, m_wine)) {
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(d.thumbnail)), d.title, List_Images);
        item->setData(Qt::UserRole, d.id);
        if (d.id == select)
            List_Images->setCurrentItem(item);
    }
    refreshCommands();
}

void WineDocuments::loadFiles(qint64 select)
{
    // The old rows are dropped first, then the table is sized for the new list before its cells
    // are filled.
    Grid_Files->setRowCount(0);
    const QList<documents::FileDocument> files = documents::fileDocuments(m_data.ADOConnection1, m_wine);
    Grid_Files->setRowCount(int(files.size()));
    for (int r = 0; r < files.size(); ++r) {
        const documents::FileDocument &f = files[r];
        auto *icon = new QTableWidgetItem;
        if (!f.icon.isNull())
            icon->setIcon(QIcon(QPixmap::fromImage(f.icon)));
        icon->setData(Qt::UserRole, f.id);
        Grid_Files->setItem(r, 0, icon);
        Grid_Files->setItem(r, 1, new QTableWidgetItem(f.fileName));
        Grid_Files->setItem(r, 2, new QTableWidgetItem(f.fileType));
        auto *size = new QTableWidgetItem(f.fileSize);
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Grid_Files->setItem(r, 3, size);
        // The row whose Id equals select is selected. With a negative select, the first row is
        // selected instead; for example, -1 with three files selects row 0.
        if (f.id == select || (select < 0 && r == 0))
            Grid_Files->selectRow(r);
    }
    refreshCommands();
}

qint64 WineDocuments::selectedPicture() const
{
    const QListWidgetItem *item = List_Images->currentItem();
    // A current item that is not selected counts as no picture.
    return item && item->isSelected() ? item->data(Qt::UserRole).toLongLong() : -1;
}

qint64 WineDocuments::selectedFile() const
{
    const int row = Grid_Files->currentRow();
    // The Id is read from the column-0 item of the current row, or -1 when there is no current row
    // or no item there.
    return row >= 0 && Grid_Files->item(row, 0) ? Grid_Files->item(row, 0)->data(Qt::UserRole).toLongLong() : -1;
}

void WineDocuments::refreshCommands()
{
    const bool picture = selectedPicture() >= 0;
    // The file buttons depend only on rows existing; each file handler still returns when
    // selectedFile gives -1.
    const bool file = Grid_Files->rowCount() > 0;
    const bool mail = bool(m_hooks.mail);
    // Adding needs a loaded wine, that is, m_wine of 0 or more.
    Btn_Image_Add->setEnabled(m_wine >= 0);
    Btn_File_Add->setEnabled(m_wine >= 0);
    for (QPushButton *b : {Btn_Image_Edit, Btn_Image_Delete, Btn_Image_View, Btn_Image_Save})
        b->setEnabled(picture);
    // The mail buttons also need the mail hook.
    Btn_Image_Mail->setEnabled(picture && mail);
    for (QPushButton *b : {Btn_File_Delete, Btn_File_Open, Btn_File_Save})
        b->setEnabled(file);
    Btn_File_Mail->setEnabled(file && mail);
}

// --- Picture documents ------------------------------------------------------------------

void WineDocuments::addPicture()
{
    // A new document starts from an empty title and picture; the scanning hooks are handed to the
    // editor.
    TEnterDocument editor({}, {}, {m_hooks.scanSource, m_hooks.scanOptions}, window());
    if (editor.exec() != QDialog::Accepted)
        return;
    const BusyCursor busy;
    const qint64 id =
        documents::addPictureDocument(m_data, m_data.currentDossier(), m_wine, editor.title(), editor.picture(), m_hooks.store());
    loadPictures(id);
}

void WineDocuments::changePicture()
{
    const qint64 id = selectedPicture();
    if (id < 0)
        return;
    QImage stored;
    // The stored picture is read only when its file exists; otherwise the editor gets a null
    // image.
    if (QFileInfo(m_data.documentImagePath(id)).isFile())
        stored = documents::documentPicture(m_data, id);
    TEnterDocument editor(List_Images->currentItem()->text(), stored, {m_hooks.scanSource, m_hooks.scanOptions}, window());
    if (editor.exec() != QDialog::Accepted)
        return;
    const BusyCursor busy;
    const QImage picture = editor.picture();
    // The picture is passed only when the editor reports it replaced; otherwise a null pointer is
    // passed with the new title.
    documents::changePictureDocument(m_data, id, editor.title(), editor.pictureReplaced() ? &picture : nullptr, m_hooks.store());
    loadPictures(id);
}

void WineDocuments::deletePicture()
{
    const qint64 id = selectedPicture();
    if (id < 0)
        return;
    const QString title = List_Images->currentItem()->text();
    if (!prompt::question(QStringLiteral("Confirmez-vous la suppression de ce document ?\n« %1 »").arg(title), {}, false))
        return;
    documents::deletePictureDocument(m_data, id);
    // After deletion the list is refilled with no picture made current.
    loadPictures(-1);
}

void WineDocuments::viewPictures()
{
    const qint64 id = selectedPicture();
    if (id < 0)
        return;
    // The preview lists the wine's picture documents in Id order and opens on the selected one.
    TPreviewImage preview(m_data.ADOConnection1, QStringLiteral("Document de l'alcool"),
                          m_data.dataFolder() + QStringLiteral("Images/"), QStringLiteral("Doc"),
                          QStringLiteral("SELECT DOCUMENTIMG.Id as [Id], DOCUMENTIMG.Title as [Title] FROM DOCUMENTIMG "
                                         "WHERE DOCUMENTIMG.DoType=1 AND DOCUMENTIMG.Id_Ref=%1 ORDER BY DOCUMENTIMG.Id")
                              .arg(m_wine),
                          TPreviewImage::WholePage, id, window());
    preview.exec();
}

void WineDocuments::savePicture()
{
    const qint64 id = selectedPicture();
    if (id < 0)
        return;
    const QString written =
        pictures::SavePictureAs(m_data.documentImagePath(id), List_Images->currentItem()->text() + QStringLiteral(".jpg"));
    // An empty result from SavePictureAs shows no message.
    if (!written.isEmpty())
        prompt::information(QStringLiteral("Le document a été enregistré dans %1.").arg(written));
}

void WineDocuments::mailPicture()
{
    const qint64 id = selectedPicture();
    if (id < 0 || !m_hooks.mail)
        return;
    const QString stored = m_data.documentImagePath(id);
    if (!QFileInfo(stored).isFile())
        return missing(kCannotSend, stored);
    // A copy named after the document, in the temporary folder.
    const QString copy =
        QDir::tempPath() + u'/' + pictures::fileNameSafe(List_Images->currentItem()->text()) + QStringLiteral(".jpg");
    pictures::copyReplacing(stored, copy);
    // One attachment entry is sent, with the size text taken from the copy, and one icon.
    m_hooks.mail(
        {documents::attachmentEntry(id, copy, QStringLiteral("Image JPEG"), documents::sizeText(QFileInfo(copy).size()))},
        {standardIcon(QStyle::SP_FileIcon)});
}

// --- File documents -----------------------------------------------------------------------

void WineDocuments::addFile()
{
    const QString path = prompt::openFileName(QStringLiteral("Sélectionnez un fichier"), {}, QStringLiteral("Tous (*)"));
    // An empty path ends the command with nothing added.
    if (path.isEmpty())
        return;
    // The chosen path is checked again before anything is stored.
    if (!QFileInfo(path).isFile()) {
        prompt::error(QStringLiteral("Fichier \"%1\" introuvable.").arg(QFileInfo(path).fileName()));
        return;
    }
    const BusyCursor busy;
    // The system icon for the file, at 32 × 32, is stored with the document.
    const QImage icon = QFileIconProvider().icon(QFileInfo(path)).pixmap(32, 32).toImage();
    // The new document's Id makes its row the selected one.
    loadFiles(documents::addFileDocument(m_data, m_data.currentDossier(), m_wine, path, icon));
}

void WineDocuments::deleteFile()
{
    const qint64 id = selectedFile();
    if (id < 0)
        return;
    // Column 1 of the current row holds the file name shown in the question.
    const QString name = Grid_Files->item(Grid_Files->currentRow(), 1)->text();
    if (!prompt::question(QStringLiteral("Confirmez-vous la suppression de ce fichier ?\n« %1 »").arg(name), {}, false))
        return;
    documents::deleteFileDocument(m_data, id);
    // Reloading with -1 selects the first remaining row.
    loadFiles(-1);
}

void WineDocuments::openFile()
{
    const qint64 id = selectedFile();
    if (id < 0)
        return;
    const QString archive = m_data.documentFilePath(id);
    if (!QFileInfo(archive).isFile())
        return missing(kCannotRun, archive);
    // The file is extracted under its stored name, so the program that opens it sees the original
    // name and extension.
    const QString target = QDir::tempPath() + u'/' + documents::fileDocument(m_data.ADOConnection1, id).fileName;
    documents::extractFileDocument(m_data, id, target);
    // Read-only, so that changes made in the program it opens are not taken for the stored file.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // QDesktopServices hands the local file to the desktop's default application for its type.
    QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}

void WineDocuments::saveFile()
{
    const qint64 id = selectedFile();
    if (id < 0)
        return;
    const QString archive = m_data.documentFilePath(id);
    if (!QFileInfo(archive).isFile())
        return missing(kCannotFindFile, archive);
    const documents::FileDocument f = documents::fileDocument(m_data.ADOConnection1, id);
    const QString suffix = QFileInfo(f.fileName).suffix();
    // The filter pairs the stored type with the name's suffix. For example, a PDF file named a.pdf
    // gives "PDF file (*.pdf)"; a name with no suffix gives "(*)".
    const QString chosen = prompt::saveFileName(QStringLiteral("Enregistrer sous ..."), f.fileName,
                                                suffix.isEmpty() ? QStringLiteral("%1 (*)").arg(f.fileType)
                                                                 : QStringLiteral("%1 (*.%2)").arg(f.fileType, suffix));
    if (chosen.isEmpty())
        return;
    // An existing target is only overwritten after the user agrees.
    if (QFileInfo::exists(chosen)
        && !prompt::question(QStringLiteral("Souhaitez-vous remplacer le fichier %1 existant.").arg(chosen), {}, false))
        return;
    documents::extractFileDocument(m_data, id, chosen);
    prompt::information(QStringLiteral("Le fichier a été enregistré dans %1.").arg(chosen));
}

void WineDocuments::mailFile()
{
    const qint64 id = selectedFile();
    if (id < 0 || !m_hooks.mail)
        return;
    const QString archive = m_data.documentFilePath(id);
    if (!QFileInfo(archive).isFile())
        return missing(kCannotSend, archive);
    const documents::FileDocument f = documents::fileDocument(m_data.ADOConnection1, id);
    // The extracted copy in the temporary folder is attached with the stored type and size text.
    const QString target = QDir::tempPath() + u'/' + f.fileName;
    documents::extractFileDocument(m_data, id, target);
    m_hooks.mail({documents::attachmentEntry(id, target, f.fileType, f.fileSize)},
                 {f.icon.isNull() ? standardIcon(QStyle::SP_FileIcon) : f.icon});
}

bool WineDocuments::eventFilter(QObject *watched, QEvent *event)
{
    // Delete in the table presses the delete button only while it is enabled, and the key is then
    // consumed.
    if (watched == Grid_Files && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete
        && Btn_File_Delete->isEnabled()) {
        Btn_File_Delete->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
