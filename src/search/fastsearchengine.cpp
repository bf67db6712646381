/*
 * Shows a fast-search dialog of kRows rows, each a field box, an operator box and a data box with
 * a drop button beside each. The rows start from the catalogue's default criteria, and the
 * catalogue is read once in the constructor and used by every later step. A drop button, or Enter
 * in a box, opens that box's pick list: catalogue labels, the operator list, or values read from
 * the database for the row's field. Editing a field or data box runs refreshOk, which marks faulty
 * data boxes and enables Ok. After acceptance, whereClause turns all rows into the condition
 * through search::fastSearchWhere.
 */
#include "fastsearchengine.h"

#include "searchquery.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"
#include "shell/formboxes.h"
#include "shell/inputbox.h"
#include "shell/picklogic.h"
#include "shell/strlist.h"
#include "texts/languagehook.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Builds a widget object name with a one-based, two-digit row number: row 0 with "Ed_Field" gives
// "Ed_Field01", and row 14 gives "Ed_Field15".
QString numbered(const char *prefix, int row)
{
    return QLatin1String(prefix) + QStringLiteral("%1").arg(row + 1, 2, 10, QLatin1Char('0'));
}

// Makes a bold label owned by parent, carrying the given object name.
QLabel *heading(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Every pick list of the dialog goes through here, so all of them share the same options.
void popup(QLineEdit *box, const QStringList &entries)
{
    TStrList::popup(box, entries, {false, picklist::shrink(), -1});
}

} // namespace

TFastSearchEngine::TFastSearchEngine(Connection &db, qint64 dossier, QWidget *parent)
    : QDialog(parent)
    , Btn_Ok(dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok")))
    , Btn_Cancel(dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler")))
    , m_db(db)
    , m_dossier(dossier)
    , m_catalogue(search::FieldCatalogue::read(db, dossier))
{
    setObjectName(QStringLiteral("FastSearchEngine"));
    setWindowTitle(QStringLiteral("Recherche rapide"));
    setModal(true);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    grid->addWidget(heading(this, "Lab_Field", QStringLiteral("Champs")), 0, 0);
    grid->addWidget(heading(this, "Lab_Operator", QStringLiteral("Opérateur")), 0, 1);
    grid->addWidget(heading(this, "Lab_Data", QStringLiteral("Données")), 0, 2);

    // defaults[i] is read for every row, so this list must hold at least kRows criteria.
    const QList<search::Criterion> defaults = search::defaultFastRows(m_catalogue);
    // The field box is as wide as its longest expected caption plus 16 pixels, and the data box
    // gets the same minimum width.
    const int fieldWidth = fontMetrics().horizontalAdvance(QStringLiteral("Champ personnalisé n°10 (Divers 10)")) + 16;
    for (int i = 0; i < kRows; ++i) {
        Row r;
        r.field = lineBox(this, qPrintable(numbered("Ed_Field", i)), fieldWidth, true);
        r.fieldButton = dropButton(this, qPrintable(numbered("Btn_Field", i)));
        r.op = lineBox(this, qPrintable(numbered("Ed_Operator", i)), fontMetrics().horizontalAdvance(QStringLiteral("Opérateur")),
                       true);
        r.opButton = dropButton(this, qPrintable(numbered("Btn_Operator", i)));
        r.data = lineBox(this, qPrintable(numbered("Ed_Data", i)));
        r.data->setMinimumWidth(fieldWidth);
        r.data->setMaxLength(255);
        r.dataButton = dropButton(this, qPrintable(numbered("Btn_Data", i)));
        // The texts are set before textChanged is connected, so refreshOk does not run here and Ok
        // stays disabled until the first edit.
        r.field->setText(defaults[i].field);
        r.op->setText(defaults[i].op);
        // Enter in any of the three boxes is caught by eventFilter, which opens that box's pick
        // list.
        for (QLineEdit *box : {r.field, r.op, r.data})
            box->installEventFilter(this);

        grid->addLayout(boxRow({r.field, r.fieldButton}, false), i + 1, 0);
        grid->addLayout(boxRow({r.op, r.opButton}, false), i + 1, 1);
        grid->addLayout(boxRow({r.data, r.dataButton}, false), i + 1, 2);

        connect(r.fieldButton, &QToolButton::clicked, this, [this, i] { pickField(i); });
        connect(r.opButton, &QToolButton::clicked, this, [this, i] { pickOperator(i); });
        connect(r.dataButton, &QToolButton::clicked, this, [this, i] { pickData(i); });
        // Only field and data edits rerun the Ok check; operator changes do not.
        connect(r.field, &QLineEdit::textChanged, this, &TFastSearchEngine::refreshOk);
        connect(r.data, &QLineEdit::textChanged, this, &TFastSearchEngine::refreshOk);
        // Rows are appended in order, so an index into m_rows is the row number the lambdas and
        // eventFilter use.
        m_rows << r;
    }
    grid->setColumnStretch(2, 1);

    auto *note = new QLabel(QStringLiteral("(Utilisez le symbole % pour effectuer une recherche partielle)"), this);
    note->setObjectName(QStringLiteral("Lab_Note"));

    Btn_Ok->setDefault(true);
    Btn_Ok->setEnabled(false);
    // Accepts only while Ok is enabled, so activating the button cannot bypass the check.
    connect(Btn_Ok, &QPushButton::clicked, this, command::guarded([this] {
                if (Btn_Ok->isEnabled())
                    accept();
            }));
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addLayout(buttonRow({Btn_Ok, Btn_Cancel}));

    texts::translateWindow(this, QStringLiteral("FastSearchEngine"));
    // Typing starts in the first row's data box, since its field and operator are already filled
    // in.
    m_rows.first().data->setFocus();
}

// Returns one criterion per row in row order, each joined by AND, with the texts untrimmed as
// typed.
QList<search::Criterion> TFastSearchEngine::rows() const
{
    QList<search::Criterion> out;
    for (const Row &r : m_rows)
        out << search::Criterion{r.field->text(), r.op->text(), r.data->text(), search::Link::And};
    return out;
}

QString TFastSearchEngine::whereClause() const
{
    return search::fastSearchWhere(m_catalogue, rows(), m_dossier);
}

bool TFastSearchEngine::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on one of a row's boxes opens that box's pick list and returns true, so the dialog
    // does not also handle the key. Any other object falls through to the base class.
    if (isEnterKey(event)) {
        for (int i = 0; i < kRows; ++i) {
            const Row &r = m_rows[i];
            if (watched == r.field)
                pickField(i);
            else if (watched == r.op)
                pickOperator(i);
            else if (watched == r.data)
                pickData(i);
            else
                continue;
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFastSearchEngine::pickField(int row)
{
    command::guard([this, row] { popup(m_rows[row].field, m_catalogue.labels()); });
}

void TFastSearchEngine::pickOperator(int row)
{
    command::guard([this, row] { popup(m_rows[row].op, search::operators()); });
}

void TFastSearchEngine::pickData(int row)
{
    // Values are read for whatever field text the row holds now; with no values, nothing pops up.
    command::guard(m_db, [this, row] {
        const QStringList values = search::valueList(m_db, m_catalogue, m_rows[row].field->text(), m_dossier);
        if (!values.isEmpty())
            popup(m_rows[row].data, values);
    });
}

void TFastSearchEngine::refreshOk()
{
    // All rows are rechecked on each edit; an empty problem clears both the mark and the tooltip
    // of that data box.
    const QList<search::Criterion> criteria = rows();
    for (int i = 0; i < kRows; ++i) {
        const QString problem = search::dataProblem(m_catalogue, criteria[i]);
        markBox(m_rows[i].data, !problem.isEmpty());
        m_rows[i].data->setToolTip(problem);
    }
    Btn_Ok->setEnabled(search::fastSearchAccepted(m_catalogue, criteria));
}
