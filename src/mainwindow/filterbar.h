#pragma once
#include "cellar/filters.h"

#include <QWidget>

class Connection;
class QLineEdit;
class QToolButton;

// The filter bar under the panes: seven read-only fields, each with the
// button of its drop-down list (Enter in the field opens it too), and the
// button that clears them. The producer, grape variety, classification and
// supplier criteria keep their fields on a hidden panel. A choice that
// changes what the lists select asks for them to be read again.
class FilterBar : public QWidget
{
    Q_OBJECT
public:
    FilterBar(Connection &db, QWidget *parent);

    const filters::Filters &state() const { return m_state; }
    // Every criterion back to not set; whether one was set.
    bool clear();
    // The dossier's saved texts, their titles resolved to identifiers.
    void load(const QString &path, qint64 dossier);
    void save(const QString &path, qint64 dossier) const;

signals:
    void changed();
    void clearClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Criterion { Category, Vintage, Color, Format, Country, Region, Appellation, Producer, Cepage, Classification, Supplier };
    struct Field {
        QLineEdit *box;
        QToolButton *button;
    };
    Field addField(Criterion criterion, const char *name, QWidget *parent);
    void pick(Criterion criterion);
    // A choice of the list: the entry's text, and its identifier for the
    // lists of rows (-1 for the empty entry).
    void chose(Criterion criterion, const QString &text, qint64 id);
    // The fields show the state.
    void showState();

    Connection &m_db;
    filters::Filters m_state;
    QList<Field> m_fields; // by Criterion
};
