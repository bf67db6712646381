/*
 * Builds the wine editor, whose five tabs and bottle-line panel all work on the current row of the
 * data module's Wine dataset. A FieldBinding ties the plain boxes to Wine's fields and calls
 * refreshCommands on each change; the rating and the food pairings live in widgets and are written
 * to the row only in accept. The first showEvent loads everything from the row; switching tabs
 * loads the history or the documents for the current wine's Id and clears the others. accept posts
 * and ends with 1, reject drops or cancels and ends with 2, and each keeps the dialog open when
 * its guarded database call reports failure.
 */
#include "enterwine.h"

#include "cellar/characteristics.h"
#include "cellar/colours.h"
#include "cellar/fieldrules.h"
#include "cellar/mail.h"
#include "cellar/wines.h"
#include "fieldbinding.h"
#include "picturebox.h"
#include "platform/prompt.h"
#include "sendemail.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"
#include "shell/formboxes.h"
#include "shell/picklogic.h"
#include "shell/stars.h"
#include "shell/strlist.h"
#include "storage/appsettings.h"
#include "storage/datamodule.h"
#include "treemisc.h"
#include "valuelists.h"
#include "winebottles.h"
#include "winecustompage.h"
#include "winedocuments.h"
#include "winehistory.h"
#include "winelinks.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Tab indices in the order the constructor adds the pages; setCurrentIndex and pageChanged rely on
// that order.
enum Page { General, Custom, Enter, Exit, Documents };

// A box for a small number with its unit after it.
QHBoxLayout *numberRow(QLineEdit *box, const QString &unit)
{
    box->setAlignment(Qt::AlignRight);
    auto *row = new QHBoxLayout;
    row->setSpacing(3);
    row->addWidget(box);
    // The stock boxes pass an empty unit and get no label after them.
    if (!unit.isEmpty())
        row->addWidget(new QLabel(unit, box->parentWidget()));
    return row;
}

} // namespace

TEnterWine::TEnterWine(TDataModule1 &dataModule, Commands commands, const QString &currency, QWidget *parent)
    : QDialog(parent)
    , m_data(dataModule)
    , m_commands(std::move(commands))
    , m_fields(new FieldBinding(dataModule.Wine, this))
    , m_history(new WineHistory(dataModule, currency, this))
{
    setObjectName(QStringLiteral("TEnterWine"));
    setWindowTitle(QStringLiteral("  Saisie d'un alcool"));

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(buildGeneralPage(), QStringLiteral("Général"));
    m_custom = new WineCustomPage(m_data, *m_fields, PageControl);
    PageControl->addTab(m_custom, QStringLiteral("Personnalisé"));
    PageControl->addTab(m_history->page(WineHistory::Kind::Enter, PageControl), QStringLiteral("Entrées"));
    PageControl->addTab(m_history->page(WineHistory::Kind::Exit, PageControl), QStringLiteral("Sorties"));
    WineDocuments::Hooks hooks;
    // Width and quality are read at each store, whereas the scanner source and its window option
    // below are copied once, now.
    hooks.store = [this] { return pictures::StoreSettings{settings().maxWidth, settings().jpegQuality}; };
    hooks.scanSource = settings().twainSource;
    hooks.scanOptions = settings().showTwainUi;
    // Mail is given to the documents page only when the SMTP settings are complete; otherwise
    // hooks.mail is left unset.
    if (mail::SmtpSettingsComplete(settings()))
        hooks.mail = [this](const QStringList &entries, const QList<QImage> &icons) {
            // A modal send window for each request, with the settings current at that moment and
            // the chosen entries and their icons.
            TSendEmail window(settings(), this);
            window.setAttachments(entries, icons);
            window.exec();
        };
    m_documents = new WineDocuments(m_data, std::move(hooks), PageControl);
    PageControl->addTab(m_documents, QStringLiteral("Documents"));
    // General is 0, the first page added.
    PageControl->setCurrentIndex(General);
    // Connected only now, so no page change from building the tabs reaches pageChanged before the
    // row is loaded.
    connect(PageControl, &QTabWidget::currentChanged, this, &TEnterWine::pageChanged);
    // Made after the pages, so that the keyboard starts on the wine's title.
    m_bottles =
        new WineBottles(dataModule, currency, {m_commands.enterBottles, m_commands.editBottle, m_commands.exitBottles}, this);
    // Each change of the bottle lines rechecks OK and the history's commands.
    connect(m_bottles, &WineBottles::changed, this, &TEnterWine::refreshCommands);

    Btn_Ok = dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok"));
    Btn_Cancel = dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler"));
    // Neither button takes Enter by having focus; only OK does, as the default.
    for (QPushButton *b : {Btn_Ok, Btn_Cancel})
        b->setAutoDefault(false);
    Btn_Ok->setDefault(true);
    connect(Btn_Ok, &QPushButton::clicked, this, &TEnterWine::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TEnterWine::reject);

    auto *layout = new QVBoxLayout(this);
    // The tabs take three fifths of the spare height, the bottle lines two fifths.
    layout->addWidget(PageControl, 3);
    layout->addWidget(m_bottles, 2);
    layout->addLayout(buttonRow({Btn_Ok, Btn_Cancel}));
    resize(1120, 700);

    // Set only once Btn_Ok and the history exist, since refreshCommands touches both.
    m_fields->changed = [this] { refreshCommands(); };
    // The custom page's captions are read once here, not at each show.
    m_custom->readCaptions();
}

TEnterWine::~TEnterWine() = default;

// --- Building ---------------------------------------------------------------

QWidget *TEnterWine::buildGeneralPage()
{
    auto *page = new QWidget(PageControl);
    page->setObjectName(QStringLiteral("Tab_General"));
    // text binds a full-width box to a Wine field; number binds a 56-pixel box with a range rule
    // and a caption.
    const auto text = [&](const char *name, const char *field) {
        QLineEdit *b = lineBox(page, name);
        m_fields->bind(b, QLatin1String(field));
        return b;
    };
    const auto number = [&](const char *name, const char *field, const input::Rule &rule, const QString &caption) {
        QLineEdit *b = lineBox(page, name, 56);
        m_fields->bind(b, QLatin1String(field), rule, caption);
        return b;
    };

    Ed_Title = text("Ed_Title", "Title");
    Ed_Category = text("Ed_Category", "Category");
    Btn_Category = dropButton(page, "Btn_Category");
    Ed_Code = text("Ed_Code", "Code");
    // The producer, country, region and appellation boxes and buttons belong to the links; the
    // layout below takes them by WineLinks' names.
    m_links = new WineLinks(m_data, page, m_commands.producers);
    Ed_Cepage = text("Ed_Cepage", "Cepage");
    Btn_Cepage = dropButton(page, "Btn_Cepage");
    Ed_Color = text("Ed_Color", "Color");
    Btn_Color = dropButton(page, "Btn_Color");
    Ed_Classification = text("Ed_Classification", "Classification");
    Btn_Classification = dropButton(page, "Btn_Classification");
    Ed_Alcohol = number("Ed_Alcohol", "Alcohol", fieldrules::alcohol(), QStringLiteral("Degré d'alcool"));
    Ed_CellarTemperature =
        number("Ed_CellarTemperature", "CellarTemperature", fieldrules::temperature(), QStringLiteral("Température de cave"));
    Ed_ServeTemperature = number("Ed_ServeTemperature", "ServeTemperature", fieldrules::temperature(),
                                 QStringLiteral("Température de consommation"));
    Ed_AlarmStock = number("Ed_AlarmStock", "AlarmStock", fieldrules::stockLevel(), QStringLiteral("Stock d'alarme"));
    Ed_PurchaseStock = number("Ed_PurchaseStock", "PurchaseStock", fieldrules::stockLevel(), QStringLiteral("Stock d'achat"));
    // Not bound: its value is read from the row in showEvent and written back in accept.
    Rating = new TRating(page);
    Rating->setObjectName(QStringLiteral("Rating"));
    Ed_Remark1 = new QPlainTextEdit(page);
    Ed_Remark1->setObjectName(QStringLiteral("Ed_Remark1"));
    // Tab moves to the next widget instead of typing a tab into the remarks.
    Ed_Remark1->setTabChangesFocus(true);
    m_fields->bind(Ed_Remark1, QStringLiteral("Remark1"));

    // The four characteristic boxes are filtered: a double-click opens the organiser, Enter
    // presses their pick button.
    for (QLineEdit *b : {Ed_Category, Ed_Cepage, Ed_Color, Ed_Classification})
        b->installEventFilter(this);
    connect(Btn_Category, &QToolButton::clicked, this, [this] { pickCharacteristic(Ed_Category, QStringLiteral("Catégorie")); });
    connect(Btn_Cepage, &QToolButton::clicked, this, [this] { pickCharacteristic(Ed_Cepage, QStringLiteral("Cépage")); });
    connect(Btn_Classification, &QToolButton::clicked, this,
            [this] { pickCharacteristic(Ed_Classification, QStringLiteral("Classement")); });
    // Colour uses its own list from colours::list rather than a tree branch.
    connect(Btn_Color, &QToolButton::clicked, this, &TEnterWine::pickColour);

    // The wine's picture; choosing or removing it posts the row.
    m_picture = new PictureBox(
        m_data,
        {&m_data.Wine,
         QStringLiteral("Wine"),
         QStringLiteral("WINE"),
         {{QStringLiteral("ImgMini1"), {150, 150}}, {QStringLiteral("ImgMini2"), {65, 65}}},
         QStringLiteral("Désirez-vous supprimer cette étiquette ?")},
        [this] {
            // Read at each store, so settings changed after the window opened still apply.
            return pictures::StoreSettings{settings().maxWidth, settings().jpegQuality};
        },
        page);
    connect(m_picture, &PictureBox::changed, this, &TEnterWine::refreshCommands);

    List_Food = new QListWidget(page);
    List_Food->setObjectName(QStringLiteral("List_Food"));
    Btn_Food_Add = dropButton(page, "Btn_Food_Add", QStringLiteral("+"));
    Btn_Food_Add->setToolTip(QStringLiteral("Ajouter une image"));
    Btn_Food_Delete = dropButton(page, "Btn_Food_Delete", QStringLiteral("−"));
    Btn_Food_Delete->setToolTip(QStringLiteral("Supprimer cette image"));
    connect(Btn_Food_Add, &QToolButton::clicked, this, &TEnterWine::addFood);
    connect(Btn_Food_Delete, &QToolButton::clicked, this, &TEnterWine::removeFood);

    auto *ids = new QGridLayout;
    ids->setHorizontalSpacing(8);
    // Columns 1 and 3 hold the boxes and share the spare width; columns 0 and 2 hold the
    // right-aligned labels.
    ids->setColumnStretch(1, 1);
    ids->setColumnStretch(3, 1);
    const auto label = [page](const QString &caption) { return new QLabel(caption, page); };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    ids->addWidget(label(QStringLiteral("Nom")), 0, 0, right);
    // The title spans columns 1 to 3, as do the producer and the appellation.
    ids->addWidget(Ed_Title, 0, 1, 1, 3);
    ids->addWidget(label(QStringLiteral("Catégorie")), 1, 0, right);
    ids->addLayout(boxRow({Ed_Category, Btn_Category}, false), 1, 1);
    ids->addWidget(label(QStringLiteral("Code")), 1, 2, right);
    ids->addWidget(Ed_Code, 1, 3);
    ids->addWidget(label(QStringLiteral("Producteur")), 2, 0, right);
    ids->addLayout(boxRow({m_links->box(WineLinks::Producer), m_links->button(WineLinks::Producer)}, false), 2, 1, 1, 3);
    ids->addWidget(label(QStringLiteral("Pays")), 3, 0, right);
    ids->addLayout(boxRow({m_links->box(WineLinks::Country), m_links->button(WineLinks::Country)}, false), 3, 1);
    ids->addWidget(label(QStringLiteral("Région")), 3, 2, right);
    ids->addLayout(boxRow({m_links->box(WineLinks::Region), m_links->button(WineLinks::Region)}, false), 3, 3);
    ids->addWidget(label(QStringLiteral("Appellation")), 4, 0, right);
    ids->addLayout(boxRow({m_links->box(WineLinks::Appellation), m_links->button(WineLinks::Appellation)}, false), 4, 1, 1, 3);
    ids->addWidget(label(QStringLiteral("Cépage")), 5, 0, right);
    ids->addLayout(boxRow({Ed_Cepage, Btn_Cepage}, false), 5, 1);
    ids->addWidget(label(QStringLiteral("Couleur")), 5, 2, right);
    ids->addLayout(boxRow({Ed_Color, Btn_Color}, false), 5, 3);
    ids->addWidget(label(QStringLiteral("Classement")), 6, 0, right);
    ids->addLayout(boxRow({Ed_Classification, Btn_Classification}, false), 6, 1);
    ids->addWidget(label(QStringLiteral("Notation (clic-droit pour 0)")), 6, 2, right);
    ids->addWidget(Rating, 6, 3, Qt::AlignLeft | Qt::AlignVCenter);

    auto *picture = new QVBoxLayout;
    picture->addWidget(m_picture);
    picture->addStretch(1);

    auto *top = new QHBoxLayout;
    top->addLayout(ids, 1);
    top->addSpacing(12);
    top->addLayout(picture);

    auto *figures = new QHBoxLayout;
    figures->setSpacing(18);
    figures->addWidget(label(QStringLiteral("Degré d'alcool")));
    figures->addLayout(numberRow(Ed_Alcohol, QStringLiteral("°")));
    figures->addWidget(label(QStringLiteral("Températ.  Cave")));
    figures->addLayout(numberRow(Ed_CellarTemperature, QStringLiteral("°")));
    figures->addWidget(label(QStringLiteral("Consom.")));
    figures->addLayout(numberRow(Ed_ServeTemperature, QStringLiteral("°")));
    figures->addWidget(label(QStringLiteral("Stock  Alarme")));
    figures->addLayout(numberRow(Ed_AlarmStock, QString()));
    figures->addWidget(label(QStringLiteral("Achat")));
    figures->addLayout(numberRow(Ed_PurchaseStock, QString()));
    figures->addStretch(1);

    auto *food = new QGridLayout;
    food->addWidget(label(QStringLiteral("A consommer avec ")), 0, 0);
    food->addWidget(List_Food, 1, 0);
    auto *foodButtons = new QVBoxLayout;
    foodButtons->addWidget(Btn_Food_Add);
    foodButtons->addWidget(Btn_Food_Delete);
    foodButtons->addStretch(1);
    food->addLayout(foodButtons, 1, 1);
    food->addWidget(label(QStringLiteral("Remarques (255 caractères)")), 0, 2);
    food->addWidget(Ed_Remark1, 1, 2);
    // The food list and the remarks share the width in a ratio of 2 to 3.
    food->setColumnStretch(0, 2);
    food->setColumnStretch(2, 3);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addSpacing(4);
    layout->addLayout(figures);
    layout->addSpacing(4);
    // Only the food row stretches, so the list and the remarks take the page's extra height.
    layout->addLayout(food, 1);
    return page;
}

// --- Show ---------------------------------------------------------------------

void TEnterWine::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show loads from the row, because m_showing is cleared at the end; later show
    // events, after minimising for one, keep what was typed.
    if (!m_showing)
        return;
    command::guard(m_data.ADOConnection1, [this] {
        m_fields->load();
        m_links->show();
        const Dataset &w = m_data.Wine;
        // A null Rate shows as 0 stars.
        Rating->setRate(w.isNull(QStringLiteral("Rate")) ? 0 : int(w.integer(QStringLiteral("Rate"))));
        List_Food->clear();
        // The Food field is one text, split by wine::splitFood into one list item per pairing.
        List_Food->addItems(wine::splitFood(w.text(QStringLiteral("Food"))));
        m_picture->load();
        // The bottle lines of the current wine's Id.
        m_bottles->load(wineId(), -1);
    });
    // Runs even when the guarded load failed, so OK follows whatever title the box holds.
    refreshCommands();
    Ed_Title->setFocus();
    m_showing = false;
}

const AppSettings &TEnterWine::settings() const
{
    // Default-constructed settings, built once on first use, for when the caller passed none; the
    // reference stays valid for the program's life.
    static const AppSettings defaults;
    return m_commands.settings ? *m_commands.settings : defaults;
}

qint64 TEnterWine::wineId() const
{
    // -1 is the fallback given to integer() for a row without an Id value.
    return m_data.Wine.integer(QStringLiteral("Id"), -1);
}

// --- Characteristics, colours, food pairings -------------------------------------

void TEnterWine::pickCharacteristic(QLineEdit *box, const QString &branch)
{
    command::guard(m_data.ADOConnection1, [&] {
        // Puts the row in edit mode first, since the pick changes a box bound to it.
        m_data.Wine.ensureEditing();
        PickTreeValue(m_data.ADOConnection1, box, branch);
    });
}

void TEnterWine::pickColour()
{
    command::guard(m_data.ADOConnection1, [this] {
        m_data.Wine.ensureEditing();
        QStringList entries;
        for (const colours::Entry &e : colours::list(m_data))
            entries << e.title;
        // The pick list's colour is set to white for this popup only and then put back, so other
        // pick lists keep theirs.
        const QString saved = picklist::colour();
        picklist::setColour(QStringLiteral("#FFFFFF"));
        TStrList::popup(Ed_Color, entries, {false, picklist::shrink(), -1});
        picklist::setColour(saved);
    });
}

void TEnterWine::organiseCharacteristics()
{
    command::guard(m_data.ADOConnection1, [this] {
        m_fields->followStoredChanges([this] {
            TTreeMisc organiser(m_data, this);
            organiser.exec();
        });
    });
}

void TEnterWine::addFood()
{
    QStringList entries;
    command::guard(m_data.ADOConnection1, [&] {
        entries = characteristics::GetTreeItemsString(m_data.ADOConnection1, QStringLiteral("Alliance mets-vins"))
                      .split(QStringLiteral("\r\n"));
    });
    // Without the leading empty entry and what follows the last line break.
    entries = entries.mid(1, entries.size() - 2);
    // Example for the trim above: "\r\nA\r\nB\r\n" splits into empty, A, B, empty and leaves A and
    // B; with nothing read, entries is empty and stays empty.
    TFoodList chooser(entries, this);
    if (chooser.exec() != QDialog::Accepted)
        return;
    const QString food = chooser.chosen();
    // Empty choices and pairings already listed are ignored, so each pairing appears once.
    if (!food.isEmpty() && List_Food->findItems(food, Qt::MatchExactly).isEmpty())
        List_Food->addItem(food);
}

void TEnterWine::removeFood()
{
    // Only a current item that is also selected is deleted; afterwards the first remaining item
    // becomes current.
    if (QListWidgetItem *item = List_Food->currentItem(); item && item->isSelected())
        delete item;
    if (List_Food->count() > 0)
        List_Food->setCurrentRow(0);
}

// --- Bottle lines and history ---------------------------------------------------------

void TEnterWine::setBottleSortKey(const QString &key)
{
    m_bottles->setSortKey(key);
}

QString TEnterWine::bottleSortKey() const
{
    return m_bottles->sortKey();
}

void TEnterWine::pageChanged(int index)
{
    command::guard(m_data.ADOConnection1, [this, index] {
        // Entries and Sorties show the history of the matching kind for the current wine; any
        // other page closes it.
        if (index == Enter || index == Exit)
            m_history->show(index == Exit ? WineHistory::Kind::Exit : WineHistory::Kind::Enter, wineId());
        else
            m_history->close();
        // The documents load only on their own page and are cleared on every other one.
        if (index == Documents)
            m_documents->load(wineId());
        else
            m_documents->clear();
    });
    refreshCommands();
}

// --- Commands ---------------------------------------------------------------------

void TEnterWine::refreshCommands()
{
    // OK needs a non-empty title; a title of spaces still counts as one.
    Btn_Ok->setEnabled(!Ed_Title->text().isEmpty());
    m_history->refreshCommands();
}

bool TEnterWine::eventFilter(QObject *watched, QEvent *event)
{
    // qobject_cast gives null for anything that is not a line edit, so characteristic is false for
    // it.
    auto *box = qobject_cast<QLineEdit *>(watched);
    const bool characteristic = box == Ed_Category || box == Ed_Cepage || box == Ed_Color || box == Ed_Classification;
    // A double-click in any characteristic box opens the organiser and is consumed.
    if (event->type() == QEvent::MouseButtonDblClick && characteristic) {
        organiseCharacteristics();
        return true;
    }
    // Enter in a characteristic box presses that box's own pick button and is consumed, so OK is
    // not pressed.
    if (isEnterKey(event) && characteristic) {
        if (box == Ed_Category)
            Btn_Category->click();
        else if (box == Ed_Cepage)
            Btn_Cepage->click();
        else if (box == Ed_Color)
            Btn_Color->click();
        else
            Btn_Classification->click();
        return true;
    }
    // Every other event goes on to QDialog.
    return QDialog::eventFilter(watched, event);
}

void TEnterWine::accept()
{
    // The bound boxes' rules are checked first; a failing one keeps the dialog open with nothing
    // written.
    if (!m_fields->check())
        return;
    const bool posted = command::guard(m_data.ADOConnection1, [this] {
        Dataset &w = m_data.Wine;
        // The rating and the food are not bound, so they are written here, into a row put in edit
        // mode if it was not.
        w.ensureEditing();
        w.setValue(QStringLiteral("Rate"), Rating->rate());
        QStringList food;
        for (int i = 0; i < List_Food->count(); ++i)
            food << List_Food->item(i)->text();
        // The list's items, in their displayed order, joined back into the one Food text.
        w.setValue(QStringLiteral("Food"), wine::joinFood(food));
        w.postIfEditing();
    });
    // Only a guarded write that succeeded closes the window with 1.
    if (posted)
        done(1);
}

void TEnterWine::reject()
{
    // Lines already entered for a new wine go with it: asked first.
    const int lines = m_newRow ? m_bottles->lineCount() : 0;
    // Example: a new wine titled Chablis with 3 lines asks « Abandonner le nouvel alcool « Chablis
    // » et ses 3 lignes de bouteilles ? »; a refusal returns with nothing changed.
    if (lines > 0) {
        const QString title = Ed_Title->text().trimmed();
        const QString wine =
            title.isEmpty() ? QStringLiteral("ce nouvel alcool") : QStringLiteral("le nouvel alcool « %1 »").arg(title);
        if (!prompt::question(QStringLiteral("Abandonner %1 et %2 ?")
                                  .arg(wine, lines == 1 ? QStringLiteral("sa ligne de bouteilles")
                                                        : QStringLiteral("ses %1 lignes de bouteilles").arg(lines)),
                              {}, false))
            return;
    }
    // A database that refuses leaves the window open with what was typed.
    const bool dropped = command::guard(m_data.ADOConnection1, [this] {
        Dataset &w = m_data.Wine;
        // A new row is removed; an existing one is cancelled only while still editing, so one
        // already posted stays as it is.
        if (m_newRow)
            w.remove();
        else if (w.isEditing())
            w.cancel();
    });
    if (!dropped)
        return;
    // Bottles and history are closed only once the row has been dropped.
    m_bottles->close();
    m_history->close();
    // done(2) rather than QDialog::reject, so the caller sees 2 instead of 0.
    done(2);
}
