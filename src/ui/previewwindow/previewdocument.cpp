// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/previewwindow/previewdocument.h"

#include "preview/browsernesting.h"
#include "preview/pagewriter.h"
#include "ui/mainwindow/windowdesign.h"

#include <QColor>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QUrl>

#include <memory>

namespace {

// The page loads nothing from outside: an <img> or a style sheet the user
// typed must not read files (or anything else) every time the text
// changes. Only images written into the page itself (data: URLs) show.
class PreviewDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
            return QTextDocument::loadResource(type, name);
        return QVariant();
    }
};

constexpr int PageMargin = 8;
constexpr qreal PagePointSize = 12;
// The sizes a browser gives <font size=+1> and <font size=-1> on a 12-point
// page (sizes 4 and 2), as PreviewHtml writes them.
constexpr qreal LargerPoints = 13.5;
constexpr qreal SmallerPoints = 9.75;

// Whether every character of the text stands for itself on the page.
bool readsAsCharacters(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'<' || u == u'&' || u == u'\t' || (u < 0x20 && u != u'\r' && u != u'\n') || u == 0x7F
            || (u >= 0x80 && u <= 0x9F) || u == 0xA0 || u == 0x2028 || u == 0x2029)
            return false;
    }
    return true;
}

// What the converter's tag at `pos` of a classic fragment sets; false for
// anything else.
bool readTag(QStringView fragment, qsizetype &pos, FontState &set)
{
    const QStringView rest = fragment.mid(pos);
    static constexpr QStringView colorTag = u"<font color=\"";
    if (rest.startsWith(colorTag)) {
        const QStringView value = rest.mid(colorTag.size(), 8);
        // Only whether it reads as six hexadecimal digits: the colour is
        // kept as written.
        bool ok = false;
        static_cast<void>(value.left(6).toUInt(&ok, 16));
        if (!ok || value.size() < 8 || value.mid(6) != u"\">")
            return false;
        set.color = u'#' + value.left(6).toString();
        pos += colorTag.size() + 8;
        return true;
    }
    for (const auto &[tag, size] :
         {std::pair{QStringView(u"<font size=+1>"), 4}, std::pair{QStringView(u"<font size=-1>"), 2}}) {
        if (rest.startsWith(tag)) {
            set.size = size;
            pos += tag.size();
            return true;
        }
    }
    return false;
}

// Characters of one look, inserted together.
class Runs
{
public:
    Runs(QTextCursor &cursor, const QTextCharFormat &base)
        : m_cursor(cursor)
        , m_base(base)
    { }

    void Add(QChar c, const QColor &color, qreal points)
    {
        if (!m_text.isEmpty() && (color != m_color || points != m_points))
            Flush();
        m_color = color;
        m_points = points;
        m_text += c;
    }

    void Flush()
    {
        if (m_text.isEmpty())
            return;
        QTextCharFormat format = m_base;
        if (m_color.isValid())
            format.setForeground(m_color);
        if (m_points > 0)
            format.setFontPointSize(m_points);
        m_cursor.insertText(m_text, format);
        m_text.clear();
    }

private:
    QTextCursor &m_cursor;
    const QTextCharFormat m_base;
    QString m_text;
    QColor m_color;
    qreal m_points = 0;
};

} // namespace

QFont PreviewPageFont()
{
    WindowDesign::InstallFontStandIns();
    return WindowDesign::Serif(PagePointSize);
}

QTextDocument *MakePreviewDocument(const QString &html, const QFont &font)
{
    auto *document = new PreviewDocument;
    document->setDefaultFont(font);
    document->setDocumentMargin(PageMargin);
    document->setUndoRedoEnabled(false);
    // Lines break between words only, as in a browser; a long word runs on
    // past the edge. (Breaking inside words would also cost time quadratic
    // in a word's length.)
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    document->setDefaultTextOption(option);
    document->setHtml(html);
    return document;
}

QTextDocument *MakeClassicPreviewDocument(QStringView text, QStringView fragment, const QFont &font)
{
    if (!readsAsCharacters(text))
        return nullptr;
    // The page of one plain character gives the body's look, and that
    // character the look the others start from.
    std::unique_ptr<QTextDocument> document(MakePreviewDocument(PreviewHtml(QStringLiteral("x")), font));
    QTextCursor cursor(document.get());
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    const QTextCharFormat base = cursor.charFormat();
    cursor.removeSelectedText();
    // One change for the page's layout, not one per run.
    cursor.beginEditBlock();
    Runs runs(cursor, base);
    // The looks as a browser shows them, past the depth it nests to too.
    NestedLooks looks;
    QColor color;
    qreal points = 0;
    bool afterSpace = true; // a browser drops white space at the start
    bool shown = false;
    for (qsizetype pos = 0; pos < fragment.size();) {
        if (fragment[pos] == u'<') {
            FontState set;
            if (!readTag(fragment, pos, set))
                return nullptr;
            looks.OpenFont(set);
            const FontState &look = looks.Shown();
            color = look.color.isEmpty() ? QColor() : QColor::fromString(look.color);
            points = look.size == 4 ? LargerPoints : look.size == 2 ? SmallerPoints : 0;
            continue;
        }
        const bool space = fragment[pos] == u' ';
        if (!(space && afterSpace)) { // a run of spaces shows as its first
            runs.Add(fragment[pos], color, points);
            shown = true;
        }
        afterSpace = space;
        ++pos;
    }
    if (!shown) // the empty page is read as it is
        return MakePreviewDocument(PreviewHtml(fragment.toString()), font);
    runs.Flush();
    cursor.endEditBlock();
    return document.release();
}
