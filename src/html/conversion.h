#pragma once

#include "html/fragmentsink.h"
#include "palette/palettemodel.h"

#include <QString>
#include <QStringView>

// The three options of the main window's check boxes.
struct ConvertOptions
{
    bool Colorize = false;
    bool CapsLockOn = false;
    bool FirstLetterLarger = false;
};

// How colours, size steps and characters are written.
enum class OutputFormat {
    Font, // <font color="RRGGBB"> before every character: the classic fragment
};

// The conversion: one pass over the text in which every character may get
// a colour (stepping from box 0 to the end box and round again), be
// upper-cased, and the first character of each word may be set one size
// larger. The rules of which character gets what live here alone; what is
// written for them is the format's business. The output goes to the sink in
// pieces. Returns false when the sink stopped it.
bool ConvertText(QStringView text, const ConvertOptions &options, const PaletteModel &palette,
                 FragmentSink &sink, OutputFormat format = OutputFormat::Font);

// What makes a fragment: the text, options, palette and format at one
// moment. Kept instead of the fragment itself, which can be many times the
// text's size and is made again, the same, whenever it is needed.
struct FragmentRecipe
{
    QString text;
    ConvertOptions options;
    PaletteModel palette;
    OutputFormat format = OutputFormat::Font;

    QString Build() const;
    qsizetype Length() const;
    // The fragment as UTF-8; false when the sink refused a piece.
    bool WriteUtf8(ByteSink &out) const;
};
