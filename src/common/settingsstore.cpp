// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "common/settingsstore.h"

#include "common/filedescriptor.h"
#include "common/filekind.h"
#include "common/pathbytes.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

QString SettingsStore::DefaultFilePath()
{
    // Where QSettings puts an application's INI file on a Unix desktop; named
    // here so that the file can be looked at before QSettings opens it.
    QString organization = QCoreApplication::organizationName();
    if (organization.isEmpty())
        organization = QStringLiteral("Unknown Organization");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + organization
        + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral(".conf");
}

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// One line of an INI file as QSettings takes it apart.
struct IniLine
{
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype equals = -1; // the first '=' outside quotes; -1 when none
};

// The next line from `pos` on, as QSettings reads one: blanks and line ends
// before it skipped, a line that starts with ';' skipped as a comment; the
// line ends at a line end or a ';' outside quotes; a backslash keeps the
// character after it in the line (a line end so kept goes on to the next
// line), and quotes keep line ends and ';'. False at the end of the file.
bool nextIniLine(QByteArrayView data, qsizetype &pos, IniLine &line)
{
    qsizetype start = pos;
    while (start < data.size() && (isBlank(data[start]) || isLineEnd(data[start])))
        ++start;
    qsizetype i = start;
    bool inQuotes = false;
    line.equals = -1;
    while (i < data.size()) {
        const char c = data[i++];
        if (c == '=') {
            if (!inQuotes && line.equals < 0)
                line.equals = i - 1;
        } else if (isLineEnd(c)) {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < data.size()) {
                const char kept = data[i++];
                if (i < data.size() && isLineEnd(kept) && isLineEnd(data[i]) && data[i] != kept)
                    ++i;
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';') {
            if (i == start + 1) {
                while (i < data.size() && !isLineEnd(data[i]))
                    ++i;
                while (i < data.size() && (isBlank(data[i]) || isLineEnd(data[i])))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line.start = start;
    line.end = i;
    return i > start;
}

// A value read as QSettings reads one that holds a single string: blanks
// around it dropped, quotes taken away (a quoted part keeps its blanks),
// the escapes \a \b \f \n \r \t \v \" \? \' \\, \x and hexadecimal digits,
// \ and octal digits, a backslash before a line end going on to the next
// line, any other escaped character dropped, and "@@" at the start read as
// "@". Unlike QSettings, a comma is a character like any other: QSettings
// splits a value at every comma outside quotes and hands back a list,
// which loses the blanks around the commas.
QString iniText(QByteArrayView raw)
{
    QString text;
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < raw.size() && isBlank(raw[i]))
            ++i;
    };
    const auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    // Blanks from here on are cut at the end: not those that an escape or
    // a quote wrote.
    qsizetype cutFrom = 0;
    bool quoted = false;
    bool hadQuotes = false;
    // A backslash at the very end (alone, or before an x) ends the value
    // with its blanks.
    bool cut = true;
    skipBlanks();
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '"') {
            ++i;
            hadQuotes = true;
            quoted = !quoted;
            if (!quoted) {
                skipBlanks();
                cutFrom = text.size();
            }
        } else if (c == '\\') {
            ++i;
            if (i >= raw.size()) {
                cut = false;
                break;
            }
            const char e = raw[i++];
            static constexpr char Escapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                                  {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                                  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            const auto *named = std::find_if(std::begin(Escapes), std::end(Escapes),
                                             [e](const char(&pair)[2]) { return pair[0] == e; });
            if (named != std::end(Escapes)) {
                text += QLatin1Char(named[0][1]);
            } else if (e == 'x' || (e >= '0' && e <= '7')) {
                const bool hex = e == 'x';
                if (hex && (i >= raw.size() || !isHex(raw[i]))) {
                    if (i >= raw.size()) {
                        cut = false;
                        break;
                    }
                    cutFrom = text.size();
                    continue;
                }
                char16_t unit = hex ? 0 : char16_t(e - '0');
                while (i < raw.size() && (hex ? isHex(raw[i]) : raw[i] >= '0' && raw[i] <= '7')) {
                    const char d = raw[i++];
                    const int digit = d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10;
                    unit = char16_t((unit << (hex ? 4 : 3)) + digit);
                }
                text += QChar(unit);
            } else if (isLineEnd(e)) {
                if (i < raw.size() && isLineEnd(raw[i]) && raw[i] != e)
                    ++i;
            }
            cutFrom = text.size();
        } else {
            qsizetype j = i + 1;
            while (j < raw.size() && raw[j] != '\\' && raw[j] != '"')
                ++j;
            text += QString::fromUtf8(raw.sliced(i, j - i));
            i = j;
        }
    }
    if (cut && !hadQuotes) {
        qsizetype end = text.size();
        while (end > cutFrom && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
            --end;
        text.truncate(end);
    }
    if (text.startsWith(QLatin1String("@@")))
        text.remove(0, 1);
    return text;
}

// The text of the key's value in the file's general section (the last one
// where it is there more than once, as QSettings takes it), or nothing.
std::optional<QString> iniTextOf(QByteArrayView data, const QString &key)
{
    if (data.startsWith("\xef\xbb\xbf"))
        data = data.sliced(3);
    const QByteArray wanted = key.toUtf8();
    std::optional<QString> found;
    bool general = true;
    qsizetype pos = 0;
    IniLine line;
    while (nextIniLine(data, pos, line)) {
        if (data[line.start] == '[') {
            qsizetype close = data.indexOf(']', line.start);
            if (close < 0 || close >= line.end)
                close = line.end;
            general =
                data.sliced(line.start + 1, close - line.start - 1).trimmed().compare("general", Qt::CaseInsensitive)
                == 0;
            continue;
        }
        if (!general || line.equals < 0)
            continue;
        qsizetype keyEnd = line.equals;
        while (keyEnd > line.start && isBlank(data[keyEnd - 1]))
            --keyEnd;
        if (data.sliced(line.start, keyEnd - line.start) == wanted)
            found = iniText(data.sliced(line.equals + 1, line.end - line.equals - 1));
    }
    return found;
}

// The file's bytes, read only if what is opened is a regular file: should
// the name have become a named pipe or a device since it was looked at, it
// is not waited for. Empty for anything else.
QByteArray regularFileContent(const QString &path)
{
    const FileDescriptor file(::open(PathToBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status;
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return QByteArray("");
    QFile raw;
    if (!raw.open(file.Get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return QByteArray("");
    const QByteArray data = raw.readAll();
    return data.isNull() ? QByteArray("") : data;
}

} // namespace

void SettingsStore::ReportOnStandardError(const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

SettingsStore::SettingsStore(const QString &filePath, Reporter report)
    : m_path(filePath)
    , m_report(std::move(report))
{
    if (const QString reason = unfitReason(); !reason.isEmpty()) {
        giveUp(reason);
        return;
    }
    const QSettings file(m_path, QSettings::IniFormat);
    QByteArray data;
    for (const QString &key : file.allKeys()) {
        // A line of garbage can read as a value without a key.
        if (key.isEmpty())
            continue;
        const QVariant value = file.value(key);
        const int type = value.typeId();
        // The program's own keys are all in the general section (no '/').
        if ((type != QMetaType::QStringList && type != QMetaType::QVariantList) || key.contains(QLatin1Char('/'))) {
            m_values.insert(key, value.toString());
            continue;
        }
        // A comma outside quotes (a template written by hand, {r},{g},{b})
        // made a list of it: the value is read again from the file as the
        // text it is. Once the program has asked for it, it is written back
        // quoted with the next write, so that QSettings never writes it as a
        // list; another version's list is let be.
        if (data.isNull())
            data = regularFileContent(m_path);
        if (const std::optional<QString> text = iniTextOf(data, key)) {
            m_values.insert(key, *text);
            m_readAsText.insert(key);
        } else {
            m_values.insert(key, QString());
        }
    }
}

void SettingsStore::Forget(const QStringList &keys)
{
    QStringList present;
    for (const QString &key : keys) {
        if (m_values.remove(key)) {
            m_readAsText.remove(key);
            m_asText.remove(key);
            present.append(key);
        }
    }
    if (!present.isEmpty())
        write([&present](QSettings &file) {
            for (const QString &key : present)
                file.remove(key);
        });
}

QString SettingsStore::Value(const QString &key) const
{
    if (m_readAsText.contains(key))
        m_asText.insert(key);
    return m_values.value(key);
}

void SettingsStore::SetValue(const QString &key, const QString &value)
{
    m_values.insert(key, value);
    m_readAsText.remove(key);
    m_asText.remove(key);
    write([&key, &value](QSettings &file) { file.setValue(key, value); });
}

void SettingsStore::write(const std::function<void(QSettings &)> &change)
{
    if (!m_persistent)
        return;
    // Looked at again: the file may have been replaced since the start.
    if (const QString reason = unfitReason(); !reason.isEmpty()) {
        giveUp(reason);
        return;
    }
    QSettings file(m_path, QSettings::IniFormat);
    // Values read as text where QSettings saw a list, written as strings
    // (quoted) for QSettings to read them back as they are.
    for (const QString &key : std::as_const(m_asText))
        file.setValue(key, m_values.value(key));
    change(file);
    file.sync();
    if (file.status() != QSettings::NoError) {
        giveUp(QCoreApplication::translate("SettingsStore", "it could not be written"));
        return;
    }
    for (const QString &key : std::as_const(m_asText))
        m_readAsText.remove(key);
    m_asText.clear();
}

QString SettingsStore::unfitReason() const
{
    const FileKind kind = KindOfPath(m_path);
    switch (kind) {
    case FileKind::Missing: return QString();
    case FileKind::Regular: break;
    case FileKind::Unknown:
        return QCoreApplication::translate("SettingsStore", "it cannot be looked at (%1)")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    default:
        return QCoreApplication::translate("SettingsStore", "it is %1, not a regular file").arg(DescribeFileKind(kind));
    }
    // Both ways, by the effective user, as the file will be opened.
    if (::faccessat(AT_FDCWD, PathToBytes(m_path).constData(), R_OK | W_OK, AT_EACCESS) != 0)
        return QCoreApplication::translate("SettingsStore", "it cannot be read and written (%1)")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return QString();
}

void SettingsStore::giveUp(const QString &reason)
{
    m_persistent = false;
    if (m_report) {
        m_report(QCoreApplication::translate("SettingsStore",
                                             "%1: the settings file %2: %3; choices are kept for this run only.")
                     .arg(QCoreApplication::applicationName().toLower(), m_path, reason));
    }
}
