#pragma once
#include <QList>
#include <QString>

#include <optional>

class Connection;
class TDataModule1;

// Access passwords of dossiers. New passwords are kept as a salted PBKDF2
// hash (OpenSSL, HMAC-SHA256, 600,000 iterations); plain passwords of older
// versions and hashes with fewer iterations still work until they are
// replaced at their first correct entry.
namespace dossiers {

// "$pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>", 91 characters.
QString hashPassword(const QString &password);
bool isHashed(const QString &stored);
// An empty stored value means no password: then anything is accepted.
bool checkPassword(const QString &stored, const QString &typed);
// A stored password that should be hashed anew once it has been checked:
// plain text, or a hash weaker than the current one.
bool needsUpgrade(const QString &stored);

struct Entry {
    qint64 id = -1;
    QString name;
};
// Every dossier in the order MainFile returns them.
QList<Entry> list(TDataModule1 &data);
// Whether there is at least one dossier.
bool exist(TDataModule1 &data);
// The stored password of a dossier (empty when none or no such dossier).
QString storedPassword(TDataModule1 &data, qint64 id);
void setStoredPassword(TDataModule1 &data, qint64 id, const QString &stored);

// The dossier with the most wines (the lowest identifier among equals); none
// when the base has no dossier.
std::optional<qint64> fullest(Connection &c);
bool has(Connection &c, qint64 id);

} // namespace dossiers
