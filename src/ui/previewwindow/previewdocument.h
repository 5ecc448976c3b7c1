// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QFont>
#include <QString>
#include <QStringView>

class QTextDocument;

// The preview's page as Qt's rich-text classes hold it. Reentrant: the
// preview makes its pages in a thread of their own.

// The page's base font: a browser's 16-pixel (12-point) serif face.
QFont PreviewPageFont();

// The page for `html` (PreviewHtml of a fragment) as Qt reads it: a
// browser's 8-pixel margins, lines broken between words only, and nothing
// loaded from outside.
QTextDocument *MakePreviewDocument(const QString &html, const QFont &font);

// The same page for the classic fragment of `text`, built straight from the
// fragment's colours and size steps instead of read from HTML (Qt reads
// 20,000 coloured characters in about a tenth of a second, this takes a
// seventh of that). Null where the text holds anything a browser reads as
// more than one character each (markup, character references, control
// characters, white space other than spaces): that page is read from its
// HTML. Runs of spaces fold into one, as a browser shows them.
QTextDocument *MakeClassicPreviewDocument(QStringView text, QStringView fragment, const QFont &font);
