/*
 * Builds the filter bar: a read-only field and a drop button for each criterion, showing a
 * filters::Filters state. A button click or Enter in a field calls pick, which opens either a
 * plain text list or a list of named rows for that criterion. The choice comes back to chose,
 * which writes the text and identifier into m_state, keeps the geography criteria consistent, and
 * emits changed only when the wine or bottle conditions built from the state differ. showState
 * redraws every field from m_state after each choice, clear and load. The field index, the kTexts
 * order and the Criterion enum must stay in step.
 */
#include "filterbar.h"

#include "cellar/companies.h"
#include "cellar/geography.h"
#include "shell/commandguard.h"
#include "shell/strlist.h"
#include "texts/language.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

using filters::Filters;

namespace {

// Gives where a criterion's text lives in Filters, as a pointer to member, and the text it holds
// when not set.
struct Text {
    QString Filters::*text;
    const QString *notSet; // none: empty when not set
};

// The text each criterion shows, by the order of FilterBar::Criterion.
const Text kTexts[] = {{&Filters::category, &filters::kCategory},
                       {&Filters::vintage, &filters::kVintage},
                       {&Filters::color, &filters::kColor},
                       {&Filters::format, &filters::kFormat},
                       {&Filters::country, &filters::kCountry},
                       {&Filters::region, &filters::kRegion},
                       {&Filters::appellation, &filters::kAppellation},
                       {&Filters::producer, nullptr},
                       {&Filters::cepage, nullptr},
                       {&Filters::classification, nullptr},
                       {&Filters::supplier, nullptr}};

QString notSetText(const Text &t)
{
    // A null notSet means the not-set text is the empty string, as for producer, cepage,
    // classification and supplier.
    return t.notSet ? *t.notSet : QString();
}

} // namespace

FilterBar::FilterBar(Connection &db, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("Pan_Filter"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // The four criteria the bar does not show keep their fields out of sight.
    auto *hidden = new QWidget(this);
    hidden->setObjectName(QStringLiteral("Pan_Filter_Hidden"));
    // The hidden panel keeps the last four fields in existence, so that m_fields has one entry per
    // Criterion and can be indexed by it.
    hidden->hide();
    // The criteria must be listed in enum order, because m_fields is filled in this order. The
    // names make the object names, for example Ed_PurchaseCompagny and Btn_PurchaseCompagny for
    // the supplier.
    const std::pair<Criterion, const char *> names[] = {{Category, "Category"},
                                                        {Vintage, "Vintage"},
                                                        {Color, "Color"},
                                                        {Format, "Format"},
                                                        {Country, "Country"},
                                                        {Region, "Region"},
                                                        {Appellation, "Appellation"},
                                                        {Producer, "Producer"},
                                                        {Cepage, "Cepage"},
                                                        {Classification, "Classification"},
                                                        {Supplier, "PurchaseCompagny"}};
    for (const auto &[criterion, name] : names) {
        // Only the first seven criteria, Category to Appellation, are shown.
        const bool visible = criterion <= Appellation;
        const Field field = addField(criterion, name, visible ? this : hidden);
        m_fields << field;
        if (visible) {
            auto *pair = new QHBoxLayout;
            pair->setSpacing(0);
            pair->addWidget(field.box, 1);
            pair->addWidget(field.button);
            // Country, region and appellation get a stretch of 4 and the others 3, giving the
            // geography titles more width.
            layout->addLayout(pair, criterion == Country || criterion == Region || criterion == Appellation ? 4 : 3);
        }
    }
    auto *clearButton = new QToolButton(this);
    clearButton->setObjectName(QStringLiteral("Btn_Del_Filter"));
    clearButton->setText(QStringLiteral("✕"));
    clearButton->setToolTip(QStringLiteral("Effacer\nles filtres"));
    clearButton->setAutoRaise(true);
    layout->addSpacing(4);
    layout->addWidget(clearButton);
    connect(clearButton, &QToolButton::clicked, this, &FilterBar::clearClicked);
    // Shows the not-set texts before any load.
    showState();
}

FilterBar::Field FilterBar::addField(Criterion criterion, const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("Ed_") + QLatin1String(name));
    // Read-only, so a field changes only through its list.
    box->setReadOnly(true);
    box->setMinimumWidth(36);
    box->installEventFilter(this);
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("Btn_") + QLatin1String(name));
    button->setText(QStringLiteral("▾"));
    button->setFocusPolicy(Qt::NoFocus);
    // The button takes the field's height so the pair lines up.
    button->setFixedSize(18, box->sizeHint().height());
    // pick may read the database, so the click runs under the connection's command guard.
    connect(button, &QToolButton::clicked, this, command::guarded(m_db, [this, criterion] { pick(criterion); }));
    return {box, button};
}

bool FilterBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        for (int c = 0; c < m_fields.size(); ++c)
            if (watched == m_fields[c].box && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                command::guard(m_db, [this, c] { pick(Criterion(c)); });
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void FilterBar::pick(Criterion criterion)
{
    QLineEdit *box = m_fields[criterion].box;
    // byId shows named rows and passes the chosen row's identifier; byText shows plain entries,
    // sorted or not, and passes -1 as the identifier to chose.
    const auto byId = [this, criterion, box](const QList<Named> &rows) {
        PickNamed(box, rows,
                  [this, criterion, box](qint64 id) { command::guard(m_db, [&] { chose(criterion, box->text(), id); }); });
    };
    const auto byText = [this, criterion, box](const QStringList &entries, bool sorted) {
        TStrList *list = TStrList::popup(box, entries, {sorted, false, -1});
        connect(list, &TStrList::chosen, this,
                [this, criterion](int, const QString &text) { command::guard(m_db, [&] { chose(criterion, text, -1); }); });
    };
    switch (criterion) {
    case Category:
        // Category, cepage, classification and format read their entries through branchEntries
        // under the given title.
        return byText(filters::branchEntries(m_db, QStringLiteral("Catégorie")), true);
    case Cepage:
        return byText(filters::branchEntries(m_db, QStringLiteral("Cépage")), true);
    case Classification:
        return byText(filters::branchEntries(m_db, QStringLiteral("Classement")), true);
    case Format:
        return byText(filters::branchEntries(m_db, QStringLiteral("Format")), true);
    case Color:
        return byText(filters::colourEntries(m_db), false);
    case Vintage:
        // Vintage entries are built without the database.
        return byText(filters::vintageEntries(), false);
    case Country:
        return byId(geography::countries(m_db));
    case Region:
        // The region list is narrowed by the chosen country, and the appellation list by region
        // and country; these ids are -1 while those criteria are not set.
        return byId(geography::regions(m_db, m_state.countryId));
    case Appellation:
        return byId(geography::appellations(m_db, m_state.regionId, m_state.countryId));
    case Producer:
        return byId(companies::list(m_db, companies::Kind::Producer));
    case Supplier:
        return byId(companies::list(m_db, companies::Kind::Supplier));
    }
}

void FilterBar::chose(Criterion criterion, const QString &text, qint64 id)
{
    // Captures the conditions before the change; the end of chose compares against them to decide
    // whether to emit changed.
    const QString wineBefore = filters::wineConditions(m_state), bottleBefore = filters::bottleConditions(m_state);
    const Text &t = kTexts[criterion];
    // An empty entry sets the text back to the criterion's not-set text.
    m_state.*t.text = text.isEmpty() ? notSetText(t) : text;
    Filters &s = m_state;
    switch (criterion) {
    // A new country, or none, may not contain the current region or appellation, so both go back
    // to not set.
    case Country:
        s.countryId = id;
        s.region = filters::kRegion;
        s.appellation = filters::kAppellation;
        s.regionId = s.appellationId = -1;
        break;
    case Region:
        s.regionId = id;
        s.appellation = filters::kAppellation;
        s.appellationId = -1;
        // A region chosen while no country is set fills in the region's country, when its place
        // knows one.
        if (id >= 0 && s.countryId < 0)
            if (const auto place = geography::placeOfRegion(m_db, id); place && place->country.id >= 0) {
                s.countryId = place->country.id;
                s.country = place->country.title;
            }
        break;
    case Appellation:
        s.appellationId = id;
        // Likewise, an appellation chosen while no region is set fills in its region and country,
        // each only when the place knows it.
        if (id >= 0 && s.regionId < 0)
            if (const auto place = geography::placeOfAppellation(m_db, id)) {
                if (place->region.id >= 0) {
                    s.regionId = place->region.id;
                    s.region = place->region.title;
                }
                if (place->country.id >= 0) {
                    s.countryId = place->country.id;
                    s.country = place->country.title;
                }
            }
        break;
    case Producer:
        s.producerId = id;
        break;
    case Supplier:
        s.supplierId = id;
        break;
    // Text-only criteria keep no identifier; the text itself is the condition.
    default:
        break;
    }
    showState();
    // Only a real change of the conditions emits changed, so picking the same entry again re-reads
    // nothing.
    if (filters::wineConditions(m_state) != wineBefore || filters::bottleConditions(m_state) != bottleBefore)
        emit changed();
}

bool FilterBar::clear()
{
    // changed is not emitted here; the caller uses the return value instead.
    const bool wasSet = m_state.anySet();
    m_state = {};
    showState();
    return wasSet;
}

void FilterBar::load(const QString &path, qint64 dossier)
{
    m_state = filters::load(path, dossier);
    // The loaded state holds texts; resolve looks up their identifiers so that the region and
    // appellation lists can be narrowed again.
    filters::resolve(m_db, m_state);
    showState();
}

void FilterBar::save(const QString &path, qint64 dossier) const
{
    filters::save(path, dossier, m_state);
}

void FilterBar::showState()
{
    for (int c = 0; c < m_fields.size(); ++c) {
        const Text &t = kTexts[c];
        QLineEdit *box = m_fields[c].box;
        const QString text = m_state.*t.text;
        // A criterion not set shows its name greyed, in the interface's language.
        const bool set = filters::isSet(text, notSetText(t));
        // Set texts are shown as stored, and not-set texts are translated.
        const QString shown = set ? text : texts::translated(text);
        box->setText(shown);
        // With the cursor at 0, the field shows the start of a long text.
        box->setCursorPosition(0);
        // A palette of its own, not a style sheet: eleven style sheets would
        // cost the start. An empty palette gives the inherited one back.
        const QColor grey(0x80, 0x80, 0x80);
        // The palette is replaced only when the greyness disagrees with the state: greyed while
        // set, or not greyed while not set.
        if (const bool greyed = box->palette().color(QPalette::Text) == grey; greyed == set) {
            QPalette palette;
            if (!set)
                palette.setColor(QPalette::Text, grey);
            box->setPalette(palette);
        }
        // The tooltip carries the whole text for when the field is too narrow.
        box->setToolTip(shown);
    }
}
