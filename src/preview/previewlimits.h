// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QSet>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <vector>

struct MarkupToken;

// What the preview lets markup the user typed ask of Qt's layout. A browser
// lays out any page in about linear time; Qt takes time that doubles with
// every level of nested tables, grows with the square of other nesting and
// with the area of a table's grid, and stalls on lengths near its 2^25-pixel
// limit. Past these limits the preview differs from a browser, but no page
// of 20,000 characters keeps the window busy for long.
namespace PreviewLimits {
// Elements inside one another (each a level of Qt's parser, and a list or
// quotation another 40 pixels of indent: 64 levels are 2,560 pixels, far
// past the window's edge). A browser goes to 512. Deeper start tags are
// left out with their end tags: the content shows, without their look.
constexpr int Depth = 64;
// Tables inside tables: Qt lays each level out twice over.
constexpr int TableDepth = 8;
// Cells of every table together, as rows times columns of each table's
// grid, weighted by 2 for each enclosing table (what Qt lays out). A
// thousand cells take Qt about 50 ms to lay out. Cells past it show their
// content in the cell before, after a space.
constexpr int TableCells = 1000;
// colspan and rowspan, as a browser clamps colspan.
constexpr int Span = 1000;
// Any length in pixels: widths, heights, paddings, spacings, borders,
// margins, indents. Twice a wide window, and a thousand cells of it stay
// well inside Qt's limit.
constexpr int Length = 2000;
// Font sizes in pixels: nine times the page's, three times the largest
// legacy size (7).
constexpr int FontPixels = 144;
// letter-spacing and word-spacing in pixels: a 20,000-letter word stays a
// line Qt can measure.
constexpr int Spacing = 100;
// line-height as a multiple of the font size.
constexpr int LineHeightFactor = 10;
// Distinct font faces: Qt asks the system's font matching for each new name,
// which takes milliseconds; later faces fall back to the page's.
constexpr int Faces = 16;
} // namespace PreviewLimits

// The limits as one page spends them: the faces met and the table cells
// written so far, and what attributes and style sheets may ask.
class PageLimits
{
public:
    // Whether an element may open inside `written` elements on the page.
    static bool Nests(int written) { return written < PreviewLimits::Depth; }

    // Whether a font face may be used: one already met, or a new one while
    // there is room for it; a new one is noted.
    bool AdmitFace(QStringView face);

    // An attribute's value as the page writes it: lengths and spans held,
    // a style held as HeldCss() holds it.
    QString HeldAttribute(QStringView name, const QString &value);

    // A style attribute or style sheet with its lengths held, the
    // properties only Qt reads ("-qt-...") left out and few font faces.
    QString HeldCss(QStringView css);

    // A new table inside `tablesOpen` written ones: its grid's number for
    // FitsInTable(), or -1 when it would pass the limits.
    int OpenTable(int tablesOpen);

    // Whether a row or cell of the table still fits the cells allowed;
    // counts it if so. A row keeps room for its first cell, and a cell's
    // colspan is cut to the columns that fit (at least one), so that a row
    // written always has a cell for its content.
    bool FitsInTable(int table, MarkupToken &tag);

private:
    // Rows times columns so far, each cell weighing `weight`.
    struct TableGrid
    {
        qint64 weight = 1;
        qint64 rows = 0;
        qint64 columns = 0; // in the last row
        qint64 widest = 0;

        qint64 area() const { return std::max<qint64>(rows, 1) * widest; }
    };

    QSet<QString> m_faces;
    std::vector<TableGrid> m_tables;
    qint64 m_tableWork = 0;
};
