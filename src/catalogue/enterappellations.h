#pragma once
#include "cellar/geography.h"

#include <QDialog>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class TDataModule1;

// TEnterAppellations: countries, the regions of the chosen country and the
// appellations of the chosen region side by side, each with its count;
// entries added, renamed (a double-click, F2 or "&Modifier") and deleted
// with what lies below them. Every change is stored at once; closes with
// result 1.
class TEnterAppellations : public QDialog
{
    Q_OBJECT
public:
    explicit TEnterAppellations(TDataModule1 &dataModule, QWidget *parent = nullptr);

    qint64 selectedId(geography::Level level) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Column {
        QLabel *caption;
        QListWidget *list;
        QPushButton *add, *remove;
        QMenu *popup;
        QAction *popupAdd, *popupModify, *popupDelete;
    };
    Column makeColumn(geography::Level level, const char *name);
    Column &column(geography::Level level) { return m_columns[int(level)]; }
    const Column &column(geography::Level level) const { return m_columns[int(level)]; }

    // Fills the level (and those below it), selecting id or the first entry.
    void load(geography::Level level, qint64 select);
    void refreshCommands();
    void addEntry(geography::Level level);
    void renameEntry(geography::Level level);
    void deleteEntry(geography::Level level);

    TDataModule1 &m_data;
    Column m_columns[3];
    QPushButton *Btn_Close;
    bool m_loading = false;
};
