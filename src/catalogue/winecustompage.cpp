/*
 * Builds twelve caption and field pairs in a grid. Fields 1 to 10 are line boxes with a drop
 * button; 11 and 12 are plain-text memos. All are bound to Misc01 to Misc12 through FieldBinding.
 * readCaptions fills the labels from the current dossier's stored captions. The event filter turns
 * a double-click on a caption into a rename, a double-click on a box into editing its value list,
 * and Enter in a box into a click on its button. Field numbers run from 1, so the lists are
 * indexed by number minus 1.
 */
#include "winecustompage.h"

#include "fieldbinding.h"
#include "shell/commandguard.h"
#include "shell/formboxes.h"
#include "shell/pickdialogs.h"
#include "shell/strlist.h"
#include "storage/datamodule.h"
#include "valuelists.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace {

QString miscName(int number)
{
    // For example, 3 gives "Misc03" and 12 gives "Misc12".
    return QStringLiteral("Misc%1").arg(number, 2, 10, QChar(u'0'));
}

// Value lists and captions are kept per column, under the wine's prefix.
QString listColumn(int number)
{
    return QStringLiteral("Wine_") + miscName(number);
}

} // namespace

WineCustomPage::WineCustomPage(TDataModule1 &dataModule, FieldBinding &fields, QWidget *parent)
    : QWidget(parent)
    , m_data(dataModule)
{
    setObjectName(QStringLiteral("Tab_Custom"));
    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    for (int n = 1; n <= 12; ++n) {
        auto *caption = new QLabel(QStringLiteral("Divers %1").arg(n), this);
        caption->setObjectName(QStringLiteral("Lab_") + listColumn(n));
        caption->setToolTip(QStringLiteral("Double-cliquez\r\npour modifier"));
        caption->installEventFilter(this);
        m_captions << caption;
        // Fields 1–5 fill rows 0–4 of grid column 0, and fields 6–10 fill rows 0–4 of column 2.
        // Field 11 goes to row 5, column 0, and field 12 to row 5, column 2. Each widget sits one
        // column to the right of its caption.
        const int row = n <= 10 ? (n - 1) % 5 : 5;
        const int col = n <= 10 ? (n - 1) / 5 * 2 : (n - 11) * 2;
        grid->addWidget(caption, row, col, Qt::AlignRight | (n <= 10 ? Qt::AlignVCenter : Qt::AlignTop));
        if (n <= 10) {
            QLineEdit *b = lineBox(this, qPrintable(QStringLiteral("Ed_") + miscName(n)));
            QToolButton *pick = dropButton(this, qPrintable(QStringLiteral("Btn_") + miscName(n)));
            fields.bind(b, miscName(n));
            b->installEventFilter(this);
            // n is captured by value, so each button picks for its own field.
            connect(pick, &QToolButton::clicked, this, [this, n] { this->pick(n); });
            m_boxes << b;
            m_buttons << pick;
            grid->addLayout(boxRow({b, pick}, false), row, col + 1);
        } else {
            auto *m = new QPlainTextEdit(this);
            m->setObjectName(QStringLiteral("Ed_") + miscName(n));
            m->setTabChangesFocus(true);
            fields.bind(m, miscName(n));
            grid->addWidget(m, row, col + 1);
        }
    }
    // Row 5 holds the memos and takes the spare height.
    grid->setRowStretch(5, 1);
}

void WineCustomPage::readCaptions()
{
    command::guard(m_data.ADOConnection1, [this] {
        const QHash<QString, QString> captions = m_data.customCaptions(m_data.currentDossier());
        for (int n = 1; n <= 12; ++n)
            m_captions[n - 1]->setText(captions.value(listColumn(n)));
    });
}

void WineCustomPage::pick(int number)
{
    command::guard(m_data.ADOConnection1,
                   [this, number] { PickValue(m_boxes[number - 1], true, m_data.ComboItems, listColumn(number), &m_data.Wine); });
}

void WineCustomPage::editList(int number)
{
    command::guard(m_data.ADOConnection1, [this, number] {
        EditValueList(QStringLiteral(" ") + m_captions[number - 1]->text(), listColumn(number), m_data.ComboItems, this);
    });
}

void WineCustomPage::rename(int number)
{
    QLabel *caption = m_captions[number - 1];
    QString text = caption->text();
    // A cancelled entry leaves the stored caption and the label unchanged.
    if (!EnterString(this, QStringLiteral("Modifiez le libellé"), text))
        return;
    command::guard(m_data.ADOConnection1, [this, caption, number, &text] {
        m_data.setCustomCaption(m_data.currentDossier(), listColumn(number), text);
        // The label is set after the store call, so a failure there leaves the old text showing.
        caption->setText(text);
    });
}

bool WineCustomPage::eventFilter(QObject *watched, QEvent *event)
{
    // A watched object that is not one of these widgets gives -1 for both indexes.
    const int caption = int(m_captions.indexOf(qobject_cast<QLabel *>(watched)));
    const int box = int(m_boxes.indexOf(qobject_cast<QLineEdit *>(watched)));
    if (event->type() == QEvent::MouseButtonDblClick && caption >= 0) {
        rename(caption + 1);
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && box >= 0) {
        editList(box + 1);
        return true;
    }
    // m_buttons runs parallel to m_boxes, so the same index finds the box's drop button.
    if (isEnterKey(event) && box >= 0) {
        m_buttons[box]->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
