// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "preview/browsernesting.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <initializer_list>
#include <vector>

// What kind of element a (lower-case) name makes, as a browser's tree
// builder tells them apart.
namespace HtmlElements {
// Elements without content or end tag (<br>, <img>, ...).
bool IsVoid(QStringView name);
// Rows, cells and the other parts of a table but the table itself.
bool IsTablePart(QStringView name);
// Elements whose start tag, left out, would join words a browser shows
// apart.
bool SeparatesWords(QStringView name);
} // namespace HtmlElements

// The elements open at a point of a fragment as a browser's tree builder
// would have them, roughly: enough to count nesting, to close what a
// browser closes without an end tag (Qt's parser does not imply all that a
// browser's does: one <h1> after another, say, it nests), and to pair an
// end tag with its element, also one the page leaves out.
class OpenElements
{
public:
    struct Element
    {
        QString name;
        bool written = false; // on the page
        int table = -1;       // of a table written: its grid in PageLimits
    };

    // Past this many open elements (as deep as a browser nests), elements
    // the page leaves out are no longer followed.
    static constexpr qsizetype Followed = NestedLooks::MaxDepth;

    qsizetype Size() const { return qsizetype(m_open.size()); }
    const Element &At(qsizetype index) const { return m_open[size_t(index)]; }
    // Elements open and written, and of them tables.
    int Written() const { return m_written; }
    int WrittenTables() const { return m_writtenTables; }

    void Push(Element element);
    Element Pop();

    // Where the innermost open element of the name is, looking no further
    // than the first of `bounds`; -1 if none.
    qsizetype Innermost(QStringView name, std::initializer_list<const char16_t *> bounds = {}) const;
    // From where on the open elements close before a start tag of `name`
    // (the end tags a browser implies); Size() when none do.
    qsizetype ImpliedEnd(QStringView name) const;
    // From where on an end tag of `name` closes the open elements; -1 when
    // it closes none.
    qsizetype EndTagTarget(QStringView name) const;

private:
    qsizetype innermostBelow(qsizetype top, QStringView name, std::initializer_list<const char16_t *> bounds) const;

    std::vector<Element> m_open;
    QHash<QString, int> m_openCount; // of each name in m_open
    int m_written = 0;
    int m_writtenTables = 0;
};
