/*
 * Shows one generated page in a resizable dialog and acts on it: printing, saving its whole page
 * set, opening it in the desktop browser, and following its links. Automatic link opening is off,
 * so every click goes through follow, which picks how to show the link. A picture link opens a
 * nested viewer on the picture page. Local htm or html pages are shown in place. Any other link
 * goes to the desktop.
 */
#include "htmlview.h"
#include "htmlpages.h"

#include "platform/desktop.h"
#include "platform/prompt.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"
#include "texts/language.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

THtmlView::THtmlView(const QString &page, const QString &title, const QString &userData, QWidget *parent)
    : QDialog(parent)
    , m_page(page)
    , m_userData(userData)
{
    setObjectName(QStringLiteral("THtmlView"));
    setWindowTitle(title);
    setSizeGripEnabled(true);

    WebBrowser = new QTextBrowser(this);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    // Without this the browser would try to load the script links itself; every click must reach
    // anchorClicked and so follow.
    WebBrowser->setOpenLinks(false);
    WebBrowser->setSource(QUrl::fromLocalFile(page));
    Btn_Print = dialogButton(this, "Btn_Print", QStringLiteral("&Imprimer"));
    Btn_Save = dialogButton(this, "Btn_Save", QStringLiteral("&Enregistrer..."));
    Btn_Browser = dialogButton(this, "Btn_Browser", QStringLiteral("Ouvrir dans le &navigateur"));
    Btn_Close = dialogButton(this, "Btn_Close", QStringLiteral(" &Fermer"));
    Btn_Close->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(WebBrowser, 1);
    auto *row = buttonRow({Btn_Print, Btn_Save, Btn_Browser, Btn_Close});
    layout->addLayout(row);

    connect(Btn_Print, &QPushButton::clicked, this, command::guarded([this] { print(); }));
    connect(Btn_Save, &QPushButton::clicked, this, command::guarded([this] { save(); }));
    connect(Btn_Browser, &QPushButton::clicked, this, command::guarded([this] { openInBrowser(); }));
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    connect(WebBrowser, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &link) { command::guard(nullptr, [this, link] { follow(link); }); });
    resize(960, 680);
    WebBrowser->setFocus();
}

void THtmlView::print()
{
    QPrinter printer;
    printer.setDocName(windowTitle().trimmed());
    WebBrowser->document()->print(&printer);
}

void THtmlView::save()
{
    const QString target =
        prompt::saveFileName(QStringLiteral("Enregistrer la page html sous ..."), m_userData + QStringLiteral("index.htm"),
                             QStringLiteral("Page web (*.htm *.html)"));
    if (target.isEmpty())
        return;
    // absolutePath has no final '/', so one is added: a page /u/Html/Temp/index.htm gives the
    // folder /u/Html/Temp/, whose pictures and picture pages are saved with it.
    const QStringList failed = html::savePageSet(QFileInfo(m_page).absolutePath() + u'/', target);
    if (!failed.isEmpty()) {
        QStringList shown;
        for (const QString &f : failed)
            shown << QDir::toNativeSeparators(f);
        prompt::warning(QStringLiteral("Ces fichiers n'ont pas pu être écrits :\n") + shown.join(u'\n'));
        return;
    }
    prompt::information(
        QStringLiteral("La page a été enregistrée sous « %1 », ses images à côté.").arg(QDir::toNativeSeparators(target)));
}

void THtmlView::openInBrowser()
{
    // Encoded fully so that spaces and non-ASCII characters in the path reach the desktop intact.
    if (!desktop::open(QUrl::fromLocalFile(m_page).toString(QUrl::FullyEncoded)))
        prompt::warning(QStringLiteral("Le navigateur n'a pas pu être ouvert sur « %1 ».").arg(QDir::toNativeSeparators(m_page)));
}

// The pages open a picture with a script call; the viewer shows that page itself.
void THtmlView::follow(const QUrl &link)
{
    // Captures the first quoted argument: javascript:centerwindow("wine_img12.htm",...) gives
    // wine_img12.htm.
    static const QRegularExpression picture(QStringLiteral("^javascript:centerwindow\\(\"([^\"]+)\""));
    const QRegularExpressionMatch m = picture.match(link.toString(QUrl::FullyDecoded));
    if (m.hasMatch()) {
        // Only the file name is kept, so the picture page is always looked for in the folder of
        // the current page, whatever path the link carries.
        const QString page = QFileInfo(m_page).absolutePath() + u'/' + QFileInfo(m.captured(1)).fileName();
        // A modal viewer of its own, with the same title and buttons, on the stack until closed.
        THtmlView alone(page, windowTitle(), m_userData, this);
        alone.resize(640, 560);
        alone.exec();
        return;
    }
    // A page beside this one (the manual's own links) is shown here.
    const QUrl target = WebBrowser->source().resolved(link);
    if (target.isLocalFile()) {
        const QString suffix = QFileInfo(target.toLocalFile()).suffix().toLower();
        if (suffix == QStringLiteral("htm") || suffix == QStringLiteral("html")) {
            WebBrowser->setSource(target);
            return;
        }
    }
    // Whatever is not a local htm or html page, including web and mail links, is handed to the
    // desktop.
    if (!desktop::open(target.toString(QUrl::FullyEncoded)))
        prompt::warning(texts::lookup(QStringLiteral("THtmlView"), QStringLiteral("LinkFailed"),
                                      QStringLiteral("Le lien « %1 » n'a pas pu être ouvert."), target.toString()));
}
