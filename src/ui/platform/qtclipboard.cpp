// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/platform/qtclipboard.h"

#include "html/conversion.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void QtClipboard::SetFragment(const FragmentRecipe &recipe, const QByteArray &utf8)
{
    // The one buffer under every name: QMimeData hands out the stored bytes
    // themselves (shared, not copied), and Qt's X11 side sends them as they
    // are for text/plain, UTF8_STRING and text/html, in pieces (INCR) when
    // they are large. A paste costs the window no conversion.
    auto *data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), utf8);
    // A CSS fragment is HTML too, so that a word processor or a mail shows
    // its colours.
    if (recipe.format == OutputFormat::Css)
        data->setData(QStringLiteral("text/html"), utf8);

    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    // The clipboard takes ownership of the data.
    clipboard->setMimeData(data, QClipboard::Clipboard);
}
