#pragma once
#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>
#include <vector>

// Expressions of the report templates (resources/Reports/FORMAT.md):
// references to fields ([Wines.Title]) and variables ([TITLE], [PAGE#]),
// text and number constants, & (joins texts), + - * / on numbers,
// parentheses, and the functions SUM, COUNT, AVG and FORMAT.
namespace report {

// A template or report error, its French message naming the line (and the
// file when read from one).
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &text, int line = 0, const QString &file = {});
    QString message() const { return m_message; }
    QString text() const { return m_text; }
    int line() const { return m_line; } // 0 when no line is concerned
    // The same error, said of a template file.
    Error inFile(const QString &file) const { return Error(m_text, m_line, file); }

private:
    QString m_text;
    int m_line;
    QString m_message;
};

struct Expr {
    enum class Op { Constant, Field, Variable, Join, Add, Subtract, Multiply, Divide, Negate, Sum, Count, Avg, Format };
    Op op = Op::Constant;
    QVariant value;  // Constant
    QString dataSet; // Field
    QString name;    // Field name, or the variable's name in capitals
    int slot = -1;   // Sum, Count, Avg: the accumulator
    int line = 0;    // in the template
    std::vector<Expr> args;

    bool isAggregate() const { return op == Op::Sum || op == Op::Count || op == Op::Avg; }
    // Calls visit on this node and every node below it.
    template <class F>
    void walk(F &&visit) const
    {
        visit(*this);
        for (const Expr &a : args)
            a.walk(visit);
    }
};

// Where an expression takes its values from while the report is laid out.
class Scope
{
public:
    virtual ~Scope() = default;
    virtual QVariant field(const Expr &field) const = 0;
    virtual QVariant variable(const QString &name) const = 0;
    virtual QVariant aggregate(const Expr &aggregate) const = 0;
};

// Numbers the aggregates of a template as they are parsed.
struct ParseState {
    int line = 0;
    int nextSlot = 0;
};

// One expression ("SUM([Wines.Quantity]) * 2").
Expr parseExpression(const QString &text, ParseState &state);
// A text with bracketed expressions ("Page [PAGE#] / [TOTALPAGES]"): a
// constant when it has none, the expression itself when it is only one.
Expr parseText(const QString &text, ParseState &state);

QVariant evaluate(const Expr &expr, const Scope &scope);

// How a value prints without a format: dates as dd/mm/yyyy, decimals with
// a comma and no useless zeros, nothing for NULL.
QString displayText(const QVariant &value);
// FORMAT: dates with a date pattern (dd/MM/yyyy, d MMMM yyyy...), numbers
// with a number pattern ("0.00", "#,##0.00 €", "0 %"): decimals after the
// point, a comma in the whole part groups thousands; text around is kept.
QString formatValue(const QVariant &value, const QString &pattern);
// The number a value holds, none for NULL or an empty text; throws Error
// (naming the line) when it holds something else.
std::optional<double> toNumber(const QVariant &value, int line);

} // namespace report
