#include "storage/dossiers.h"

#include <gtest/gtest.h>

TEST(DossierPasswords, HashedAndLegacyValues)
{
    const QString hashed = dossiers::hashPassword(QStringLiteral("Château7"));
    EXPECT_TRUE(dossiers::isHashed(hashed));
    EXPECT_LE(hashed.size(), 128);
    EXPECT_NE(hashed, dossiers::hashPassword(QStringLiteral("Château7"))); // salted

    struct Case {
        QString stored, typed;
        bool accepted, upgrade;
    };
    const Case cases[] = {
        {hashed, QStringLiteral("Château7"), true, false},
        {hashed, QStringLiteral("château7"), false, false},
        {hashed, QStringLiteral("Château"), false, false},
        {hashed, QString(), false, false},
        {QStringLiteral("Secret"), QStringLiteral("Secret"), true, true},
        {QStringLiteral("Secret"), QStringLiteral("SECRET"), false, true},
        {QStringLiteral("Secret"), QStringLiteral("Secret "), false, true},
        {QString(), QStringLiteral("anything"), true, false},
        // Looks like a hash but is not one: an old plain password.
        {QStringLiteral("$pbkdf2-sha256$x"), QStringLiteral("$pbkdf2-sha256$x"), true, true},
        {hashed.left(hashed.size() - 4) + QStringLiteral("AAA="), QStringLiteral("Château7"), false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(dossiers::checkPassword(c.stored, c.typed), c.accepted)
            << c.stored.toStdString() << " / " << c.typed.toStdString();
        EXPECT_EQ(dossiers::needsUpgrade(c.stored), c.upgrade) << c.stored.toStdString();
    }
}

// New values carry today's work factor; those of earlier versions (60,000
// iterations) are still accepted and asked to be rehashed; a stored cost
// beyond the cap is not a hash the program computes.
TEST(DossierPasswords, WorkFactor)
{
    const QString hashed = dossiers::hashPassword(QStringLiteral("Château7"));
    EXPECT_TRUE(hashed.startsWith(QStringLiteral("$pbkdf2-sha256$600000$"))) << hashed.toStdString();
    EXPECT_FALSE(dossiers::needsUpgrade(hashed));

    const QString earlier =
        QStringLiteral("$pbkdf2-sha256$60000$AAECAwQFBgcICQoLDA0ODw==$18ufHP4j9j6dpLHo13LQnWzWpe57skRQjUx3eYvXjbo=");
    EXPECT_TRUE(dossiers::checkPassword(earlier, QStringLiteral("Château7")));
    EXPECT_FALSE(dossiers::checkPassword(earlier, QStringLiteral("Chateau7")));
    EXPECT_TRUE(dossiers::needsUpgrade(earlier));

    // Five million iterations: refused as a hash, so checking cannot be made to hang.
    const QString costly =
        QStringLiteral("$pbkdf2-sha256$5000000$AAECAwQFBgcICQoLDA0ODw==$X3rOeQsvs4uteK5UF7tgXE6zIuj0gFB111sCHFzSNJI=");
    EXPECT_FALSE(dossiers::isHashed(costly));
    EXPECT_FALSE(dossiers::checkPassword(costly, QStringLiteral("Château7")));
}
