// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QList>
#include <QString>
#include <QStringView>

struct MarkupAttribute
{
    QString name; // lower-case
    QString value;
};

// One piece of a fragment as MarkupReader reads it.
struct MarkupToken
{
    enum Kind {
        Text,       // characters, as typed
        StartTag,   // `name` and `attributes`
        EndTag,     // `name`
        RawElement, // a start tag and, in `text`, the element's whole content
    };

    Kind kind = Text;
    QStringView text; // Text and RawElement: a part of the fragment
    // RawElement: whether a browser reads character references in the
    // content (as in <textarea>) or shows them as typed (as in <xmp>).
    bool readsReferences = false;
    QString name;
    QList<MarkupAttribute> attributes; // in the order typed, repeats kept

    // The value of an attribute: of repeated ones, the first counts. Null
    // when the tag has none of that name.
    const QString *Value(QStringView attributeName) const;
};

// Reads a fragment as a browser's tokenizer reads the content of a page's
// body, and no further: it builds no tree and decodes nothing.
//
// - Text comes as typed, character references included: whoever reads the
//   text next reads them. A '<' that starts no markup is text. Text on
//   either side of markup that gives no token comes as two tokens.
// - Tags come with their names lower-cased (ASCII letters only, as a
//   browser does) and their attributes in order, values unquoted; a '/'
//   before the '>' is ignored. Names may hold any character a browser
//   allows in them ("b<font" is a name).
// - Comments, doctypes, processing instructions, "</>" and end tags that
//   start with no letter give no token.
// - A tag cut off by the end of the fragment gives no token, and nothing
//   after its '<' does either.
// - The elements whose content is not markup (script, style, title,
//   textarea, xmp, iframe, noembed, noframes, noscript) come as one
//   RawElement each: their content runs to their own end tag, which is read
//   with it, or to the end. After <plaintext> everything is its content.
//
// The fragment must outlive the reader and its tokens' `text`.
class MarkupReader
{
public:
    explicit MarkupReader(QStringView fragment);

    // The next token; false at the end of the fragment.
    bool Next(MarkupToken &token);

private:
    qsizetype readMarkup(qsizetype pos, MarkupToken &tag) const;
    qsizetype readDeclaration(qsizetype pos) const;
    qsizetype skipPast(QStringView what, qsizetype pos) const;
    qsizetype readTag(qsizetype pos, MarkupToken &tag) const;
    qsizetype readAttribute(qsizetype pos, MarkupToken &tag) const;
    qsizetype readValue(qsizetype pos, QString &value) const;
    qsizetype readRawContent(qsizetype pos, MarkupToken &token) const;
    qsizetype rawContentEnd(const QString &name, qsizetype pos) const;

    const QStringView m_in;
    qsizetype m_textStart = 0; // of the text not yet given
    qsizetype m_pos = 0;       // where looking for markup goes on
    // A tag read after text, given next.
    MarkupToken m_held;
    bool m_holding = false;
};
