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
    // browser shows it. The others are shown through their HTML with CSS,
    // which carries the same characters and colours, with the larger letter
    // as their medium shows it: one size larger for a page or a forum, bold
    // for a terminal or a game's chat.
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
