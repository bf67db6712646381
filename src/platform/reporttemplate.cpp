/*
 * Reads a report template's text into a Template, one line at a time. Each non-blank line that
 * does not start with # goes to LineReader, which splits it into a keyword, positional words,
 * quoted texts and key=value options. TemplateParser then picks a reader by the keyword to fill in
 * the page setup, the default font, the bands and the objects of the latest band. Every expression
 * is parsed through one shared ParseState, which carries the current line and numbers the
 * aggregates. Once all lines are read, check applies the rules that span several lines. Errors are
 * report::Error naming the line, and loadTemplate adds the file name to them.
 */
#include "reporttemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace report {

namespace {

// One word of a template line: a bare word, a "quoted text", or key=value.
struct Token {
    // Lower-cased by tokenize, so options match whatever their case.
    QString key; // empty for a word or a quoted text
    QString value;
    // For an option, whether its value was written in quotes.
    bool quoted = false;
};

// The band keywords with their kinds, written in lower case. readBand matches them
// case-insensitively, and bandWord uses them to name a kind in messages.
const struct {
    const char16_t *word;
    BandKind kind;
} kBandWords[] = {
    {u"title", BandKind::Title},           {u"pageheader", BandKind::PageHeader}, {u"groupheader", BandKind::GroupHeader},
    {u"masterdata", BandKind::MasterData}, {u"detaildata", BandKind::DetailData}, {u"groupfooter", BandKind::GroupFooter},
    {u"summary", BandKind::Summary},       {u"pagefooter", BandKind::PageFooter},
};

// Empty for a kind that has no word in the table.
QString bandWord(BandKind kind)
{
    for (const auto &b : kBandWords)
        if (b.kind == kind)
            return QString::fromUtf16(b.word);
    return {};
}

// The words of one template line after its keyword: positional words and
// quoted texts in order, and the key=value options.
class LineReader
{
public:
    // The first token is the keyword; run skips blank lines, so there is always one. The remaining
    // tokens are split by whether they have a key: those with one are options, the others are
    // positional words. Both lists point into m_tokens, which is filled before them and never
    // changed afterwards.
    LineReader(const QString &text, int line)
        : m_line(line)
    {
        tokenize(text);
        m_keyword = m_tokens.front().value;
        for (size_t i = 1; i < m_tokens.size(); ++i)
            (m_tokens[i].key.isEmpty() ? m_words : m_options).push_back(&m_tokens[i]);
    }

    // Every error thrown while reading a line carries that line's number.
    [[noreturn]] void fail(const QString &what) const { throw Error(what, m_line); }

    const QString &keyword() const { return m_keyword; }
    int line() const { return m_line; }
    const std::vector<const Token *> &options() const { return m_options; }
    // Positional words not yet taken.
    const std::vector<const Token *> &words() const { return m_words; }

    // Words are taken in the order they were written; null when none are left.
    const Token *takeWord()
    {
        if (m_words.empty())
            return nullptr;
        const Token *t = m_words.front();
        m_words.erase(m_words.begin());
        return t;
    }
    // The one quoted text among the words, taken out of them.
    const Token *takeQuoted()
    {
        // Two quoted texts on one line are an error. When there is none, null is returned and the
        // words are left as they were.
        const Token *found = nullptr;
        for (const Token *t : m_words) {
            if (!t->quoted)
                continue;
            if (found)
                fail(QStringLiteral("« %1 » ne prend qu'un texte entre guillemets").arg(m_keyword));
            found = t;
        }
        std::erase(m_words, found);
        return found;
    }
    double takeNumber(const QString &what)
    {
        // The next positional word must be bare and numeric; otherwise the error names what was
        // expected.
        const Token *t = takeWord();
        if (!t || t->quoted)
            fail(QStringLiteral("« %1 » attend %2").arg(m_keyword, what));
        return number(t->value);
    }

    double number(const QString &text) const
    {
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("« %1 » n'est pas un nombre").arg(text));
        return d;
    }
    QColor colour(const QString &text) const
    {
        const QColor c = QColor::fromString(text);
        // Only forms starting with # are accepted, even where QColor::fromString would also take a
        // colour name.
        if (!text.startsWith(u'#') || !c.isValid())
            fail(QStringLiteral("« %1 » n'est pas une couleur (#RRVVBB)").arg(text));
        return c;
    }
    // A stray bare word and an option that does not belong here get different messages.
    [[noreturn]] void unknown(const Token &t) const
    {
        if (t.key.isEmpty())
            fail(QStringLiteral("« %1 » n'a pas de sens pour « %2 »").arg(t.value, m_keyword));
        fail(QStringLiteral("option « %1 » inconnue pour « %2 »").arg(t.key, m_keyword));
    }

private:
    // Starts with i on the opening quote and leaves it just past the closing one. A doubled quote
    // stands for one quote, e.g. "say ""hi""" gives say "hi". A line that ends before the closing
    // quote is an error.
    QString quoted(const QString &text, qsizetype &i) const
    {
        QString s;
        for (++i; i < text.size(); ++i) {
            if (text[i] != u'"') {
                s += text[i];
            } else if (i + 1 < text.size() && text[i + 1] == u'"') {
                s += u'"';
                ++i;
            } else {
                ++i;
                return s;
            }
        }
        fail(QStringLiteral("guillemet fermant attendu"));
    }

    // Stops at whitespace, and also at '=' when stopAtEquals is set. A value after '=' is read
    // without that stop, so key=a=b gives the value a=b.
    QString bare(const QString &text, qsizetype &i, bool stopAtEquals) const
    {
        const qsizetype start = i;
        while (i < text.size() && !text[i].isSpace() && !(stopAtEquals && text[i] == u'='))
            ++i;
        return text.mid(start, i - start);
    }

    void tokenize(const QString &text)
    {
        // An option must be written with no space around '='; "width = 2" reads as three separate
        // words. A quoted value after '=' may contain spaces.
        qsizetype i = 0;
        while (i < text.size()) {
            if (text[i].isSpace()) {
                ++i;
                continue;
            }
            Token t;
            if (text[i] == u'"') {
                t.value = quoted(text, i);
                t.quoted = true;
            } else {
                t.value = bare(text, i, true);
                if (i < text.size() && text[i] == u'=') {
                    ++i;
                    t.key = t.value.toLower();
                    t.quoted = i < text.size() && text[i] == u'"';
                    t.value = t.quoted ? quoted(text, i) : bare(text, i, false);
                }
            }
            m_tokens.push_back(t);
        }
    }

    int m_line;
    QString m_keyword;
    std::vector<Token> m_tokens;
    std::vector<const Token *> m_options;
    std::vector<const Token *> m_words;
};

class TemplateParser
{
public:
    Template run(const QString &text, const QString &folder)
    {
        m_t.folder = folder;
        const QStringList lines = text.split(u'\n');
        // Lines are numbered from 1, counting blank and comment lines, so messages match the line
        // an editor shows. Each line is trimmed first, so an indented # still marks a comment.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // Set before the line is read, so parseExpression and Error report this line.
            m_state.line = int(i + 1);
            LineReader reader(line, m_state.line);
            readLine(reader);
        }
        check();
        return std::move(m_t);
    }

private:
    void readLine(LineReader &r)
    {
        // Keywords are matched case-insensitively. The font line changes the template's default
        // style and does not accept placement options.
        const QString word = r.keyword().toLower();
        if (word == u"page")
            readPage(r);
        else if (word == u"font")
            readStyle(r, m_t.font, false);
        else if (word == u"band")
            readBand(r);
        else if (word == u"text" || word == u"picture" || word == u"line" || word == u"frame")
            readObject(r, word);
        else
            r.fail(QStringLiteral("« %1 » n'est pas un mot du modèle").arg(r.keyword()));
    }

    void readPage(LineReader &r)
    {
        // Options are handled before words, whatever order they were written in. margins takes one
        // value for every side, or four in the order left, top, right, bottom, e.g.
        // margins=10,15,10,20.
        for (const Token *t : r.options()) {
            if (t->key != u"margins")
                r.unknown(*t);
            const QStringList parts = t->value.split(u',');
            if (parts.size() != 1 && parts.size() != 4)
                r.fail(QStringLiteral("« margins » attend une marge ou quatre (gauche,haut,droite,bas)"));
            QList<double> m;
            for (const QString &p : parts)
                m << r.number(p.trimmed());
            m_t.page.margins = parts.size() == 1 ? QMarginsF(m[0], m[0], m[0], m[0]) : QMarginsF(m[0], m[1], m[2], m[3]);
        }
        // Words choose the paper size and orientation, and a later word overrides an earlier one.
        // A quoted word becomes empty here and is rejected as unknown.
        for (const Token *t : r.words()) {
            const QString w = t->quoted ? QString() : t->value.toLower();
            if (w == u"a4")
                m_t.page.size = QPageSize::A4;
            else if (w == u"a5")
                m_t.page.size = QPageSize::A5;
            else if (w == u"letter")
                m_t.page.size = QPageSize::Letter;
            else if (w == u"legal")
                m_t.page.size = QPageSize::Legal;
            else if (w == u"portrait")
                m_t.page.orientation = QPageLayout::Portrait;
            else if (w == u"landscape")
                m_t.page.orientation = QPageLayout::Landscape;
            else
                r.unknown(*t);
        }
    }

    // The "font" line sets family, size, colour, bold and italic; a text
    // object may also place its text (align, valign, wrap).
    void readStyle(const LineReader &r, TextStyle &style, bool placement)
    {
        // Options are handled first, then flags. A text object starts from the template's font at
        // the moment it is read, so a font line only affects objects that come after it.
        for (const Token *t : r.options())
            styleOption(r, *t, style, placement);
        for (const Token *t : r.words())
            styleFlag(r, *t, style, placement);
    }

    static void styleOption(const LineReader &r, const Token &t, TextStyle &style, bool placement)
    {
        // The value is lower-cased for comparing keywords, but family keeps the case it was
        // written in.
        const QString v = t.value.toLower();
        if (t.key == u"family") {
            style.family = t.value;
        } else if (t.key == u"size") {
            style.size = r.number(t.value);
            if (style.size <= 0)
                r.fail(QStringLiteral("la taille du texte doit être positive"));
        } else if (t.key == u"colour") {
            style.colour = r.colour(t.value);
        } else if (placement && t.key == u"align") {
            if (v == u"left")
                style.align = Qt::AlignLeft;
            else if (v == u"center")
                style.align = Qt::AlignHCenter;
            else if (v == u"right")
                style.align = Qt::AlignRight;
            else
                r.fail(QStringLiteral("« align » vaut left, center ou right, pas « %1 »").arg(t.value));
        } else if (placement && t.key == u"valign") {
            if (v == u"top")
                style.valign = Qt::AlignTop;
            else if (v == u"middle")
                style.valign = Qt::AlignVCenter;
            else if (v == u"bottom")
                style.valign = Qt::AlignBottom;
            else
                r.fail(QStringLiteral("« valign » vaut top, middle ou bottom, pas « %1 »").arg(t.value));
        } else {
            r.unknown(t);
        }
    }

    static void styleFlag(const LineReader &r, const Token &t, TextStyle &style, bool placement)
    {
        // A quoted word becomes empty here, so it falls through to unknown.
        const QString w = t.quoted ? QString() : t.value.toLower();
        if (w == u"bold")
            style.bold = true;
        else if (w == u"italic")
            style.italic = true;
        else if (w == u"normal")
            style.bold = style.italic = false;
        else if (placement && w == u"wrap")
            style.wrap = true;
        else
            r.unknown(t);
    }

    void readBand(LineReader &r)
    {
        // The band's kind must be the first positional word. Group bands also take the group's
        // name as the second word.
        const Token *kindWord = r.takeWord();
        if (!kindWord)
            r.fail(QStringLiteral("« band » attend le genre de bande"));
        Band b;
        b.line = r.line();
        const auto known = std::find_if(std::begin(kBandWords), std::end(kBandWords),
                                        [&](const auto &k) { return kindWord->value.toLower() == QStringView(k.word); });
        if (known == std::end(kBandWords))
            r.fail(QStringLiteral("« %1 » n'est pas un genre de bande").arg(kindWord->value));
        b.kind = known->kind;
        if (b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter) {
            const Token *name = r.takeWord();
            if (!name || name->quoted)
                r.fail(QStringLiteral("« %1 » attend le nom du groupe").arg(kindWord->value));
            b.name = name->value;
        }
        const bool data = b.kind == BandKind::MasterData || b.kind == BandKind::DetailData;
        bool hasKey = false;
        // Which options are allowed depends on the kind. height is allowed on every band, dataset
        // only on data bands, key only on group headers, and link only on the detail band.
        for (const Token *t : r.options()) {
            if (t->key == u"height") {
                b.height = r.number(t->value);
            } else if (t->key == u"dataset" && data) {
                b.dataSet = t->value;
            } else if (t->key == u"key" && b.kind == BandKind::GroupHeader) {
                b.key = parseExpression(t->value, m_state);
                hasKey = true;
            } else if (t->key == u"link" && b.kind == BandKind::DetailData) {
                readLink(r, t->value, b);
            } else {
                r.unknown(*t);
            }
        }
        // The only positional word left that is accepted is stretch, and page header and footer
        // bands refuse it.
        for (const Token *t : r.words()) {
            if (t->quoted || t->value.toLower() != u"stretch")
                r.unknown(*t);
            if (b.kind == BandKind::PageHeader || b.kind == BandKind::PageFooter)
                r.fail(QStringLiteral("une bande de haut ou de bas de page ne peut pas s'étirer"));
            b.stretch = true;
        }
        // key and link expressions are checked so that they contain no SUM, COUNT or AVG at any
        // depth.
        for (const Expr *e : {&b.key, &b.linkValue})
            e->walk([&](const Expr &part) {
                if (part.isAggregate())
                    r.fail(QStringLiteral("SUM, COUNT et AVG n'ont pas de sens dans « key » ni « link »"));
            });
        // These checks run after every option has been read, so the order of options on the line
        // does not matter.
        if (b.height <= 0)
            r.fail(QStringLiteral("la bande attend une hauteur positive (height=...)"));
        if (data && b.dataSet.isEmpty())
            r.fail(QStringLiteral("la bande « %1 » attend son jeu de données (dataset=...)").arg(bandWord(b.kind)));
        if (b.kind == BandKind::GroupHeader && !hasKey)
            r.fail(QStringLiteral("le groupe « %1 » attend sa clé (key=...)").arg(b.name));
        m_t.bands.push_back(std::move(b));
    }

    // "Id_Wine = [Wines.Id]": the detail's field, then the master's value.
    void readLink(const LineReader &r, const QString &text, Band &b)
    {
        // Splits at the first '='. The left side may be bracketed and dotted, and only its last
        // dotted part is kept: "[Bottles.Id_Wine] = [Wines.Id]" gives the field Id_Wine and the
        // value expression [Wines.Id]. A missing '=' or an empty side is an error.
        const qsizetype eq = text.indexOf(u'=');
        QString field = eq < 0 ? QString() : text.left(eq).trimmed();
        if (field.startsWith(u'[') && field.endsWith(u']'))
            field = field.mid(1, field.size() - 2).trimmed();
        if (field.isEmpty() || text.mid(eq + 1).trimmed().isEmpty())
            r.fail(QStringLiteral("« link » s'écrit « Champ = [Maître.Champ] », pas « %1 »").arg(text));
        b.linkField = field.mid(field.lastIndexOf(u'.') + 1); // "Bottles.Id_Wine" names the same field
        b.linkValue = parseExpression(text.mid(eq + 1), m_state);
    }

    void readObject(LineReader &r, const QString &word)
    {
        // An object belongs to the most recent band line, so it must come after one.
        if (m_t.bands.empty())
            r.fail(QStringLiteral("« %1 » doit suivre une ligne « band »").arg(r.keyword()));
        Object o;
        o.line = r.line();
        const QString four = QStringLiteral("quatre nombres (x y largeur hauteur)");
        // The first four positional words are numbers: x, y, width and height. For a line, the
        // third and fourth are instead the end point.
        const double x = r.takeNumber(four);
        const double y = r.takeNumber(four);
        const double w = r.takeNumber(four);
        const double h = r.takeNumber(four);
        if (word == u"line") {
            o.kind = Object::Kind::Line;
            o.segment = QLineF(x, y, w, h); // from (x, y) to (w, h)
        } else {
            if (w < 0 || h < 0)
                r.fail(QStringLiteral("largeur et hauteur ne peuvent pas être négatives"));
            o.rect = QRectF(x, y, w, h);
        }
        if (word == u"text" || word == u"picture") {
            o.kind = word == u"text" ? Object::Kind::Text : Object::Kind::Picture;
            // Text and picture objects need exactly one quoted content. It is parsed as text with
            // bracketed expressions.
            const Token *content = r.takeQuoted();
            if (!content)
                r.fail(QStringLiteral("« %1 » attend son contenu entre guillemets").arg(word));
            o.content = parseText(content->value, m_state);
        } else if (word == u"frame") {
            o.kind = Object::Kind::Frame;
        }
        // Text objects take style and placement options. The other kinds take shape options, and
        // only pictures accept the word stretch.
        if (o.kind == Object::Kind::Text) {
            o.style = m_t.font;
            readStyle(r, o.style, true);
        } else {
            for (const Token *t : r.options())
                shapeOption(r, *t, o);
            for (const Token *t : r.words()) {
                if (o.kind != Object::Kind::Picture || t->quoted || t->value.toLower() != u"stretch")
                    r.unknown(*t);
                o.stretchPicture = true;
            }
        }
        // Called after the object's content is set; for a line or frame the content is the default
        // expression.
        noteAggregates(o.content);
        m_t.bands.back().objects.push_back(std::move(o));
    }

    static void shapeOption(const LineReader &r, const Token &t, Object &o)
    {
        // width and colour set the pen of lines and frames, and fill applies only to frames.
        // Pictures accept no options.
        if (o.kind != Object::Kind::Picture && t.key == u"width") {
            o.penWidth = r.number(t.value);
            if (o.penWidth < 0)
                r.fail(QStringLiteral("l'épaisseur ne peut pas être négative"));
        } else if (o.kind != Object::Kind::Picture && t.key == u"colour") {
            o.pen = r.colour(t.value);
        } else if (o.kind == Object::Kind::Frame && t.key == u"fill") {
            o.fill = r.colour(t.value);
        } else {
            r.unknown(t);
        }
    }

    // Each aggregate's band, and the data sets its value reads.
    void noteAggregates(const Expr &content)
    {
        // Grows the aggregate table up to this slot. Because objects go into the last band, each
        // aggregate is tied to that band's index, which openGroup compares with a footer's index.
        content.walk([&](const Expr &e) {
            if (!e.isAggregate())
                return;
            m_t.aggregates.resize(size_t(e.slot) + 1);
            m_readSets.resize(size_t(e.slot) + 1);
            m_t.aggregates[size_t(e.slot)].band = int(m_t.bands.size() - 1);
            // Records every data set read anywhere inside the aggregate. check uses this to decide
            // whether it accumulates per detail row.
            e.walk([&](const Expr &f) {
                if (f.op == Expr::Op::Field)
                    m_readSets[size_t(e.slot)] << f.dataSet;
            });
        });
    }

    // Errors found after all lines are read name the offending band's own line.
    [[noreturn]] static void fail(const Band &b, const QString &what) { throw Error(what, b.line); }

    // What a single line cannot tell: the bands that go together, and room.
    void check()
    {
        QStringList headers;
        QStringList footers;
        // Each group name may have one header and one footer, with names compared ignoring case.
        // Any other kind may appear once; a duplicate is spotted because band() returns the first
        // band of its kind.
        for (const Band &b : m_t.bands) {
            if (b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter) {
                QStringList &names = b.kind == BandKind::GroupHeader ? headers : footers;
                if (names.contains(b.name, Qt::CaseInsensitive))
                    fail(b, QStringLiteral("le groupe « %1 » a déjà sa bande « %2 »").arg(b.name, bandWord(b.kind)));
                names << b.name;
            } else if (m_t.band(b.kind) != &b) {
                fail(b, QStringLiteral("une seule bande « %1 » par modèle").arg(bandWord(b.kind)));
            }
        }
        const Band *master = m_t.band(BandKind::MasterData);
        const Band *detail = m_t.band(BandKind::DetailData);
        // A group footer needs a header with the same name. Group headers and the detail band both
        // need a master band.
        for (const Band &b : m_t.bands) {
            if (b.kind == BandKind::GroupFooter && !headers.contains(b.name, Qt::CaseInsensitive))
                fail(b, QStringLiteral("aucune bande « groupheader %1 » ne commence ce groupe").arg(b.name));
            if ((b.kind == BandKind::GroupHeader || b.kind == BandKind::DetailData) && !master)
                fail(b, QStringLiteral("la bande « %1 » demande une bande « masterdata »").arg(bandWord(b.kind)));
        }
        // Here master is never null, because a detail band without one has already failed above.
        // The two data sets are compared ignoring case.
        if (detail && master->dataSet.compare(detail->dataSet, Qt::CaseInsensitive) == 0)
            fail(*detail, QStringLiteral("la bande « detaildata » doit lire un autre jeu de données que « masterdata »"));
        checkRoom();
        // An aggregate reading any field of the detail data set grows once per detail row, e.g.
        // SUM([Bottles.Price]) with "detaildata dataset=Bottles" adds once per bottle. Without a
        // detail band, the flags are not touched.
        for (size_t slot = 0; detail && slot < m_t.aggregates.size(); ++slot)
            m_t.aggregates[slot].perDetailRow = m_readSets[slot].contains(detail->dataSet, Qt::CaseInsensitive);
        // Any object whose content names TOTALPAGES makes prepare lay the report out again.
        for (const Band &b : m_t.bands)
            for (const Object &o : b.objects)
                o.content.walk([&](const Expr &e) {
                    if (e.op == Expr::Op::Variable && e.name == u"TOTALPAGES")
                        m_t.usesTotalPages = true;
                });
    }

    void checkRoom() const
    {
        // The margins must leave a positive width and height. That error has no line because it
        // concerns the page as a whole.
        const QSizeF size = m_t.page.sizeMm();
        const QMarginsF &m = m_t.page.margins;
        const double room = size.height() - m.top() - m.bottom();
        if (room <= 0 || size.width() - m.left() - m.right() <= 0)
            throw Error(QStringLiteral("les marges ne laissent aucune place sur la page"));
        const Band *header = m_t.band(BandKind::PageHeader);
        const Band *footer = m_t.band(BandKind::PageFooter);
        // Every band must fit on an empty page together with the page header and footer. For
        // example, on A4 portrait (297 mm) with 10 mm margins, a 20 mm header and a 15 mm footer,
        // a band may be up to 242 mm tall.
        const double frame = (header ? header->height : 0) + (footer ? footer->height : 0);
        for (const Band &b : m_t.bands) {
            const bool pageBand = b.kind == BandKind::PageHeader || b.kind == BandKind::PageFooter;
            const double needed = pageBand ? frame : frame + b.height;
            if (needed > room + 1e-6)
                fail(b, QStringLiteral("la bande « %1 » ne tient pas sur une page").arg(bandWord(b.kind)));
        }
    }

    Template m_t;
    ParseState m_state;
    std::vector<QStringList> m_readSets; // by aggregate slot
};

} // namespace

QSizeF PageSetup::sizeMm() const
{
    // The named paper size in millimetres, with width and height swapped in landscape.
    const QSizeF s = QPageSize(size).size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

const Band *Template::band(BandKind kind) const
{
    // Returns the first band of the kind, or null; check relies on this to spot duplicates.
    for (const Band &b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

std::vector<std::pair<const Band *, const Band *>> Template::groups() const
{
    // One pair per group header, in template order, with the footer of the same name ignoring
    // case, or null. Layout treats the first pair as the outermost group.
    std::vector<std::pair<const Band *, const Band *>> out;
    for (const Band &h : bands) {
        if (h.kind != BandKind::GroupHeader)
            continue;
        const Band *footer = nullptr;
        for (const Band &f : bands)
            if (f.kind == BandKind::GroupFooter && f.name.compare(h.name, Qt::CaseInsensitive) == 0)
                footer = &f;
        out.emplace_back(&h, footer);
    }
    return out;
}

Template parseTemplate(const QString &text, const QString &folder)
{
    // folder is kept in the template so that relative picture paths are resolved against it later.
    return TemplateParser().run(text, folder);
}

Template loadTemplate(const QString &path)
{
    // The file is read as UTF-8. Pictures are looked for in its folder, and any Error from parsing
    // is thrown again naming the file (not its full path).
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Le modèle « %1 » ne peut pas être lu : %2").arg(path, file.errorString()));
    try {
        return parseTemplate(QString::fromUtf8(file.readAll()), QFileInfo(path).absolutePath());
    } catch (const Error &e) {
        throw e.inFile(QFileInfo(path).fileName());
    }
}

} // namespace report
