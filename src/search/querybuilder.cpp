/*
 * Holds the query and statistic builders and the filter dialog they open. TQueryBuilder shows the
 * field tree of BuilderSource.fields beside the chosen fields and filter lines of m_definition.
 * Each edit changes m_definition, then fillLists rebuilds both lists and updateButtons decides
 * which buttons apply. Adding a filter reads the field's values from the database when a
 * connection is given, opens TQueryFilter (or TStatFilter for a statistic) and stores the filter
 * it returns. On Ok, complete() is checked and writeText() fills m_text before accept.
 * TStatBuilder defines its own complete and writeText so that they also require a reference field
 * and write the counted column.
 */
#include "querybuilder.h"

#include "platform/connection.h"
#include "platform/input.h"
#include "querysql.h"
#include "results.h"
#include "savedtree.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace queries;

namespace {

// Item data role holding a tree item's index into m_source.fields; takeReference reads the same
// role as Qt::UserRole.
constexpr int kNodeRole = Qt::UserRole;

// What a number or date under a sign must read as: the shared input rule,
// with the widest bounds, since a filter may test any value.
std::optional<input::Rule> ruleOf(DataType type)
{
    if (type == DataType::Number)
        return input::Rule{input::Kind::Decimal, -1e12, 1e12, 0, 6};
    if (type == DataType::Date)
        return input::Rule{input::Kind::Date, 1, 9999};
    // Text and yes/no fields have no rule, so their values are never checked or rewritten.
    return std::nullopt;
}

// With autoDefault off, focusing one of these buttons leaves Ok as the dialog's default button for
// Enter.
QPushButton *plainButton(QWidget *owner, const char *name, const QString &caption)
{
    QPushButton *b = dialogButton(owner, name, caption);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// --- TQueryFilter ---------------------------------------------------------

TQueryFilter::TQueryFilter(const FieldEntry &field, const Words &words, const QStringList &values, QWidget *parent)
    : QDialog(parent)
    , m_field(field)
    , m_words(words)
{
    setObjectName(QStringLiteral("QueryFilter"));
    setWindowTitle(QStringLiteral("  Filtre"));
    Lab_Field = new QLabel(field.label, this);
    Lab_Field->setObjectName(QStringLiteral("Lab_Field"));
    QFont bold = Lab_Field->font();
    bold.setBold(true);
    Lab_Field->setFont(bold);

    Ed_Operator = new QComboBox(this);
    Ed_Operator->setObjectName(QStringLiteral("Ed_Operator"));
    // A yes/no field can only be tested for equality with Oui or Non.
    const bool yesNo = field.ref.type == DataType::Bool;
    // op() casts the current index to Operator, so this item order is the Operator order: "=" is
    // 0, "<>" is 5, and the three text words, when present, are 6 to 8.
    Ed_Operator->addItems({QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"), QStringLiteral(">="),
                           QStringLiteral("<="), QStringLiteral("<>")});
    // The text words are added for every field that is neither a number nor yes/no, dates
    // included.
    if (field.ref.type != DataType::Number && !yesNo)
        Ed_Operator->addItems({words.startsWith, words.contains, words.endsWith});
    if (yesNo) {
        Ed_Operator->clear();
        Ed_Operator->addItem(QStringLiteral("="));
        Ed_Operator->setEnabled(false);
    }

    Ed_Value = new QComboBox(this);
    Ed_Value->setObjectName(QStringLiteral("Ed_Value"));
    // A yes/no value is picked from a fixed list; every other value is typed freely.
    Ed_Value->setEditable(!yesNo);
    Ed_Value->setInsertPolicy(QComboBox::NoInsert);
    // What is typed is the value: no inline completion to a listed one.
    if (!yesNo)
        Ed_Value->setCompleter(nullptr);
    Ed_Value->setMinimumWidth(260);
    Ed_Value->addItems(yesNo ? QStringList{QStringLiteral("Oui"), QStringLiteral("Non")} : values);
    // Number fields offer the current-year word first; filter and check pass it through
    // unconverted.
    if (field.ref.type == DataType::Number)
        Ed_Value->insertItem(0, currentYearWord());
    // Editable boxes start empty so that no listed value is preselected; the yes/no box keeps
    // "Oui".
    if (!yesNo)
        Ed_Value->setCurrentText(QString());

    Lab_Hint = new QLabel(this);
    Lab_Hint->setObjectName(QStringLiteral("Lab_Hint"));
    Lab_Hint->setStyleSheet(QStringLiteral("color: #A00000"));

    Btn_Ok = dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok"));
    Btn_Cancel = dialogButton(this, "Btn_Cancel", QStringLiteral("Annuler"));
    Btn_Ok->setDefault(true);

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Champ sélectionné"), this), 0, 0);
    form->addWidget(Lab_Field, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Opérateur"), this), 1, 0);
    form->addWidget(Ed_Operator, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Valeur"), this), 2, 0);
    form->addWidget(Ed_Value, 2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Lab_Hint);
    layout->addLayout(buttonRow({Btn_Ok, Btn_Cancel}));

    connect(Ed_Operator, &QComboBox::currentIndexChanged, this, &TQueryFilter::check);
    connect(Ed_Value, &QComboBox::currentTextChanged, this, &TQueryFilter::check);
    connect(Btn_Ok, &QPushButton::clicked, this, command::guarded([this] {
                if (Btn_Ok->isEnabled())
                    accept();
            }));
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Run once here so that Ok starts disabled while the value is empty.
    check();
    Ed_Value->setFocus();
}

Operator TQueryFilter::op() const
{
    return Operator(Ed_Operator->currentIndex());
}

Filter TQueryFilter::filter() const
{
    // Text operators, and the current-year word, are kept as typed. For a sign on a number or
    // date, a value input::read accepts is rewritten through input::text. A value it rejects stays
    // as typed, though check keeps Ok disabled for it.
    QString value = Ed_Value->currentText().trimmed();
    // A number or date is written in the one form the statement reads back.
    const auto rule = ruleOf(m_field.ref.type);
    if (rule && isSign(op()) && !isCurrentYear(value)) {
        const input::Reading r = input::read(value, *rule);
        if (r.ok && r.value.isValid())
            value = input::text(r.value, *rule);
    }
    return Filter::make(m_field.label, m_field.ref, op(), value);
}

void TQueryFilter::check()
{
    const QString value = Ed_Value->currentText().trimmed();
    QString why;
    // An empty value disables Ok but shows no hint, so the dialog does not open in red.
    if (value.isEmpty()) {
        why = QStringLiteral("Saisissez une valeur.");
    } else if (const auto rule = ruleOf(m_field.ref.type); rule && isSign(op()) && !isCurrentYear(value)) {
        why = input::read(value, *rule).problem;
        if (!why.isEmpty() && m_field.ref.type == DataType::Number)
            why += QStringLiteral(" (ou « %1 »)").arg(currentYearWord());
    }
    Lab_Hint->setText(value.isEmpty() ? QString() : why);
    Btn_Ok->setEnabled(why.isEmpty());
}

// --- TQueryBuilder --------------------------------------------------------

TQueryBuilder::TQueryBuilder(const BuilderSource &source, const QString &title, const QString &definition, QWidget *parent)
    : TQueryBuilder(Kind::Query, source, title, parent)
{
    // The definition is loaded only after the delegated constructor has created every widget that
    // fillLists touches.
    build(definition);
}

TQueryBuilder::TQueryBuilder(Kind kind, const BuilderSource &source, const QString &title, QWidget *parent)
    : QDialog(parent)
    , m_kind(kind)
    , m_source(source)
    , m_words(words(kind))
{
    const bool stat = kind == Kind::Stat;
    setObjectName(stat ? QStringLiteral("StatBuilder") : QStringLiteral("QueryBuilder"));
    setWindowTitle(stat ? QStringLiteral("  Création de statistique") : QStringLiteral("  Création de requête"));
    resize(900, 600);

    Ed_Title = new QLineEdit(title, this);
    Ed_Title->setObjectName(QStringLiteral("Ed_Title"));
    Ed_Title->setMaxLength(kTitleLength);

    tree_Fields = new QTreeWidget(this);
    tree_Fields->setObjectName(QStringLiteral("tree_Fields"));
    tree_Fields->setHeaderHidden(true);
    // placeTree turns the depths into one parent index per row, -1 for top level.
    // nodes[parents[i]] must already exist, so each parent index has to be smaller than its row's.
    // The stored index i ties each item to its entry in source.fields, since rows are built one
    // per node in the same order.
    QList<TreeRow> rows;
    for (const FieldNode &n : source.fields)
        rows << TreeRow{-1, n.caption, n.depth, n.isField ? Item : Folder};
    const QList<int> parents = placeTree(rows);
    QList<QTreeWidgetItem *> nodes;
    for (int i = 0; i < rows.size(); ++i) {
        auto *node = parents[i] >= 0 ? new QTreeWidgetItem(nodes[parents[i]]) : new QTreeWidgetItem(tree_Fields);
        node->setText(0, rows[i].title);
        node->setData(0, kNodeRole, i);
        nodes << node;
    }

    lst_Fields = new QListWidget(this);
    lst_Fields->setObjectName(QStringLiteral("lst_Fields"));
    lst_Filters = new QListWidget(this);
    lst_Filters->setObjectName(QStringLiteral("lst_Filters"));

    Btn_AddField = plainButton(this, "Btn_AddField", QStringLiteral("Ajouter un champ"));
    Btn_RemoveField = plainButton(this, "Btn_RemoveField", QStringLiteral("Retirer un champ"));
    Btn_Sort = plainButton(this, "Btn_Sort", QStringLiteral("Appliquer un tri"));
    Btn_Up = plainButton(this, "Btn_Up", QStringLiteral("▲"));
    Btn_Down = plainButton(this, "Btn_Down", QStringLiteral("▼"));
    Btn_Up->setMinimumWidth(36);
    Btn_Down->setMinimumWidth(36);
    Btn_Up->setToolTip(QStringLiteral("Monter le champ"));
    Btn_Down->setToolTip(QStringLiteral("Descendre le champ"));
    Btn_AddFilter = plainButton(this, "Btn_AddFilter", QStringLiteral("Ajouter un filtre"));
    Btn_RemoveFilter = plainButton(this, "Btn_RemoveFilter", QStringLiteral("Retirer un filtre"));
    Btn_Link = plainButton(this, "Btn_Link", QStringLiteral("ET/OU"));
    Btn_Ok = dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok"));
    Btn_Cancel = dialogButton(this, "Btn_Cancel", QStringLiteral("Annuler"));
    Btn_Ok->setDefault(true);

    auto *sortMenu = new QMenu(Btn_Sort);
    sortMenu->addAction(m_words.ascending, this, command::guarded([this] { sortField(Sort::Ascending); }));
    sortMenu->addAction(m_words.descending, this, command::guarded([this] { sortField(Sort::Descending); }));
    // "Annuler" in this menu clears the field's sort by setting Sort::None.
    sortMenu->addAction(QStringLiteral("Annuler"), this, command::guarded([this] { sortField(Sort::None); }));
    Btn_Sort->setMenu(sortMenu);

    auto *fieldsBox = new QGroupBox(QStringLiteral("Champs disponibles"), this);
    auto *fieldsLayout = new QVBoxLayout(fieldsBox);
    fieldsLayout->addWidget(tree_Fields);
    fieldsLayout->addWidget(Btn_AddField);

    auto *chosenBox = new QGroupBox(QStringLiteral("Champs de la liste"), this);
    auto *chosenLayout = new QGridLayout(chosenBox);
    chosenLayout->addWidget(lst_Fields, 0, 0, 1, 4);
    chosenLayout->addWidget(Btn_RemoveField, 1, 0);
    chosenLayout->addWidget(Btn_Sort, 1, 1);
    chosenLayout->addWidget(Btn_Up, 1, 2);
    chosenLayout->addWidget(Btn_Down, 1, 3);

    auto *filtersBox = new QGroupBox(QStringLiteral("Filtres"), this);
    auto *filtersLayout = new QGridLayout(filtersBox);
    filtersLayout->addWidget(lst_Filters, 0, 0, 1, 3);
    filtersLayout->addWidget(Btn_AddFilter, 1, 0);
    filtersLayout->addWidget(Btn_RemoveFilter, 1, 1);
    filtersLayout->addWidget(Btn_Link, 1, 2);

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(stat ? QStringLiteral("Nom de la statistique") : QStringLiteral("Nom de la requête"), this), 0, 0);
    top->addWidget(Ed_Title, 0, 1);
    // The top grid is kept so that TStatBuilder can add its rows 1 and 2 below the title.
    m_extra = top;

    auto *columns = new QHBoxLayout;
    columns->addWidget(fieldsBox, 1);
    auto *rightColumn = new QVBoxLayout;
    rightColumn->addWidget(chosenBox, 3);
    rightColumn->addWidget(filtersBox, 2);
    columns->addLayout(rightColumn, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(columns, 1);
    layout->addLayout(buttonRow({Btn_Ok, Btn_Cancel}));

    connect(tree_Fields, &QTreeWidget::currentItemChanged, this, &TQueryBuilder::updateButtons);
    connect(tree_Fields, &QTreeWidget::itemDoubleClicked, this, command::guarded([this] { addSelectedField(); }));
    connect(lst_Fields, &QListWidget::currentRowChanged, this, &TQueryBuilder::updateButtons);
    // Double-clicking a chosen field opens the filter dialog for it.
    connect(lst_Fields, &QListWidget::itemDoubleClicked, this, command::guarded([this] { addFilter(); }));
    connect(lst_Filters, &QListWidget::currentRowChanged, this, &TQueryBuilder::updateButtons);
    connect(Ed_Title, &QLineEdit::textChanged, this, &TQueryBuilder::updateButtons);
    connect(Btn_AddField, &QPushButton::clicked, this, command::guarded([this] { addSelectedField(); }));
    connect(Btn_RemoveField, &QPushButton::clicked, this, command::guarded([this] { removeField(); }));
    connect(Btn_Up, &QPushButton::clicked, this, command::guarded([this] { moveField(-1); }));
    connect(Btn_Down, &QPushButton::clicked, this, command::guarded([this] { moveField(1); }));
    connect(Btn_AddFilter, &QPushButton::clicked, this, command::guarded([this] { addFilter(); }));
    connect(Btn_RemoveFilter, &QPushButton::clicked, this, command::guarded([this] { removeFilter(); }));
    connect(Btn_Link, &QPushButton::clicked, this, command::guarded([this] { toggleLink(); }));
    // m_text is written before accept, so the caller can read it once the dialog is accepted; an
    // incomplete builder stays open.
    connect(Btn_Ok, &QPushButton::clicked, this, command::guarded([this] {
                if (!complete())
                    return;
                m_text = writeText();
                accept();
            }));
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Ed_Title->setFocus();
}

void TQueryBuilder::build(const QString &definition)
{
    // An empty definition leaves m_definition with no fields and no filters.
    if (!definition.isEmpty())
        m_definition = Definition::parse(definition, m_words);
    fillLists();
}

QString TQueryBuilder::title() const
{
    return Ed_Title->text().trimmed();
}

const FieldNode *TQueryBuilder::selectedNode() const
{
    const QTreeWidgetItem *node = tree_Fields->currentItem();
    if (!node)
        return nullptr;
    const int i = node->data(0, kNodeRole).toInt();
    // An index outside source.fields gives no node, just like having no current item.
    return i >= 0 && i < m_source.fields.size() ? &m_source.fields[i] : nullptr;
}

bool TQueryBuilder::complete() const
{
    // A query needs a non-blank title and at least one chosen field.
    return !title().isEmpty() && !m_definition.fields.isEmpty();
}

QString TQueryBuilder::writeText() const
{
    return m_definition.text(m_words);
}

void TQueryBuilder::fillLists()
{
    // The current rows are remembered, then restored clamped to the new counts. Row 3 of a list
    // now holding two items becomes row 1; an empty list, or no earlier selection, gives -1.
    const int field = lst_Fields->currentRow();
    const int filter = lst_Filters->currentRow();
    lst_Fields->clear();
    for (const FieldEntry &e : std::as_const(m_definition.fields))
        lst_Fields->addItem(fieldDisplay(e, m_words));
    lst_Filters->clear();
    for (const FilterLine &line : std::as_const(m_definition.filters))
        lst_Filters->addItem(filterDisplay(line, m_words));
    lst_Fields->setCurrentRow(qMin(field, int(lst_Fields->count()) - 1));
    lst_Filters->setCurrentRow(qMin(filter, int(lst_Filters->count()) - 1));
    updateButtons();
}

void TQueryBuilder::updateButtons()
{
    const FieldNode *node = selectedNode();
    // Only a field node can be added; folders cannot.
    Btn_AddField->setEnabled(node && node->isField);
    const bool field = lst_Fields->currentRow() >= 0;
    for (QPushButton *b : {Btn_RemoveField, Btn_AddFilter, Btn_Sort, Btn_Up, Btn_Down})
        b->setEnabled(field);
    const int f = lst_Filters->currentRow();
    // Link lines can only be toggled, and the other lines can only be removed.
    const bool onLine = f >= 0 && f < m_definition.filters.size();
    Btn_RemoveFilter->setEnabled(onLine && !m_definition.filters[f].isLink);
    Btn_Link->setEnabled(onLine && m_definition.filters[f].isLink);
    Btn_Ok->setEnabled(complete());
}

void TQueryBuilder::addSelectedField()
{
    const FieldNode *node = selectedNode();
    if (!node || !node->isField)
        return;
    // A new field has no sort and becomes the selected row at the end of the list.
    m_definition.addField(FieldEntry{node->caption, node->ref, Sort::None});
    fillLists();
    lst_Fields->setCurrentRow(int(m_definition.fields.size()) - 1);
}

void TQueryBuilder::removeField()
{
    m_definition.removeField(lst_Fields->currentRow());
    fillLists();
}

void TQueryBuilder::sortField(Sort sort)
{
    const int i = lst_Fields->currentRow();
    if (i < 0 || i >= m_definition.fields.size())
        return;
    m_definition.fields[i].sort = sort;
    fillLists();
}

void TQueryBuilder::moveField(int step)
{
    // moveField returns the row's new index, which is selected again because fillLists restores
    // the old row.
    const int to = m_definition.moveField(lst_Fields->currentRow(), step);
    fillLists();
    lst_Fields->setCurrentRow(to);
}

void TQueryBuilder::addFilter()
{
    const int i = lst_Fields->currentRow();
    if (i < 0 || i >= m_definition.fields.size())
        return;
    const FieldEntry field = m_definition.fields[i];
    QStringList values;
    // Values are read only with a connection, and not for yes/no fields, whose dialog lists Oui
    // and Non itself. Empty cell texts are dropped.
    if (m_source.db && field.ref.type != DataType::Bool) {
        const ResultSet rs = m_source.db->select(valueListSql(field.ref, m_source.database, m_source.dossier));
        for (int r = 0; r < rs.rowCount(); ++r)
            if (const QString v = cellText(rs.at(r, 0), field.ref.type); !v.isEmpty())
                values << v;
    }
    // Both dialog types are held through the base pointer and destroyed when this method returns.
    std::unique_ptr<TQueryFilter> window;
    if (m_kind == Kind::Stat)
        window = std::make_unique<TStatFilter>(field, m_words, values, this);
    else
        window = std::make_unique<TQueryFilter>(field, m_words, values, this);
    // A cancelled dialog leaves the definition unchanged.
    if (window->exec() != QDialog::Accepted)
        return;
    m_definition.addFilter(window->filter());
    fillLists();
    // The last filter line is selected after the rebuild.
    lst_Filters->setCurrentRow(int(m_definition.filters.size()) - 1);
}

void TQueryBuilder::removeFilter()
{
    m_definition.removeFilter(lst_Filters->currentRow());
    fillLists();
}

void TQueryBuilder::toggleLink()
{
    m_definition.toggleLink(lst_Filters->currentRow());
    fillLists();
}

// --- TStatBuilder ---------------------------------------------------------

TStatBuilder::TStatBuilder(const BuilderSource &source, const QString &title, const QString &definition, QWidget *parent)
    : TQueryBuilder(Kind::Stat, source, title, parent)
{
    // Ed_TypeStat items and m_typeColumns stay parallel: index 0 is the count column, then one
    // entry per number field of the tree, then one per SumField. With two number fields and one
    // sum, index 3 is the sum.
    Btn_StatField = plainButton(this, "Btn_StatField", QStringLiteral(" Champ de référence  "));
    Ed_StatField = new QLineEdit(this);
    Ed_StatField->setObjectName(QStringLiteral("Ed_StatField"));
    Ed_StatField->setReadOnly(true);
    Ed_TypeStat = new QComboBox(this);
    Ed_TypeStat->setObjectName(QStringLiteral("Ed_TypeStat"));
    Ed_TypeStat->addItem(QStringLiteral("Compteur (Id)"));
    m_typeColumns << source.database.countColumn;
    for (const FieldNode &n : source.fields) {
        if (n.isField && n.ref.type == DataType::Number) {
            Ed_TypeStat->addItem(QStringLiteral("Somme (") + n.caption + u')');
            m_typeColumns << n.ref.table + u'.' + n.ref.column;
        }
    }
    for (const SumField &sum : source.database.sums) {
        Ed_TypeStat->addItem(QStringLiteral("Somme (") + sum.caption + u')');
        m_typeColumns << sum.column;
    }
    m_extra->addWidget(Btn_StatField, 1, 0);
    m_extra->addWidget(Ed_StatField, 1, 1);
    m_extra->addWidget(new QLabel(QStringLiteral("Type de statistique"), this), 2, 0);
    m_extra->addWidget(Ed_TypeStat, 2, 1);
    setTabOrder(Ed_Title, Btn_StatField);
    setTabOrder(Btn_StatField, Ed_TypeStat);

    // With no saved definition there is no reference, and the empty counted column falls back to
    // the database's count column.
    const StatDefinition stat = definition.isEmpty() ? StatDefinition{} : StatDefinition::parse(definition, m_words);
    m_reference = stat.reference;
    m_counted = stat.counted.isEmpty() ? source.database.countColumn : stat.counted;
    m_definition = stat.list;
    if (m_reference)
        Ed_StatField->setText(QStringLiteral("  ") + m_reference->label);
    // The search starts at 1, so a counted column equal to the count column finds -1 unless it
    // also appears later, and index 0 is selected.
    const qsizetype type = m_typeColumns.indexOf(m_counted, 1);
    Ed_TypeStat->setCurrentIndex(type > 0 ? int(type) : 0);
    if (type < 0 && !counts(m_counted) && !m_counted.isEmpty()) {
        // A summed column the lists do not name is kept as it was saved.
        Ed_TypeStat->addItem(QStringLiteral("Somme (") + m_counted + u')');
        m_typeColumns << m_counted;
        Ed_TypeStat->setCurrentIndex(Ed_TypeStat->count() - 1);
    }
    connect(Btn_StatField, &QPushButton::clicked, this, command::guarded([this] { takeReference(); }));
    // activated fires only on a user choice, so the setCurrentIndex calls above do not reach
    // chooseType.
    connect(Ed_TypeStat, &QComboBox::activated, this, [this](int index) { chooseType(index); });
    // m_definition was replaced directly rather than through build, so the lists are filled here.
    fillLists();
}

void TStatBuilder::takeReference()
{
    // A missing selection or a folder is ignored; a valid field replaces any earlier reference.
    const QTreeWidgetItem *node = tree_Fields->currentItem();
    if (!node)
        return;
    const int i = node->data(0, Qt::UserRole).toInt();
    if (i < 0 || i >= m_source.fields.size() || !m_source.fields[i].isField)
        return;
    const FieldNode &field = m_source.fields[i];
    m_reference = Located{field.caption, field.ref, {}};
    Ed_StatField->setText(QStringLiteral("  ") + field.caption);
    updateButtons();
}

void TStatBuilder::chooseType(int index)
{
    // An index outside the list falls back to the count column.
    m_counted = m_typeColumns.value(index, m_source.database.countColumn);
}

bool TStatBuilder::complete() const
{
    // A statistic needs a title and a reference field, but no chosen field.
    return !title().isEmpty() && m_reference.has_value();
}

QString TStatBuilder::writeText() const
{
    StatDefinition stat;
    stat.reference = m_reference;
    stat.counted = m_counted;
    stat.list = m_definition;
    return stat.text(m_words);
}
