#pragma once
#include "platform/dataset.h"

#include <QWidget>
#include <functional>

class DatasetModel;
class QPushButton;
class QTableView;
class TDataModule1;

// The wine editor's bottle lines ("  DETAIL"): the grid, sorted on the
// column title last clicked, and the entry, line and exit commands, which
// belong to the main window.
class WineBottles : public QWidget
{
    Q_OBJECT
public:
    struct Commands {
        std::function<qint64(qint64 wine)> enter; // the new line's Id, or -1
        std::function<int(qint64 bottle)> edit;
        std::function<int(qint64 wine)> exit; // 1 when bottles were taken out
    };

    WineBottles(TDataModule1 &dataModule, const QString &currency, Commands commands, QWidget *parent);

    // Reads the lines of wine again, bottle (when listed) selected.
    void load(qint64 wine, qint64 bottle);
    void close() { m_lines.close(); }
    // Lines shown.
    int lineCount() const { return m_lines.isOpen() ? m_lines.recordCount() : 0; }
    // Field name of the column the lines are sorted on.
    QString sortKey() const { return m_sortKey; }
    void setSortKey(const QString &key) { m_sortKey = key; }

signals:
    // After a command ran, whatever it did.
    void changed();

private:
    qint64 selected() const;
    void sort(int column);
    void enter();
    void edit();
    void exit();
    void refreshCommands();

    TDataModule1 &m_data;
    Commands m_commands;
    Dataset m_lines;
    DatasetModel *m_model;
    QString m_sortKey = QStringLiteral("Vintage");
    qint64 m_wine = -1;

    QTableView *Grid_Bottle;
    QPushButton *Btn_Bottle_Add, *Btn_Bottle_Edit, *Btn_Bottle_Exit;
};
