// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "output/clipboard.h"

// QClipboard (the clipboard proper, not the X11 selection): cleared, then
// given a QMimeData that holds the fragment's UTF-8 bytes as text/plain (and
// as text/html too when the fragment is HTML with CSS). Another program's
// paste is served from those bytes, without any conversion.
class QtClipboard : public Clipboard
{
public:
    void SetFragment(const FragmentRecipe &recipe, const QByteArray &utf8) override;
};
