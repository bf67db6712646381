#pragma once
#include "treeorganiser.h"

class QLineEdit;
class QPushButton;
class TDataModule1;

// The node editor: one title, OK (result 1) only while it is not empty,
// Cancel (result 2).
class TEnterTreeMiscNode : public QDialog
{
    Q_OBJECT
public:
    TEnterTreeMiscNode(const QString &title, QWidget *parent = nullptr);
    QString title() const;

private:
    QLineEdit *Ed_Title;
    QPushButton *Btn_Ok;
    QPushButton *Btn_Cancel;
};

// The characteristics organiser: branches given by the database, values
// added, renamed, deleted and reordered within their branch.
class TTreeMisc : public TreeOrganiser
{
    Q_OBJECT
public:
    explicit TTreeMisc(TDataModule1 &dataModule, QWidget *parent = nullptr);

    // Places value in front of target (a value of the same branch).
    bool moveValue(QTreeWidgetItem *value, QTreeWidgetItem *target);
    QString currentBranch() const { return m_branch; }
    QString currentValue() const { return m_value; }

private:
    void load();
    void updateCommands();
    void onSelected() override;
    void addNode() override;
    void changeNode() override;
    void deleteNode() override;
    bool moveNode(QTreeWidgetItem *item, QTreeWidgetItem *target) override { return moveValue(item, target); }
    bool writeBack() override;
    void decorate(QTreeWidgetItem *item);
    QTreeWidgetItem *newNode(const QString &title, qint64 id);

    TDataModule1 &m_data;
    QString m_branch;
    QString m_value;
    QList<qint64> m_loaded;
    QList<qint64> m_kept;
};
