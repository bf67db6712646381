#pragma once
#include "cellar/companies.h"

#include <QDialog>
#include <QList>

struct AppSettings;
class FieldBinding;
class PictureBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDataModule1;

// The editor of one company, in place on the current row of the data
// module's CompagnyList (inserted or put in edit mode by its list). Result
// 1 for OK (row posted), 2 for Cancel (a new row is dropped, an existing
// one loses its unposted changes). " &Ok" only while "Société" holds a
// title; the e-mail and web buttons open the desktop's programs.
class TEnterCompanyBase : public QDialog
{
    Q_OBJECT
public:
    void setNewRow(bool on) { m_newRow = on; }
    void reject() override;

protected:
    TEnterCompanyBase(TDataModule1 &dataModule, companies::Kind kind, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void accept() override;
    void refreshCommands();
    void openAddress(bool web);
    // The general page's boxes, laid out in the order of the kind.
    QWidget *generalPage();

    TDataModule1 &m_data;
    companies::Kind m_kind;
    FieldBinding *m_fields;
    QTabWidget *PageControl;
    QLineEdit *Ed_Title, *Ed_Name, *Ed_CP, *Ed_City, *Ed_Country, *Ed_Phone, *Ed_Fax, *Ed_Email, *Ed_WebSite;
    QLineEdit *Ed_Region = nullptr;
    QPlainTextEdit *Ed_Address, *Ed_Remark1 = nullptr;
    QToolButton *Btn_Country, *Btn_Region = nullptr, *Btn_Email, *Btn_WebSite;
    QPushButton *Btn_Ok, *Btn_Cancel;
    bool m_newRow = false;
    bool m_shown = false;

private:
    virtual void pickCountry() = 0;
    virtual void countryDoubleClick() {}
    virtual void loaded() {}
};

// TEnterProducer: a producer (CoType 2), its country and region from the
// geography's pick lists (kept as titles), its picture and the page
// "Personnalisé" of the dossier's producer captions and value lists.
// settings: how pictures are stored (read at each store); the defaults when none.
class TEnterProducer : public TEnterCompanyBase
{
    Q_OBJECT
public:
    explicit TEnterProducer(TDataModule1 &dataModule, const AppSettings *settings = nullptr, QWidget *parent = nullptr);
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pickCountry() override;
    void pickRegion();
    void loaded() override;
    QWidget *customPage();
    void pickMisc(int index);
    void editMiscList(int index);
    void renameCaption(int index);

    const AppSettings *m_settings;
    PictureBox *m_picture;
    QList<QLabel *> m_captions;     // the seven captions of "Personnalisé"
    QList<QLineEdit *> m_miscBoxes; // custom fields 1 to 5
    QList<QToolButton *> m_miscButtons;
};

// TEnterCompagny: a supplier (CoType 1); its country is free text or taken
// from the value list "Country", and it has notes.
class TEnterCompagny : public TEnterCompanyBase
{
    Q_OBJECT
public:
    explicit TEnterCompagny(TDataModule1 &dataModule, QWidget *parent = nullptr);

private:
    void pickCountry() override;
    void countryDoubleClick() override;
};
