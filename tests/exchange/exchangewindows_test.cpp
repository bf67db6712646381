// The export and import windows, driven as a user drives them: keys and
// mouse on the real windows, file dialogs and questions answered through
// the prompt seam.
#include "exchange/exportfile.h"
#include "exchange/importfile.h"
#include "exchange/textexport.h"
#include "platform/progress.h"
#include "platform/prompt.h"
#include "search/selection.h"
#include "shell/cardmodels.h"
#include "support/controls.h"
#include "support/mainwindowtest.h"
#include "support/typing.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Room a window manager takes for a title bar and a panel.
constexpr int kTitleBar = 40;

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList entries(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Clicks the entry of a list shown as text, as a user would.
void clickEntry(QListWidget *list, const QString &text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    ASSERT_EQ(list->currentItem(), found.first());
}

void click(QWidget *window, const char *button)
{
    auto *b = child<QPushButton>(*window, button);
    ASSERT_TRUE(b->isEnabled()) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

void saveShot(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("TONNEL_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    w->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

void expectFits(QWidget *w)
{
    const QSize size = w->size().expandedTo(w->minimumSizeHint());
    EXPECT_LE(size.width(), 1366);
    EXPECT_LE(size.height(), 768 - kTitleBar);
}

} // namespace

class ExchangeWindowsTest : public MainWindowTest
{
protected:
    QString file(const QString &name) const { return m_dir.path() + u'/' + name; }

    // Runs the export window through its command, acting in it meanwhile.
    void withExport(const std::function<void(TExportFile *)> &action)
    {
        bool shown = false;
        whenShown<TExportFile>([&](TExportFile *w) {
            shown = true;
            action(w);
            if (w->isVisible())
                w->reject();
        });
        command("Popup_Tools_Export")->trigger();
        ASSERT_TRUE(shown);
    }

    // Chooses the file through the command's dialog, then acts in the import window.
    void withImport(const QString &path, const std::function<void(TImportFile *)> &action)
    {
        bool shown = false;
        whenShown<TImportFile>([&](TImportFile *w) {
            shown = true;
            action(w);
            if (w->isVisible())
                w->reject();
        });
        prompt::setNextFileName(path);
        command("Popup_Tools_Import")->trigger();
        ASSERT_TRUE(shown);
    }

    // The fields chosen one by one in the field list, each added with Enter.
    static void chooseFields(TExportFile *w, const QStringList &labels)
    {
        auto *available = child<QListWidget>(*w, "ListBox_DBFields");
        for (const QString &label : labels) {
            clickEntry(available, label);
            QTest::keyClick(available, Qt::Key_Return);
        }
    }

    qint64 wineId(const QString &title)
    {
        return scalar(QStringLiteral("SELECT Id FROM WINE WHERE Id_File=%1 AND Title='%2'")
                          .arg(m_form->currentDossier())
                          .arg(QString(title).replace(u'\'', QStringLiteral("''"))))
            .toLongLong();
    }
};

// Both commands follow the dossier: nothing to export or import into without one.
TEST_F(ExchangeWindowsTest, TheCommandsNeedAnOpenDossier)
{
    show();
    EXPECT_TRUE(command("Popup_Tools_Export")->isEnabled());
    EXPECT_TRUE(command("Popup_Tools_Import")->isEnabled());
    m_form->CloseDossier();
    EXPECT_FALSE(command("Popup_Tools_Export")->isEnabled());
    EXPECT_FALSE(command("Popup_Tools_Import")->isEnabled());
}

// Three fields chosen with the keyboard, the last moved first, the
// semicolon picked: the file holds those columns in that order, exactly as
// the export writes them, and the final message names it.
TEST_F(ExchangeWindowsTest, AnExportOfChosenFieldsWritesThemInTheirOrder)
{
    show();
    const QString out = file(QStringLiteral("cave.csv"));
    withExport([&](TExportFile *w) {
        EXPECT_EQ(w->focusWidget(), child<QListWidget>(*w, "ListBox_DBFields"));
        EXPECT_FALSE(child<QPushButton>(*w, "Btn_Ok")->isEnabled()) << "nothing chosen yet";
        EXPECT_FALSE(child<QCheckBox>(*w, "Check_Partial")->isEnabled()) << "no selection criteria";
        chooseFields(w, {QStringLiteral("Nom"), QStringLiteral("Millésime"), QStringLiteral("Prix d'achat")});
        EXPECT_FALSE(entries(child<QListWidget>(*w, "ListBox_DBFields")).contains(QStringLiteral("Nom")));
        // "Prix d'achat" is chosen last: two steps up, one with the button, one with Ctrl+Up.
        click(w, "Btn_TopField");
        QTest::keyClick(child<QListWidget>(*w, "ListBox_ExportFields"), Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(w->exportLabels(),
                  (QStringList{QStringLiteral("Prix d'achat"), QStringLiteral("Nom"), QStringLiteral("Millésime")}));

        QTest::mouseClick(child<QToolButton>(*w, "SeparateurBtn"), Qt::LeftButton);
        ASSERT_TRUE(pickEntry(QStringLiteral("Point virgule")));
        EXPECT_EQ(child<QLineEdit>(*w, "Ed_Separator")->text(), QStringLiteral("Point virgule"));

        prompt::setNextFileName(out);
        click(w, "Btn_Ok");
        EXPECT_FALSE(w->isVisible());
    });
    const QByteArray written = readFile(out);
    ASSERT_FALSE(written.isEmpty());
    // The same request through the export itself, the reference.
    exchange::ExportRequest request;
    request.labels = QStringList{QStringLiteral("Prix d'achat"), QStringLiteral("Nom"), QStringLiteral("Millésime")};
    request.separator = QStringLiteral(";");
    request.where = exchange::exportWhere(m_form->currentDossier());
    request.fileName = file(QStringLiteral("reference.csv"));
    NoProgress progress;
    const auto result =
        exchange::exportRows(db(), exchange::FieldCatalogue::read(db(), m_form->currentDossier()), request, progress);
    EXPECT_EQ(written, readFile(request.fileName));
    EXPECT_TRUE(written.startsWith("Prix d'achat;Nom;Mill\xe9sime\r\n"));
    EXPECT_EQ(written.count("\r\n"), result.rows + 1);
    EXPECT_EQ(prompt::lastText(), QStringLiteral("Exportation terminée.\n%1 enregistrements exportés.\nFichier : %2")
                                      .arg(result.rows)
                                      .arg(QDir::toNativeSeparators(out)));
}

// With criteria of the search in force the selection box can be ticked,
// and the file then holds the selected lines only.
TEST_F(ExchangeWindowsTest, TheSelectionOptionKeepsTheSelectedLines)
{
    show();
    // The run's criteria are the program's: left empty for the other tests.
    const struct Cleared {
        ~Cleared() { search::runSelection().clear(); }
    } cleared;
    search::runSelection().add({QStringLiteral("Millésime"), QStringLiteral("="), QStringLiteral("2015"), search::Link::And});
    const QString out = file(QStringLiteral("selection.txt"));
    withExport([&](TExportFile *w) {
        chooseFields(w, {QStringLiteral("Nom"), QStringLiteral("Millésime")});
        auto *partial = child<QCheckBox>(*w, "Check_Partial");
        ASSERT_TRUE(partial->isEnabled());
        QTest::mouseClick(partial, Qt::LeftButton, {}, QPoint(4, partial->height() / 2));
        ASSERT_TRUE(partial->isChecked());
        prompt::setNextFileName(out);
        click(w, "Btn_Ok");
    });
    const qint64 selected =
        scalar(QStringLiteral("SELECT Count(*) FROM BOTTLE WHERE Vintage=2015 AND Id_File=%1").arg(m_form->currentDossier()))
            .toLongLong();
    ASSERT_GT(selected, 0);
    const QStringList lines = QString::fromLatin1(readFile(out)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), selected + 1);
    for (const QString &line : lines.mid(1))
        EXPECT_TRUE(line.endsWith(QStringLiteral("\t2015"))) << line.toStdString();
}

// A cancelled file dialog leaves the window open with its choice; a field
// taken back returns to its alphabetical place.
TEST_F(ExchangeWindowsTest, ACancelledDialogKeepsTheWindowOpen)
{
    show();
    withExport([&](TExportFile *w) {
        chooseFields(w, {QStringLiteral("Stock"), QStringLiteral("Nom")});
        auto *chosen = child<QListWidget>(*w, "ListBox_ExportFields");
        clickEntry(chosen, QStringLiteral("Stock"));
        QTest::keyClick(chosen, Qt::Key_Delete);
        EXPECT_EQ(w->exportLabels(), QStringList{QStringLiteral("Nom")});
        const QStringList available = entries(child<QListWidget>(*w, "ListBox_DBFields"));
        EXPECT_LT(available.indexOf(QStringLiteral("Prix d'achat")), available.indexOf(QStringLiteral("Stock")));
        EXPECT_LT(available.indexOf(QStringLiteral("Stock")), available.indexOf(QStringLiteral("Stock Achat")));

        prompt::setNextFileName(QString());
        click(w, "Btn_Ok");
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->exportLabels(), QStringList{QStringLiteral("Nom")});
    });
}

// A script keeps the fields in the order they were arranged: saved, then
// loaded into a new window, the same list comes back.
TEST_F(ExchangeWindowsTest, AScriptSavedLoadsBackInItsOrder)
{
    show();
    const QString script = file(QStringLiteral("choix"));
    const QStringList order{QStringLiteral("Stock"), QStringLiteral("Nom"), QStringLiteral("Couleur")};
    withExport([&](TExportFile *w) {
        chooseFields(w, order);
        prompt::setNextFileName(script);
        click(w, "Btn_Save");
    });
    // The dialog adds no extension: the window does.
    EXPECT_EQ(readFile(script + QStringLiteral(".xpt")), QByteArray("Stock\r\nNom\r\nCouleur\r\n"));
    EXPECT_EQ(prompt::lastText(), QStringLiteral("Script d'exportation enregistré dans « %1 ».")
                                      .arg(QDir::toNativeSeparators(script + QStringLiteral(".xpt"))));
    EXPECT_EQ(prompt::asked().at(prompt::asked().size() - 2).fileRequest.filter, QStringLiteral("Script d'exportation (*.xpt)"));

    withExport([&](TExportFile *w) {
        chooseFields(w, {QStringLiteral("Pays")});
        prompt::setNextFileName(script + QStringLiteral(".xpt"));
        click(w, "Btn_Open");
        EXPECT_EQ(w->exportLabels(), order);
        const QStringList available = entries(child<QListWidget>(*w, "ListBox_DBFields"));
        EXPECT_EQ(available.size(), 42 - 3);
        EXPECT_TRUE(available.contains(QStringLiteral("Pays")));
        EXPECT_TRUE(child<QPushButton>(*w, "Btn_Ok")->isEnabled());
    });
}

// A spreadsheet file: its columns linked by their names, one link changed
// by the user ("Quantité" goes to the alarm stock instead of the stock);
// the main window shows the new wine afterwards.
TEST_F(ExchangeWindowsTest, AnImportTakesTheLinksTheUserChanged)
{
    show();
    const qint64 wines = m_form->wineCards().rowCount();
    const QString path = file(QStringLiteral("tableur.csv"));
    writeFile(path, "Vin;Mill\xc3\xa9sime;Quantit\xc3\xa9;Remarque\r\n"
                    "\"Clos des Fées; cuvée \"\"spéciale\"\"\";2015;4;à boire\r\n"
                    "Côte rôtie;2012;6;\r\n");
    withImport(path, [&](TImportFile *w) {
        EXPECT_EQ(w->page(), 1);
        EXPECT_EQ(child<QLineEdit>(*w, "Ed_Separator")->text(), QStringLiteral("Point virgule"));
        EXPECT_EQ(child<QLabel>(*w, "Lab_Preview")->text(),
                  QStringLiteral("Aperçu du fichier formaté avec le séparateur sélectionné (2 Enregistrements)"));
        auto *grid = child<QTableView>(*w, "Grid_Preview");
        EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("0000"));
        EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QStringLiteral("Clos des Fées; cuvée \"spéciale\""));
        click(w, "Btn_Next");
        ASSERT_EQ(w->page(), 2);
        auto *links = child<QListWidget>(*w, "LinkList");
        // A column named as the field first, then those named as spreadsheets do.
        EXPECT_EQ(entries(links), (QStringList{QStringLiteral("Millésime = Millésime"), QStringLiteral("Nom = Vin"),
                                               QStringLiteral("Stock = Quantité")}));
        EXPECT_EQ(entries(child<QListWidget>(*w, "SourceFieldlist")), QStringList{QStringLiteral("Remarque")});

        clickEntry(links, QStringLiteral("Stock = Quantité"));
        QTest::keyClick(links, Qt::Key_Delete);
        auto *columns = child<QListWidget>(*w, "SourceFieldlist");
        auto *fields = child<QListWidget>(*w, "DestinationFieldlist");
        EXPECT_EQ(entries(columns), (QStringList{QStringLiteral("Quantité"), QStringLiteral("Remarque")}));
        EXPECT_TRUE(entries(fields).contains(QStringLiteral("Stock")));
        clickEntry(columns, QStringLiteral("Quantité"));
        clickEntry(fields, QStringLiteral("Stock alarme"));
        click(w, "Btn_Link");
        EXPECT_EQ(entries(links).last(), QStringLiteral("Stock alarme = Quantité"));

        prompt::setNextAnswer(prompt::Yes);
        click(w, "Btn_Ok");
        EXPECT_FALSE(w->isVisible());
    });
    const QString report = prompt::lastText();
    EXPECT_TRUE(report.startsWith(QStringLiteral("Importation terminée.\n2 enregistrements importés.\n")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("2 vins créés"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QDir::toNativeSeparators(path + QStringLiteral(".log")))) << report.toStdString();

    const qint64 fees = wineId(QStringLiteral("Clos des Fées; cuvée \"spéciale\""));
    ASSERT_GT(fees, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AlarmStock FROM WINE WHERE Id=%1").arg(fees)).toInt(), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Vintage FROM BOTTLE WHERE Id_Wine=%1").arg(fees)).toInt(), 2015);
    EXPECT_NE(scalar(QStringLiteral("SELECT Quantity FROM BOTTLE WHERE Id_Wine=%1").arg(fees)).toInt(), 4)
        << "the stock is no longer linked";
    EXPECT_EQ(m_form->wineCards().rowCount(), wines + 2) << "the main window reads its wines again";
}

// The preview follows the separator: a record the export cut with a line
// break is shown whole, and "Autre caractère" takes what is typed beside it.
TEST_F(ExchangeWindowsTest, ThePreviewFollowsTheSeparator)
{
    show();
    const QString path = file(QStringLiteral("coupe.txt"));
    writeFile(path, "Nom\tAlliance mets-vins\tStock\r\nUn|vin\tPoisson\r\ngrill\xe9\t3\r\nDeux\tViande\t1\r\n");
    withImport(path, [&](TImportFile *w) {
        auto *preview = child<QLabel>(*w, "Lab_Preview");
        auto *grid = child<QTableView>(*w, "Grid_Preview");
        EXPECT_EQ(preview->text(),
                  QStringLiteral("Aperçu du fichier formaté avec le séparateur sélectionné (2 Enregistrements)"));
        EXPECT_EQ(grid->model()->index(1, 2).data().toString(), QStringLiteral("Poisson grillé"));
        EXPECT_EQ(grid->model()->index(2, 0).data().toString(), QStringLiteral("0002"));

        auto *name = child<QLineEdit>(*w, "Ed_Separator");
        EXPECT_EQ(w->focusWidget(), name);
        QTest::keyClick(name, Qt::Key_Return);
        ASSERT_TRUE(pickEntry(QStringLiteral("Autre caractère")));
        QTest::qWait(10);
        auto *other = child<QLineEdit>(*w, "Edit1");
        EXPECT_TRUE(other->isVisible());
        EXPECT_EQ(w->focusWidget(), other);
        typeText(other, QStringLiteral("|"));
        EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("Nom\tAlliance mets-vins\tStock"));
        EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QStringLiteral("Un"));
        EXPECT_EQ(grid->model()->index(1, 2).data().toString(), QStringLiteral("vin\tPoisson"));
        QTest::qWait(20);
        saveShot(w, QStringLiteral("import-1-other"));

        QTest::keyClick(name, Qt::Key_Return);
        ASSERT_TRUE(pickEntry(QStringLiteral("Tabulation")));
        EXPECT_FALSE(other->isVisible());
        EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QStringLiteral("Un|vin"));
    });
}

// "Effacer" asks first, "Non" by default; on "Oui" every column and field
// is free again and " &Ok" has nothing to import.
TEST_F(ExchangeWindowsTest, ClearingTheLinksAsksFirst)
{
    show();
    const QString path = file(QStringLiteral("liens.txt"));
    writeFile(path, "Nom\tStock\tCouleur\r\nUn\t1\tRouge\r\n");
    withImport(path, [&](TImportFile *w) {
        click(w, "Btn_Next");
        auto *links = child<QListWidget>(*w, "LinkList");
        ASSERT_EQ(links->count(), 3);
        click(w, "Btn_Clear");
        EXPECT_EQ(prompt::lastText(), QStringLiteral("Confirmez-vous la suppression de l'ensemble des liaisons ?"));
        EXPECT_EQ(prompt::asked().last().message.defaultButton, prompt::No);
        EXPECT_EQ(links->count(), 3);

        prompt::setNextAnswer(prompt::Yes);
        click(w, "Btn_Clear");
        EXPECT_EQ(links->count(), 0);
        EXPECT_EQ(entries(child<QListWidget>(*w, "SourceFieldlist")),
                  (QStringList{QStringLiteral("Couleur"), QStringLiteral("Nom"), QStringLiteral("Stock")}));
        EXPECT_EQ(child<QListWidget>(*w, "DestinationFieldlist")->count(), 41);
        EXPECT_FALSE(child<QPushButton>(*w, "Btn_Ok")->isEnabled());
    });
}

// Without a column for "Nom" the import cannot start: a French message says
// why, nothing is written and the window stays on its links.
TEST_F(ExchangeWindowsTest, AnImportWithoutNameIsRefused)
{
    show();
    const qint64 wines = count(QStringLiteral("WINE"));
    const QString path = file(QStringLiteral("sansnom.txt"));
    writeFile(path, "Mill\xe9sime\tPrix d'achat\r\n2010\t12,50\r\n");
    withImport(path, [&](TImportFile *w) {
        EXPECT_EQ(child<QLineEdit>(*w, "Ed_Separator")->text(), QStringLiteral("Tabulation"));
        QTest::keyClick(w, Qt::Key_Return); // "Suivant" is the default button of the first page
        ASSERT_EQ(w->page(), 2);
        click(w, "Btn_Ok");
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->page(), 2);
    });
    EXPECT_EQ(prompt::asked().last().message.icon, prompt::Icon::Warning);
    EXPECT_EQ(prompt::lastText(),
              QStringLiteral("Aucune colonne n'est liée au champ « Nom » : c'est le nom qui désigne le vin de chaque ligne. "
                             "Liez-lui une colonne avant de lancer l'importation."));
    EXPECT_EQ(count(QStringLiteral("WINE")), wines);
}

// A line whose vintage does not read is reported with its number and
// reason, and the log beside the file named; the good lines are imported.
TEST_F(ExchangeWindowsTest, ABadLineIsReportedAndTheOthersImported)
{
    show();
    const QString path = file(QStringLiteral("lignes.txt"));
    writeFile(path, "Nom\tMill\xe9sime\tStock\r\nPremier\t2001\t3\r\nSecond\t19x5\t2\r\nTroisi\xe8me\t2003\t1\r\n");
    withImport(path, [&](TImportFile *w) {
        click(w, "Btn_Next");
        prompt::setNextAnswer(prompt::Yes);
        click(w, "Btn_Ok");
    });
    const QString report = prompt::lastText();
    EXPECT_EQ(prompt::asked().last().message.icon, prompt::Icon::Warning);
    EXPECT_TRUE(report.contains(QStringLiteral("2 lignes importées, 1 ligne refusée."))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Ligne 3 refusée : "))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("19x5"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Compte rendu : ") + QDir::toNativeSeparators(path + QStringLiteral(".log"))));
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".log")));
    EXPECT_GT(wineId(QStringLiteral("Premier")), 0);
    EXPECT_GT(wineId(QStringLiteral("Troisième")), 0);
    EXPECT_EQ(wineId(QStringLiteral("Second")), 0);
}

// A file the import cannot read opens no window.
TEST_F(ExchangeWindowsTest, AnUnreadableFileOpensNoWindow)
{
    show();
    const QString path = file(QStringLiteral("vide.txt"));
    writeFile(path, "");
    bool shown = false;
    whenShown<TImportFile>(
        [&](TImportFile *w) {
            shown = true;
            w->reject();
        },
        20);
    prompt::setNextFileName(path);
    command("Popup_Tools_Import")->trigger();
    QTest::qWait(50);
    EXPECT_FALSE(shown);
    EXPECT_EQ(prompt::asked().last().message.icon, prompt::Icon::Error);
}

// Both windows and both import pages fit a 1366 x 768 screen, a
// spreadsheet's columns linked by their English names; with
// TONNEL_SCREENSHOTS naming a folder they are saved there.
TEST_F(ExchangeWindowsTest, TheWindowsFitA1366By768Screen)
{
    show();
    withExport([&](TExportFile *w) {
        chooseFields(w, {QStringLiteral("Nom"), QStringLiteral("Millésime"), QStringLiteral("Prix d'achat")});
        expectFits(w);
        QTest::qWait(20);
        saveShot(w, QStringLiteral("export"));
    });
    const QString path = file(QStringLiteral("apercu.csv"));
    writeFile(path, "Wine;Vintage;Producer;Country;Qty;Price;Location\r\n"
                    "Ch\xc3\xa2teau Margaux;2005;Ch\xc3\xa2teau Margaux;France;6;450;Cave/A1\r\n"
                    "Barolo;2010;Giacomo;Italie;3;55,5;Cave/B2\r\n");
    withImport(path, [&](TImportFile *w) {
        expectFits(w);
        QTest::qWait(20);
        saveShot(w, QStringLiteral("import-1"));
        click(w, "Btn_Next");
        // The import holds no location: that column is left to the user's eyes.
        EXPECT_EQ(entries(child<QListWidget>(*w, "SourceFieldlist")), QStringList{QStringLiteral("Location")});
        EXPECT_EQ(child<QListWidget>(*w, "LinkList")->count(), 6);
        expectFits(w);
        QTest::qWait(20);
        saveShot(w, QStringLiteral("import-2"));
    });
}
