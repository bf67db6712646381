/*
 * Runs the criteria window, which edits a copy of the run's selection one line at a time. The
 * entry row's four boxes form a Criterion; each box has a picker, opened by its button or by
 * Enter. refreshCommands checks that Criterion against the dossier's field catalogue to mark the
 * data box and to enable the buttons. rebuild redraws the list from the copy after each edit. Ok,
 * saving and loading move lines between the copy and search::runSelection(), and criteria files
 * are read and written through search::reqfile.
 */
#include "searchengine.h"

#include "platform/prompt.h"
#include "reqfile.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"
#include "shell/formboxes.h"
#include "shell/inputbox.h"
#include "shell/picklogic.h"
#include "shell/strlist.h"
#include "texts/language.h"
#include "texts/languagehook.h"

#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QString text(const char *key, const char *french)
{
    // Looks the text up under the window's section by key, and falls back to the French text
    // given.
    return texts::lookup(QStringLiteral("SearchEngine"), QLatin1String(key), QString::fromUtf8(french));
}

// "Fichier de requêtes|*.req" as the file dialog takes it: "Fichier de requêtes (*.req)".
QString dialogFilter(const QString &pairs)
{
    // The parts are taken two at a time, as name then patterns; an odd trailing part is dropped.
    // For example, "A|*.req;*.txt" gives "A (*.req *.txt)", and several pairs are joined by ";;".
    const QStringList parts = pairs.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(u';', u' ').trimmed());
    return out.join(QStringLiteral(";;"));
}

QLabel *heading(QWidget *parent, const char *name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

TStrList *popup(QLineEdit *box, const QStringList &entries)
{
    return TStrList::popup(box, entries, {false, picklist::shrink(), -1});
}

} // namespace

TSearchEngine::TSearchEngine(Connection &db, qint64 dossier, const QString &folder, QWidget *parent)
    : QDialog(parent)
    , Selec(new QListWidget(this))
    , Btn_Add(dialogButton(this, "Btn_Add", QStringLiteral("Ajouter une ligne")))
    , Btn_Delete(dialogButton(this, "Btn_Delete", QStringLiteral("Supprimer un ligne")))
    , Btn_DeleteAll(dialogButton(this, "Btn_DeleteAll", QStringLiteral("Tout supprimer")))
    , Btn_Open(new QToolButton(this))
    , Btn_Save(new QToolButton(this))
    , Btn_Ok(dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok")))
    , Btn_Cancel(dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler")))
    , m_db(db)
    , m_dossier(dossier)
    , m_folder(folder)
    , m_catalogue(search::FieldCatalogue::read(db, dossier))
    , m_copy(search::runSelection())
{
    setObjectName(QStringLiteral("SearchEngine"));
    setWindowTitle(QStringLiteral("Saisie des critères de sélection"));
    setModal(true);

    // Both widths come from sample text, so the boxes follow the font: the field box fits a long
    // custom label plus 16 pixels, and the operator and link boxes fit the word "Opérateur".
    const int wide = fontMetrics().horizontalAdvance(QStringLiteral("Champ personnalisé n°10 (Divers 10)")) + 16;
    const int narrow = fontMetrics().horizontalAdvance(QStringLiteral("Opérateur"));
    Ed_Field = lineBox(this, "Ed_Field", wide, true);
    Btn_Field = dropButton(this, "Btn_Field");
    Ed_Operator = lineBox(this, "Ed_Operator", narrow, true);
    Btn_Operator = dropButton(this, "Btn_Operator");
    Ed_Data = lineBox(this, "Ed_Data");
    Ed_Data->setMinimumWidth(wide);
    Btn_Data = dropButton(this, "Btn_Data");
    Ed_Link = lineBox(this, "Ed_Link", narrow, true);
    Btn_Link = dropButton(this, "Btn_Link");
    // The boxes are filtered so that Enter opens their pickers (or adds a line) instead of
    // reaching the default Ok button.
    for (QLineEdit *box : {Ed_Field, Ed_Operator, Ed_Data, Ed_Link})
        box->installEventFilter(this);

    auto *entryRow = new QGridLayout;
    entryRow->setHorizontalSpacing(12);
    entryRow->addWidget(heading(this, "Lab_Field", QStringLiteral("Champs")), 0, 0);
    entryRow->addWidget(heading(this, "Lab_Operator", QStringLiteral("Opérateur")), 0, 1);
    entryRow->addWidget(heading(this, "Lab_Data", QStringLiteral("Données")), 0, 2);
    entryRow->addWidget(heading(this, "Lab_Link", QStringLiteral("Liens")), 0, 3);
    entryRow->addLayout(boxRow({Ed_Field, Btn_Field}, false), 1, 0);
    entryRow->addLayout(boxRow({Ed_Operator, Btn_Operator}, false), 1, 1);
    entryRow->addLayout(boxRow({Ed_Data, Btn_Data}, false), 1, 2);
    entryRow->addLayout(boxRow({Ed_Link, Btn_Link}, false), 1, 3);
    entryRow->setColumnStretch(2, 1);
    auto *note = new QLabel(QStringLiteral("(Utilisez le symbole % pour effectuer une recherche partielle)"), this);
    note->setObjectName(QStringLiteral("Lab_Note"));

    Selec->setObjectName(QStringLiteral("Selec"));
    // The lines are cut at fixed columns: they line up in a fixed-pitch font.
    Selec->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Selec->setMinimumHeight(300);
    Selec->installEventFilter(this);

    Btn_Open->setObjectName(QStringLiteral("Btn_Open"));
    Btn_Open->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    Btn_Open->setToolTip(text("String1", "Ouvrir un fichier de requêtes"));
    Btn_Save->setObjectName(QStringLiteral("Btn_Save"));
    Btn_Save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Btn_Save->setToolTip(text("String2", "Enregistrer un fichier de requêtes"));
    for (QToolButton *b : {Btn_Open, Btn_Save}) {
        b->setIconSize(QSize(22, 22));
        b->setAutoRaise(false);
    }
    // With auto-default off, a focused push button never becomes the default, so Ok stays the
    // button that Enter falls back to.
    for (QPushButton *b : {Btn_Add, Btn_Delete, Btn_DeleteAll, Btn_Cancel})
        b->setAutoDefault(false);
    Btn_Ok->setDefault(true);

    connect(Btn_Field, &QToolButton::clicked, this, command::guarded([this] { pickField(); }));
    connect(Btn_Operator, &QToolButton::clicked, this, command::guarded([this] { pickOperator(); }));
    // Only the data picker is guarded with the connection, since it is the only one that reads the
    // database.
    connect(Btn_Data, &QToolButton::clicked, this, command::guarded(m_db, [this] { pickData(); }));
    connect(Btn_Link, &QToolButton::clicked, this, command::guarded([this] { pickLink(); }));
    connect(Btn_Add, &QPushButton::clicked, this, command::guarded([this] { addLine(); }));
    connect(Btn_Delete, &QPushButton::clicked, this, command::guarded([this] { deleteLine(); }));
    connect(Btn_DeleteAll, &QPushButton::clicked, this, command::guarded([this] { deleteAll(); }));
    connect(Btn_Open, &QToolButton::clicked, this, command::guarded([this] { openFile(); }));
    connect(Btn_Save, &QToolButton::clicked, this, command::guarded([this] { saveFile(); }));
    connect(Btn_Ok, &QPushButton::clicked, this, command::guarded([this] { confirm(); }));
    // Cancel bypasses confirm, so the run's selection keeps what it held, unless a file was loaded
    // meanwhile.
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Typing in the field or data box, or moving in the list, can change which buttons apply.
    connect(Ed_Field, &QLineEdit::textChanged, this, &TSearchEngine::refreshCommands);
    connect(Ed_Data, &QLineEdit::textChanged, this, &TSearchEngine::refreshCommands);
    connect(Selec, &QListWidget::currentRowChanged, this, &TSearchEngine::refreshCommands);

    auto *lineButtons = new QHBoxLayout;
    lineButtons->addWidget(Btn_Add);
    lineButtons->addWidget(Btn_Delete);
    lineButtons->addWidget(Btn_DeleteAll);
    lineButtons->addStretch(1);
    lineButtons->addWidget(Btn_Open);
    lineButtons->addWidget(Btn_Save);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);
    layout->addLayout(entryRow);
    layout->addWidget(note);
    layout->addWidget(Selec, 1);
    layout->addLayout(lineButtons);
    layout->addLayout(buttonRow({Btn_Ok, Btn_Cancel}));

    // Translation runs before the boxes get their initial text.
    texts::translateWindow(this, QStringLiteral("SearchEngine"));
    Ed_Operator->setText(QStringLiteral("="));
    Ed_Link->setText(search::linkText(search::Link::And));
    Ed_Field->setText(m_catalogue.labels().first());
    // The first line is selected when the copy already holds lines; -1 leaves none selected.
    rebuild(m_copy.isEmpty() ? -1 : 0);
    Ed_Data->setFocus();
}

search::Criterion TSearchEngine::entry() const
{
    return {Ed_Field->text(), Ed_Operator->text(), Ed_Data->text(), search::linkFromText(Ed_Link->text())};
}

bool TSearchEngine::eventFilter(QObject *watched, QEvent *event)
{
    // Delete in the list is swallowed even when nothing can be deleted, so the list never handles
    // the key itself.
    if (watched == Selec && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        if (Btn_Delete->isEnabled())
            command::guard([this] { deleteLine(); });
        return true;
    }
    // Anything other than Enter goes on to the normal filtering.
    if (!isEnterKey(event))
        return QDialog::eventFilter(watched, event);
    const auto run = [](auto action) { command::guard(action); };
    if (watched == Ed_Field)
        run([this] { pickField(); });
    else if (watched == Ed_Operator)
        run([this] { pickOperator(); });
    else if (watched == Ed_Link) {
        // The link box is disabled while the copy has no lines, and a disabled box then ignores
        // Enter.
        if (Ed_Link->isEnabled())
            run([this] { pickLink(); });
    } else if (watched == Ed_Data) {
        // Enter adds the typed line, as several lines are built in a row.
        if (Btn_Add->isEnabled())
            run([this] { addLine(); });
    } else
        return QDialog::eventFilter(watched, event);
    // Enter on one of the four boxes is consumed, so it does not also trigger Ok.
    return true;
}

void TSearchEngine::pickField()
{
    // The data is cleared only when a field is actually chosen in the popup, not when the popup is
    // merely opened.
    TStrList *list = popup(Ed_Field, m_catalogue.labels());
    // Another field's data would mean nothing under it.
    connect(list, &TStrList::chosen, Ed_Data, [this] { Ed_Data->clear(); });
}

void TSearchEngine::pickOperator()
{
    // With the data box empty only "=" is offered; once data is typed, all five comparison
    // operators are offered.
    popup(Ed_Operator, Ed_Data->text().isEmpty() ? QStringList{QStringLiteral("=")} : search::operators());
}

void TSearchEngine::pickData()
{
    const QStringList values = search::valueList(m_db, m_catalogue, Ed_Field->text(), m_dossier);
    // No popup opens when the field has no value list.
    if (!values.isEmpty())
        popup(Ed_Data, values);
}

void TSearchEngine::pickLink()
{
    popup(Ed_Link, {search::linkText(search::Link::And), search::linkText(search::Link::Or)});
}

void TSearchEngine::addLine()
{
    // Enter reaches this even when the button is disabled, so the state is checked again; the copy
    // may also refuse the line.
    if (!Btn_Add->isEnabled() || !m_copy.add(entry()))
        return;
    // The new line is the last one; it is selected, and focus moves to the list.
    rebuild(m_copy.size() - 1);
    Selec->setFocus();
}

void TSearchEngine::deleteLine()
{
    const int row = Selec->currentRow();
    if (row < 0)
        return;
    // After a removal the first line is selected, not the removed line's neighbour.
    m_copy.remove(row);
    rebuild(m_copy.isEmpty() ? -1 : 0);
}

void TSearchEngine::deleteAll()
{
    if (m_copy.isEmpty())
        return;
    // With three lines, the question ends in "(ses 3 lignes de critères) ?".
    const QString what = m_copy.size() == 1 ? QStringLiteral("sa ligne de critères")
                                            : QStringLiteral("ses %1 lignes de critères").arg(m_copy.size());
    if (!prompt::question(text("Message2", "Désirez-vous supprimer toute la sélection") + QStringLiteral(" (") + what
                              + QStringLiteral(") ?"),
                          {}, false))
        return;
    m_copy.clear();
    rebuild(-1);
}

void TSearchEngine::openFile()
{
    const QString path =
        prompt::openFileName(text("String1", "Ouvrir un fichier de requêtes"), m_folder, dialogFilter(search::reqfile::filter()));
    if (path.isEmpty())
        return;
    // A name for a file that does not exist empties the copy, but leaves the run's selection as it
    // was.
    if (!QFile::exists(path)) {
        m_copy.clear();
        rebuild(-1);
        return;
    }
    QString error;
    // The file is read straight into the run's selection, and the copy is taken from it only when
    // reading succeeds.
    if (!search::reqfile::load(path, search::runSelection(), &error)) {
        prompt::error(error);
        return;
    }
    // The loaded criteria are the run's at once, even if the window is then cancelled.
    m_copy = search::runSelection();
    // The operator and link boxes go back to their initial "=" and ET.
    Ed_Operator->setText(QStringLiteral("="));
    Ed_Link->setText(search::linkText(search::Link::And));
    rebuild(m_copy.isEmpty() ? -1 : 0);
}

void TSearchEngine::saveFile()
{
    const QString path = prompt::saveFileName(text("String2", "Enregistrer un fichier de requêtes"), m_folder,
                                              dialogFilter(search::reqfile::filter()));
    if (path.isEmpty())
        return;
    // The run's selection takes the copy before the file is written, so it keeps the lines even if
    // the writing fails.
    search::runSelection() = m_copy;
    QString error;
    if (!search::reqfile::save(path, m_copy, &error)) {
        prompt::error(error);
        return;
    }
    prompt::information(QStringLiteral("Les critères de sélection ont été enregistrés dans le fichier « %1 ».").arg(path));
    // Refreshes the buttons after the save.
    refreshCommands();
}

void TSearchEngine::confirm()
{
    // The run's selection is written even when it is empty, so an emptied list also clears it.
    search::runSelection() = m_copy;
    // Without lines there is nothing to search: the window closes without a search.
    if (m_copy.isEmpty())
        reject();
    else
        accept();
}

void TSearchEngine::rebuild(int row)
{
    Selec->clear();
    // Each line is drawn with its index, so the list rows match the copy's rows.
    for (int i = 0; i < m_copy.size(); ++i)
        Selec->addItem(search::displayLine(i, m_copy.lines()[i]));
    Selec->setCurrentRow(row);
    refreshCommands();
}

void TSearchEngine::refreshCommands()
{
    const search::Criterion c = entry();
    // The data box is marked, and its tooltip explains why, only when typed data does not suit the
    // field's kind.
    const QString problem = search::dataProblem(m_catalogue, c);
    markBox(Ed_Data, !problem.isEmpty());
    Ed_Data->setToolTip(problem);
    // Adding needs a valid entry and a copy that is not full; the tooltip names the line limit
    // only when the copy is full.
    Btn_Add->setEnabled(search::isValid(m_catalogue, c) && !m_copy.isFull());
    Btn_Add->setToolTip(m_copy.isFull() ? QStringLiteral("La sélection compte déjà %1 lignes, le plus qu'elle peut garder.")
                                              .arg(search::SelectionCriteria::kMaxLines)
                                        : QString());
    const bool any = !m_copy.isEmpty();
    // Clearing, linking and saving need at least one line; deleting one line also needs a selected
    // row.
    for (QWidget *w : std::initializer_list<QWidget *>{Btn_DeleteAll, Ed_Link, Btn_Link, Btn_Save})
        w->setEnabled(any);
    Btn_Delete->setEnabled(any && Selec->currentRow() >= 0);
}
