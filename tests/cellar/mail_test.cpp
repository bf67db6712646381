/*
 * Tests the mail helpers: when the SMTP settings count as complete, the attachment entry string
 * that documents::attachmentEntry writes and mail::parseAttachment reads, the upload size expected
 * from the listed sizes, and the message mail::compose builds from the settings and a form. The
 * tests touch no network; mail::server only reports the connection settings.
 */
#include "cellar/documents.h"
#include "cellar/mail.h"
#include "storage/appsettings.h"

#include <gtest/gtest.h>

TEST(Mail, SettingsAreCompleteWithASenderAndAServer)
{
    const struct {
        const char *name, *email, *host;
        bool complete;
    } cases[] = {
        {"Cave", "cave@example.org", "smtp.example.org", true},
        {"", "cave@example.org", "smtp.example.org", false},
        {"Cave", "", "smtp.example.org", false},
        {"Cave", "cave@example.org", "", false},
    };
    // The sender name, sender address and host must all be non-empty; the port plays no part.
    for (const auto &c : cases) {
        AppSettings s;
        s.smtpName = QString::fromUtf8(c.name);
        s.smtpEmail = QString::fromUtf8(c.email);
        s.smtpHost = QString::fromUtf8(c.host);
        EXPECT_EQ(mail::SmtpSettingsComplete(s), c.complete) << c.name << c.email << c.host;
    }
}

TEST(Mail, ExpectedBytesCountPlainSizesAndAThirdMore)
{
    const auto entry = [](const char *size) {
        return documents::attachmentEntry(7, QStringLiteral("/tmp/a b.pdf"), QStringLiteral("PDF"), QString::fromUtf8(size));
    };
    // The Id is padded to six digits, and the path, type and size each follow their own %&x%
    // marker.
    EXPECT_EQ(entry("12 Ko"), QStringLiteral("000007%&a%/tmp/a b.pdf%&b%PDF%&c%12 Ko%&d%"));
    const mail::Attachment parsed = mail::parseAttachment(entry("12 Ko"));
    EXPECT_EQ(parsed.path, QStringLiteral("/tmp/a b.pdf"));
    EXPECT_EQ(parsed.type, QStringLiteral("PDF"));
    EXPECT_EQ(parsed.size, QStringLiteral("12 Ko"));

    // 100 + 50 + 10 = 160 Ko, taken as 160000 bytes, plus a third gives 213333 once truncated.
    EXPECT_EQ(mail::expectedBytes({entry("100 Ko"), entry("50 Ko"), entry("10 Ko")}), 213333);
    // A size with a blank inside is not a number; nothing countable, nothing expected.
    EXPECT_EQ(mail::expectedBytes({entry("1 234 Ko")}), 0);
    // A zero size and a size that is not a number add nothing.
    EXPECT_EQ(mail::expectedBytes({entry("0 Ko"), entry("inconnue")}), 0);
    EXPECT_EQ(mail::expectedBytes({}), 0);
}

TEST(Mail, TheMessageComesFromTheSettingsWithCopiesBlind)
{
    AppSettings s;
    s.smtpName = QStringLiteral("Jean@Cave");
    s.smtpEmail = QStringLiteral("jean@cave.fr");
    s.smtpHost = QStringLiteral("smtp.cave.fr");
    s.smtpPort = 2525;
    // The form fields are recipients, copies, subject, body, two flags and attachment paths; both
    // flags are true, so both message flags must come out set.
    const smtp::Message m = mail::compose(s, {QStringLiteral("a@x.fr; b@x.fr"),
                                              QStringLiteral("c@x.fr"),
                                              QStringLiteral("Sujet"),
                                              QStringLiteral("Corps"),
                                              true,
                                              true,
                                              {QStringLiteral("/tmp/Étiquette.jpg")}});
    // An '@' in the sender name becomes '_', and the reply address is the sender's address.
    EXPECT_EQ(m.fromName, QStringLiteral("Jean_Cave"));
    EXPECT_EQ(m.fromAddress, QStringLiteral("jean@cave.fr"));
    EXPECT_EQ(m.replyTo, QStringLiteral("jean@cave.fr"));
    // Recipients are split on ';' and trimmed. The copies all go to blind copy, leaving cc empty.
    EXPECT_EQ(m.to, (QStringList{QStringLiteral("a@x.fr"), QStringLiteral("b@x.fr")}));
    EXPECT_TRUE(m.cc.isEmpty());
    EXPECT_EQ(m.bcc, QStringList{QStringLiteral("c@x.fr")});
    EXPECT_TRUE(m.highPriority);
    EXPECT_TRUE(m.readReceipt);
    ASSERT_EQ(m.attachments.size(), 1);
    // The attachment name is the file name without its folder, accents kept.
    EXPECT_EQ(m.attachments[0].name, QStringLiteral("Étiquette.jpg"));
    EXPECT_EQ(mail::server(s).port, 2525);
}
