#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class Connection;
class TDataModule1;

// Cellar exits and the movement history: the queries and the writes,
// without windows.
namespace movements {

// A movement's ActionType: bottles in or out of the cellar.
enum class Kind { Enter = 1, Exit = 2 };

// The wine's bottle lines with their marks, oldest vintage first.
QStringList bottleExitList(qint64 wine);
// Movements with their wine; the WHERE line matches no dossier until set.
QStringList historicList();
// WHERE line of historicList() for the movements of the kind of one wine,
// or of a dossier in a year.
QString historyOfWine(Kind kind, qint64 wine);
QString historyOfYear(qint64 dossier, Kind kind, int year);
// The same dossier and kind for a printed history, the year to follow.
QString historyReportCondition(qint64 dossier, Kind kind);
// First and last date of the dossier's movements of the kind; nothing when
// it has none.
struct Period {
    QDate first, last;
};
std::optional<Period> period(Connection &c, qint64 dossier, Kind kind);
// Deletes one movement; the bottle lines stay as they are.
void remove(Connection &c, qint64 movement);

// What the exit window shows and asks for a total of marked bottles.
QString exitHeader(int total);
QString exitQuestion(int total);

// Clears the marks of the wine's lines.
void resetMarks(Connection &c, qint64 wine);
// Moves the line's mark by delta within 0..Quantity; whether it moved.
bool changeMark(Connection &c, qint64 bottle, int delta);

struct Occasion {
    QDate date;
    QString event, appreciation, guest, dish;
};

// Takes the marked bottles of the wine out in one transaction: lowers each
// line, writes one movement per line, deletes the lines left empty.
// Returns the bottles taken out; throws DbError with nothing written.
int exitBottles(Connection &c, qint64 dossier, qint64 wine, const Occasion &occasion);

// Records the entry of the current row of the Bottle dataset into the
// cellar: one HISTORIC row dated today. Returns the movement's Id.
qint64 writeEntry(TDataModule1 &data);

} // namespace movements
