// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "palette/palettefile.h"

#include <QCoreApplication>

#include <array>

namespace {

const QByteArray Header = QByteArrayLiteral("GIMP Palette");
const QByteArray EndBoxTag = QByteArrayLiteral("Huewhirler end box:");
const QByteArray ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");
// The messages are read by people, in their language.
struct PaletteFile
{
    Q_DECLARE_TR_FUNCTIONS(PaletteFile)
};

// Said in the messages.
const char *const ChannelNames[3] = {QT_TRANSLATE_NOOP("PaletteFile", "red"), QT_TRANSLATE_NOOP("PaletteFile", "green"),
                                     QT_TRANSLATE_NOOP("PaletteFile", "blue")};

// The grid is 8 boxes wide; GIMP shows the swatches the same way.
constexpr int Columns = 8;

static_assert(MaxPaletteFileBytes % (1024 * 1024) == 0, "the size limit is told in whole MiB");

PaletteFileContent failure(int line, const QString &error)
{
    PaletteFileContent content;
    content.error = error;
    content.errorLine = line;
    return content;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// An optional sign and at least one digit, nothing else.
bool isWholeNumber(const QByteArray &token)
{
    const qsizetype start = token.startsWith('-') || token.startsWith('+') ? 1 : 0;
    if (start == token.size())
        return false;
    for (qsizetype i = start; i < token.size(); ++i) {
        if (token.at(i) < '0' || token.at(i) > '9')
            return false;
    }
    return true;
}

// A piece of the file as the message shows it; a long one is cut short so
// that the message box stays readable.
QString shown(const QByteArray &token)
{
    const QString text = QString::fromUtf8(token);
    return text.size() > 20 ? text.left(17) + QLatin1String("...") : text;
}

QString quoted(const QByteArray &token)
{
    return QLatin1Char('"') + shown(token) + QLatin1Char('"');
}

// Split at CR LF, LF or a lone CR, so that line numbers match what an
// editor shows whichever system wrote the file.
QList<QByteArray> splitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\n' && c != '\r')
            continue;
        lines.append(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(bytes.mid(start));
    return lines;
}

bool isHeaderField(const QByteArray &line)
{
    return line.startsWith("Name:") || line.startsWith("Columns:");
}

// "R G B" and then perhaps a name, which is not kept. Returns what is wrong,
// or nothing.
QString parseColorLine(const QByteArray &line, Rgb &color)
{
    std::array<ColorComponent, 3> values{};
    qsizetype pos = 0;
    for (size_t c = 0; c < values.size(); ++c) {
        bool afterTab = false;
        while (pos < line.size() && isBlank(line.at(pos)))
            afterTab |= line.at(pos++) == '\t';
        const qsizetype start = pos;
        while (pos < line.size() && !isBlank(line.at(pos)))
            ++pos;
        const QByteArray token = line.mid(start, pos - start);
        const QString channel = PaletteFile::tr(ChannelNames[c]);
        // A tab starts the colour's name: a word after one, where a value
        // is still due, is the name of a colour whose value is missing.
        if (token.isEmpty() || (afterTab && c > 0 && !isWholeNumber(token)))
            return PaletteFile::tr("the %1 value is missing.").arg(channel);
        if (!isWholeNumber(token))
            return PaletteFile::tr("the %1 value %2 is not a whole number.").arg(channel, quoted(token));
        bool ok = false;
        const qlonglong value = token.toLongLong(&ok);
        if (!ok || value < 0 || value > 255)
            return PaletteFile::tr("the %1 value %2 is outside 0-255.").arg(channel, shown(token));
        values[c] = ColorComponent(value);
    }
    color = Rgb{values[0], values[1], values[2]};
    return QString();
}

// Our own comment carries the end box; every other comment says nothing.
QString parseComment(const QByteArray &line, std::optional<int> &endBox)
{
    const QByteArray text = line.mid(1).trimmed();
    if (!text.startsWith(EndBoxTag))
        return QString();
    const QByteArray value = text.mid(EndBoxTag.size()).trimmed();
    bool ok = false;
    const int box = isWholeNumber(value) ? value.toInt(&ok) : 0;
    if (!ok || box < 1 || box > PaletteModel::LastBox)
        return PaletteFile::tr("the end box %1 is not a box from 1 to %2.")
            .arg(quoted(value))
            .arg(PaletteModel::LastBox);
    endBox = box;
    return QString();
}

// The palette's name on one line: a line break in it would end the
// "Name:" line and start a line that no reader expects.
QByteArray nameLine(const QString &name)
{
    QString text = name;
    for (QChar &ch : text) {
        if (ch.category() == QChar::Other_Control || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator)
            ch = QLatin1Char(' ');
    }
    text = text.trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Huewhirler");
    return text.toUtf8();
}

} // namespace

QString PaletteFileContent::ErrorText() const
{
    if (errorLine <= 0)
        return error;
    return PaletteFile::tr("line %1: %2").arg(errorLine).arg(error);
}

QByteArray FormatPaletteFile(const PaletteModel &palette, const QString &name)
{
    QByteArray bytes;
    bytes += Header + '\n';
    bytes += "Name: " + nameLine(name) + '\n';
    bytes += "Columns: " + QByteArray::number(Columns) + '\n';
    bytes += "# " + EndBoxTag + ' ' + QByteArray::number(palette.EndBox()) + '\n';
    bytes += "#\n";
    for (int box = 0; box < PaletteModel::BoxCount; ++box) {
        const Rgb c = palette.ColorOf(box);
        // Right-aligned in three places, as GIMP writes its own files.
        bytes += QStringLiteral("%1 %2 %3\tBox %4\n").arg(c.red, 3).arg(c.green, 3).arg(c.blue, 3).arg(box).toLatin1();
    }
    return bytes;
}

PaletteFileContent ParsePaletteFile(const QByteArray &bytes)
{
    if (bytes.size() > MaxPaletteFileBytes) {
        return failure(0,
                       PaletteFile::tr("the file is larger than %1 MiB, too big for a palette.")
                           .arg(MaxPaletteFileBytes / (1024 * 1024)));
    }
    const QByteArray text = bytes.startsWith(ByteOrderMark) ? bytes.mid(ByteOrderMark.size()) : bytes;
    const QList<QByteArray> lines = splitLines(text);

    // Looked for first, so that a picture or a program reads as what it is
    // rather than as a file with a wrong first line.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains('\0'))
            return failure(int(i + 1), PaletteFile::tr("the file holds binary data (a NUL byte), not text."));
    }
    if (lines.isEmpty() || lines.first().trimmed() != Header)
        return failure(1, PaletteFile::tr("the first line must read \"GIMP Palette\"."));

    PaletteFileContent content;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line.isEmpty() || isHeaderField(line))
            continue;
        QString error;
        if (line.startsWith('#')) {
            error = parseComment(line, content.endBox);
        } else {
            Rgb color;
            error = parseColorLine(line, color);
            if (error.isEmpty())
                content.colors.append(color);
        }
        if (!error.isEmpty())
            return failure(int(i + 1), error);
    }
    if (content.colors.isEmpty())
        return failure(0, PaletteFile::tr("the file holds no colours."));
    return content;
}
