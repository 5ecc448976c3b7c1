// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "cli/commandline.h"

#include "colour/colourspace.h"
#include "colour/csscolours.h"
#include "colour/fixedcolours.h"
#include "colour/presets.h"
#include "common/huewhirlerversion.h"
#include "common/pathbytes.h"
#include "html/colourtemplate.h"
#include "palette/palettemodel.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace {

// The options, the same for parsing and for the help text.
struct Options
{
    // Each Options object builds every option afresh, and ParseCommandLine and HelpText each make
    // their own, so parsing and the help text see the same names, value names and descriptions;
    // some descriptions go through QCoreApplication::translate in the "huewhirl" context and
    // others stay as written.
    QCommandLineOption colorize{{"c", "colorize"},
                                "Give every character its colour from the palette: a colour tag before each in the "
                                "classic format, the format's colour notation where the colour changes in the others."};
    QCommandLineOption caps{{"u", "caps"}, "Upper-case the text (CAPS LOCK ON)."};
    QCommandLineOption firstLarger{{"l", "first-larger"}, "Set the first letter of every word one size larger."};
    // The third argument, the value name, makes the option take a value; its name is not checked
    // here, only that it is not empty, in parsePalette.
    QCommandLineOption palette{{"p", "palette"},
                               "Take the colours (and end box) from a GIMP palette file, as Open "
                               "Palette does in the window.",
                               "FILE.gpl"};
    // The name must be one PresetNamed accepts; parsePalette rejects any other before conversion
    // starts.
    QCommandLineOption preset{"preset",
                              QCoreApplication::translate("huewhirl",
                                                          "Take the colours (and end box) from a palette that comes "
                                                          "with the program, as from a palette file; see "
                                                          "--list-presets."),
                              "NAME"};
    QCommandLineOption listPresets{"list-presets",
                                   QCoreApplication::translate("huewhirl", "List the preset palettes and exit.")};
    // The value is split and checked by parseGradient, which needs at least two readable colours.
    QCommandLineOption gradient{{"g", "gradient"},
                                QCoreApplication::translate("huewhirl",
                                                            "Lay a gradient of two or more comma-separated colours "
                                                            "(#RRGGBB, #RGB or a CSS colour name) over boxes 0 to the "
                                                            "end box, mixed in the --space."),
                                "COLORS"};
    // Not looked up here: parseSequence hands the name to the same reader as the window's
    // remembered setting, so a name the window stores is accepted here too.
    QCommandLineOption space{{"s", "space"},
                             QCoreApplication::translate("huewhirl",
                                                         "The colour space gradients and stretched sequences mix in: "
                                                         "rgb (default), oklab or oklch."),
                             "NAME"};
    QCommandLineOption fit{"fit",
                           QCoreApplication::translate("huewhirl",
                                                       "How the colours go over the text: cycle (default; box 0 to "
                                                       "the end box and round again), line (each line runs from box "
                                                       "0 to the end box once) or text (the whole text does)."),
                           "HOW"};
    // A flag with no value; parseSequence turns its absence into wholeCharacters = true.
    QCommandLineOption codePoints{"code-points",
                                  QCoreApplication::translate("huewhirl",
                                                              "One colour step for each code point, not for each "
                                                              "character as a reader sees it (a letter with its "
                                                              "accents, an emoji, a flag).")};
    // Checked by parseEndBox against 1 to PaletteModel::LastBox; when it is not given,
    // CommandLine::endBox stays empty.
    QCommandLineOption endBox{{"e", "end-box"},
                              "The last box of the colour sequence, 1-63 (default 63, or the "
                              "palette file's or the preset's).",
                              "N"};
    // When it is not given, CommandLine::format keeps its default, OutputFormat::Font.
    QCommandLineOption format{{"f", "format"}, "The output format (default font); see --list-formats.", "NAME"};
    // parseFormat first rejects a byte that is not UTF-8, then lets ColourTemplate::Parse judge
    // the placeholders, and only then checks that -f template was given.
    QCommandLineOption colourTemplate{"template",
                                      QCoreApplication::translate("huewhirl",
                                                                  "With -f template: what is written before each "
                                                                  "colour, {hex} (rrggbb), {HEX} (RRGGBB), {r} {g} {b} "
                                                                  "(0-255) and {h1}...{h6} (each hex digit) filled in; "
                                                                  "{{ and }} for a brace."),
                                      "TEMPLATE"};
    QCommandLineOption bbcodeSize{"bbcode-size",
                                  QCoreApplication::translate("huewhirl",
                                                              "With -f bbcode: how the larger letter's size is "
                                                              "written, as the forum reads [size]: scale (default, "
                                                              "[size=4]), percent ([size=150]), named ([size=large]) "
                                                              "or tenths ([size=12])."),
                                  "NOTATION"};
    QCommandLineOption bold{"bold", QCoreApplication::translate("huewhirl", "Set the whole text bold.")};
    QCommandLineOption italic{"italic", QCoreApplication::translate("huewhirl", "Set the whole text in italics.")};
    QCommandLineOption underline{"underline", QCoreApplication::translate("huewhirl", "Underline the whole text.")};
    QCommandLineOption strike{"strike", QCoreApplication::translate("huewhirl", "Strike the whole text through.")};
    QCommandLineOption listFormats{"list-formats", "List the output formats and exit."};
    // An empty value is refused in ParseCommandLine, so -o "" cannot quietly fall back to standard
    // output.
    QCommandLineOption output{{"o", "output"},
                              "Write the fragment and CR LF to FILE, as Save To File does; FILE is "
                              "replaced only once the whole fragment is written. A device, a pipe or "
                              "a descriptor (/dev/stdout, /dev/fd/N) is written in place.",
                              "FILE"};
    // It is declared as an ordinary option rather than through addHelpOption, so parse() only
    // records it and ParseCommandLine turns it into Action::Help.
    QCommandLineOption help{{"h", "help"}, "Show this help and exit."};
    QCommandLineOption version{"version", "Show the version and exit."};

    // Options are added in the order the help text lists them; the positional FILE's third
    // argument is its usage syntax, though HelpText rewrites the usage line anyway.
    void AddTo(QCommandLineParser &parser) const
    {
        parser.addOptions({colorize, caps, firstLarger, palette, preset, listPresets, gradient, space, fit, codePoints,
                           endBox, format, colourTemplate, bbcodeSize});
        parser.addOptions({bold, italic, underline, strike, listFormats, output, help, version});
        parser.addPositionalArgument(
            "FILE", "Text files read in order as one UTF-8 text; none or - reads standard input.", "[FILE...]");
    }
};

// Shared by ParseCommandLine and HelpText so that what is accepted and what is documented cannot
// drift apart.
void setUp(QCommandLineParser &parser, const Options &options)
{
    parser.setApplicationDescription(
        "Turns a UTF-8 text into Huewhirler's coloured one-line fragment (classic HTML unless\n"
        "another format is asked for), as the window's Save To File does, and writes it with a\n"
        "newline to standard output.");
    // A single-dash word is read as several short options, so "-ul" sets both --caps and
    // --first-larger; long names need two dashes.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    options.AddTo(parser);
}

// toInt fails on an empty or non-numeric value such as "abc", giving nothing; "0" and anything
// above LastBox are refused the same way, while "12" gives 12.
std::optional<int> parseEndBox(const QString &value)
{
    bool ok = false;
    const int box = value.toInt(&ok);
    if (!ok || box < 1 || box > PaletteModel::LastBox)
        return std::nullopt;
    return box;
}

// "a, b, c": the names a choice takes, for a message.
template <typename Info>
QString namesOf(const QList<Info> &infos)
{
    // Each info's name is converted and joined in the list's own order, so a message lists the
    // choices in the order the choice's list holds them.
    QStringList names;
    for (const Info &info : infos)
        names.append(QString(info.name));
    return names.join(QStringLiteral(", "));
}

// A choice by its name, read by the row that reads the window's setting of
// it, so that the same name chooses the same; false for a name it does not
// know.
bool readChoice(RememberedChoice choice, const QString &name, CommandLine &line)
{
    // The current format and options go into a ConversionChoices so the key's reader can set
    // whichever field the choice belongs to; line is written back only when the read succeeds.
    ConversionChoices choices{line.format, line.options};
    if (!KeyOf(choice).read(name, choices))
        return false;
    line.format = choices.format;
    line.options = std::move(choices.options);
    return true;
}

// The colour space and the colour sequence; false with `error` set on a
// name neither knows.
bool parseSequence(const QCommandLineParser &parser, const Options &options, CommandLine &line, QString &error)
{
    // An option that is not given leaves line's value as it was, so the defaults of ConvertOptions
    // stand.
    if (parser.isSet(options.space)) {
        const QString name = parser.value(options.space);
        if (!readChoice(RememberedChoice::Space, name, line)) {
            error = QCoreApplication::translate("huewhirl", "unknown colour space '%1'; it is one of %2.")
                        .arg(PathForDisplay(name), namesOf(SpreadSpaces()));
            return false;
        }
    }
    if (parser.isSet(options.fit)) {
        const QString name = parser.value(options.fit);
        if (!readChoice(RememberedChoice::Sequence, name, line)) {
            error = QCoreApplication::translate("huewhirl", "unknown fit '%1'; it is one of %2.")
                        .arg(PathForDisplay(name), namesOf(ColourSequences()));
            return false;
        }
    }
    // Set on every call, not only when the flag is given: whole characters unless --code-points
    // asks for code points.
    line.options.wholeCharacters = !parser.isSet(options.codePoints);
    // Read whatever the format is; a wrong notation is refused even when -f is not bbcode.
    if (parser.isSet(options.bbcodeSize)) {
        const QString name = parser.value(options.bbcodeSize);
        if (!readChoice(RememberedChoice::BBCodeSize, name, line)) {
            error = QCoreApplication::translate("huewhirl", "unknown BBCode size notation '%1'; it is one of %2.")
                        .arg(PathForDisplay(name), namesOf(BBCodeSizes()));
            return false;
        }
    }
    return true;
}

// The stops of --gradient; nothing, with `error` set, for a bad colour or
// fewer than two.
std::optional<QList<Rgb>> parseGradient(const QString &text, QString &error)
{
    // ParseColourList reports the word it could not read; when that word is empty or only blanks,
    // the message quotes the whole gradient instead, since the word itself would show nothing.
    QString badWord;
    const std::optional<QList<Rgb>> stops = ParseColourList(text, badWord);
    if (!stops) {
        error = badWord.trimmed().isEmpty()
            ? QCoreApplication::translate("huewhirl", "the gradient '%1' has an empty colour.")
                  .arg(PathForDisplay(text))
            : QCoreApplication::translate("huewhirl", "the colour '%1' is not #RRGGBB, #RGB or a CSS colour name.")
                  .arg(PathForDisplay(badWord));
        return std::nullopt;
    }
    // A single colour such as "red" parses as a list of one but cannot span boxes 0 to the end
    // box, so it is refused here.
    if (stops->size() < 2) {
        error = QCoreApplication::translate("huewhirl", "the gradient '%1' has fewer than two colours.")
                    .arg(PathForDisplay(text));
        return std::nullopt;
    }
    return stops;
}

// The first unit of an argument that stands for no UTF-8 (PathFromBytes
// keeps such a byte as a lone surrogate), and the character it is, counted
// from 1 in code points; nothing when the whole argument is UTF-8.
std::optional<std::pair<QChar, qsizetype>> firstByteNotUtf8(QStringView text)
{
    // Counts code points by moving over a valid surrogate pair as one: for "a", then an emoji
    // pair, then a lone surrogate, the counter reaches 1, then 2, then 3, and the lone one is
    // returned with 3. A high surrogate at the end, or one not followed by a low surrogate, counts
    // as lone.
    qsizetype character = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        ++character;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return std::pair{text[i], character};
    }
    return std::nullopt;
}

// The format and its template: --template goes with -f template, which
// needs one. False with `error` set when the two do not match or the
// template cannot be read.
bool parseFormat(const QCommandLineParser &parser, const Options &options, CommandLine &line, QString &error)
{
    // -f is read first so that `templated` below reflects the chosen format; without -f,
    // line.format is still Font.
    if (parser.isSet(options.format)) {
        const QString name = parser.value(options.format);
        if (!readChoice(RememberedChoice::Format, name, line)) {
            error = QStringLiteral("unknown format '%1'; --list-formats lists them.").arg(PathForDisplay(name));
            return false;
        }
    }
    // The template checks run before the format match, so a broken template is reported even when
    // -f template is missing.
    const bool templated = line.format == OutputFormat::Template;
    if (!parser.isSet(options.colourTemplate)) {
        if (templated)
            error = QCoreApplication::translate("huewhirl", "-f template needs --template.");
        // With no --template this succeeds unless the format is template, which cannot work
        // without one.
        return !templated;
    }
    line.options.colourTemplate = parser.value(options.colourTemplate);
    // Written as it is, a byte that is no UTF-8 would come out as '?'.
    if (const auto bad = firstByteNotUtf8(line.options.colourTemplate)) {
        error = QCoreApplication::translate("huewhirl", "--template: the byte %1 at character %2 is not UTF-8.")
                    .arg(PathForDisplay(QStringView(&bad->first, 1)))
                    .arg(bad->second);
        return false;
    }
    QString templateError;
    if (!ColourTemplate::Parse(line.options.colourTemplate, templateError)) {
        error = QCoreApplication::translate("huewhirl", "--template: %1.").arg(PathForDisplay(templateError));
        return false;
    }
    if (!templated) {
        error = QCoreApplication::translate("huewhirl", "--template needs -f template.");
        return false;
    }
    return true;
}

// Where the colours come from: a palette file, a preset or a gradient, at
// most one of them. False with `error` set when that is not so.
bool parsePalette(const QCommandLineParser &parser, const Options &options, CommandLine &line, QString &error)
{
    // Every source given is collected so the message can name two of them; with all three given it
    // reads "--palette and --preset exclude each other".
    const QList<std::pair<const QCommandLineOption *, const char *>> sources = {
        {&options.palette, "--palette"}, {&options.preset, "--preset"}, {&options.gradient, "--gradient"}};
    QStringList given;
    for (const auto &[option, name] : sources) {
        if (parser.isSet(*option))
            given.append(QLatin1String(name));
    }
    if (given.size() > 1) {
        error = QCoreApplication::translate("huewhirl", "%1 and %2 exclude each other; give one of them.")
                    .arg(given.at(0), given.at(1));
        return false;
    }
    if (parser.isSet(options.palette)) {
        line.paletteFile = parser.value(options.palette);
        // Only emptiness is checked; whether the file exists or parses is not decided here.
        if (line.paletteFile.isEmpty()) {
            error = QStringLiteral("the palette file name is empty.");
            return false;
        }
    } else if (parser.isSet(options.preset)) {
        line.preset = parser.value(options.preset);
        // The preset is looked up now, so an unknown name fails as wrong arguments rather than
        // later.
        if (!PresetNamed(line.preset)) {
            error = QCoreApplication::translate("huewhirl", "unknown preset '%1'; --list-presets lists them.")
                        .arg(PathForDisplay(line.preset));
            return false;
        }
    } else if (parser.isSet(options.gradient)) {
        const std::optional<QList<Rgb>> stops = parseGradient(parser.value(options.gradient), error);
        if (!stops)
            return false;
        // The stops are stored as given; spreading them over the boxes happens outside this
        // parser.
        line.gradient = *stops;
    }
    return true;
}

} // namespace

// A fixed name, not the running program's path, so messages and texts read the same however the
// program was started.
QString ProgramName()
{
    return QStringLiteral("huewhirl");
}

// A fresh parser and Options are built on each call. The four informational options win in the
// order help, version, list-formats, list-presets: "--version --help" gives Help, and the other
// options are then not checked, so "--help -f nosuch" succeeds.
std::optional<CommandLine> ParseCommandLine(const QStringList &arguments, QString &error)
{
    QCommandLineParser parser;
    const Options options;
    setUp(parser, options);
    // parse() fails on an unknown option or a missing value; the caller gets nothing and one line
    // of text.
    if (!parser.parse(arguments)) {
        // "Unknown option 'q'." reads like the other messages once in lower
        // case; what the user typed is shown as any name is.
        error = PathForDisplay(parser.errorText());
        // The guard keeps an empty error text from being indexed.
        if (!error.isEmpty())
            error[0] = error[0].toLower();
        return std::nullopt;
    }

    CommandLine line;
    if (parser.isSet(options.help))
        line.action = CommandLine::Action::Help;
    else if (parser.isSet(options.version))
        line.action = CommandLine::Action::Version;
    else if (parser.isSet(options.listFormats))
        line.action = CommandLine::Action::ListFormats;
    else if (parser.isSet(options.listPresets))
        line.action = CommandLine::Action::ListPresets;
    // Only Convert goes on to read and check the conversion options.
    if (line.action != CommandLine::Action::Convert)
        return line;

    // Plain flags: each is true exactly when its option appears.
    line.options.colorize = parser.isSet(options.colorize);
    line.options.capsLockOn = parser.isSet(options.caps);
    line.options.firstLetterLarger = parser.isSet(options.firstLarger);
    line.options.bold = parser.isSet(options.bold);
    line.options.italic = parser.isSet(options.italic);
    line.options.underline = parser.isSet(options.underline);
    line.options.strikethrough = parser.isSet(options.strike);
    // The order of these steps decides which mistake is reported when there are several: format
    // and template, then space, fit and size notation, then end box, then palette source, then
    // output. An unknown format with a bad end box reports the format.
    if (!parseFormat(parser, options, line, error))
        return std::nullopt;
    if (!parseSequence(parser, options, line, error))
        return std::nullopt;
    // When the option is absent, endBox stays empty, leaving the end box to the palette file, the
    // preset or the default.
    if (parser.isSet(options.endBox)) {
        const QString value = parser.value(options.endBox);
        line.endBox = parseEndBox(value);
        if (!line.endBox) {
            error = QStringLiteral("the end box '%1' is not a box from 1 to %2.")
                        .arg(PathForDisplay(value))
                        .arg(PaletteModel::LastBox);
            return std::nullopt;
        }
    }
    if (!parsePalette(parser, options, line, error))
        return std::nullopt;
    // value() is empty for an option that was not given, which CommandLine reads as standard
    // output; only an explicitly empty value is an error.
    line.outputFile = parser.value(options.output);
    if (parser.isSet(options.output) && line.outputFile.isEmpty()) {
        error = QStringLiteral("the output file name is empty.");
        return std::nullopt;
    }
    // No FILE arguments means standard input, added as "-", so inputs is never empty.
    line.inputs = parser.positionalArguments();
    if (line.inputs.isEmpty())
        line.inputs.append(QStringLiteral("-"));
    return line;
}

QString HelpText()
{
    // The same setUp as parsing, so the options listed are exactly those accepted.
    QCommandLineParser parser;
    const Options options;
    setUp(parser, options);
    QString text = parser.helpText();
    // Not the running program's path, which may be anything.
    const qsizetype usageEnd = text.indexOf(QLatin1Char('\n'));
    text.replace(0, usageEnd, QStringLiteral("Usage: %1 [options] [FILE...]").arg(ProgramName()));
    // Appended after Qt's option list; the exit statuses listed here are not set by this parser,
    // which only reports the wrong-argument case through `error`.
    text += QStringLiteral("\nLine breaks (LF, CR LF or a lone CR) are read as the window's text box holds them.\n"
                           "--fit line and --fit text read the inputs twice: standard input, pipes and\n"
                           "devices are first copied to a temporary file in $TMPDIR (or /tmp).\n"
                           "\nExit status:\n"
                           "  0   the fragment was written\n"
                           "  64  wrong arguments (an unknown option, format, space, fit or preset, a\n"
                           "      bad colour or template, an end box outside 1-63, two palettes,\n"
                           "      --template without -f template or -f template without it)\n"
                           "  65  bad data: invalid UTF-8, a bad palette file\n"
                           "  66  an input or palette file is missing, unreadable or a folder, or an\n"
                           "      input is the output file\n"
                           "  73  the output file, or the temporary copy of an input that a\n"
                           "      stretched fit reads twice, cannot be created\n"
                           "  74  reading or writing failed (a full disk or temporary folder, a\n"
                           "      closed pipe, a closed standard output)\n");
    return text;
}

QString VersionText()
{
    // The version comes from the HUEWHIRLER_VERSION macro at build time; the line ends in a
    // newline so it can be written out as it is.
    return ProgramName() + QLatin1Char(' ') + QStringLiteral(HUEWHIRLER_VERSION) + QLatin1Char('\n');
}

QString PresetListText()
{
    QString text;
    // One name a line, in the order PalettePresets gives them; the same names PresetNamed accepts
    // for --preset.
    for (const PalettePreset &preset : PalettePresets())
        text += QString(preset.name) + QLatin1Char('\n');
    return text;
}

namespace {

// What a format's medium shows, as its row says: "bold and underline,
// larger letter bold, Discord's 8 colours".
QString mediumOf(const FormatInfo &info)
{
    // styles is a bit set: EveryStyle and NoStyle get their own wording, otherwise each set bit is
    // named in the fixed order below, so bold with underline reads "bold and underline" and bold,
    // italic and underline reads "bold, italic and underline".
    QString styles;
    if (info.styles == EveryStyle) {
        styles = QCoreApplication::translate("huewhirl", "every style");
    } else if (info.styles == NoStyle) {
        styles = QCoreApplication::translate("huewhirl", "no styles");
    } else {
        QStringList names;
        const std::pair<unsigned, const char *> styleNames[] = {
            {BoldStyle, QT_TRANSLATE_NOOP("huewhirl", "bold")},
            {ItalicStyle, QT_TRANSLATE_NOOP("huewhirl", "italic")},
            {UnderlineStyle, QT_TRANSLATE_NOOP("huewhirl", "underline")},
            {StrikeStyle, QT_TRANSLATE_NOOP("huewhirl", "strikethrough")}};
        for (const auto &[bit, name] : styleNames) {
            if (info.styles & bit)
                names.append(QCoreApplication::translate("huewhirl", name));
        }
        const QString last = names.takeLast();
        styles =
            names.isEmpty() ? last : QCoreApplication::translate("huewhirl", "%1 and %2").arg(names.join(u", "), last);
    }
    // One of three wordings, with anything but OneSizeUp or Bold read as no larger letter.
    const QString larger = info.larger == LargerLetter::OneSizeUp
        ? QCoreApplication::translate("huewhirl", "larger letter a size up")
        : info.larger == LargerLetter::Bold ? QCoreApplication::translate("huewhirl", "larger letter bold")
                                            : QCoreApplication::translate("huewhirl", "no larger letter");
    // When the format carries a fixed colour set, its name and the number of its colours are
    // shown; otherwise it takes any colour.
    const QString colours = info.colours ? QCoreApplication::translate("huewhirl", "%1's %2 colours")
                                               .arg(QString(info.colours().name))
                                               .arg(info.colours().colours.size())
                                         : QCoreApplication::translate("huewhirl", "any colour");
    // The three parts always appear in this order: styles, larger letter, colours.
    return QStringLiteral("%1, %2, %3").arg(styles, larger, colours);
}

} // namespace

// Two passes over OutputFormats: the first finds the widest translated description, the second
// pads to it. A negative field width pads on the right, so names are left-aligned in 11 columns;
// with a widest description of 20, one of 12 gets 8 spaces. takeFirst pairs descriptions with rows
// by position, so both passes rely on the same order.
QString FormatListText()
{
    // The descriptions in a column of their width, what the medium shows after them.
    QStringList descriptions;
    qsizetype width = 0;
    for (const FormatInfo &info : OutputFormats()) {
        // The menu text is translated in the "OutputFormat" context, not "huewhirl", so the list
        // shows the same words as the format's menu entry.
        descriptions.append(QCoreApplication::translate("OutputFormat", info.menuText.data()));
        width = std::max(width, descriptions.last().size());
    }
    QString text;
    for (const FormatInfo &info : OutputFormats()) {
        text += QStringLiteral("%1  %2  %3\n")
                    .arg(QString(info.name), -11)
                    .arg(descriptions.takeFirst(), -int(width))
                    .arg(mediumOf(info));
    }
    return text;
}
