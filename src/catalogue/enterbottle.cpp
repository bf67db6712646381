/*
 * Two dialogs. TEnterBottle edits the current row of the data module's Bottle dataset in place: a
 * FieldBinding ties most boxes to columns, and the picker helpers put the row into edit mode
 * before writing through their dialogs. The supplier is stored only as Id_PurchaseCompagny and
 * shown by title through showSupplier. Database work runs inside command::guard on ADOConnection1,
 * and its boolean result decides whether accept and reject close the window with 1 or 2. setNewRow
 * must be called before the user can cancel, because it decides whether Cancel removes the row or
 * only cancels it. TEnterPeriod is a separate pair of date boxes whose OK follows
 * bottle::periodAccepted.
 */
#include "enterbottle.h"

#include "cellar/bottles.h"
#include "cellar/companies.h"
#include "cellar/fieldrules.h"
#include "fieldbinding.h"
#include "platform/prompt.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"
#include "shell/formboxes.h"
#include "shell/pickdialogs.h"
#include "shell/picklogic.h"
#include "shell/strlist.h"
#include "storage/datamodule.h"
#include "treelocation.h"
#include "treemisc.h"
#include "valuelists.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Builds and lays out the boxes, binds them to Bottle columns and wires the pickers; the values
// themselves are loaded on the first show, not here.
TEnterBottle::TEnterBottle(TDataModule1 &dataModule, const QString &currency, QWidget *parent)
    : QDialog(parent)
    , m_data(dataModule)
    , m_currency(currency)
{
    setObjectName(QStringLiteral("TEnterBottle"));
    setWindowTitle(QStringLiteral("  Saisie de bouteille(s)"));

    Ed_Code = lineBox(this, "Ed_Code", 160);
    Ed_Quantity = lineBox(this, "Ed_Quantity", 60);
    Ed_Vintage = lineBox(this, "Ed_Vintage", 60);
    Btn_Vintage = dropButton(this, "Btn_Vintage");
    Ed_Format = lineBox(this, "Ed_Format", 160, true);
    Btn_Format = dropButton(this, "Btn_Format");
    Ed_PurchaseDate = lineBox(this, "Ed_PurchaseDate", 90);
    Ed_PurchaseDate->setPlaceholderText(QStringLiteral("jj/mm/aaaa"));
    Btn_PurchaseDate = dropButton(this, "Btn_PurchaseDate", QStringLiteral("…"));
    Ed_Compagny = lineBox(this, "Ed_Compagny", 0, true);
    Btn_Compagny = dropButton(this, "Btn_Compagny");
    Ed_PurchasePrice = lineBox(this, "Ed_PurchasePrice", 90);
    Ed_PurchaseValue = lineBox(this, "Ed_PurchaseValue", 90);
    // Counts, years and amounts are right-aligned like numbers.
    for (QLineEdit *b : {Ed_Quantity, Ed_Vintage, Ed_PurchasePrice, Ed_PurchaseValue})
        b->setAlignment(Qt::AlignRight);
    // The boxes hold the edit format; the symbol beside them completes the money format.
    Lab_PurchasePrice_Money = new QLabel(this);
    Lab_PurchasePrice_Money->setObjectName(QStringLiteral("Lab_PurchasePrice_Money"));
    Lab_PurchaseValue_Money = new QLabel(this);
    Lab_PurchaseValue_Money->setObjectName(QStringLiteral("Lab_PurchaseValue_Money"));
    Ed_DrinkYearBegin = lineBox(this, "Ed_DrinkYearBegin", 60);
    Btn_DrinkYearBegin = dropButton(this, "Btn_DrinkYearBegin");
    Ed_DrinkYearEnd = lineBox(this, "Ed_DrinkYearEnd", 60);
    Btn_DrinkYearEnd = dropButton(this, "Btn_DrinkYearEnd");
    Ed_BestYearBegin = lineBox(this, "Ed_BestYearBegin", 60);
    Btn_BestYearBegin = dropButton(this, "Btn_BestYearBegin");
    Ed_BestYearEnd = lineBox(this, "Ed_BestYearEnd", 60);
    Btn_BestYearEnd = dropButton(this, "Btn_BestYearEnd");
    Ed_Remark1 = new QPlainTextEdit(this);
    Ed_Remark1->setObjectName(QStringLiteral("Ed_Remark1"));
    Ed_Remark1->setTabChangesFocus(true);
    Ed_Remark1->setFixedHeight(70);
    Ed_Location = lineBox(this, "Ed_Location", 0, true);
    Btn_Location_Select = dropButton(this, "Btn_Location_Select", QStringLiteral("…"));
    Btn_Location_Select->setToolTip(QStringLiteral("Choisir la localisation"));
    Btn_Location_Delete = dropButton(this, "Btn_Location_Delete", QStringLiteral("✕"));
    Btn_Location_Delete->setToolTip(QStringLiteral("Supprimer la localisation"));

    // Each call of the line lambda adds a caption in column 0 and its row of boxes in column 1,
    // then moves r to the next grid row.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    int r = 0;
    const auto line = [&](const QString &caption, QLayout *content) {
        auto *lab = new QLabel(caption, this);
        grid->addWidget(lab, r, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addLayout(content, r++, 1);
    };
    line(QStringLiteral("Code"), boxRow({Ed_Code}));
    line(QStringLiteral("Quantité"), boxRow({Ed_Quantity}));
    line(QStringLiteral("Millésime"), boxRow({Ed_Vintage, Btn_Vintage}));
    line(QStringLiteral("Format"), boxRow({Ed_Format, Btn_Format}));
    line(QStringLiteral("Date d'achat"), boxRow({Ed_PurchaseDate, Btn_PurchaseDate}));
    line(QStringLiteral("Fournisseur"), boxRow({Ed_Compagny, Btn_Compagny}, false));
    line(QStringLiteral("Prix d'achat (Unit.)"), boxRow({Ed_PurchasePrice, Lab_PurchasePrice_Money}));
    line(QStringLiteral("Valeur estimée (Unit.)"), boxRow({Ed_PurchaseValue, Lab_PurchaseValue_Money}));
    line(QStringLiteral("Boire de"), boxRow({Ed_DrinkYearBegin, Btn_DrinkYearBegin, new QLabel(QStringLiteral("  à "), this),
                                             Ed_DrinkYearEnd, Btn_DrinkYearEnd}));
    line(QStringLiteral("Apogé de "), boxRow({Ed_BestYearBegin, Btn_BestYearBegin, new QLabel(QStringLiteral("  à "), this),
                                              Ed_BestYearEnd, Btn_BestYearEnd}));
    line(QStringLiteral("Localisation"), boxRow({Ed_Location, Btn_Location_Select, Btn_Location_Delete}, false));
    // The remark caption and box span both grid columns below the captioned rows.
    auto *remarkCaption = new QLabel(QStringLiteral("Remarques (255 caractères)"), this);
    grid->addWidget(remarkCaption, r++, 0, 1, 2);
    grid->addWidget(Ed_Remark1, r++, 0, 1, 2);

    Btn_Ok = dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok"));
    Btn_Cancel = dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler"));
    // No button grabs Enter on focus; only OK is the default, so Enter in a box without a picker
    // confirms the dialog.
    for (QPushButton *b : {Btn_Ok, Btn_Cancel})
        b->setAutoDefault(false);
    Btn_Ok->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow({Btn_Ok, Btn_Cancel}));
    setFixedWidth(440);

    // The binding works on m_data.Bottle; typed fields get a reading rule from fieldrules and a
    // caption. The supplier box is left unbound because the row stores an id rather than the title
    // shown.
    m_fields = new FieldBinding(m_data.Bottle, this);
    m_fields->bind(Ed_Code, QStringLiteral("Code"));
    m_fields->bind(Ed_Quantity, QStringLiteral("Quantity"), fieldrules::quantity(), QStringLiteral("Quantité"));
    m_fields->bind(Ed_Vintage, QStringLiteral("Vintage"), fieldrules::year(), QStringLiteral("Millésime"));
    m_fields->bind(Ed_Format, QStringLiteral("Format"));
    m_fields->bind(Ed_PurchaseDate, QStringLiteral("PurchaseDate"), fieldrules::date(), QStringLiteral("Date d'achat"));
    // Both amount rules get m_currency, the symbol the money labels also show.
    m_fields->bind(Ed_PurchasePrice, QStringLiteral("PurchasePrice"), fieldrules::money(m_currency),
                   QStringLiteral("Prix d'achat"));
    m_fields->bind(Ed_PurchaseValue, QStringLiteral("PurchaseValue"), fieldrules::money(m_currency),
                   QStringLiteral("Valeur estimée"));
    m_fields->bind(Ed_DrinkYearBegin, QStringLiteral("DrinkYearBegin"), fieldrules::year(), QStringLiteral("Boire de"));
    m_fields->bind(Ed_DrinkYearEnd, QStringLiteral("DrinkYearEnd"), fieldrules::year(), QStringLiteral("Boire à"));
    m_fields->bind(Ed_BestYearBegin, QStringLiteral("BestYearBegin"), fieldrules::year(), QStringLiteral("Apogée de"));
    m_fields->bind(Ed_BestYearEnd, QStringLiteral("BestYearEnd"), fieldrules::year(), QStringLiteral("Apogée à"));
    m_fields->bind(Ed_Location, QStringLiteral("Location"));
    m_fields->bind(Ed_Remark1, QStringLiteral("Remark1"));
    // OK follows the quantity as typed, also while it does not read.
    connect(Ed_Quantity, &QLineEdit::textChanged, this, &TEnterBottle::refreshOk);
    // Any other change the binding reports also refreshes OK, so its state never lags behind
    // loaded or picked values.
    m_fields->changed = [this] { refreshOk(); };

    const std::pair<QToolButton *, QLineEdit *> years[] = {{Btn_DrinkYearBegin, Ed_DrinkYearBegin},
                                                           {Btn_DrinkYearEnd, Ed_DrinkYearEnd},
                                                           {Btn_BestYearBegin, Ed_BestYearBegin},
                                                           {Btn_BestYearEnd, Ed_BestYearEnd}};
    // The drink and peak year pickers list years starting at 1990, while the vintage picker starts
    // at 1900.
    for (auto [button, yearBox] : years)
        connect(button, &QToolButton::clicked, this, [this, b = yearBox] { pickYear(b, 1990); });
    connect(Btn_Vintage, &QToolButton::clicked, this, [this] { pickYear(Ed_Vintage, 1900); });
    connect(Btn_Format, &QToolButton::clicked, this, &TEnterBottle::pickFormat);
    connect(Btn_PurchaseDate, &QToolButton::clicked, this, &TEnterBottle::pickDate);
    connect(Btn_Compagny, &QToolButton::clicked, this, &TEnterBottle::pickSupplier);
    connect(Btn_Location_Select, &QToolButton::clicked, this, &TEnterBottle::chooseLocation);
    connect(Btn_Location_Delete, &QToolButton::clicked, this, &TEnterBottle::deleteLocation);
    // Only boxes with a picker or an organiser get the filter, which turns Enter into opening the
    // picker and double-clicks on the format, supplier and location boxes into opening organisers.
    for (QLineEdit *b : {Ed_Vintage, Ed_DrinkYearBegin, Ed_DrinkYearEnd, Ed_BestYearBegin, Ed_BestYearEnd, Ed_Format,
                         Ed_PurchaseDate, Ed_Compagny, Ed_Location})
        b->installEventFilter(this);
    // Both buttons go through the overridden accept and reject, so posting and dropping the row
    // happen before the dialog closes.
    connect(Btn_Ok, &QPushButton::clicked, this, &TEnterBottle::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TEnterBottle::reject);

    // Shared with the wine editor's custom captions; the page itself is not shown.
    m_data.customCaptions(m_data.currentDossier());
}

// Fills the bound boxes from the row, then puts the currency symbol beside both amounts.
void TEnterBottle::load()
{
    m_fields->load();
    refreshMoney();
}

// m_showing starts true and is cleared at the end, so only the first show loads the row; a later
// re-show keeps what was typed.
void TEnterBottle::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_showing)
        return;
    load();
    // The supplier is shown after the bound fields because it is resolved from its id and not
    // through the binding.
    showSupplier();
    refreshOk();
    Ed_Code->setFocus();
    m_showing = false;
}

void TEnterBottle::setReferenceCommands(std::function<void()> suppliers, std::function<void(const QString &place)> locations)
{
    m_suppliers = std::move(suppliers);
    m_locations = std::move(locations);
}

// Resolves the stored supplier id to a title. For example, if the row holds 42 and that supplier
// has been deleted, titleOf gives nothing and 42 >= 0, so the field is reset to -1. A null field
// is reset the same way. A field already negative is left alone, so the row is not put into edit
// mode for nothing.
void TEnterBottle::showSupplier()
{
    Ed_Compagny->clear();
    command::guard(m_data.ADOConnection1, [this] {
        Dataset &ds = m_data.Bottle;
        // Reads the id with -1 as its fallback value.
        const qint64 supplier = ds.integer(QStringLiteral("Id_PurchaseCompagny"), -1);
        // A supplier deleted meanwhile is not kept as a dangling link.
        if (const auto title = companies::titleOf(m_data.ADOConnection1, supplier)) {
            Ed_Compagny->setText(*title);
        } else if (ds.isNull(QStringLiteral("Id_PurchaseCompagny")) || supplier >= 0) {
            ds.ensureEditing();
            ds.setValue(QStringLiteral("Id_PurchaseCompagny"), -1);
        }
    });
}

// Double-clicks on the supplier, location and format boxes open their organisers; Enter on any
// filtered box opens that box's picker. Both kinds of event are consumed.
bool TEnterBottle::eventFilter(QObject *watched, QEvent *event)
{
    // Without a supplier command set, the double-click falls through to ordinary handling.
    if (watched == Ed_Compagny && event->type() == QEvent::MouseButtonDblClick && m_suppliers) {
        m_suppliers();
        // The supplier may have been renamed or deleted there.
        showSupplier();
        return true;
    }
    // The organiser is opened on the box's current text and runs inside followStoredChanges. OK is
    // refreshed afterwards because the organiser may change the row.
    if (watched == Ed_Location && event->type() == QEvent::MouseButtonDblClick && m_locations) {
        // The organiser rewrites the stored paths of renamed places.
        command::guard(m_data.ADOConnection1,
                       [this] { m_fields->followStoredChanges([this] { m_locations(Ed_Location->text()); }); });
        refreshOk();
        return true;
    }
    // The format organiser needs no outside command; it is a TTreeMisc opened on the data module.
    if (watched == Ed_Format && event->type() == QEvent::MouseButtonDblClick) {
        command::guard(m_data.ADOConnection1, [this] {
            m_fields->followStoredChanges([this] {
                TTreeMisc organiser(m_data, this);
                organiser.exec();
            });
        });
        return true;
    }
    // Enter is recognised through isEnterKey, and each box is dispatched to its own picker; the
    // year boxes share pickYear with the 1990 start.
    if (isEnterKey(event)) {
        if (watched == Ed_Vintage)
            pickYear(Ed_Vintage, 1900);
        else if (watched == Ed_Format)
            pickFormat();
        else if (watched == Ed_PurchaseDate)
            pickDate();
        else if (watched == Ed_Compagny)
            pickSupplier();
        else if (watched == Ed_Location)
            chooseLocation();
        else if (watched == Ed_DrinkYearBegin || watched == Ed_DrinkYearEnd || watched == Ed_BestYearBegin
                 || watched == Ed_BestYearEnd)
            pickYear(static_cast<QLineEdit *>(watched), 1990);
        else
            return QDialog::eventFilter(watched, event);
        // Returning true swallows the Enter, so it neither reaches the box nor presses the default
        // OK button.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// OK is enabled only while the quantity text, as typed, reads under the quantity rule; the other
// fields are checked only in accept.
void TEnterBottle::refreshOk()
{
    Btn_Ok->setEnabled(input::read(Ed_Quantity->text(), fieldrules::quantity()).ok);
}

// Both amount labels show the same symbol that the money rules were built with.
void TEnterBottle::refreshMoney()
{
    Lab_PurchasePrice_Money->setText(m_currency);
    Lab_PurchaseValue_Money->setText(m_currency);
}

// Puts the row into edit mode before the value list opens, so a picked year can be written into
// the bound box. The list covers years from first up to 2099, after a leading "\r" entry.
void TEnterBottle::pickYear(QLineEdit *b, int first)
{
    command::guard(m_data.ADOConnection1, [this, b, first] {
        m_data.Bottle.ensureEditing();
        PickValue(b, false, QStringLiteral("\r") + NumberList(first, 2099));
    });
}

// Offers the values stored under the "Format" tree for the format box.
void TEnterBottle::pickFormat()
{
    command::guard(m_data.ADOConnection1, [this] {
        m_data.Bottle.ensureEditing();
        PickTreeValue(m_data.ADOConnection1, Ed_Format, QStringLiteral("Format"));
    });
}

// Passes the dataset and its PurchaseDate field to the calendar along with the box.
void TEnterBottle::pickDate()
{
    command::guard(m_data.ADOConnection1, [this] {
        m_data.Bottle.ensureEditing();
        PickDate(Ed_PurchaseDate, &m_data.Bottle, QStringLiteral("PurchaseDate"));
    });
}

// The list holds only companies of the Supplier kind. The callback receives the chosen id and, in
// its own guard, puts the row back into edit mode and writes Id_PurchaseCompagny, keeping the
// stored id in step with the title put in the box.
void TEnterBottle::pickSupplier()
{
    command::guard(m_data.ADOConnection1, [this] {
        m_data.Bottle.ensureEditing();
        PickNamed(Ed_Compagny, companies::list(m_data.ADOConnection1, companies::Kind::Supplier), [this](qint64 id) {
            command::guard(m_data.ADOConnection1, [this, id] {
                m_data.Bottle.ensureEditing();
                m_data.Bottle.setValue(QStringLiteral("Id_PurchaseCompagny"), id);
            });
        });
    });
}

// Opens the tree chooser on the current path; any result other than 1 leaves the row untouched.
void TEnterBottle::chooseLocation()
{
    TSelectTreeLocation chooser(m_data, Ed_Location->text(), QStringLiteral("Sélectionnez une localisation"), this);
    if (chooser.exec() != 1)
        return;
    command::guard(m_data.ADOConnection1, [this, &chooser] {
        m_data.Bottle.ensureEditing();
        // The box and the Location field are both set to the chosen path.
        Ed_Location->setText(chooser.path());
        m_data.Bottle.setValue(QStringLiteral("Location"), chooser.path());
    });
    refreshOk();
}

// Asks first, naming the current location. If the answer is no, nothing changes; otherwise both
// the box and the Location field are emptied.
void TEnterBottle::deleteLocation()
{
    if (!prompt::question(QStringLiteral("Supprimer la localisation « %1 » de cette ligne ?").arg(Ed_Location->text()), {},
                          false))
        return;
    command::guard(m_data.ADOConnection1, [this] {
        m_data.Bottle.ensureEditing();
        Ed_Location->clear();
        m_data.Bottle.setValue(QStringLiteral("Location"), QString());
    });
    refreshOk();
}

// The binding checks every bound field first, so a value that does not read keeps the dialog open
// before anything is posted.
void TEnterBottle::accept()
{
    if (!m_fields->check())
        return;
    // A line the database refuses stays open for correction.
    if (command::guard(
            m_data.ADOConnection1, [this] { m_data.Bottle.postIfEditing(); },
            QStringLiteral("La ligne n'a pas pu être enregistrée.")))
        done(1);
}

// Also reached by Escape, since it overrides QDialog::reject. A row flagged new by setNewRow is
// removed, and any other row has its unposted edits cancelled; the dialog closes with 2 only when
// the guard reports success.
void TEnterBottle::reject()
{
    // A new line the database will not drop keeps the window open.
    const bool dropped = command::guard(m_data.ADOConnection1, [this] {
        Dataset &ds = m_data.Bottle;
        if (m_newRow) {
            ds.remove();
        } else {
            ds.cancel();
        }
    });
    if (dropped)
        done(2);
}

// --- TEnterPeriod ---------------------------------------------------------

TEnterPeriod::TEnterPeriod(const QString &from, const QString &to, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TEnterPeriod"));
    setWindowTitle(QStringLiteral("  Période"));
    Ed_Begin = lineBox(this, "Ed_Begin", 90, true);
    Ed_End = lineBox(this, "Ed_End", 90, true);
    Btn_Begin = dropButton(this, "Btn_Begin", QStringLiteral("…"));
    Btn_End = dropButton(this, "Btn_End", QStringLiteral("…"));
    Btn_Ok = dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok"));
    Btn_Cancel = dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler"));
    for (QPushButton *b : {Btn_Ok, Btn_Cancel})
        b->setAutoDefault(false);
    Btn_Ok->setDefault(true);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Du"), this), 0, 0);
    grid->addLayout(boxRow({Ed_Begin, Btn_Begin}), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Au"), this), 1, 0);
    grid->addLayout(boxRow({Ed_End, Btn_End}), 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow({Btn_Ok, Btn_Cancel}));

    // The texts are set before textChanged is connected, so OK is refreshed once, explicitly, at
    // the end of the constructor.
    Ed_Begin->setText(from);
    Ed_End->setText(to);
    for (QLineEdit *b : {Ed_Begin, Ed_End}) {
        b->installEventFilter(this);
        connect(b, &QLineEdit::textChanged, this, &TEnterPeriod::refreshOk);
    }
    connect(Btn_Begin, &QToolButton::clicked, this, [this] { PickDate(Ed_Begin); });
    connect(Btn_End, &QToolButton::clicked, this, [this] { PickDate(Ed_End); });
    // OK closes without further checks, because refreshOk keeps it disabled while the period is
    // not accepted.
    connect(Btn_Ok, &QPushButton::clicked, this, [this] { done(1); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { done(2); });
    refreshOk();
    Ed_Begin->setFocus();
}

// Returns the box text as typed, which may have been picked from the calendar or entered by hand.
QString TEnterPeriod::from() const
{
    return Ed_Begin->text();
}
QString TEnterPeriod::to() const
{
    return Ed_End->text();
}

// Enter in either date box opens the calendar for that box instead of confirming the dialog.
bool TEnterPeriod::eventFilter(QObject *watched, QEvent *event)
{
    if (isEnterKey(event) && (watched == Ed_Begin || watched == Ed_End)) {
        PickDate(static_cast<QLineEdit *>(watched));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// OK follows bottle::periodAccepted on both texts as they stand.
void TEnterPeriod::refreshOk()
{
    Btn_Ok->setEnabled(bottle::periodAccepted(Ed_Begin->text(), Ed_End->text()));
}
