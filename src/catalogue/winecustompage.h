#pragma once
#include <QList>
#include <QWidget>

class FieldBinding;
class QLabel;
class QLineEdit;
class QToolButton;
class TDataModule1;

// The wine editor's page "Personnalisé": the wine's twelve custom fields
// (Misc01 ... Misc12) under the dossier's captions. A double-click on a
// caption renames it for the dossier, on a box edits its value list; the
// button beside a box (or Enter in it) offers that list.
class WineCustomPage : public QWidget
{
    Q_OBJECT
public:
    WineCustomPage(TDataModule1 &dataModule, FieldBinding &fields, QWidget *parent);

    // The captions of the current dossier.
    void readCaptions();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pick(int number);
    void editList(int number);
    void rename(int number);

    TDataModule1 &m_data;
    QList<QLabel *> m_captions; // 1 to 12
    QList<QLineEdit *> m_boxes; // 1 to 10; 11 and 12 are memos
    QList<QToolButton *> m_buttons;
};
