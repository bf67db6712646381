#pragma once
#include "cellar/companies.h"

#include <QDialog>
#include <QStringList>

struct AppSettings;
class DatasetModel;
class QPushButton;
class QTableView;
class TDataModule1;

// The list of the companies of one kind on the data module's CompagnyList:
// ordered by a column title's click, rows added, changed in their editor
// (a double-click or Enter) and deleted with the references to them.
class TCompanyList : public QDialog
{
    Q_OBJECT
public:
    qint64 currentId() const;
    // Orders the list by that column (a field of listColumns).
    void orderBy(const QString &field);
    QString order() const { return m_order; }

protected:
    TCompanyList(TDataModule1 &dataModule, companies::Kind kind, QWidget *parent);
    ~TCompanyList() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The editor of the kind on the current row; its result.
    virtual int runEditor(bool newRow) = 0;

    void reopen(qint64 select);
    void rowChanged();
    void refreshCommands();
    void Btn_AddClick();
    void Btn_ModifyClick();
    void Btn_DeleteClick();
    void openAddress(bool web);

    QTableView *Grid_Compagny;
    QPushButton *Btn_Add, *Btn_Modify, *Btn_Delete, *Btn_Email, *Btn_WebSite, *Btn_Close;
    DatasetModel *m_model;

protected:
    TDataModule1 &m_data;
    companies::Kind m_kind;

private:
    QStringList m_savedSql; // CompagnyList's statement as found
    QString m_order = QStringLiteral("Title");
};

// TListProducer: "  Liste des producteurs". settings: how the editor stores
// pictures; the defaults when none.
class TListProducer : public TCompanyList
{
    Q_OBJECT
public:
    explicit TListProducer(TDataModule1 &dataModule, const AppSettings *settings = nullptr, QWidget *parent = nullptr);

private:
    int runEditor(bool newRow) override;

    const AppSettings *m_settings;
};

// TListCompagny: "  Liste des fournisseurs".
class TListCompagny : public TCompanyList
{
    Q_OBJECT
public:
    explicit TListCompagny(TDataModule1 &dataModule, QWidget *parent = nullptr);

private:
    int runEditor(bool newRow) override;
};
