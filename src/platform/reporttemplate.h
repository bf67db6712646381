#pragma once
#include "reportexpr.h"

#include <QColor>
#include <QLineF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <vector>

// A report template: the page, the bands and the objects on them, as read
// from the plain text format described in resources/Reports/FORMAT.md.
// Every length is in millimetres; an object's place is relative to the
// top-left corner of its band, itself at the left margin.
//
//   # Liste des alcools
//   page A4 portrait margins=15,12,15,12
//   font family="DejaVu Sans" size=9
//   band pageheader height=9
//       text 0 0 120 6 size=12 bold "[TITLE]"
//       line 0 8 180 8 width=0.3
//   band masterdata dataset=Wines height=5.5
//       text 0 0 100 5 "[Wines.Title]"
//       text 150 0 30 5 align=right "[FORMAT([Wines.Price], '0.00')] €"
//   band summary height=8
//       text 100 2 80 5 align=right bold "Total : [SUM([Wines.Quantity])]"
//   band pagefooter height=6
//       text 0 1 180 4 align=center "Page [PAGE#] / [TOTALPAGES]"
namespace report {

enum class BandKind { Title, PageHeader, GroupHeader, MasterData, DetailData, GroupFooter, Summary, PageFooter };

struct TextStyle {
    QString family = QStringLiteral("DejaVu Sans");
    double size = 9; // points
    bool bold = false;
    bool italic = false;
    QColor colour = QColor(0, 0, 0);
    Qt::Alignment align = Qt::AlignLeft;
    Qt::Alignment valign = Qt::AlignTop;
    bool wrap = false;
};

struct Object {
    enum class Kind { Text, Picture, Line, Frame };
    Kind kind = Kind::Text;
    int line = 0;
    QRectF rect;                 // text, picture, frame
    QLineF segment;              // line
    TextStyle style;             // text
    Expr content;                // text and picture
    bool stretchPicture = false; // fill the box instead of keeping the proportions
    double penWidth = 0.2;       // line and frame; 0: no border
    QColor pen = QColor(0, 0, 0);
    QColor fill; // frame; invalid: none
};

struct Band {
    BandKind kind = BandKind::MasterData;
    int line = 0;
    QString name; // group bands: the group
    double height = 0;
    bool stretch = false; // grows to show its wrapped texts whole
    QString dataSet;      // master and detail bands
    Expr key;             // group header: a new group starts when it changes
    QString linkField;    // detail band: its rows whose field equals...
    Expr linkValue;       // ...this value of the master row; all rows when linkField is empty
    std::vector<Object> objects;
};

struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};
    QSizeF sizeMm() const; // turned for landscape
};

// Where each SUM, COUNT and AVG counts: in a group footer, the rows of the
// group; elsewhere, every row so far. It counts a row of the detail band
// when its value reads a field of the detail data set, else a master row.
struct Aggregate {
    int band = -1;
    bool perDetailRow = false;
};

struct Template {
    PageSetup page;
    TextStyle font; // what the text objects start from
    std::vector<Band> bands;
    std::vector<Aggregate> aggregates; // by slot
    QString folder;                    // pictures named by a relative path are read from here
    bool usesTotalPages = false;

    const Band *band(BandKind kind) const; // the first such band, or none
    // Group headers from the outermost; each with its footer or none.
    std::vector<std::pair<const Band *, const Band *>> groups() const;
};

// Reads a template; throws Error naming the line of the first fault.
Template parseTemplate(const QString &text, const QString &folder = {});
// Reads a template file (UTF-8).
Template loadTemplate(const QString &path);

} // namespace report
