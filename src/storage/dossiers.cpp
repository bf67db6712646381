/*
 * Hashes, checks and stores dossier passwords and looks dossiers up. A stored hash is kPrefix
 * followed by iterations, salt and hash in base64, separated by '$'. isHashed, checkPassword and
 * needsUpgrade all go through parse, so a value parse rejects is treated as plain text. The
 * functions reading or writing one dossier's password go through DossierRow, which narrows
 * MainFile's SQL to one Id and restores it afterwards.
 */
#include "dossiers.h"

#include "platform/cryptolib.h"
#include "storage/datamodule.h"

#include <QRandomGenerator>

namespace dossiers {

namespace {

const QString kPrefix = QStringLiteral("$pbkdf2-sha256$");
// Current guidance for PBKDF2-HMAC-SHA256; values stored with fewer
// iterations (60,000 in earlier versions) are still read, and rehashed at
// their next correct entry.
constexpr int kIterations = 600000;
constexpr int kSaltBytes = 16;
constexpr int kMaxIterations = 2'000'000; // a stored value cannot make checking hang

QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations)
{
    QByteArray out(32, Qt::Uninitialized);
    const cryptolib::Functions &crypto = cryptolib::functions();
    const int ok = crypto.PKCS5_PBKDF2_HMAC(
        password.constData(), int(password.size()), reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
        iterations, crypto.EVP_sha256(), int(out.size()), reinterpret_cast<unsigned char *>(out.data()));
    // A failed derivation returns an empty array, which checkPassword never accepts as a match.
    return ok == 1 ? out : QByteArray();
}

// Same time whatever the position of the first difference.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    // Only the contents are compared in constant time; a size difference returns at once.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

struct Parsed {
    int iterations = 0;
    QByteArray salt, hash;
    bool valid = false;
};

Parsed parse(const QString &stored)
{
    Parsed p;
    if (!stored.startsWith(kPrefix))
        return p;
    const QStringList parts = stored.mid(kPrefix.size()).split(u'$');
    if (parts.size() != 3)
        return p;
    bool ok = false;
    p.iterations = parts[0].toInt(&ok);
    const auto decode = [](const QString &s, QByteArray &to) {
        const auto r = QByteArray::fromBase64Encoding(s.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        to = r.decoded;
        return bool(r) && !to.isEmpty();
    };
    // Invalid when the iteration count is not a number or lies outside 1..kMaxIterations, or when
    // the salt or hash is bad base64 or decodes to nothing.
    p.valid = ok && p.iterations > 0 && p.iterations <= kMaxIterations && decode(parts[1], p.salt) && decode(parts[2], p.hash);
    return p;
}

// Keeps the SQL of MainFile and puts it back whatever happens.
class DossierRow
{
public:
    DossierRow(Dataset &ds, qint64 id)
        : m_ds(ds)
        , m_sql(ds.sql())
    {
        m_ds.close();
        // Adds a WHERE line to the kept SQL lines. If open throws, the constructor restores the
        // SQL itself, because the destructor does not run for an object whose construction failed.
        m_ds.setSql(m_sql + QStringList{QStringLiteral("WHERE Id=%1").arg(id)});
        try {
            m_ds.open();
        } catch (...) {
            m_ds.setSql(m_sql);
            throw;
        }
    }
    ~DossierRow()
    {
        m_ds.close();
        m_ds.setSql(m_sql);
    }
    Dataset &operator*() { return m_ds; }
    Dataset *operator->() { return &m_ds; }

private:
    Dataset &m_ds;
    QStringList m_sql;
};

} // namespace

QString hashPassword(const QString &password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // kSaltBytes random bytes from the system generator make two hashes of the same password
    // differ.
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray hash = pbkdf2(password.toUtf8(), salt, kIterations);
    return kPrefix + QString::number(kIterations) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$'
           + QString::fromLatin1(hash.toBase64());
}

bool isHashed(const QString &stored)
{
    return parse(stored).valid;
}

bool checkPassword(const QString &stored, const QString &typed)
{
    // Empty means no password, so any typed text passes; a value that does not parse is compared
    // as plain text.
    if (stored.isEmpty())
        return true;
    const Parsed p = parse(stored);
    if (!p.valid)
        return sameBytes(stored.toUtf8(), typed.toUtf8());
    // The stored iteration count is used, so hashes made with fewer iterations still verify.
    const QByteArray computed = pbkdf2(typed.toUtf8(), p.salt, p.iterations);
    return !computed.isEmpty() && sameBytes(computed, p.hash);
}

bool needsUpgrade(const QString &stored)
{
    if (stored.isEmpty())
        return false;
    const Parsed p = parse(stored);
    // Plain values and hashes with fewer than kIterations ask for rehashing; an empty value never
    // does.
    return !p.valid || p.iterations < kIterations;
}

QList<Entry> list(TDataModule1 &data)
{
    QList<Entry> entries;
    Dataset &ds = data.MainFile;
    ds.close();
    ds.open();
    // Reads every row with MainFile's current SQL; MainFile is left closed afterwards.
    for (ds.first(); !ds.eof(); ds.next())
        entries.append({ds.integer(QStringLiteral("ID")), ds.text(QStringLiteral("LoginName"))});
    ds.close();
    return entries;
}

bool exist(TDataModule1 &data)
{
    return data.scalarQuery(QStringLiteral("SELECT Count(*) FROM PROFILES")) > 0;
}

QString storedPassword(TDataModule1 &data, qint64 id)
{
    DossierRow row(data.MainFile, id);
    // A missing dossier gives an empty text, which checkPassword takes as no password.
    return row->isEmpty() ? QString() : row->text(QStringLiteral("LoginPassword"));
}

void setStoredPassword(TDataModule1 &data, qint64 id, const QString &stored)
{
    DossierRow row(data.MainFile, id);
    if (row->isEmpty())
        return;
    row->edit();
    row->setValue(QStringLiteral("LoginPassword"), stored);
    row->post();
}

std::optional<qint64> fullest(Connection &c)
{
    // The LEFT JOIN keeps dossiers with no wine as count 0; the first row of this ordering holds
    // the most wines, ties going to the lowest ID; an invalid result means no row.
    const QVariant id = c.scalar(QStringLiteral("SELECT PROFILES.ID FROM PROFILES LEFT JOIN WINE ON WINE.Id_File = PROFILES.ID "
                                                "GROUP BY PROFILES.ID ORDER BY Count(WINE.Id) DESC, PROFILES.ID"));
    if (!id.isValid())
        return std::nullopt;
    return id.toLongLong();
}

bool has(Connection &c, qint64 id)
{
    return c.scalar(QStringLiteral("SELECT ID FROM PROFILES WHERE ID=?"), {id}).isValid();
}

} // namespace dossiers
