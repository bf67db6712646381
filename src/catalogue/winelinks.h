#pragma once
#include <QList>
#include <QObject>
#include <functional>

class QLineEdit;
class QToolButton;
class QWidget;
class TDataModule1;

// The wine editor's producer, country, region and appellation: read-only
// boxes showing the titles of the current Wine row's links, each chosen in
// its pick list. The levels stay consistent: a new country empties region
// and appellation, a region or appellation chosen alone fills the levels
// above it, and a link to a row that disappeared is dropped with the
// levels below it.
class WineLinks : public QObject
{
    Q_OBJECT
public:
    enum Link { Producer, Country, Region, Appellation };

    // The boxes and their buttons are made on page; producers is what a
    // double-click on the producer box opens, when there is such a list.
    WineLinks(TDataModule1 &data, QWidget *page, std::function<void()> producers);

    QLineEdit *box(Link link) const { return m_boxes[link]; }
    QToolButton *button(Link link) const { return m_buttons[link]; }
    // Fills the boxes from the row; from then on choices are written to it.
    void show();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pick(Link link);
    void chosen(Link link, qint64 id);
    void setLink(const char *idField, qint64 id);
    void empty(Link link);

    TDataModule1 &m_data;
    std::function<void()> m_producers;
    QList<QLineEdit *> m_boxes;
    QList<QToolButton *> m_buttons;
    // Per link, whether its box shows an entry the user chose from its list
    // (not one filled from a lower level): a region fills the country only
    // when the user did not choose one.
    QList<bool> m_picked;
    bool m_shown = false;
};
