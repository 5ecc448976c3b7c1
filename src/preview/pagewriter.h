// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "html/fragmentsink.h"

#include <QString>

#include <memory>

class PageWriter;

// A copy of the fragment that Qt's rich-text engine renders the way a web
// browser renders the fragment itself, on a white page. The fragment's
// <font> elements are never closed, so a long text nests tens of thousands
// of them, which Qt parses in time quadratic in the depth; the copy carries
// the same colour, size and face per run of text as one closed <font>
// element each, with the colour written as Qt reads it ("#RRGGBB"), and
// past the depth a browser nests to, the looks a browser shows there
// (NestedLooks). Other markup the user typed is passed on to Qt, read as a
// browser reads it (MarkupReader, OpenElements), within PreviewLimits: sizes
// in attributes and style sheets held, deeper nesting and further table
// cells shown flat, and CSS properties only Qt reads ("-qt-...") left out.
// With `firstWrongCharacter`, also the first character that a browser
// shows in another colour than its tags say (as BrowserColourCheck finds
// it), or 0.
QString PreviewHtml(const QString &fragment, qint64 *firstWrongCharacter = nullptr);

// The classic fragment read as the Preview reads it (PreviewHtml), piece by
// piece as a conversion writes it, keeping no page: the first character
// that a browser shows in another colour than its tags say, because the
// fragment nests deeper than a browser nests (NestedLooks). Save To File
// and huewhirl warn with it. Reading stops once it is found.
class BrowserColourCheck : public FragmentSink
{
public:
    BrowserColourCheck();
    ~BrowserColourCheck() override;
    BrowserColourCheck(const BrowserColourCheck &) = delete;
    BrowserColourCheck &operator=(const BrowserColourCheck &) = delete;

    // Always takes the piece.
    bool Take(QStringView piece) override;
    // After the last piece.
    void Finish();
    // The character, counted from 1 as a browser shows the text (line
    // feeds, which the classic fragment leaves out, not counted), from
    // which on a browser shows colours other than the fragment's; 0 when it
    // shows every colour as written.
    qint64 FirstWrongCharacter() const;

private:
    // The most of a tag cut by a piece's end kept for the next one.
    static constexpr qsizetype MaxHeld = 64 * 1024;

    void readUpToTheLastWholeTag(QStringView text);
    void read(QStringView text);
    void readPastTheDepth(QStringView piece);

    std::unique_ptr<PageWriter> m_reader;
    QString m_pending;
};
