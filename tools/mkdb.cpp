// Builds the template database: the schema, the seed data and the version
// record, in one transaction, into a fresh file.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Reads the whole file as bytes; false only when it cannot be opened.
bool readFile(const char *path, std::string &out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

bool run(sqlite3 *db, const std::string &sql, const char *what)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    // SQLite may leave error null, hence the "?" shown then.
    std::fprintf(stderr, "mkdb: %s: %s\n", what, error ? error : "?");
    sqlite3_free(error);
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // Needs an output, a version and at least one script.
    if (argc < 5) {
        std::fprintf(stderr, "usage: mkdb OUTPUT VERSION SCRIPT.sql...\n");
        return 2;
    }
    const std::string output = argv[1];
    const std::string version = argv[2];
    // A file left from an earlier run is removed so the database starts empty; the failure when
    // none exists is ignored.
    std::remove(output.c_str());
    sqlite3 *db = nullptr;
    if (sqlite3_open(output.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "mkdb: cannot create %s\n", output.c_str());
        return 1;
    }
    // page_size is set before anything is written, as it only takes effect on an empty database;
    // BEGIN opens the transaction that covers every script.
    bool ok = run(db, "PRAGMA page_size=4096; BEGIN", "begin");
    // Scripts run in command-line order, and the first unreadable or failing one stops the rest.
    for (int i = 3; ok && i < argc; ++i) {
        std::string sql;
        ok = readFile(argv[i], sql) && run(db, sql, argv[i]);
    }
    // The version is stored as a row whose three id columns hold -99. VACUUM comes after COMMIT
    // because SQLite cannot vacuum inside a transaction.
    ok =
        ok
        && run(db, "INSERT INTO OBJECT_VAL_STR (ID_CLASS, ID_ATTRIBUTE, USERID, VALUE) VALUES (-99, -99, -99, '" + version + "')",
               "version")
        && run(db, "COMMIT", "commit") && run(db, "VACUUM", "vacuum");
    sqlite3_close(db);
    // On any failure the partial file is removed, so a failed run leaves no output.
    if (!ok)
        std::remove(output.c_str());
    return ok ? 0 : 1;
}
