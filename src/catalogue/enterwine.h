#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>

struct AppSettings;
class FieldBinding;
class PictureBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDataModule1;
class TRating;
class WineCustomPage;
class WineBottles;
class WineDocuments;
class WineHistory;
class WineLinks;

// TEnterWine: one wine, edited in place on the current row of the data
// module's Wine dataset (inserted or put in edit mode by the caller), with
// its bottle lines and its entry and exit history. Result 1 for OK (row
// posted), 2 for Cancel (a new wine is deleted with everything attached to
// it meanwhile; an existing one loses its unposted changes).
class TEnterWine : public QDialog
{
    Q_OBJECT
public:
    // The bottle-line commands belong to the main window.
    struct Commands {
        std::function<qint64(qint64 wine)> enterBottles; // the new line's Id, or -1
        std::function<int(qint64 bottle)> editBottle;
        std::function<int(qint64 wine)> exitBottles; // 1 when bottles were taken out
        std::function<void()> producers;             // the producer list, when there is one
        // Pictures, scanner and e-mail settings; the defaults when none.
        const AppSettings *settings = nullptr;
    };

    TEnterWine(TDataModule1 &dataModule, Commands commands, const QString &currency, QWidget *parent = nullptr);
    ~TEnterWine() override;

    void setNewRow(bool on) { m_newRow = on; }
    // Field name of the bottle column last sorted on, shared with the main window.
    void setBottleSortKey(const QString &key);
    QString bottleSortKey() const;
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildGeneralPage();
    qint64 wineId() const;
    const AppSettings &settings() const;

    void pickCharacteristic(QLineEdit *box, const QString &branch);
    void pickColour();
    void organiseCharacteristics();
    void addFood();
    void removeFood();

    void pageChanged(int index);
    void refreshCommands();

    TDataModule1 &m_data;
    Commands m_commands;
    FieldBinding *m_fields;
    WineLinks *m_links = nullptr;
    WineCustomPage *m_custom = nullptr;
    WineHistory *m_history;
    WineBottles *m_bottles;
    bool m_newRow = false;
    bool m_showing = true;

    QTabWidget *PageControl;
    // Page "Général"; producer and geography are the links'
    QLineEdit *Ed_Title, *Ed_Category, *Ed_Cepage, *Ed_Color, *Ed_Classification, *Ed_Code;
    QLineEdit *Ed_Alcohol, *Ed_CellarTemperature, *Ed_ServeTemperature, *Ed_AlarmStock, *Ed_PurchaseStock;
    QToolButton *Btn_Category, *Btn_Cepage, *Btn_Color, *Btn_Classification;
    TRating *Rating;
    QListWidget *List_Food;
    QToolButton *Btn_Food_Add, *Btn_Food_Delete;
    QPlainTextEdit *Ed_Remark1;
    PictureBox *m_picture;
    WineDocuments *m_documents;
    QPushButton *Btn_Ok, *Btn_Cancel;
};
