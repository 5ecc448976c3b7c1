// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "colour/colourspace.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class SettingsStore;

// How the palette's colours are handed out to the characters.
enum class ColourSequence {
    Cycle,       // one box a character, from box 0 to the end box and round again
    StretchLine, // each line runs from box 0's colour to the end box's once
    StretchText, // the whole text runs from box 0's colour to the end box's once
};

struct ColourSequenceInfo
{
    ColourSequence sequence;
    QLatin1StringView name;     // "line": for the command line and the settings
    QLatin1StringView menuText; // "Stretch Over Each Line"
};

// Every sequence, the cycle first.
const QList<ColourSequenceInfo> &ColourSequences();
const ColourSequenceInfo &InfoOf(ColourSequence sequence);
// The sequence of that name ("cycle", "line", "text"), exactly as written.
std::optional<ColourSequence> ColourSequenceNamed(QStringView name);

// How the BBCode format writes its larger letter: forum engines read the
// number of [size=N] each their own way.
enum class BBCodeSize {
    Scale,   // [size=4]: the legacy scale of 1 to 7 around 3 (vBulletin, XenForo, SMF)
    Percent, // [size=150]: a percentage of the text's size (phpBB)
    Named,   // [size=large]: a CSS size name (MyBB)
    Tenths,  // [size=12]: tenths of an em (the HTML5 preset of @bbob)
};

struct BBCodeSizeInfo
{
    BBCodeSize notation;
    QLatin1StringView name;     // "percent": for the command line and the settings
    QLatin1StringView menuText; // "Percent, [size=150] (phpBB)"
    QLatin1StringView opening;  // "[size=150]": what opens the larger letter
};

// Every notation, the default (the legacy scale) first.
const QList<BBCodeSizeInfo> &BBCodeSizes();
const BBCodeSizeInfo &InfoOf(BBCodeSize notation);
// The notation of that name ("scale", "percent", "named", "tenths"), exactly as written.
std::optional<BBCodeSize> BBCodeSizeNamed(QStringView name);

// The options of a conversion: the main window's three check boxes and the
// Format and Palette menus' choices. The defaults here are the remembered
// choices' defaults as well.
struct ConvertOptions
{
    bool colorize = false;
    bool capsLockOn = false;
    bool firstLetterLarger = false;
    // The space the stretched sequences mix neighbouring boxes in.
    SpreadSpace space = SpreadSpace::Rgb;
    ColourSequence sequence = ColourSequence::Cycle;
    // One colour step for each user-perceived character (a letter with its
    // accents, an emoji sequence, a flag) rather than for each code point.
    bool wholeCharacters = true;
    // Styles for the whole text, as each format's medium has them.
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    // The user's own notation, for the template format: what is written
    // before each run of one colour ("&#{hex}"; ColourTemplate).
    QString colourTemplate;
    // The BBCode format's larger letter.
    BBCodeSize bbcodeLarger = BBCodeSize::Scale;

    friend bool operator==(const ConvertOptions &a, const ConvertOptions &b)
    {
        return a.colorize == b.colorize && a.capsLockOn == b.capsLockOn && a.firstLetterLarger == b.firstLetterLarger
            && a.space == b.space && a.sequence == b.sequence && a.wholeCharacters == b.wholeCharacters
            && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline
            && a.strikethrough == b.strikethrough && a.colourTemplate == b.colourTemplate
            && a.bbcodeLarger == b.bbcodeLarger;
    }
    friend bool operator!=(const ConvertOptions &a, const ConvertOptions &b) { return !(a == b); }
};

// The notation a fragment is written in; its values and names are with the
// engine, in html/conversion.h.
enum class OutputFormat;

// The choices of a conversion as the window keeps them and the command line
// gives them: the options, and beside them the format, which the engine
// takes apart from the options (it picks the notation's code by it).
struct ConversionChoices
{
    // OutputFormat::Font, the classic fragment, the first of the formats.
    OutputFormat format{};
    ConvertOptions options;

    friend bool operator==(const ConversionChoices &a, const ConversionChoices &b)
    {
        return a.format == b.format && a.options == b.options;
    }
    friend bool operator!=(const ConversionChoices &a, const ConversionChoices &b) { return !(a == b); }
};

// The choices remembered between runs, each under a key of its own.
enum class RememberedChoice {
    Format,
    Template,
    Bold,
    Italic,
    Underline,
    Strikethrough,
    BBCodeSize,
    Space,
    Sequence,
    WholeCharacters,
};

// A remembered choice: its key in the settings file, and its value as text
// there ("true" or "false"; a name of OutputFormats(), BBCodeSizes(),
// SpreadSpaces() or ColourSequences(); the template as typed). The menus
// and the command line read their choices through the same rows.
struct ChoiceKey
{
    RememberedChoice choice;
    QLatin1StringView key; // "bbcodesize"
    // Sets the choice from its text; false, the choice left as it was, for a
    // text this version refuses.
    bool (*read)(QStringView text, ConversionChoices &choices);
    QString (*write)(const ConversionChoices &choices);
};

// Every remembered choice, in the order of RememberedChoice: the format, the
// Format menu's template, styles and BBCode size, the Palette menu's space,
// sequence and whole characters. The three check boxes are not remembered:
// each run starts with them off.
const QList<ChoiceKey> &ChoiceKeys();
const ChoiceKey &KeyOf(RememberedChoice choice);

// A yes or no as a choice's text: "true" or "false".
QLatin1StringView FlagText(bool on);

// The choices remembered in the settings, each key that is missing or
// refused at its default. A refused value (edited by hand, or from a later
// version) goes from the file at once: kept, it would be carried along in
// every later write of the file. A template this version cannot read is
// refused, and the template format with it.
ConversionChoices LoadChoices(SettingsStore &settings);
// Remembers the one choice under its key.
void SaveChoice(SettingsStore &settings, const ConversionChoices &choices, RememberedChoice choice);
