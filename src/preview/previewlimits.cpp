// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "preview/previewlimits.h"

#include "preview/htmlchars.h"
#include "preview/markupreader.h"

using namespace HtmlChars;

namespace {

// Whether a character can continue a CSS name: ASCII letters and digits, '-', '_' or any character
// past ASCII.
bool isIdentChar(QChar c)
{
    return IsAsciiAlpha(c) || IsAsciiDigit(c) || c == u'-' || c == u'_' || c.unicode() >= 0x80;
}

// Pixels per unit, taking an em as the page's 16 pixels; units Qt does not
// know count as pixels.
double pixelsPer(QStringView unit)
{
    struct Unit
    {
        const char16_t *name;
        double pixels;
    };
    // Matched ignoring case; 12pt, say, is 12 × 4/3 = 16 pixels.
    static constexpr Unit Units[] = {
        {u"px", 1},         {u"pt", 4.0 / 3}, {u"pc", 16},  {u"in", 96}, {u"cm", 96 / 2.54}, {u"mm", 96 / 25.4},
        {u"q", 96 / 101.6}, {u"em", 16},      {u"rem", 16}, {u"ex", 8},  {u"ch", 8},
    };
    for (const Unit &u : Units) {
        if (unit.compare(QStringView(u.name), Qt::CaseInsensitive) == 0)
            return u.pixels;
    }
    // A length in such a unit is held to the pixel limit as it stands: under the general limit
    // 5000vw becomes 2000vw.
    return 1;
}

// The limit in pixels for lengths of a CSS property, and for plain numbers
// and percentages (of the font size or the width).
struct CssLimit
{
    double pixels = PreviewLimits::Length;
    double number = PreviewLimits::Length;
    double percent = 1000;
};

CssLimit cssLimit(QStringView property)
{
    using namespace PreviewLimits;
    // Font sizes stop at 144 pixels, a plain number too, and percentages at 900%, nine times the
    // 16-pixel page.
    if (property == u"font-size" || property == u"font")
        return {double(FontPixels), double(FontPixels), 100.0 * FontPixels / 16};
    if (property == u"letter-spacing" || property == u"word-spacing")
        return {double(Spacing), double(Spacing), 100};
    // A length up to 1440 pixels, a bare multiple up to 10, a percentage up to 1000%.
    if (property == u"line-height")
        return {double(FontPixels * LineHeightFactor), double(LineHeightFactor), 100.0 * LineHeightFactor};
    return {};
}

// Holds every number in a CSS value to the property's limit; hex colours
// and numbers inside names are not numbers.
QString clampCssNumbers(QStringView value, const CssLimit &limit)
{
    // Rewrites only numbers standing on their own, with their unit: under the font-size limit
    // "300px" becomes "144px" and "20em" becomes "9em" (144 / 16).
    QString out;
    out.reserve(value.size());
    qsizetype i = 0;
    const qsizetype n = value.size();
    while (i < n) {
        const auto numberAt = [&](qsizetype at) {
            return at < n
                && (IsAsciiDigit(value[at]) || (value[at] == u'.' && at + 1 < n && IsAsciiDigit(value[at + 1])));
        };
        // A number starts only at the value's start or after a character that neither continues a
        // name nor is '#' or '.', so the digits of "#123456" or "h1" are copied one by one.
        const bool boundary = i == 0 || (!isIdentChar(value[i - 1]) && value[i - 1] != u'#' && value[i - 1] != u'.');
        // So -5000px becomes -2000px.
        if (boundary && (value[i] == u'-' || value[i] == u'+') && numberAt(i + 1)) {
            out += value[i++]; // the limit holds for the size, either way
        } else if (!boundary || !numberAt(i)) {
            out += value[i++];
            continue;
        }
        qsizetype end = i;
        while (end < n && (IsAsciiDigit(value[end]) || value[end] == u'.'))
            ++end;
        // An 'e' is an exponent only before a digit or a signed digit: "3e2px" is 300 pixels,
        // while in "3em" it starts the unit.
        if (end + 1 < n && (value[end] == u'e' || value[end] == u'E')
            && (IsAsciiDigit(value[end + 1])
                || ((value[end + 1] == u'+' || value[end + 1] == u'-') && end + 2 < n
                    && IsAsciiDigit(value[end + 2])))) {
            end += 2;
            while (end < n && IsAsciiDigit(value[end]))
                ++end;
        }
        qsizetype unitEnd = end;
        while (unitEnd < n && (IsAsciiAlpha(value[unitEnd]) || value[unitEnd] == u'%'))
            ++unitEnd;
        const QStringView unit = value.mid(end, unitEnd - end);
        const double number = value.mid(i, end - i).toDouble();
        // A plain number meets the number limit, '%' the percentage limit, a unit the pixel limit
        // in that unit: a font size may be at most 1.5in (144 / 96).
        double most = limit.number;
        if (unit == u"%")
            most = limit.percent;
        else if (!unit.isEmpty())
            most = limit.pixels / pixelsPer(unit);
        // A number within the limit keeps its text as typed; one past it becomes the limit, in at
        // most six significant digits.
        if (number > most)
            out += QString::number(most, 'g', 6);
        else
            out += value.mid(i, end - i);
        out += unit;
        i = unitEnd;
    }
    return out;
}

QString withoutCssComments(QStringView css)
{
    QString out;
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = css.indexOf(u"/*", pos);
        out += css.mid(pos, open < 0 ? -1 : open - pos);
        if (open < 0)
            return out;
        const qsizetype close = css.indexOf(u"*/", open + 2);
        if (close < 0)
            return out;
        out += u' ';
        pos = close + 2;
    }
}

// A length attribute ("width", "cellpadding", ...) as a browser reads it:
// digits first, perhaps a '%'. A larger number is held to the limit; the
// rest of the value stays as typed.
QString clampAttributeNumber(const QString &value, int most)
{
    qsizetype i = 0;
    while (i < value.size() && IsSpace(value[i]))
        ++i;
    if (i < value.size() && value[i] == u'+')
        ++i;
    qsizetype end = i;
    while (end < value.size() && IsAsciiDigit(value[end]))
        ++end;
    if (end == i)
        return value;
    if (end < value.size() && value[end] == u'%')
        most = std::min(most, 1000); // ten widths of the page at most
    // Ten digits or more pass every limit, so they are not read.
    bool fits = end - i < 10;
    if (fits)
        fits = QStringView(value).mid(i, end - i).toLongLong() <= most;
    if (fits)
        return value;
    // Leading spaces and '+' go with the digits: " +5000px" becomes "2000px", and "5000%" becomes
    // "1000%".
    return QString::number(most) + value.mid(end);
}

int attributeLimit(QStringView name)
{
    static constexpr const char16_t *Lengths[] = {
        u"width",  u"height", u"hspace",      u"vspace",       u"cellpadding", u"cellspacing",
        u"border", u"size",   u"marginwidth", u"marginheight", u"leftmargin",  u"topmargin",
    };
    if (name == u"colspan" || name == u"rowspan")
        return PreviewLimits::Span;
    for (const char16_t *length : Lengths) {
        if (name == QStringView(length))
            return PreviewLimits::Length;
    }
    return -1;
}

} // namespace

bool PageLimits::AdmitFace(QStringView face)
{
    // Letter case and outer spaces do not count, so " Arial" and "arial" are one face; from
    // HeldCss a "font" declaration's whole value is one name.
    const QString name = StripSpaces(face).toString().toLower();
    if (!m_faces.contains(name) && m_faces.size() >= PreviewLimits::Faces)
        return false;
    m_faces.insert(name);
    return true;
}

QString PageLimits::HeldAttribute(QStringView name, const QString &value)
{
    if (name == u"style")
        return HeldCss(value);
    const int most = attributeLimit(name);
    return most < 0 ? value : clampAttributeNumber(value, most);
}

// Selectors and declarations are told apart only by the ':', which is
// enough for holding numbers. "-qt-block-indent", say, is a length in
// 40-pixel steps that a browser ignores.
QString PageLimits::HeldCss(QStringView css)
{
    const QString plain = withoutCssComments(css);
    QString out;
    out.reserve(plain.size());
    qsizetype start = 0;
    // The part after the last separator is read too; each ';', '{' or '}' follows its part, so "p
    // { font-size: 300px; -qt-block-indent: 3 }" becomes "p { font-size: 144px;}".
    while (start <= plain.size()) {
        qsizetype end = start;
        while (end < plain.size() && plain[end] != u';' && plain[end] != u'{' && plain[end] != u'}')
            ++end;
        const QStringView part = QStringView(plain).mid(start, end - start);
        const qsizetype colon = part.indexOf(u':');
        if (colon < 0) {
            out += part;
        } else {
            const QString property = AsciiLower(StripSpaces(part.left(colon)));
            const QStringView value = part.mid(colon + 1);
            bool keep = !property.startsWith(u"-qt-");
            if (keep && (property == u"font-family" || property == u"font"))
                keep = AdmitFace(value);
            if (keep) {
                out += part.left(colon + 1);
                out += clampCssNumbers(value, cssLimit(property));
            }
        }
        if (end < plain.size())
            out += plain[end];
        start = end + 1;
    }
    return out;
}

int PageLimits::OpenTable(int tablesOpen)
{
    // The outer table weighs 1, one inside it 2, one inside that 4.
    const qint64 weight = qint64(1) << tablesOpen;
    if (tablesOpen >= PreviewLimits::TableDepth || m_tableWork + weight > PreviewLimits::TableCells)
        return -1;
    m_tableWork += weight;
    m_tables.push_back(TableGrid{weight});
    return int(m_tables.size()) - 1;
}

bool PageLimits::FitsInTable(int table, MarkupToken &tag)
{
    TableGrid &grid = m_tables[size_t(table)];
    const qint64 room = PreviewLimits::TableCells - m_tableWork;
    TableGrid next = grid;
    if (tag.name == u"tr") {
        // widest becomes at least 1 so that a new row's area already holds its first cell.
        ++next.rows;
        next.columns = 0;
        next.widest = std::max<qint64>(next.widest, 1);
    } else if (tag.name == u"td" || tag.name == u"th") {
        next.rows = std::max<qint64>(next.rows, 1);
        // Say weight 1, ten full rows five wide and room for 100 cells: wider is 10 and most 10,
        // so a colspan of 50 is cut to 10, and the grid's growth from 50 to 150 cells just fits.
        const qint64 wider = room / (next.rows * grid.weight); // columns beyond the widest
        const qint64 most = grid.widest - grid.columns + wider;
        const QString *colspan = tag.Value(u"colspan");
        qint64 span = colspan
            ? std::clamp(clampAttributeNumber(*colspan, PreviewLimits::Span).toInt(), 1, PreviewLimits::Span)
            : 1;
        // When no column fits, most is 0, the span stays and the cell is refused below; a cut span
        // is written into the colspan attribute so Qt lays out the same.
        if (span > most && most >= 1) {
            span = most;
            for (MarkupAttribute &a : tag.attributes) {
                if (a.name == u"colspan") {
                    a.value = QString::number(span);
                    break;
                }
            }
        }
        next.columns += span;
        next.widest = std::max(next.widest, next.columns);
    } else {
        return true;
    }
    // The area gained, times the weight, is charged to the page; a refused row or cell leaves grid
    // and count as they were.
    const qint64 added = (next.area() - grid.area()) * grid.weight;
    if (added > room)
        return false;
    m_tableWork += added;
    grid = next;
    return true;
}
