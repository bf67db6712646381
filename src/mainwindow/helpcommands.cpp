/*
 * Finds the manual page for a window and opens the manual, binds the help menu's commands, and
 * catches F1 anywhere in the program. An F1 press goes from HelpKey's application-wide event
 * filter to pressed, then to pageAt, which walks up through parent dialogs and asks pageOf; pageOf
 * looks up the object name and then the class chain in kPages. open then falls back from the page
 * to the index file, and then to a message. It hands the file to the desktop first and to the
 * program's own THtmlView only when that fails. The About window is guarded against being opened
 * twice.
 */
#include "helpcommands.h"

#include "aboutwindow.h"
#include "exchange/htmlview.h"
#include "platform/desktop.h"
#include "platform/prompt.h"
#include "shell/commandguard.h"
#include "shell/mainview.h"
#include "storage/datamodule.h"
#include "storage/programinfo.h"
#include "texts/language.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QUrl>

namespace help {
namespace {

// Which page of the manual tells of which window: object names first (the
// lists share one class), then class names.
struct Page {
    const char *window;
    const char *file;
};
// pageNamed scans this table in order and stops at the first exact, case-sensitive match. Several
// windows may share a page, but a window name listed twice would only ever find its first entry.
constexpr Page kPages[] = {
    {"TMainForm", "premier-demarrage.htm"},
    {"TFileList", "dossiers.htm"},
    {"TEnterFile", "dossiers.htm"},
    {"TEnterPassWord", "dossiers.htm"},
    {"TEnterWine", "vins-bouteilles.htm"},
    {"TEnterBottle", "vins-bouteilles.htm"},
    {"TEnterPeriod", "vins-bouteilles.htm"},
    {"TEnterExitCellar", "entrees-sorties.htm"},
    {"HistoricEnter", "entrees-sorties.htm"},
    {"HistoricExit", "entrees-sorties.htm"},
    {"ListWindow", "listes-alarmes.htm"},
    {"TTreeMisc", "caracteristiques-couleurs.htm"},
    {"TEnterTreeMiscNode", "caracteristiques-couleurs.htm"},
    {"TComboList", "caracteristiques-couleurs.htm"},
    {"TFoodList", "caracteristiques-couleurs.htm"},
    {"TEnterColor", "caracteristiques-couleurs.htm"},
    {"TCompanyList", "producteurs-lieux.htm"},
    {"TEnterCompanyBase", "producteurs-lieux.htm"},
    {"TEnterAppellations", "producteurs-lieux.htm"},
    {"TTreeLocation", "producteurs-lieux.htm"},
    {"TEnterTreeLocationNode", "producteurs-lieux.htm"},
    {"TSelectTreeLocation", "producteurs-lieux.htm"},
    {"TTree", "producteurs-lieux.htm"},
    {"TSortList", "filtres-tris.htm"},
    {"TFastSearchEngine", "recherches.htm"},
    {"TSearchEngine", "recherches.htm"},
    {"TSearchResult", "recherches.htm"},
    {"SavedViewer", "requetes-statistiques.htm"},
    {"TQueryBuilder", "requetes-statistiques.htm"},
    {"TQueryFilter", "requetes-statistiques.htm"},
    {"TExportFile", "export-import.htm"},
    {"TImportFile", "export-import.htm"},
    {"TFreeReportPrintViewer", "impressions-html.htm"},
    {"TReportDesigner", "impressions-html.htm"},
    {"THtmlView", "impressions-html.htm"},
    {"TViewImage", "images-documents.htm"},
    {"TPreviewImage", "images-documents.htm"},
    {"TEnterDocument", "images-documents.htm"},
    {"TScanOptions", "images-documents.htm"},
    {"TSendEmail", "courriel-proprietes.htm"},
    {"TEnterProperties", "courriel-proprietes.htm"},
    {"TBackupList", "sauvegarde.htm"},
};

// Returns an empty string when no entry matches, and every caller reads empty as "no page".
QString pageNamed(const QString &name)
{
    for (const Page &p : kPages)
        if (name == QLatin1String(p.window))
            return QLatin1String(p.file);
    return {};
}

// The help file's folder with a trailing slash, so a page name can be appended directly: a help
// file in /x/doc gives "/x/doc/". pressed also uses it as a prefix to recognise manual pages.
QString manualFolder(const app::Folders &folders)
{
    return QFileInfo(folders.helpFile()).absolutePath() + u'/';
}

// The viewer of the program, over the window at hand.
void showInViewer(const app::Folders &folders, const QString &file)
{
    // The active modal widget comes first so the viewer opens over a modal editor and not behind
    // it. parent can still be null when no window is active.
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    // The title comes from texts::lookup with app::kDisplayName put in for %1. exec blocks until
    // the viewer is closed, so the local view lives long enough.
    THtmlView view(
        file,
        texts::lookup(QStringLiteral("Help"), QStringLiteral("ViewerTitle"), QStringLiteral("Manuel de %1"), app::kDisplayName),
        folders.userData, parent);
    view.exec();
}

// F1 anywhere: the manual at the page of the window at hand. The key is
// taken before the menu's shortcut sees it, over a modal editor too.
class HelpKey : public QObject
{
public:
    explicit HelpKey(const app::Folders &folders)
        : m_folders(folders)
    {
    }

protected:
    // Installed on qApp, so this sees every object's events. Non-widgets and all other event types
    // pass through untouched.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType() || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
            return false;
        // Both ShortcutOverride and KeyPress carry a QKeyEvent, so the cast fits either type.
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only a bare F1 is taken; F1 with any modifier reaches the widget as usual.
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        // Accepting the ShortcutOverride tells Qt that the widget wants the key, so the menu's F1
        // shortcut does not fire and a KeyPress follows. Returning true keeps both events from the
        // widget.
        event->accept();
        // Work is done only on the KeyPress, so one press that also produced a ShortcutOverride
        // opens the manual once.
        if (event->type() == QEvent::KeyPress)
            command::guard(nullptr, [this, watched] { pressed(static_cast<QWidget *>(watched)->window()); });
        return true;
    }

private:
    void pressed(QWidget *window)
    {
        // The manual's own viewer is already the help.
        if (auto *view = qobject_cast<THtmlView *>(window); view && view->page().startsWith(manualFolder(m_folders)))
            return;
        open(m_folders, pageAt(window));
    }

    app::Folders m_folders;
};

} // namespace

// The object name goes first because several list windows share one class and differ only by name.
// For example, "HistoricExit" gives entrees-sorties.htm. The class chain then runs from the most
// derived class upward, so a subclass with no entry of its own gets its base's page. A class
// without Q_OBJECT is reported as its nearest base that has it.
QString pageOf(const QWidget *window)
{
    if (!window)
        return {};
    if (QString page = pageNamed(window->objectName()); !page.isEmpty())
        return page;
    for (const QMetaObject *m = window->metaObject(); m; m = m->superClass())
        if (QString page = pageNamed(QLatin1String(m->className())); !page.isEmpty())
            return page;
    return {};
}

// If a dialog with no entry was opened from TEnterWine, it gets vins-bouteilles.htm. A window
// whose parent window is not a QDialog ends the walk, and the result is empty.
QString pageAt(const QWidget *window)
{
    while (window) {
        if (QString page = pageOf(window); !page.isEmpty())
            return page;
        // Up through the dialogs it was opened from; the main window speaks for itself only.
        const QWidget *up = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        window = qobject_cast<const QDialog *>(up) ? up : nullptr;
    }
    return {};
}

void open(const app::Folders &folders, const QString &page)
{
    // An empty page means the index, which is the help file itself; any other page is a file in
    // the same folder.
    QString file = page.isEmpty() ? folders.helpFile() : manualFolder(folders) + page;
    // A page listed in kPages but missing on disk falls back to the index rather than failing.
    if (!QFile::exists(file))
        file = folders.helpFile();
    if (!QFile::exists(file)) {
        prompt::information(texts::lookup(QStringLiteral("CommonLib"), QStringLiteral("String1"),
                                          QStringLiteral("Le fichier d'aide est introuvable !")));
        return;
    }
    // The URL is passed fully encoded as text; when desktop::open reports success there is nothing
    // more to do.
    if (desktop::open(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)))
        return;
    // Reached only when the desktop could not open the file, which is known to exist by now.
    showInViewer(folders, file);
}

void openWebSite()
{
    // On failure, the message puts the address in place of %1 so the user can type it.
    if (desktop::open(app::kWebAddress))
        return;
    prompt::information(texts::lookup(QStringLiteral("Help"), QStringLiteral("WebSiteFailed"),
                                      QStringLiteral("Aucun navigateur n'a pu être ouvert.\nLe site web se trouve à "
                                                     "l'adresse :\n%1"),
                                      app::kWebAddress),
                        texts::lookup(QStringLiteral("Help"), QStringLiteral("WebSiteTitle"), QStringLiteral("Site web")));
}

} // namespace help

// main and data are held by reference and must outlive this object; folders is copied.
HelpCommands::HelpCommands(MainView &main, TDataModule1 &data, const app::Folders &folders)
    : m_main(main)
    , m_data(data)
    , m_folders(folders)
{
}

HelpCommands::~HelpCommands() = default;

void HelpCommands::attach(CommandSet &set)
{
    // This call resolves to the page overload with its empty default, so the menu entry opens the
    // index.
    set.bind(QStringLiteral("Popup_Help_Doc"), [this] { help::open(m_folders); });
    set.bind(QStringLiteral("MenuItem13"), [] { help::openWebSite(); });
    set.bind(QStringLiteral("Apropos1"), [this] { about(); });
    m_helpKey = std::make_unique<help::HelpKey>(m_folders);
    // Installed on the application, so F1 reaches the filter from every window, modal dialogs
    // included. Destroying m_helpKey removes it as a filter.
    qApp->installEventFilter(m_helpKey.get());
}

void HelpCommands::about()
{
    // exec runs a nested event loop, so the command can fire again while the window is open. The
    // QPointer is then still set and the call returns.
    if (m_about)
        return;
    // The window lives on the stack, parented to the main widget. Its information is gathered from
    // the settings and folders at every opening.
    TAbout window(programinfo::gather(m_data.settings(), m_folders), m_main.widget());
    // The QPointer clears itself when the window is destroyed at return, so the next request opens
    // the window again.
    m_about = &window;
    window.exec();
}
