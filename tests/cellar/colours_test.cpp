/*
 * Tests the shared wine colours: renaming a colour rewrites the Color text of the wines that carry
 * it in every dossier, saving with an unchanged title updates only the colour's own row, and the
 * preview tints a glass picture by the colour's intensity. Each test loads a colour row by Id with
 * colours::load, edits it and hands it to colours::save along with the title the wines currently
 * carry. Counts go through the ColourRows helpers and direct SQL.
 */
#include "cellar/colours.h"
#include "cellar/tint.h"
#include "colourstest.h"

#include <algorithm>

// The shared colours and what changing them does to the wines.
using ColoursTest = ColourRows;

TEST_F(ColoursTest, RenamingRewritesWinesOfEveryDossier)
{
    // Dossier 2 appears twice on purpose, so the rename must reach two dossiers and more than one
    // wine within a dossier.
    for (qint64 dossier : {1, 2, 2})
        addWine(dossier, QStringLiteral("Rouge"));
    // A wine of another colour that no rename here may touch.
    addWine(2, QStringLiteral("Blanc"));
    // The count also takes in any Rouge wines the fixture already holds, which is why the check
    // that follows is a lower bound of 3 rather than an exact 3.
    const qint64 rouge = wines(QStringLiteral("Rouge"));
    ASSERT_GE(rouge, 3);

    struct Case {
        QString from, to;
    };
    // The second case starts from the title the first one wrote, so each save must leave colour 1
    // and its wines consistent for the next. Both new titles contain an apostrophe, which has to
    // survive SQL quoting.
    const Case cases[] = {{QStringLiteral("Rouge"), QStringLiteral("Vin d'Alsace")},
                          {QStringLiteral("Vin d'Alsace"), QStringLiteral("L'ancien rouge")}};
    for (const Case &c : cases) {
        // Colour Id 1 must carry the case's old title, which the assertion below checks before
        // anything is changed.
        colours::Colour colour = colours::load(data(), 1);
        ASSERT_EQ(colour.title, c.from);
        colour.title = c.to;
        // The third argument is the old title, so the wines still holding it are the ones
        // rewritten.
        colours::save(data(), colour, c.from);
        EXPECT_EQ(title(1), c.to);
        EXPECT_EQ(wines(c.from), 0) << c.to.toStdString();
        EXPECT_EQ(wines(c.to), rouge) << c.to.toStdString();
        // Exactly the two wines added for dossier 2 carry the new title, so the fixture's dossier
        // 2 holds no other Rouge wine.
        EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Id_File=2 AND Color=") + jetsql::quote(c.to)), 2);
    }
    // The Blanc count through the quoting helper must equal a count written with a plain literal,
    // and must still be at least the one Blanc wine added above.
    EXPECT_EQ(wines(QStringLiteral("Blanc")), count(QStringLiteral("WINE"), QStringLiteral("Color='Blanc'")));
    EXPECT_GE(wines(QStringLiteral("Blanc")), 1);
}

TEST_F(ColoursTest, SavingUnchangedTitleLeavesWinesAlone)
{
    // Another letter case would be caught by a rename, so it shows whether one ran.
    addWine(2, QStringLiteral("BLANC"));
    // The wine's Id is kept so its Color can be read back after the save.
    const qint64 wine = db().lastInsertId();
    colours::Colour colour = colours::load(data(), 2);
    colour.intensity = -40;
    colour.background = QColor(200, 180, 60);
    // Passing the current title as the old one asks for no rename. The intensity and background
    // edits must still be stored.
    colours::save(data(), colour, colour.title);
    // The upper-case spelling is still there, so no case-insensitive rewrite of the wines took
    // place.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Color FROM WINE WHERE Id=%1").arg(wine)).toString(), QStringLiteral("BLANC"));
    const colours::Colour back = colours::load(data(), 2);
    EXPECT_EQ(back.intensity, -40);
    EXPECT_EQ(back.background, QColor(200, 180, 60));
    // Saving leaves the row's Comment empty.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Comment FROM WINE_COLOR WHERE Id=2")).toString(), QString());
}

TEST_F(ColoursTest, PreviewFollowsIntensity)
{
    const QColor wine(150, 40, 60);
    // Intensity 0 gives the reference image; every tinted pixel is compared with the pixel at the
    // same spot here.
    const QImage base = colours::preview(wine, 0, 64);
    // The fixture's glass picture at the same size supplies the alpha mask that decides how each
    // pixel is checked.
    const QImage shape = glassPicture(64);
    // 150 and -150 push channels past 255 and below 0, and 40 is a shift that mostly stays in
    // range.
    for (int intensity : {150, -150, 40}) {
        const QImage tinted = colours::preview(wine, intensity, 64);
        ASSERT_EQ(tinted.size(), base.size());
        int checked = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int alpha = qAlpha(shape.pixel(x, y));
                const QRgb got = tinted.pixel(x, y), was = base.pixel(x, y);
                // Fully transparent pixels must show the surround colour whatever the intensity;
                // only RGB is compared because the mask drops the alpha byte.
                if (alpha == 0) {
                    ASSERT_EQ(got & 0xffffff, colours::kSurround & 0xffffff);
                } else if (alpha == 255) {
                    ++checked;
                    // Each channel moves by the intensity and is clamped. For example, red 150
                    // with intensity 150 gives 300, clamped to 255; with -150 it gives 0.
                    const auto expected = [&](int c) { return std::clamp(c + intensity, 0, 255); };
                    ASSERT_EQ(qRed(got), expected(qRed(was))) << intensity << " at " << x << "," << y;
                    ASSERT_EQ(qGreen(got), expected(qGreen(was)));
                    ASSERT_EQ(qBlue(got), expected(qBlue(was)));
                }
            }
        // Requiring more than 100 opaque pixels keeps the loop from passing when it checks
        // nothing.
        EXPECT_GT(checked, 100);
    }
    // At the extremes the channels saturate.
    const QImage light = colours::preview(QColor(240, 240, 240), 150, 64);
    // Near-white lifted by 150 and near-black lowered by 150 give 240+150 clamped to 255 and
    // 10-150 clamped to 0.
    const QImage dark = colours::preview(QColor(10, 10, 10), -150, 64);
    // Pixel (32, 28) is taken to lie inside the glass.
    EXPECT_EQ(light.pixel(32, 28) & 0xffffff, 0xffffffu);
    EXPECT_EQ(dark.pixel(32, 28) & 0xffffff, 0u);
}
