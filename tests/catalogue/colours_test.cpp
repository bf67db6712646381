/*
 * Tests the wine-colour catalogue against the test database that CellarTest provides, covering
 * colours::load, colours::save and colours::preview and the TEnterColor window. The fixture adds
 * WINE rows to chosen dossiers, counts wines by their Color text and keeps the open window in
 * m_window. The window's enabled widgets are summed up as a seven-character string. Answers and
 * colours for the prompt stub are queued before the click that asks for them, and prompt::lastText
 * or prompt::asked are read afterwards to see what was shown. The tests follow a colour from the
 * stored rows, through the rendered preview, to the buttons that add, edit, cancel and delete.
 */
#include "cellar/colours.h"
#include "catalogue/entercolor.h"
#include "mainwindow/mainform.h"
#include "platform/prompt.h"
#include "cellar/tint.h"
#include "support/fixtures.h"
#include "support/typing.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

class ColoursTest : public CellarTest
{
protected:
    // Releases the window before the base fixture tears down, because the window was built from
    // that fixture's data().
    void TearDown() override
    {
        m_window.reset();
        prompt::clear();
        CellarTest::TearDown();
    }
    void addWine(qint64 dossier, const QString &color)
    {
        // The values are bound to placeholders, so a colour name holding an apostrophe needs no
        // escaping here. Each wine is titled 'Essai'.
        db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title, Color) VALUES (?, 'Essai', ?)"), {dossier, color});
    }
    // Counts matching wines in every dossier. jetsql::quote turns the name into an SQL literal,
    // which matters for names such as Vin d'Alsace.
    qint64 wines(const QString &color) { return count(QStringLiteral("WINE"), QStringLiteral("Color=") + jetsql::quote(color)); }
    // Reads the colour's title from WINE_COLOR by its Id, not by its position in the list.
    QString title(qint64 id) { return scalar(QStringLiteral("SELECT Title FROM WINE_COLOR WHERE Id=%1").arg(id)).toString(); }

    // Replacing m_window destroys any window opened earlier. Waiting for exposure lets later mouse
    // clicks reach widgets that are mapped on screen.
    TEnterColor &open()
    {
        m_window = std::make_unique<TEnterColor>(data());
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return *m_window;
    }
    void clickRow(int row)
    {
        QListWidget *list = m_window->List_Color;
        // Clicks the centre of the row's rectangle in the viewport, so the selection goes through
        // real mouse handling rather than a call to setCurrentRow.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // Which of add, modify, delete, ok, cancel, title box and list are enabled.
    QString commands() const
    {
        QString s;
        // One character per widget in this order. For example, "1110001" is browsing (Add, Modify,
        // Delete and the list enabled) and "0001110" is editing (Ok, Cancel and the title box
        // enabled).
        for (const QWidget *w : std::initializer_list<const QWidget *>{m_window->Btn_Add, m_window->Btn_Modify, m_window->Btn_Delete,
                                                                       m_window->Btn_Ok, m_window->Btn_Cancel, m_window->Ed_Title,
                                                                       m_window->List_Color})
            s += w->isEnabled() ? u'1' : u'0';
        return s;
    }

    std::unique_ptr<TEnterColor> m_window;
};

TEST_F(ColoursTest, RenamingRewritesWinesOfEveryDossier)
{
    // Adds one Rouge wine to dossier 1 and two to dossier 2, on top of any the template already
    // holds, hence the lower bound of 3 just below.
    for (qint64 dossier : {1, 2, 2})
        addWine(dossier, QStringLiteral("Rouge"));
    addWine(2, QStringLiteral("Blanc"));
    // The total before any rename. Each rename must move exactly this many wines to the new name.
    const qint64 rouge = wines(QStringLiteral("Rouge"));
    ASSERT_GE(rouge, 3);

    struct Case {
        QString from, to;
    };
    // The second rename starts from the first one's result, and both new names contain an
    // apostrophe.
    const Case cases[] = {{QStringLiteral("Rouge"), QStringLiteral("Vin d'Alsace")},
                          {QStringLiteral("Vin d'Alsace"), QStringLiteral("L'ancien rouge")}};
    for (const Case &c : cases) {
        // Colour 1 is reloaded on each pass, so every pass saves from the stored state rather than
        // from the previous local copy.
        colours::Colour colour = colours::load(data(), 1);
        ASSERT_EQ(colour.title, c.from);
        colour.title = c.to;
        // The third argument is the title before the change. Wines whose Color equals it are
        // rewritten.
        colours::save(data(), colour, c.from);
        EXPECT_EQ(title(1), c.to);
        EXPECT_EQ(wines(c.from), 0) << c.to.toStdString();
        EXPECT_EQ(wines(c.to), rouge) << c.to.toStdString();
        // Dossier 2 received two of the Rouge wines, so this shows that the rename reaches a
        // dossier other than the first.
        EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Id_File=2 AND Color=") + jetsql::quote(c.to)), 2);
    }
    // Blanc wines must keep their colour through both renames, and the one added above must still
    // be there.
    EXPECT_EQ(wines(QStringLiteral("Blanc")), count(QStringLiteral("WINE"), QStringLiteral("Color='Blanc'")));
    EXPECT_GE(wines(QStringLiteral("Blanc")), 1);
}

TEST_F(ColoursTest, SavingUnchangedTitleLeavesWinesAlone)
{
    // Another letter case would be caught by a rename, so it shows whether one ran.
    addWine(2, QStringLiteral("BLANC"));
    const qint64 wine = db().lastInsertId();
    colours::Colour colour = colours::load(data(), 2);
    // Intensity and background are changed so the read-back shows that save still stores these
    // fields when the title stays the same.
    colour.intensity = -40;
    colour.background = QColor(200, 180, 60);
    // Passing the current title as the old one means no rename should take place.
    colours::save(data(), colour, colour.title);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Color FROM WINE WHERE Id=%1").arg(wine)).toString(), QStringLiteral("BLANC"));
    const colours::Colour back = colours::load(data(), 2);
    EXPECT_EQ(back.intensity, -40);
    EXPECT_EQ(back.background, QColor(200, 180, 60));
    // A null or empty Comment both read back as an empty QString, so this shows that save wrote no
    // text into Comment.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Comment FROM WINE_COLOR WHERE Id=2")).toString(), QString());
}

TEST_F(ColoursTest, PreviewFollowsIntensity)
{
    const QColor wine(150, 40, 60);
    // The preview at intensity 0 is the reference every tinted preview is compared against, pixel
    // by pixel.
    const QImage base = colours::preview(wine, 0, 64);
    // The glass mask decides which pixels are checked. Alpha 0 is surround, alpha 255 is glass,
    // and the blended edges in between are skipped.
    const QImage shape = glassPicture(64);
    for (int intensity : {150, -150, 40}) {
        const QImage tinted = colours::preview(wine, intensity, 64);
        ASSERT_EQ(tinted.size(), base.size());
        int checked = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int alpha = qAlpha(shape.pixel(x, y));
                const QRgb got = tinted.pixel(x, y), was = base.pixel(x, y);
                if (alpha == 0) {
                    // Pixels outside the glass show kSurround whatever the intensity. Alpha is
                    // masked off before comparing.
                    ASSERT_EQ(got & 0xffffff, colours::kSurround & 0xffffff);
                } else if (alpha == 255) {
                    ++checked;
                    // Each channel is shifted by the intensity and clamped. For example, at 150 a
                    // red of 150 gives 255, at -150 a blue of 60 gives 0, and at 40 a green of 40
                    // gives 80.
                    const auto expected = [&](int c) { return std::clamp(c + intensity, 0, 255); };
                    ASSERT_EQ(qRed(got), expected(qRed(was))) << intensity << " at " << x << "," << y;
                    ASSERT_EQ(qGreen(got), expected(qGreen(was)));
                    ASSERT_EQ(qBlue(got), expected(qBlue(was)));
                }
            }
        // Requiring over 100 opaque pixels keeps the loop from passing with nothing checked.
        EXPECT_GT(checked, 100);
    }
    // At the extremes the channels saturate.
    const QImage light = colours::preview(QColor(240, 240, 240), 150, 64);
    const QImage dark = colours::preview(QColor(10, 10, 10), -150, 64);
    // Point (32,28) is taken as lying inside the glass. 240+150 clamps to 255 on every channel and
    // 10-150 clamps to 0.
    EXPECT_EQ(light.pixel(32, 28) & 0xffffff, 0xffffffu);
    EXPECT_EQ(dark.pixel(32, 28) & 0xffffff, 0u);
}

TEST_F(ColoursTest, DeletingRefusedForTheFirstThree)
{
    // Jaune is used by wines of two dossiers, so deleting it must empty the colour in both.
    addWine(1, QStringLiteral("Jaune"));
    addWine(2, QStringLiteral("Jaune"));
    addWine(2, QStringLiteral("Rouge"));
    TEnterColor &w = open();
    const qint64 before = count(QStringLiteral("WINE_COLOR"));
    // The list shows one row per WINE_COLOR row.
    ASSERT_EQ(w.List_Color->count(), before);

    for (int row : {0, 1, 2}) {
        // Cleared for each row so that lastText reports only this click's message.
        prompt::clear();
        clickRow(row);
        QTest::mouseClick(w.Btn_Delete, Qt::LeftButton);
        EXPECT_EQ(prompt::lastText(), QStringLiteral("Les 3 premieres couleurs ne peuvent pas être modifiés ni supprimés."));
        EXPECT_EQ(count(QStringLiteral("WINE_COLOR")), before);
    }
    EXPECT_EQ(wines(QStringLiteral("Rouge")), count(QStringLiteral("WINE"), QStringLiteral("Color='Rouge'")));

    // The fourth: No keeps it, Yes deletes it and empties its wines everywhere.
    clickRow(3);
    // Row 3 holds Jaune, whose Id is 4, as the count by Id further down confirms.
    EXPECT_EQ(w.Ed_Title->text(), QStringLiteral("Jaune"));
    const qint64 jaune = wines(QStringLiteral("Jaune"));
    // No keeps the row. The refusal message is not shown for this row; the confirmation question
    // is.
    prompt::setNextAnswer(prompt::No);
    QTest::mouseClick(w.Btn_Delete, Qt::LeftButton);
    EXPECT_EQ(prompt::lastText(), QStringLiteral("Désirez-vous supprimer cette couleur ?"));
    EXPECT_EQ(count(QStringLiteral("WINE_COLOR")), before);
    // The baseline of wines with an empty colour, so after Yes the count must grow by exactly the
    // Jaune wines.
    const qint64 emptied = count(QStringLiteral("WINE"), QStringLiteral("Color=''"));
    prompt::setNextAnswer(prompt::Yes);
    QTest::mouseClick(w.Btn_Delete, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("WINE_COLOR")), before - 1);
    EXPECT_EQ(count(QStringLiteral("WINE_COLOR"), QStringLiteral("Id=4")), 0);
    EXPECT_EQ(wines(QStringLiteral("Jaune")), 0);
    EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Color=''")), emptied + jaune);
    EXPECT_EQ(w.List_Color->count(), before - 1);
    // After the deletion the selection falls back to the first row, and the editor shows that
    // row's title.
    EXPECT_EQ(w.List_Color->currentRow(), 0);
    EXPECT_EQ(w.Ed_Title->text(), QStringLiteral("Rouge"));
}

TEST_F(ColoursTest, AddEditSaveAndCancelThroughTheWindow)
{
    TEnterColor &w = open();
    const int rows = w.List_Color->count();
    EXPECT_EQ(w.List_Color->currentRow(), 0);
    EXPECT_EQ(w.Ed_Title->text(), QStringLiteral("Rouge"));
    // Starts in browsing state with the first row, Rouge, selected.
    EXPECT_EQ(commands(), QStringLiteral("1110001"));

    // Added: stored at once, selected, still browsing.
    QTest::mouseClick(w.Btn_Add, Qt::LeftButton);
    // The new entry is appended as the last row and selected.
    ASSERT_EQ(w.List_Color->count(), rows + 1);
    EXPECT_EQ(w.List_Color->currentRow(), rows);
    const qint64 id = w.selectedId();
    // The added colour is the row with the highest Id.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Max(Id) FROM WINE_COLOR")).toLongLong(), id);
    // A new colour starts with an empty title, a 255,0,255 background, white text and intensity 0.
    const colours::Colour added = colours::load(data(), id);
    EXPECT_EQ(added.title, QString());
    EXPECT_EQ(added.background, QColor(255, 0, 255));
    EXPECT_EQ(added.text, QColor(255, 255, 255));
    EXPECT_EQ(added.intensity, 0);
    EXPECT_EQ(w.Ed_Title->text(), QString());
    EXPECT_EQ(commands(), QStringLiteral("1110001"));

    // Edit: a double-click enters editing; typing renames the entry at once.
    QListWidget *list = w.List_Color;
    // A real double-click starts with a press, which the view needs.
    const QPoint at = list->visualItemRect(list->item(rows)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(w.editing());
    // Editing disables Add, Modify, Delete and the list, and enables Ok, Cancel and the title box.
    EXPECT_EQ(commands(), QStringLiteral("0001110"));
    typeText(w.Ed_Title, QStringLiteral("Vin d'orange"));
    // The list row follows the title box as it is typed, before anything is saved.
    EXPECT_EQ(list->item(rows)->text(), QStringLiteral("Vin d'orange"));
    // Queues the colour the stubbed colour dialog returns. The next check shows that the dialog
    // was opened with the swatch's current colour, #ff00ff being 255,0,255.
    prompt::setNextColor(QColor(230, 140, 30));
    QTest::mouseClick(w.Btn_BackGroundColor, Qt::LeftButton);
    EXPECT_EQ(prompt::asked().last().message.text, QStringLiteral("#ff00ff")); // started from the swatch
    prompt::setNextColor(QColor(20, 20, 20));
    QTest::mouseClick(w.Btn_TextColor, Qt::LeftButton);
    const QImage before = w.Img_Preview->pixmap().toImage();
    // From 0, one page step and one single step must reach 11, as with QSlider's default steps of
    // 10 and 1.
    QTest::keyClick(w.TrackBar_Intensity, Qt::Key_PageUp);
    QTest::keyClick(w.TrackBar_Intensity, Qt::Key_Right);
    EXPECT_EQ(w.TrackBar_Intensity->value(), 11);
    // Changing the intensity redraws the preview at once.
    EXPECT_NE(w.Img_Preview->pixmap().toImage(), before);
    // Ok stores every edited field and returns to browsing.
    QTest::mouseClick(w.Btn_Ok, Qt::LeftButton);
    EXPECT_FALSE(w.editing());
    EXPECT_EQ(commands(), QStringLiteral("1110001"));
    const colours::Colour saved = colours::load(data(), id);
    EXPECT_EQ(saved.title, QStringLiteral("Vin d'orange"));
    EXPECT_EQ(saved.background, QColor(230, 140, 30));
    EXPECT_EQ(saved.text, QColor(20, 20, 20));
    EXPECT_EQ(saved.intensity, 11);

    // Cancel: nothing stored, the entry and the editor show the stored row again.
    clickRow(1);
    // Row 1 is Blanc, which is colour Id 2.
    EXPECT_EQ(w.Ed_Title->text(), QStringLiteral("Blanc"));
    QTest::mouseClick(w.Btn_Modify, Qt::LeftButton);
    // Selecting all makes the typed text replace the title instead of adding to it.
    w.Ed_Title->selectAll();
    typeText(w.Ed_Title, QStringLiteral("Gris"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Gris"));
    prompt::setNextColor(QColor(1, 2, 3));
    QTest::mouseClick(w.Btn_BackGroundColor, Qt::LeftButton);
    QTest::keyClick(w.Ed_Title, Qt::Key_Escape); // cancels, the window stays
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.editing());
    // After the cancel, both the list row and the title box are refilled from the stored row, and
    // the background chosen before the cancel is not stored either.
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Blanc"));
    EXPECT_EQ(w.Ed_Title->text(), QStringLiteral("Blanc"));
    EXPECT_EQ(title(2), QStringLiteral("Blanc"));
    EXPECT_NE(colours::load(data(), 2).background, QColor(1, 2, 3));

    // The first colours may be edited, just not deleted.
    addWine(1, QStringLiteral("Blanc"));
    // Modify works on Blanc, one of the first three colours that cannot be deleted.
    QTest::mouseClick(w.Btn_Modify, Qt::LeftButton);
    w.Ed_Title->selectAll();
    typeText(w.Ed_Title, QStringLiteral("Blanc sec"));
    // Return confirms the edit like Ok. The rename also rewrites the Blanc wine just added to
    // dossier 1.
    QTest::keyClick(w.Ed_Title, Qt::Key_Return);
    EXPECT_FALSE(w.editing());
    EXPECT_EQ(title(2), QStringLiteral("Blanc sec"));
    EXPECT_EQ(wines(QStringLiteral("Blanc")), 0);
    EXPECT_GE(wines(QStringLiteral("Blanc sec")), 1);

    QTest::mouseClick(w.Btn_Close, Qt::LeftButton);
    // Close ends the dialog with the kClosed result.
    EXPECT_EQ(w.result(), TEnterColor::kClosed);
}

TEST_F(ColoursTest, OpenedFromTheMainWindow)
{
    AppSettings settings;
    TMainForm form(data(), settings, folders());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The colour command is checked once a dossier is open, where it is expected to be enabled.
    form.OpenDossier(1, QStringLiteral("Dossier"));
    auto *command = form.findChild<QAction *>(QStringLiteral("Popup_Param_Color"));
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->isEnabled());

    bool shown = false;
    // A zero timer runs inside the event loop that the modal window starts during trigger(). It
    // records whether the active modal widget is a TEnterColor and closes it, so that trigger()
    // can return.
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<TEnterColor *>(QApplication::activeModalWidget());
        shown = w != nullptr;
        if (w)
            QTest::mouseClick(w->Btn_Close, Qt::LeftButton);
    });
    command->trigger();
    EXPECT_TRUE(shown);
}
