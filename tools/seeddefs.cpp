// Puts the shipped saved queries and statistics into the template database
// with the import the schema upgrade uses, so that both read the same files.
#include "platform/connection.h"
#include "storage/definitionimport.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: seeddefs DATABASE PROGRAM_FOLDER/\n");
        return 2;
    }
    const QString database = QString::fromLocal8Bit(argv[1]);
    const QString program = QString::fromLocal8Bit(argv[2]);
    try {
        Connection c;
        c.openFile(database);
        const int queries = definitionimport::importQueries(c, program + QStringLiteral("Query/"));
        const int statistics = definitionimport::importStatistics(c, program + QStringLiteral("Stat/"), QString());
        if (queries == 0 || statistics == 0) {
            std::fprintf(stderr, "seeddefs: no saved query or statistic found under %s\n", argv[2]);
            return 1;
        }
        return 0;
    } catch (const DbError &e) {
        std::fprintf(stderr, "seeddefs: %s\n", e.message().toUtf8().constData());
        return 1;
    }
}
