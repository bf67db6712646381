#pragma once
#include "definition.h"
#include "definitionfiles.h"

#include <QDialog>

class Connection;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

// The filter window: an operator and a value for one field. The value list
// holds the field's values in the open dossier ("Oui", "Non" for a yes/no
// field). OK needs a value, and under a sign a date or number that reads.
class TQueryFilter : public QDialog
{
    Q_OBJECT
public:
    TQueryFilter(const queries::FieldEntry &field, const queries::Words &words, const QStringList &values, QWidget *parent);

    queries::Filter filter() const;
    queries::Operator op() const;

private:
    void check();

    queries::FieldEntry m_field;
    queries::Words m_words;
    QLabel *Lab_Field;
    QComboBox *Ed_Operator;
    QComboBox *Ed_Value;
    QLabel *Lab_Hint;
    QPushButton *Btn_Ok;
    QPushButton *Btn_Cancel;
};

class TStatFilter : public TQueryFilter
{
    Q_OBJECT
public:
    using TQueryFilter::TQueryFilter;
};

// What a builder works from: the field tree and DataBase.def of its
// folder, and the open dossier for the filters' value lists.
struct BuilderSource {
    QList<queries::FieldNode> fields;
    queries::DatabaseDef database;
    Connection *db = nullptr;
    qint64 dossier = -1;
};

// The query builder: fields picked from the field tree with their sort,
// filters joined by ET and OU, and a title. Its statistics form adds the
// reference field and what is counted or summed.
class TQueryBuilder : public QDialog
{
    Q_OBJECT
public:
    TQueryBuilder(const BuilderSource &source, const QString &title, const QString &definition, QWidget *parent);

    QString title() const;
    // The definition text as OK wrote it.
    QString definition() const { return m_text; }

    // What the buttons do, on the selected lines.
    void addSelectedField();
    void removeField();
    void sortField(queries::Sort sort);
    void moveField(int step);
    void addFilter();
    void removeFilter();
    void toggleLink();

protected:
    TQueryBuilder(queries::Kind kind, const BuilderSource &source, const QString &title, QWidget *parent);
    void build(const QString &definition);
    virtual bool complete() const;
    virtual QString writeText() const;
    void updateButtons();
    void fillLists();

    const queries::Kind m_kind;
    const BuilderSource m_source;
    const queries::Words m_words;
    queries::Definition m_definition;
    QString m_text;

    QTreeWidget *tree_Fields;
    QLineEdit *Ed_Title;
    QListWidget *lst_Fields;
    QListWidget *lst_Filters;
    QPushButton *Btn_AddField;
    QPushButton *Btn_RemoveField;
    QPushButton *Btn_Sort;
    QPushButton *Btn_Up;
    QPushButton *Btn_Down;
    QPushButton *Btn_AddFilter;
    QPushButton *Btn_RemoveFilter;
    QPushButton *Btn_Link;
    QPushButton *Btn_Ok;
    QPushButton *Btn_Cancel;
    class QGridLayout *m_extra; // the statistics' boxes go here

private:
    const queries::FieldNode *selectedNode() const;
};

class TStatBuilder : public TQueryBuilder
{
    Q_OBJECT
public:
    TStatBuilder(const BuilderSource &source, const QString &title, const QString &definition, QWidget *parent);

    // The field selected in the field tree becomes the reference.
    void takeReference();
    // The counted column the type box's entry stands for.
    void chooseType(int index);

protected:
    bool complete() const override;
    QString writeText() const override;

private:
    std::optional<queries::Located> m_reference;
    QString m_counted;
    QStringList m_typeColumns; // per entry of Ed_TypeStat
    QPushButton *Btn_StatField;
    QLineEdit *Ed_StatField;
    QComboBox *Ed_TypeStat;
};
