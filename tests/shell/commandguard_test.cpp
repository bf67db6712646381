/*
 * Checks command::guard, which runs a command, returns true when it finishes and false when it
 * throws, and on failure shows an error prompt. The tests read that prompt through prompt::asked
 * and prompt::lastText, and check the transaction depth and the WINE row count to see what the
 * guard rolled back and what it left to an outer Transaction. The last test covers each kind of
 * error and the slot wrapper command::guarded.
 */
#include "platform/cabinet.h"
#include "platform/prompt.h"
#include "shell/commandguard.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

class CommandGuard : public CellarTest
{
protected:
    void insertWine(const QString &title)
    {
        db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title) VALUES (1, ?)"), {title});
    }
};

TEST_F(CommandGuard, AFailedCommandIsSaidAndLeavesNothingOpen)
{
    // Counts are checked relative to this, so rows left by the fixture do not matter.
    const qint64 wines = count(QStringLiteral("WINE"));
    // A command that finishes is not said at all: no prompt is asked.
    EXPECT_TRUE(command::guard(db(), [&] { insertWine(QStringLiteral("Gardé")); }));
    EXPECT_TRUE(prompt::asked().isEmpty());

    // Begun without an owner that would roll it back: the guard does.
    const bool done = command::guard(
        db(),
        [&] {
            // The bare begin, the insert that succeeds, then the failing statement: the guard must
            // roll back the whole transaction, insert included.
            db().begin();
            insertWine(QStringLiteral("Perdu"));
            db().exec(QStringLiteral("INSERT INTO TABLE_ABSENTE VALUES (1)"));
        },
        QStringLiteral("L'alcool n'a pas pu être enregistré."));
    EXPECT_FALSE(done);
    EXPECT_FALSE(db().inTransaction());
    // Only the first command's row stays; the row inserted before the failure went with the
    // rollback.
    EXPECT_EQ(count(QStringLiteral("WINE")), wines + 1);
    // The lead text given to the guard comes first, on its own line.
    EXPECT_TRUE(prompt::lastText().startsWith(QStringLiteral("L'alcool n'a pas pu être enregistré.\n")))
        << prompt::lastText().toStdString();
    // What the engine reported, said in French, its own text kept as a detail.
    EXPECT_TRUE(prompt::lastText().contains(QStringLiteral("\nUne table attendue manque dans la base de données")))
        << prompt::lastText().toStdString();
    EXPECT_TRUE(prompt::lastText().endsWith(QStringLiteral("\nDétail : no such table: TABLE_ABSENTE")))
        << prompt::lastText().toStdString();
    EXPECT_EQ(prompt::asked().last().message.icon, prompt::Icon::Error);
    // The database still works for the next command.
    EXPECT_TRUE(command::guard(db(), [&] { insertWine(QStringLiteral("Après")); }));
    EXPECT_EQ(count(QStringLiteral("WINE")), wines + 2);
}

// Inside an outer Transaction, the guard unwinds only what the command opened and leaves the outer
// one open with its owner.
TEST_F(CommandGuard, AnOuterTransactionStaysWithItsOwner)
{
    const qint64 wines = count(QStringLiteral("WINE"));
    {
        Transaction outer(db());
        insertWine(QStringLiteral("Dehors"));
        EXPECT_FALSE(command::guard(db(), [&] {
            Transaction inner(db());
            db().begin(); // left open by a careless command
            throw DbError(QStringLiteral("refusé"));
        }));
        // The inner Transaction and the stray begin are both gone; the outer one's level remains.
        EXPECT_EQ(db().transactionDepth(), 1);
        // What failed inside cannot be committed by the outer owner.
        EXPECT_THROW(outer.commit(), DbError);
    }
    EXPECT_FALSE(db().inTransaction());
    // The outer Transaction left scope without a commit, so the row "Dehors" is gone too.
    EXPECT_EQ(count(QStringLiteral("WINE")), wines);
}

TEST_F(CommandGuard, EveryKindOfErrorIsSaid)
{
    const struct {
        std::function<void()> fail;
        const char *said;
    } cases[] = {
        {[] { throw DbError(QStringLiteral("base verrouillée")); }, "base verrouillée"},
        {[] { throw cabinet::Error(QStringLiteral("archive illisible")); }, "archive illisible"},
        {[] { throw std::runtime_error("plus de mémoire"); }, "Erreur inattendue : plus de mémoire"},
    };
    for (const auto &c : cases) {
        // Cleared so lastText is this case's message only.
        prompt::clear();
        // The form without a database, given no lead text: only the error's own text is said.
        EXPECT_FALSE(command::guard(c.fail)) << c.said;
        EXPECT_EQ(prompt::lastText(), QString::fromUtf8(c.said));
    }
    // The slot form drops the signal's arguments and still guards.
    prompt::clear();
    // Returns a callable; with a lead text, the message is the lead, a line break, then the
    // error's text.
    auto slot = command::guarded([] { throw DbError(QStringLiteral("occupée")); }, QStringLiteral("Échec."));
    slot();
    EXPECT_EQ(prompt::lastText(), QStringLiteral("Échec.\noccupée"));
}
