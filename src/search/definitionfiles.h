#pragma once
#include "definition.h"

#include <QList>
#include <QString>

class Connection;

// The two files of the program's Query/ and Stat/ folders the builders
// read: the tree of fields to choose from (FieldsTree.def) and the FROM
// clause with the dossier column (DataBase.def). Their format is described
// in resources/Query/FORMAT.md.
namespace queries {

// "Query/" or "Stat/" under the program folder.
QString definitionFolder(const QString &programFolder, Kind kind);

// A node of the field tree: a folder, or a field with its reference.
struct FieldNode {
    int depth = 0;
    QString caption;
    bool isField = false;
    FieldRef ref;
    // The field as a definition writes it: caption and reference.
    QString line() const { return caption + u'[' + ref.text() + u']'; }
};

// The nodes of a FieldsTree.def text, in file order: the leading TABs give
// the depth, lines before the first one without a TAB are left out.
// "#String" + key becomes the text of that key in the language section
// "Query" or "Stat" ("Empty" when missing); "#Dossier" becomes the open
// dossier's id. A caption holding a statement from "SELECT " up to "[" shows
// the first value the statement gives (run on c; the line is left out
// without c or when the statement fails). Lines that cannot be read are
// left out.
QList<FieldNode> parseFieldsTree(const QString &text, Kind kind, Connection *c, qint64 dossier);
// The same from the file (Windows-1252 or UTF-8); nothing when it is missing.
QList<FieldNode> readFieldsTree(const QString &path, Kind kind, Connection *c, qint64 dossier);

// A column the statistics builder can sum besides the number fields: a
// caption and a product of columns ("BOTTLE.PurchaseValue*BOTTLE.Quantity").
struct SumField {
    QString caption;
    QString column;
};

// What DataBase.def says.
struct DatabaseDef {
    QString from;          // its second line: the FROM clause without "FROM "
    QString dossierColumn; // its fourth line, may be empty
    QString countColumn;   // the line after the last "[COUNT FIELD]"
    QList<SumField> sums;  // one per "[SUM FIELD]", from the line after it
};
DatabaseDef parseDatabaseDef(const QString &text);
// From the file; throws DefinitionError when it is missing or has no FROM clause.
DatabaseDef readDatabaseDef(const QString &path);

// A counted column as a statistic may hold it: "table.column", or a product
// of two such, names only.
bool isCountedColumn(const QString &column);

} // namespace queries
