#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Connection;
class Dataset;
class TStrList;

// Editor of one value list (a column of the first COMBOITEMS row).
class TComboList : public QDialog
{
    Q_OBJECT
public:
    TComboList(const QString &caption, const QString &text, QWidget *parent = nullptr);
    QString text() const;
    // What OK stores, under the command guard on db: the window closes only
    // once it is stored.
    void setSave(Connection &db, std::function<void(const QString &text)> save);
    void accept() override;

private:
    Connection *m_db = nullptr;
    std::function<void(const QString &)> m_save;
    QLabel *Lab_Title;
    QPlainTextEdit *Memo_List;
    QPushButton *Btn_Ok;
    QPushButton *Btn_Cancel;
};
// Runs TComboList on the column; on OK the column is rewritten. True on OK.
bool EditValueList(const QString &caption, const QString &column, Dataset &comboItems, QWidget *parent = nullptr);

// Chooser of one food pairing, offered in the order given.
class TFoodList : public QDialog
{
    Q_OBJECT
public:
    TFoodList(const QStringList &entries, QWidget *parent = nullptr);
    QString chosen() const;

private:
    QListWidget *List_Food;
    QPushButton *Btn_Ok;
    QPushButton *Btn_Cancel;
};

// The values of a branch under the box, sorted after the empty entry,
// 15 pixels below the box's top edge; never shrunk.
TStrList *PickTreeValue(Connection &c, QLineEdit *box, const QString &branch);
