/*
 * Implements the dialog that edits a picture document's title and picture. The constructor builds
 * the widgets and wires each picture command through command::guarded. Choosing a file, scanning
 * and rotating all end in setPicture, which stores the image, marks it replaced, refreshes the
 * view and caption, and re-runs refreshCommands so OK and the rotate buttons follow the current
 * state. Scanning can first ask for mode and resolution, then runs scanner::acquire under a
 * progress gauge whose cancel button stops the scan.
 */
#include "enterdocument.h"

#include "cellar/picturestore.h"
#include "platform/busycursor.h"
#include "platform/pictures.h"
#include "platform/prompt.h"
#include "platform/scanner.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"
#include "shell/progresswindows.h"
#include "viewimage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// What the user chooses before a scan when asked to: mode and resolution.
std::optional<scanner::Options> chooseScanOptions(QWidget *parent)
{
    // A local modal dialog: closing it any way but OK gives std::nullopt, and scanPicture then
    // abandons the scan.
    QDialog d(parent);
    d.setObjectName(QStringLiteral("TScanOptions"));
    d.setWindowTitle(QStringLiteral("  Numérisation"));
    auto *mode = new QComboBox(&d);
    mode->setObjectName(QStringLiteral("Cmb_Mode"));
    mode->addItems({QStringLiteral("Couleur"), QStringLiteral("Niveaux de gris"), QStringLiteral("Noir et blanc")});
    auto *resolution = new QComboBox(&d);
    resolution->setObjectName(QStringLiteral("Cmb_Resolution"));
    for (int dpi : {75, 150, 300, 600})
        resolution->addItem(QStringLiteral("%1 ppp").arg(dpi), dpi);
    // Index 1 preselects 150 ppp; each item carries its dpi as data, which the return statement
    // reads back.
    resolution->setCurrentIndex(1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    auto *form = new QFormLayout(&d);
    form->addRow(QStringLiteral("Mode"), mode);
    form->addRow(QStringLiteral("Résolution"), resolution);
    form->addRow(buttons);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    // This array must list the modes in the same order as the combo's items: index 0 is Couleur, 1
    // is Niveaux de gris, 2 is Noir et blanc.
    const scanner::Mode modes[] = {scanner::Mode::Colour, scanner::Mode::Grey, scanner::Mode::LineArt};
    return scanner::Options{modes[mode->currentIndex()], resolution->currentData().toInt()};
}

// Whether at least one source with a name is installed.
bool scannerPresent()
{
    // An error while listing sources counts as no scanner, so the scan button is disabled rather
    // than the dialog failing to open.
    try {
        for (const scanner::Source &s : scanner::sources())
            if (!s.name.isEmpty())
                return true;
    } catch (const scanner::Error &) {
    }
    return false;
}

} // namespace

TEnterDocument::TEnterDocument(const QString &title, const QImage &picture, Scan scan, QWidget *parent)
    : QDialog(parent)
    , m_scan(std::move(scan))
{
    setObjectName(QStringLiteral("TEnterDocument"));
    setWindowTitle(QStringLiteral("  Sélection d'un document"));

    Ed_Title = new QLineEdit(title, this);
    Ed_Title->setObjectName(QStringLiteral("Ed_Title"));
    Ed_Title->setMaxLength(128);
    Lab_Image = new QLabel(this);
    Lab_Image->setObjectName(QStringLiteral("Lab_Image"));
    Img = new PictureView(this);
    Img->setMinimumSize(420, 320);
    Img->setPlacing(true, {8, 8}, 4);
    QPalette white = Img->palette();
    white.setColor(QPalette::Window, Qt::white);
    Img->setPalette(white);

    Btn_Select = dialogButton(this, "Btn_Select", QStringLiteral("Sélection d'une image"));
    Btn_Scan = dialogButton(this, "Btn_Scan", QStringLiteral("Scanner une image"));
    Btn_RotateRight = dialogButton(this, "Btn_RotateRight", QStringLiteral("Pivoter à droite"));
    Btn_RotateLeft = dialogButton(this, "Btn_RotateLeft", QStringLiteral("Pivoter à gauche"));
    Btn_Ok = dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok"));
    Btn_Cancel = dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler"));
    // Only OK may become the default button, so Enter in the title box triggers OK, which is
    // enabled only once a title and a picture exist.
    for (QPushButton *b : {Btn_Select, Btn_Scan, Btn_RotateRight, Btn_RotateLeft, Btn_Cancel})
        b->setAutoDefault(false);
    Btn_Ok->setDefault(true);
    // Checked once, when the dialog is built.
    Btn_Scan->setEnabled(scannerPresent());

    // Each title edit re-gates OK.
    connect(Ed_Title, &QLineEdit::textChanged, this, &TEnterDocument::refreshCommands);
    connect(Btn_Select, &QPushButton::clicked, this, command::guarded([this] { selectPicture(); }));
    connect(Btn_Scan, &QPushButton::clicked, this, command::guarded([this] { scanPicture(); }));
    connect(Btn_RotateRight, &QPushButton::clicked, this, command::guarded([this] { rotate(true); }));
    connect(Btn_RotateLeft, &QPushButton::clicked, this, command::guarded([this] { rotate(false); }));
    connect(Btn_Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *side = new QVBoxLayout;
    for (QPushButton *b : {Btn_Select, Btn_Scan, Btn_RotateRight, Btn_RotateLeft})
        side->addWidget(b);
    side->addStretch(1);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Titre"), this), 0, 0);
    grid->addWidget(Ed_Title, 1, 0);
    grid->addWidget(Lab_Image, 2, 0);
    grid->addWidget(Img, 3, 0);
    grid->addLayout(side, 3, 1);
    grid->setRowStretch(3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttonRow({Btn_Ok, Btn_Cancel}));
    resize(640, 480);

    // setPicture always sets m_replaced, so it is reset just after; only later changes by the user
    // make pictureReplaced true.
    setPicture(picture);
    m_replaced = false;
    Ed_Title->setFocus();
}

QString TEnterDocument::title() const
{
    return Ed_Title->text();
}

void TEnterDocument::setPicture(const QImage &picture)
{
    m_picture = picture;
    m_replaced = true;
    Img->setPicture(picture);
    // A 640 by 480 picture shows as "Image (640 x 480)"; a null one as plain "Image".
    Lab_Image->setText(picture.isNull() ? QStringLiteral("Image")
                                        : QStringLiteral("Image (%1 x %2)").arg(picture.width()).arg(picture.height()));
    refreshCommands();
}

void TEnterDocument::refreshCommands()
{
    const bool present = !m_picture.isNull();
    // The title is not trimmed here, so a title of spaces still enables OK.
    Btn_Ok->setEnabled(!Ed_Title->text().isEmpty() && present);
    Btn_RotateRight->setEnabled(present);
    Btn_RotateLeft->setEnabled(present);
}

void TEnterDocument::selectPicture()
{
    const QString path =
        prompt::openFileName(QStringLiteral("Sélectionnez une image"), {},
                             QStringLiteral("Tout (*.jpg *.jpeg *.bmp);;Fichier image JPEG (*.jpg *.jpeg);;Bitmaps (*.bmp)"));
    // An empty path means the file dialog was cancelled; the current picture stays.
    if (path.isEmpty())
        return;
    // If the file cannot be read into a valid image, the null result passes through setPicture and
    // disables OK and both rotations.
    const BusyCursor busy;
    setPicture(pictures::readPicture(path));
}

void TEnterDocument::rotate(bool clockwise)
{
    if (m_picture.isNull())
        return;
    // A rotation goes through setPicture, so it counts as a replaced picture too.
    setPicture(RotatePicture(m_picture, clockwise ? Turn::Clockwise : Turn::Anticlockwise));
}

void TEnterDocument::scanPicture()
{
    scanner::Options options;
    // Without showOptions the default-constructed options are used.
    if (m_scan.showOptions) {
        const auto chosen = chooseScanOptions(this);
        if (!chosen)
            return;
        options = *chosen;
    }
    // The whole dialog is disabled during the scan; the Enable destructor re-enables it on every
    // exit from this method, including an exception from acquire.
    setEnabled(false);
    const struct Enable {
        QWidget *w;
        ~Enable() { w->setEnabled(true); }
    } enableAgain{this};
    TNewGauge gauge(this);
    gauge.setMessage(QStringLiteral("Numérisation en cours ..."));
    gauge.showCancel(true);
    gauge.open();
    // The callback updates the gauge and processes events so its cancel button can be clicked;
    // returning false ends the scan. Counts are clamped to INT_MAX, and a total of zero or less
    // sets the maximum to 0.
    const std::optional<QImage> scanned = scanner::acquire(m_scan.source, options, [&](qint64 done, qint64 total) {
        gauge.setMaximum(total > 0 ? int(std::min<qint64>(total, INT_MAX)) : 0);
        gauge.setPosition(int(std::min<qint64>(done, INT_MAX)));
        QCoreApplication::processEvents();
        return !gauge.cancelled();
    });
    gauge.finish();
    // A cancelled, failed or empty scan leaves the current picture untouched.
    if (scanned && !scanned->isNull())
        setPicture(*scanned);
}
