/*
 * Builds the About dialog from a programinfo::Facts snapshot kept in m_facts. The heading holds
 * the icon, name, version, maker and website link. A captioned grid shows the database path and
 * size, the data folder with a button to open it, the library versions and the licence, and a
 * Close button sits below. Every visible text goes through texts::lookup in section "About", with
 * the French wording as the fallback. The two slots hand the folder or address to desktop::open
 * and, when that fails, show the path or address in a message instead.
 */
#include "aboutwindow.h"

#include "platform/desktop.h"
#include "platform/prompt.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"
#include "storage/appfolders.h"
#include "texts/language.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("About");

// The key picks the translated entry; the French string is what appears when no translation
// exists.
QString text(const char *key, const char *french)
{
    return texts::lookup(kSection, QLatin1String(key), QString::fromUtf8(french));
}

QLabel *label(QWidget *parent, const char *name, const QString &caption = {})
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// A value the user may want to copy (a path, a version).
QLabel *value(QWidget *parent, const char *name, const QString &caption)
{
    QLabel *l = label(parent, name, caption);
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setWordWrap(true);
    return l;
}

QFrame *rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

TAbout::TAbout(const programinfo::Facts &facts, QWidget *parent)
    : QDialog(parent)
    , m_facts(facts)
{
    setObjectName(QStringLiteral("TAbout"));
    setWindowTitle(text("Caption", "A propos de %1").arg(app::kDisplayName));

    // The heading: the icon, the name, the version and who makes it.
    Img_Icon = label(this, "Img_Icon");
    Img_Icon->setPixmap(QPixmap(QStringLiteral(":/icon/tonnel-96.png")));
    Img_Icon->setFixedSize(96, 96);
    Lab_Name = label(this, "Lab_Name", app::kDisplayName);
    QFont big = Lab_Name->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    Lab_Name->setFont(big);
    Lab_Version = value(this, "Lab_Version", text("String1", "Version %1").arg(app::kVersion));
    Lab_Maker = label(this, "Lab_Maker", text("String2", "Édité par %1").arg(app::kMaker));
    Lab_WebSite = label(this, "Lab_WebSite");
    Lab_WebSite->setTextFormat(Qt::RichText);
    // The raw address goes into href and the escaped one is displayed, so characters special to
    // HTML cannot break the link markup.
    Lab_WebSite->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(app::kWebAddress, app::kWebAddress.toHtmlEscaped()));
    Lab_WebSite->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    Lab_WebSite->setToolTip(text("String3", "Ouvrir le site dans le navigateur"));
    // The activated link text is ignored; openWebSite always opens app::kWebAddress.
    connect(Lab_WebSite, &QLabel::linkActivated, this, command::guarded([this] { openWebSite(); }));

    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(Lab_Name);
    names->addWidget(Lab_Version);
    names->addSpacing(10);
    names->addWidget(Lab_Maker);
    names->addWidget(Lab_WebSite);
    names->addStretch(1);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(18);
    heading->addWidget(Img_Icon, 0, Qt::AlignTop);
    heading->addLayout(names, 1);

    // The data at hand.
    Lab_Database = value(this, "Lab_Database", QDir::toNativeSeparators(facts.databaseFile));
    // A negative databaseSize marks a file that could not be read, so a sentence replaces the
    // size.
    Lab_DatabaseSize = value(this, "Lab_DatabaseSize",
                             facts.databaseSize >= 0 ? programinfo::sizeText(facts.databaseSize)
                                                     : text("String4", "le fichier ne peut pas être lu"));
    Lab_DataFolder = value(this, "Lab_DataFolder", QDir::toNativeSeparators(facts.dataFolder));
    Btn_DataFolder = dialogButton(this, "Btn_DataFolder", text("String5", "Ouvrir le dossier"));
    // With auto-default off, focusing this button does not make it the default, so Enter still
    // triggers Close.
    Btn_DataFolder->setAutoDefault(false);
    Btn_DataFolder->setToolTip(text("String6", "Ouvrir le dossier des données dans le gestionnaire de fichiers"));
    connect(Btn_DataFolder, &QPushButton::clicked, this, command::guarded([this] { openDataFolder(); }));
    Lab_Libraries = value(this, "Lab_Libraries", QStringLiteral("Qt %1  ·  SQLite %2").arg(facts.qtVersion, facts.sqliteVersion));
    Lab_Licence = value(this, "Lab_Licence",
                        programinfo::kLicence + u'\n'
                            + text("String7", "Ce programme est un logiciel libre : vous pouvez le redistribuer et le "
                                              "modifier selon les termes de la Licence publique générale GNU, version 3 "
                                              "ou toute version ultérieure. Il est fourni sans aucune garantie.")
                            + u'\n' + text("String8", "Texte de la licence sur Debian : %1").arg(programinfo::kLicenceFile));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);
    int row = 0;
    // Captures row by reference. Each call puts a bold caption right-aligned in column 0 and the
    // content in column 1, then moves to the next row, so the order of the calls below is the
    // order on screen.
    const auto line = [&](const QString &caption, QWidget *content) {
        QLabel *c = label(this, "", caption);
        QFont bold = c->font();
        bold.setBold(true);
        c->setFont(bold);
        grid->addWidget(c, row, 0, Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(content, row++, 1);
    };
    line(text("String9", "Base de données"), Lab_Database);
    line(text("String10", "Taille"), Lab_DatabaseSize);
    line(text("String11", "Dossier des données"), Lab_DataFolder);
    // The button takes a row of its own in column 1, without a caption, directly under the data
    // folder.
    grid->addWidget(Btn_DataFolder, row++, 1, Qt::AlignLeft);
    line(text("String12", "Bibliothèques"), Lab_Libraries);
    line(text("String13", "Licence"), Lab_Licence);

    Btn_Close = dialogButton(this, "Btn_Close", text("String14", "Fermer"));
    Btn_Close->setDefault(true);
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 20, 22, 14);
    layout->setSpacing(14);
    layout->addLayout(heading);
    layout->addWidget(rule(this));
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(rule(this));
    layout->addLayout(buttonRow({Btn_Close}));
    Btn_Close->setFocus();
    setMinimumWidth(600);
    setMaximumWidth(900);
    // As tall as the wrapped texts need at that width, no more.
    layout->activate();
    resize(640, layout->totalHeightForWidth(640));
}

void TAbout::openDataFolder()
{
    // The message is shown only when desktop::open reports failure, and it gives the path in
    // native separators so the user can open it by hand.
    if (desktop::open(QUrl::fromLocalFile(m_facts.dataFolder).toString()))
        return;
    prompt::information(
        text("Message1", "Aucun gestionnaire de fichiers n'a pu être lancé.{CR}Le dossier des données est :{CR}%1")
            .arg(QDir::toNativeSeparators(m_facts.dataFolder)));
}

void TAbout::openWebSite()
{
    // Same fallback as openDataFolder: the address is shown so it can be copied when no browser
    // starts.
    if (desktop::open(app::kWebAddress))
        return;
    prompt::information(
        text("Message2", "Aucun navigateur n'a pu être lancé.{CR}L'adresse du site est :{CR}%1").arg(app::kWebAddress));
}
