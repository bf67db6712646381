/*
 * Serves the wine pane's cards from a list of rows held whole, reading card texts and pictures one
 * page of kPageSize rows at a time through the reader and keeping at most kPagesKept pages,
 * dropping the least recently used first. data and card read a missing page on demand, even while
 * painting, and prefetch and offerPage fill pages before that. Every kept card's id, stock and
 * alarm are set from its row, so setRows drops all pages, while extendRows and updateRow keep the
 * cards that still match the rows.
 */
#include "cardmodels.h"

#include <QtDebug>
#include <algorithm>
#include <exception>

namespace {

// Whoever read a card, its stock and alarm are its row's.
void takeRowValues(mainlists::WineCard &card, const mainlists::WineRow &row)
{
    card.stock = row.stock();
    card.alarm = row.alarm;
}

} // namespace

int WineCardModel::rowCount(const QModelIndex &parent) const
{
    // Rows from cardCount on are fillers.
    return parent.isValid() ? 0 : cardCount() + m_fillers;
}

QVariant WineCardModel::data(const QModelIndex &index, int role) const
{
    // A filler row answers no card, so wineCardOf gives null for it.
    if (role != CardRole || index.row() >= cardCount())
        return {};
    return QVariant::fromValue(static_cast<const void *>(&card(index.row())));
}

Qt::ItemFlags WineCardModel::flags(const QModelIndex &index) const
{
    // Filler rows stay enabled but cannot be selected.
    return index.row() < cardCount() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
}

void WineCardModel::setRows(std::vector<mainlists::WineRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_pages.clear();
    endResetModel();
}

void WineCardModel::extendRows(std::vector<mainlists::WineRow> rows)
{
    size_t same = 0;
    // same counts the leading rows whose ids match: old ids 1,2,3,4 and new ids 1,2,5 give 2.
    while (same < rows.size() && same < m_rows.size() && rows[same].id == m_rows[same].id)
        ++same;
    beginResetModel();
    m_rows = std::move(rows);
    // A page stays when all its rows, and only they, are still the same.
    std::erase_if(m_pages, [&](const auto &kept) {
        // With kPageSize 32 and same 70, pages 0 and 1 (ending at 32 and 64) stay and page 2 goes.
        // A page whose length changed also goes: for a 40-row list cut to 35, page 1 ends at 35
        // but holds 8 cards.
        const int end = pageEnd(kept.first);
        return size_t(end) > same || kept.second.cards.size() != size_t(end - kept.first * kPageSize);
    });
    // Kept cards take the new rows' stock and alarm.
    for (auto &[index, page] : m_pages)
        for (size_t i = 0; i < page.cards.size(); ++i)
            takeRowValues(page.cards[i], m_rows[size_t(index * kPageSize) + i]);
    endResetModel();
}

void WineCardModel::updateRow(int row, const mainlists::WineRow &values, const mainlists::WineCard *card)
{
    // An out-of-range row is ignored.
    if (row < 0 || row >= cardCount())
        return;
    m_rows[size_t(row)] = values;
    const auto found = m_pages.find(row / kPageSize);
    // A page not kept takes these values from m_rows when it is read.
    if (found == m_pages.end())
        return;
    mainlists::WineCard &kept = found->second.cards[size_t(row % kPageSize)];
    if (card)
        kept = *card;
    takeRowValues(kept, values);
}

bool WineCardModel::isRead(int row) const
{
    return row >= 0 && row < cardCount() && m_pages.count(row / kPageSize) > 0;
}

const mainlists::WineCard &WineCardModel::card(int row) const
{
    return page(row / kPageSize).cards[size_t(row % kPageSize)];
}

const WineCardModel::Page &WineCardModel::page(int index) const
{
    const auto found = m_pages.find(index);
    if (found != m_pages.end()) {
        // The clock stamp marks the page as last used, for eviction in keep.
        found->second.used = ++m_clock;
        return found->second;
    }
    std::vector<qint64> ids;
    for (int r = index * kPageSize; r < pageEnd(index); ++r)
        ids.push_back(m_rows[size_t(r)].id);
    std::vector<mainlists::WineCard> cards;
    // With no reader, or one that throws, cards stays empty and keep pads it to blank cards that
    // carry only id, stock and alarm.
    try {
        if (m_reader)
            cards = m_reader(ids);
    } catch (const std::exception &e) {
        // Asked for while painting, where nothing can be shown to the user:
        // the cards keep their stock and are read again with the list.
        qWarning("Cartes des vins illisibles : %s", e.what());
        cards.clear();
    }
    return keep(index, std::move(cards));
}

const WineCardModel::Page &WineCardModel::keep(int index, std::vector<mainlists::WineCard> cards) const
{
    // Evicts the page with the oldest stamp, by a linear scan of at most kPagesKept pages.
    if (int(m_pages.size()) >= kPagesKept) {
        const auto oldest = std::min_element(m_pages.begin(), m_pages.end(),
                                             [](const auto &a, const auto &b) { return a.second.used < b.second.used; });
        m_pages.erase(oldest);
    }
    const int first = index * kPageSize;
    Page page{std::move(cards), ++m_clock};
    // Pads or cuts to the page's row count, so each row gets exactly one card whatever the reader
    // returned.
    page.cards.resize(size_t(pageEnd(index) - first));
    for (size_t i = 0; i < page.cards.size(); ++i) {
        const mainlists::WineRow &values = m_rows[size_t(first) + i];
        page.cards[i].id = values.id;
        takeRowValues(page.cards[i], values);
    }
    // Padded blank cards count as read too.
    m_cardsRead += qint64(page.cards.size());
    return m_pages.emplace(index, std::move(page)).first->second;
}

void WineCardModel::offerPage(int index, std::vector<mainlists::WineCard> cards)
{
    const int first = index * kPageSize;
    // Refused when the page is out of range, the wrong length or already kept.
    if (first < 0 || first >= cardCount() || int(cards.size()) != pageEnd(index) - first || m_pages.count(index) > 0)
        return;
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i].id != m_rows[size_t(first) + i].id)
            return;
    keep(index, std::move(cards));
}

int WineCardModel::rowOf(qint64 id) const
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [id](const mainlists::WineRow &r) { return r.id == id; });
    return found == m_rows.end() ? -1 : int(found - m_rows.begin());
}

void WineCardModel::setFillers(int fillers)
{
    // A list with rows keeps at least one filler, and an unchanged count skips the reset.
    fillers = std::max(fillers, m_rows.empty() ? 0 : 1);
    if (fillers == m_fillers)
        return;
    beginResetModel();
    m_fillers = fillers;
    endResetModel();
}

void WineCardModel::prefetch(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, cardCount() - 1);
    // first 30 and last 40 read pages 0 and 1; the first <= last test stops an empty or reversed
    // range.
    for (int index = first / kPageSize; first <= last && index <= last / kPageSize; ++index)
        page(index);
}
