#pragma once
#include "cellar/sortfiles.h"

#include <QDialog>

class Connection;
class QListWidget;
class QListWidgetItem;

// The sort window: the fields of a sort file as a tick list, at most ten
// ticked. OK writes the ticks back into the file (only the marks change);
// Cancel leaves the file as it was.
class TSortList : public QDialog
{
    Q_OBJECT
public:
    // The file must exist (the caller checks); title as the caller gives it.
    TSortList(Connection &db, qint64 dossier, const QString &path,
              const QString &title = QStringLiteral("  Trier la base sur ..."), QWidget *parent = nullptr);

    void accept() override;

private:
    void ticked(QListWidgetItem *item);

    sortfiles::SortFile m_file;
    QListWidget *CheckList_Sort;
    int m_ticks = 0;
    bool m_loading = true;
};
