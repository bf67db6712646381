/*
 * Runs a two-page dialog that imports a text file. The constructor builds both pages, guesses a
 * separator and reads the records. Each separator change re-reads m_table, which the preview model
 * points at. Each move from page 1 to page 2 refills the column, field and link lists from
 * automaticLinks. link and unlink then move entries between those lists, and the links list's
 * "label = column" lines are the only record of the links until importFile parses them back,
 * checks them, runs the import under a gauge, reports a summary and accepts. Every change ends in
 * updateCommands, which keeps the buttons in step with both pages.
 */
#include "importfile.h"

#include "importlinks.h"
#include "platform/prompt.h"
#include "separatorbox.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"
#include "shell/formboxes.h"
#include "shell/inputbox.h"
#include "shell/progresswindows.h"
#include "storage/datamodule.h"
#include "textimport.h"
#include "texts/frenchorder.h"
#include "texts/language.h"
#include "texts/languagehook.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPalette>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// One section name is shared by the message lookups, the window translation and the separator box.
const QString kSection = QStringLiteral("ImportFile");
// Bad lines a message lists; the log beside the file holds them all.
constexpr int kShownBadLines = 15;

// A translated message by key, with its French wording passed to texts::lookup along with the key.
QString text(const char *key, const char *french)
{
    return texts::lookup(kSection, QLatin1String(key), QString::fromUtf8(french));
}

// Single selection, because link() and unlinkSelected() each act on one current row per list.
QListWidget *list(QWidget *parent, const char *name)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

// The label is created in the buddy's parent, and its &-mnemonic moves focus to the buddy.
QLabel *caption(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

// The step number goes in bold as given, while the text is HTML-escaped because the label renders
// the whole string as rich text.
QLabel *stepText(const QString &step, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("<b>%1</b>&nbsp;&nbsp;%2").arg(step, text.toHtmlEscaped()), parent);
    label->setWordWrap(true);
    return label;
}

// The item texts in list order, which is how importFile reads the links back.
QStringList entries(const QListWidget *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

} // namespace

// The records as the separator cuts them: the line number on four digits
// ("0000" for the header), then the values.
class PreviewModel : public QAbstractTableModel
{
public:
    // The model stays empty, with zero rows, until setTable gives it a table.
    explicit PreviewModel(QObject *parent)
        : QAbstractTableModel(parent)
    {
    }
    // The reset brackets the pointer change so views drop the old rows. The column count is the
    // widest of the header and every record, so longer records still show all their values: a
    // 3-value header and one 5-value record give m_columns 5 and columnCount 6.
    void setTable(const exchange::ImportTable *table)
    {
        beginResetModel();
        m_table = table;
        m_columns = int(table->header.size());
        for (const exchange::Record &r : table->records)
            m_columns = std::max(m_columns, int(r.values.size()));
        endResetModel();
    }
    // Row 0 is the header and the records follow it, so 10 records make 11 rows.
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() || !m_table ? 0 : int(m_table->records.size()) + 1;
    }
    // The extra first column holds the padded row index.
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_columns + 1; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The header row is shaded a little darker than AlternateBase and drawn in bold, so it
        // stands apart from the records.
        if (role == Qt::BackgroundRole && index.row() == 0)
            return QPalette().color(QPalette::AlternateBase).darker(108);
        if (role == Qt::FontRole && index.row() == 0) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (role != Qt::DisplayRole)
            return {};
        // Row 7 shows as "0007", and the header row as "0000".
        if (index.column() == 0)
            return QStringLiteral("%1").arg(index.row(), 4, 10, QLatin1Char('0'));
        const QStringList &values = index.row() == 0 ? m_table->header : m_table->records[index.row() - 1].values;
        // A record shorter than the widest one shows empty cells past its end. "\r\n" is replaced
        // before the lone '\n' and '\r', so a Windows line end becomes one space, not two.
        const int at = index.column() - 1;
        // A value on several lines (quoted in the file) shows on one.
        return at < values.size() ? QString(values[at])
                                        .replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                                        .replace(u'\n', u' ')
                                        .replace(u'\r', u' ')
                                  : QString();
    }

private:
    // Not owned: this points at TImportFile::m_table, which readRecords replaces and then passes
    // in again.
    const exchange::ImportTable *m_table = nullptr;
    int m_columns = 0;
};

// The field catalogue is read once here for the dossier, and every list fill and link check uses
// this copy. Ed_Code is checked as a whole number from 0 to 999999, which fits its six-character
// limit.
TImportFile::TImportFile(TDataModule1 &dataModule, qint64 dossier, const QString &fileName, const exchange::ImportText &text,
                         QWidget *parent)
    : QDialog(parent)
    , m_data(dataModule)
    , m_dossier(dossier)
    , m_fileName(fileName)
    , m_text(text.text)
    , m_catalogue(exchange::FieldCatalogue::read(dataModule.ADOConnection1, dossier))
    , m_pages(new QStackedWidget(this))
    , m_separator(nullptr)
    , Lab_Preview(new QLabel(this))
    , Grid_Preview(new QTableView(this))
    , m_preview(new PreviewModel(this))
    , Lab_File(new QLabel(this))
    , List_ImportFile(new QListView(this))
    , SourceFieldlist(list(this, "SourceFieldlist"))
    , DestinationFieldlist(list(this, "DestinationFieldlist"))
    , LinkList(list(this, "LinkList"))
    , Btn_Link(dialogButton(this, "Btn_Link", QStringLiteral("<< &Lier >>")))
    , Btn_Unlink(dialogButton(this, "Btn_Unlink", QStringLiteral("&Supprimer")))
    , Btn_Clear(dialogButton(this, "Btn_Clear", QStringLiteral("&Effacer")))
    , Check_Code(new QCheckBox(QStringLiteral("Numérotation auto. du code"), this))
    , Ed_Prefix(lineBox(this, "Ed_Prefix", 110))
    , Ed_Code(lineBox(this, "Ed_Code", 80))
    , Ed_Sufix(lineBox(this, "Ed_Sufix", 110))
    , m_codeCheck(new InputCheck(Ed_Code, input::Rule{input::Kind::Whole, 0, 999999}, QStringLiteral("Code de départ")))
    , Btn_Previous(dialogButton(this, "Btn_Previous", QStringLiteral(" &Précédent")))
    , Btn_Next(dialogButton(this, "Btn_Next", QStringLiteral("&Suivant")))
    , Btn_Ok(dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok")))
    , Btn_Cancel(dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler")))
{
    setObjectName(QStringLiteral("TImportFile"));
    setWindowTitle(QStringLiteral("  Importation d'un fichier texte"));
    setModal(true);
    resize(940, 620);

    // Page 1: the separator and the preview.
    auto *first = new QWidget(m_pages);
    m_separator = new SeparatorBox(kSection, first);
    Lab_Preview->setObjectName(QStringLiteral("Lab_Preview"));
    Lab_File->setObjectName(QStringLiteral("Lab_File"));
    Lab_File->setWordWrap(true);
    Grid_Preview->setObjectName(QStringLiteral("Grid_Preview"));
    Grid_Preview->setModel(m_preview);
    Grid_Preview->verticalHeader()->hide();
    Grid_Preview->horizontalHeader()->hide();
    Grid_Preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_Preview->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_Preview->setWordWrap(false);
    // Rows are sized to the font plus 6 pixels, and word wrap is off, so each record stays on one
    // line.
    Grid_Preview->verticalHeader()->setDefaultSectionSize(Grid_Preview->fontMetrics().height() + 6);
    List_ImportFile->setObjectName(QStringLiteral("List_ImportFile"));
    List_ImportFile->setUniformItemSizes(true);
    List_ImportFile->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The raw file lines, shown whatever the separator is; the string model is owned by the list
    // view.
    List_ImportFile->setModel(new QStringListModel(exchange::textLines(m_text), List_ImportFile));
    auto *separatorRow = new QHBoxLayout;
    separatorRow->addWidget(caption(QStringLiteral("Séparateur &utilisé :"), m_separator->nameBox()));
    separatorRow->addWidget(m_separator);
    separatorRow->addStretch();
    auto *firstLayout = new QVBoxLayout(first);
    firstLayout->setContentsMargins(0, 0, 0, 0);
    firstLayout->addWidget(stepText(QStringLiteral("1."),
                                    QStringLiteral("Cette étape vous permet de choisir le sérarateurs contenu dans vos données. "
                                                   "Vous pouvez voir les changements sur votre texte dans l'aperçu ci-dessous."),
                                    first));
    firstLayout->addLayout(separatorRow);
    firstLayout->addWidget(Lab_Preview);
    firstLayout->addWidget(Grid_Preview, 3);
    firstLayout->addWidget(Lab_File);
    firstLayout->addWidget(List_ImportFile, 2);

    // Page 2: the links.
    auto *second = new QWidget(m_pages);
    Check_Code->setObjectName(QStringLiteral("Check_Code"));
    Check_Code->setToolTip(QStringLiteral("Les nouveaux vins sans code reçoivent le préfixe, un numéro qui croît à partir "
                                          "du code de départ, et le suffixe"));
    Ed_Prefix->setMaxLength(10);
    Ed_Sufix->setMaxLength(10);
    Ed_Code->setMaxLength(6);
    Ed_Code->setText(QStringLiteral("0"));
    auto *linkButtons = new QVBoxLayout;
    linkButtons->addStretch();
    linkButtons->addWidget(Btn_Link);
    linkButtons->addWidget(Btn_Unlink);
    linkButtons->addWidget(Btn_Clear);
    linkButtons->addStretch();
    auto *lists = new QGridLayout;
    lists->addWidget(caption(QStringLiteral("Liste des &colonnes à importer"), SourceFieldlist), 0, 0);
    lists->addWidget(SourceFieldlist, 1, 0);
    lists->addWidget(caption(QStringLiteral("Liste des champs &disponibles"), DestinationFieldlist), 0, 1);
    lists->addWidget(DestinationFieldlist, 1, 1);
    lists->addLayout(linkButtons, 1, 2);
    lists->addWidget(caption(QStringLiteral("Liste des champs liés pour l'&importation"), LinkList), 0, 3);
    lists->addWidget(LinkList, 1, 3);
    lists->setHorizontalSpacing(10);
    lists->setColumnStretch(0, 3);
    lists->setColumnStretch(1, 3);
    lists->setColumnStretch(3, 4);
    auto *code = new QHBoxLayout;
    code->addWidget(Check_Code);
    code->addSpacing(12);
    code->addWidget(caption(QStringLiteral("Préfixe :"), Ed_Prefix));
    code->addWidget(Ed_Prefix);
    code->addWidget(caption(QStringLiteral("Code de départ :"), Ed_Code));
    code->addWidget(Ed_Code);
    code->addWidget(caption(QStringLiteral("Suffixe :"), Ed_Sufix));
    code->addWidget(Ed_Sufix);
    code->addStretch();
    auto *secondLayout = new QVBoxLayout(second);
    secondLayout->setContentsMargins(0, 0, 0, 0);
    secondLayout->addWidget(
        stepText(QStringLiteral("2."),
                 QStringLiteral("Cette étape vous permet de lier les colonnes du fichier texte à importer aux "
                                "champs au champs disponibles dans le logiciel. Cliquez sur le bouton [Ok] "
                                "pour lancer l'importation."),
                 second));
    secondLayout->addLayout(lists, 1);
    secondLayout->addLayout(code);

    // Stack index 0 is page 1 and index 1 is page 2, which is why page() and showPage shift by
    // one.
    m_pages->addWidget(first);
    m_pages->addWidget(second);
    auto *buttons = buttonRow({Btn_Previous, Btn_Next, Btn_Ok, Btn_Cancel});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    // Called once every child has its object name, so that translateWindow can reach the named
    // widgets.
    texts::translateWindow(this, kSection);

    // The filter gives Enter (link) and Delete (unlink) to these lists; see eventFilter.
    for (QListWidget *l : {SourceFieldlist, DestinationFieldlist, LinkList})
        l->installEventFilter(this);
    connect(m_separator, &SeparatorBox::separatorChanged, this, command::guarded([this] { readRecords(); }));
    connect(Btn_Next, &QPushButton::clicked, this, command::guarded([this] { showPage(2); }));
    connect(Btn_Previous, &QPushButton::clicked, this, command::guarded([this] { showPage(1); }));
    connect(Btn_Link, &QPushButton::clicked, this, command::guarded([this] { link(); }));
    connect(Btn_Unlink, &QPushButton::clicked, this, command::guarded([this] { unlinkSelected(); }));
    connect(Btn_Clear, &QPushButton::clicked, this, command::guarded([this] { clearLinks(); }));
    connect(Btn_Ok, &QPushButton::clicked, this, command::guarded(dataModule.ADOConnection1, [this] { importFile(); }));
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(LinkList, &QListWidget::itemDoubleClicked, this, command::guarded([this] { unlinkSelected(); }));
    // Any change of current row can enable or disable Link and Unlink.
    for (QListWidget *l : {SourceFieldlist, DestinationFieldlist, LinkList})
        connect(l, &QListWidget::currentRowChanged, this, [this] { updateCommands(); });
    connect(Check_Code, &QCheckBox::toggled, this, [this] { updateCommands(); });

    // Spreadsheets write commas or semicolons; the program's own files tabs.
    m_separator->setSeparator(exchange::guessSeparator(m_text));
    // The table is read before showPage(1), so updateCommands already knows whether there is a
    // header. Showing page 1 does not fill the link lists; they stay empty until Next.
    readRecords();
    showPage(1);
}

TImportFile::~TImportFile() = default;

int TImportFile::page() const
{
    return m_pages->currentIndex() + 1;
}

// Returning true keeps the key from the list and the dialog, so Enter does not also press the
// default Next or Ok button. When Link is disabled, Enter passes on as usual.
bool TImportFile::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // Enter links the column and the field chosen; Delete drops a link.
        if (watched != LinkList && isEnterKey(event) && Btn_Link->isEnabled()) {
            command::guard([this] { link(); });
            return true;
        }
        if (watched == LinkList && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            command::guard([this] { unlinkSelected(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Re-cuts the whole text with the current separator and resets the preview. Columns are fitted to
// their contents, then capped at 220 pixels so one long value cannot widen its column past that.
void TImportFile::readRecords()
{
    m_table = exchange::readTable(m_text, m_separator->separator());
    m_preview->setTable(&m_table);
    Grid_Preview->resizeColumnsToContents();
    for (int c = 0; c < m_preview->columnCount(); ++c)
        Grid_Preview->setColumnWidth(c, std::min(Grid_Preview->columnWidth(c), 220));
    // The placeholder is filled with replace rather than arg, so a "%" inside the translated text
    // or the path stays as written.
    Lab_Preview->setText(text("String6", "Aperçu du fichier formaté avec le séparateur sélectionné (%1 Enregistrements)")
                             .replace(QStringLiteral("%1"), QString::number(m_table.records.size())));
    Lab_File->setText(text("String7", "Aperçu du fichier texte (%1)")
                          .replace(QStringLiteral("%1"), QDir::toNativeSeparators(QFileInfo(m_fileName).absoluteFilePath())));
    updateCommands();
}

void TImportFile::showPage(int page)
{
    // Every move from page 1 to page 2 rebuilds the three lists from the current header. Links
    // made before going back with Previous are therefore replaced by the automatic ones.
    if (page == 2 && m_pages->currentIndex() == 0)
        fillLinks();
    m_pages->setCurrentIndex(page - 1);
    Btn_Next->setDefault(page == 1);
    Btn_Ok->setDefault(page == 2);
    if (page == 1)
        m_separator->nameBox()->setFocus();
    else
        SourceFieldlist->setFocus();
    updateCommands();
}

void TImportFile::fillLinks()
{
    // Unlinked columns are listed in French sort order. Fields keep catalogue order without the
    // automatically linked ones, and the links keep header order.
    const QList<exchange::Link> links = exchange::automaticLinks(m_table.header, m_catalogue);
    QStringList columns = exchange::unlinkedColumns(m_table.header, links);
    texts::sortFrench(columns);
    QStringList fields;
    QStringList linked;
    for (const exchange::Link &l : links)
        linked << l.label;
    for (const QString &label : m_catalogue.importLabels())
        if (!linked.contains(label))
            fields << label;
    SourceFieldlist->clear();
    SourceFieldlist->addItems(columns);
    DestinationFieldlist->clear();
    DestinationFieldlist->addItems(fields);
    LinkList->clear();
    for (const exchange::Link &l : links)
        LinkList->addItem(exchange::linkText(l));
    for (QListWidget *l : {SourceFieldlist, DestinationFieldlist, LinkList})
        l->setCurrentRow(0);
}

// Both entries leave their lists, so a column and a field each take part in at most one link. The
// first rows become current again, and the new link is selected.
void TImportFile::link()
{
    const int column = SourceFieldlist->currentRow();
    const int field = DestinationFieldlist->currentRow();
    if (column < 0 || field < 0)
        return;
    const exchange::Link l{DestinationFieldlist->item(field)->text(), SourceFieldlist->item(column)->text()};
    LinkList->addItem(exchange::linkText(l));
    delete SourceFieldlist->takeItem(column);
    delete DestinationFieldlist->takeItem(field);
    for (QListWidget *list : {SourceFieldlist, DestinationFieldlist})
        list->setCurrentRow(0);
    LinkList->setCurrentRow(LinkList->count() - 1);
    updateCommands();
}

// A line that does not parse is simply removed. Otherwise its column goes back into the
// French-sorted list, and its field is re-inserted by filtering the catalogue's labels, so the
// field list keeps catalogue order.
void TImportFile::unlink(int row)
{
    const auto l = exchange::parseLink(LinkList->item(row)->text());
    delete LinkList->takeItem(row);
    if (!l)
        return;
    QStringList columns = entries(SourceFieldlist) << l->column;
    texts::sortFrench(columns);
    SourceFieldlist->clear();
    SourceFieldlist->addItems(columns);
    // The field goes back to its place in the catalogue.
    const QStringList available = entries(DestinationFieldlist) << l->label;
    DestinationFieldlist->clear();
    for (const QString &label : m_catalogue.importLabels())
        if (available.contains(label))
            DestinationFieldlist->addItem(label);
}

// Nothing happens without a current link. Afterwards, each list points at its first row again.
void TImportFile::unlinkSelected()
{
    const int row = LinkList->currentRow();
    if (row < 0)
        return;
    unlink(row);
    for (QListWidget *list : {SourceFieldlist, DestinationFieldlist, LinkList})
        list->setCurrentRow(0);
    updateCommands();
}

// An empty links list returns without asking. Otherwise, each unlink(0) call restores one column
// and one field until no links are left.
void TImportFile::clearLinks()
{
    if (LinkList->count() == 0
        || !prompt::question(text("Message2", "Confirmez-vous la suppression de l'ensemble des liaisons ?"), {}, false))
        return;
    while (LinkList->count() > 0)
        unlink(0);
    for (QListWidget *list : {SourceFieldlist, DestinationFieldlist, LinkList})
        list->setCurrentRow(0);
    updateCommands();
}

// Next needs a non-empty header, and Ok needs page 2 and at least one link. The three code boxes
// are enabled only while automatic numbering is checked.
void TImportFile::updateCommands()
{
    const bool second = m_pages->currentIndex() == 1;
    Btn_Previous->setEnabled(second);
    Btn_Next->setEnabled(!second && !m_table.header.isEmpty());
    Btn_Ok->setEnabled(second && LinkList->count() > 0);
    Btn_Link->setEnabled(SourceFieldlist->currentRow() >= 0 && DestinationFieldlist->currentRow() >= 0);
    Btn_Unlink->setEnabled(LinkList->currentRow() >= 0);
    Btn_Clear->setEnabled(LinkList->count() > 0);
    for (QLineEdit *box : {Ed_Prefix, Ed_Code, Ed_Sufix})
        box->setEnabled(Check_Code->isChecked());
}

// Links are rebuilt from the list lines, and a line that does not parse is skipped. checkLinks
// returns an empty text when it accepts the links. The starting code is validated only when
// numbering is on. The user confirms before anything is written.
void TImportFile::importFile()
{
    exchange::ImportRequest request;
    for (const QString &line : entries(LinkList))
        if (const auto l = exchange::parseLink(line))
            request.links << *l;
    const QString refused = exchange::checkLinks(request.links, m_table, m_catalogue);
    if (!refused.isEmpty()) {
        prompt::warning(refused);
        return;
    }
    if (Check_Code->isChecked() && !acceptInputs({m_codeCheck}))
        return;
    if (!prompt::question(text("Message3", "Confirmez-vous l'importation ?")))
        return;
    request.dossier = m_dossier;
    request.code.on = Check_Code->isChecked();
    request.code.prefix = Ed_Prefix->text();
    request.code.suffix = Ed_Sufix->text();
    request.code.next = int(m_codeCheck->reading().value.toLongLong());
    request.source = m_fileName;
    request.logFile = exchange::logFileFor(m_fileName);

    exchange::ImportResult result;
    {
        // The inner block ends the gauge's life before any message appears, so the gauge is gone
        // when the result shows.
        TNewGauge gauge(this);
        gauge.showCancel(true);
        result = exchange::importLines(m_data.ADOConnection1, m_table, request, gauge);
    }
    // When the import never started, the error is shown and the dialog stays open, so the links
    // can be changed.
    if (!result.started()) {
        prompt::error(result.error);
        return;
    }
    QStringList lines = exchange::summary(result);
    // The counts, then at most a page of bad lines; the log keeps every one.
    const int hidden = int(result.badLines.size()) - kShownBadLines;
    if (hidden > 0)
        lines.insert(2 + kShownBadLines,
                     QStringLiteral("… et %1 autres lignes refusées, toutes nommées dans le compte rendu.").arg(hidden));
    if (hidden > 0)
        lines.remove(2 + kShownBadLines + 1, hidden);
    const QString message =
        texts::lookup(kSection, QStringLiteral("Message1"),
                      QStringLiteral("Importation terminée.{CR}%1 enregistrements importés."), QString::number(result.lines))
        + u'\n' + lines.join(u'\n');
    // A stop part-way is shown as an error, and bad lines or a cancel as a warning. A clean run is
    // shown as information.
    if (result.stoppedAt > 0)
        prompt::error(message);
    else if (!result.badLines.isEmpty() || result.cancelled)
        prompt::warning(message);
    else
        prompt::information(message);
    // What was imported stays: the main window reads it in every case.
    accept();
}
