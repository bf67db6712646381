#pragma once
#include "connection.h"
#include "reporttemplate.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <functional>
#include <memory>

class QPainter;

// The report engine: a template (reporttemplate.h) laid out over named data
// sets into pages, which can be painted at any scale (preview, printer) or
// written as PDF. Needs a QGuiApplication (fonts); no window.
//
//   report::ResultSetData wines(db.select(sql));
//   report::Inputs inputs;
//   inputs.title = QStringLiteral("Liste des alcools");
//   inputs.addDataSet(QStringLiteral("Wines"), wines);
//   inputs.variables = [](const QString &name) { return name == u"TITLE" ? QVariant(title) : QVariant(); };
//   const report::Document doc = report::prepare(report::loadTemplate(path), inputs);
//   report::writePdf(doc, QStringLiteral("/tmp/vins.pdf"));
namespace report {

// The rows a band runs over. Field names are compared without regard to case.
class DataSet
{
public:
    virtual ~DataSet() = default;
    virtual int rowCount() const = 0;
    virtual int fieldIndex(const QString &name) const = 0; // -1 when there is none
    virtual QVariant value(int row, int field) const = 0;

    QVariant value(int row, const QString &field) const { return value(row, fieldIndex(field)); }
};

// The rows of one SELECT of the program's connection.
class ResultSetData : public DataSet
{
public:
    explicit ResultSetData(ResultSet rows)
        : m_rows(std::move(rows))
    {
    }
    int rowCount() const override { return m_rows.rowCount(); }
    int fieldIndex(const QString &name) const override;
    QVariant value(int row, int field) const override;
    using DataSet::value;

private:
    ResultSet m_rows;
};

// A variable asked of the program: its name in capitals; an invalid
// QVariant when the program has none (it prints as nothing). A picture
// object may be given a QImage this way.
using Variables = std::function<QVariant(const QString &name)>;

// What a template is laid out with.
struct Inputs {
    QString title; // the document's title (PDF properties, proposed file name)
    Variables variables;
    QDateTime now = QDateTime::currentDateTime(); // [DATE] and [TIME]

    // The data set the template calls name (not owned; must outlive prepare).
    void addDataSet(const QString &name, const DataSet &rows) { m_dataSets.insert(name.toLower(), &rows); }
    const DataSet *dataSet(const QString &name) const { return m_dataSets.value(name.toLower()); }

private:
    QHash<QString, const DataSet *> m_dataSets;
};

// One thing placed on a page, in millimetres from the page's top-left corner.
struct Item {
    Object::Kind kind = Object::Kind::Text;
    QRectF rect;
    QLineF segment;
    // Text: its lines as laid out, from the top of rect, lineHeight apart.
    QStringList lines;
    double lineHeight = 0;
    TextStyle style;
    // Line and frame.
    double penWidth = 0;
    QColor pen;
    QColor fill;
    // Picture.
    QImage image;
    bool stretchPicture = false;
};

// The prepared pages of a report.
class Document
{
public:
    int pageCount() const { return int(m_pages.size()); }
    QSizeF pageSize() const { return m_pageSize; } // millimetres
    QPageLayout pageLayout() const;                // the paper, without margins
    QString title() const { return m_title; }
    const std::vector<Item> &items(int page) const { return m_pages.at(size_t(page)); }
    // The texts of a page in the order they were placed, one line each.
    QStringList pageText(int page) const;

    // Paints a page with its top-left corner at the painter's origin,
    // dotsPerMm device pixels to a millimetre.
    void paint(QPainter &painter, int page, double dotsPerMm) const;

private:
    friend class Layout;
    QSizeF m_pageSize;
    QPageSize::PageSizeId m_paper = QPageSize::A4;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QString m_title;
    std::vector<std::vector<Item>> m_pages;
};

// Lays the template out over the inputs. Throws Error naming the template
// line of a data set or field that was not given, or of a value that
// cannot be computed.
Document prepare(const Template &layout, const Inputs &inputs);

// Writes the document as a PDF file. The file appears under its name only
// once complete; throws Error with a French message when it cannot.
void writePdf(const Document &document, const QString &path);

} // namespace report
