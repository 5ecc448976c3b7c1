// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "preview/markupreader.h"

#include "preview/htmlchars.h"

#include <utility>

using namespace HtmlChars;

namespace {

// The elements whose content is not markup, and whether a browser reads
// character references in it.
struct RawElement
{
    QStringView name;
    bool readsReferences;
};

constexpr RawElement RawElements[] = {
    {u"script", false}, {u"noscript", false}, {u"noembed", false}, {u"noframes", false}, {u"iframe", false},
    {u"title", true},   {u"style", false},    {u"textarea", true}, {u"xmp", false},
};

MarkupToken textToken(QStringView text)
{
    MarkupToken token;
    token.text = text;
    return token;
}

} // namespace

const QString *MarkupToken::Value(QStringView attributeName) const
{
    for (const MarkupAttribute &a : attributes) {
        if (a.name == attributeName)
            return &a.value;
    }
    return nullptr;
}

MarkupReader::MarkupReader(QStringView fragment)
    : m_in(fragment)
{ }

bool MarkupReader::Next(MarkupToken &token)
{
    if (m_holding) {
        m_holding = false;
        token = std::move(m_held);
        return true;
    }
    qsizetype at = -1;
    while ((at = m_in.indexOf(u'<', m_pos)) >= 0) {
        MarkupToken tag;
        qsizetype end = readMarkup(at, tag);
        if (end < 0) {
            m_pos = at + 1; // a '<' that starts no markup is text
            continue;
        }
        if (tag.kind == MarkupToken::StartTag)
            end = readRawContent(end, tag);
        const QStringView text = m_in.mid(m_textStart, at - m_textStart);
        m_pos = m_textStart = end;
        if (tag.name.isEmpty()) { // markup that shows nothing
            if (text.isEmpty())
                continue;
            token = textToken(text);
            return true;
        }
        if (text.isEmpty()) {
            token = std::move(tag);
            return true;
        }
        m_held = std::move(tag);
        m_holding = true;
        token = textToken(text);
        return true;
    }
    if (m_textStart >= m_in.size())
        return false;
    token = textToken(m_in.mid(m_textStart));
    m_pos = m_textStart = m_in.size();
    return true;
}

// Reads the markup that starts with the '<' at pos. Returns the position
// after it, with the tag in `tag` (no name for comments and the like, which
// show nothing), or -1 when this '<' is plain text.
qsizetype MarkupReader::readMarkup(qsizetype pos, MarkupToken &tag) const
{
    const qsizetype n = m_in.size();
    if (pos + 1 >= n)
        return -1;
    const QChar next = m_in[pos + 1];
    if (IsAsciiAlpha(next)) {
        tag.kind = MarkupToken::StartTag;
        return readTag(pos + 1, tag);
    }
    if (next == u'/') {
        if (pos + 2 >= n)
            return -1;
        if (m_in[pos + 2] == u'>')
            return pos + 3;
        if (!IsAsciiAlpha(m_in[pos + 2]))
            return skipPast(u">", pos + 2);
        tag.kind = MarkupToken::EndTag;
        return readTag(pos + 2, tag);
    }
    if (next == u'!')
        return readDeclaration(pos + 2);
    if (next == u'?')
        return skipPast(u">", pos + 2);
    return -1;
}

// Comments, doctypes and other "<!" markup; all show nothing.
qsizetype MarkupReader::readDeclaration(qsizetype pos) const
{
    const QStringView rest = m_in.mid(pos);
    if (!rest.startsWith(u"--"))
        return skipPast(u">", pos);
    if (rest.mid(2).startsWith(u">"))
        return pos + 3;
    if (rest.mid(2).startsWith(u"->"))
        return pos + 4;
    return skipPast(u"-->", pos + 2);
}

qsizetype MarkupReader::skipPast(QStringView what, qsizetype pos) const
{
    const qsizetype at = m_in.indexOf(what, pos);
    return at < 0 ? m_in.size() : at + what.size();
}

// From a tag's name to its '>'. A tag cut off by the end of the fragment
// is dropped, with everything after its '<', as a browser does.
qsizetype MarkupReader::readTag(qsizetype pos, MarkupToken &tag) const
{
    const qsizetype n = m_in.size();
    const qsizetype start = pos;
    while (pos < n && !IsSpace(m_in[pos]) && m_in[pos] != u'/' && m_in[pos] != u'>')
        ++pos;
    tag.name = AsciiLower(m_in.mid(start, pos - start));
    while (pos < n) {
        const QChar c = m_in[pos];
        if (c == u'>')
            return pos + 1;
        if (IsSpace(c) || c == u'/')
            ++pos;
        else
            pos = readAttribute(pos, tag);
    }
    tag.name.clear();
    return n;
}

qsizetype MarkupReader::readAttribute(qsizetype pos, MarkupToken &tag) const
{
    const qsizetype n = m_in.size();
    const qsizetype start = pos++; // a leading '=' belongs to the name
    while (pos < n && !IsSpace(m_in[pos]) && m_in[pos] != u'/' && m_in[pos] != u'>' && m_in[pos] != u'=')
        ++pos;
    MarkupAttribute attribute{AsciiLower(m_in.mid(start, pos - start)), QString()};

    qsizetype after = pos;
    while (after < n && IsSpace(m_in[after]))
        ++after;
    if (after < n && m_in[after] == u'=')
        pos = readValue(after + 1, attribute.value);
    tag.attributes.append(attribute);
    return pos;
}

qsizetype MarkupReader::readValue(qsizetype pos, QString &value) const
{
    const qsizetype n = m_in.size();
    while (pos < n && IsSpace(m_in[pos]))
        ++pos;
    if (pos < n && (m_in[pos] == u'"' || m_in[pos] == u'\'')) {
        const qsizetype close = m_in.indexOf(m_in[pos], pos + 1);
        if (close < 0)
            return n;
        value = m_in.mid(pos + 1, close - pos - 1).toString();
        return close + 1;
    }
    const qsizetype start = pos;
    while (pos < n && !IsSpace(m_in[pos]) && m_in[pos] != u'>')
        ++pos;
    value = m_in.mid(start, pos - start).toString();
    return pos;
}

// After the start tag `token`, which ends at pos: the content of an element
// that holds no markup, read with its end tag. Returns where reading goes
// on; any other start tag is left as it is.
qsizetype MarkupReader::readRawContent(qsizetype pos, MarkupToken &token) const
{
    if (token.name == u"plaintext") {
        token.kind = MarkupToken::RawElement;
        token.text = m_in.mid(pos);
        return m_in.size();
    }
    for (const RawElement &raw : RawElements) {
        if (token.name != raw.name)
            continue;
        const qsizetype end = rawContentEnd(token.name, pos);
        token.kind = MarkupToken::RawElement;
        token.text = m_in.mid(pos, end - pos);
        token.readsReferences = raw.readsReferences;
        if (end == m_in.size())
            return end;
        MarkupToken endTag;
        return readMarkup(end, endTag);
    }
    return pos;
}

// Where "</name" followed by a space, '/' or '>' starts, or the end.
qsizetype MarkupReader::rawContentEnd(const QString &name, qsizetype pos) const
{
    const qsizetype n = m_in.size();
    while ((pos = m_in.indexOf(u"</", pos)) >= 0) {
        const qsizetype after = pos + 2 + name.size();
        if (after < n && m_in.mid(pos + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0
            && (IsSpace(m_in[after]) || m_in[after] == u'/' || m_in[after] == u'>'))
            return pos;
        pos += 2;
    }
    return n;
}
