#pragma once
#include "cellar/mainlists.h"

#include <QAbstractListModel>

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
    // A card's content changes, never its size: the caller repaints its row.
    // dataChanged would make the list view lay out every row again.
    void replaceQuietly(int row, Card card)
    {
        if (row >= 0 && row < int(m_cards.size()))
            m_cards[size_t(row)] = std::move(card);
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

using WineCardModel = CardModel<mainlists::WineCard>;
using BottleCardModel = CardModel<mainlists::BottleCard>;

inline const mainlists::WineCard *wineCardOf(const QModelIndex &index)
{
    return static_cast<const mainlists::WineCard *>(index.data(CardRole).value<const void *>());
}

inline const mainlists::BottleCard *bottleCardOf(const QModelIndex &index)
{
    return static_cast<const mainlists::BottleCard *>(index.data(CardRole).value<const void *>());
}
