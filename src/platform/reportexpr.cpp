/*
 * Parses and evaluates the expressions of report templates. parseText splits a text into literal
 * pieces and bracketed expressions. parseExpression builds an Expr tree with a recursive-descent
 * Parser that stamps each node with the ParseState line and gives each aggregate call the next
 * slot of the shared counter. evaluate walks the tree, sending fields, variables and aggregates to
 * the Scope and doing arithmetic on numbers that toNumber extracts. Results become French-style
 * text, with a comma decimal separator, dd/MM/yyyy dates and Oui/Non, and formatValue applies user
 * patterns; failures throw Error carrying the template line.
 */
#include "reportexpr.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace report {

namespace {

QString composed(const QString &text, int line, const QString &file)
{
    if (file.isEmpty())
        return line > 0 ? QStringLiteral("Ligne %1 : %2").arg(line).arg(text) : text;
    return line > 0 ? QStringLiteral("Modèle « %1 », ligne %2 : %3").arg(file).arg(line).arg(text)
                    : QStringLiteral("Modèle « %1 » : %2").arg(file, text);
}

// Recursive descent over one expression:
//   join    := sum ('&' sum)*
//   sum     := product (('+' | '-') product)*
//   product := unary (('*' | '/') unary)*
//   unary   := '-' unary | primary
//   primary := number | 'text' | [reference] | name | name '(' arguments ')' | '(' join ')'
class Parser
{
public:
    Parser(const QString &text, ParseState &state)
        : m_text(text)
        , m_state(state)
    {
    }

    // The whole text must be consumed: "1 2" parses 1 and then fails on the 2.
    Expr parse()
    {
        Expr e = join();
        skipSpaces();
        if (m_pos < m_text.size())
            fail(QStringLiteral("caractère inattendu « %1 »").arg(m_text[m_pos]));
        return e;
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        // The message quotes the trimmed expression and carries the ParseState's current line.
        throw Error(QStringLiteral("expression « %1 » : %2").arg(m_text.trimmed(), what), m_state.line);
    }

    void skipSpaces()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    // Spaces are skipped first, so any operator or bracket may be surrounded by spaces.
    bool take(QChar c)
    {
        skipSpaces();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    Expr node(Expr::Op op, std::vector<Expr> args = {}) const
    {
        Expr e;
        e.op = op;
        // Every node keeps the line it was parsed on, which evaluation errors such as a
        // non-numeric operand report.
        e.line = m_state.line;
        e.args = std::move(args);
        return e;
    }

    // The loosest operator: 1 + 2 & 'x' adds first and then joins. A chain 'a' & 'b' & 'c' becomes
    // one flat Join with three arguments, not nested ones.
    Expr join()
    {
        Expr e = sum();
        if (!take(u'&'))
            return e;
        std::vector<Expr> parts;
        parts.push_back(std::move(e));
        do
            parts.push_back(sum());
        while (take(u'&'));
        return node(Expr::Op::Join, std::move(parts));
    }

    Expr sum()
    {
        Expr e = product();
        for (;;) {
            // The loop builds left-associative trees: 8 - 3 - 2 is (8 - 3) - 2 = 3.
            if (take(u'+'))
                e = node(Expr::Op::Add, vec(std::move(e), product()));
            else if (take(u'-'))
                e = node(Expr::Op::Subtract, vec(std::move(e), product()));
            else
                return e;
        }
    }

    Expr product()
    {
        Expr e = unary();
        for (;;) {
            if (take(u'*'))
                e = node(Expr::Op::Multiply, vec(std::move(e), unary()));
            else if (take(u'/'))
                e = node(Expr::Op::Divide, vec(std::move(e), unary()));
            else
                return e;
        }
    }

    Expr unary()
    {
        // Unary minus binds tighter than * and /: -2 * 3 is (-2) * 3, and - - 2 nests two Negates.
        if (take(u'-'))
            return node(Expr::Op::Negate, vec(unary()));
        return primary();
    }

    static std::vector<Expr> vec(Expr a)
    {
        std::vector<Expr> v;
        v.push_back(std::move(a));
        return v;
    }
    static std::vector<Expr> vec(Expr a, Expr b)
    {
        std::vector<Expr> v;
        v.push_back(std::move(a));
        v.push_back(std::move(b));
        return v;
    }

    // Because a dot is a name character, a bare Wines.Name is read as one name and split into data
    // set and field by reference.
    static bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'.'; }

    Expr primary()
    {
        skipSpaces();
        if (m_pos >= m_text.size())
            fail(QStringLiteral("valeur attendue à la fin"));
        const QChar c = m_text[m_pos];
        if (c == u'(') {
            ++m_pos;
            Expr e = join();
            if (!take(u')'))
                fail(QStringLiteral("parenthèse fermante attendue"));
            return e;
        }
        // Only a digit starts a number, so ".5" is rejected as an unexpected character.
        if (c.isDigit())
            return number();
        if (c == u'\'')
            return text();
        if (c == u'[') {
            // Inside an expression the first ']' after '[' closes the reference; brackets do not
            // nest here.
            const qsizetype close = m_text.indexOf(u']', m_pos);
            if (close < 0)
                fail(QStringLiteral("crochet fermant attendu"));
            const QString ref = m_text.mid(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
            return reference(ref);
        }
        if (c.isLetter() || c == u'_') {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && isNameChar(m_text[m_pos]))
                ++m_pos;
            const QString name = m_text.mid(start, m_pos - start);
            // A name followed by '(' (spaces allowed) is a function call; otherwise it is a
            // reference.
            if (take(u'('))
                return call(name);
            return reference(name);
        }
        fail(QStringLiteral("caractère inattendu « %1 »").arg(c));
    }

    Expr number()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.'))
            ++m_pos;
        bool ok = false;
        const double d = m_text.mid(start, m_pos - start).toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("nombre incorrect « %1 »").arg(m_text.mid(start, m_pos - start)));
        Expr e = node(Expr::Op::Constant);
        e.value = d;
        return e;
    }

    Expr text()
    {
        QString s;
        for (++m_pos; m_pos < m_text.size(); ++m_pos) {
            if (m_text[m_pos] != u'\'') {
                s += m_text[m_pos];
                continue;
            }
            // A doubled apostrophe inside a quoted text stands for one: 'l''an' gives l'an.
            if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'\'') {
                s += u'\'';
                ++m_pos;
                continue;
            }
            ++m_pos;
            Expr e = node(Expr::Op::Constant);
            e.value = s;
            return e;
        }
        fail(QStringLiteral("apostrophe fermante attendue"));
    }

    Expr reference(const QString &ref)
    {
        const QString r = ref.trimmed();
        const qsizetype dot = r.indexOf(u'.');
        // Without a dot the name is a variable, upper-cased. With a dot, the text before the first
        // dot names the data set and the rest the field, both kept with their case.
        Expr e = node(dot < 0 ? Expr::Op::Variable : Expr::Op::Field);
        if (dot < 0) {
            e.name = r.toUpper();
        } else {
            e.dataSet = r.left(dot).trimmed();
            e.name = r.mid(dot + 1).trimmed();
        }
        // "[]", "[.x]" and "[Wines.]" all fail here.
        if (e.name.isEmpty() || (dot >= 0 && e.dataSet.isEmpty()))
            fail(QStringLiteral("référence incomplète « %1 »").arg(r));
        return e;
    }

    Expr call(const QString &name)
    {
        std::vector<Expr> args;
        // Each argument is a full join expression, and arguments are separated by commas. An empty
        // list passes the count check only where minArgs is 0, as for COUNT().
        if (!take(u')')) {
            do
                args.push_back(join());
            while (take(u','));
            if (!take(u')'))
                fail(QStringLiteral("parenthèse fermante attendue"));
        }
        // Function names match regardless of case: sum(x) is SUM.
        const QString upper = name.toUpper();
        struct Function {
            const char16_t *name;
            Expr::Op op;
            int minArgs, maxArgs;
        };
        static const Function functions[] = {
            {u"SUM", Expr::Op::Sum, 1, 1},
            {u"AVG", Expr::Op::Avg, 1, 1},
            {u"COUNT", Expr::Op::Count, 0, 1},
            {u"FORMAT", Expr::Op::Format, 2, 2},
        };
        for (const Function &f : functions) {
            if (upper != QStringView(f.name))
                continue;
            const int n = int(args.size());
            // Example: SUM() or SUM(a, b) fails with "SUM attend 1 valeur(s)"; COUNT(a, b) fails
            // with "COUNT attend au plus 1 valeur".
            if (n < f.minArgs || n > f.maxArgs)
                fail(f.minArgs == f.maxArgs ? QStringLiteral("%1 attend %2 valeur(s)").arg(upper).arg(f.minArgs)
                                            : QStringLiteral("%1 attend au plus %2 valeur").arg(upper).arg(f.maxArgs));
            Expr e = node(f.op, std::move(args));
            // Each aggregate call takes a distinct slot from the counter shared by all expressions
            // parsed with the same ParseState.
            if (e.isAggregate())
                e.slot = m_state.nextSlot++;
            return e;
        }
        fail(QStringLiteral("fonction inconnue « %1 »").arg(name));
    }

    const QString &m_text;
    ParseState &m_state;
    qsizetype m_pos = 0;
};

QString numberText(double d)
{
    // Ten decimals, then trailing zeros and point stripped: 2.5 gives "2.5000000000", then "2,5";
    // 3.0 gives "3"; a tiny negative that rounds to "-0" gives "0".
    QString s = QString::number(d, 'f', 10);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    if (s == u"-0")
        return QStringLiteral("0");
    return s.replace(u'.', u',');
}

bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// "0.00", "#,##0.00 €": the run of 0 # , . is the number, the rest stays.
QString formatNumber(double d, const QString &pattern)
{
    static const QString digitChars = QStringLiteral("0#,.");
    qsizetype start = 0;
    // The number starts at the first 0 or #, and anything before it, even commas or points, is
    // kept as prefix. A pattern with no 0 or # is ignored and the plain number text is returned.
    while (start < pattern.size() && pattern[start] != u'0' && pattern[start] != u'#')
        ++start;
    if (start == pattern.size())
        return numberText(d);
    qsizetype end = start;
    // Example: "#,##0.00 €" gives an empty prefix, the run "#,##0.00" and the suffix " €".
    while (end < pattern.size() && digitChars.contains(pattern[end]))
        ++end;
    const QString run = pattern.mid(start, end - start);
    const qsizetype point = run.indexOf(u'.');
    const QString whole = point < 0 ? run : run.left(point);
    const QString decimals = point < 0 ? QString() : run.mid(point + 1);
    // For "#,##0.00" the whole part "#,##0" needs at least 1 digit, and the decimals "00" give
    // exactly 2 places (no # allows more).
    const int minWhole = int(whole.count(u'0'));
    const int minDecimals = int(decimals.count(u'0'));
    const int maxDecimals = minDecimals + int(decimals.count(u'#'));

    // The magnitude is rounded to maxDecimals places and the sign is added later. Optional #
    // decimals lose trailing zeros down to minDecimals: "0.0#" turns 2.50 into "2,5".
    const QString fixed = QString::number(std::fabs(d), 'f', maxDecimals);
    const qsizetype fixedPoint = fixed.indexOf(u'.');
    QString digits = fixedPoint < 0 ? fixed : fixed.left(fixedPoint);
    QString fraction = fixedPoint < 0 ? QString() : fixed.mid(fixedPoint + 1);
    while (fraction.size() > minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    while (digits.size() < minWhole)
        digits.prepend(u'0');
    // Any comma in the whole part turns on grouping by threes from the right with a no-break
    // space: 1234567 gives "1 234 567", and -1234.5 with "#,##0.00 €" gives "-1 234,50 €".
    if (whole.contains(u',')) {
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, QChar(0x00A0));
    }
    bool zero = true; // no minus before a value that rounds to nothing
    for (const QChar c : QString(digits + fraction))
        zero = zero && (c == u'0' || !c.isDigit());
    QString out = pattern.left(start);
    if (d < 0 && !zero)
        out += u'-';
    out += digits;
    if (!fraction.isEmpty())
        out += u',' + fraction;
    return out + pattern.mid(end);
}

QVariant arithmetic(const Expr &e, const Scope &scope)
{
    // A null or blank operand makes the result null, so arithmetic on an empty value prints
    // nothing, while non-numeric text throws with the node's line.
    const auto a = toNumber(evaluate(e.args[0], scope), e.line);
    if (e.op == Expr::Op::Negate)
        return a ? QVariant(-*a) : QVariant();
    const auto b = toNumber(evaluate(e.args[1], scope), e.line);
    if (!a || !b)
        return {};
    switch (e.op) {
    case Expr::Op::Add:
        return *a + *b;
    case Expr::Op::Subtract:
        return *a - *b;
    case Expr::Op::Multiply:
        return *a * *b;
    default:
        // Division by zero also gives an invalid QVariant, which prints as nothing.
        return *b == 0 ? QVariant() : QVariant(*a / *b);
    }
}

} // namespace

// Keeps the bare text and line alongside the composed message, which is also what what() returns.
Error::Error(const QString &text, int line, const QString &file)
    : std::runtime_error(composed(text, line, file).toStdString())
    , m_text(text)
    , m_line(line)
    , m_message(composed(text, line, file))
{
}

Expr parseExpression(const QString &text, ParseState &state)
{
    return Parser(text, state).parse();
}

// Example: "Total : [SUM(x)] €" becomes a Join of the literal "Total : ", the SUM node and the
// literal " €". Text without brackets becomes one literal, and empty text an empty string.
Expr parseText(const QString &text, ParseState &state)
{
    std::vector<Expr> parts;
    QString literal;
    auto flush = [&] {
        if (literal.isEmpty())
            return;
        Expr c;
        c.line = state.line;
        c.value = literal;
        parts.push_back(std::move(c));
        literal.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'[') {
            literal += text[i];
            continue;
        }
        // The matching bracket, skipping nested references and quoted texts.
        int depth = 0;
        bool quoted = false;
        qsizetype j = i;
        for (; j < text.size(); ++j) {
            const QChar c = text[j];
            if (c == u'\'')
                quoted = !quoted;
            else if (!quoted && c == u'[')
                ++depth;
            else if (!quoted && c == u']' && --depth == 0)
                break;
        }
        // An unclosed bracket, or one left open by an unmatched apostrophe, throws with the
        // current line.
        if (j >= text.size())
            throw Error(QStringLiteral("crochet non fermé dans « %1 »").arg(text), state.line);
        flush();
        parts.push_back(parseExpression(text.mid(i + 1, j - i - 1), state));
        // Setting i to the closing bracket lets the loop's increment step past it.
        i = j;
    }
    flush();
    if (parts.empty()) {
        Expr empty;
        empty.line = state.line;
        empty.value = QString();
        return empty;
    }
    // A lone part is returned as is, so a single expression keeps its type (a number, a date, a
    // QImage variable) instead of being turned into text by a Join.
    if (parts.size() == 1)
        return std::move(parts.front());
    Expr join;
    join.op = Expr::Op::Join;
    join.line = state.line;
    join.args = std::move(parts);
    return join;
}

QVariant evaluate(const Expr &e, const Scope &scope)
{
    switch (e.op) {
    case Expr::Op::Constant:
        return e.value;
    case Expr::Op::Field:
        return scope.field(e);
    case Expr::Op::Variable:
        return scope.variable(e.name);
    case Expr::Op::Join: {
        QString s;
        for (const Expr &a : e.args)
            s += displayText(evaluate(a, scope));
        return s;
    }
    case Expr::Op::Sum:
    case Expr::Op::Count:
    case Expr::Op::Avg:
        return scope.aggregate(e);
    case Expr::Op::Format:
        // FORMAT's pattern is an expression too, evaluated and then read as text.
        return formatValue(evaluate(e.args[0], scope), displayText(evaluate(e.args[1], scope)));
    default:
        // Any other operation is one of the arithmetic ones.
        return arithmetic(e, scope);
    }
}

std::optional<double> toNumber(const QVariant &value, int line)
{
    // Invalid, null and blank values count as no number, so arithmetic yields nothing instead of
    // failing.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // A Bool counts as a number: true is 1, false 0.
    if (isNumeric(value) || value.typeId() == QMetaType::Bool)
        return value.toDouble();
    QString s = value.toString().trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // A comma is accepted as the decimal separator, so "3,5" gives 3.5; any other text that is not
    // a number throws.
    s.replace(u',', u'.');
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok)
        throw Error(QStringLiteral("« %1 » n'est pas un nombre").arg(value.toString()), line);
    return d;
}

QString displayText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A date-time at exactly midnight is shown as a date alone.
        return dt.toString(dt.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Oui") : QStringLiteral("Non");
    case QMetaType::QByteArray:
        return {};
    default:
        // Other types use QVariant's string conversion, or nothing when they have none.
        return v.canConvert<QString>() ? v.toString() : QString();
    }
}

QString formatValue(const QVariant &v, const QString &pattern)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (pattern.isEmpty())
        return displayText(v);
    // Date and time patterns use Qt's format codes with the French locale, so MMMM gives a French
    // month name.
    const QLocale french(QLocale::French, QLocale::France);
    switch (v.typeId()) {
    case QMetaType::QDate:
        return french.toString(v.toDate(), pattern);
    case QMetaType::QDateTime:
        return french.toString(v.toDateTime(), pattern);
    case QMetaType::QTime:
        return french.toString(v.toTime(), pattern);
    default:
        break;
    }
    if (isNumeric(v))
        return formatNumber(v.toDouble(), pattern);
    // Text that reads as a number with a comma or a point is formatted as one; other text ignores
    // the pattern and is shown as is.
    QString s = v.toString().trimmed();
    bool ok = false;
    const double d = s.replace(u',', u'.').toDouble(&ok);
    return ok ? formatNumber(d, pattern) : displayText(v);
}

} // namespace report
