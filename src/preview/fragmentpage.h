// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "html/conversion.h"

#include <QString>

// The preview's page for the characters it shows, made once for each
// recipe.
struct FragmentPage
{
    // The fragment the page shows. The classic fragment is shown as a
    // browser shows it. The others are shown through HTML with CSS that
    // shows what their medium shows, as their row says (ShownAsCss): the
    // same characters, the colours as the medium has them, only its styles,
    // the larger letter one size larger for a page, a forum or GTK, bold for
    // a terminal or a game's chat, not at all for the user's own notation.
    QString fragment;
    QString html; // PreviewHtml(fragment)
    // The first character that a browser shows in another colour than the
    // fragment's tags say, or 0 (PreviewHtml): the classic fragment, which
    // never closes its tags, nests deeper than a browser follows.
    qint64 firstWrongCharacter = 0;
};

// The page of `shown`, the recipe of the part of the text the preview shows
// (PreviewPart::recipe).
FragmentPage MakeFragmentPage(const FragmentRecipe &shown);
