// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "preview/fragmentpage.h"

#include "preview/pagewriter.h"

FragmentPage MakeFragmentPage(const FragmentRecipe &shown)
{
    FragmentPage page;
    // The recipe's own build, with the whole text's counts of a cut one.
    if (shown.format == OutputFormat::Font)
        page.fragment = shown.Build();
    else
        page.fragment = ShownAsCss(shown);
    page.html = PreviewHtml(page.fragment, &page.firstWrongCharacter);
    return page;
}
