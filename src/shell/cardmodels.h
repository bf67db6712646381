#pragma once
#include "cellar/mainlists.h"

#include <QAbstractListModel>
#include <functional>
#include <unordered_map>

// The card panes' models: one row per card, then filler rows so the pane
// looks like a full sheet. CardRole gives a pointer to the card, null on a
// filler row.
enum CardRoles { CardRole = Qt::UserRole + 1 };

// What a card pane needs of its model, whatever its cards.
class CardListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;
    virtual int cardCount() const = 0;
    virtual qint64 idAt(int row) const = 0;
    virtual int rowOf(qint64 id) const = 0;
    // At least one filler row, more when the cards do not fill the pane.
    virtual void setFillers(int fillers) = 0;
    // The rows first to last are about to be seen: a model that reads its
    // cards on demand reads them now rather than while they are painted.
    virtual void prefetch(int first, int last)
    {
        Q_UNUSED(first)
        Q_UNUSED(last)
    }
};

template <typename Card>
class CardModel : public CardListModel
{
public:
    using CardListModel::CardListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_cards.size()) + m_fillers; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != CardRole || index.row() >= int(m_cards.size()))
            return {};
        return QVariant::fromValue(static_cast<const void *>(&m_cards[size_t(index.row())]));
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.row() < int(m_cards.size()) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
    }

    void setCards(std::vector<Card> cards)
    {
        beginResetModel();
        m_cards = std::move(cards);
        endResetModel();
    }
    void setFillers(int fillers) override
    {
        fillers = std::max(fillers, m_cards.empty() ? 0 : 1);
        if (fillers == m_fillers)
            return;
        beginResetModel();
        m_fillers = fillers;
        endResetModel();
    }
    const std::vector<Card> &cards() const { return m_cards; }
    int cardCount() const override { return int(m_cards.size()); }
    qint64 idAt(int row) const override { return row >= 0 && row < cardCount() ? m_cards[size_t(row)].id : -1; }
    int rowOf(qint64 id) const override
    {
        for (int r = 0; r < cardCount(); ++r)
            if (m_cards[size_t(r)].id == id)
                return r;
        return -1;
    }

private:
    std::vector<Card> m_cards;
    int m_fillers = 0;
};

using BottleCardModel = CardModel<mainlists::BottleCard>;

// The wine pane's model. It holds the list's rows (what orders the cards,
// their stock, alarm and sums) for every wine, and the cards' texts and
// pictures only for pages of rows that were asked for, a few pages at a
// time: a cellar of any size costs the same to show and to scroll.
class WineCardModel : public CardListModel
{
public:
    // Reads the cards of these wines, in this order.
    using Reader = std::function<std::vector<mainlists::WineCard>(const std::vector<qint64> &ids)>;
    static constexpr int kPageSize = 32;
    // A long list shows its first rows (more than any pane shows) before the
    // rest is read.
    static constexpr int kFirstRows = 2 * kPageSize;
    static constexpr int kPagesKept = 16;

    using CardListModel::CardListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setReader(Reader reader) { m_reader = std::move(reader); }
    // A new list: every card is read again when it is next asked for.
    void setRows(std::vector<mainlists::WineRow> rows);
    // The whole list whose first rows are held: the pages read of rows it
    // starts with keep their cards, with the new rows' stock and alarm.
    void extendRows(std::vector<mainlists::WineRow> rows);
    const std::vector<mainlists::WineRow> &rows() const { return m_rows; }
    // Row row's values changed; its card, when read, takes the new stock and
    // alarm, and becomes card when one is given. The caller repaints the
    // row: a change of data would make the view lay out every row again.
    void updateRow(int row, const mainlists::WineRow &values, const mainlists::WineCard *card = nullptr);
    // Whether the card of row has been read and is still kept.
    bool isRead(int row) const;
    // The card of row, read with its page when it is not kept.
    const mainlists::WineCard &card(int row) const;
    // How many cards were read so far, to show that only those in sight are.
    qint64 cardsRead() const { return m_cardsRead; }

    int cardCount() const override { return int(m_rows.size()); }
    qint64 idAt(int row) const override { return row >= 0 && row < cardCount() ? m_rows[size_t(row)].id : -1; }
    int rowOf(qint64 id) const override;
    void setFillers(int fillers) override;
    void prefetch(int first, int last) override;
    // The cards of page index (its kPageSize rows) read elsewhere: kept
    // when they are its rows' cards, in their order, and it is not read yet.
    void offerPage(int index, std::vector<mainlists::WineCard> cards);

private:
    struct Page {
        std::vector<mainlists::WineCard> cards;
        quint64 used = 0;
    };
    const Page &page(int index) const;
    // Keeps the cards of page index, with their rows' stock and alarm.
    const Page &keep(int index, std::vector<mainlists::WineCard> cards) const;
    int pageEnd(int index) const { return std::min(cardCount(), (index + 1) * kPageSize); }

    std::vector<mainlists::WineRow> m_rows;
    int m_fillers = 0;
    Reader m_reader;
    // Read on demand, also while painting, hence mutable.
    mutable std::unordered_map<int, Page> m_pages;
    mutable quint64 m_clock = 0;
    mutable qint64 m_cardsRead = 0;
};

inline const mainlists::WineCard *wineCardOf(const QModelIndex &index)
{
    return static_cast<const mainlists::WineCard *>(index.data(CardRole).value<const void *>());
}

inline const mainlists::BottleCard *bottleCardOf(const QModelIndex &index)
{
    return static_cast<const mainlists::BottleCard *>(index.data(CardRole).value<const void *>());
}
