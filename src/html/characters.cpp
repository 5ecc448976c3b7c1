// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "html/characters.h"

#include "html/textrules.h"

#include <QtAlgorithms>

#include <unicode/uchar.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <utility>

namespace {

// A code point's part in finding characters: its Grapheme_Cluster_Break
// class, and Pictograph for one that is Extended_Pictographic (all of them
// are of class Other).
enum Class : std::uint8_t {
    Other,
    Control,
    CarriageReturn,
    LineFeed,
    Extend,
    ZeroWidthJoiner,
    RegionalIndicator,
    Prepend,
    SpacingMark,
    LeadingJamo,
    VowelJamo,
    TrailingJamo,
    SyllableLV,
    SyllableLVT,
    Pictograph,
    Classes
};

std::uint8_t classFromIcu(char32_t c)
{
    std::uint8_t kind = Other;
    switch (u_getIntPropertyValue(UChar32(c), UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_CONTROL: kind = Control; break;
    case U_GCB_CR: kind = CarriageReturn; break;
    case U_GCB_LF: kind = LineFeed; break;
    case U_GCB_EXTEND: kind = Extend; break;
    case U_GCB_ZWJ: kind = ZeroWidthJoiner; break;
    case U_GCB_REGIONAL_INDICATOR: kind = RegionalIndicator; break;
    case U_GCB_PREPEND: kind = Prepend; break;
    case U_GCB_SPACING_MARK: kind = SpacingMark; break;
    case U_GCB_L: kind = LeadingJamo; break;
    case U_GCB_V: kind = VowelJamo; break;
    case U_GCB_T: kind = TrailingJamo; break;
    case U_GCB_LV: kind = SyllableLV; break;
    case U_GCB_LVT: kind = SyllableLVT; break;
    default: // Other, and the emoji classes no version since 11.0 gives
        break;
    }
    if (kind == Other && u_hasBinaryProperty(UChar32(c), UCHAR_EXTENDED_PICTOGRAPHIC))
        kind = Pictograph;
    return kind;
}

// The classes of the first two planes, where nearly all text is, kept in a
// table filled a block at a time on first use (from any thread).
constexpr char32_t TableEnd = 0x20000;
constexpr int BlockBits = 12;
constexpr std::size_t Blocks = TableEnd >> BlockBits;

struct PropertyTable
{
    std::array<std::uint8_t, TableEnd> classes{};
    std::array<std::atomic<bool>, Blocks> ready{};
    std::array<std::once_flag, Blocks> filling;
};

PropertyTable &propertyTable()
{
    static PropertyTable table;
    return table;
}

Q_NEVER_INLINE void fillBlock(PropertyTable &table, std::size_t block)
{
    std::call_once(table.filling[block], [&table, block] {
        const char32_t first = char32_t(block << BlockBits);
        for (char32_t c = first; c < first + (1u << BlockBits); ++c)
            table.classes[c] = classFromIcu(c);
        table.ready[block].store(true, std::memory_order_release);
    });
}

inline std::uint8_t classOf(char32_t c)
{
    if (c >= TableEnd)
        return classFromIcu(c);
    PropertyTable &table = propertyTable();
    const std::size_t block = c >> BlockBits;
    if (!table.ready[block].load(std::memory_order_acquire))
        fillBlock(table, block);
    return table.classes[c];
}

// Where the finder stands after a code point: its class, and for the
// rules that look further back, whether it ends a pictograph and its
// extenders (GB11), and whether it is a regional indicator that opens a
// pair or closes one (GB12, GB13).
enum State : std::uint8_t {
    AfterOther,
    AfterControl,
    AfterCarriageReturn,
    AfterLineFeed,
    AfterExtend,
    AfterJoiner,
    AfterPairOpening, // a regional indicator that the next one pairs with
    AfterPrepend,
    AfterSpacingMark,
    AfterLeadingJamo,
    AfterVowelJamo,
    AfterTrailingJamo,
    AfterSyllableLV,
    AfterSyllableLVT,
    AfterPictograph,       // and any extenders after it
    AfterPictographJoiner, // a pictograph, extenders and a joiner
    AfterPairClosing,      // a regional indicator that closed a pair
    States
};
static_assert(int(AfterControl) == 1, "the steps start as after a control");

// UAX #29's rules GB3 to GB999: whether a code point of class `next`
// joins the character after `state`. A CR and a LF are parted too (the
// steps have always taken them apart).
constexpr bool joins(State state, Class next)
{
    if (state == AfterControl || state == AfterCarriageReturn || state == AfterLineFeed) // GB4 (and GB3)
        return false;
    if (next == Control || next == CarriageReturn || next == LineFeed) // GB5
        return false;
    if (next == Extend || next == ZeroWidthJoiner || next == SpacingMark) // GB9, GB9a
        return true;
    switch (state) {
    case AfterPrepend: return true; // GB9b
    case AfterLeadingJamo:          // GB6
        return next == LeadingJamo || next == VowelJamo || next == SyllableLV || next == SyllableLVT;
    case AfterSyllableLV:
    case AfterVowelJamo: return next == VowelJamo || next == TrailingJamo; // GB7
    case AfterSyllableLVT:
    case AfterTrailingJamo: return next == TrailingJamo;     // GB8
    case AfterPictographJoiner: return next == Pictograph;   // GB11
    case AfterPairOpening: return next == RegionalIndicator; // GB12, GB13
    default: return false;                                   // GB999
    }
}

constexpr State after(State state, Class next)
{
    switch (next) {
    case Pictograph: return AfterPictograph;
    case Extend: return state == AfterPictograph ? AfterPictograph : AfterExtend;
    case ZeroWidthJoiner: return state == AfterPictograph ? AfterPictographJoiner : AfterJoiner;
    case RegionalIndicator: return state == AfterPairOpening ? AfterPairClosing : AfterPairOpening;
    default: return State(next); // the states of the other classes are numbered as they are
    }
}

// The rules as one table: the next state, with Boundary set when a
// character ends before the code point.
constexpr std::uint8_t Boundary = 0x80;
constexpr std::array<std::array<std::uint8_t, Classes>, States> makeSteps()
{
    std::array<std::array<std::uint8_t, Classes>, States> steps{};
    for (int state = 0; state < States; ++state) {
        for (int next = 0; next < Classes; ++next) {
            steps[state][next] =
                std::uint8_t(after(State(state), Class(next))) | (joins(State(state), Class(next)) ? 0 : Boundary);
        }
    }
    return steps;
}
constexpr auto Steps = makeSteps();
static_assert(int(AfterSyllableLVT) == int(SyllableLVT) && int(AfterPrepend) == int(Prepend), "");

// The first unit from `from` on that may join (FirstJoiningUnit or above);
// `end` if none.
inline const char16_t *latinRunEnd(const char16_t *from, const char16_t *end)
{
#if defined(__SSE2__)
    const __m128i last = _mm_set1_epi16(short(FirstJoiningUnit - 1));
    const __m128i zero = _mm_setzero_si128();
    for (; end - from >= 8; from += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
        // Zero in each lane at or below U+02FF.
        const unsigned below = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(units, last), zero)));
        if (below != 0xFFFF)
            return from + qCountTrailingZeroBits(~below & 0xFFFF) / 2;
    }
#endif
    while (from != end && *from < FirstJoiningUnit)
        ++from;
    return from;
}

inline bool isOneCodePoint(QStringView units)
{
    return units.size() == 1 || (units.size() == 2 && units[0].isHighSurrogate() && units[1].isLowSurrogate());
}

} // namespace

QString CharacterDataVersion()
{
    UVersionInfo version;
    u_getUnicodeVersion(version);
    return QStringLiteral("%1.%2").arg(version[0]).arg(version[1]);
}

CharacterSteps::CharacterSteps(bool wholeCharacters, Receiver &receiver)
    : m_receiver(receiver)
    , m_whole(wholeCharacters)
{ }

bool CharacterSteps::Feed(QStringView text)
{
    if (m_failed)
        return false;
    if (text.isEmpty())
        return true;
    return m_whole ? findCharacters(text, false) : splitCodePoints(text, false);
}

bool CharacterSteps::Finish()
{
    if (m_failed)
        return false;
    return m_whole ? findCharacters(QStringView(), true) : splitCodePoints(QStringView(), true);
}

// One step a code point: only a pair's first half waits for the next piece.
bool CharacterSteps::splitCodePoints(QStringView text, bool last)
{
    if (!m_held.isEmpty()) {
        if (!text.isEmpty() && text.front().isLowSurrogate()) {
            m_held.append(text.front());
            text = text.sliced(1);
        }
        if (!handHeld())
            return false;
    }
    if (!last && !text.isEmpty() && text.back().isHighSurrogate()) {
        m_held = text.back();
        text.chop(1);
    }
    return hand(text, true);
}

// Finds the boundaries of the text, the held start of a character before
// it, and hands on every character that a boundary has ended: runs of
// characters of one code point together, a longer one alone. Unless the
// text is the last, the character it ends in is held back.
bool CharacterSteps::findCharacters(QStringView text, bool last)
{
    const char16_t *const units = text.utf16();
    const qsizetype size = text.size();
    qsizetype at = 0;
    if (m_pendingHigh) {
        // The held pair's first half: its code point is known now.
        m_pendingHigh = false;
        const char16_t high = m_held.back().unicode();
        m_held.chop(1);
        const bool pair = size > 0 && QChar::isLowSurrogate(units[0]);
        const std::uint8_t step = Steps[m_state][classOf(pair ? QChar::surrogateToUcs4(high, units[0]) : high)];
        if ((step & Boundary) && !handHeld())
            return false;
        m_state = step & ~Boundary;
        m_held.append(QChar(high));
        if (pair) {
            m_held.append(QChar(units[0]));
            at = 1;
        }
    }
    // The character being found begins in m_held while `inHeld`, and at
    // `start` otherwise; the characters of one code point from `runStart`
    // to `start` are still to be handed.
    bool inHeld = !m_held.isEmpty();
    qsizetype start = at;
    qsizetype runStart = at;
    // A boundary at `end`: hands on the character before it, unless it is
    // of one code point and goes with the run.
    const auto boundary = [&](qsizetype end) {
        if (inHeld) {
            m_held.append(text.sliced(start, end - start));
            inHeld = false;
            start = runStart = end;
            return handHeld();
        }
        const QStringView character = text.sliced(start, end - start);
        const qsizetype from = start;
        start = end;
        if (character.isEmpty() || isOneCodePoint(character))
            return true;
        const QStringView run = text.sliced(runStart, from - runStart);
        runStart = end;
        return hand(run, true) && hand(character, false);
    };

    while (at < size) {
        const char16_t unit = units[at];
        char32_t c = unit;
        qsizetype length = 1;
        if (QChar::isHighSurrogate(unit)) {
            if (at + 1 == size && !last) {
                m_pendingHigh = true; // decided with the next piece
                break;
            }
            if (at + 1 < size && QChar::isLowSurrogate(units[at + 1])) {
                c = QChar::surrogateToUcs4(unit, units[at + 1]);
                length = 2;
            }
        }
        const std::uint8_t step = Steps[m_state][classOf(c)];
        if ((step & Boundary) && !boundary(at))
            return false;
        m_state = step & ~Boundary;
        at += length;
        if (unit < FirstJoiningUnit && at < size && units[at] < FirstJoiningUnit) {
            // Nothing below FirstJoiningUnit joins: each of the run is a
            // character of its own.
            if (!boundary(at))
                return false;
            const qsizetype end = latinRunEnd(units + at, units + size) - units;
            start = end - 1;
            m_state = Steps[AfterControl][classOf(units[end - 1])] & ~Boundary;
            at = end;
        }
    }

    if (last) {
        const bool found = boundary(size);
        return found && hand(text.sliced(runStart), true);
    }
    if (!inHeld) {
        if (!hand(text.sliced(runStart, start - runStart), true))
            return false;
    }
    m_held.append(text.sliced(start));
    // A character too long to hold is handed on as far as it has come; what
    // follows it starts anew.
    const qsizetype whole = m_held.size() - (m_pendingHigh ? 1 : 0);
    if (whole > MaxHeldUnits) {
        const QString rest = m_pendingHigh ? QString(m_held.back()) : QString();
        m_held.chop(rest.size());
        if (!handHeld())
            return false;
        m_held = rest;
        m_state = AfterControl;
    }
    return true;
}

// Hands on the held units as one character and forgets them.
bool CharacterSteps::handHeld()
{
    if (m_held.isEmpty())
        return true;
    const bool handed = hand(m_held, isOneCodePoint(m_held));
    m_held.resize(0);
    return handed;
}

bool CharacterSteps::hand(QStringView units, bool codePoints)
{
    if (units.isEmpty() || m_failed)
        return !m_failed;
    if (!(codePoints ? m_receiver.CodePoints(units) : m_receiver.Character(units)))
        m_failed = true;
    return !m_failed;
}

// The counting side of CharacterCounter: steps a line, line by line.
class CharacterCounter::Tally : public CharacterSteps::Receiver
{
public:
    explicit Tally(std::function<void(qint64)> lineEnded)
        : m_lineEnded(std::move(lineEnded))
    { }

    bool CodePoints(QStringView units) override
    {
        char16_t before = 0;
        for (const QChar unit : units) {
            const char16_t u = unit.unicode();
            // The LF of a CR LF ends nothing more.
            const bool secondHalf = m_lineBreaks.SecondHalf(u);
            if (IsLineBreak(u)) {
                if (!secondHalf)
                    endLine();
            } else {
                if (!(QChar::isLowSurrogate(u) && QChar::isHighSurrogate(before)))
                    ++m_line;
            }
            before = u;
        }
        return true;
    }

    bool Character(QStringView units) override
    {
        m_lineBreaks.SecondHalf(units.front().unicode());
        ++m_line;
        return true;
    }

    void Finish() { endLine(); }
    qint64 Total() const { return m_total + m_line; }

private:
    void endLine()
    {
        m_total += m_line;
        if (m_lineEnded)
            m_lineEnded(m_line);
        m_line = 0;
    }

    std::function<void(qint64)> m_lineEnded;
    qint64 m_total = 0; // in the lines that have ended
    qint64 m_line = 0;
    LineBreakPairs m_lineBreaks;
};

CharacterCounter::CharacterCounter(bool wholeCharacters, std::function<void(qint64)> lineEnded)
    : m_tally(std::make_unique<Tally>(std::move(lineEnded)))
    , m_steps(wholeCharacters, *m_tally)
{ }

CharacterCounter::~CharacterCounter() = default;

void CharacterCounter::Feed(QStringView text)
{
    m_steps.Feed(text);
}

void CharacterCounter::Finish()
{
    m_steps.Finish();
    m_tally->Finish();
}

qint64 CharacterCounter::Total() const
{
    return m_tally->Total();
}

namespace {

qint64 countCharacters(QStringView text, bool wholeCharacters)
{
    CharacterCounter counter(wholeCharacters);
    counter.Feed(text);
    counter.Finish();
    return counter.Total();
}

qsizetype nextLineBreak(QStringView text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (IsLineBreak(text[i].unicode()))
            return i;
    }
    return text.size();
}

} // namespace

CutCounts CountForCut(QStringView wholeText, qsizetype cut, bool wholeCharacters)
{
    CutCounts counts;
    counts.totalCharacters = countCharacters(wholeText, wholeCharacters);
    qsizetype lineStart = cut;
    while (lineStart > 0 && !IsLineBreak(wholeText[lineStart - 1].unicode()))
        --lineStart;
    const qsizetype lineEnd = nextLineBreak(wholeText, lineStart);
    counts.lastLineCharacters = countCharacters(wholeText.sliced(lineStart, lineEnd - lineStart), wholeCharacters);
    return counts;
}

TextStretchCounts::TextStretchCounts(QStringView text, bool wholeCharacters, std::optional<CutCounts> cut)
    : m_text(text)
    , m_whole(wholeCharacters)
    , m_cut(cut)
{ }

qint64 TextStretchCounts::TotalCharacters()
{
    if (m_cut)
        return m_cut->totalCharacters;
    if (!m_total)
        m_total = countCharacters(m_text, m_whole);
    return *m_total;
}

qint64 TextStretchCounts::NextLineCharacters()
{
    const qsizetype start = std::min(m_lineStart, m_text.size());
    const qsizetype end = nextLineBreak(m_text, start);
    m_lineStart = end + 1;
    if (CrLfAt(m_text, end))
        ++m_lineStart;
    // The start's last line goes on in the whole text.
    if (m_cut && end == m_text.size())
        return m_cut->lastLineCharacters;
    return countCharacters(m_text.sliced(start, end - start), m_whole);
}
