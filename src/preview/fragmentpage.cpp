// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "preview/fragmentpage.h"

#include "html/buildhtml.h"
#include "preview/pagewriter.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// The CSS with each colour as the format writes it: a medium of few colours
// shows its nearest. Only the format's own colour marks are read, which
// typed text cannot make (a typed "<" is written "&lt;").
QString withColoursAsWritten(const QString &css, OutputFormat format)
{
    static const QRegularExpression mark(QStringLiteral("<span style=\"color:#([0-9A-F]{6})\">"));
    QHash<QString, QString> shown; // each colour matched once
    QString out;
    out.reserve(css.size());
    qsizetype from = 0;
    for (const QRegularExpressionMatch &match : mark.globalMatch(css)) {
        const QString hex = match.captured(1);
        auto found = shown.find(hex);
        if (found == shown.end()) {
            const uint value = hex.toUInt(nullptr, 16);
            found = shown.insert(hex, HexOf(ColourAsWritten(format, Rgb::FromHex(value))));
        }
        out += QStringView(css).sliced(from, match.capturedStart(1) - from);
        out += *found;
        from = match.capturedEnd(1);
    }
    out += QStringView(css).sliced(from);
    return out;
}

// The HTML with CSS of a format's fragment, with the larger letter as its
// medium shows it. Qt's rich text reads no relative font sizes, so the
// CSS format's "larger" becomes the "large" that it reads as one step up.
QString cssForPreview(const FragmentRecipe &recipe)
{
    FragmentRecipe asCss = recipe;
    asCss.format = OutputFormat::Css;
    // Only the styles the format writes: Discord has no italic and no
    // strikethrough, the user's own notation none at all.
    if (recipe.format == OutputFormat::Discord || recipe.format == OutputFormat::Template)
        asCss.options.italic = asCss.options.strikethrough = false;
    if (recipe.format == OutputFormat::Template)
        asCss.options.bold = asCss.options.underline = false;
    QString css = withColoursAsWritten(asCss.Build(), recipe.format);
    // Terminals and game and chat notations make the larger letter bold;
    // HTML, forums and GTK make it larger.
    const bool bold = recipe.format != OutputFormat::Css && recipe.format != OutputFormat::BBCode
        && recipe.format != OutputFormat::Pango;
    // The whole mark, which typed text cannot make (the format writes a
    // typed "<" as "&lt;"): a typed "font-size:larger" stays as typed.
    css.replace(QLatin1String("<span style=\"font-size:larger\">"),
                bold ? QLatin1String("<span style=\"font-weight:bold\">")
                     : QLatin1String("<span style=\"font-size:large\">"));
    return css;
}

} // namespace

FragmentPage MakeFragmentPage(const FragmentRecipe &shown)
{
    FragmentPage page;
    // The recipe's own build, with the whole text's counts of a cut one.
    if (shown.format == OutputFormat::Font)
        page.fragment = shown.Build();
    else
        page.fragment = cssForPreview(shown);
    page.html = PreviewHtml(page.fragment, &page.firstWrongCharacter);
    return page;
}
