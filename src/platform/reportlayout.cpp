// Lays a report template out into pages: title, then on every page its
// header and footer, the group headers and footers around the master rows,
// each master row followed by its detail rows, and the summary at the end.
// A band that does not fit in what is left of a page starts the next one.
#include "report.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>

namespace report {

namespace {

// Text is measured at this many units to the millimetre, fine enough for
// line breaks not to depend on rounding.
constexpr double kUnitsPerMm = 100;
// Tolerance in millimetres, so that a band ending exactly at a limit, give or take floating-point
// error, still counts as fitting.
constexpr double kEpsilon = 1e-6;

QFont measuringFont(const TextStyle &style)
{
    QFont f(style.family);
    // Converts points to millimetres, then to measuring units. For example, 10 pt gives 10 × 25.4
    // / 72 × 100 ≈ 352.8, rounded to 353 pixels. The size is at least 1 so the font stays valid,
    // and hinting is off so widths scale evenly.
    f.setPixelSize(std::max(1, int(std::lround(style.size * 25.4 / 72 * kUnitsPerMm))));
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QString rightTrimmed(QString s)
{
    // Spaces at the end of a wrapped line are removed, so they add no width when the line is
    // aligned.
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

// The lines of a text broken to width (in measuring units), its own line
// breaks kept.
QStringList wrapped(const QString &text, const QFont &font, double width)
{
    QStringList lines;
    // Carriage returns are dropped and each newline starts a paragraph. An empty paragraph still
    // yields one blank line, so blank lines in the value keep their height.
    for (const QString &paragraph : QString(text).remove(u'\r').split(u'\n')) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        // Lines break at word boundaries, but a word wider than the width is cut anywhere rather
        // than running past it.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        // Each line QTextLayout creates gets the full width. Its text is read back from the
        // paragraph by start and length until the paragraph is used up.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << rightTrimmed(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

// Values compared for links and groups: numbers by value whatever their
// type, texts as they are, NULL as nothing.
QString keyOf(const QVariant &v)
{
    // A null QString means "no key": runDetail prints no detail rows for it, and indexDetail
    // leaves out rows that have it.
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(Qt::ISODate);
    const QString s = v.toString().trimmed();
    bool ok = false;
    const double d = s.toDouble(&ok);
    // Text that is not a number gets a leading quote, so it can never equal a number's key.
    if (!ok)
        return u'\'' + v.toString();
    // Whole numbers below 1e15 lose any decimal part, so 3, 3.0 and "3" all give "3". Other
    // numbers keep 17 significant digits, so distinct doubles get distinct keys.
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', 17);
}

QImage pictureOf(const QVariant &v, const QString &folder)
{
    // An image value is used as it is, bytes are decoded as image data, and anything else is read
    // as a file path. Backslashes in the path become slashes, and a relative path is taken from
    // the template's folder. An empty path gives a null image.
    if (v.typeId() == QMetaType::QImage)
        return v.value<QImage>();
    if (v.typeId() == QMetaType::QByteArray)
        return QImage::fromData(v.toByteArray());
    QString path = displayText(v).trimmed().replace(u'\\', u'/');
    if (path.isEmpty())
        return {};
    if (QFileInfo(path).isRelative() && !folder.isEmpty())
        path = folder + u'/' + path;
    return QImage(path);
}

} // namespace

// Holds the state of one layout pass and is itself the Scope that expressions are evaluated in.
// Field, variable and aggregate answers therefore depend on the current rows, page and
// accumulators at the time of evaluation.
class Layout : public Scope
{
public:
    Layout(const Template &layout, const Inputs &inputs, int totalPages)
        : m_t(layout)
        , m_in(inputs)
        , m_totalPages(totalPages)
    {
        m_doc.m_pageSize = m_t.page.sizeMm();
        m_doc.m_paper = m_t.page.size;
        m_doc.m_orientation = m_t.page.orientation;
        m_doc.m_title = m_in.title;
        m_master = m_t.band(BandKind::MasterData);
        m_detail = m_t.band(BandKind::DetailData);
        m_groups = m_t.groups();
        const Band *footer = m_t.band(BandKind::PageFooter);
        // The page footer's height is kept free at the bottom of every page. For example, A4
        // portrait (297 mm) with a 10 mm bottom margin and a 15 mm footer gives 272.
        m_bottom = m_doc.m_pageSize.height() - m_t.page.margins.bottom() - (footer ? footer->height : 0);
        m_accumulators.resize(m_t.aggregates.size());
        m_aggregateExprs.resize(m_t.aggregates.size());
        // Throws before any page exists when a data set or field named by the template is missing.
        resolve();
    }

    Document run()
    {
        // Only the first page carries the title. The summary follows all rows, and the last page's
        // footer is placed only after it.
        startPage(true);
        if (m_master)
            runMaster();
        if (const Band *summary = m_t.band(BandKind::Summary))
            printBand(*summary);
        finishPage();
        // Moving the document out leaves m_doc empty, so run gives a document once per Layout.
        return std::move(m_doc);
    }

    QVariant field(const Expr &e) const override
    {
        // The data set and column were resolved for this very node, by its address, so only nodes
        // stored in the template are answered. A data set with no current row reads row 0; a row
        // of -1, as before the first detail row, reads null.
        const Ref ref = m_refs.value(&e);
        const int row = m_rows.value(ref.rows, 0);
        if (row < 0 || row >= ref.rows->rowCount())
            return {};
        return ref.rows->value(row, ref.field);
    }

    QVariant variable(const QString &name) const override
    {
        // The number of pages begun so far, which is the current page's number counting from 1.
        if (name == u"PAGE#")
            return int(m_doc.m_pages.size());
        // 0 on the first pass; see prepare.
        if (name == u"TOTALPAGES")
            return m_totalPages;
        if (name == u"LINE#")
            return m_lineNumber;
        if (name == u"DATE")
            return m_in.now.date().toString(QStringLiteral("dd/MM/yyyy"));
        if (name == u"TIME")
            return m_in.now.time().toString(QStringLiteral("hh:mm:ss"));
        // Other variables are asked of the caller's callback once per pass and cached, null
        // answers included. The cache is mutable because this is a const Scope method.
        const auto cached = m_variables.constFind(name);
        if (cached != m_variables.constEnd())
            return *cached;
        const QVariant value = m_in.variables ? m_in.variables(name) : QVariant();
        m_variables.insert(name, value);
        return value;
    }

    QVariant aggregate(const Expr &e) const override
    {
        // For example, accumulating 4 and 6 gives SUM 10, COUNT 2 and AVG 5. AVG is null when
        // nothing has been counted.
        const Accumulator &a = m_accumulators[size_t(e.slot)];
        switch (e.op) {
        case Expr::Op::Count:
            return a.count;
        case Expr::Op::Avg:
            return a.count ? QVariant(a.sum / double(a.count)) : QVariant();
        default:
            return a.sum;
        }
    }

private:
    // A field reference resolved to its data set and column index.
    struct Ref {
        const DataSet *rows = nullptr;
        int field = -1;
    };
    // The running state of one aggregate slot. count counts the values added, or the rows when the
    // aggregate has no argument.
    struct Accumulator {
        double sum = 0;
        qint64 count = 0;
    };
    // A band laid out but not yet placed, so it can be placed on a new page after a break.
    struct Rendered {
        std::vector<Item> items; // from the band's top-left corner
        double height = 0;
    };

    const DataSet *dataSetOf(const QString &name, int line) const
    {
        // An unknown data set is an error that names the template line referring to it.
        const DataSet *rows = m_in.dataSet(name);
        if (!rows)
            throw Error(QStringLiteral("le jeu de données « %1 » n'est pas fourni").arg(name), line);
        return rows;
    }

    // Every field named by the template, found once; a missing one is an
    // error before anything is laid out.
    void resolve()
    {
        // Records each field node's data set and column, and each aggregate's node by its slot, so
        // evaluation needs no lookups by name.
        auto visit = [this](const Expr &e) {
            if (e.op == Expr::Op::Field) {
                const DataSet *rows = dataSetOf(e.dataSet, e.line);
                const int field = rows->fieldIndex(e.name);
                if (field < 0)
                    throw Error(QStringLiteral("le champ « %1 » n'existe pas dans « %2 »").arg(e.name, e.dataSet), e.line);
                m_refs.insert(&e, {rows, field});
            }
            if (e.isAggregate())
                m_aggregateExprs[size_t(e.slot)] = &e;
        };
        for (const Band &b : m_t.bands) {
            b.key.walk(visit);
            b.linkValue.walk(visit);
            for (const Object &o : b.objects)
                o.content.walk(visit);
        }
        if (m_master)
            m_masterRows = dataSetOf(m_master->dataSet, m_master->line);
        if (m_detail)
            indexDetail();
    }

    void indexDetail()
    {
        // Indexes the detail rows by the key of their link field, so each master row finds its
        // rows without a scan. Rows whose link value is null are left out and never printed.
        m_detailRows = dataSetOf(m_detail->dataSet, m_detail->line);
        if (m_detail->linkField.isEmpty())
            return;
        const int field = m_detailRows->fieldIndex(m_detail->linkField);
        if (field < 0)
            throw Error(QStringLiteral("le champ « %1 » n'existe pas dans « %2 »").arg(m_detail->linkField, m_detail->dataSet),
                        m_detail->line);
        for (int row = 0; row < m_detailRows->rowCount(); ++row) {
            const QString key = keyOf(m_detailRows->value(row, field));
            if (!key.isNull())
                m_detailIndex[key].push_back(row);
        }
    }

    void runMaster()
    {
        // For each master row: work out the group keys, close the groups whose key changed, open
        // them again, accumulate, print the master band, then its details.
        const int n = m_masterRows->rowCount();
        const size_t levels = m_groups.size();
        std::vector<QString> previous;
        for (int row = 0; row < n; ++row) {
            m_rows[m_masterRows] = row;
            // The detail row is -1 until the first detail row of this master row, so detail fields
            // read null meanwhile.
            if (m_detailRows)
                m_rows[m_detailRows] = -1;
            std::vector<QString> keys;
            for (const auto &g : m_groups)
                keys.push_back(keyOf(evaluate(g.first->key, *this)));
            size_t changed = 0;
            if (row > 0) {
                // changed is the first level whose key differs, and every inner level closes with
                // it. For example, with groups Country then Region, going from (FR, Loire) to (FR,
                // Alsace) gives changed = 1: only the Region group closes and opens again.
                while (changed < levels && keys[changed] == previous[changed])
                    ++changed;
                // Footers still see the last row of their group.
                m_rows[m_masterRows] = row - 1;
                closeGroups(changed);
                m_rows[m_masterRows] = row;
            }
            for (size_t level = changed; level < levels; ++level)
                openGroup(level);
            previous = std::move(keys);
            ++m_lineNumber;
            accumulate(false);
            printBand(*m_master);
            if (m_detail)
                runDetail();
        }
        // After the last row every group closes, innermost first, while the current master row is
        // still the last one.
        if (n > 0)
            closeGroups(0);
    }

    void runDetail()
    {
        // Without a link, every detail row prints under every master row.
        if (m_detail->linkField.isEmpty()) {
            for (int row = 0; row < m_detailRows->rowCount(); ++row)
                detailRow(row);
            return;
        }
        const QString key = keyOf(evaluate(m_detail->linkValue, *this));
        if (key.isNull())
            return;
        for (const int row : m_detailIndex.value(key))
            detailRow(row);
    }

    void detailRow(int row)
    {
        // The current detail row is set before accumulating and printing, so both read its fields.
        m_rows[m_detailRows] = row;
        accumulate(true);
        printBand(*m_detail);
    }

    void openGroup(size_t level)
    {
        const Band *header = m_groups[level].first;
        // Resets the aggregates shown in this group's footer, so they total only this group. The
        // footer's index among the bands is compared with the band index the parser recorded for
        // each aggregate.
        if (const Band *footer = m_groups[level].second) {
            const int band = int(footer - m_t.bands.data());
            for (size_t slot = 0; slot < m_t.aggregates.size(); ++slot)
                if (m_t.aggregates[slot].band == band)
                    m_accumulators[slot] = {};
        }
        // A group header is kept with the group's first row.
        Rendered r = render(*header, room());
        // The first master row is rendered with the new group's first row, since that is the
        // current row.
        const double next = render(*m_master, room()).height;
        // On a fresh page a break would gain nothing, so the header is placed there whatever its
        // height.
        if (!m_fresh && m_y + r.height + next > m_bottom + kEpsilon) {
            breakPage();
            r = render(*header, room());
        }
        place(r);
    }

    void closeGroups(size_t from)
    {
        // Counts down from the innermost level to from without the size_t going below zero,
        // printing each footer that exists.
        for (size_t level = m_groups.size(); level-- > from;)
            if (const Band *footer = m_groups[level].second)
                printBand(*footer);
    }

    void accumulate(bool detailRow)
    {
        // Called once per master row with false and once per detail row with true. Each slot is
        // fed only in the call that matches its perDetailRow flag.
        for (size_t slot = 0; slot < m_t.aggregates.size(); ++slot) {
            const Expr *e = m_aggregateExprs[slot];
            if (!e || m_t.aggregates[slot].perDetailRow != detailRow)
                continue;
            Accumulator &a = m_accumulators[slot];
            // With no argument, only the row count grows. COUNT(x) counts values that are not
            // null. SUM and AVG add values that toNumber turns into numbers, skip NULL and empty
            // text, and throw on anything else.
            if (e->args.empty()) {
                ++a.count;
                continue;
            }
            const QVariant value = evaluate(e->args.front(), *this);
            if (e->op == Expr::Op::Count) {
                if (value.isValid() && !value.isNull())
                    ++a.count;
                continue;
            }
            if (const auto d = toNumber(value, e->line)) {
                a.sum += *d;
                ++a.count;
            }
        }
    }

    // --- Pages ------------------------------------------------------------

    double room() const
    {
        // On a fresh page this is what is left of it. Otherwise it is what a new page offers below
        // its header, so a stretching band is measured as it would be after a break. For example,
        // with the bottom at 272, a top margin of 10 and a 20 mm header, that is 242.
        if (m_fresh)
            return m_bottom - m_y;
        const Band *header = m_t.band(BandKind::PageHeader);
        return m_bottom - m_t.page.margins.top() - (header ? header->height : 0);
    }

    void startPage(bool first)
    {
        // The new page is added first so that PAGE# already counts it when the title and header
        // are evaluated.
        m_doc.m_pages.emplace_back();
        m_y = m_t.page.margins.top();
        if (first) {
            if (const Band *title = m_t.band(BandKind::Title))
                place(render(*title, m_bottom - m_y));
        }
        if (const Band *header = m_t.band(BandKind::PageHeader))
            place(render(*header, m_bottom - m_y));
        // Set after the title and header are placed, so they do not count as content. The first
        // band after them is then placed even if it overflows, which avoids breaking forever.
        m_fresh = true;
    }

    void finishPage()
    {
        if (const Band *footer = m_t.band(BandKind::PageFooter)) {
            // The footer goes at m_bottom whatever the content's height, and is rendered at its
            // own fixed height.
            m_y = m_bottom;
            place(render(*footer, footer->height));
        }
    }

    void breakPage()
    {
        finishPage();
        startPage(false);
    }

    void printBand(const Band &band)
    {
        // When a band overflows a page that already holds content, it is rendered again after the
        // break. A stretching band may then get more room, and page variables have changed.
        Rendered r = render(band, room());
        if (!m_fresh && m_y + r.height > m_bottom + kEpsilon) {
            breakPage();
            r = render(band, room());
        }
        place(r);
    }

    void place(Rendered r)
    {
        // Moves each item from band coordinates to page coordinates (left margin, current y), then
        // moves y down by the band's height.
        const QPointF at(m_t.page.margins.left(), m_y);
        for (Item &it : r.items) {
            it.rect.translate(at);
            it.segment.translate(at);
            m_doc.m_pages.back().push_back(std::move(it));
        }
        m_y += r.height;
        m_fresh = false;
    }

    // --- Bands ------------------------------------------------------------

    // The band's objects with their values of the moment; a stretching
    // band grows to its texts, up to maxHeight.
    Rendered render(const Band &band, double maxHeight) const
    {
        Rendered r;
        r.height = band.height;
        for (const Object &o : band.objects) {
            Item it;
            it.kind = o.kind;
            it.rect = o.rect;
            it.segment = o.segment;
            it.penWidth = o.penWidth;
            it.pen = o.pen;
            it.fill = o.fill;
            it.stretchPicture = o.stretchPicture;
            if (o.kind == Object::Kind::Text) {
                // In a stretching band a text may grow down to maxHeight from its own top, but is
                // never given less than its set height. For example, a text at y 2 with height 5
                // and maxHeight 100 is allowed 98 mm.
                const double allowed = band.stretch ? std::max(o.rect.height(), maxHeight - o.rect.y()) : o.rect.height();
                if (!layText(o, allowed, it))
                    continue;
                if (band.stretch)
                    r.height = std::max(r.height, it.rect.bottom());
            } else if (o.kind == Object::Kind::Picture) {
                it.image = pictureOf(evaluate(o.content, *this), m_t.folder);
                // A picture that resolves to nothing is left out. Lines and frames are always
                // kept.
                if (it.image.isNull())
                    continue;
            }
            r.items.push_back(std::move(it));
        }
        return r;
    }

    // Breaks the text into the lines that fit the object, at most height;
    // false when there is nothing to show.
    bool layText(const Object &o, double height, Item &it) const
    {
        const QString text = displayText(evaluate(o.content, *this));
        // An empty text yields no item at all.
        if (text.isEmpty())
            return false;
        const QFont font = measuringFont(o.style);
        const QFontMetricsF metrics(font);
        const double width = o.rect.width() * kUnitsPerMm;
        it.style = o.style;
        it.lineHeight = metrics.lineSpacing() / kUnitsPerMm;
        // Text that does not wrap has its line breaks turned into spaces and is cut with an
        // ellipsis at the width.
        it.lines = o.style.wrap
                       ? wrapped(text, font, width)
                       : QStringList{metrics.elidedText(QString(text).remove(u'\r').replace(u'\n', u' '), Qt::ElideRight, width)};
        // At least one line is always kept. For example, a height of 10 mm with a 4.2 mm line
        // height gives 2 lines. When text is cut, an ellipsis is added to the last line kept and
        // it is elided to fit.
        const qsizetype fitting = std::max<qsizetype>(1, qsizetype((height + kEpsilon) / it.lineHeight));
        if (it.lines.size() > fitting) {
            it.lines.resize(fitting);
            it.lines.last() = metrics.elidedText(it.lines.last() + QChar(0x2026), Qt::ElideRight, width);
        }
        const double textHeight = double(it.lines.size()) * it.lineHeight;
        // Vertical alignment only applies when the text is shorter than its box. The item's
        // rectangle is shrunk to the text's own height.
        const double spare = o.rect.height() - textHeight;
        double top = o.rect.y();
        if (spare > 0 && (o.style.valign & Qt::AlignVCenter))
            top += spare / 2;
        else if (spare > 0 && (o.style.valign & Qt::AlignBottom))
            top += spare;
        it.rect = QRectF(o.rect.x(), top, o.rect.width(), textHeight);
        return true;
    }

    const Template &m_t;
    const Inputs &m_in;
    const int m_totalPages;
    Document m_doc;

    const Band *m_master = nullptr;
    const Band *m_detail = nullptr;
    // Each group header with its footer or null. Index 0 is the outermost level.
    std::vector<std::pair<const Band *, const Band *>> m_groups;
    const DataSet *m_masterRows = nullptr;
    const DataSet *m_detailRows = nullptr;
    QHash<QString, std::vector<int>> m_detailIndex; // link value -> detail rows
    QHash<const Expr *, Ref> m_refs;
    QHash<const DataSet *, int> m_rows; // the current row of each data set; the first when none
    mutable QHash<QString, QVariant> m_variables;
    std::vector<Accumulator> m_accumulators;    // by slot
    std::vector<const Expr *> m_aggregateExprs; // by slot
    // Master rows printed so far, for LINE#. It is never reset, so it runs on across groups and
    // pages.
    int m_lineNumber = 0;

    double m_y = 0;      // where the next band goes
    double m_bottom = 0; // where the page footer starts
    bool m_fresh = true; // nothing but the page's header on the page yet
};

Document prepare(const Template &layout, const Inputs &inputs)
{
    // The first pass runs with TOTALPAGES at 0. When the template uses it, up to three more passes
    // run with the previous page count, stopping as soon as the count stays the same. For example,
    // 9 pages, then printing "9" moves a break to make 10, then a pass with 10 gives 10 again and
    // stops.
    Document doc = Layout(layout, inputs, 0).run();
    // The page count is known once laid out; printing it could in theory
    // move a page break, so lay out again until it holds.
    for (int pass = 0; layout.usesTotalPages && pass < 3; ++pass) {
        Document again = Layout(layout, inputs, doc.pageCount()).run();
        const bool settled = again.pageCount() == doc.pageCount();
        doc = std::move(again);
        if (settled)
            break;
    }
    return doc;
}

} // namespace report
