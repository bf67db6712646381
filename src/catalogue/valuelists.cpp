/*
 * Edits, chooses and pops up lists of values. TComboList shows the given text as one entry per
 * line. On OK it passes the edited text, with CR LF breaks, to the function set by setSave, run
 * through command::guard on the stored connection, and it only closes when that succeeds.
 * EditValueList feeds the dialog from one column of a dataset's first row and writes the text back
 * to that row, or to a new row when there is none. TFoodList enables OK only while an item is
 * selected. PickTreeValue pops up a branch's lines under a line box.
 */
#include "valuelists.h"

#include "cellar/characteristics.h"
#include "platform/dataset.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"
#include "shell/picklogic.h"
#include "shell/strlist.h"
#include "texts/languagehook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

// --- TComboList ------------------------------------------------------------

TComboList::TComboList(const QString &caption, const QString &text, QWidget *parent)
    : QDialog(parent)
    , Lab_Title(new QLabel(QStringLiteral(" ") + caption, this))
    , Memo_List(new QPlainTextEdit(this))
    , Btn_Ok(dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok")))
    , Btn_Cancel(dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler")))
{
    setObjectName(QStringLiteral("TComboList"));
    setWindowTitle(QStringLiteral("Liste de valeurs"));
    setModal(true);
    Lab_Title->setObjectName(QStringLiteral("Lab_Title"));
    Lab_Title->setStyleSheet(QStringLiteral("font-weight: bold; color: #7a1f35;"));
    Memo_List->setObjectName(QStringLiteral("Memo_List"));
    Memo_List->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; }").arg(picklist::colour()));
    // The text passes through characteristics::uniqueSorted and is joined with LF, the break
    // QPlainTextEdit uses; text() turns these back into CR LF.
    Memo_List->setPlainText(characteristics::uniqueSorted(text).join(u'\n'));
    Btn_Ok->setDefault(true);
    connect(Btn_Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(Lab_Title);
    layout->addWidget(Memo_List, 1);
    layout->addLayout(buttonRow({Btn_Ok, Btn_Cancel}));
    resize(360, 420);
    texts::translateWindow(this, QStringLiteral("ComboList"));
}

// Lines as stored: CR LF between entries.
QString TComboList::text() const
{
    // For example, the lines A and B come back as "A\r\nB", with no break after the last line.
    return Memo_List->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void TComboList::setSave(Connection &db, std::function<void(const QString &)> save)
{
    m_db = &db;
    m_save = std::move(save);
}

void TComboList::accept()
{
    // Without a save function OK only closes. With one, a false result from command::guard returns
    // before QDialog::accept, so the dialog stays open for another OK or a Cancel.
    if (m_save && !command::guard(m_db, [this] { m_save(text()); }))
        return;
    QDialog::accept();
}

bool EditValueList(const QString &caption, const QString &column, Dataset &comboItems, QWidget *parent)
{
    // Closing and reopening re-reads the table, so the editor starts from the stored first row
    // rather than a cached one.
    comboItems.close();
    comboItems.open();
    comboItems.first();
    // An empty dataset is at eof right after first(), and the editor then starts empty.
    TComboList d(caption, comboItems.eof() ? QString() : comboItems.text(column), parent);
    d.setSave(comboItems.connection(), [&](const QString &text) {
        // With no row a new one is appended; otherwise the first row, still current from first(),
        // is put into edit.
        if (comboItems.isEmpty())
            comboItems.append();
        else
            comboItems.ensureEditing();
        comboItems.setValue(column, text);
        try {
            comboItems.post();
        } catch (...) {
            comboItems.cancel(); // the next OK starts again from the stored row
            // Rethrown so that command::guard in accept sees the failure and the dialog stays
            // open.
            throw;
        }
    });
    const bool ok = d.exec() == QDialog::Accepted;
    // The dataset is closed on OK and on Cancel alike.
    comboItems.close();
    return ok;
}

// --- TFoodList -------------------------------------------------------------

TFoodList::TFoodList(const QStringList &entries, QWidget *parent)
    : QDialog(parent)
    , List_Food(new QListWidget(this))
    , Btn_Ok(dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok")))
    , Btn_Cancel(dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler")))
{
    setObjectName(QStringLiteral("TFoodList"));
    setWindowTitle(QStringLiteral("Liste des accords mets-vins"));
    setModal(true);
    List_Food->setObjectName(QStringLiteral("List_Food"));
    List_Food->addItems(entries);
    if (List_Food->count() > 0)
        List_Food->setCurrentRow(0);
    Btn_Ok->setDefault(true);
    // A current item can exist without being selected, so both are tested; an empty list leaves OK
    // disabled.
    const auto update = [this] { Btn_Ok->setEnabled(List_Food->currentItem() && List_Food->currentItem()->isSelected()); };
    connect(List_Food, &QListWidget::itemSelectionChanged, this, update);
    update();
    // A double-click goes through the same rule as OK, so it cannot accept while OK is disabled.
    connect(List_Food, &QListWidget::itemDoubleClicked, this, [this] {
        if (Btn_Ok->isEnabled())
            accept();
    });
    connect(Btn_Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(List_Food, 1);
    layout->addLayout(buttonRow({Btn_Ok, Btn_Cancel}));
    resize(340, 380);
    texts::translateWindow(this, QStringLiteral("ComboList"));
}

QString TFoodList::chosen() const
{
    return List_Food->currentItem() ? List_Food->currentItem()->text() : QString();
}

TStrList *PickTreeValue(Connection &c, QLineEdit *box, const QString &branch)
{
    QStringList entries = characteristics::GetTreeItemsString(c, branch).split(QStringLiteral("\r\n"));
    // For example, "A\r\nB\r\n" splits into A, B and an empty string, and dropping the last leaves
    // A and B.
    entries.removeLast(); // after the last line break
    const QString saved = picklist::colour();
    // The popup is built while the pick-list colour is #FFFFF2, and the previous colour is
    // restored afterwards for other lists.
    picklist::setColour(QStringLiteral("#FFFFF2"));
    TStrList *list = TStrList::popup(box, entries, {true, false, 15});
    picklist::setColour(saved);
    return list;
}
