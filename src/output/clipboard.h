// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QByteArray>

struct FragmentRecipe;

// The clipboard that Save To Clipboard fills; in the program QClipboard
// (src/ui/platform/qtclipboard.h).
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    // Replaces whatever the clipboard holds, in any format, by the recipe's
    // fragment, made beforehand: `utf8` is that fragment as UTF-8. It is
    // offered as plain text (an empty text too), and a fragment in HTML with
    // CSS as HTML as well. The clipboard keeps the bytes and serves every
    // paste from them as they are; it never converts the recipe itself.
    virtual void SetFragment(const FragmentRecipe &recipe, const QByteArray &utf8) = 0;
};
