#include "shell/cardmodels.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A model over n wines whose reader records what it is asked for and names
// each card after its wine.
struct Lazy {
    WineCardModel model;
    std::vector<std::vector<qint64>> asked;
    bool failing = false;

    explicit Lazy(int n)
    {
        model.setReader([this](const std::vector<qint64> &ids) {
            asked.push_back(ids);
            if (failing)
                throw std::runtime_error("disque illisible");
            std::vector<mainlists::WineCard> cards;
            for (const qint64 id : ids) {
                mainlists::WineCard card;
                card.id = id;
                card.title = QStringLiteral("Vin %1").arg(id);
                cards.push_back(card);
            }
            return cards;
        });
        std::vector<mainlists::WineRow> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back({1000 + i, {double(i % 7), 0, 0}, i % 5 == 0});
        model.setRows(std::move(rows));
    }
};

} // namespace

TEST(WineCardModel, ReadsTheCardsOfAPageWhenOneIsAskedFor)
{
    Lazy lazy(100);
    const int page = WineCardModel::kPageSize;
    EXPECT_EQ(lazy.model.cardsRead(), 0); // a new list reads no card
    EXPECT_EQ(lazy.model.cardCount(), 100);
    EXPECT_EQ(lazy.model.idAt(40), 1040);
    EXPECT_EQ(lazy.model.rowOf(1040), 40);
    EXPECT_EQ(lazy.model.rowOf(5), -1);

    const mainlists::WineCard &card = lazy.model.card(40);
    EXPECT_EQ(card.title, QStringLiteral("Vin 1040"));
    EXPECT_EQ(card.stock, 40 % 7); // stock and alarm are the row's, not the reader's
    EXPECT_TRUE(card.alarm);
    ASSERT_EQ(lazy.asked.size(), 1u);
    EXPECT_EQ(lazy.asked[0].front(), 1000 + page);
    EXPECT_EQ(lazy.model.cardsRead(), page);
    EXPECT_TRUE(lazy.model.isRead(page));
    EXPECT_FALSE(lazy.model.isRead(0));

    // The same page is not read twice; the last page is short.
    lazy.model.card(page + 1);
    lazy.model.card(99);
    EXPECT_EQ(lazy.asked.size(), 2u);
    EXPECT_EQ(lazy.asked[1].size(), size_t(100 % page));
    EXPECT_EQ(lazy.model.data(lazy.model.index(99), CardRole).value<const void *>(), &lazy.model.card(99));
}

TEST(WineCardModel, KeepsAFewPagesAndReadsThemAgainAfterANewList)
{
    const int page = WineCardModel::kPageSize;
    Lazy lazy(page * (WineCardModel::kPagesKept + 4));
    for (int p = 0; p < WineCardModel::kPagesKept + 4; ++p)
        lazy.model.card(p * page);
    EXPECT_FALSE(lazy.model.isRead(0)); // the oldest pages went first
    EXPECT_TRUE(lazy.model.isRead((WineCardModel::kPagesKept + 3) * page));

    // Prefetching reads the pages of a range, and only them.
    const size_t before = lazy.asked.size();
    lazy.model.prefetch(-10, 5);
    EXPECT_EQ(lazy.asked.size(), before + 1);
    EXPECT_TRUE(lazy.model.isRead(5));
    lazy.model.prefetch(5, 1000000);
    EXPECT_TRUE(lazy.model.isRead(lazy.model.cardCount() - 1));

    lazy.model.setRows({{7, {}, false}});
    EXPECT_FALSE(lazy.model.isRead(0));
    EXPECT_EQ(lazy.model.card(0).title, QStringLiteral("Vin 7"));
}

TEST(WineCardModel, AChangedRowReachesItsCard)
{
    Lazy lazy(10);
    lazy.model.card(3);
    mainlists::WineCard renamed = lazy.model.card(3);
    renamed.title = QStringLiteral("Renommé");
    lazy.model.updateRow(3, {1003, {12, 1, 2}, false}, &renamed);
    EXPECT_EQ(lazy.model.card(3).title, QStringLiteral("Renommé"));
    EXPECT_EQ(lazy.model.card(3).stock, 12);
    EXPECT_EQ(lazy.model.rows()[3].totals.purchase, 1);
    // Without a new card, only the stock and the alarm follow.
    lazy.model.updateRow(4, {1004, {0, 0, 0}, true});
    EXPECT_EQ(lazy.model.card(4).title, QStringLiteral("Vin 1004"));
    EXPECT_TRUE(lazy.model.card(4).alarm);
    EXPECT_EQ(lazy.asked.size(), 1u); // none of this read the page again
}

// A failure while painting cannot be shown: the cards keep their stock.
TEST(WineCardModel, AReadThatFailsLeavesBareCards)
{
    Lazy lazy(3);
    lazy.failing = true;
    const mainlists::WineCard &card = lazy.model.card(1);
    EXPECT_EQ(card.id, 1001);
    EXPECT_EQ(card.stock, 1);
    EXPECT_TRUE(card.title.isEmpty());
}

// Cards read elsewhere are kept for the page they are the cards of, only.
TEST(WineCardModel, TakesAPageReadElsewhereOnlyForItsRows)
{
    const int page = WineCardModel::kPageSize;
    const auto cardsOf = [](qint64 first, int n) {
        std::vector<mainlists::WineCard> cards(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            cards[size_t(i)].id = first + i;
            cards[size_t(i)].title = QStringLiteral("Lu d'avance");
            cards[size_t(i)].stock = 99; // the row's is kept
        }
        return cards;
    };
    struct Case {
        const char *what;
        int index;
        std::vector<mainlists::WineCard> cards;
        bool kept;
    };
    const Case cases[] = {{"the first page", 0, cardsOf(1000, page), true},
                          {"the short last page", 3, cardsOf(1000 + 3 * page, 100 - 3 * page), true},
                          {"other wines", 0, cardsOf(1001, page), false},
                          {"too few", 0, cardsOf(1000, page - 1), false},
                          {"none", 0, {}, false},
                          {"past the end", 4, cardsOf(1000 + 4 * page, 1), false}};
    for (const Case &c : cases) {
        Lazy lazy(100);
        lazy.model.offerPage(c.index, c.cards);
        const int row = std::min(c.index * page, 99);
        EXPECT_EQ(lazy.model.isRead(row), c.kept) << c.what;
        EXPECT_EQ(lazy.model.card(row).title == QStringLiteral("Lu d'avance"), c.kept) << c.what;
        EXPECT_EQ(lazy.model.card(row).stock, lazy.model.rows()[size_t(row)].stock()) << c.what;
        EXPECT_EQ(lazy.asked.size(), c.kept ? 0u : 1u) << c.what;
    }
    // A page already read stays as it was read.
    Lazy lazy(10);
    lazy.model.card(0);
    lazy.model.offerPage(0, cardsOf(1000, 10));
    EXPECT_EQ(lazy.model.card(0).title, QStringLiteral("Vin 1000"));
}

// The rest of a list keeps the cards read of the rows it starts with, taking
// the new rows' stock; a page whose rows changed, or that the new list cuts
// short, is read again.
TEST(WineCardModel, TheRestOfAListKeepsTheCardsOfItsFirstRows)
{
    const int page = WineCardModel::kPageSize;
    const auto rowsOf = [](const std::vector<qint64> &ids) {
        std::vector<mainlists::WineRow> rows;
        for (const qint64 id : ids)
            rows.push_back({id, {9, 0, 0}, false});
        return rows;
    };
    std::vector<qint64> first, whole;
    for (int i = 0; i < 2 * page + 6; ++i)
        first.push_back(1000 + i);
    whole = first;
    for (int i = 0; i < 50; ++i)
        whole.push_back(5000 + i);

    Lazy lazy(2 * page + 6);
    for (const int row : {0, page, 2 * page})
        lazy.model.card(row);
    ASSERT_EQ(lazy.asked.size(), 3u);

    lazy.model.extendRows(rowsOf(whole));
    EXPECT_EQ(lazy.model.cardCount(), int(whole.size()));
    EXPECT_TRUE(lazy.model.isRead(0));
    EXPECT_TRUE(lazy.model.isRead(page));
    EXPECT_FALSE(lazy.model.isRead(2 * page)); // its six rows became a page of 32
    EXPECT_EQ(lazy.model.card(3).stock, 9);
    EXPECT_EQ(lazy.model.card(2 * page + 10).id, 5004);
    EXPECT_EQ(lazy.asked.size(), 4u);

    // A list that differs from row 40 on keeps the first page only.
    std::vector<qint64> other = whole;
    other[40] = 7;
    lazy.model.extendRows(rowsOf(other));
    EXPECT_TRUE(lazy.model.isRead(0));
    EXPECT_FALSE(lazy.model.isRead(page));

    // A shorter list with the same first rows: the last page it keeps is
    // whole in it.
    lazy.model.card(page);
    lazy.model.extendRows(rowsOf(std::vector<qint64>(other.begin(), other.begin() + page + 3)));
    EXPECT_TRUE(lazy.model.isRead(0));
    EXPECT_FALSE(lazy.model.isRead(page));
    EXPECT_EQ(lazy.model.card(page + 2).id, other[size_t(page) + 2]);
}
