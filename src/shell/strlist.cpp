/*
 * A single pop-up pick list that drops below a line edit, with the PickValue and PickNamed helpers
 * that fill it from text lines, a dataset column or Id/Title rows. popup closes any list still
 * open and builds a new one. It places the list through picklist's rules, preselects the row
 * matching the box's text and records the list in g_current until it is hidden. A click or Enter
 * goes through choose, which writes the text and row into the box, emits chosen, closes and
 * returns the focus to the box. Escape, Enter with nothing selected, or a non-popup focus loss
 * just close it.
 */
#include "strlist.h"

#include "picklogic.h"
#include "platform/dataset.h"
#include "texts/frenchorder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>

namespace {
// The open list, if any. QPointer makes it null once the list is deleted, and hideEvent clears it
// earlier.
QPointer<TStrList> g_current;

QStringList linesOf(const QString &text)
{
    // Splits on CRLF, CR or LF, then drops only one trailing empty line: "a\nb\n" gives two
    // entries, while "a\n\n" keeps an empty second entry.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// One shade darker than the background, for the thin border.
QString borderOf(const QString &background)
{
    return QColor(background).darker(125).name();
}
} // namespace

// A parentless top-level popup; m_start keeps the box's text as it was when the list opened.
TStrList::TStrList(QLineEdit *box)
    : QListWidget(nullptr)
    , m_box(box)
    , m_start(box->text())
{
    setObjectName(QStringLiteral("TStrList"));
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    // Every close, whatever its cause, deletes the list, so the pointer popup returns stops being
    // valid after a choice or Escape.
    setAttribute(Qt::WA_DeleteOnClose);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    const QString bg = picklist::colour();
    setStyleSheet(QStringLiteral("TStrList { background: %1; border: 1px solid %2; }"
                                 "TStrList::item { padding: 0 2px; }"
                                 "TStrList::item:selected { background: #7a1f35; color: white; border: none; }")
                      .arg(bg, borderOf(bg)));
    // A click goes through the same choose path as Enter.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { choose(row(item)); });
}

TStrList *TStrList::current()
{
    return g_current;
}

TStrList *TStrList::popup(QLineEdit *box, QStringList entries, const Options &options)
{
    // Closing the previous list keeps only one open at a time.
    if (g_current)
        g_current->close();
    // Sorting happens before the items are added, so the row in chosen and in "tag" counts
    // positions in sorted order.
    if (options.sorted)
        texts::sortFrench(entries);
    auto *list = new TStrList(box);
    list->m_sorted = options.sorted;
    list->addItems(entries);
    list->setFont(box->font());

    picklist::Placement p;
    p.box = QRect(box->mapToGlobal(QPoint(0, 0)), box->size());
    QScreen *screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    p.screen = screen->availableGeometry();
    // A negative offset puts the list at the box's bottom edge.
    p.offset = options.offset >= 0 ? options.offset : box->height();
    // When the first row reports no positive height, for example in an empty list, the font height
    // plus 2 px stands in.
    p.rowHeight = list->sizeHintForRow(0) > 0 ? list->sizeHintForRow(0) : box->fontMetrics().height() + 2;
    p.entries = int(entries.size());
    p.shrinkable = options.shrinkable;
    list->setGeometry(picklist::geometry(p));

    const int row = picklist::initialRow(entries, box->text());
    // With no matching row the selection is cleared, so Enter closes without choosing.
    if (row >= 0)
        list->setCurrentRow(row);
    else
        list->setCurrentRow(-1, QItemSelectionModel::Clear);
    g_current = list;
    list->show();
    list->activateWindow();
    list->setFocus(Qt::PopupFocusReason);
    return list;
}

void TStrList::choose(int row)
{
    // An out-of-range row or a box already deleted closes the list and leaves the box untouched.
    if (row < 0 || row >= count() || !m_box) {
        close();
        return;
    }
    const QString text = item(row)->text();
    m_box->setText(text);
    m_box->setProperty("tag", row);
    // Kept in a local so the focus and selection can still be given back to the box after the list
    // has closed.
    QLineEdit *box = m_box;
    emit chosen(row, text);
    close();
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

void TStrList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter chooses the selected entry, not merely the current one; with none selected it only
        // closes.
        const auto selected = selectedItems();
        if (selected.isEmpty())
            close();
        else
            choose(row(selected.first()));
        return;
    }
    case Qt::Key_Escape:
        close();
        return;
    default:
        QListWidget::keyPressEvent(event);
    }
}

// Type-ahead: the first entry starting with what was typed, case ignored.
void TStrList::keyboardSearch(const QString &search)
{
    // The base search only moves the current item; selecting it as well lets Enter choose what was
    // typed.
    QListWidget::keyboardSearch(search);
    if (QListWidgetItem *it = currentItem())
        it->setSelected(true);
}

void TStrList::focusOutEvent(QFocusEvent *event)
{
    QListWidget::focusOutEvent(event);
    // A focus loss caused by another popup keeps the list open; any other loss while it is shown
    // closes it.
    if (event->reason() != Qt::PopupFocusReason && isVisible())
        close();
}

void TStrList::hideEvent(QHideEvent *event)
{
    QListWidget::hideEvent(event);
    // Cleared only if this is still the registered list, so a newer list recorded by popup is not
    // forgotten.
    if (g_current == this)
        g_current = nullptr;
}

TStrList *PickValue(QLineEdit *box, bool sorted, const QString &text)
{
    return TStrList::popup(box, linesOf(text), {sorted, picklist::shrink(), -1});
}

TStrList *PickValue(QLineEdit *box, bool sorted, Dataset &comboItems, const QString &column, Dataset *dataAware)
{
    if (dataAware)
        dataAware->ensureEditing();
    if (!comboItems.isOpen())
        comboItems.open();
    comboItems.first();
    // An empty first entry lets the user choose nothing. Only the first record's column is read,
    // and each of its lines becomes an entry.
    QStringList entries{QString()};
    if (!comboItems.eof())
        entries += linesOf(comboItems.text(column));
    return TStrList::popup(box, entries, {sorted, picklist::shrink(), -1});
}

TStrList *PickNamed(QLineEdit *box, const QList<Named> &rows, std::function<void(qint64 id)> onChosen)
{
    // ids runs parallel to entries, with -1 for the empty row 0. Rows (7,"A") and (9,"B") give
    // entries "", A, B and ids -1, 7, 9, so choosing row 2 reports 9. The list is never sorted
    // here, so the positions stay matched.
    QList<qint64> ids{-1};
    QStringList entries{QString()};
    for (const Named &row : rows) {
        ids << row.id;
        entries << row.title;
    }
    TStrList *list = TStrList::popup(box, entries, {false, picklist::shrink(), -1});
    QObject::connect(list, &TStrList::chosen, box, [ids, onChosen = std::move(onChosen)](int row) {
        if (onChosen)
            onChosen(ids.value(row, -1));
    });
    return list;
}
