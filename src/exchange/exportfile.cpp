/*
 * The text export dialog: field labels move from the available list to the export list, are put in
 * order, and are exported with the chosen separator. Check_Partial limits the export to the search
 * selection. setLists rebuilds both lists from the exported labels, leaving every exported
 * catalogue label out of the available list. updateCommands sets the buttons after each change.
 * Export scripts save and load the export list. exportFile asks for the target, writes the rows
 * with exchange::exportRows under a gauge that can be cancelled, and closes the dialog only after
 * a finished export. Each button and key action runs through command::guard or command::guarded.
 */
#include "exportfile.h"

#include "platform/prompt.h"
#include "search/selection.h"
#include "separatorbox.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"
#include "shell/formboxes.h"
#include "shell/progresswindows.h"
#include "storage/datamodule.h"
#include "textexport.h"
#include "texts/frenchorder.h"
#include "texts/language.h"
#include "texts/languagehook.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("ExportFile");

// The translated text for key in the ExportFile section, falling back to the French given.
QString text(const char *key, const char *french)
{
    return texts::lookup(kSection, QLatin1String(key), QString::fromUtf8(french));
}

QListWidget *fieldList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    // Single selection keeps "the current row" as the one item that is added, removed or moved.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMinimumSize(280, 340);
    return list;
}

QLabel *caption(const QString &text, QWidget *buddy)
{
    // The label takes the buddy's parent, so the buddy needs one already; its '&' shortcut then
    // moves the focus to the buddy.
    auto *label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

QStringList entries(const QListWidget *list)
{
    // The labels in the order the list shows them, which is the export order for the export list.
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void fill(QListWidget *list, const QStringList &labels)
{
    list->clear();
    list->addItems(labels);
}

// The dialogs add no extension of their own.
QString withSuffix(QString file, const QString &suffix)
{
    // Only a name with no suffix gets one: "liste" becomes "liste.txt", while "liste.csv" stays.
    if (QFileInfo(file).suffix().isEmpty())
        file += u'.' + suffix;
    return file;
}

} // namespace

TExportFile::TExportFile(TDataModule1 &dataModule, qint64 dossier, const QString &exportFolder, QWidget *parent)
    : QDialog(parent)
    , m_data(dataModule)
    , m_dossier(dossier)
    , m_folder(exportFolder)
    , m_catalogue(exchange::FieldCatalogue::read(dataModule.ADOConnection1, dossier))
    , ListBox_DBFields(fieldList(this, "ListBox_DBFields"))
    , ListBox_ExportFields(fieldList(this, "ListBox_ExportFields"))
    , Btn_Add_ExportField(dialogButton(this, "Btn_Add_ExportField", QStringLiteral("&Ajouter  >")))
    , Btn_Del_ExportField(dialogButton(this, "Btn_Del_ExportField", QStringLiteral("<  &Retirer")))
    , Btn_TopField(dialogButton(this, "Btn_TopField", QStringLiteral("&Monter")))
    , Btn_BottomField(dialogButton(this, "Btn_BottomField", QStringLiteral("&Descendre")))
    , m_separator(new SeparatorBox(kSection, this))
    , Check_Partial(new QCheckBox(QStringLiteral("Prendre en compte les critères de sélection"), this))
    , Btn_Open(dialogButton(this, "Btn_Open", QStringLiteral("&Charger un script...")))
    , Btn_Save(dialogButton(this, "Btn_Save", QStringLiteral("&Enregistrer le script...")))
    , Btn_Ok(dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok")))
    , Btn_Cancel(dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler")))
{
    setObjectName(QStringLiteral("TExportFile"));
    setWindowTitle(QStringLiteral("  Exportation au format texte"));
    setModal(true);
    Check_Partial->setObjectName(QStringLiteral("Check_Partial"));
    Btn_TopField->setToolTip(QStringLiteral("Le champ choisi passe avant le précédent (Ctrl+Haut)"));
    Btn_BottomField->setToolTip(QStringLiteral("Le champ choisi passe après le suivant (Ctrl+Bas)"));

    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(Btn_Add_ExportField);
    moves->addWidget(Btn_Del_ExportField);
    moves->addStretch();
    auto *order = new QVBoxLayout;
    order->addStretch();
    order->addWidget(Btn_TopField);
    order->addWidget(Btn_BottomField);
    order->addStretch();
    auto *lists = new QGridLayout;
    lists->addWidget(caption(QStringLiteral("Liste des champs &disponibles"), ListBox_DBFields), 0, 0);
    lists->addWidget(ListBox_DBFields, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(caption(QStringLiteral("Liste des champs à e&xporter"), ListBox_ExportFields), 0, 2);
    lists->addWidget(ListBox_ExportFields, 1, 2);
    lists->addLayout(order, 1, 3);

    auto *separatorRow = new QHBoxLayout;
    separatorRow->addWidget(caption(QStringLiteral("&Séparateur :"), m_separator->nameBox()));
    separatorRow->addWidget(m_separator);
    separatorRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Btn_Open);
    buttons->addWidget(Btn_Save);
    buttons->addStretch();
    buttons->addWidget(Btn_Ok);
    buttons->addWidget(Btn_Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addSpacing(6);
    layout->addLayout(separatorRow);
    layout->addWidget(Check_Partial);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    texts::translateWindow(this, kSection);

    // With nothing exported, every catalogue label is available and the export list is empty, so
    // Ok, Save and Remove start disabled.
    setLists({});
    // Without a criterion of the search, the selection is the whole dossier.
    Check_Partial->setEnabled(search::runSelection().isActive(search::FieldCatalogue::read(dataModule.ADOConnection1, dossier)));

    // The dialog watches key presses in both lists through eventFilter.
    ListBox_DBFields->installEventFilter(this);
    ListBox_ExportFields->installEventFilter(this);
    connect(Btn_Add_ExportField, &QPushButton::clicked, this, command::guarded([this] { addField(); }));
    connect(Btn_Del_ExportField, &QPushButton::clicked, this, command::guarded([this] { removeField(); }));
    connect(Btn_TopField, &QPushButton::clicked, this, command::guarded([this] { moveField(-1); }));
    connect(Btn_BottomField, &QPushButton::clicked, this, command::guarded([this] { moveField(1); }));
    connect(ListBox_DBFields, &QListWidget::itemDoubleClicked, this, command::guarded([this] { addField(); }));
    connect(ListBox_ExportFields, &QListWidget::itemDoubleClicked, this, command::guarded([this] { removeField(); }));
    // A change of current row only updates the buttons, so it needs no guard.
    connect(ListBox_DBFields, &QListWidget::currentRowChanged, this, [this] { updateCommands(); });
    connect(ListBox_ExportFields, &QListWidget::currentRowChanged, this, [this] { updateCommands(); });
    // Loading a script and exporting are guarded together with the connection, unlike the list
    // commands.
    connect(Btn_Open, &QPushButton::clicked, this, command::guarded(dataModule.ADOConnection1, [this] { loadScript(); }));
    connect(Btn_Save, &QPushButton::clicked, this, command::guarded([this] { saveScript(); }));
    connect(Btn_Ok, &QPushButton::clicked, this, command::guarded(dataModule.ADOConnection1, [this] { exportFile(); }));
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Btn_Ok->setDefault(true);
    ListBox_DBFields->setFocus();
}

QStringList TExportFile::exportLabels() const
{
    return entries(ListBox_ExportFields);
}

bool TExportFile::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Enter in the field list adds the field; the export list keeps Enter
    // for " &Ok" and takes Delete and Ctrl+arrows.
    if (watched == ListBox_DBFields && isEnterKey(event) && Btn_Add_ExportField->isEnabled()) {
        command::guard([this] { addField(); });
        return true;
    }
    if (watched == ListBox_ExportFields && key->key() == Qt::Key_Delete) {
        command::guard([this] { removeField(); });
        return true;
    }
    // & binds tighter than &&, so this tests the Control modifier, then Up or Down.
    if (watched == ListBox_ExportFields && key->modifiers() & Qt::ControlModifier
        && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
        command::guard([this, key] { moveField(key->key() == Qt::Key_Up ? -1 : 1); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TExportFile::setLists(const QStringList &exported)
{
    QStringList available;
    for (const QString &label : m_catalogue.labels())
        if (!exported.contains(label))
            available << label;
    // The available labels are sorted in French order, while the export list keeps the order it is
    // given.
    texts::sortFrench(available);
    fill(ListBox_DBFields, available);
    fill(ListBox_ExportFields, exported);
    // Row 0 of an empty list selects nothing, so currentRow stays -1 and updateCommands turns off
    // the buttons that need a row.
    ListBox_DBFields->setCurrentRow(0);
    ListBox_ExportFields->setCurrentRow(0);
    updateCommands();
}

void TExportFile::updateCommands()
{
    // Add needs a current available row. Remove, Save and Ok need a current export row, which
    // setLists gives whenever the export list has items. Up needs a row above, and Down needs one
    // below: with three fields and row 2 current, Down is off.
    const bool available = ListBox_DBFields->currentRow() >= 0;
    const int chosen = ListBox_ExportFields->currentRow();
    Btn_Add_ExportField->setEnabled(available);
    Btn_Del_ExportField->setEnabled(chosen >= 0);
    Btn_Save->setEnabled(chosen >= 0);
    Btn_Ok->setEnabled(chosen >= 0);
    Btn_TopField->setEnabled(chosen > 0);
    Btn_BottomField->setEnabled(chosen >= 0 && chosen < ListBox_ExportFields->count() - 1);
}

void TExportFile::addField()
{
    const int row = ListBox_DBFields->currentRow();
    if (row < 0)
        return;
    // Fields are exported in the order they were chosen: a new one goes last.
    ListBox_ExportFields->addItem(ListBox_DBFields->takeItem(row));
    // The selection stays at the same index, or at the new last item when the last one was taken;
    // an emptied list gets -1.
    ListBox_DBFields->setCurrentRow(std::min(row, ListBox_DBFields->count() - 1));
    ListBox_ExportFields->setCurrentRow(ListBox_ExportFields->count() - 1);
    updateCommands();
}

void TExportFile::removeField()
{
    const int row = ListBox_ExportFields->currentRow();
    if (row < 0)
        return;
    // Removal goes through setLists so the label returns to its sorted place among the available
    // fields.
    QStringList exported = exportLabels();
    exported.removeAt(row);
    setLists(exported);
    // setLists has reset the export row to 0, so the row next to the removed one is selected
    // again.
    ListBox_ExportFields->setCurrentRow(std::min(row, ListBox_ExportFields->count() - 1));
    updateCommands();
}

void TExportFile::moveField(int by)
{
    const int row = ListBox_ExportFields->currentRow();
    const int to = row + by;
    // Up on the first field or Down on the last does nothing.
    if (row < 0 || to < 0 || to >= ListBox_ExportFields->count())
        return;
    // With by of -1 or 1, to is still a valid index after the item is taken out.
    ListBox_ExportFields->insertItem(to, ListBox_ExportFields->takeItem(row));
    ListBox_ExportFields->setCurrentRow(to);
    updateCommands();
}

void TExportFile::loadScript()
{
    const QString file = prompt::openFileName(text("String8", "Charger un script d'exportation"), m_folder,
                                              exchange::dialogFilter(exchange::scriptFilter()));
    if (file.isEmpty())
        return;
    QString error;
    const auto script = exchange::loadScript(file, m_catalogue, &error);
    if (!script) {
        prompt::error(error);
        return;
    }
    // The script's order is the export's.
    setLists(script->labels);
    // Script lines naming no field are reported only after the known ones have been loaded.
    if (!script->unknown.isEmpty())
        prompt::warning(QStringLiteral("Ces lignes du script « %1 » ne nomment aucun champ et ont été ignorées :\n%2")
                            .arg(QFileInfo(file).fileName(), script->unknown.join(u'\n')));
}

void TExportFile::saveScript()
{
    // The folder is created so the file dialog can start in it even on first use.
    QDir().mkpath(m_folder);
    const QString chosen = prompt::saveFileName(text("String9", "Sauvegarder le script d'exportation"), m_folder,
                                                exchange::dialogFilter(exchange::scriptFilter()));
    if (chosen.isEmpty())
        return;
    // Scripts are saved with the "xpt" suffix when the typed name has none.
    const QString file = withSuffix(chosen, QStringLiteral("xpt"));
    QString error;
    if (!exchange::saveScript(file, exportLabels(), &error)) {
        prompt::error(error);
        return;
    }
    prompt::information(QStringLiteral("Script d'exportation enregistré dans « %1 ».").arg(QDir::toNativeSeparators(file)));
}

void TExportFile::exportFile()
{
    // Matches the disabled Ok button: with no field to export, nothing is asked.
    if (exportLabels().isEmpty())
        return;
    QDir().mkpath(m_folder);
    const QString chosen =
        prompt::saveFileName(text("String6", "Exportation au format texte"), m_folder,
                             exchange::dialogFilter(text("String7", "Fichier texte (TXT)|*.txt;|Fichier texte (CSV)|*.csv;")));
    if (chosen.isEmpty())
        return;
    Connection &c = m_data.ADOConnection1;
    exchange::ExportRequest request;
    request.labels = exportLabels();
    request.separator = m_separator->separator();
    // The search selection is used only when the box is both enabled and checked. Its clause is
    // built from a search catalogue read again now; otherwise the whole dossier's export condition
    // applies.
    request.where = Check_Partial->isEnabled() && Check_Partial->isChecked()
                        ? search::runSelection().whereClause(search::FieldCatalogue::read(c, m_dossier), m_dossier)
                        : exchange::exportWhere(m_dossier);
    // A name typed without a suffix becomes ".txt" even when the CSV filter is chosen.
    request.fileName = withSuffix(chosen, QStringLiteral("txt"));

    TNewGauge gauge(this);
    gauge.showCancel(true);
    const exchange::ExportResult result = exchange::exportRows(c, m_catalogue, request, gauge);
    // An error is checked before cancellation, and both leave the dialog open for another try.
    if (!result.error.isEmpty()) {
        prompt::error(result.error);
        return;
    }
    if (result.cancelled) {
        prompt::information(QStringLiteral("Exportation interrompue : aucun fichier n'a été écrit."));
        return;
    }
    // The row count is passed as the argument of the translated message.
    QString message =
        texts::lookup(kSection, QStringLiteral("Message1"),
                      QStringLiteral("Exportation terminée.{CR}%1 enregistrements exportés."), QString::number(result.rows));
    // With zero rows the message says no file was written; otherwise it shows the file's native
    // path.
    if (result.rows == 0)
        message += QStringLiteral("\nAucune ligne à exporter : aucun fichier n'a été écrit.");
    else
        message += QStringLiteral("\nFichier : %1").arg(QDir::toNativeSeparators(request.fileName));
    // Characters missing from Windows-1252 were written as "?", and their count is reported.
    if (result.unwritableCharacters > 0)
        message += QStringLiteral("\n%1 caractères absents du jeu de caractères Windows-1252 ont été écrits « ? ».")
                       .arg(result.unwritableCharacters);
    prompt::information(message);
    // The dialog closes only after a finished export.
    accept();
}
