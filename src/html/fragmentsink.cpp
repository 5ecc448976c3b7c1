// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "html/fragmentsink.h"

#include "common/hugepages.h"

#include <QtAlgorithms>

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <tmmintrin.h>
#define HUEWHIRLER_TWO_BYTE_BLOCKS 1
#endif

StringSink::StringSink(qsizetype expectedLength)
{
    if (expectedLength > 0) {
        // Exactly the length: QString::resize and append round a large
        // reservation up to the next power of two.
        m_text = QString(expectedLength, Qt::Uninitialized);
        AdviseHugePages(m_text.data(), expectedLength * qsizetype(sizeof(char16_t)));
    }
}

bool StringSink::Take(QStringView piece)
{
    if (m_used + piece.size() > m_text.size()) {
        // Longer than announced (or nothing announced): grow as usual.
        m_text.resize(m_used);
        m_text.append(piece);
        m_used = m_text.size();
        return true;
    }
    std::memcpy(m_text.data() + m_used, piece.data(), size_t(piece.size()) * sizeof(char16_t));
    m_used += piece.size();
    return true;
}

QString StringSink::TakeString()
{
    if (m_used < m_text.size())
        m_text.truncate(m_used);
    m_used = 0;
    return std::exchange(m_text, QString());
}

Utf8Sink::Utf8Sink(ByteSink &out)
    : m_out(out)
{ }

bool Utf8Sink::Take(QStringView piece)
{
    const qsizetype room = 3 * piece.size();
    if (m_buffer.size() < room)
        m_buffer.resize(room);
    char *const begin = m_buffer.data();
    char *const end = Encode(piece, begin);
    return m_out.TakeBytes(QByteArrayView(begin, end - begin));
}

namespace {

// Narrows a run of ASCII units 16 at a time; returns where the run ends:
// the first non-ASCII unit, or fewer than 16 left. A block that holds a
// non-ASCII unit still gives the ASCII units before it, so that the slower
// paths start right at the unit that needs them.
const char16_t *narrowAscii(const char16_t *in, const char16_t *const end, char *&out)
{
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    while (end - in >= 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 8));
        // Two bits for each ASCII unit, in the units' order.
        const quint32 ascii = quint32(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(a, high), zero)))
            | quint32(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(b, high), zero))) << 16;
        // A non-ASCII unit packs to a byte that the next one writes over.
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(a, b));
        if (ascii != 0xFFFFFFFF) {
            const int leading = qCountTrailingZeroBits(~ascii) / 2;
            in += leading;
            out += leading;
            break;
        }
        in += 16;
        out += 16;
    }
#else
    Q_UNUSED(end);
    Q_UNUSED(out);
#endif
    return in;
}

#if defined(HUEWHIRLER_TWO_BYTE_BLOCKS)

// How to pack eight units below U+0800, each spread to its two-byte form,
// into UTF-8: for each mask of which units are ASCII (bit i for unit i),
// the byte order that keeps the first byte of an ASCII unit's pair and both
// of the others', and how many bytes that leaves.
struct TwoBytePacking
{
    alignas(16) quint8 order[16];
    int length;
};

constexpr std::array<TwoBytePacking, 256> makeTwoBytePackings()
{
    std::array<TwoBytePacking, 256> packings{};
    for (int mask = 0; mask < 256; ++mask) {
        TwoBytePacking &packing = packings[mask];
        int length = 0;
        for (int unit = 0; unit < 8; ++unit) {
            packing.order[length++] = quint8(2 * unit);
            if (!(mask & (1 << unit)))
                packing.order[length++] = quint8(2 * unit + 1);
        }
        for (int rest = length; rest < 16; ++rest)
            packing.order[rest] = 0x80; // a zero byte, written over later
        packing.length = length;
    }
    return packings;
}

constexpr std::array<TwoBytePacking, 256> TwoBytePackings = makeTwoBytePackings();

// Encodes units below U+0800 eight at a time, as text in Latin, Greek or
// Cyrillic script has them, and the section sign between every code of a
// Minecraft colour: the ASCII path stops at each of those. Returns at a
// block of ASCII only (the faster path's), at a unit from U+0800 up, or with
// fewer than eight left. Writes 16 bytes a block, which the room of three
// bytes a unit always leaves.
__attribute__((target("ssse3"))) const char16_t *narrowBelowU0800(const char16_t *in, const char16_t *const end,
                                                                  char *&out)
{
    const __m128i zero = _mm_setzero_si128();
    while (end - in >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xF800))), zero)) != 0xFFFF)
            break;
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF80))), zero);
        const int mask = _mm_movemask_epi8(_mm_packs_epi16(ascii, zero));
        // Each unit as the lead byte 110xxxxx then the trail byte 10xxxxxx,
        // or an ASCII unit as itself.
        const __m128i lead = _mm_or_si128(_mm_srli_epi16(v, 6), _mm_set1_epi16(0xC0));
        const __m128i trail =
            _mm_slli_epi16(_mm_or_si128(_mm_and_si128(v, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80)), 8);
        const __m128i spread =
            _mm_or_si128(_mm_and_si128(ascii, v), _mm_andnot_si128(ascii, _mm_or_si128(lead, trail)));
        const TwoBytePacking &packing = TwoBytePackings[size_t(mask)];
        const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i *>(packing.order));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_shuffle_epi8(spread, order));
        out += packing.length;
        in += 8;
        if (mask == 0xFF)
            break;
    }
    return in;
}

bool hasTwoByteBlocks()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

#endif

} // namespace

char *Utf8Sink::Encode(QStringView units, char *out)
{
    const char16_t *in = units.utf16();
    const char16_t *const end = in + units.size();
#if defined(HUEWHIRLER_TWO_BYTE_BLOCKS)
    const bool twoByteBlocks = hasTwoByteBlocks();
#endif
    while (in != end) {
        // Fragments are mostly ASCII tags: those go many units at a time.
        in = narrowAscii(in, end, out);
#if defined(HUEWHIRLER_TWO_BYTE_BLOCKS)
        if (twoByteBlocks && in != end && *in < 0x800)
            in = narrowBelowU0800(in, end, out);
#endif
        if (in == end)
            break;
        const char32_t u = *in++;
        if (u < 0x80) {
            *out++ = char(u);
        } else if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && in != end && QChar::isLowSurrogate(*in)) {
            const char32_t c = QChar::surrogateToUcs4(char16_t(u), *in++);
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(u)) {
            *out++ = '?';
        } else {
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        }
    }
    return out;
}
