// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "cli/commandline.h"

#include "common/huewhirlerversion.h"
#include "common/pathbytes.h"
#include "palette/palettemodel.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace {

// The options, the same for parsing and for the help text.
struct Options
{
    QCommandLineOption colorize{{"c", "colorize"}, "Give every character its colour tag."};
    QCommandLineOption caps{{"u", "caps"}, "Upper-case the text (CAPS LOCK ON)."};
    QCommandLineOption firstLarger{{"l", "first-larger"}, "Set the first letter of every word one size larger."};
    QCommandLineOption palette{{"p", "palette"},
                               "Take the colours (and end box) from a GIMP palette file, as Open "
                               "Palette does in the window.",
                               "FILE.gpl"};
    QCommandLineOption endBox{{"e", "end-box"},
                              "The last box of the colour sequence, 1-63 (default 63, or the "
                              "palette file's).",
                              "N"};
    QCommandLineOption format{{"f", "format"}, "The output format (default font); see --list-formats.", "NAME"};
    QCommandLineOption listFormats{"list-formats", "List the output formats and exit."};
    QCommandLineOption output{{"o", "output"},
                              "Write the fragment and CR LF to FILE, as Save To File does; FILE is "
                              "replaced only once the whole fragment is written. A device, a pipe or "
                              "a descriptor (/dev/stdout, /dev/fd/N) is written in place.",
                              "FILE"};
    QCommandLineOption help{{"h", "help"}, "Show this help and exit."};
    QCommandLineOption version{"version", "Show the version and exit."};

    void AddTo(QCommandLineParser &parser) const
    {
        parser.addOptions({colorize, caps, firstLarger, palette, endBox, format, listFormats, output, help, version});
        parser.addPositionalArgument(
            "FILE", "Text files read in order as one UTF-8 text; none or - reads standard input.", "[FILE...]");
    }
};

void setUp(QCommandLineParser &parser, const Options &options)
{
    parser.setApplicationDescription(
        "Turns a UTF-8 text into Huewhirler's coloured one-line fragment (classic HTML unless\n"
        "another format is asked for), as the window's Save To File does, and writes it with a\n"
        "newline to standard output.");
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    options.AddTo(parser);
}

std::optional<int> parseEndBox(const QString &value)
{
    bool ok = false;
    const int box = value.toInt(&ok);
    if (!ok || box < 1 || box > PaletteModel::LastBox)
        return std::nullopt;
    return box;
}

} // namespace

QString ProgramName()
{
    return QStringLiteral("huewhirl");
}

std::optional<CommandLine> ParseCommandLine(const QStringList &arguments, QString &error)
{
    QCommandLineParser parser;
    const Options options;
    setUp(parser, options);
    if (!parser.parse(arguments)) {
        // "Unknown option 'q'." reads like the other messages once in lower
        // case; what the user typed is shown as any name is.
        error = PathForDisplay(parser.errorText());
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
    if (line.action != CommandLine::Action::Convert)
        return line;

    line.options.Colorize = parser.isSet(options.colorize);
    line.options.CapsLockOn = parser.isSet(options.caps);
    line.options.FirstLetterLarger = parser.isSet(options.firstLarger);
    if (parser.isSet(options.format)) {
        const QString name = parser.value(options.format);
        const std::optional<OutputFormat> format = FormatNamed(name);
        if (!format) {
            error = QStringLiteral("unknown format '%1'; --list-formats lists them.").arg(PathForDisplay(name));
            return std::nullopt;
        }
        line.format = *format;
    }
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
    line.paletteFile = parser.value(options.palette);
    if (parser.isSet(options.palette) && line.paletteFile.isEmpty()) {
        error = QStringLiteral("the palette file name is empty.");
        return std::nullopt;
    }
    line.outputFile = parser.value(options.output);
    if (parser.isSet(options.output) && line.outputFile.isEmpty()) {
        error = QStringLiteral("the output file name is empty.");
        return std::nullopt;
    }
    line.inputs = parser.positionalArguments();
    if (line.inputs.isEmpty())
        line.inputs.append(QStringLiteral("-"));
    return line;
}

QString HelpText()
{
    QCommandLineParser parser;
    const Options options;
    setUp(parser, options);
    QString text = parser.helpText();
    // Not the running program's path, which may be anything.
    const qsizetype usageEnd = text.indexOf(QLatin1Char('\n'));
    text.replace(0, usageEnd, QStringLiteral("Usage: %1 [options] [FILE...]").arg(ProgramName()));
    text += QStringLiteral("\nLine breaks (LF, CR LF or a lone CR) are read as the window's text box holds them.\n"
                           "\nExit status:\n"
                           "  0   the fragment was written\n"
                           "  64  wrong arguments (an unknown option or format, an end box outside 1-63)\n"
                           "  65  bad data: invalid UTF-8, a bad palette file\n"
                           "  66  an input or palette file is missing, unreadable or a folder\n"
                           "  73  the output file cannot be created\n"
                           "  74  reading or writing failed (a full disk, a closed pipe, a closed\n"
                           "      standard output)\n");
    return text;
}

QString VersionText()
{
    return ProgramName() + QLatin1Char(' ') + QStringLiteral(HUEWHIRLER_VERSION) + QLatin1Char('\n');
}

QString FormatListText()
{
    QString text;
    for (const FormatInfo &info : OutputFormats())
        text += QStringLiteral("%1  %2\n").arg(QString(info.name), -8).arg(QString(info.menuText));
    return text;
}
