// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

struct FragmentRecipe;

// The clipboard that Save To Clipboard fills; in the program QClipboard
// (src/ui/platform/qtsaveplatform.h).
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    // Replaces whatever the clipboard holds, in any format, by the fragment
    // of the recipe: as plain text (an empty text too), and a fragment in
    // HTML with CSS as HTML as well. The clipboard keeps the recipe and makes
    // the fragment from it when another program asks for it.
    virtual void SetFragment(FragmentRecipe recipe) = 0;
};
