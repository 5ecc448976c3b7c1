// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The preview's side of the converter: the fragment's length counted without
// building it, the cut of a long text and the status line's figures, the
// fragment read as a browser's tokenizer reads it, and the flat copy of the
// fragment that Qt's rich-text engine renders.

#include "html/buildhtml.h"
#include "palette/palettemodel.h"
#include "preview/fragmentpage.h"
#include "preview/markupreader.h"
#include "preview/pagewriter.h"
#include "preview/previewlimits.h"
#include "preview/previewpart.h"
#include "support/codepoints.h"
#include "support/formatreaders.h"
#include "support/optionbits.h"

#include <QTest>

namespace {

// Bits for the three check boxes, in the order ConvertOptions takes them; All is 7, so a loop from
// None to All meets each of the eight sets once.
enum Option { None = 0, Color = 1, Caps = 2, Larger = 4, All = Color | Caps | Larger };

ConvertOptions options(int flags)
{
    // Each bit becomes one bool, passed to ConvertOptions' first three members in declaration
    // order: options(Color | Larger), which is 5, gives {true, false, true}.
    return ConvertOptions{bool(flags & Color), bool(flags & Caps), bool(flags & Larger)};
}

// The page's content between <body ...> and </body>.
QString body(const QString &html)
{
    // The body tag may carry attributes, so the content starts after the first '>' that follows
    // "<body"; the page is taken to hold both "<body" and "</body>".
    const qsizetype open = html.indexOf(QLatin1String("<body"));
    const qsizetype start = html.indexOf(u'>', open) + 1;
    // The end is the last "</body>", so the length taken is its position less the start.
    return html.mid(start, html.lastIndexOf(QLatin1String("</body>")) - start);
}

// The deepest nesting of <font> elements in the copy.
int fontDepth(const QString &html)
{
    // depth is the openings met so far less the closes; deepest keeps its peak, so
    // "<font>a</font><font>b</font>" gives 1 and "<font><font></font></font>" gives 2.
    int depth = 0;
    int deepest = 0;
    // Each pass jumps to the next '<' and ++i steps past it, so the scan ends when indexOf finds
    // no more and gives -1.
    for (qsizetype i = 0; (i = html.indexOf(u'<', i)) >= 0; ++i) {
        // A '<' that starts neither "<font" nor "</font>" leaves the depth as it is.
        if (QStringView(html).mid(i).startsWith(u"<font"))
            deepest = std::max(deepest, ++depth);
        else if (QStringView(html).mid(i).startsWith(u"</font>"))
            --depth;
    }
    return deepest;
}

// Every code point once: each surrogate value as a lone unit, kept apart
// by a letter so that no two of them make a pair.
QString everyCodePoint()
{
    QString text;
    // Every code point takes at most two UTF-16 units here, as a pair or as a lone surrogate with
    // its 'x', so twice 0x110000 already covers the whole string.
    text.reserve(0x110000 * 2 + 0x800);
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (QChar::isSurrogate(c)) {
            text += QChar(char16_t(c));
            text += u'x';
        } else {
            text += CodePoint(c);
        }
    }
    return text;
}

// A token as one line: its kind, then its name and attributes or its text.
QString describe(const MarkupToken &token)
{
    // StartTag breaks out of the switch so that its line, which needs a loop over the attributes,
    // is built below; the other three kinds return at once.
    switch (token.kind) {
    case MarkupToken::Text: return QStringLiteral("text ") + token.text.toString();
    case MarkupToken::EndTag: return QStringLiteral("end ") + token.name;
    case MarkupToken::RawElement:
        // %2 is " refs" when the element's content reads character references, so a textarea gives
        // "raw textarea refs &amp;" and a script "raw script if ..."; the space before the content
        // comes from the format string.
        return QStringLiteral("raw %1%2 ").arg(token.name, token.readsReferences ? QStringLiteral(" refs") : QString())
            + token.text.toString();
    case MarkupToken::StartTag: break;
    }
    // Attributes come out in the order the reader kept them, repeats included, as name=value with
    // no quotes, so "start b class=X" shows a lower-cased name beside a value as typed.
    QString line = QStringLiteral("start ") + token.name;
    for (const MarkupAttribute &a : token.attributes)
        line += QStringLiteral(" %1=%2").arg(a.name, a.value);
    return line;
}

// A character of a page of HTML with CSS as Qt's rich text shows it.
struct PageLook
{
    // One character, which may be two UTF-16 units, or "\n" for a <br>.
    QString character;
    // Empty when no open span gave a colour.
    std::optional<Rgb> color;
    bool bold = false;
    // Set by "font-size:large"; bold is kept apart in its own field.
    bool large = false;
    // Only the italic, underline and strike bits; BoldStyle goes to bold instead, as asShown takes
    // it out.
    unsigned styles = NoStyle; // italic, underline, strikethrough

    // Field-by-field equality lets two QList<PageLook> be compared with == in
    // pageShowsWhatTheFragmentHas.
    bool operator==(const PageLook &other) const
    {
        return character == other.character && color == other.color && bold == other.bold && large == other.large
            && styles == other.styles;
    }
};

QString describe(const QList<PageLook> &looks)
{
    QStringList items;
    for (const PageLook &l : looks) {
        // A line break is written as the two characters \n so the message for the whole list stays
        // on one line.
        QString item = l.character == u"\n" ? QStringLiteral("\\n") : l.character;
        // After the character comes '#' and HexOf's digits if there is a colour, then b, +, i, u,
        // s for each flag set, so a bold large italic 'A' with a colour ends in "b+i"; items are
        // joined by spaces.
        if (l.color)
            item += u'#' + HexOf(*l.color);
        item += QString(l.bold ? "b" : "") + QString(l.large ? "+" : "") + QString(l.styles & ItalicStyle ? "i" : "")
            + QString(l.styles & UnderlineStyle ? "u" : "") + QString(l.styles & StrikeStyle ? "s" : "");
        items.append(item);
    }
    return items.join(u' ');
}

// The page's fragment of a format other than the classic one, read as the
// spans it is made of: a colour, "font-size:large", bold, italics and the
// lines of text-decoration.
QList<PageLook> readPage(const QString &page)
{
    // The ^ anchors the match at pos, since the expression is matched against the rest of the
    // page; a style value may hold no quote or angle bracket.
    static const QRegularExpression tag(QStringLiteral("^(<span style=\"([^\"<>]*)\">|</span>|<br>|&amp;|&lt;|&gt;)"));
    QList<PageLook> seen;
    // A stack of looks, one per open span, over a plain look at the bottom for text outside any
    // span.
    QList<PageLook> open{PageLook()};
    for (qsizetype pos = 0; pos < page.size();) {
        const QRegularExpressionMatch m = tag.match(QStringView(page).sliced(pos));
        // Each character takes the look of the innermost open span; a new span starts from that
        // look and adds its own declarations, so a colour span holding a "font-weight:bold" span
        // gives bold coloured characters.
        PageLook look = open.last();
        if (m.hasMatch()) {
            pos += m.capturedLength();
            const QStringView t = m.capturedView(1);
            if (t.startsWith(u"<span")) {
                // Declarations are split on ';' and must match these exact spellings, with no
                // spaces around ':'.
                for (const QStringView declaration : m.capturedView(2).split(u';')) {
                    if (declaration.startsWith(u"color:#"))
                        look.color = HexColor(declaration.sliced(7));
                    else if (declaration == u"font-size:large")
                        look.large = true;
                    else if (declaration == u"font-weight:bold")
                        look.bold = true;
                    else if (declaration == u"font-style:italic")
                        look.styles |= ItalicStyle;
                    else if (declaration.startsWith(u"text-decoration:"))
                        look.styles |= (declaration.contains(u"underline") ? UnderlineStyle : NoStyle)
                            | (declaration.contains(u"line-through") ? StrikeStyle : NoStyle);
                    else
                        return seen << PageLook{Broken + declaration.toString()};
                }
                // Pushed only after all of its declarations are read, so the span's look is
                // complete before any character uses it.
                open.append(look);
            } else if (t == u"</span>") {
                // Closing a span brings back the look of the span around it.
                open.removeLast();
            } else if (t == u"<br>") {
                // A line break is recorded with a plain look, as asShown gives for "\n", whatever
                // spans are open.
                seen.append({QStringLiteral("\n")});
            } else {
                // The three references the page uses for characters it must escape are read back
                // as the single characters, with the current look.
                look.character = t == u"&amp;" ? QStringLiteral("&")
                    : t == u"&lt;"             ? QStringLiteral("<")
                                               : QStringLiteral(">");
                seen.append(look);
            }
            continue;
        }
        // Any other position is plain text: TakeCharacter stores a character in look.character and
        // gives the position after it.
        pos = TakeCharacter(page, pos, look.character);
        seen.append(look);
    }
    return seen;
}

// What the format's reader sees of a character, as a page shows the
// format's medium: its bold larger letter bold, its larger one large.
PageLook asShown(OutputFormat format, const Seen &s)
{
    // A line break carries no colour or style on the page, so only its character is kept.
    if (s.character == u"\n")
        return {s.character};
    // A format whose larger letter is Bold shows it as bold text, the others as large text; for
    // such a format a larger 'x' with no bold style becomes bold = true, large = false.
    const bool largerIsBold = InfoOf(format).larger == LargerLetter::Bold;
    // BoldStyle moves from the style bits into bold, matching how readPage records
    // "font-weight:bold" apart from the other styles.
    return {s.character, s.color, (largerIsBold && s.larger) || (s.styles & BoldStyle), !largerIsBold && s.larger,
            s.styles & ~unsigned(BoldStyle)};
}

} // namespace

// Each slot with a _data partner runs once per row added there; the others run once.
class TestFragmentPreview : public QObject
{
    Q_OBJECT

private slots:
    void lengthAgreesWithConversion_data();
    void lengthAgreesWithConversion();
    void lengthAgreesForEveryCodePoint_data();
    void lengthAgreesForEveryCodePoint();

    void cut_data();
    void cut();
    void longTextIsCutAndMeasuredWhole();
    void shortTextIsShownWhole();
    void figures_data();
    void figures();

    void tokens_data();
    void tokens();
    void firstOfRepeatedAttributesCounts();

    void copy_data();
    void copy();
    void copyOfLongFragmentIsFlat();
    void streamedCheckFindsThePreviewsCharacter_data();
    void streamedCheckFindsThePreviewsCharacter();
    void fontFacesAreFew();
    void fragmentIsNotChanged();
    void otherFormatsKeepTypedText_data();
    void otherFormatsKeepTypedText();
    void fewColourFormatsShowTheirNearest_data();
    void fewColourFormatsShowTheirNearest();
    void pageShowsWhatTheFragmentHas_data();
    void pageShowsWhatTheFragmentHas();
};

void TestFragmentPreview::lengthAgreesWithConversion_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("two letters") << QStringLiteral("Hi");
    QTest::newRow("words and CR LF") << QStringLiteral("ab cd\r\nef  g");
    QTest::newRow("lone CR and LF") << QStringLiteral("a\rb\nc\r");
    QTest::newRow("line breaks only") << QStringLiteral("\r\n\r\n\n");
    QTest::newRow("leading spaces") << QStringLiteral("  a");
    QTest::newRow("tabs do not start words") << QStringLiteral("a\tb\tc d");
    QTest::newRow("sharp s stays one unit") << QStringLiteral("ß straße");
    QTest::newRow("caseless and special letters") << QStringLiteral("ı ſ µ ŉ ǅ \u0345 \uFB00 \u1E9E");
    QTest::newRow("surrogate pairs") << CodePoint(0x1F600) + QStringLiteral(" x") + CodePoint(0x1F600);
    QTest::newRow("non-BMP lower-case letters")
        << CodePoint(0x10428) + CodePoint(0x1044F) + u' ' + CodePoint(0x104D8) + CodePoint(0x1E922);
    QTest::newRow("lone high surrogate") << QStringLiteral("a") + Unit(0xD800) + QStringLiteral(" b");
    QTest::newRow("lone low surrogate") << Unit(0xDC00) + QStringLiteral("a");
    QTest::newRow("high surrogate at the end") << QStringLiteral("a ") + Unit(0xD83D);
    QTest::newRow("low before high") << Unit(0xDE00) + Unit(0xD83D);
    QTest::newRow("high, then a pair") << Unit(0xD83D) + Unit(0xD83D) + Unit(0xDE00);
}

void TestFragmentPreview::lengthAgreesWithConversion()
{
    QFETCH(QString, text);

    // The second palette differs only by SetEndBox(1); with the eight option sets each row makes
    // sixteen comparisons.
    PaletteModel shortSequence;
    shortSequence.SetEndBox(1);
    for (const PaletteModel &palette : {PaletteModel(), shortSequence}) {
        for (int flags = None; flags <= All; ++flags) {
            const ConvertOptions o = options(flags);
            // FragmentLength must give, without building it, the length in UTF-16 units of the
            // fragment BuildHtml builds.
            QCOMPARE(FragmentLength(text, o), BuildHtml(text, o, palette).size());
        }
    }
}

void TestFragmentPreview::lengthAgreesForEveryCodePoint_data()
{
    // Only three of the eight option sets, as each row works through the whole code space.
    QTest::addColumn<int>("flags");
    QTest::newRow("none") << int(None);
    QTest::newRow("caps") << int(Caps);
    QTest::newRow("caps and larger") << int(Caps | Larger);
}

// Whatever the upper-case mapping does to any character, the count follows.
void TestFragmentPreview::lengthAgreesForEveryCodePoint()
{
    QFETCH(int, flags);
    // static, so the string of more than two million units is built once and shared by the three
    // rows.
    static const QString text = everyCodePoint();
    const ConvertOptions o = options(flags);
    QCOMPARE(FragmentLength(text, o), BuildHtml(text, o, PaletteModel()).size());
}

void TestFragmentPreview::cut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    // limit is in characters and expected in UTF-16 units, so the two part where surrogate pairs
    // come in.
    QTest::addColumn<int>("expected");

    QTest::newRow("shorter than the limit") << QStringLiteral("abc") << 5 << 3;
    QTest::newRow("as long as the limit") << QStringLiteral("abc") << 3 << 3;
    QTest::newRow("longer") << QStringLiteral("abcdef") << 4 << 4;
    QTest::newRow("empty text") << QString() << 4 << 0;
    QTest::newRow("no room") << QStringLiteral("abc") << 0 << 0;
    // "a", the pair and "b" are three characters but four units.
    QTest::newRow("a pair is one character")
        << QStringLiteral("a") + CodePoint(0x1F600) + QStringLiteral("bc") << 3 << 4;
    // A limit of 2 ends right after the pair, and both its units are kept: 3.
    QTest::newRow("a pair at the limit stays whole")
        << QStringLiteral("a") + CodePoint(0x1F600) + QStringLiteral("bc") << 2 << 3;
    // Two lone surrogates, in either order, are one character each, so a limit of 2 keeps just
    // them.
    QTest::newRow("lone halves count one each") << Unit(0xDC00) + Unit(0xD800) + QStringLiteral("ab") << 2 << 2;
    // The third character would be the CR, whose LF lies past the limit; the cut goes back before
    // the CR rather than split the line break.
    QTest::newRow("CR LF across the limit is left out") << QStringLiteral("ab\r\ncd") << 3 << 2;
    QTest::newRow("CR LF inside the limit") << QStringLiteral("ab\r\ncd") << 4 << 4;
    // A CR with no LF after it is an ordinary character and may end the cut.
    QTest::newRow("CR without LF at the limit") << QStringLiteral("ab\rcd") << 3 << 3;
    QTest::newRow("LF at the limit") << QStringLiteral("ab\n\ncd") << 3 << 3;
}

void TestFragmentPreview::cut()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(int, expected);
    // PreviewCut gives the number of units kept.
    QCOMPARE(PreviewCut(text, limit), qsizetype(expected));
}

void TestFragmentPreview::longTextIsCutAndMeasuredWhole()
{
    QString text;
    // Each pass adds 12 units for "Some words\r\n" and 2 for the pair, so the loop stops after
    // 3,572 passes at 50,008 units.
    while (text.size() < 50000)
        text += QStringLiteral("Some words\r\n") + CodePoint(0x1F600);
    const ConvertOptions all = options(All);
    PaletteModel palette;

    // No character limit is passed, so the part uses the default one; the checks below need it to
    // equal PreviewTextLimit.
    const PreviewPart part = MakePreviewPart(PreviewSource{text, all, palette});

    QVERIFY(part.figures.cut);
    // The figures give the whole text's fragment length although only a start is shown.
    QCOMPARE(part.figures.fragmentLength, BuildHtml(text, all, palette).size());
    const qsizetype kept = PreviewCut(text, PreviewTextLimit);
    // kept is in units and the limit in characters; each pair counts once but takes two units, so
    // kept is at least the limit.
    QVERIFY(kept >= PreviewTextLimit && kept < text.size());
    // The page shows the preview copy of the fragment of the kept start only.
    QCOMPARE(MakeFragmentPage(part.recipe).html, PreviewHtml(BuildHtml(text.left(kept), all, palette)));
}

void TestFragmentPreview::shortTextIsShownWhole()
{
    const QString text = QStringLiteral("Hi there");
    const PaletteModel palette;
    // The 8 is the part's character limit; "Hi there" has exactly 8 characters, so nothing is cut.
    const PreviewPart part = MakePreviewPart(PreviewSource{text, options(Color), palette}, 8);
    QVERIFY(!part.figures.cut);
    // 8 × 22 = 176: with colour alone each character, the space included, takes a 21-unit opening
    // such as <font color="F80000"> and then itself.
    QCOMPARE(part.figures.fragmentLength, qsizetype(8 * 22));
    QCOMPARE(MakeFragmentPage(part.recipe).html, PreviewHtml(BuildHtml(text, options(Color), palette)));
}

// What the status line is told, from a source that gives the whole text or
// the start of a longer one (with the whole classic fragment's length, or
// without), in the classic format and another.
void TestFragmentPreview::figures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sourceCut");
    QTest::addColumn<int>("sourceLength");
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("length"); // -1: the shown part's fragment's
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("lengthOfShownPart");

    const QString start = QStringLiteral("Hi there");
    const QString longText = start + QStringLiteral(" and more");
    const auto font = OutputFormat::Font;
    const auto css = OutputFormat::Css;
    // "Hi there" at 22 units a character gives 176.
    QTest::newRow("whole text") << start << false << -1 << font << start << 8 * 22 << false << false;
    // The source is whole, so all its 17 characters are measured, 17 × 22 = 374, while only the
    // first 8 are shown.
    QTest::newRow("whole text, cut here") << longText << false << -1 << font << start << 17 * 22 << true << false;
    // A length given with a whole text is taken over the count, here 7.
    QTest::newRow("whole text, its length given") << start << false << 7 << font << start << 7 << false << false;
    QTest::newRow("a start and the whole length") << start << true << 99999 << font << start << 99999 << true << false;
    // With a cut source and no length, only the shown part can be measured, and lengthOfShownPart
    // says so.
    QTest::newRow("a start alone") << start << true << -1 << font << start << -1 << true << true;
    // In the other format the expected length is the recipe's own in each row, and a classic
    // length from the source is not used.
    QTest::newRow("other format, whole") << start << false << -1 << css << start << -1 << false << false;
    QTest::newRow("other format, cut here") << longText << false << -1 << css << start << -1 << true << true;
    QTest::newRow("other format, a start: the classic length is not its")
        << start << true << 99999 << css << start << -1 << true << true;
}

void TestFragmentPreview::figures()
{
    QFETCH(QString, text);
    QFETCH(bool, sourceCut);
    QFETCH(int, sourceLength);
    QFETCH(OutputFormat, format);
    QFETCH(QString, shown);
    QFETCH(int, length);
    QFETCH(bool, cut);
    QFETCH(bool, lengthOfShownPart);

    const PaletteModel palette;
    const PreviewPart part =
        MakePreviewPart(PreviewSource{text, options(Color), palette, sourceLength, sourceCut, format}, 8);

    // The recipe holds only the shown start, with the source's options, palette and format.
    QCOMPARE(part.recipe, (FragmentRecipe{shown, options(Color), palette, format}));
    // -1 in the data means the shown recipe's Length(), worked out here since it depends on the
    // format.
    const qsizetype expected = length >= 0 ? length : part.recipe.Length();
    // The last field repeats the character limit passed to MakePreviewPart.
    QCOMPARE(part.figures, (PreviewFigures{expected, cut, lengthOfShownPart, 8}));
}

void TestFragmentPreview::tokens_data()
{
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QStringList>("expected");

    // Tag and attribute names come out lower-cased, values and text as typed, and a space before
    // the '>' of an end tag is allowed.
    QTest::newRow("text and tags") << "a<B Class=X>b</b >c"
                                   << QStringList{"text a", "start b class=X", "text b", "end b", "text c"};
    // A single-quoted value may hold a double quote; the self-closing '/' adds nothing to either
    // tag.
    QTest::newRow("values unquoted, a '/' ignored")
        << "<a href='x\"y' title = t /><br/>" << QStringList{"start a href=x\"y title=t", "start br"};
    QTest::newRow("references as typed") << "&amp;&lt; x" << QStringList{"text &amp;&lt; x"};
    // A '<' followed here by a space, a digit or the end starts no markup and stays text.
    QTest::newRow("a '<' that starts no markup is text") << "a < b <3 <" << QStringList{"text a < b <3 <"};
    // Each of these gives no token, yet the text on either side of each is a token of its own.
    QTest::newRow("text on either side of a comment comes apart")
        << "a<!-- x -->b<!DOCTYPE html><?x?>c</>d</ e>f"
        << QStringList{"text a", "text b", "text c", "text d", "text f"};
    // An unclosed quote runs to the end, so the tag and the "e" after it give nothing.
    QTest::newRow("a tag cut off ends the fragment") << "a<b c=\"d>e" << QStringList{"text a"};
    // Inside a tag, "<font" is read as an attribute name with an empty value, beside size=+1.
    QTest::newRow("odd names as a browser reads them")
        << "x<b <font size=+1>y" << QStringList{"text x", "start b <font= size=+1", "text y"};
    // The raw content runs to "</script" whatever it holds, so the "</b>" inside it is not a tag.
    QTest::newRow("raw content to its own end tag")
        << "<script>if (a<b) x('</b>');</script >b" << QStringList{"raw script if (a<b) x('</b>');", "text b"};
    // With no end tag the raw content is the rest of the fragment.
    QTest::newRow("raw content to the end") << "<xmp>a</xm" << QStringList{"raw xmp a</xm"};
    // Textarea content is raw but reads references, hence " refs"; its end tag matches in any
    // case.
    QTest::newRow("references read in a textarea")
        << "<textarea rows=2>&amp;</TEXTAREA>" << QStringList{"raw textarea refs &amp;"};
    // Plaintext content runs to the end, its own end tag included.
    QTest::newRow("plaintext to the end") << "<plaintext>a</plaintext>" << QStringList{"raw plaintext a</plaintext>"};
    QTest::newRow("nothing") << "" << QStringList{};
}

void TestFragmentPreview::tokens()
{
    QFETCH(QString, fragment);
    QFETCH(QStringList, expected);
    MarkupReader reader(fragment);
    QStringList read;
    MarkupToken token;
    // Next fills token and gives false once the fragment is used up.
    while (reader.Next(token))
        read += describe(token);
    QCOMPARE(read, expected);
}

void TestFragmentPreview::firstOfRepeatedAttributesCounts()
{
    MarkupReader reader(QStringLiteral("<a href=1 HREF=2 title>"));
    MarkupToken token;
    QVERIFY(reader.Next(token));
    // All three attributes are kept, the repeated name among them.
    QCOMPARE(token.attributes.size(), 3);
    // Value looks names up case aside and gives the first match.
    QCOMPARE(*token.Value(u"href"), QStringLiteral("1"));
    // An attribute written without '=' has an empty value, not a missing one.
    QCOMPARE(*token.Value(u"title"), QString());
    QVERIFY(!token.Value(u"alt"));
    // The one tag is the whole fragment.
    QVERIFY(!reader.Next(token));
}

void TestFragmentPreview::copy_data()
{
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("expected");

    // The program's own tags
    QTest::newRow("colour gets its '#'") << "<font color=\"F80000\">A"
                                         << "<font color=\"#F80000\">A</font>";
    // The fragment never closes its <font>s; the copy closes each around its one character.
    QTest::newRow("each character its own closed element")
        << "<font color=\"000000\">H<font color=\"080000\">i"
        << "<font color=\"#000000\">H</font><font color=\"#080000\">i</font>";
    // size=+1 is 3 + 1 = 4 wherever it stands, so two nested +1s both give 13.5pt, and -1 gives
    // size 2, 9.75pt.
    QTest::newRow("sizes count from 3, not from the enclosing size")
        << "<font size=+1>A<font size=+1>B<font size=-1>C"
        << "<font style=\"font-size:13.5pt\">A</font><font style=\"font-size:13.5pt\">B</font>"
           "<font style=\"font-size:9.75pt\">C</font>";
    // Properties combine through the nesting: B keeps the outer size and takes the inner colour.
    QTest::newRow("the innermost element decides each property")
        << "<font color=\"F80000\"><font size=+1>A<font color=\"00FF00\">B"
        << "<font color=\"#F80000\" style=\"font-size:13.5pt\">A</font>"
           "<font color=\"#00FF00\" style=\"font-size:13.5pt\">B</font>";

    // Colours and sizes the user typed
    QTest::newRow("short hex") << "<font color=#abc>A"
                               << "<font color=\"#AABBCC\">A</font>";
    QTest::newRow("colour name") << "<font color=Red>A"
                                 << "<font color=\"red\">A</font>";
    QTest::newRow("word of hex letters reads as digits") << "<font color=fade>A"
                                                         << "<font color=\"#FADE00\">A</font>";
    // An empty colour gives no element at all.
    QTest::newRow("no colour") << "<font color=\"\">A"
                               << "A";
    // +9 is held to 7, 36pt; 0 and a non-number both come out as size 1, 7.5pt.
    QTest::newRow("sizes held to 1-7")
        << "<font size=+9>A<font size=0>B<font size=x>C"
        << "<font style=\"font-size:36pt\">A</font><font style=\"font-size:7.5pt\">B</font>"
           "<font style=\"font-size:7.5pt\">C</font>";
    QTest::newRow("face") << "<font face='Courier New'>A"
                          << "<font face=\"Courier New\">A</font>";
    // The third </font> has nothing left to close, so D is plain.
    QTest::newRow("end tag closes the innermost font")
        << "<font color=F80000><font color=00FF00>A</font>B</font>C</font>D"
        << "<font color=\"#00FF00\">A</font><font color=\"#F80000\">B</font>CD";

    // Other markup the user typed
    QTest::newRow("user's bold passes") << "<B>bold</B> x"
                                        << "<b>bold</b> x";
    // The <font> opened inside <b> keeps its colour after </b>; the copy closes it before </b> and
    // opens it again for z.
    QTest::newRow("font state outlives an end tag, as in a browser")
        << "<b>x<font color=F80000>y</b>z"
        << "<b>x<font color=\"#F80000\">y</font></b><font color=\"#F80000\">z</font>";
    // Values are rewritten in double quotes, with a typed '"' as &quot;.
    QTest::newRow("attributes re-quoted") << "<a href='x\"y' title=t>l</a>"
                                          << "<a href=\"x&quot;y\" title=\"t\">l</a>";
    QTest::newRow("first of repeated attributes") << "<a href=1 HREF=2>l"
                                                  << "<a href=\"1\">l";
    // The attribute named "<font" is dropped while size stays on the <b>.
    QTest::newRow("odd names dropped") << "x<b <font size=+1>y"
                                       << "x<b size=\"+1\">y";

    // Text
    QTest::newRow("tag broken by a colour tag is text")
        << "<font color=\"000000\"><<font color=\"F80000\">B"
        << "<font color=\"#000000\">&lt;</font><font color=\"#F80000\">B</font>";
    QTest::newRow("lone angle brackets") << "a < b > c <3 <"
                                         << "a &lt; b &gt; c &lt;3 &lt;";
    QTest::newRow("character references left to Qt") << "&amp; &lt;"
                                                     << "&amp; &lt;";
    QTest::newRow("NUL dropped") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << "ab";
    QTest::newRow("tag cut off at the end is dropped") << "a<b c=\"d"
                                                       << "a";

    // What shows nothing, and what is not markup
    QTest::newRow("comments, doctypes, processing instructions") << "a<!-- x -->b<!DOCTYPE html>c<?x?>d<!-->e</>f</ x>g"
                                                                 << "abcdefg";
    // The script's content is neither shown nor kept.
    QTest::newRow("script hidden, up to its own end tag") << "a<script>if (a<b) x('</b>');</script >b"
                                                          << "ab";
    // Textarea content shows as text: its markup is escaped and its references are left as they
    // are.
    QTest::newRow("textarea content is text") << "<textarea><b>&amp;</b></textarea>x"
                                              << "&lt;b&gt;&amp;&lt;/b&gt;x";
    // xmp content is literal, so its '&' is escaped and the reference shows as typed.
    QTest::newRow("xmp content is literal") << "<xmp>&amp;</xmp>"
                                            << "&amp;amp;";
    QTest::newRow("plaintext to the end") << "<plaintext>a</plaintext>"
                                          << "a&lt;/plaintext&gt;";
    QTest::newRow("style left to Qt") << "<style>b{color:red}</style>x"
                                      << "<style>b{color:red}</style>x";

    // Within the preview's limits
    QTest::newRow("cellpadding held") << "<table cellpadding=99999999><tr><td>x</td></tr></table>"
                                      << "<table cellpadding=\"2000\"><tr><td>x</td></tr></table>";
    // Lengths are held to 2000 and percentages to 1000%, "px" kept; alt is not a length and stays;
    // noshade gets an empty value.
    QTest::newRow("lengths and percentages held, the rest kept")
        << "<hr size=99999 width=150000% noshade><img height=\"3000px\" alt=9999999>"
        << "<hr size=\"2000\" width=\"1000%\" noshade=\"\"><img height=\"2000px\" alt=\"9999999\">";
    // Lengths are held in both signs, -99999px to -2000px; the left-out -qt- property leaves an
    // empty declaration between two ';'.
    QTest::newRow("style lengths held, either sign; -qt- properties left out")
        << "<span style=\"font-size:999px; margin-left:-99999px; -qt-block-indent:9; color:#999999\">x"
        << "<span style=\"font-size:144px; margin-left:-2000px;; color:#999999\">x";
    // 20em is held to 9em, 1e9px to 100px and a plain 99 to 10, while a percentage within range
    // stays.
    QTest::newRow("style units, exponents and plain numbers")
        << "<p style=\"font-size:20em;letter-spacing:1e9px;line-height:99;width:50%\">x"
        << "<p style=\"font-size:9em;letter-spacing:100px;line-height:10;width:50%\">x";
    // The comment goes, with the -qt- text inside it, and the length is held to 2000px.
    QTest::newRow("style sheet held, comments left out") << "<style>td{padding:9999999px /* a; -qt-x:1 */}</style>x"
                                                         << "<style>td{padding:2000px  }</style>x";
    QTest::newRow("one heading ends another") << "<h1>a<h1>b"
                                              << "<h1>a</h1><h1>b";
    QTest::newRow("a block ends a paragraph") << "<p>a<div>b"
                                              << "<p>a</p><div>b";
    QTest::newRow("an item ends an item") << "<ul><li>a<li>b"
                                          << "<ul><li>a</li><li>b";
    QTest::newRow("a term ends a definition, and a definition a term") << "<dl><dt>a<dd>b<dt>c</dl>d"
                                                                       << "<dl><dt>a</dt><dd>b</dd><dt>c</dt></dl>d";
    QTest::newRow("cells and rows end their kind") << "<table><tr><td>a<td>b<tr><td>c</table>"
                                                   << "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>";
    // Cells and rows outside a table are dropped and their text kept.
    QTest::newRow("cells outside a table ignored") << "a<td>b</td><tr>c"
                                                   << "abc";
    // Of 66 nested divs only PreviewLimits::Depth openings are kept.
    QTest::newRow("nesting past the limit shown flat, end tags paired")
        << QString("<div>").repeated(66) + "x</div>y" << QString("<div>").repeated(PreviewLimits::Depth) + "  xy";
    // Of 9 nested tables only PreviewLimits::TableDepth are kept.
    QTest::newRow("tables nested past the limit shown flat") << QString("<table><tr><td>").repeated(9)
            + "x" << QString("<table><tr><td>").repeated(PreviewLimits::TableDepth) + "   x";
    // TableCells + 1 cells in one row: TableCells - 2 come out whole and the last one holds the
    // remaining three, "x x x".
    QTest::newRow("cells past the limit join the last")
        << "<table><tr>" + QString("<td>x").repeated(PreviewLimits::TableCells + 1)
        << "<table><tr>" + QString("<td>x</td>").repeated(PreviewLimits::TableCells - 2) + "<td>x x x";
    // colspan 99999 is held to 999.
    QTest::newRow("a span is held to the cells left") << "<table><tr><td colspan=99999>x</table>y"
                                                      << "<table><tr><td colspan=\"999\">x</td></tr></table>y";
}

void TestFragmentPreview::copy()
{
    QFETCH(QString, fragment);
    QFETCH(QString, expected);
    // Only the body is compared, so the page's head stays out of the rows.
    QCOMPARE(body(PreviewHtml(fragment)), expected);
}

// 20,000 characters with every option open over 30,000 <font> elements that
// are never closed; Qt needs seconds for such a depth, so the copy is flat.
void TestFragmentPreview::copyOfLongFragmentIsFlat()
{
    QString text;
    // Each pass adds 6 units, until the text reaches PreviewTextLimit units.
    while (text.size() < PreviewTextLimit)
        text += QStringLiteral("ab cd ");
    const QString fragment = BuildHtml(text, options(All), PaletteModel());
    // More than one and a half <font> openings per unit of text.
    QVERIFY(fragment.count(QLatin1String("<font")) > 3 * PreviewTextLimit / 2);

    const QString html = PreviewHtml(fragment);
    // Depth 1: no <font> lies inside another.
    QCOMPARE(fontDepth(html), 1);
    // Every opening in the copy has its close.
    QCOMPARE(html.count(QLatin1String("<font")), html.count(QLatin1String("</font>")));
    // No colour is left in the form color="0… without its '#'.
    QVERIFY(!html.contains(QLatin1String("color=\"0")));
}

// Past the limit, a new face name is ignored like any attribute a browser
// cannot use; names already met stay.
void TestFragmentPreview::fontFacesAreFew()
{
    QString fragment;
    // Faces + 1 names, f0 up to f<Faces>, each in its own closed element.
    for (int i = 0; i <= PreviewLimits::Faces; ++i)
        fragment += QStringLiteral("<font face=f%1>x</font>").arg(i);
    // A font-family in a style is a face too; F0 comes back after the limit.
    fragment += QStringLiteral("<span style=\"font-family:g\">y</span><font face=F0>z");

    const QString html = PreviewHtml(fragment);
    // f0 to f15 are kept, Faces of them, and F0 adds one; so the f15 and f16 checks below hold
    // only while PreviewLimits::Faces is 16.
    QCOMPARE(html.count(QLatin1String("face=")), PreviewLimits::Faces + 1); // f0 twice
    QVERIFY(html.contains(QLatin1String("face=\"f15\"")));
    QVERIFY(!html.contains(QLatin1String("f16")));
    // The family past the limit is dropped, leaving an empty style.
    QVERIFY(html.contains(QLatin1String("<span style=\"\">y")));
    // F0 is taken as the name f0 already met, case aside, so it stays.
    QVERIFY(html.contains(QLatin1String("face=\"F0\">z")));
}

void TestFragmentPreview::fragmentIsNotChanged()
{
    PaletteModel palette;
    // Box 1 gets a colour so the fragment has a colour tag without '#', which the copy rewrites.
    palette.SetColor(1, Rgb{248, 0, 0});
    const QString fragment = BuildHtml(QStringLiteral("Hi <b>x</b>"), options(All), palette);
    // Built from the raw data, so before shares no buffer with fragment and a write through the
    // fragment's data would show.
    const QString before(fragment.constData(), fragment.size()); // a deep copy

    const QString html = PreviewHtml(fragment);

    QCOMPARE(fragment, before);
    QVERIFY(fragment.contains(QLatin1String("<font color=\"F80000\">")));
    QVERIFY(html.contains(QLatin1String("<font color=\"#F80000\"")));
}

void TestFragmentPreview::otherFormatsKeepTypedText_data()
{
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<QString>("largerMark");
    // css and bbcode show the larger letter large; ansi and hex show it bold.
    QTest::newRow("css") << OutputFormat::Css << "<span style=\"font-size:large\">";
    QTest::newRow("bbcode") << OutputFormat::BBCode << "<span style=\"font-size:large\">";
    QTest::newRow("ansi") << OutputFormat::Ansi << "<span style=\"font-weight:bold\">";
    QTest::newRow("hex") << OutputFormat::Hex << "<span style=\"font-weight:bold\">";
}

// The larger letter is shown as its medium shows it; a text that reads
// like the mark is shown as typed.
void TestFragmentPreview::otherFormatsKeepTypedText()
{
    QFETCH(OutputFormat, format);
    QFETCH(QString, largerMark);
    const PaletteModel palette;
    // Only larger letters are set; the text holds "font-size:larger" but no '<', so largerMark can
    // only come from a span the page writes.
    const QString text = QStringLiteral("x:font-size:larger"); // one word: only x is larger
    const FragmentPage page =
        MakeFragmentPage(FragmentRecipe{text, ConvertOptions{false, false, true}, palette, format});
    // The typed text survives on the page as text.
    QVERIFY2(page.html.contains(QLatin1String("font-size:larger")), qPrintable(page.html));
    QVERIFY2(page.html.contains(largerMark), qPrintable(page.html));
    // The page's html is the preview copy of its own fragment.
    QCOMPARE(page.html, PreviewHtml(page.fragment));
}

void TestFragmentPreview::fewColourFormatsShowTheirNearest_data()
{
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<QString>("shown"); // of #F01010
    QTest::newRow("css, as it is") << OutputFormat::Css << "F01010";
    QTest::newRow("irc: 04") << OutputFormat::Irc << "FF0000";
    QTest::newRow("discord: 31") << OutputFormat::Discord << "DC322F";
    QTest::newRow("ansi256: 196") << OutputFormat::Ansi256 << "FF0000";
}

// The preview shows a medium of few colours with the colour it writes, and
// typed text that looks like a colour stays as typed.
void TestFragmentPreview::fewColourFormatsShowTheirNearest()
{
    QFETCH(OutputFormat, format);
    QFETCH(QString, shown);
    PaletteModel palette;
    // Both boxes hold #F01010, and SetEndBox(1) makes them the one run.
    palette.SetColor(0, Rgb{0xF0, 0x10, 0x10});
    palette.SetColor(1, Rgb{0xF0, 0x10, 0x10});
    palette.SetEndBox(1); // one run
    const QString typed = QStringLiteral("<span style=\"color:#123456\">");
    // ConvertOptions{true} sets only the first flag, colour; the span here is text to convert, not
    // markup of the fragment.
    const FragmentPage page = MakeFragmentPage(FragmentRecipe{typed, ConvertOptions{true}, palette, format});
    // A medium of few colours shows the colour it writes, given per row, not #F01010.
    QVERIFY2(page.html.contains(QStringLiteral("color:#") + shown), qPrintable(page.html));
    // The typed colour stays as typed and is not mapped.
    QVERIFY2(page.html.contains(QLatin1String("color:#123456")), qPrintable(page.html));
}

void TestFragmentPreview::pageShowsWhatTheFragmentHas_data()
{
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<int>("options");
    const QList<QPair<const char *, int>> styleSets = {{"no styles", NoBits},
                                                       {"bold", BoldBit},
                                                       {"italic and underline", ItalicBit | UnderlineBit},
                                                       {"all four", StyleBits}};
    // One row per format, check-box set and style set; checks runs through every value from NoBits
    // to CheckBoxBits.
    for (const FormatInfo &info : OutputFormats()) {
        for (int checks = NoBits; checks <= CheckBoxBits; ++checks) {
            for (const auto &[styleName, styles] : styleSets) {
                QTest::addRow("%s, check boxes %d, %s", info.name.data(), checks, styleName)
                    << info.format << (checks | styles);
            }
        }
    }
}

// The Preview's page shows exactly the characters, colours, styles and
// larger letters that the format's own reader finds in the saved fragment,
// as the medium shows them.
void TestFragmentPreview::pageShowsWhatTheFragmentHas()
{
    QFETCH(OutputFormat, format);
    QFETCH(int, options);
    PaletteModel palette;
    // Boxes 2 and 3 share a colour, so two runs side by side have the same colour.
    palette.SetColor(0, Rgb{0xF0, 0x10, 0x10});
    palette.SetColor(1, Rgb{0x20, 0x90, 0x30});
    palette.SetColor(2, Rgb{0x12, 0x34, 0xE6});
    palette.SetColor(3, Rgb{0x12, 0x34, 0xE6});
    palette.SetEndBox(4);
    ConvertOptions o = OptionsFrom(options);
    o.colourTemplate = TestTemplate;
    // The text holds a comma, a CR LF and two spaces in a row, so the reading meets punctuation, a
    // line break and an empty word.
    const FragmentRecipe recipe{QStringLiteral("Hi there, you all\r\nnew  line x"), o, palette, format};
    const FragmentPage page = MakeFragmentPage(recipe);
    // Build gives the fragment the format writes, as it is saved.
    const QString fragment = recipe.Build();
    // The Font page shows the fragment itself, so it is compared whole.
    if (format == OutputFormat::Font) {
        QCOMPARE(page.fragment, fragment); // shown as a browser shows it
        return;
    }
    QList<PageLook> expected;
    // ReadFormat gives what the format's own reader sees, and asShown turns each into the page's
    // terms.
    for (const Seen &s : ReadFormat(format, fragment))
        expected.append(asShown(format, s));
    const QList<PageLook> shown = readPage(page.fragment);
    // On a mismatch the message lists both sides and both texts.
    QVERIFY2(shown == expected,
             qPrintable(QStringLiteral("\nshown:    %1\nexpected: %2\nfragment: %3\npage: %4")
                            .arg(describe(shown), describe(expected), fragment, page.fragment)));
    // The html is the preview copy of the page's fragment.
    QCOMPARE(page.html, PreviewHtml(page.fragment));
}

void TestFragmentPreview::streamedCheckFindsThePreviewsCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("options"); // colour 1, caps 2, larger 4
    QString words;
    while (words.size() < 5000)
        words += QStringLiteral("Hello world, this is a text of words in many colours. ");
    // 5 is colour and larger letters; 300 units stay under the depth.
    QTest::newRow("not as deep") << words.left(300) << 5;
    QTest::newRow("past the depth") << words << 5;
    QTest::newRow("colour alone") << words << 1;
    QTest::newRow("larger letters alone") << words << 4;
    QTest::newRow("a line break") << words.left(200) + QStringLiteral("\r\n") + words << 5;
    // 200 emoji, each followed by a space, come before the words.
    QTest::newRow("emoji") << QString::fromUcs4(U"\U0001F600 ").repeated(200) + words << 5;
    // 20 words of 400 letters each.
    QTest::newRow("long words") << (QString(400, u'a') + u' ').repeated(20) << 5;
    // Markup of the text's own counts as elements too, a browser puts it
    // beside the others past the depth, and its text shows their parent's
    // colour.
    QTest::newRow("typed bold, colour alone") << words.left(600) + QStringLiteral("<b>bold</b> ") + words << 1;
    QTest::newRow("typed bold before the depth") << QStringLiteral("<b>a</b> <i>b ") + words << 1;
    // 4 is larger letters alone, so the typed colour is the only one.
    QTest::newRow("typed font colour") << words.left(700) + QStringLiteral("<font color=red>x</font>y ") << 4;
}

void TestFragmentPreview::streamedCheckFindsThePreviewsCharacter()
{
    // Save To File and huewhirl read the fragment in pieces as it is
    // written; whatever the pieces, they find the character the Preview's
    // page finds (tests/e2e/browsercompare.cpp holds that to Chromium).
    QFETCH(QString, text);
    QFETCH(int, options);
    const ConvertOptions o = OptionsFrom(options);
    const QString fragment = BuildHtml(text, o, PaletteModel());
    // PreviewHtml writes the character it finds into previewed; the page it gives is not needed
    // here.
    qint64 previewed = -1;
    PreviewHtml(fragment, &previewed);
    // Pieces of 1, 7 and 4096 units, and one longer than the whole fragment, which min turns into
    // one piece of all of it.
    for (const qsizetype piece : {qsizetype(1), qsizetype(7), qsizetype(4096), fragment.size() + 1}) {
        // A fresh check for each size, since each reads the fragment from its start.
        BrowserColourCheck check;
        for (qsizetype at = 0; at < fragment.size(); at += piece)
            check.Take(QStringView(fragment).sliced(at, std::min(piece, fragment.size() - at)));
        // Finish comes after the last piece, before FirstWrongCharacter is read.
        check.Finish();
        QCOMPARE(check.FirstWrongCharacter(), previewed);
    }
    // The converter's own pieces.
    BrowserColourCheck streamed;
    // WriteTo hands the fragment to the check in the converter's own pieces and must give true.
    QVERIFY(FragmentRecipe({text, o, PaletteModel(), OutputFormat::Font}).WriteTo(streamed));
    streamed.Finish();
    QCOMPARE(streamed.FirstWrongCharacter(), previewed);
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestFragmentPreview)
#include "tst_fragmentpreview.moc"
