/*
 * Ties four read-only boxes to the link ids of the current Wine row, indexed by the Link enum.
 * show fills the boxes from the row's ids and resets ids whose row is no longer found. pick loads
 * the candidate rows for one link and hands them to PickNamed, whose callback reaches chosen.
 * chosen writes the id into the row and keeps the levels consistent, but does nothing until show
 * has run. Enter in a box clicks its button, and a double-click on the producer box opens the
 * producers list, then reruns show.
 */
#include "winelinks.h"

#include "cellar/companies.h"
#include "cellar/geography.h"
#include "shell/commandguard.h"
#include "shell/formboxes.h"
#include "shell/strlist.h"
#include "storage/datamodule.h"

#include <QLineEdit>
#include <QToolButton>

namespace {

// Both arrays are indexed by Link, so their order must stay Producer, Country, Region,
// Appellation.
constexpr const char *kIdFields[] = {"Id_Producer", "Id_Country", "Id_Region", "Id_Appellation"};
constexpr const char *kNames[] = {"Producer", "Country", "Region", "Appellation"};

} // namespace

// m_picked starts with one false entry per link.
WineLinks::WineLinks(TDataModule1 &data, QWidget *page, std::function<void()> producers)
    : QObject(page)
    , m_data(data)
    , m_producers(std::move(producers))
    , m_picked(4, false)
{
    for (int link = Producer; link <= Appellation; ++link) {
        const QByteArray name(kNames[link]);
        // Names come from kNames, e.g. "Ed_Region" with its button "Btn_Region"; the filter lets
        // eventFilter see Enter and double-clicks.
        QLineEdit *b = lineBox(page, QByteArray("Ed_" + name).constData(), 0, true);
        b->installEventFilter(this);
        QToolButton *pick = dropButton(page, QByteArray("Btn_" + name).constData());
        connect(pick, &QToolButton::clicked, this, [this, link] { this->pick(Link(link)); });
        m_boxes << b;
        m_buttons << pick;
    }
}

void WineLinks::show()
{
    // Every box is emptied and its picked flag cleared first, so choices from an earlier row do
    // not carry over.
    command::guard(m_data.ADOConnection1, [this] {
        for (int link = Producer; link <= Appellation; ++link)
            empty(Link(link));
        Connection &c = m_data.ADOConnection1;
        const Dataset &w = m_data.Wine;
        const auto id = [&w](Link link) { return w.integer(QLatin1String(kIdFields[link])); };
        const auto resetFrom = [this](Link first, Link last) {
            for (int link = first; link <= last; ++link)
                setLink(kIdFields[link], -1);
        };
        // A row that disappeared takes the levels below it along, so each
        // level is read after the one above it. An id not set yet reads as 0
        // and is left alone.
        const geography::Level levels[] = {geography::Level::Country, geography::Level::Region, geography::Level::Appellation};
        // levels[link - Country] maps Country, Region and Appellation to 0, 1 and 2. Example: if
        // the region id is 5 and no title is found, region and appellation are set to -1, so the
        // appellation step then sees -1 and resets nothing more.
        for (int link = Country; link <= Appellation; ++link) {
            if (const auto title = geography::titleOf(c, levels[link - Country], id(Link(link))))
                m_boxes[link]->setText(*title);
            else if (id(Link(link)) >= 0)
                resetFrom(Link(link), Appellation);
        }
        // Producer has no levels below it, so only its own id is reset.
        if (const auto title = companies::titleOf(c, id(Producer)))
            m_boxes[Producer]->setText(*title);
        else if (id(Producer) >= 0)
            resetFrom(Producer, Producer);
    });
    m_shown = true;
}

void WineLinks::pick(Link link)
{
    command::guard(m_data.ADOConnection1, [this, link] {
        Connection &c = m_data.ADOConnection1;
        const Dataset &w = m_data.Wine;
        QList<Named> rows;
        switch (link) {
        case Producer:
            rows = companies::list(c, companies::Kind::Producer);
            break;
        case Country:
            rows = geography::countries(c);
            break;
        case Region: {
            const QString country = m_boxes[Country]->text();
            // Regions follow the country title shown in its box, looked up again by title; an
            // empty box gives -1 without a lookup.
            rows = geography::regions(c, country.isEmpty() ? -1 : geography::countryByTitle(c, country));
            break;
        }
        case Appellation:
            // Appellations use the ids stored in the row, with -1 when a field gives nothing,
            // rather than the box titles.
            rows = geography::appellations(c, w.integer(QStringLiteral("Id_Region"), -1),
                                           w.integer(QStringLiteral("Id_Country"), -1));
            break;
        }
        // The callback wraps chosen in its own guard so its row writes are covered as well.
        PickNamed(m_boxes[link], rows,
                  [this, link](qint64 id) { command::guard(m_data.ADOConnection1, [this, link, id] { chosen(link, id); }); });
    });
}

void WineLinks::setLink(const char *idField, qint64 id)
{
    // The Wine row is put into editing before any field is written.
    m_data.Wine.ensureEditing();
    m_data.Wine.setValue(QLatin1String(idField), id);
}

void WineLinks::empty(Link link)
{
    m_boxes[link]->clear();
    // A cleared box also counts as not chosen by the user, so a later lower-level choice may fill
    // it.
    m_picked[link] = false;
}

void WineLinks::chosen(Link link, qint64 id)
{
    if (!m_shown)
        return;
    setLink(kIdFields[link], id);
    // A negative id marks the link as not chosen, so the levels above it stay open to filling.
    m_picked[link] = id >= 0;
    Connection &c = m_data.ADOConnection1;
    switch (link) {
    case Producer:
        return;
    // A new country makes region and appellation invalid, both in their boxes and in the row.
    case Country:
        empty(Region);
        empty(Appellation);
        setLink(kIdFields[Region], -1);
        setLink(kIdFields[Appellation], -1);
        return;
    case Region:
        empty(Appellation);
        setLink(kIdFields[Appellation], -1);
        // Example: a region picked while the country was only filled, or never set, fills the
        // country box and id from placeOfRegion; the country stays not picked, so the next region
        // choice may replace it again.
        if (m_picked[Country] || id < 0)
            return;
        if (const auto place = geography::placeOfRegion(c, id)) {
            m_boxes[Country]->setText(place->country.title);
            setLink(kIdFields[Country], place->country.id);
        }
        return;
    case Appellation:
        // Only the user's own region choice blocks this; otherwise country and region are both
        // filled, even over a country the user picked.
        if (m_picked[Region] || id < 0)
            return;
        if (const auto place = geography::placeOfAppellation(c, id)) {
            m_boxes[Country]->setText(place->country.title);
            setLink(kIdFields[Country], place->country.id);
            m_boxes[Region]->setText(place->region.title);
            setLink(kIdFields[Region], place->region.id);
        }
        return;
    }
}

bool WineLinks::eventFilter(QObject *watched, QEvent *event)
{
    // Objects other than the four boxes give -1 here and go to the default handling.
    const int link = int(m_boxes.indexOf(qobject_cast<QLineEdit *>(watched)));
    if (link < 0)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonDblClick && link == Producer && m_producers) {
        m_producers();
        // The producer may have been renamed or deleted there.
        show();
        return true;
    }
    if (isEnterKey(event)) {
        m_buttons[link]->click();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
