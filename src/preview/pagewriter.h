// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QString>

// A copy of the fragment that Qt's rich-text engine renders the way a web
// browser renders the fragment itself, on a white page. The fragment's
// <font> elements are never closed, so a long text nests tens of thousands
// of them, which Qt parses in time quadratic in the depth; the copy carries
// the same colour, size and face per run of text as one closed <font>
// element each, with the colour written as Qt reads it ("#RRGGBB"). Other
// markup the user typed is passed on to Qt, read as a browser reads it
// (MarkupReader, OpenElements), within PreviewLimits: sizes in attributes
// and style sheets held, deeper nesting and further table cells shown flat,
// and CSS properties only Qt reads ("-qt-...") left out.
QString PreviewHtml(const QString &fragment);
