// The filter bar and the sort windows, through the real main window.
#include "cellar/filters.h"
#include "cellar/sortfiles.h"
#include "mainwindow/sortlist.h"
#include "platform/prompt.h"
#include "support/controls.h"
#include "support/files.h"
#include "support/mainwindowtest.h"
#include "support/typing.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

class FilterBarTest : public MainWindowTest
{
protected:
    // Reads a filter field of the main window by its object name.
    QString text(const char *field) const { return child<QLineEdit>(*m_form, field)->text(); }
    // A criterion not set shows its name greyed.
    bool greyed(const char *field) const
    {
        QLineEdit *box = child<QLineEdit>(*m_form, field);
        // Polishing first makes sure the style has set the palette before the colour is compared
        // with the exact grey.
        box->ensurePolished();
        return box->palette().color(QPalette::Text) == QColor(0x80, 0x80, 0x80);
    }
    // Opens a field's list with its button and chooses the entry shown as entry.
    void choose(const char *button, const QString &entry)
    {
        // The field's button opens its list; on failure, the message shows every entry offered.
        QTest::mouseClick(child<QToolButton>(*m_form, button), Qt::LeftButton);
        ASSERT_TRUE(pickEntry(entry)) << button << " " << entry.toStdString() << " in " << pickEntries().join(u'|').toStdString();
    }
    QList<qint64> shownWines() const
    {
        QList<qint64> ids;
        for (int r = 0; r < m_form->wineCards().cardCount(); ++r)
            ids << m_form->wineCards().idAt(r);
        // Sorting by ID makes the result independent of the card order set by the sort file, so it
        // compares directly with winesWhere().
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    QList<qint64> winesWhere(const QString &where)
    {
        QList<qint64> ids;
        // The caller passes only the condition; it is always limited to dossier 1 and ordered by
        // ID.
        const ResultSet rs =
            db().select(QStringLiteral("SELECT Id FROM WINE WHERE Id_File=1 AND ") + where + QStringLiteral(" ORDER BY Id"));
        for (int r = 0; r < rs.rowCount(); ++r)
            ids << rs.at(r, 0).toLongLong();
        return ids;
    }
    void expectNotSet()
    {
        // Each field and the caption it shows when not set.
        const std::pair<const char *, QString> fields[] = {
            {"Ed_Category", filters::kCategory},      {"Ed_Vintage", filters::kVintage}, {"Ed_Color", filters::kColor},
            {"Ed_Format", filters::kFormat},          {"Ed_Country", filters::kCountry}, {"Ed_Region", filters::kRegion},
            {"Ed_Appellation", filters::kAppellation}};
        for (const auto &[field, notSet] : fields)
            EXPECT_EQ(text(field), notSet) << field;
    }
};

TEST_F(FilterBarTest, ACategoryWithAnApostrophe)
{
    // The category is renamed in both the tree and one wine to a value holding an apostrophe
    // (written doubled in SQL). The filter must build its query without an error message.
    db().exec(QStringLiteral("UPDATE TREE_MISC SET NodeTitle='Vin d''honneur' WHERE NodeTitle='Vin de voile'"));
    db().exec(QStringLiteral("UPDATE WINE SET Category='Vin d''honneur' WHERE Id=3"));
    show();
    prompt::clear();
    expectNotSet();
    EXPECT_TRUE(greyed("Ed_Category"));
    choose("Btn_Category", QStringLiteral("Vin d'honneur"));
    EXPECT_TRUE(prompt::asked().isEmpty()) << prompt::lastText().toStdString();
    EXPECT_EQ(text("Ed_Category"), QStringLiteral("Vin d'honneur"));
    EXPECT_FALSE(greyed("Ed_Category"));
    EXPECT_TRUE(greyed("Ed_Color"));
    EXPECT_EQ(shownWines(), QList<qint64>{3});
    EXPECT_EQ(m_form->currentWine(), 3);
    EXPECT_EQ(m_form->bottleCards().cardCount(), count(QStringLiteral("BOTTLE"), QStringLiteral("Id_Wine=3")));
    // The filter clause must double the apostrophe to stay valid SQL.
    EXPECT_TRUE(m_form->wineWhereLine().endsWith(QStringLiteral(" AND WINE.Category='Vin d''honneur'")));
    EXPECT_TRUE(child<QLabel>(*m_form, "Lab_Wine")->text().startsWith(QStringLiteral("  LIVRE DE CAVE (1 alcool - ")));

    // The entries are sorted, the empty one first, and the empty one clears.
    QTest::mouseClick(child<QToolButton>(*m_form, "Btn_Category"), Qt::LeftButton);
    const QStringList entries = pickEntries();
    // The empty entry comes first and clears the field; the others are sorted.
    EXPECT_EQ(entries.first(), QString());
    EXPECT_LT(entries.indexOf(QStringLiteral("Champagne")), entries.indexOf(QStringLiteral("Vin d'honneur")));
    ASSERT_TRUE(pickEntry(QString()));
    EXPECT_EQ(text("Ed_Category"), filters::kCategory);
    EXPECT_TRUE(greyed("Ed_Category"));
    // All 11 wines of the fixture's dossier are shown again once the category is cleared.
    EXPECT_EQ(m_form->wineCards().cardCount(), 11);
}

// A narrowed list of a large dossier shows its first cards, then reads the
// rest; its alarm speaks for the whole dossier all along, a wine out of the
// view included.
TEST_F(FilterBarTest, ANarrowedLongListKeepsTheAlarmOfTheWholeDossier)
{
    db().exec(QStringLiteral("UPDATE WINE SET AlarmStock=NULL WHERE Id_File=1"));
    // Only wine 3 keeps an alarm, and only if it is not a Champagne; the assertion makes sure it
    // is outside the narrowed view.
    db().exec(QStringLiteral("UPDATE WINE SET AlarmStock=1000 WHERE Id=3 AND Category<>'Champagne'"));
    ASSERT_EQ(count(QStringLiteral("WINE"), QStringLiteral("AlarmStock=1000")), 1);
    // The recursive query adds 6000 Champagne wines, so the narrowed list is long enough to be
    // read in parts.
    db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title, Category) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                             "i+1 FROM n WHERE i<6000) SELECT 1, 'Bulles ' || i, 'Champagne' FROM n"));
    const int narrowed = count(QStringLiteral("WINE"), QStringLiteral("Id_File=1 AND Category='Champagne'"));
    show();
    choose("Btn_Category", QStringLiteral("Champagne"));
    QWidget *alarm = child<QToolButton>(*m_form, "Btn_WineAlarm");
    EXPECT_FALSE(alarm->isHidden());
    ASSERT_LT(m_form->wineCards().cardCount(), narrowed); // the first cards only
    // Waits until the rest of the list has been read in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_form->wineCards().cardCount() == narrowed; }));
    // Commands are recalculated after the full read; the alarm must still speak for wine 3, which
    // is out of the view.
    m_form->UpdateCommands();
    EXPECT_FALSE(alarm->isHidden());
}

// A narrowed list takes the dossier's alarm from the last reading while the
// database has not changed, and reads it again once it has.
TEST_F(FilterBarTest, TheAlarmIsReadAgainOnceTheDatabaseChanged)
{
    db().exec(QStringLiteral("UPDATE WINE SET AlarmStock=NULL WHERE Id_File=1"));
    // Wine 3 carries the alarm and no category, so neither filter used below shows it.
    db().exec(QStringLiteral("UPDATE WINE SET AlarmStock=1000, Category='' WHERE Id=3"));
    db().exec(QStringLiteral("UPDATE WINE SET Category='' WHERE Category IN ('Champagne', 'Vin de voile')"));
    db().exec(QStringLiteral("UPDATE WINE SET Category='Champagne' WHERE Id=4"));
    db().exec(QStringLiteral("UPDATE WINE SET Category='Vin de voile' WHERE Id=5"));
    show();
    QWidget *alarm = child<QToolButton>(*m_form, "Btn_WineAlarm");
    EXPECT_FALSE(alarm->isHidden());
    choose("Btn_Category", QStringLiteral("Champagne"));
    EXPECT_EQ(shownWines(), QList<qint64>{4});
    EXPECT_FALSE(alarm->isHidden());

    // The alarm is removed in the database, and the next filter change must read the alarm again
    // and hide the button.
    db().exec(QStringLiteral("UPDATE WINE SET AlarmStock=NULL WHERE Id=3"));
    choose("Btn_Category", QStringLiteral("Vin de voile"));
    EXPECT_EQ(shownWines(), QList<qint64>{5});
    EXPECT_TRUE(alarm->isHidden());

    // The alarm is restored and the button must show again at the next filter change.
    db().exec(QStringLiteral("UPDATE WINE SET AlarmStock=1000 WHERE Id=3"));
    choose("Btn_Category", QStringLiteral("Champagne"));
    EXPECT_FALSE(alarm->isHidden());
}

TEST_F(FilterBarTest, TheVintageFiltersTheBottleLinesAndItsEmptyEntryClears)
{
    show();
    const qint64 wine = m_form->currentWine();
    const int lines = m_form->bottleCards().cardCount();
    const ResultSet rs =
        db().select(QStringLiteral("SELECT Vintage, Count(*) FROM BOTTLE WHERE Id_Wine=%1 GROUP BY Vintage").arg(wine));
    ASSERT_GT(rs.rowCount(), 0);
    // The first vintage group gives the value to filter on and how many bottle lines it should
    // leave.
    const QString vintage = rs.at(0, 0).toString();
    const int withVintage = rs.at(0, 1).toInt();

    // Enter in the field opens its list.
    QLineEdit *field = child<QLineEdit>(*m_form, "Ed_Vintage");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(pickEntries().size(), 201);
    ASSERT_TRUE(pickEntry(vintage));
    EXPECT_EQ(text("Ed_Vintage"), vintage);
    EXPECT_EQ(m_form->wineCards().cardCount(), 11); // wines are not narrowed by it
    EXPECT_EQ(m_form->currentWine(), wine);
    EXPECT_EQ(m_form->bottleCards().cardCount(), withVintage);
    for (int r = 0; r < m_form->bottleCards().cardCount(); ++r)
        EXPECT_EQ(m_form->bottleCards().cards()[size_t(r)].vintage.toString(), vintage);

    // Choosing the empty entry restores the caption and every bottle line of the wine.
    choose("Btn_Vintage", QString());
    EXPECT_EQ(text("Ed_Vintage"), filters::kVintage);
    EXPECT_EQ(m_form->bottleCards().cardCount(), lines);
}

TEST_F(FilterBarTest, ARegionFillsItsCountryAndACountryResetsTheRegion)
{
    show();
    // Choosing a region fills in its country.
    choose("Btn_Region", QStringLiteral("Bourgogne"));
    EXPECT_EQ(text("Ed_Country"), QStringLiteral("France"));
    EXPECT_EQ(shownWines(), winesWhere(QStringLiteral("Id_Region=4")));
    // The appellations offered are the region's.
    QTest::mouseClick(child<QToolButton>(*m_form, "Btn_Appellation"), Qt::LeftButton);
    // One more than the region's appellations: the list also offers the empty entry.
    EXPECT_EQ(pickEntries().size(), count(QStringLiteral("WINE_APPELLATION"), QStringLiteral("Id_Region=4")) + 1);
    ASSERT_TRUE(pickEntry(QString()));
    EXPECT_EQ(text("Ed_Appellation"), filters::kAppellation);

    // Choosing a country clears both the region and the appellation.
    choose("Btn_Country", QStringLiteral("Italie"));
    EXPECT_EQ(text("Ed_Region"), filters::kRegion);
    EXPECT_EQ(text("Ed_Appellation"), filters::kAppellation);
    EXPECT_EQ(shownWines(), winesWhere(QStringLiteral("Id_Country=2")));

    // An appellation chosen alone brings its region and country.
    choose("Btn_Country", QString());
    EXPECT_EQ(text("Ed_Country"), filters::kCountry);
    const QString appellation = scalar(QStringLiteral("SELECT Title FROM WINE_APPELLATION WHERE Id=310")).toString();
    choose("Btn_Appellation", appellation);
    EXPECT_EQ(text("Ed_Region"), QStringLiteral("Bordeaux"));
    EXPECT_EQ(text("Ed_Country"), QStringLiteral("France"));
    EXPECT_EQ(shownWines(), winesWhere(QStringLiteral("Id_Appellation=310")));
}

TEST_F(FilterBarTest, ClearingWithNothingSetDoesNotReadTheListAgain)
{
    show();
    // A wine is added behind the form's back. Clearing with nothing set must not reread the list,
    // so it still shows 11 cards.
    db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title) VALUES (1, 'Ajouté en douce')"));
    QTest::mouseClick(child<QToolButton>(*m_form, "Btn_Del_Filter"), Qt::LeftButton);
    EXPECT_EQ(m_form->wineCards().cardCount(), 11);
    choose("Btn_Color", QStringLiteral("Blanc"));
    EXPECT_EQ(shownWines(), winesWhere(QStringLiteral("Color='Blanc'")));
    QTest::mouseClick(child<QToolButton>(*m_form, "Btn_Del_Filter"), Qt::LeftButton);
    expectNotSet();
    // Clearing after a real filter rereads the list, so the added wine now appears.
    EXPECT_EQ(m_form->wineCards().cardCount(), 12);
}

TEST_F(FilterBarTest, SavedPerDossierAndResolvedOnReopening)
{
    show();
    choose("Btn_Region", QStringLiteral("Bourgogne"));
    choose("Btn_Color", QStringLiteral("Rouge"));
    const QList<qint64> narrowed = shownWines();
    ASSERT_FALSE(narrowed.isEmpty());
    command("Popup_File_Close")->trigger();
    // The filter file keeps one section per dossier ID. A field not set is saved with its caption,
    // as Catégorie for the category.
    const QByteArray saved = readFile(userData() + filters::kFile);
    EXPECT_TRUE(saved.contains("[1]")) << saved.constData();
    EXPECT_TRUE(saved.contains("Ed_Region=Bourgogne")) << saved.constData();
    EXPECT_TRUE(saved.contains("Ed_Category=Catégorie")) << saved.constData();
    // The bar is out of use without a dossier.
    EXPECT_FALSE(child<QToolButton>(*m_form, "Btn_Region")->isEnabled());

    // A dossier without a section shows every field not set.
    db().exec(QStringLiteral("INSERT INTO PROFILES (ID, LoginName, LoginPassword) VALUES (2, 'Seconde', '')"));
    // The new dossier has no section in the file, so every field shows as not set.
    m_form->OpenDossier(2, QStringLiteral("Seconde"));
    expectNotSet();
    command("Popup_File_Close")->trigger();

    // The saved titles narrow the list as they did.
    m_form->OpenDossier(1, QStringLiteral("Ma cave"));
    EXPECT_EQ(text("Ed_Region"), QStringLiteral("Bourgogne"));
    EXPECT_EQ(text("Ed_Country"), QStringLiteral("France"));
    EXPECT_EQ(text("Ed_Color"), QStringLiteral("Rouge"));
    EXPECT_EQ(shownWines(), narrowed);
    command("Popup_File_Close")->trigger();

    // A title that no longer exists goes back to not set; the country stays.
    db().exec(QStringLiteral("UPDATE WINE_REGION SET Title='Bourgogne du nord' WHERE Id=4"));
    m_form->OpenDossier(1, QStringLiteral("Ma cave"));
    EXPECT_EQ(text("Ed_Region"), filters::kRegion);
    EXPECT_EQ(text("Ed_Country"), QStringLiteral("France"));
    EXPECT_EQ(shownWines(), winesWhere(QStringLiteral("Color='Rouge' AND Id_Country=1")));
}

// --- Sort windows ---------------------------------------------------------

class SortWindowTest : public FilterBarTest
{
protected:
    QString wineFile() const { return sortfiles::find(userData(), sortfiles::kWineFile); }
    // Makes the row current, then Space toggles its check box.
    static void tick(QListWidget *list, int row)
    {
        list->setCurrentRow(row);
        QTest::keyClick(list, Qt::Key_Space);
    }
};

TEST_F(SortWindowTest, AnEleventhTickIsRefusedAndCancelKeepsTheFile)
{
    show();
    const QByteArray before = readFile(wineFile());
    bool shown = false;
    whenShown<TSortList>([&](TSortList *w) {
        shown = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Tri de la liste des alcools"));
        auto *list = child<QListWidget>(*w, "CheckList_Sort");
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Nom"));
        EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(list->item(list->count() - 1)->text(), QStringLiteral("Divers 10")); // the dossier's own caption
        prompt::clear();
        // Row 0 is already ticked, so ticking rows 1 to 9 brings the count to 10 and the tick on
        // row 10 is refused.
        for (int row = 1; row <= 9; ++row)
            tick(list, row);
        EXPECT_TRUE(prompt::asked().isEmpty());
        tick(list, 10);
        EXPECT_EQ(prompt::lastText(), QStringLiteral("Vous ne pouvez pas sélectionner plus de 10 champs."));
        EXPECT_EQ(list->item(10)->checkState(), Qt::Unchecked);
        for (int row = 0; row < 10; ++row)
            EXPECT_EQ(list->item(row)->checkState(), Qt::Checked) << row;
        // Once one is taken off, another may be ticked.
        tick(list, 0);
        tick(list, 10);
        EXPECT_EQ(list->item(10)->checkState(), Qt::Checked);
        QTest::mouseClick(child<QPushButton>(*w, "Btn_Cancel"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QToolButton>(*m_form, "Btn_Sort_Wine"), Qt::LeftButton);
    EXPECT_TRUE(shown);
    // Cancel leaves the sort file unchanged, byte for byte.
    EXPECT_EQ(readFile(wineFile()), before);
}

TEST_F(SortWindowTest, OkWritesTheTicksAndTheListFollows)
{
    show();
    whenShown<TSortList>([&](TSortList *w) {
        auto *list = child<QListWidget>(*w, "CheckList_Sort");
        // A missing entry gives a row not above 0, and the assertion then stops the handler.
        const int rate = int(list->row(list->findItems(QStringLiteral("Notation"), Qt::MatchExactly).value(0)));
        ASSERT_GT(rate, 0);
        // Name is unticked and Notation ticked; Return in the list accepts like OK.
        tick(list, 0);
        tick(list, rate);
        QTest::keyClick(list, Qt::Key_Return);
    });
    QTest::mouseClick(child<QToolButton>(*m_form, "Btn_Sort_Wine"), Qt::LeftButton);
    const QByteArray after = readFile(wineFile());
    // Each line of the file is caption=column, starting with a space when unticked and with * when
    // ticked.
    EXPECT_TRUE(after.startsWith(" Nom=WINE.Title\n")) << after.constData();
    EXPECT_TRUE(after.contains("\n*Notation=WINE.Rate DESC\n"));
    EXPECT_EQ(sortfiles::readSortOrder(wineFile(), QStringLiteral("WINE.Id")), QStringLiteral("WINE.Rate DESC"));
    const WineCardModel &cards = m_form->wineCards();
    ASSERT_EQ(cards.cardCount(), 11);
    // With only the rate ticked, the cards are expected in decreasing rate order.
    for (int i = 1; i < cards.cardCount(); ++i)
        EXPECT_GE(cards.card(i - 1).rate, cards.card(i).rate);
}

TEST_F(SortWindowTest, TheBottleSortNeedsItsFile)
{
    show();
    // Without its sort file, the bottle sort shows a message naming the file and opens no window.
    QFile::remove(sortfiles::find(userData(), sortfiles::kBottleFile));
    prompt::clear();
    QTest::mouseClick(child<QToolButton>(*m_form, "Btn_Sort_Bottle"), Qt::LeftButton);
    EXPECT_EQ(prompt::lastText(), QStringLiteral("Fichier \"SortBottleList.Def\" introuvable."));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(SortWindowTest, Screens)
{
    show();
    m_form->resize(1024, 728);
    choose("Btn_Region", QStringLiteral("Bourgogne"));
    QTest::qWait(50);
    const QString folder = qEnvironmentVariable("TONNEL_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        m_form->grab().save(folder + QStringLiteral("/filters-main.png"));
    }
    whenShown<TSortList>([&](TSortList *w) {
        // The sort window must fit a height of 728 pixels.
        EXPECT_LE(w->height(), 768 - 40);
        if (!folder.isEmpty())
            w->grab().save(folder + QStringLiteral("/sort-wines.png"));
        w->reject();
    });
    QTest::mouseClick(child<QToolButton>(*m_form, "Btn_Sort_Wine"), Qt::LeftButton);
}
