#pragma once
#include "fields.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Links of an import: which column of the file fills which field. Written
// "label = column" in the links list.
namespace exchange {

struct Link {
    QString label;  // of the import catalogue
    QString column; // a column name of the file's header

    bool operator==(const Link &) const = default;
};

QString linkText(const Link &link);
// A links list line read back: the label before the first " = ", the
// column after it.
std::optional<Link> parseLink(const QString &text);

// The links made without the user, in header order. First each column
// whose name is a field's label, letter case ignored (a custom field by its
// first 23 characters, whatever its caption); then each column left whose
// name is one the field goes by in spreadsheets and cellar services, in
// French or in English (Wine, Vintage, Producer, Quantity, Price...),
// letter case, accents, blanks and punctuation ignored. A field and a
// column are linked once at most; "Localisation" is never imported.
QList<Link> automaticLinks(const QStringList &header, const FieldCatalogue &catalogue);

// The columns of the header no link names, in header order.
QStringList unlinkedColumns(const QStringList &header, const QList<Link> &links);

} // namespace exchange
