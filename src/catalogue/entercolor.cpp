/*
 * Manages the colour entries: a list of colours with tinted glass icons on the left and an editor
 * with a preview on the right. m_editing switches the dialog between browsing, where the list and
 * Add, Modify and Delete work, and editing, where only the editor, OK and Cancel work. setEditing
 * flips the mode and updateCommands applies it to the widgets. While editing, m_background, m_text
 * and the slider hold the colour being changed, and redrawPreview draws the preview and mirrors it
 * onto the current list icon. m_loading keeps currentRowChanged from reloading the editor while
 * the list is rebuilt.
 */
#include "entercolor.h"

#include "cellar/tint.h"
#include "platform/prompt.h"
#include "shell/commandguard.h"
#include "storage/datamodule.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Side of the preview image; the label around it is 16 pixels larger to leave a margin.
constexpr int kPreviewSize = 180;
// Size of the glass pictures and of the list icons that show them.
constexpr int kIconSize = 28;

// Buttons never become default on focus; setEditing alone chooses between OK and Close as the
// default.
QPushButton *button(QWidget *owner, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, owner);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Colours stay readable while their control is disabled.
QIcon vivid(const QPixmap &pixmap)
{
    QIcon icon(pixmap);
    icon.addPixmap(pixmap, QIcon::Disabled);
    return icon;
}

// Draws a rounded square of the colour with a faint dark outline. Insetting the rectangle by half
// a pixel keeps the 1-pixel pen inside the pixmap.
QIcon swatchIcon(const QColor &color, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.setBrush(color);
    p.drawRoundedRect(QRectF(pixmap.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.end();
    return vivid(pixmap);
}

// Tints the glass picture with the background colour at the given intensity, giving the icon used
// in the list.
QIcon glassIcon(const QColor &background, int intensity)
{
    return vivid(QPixmap::fromImage(tintPicture(glassPicture(kIconSize), background, intensity)));
}

} // namespace

// Builds both columns and wires them up, then starts in browsing mode with the default colours;
// the list itself is filled on the first show.
TEnterColor::TEnterColor(TDataModule1 &dataModule, QWidget *parent)
    : QDialog(parent)
    , m_data(dataModule)
{
    setObjectName(QStringLiteral("TEnterColor"));
    setWindowTitle(QStringLiteral("  Gestion des couleurs"));
    setModal(true);

    // Left: the colours with their swatches and the list commands.
    List_Color = new QListWidget(this);
    List_Color->setObjectName(QStringLiteral("List_Color"));
    List_Color->setIconSize(QSize(kIconSize, kIconSize));
    List_Color->setSpacing(1);
    List_Color->setMinimumWidth(200);
    List_Color->setUniformItemSizes(true);
    Btn_Add = button(this, "Btn_Add", QStringLiteral(" &Ajouter"));
    Btn_Modify = button(this, "Btn_Modify", QStringLiteral(" &Modifier"));
    Btn_Delete = button(this, "Btn_Delete", QStringLiteral(" &Supprimer"));
    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(Btn_Add);
    listButtons->addWidget(Btn_Modify);
    listButtons->addWidget(Btn_Delete);
    auto *left = new QVBoxLayout;
    auto *listCaption = new QLabel(QStringLiteral("Couleurs"), this);
    QFont bold = listCaption->font();
    bold.setBold(true);
    listCaption->setFont(bold);
    left->addWidget(listCaption);
    left->addWidget(List_Color, 1);
    left->addLayout(listButtons);

    // Right: the editor and its preview.
    Pan_Edit = new QGroupBox(QStringLiteral("Couleur"), this);
    Pan_Edit->setObjectName(QStringLiteral("Pan_Edit"));
    Ed_Title = new QLineEdit(Pan_Edit);
    Ed_Title->setObjectName(QStringLiteral("Ed_Title"));
    Ed_Title->setMaxLength(128);
    Btn_BackGroundColor = button(Pan_Edit, "Btn_BackGroundColor", QStringLiteral(" Couleur du fond"));
    Btn_TextColor = button(Pan_Edit, "Btn_TextColor", QStringLiteral(" Couleur des caractères"));
    for (QPushButton *b : {Btn_BackGroundColor, Btn_TextColor}) {
        b->setIconSize(QSize(36, 16));
        b->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 8px;"));
    }
    TrackBar_Intensity = new QSlider(Qt::Horizontal, Pan_Edit);
    TrackBar_Intensity->setObjectName(QStringLiteral("TrackBar_Intensity"));
    // The slider covers the range from colours::kMinIntensity to colours::kMaxIntensity, with
    // ticks every 50.
    TrackBar_Intensity->setRange(colours::kMinIntensity, colours::kMaxIntensity);
    TrackBar_Intensity->setSingleStep(1);
    TrackBar_Intensity->setPageStep(10);
    TrackBar_Intensity->setTickPosition(QSlider::TicksBelow);
    TrackBar_Intensity->setTickInterval(50);
    Lab_Intensity = new QLabel(Pan_Edit);
    Lab_Intensity->setObjectName(QStringLiteral("Lab_Intensity"));
    // The label is wide enough for "-150", so its width does not jump as the value changes.
    Lab_Intensity->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-150")) + 6);
    Lab_Intensity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *slider = new QHBoxLayout;
    slider->addWidget(TrackBar_Intensity, 1);
    slider->addWidget(Lab_Intensity);

    auto *previewBox = new QGroupBox(QStringLiteral(" Rendu "), Pan_Edit);
    Img_Preview = new QLabel(previewBox);
    Img_Preview->setObjectName(QStringLiteral("Img_Preview"));
    Img_Preview->setAlignment(Qt::AlignCenter);
    Img_Preview->setFixedSize(kPreviewSize + 16, kPreviewSize + 16);
    Img_Preview->setStyleSheet(QStringLiteral("background: #EEEEEE; border: 1px solid #cfc8bf; border-radius: 6px;"));
    auto *previewLayout = new QHBoxLayout(previewBox);
    previewLayout->addStretch();
    previewLayout->addWidget(Img_Preview);
    previewLayout->addStretch();

    Btn_Ok = button(Pan_Edit, "Btn_Ok", QStringLiteral(" &Ok"));
    Btn_Cancel = button(Pan_Edit, "Btn_Cancel", QStringLiteral(" &Annuler"));
    auto *editButtons = new QHBoxLayout;
    editButtons->addStretch();
    editButtons->addWidget(Btn_Ok);
    editButtons->addWidget(Btn_Cancel);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Titre"), Ed_Title);
    form->addRow(QString(), Btn_BackGroundColor);
    form->addRow(QString(), Btn_TextColor);
    form->addRow(QStringLiteral("Intensité"), slider);
    auto *editLayout = new QVBoxLayout(Pan_Edit);
    editLayout->addLayout(form);
    editLayout->addWidget(previewBox, 1);
    editLayout->addLayout(editButtons);

    Btn_Close = button(this, "Btn_Close", QStringLiteral(" &Fermer"));
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 2);
    columns->addWidget(Pan_Edit, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Btn_Close);
    auto *root = new QVBoxLayout(this);
    root->addLayout(columns, 1);
    root->addLayout(bottom);
    resize(600, 480);

    // Row changes made while the list is being rebuilt or while an edit is open do not reload the
    // editor.
    connect(List_Color, &QListWidget::currentRowChanged, this, [this] {
        if (!m_loading && !m_editing)
            showSelection();
    });
    // A double-click starts an edit only when Modify itself would be allowed.
    connect(List_Color, &QListWidget::itemDoubleClicked, this, [this] {
        if (Btn_Modify->isEnabled())
            Btn_ModifyClick();
    });
    connect(Btn_Modify, &QPushButton::clicked, this, &TEnterColor::Btn_ModifyClick);
    connect(Btn_Ok, &QPushButton::clicked, this, &TEnterColor::Btn_OkClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TEnterColor::Btn_CancelClick);
    connect(Btn_Add, &QPushButton::clicked, this, &TEnterColor::Btn_AddClick);
    connect(Btn_Delete, &QPushButton::clicked, this, &TEnterColor::Btn_DeleteClick);
    // Close ends the dialog with kClosed, the same result as Escape while browsing.
    connect(Btn_Close, &QPushButton::clicked, this, [this] { done(kClosed); });
    connect(Ed_Title, &QLineEdit::textChanged, this, &TEnterColor::Ed_TitleChange);
    connect(TrackBar_Intensity, &QSlider::valueChanged, this, &TEnterColor::redrawPreview);
    connect(Btn_BackGroundColor, &QPushButton::clicked, this,
            [this] { pickColour(Btn_BackGroundColor, m_background, QStringLiteral("Couleur du fond")); });
    connect(Btn_TextColor, &QPushButton::clicked, this,
            [this] { pickColour(Btn_TextColor, m_text, QStringLiteral("Couleur des caractères")); });

    // These colours are shown until the first selection is loaded.
    m_background = colours::kNewBackground;
    m_text = Qt::white;
    setSwatch(Btn_BackGroundColor, m_background);
    setSwatch(Btn_TextColor, m_text);
    setEditing(false);
}

// Fills the list only on the first show and loads its first entry into the editor.
void TEnterColor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    loadList();
    showSelection();
    List_Color->setFocus();
}

// Escape during an edit discards the edit instead of closing the window.
void TEnterColor::reject()
{
    if (m_editing)
        Btn_CancelClick();
    else
        done(kClosed);
}

// Returns the id stored in the current item's UserRole, or -1 when no item is current.
qint64 TEnterColor::selectedId() const
{
    const QListWidgetItem *item = List_Color->currentItem();
    return item ? item->data(Qt::UserRole).toLongLong() : -1;
}

// If the guarded read fails, entries stays empty and the list is cleared. The rebuild runs under
// m_loading, and the first row, if any, is made current.
void TEnterColor::loadList()
{
    QList<colours::Entry> entries;
    command::guard(m_data.ADOConnection1, [&] { entries = colours::list(m_data); });
    m_loading = true;
    List_Color->clear();
    for (const colours::Entry &e : std::as_const(entries)) {
        auto *item = new QListWidgetItem(glassIcon(e.background, e.intensity), e.title, List_Color);
        item->setData(Qt::UserRole, e.id);
    }
    List_Color->setCurrentRow(List_Color->count() > 0 ? 0 : -1);
    m_loading = false;
    updateCommands();
}

// Loads the current entry into the editor. A loaded colour with a negative id leaves the editor as
// it was.
void TEnterColor::showSelection()
{
    colours::Colour c;
    command::guard(m_data.ADOConnection1, [&] { c = colours::load(m_data, selectedId()); });
    if (c.id < 0)
        return;
    Ed_Title->setText(c.title);
    m_background = c.background;
    m_text = c.text;
    setSwatch(Btn_BackGroundColor, m_background);
    setSwatch(Btn_TextColor, m_text);
    TrackBar_Intensity->setValue(c.intensity);
    redrawPreview();
}

// The editor widgets follow m_editing and the list follows its opposite. Modify and Delete also
// need a current item.
void TEnterColor::updateCommands()
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{Ed_Title, Btn_BackGroundColor, Btn_TextColor, TrackBar_Intensity, Btn_Ok, Btn_Cancel})
        w->setEnabled(m_editing);
    List_Color->setEnabled(!m_editing);
    const bool selected = List_Color->currentItem() != nullptr;
    Btn_Add->setEnabled(!m_editing);
    Btn_Modify->setEnabled(selected && !m_editing);
    Btn_Delete->setEnabled(selected && !m_editing);
}

// Enter saves the edit while editing and closes the window while browsing.
void TEnterColor::setEditing(bool on)
{
    m_editing = on;
    // Enter stores the edit, or closes the window while browsing.
    Btn_Ok->setDefault(on);
    Btn_Close->setDefault(!on);
    updateCommands();
}

// Redraws the intensity label and the preview from the slider and m_background.
void TEnterColor::redrawPreview()
{
    const int intensity = TrackBar_Intensity->value();
    Lab_Intensity->setText(QString::number(intensity));
    Img_Preview->setPixmap(QPixmap::fromImage(colours::preview(m_background, intensity, kPreviewSize)));
    // The entry's swatch follows what is being edited.
    if (m_editing)
        if (QListWidgetItem *item = List_Color->currentItem())
            item->setIcon(glassIcon(m_background, intensity));
}

void TEnterColor::setSwatch(QPushButton *button, const QColor &color)
{
    button->setIcon(swatchIcon(color, button->iconSize()));
    button->setToolTip(color.name().toUpper());
}

// color refers to m_background or m_text. A cancelled chooser returns an invalid colour and leaves
// the value as it was; the swatch and preview are redrawn either way.
void TEnterColor::pickColour(QPushButton *button, QColor &color, const QString &title)
{
    const QColor chosen = prompt::chooseColor(title, color);
    if (chosen.isValid())
        color = chosen;
    setSwatch(button, color);
    redrawPreview();
}

// Checks its own button because the double-click path also calls it. The title is kept as
// m_oldTitle and passed to save with the edit.
void TEnterColor::Btn_ModifyClick()
{
    if (!Btn_Modify->isEnabled())
        return;
    m_oldTitle = Ed_Title->text();
    setEditing(true);
    Ed_Title->setFocus();
    Ed_Title->selectAll();
}

// Builds the colour from the current id, the trimmed title, both colours and the slider; for
// example, " Rosé " is saved as "Rosé". A title that titleProblem objects to is reported, and the
// edit stays open with the title selected.
void TEnterColor::Btn_OkClick()
{
    const colours::Colour c{selectedId(), Ed_Title->text().trimmed(), m_background, m_text, TrackBar_Intensity->value()};
    QString problem;
    command::guard(m_data.ADOConnection1, [&] { problem = colours::titleProblem(colours::list(m_data), c.id, c.title); });
    if (!problem.isEmpty()) {
        prompt::warning(problem);
        Ed_Title->setFocus();
        Ed_Title->selectAll();
        return;
    }
    // Refused by the database, the edit stays open as typed.
    if (!command::guard(
            m_data.ADOConnection1, [&] { colours::save(m_data, c, m_oldTitle); },
            QStringLiteral("La couleur n'a pas pu être enregistrée.")))
        return;
    setEditing(false);
    List_Color->setFocus();
}

// Leaves edit mode first, so redrawPreview no longer touches the list icon. Reloading the entry
// restores its item text through Ed_TitleChange, and the icon is reset explicitly.
void TEnterColor::Btn_CancelClick()
{
    setEditing(false);
    showSelection();
    if (QListWidgetItem *item = List_Color->currentItem())
        item->setIcon(glassIcon(m_background, TrackBar_Intensity->value()));
    List_Color->setFocus();
}

// After adding, the list is rebuilt and its last row is made current under m_loading. The editor
// is then loaded explicitly, because the row change itself is ignored.
void TEnterColor::Btn_AddClick()
{
    command::guard(
        m_data.ADOConnection1, [this] { colours::add(m_data); }, QStringLiteral("La couleur n'a pas pu être ajoutée."));
    loadList();
    m_loading = true;
    List_Color->setCurrentRow(List_Color->count() - 1);
    m_loading = false;
    updateCommands();
    showSelection();
}

// colours::deletable decides from the row position whether the entry may be deleted. A failed read
// of the question or a No answer stops the deletion; otherwise the entry is removed and the list
// reloaded.
void TEnterColor::Btn_DeleteClick()
{
    const int row = List_Color->currentRow();
    if (row < 0)
        return;
    if (!colours::deletable(row)) {
        prompt::information(QStringLiteral("Les 3 premieres couleurs ne peuvent pas être modifiés ni supprimés."));
        return;
    }
    QString question;
    if (!command::guard(m_data.ADOConnection1, [&] { question = colours::deletionQuestion(m_data, Ed_Title->text()); })
        || !prompt::question(question, {}, false))
        return;
    command::guard(
        m_data.ADOConnection1, [this] { colours::remove(m_data, selectedId(), Ed_Title->text()); },
        QStringLiteral("La couleur n'a pas pu être supprimée."));
    loadList();
    showSelection();
}

// Mirrors the title onto the current item as it is typed; the comparison skips items that already
// match, as after showSelection.
void TEnterColor::Ed_TitleChange(const QString &text)
{
    if (QListWidgetItem *item = List_Color->currentItem(); item && item->text() != text)
        item->setText(text);
    redrawPreview();
}
