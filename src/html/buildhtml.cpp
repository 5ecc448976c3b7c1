// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "html/buildhtml.h"

#include "palette/palettemodel.h"

QString BuildHtml(const QString &text, const ConvertOptions &options, const PaletteModel &palette)
{
    if (text.isEmpty())
        return QString();
    // Counted first, so that the result is allocated once and exactly.
    StringSink sink(FragmentLength(text, options));
    ConvertText(text, options, palette, sink);
    return sink.TakeString();
}

qsizetype FragmentLength(QStringView text, const ConvertOptions &options)
{
    // Every colour tag has the same length, so any palette gives the count.
    static const PaletteModel anyPalette;
    CountingSink counter;
    ConvertText(text, options, anyPalette, counter);
    return counter.Count();
}
