/*
 * Shows the producers or the suppliers held in the data module's shared CompagnyList dataset in a
 * grid, and lets the user add, edit, delete and contact them. The constructor saves the dataset's
 * statement, which the destructor puts back after closing it. reopen() reads the list again in the
 * chosen order through companies::showList and returns the grid and the dataset cursor to a row
 * found by Id. Add, modify and delete run their database steps under command::guard, hand the
 * current row to the subclass's runEditor, then reopen; rowChanged keeps the cursor on the grid's
 * row and refreshCommands enables the buttons from it.
 */
#include "listproducer.h"

#include "enterproducer.h"
#include "platform/desktop.h"
#include "platform/prompt.h"
#include "shell/commandguard.h"
#include "shell/datagrid.h"
#include "shell/datasetmodel.h"
#include "shell/dialogbutton.h"
#include "shell/formboxes.h"
#include "storage/datamodule.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Gives each listed field a header caption and a width; the first column is captioned by kind, and
// any field not named above falls to the last branch.
QList<DatasetModel::Column> gridColumns(companies::Kind kind)
{
    const bool producer = kind == companies::Kind::Producer;
    QList<DatasetModel::Column> out;
    for (const QString &field : companies::listColumns(kind)) {
        if (field == QStringLiteral("Title"))
            out.append({field, producer ? QStringLiteral("Producteur") : QStringLiteral("Fournisseur"), 28});
        else if (field == QStringLiteral("Name"))
            out.append({field, QStringLiteral("Contact"), 18});
        else if (field == QStringLiteral("City"))
            out.append({field, QStringLiteral("Ville"), 14});
        else if (field == QStringLiteral("Region"))
            out.append({field, QStringLiteral("Région"), 14});
        else if (field == QStringLiteral("Country"))
            out.append({field, QStringLiteral("Pays"), 10});
        else if (field == QStringLiteral("Phone"))
            out.append({field, QStringLiteral("Téléphone"), 12});
        else if (field == QStringLiteral("Fax"))
            out.append({field, QStringLiteral("Fax"), 12});
        else if (field == QStringLiteral("Email"))
            out.append({field, QStringLiteral("Email"), 20});
        else
            out.append({field, QStringLiteral("Site web"), 20});
    }
    return out;
}

} // namespace

TCompanyList::TCompanyList(TDataModule1 &dataModule, companies::Kind kind, QWidget *parent)
    : QDialog(parent)
    , m_data(dataModule)
    , m_kind(kind)
{
    setModal(true);
    Dataset &ds = m_data.CompagnyList;
    m_savedSql = ds.sql();
    // The model reads the same dataset the buttons act on, so the dataset cursor and the grid's
    // current index have to be moved together, as reopen and rowChanged do.
    m_model = new DatasetModel(ds, gridColumns(kind), this);
    Grid_Compagny = new QTableView(this);
    Grid_Compagny->setObjectName(QStringLiteral("Grid_Compagny"));
    Grid_Compagny->setModel(m_model);
    setUpDataGrid(Grid_Compagny);
    Grid_Compagny->horizontalHeader()->setSectionsClickable(true);
    Grid_Compagny->horizontalHeader()->setStretchLastSection(true);
    // The filter sends Enter, Delete and Insert on the grid to the button handlers.
    Grid_Compagny->installEventFilter(this);

    Btn_Add = dialogButton(this, "Btn_Add", QStringLiteral(" &Ajouter"));
    Btn_Modify = dialogButton(this, "Btn_Modify", QStringLiteral(" &Modifier"));
    Btn_Delete = dialogButton(this, "Btn_Delete", QStringLiteral(" &Supprimer"));
    Btn_Email = dialogButton(this, "Btn_Email", QStringLiteral(" E-mail"));
    Btn_WebSite = dialogButton(this, "Btn_WebSite", QStringLiteral(" Site web"));
    Btn_Close = dialogButton(this, "Btn_Close", QStringLiteral(" &Fermer"));
    for (QPushButton *b : {Btn_Add, Btn_Modify, Btn_Delete, Btn_Email, Btn_WebSite, Btn_Close})
        b->setAutoDefault(false);
    // With auto-default off, focus on a button does not make it the default; Close stays the one
    // Enter presses outside the grid.
    Btn_Close->setDefault(true);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Btn_Add, Btn_Modify, Btn_Delete})
        buttons->addWidget(b);
    buttons->addSpacing(16);
    buttons->addWidget(Btn_Email);
    buttons->addWidget(Btn_WebSite);
    buttons->addStretch();
    buttons->addWidget(Btn_Close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Grid_Compagny, 1);
    layout->addLayout(buttons);
    resize(1000, 520);

    connect(Btn_Add, &QPushButton::clicked, this, &TCompanyList::Btn_AddClick);
    connect(Btn_Modify, &QPushButton::clicked, this, &TCompanyList::Btn_ModifyClick);
    connect(Btn_Delete, &QPushButton::clicked, this, &TCompanyList::Btn_DeleteClick);
    connect(Btn_Email, &QPushButton::clicked, this, [this] { openAddress(false); });
    connect(Btn_WebSite, &QPushButton::clicked, this, [this] { openAddress(true); });
    connect(Btn_Close, &QPushButton::clicked, this, [this] { done(1); });
    connect(Grid_Compagny, &QTableView::doubleClicked, this, &TCompanyList::Btn_ModifyClick);
    connect(Grid_Compagny->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { orderBy(m_model->column(section).name); });
    connect(Grid_Compagny->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TCompanyList::rowChanged);

    // No Id is asked for, so the first row becomes current.
    reopen(-1);
    Grid_Compagny->setFocus();
}

TCompanyList::~TCompanyList()
{
    // The shared dataset goes back to what the other windows expect.
    Dataset &ds = m_data.CompagnyList;
    ds.close();
    ds.setSql(m_savedSql);
}

qint64 TCompanyList::currentId() const
{
    const Dataset &ds = m_data.CompagnyList;
    // -1 when the list is closed or empty, and -1 is also what integer falls back to for Id.
    return ds.isOpen() && !ds.isEmpty() ? ds.integer(QStringLiteral("Id"), -1) : -1;
}

void TCompanyList::reopen(qint64 select)
{
    // The model is reloaded and the row chosen even when the guard caught a failure, so the grid
    // shows whatever state the dataset is left in.
    command::guard(m_data.ADOConnection1, [this] { companies::showList(m_data.CompagnyList, m_kind, m_order); });
    m_model->reload();
    // indexOf gives -1 when m_order is not among the kind's list columns.
    m_model->setMarkedColumn(int(companies::listColumns(m_kind).indexOf(m_order)));
    Dataset &ds = m_data.CompagnyList;
    int row = 0;
    // Example: after editing the company with Id 42, reopen(42) locates it in the new order and
    // makes its row current; when it is not found, or select is -1, row 0 is used.
    if (select >= 0 && ds.locate(QStringLiteral("Id"), select))
        row = ds.recNo();
    // An empty or unopened list gets no current index, and refreshCommands then disables the row
    // buttons.
    if (ds.isOpen() && !ds.isEmpty()) {
        ds.moveTo(row);
        Grid_Compagny->setCurrentIndex(m_model->index(row, 0));
    }
    refreshCommands();
}

void TCompanyList::orderBy(const QString &field)
{
    if (!companies::listColumns(m_kind).contains(field))
        return;
    // The Id is read before the order changes so the same company stays selected in the new order.
    const qint64 id = currentId();
    m_order = field;
    reopen(id);
}

void TCompanyList::rowChanged()
{
    const QModelIndex index = Grid_Compagny->currentIndex();
    // Keeps the dataset cursor on the row the user sees, so currentId, the row's text and the
    // editors all act on it.
    if (index.isValid())
        m_data.CompagnyList.moveTo(index.row());
    refreshCommands();
}

void TCompanyList::refreshCommands()
{
    const Dataset &ds = m_data.CompagnyList;
    const bool any = ds.isOpen() && !ds.isEmpty();
    Btn_Modify->setEnabled(any);
    Btn_Delete->setEnabled(any);
    // These two need a non-blank address on the current row, matching openAddress's early return.
    Btn_Email->setEnabled(any && !ds.text(QStringLiteral("Email")).trimmed().isEmpty());
    Btn_WebSite->setEnabled(any && !ds.text(QStringLiteral("WebSite")).trimmed().isEmpty());
}

void TCompanyList::Btn_AddClick()
{
    const bool producer = m_kind == companies::Kind::Producer;
    // started is false when the guard caught a failure; the model is reloaded either way so the
    // grid shows any row the dataset now holds.
    const bool started = command::guard(m_data.ADOConnection1, [this, producer] {
        Dataset &ds = m_data.CompagnyList;
        // A producer is written at once (its picture is named after its Id);
        // a supplier only once its editor is confirmed.
        if (producer) {
            ds.insert();
            ds.setValue(QStringLiteral("CoType"), int(m_kind));
            ds.post();
            // The posted row, now carrying its Id, goes back into edit mode for the editor.
            ds.edit();
        } else {
            ds.append();
            ds.setValue(QStringLiteral("CoType"), int(m_kind));
        }
    });
    m_model->reload();
    if (!started)
        return;
    const int result = runEditor(true);
    qint64 id = -1;
    // Only an editor that ends with 1 has its row reselected; any other result reopens on the
    // first row.
    if (result == 1)
        id = currentId();
    reopen(id);
}

void TCompanyList::Btn_ModifyClick()
{
    // Double-click and Enter reach here too; the enabled check stops them on an empty list.
    if (!Btn_Modify->isEnabled())
        return;
    // Read before the editor runs so reopen can reselect the same company after the list is read
    // again.
    const qint64 id = currentId();
    if (!command::guard(m_data.ADOConnection1, [this] { m_data.CompagnyList.edit(); }))
        return;
    runEditor(false);
    reopen(id);
}

void TCompanyList::Btn_DeleteClick()
{
    if (!Btn_Delete->isEnabled())
        return;
    const bool producer = m_kind == companies::Kind::Producer;
    const qint64 id = currentId();
    const QString title = m_data.CompagnyList.text(QStringLiteral("Title"));
    qint64 uses = 0;
    // If counting fails, uses stays 0 and the question is asked without the sentence about
    // references.
    command::guard(m_data.ADOConnection1, [&] { uses = companies::uses(m_data.ADOConnection1, m_kind, id); });
    QString text = producer ? QStringLiteral("Désirez-vous supprimer ce producteur ?\r\n« %1 »").arg(title)
                            : QStringLiteral("Désirez-vous supprimer ce fournisseur ?\r\n« %1 »").arg(title);
    if (uses > 0)
        text += producer ? QStringLiteral("\r\n%1 alcool(s), tous dossiers confondus, n'auront plus de producteur.").arg(uses)
                         : QStringLiteral("\r\n%1 ligne(s) de bouteilles, tous dossiers confondus, n'auront plus de fournisseur.")
                               .arg(uses);
    if (!prompt::question(text, {}, false))
        return;
    // Kept so the cursor lands near the deleted row: deleting row 5 of 6 leaves 5 rows, and min(5,
    // 4) moves to row 4, the new last one.
    const int row = m_data.CompagnyList.recNo();
    if (!command::guard(
            m_data.ADOConnection1, [&] { companies::remove(m_data.ADOConnection1, m_kind, id, m_data.dataFolder()); },
            producer ? QStringLiteral("Le producteur n'a pas pu être supprimé.")
                     : QStringLiteral("Le fournisseur n'a pas pu être supprimé.")))
        return;
    // reopen(-1) selects row 0; the lines below replace that choice with the row next to the
    // deleted one.
    reopen(-1);
    Dataset &ds = m_data.CompagnyList;
    if (!ds.isEmpty()) {
        const int next = std::min(row, ds.recordCount() - 1);
        ds.moveTo(next);
        Grid_Compagny->setCurrentIndex(m_model->index(next, 0));
    }
}

void TCompanyList::openAddress(bool web)
{
    const Dataset &ds = m_data.CompagnyList;
    const QString value = ds.text(web ? QStringLiteral("WebSite") : QStringLiteral("Email")).trimmed();
    if (value.isEmpty())
        return;
    const QString address = web ? companies::webUrl(value) : companies::mailUrl(value);
    // The throw turns a refused open into a failure that command::guard handles, carrying the
    // address in its message.
    command::guard([&] {
        if (!desktop::open(address))
            throw std::runtime_error(QStringLiteral("Le bureau n'a pas pu ouvrir « %1 ».").arg(address).toStdString());
    });
}

bool TCompanyList::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the grid are taken; returning true keeps the grid from also acting on
    // Enter, Delete or Insert, and every other event goes to QDialog.
    if (watched == Grid_Compagny && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Btn_ModifyClick();
            return true;
        }
        if (key == Qt::Key_Delete) {
            Btn_DeleteClick();
            return true;
        }
        if (key == Qt::Key_Insert) {
            Btn_AddClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- the two lists ------------------------------------------------------------

TListProducer::TListProducer(TDataModule1 &dataModule, const AppSettings *settings, QWidget *parent)
    : TCompanyList(dataModule, companies::Kind::Producer, parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("TListProducer"));
    setWindowTitle(QStringLiteral("  Liste des producteurs"));
}

int TListProducer::runEditor(bool newRow)
{
    // The editor works on the data module's current row, which the caller has left in insert,
    // append or edit mode; Btn_AddClick compares its exec() result with 1.
    TEnterProducer editor(m_data, m_settings, this);
    editor.setNewRow(newRow);
    return editor.exec();
}

TListCompagny::TListCompagny(TDataModule1 &dataModule, QWidget *parent)
    : TCompanyList(dataModule, companies::Kind::Supplier, parent)
{
    setObjectName(QStringLiteral("TListCompagny"));
    setWindowTitle(QStringLiteral("  Liste des fournisseurs"));
}

int TListCompagny::runEditor(bool newRow)
{
    // Same contract as the producer editor, without settings.
    TEnterCompagny editor(m_data, this);
    editor.setNewRow(newRow);
    return editor.exec();
}
