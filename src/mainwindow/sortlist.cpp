/*
 * Shows the fields of a sort file as an item list the user can tick, counts ticks as they change
 * so that the file's limit holds, and on OK writes the ticks back into the file before closing.
 */
#include "sortlist.h"

#include "platform/prompt.h"
#include "shell/dialogbutton.h"
#include "texts/language.h"
#include "texts/languagehook.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QVBoxLayout>

TSortList::TSortList(Connection &db, qint64 dossier, const QString &path, const QString &title, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SortList"));
    // Leading blanks of the caller's title are dropped; the default title starts with two spaces.
    setWindowTitle(QString(title).remove(QRegularExpression(QStringLiteral("^\\s+"))));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Les champs cochés trient la liste, dans l'ordre où ils figurent."), this);
    heading->setObjectName(QStringLiteral("Lab_Sort"));
    heading->setWordWrap(true);
    layout->addWidget(heading);
    CheckList_Sort = new QListWidget(this);
    CheckList_Sort->setObjectName(QStringLiteral("CheckList_Sort"));
    layout->addWidget(CheckList_Sort, 1);
    QPushButton *ok = dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok"));
    QPushButton *cancel = dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler"));
    ok->setDefault(true);
    layout->addLayout(buttonRow({ok, cancel}));
    connect(ok, &QPushButton::clicked, this, &TSortList::accept);
    connect(cancel, &QPushButton::clicked, this, &TSortList::reject);
    texts::translateWindow(this, QStringLiteral("SortList"));

    // A file that fails to load leaves the list empty, and the window still opens.
    if (m_file.load(path))
        for (int i = 0; i < m_file.count(); ++i) {
            // The label the user sees is worked out from the raw label and the dossier; the item
            // list keeps only the shown text, and the file keeps the raw one.
            auto *item = new QListWidgetItem(sortfiles::shownLabel(db, m_file.rawLabel(i), dossier), CheckList_Sort);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(m_file.ticked(i) ? Qt::Checked : Qt::Unchecked);
            // The count starts from the ticks already in the file, so the limit covers ticks made
            // in earlier sorts too.
            m_ticks += m_file.ticked(i) ? 1 : 0;
        }
    // The items are checked above before itemChanged is connected below, so filling the list never
    // reaches ticked().
    m_loading = false;
    CheckList_Sort->setCurrentRow(0);
    CheckList_Sort->setFocus();
    connect(CheckList_Sort, &QListWidget::itemChanged, this, &TSortList::ticked);
    resize(380, 460);
}

void TSortList::ticked(QListWidgetItem *item)
{
    // Set while ticked() unticks an item itself, so the itemChanged signal that this raises is not
    // counted a second time.
    if (m_loading)
        return;
    const bool on = item->checkState() == Qt::Checked;
    m_ticks += on ? 1 : -1;
    // Unticking, or ticking within the limit, only moves the count. A tick past the limit brings
    // m_ticks one over, is undone below, and the count comes back down.
    if (!on || m_ticks <= sortfiles::kMaxTicks)
        return;
    m_loading = true;
    item->setCheckState(Qt::Unchecked);
    m_loading = false;
    --m_ticks;
    prompt::information(QStringLiteral("Vous ne pouvez pas sélectionner plus de 10 champs."));
}

void TSortList::accept()
{
    // Item i stands for field i of the file, because the constructor added them in file order.
    for (int i = 0; i < CheckList_Sort->count(); ++i)
        m_file.setTicked(i, CheckList_Sort->item(i)->checkState() == Qt::Checked);
    // A file that cannot be written keeps the window open, ticks and all.
    if (!m_file.save()) {
        prompt::error(QStringLiteral("Le fichier « %1 » n'a pas pu être écrit.").arg(QFileInfo(m_file.path()).fileName()));
        return;
    }
    QDialog::accept();
}
