// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "preview/openelements.h"

namespace {

// Compares the name with each entry in turn, so each check costs a pass over its list.
bool isOneOf(QStringView name, std::initializer_list<const char16_t *> names)
{
    for (const char16_t *n : names) {
        if (name == QStringView(n))
            return true;
    }
    return false;
}

// Start tags that end an open <p> (in a page without a doctype, where a
// table may sit inside a paragraph).
bool closesParagraph(QStringView name)
{
    return isOneOf(name, {u"address", u"article", u"aside",    u"blockquote", u"center", u"details", u"dialog",  u"dir",
                          u"div",     u"dl",      u"fieldset", u"figcaption", u"figure", u"footer",  u"form",    u"h1",
                          u"h2",      u"h3",      u"h4",       u"h5",         u"h6",     u"header",  u"hgroup",  u"hr",
                          u"main",    u"menu",    u"nav",      u"ol",         u"p",      u"pre",     u"section", u"ul",
                          u"li",      u"dd",      u"dt",       u"listing"});
}

// Only "h1" to "h6" count; "h7" and "h10" do not.
bool isHeading(QStringView name)
{
    return name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6';
}

} // namespace

bool HtmlElements::IsVoid(QStringView name)
{
    return isOneOf(name,
                   {u"br", u"hr", u"img", u"wbr", u"col", u"input", u"area", u"embed", u"meta", u"link", u"base",
                    u"param", u"source", u"track", u"keygen", u"basefont", u"bgsound", u"frame", u"image"});
}

bool HtmlElements::IsTablePart(QStringView name)
{
    return isOneOf(name, {u"tr", u"td", u"th", u"thead", u"tbody", u"tfoot", u"caption", u"colgroup", u"col"});
}

// Every name that ends a paragraph, plus the table, its parts and <br>.
bool HtmlElements::SeparatesWords(QStringView name)
{
    return closesParagraph(name) || IsTablePart(name) || name == u"table" || name == u"br";
}

void OpenElements::Push(Element element)
{
    if (element.written) {
        ++m_written;
        if (element.table >= 0)
            ++m_writtenTables;
    }
    // Counting by name lets innermostBelow() skip its scan when no element of the name is open.
    ++m_openCount[element.name];
    m_open.push_back(std::move(element));
}

OpenElements::Element OpenElements::Pop()
{
    // The stack must hold at least one element; Pop() does not check.
    Element top = std::move(m_open.back());
    m_open.pop_back();
    --m_openCount[top.name];
    if (top.written) {
        --m_written;
        if (top.table >= 0)
            --m_writtenTables;
    }
    return top;
}

qsizetype OpenElements::Innermost(QStringView name, std::initializer_list<const char16_t *> bounds) const
{
    return innermostBelow(Size(), name, bounds);
}

// Innermost() among the elements below `top` alone.
qsizetype OpenElements::innermostBelow(qsizetype top, QStringView name,
                                       std::initializer_list<const char16_t *> bounds) const
{
    // The count covers the whole stack, not just what lies below `top`, so this only rules names
    // out.
    if (m_openCount.value(name.toString()) == 0)
        return -1;
    // The name is checked before the bounds, so Innermost(u"table", {u"table"}) still finds a
    // table. With [table, tr, td] open, Innermost(u"tr", {u"table"}) gives 1.
    for (qsizetype i = top - 1; i >= 0; --i) {
        if (m_open[size_t(i)].name == name)
            return i;
        if (isOneOf(m_open[size_t(i)].name, bounds))
            return -1;
    }
    return -1;
}

// The closings follow one another: each looks only at what the ones before
// left open.
qsizetype OpenElements::ImpliedEnd(QStringView name) const
{
    using HtmlElements::IsTablePart;
    qsizetype top = Size();
    // A cell closes everything above its row or table but keeps that row or table open. With
    // [table, tr, td, b] open, a new <td> gives 2, which closes the td and the b.
    if (name == u"td" || name == u"th") {
        for (qsizetype i = top - 1; i >= 0; --i) {
            if (m_open[size_t(i)].name == u"tr" || m_open[size_t(i)].name == u"table") {
                top = i + 1;
                break;
            }
        }
    } else if (IsTablePart(name) && name != u"col") {
        const qsizetype table = innermostBelow(top, u"table", {});
        if (table >= 0)
            top = table + 1;
    } else if (name == u"li") {
        // The innermost <li> closes along with all above it, unless a list or table element comes
        // first.
        const qsizetype li = innermostBelow(top, u"li", {u"ul", u"ol", u"menu", u"table", u"td", u"th"});
        if (li >= 0)
            top = li;
    } else if (name == u"dt" || name == u"dd") {
        // The first dt or dd found from the top sets `top`, and the scan stops there or at a dl, a
        // table or a cell.
        for (qsizetype i = top - 1; i >= 0; --i) {
            const QString &open = m_open[size_t(i)].name;
            if (open == u"dt" || open == u"dd")
                top = i;
            if (isOneOf(open, {u"dt", u"dd", u"dl", u"table", u"td", u"th"}))
                break;
        }
    }
    // The search for a <p> starts below whatever the steps above already close.
    if (closesParagraph(name)) {
        const qsizetype p = innermostBelow(top, u"p", {u"table", u"td", u"th", u"caption", u"button"});
        if (p >= 0)
            top = p;
    }
    // One heading right after another closes it. With [div, h1] open, <h2> gives 1.
    if (isHeading(name) && top > 0 && isHeading(m_open[size_t(top - 1)].name))
        --top;
    return top;
}

// A result of -1 means the end tag is dropped. </table> looks past every element, a table part
// stops at a table, and any other end tag stops at a table, a cell or a caption.
qsizetype OpenElements::EndTagTarget(QStringView name) const
{
    if (name == u"table")
        return Innermost(name);
    if (HtmlElements::IsTablePart(name))
        return Innermost(name, {u"table"});
    return Innermost(name, {u"table", u"td", u"th", u"caption"});
}
