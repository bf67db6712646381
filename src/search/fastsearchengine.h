#pragma once
#include "searchfields.h"

#include <QDialog>

class Connection;
class QLineEdit;
class QPushButton;
class QToolButton;

// The fast search: fifteen fixed rows of field, operator and value, all
// joined by AND. Ok is offered once some row has data and every row with
// data can be searched.
class TFastSearchEngine : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kRows = 15;

    TFastSearchEngine(Connection &db, qint64 dossier, QWidget *parent = nullptr);

    // The rows as they stand: field, operator and data.
    QList<search::Criterion> rows() const;
    // "WHERE WINE.Id_File=" + dossier and the condition of each valid row.
    QString whereClause() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row {
        QLineEdit *field;
        QToolButton *fieldButton;
        QLineEdit *op;
        QToolButton *opButton;
        QLineEdit *data;
        QToolButton *dataButton;
    };

    void pickField(int row);
    void pickOperator(int row);
    void pickData(int row);
    void refreshOk();

    QPushButton *Btn_Ok;
    QPushButton *Btn_Cancel;
    QList<Row> m_rows;

    Connection &m_db;
    qint64 m_dossier;
    search::FieldCatalogue m_catalogue;
};
