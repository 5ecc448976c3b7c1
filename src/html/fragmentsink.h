// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Where a conversion's output goes. The converter pushes the fragment in
// pieces of a few KiB, each ending between two characters (a surrogate pair
// is never split), so that a sink can count, encode or write a fragment of
// any length without holding it whole.
class FragmentSink
{
public:
    virtual ~FragmentSink() = default;
    // Takes the next piece; false stops the conversion (a failed write, a
    // cancel).
    virtual bool Take(QStringView piece) = 0;
};

// Where bytes go: a file, a pipe, a buffer.
class ByteSink
{
public:
    virtual ~ByteSink() = default;
    // Takes the next bytes; false when they could not be taken, which stops
    // whatever produces them.
    virtual bool TakeBytes(QByteArrayView bytes) = 0;
};

// Hands each piece to two sinks; the first one's answer counts, the second
// one only looks on.
class TeeSink : public FragmentSink
{
public:
    TeeSink(FragmentSink &first, FragmentSink &onlooker)
        : m_first(first)
        , m_onlooker(onlooker)
    { }
    bool Take(QStringView piece) override
    {
        m_onlooker.Take(piece);
        return m_first.Take(piece);
    }

private:
    FragmentSink &m_first;
    FragmentSink &m_onlooker;
};

// Counts the fragment's UTF-16 units and keeps nothing.
class CountingSink : public FragmentSink
{
public:
    bool Take(QStringView piece) override
    {
        m_count += piece.size();
        return true;
    }
    qsizetype Count() const { return m_count; }

private:
    qsizetype m_count = 0;
};

// Builds the whole fragment as one string, for the callers that truly need
// one. Given the length in advance (a CountingSink's count), it allocates
// exactly that once.
class StringSink : public FragmentSink
{
public:
    explicit StringSink(qsizetype expectedLength = 0);
    bool Take(QStringView piece) override;
    // The fragment; the sink is empty afterwards.
    QString TakeString();

private:
    QString m_text;
    qsizetype m_used = 0;
};

// Encodes the fragment as UTF-8 (no byte-order mark) and hands the bytes on
// piece by piece. A surrogate without its partner becomes '?', as
// QString::toUtf8 writes it.
class Utf8Sink : public FragmentSink
{
public:
    explicit Utf8Sink(ByteSink &out);
    bool Take(QStringView piece) override;

    // UTF-8 of the units, written from `out`; returns the end. Room for
    // three bytes a unit is enough.
    static char *Encode(QStringView units, char *out);

private:
    ByteSink &m_out;
    QByteArray m_buffer;
};

// Collects bytes in memory (tests, small files).
class ByteArraySink : public ByteSink
{
public:
    bool TakeBytes(QByteArrayView bytes) override
    {
        m_bytes.append(bytes);
        return true;
    }
    const QByteArray &Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
