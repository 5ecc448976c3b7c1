// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "common/pathbytes.h"

#include "common/utf8lead.h"

namespace {

// The first of the lone surrogates that stand for bytes 0x80-0xFF.
constexpr char16_t EscapeBase = 0xDC00;

bool isEscapedByte(char16_t unit)
{
    return unit >= EscapeBase + 0x80 && unit <= EscapeBase + 0xFF;
}

// The length of the valid UTF-8 sequence that starts at `in`, with `left`
// bytes to go; 0 when none starts there. As strict as the decoder of the
// text: no overlong form, no surrogate, nothing above U+10FFFF, so that
// every byte sequence comes back as it was.
int validSequence(const unsigned char *in, qsizetype left)
{
    if (in[0] < 0x80)
        return 1;
    const Utf8Lead lead = Utf8LeadOf(in[0]);
    const int length = lead.length;
    if (length == 0 || left < length || in[1] < lead.lowest || in[1] > lead.highest)
        return 0;
    for (int i = 2; i < length; ++i) {
        if ((in[i] & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

void appendHexByte(QString &out, unsigned byte)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    out += QLatin1String("\\x");
    out += QLatin1Char(digits[byte >> 4]);
    out += QLatin1Char(digits[byte & 0xF]);
}

} // namespace

QString PathFromBytes(QByteArrayView bytes)
{
    QString path;
    path.reserve(bytes.size());
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = in + bytes.size();
    while (in != end) {
        const int length = validSequence(in, end - in);
        if (length == 0) {
            path += QChar(char16_t(EscapeBase + *in++));
            continue;
        }
        char32_t code = length == 1 ? in[0] : in[0] & (0x7F >> length);
        for (int i = 1; i < length; ++i)
            code = (code << 6) | (in[i] & 0x3F);
        path += QChar::fromUcs4(code);
        in += length;
    }
    return path;
}

QByteArray PathToBytes(QStringView path)
{
    // The runs between escaped bytes are UTF-8 as Qt writes it.
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype run = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path[i].unicode();
        if (!isEscapedByte(unit))
            continue;
        bytes += path.mid(run, i - run).toUtf8();
        bytes += char(unit - EscapeBase);
        run = i + 1;
    }
    bytes += path.mid(run).toUtf8();
    return bytes;
}

QString PathForDisplay(QStringView path)
{
    QString shown;
    shown.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path[i].unicode();
        if (isEscapedByte(unit)) {
            appendHexByte(shown, unit - EscapeBase);
        } else if (unit < 0x20 || unit == 0x7F) {
            appendHexByte(shown, unit);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
            shown += path[i];
            shown += path[++i];
        } else if (QChar::isSurrogate(unit)) {
            shown += QLatin1Char('?'); // as PathToBytes gives it to the system
        } else {
            shown += path[i];
        }
    }
    return shown;
}
