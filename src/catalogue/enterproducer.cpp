/*
 * Implements the company entry dialogs that edit the current row of the shared CompagnyList
 * dataset: a base for the fields producers and suppliers share, a producer dialog adding region,
 * picture and seven custom fields, and a supplier dialog. A FieldBinding ties boxes to columns; on
 * first show it loads the row, then the subclass's loaded hook fills what is not bound, then
 * refreshCommands gates the buttons. Pickers write straight into the dataset, putting it into edit
 * mode first. Accept posts the row and closes with 1; reject removes a new row or cancels edits
 * and closes with 2, each only if its database step succeeds.
 */
#include "enterproducer.h"

#include "cellar/fieldrules.h"
#include "cellar/geography.h"
#include "fieldbinding.h"
#include "picturebox.h"
#include "platform/desktop.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"
#include "shell/formboxes.h"
#include "shell/pickdialogs.h"
#include "shell/strlist.h"
#include "storage/appsettings.h"
#include "storage/datamodule.h"
#include "texts/language.h"
#include "valuelists.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kTextLength = 128; // the columns' width

QLineEdit *textBox(QWidget *parent, const char *name, int width = 0, bool readOnly = false)
{
    QLineEdit *b = lineBox(parent, name, width, readOnly);
    // Every single-line box built here gets the same 128-character limit.
    b->setMaxLength(kTextLength);
    return b;
}

QPlainTextEdit *memo(QWidget *parent, const char *name, int height)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    // Tab leaves the memo instead of inserting a tab character.
    m->setTabChangesFocus(true);
    m->setFixedHeight(height);
    return m;
}

// Custom field n of a producer: 1 to 5 are Misc01...Misc05, 6 and 7 the
// memos Misc11 and Misc12.
QString miscColumn(int n)
{
    // Numbers are padded to two digits: n = 3 gives "Misc03", n = 6 gives 6 + 5 = 11, "Misc11",
    // and n = 7 gives "Misc12".
    return QStringLiteral("Misc%1").arg(n <= 5 ? n : n + 5, 2, 10, QChar(u'0'));
}
QString captionColumn(int n)
{
    // n = 4 gives "Producer_Misc04", the key of both the field's caption and its value list.
    return QStringLiteral("Producer_Misc%1").arg(n, 2, 10, QChar(u'0'));
}

} // namespace

// --- TEnterCompanyBase ------------------------------------------------------

TEnterCompanyBase::TEnterCompanyBase(TDataModule1 &dataModule, companies::Kind kind, QWidget *parent)
    : QDialog(parent)
    , m_data(dataModule)
    , m_kind(kind)
    , m_fields(new FieldBinding(dataModule.CompagnyList, this))
{
    // For a producer the country box is read-only and unbound; the pickers and loaded() fill it
    // instead.
    const bool producer = kind == companies::Kind::Producer;
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    Ed_Title = textBox(this, "Ed_Title");
    Ed_Name = textBox(this, "Ed_Name");
    Ed_Address = memo(this, "Ed_Address", 60);
    Ed_CP = textBox(this, "Ed_CP", 80);
    Ed_City = textBox(this, "Ed_City");
    Ed_Country = textBox(this, "Ed_Country", 0, producer);
    Btn_Country = dropButton(this, "Btn_Country");
    if (producer) {
        Ed_Region = textBox(this, "Ed_Region", 0, true);
        Btn_Region = dropButton(this, "Btn_Region");
    } else {
        Ed_Remark1 = memo(this, "Ed_Remark1", 70);
    }
    Ed_Phone = textBox(this, "Ed_Phone", 150);
    Ed_Fax = textBox(this, "Ed_Fax", 150);
    Ed_Email = textBox(this, "Ed_Email");
    Btn_Email = dropButton(this, "Btn_Email", QStringLiteral("@"));
    Btn_Email->setToolTip(QStringLiteral("Écrire à cette adresse"));
    Ed_WebSite = textBox(this, "Ed_WebSite");
    Btn_WebSite = dropButton(this, "Btn_WebSite", QStringLiteral("www"));
    Btn_WebSite->setToolTip(QStringLiteral("Ouvrir ce site"));
    for (QToolButton *b : {Btn_Email, Btn_WebSite})
        b->setFixedWidth(44);
    Btn_Ok = dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok"));
    Btn_Cancel = dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler"));
    for (QPushButton *b : {Btn_Ok, Btn_Cancel})
        b->setAutoDefault(false);
    Btn_Ok->setDefault(true);

    m_fields->bind(Ed_Title, QStringLiteral("Title"));
    m_fields->bind(Ed_Name, QStringLiteral("Name"));
    m_fields->bind(Ed_Address, QStringLiteral("Address"));
    m_fields->bind(Ed_CP, QStringLiteral("CP")); // postal codes stay text ("01000", "B-1000")
    m_fields->bind(Ed_City, QStringLiteral("City"));
    if (!producer)
        m_fields->bind(Ed_Country, QStringLiteral("Country"));
    m_fields->bind(Ed_Phone, QStringLiteral("Phone"));
    m_fields->bind(Ed_Fax, QStringLiteral("Fax"));
    // The email and website boxes carry a rule and a label, which m_fields->check() enforces in
    // accept and openAddress.
    m_fields->bind(Ed_Email, QStringLiteral("Email"), fieldrules::email(), QStringLiteral("Email"));
    m_fields->bind(Ed_WebSite, QStringLiteral("WebSite"), fieldrules::webSite(), QStringLiteral("Site web"));
    if (Ed_Remark1)
        m_fields->bind(Ed_Remark1, QStringLiteral("Remark1"));

    // These are exactly the three boxes refreshCommands reads.
    for (QLineEdit *b : {Ed_Title, Ed_Email, Ed_WebSite})
        connect(b, &QLineEdit::textChanged, this, &TEnterCompanyBase::refreshCommands);
    connect(Btn_Email, &QToolButton::clicked, this, [this] { openAddress(false); });
    connect(Btn_WebSite, &QToolButton::clicked, this, [this] { openAddress(true); });
    connect(Btn_Country, &QToolButton::clicked, this, [this] { pickCountry(); });
    // Routes double-click and Enter in the country box to eventFilter.
    Ed_Country->installEventFilter(this);
    connect(Btn_Ok, &QPushButton::clicked, this, &TEnterCompanyBase::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TEnterCompanyBase::reject);
}

QWidget *TEnterCompanyBase::generalPage()
{
    const bool producer = m_kind == companies::Kind::Producer;
    auto *page = new QWidget(PageControl);
    page->setObjectName(QStringLiteral("Tab_General"));
    // The boxes were created on the dialog and are moved onto this page, so a subclass constructor
    // calls generalPage once before laying out.
    for (QWidget *w : std::initializer_list<QWidget *>{Ed_Title, Ed_Name, Ed_Address, Ed_CP, Ed_City, Ed_Country, Btn_Country,
                                                       Ed_Phone, Ed_Fax, Ed_Email, Btn_Email, Ed_WebSite, Btn_WebSite})
        w->setParent(page);
    auto *grid = new QGridLayout(page);
    grid->setHorizontalSpacing(8);
    grid->setColumnStretch(1, 1);
    int r = 0;
    // Each call puts a caption in column 0 and its content in column 1 of row r, then advances r,
    // so rows appear in call order.
    const auto line = [&](const QString &caption, QLayout *content, Qt::Alignment align = Qt::AlignVCenter) {
        grid->addWidget(new QLabel(caption, page), r, 0, Qt::AlignRight | align);
        grid->addLayout(content, r++, 1);
    };
    const auto one = [](QWidget *w) { return boxRow({w}, false); };
    line(QStringLiteral("Société"), one(Ed_Title));
    line(producer ? QStringLiteral("Nom") : QStringLiteral("Contact"), one(Ed_Name));
    line(QStringLiteral("Adresse"), one(Ed_Address), Qt::AlignTop);
    line(QStringLiteral("Code postal"), boxRow({Ed_CP, new QLabel(QStringLiteral("  Ville"), page), Ed_City}, false));
    line(QStringLiteral("Pays"), boxRow({Ed_Country, Btn_Country}, false));
    if (producer) {
        Ed_Region->setParent(page);
        Btn_Region->setParent(page);
        line(QStringLiteral("Région"), boxRow({Ed_Region, Btn_Region}, false));
    }
    line(QStringLiteral("Téléphone"), boxRow({Ed_Phone, new QLabel(QStringLiteral("  Fax"), page), Ed_Fax}));
    line(QStringLiteral("Email"), boxRow({Ed_Email, Btn_Email}, false));
    line(QStringLiteral("Site web"), boxRow({Ed_WebSite, Btn_WebSite}, false));
    if (Ed_Remark1) {
        Ed_Remark1->setParent(page);
        line(QStringLiteral("Notes"), one(Ed_Remark1), Qt::AlignTop);
    }
    // The empty row after the last line takes the extra height and keeps the lines packed at the
    // top.
    grid->setRowStretch(r, 1);
    return page;
}

void TEnterCompanyBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Loading happens on the first show only, so hiding and showing again does not reload the row
    // and lose edits.
    if (m_shown)
        return;
    m_shown = true;
    // Bound fields first, then the subclass hook, then the button states that depend on the loaded
    // text.
    m_fields->load();
    loaded();
    refreshCommands();
    Ed_Title->setFocus();
}

bool TEnterCompanyBase::eventFilter(QObject *watched, QEvent *event)
{
    // Double-click is left to the subclass; Enter opens the country picker.
    if (watched == Ed_Country && event->type() == QEvent::MouseButtonDblClick) {
        countryDoubleClick();
        return true;
    }
    if (watched == Ed_Country && isEnterKey(event)) {
        pickCountry();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TEnterCompanyBase::refreshCommands()
{
    // Titles are trimmed, so a title of spaces disables OK.
    Btn_Ok->setEnabled(!Ed_Title->text().trimmed().isEmpty());
    Btn_Email->setEnabled(!Ed_Email->text().trimmed().isEmpty());
    Btn_WebSite->setEnabled(!Ed_WebSite->text().trimmed().isEmpty());
}

void TEnterCompanyBase::openAddress(bool web)
{
    QLineEdit *box = web ? Ed_WebSite : Ed_Email;
    // Nothing opens while the box is empty or any field rule fails.
    if (box->text().trimmed().isEmpty() || !m_fields->check())
        return;
    // What is opened is saved first, once it has its title.
    if (!Ed_Title->text().trimmed().isEmpty()) {
        // Once posted, the row is no longer treated as new, so a later cancel keeps it instead of
        // removing it.
        if (!command::guard(m_data.ADOConnection1, [this] { m_data.CompagnyList.postIfEditing(); }))
            return;
        m_newRow = false;
    }
    const QString address = web ? companies::webUrl(box->text()) : companies::mailUrl(box->text());
    // A failure to open is turned into an exception for command::guard to handle.
    command::guard([&] {
        if (!desktop::open(address))
            throw std::runtime_error(QStringLiteral("Le bureau n'a pas pu ouvrir « %1 ».").arg(address).toStdString());
    });
}

void TEnterCompanyBase::accept()
{
    // The same checks as openAddress; a failing one keeps the dialog open.
    if (Ed_Title->text().trimmed().isEmpty() || !m_fields->check())
        return;
    // A row the database refuses stays open for correction.
    if (command::guard(
            m_data.ADOConnection1, [this] { m_data.CompagnyList.postIfEditing(); },
            QStringLiteral("La fiche n'a pas pu être enregistrée.")))
        done(1);
}

void TEnterCompanyBase::reject()
{
    // A new row is removed outright while an existing one has its edits cancelled; if this fails
    // the dialog stays open.
    const bool dropped = command::guard(m_data.ADOConnection1, [this] {
        Dataset &ds = m_data.CompagnyList;
        if (m_newRow)
            ds.remove();
        else
            ds.cancel();
    });
    if (dropped)
        done(2);
}

// --- TEnterProducer ---------------------------------------------------------

TEnterProducer::TEnterProducer(TDataModule1 &dataModule, const AppSettings *settings, QWidget *parent)
    : TEnterCompanyBase(dataModule, companies::Kind::Producer, parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("TEnterProducer"));
    setWindowTitle(QStringLiteral("  Saisie d'un producteur"));

    // The general page is built first because the picture goes into its grid.
    QWidget *general = generalPage();
    // The picture beside the address; choosing or removing it posts the row.
    m_picture = new PictureBox(
        m_data,
        {&m_data.CompagnyList,
         QStringLiteral("Producer"),
         QStringLiteral("COMPAGNY"),
         {{QStringLiteral("ImgMini1"), {150, 150}}},
         texts::lookup(QStringLiteral("EnterProducer"), QStringLiteral("Message1"),
                       QStringLiteral("Désirez-vous supprimer cette image ?")),
         QStringLiteral("Img1"),
         TPreviewImage::PageWidth},
        [this] {
            // The settings pointer may be null; a default AppSettings supplies the picture width
            // and JPEG quality then.
            static const AppSettings defaults;
            const AppSettings &s = m_settings ? *m_settings : defaults;
            return pictures::StoreSettings{s.maxWidth, s.jpegQuality};
        },
        general);
    auto *picture = new QVBoxLayout;
    picture->addWidget(m_picture);
    picture->addStretch();
    auto *grid = static_cast<QGridLayout *>(general->layout());
    // The picture takes column 2, spanning every row the grid has at this point.
    grid->addLayout(picture, 0, 2, grid->rowCount(), 1);

    PageControl->addTab(general, QStringLiteral("Producteur"));
    PageControl->addTab(customPage(), QStringLiteral("Personnalisé"));

    // Region exists only for producers, so its picker and event filter are wired here.
    connect(Btn_Region, &QToolButton::clicked, this, &TEnterProducer::pickRegion);
    Ed_Region->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addLayout(buttonRow({Btn_Ok, Btn_Cancel}));
    resize(720, 440);
}

QWidget *TEnterProducer::customPage()
{
    auto *page = new QWidget(PageControl);
    page->setObjectName(QStringLiteral("Tab_Custom"));
    auto *grid = new QGridLayout(page);
    grid->setHorizontalSpacing(8);
    grid->setColumnStretch(1, 1);
    // Fields 1 to 5 are single-line boxes with a value-list button, 6 and 7 memos; m_captions
    // holds field n at index n - 1, as m_miscBoxes does for 1 to 5.
    for (int n = 1; n <= 7; ++n) {
        auto *caption = new QLabel(QStringLiteral("Divers %1").arg(n), page);
        caption->setObjectName(QStringLiteral("Lab_") + captionColumn(n));
        caption->setToolTip(QStringLiteral("Double-cliquez\r\npour modifier"));
        caption->installEventFilter(this);
        m_captions << caption;
        grid->addWidget(caption, n - 1, 0, Qt::AlignRight | (n <= 5 ? Qt::AlignVCenter : Qt::AlignTop));
        if (n <= 5) {
            // n = 2 gives Ed_Misc02 and Btn_Misc02; n = 6 gives Ed_Misc11.
            QLineEdit *b = textBox(page, qPrintable(QStringLiteral("Ed_") + miscColumn(n)));
            QToolButton *pick = dropButton(page, qPrintable(QStringLiteral("Btn_") + miscColumn(n)));
            m_fields->bind(b, miscColumn(n));
            b->installEventFilter(this);
            connect(pick, &QToolButton::clicked, this, [this, n] { pickMisc(n); });
            m_miscBoxes << b;
            m_miscButtons << pick;
            grid->addLayout(boxRow({b, pick}, false), n - 1, 1);
        } else {
            QPlainTextEdit *m = memo(page, qPrintable(QStringLiteral("Ed_") + miscColumn(n)), 70);
            m_fields->bind(m, miscColumn(n));
            grid->addWidget(m, n - 1, 1);
        }
    }
    // Rows 0 to 6 hold the fields; row 7 takes the extra height.
    grid->setRowStretch(7, 1);
    return page;
}

void TEnterProducer::loaded()
{
    const Dataset &ds = m_data.CompagnyList;
    // Country and region are not bound, so they are copied from the row by hand.
    Ed_Country->setText(ds.text(QStringLiteral("Country")));
    Ed_Region->setText(ds.text(QStringLiteral("Region")));
    m_picture->load();
    // Captions are kept per dossier; a field without one shows "Divers n".
    command::guard(m_data.ADOConnection1, [this] {
        const QHash<QString, QString> captions = m_data.customCaptions(m_data.currentDossier());
        for (int n = 1; n <= 7; ++n)
            m_captions[n - 1]->setText(captions.value(captionColumn(n), QStringLiteral("Divers %1").arg(n)));
    });
}

void TEnterProducer::reject()
{
    // A new producer cancelled goes with the picture it was given meanwhile.
    const qint64 id = m_data.CompagnyList.integer(QStringLiteral("Id"), -1);
    const bool dropped = m_newRow;
    // Resetting the result makes result() equal 2 afterwards only if the base reject really closed
    // the dialog.
    setResult(0);
    TEnterCompanyBase::reject();
    // The picture file goes only when a new row was dropped and had an id.
    if (dropped && result() == 2 && id >= 0)
        pictures::DeletePictureFile(companies::picturePath(m_data.dataFolder(), id));
}

void TEnterProducer::pickCountry()
{
    command::guard(m_data.ADOConnection1, [this] {
        const QList<Named> rows = geography::countries(m_data.ADOConnection1);
        // The dataset enters edit mode before the picker opens; the callback checks again because
        // it runs later, once a country is picked.
        m_data.CompagnyList.ensureEditing();
        PickNamed(Ed_Country, rows, [this, rows](qint64 id) {
            command::guard(m_data.ADOConnection1, [this, rows, id] {
                const QString title = titleOf(rows, id);
                Dataset &ds = m_data.CompagnyList;
                ds.ensureEditing();
                ds.setValue(QStringLiteral("Country"), title);
                Ed_Country->setText(title);
                // Another country: the region no longer belongs to it.
                ds.setValue(QStringLiteral("Region"), QString());
                Ed_Region->clear();
            });
        });
    });
}

void TEnterProducer::pickRegion()
{
    command::guard(m_data.ADOConnection1, [this] {
        Connection &c = m_data.ADOConnection1;
        const QString country = Ed_Country->text();
        // A country the geography does not know gives every region.
        const qint64 countryId = country.isEmpty() ? -1 : geography::countryByTitle(c, country);
        const QList<Named> rows = geography::regions(c, countryId);
        m_data.CompagnyList.ensureEditing();
        PickNamed(Ed_Region, rows, [this, rows](qint64 id) {
            command::guard(m_data.ADOConnection1, [this, rows, id] {
                const QString title = titleOf(rows, id);
                Dataset &ds = m_data.CompagnyList;
                ds.ensureEditing();
                ds.setValue(QStringLiteral("Region"), title);
                Ed_Region->setText(title);
                // Looks up a country only for a region id of 0 or more picked while the country
                // box is empty.
                if (id < 0 || !Ed_Country->text().isEmpty())
                    return;
                // A region chosen alone brings its country.
                if (const auto place = geography::placeOfRegion(m_data.ADOConnection1, id); place && place->country.id >= 0) {
                    ds.setValue(QStringLiteral("Country"), place->country.title);
                    Ed_Country->setText(place->country.title);
                }
            });
        });
    });
}

void TEnterProducer::pickMisc(int n)
{
    // The value list named by captionColumn(n) fills box n and writes into the dataset.
    command::guard(m_data.ADOConnection1,
                   [this, n] { PickValue(m_miscBoxes[n - 1], true, m_data.ComboItems, captionColumn(n), &m_data.CompagnyList); });
}

void TEnterProducer::editMiscList(int n)
{
    command::guard(m_data.ADOConnection1,
                   [this, n] { EditValueList(QStringLiteral(" Divers %1").arg(n), captionColumn(n), m_data.ComboItems, this); });
}

void TEnterProducer::renameCaption(int n)
{
    // n is 1-based; field n's label sits at index n - 1.
    QLabel *caption = m_captions[n - 1];
    QString text = caption->text();
    // A cancelled prompt changes nothing.
    if (!EnterString(this, QStringLiteral("Modifiez le libellé"), text))
        return;
    // The label changes only after the caption is stored for the current dossier; if storing
    // throws, the old text stays.
    command::guard(m_data.ADOConnection1, [this, caption, n, &text] {
        m_data.setCustomCaption(m_data.currentDossier(), captionColumn(n), text);
        caption->setText(text);
    });
}

bool TEnterProducer::eventFilter(QObject *watched, QEvent *event)
{
    // A watched object of another type casts to null and gives index -1, matching neither list.
    const int caption = int(m_captions.indexOf(qobject_cast<QLabel *>(watched)));
    const int box = int(m_miscBoxes.indexOf(qobject_cast<QLineEdit *>(watched)));
    // Double-click on a caption renames it, double-click on a custom box edits its value list,
    // Enter in a box opens the picker.
    if (event->type() == QEvent::MouseButtonDblClick && caption >= 0) {
        renameCaption(caption + 1);
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && box >= 0) {
        editMiscList(box + 1);
        return true;
    }
    if (isEnterKey(event) && box >= 0) {
        pickMisc(box + 1);
        return true;
    }
    if (isEnterKey(event) && watched == Ed_Region) {
        pickRegion();
        return true;
    }
    // Everything else, including the country box, falls to the base filter.
    return TEnterCompanyBase::eventFilter(watched, event);
}

// --- TEnterCompagny ---------------------------------------------------------

TEnterCompagny::TEnterCompagny(TDataModule1 &dataModule, QWidget *parent)
    : TEnterCompanyBase(dataModule, companies::Kind::Supplier, parent)
{
    setObjectName(QStringLiteral("TEnterCompagny"));
    setWindowTitle(QStringLiteral("  Saisie d'un fournisseur"));
    // For a supplier, double-clicking the country box edits the country value list.
    Ed_Country->setToolTip(QStringLiteral("Double-cliquez pour modifier la liste des pays"));
    PageControl->addTab(generalPage(), QStringLiteral("Fournisseur"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addLayout(buttonRow({Btn_Ok, Btn_Cancel}));
    resize(520, 450);
}

void TEnterCompagny::pickCountry()
{
    // A supplier's country comes from the free "Country" value list, not from the geography used
    // for producers.
    command::guard(m_data.ADOConnection1,
                   [this] { PickValue(Ed_Country, true, m_data.ComboItems, QStringLiteral("Country"), &m_data.CompagnyList); });
}

void TEnterCompagny::countryDoubleClick()
{
    command::guard(m_data.ADOConnection1,
                   [this] { EditValueList(QStringLiteral(" Pays"), QStringLiteral("Country"), m_data.ComboItems, this); });
}
