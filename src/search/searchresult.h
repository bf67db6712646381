#pragma once
#include <QDialog>
#include <optional>

class Dataset;
class ListModel;
class QPushButton;
class QTableView;
class TDataModuleQuery;

// The lines a search found, one per bottle line; Ok hands over the wine of
// the chosen line. Ok is offered only when there is a line to choose.
class TSearchResult : public QDialog
{
    Q_OBJECT
public:
    TSearchResult(Dataset &searchQuery, const QString &currency, QWidget *parent = nullptr);

    // WineId of the chosen line, -1 when none.
    qint64 chosenWine() const;

private:
    QTableView *Grid_Result;
    QPushButton *Btn_Ok;
    QPushButton *Btn_Cancel;

    Dataset &m_query;
    ListModel *m_model;
};

namespace search {

// Runs the search with where and shows what it found; the wine of the line
// the user chose, nothing on cancel. A database error (DbError) leaves the
// query closed and shows no window. The query is closed afterwards.
std::optional<qint64> showResult(TDataModuleQuery &module, const QString &where, const QString &currency, QWidget *parent);

} // namespace search
