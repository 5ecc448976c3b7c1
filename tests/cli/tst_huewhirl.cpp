// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// huewhirl, the converter on the command line: its UTF-8 decoder and line
// breaks on their own, then the real built program run with arguments and
// input, read back from its standard output, error, exit status and files.

#include "cli/commandline.h"
#include "cli/linebreaks.h"
#include "cli/utf8decoder.h"
#include "colour/presets.h"
#include "common/huewhirlerversion.h"
#include "common/pathbytes.h"
#include "html/buildhtml.h"
#include "palette/paletteeditor.h"
#include "palette/palettefile.h"
#include "palette/paletteload.h"
#include "palette/palettemodel.h"
#include "support/classiccolours.h"
#include "support/codepoints.h"
#include "support/fiforeader.h"
#include "support/filehelpers.h"
#include "support/optionbits.h"
#include "support/palettefixtures.h"
#include "support/recordingpaletteview.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sysexits.h>
#include <unistd.h>

#include <vector>

// Declared by hand, as POSIX asks: Child::Start copies this process's environment from it into the
// spawned program's, leaving LC_ALL out.
extern char **environ;

namespace {

// The path of the built program, fixed when the test is built. initTestCase stops the whole run
// when no file is there, and Child, runProgram and runShell (through $HW) all start this one.
const QString Program = QStringLiteral(HUEWHIRL_PROGRAM);

// A hang is caught, nothing more: the slowest run here takes seconds.
constexpr int HangMs = 300 * 1000;

using Bytes = QByteArray;

// The text as the window's text box holds it after a paste: every line
// break CR LF, the line and paragraph separators (and the two frame
// characters) too. Written plainly, apart from the program's own way.
QString asTextBox(QString text)
{
    // The order of the replacements keeps one break one break: CR LF first becomes LF, then each
    // lone CR becomes LF, then the separators do, and only at the end does every LF become CR LF.
    // Traced on "a\r\r\nb": it becomes "a\r\nb", then "a\n\nb", then "a\r\n\r\nb", the two breaks
    // the "CR CR LF" row expects.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const char16_t separator : {u'\u2028', u'\u2029', u'\uFDD0', u'\uFDD1'})
        text.replace(QChar(separator), QLatin1Char('\n'));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

// The classic font fragment built from the text as the text box would hold it. The default
// PaletteModel is the one that runs without -p, -g or --preset are compared with. Callers add the
// '\n' that standard output ends with, or "\r\n" for a file written with -o.
QByteArray classicFragment(const QString &text, const ConvertOptions &options,
                           const PaletteModel &palette = PaletteModel())
{
    return BuildHtml(asTextBox(text), options, palette).toUtf8();
}

// Every code point length and the edges of each range.
QString everyKindOfCharacter()
{
    // ASCII first, with a tab and the last ASCII code point. The loop then adds the first and last
    // code point of each UTF-8 length, the code points on either side of the surrogate range, and
    // the highest code point, each followed by a space.
    QString text = QStringLiteral("Az \t~\x7F");
    for (const char32_t c : {0x80u, 0xE9u, 0x7FFu, 0x800u, 0x20ACu, 0xD7FFu, 0xE000u, 0xFFFDu, 0xFFFFu, 0x10000u,
                             0x1F600u, 0x1D11Eu, 0x10FFFFu}) {
        // fromUcs4 writes a surrogate pair for each code point above 0xFFFF, so the QString holds
        // the same text as the UTF-8 bytes.
        text += QString::fromUcs4(&c, 1);
        text += QLatin1Char(' ');
    }
    return text;
}

// What decode() saw: the text written before any bad sequence, whether Finish() accepted the whole
// input, the offset ErrorOffset() gives, and whether the input ended inside a sequence.
struct Decoded
{
    QString text;
    bool ok = false;
    qint64 errorOffset = -1;
    bool atEnd = false;
};

// Decodes in pieces of `step` bytes (0: whole).
Decoded decode(const QByteArray &bytes, qsizetype step)
{
    // One decoder takes every piece, so a sequence cut between two Decode calls is carried over to
    // the next call. Finish() then says whether anything was left bad or incomplete.
    Utf8Decoder decoder;
    // The output buffer is sized once for the whole input by RoomNeeded, with slack. Each Decode
    // call returns where its output ends, and the next call goes on from there.
    std::vector<char16_t> out(size_t(Utf8Decoder::RoomNeeded(bytes.size()) + 8));
    char16_t *end = out.data();
    // Step 0 means one piece holding the whole input; qMax keeps the stride positive. With 5 bytes
    // and step 2 the pieces are 2, 2 and 1 bytes, and qMin gives the last, shorter one.
    const qsizetype piece = step > 0 ? step : qMax<qsizetype>(bytes.size(), 1);
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        end = decoder.Decode(bytes.constData() + at, qMin(piece, bytes.size() - at), end);
    Decoded result;
    result.ok = decoder.Finish();
    result.text = QString::fromUtf16(out.data(), end - out.data());
    result.errorOffset = decoder.ErrorOffset();
    result.atEnd = decoder.FailedAtEnd();
    return result;
}

// The outcome of one run of the program.
struct Run
{
    // status -1 and crashed true are what a run that never started, or that hung and was killed,
    // returns. finishRun fills both in only after a finish, so QVERIFY(!run.crashed) fails in
    // either case.
    QByteArray out;
    QByteArray err;
    int status = -1;
    bool crashed = true;
};

QProcessEnvironment stableEnvironment()
{
    // Messages of the system in English, whatever the machine's locale.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return env;
}

// Feeds the input to a process that was started and waits for its end.
Run finishRun(QProcess &process, const QByteArray &input)
{
    // All of the input is written before the write channel is closed. Closing it is what gives the
    // program end of file; without it, a program reading standard input would wait until HangMs
    // ran out.
    Run run;
    if (!process.waitForStarted(HangMs))
        return run;
    process.write(input);
    process.closeWriteChannel();
    // A hung program is killed and then waited for, so no process is left behind. Its Run stays
    // marked crashed.
    if (!process.waitForFinished(HangMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // Output and error are read only after the end; QProcess keeps both in its buffers while
    // waitForFinished runs.
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    // crashed covers a death by signal; exitCode means something only when it is false.
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.status = process.exitCode();
    return run;
}

// folder sets the working directory, so relative names in the arguments, such as "no-such-file" or
// "." in runs_data, are looked up there.
Run runProgram(const QStringList &arguments, const QByteArray &input = QByteArray(), const QString &folder = QString())
{
    QProcess process;
    process.setProcessEnvironment(stableEnvironment());
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(Program, arguments);
    return finishRun(process, input);
}

// A script run by /bin/sh in the folder, the program's path in $HW: for what
// a shell says most plainly (closed descriptors, redirections, and names
// that are no UTF-8, spelt with printf, which QProcess cannot pass on).
Run runShell(const QString &script, const QByteArray &input, const QString &folder)
{
    // The shell gets the same locale as runProgram. $HW carries the program's path, and the
    // scripts quote it themselves ("$HW"), some of them starting it several times.
    QProcess process;
    QProcessEnvironment env = stableEnvironment();
    env.insert(QStringLiteral("HW"), Program);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    return finishRun(process, input);
}

// A child of our own, for what QProcess hides: its memory while it runs,
// and a pipe on its standard output that we close ourselves.
class Child
{
public:
    // Standard input and output are pipes to us (or /dev/null for output
    // when `discardOutput`), standard error goes to `errPath`. With
    // `nonBlockingInput` the child's end of its input is non-blocking, as
    // some programs hand it on. `ignoredSignal` (0: none) is ignored in the
    // child from its start, as nohup leaves SIGHUP.
    bool Start(const QStringList &arguments, bool discardOutput, const QString &errPath, bool nonBlockingInput = false,
               int ignoredSignal = 0)
    {
        // Both pipes are made close-on-exec. dup2 into descriptors 0 and 1 clears that flag on the
        // copies, so the child keeps only its standard input and output. The other ends close at
        // exec, and each pipe can still reach end of file once its last writer is gone.
        int in[2];
        int out[2] = {-1, -1};
        if (::pipe2(in, O_CLOEXEC) != 0 || (!discardOutput && ::pipe2(out, O_CLOEXEC) != 0))
            return false;
        // O_NONBLOCK is set on the open file description, which descriptor 0 shares after the
        // dup2. A read of an empty pipe in the program then fails with EAGAIN instead of blocking.
        if (nonBlockingInput && ::fcntl(in[0], F_SETFL, O_NONBLOCK) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        if (discardOutput)
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        else
            posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        // The child opens errPath with O_TRUNC, so every Start begins with an empty error file.
        // Tests compare its contents with readAll afterwards.
        const QByteArray err = QFile::encodeName(errPath);
        posix_spawn_file_actions_addopen(&actions, 2, err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

        // argv8 owns the bytes and argv only points into them, so argv8 must outlive the
        // posix_spawn call. argv[0] is the program's path, which posix_spawn also runs.
        QList<QByteArray> argv8{QFile::encodeName(Program)};
        for (const QString &argument : arguments)
            argv8.append(argument.toUtf8());
        std::vector<char *> argv;
        for (QByteArray &argument : argv8)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        // The locale stableEnvironment also sets. Any LC_ALL that was inherited is dropped and
        // this one appended, so the system messages the tests compare, such as "Broken pipe", are
        // in English.
        QByteArray locale("LC_ALL=C.UTF-8");
        std::vector<char *> envp;
        for (char **e = environ; *e; ++e) {
            if (qstrncmp(*e, "LC_ALL=", 7) != 0)
                envp.push_back(*e);
        }
        envp.push_back(locale.data());
        envp.push_back(nullptr);

        // Signals as a shell leaves them: QProcess ignores SIGPIPE in this
        // process, and an ignored signal stays ignored across exec.
        posix_spawnattr_t attributes;
        // In the child every signal except ignoredSignal gets its default action, and none is
        // blocked.
        posix_spawnattr_init(&attributes);
        sigset_t all;
        sigset_t none;
        sigfillset(&all);
        sigemptyset(&none);
        // An ignored signal stays ignored across exec: this process ignores
        // it for the moment of the spawn.
        struct sigaction ignore = {};
        struct sigaction before = {};
        ignore.sa_handler = SIG_IGN;
        if (ignoredSignal != 0) {
            // Taking it out of the default set lets the SIG_IGN installed next pass into the
            // child. The action saved in `before` is put back right after the spawn.
            sigdelset(&all, ignoredSignal);
            ::sigaction(ignoredSignal, &ignore, &before);
        }
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

        // posix_spawn takes a path, not a name looked up in PATH. m_pid is set only on success.
        const int rc = ::posix_spawn(&m_pid, argv[0], &actions, &attributes, argv.data(), envp.data());
        if (ignoredSignal != 0)
            ::sigaction(ignoredSignal, &before, nullptr);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        // The child's end of the input is closed here, so once this process closes m_in the
        // program reads end of file.
        m_in = in[1];
        // Without closing out[1], the read end would never reach end of file after the child
        // exits, and ReadOutputToEnd would block.
        if (!discardOutput) {
            ::close(out[1]);
            m_out = out[0];
        }
        // A failed spawn still returns with both descriptors kept in m_in and m_out, so the
        // destructor closes them.
        return rc == 0;
    }

    // Writes all the bytes to the child's standard input; false when the
    // child stopped reading.
    bool Write(const char *data, qsizetype size)
    {
        // write may take fewer bytes than asked, and the loop goes on from where it stopped. n <=
        // 0 covers a failed write, for instance once the child no longer reads.
        while (size > 0) {
            const ssize_t n = ::write(m_in, data, size_t(size));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            data += n;
            size -= n;
        }
        return true;
    }
    // Closing the input is what ends a program that reads until end of file.
    void CloseInput() { closeFd(m_in); }

    // The child's peak resident memory so far (VmHWM), in KiB; -1 when it
    // cannot be read. Its own figure: ru_maxrss at exit would also count
    // this process's memory, which a spawned child shares until its exec.
    qint64 PeakKiB() const
    {
        // /proc/<pid>/status exists only until the child is reaped, so PeakKiB must come before
        // Wait. For a line such as "VmHWM:    5120 kB", mid(6) drops the label, and trimmed plus
        // split(' ') leave the number first.
        QFile status(QStringLiteral("/proc/%1/status").arg(m_pid));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
        return -1;
    }
    void CloseOutput() { closeFd(m_out); }
    // The raw descriptor, for tests that read only part of the output, as
    // closedPipeIsReportedNotFatal reads ten bytes.
    int OutputFd() const { return m_out; }
    // Everything the program writes until it closes its output.
    QByteArray ReadOutputToEnd() const
    {
        // Reads until end of file or an error and returns what it got; EINTR is retried.
        QByteArray out;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_out, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return out;
            out.append(buffer, n);
        }
    }
    // kill(2) on the child's pid; true when the signal was sent.
    bool Signal(int signal) const { return ::kill(m_pid, signal) == 0; }
    pid_t Pid() const { return m_pid; }

    // Waits for the end; the raw wait status.
    bool Wait(int &status)
    {
        // The input is closed first, so that a program still reading it can reach its end; the
        // output is closed only after reaping. When a child writes more than a pipe holds, its
        // output must be read, for example with ReadOutputToEnd, before calling Wait.
        CloseInput();
        pid_t done;
        do {
            done = ::waitpid(m_pid, &status, 0);
        } while (done < 0 && errno == EINTR);
        CloseOutput();
        return done == m_pid;
    }

    // Closes what is still open. It neither waits for the child nor signals it.
    ~Child()
    {
        CloseInput();
        CloseOutput();
    }

private:
    // Setting fd to -1 turns a second close, from Wait and then from the destructor, into nothing.
    static void closeFd(int &fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    // -1 until Start. m_out stays -1 when the output was discarded.
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
};

// Text of all sorts, the same on every call: words, line breaks of all three
// kinds, accents, CJK and characters beyond the BMP.
QByteArray textBlock(qsizetype size)
{
    // static, so every call builds from the same pieces, and the same size gives back the same
    // text.
    static const QByteArray pieces[] = {
        "The quick brown fox ",      "jumps over\n",      "the lazy dog.\r\n", "Caf\xC3\xA9 ",
        "\xE6\x97\xA5\xE6\x9C\xAC ", "\xF0\x9F\x98\x80!", "old\rmac ",         "\ttabbed  spaced ",
    };
    QByteArray block;
    // The loop below adds whole pieces until the size is reached, so the block can run past `size`
    // by part of a piece; 32 bytes more than the longest piece covers that.
    block.reserve(size + 32);
    for (int i = 0; block.size() < size; i = (i * 7 + 3) % 8)
        block += pieces[i];
    // Cut at a character boundary.
    while (block.size() > size || (block.size() > 0 && (uchar(block.back()) & 0xC0) == 0x80)
           || (block.size() > 0 && uchar(block.back()) >= 0xC0))
        block.chop(1);
    // The loop drops any trailing byte that is a continuation or a lead. A multi-byte character at
    // the end is removed whole, even when complete, so the block holds at most `size` bytes and
    // can be a few bytes shorter, but it is always valid UTF-8.
    return block;
}

// The core's own conversion of the whole text in memory, as huewhirl writes
// it to standard output.
QByteArray inMemory(const QString &text, const ConvertOptions &options, const PaletteModel &palette = PaletteModel())
{
    // OutputFormat::Font builds the whole fragment in memory. The '\n' is what the program adds
    // after the fragment on standard output, as every runs row shows.
    return FragmentRecipe{asTextBox(text), options, palette, OutputFormat::Font}.Build().toUtf8() + '\n';
}

// The arguments that ask for the options of a stretched run.
QStringList stretchArguments(const ConvertOptions &options)
{
    // "-c" always, since stretched runs are compared coloured. The names come from InfoOf for the
    // sequence and the space, so they are the words the parser takes. Callers add -e and the
    // inputs.
    QStringList arguments{"-c", "--fit", QString(InfoOf(options.sequence).name), "--space",
                          QString(InfoOf(options.space).name)};
    if (options.firstLetterLarger)
        arguments << "-l";
    if (!options.wholeCharacters)
        arguments << "--code-points";
    return arguments;
}

} // namespace

// QtTest runs the private slots in the order they are declared, with init before each one and
// cleanup after it. A slot with a _data twin runs once per row.
class TestHuewhirl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The parts.
    void decoderTakesEveryCharacterCutAnywhere();
    void decoderStopsAtTheFirstBadSequence_data();
    void decoderStopsAtTheFirstBadSequence();
    void lineBreaksAsTheTextBoxHoldsThem_data();
    void lineBreaksAsTheTextBoxHoldsThem();
    void paletteLoadsAsOpenPaletteDoes_data();
    void paletteLoadsAsOpenPaletteDoes();
    void namesComeBackByteForByte_data();
    void namesComeBackByteForByte();
    void templateAndStylesParsed_data();
    void templateAndStylesParsed();

    // The program.
    void runs_data();
    void runs();
    void shellRuns_data();
    void shellRuns();
    void helpTellsOptionsAndStatuses();
    void sameAsTheWindow_data();
    void sameAsTheWindow();
    void everyFormatAsTheEngineWritesIt();
    void chunkEdgesChangeNothing();
    void palettesAsTheWindowOpensThem();
    void filesAreReadInOrderAsOneText();
    void missingInputFailsBeforeAnyOutput();
    void unreadableInputFailsBeforeAnyOutput();
    void namedPipeInput();
    void outputFileAsSaveToFile();
    void outputFileFailures_data();
    void outputFileFailures();
    void lateBadInputLeavesOutputFileUntouched();
    void fullDiskLeavesOutputFileUntouched();
    void fullStandardOutput();
    void closedPipeIsReportedNotFatal_data();
    void closedPipeIsReportedNotFatal();
    void fifoWhoseReaderLeavesIsNamed();
    void nonBlockingInputIsWaitedFor();
    void memoryStaysFlatForAGibibyte();
    void killedWriteLeavesNoTemporaryFile_data();
    void killedWriteLeavesNoTemporaryFile();

    // The colour choices.
    void gradientLaidOverTheBoxes_data();
    void gradientLaidOverTheBoxes();
    void presetsLoadAsPaletteFiles();
    void stretchedAsTheCoreConverts_data();
    void stretchedAsTheCoreConverts();
    void charactersAcrossTheReadEdge_data();
    void charactersAcrossTheReadEdge();
    void pipedPiecesColourAsTheFile_data();
    void pipedPiecesColourAsTheFile();
    void stretchedFromALongPipe();
    void lineCountsKeepMemoryFlat();
    void fullTemporaryFolder();
    void badInputStopsTheTemporaryCopy_data();
    void badInputStopsTheTemporaryCopy();

private:
    // A name in the current test's own temporary folder.
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Made in init and dropped in cleanup, so each test, and each data row, starts in an empty
    // folder. Tests that list its entries rely on this.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Set once in initTestCase. The tests that mount a small tmpfs skip when it is false.
    bool m_privateMounts = false;
    SmallDisk m_disk;
};

void TestHuewhirl::initTestCase()
{
    // Every test starts the program, so a missing build stops the run here and names the path.
    QVERIFY2(QFile::exists(Program), qPrintable(Program));
    // The program started from here sees the small full disk too.
    m_privateMounts = enterPrivateMounts();
}

void TestHuewhirl::init()
{
    // A fresh folder for every test function and every data row.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestHuewhirl::cleanup()
{
    // The small disk is mounted inside m_dir, so it is unmounted before the folder is removed.
    // Unmount is called even when no test mounted one.
    m_disk.Unmount();
    m_dir.reset();
}

void TestHuewhirl::decoderTakesEveryCharacterCutAnywhere()
{
    // Steps of 1, 2, 3 and 5 bytes cut the two-, three- and four-byte sequences at every inner
    // position; step 0 decodes everything at once.
    const QString text = everyKindOfCharacter();
    const QByteArray bytes = text.toUtf8();
    for (qsizetype step : {0, 1, 2, 3, 5}) {
        const Decoded decoded = decode(bytes, step);
        QVERIFY2(decoded.ok, qPrintable(QString::number(step)));
        QCOMPARE(decoded.text, text);
    }
    // Two pieces, cut at every byte.
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        Utf8Decoder decoder;
        // UTF-16 never needs more units than UTF-8 has bytes, so bytes.size() plus slack is enough
        // here without RoomNeeded.
        std::vector<char16_t> out(size_t(bytes.size()) + 8);
        char16_t *end = decoder.Decode(bytes.constData(), cut, out.data());
        end = decoder.Decode(bytes.constData() + cut, bytes.size() - cut, end);
        QVERIFY(decoder.Finish());
        QCOMPARE(QString::fromUtf16(out.data(), end - out.data()), text);
    }
}

void TestHuewhirl::decoderStopsAtTheFirstBadSequence_data()
{
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("atEnd");

    // Each row gives the bytes, the offset of the first byte of the first bad sequence, the text
    // decoded before it, and whether the input ended inside a sequence. In "ab\x80" the stray byte
    // is at offset 2, after "ab".
    QTest::newRow("stray continuation") << Bytes("ab\x80") << qint64(2) << "ab" << false;
    QTest::newRow("C0 overlong") << Bytes("a\xC0\xAF") << qint64(1) << "a" << false;
    QTest::newRow("C1 overlong") << Bytes("\xC1\xBF") << qint64(0) << "" << false;
    QTest::newRow("E0 overlong") << Bytes("x\xE0\x9F\xBF") << qint64(1) << "x" << false;
    QTest::newRow("F0 overlong") << Bytes("\xF0\x8F\xBF\xBF") << qint64(0) << "" << false;
    QTest::newRow("surrogate D800") << Bytes("ok\xED\xA0\x80") << qint64(2) << "ok" << false;
    QTest::newRow("surrogate DFFF") << Bytes("\xED\xBF\xBF") << qint64(0) << "" << false;
    QTest::newRow("above 10FFFF") << Bytes("\xF4\x90\x80\x80") << qint64(0) << "" << false;
    QTest::newRow("F5 lead") << Bytes("\xF5\x80\x80\x80") << qint64(0) << "" << false;
    QTest::newRow("FF") << Bytes("\xC3\xA9\xFF") << qint64(2) << QString::fromUtf8("\xC3\xA9") << false;
    QTest::newRow("cut short by ASCII") << Bytes("\xE2\x82"
                                                 "A")
                                        << qint64(0) << "" << false;
    // The sequence cut short by a lead fails at its own first byte, offset 1. Nothing of the
    // complete sequence after it is decoded.
    QTest::newRow("cut short by a lead") << Bytes("a\xF0\x9F\x98\xF0\x9F\x98\x80") << qint64(1) << "a" << false;
    // The only row with atEnd true: the input runs out inside a sequence instead of meeting a bad
    // byte.
    QTest::newRow("ends inside") << Bytes("end\xE2\x82") << qint64(3) << "end" << true;
    // Two bad bytes in a row: only the first is reported, at offset 3, after the one good
    // sequence.
    QTest::newRow("first of two faults") << Bytes("\xE2\x82\xAC\x80\xFF") << qint64(3)
                                         << QString::fromUtf8("\xE2\x82\xAC") << false;
}

void TestHuewhirl::decoderStopsAtTheFirstBadSequence()
{
    QFETCH(Bytes, bytes);
    QFETCH(qint64, offset);
    QFETCH(QString, before);
    QFETCH(bool, atEnd);
    // What is decoded before the fault, and where the fault is, do not
    // depend on where the chunks are cut.
    for (qsizetype step : {0, 1, 2, 3}) {
        const Decoded decoded = decode(bytes, step);
        QVERIFY(!decoded.ok);
        QCOMPARE(decoded.errorOffset, offset);
        QCOMPARE(decoded.text, before);
        QCOMPARE(decoded.atEnd, atEnd);
    }
}

void TestHuewhirl::lineBreaksAsTheTextBoxHoldsThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<qint64>("lines");

    // lines is LineBreaks::Line() after the whole text. The empty line after a final break counts,
    // so "a\nb\n" has three lines.
    QTest::newRow("none") << "abc"
                          << "abc" << qint64(1);
    QTest::newRow("LF") << "a\nb\n"
                        << "a\r\nb\r\n"
                        << qint64(3);
    QTest::newRow("CR LF") << "a\r\nb"
                           << "a\r\nb" << qint64(2);
    // QPlainTextEdit takes a pasted lone CR for a paragraph break.
    QTest::newRow("lone CR") << "a\rb\r"
                             << "a\r\nb\r\n"
                             << qint64(3);
    // The first CR is a break of its own and the CR LF after it is one more: two breaks, three
    // lines.
    QTest::newRow("CR CR LF") << "a\r\r\nb"
                              << "a\r\n\r\nb" << qint64(3);
    QTest::newRow("LF CR") << "a\n\rb"
                           << "a\r\n\r\nb" << qint64(3);
    // The separators and the two frame characters become CR LF in the text, yet the count stays 1:
    // Line() counts only breaks made of CR and LF.
    QTest::newRow("separators") << QString::fromUtf16(u"a\u2028b\u2029c\uFDD0d\uFDD1e") << "a\r\nb\r\nc\r\nd\r\ne"
                                << qint64(1);
    // These pass through unchanged: only CR, LF and the four characters asTextBox lists become
    // breaks.
    QTest::newRow("others pass") << QString::fromUtf16(u"\u0085\u000B\u000C\u2027\u202A")
                                 << QString::fromUtf16(u"\u0085\u000B\u000C\u2027\u202A") << qint64(1);
}

void TestHuewhirl::lineBreaksAsTheTextBoxHoldsThem()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(qint64, lines);
    QCOMPARE(asTextBox(text), expected); // the test's own rule agrees
    // Two pieces, cut at every unit: a CR LF across the cut is one break.
    for (qsizetype cut = 0; cut <= text.size(); ++cut) {
        LineBreaks breaks;
        // Room for the whole text at once, since a lone CR grows into CR LF.
        std::vector<char16_t> out(size_t(LineBreaks::RoomNeeded(text.size())) + 1);
        const char16_t *in = QStringView(text).utf16();
        // The same LineBreaks object takes both pieces, so a CR that ends the first piece and an
        // LF that starts the second are joined into one break.
        char16_t *end = breaks.Normalise(in, cut, out.data());
        end = breaks.Normalise(in + cut, text.size() - cut, end);
        QCOMPARE(QString::fromUtf16(out.data(), end - out.data()), expected);
        QCOMPARE(breaks.Line(), lines);
    }
}

void TestHuewhirl::paletteLoadsAsOpenPaletteDoes_data()
{
    // 0 stands for a file that names no end box; it becomes std::nullopt below.
    QTest::addColumn<int>("colorCount");
    QTest::addColumn<int>("endBox"); // 0: the file names none

    QTest::newRow("1 colour") << 1 << 0;
    QTest::newRow("2 colours") << 2 << 0;
    QTest::newRow("16 colours") << 16 << 0;
    QTest::newRow("64 colours") << 64 << 0;
    // 100 colours is more than PaletteModel::BoxCount. The extra colours are dropped, and `filled`
    // is capped at BoxCount.
    QTest::newRow("100 colours") << 100 << 0;
    QTest::newRow("own file, end 9") << 64 << 9;
    QTest::newRow("3 colours, end 40") << 3 << 40;
    // No colours, only an end box: nothing is filled, and the end box must still come out as the
    // editor leaves it.
    QTest::newRow("no colours, end 5") << 0 << 5;
}

void TestHuewhirl::paletteLoadsAsOpenPaletteDoes()
{
    QFETCH(int, colorCount);
    QFETCH(int, endBox);
    QList<Rgb> colors;
    // The colours differ from box to box, and i % 256 keeps each component in range, so a colour
    // put in the wrong box shows.
    for (int i = 0; i < colorCount; ++i)
        colors.append(Rgb{ColorComponent(i % 256), ColorComponent(255 - i % 256), ColorComponent(77)});
    const std::optional<int> end = endBox ? std::optional<int>(endBox) : std::nullopt;

    // Starting from a palette that differs everywhere, with its end box
    // elsewhere, so that every change shows.
    PaletteModel byEditor = distinctPalette(30);
    RecordingPaletteView view;
    // The editor's LoadPalette, driven through a recording view, is the reference.
    // LoadPaletteColors must leave the same colours in every box and the same end box.
    PaletteEditor editor(byEditor, view);
    editor.LoadPalette(colors, end);

    PaletteModel byFunction = distinctPalette(30);
    const int filled = LoadPaletteColors(byFunction, colors, end);
    QCOMPARE(filled, qMin(colorCount, int(PaletteModel::BoxCount)));
    QCOMPARE(byFunction.EndBox(), byEditor.EndBox());
    for (int box = 0; box < PaletteModel::BoxCount; ++box)
        QCOMPARE(byFunction.ColorOf(box), byEditor.ColorOf(box));
}

void TestHuewhirl::namesComeBackByteForByte_data()
{
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<QString>("shown");

    // `shown` is what PathForDisplay gives. Each byte that is not part of valid UTF-8 becomes \xHH
    // in upper-case hex, and so do control characters, tab and newline included; everything else
    // is shown as it is.
    QTest::newRow("ASCII") << Bytes("a/b.txt") << "a/b.txt";
    QTest::newRow("accents") << Bytes("caf\xC3\xA9") << QString::fromUtf8("caf\xC3\xA9");
    QTest::newRow("beyond the BMP") << Bytes("\xF0\x9F\x98\x80") << QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("U+FFFD itself") << Bytes("\xEF\xBF\xBD") << QString::fromUtf8("\xEF\xBF\xBD");
    QTest::newRow("byte FF") << Bytes("no\xFF") << "no\\xFF";
    QTest::newRow("Latin-1") << Bytes("caf\xE9") << "caf\\xE9";
    QTest::newRow("overlong slash") << Bytes("a\xC0\xAF"
                                             "b")
                                    << "a\\xC0\\xAFb";
    QTest::newRow("surrogate") << Bytes("\xED\xA0\x80") << "\\xED\\xA0\\x80";
    QTest::newRow("cut short") << Bytes("\xE2\x82z") << "\\xE2\\x82z";
    QTest::newRow("above U+10FFFF") << Bytes("\xF4\x90\x80\x80") << "\\xF4\\x90\\x80\\x80";
    // Only the bad byte is escaped; the valid sequence after it is shown as text.
    QTest::newRow("valid after invalid") << Bytes("\xFF\xC3\xA9") << QString::fromUtf8("\\xFF\xC3\xA9");
    QTest::newRow("control characters") << Bytes("a\x1B[2J\x7F\tb\n") << "a\\x1B[2J\\x7F\\x09b\\x0A";
}

void TestHuewhirl::namesComeBackByteForByte()
{
    QFETCH(Bytes, bytes);
    QFETCH(QString, shown);
    // PathFromBytes must keep every byte, valid or not, so that PathToBytes gives the same bytes
    // back.
    const QString name = PathFromBytes(bytes);
    QCOMPARE(PathToBytes(name), bytes);
    QCOMPARE(PathForDisplay(name), shown);
    // Valid UTF-8 reads as UTF-8 does.
    if (!shown.contains(QLatin1String("\\x")))
        QCOMPARE(name, QString::fromUtf8(bytes));
    // What is shown is valid UTF-8 whatever the name.
    QCOMPARE(QString::fromUtf8(PathForDisplay(name).toUtf8()), shown);
}

void TestHuewhirl::templateAndStylesParsed_data()
{
    // error is empty when the parse should succeed; colourTemplate and styles are checked only
    // then.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("templateFormat"); // the row asks for -f template
    QTest::addColumn<QString>("error");       // empty: parsed
    QTest::addColumn<QString>("colourTemplate");
    QTest::addColumn<QList<bool>>("styles"); // bold, italic, underline, strikethrough

    const QList<bool> plain{false, false, false, false};
    QTest::newRow("no style") << QStringList() << false << QString() << QString() << plain;
    QTest::newRow("--bold") << QStringList{"--bold"} << false << QString() << QString()
                            << QList<bool>{true, false, false, false};
    QTest::newRow("--italic") << QStringList{"--italic"} << false << QString() << QString()
                              << QList<bool>{false, true, false, false};
    QTest::newRow("--underline") << QStringList{"--underline"} << false << QString() << QString()
                                 << QList<bool>{false, false, true, false};
    QTest::newRow("--strike") << QStringList{"--strike"} << false << QString() << QString()
                              << QList<bool>{false, false, false, true};
    // Options in any order, with -f css between the styles, still set all four.
    QTest::newRow("all four, with a format")
        << QStringList{"--strike", "-f", "css", "--bold", "--underline", "--italic"} << false << QString() << QString()
        << QList<bool>{true, true, true, true};

    QTest::newRow("--template") << QStringList{"-f", "template", "--template", "&x&{h1}&{h2}&{h3}&{h4}&{h5}&{h6}"}
                                << true << QString() << "&x&{h1}&{h2}&{h3}&{h4}&{h5}&{h6}" << plain;
    QTest::newRow("--template=, styled") << QStringList{"--template=<{HEX}>", "--bold", "-f", "template"} << true
                                         << QString() << "<{HEX}>" << QList<bool>{true, false, false, false};
    // An empty template is accepted and kept empty.
    QTest::newRow("empty template") << QStringList{"-f", "template", "--template", ""} << true << QString() << ""
                                    << plain;
    QTest::newRow("unknown placeholder") << QStringList{"-f", "template", "--template", "[{red}]"} << true
                                         << "--template: unknown placeholder '{red}'." << QString() << plain;
    // Positions are counted in characters from 1. In "&{hex" the '{' is the second character, and
    // in "{hex}}" the lone '}' is the sixth.
    QTest::newRow("unclosed brace") << QStringList{"--template", "&{hex"} << false
                                    << "--template: unclosed '{' at character 2 (write {{ for a brace)." << QString()
                                    << plain;
    QTest::newRow("lone brace") << QStringList{"--template", "{hex}}"} << false
                                << "--template: lone '}' at character 6 (write }} for a brace)." << QString() << plain;
    QTest::newRow("-f template alone") << QStringList{"-f", "template"} << true << "-f template needs --template."
                                       << QString() << plain;
    QTest::newRow("--template alone") << QStringList{"--template", "{hex}"} << false << "--template needs -f template."
                                      << QString() << plain;
    // --template needs the template format, even when another format is given in --format= form.
    QTest::newRow("--template with another format") << QStringList{"--format=bbcode", "--template", "{hex}"} << false
                                                    << "--template needs -f template." << QString() << plain;
    // A bad template is named before the missing format.
    QTest::newRow("--template alone, unknown placeholder")
        << QStringList{"--template", "{hue}"} << false << "--template: unknown placeholder '{hue}'." << QString()
        << plain;
    // A byte that is no UTF-8 (as main() hands it on) is named where it is,
    // not written as '?'.
    QTest::newRow("byte FF in the template")
        << QStringList{"-f", "template", "--template", PathFromBytes("\xFF{hex}")} << true
        << "--template: the byte \\xFF at character 1 is not UTF-8." << QString() << plain;
    // The emoji is one character and "a" the second, so the lead byte of the cut sequence is
    // character 3.
    QTest::newRow("a cut sequence after an emoji")
        << QStringList{"-f", "template", "--template",
                       PathFromBytes("\xF0\x9F\x98\x80"
                                     "a\xC3({hex}")}
        << true << "--template: the byte \\xC3 at character 3 is not UTF-8." << QString() << plain;
    // Characters as a user counts them: an emoji is one.
    const QString emoji = QStringLiteral("\U0001F600");
    QTest::newRow("lone brace after an emoji")
        << QStringList{"-f", "template", "--template", emoji + "}"} << true
        << "--template: lone '}' at character 2 (write }} for a brace)." << QString() << plain;
    // 600 emoji are 1200 UTF-16 units and 2400 UTF-8 bytes, yet with "{hex}" only 605 characters,
    // which is within 1000. 1001 emoji are 1001 characters, so the next row is refused.
    QTest::newRow("600 emoji") << QStringList{"-f", "template", "--template", emoji.repeated(600) + "{hex}"} << true
                               << QString() << emoji.repeated(600) + "{hex}" << plain;
    QTest::newRow("1001 emoji") << QStringList{"-f", "template", "--template", emoji.repeated(1001)} << true
                                << "--template: the template is longer than 1000 characters." << QString() << plain;
}

void TestHuewhirl::templateAndStylesParsed()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, templateFormat);
    QFETCH(QString, error);
    QFETCH(QString, colourTemplate);
    QFETCH(QList<bool>, styles);

    QString said;
    // ParseCommandLine takes the arguments with the program's name first and writes its message
    // into `said`.
    const std::optional<CommandLine> line = ParseCommandLine(QStringList{"huewhirl"} + arguments, said);
    QCOMPARE(said, error);
    // A parsed result and a message exclude each other.
    QCOMPARE(line.has_value(), error.isEmpty());
    if (!line)
        return;
    QCOMPARE(line->options.colourTemplate, colourTemplate);
    // Only rows that ask for -f template check the format.
    if (templateFormat)
        QCOMPARE(line->format, OutputFormat::Template);
    // The styles are compared in the column's order: bold, italic, underline, strikethrough.
    QCOMPARE(
        (QList<bool>{line->options.bold, line->options.italic, line->options.underline, line->options.strikethrough}),
        styles);
}

void TestHuewhirl::runs_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Bytes>("input");
    QTest::addColumn<Bytes>("out");
    QTest::addColumn<int>("status");
    QTest::addColumn<Bytes>("err");

    const Bytes none;
    // Every usage error ends with this second line.
    const Bytes seeHelp = "huewhirl: 'huewhirl --help' lists the options.\n";
    const Bytes Hi = "Hi";

    // Without options the line break becomes a space and nothing else changes. Standard output
    // always ends with one '\n' after the fragment.
    QTest::newRow("no option") << QStringList() << Bytes("a b\r\nc d") << Bytes("a b c d\n") << 0 << none;
    // Two characters take two colour steps, from the default palette's boxes 0 and 1.
    QTest::newRow("-c") << QStringList{"-c"} << Hi << Bytes("<font color=\"000000\">H<font color=\"080000\">i\n") << 0
                        << none;
    QTest::newRow("--colorize") << QStringList{"--colorize"} << Hi
                                << Bytes("<font color=\"000000\">H<font color=\"080000\">i\n") << 0 << none;
    QTest::newRow("-u") << QStringList{"-u"} << Bytes("ab \xC3\xA9") << Bytes("AB \xC3\x89\n") << 0 << none;
    QTest::newRow("--caps") << QStringList{"--caps"} << Bytes("ab") << Bytes("AB\n") << 0 << none;
    QTest::newRow("-l") << QStringList{"-l"} << Bytes("ab cd")
                        << Bytes("<font size=+1>a<font size=-1>b <font size=+1>c<font size=-1>d\n") << 0 << none;
    QTest::newRow("--first-larger, CR LF")
        << QStringList{"--first-larger"} << Bytes("a\r\nb")
        << Bytes("<font size=+1>a<font size=-1> <font size=+1><font size=+1>b\n") << 0 << none;
    QTest::newRow("-cl") << QStringList{"-cl"} << Hi
                         << Bytes("<font color=\"000000\"><font size=+1>H<font color=\"080000\"><font size=-1>i\n") << 0
                         << none;
    // With end box 1 the colours cycle over boxes 0 and 1 only: a takes box 0, b box 1, and c box
    // 0 again.
    QTest::newRow("-e 1") << QStringList{"-c", "-e", "1"} << Bytes("abc")
                          << Bytes("<font color=\"000000\">a<font color=\"080000\">b<font color=\"000000\">c\n") << 0
                          << none;
    QTest::newRow("--end-box=1") << QStringList{"-c", "--end-box=1"} << Bytes("abc")
                                 << Bytes("<font color=\"000000\">a<font color=\"080000\">b<font color=\"000000\">c\n")
                                 << 0 << none;
    QTest::newRow("-f font") << QStringList{"-f", "font"} << Hi << Bytes("Hi\n") << 0 << none;
    QTest::newRow("--bold --underline") << QStringList{"--bold", "--underline"} << Hi << Bytes("<b><u>Hi\n") << 0
                                        << none;
    QTest::newRow("-cl --bold --italic -f hex") << QStringList{"-cl", "--bold", "--italic", "-f", "hex"} << Hi
                                                << Bytes("&#000000&l&oH&#080000&l&oi\n") << 0 << none;
    // An empty input still gives the final '\n'.
    QTest::newRow("empty text") << QStringList{"-cul"} << none << Bytes("\n") << 0 << none;
    // "-" as a FILE argument names standard input.
    QTest::newRow("- is standard input") << QStringList{"-u", "-"} << Hi << Bytes("HI\n") << 0 << none;
    // A byte-order mark at the start is dropped before conversion, so x takes the first colour.
    QTest::newRow("byte-order mark skipped")
        << QStringList{"-c"} << Bytes("\xEF\xBB\xBFx") << Bytes("<font color=\"000000\">x\n") << 0 << none;
    // The name and the description in the columns they always had, then
    // what each medium shows, as its row says.
    const Bytes formats =
        "font         Classic HTML (font tags)   every style, larger letter a size up, any colour\n"
        "css          HTML with CSS              every style, larger letter a size up, any colour\n"
        "bbcode       Forum (BBCode)             every style, larger letter a size up, any colour\n"
        "ansi         Terminal (ANSI colours)    every style, larger letter bold, any colour\n"
        "hex          Game chat (&#RRGGBB)       every style, larger letter bold, any colour\n"
        "minimessage  Minecraft (MiniMessage)    every style, larger letter bold, any colour\n"
        "legacy       Minecraft (section codes)  every style, larger letter bold, any colour\n"
        "irc          IRC (mIRC colours)         every style, larger letter bold, mIRC's 16 colours\n"
        "discord      Discord (ANSI block)       bold and underline, larger letter bold, "
        "Discord's 8 colours\n"
        "pango        GTK (Pango markup)         every style, larger letter a size up, any colour\n"
        "ansi256      Terminal (256 colours)     every style, larger letter bold, xterm's 240 colours\n"
        "template     Custom\u2026                    no styles, no larger letter, any colour\n";
    QTest::newRow("--list-formats") << QStringList{"--list-formats"} << none << formats << 0 << none;
    QTest::newRow("--version") << QStringList{"--version"} << none << Bytes("huewhirl " HUEWHIRLER_VERSION "\n") << 0
                               << none;

    // Usage errors go to standard error with EX_USAGE, and nothing is written to standard output.
    QTest::newRow("unknown option") << QStringList{"-q"} << Hi << none << EX_USAGE
                                    << Bytes("huewhirl: unknown option 'q'.\n") + seeHelp;
    QTest::newRow("unknown long option") << QStringList{"--colourise"} << Hi << none << EX_USAGE
                                         << Bytes("huewhirl: unknown option 'colourise'.\n") + seeHelp;
    QTest::newRow("unknown format") << QStringList{"-f", "rtf"} << Hi << none << EX_USAGE
                                    << Bytes("huewhirl: unknown format 'rtf'; --list-formats lists them.\n") + seeHelp;
    QTest::newRow("missing value") << QStringList{"-e"} << Hi << none << EX_USAGE
                                   << Bytes("huewhirl: missing value after '-e'.\n") + seeHelp;
    // 0 and 64 lie outside 1-63, and so does -1; "x" and "1.5" are not whole numbers. Each gets
    // the same message, with the value quoted as given.
    for (const char *box : {"0", "64", "-1", "x", "1.5"}) {
        QTest::addRow("end box %s", box) << QStringList{"-e", box} << Hi << none << EX_USAGE
                                         << Bytes("huewhirl: the end box '") + box + "' is not a box from 1 to 63.\n"
                + seeHelp;
    }
    // The colour choices: each option and value taken...
    const QString preset = QString(PalettePresets().first().name);
    // Without -c these options are parsed but change nothing, so each row's output is the plain
    // "Hi\n". The rows check only that each spelling and value is accepted.
    for (const QStringList &arguments : QList<QStringList>{{"-s", "rgb"},
                                                           {"--space", "oklab"},
                                                           {"--space=oklch"},
                                                           {"--fit", "cycle"},
                                                           {"--fit", "line"},
                                                           {"--fit=text"},
                                                           {"--code-points"},
                                                           {"--preset", preset},
                                                           {"-g", "red,#00f"},
                                                           {"--gradient=#000000,rebeccapurple,#FFF"},
                                                           {"-g", "red,lime", "-e", "5"}})
        QTest::addRow("%s", qPrintable(arguments.join(' '))) << arguments << Hi << Bytes("Hi\n") << 0 << none;
    Bytes presets;
    for (const PalettePreset &each : PalettePresets())
        presets += QString(each.name).toUtf8() + '\n';
    // The list comes out despite the invalid gradient "x" after it, with no error and status 0.
    QTest::newRow("--list-presets") << QStringList{"--list-presets", "-g", "x"} << none << presets << 0 << none;
    // ... and every bad word named.
    const struct
    {
        QStringList arguments;
        const char *message;
    } badWords[] = {
        {{"-s", "hsl"}, "unknown colour space 'hsl'; it is one of rgb, oklab, oklch."},
        {{"--space", "OkLab"}, "unknown colour space 'OkLab'; it is one of rgb, oklab, oklch."},
        {{"--fit", "word"}, "unknown fit 'word'; it is one of cycle, line, text."},
        {{"--fit=Line"}, "unknown fit 'Line'; it is one of cycle, line, text."},
        {{"--preset", "no-such-preset"}, "unknown preset 'no-such-preset'; --list-presets lists them."},
        {{"-g", "#12345,red"}, "the colour '#12345' is not #RRGGBB, #RGB or a CSS colour name."},
        {{"-g", "red,#ggg"}, "the colour '#ggg' is not #RRGGBB, #RGB or a CSS colour name."},
        {{"--gradient", "red,notacolour,blue"}, "the colour 'notacolour' is not #RRGGBB, #RGB or a CSS colour name."},
        {{"-g", "red,,blue"}, "the gradient 'red,,blue' has an empty colour."},
        {{"-g", "red,"}, "the gradient 'red,' has an empty colour."},
        {{"-g", "red"}, "the gradient 'red' has fewer than two colours."},
        {{"--fit"}, "missing value after '--fit'."},
        {{"-p", "a.gpl", "--preset", preset}, "--palette and --preset exclude each other; give one of them."},
        {{"-g", "red,blue", "-p", "a.gpl"}, "--palette and --gradient exclude each other; give one of them."},
        {{"--preset", preset, "--gradient=red,blue"}, "--preset and --gradient exclude each other; give one of them."},
        {{"--preset", preset, "-p", "a.gpl", "-g", "red,blue"},
         "--palette and --preset exclude each other; give one of them."},
        {{"--template", "&#{hex}"}, "--template needs -f template."},
        {{"-f", "hex", "--template=&#{hex}"}, "--template needs -f template."},
        {{"--template", "&#{hue}"}, "--template: unknown placeholder '{hue}'."},
    };
    for (const auto &bad : badWords) {
        QTest::addRow("%s", qPrintable(bad.arguments.join(' ')))
            << bad.arguments << Hi << none << EX_USAGE << Bytes("huewhirl: ") + bad.message + "\n" + seeHelp;
    }
    // Bad input on a stretched run: the text before it, counted alone.
    for (const char *fit : {"line", "text"}) {
        // A stretched run stops at bad input like the cycle does: the same text before it and the
        // same message.
        QTest::addRow("invalid UTF-8, --fit %s", fit)
            << QStringList{"-u", "--fit", fit} << Bytes("ab\ncd\xC3(") << Bytes("AB CD") << EX_DATAERR
            << Bytes("huewhirl: standard input: invalid UTF-8 at byte offset 5 (line 2)\n");
    }

    // A missing input, or a folder given as one, and likewise for palettes, gives EX_NOINPUT in
    // the system's words and nothing on standard output.
    QTest::newRow("missing file") << QStringList{"no-such-file"} << Hi << none << EX_NOINPUT
                                  << Bytes("huewhirl: no-such-file: No such file or directory\n");
    QTest::newRow("folder") << QStringList{"."} << Hi << none << EX_NOINPUT << Bytes("huewhirl: .: Is a directory\n");
    QTest::newRow("missing palette") << QStringList{"-p", "none.gpl"} << Hi << none << EX_NOINPUT
                                     << Bytes("huewhirl: none.gpl: No such file or directory\n");
    QTest::newRow("folder as palette") << QStringList{"-p", "."} << Hi << none << EX_NOINPUT
                                       << Bytes("huewhirl: .: Is a directory\n");
    // The text before the fault is written, as iconv writes it.
    QTest::newRow("invalid UTF-8") << QStringList{"-u"} << Bytes("ab\ncd\xC3(") << Bytes("AB CD") << EX_DATAERR
                                   << Bytes("huewhirl: standard input: invalid UTF-8 at byte offset 5 (line 2)\n");
    QTest::newRow("surrogate") << QStringList() << Bytes("\r\n\r\n\xED\xA0\x80") << Bytes("  ") << EX_DATAERR
                               << Bytes("huewhirl: standard input: invalid UTF-8 at byte offset 4 (line 3)\n");
    QTest::newRow("incomplete at the end")
        << QStringList() << Bytes("a\rb\xF0\x9F\x98") << Bytes("a b") << EX_DATAERR
        << Bytes("huewhirl: standard input: incomplete UTF-8 sequence at the end, byte offset 3 (line 2)\n");
}

void TestHuewhirl::runs()
{
    QFETCH(QStringList, arguments);
    QFETCH(Bytes, input);
    QFETCH(Bytes, out);
    QFETCH(int, status);
    QFETCH(Bytes, err);
    // Run in the test's folder, so the relative names in the rows point there.
    const Run run = runProgram(arguments, input, m_dir->path());
    // Checked first: a crashed run has neither a status nor a complete output to compare.
    QVERIFY(!run.crashed);
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, out);
    QCOMPARE(run.status, status);
}

void TestHuewhirl::shellRuns_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<Bytes>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<Bytes>("out");
    QTest::addColumn<Bytes>("err");

    const Bytes none;
    const Bytes Hi = "Hi";

    // A descriptor of the program's as the output: written through, at its
    // offset and in its append mode, not opened anew or replaced.
    QTest::newRow("-o /dev/stdout into a pipe") << R"sh("$HW" -o /dev/stdout)sh" << Hi << 0 << Bytes("Hi\r\n") << none;
    // The shell opens log for appending; the output must follow "old" rather than replace it.
    QTest::newRow("-o /dev/stdout >> log")
        << R"sh(echo old > log; "$HW" -o /dev/stdout >> log; s=$?; cat log; exit $s)sh" << Hi << 0
        << Bytes("old\nHi\r\n") << none;
    // A, then the program's output, then B. The program writes at the shared offset and leaves it
    // after its own bytes.
    QTest::newRow("-o /dev/stdout keeps the offset")
        << R"sh({ printf A; "$HW" -o /dev/stdout; s=$?; printf B; } > f; cat f; exit $s)sh" << Hi << 0
        << Bytes("AHi\r\nB") << none;
    QTest::newRow("-o /dev/stderr 2>> log")
        << R"sh(echo old > log; "$HW" -o /dev/stderr 2>> log; s=$?; cat log; exit $s)sh" << Hi << 0
        << Bytes("old\nHi\r\n") << none;
    QTest::newRow("-o /dev/fd/3 3>> log") << R"sh(echo old > log; "$HW" -o /dev/fd/3 3>> log; s=$?; cat log; exit $s)sh"
                                          << Hi << 0 << Bytes("old\nHi\r\n") << none;
    // The same descriptor, reached through /proc/self/fd.
    QTest::newRow("-o /proc/self/fd/1 >> log")
        << R"sh(echo old > log; "$HW" -o /proc/self/fd/1 >> log; s=$?; cat log; exit $s)sh" << Hi << 0
        << Bytes("old\nHi\r\n") << none;
    // exec keeps the shell's process number, which $$ gives.
    QTest::newRow("-o /proc/<own pid>/fd/1 >> log")
        << R"sh(echo old > log; sh -c 'exec "$HW" -o /proc/$$/fd/1' >> log; s=$?; cat log; exit $s)sh" << Hi << 0
        << Bytes("old\nHi\r\n") << none;
    // A chain of two symbolic links to /dev/stdout is followed, and test -L shows that both are
    // still links afterwards.
    QTest::newRow("links to /dev/stdout >> log")
        << R"sh(ln -s /dev/stdout a; ln -s a b; echo old > log; "$HW" -o b >> log; s=$?; cat log;
              test -L a && test -L b && echo links; exit $s)sh"
        << Hi << 0 << Bytes("old\nHi\r\nlinks\n") << none;
    QTest::newRow("link to /dev/fd/1 into a pipe")
        << R"sh(ln -s /dev/fd/1 out; "$HW" -o out)sh" << Hi << 0 << Bytes("Hi\r\n") << none;
    // Descriptor 57 is not open in the program, so there is nothing to write through:
    // EX_CANTCREAT, in the system's words.
    QTest::newRow("-o a descriptor not open") << R"sh("$HW" -o /dev/fd/57)sh" << Hi << EX_CANTCREAT << none
                                              << Bytes("huewhirl: /dev/fd/57: Bad file descriptor\n");

    // Closed standard descriptors: what would go to a closed standard output
    // fails, rather than going into whatever file took its number.
    const Bytes closed = "huewhirl: standard output is closed\n";
    // Each of the three listing options checks standard output too.
    for (const char *option : {"--help", "--version", "--list-formats"}) {
        QTest::addRow("%s, standard output closed", option)
            << QStringLiteral(R"sh("$HW" %1 >&-)sh").arg(QLatin1String(option)) << none << EX_IOERR << none << closed;
    }
    QTest::newRow("standard output closed") << R"sh("$HW" -c >&-)sh" << Hi << EX_IOERR << none << closed;
    QTest::newRow("-o /dev/stdout, standard output closed")
        << R"sh("$HW" -o /dev/stdout >&-)sh" << Hi << EX_IOERR << none << closed;
    // With -o a closed standard output does not matter: the file receives the output.
    QTest::newRow("-o FILE, standard output closed")
        << R"sh("$HW" -o out >&-; s=$?; cat out; exit $s)sh" << Hi << 0 << Bytes("Hi\r\n") << none;
    // A closed standard error is not fatal; the output and the status are as usual.
    QTest::newRow("standard error closed") << R"sh("$HW" -u 2>&-)sh" << Hi << 0 << Bytes("HI\n") << none;
    // A closed standard input reads as an empty text, which gives only the final '\n'.
    QTest::newRow("standard input closed") << R"sh("$HW" -u <&-)sh" << Hi << 0 << Bytes("\n") << none;

    // Names that are no UTF-8, byte for byte, both ways; shown escaped.
    QTest::newRow("input named with byte FF")
        << R"sh(printf Hi > "$(printf 'in\377')"; "$HW" -u "$(printf 'in\377')")sh" << none << 0 << Bytes("HI\n")
        << none;
    // Both files exist. The program must open the name with the Latin-1 byte, not the one its
    // U+FFFD form would give, so "latin" is what gets read.
    QTest::newRow("Latin-1 name, not its U+FFFD twin")
        << R"sh(printf latin > "$(printf 'caf\351')"; printf twin > "$(printf 'caf\357\277\275')"; "$HW" "$(printf 'caf\351')")sh"
        << none << 0 << Bytes("latin\n") << none;
    QTest::newRow("missing input, byte FF shown") << R"sh("$HW" "$(printf 'no\377')")sh" << Hi << EX_NOINPUT << none
                                                  << Bytes("huewhirl: no\\xFF: No such file or directory\n");
    QTest::newRow("control characters shown") << R"sh("$HW" "$(printf 'a\033[2Jb\tc')")sh" << Hi << EX_NOINPUT << none
                                              << Bytes("huewhirl: a\\x1B[2Jb\\x09c: No such file or directory\n");
    // printf '%s\n' * lists the folder: the file was made under the byte name itself and is the
    // only entry.
    QTest::newRow("-o named with byte FF")
        << R"sh(n=$(printf 'out\377'); "$HW" -o "$n"; s=$?; printf '%s\n' *; cat "$n"; exit $s)sh" << Hi << 0
        << Bytes("out\xFF\nHi\r\n") << none;
    // Replacing an existing file keeps its mode, 640 here as stat shows, and leaves no other
    // entry.
    QTest::newRow("-o replaces a file named with byte FF")
        << R"sh(n=$(printf 'o\377'); printf old > "$n"; chmod 640 "$n"; "$HW" -o "$n"; s=$?;
              stat -c %a "$n"; printf '%s\n' *; cat "$n"; exit $s)sh"
        << Hi << 0 << Bytes("640\no\xFF\nHi\r\n") << none;
    QTest::newRow("-o into a folder named with byte FF")
        << R"sh(d=$(printf 'd\377'); mkdir "$d"; "$HW" -o "$d/out"; s=$?; ls -A "$d"; cat "$d/out"; exit $s)sh" << Hi
        << 0 << Bytes("out\nHi\r\n") << none;
    // -o through a symbolic link writes into the link's target and leaves the link a link.
    QTest::newRow("-o through a link to a name with byte FE")
        << R"sh(ln -s "$(printf 't\376')" link; "$HW" -o link; s=$?; test -L link && cat "$(printf 't\376')"; exit $s)sh"
        << Hi << 0 << Bytes("Hi\r\n") << none;
    QTest::newRow("palette named with byte FF")
        << R"sh(p=$(printf 'p\377.gpl'); printf 'GIMP Palette\n255 0 0\n0 0 255\n' > "$p"; "$HW" -c -p "$p")sh"
        << Bytes("abc") << 0 << Bytes("<font color=\"FF0000\">a<font color=\"0000FF\">b<font color=\"FF0000\">c\n")
        << none;
    QTest::newRow("missing palette, byte FF shown")
        << R"sh("$HW" -p "$(printf 'p\377.gpl')")sh" << Hi << EX_NOINPUT << none
        << Bytes("huewhirl: p\\xFF.gpl: No such file or directory\n");

    // The classic fragment past the depth a browser nests to: one warning
    // line, the character from which on browsers show wrong colours, as the
    // Preview and Save To File find it; the output and the status as ever.
    Bytes words;
    // Well over 3000 bytes of words, so that -cl nests font tags past the limit.
    while (words.size() < 3000)
        words += "Hello world, this is a text of words in many colours. ";
    // The warning names the first character from which the nesting is past the limit. The rows
    // below cut the text to 400 bytes, which warns, and to 300, which does not.
    const Bytes warning = "huewhirl: warning: browsers show wrong colours from character 363 on: they nest at most "
                          "512 tags, and the font format never closes its own; -f css has no such limit\n";
    // Standard output keeps the fragment whole, checked by its size: BuildHtml of the same 400
    // bytes with colour and the larger first letter, plus the final '\n'. The warning goes only to
    // standard error.
    QTest::newRow("font past the depth: warned once")
        << R"sh("$HW" -cl > out; s=$?; wc -c < out; exit $s)sh" << words.left(400) << 0
        << Bytes::number(
               BuildHtml(QString::fromLatin1(words.left(400)), ConvertOptions{true, false, true}, PaletteModel())
                   .toUtf8()
                   .size()
               + 1)
            + "\n"
        << warning;
    // With -o the same single warning still goes to standard error.
    QTest::newRow("font past the depth, -o: warned once") << R"sh("$HW" -cl -o out)sh" << words << 0 << none << warning;
    QTest::newRow("font not as deep: no warning")
        << R"sh("$HW" -cl > /dev/null)sh" << words.left(300) << 0 << none << none;
    QTest::newRow("font, colour alone: no warning") << R"sh("$HW" -c > /dev/null)sh" << words << 0 << none << none;
    QTest::newRow("css: no warning") << R"sh("$HW" -cl -f css > /dev/null)sh" << words << 0 << none << none;

    // The BBCode size's notations, as the window's Format menu writes them
    // (tst_formatmenu has the same rows).
    for (const auto &[name, opening] : {std::pair{"scale", "[size=4]"}, std::pair{"percent", "[size=150]"},
                                        std::pair{"named", "[size=large]"}, std::pair{"tenths", "[size=12]"}}) {
        // Each notation gives its own opening tag for the larger first letter; the colours stay
        // the same.
        QTest::addRow("--bbcode-size %s", name)
            << QStringLiteral("\"$HW\" -cl -f bbcode --bbcode-size %1").arg(QLatin1String(name)) << Hi << 0
            << Bytes("[color=#000000]" + Bytes(opening) + "H[/size][/color][color=#080000]i[/color]\n") << none;
    }
    // An unknown notation is a usage error, even without -c or -l.
    QTest::newRow("--bbcode-size, an unknown notation")
        << R"sh("$HW" -f bbcode --bbcode-size 4)sh" << Hi << EX_USAGE << none
        << Bytes("huewhirl: unknown BBCode size notation '4'; it is one of scale, percent, named, tenths.\n"
                 "huewhirl: 'huewhirl --help' lists the options.\n");

    // A text that ends with a line break gets the end marks before it, with
    // its last line: an IRC client sends every line, and a line of ^O alone
    // would be a message that looks empty.
    QTest::newRow("irc, ^O with the last line") << R"sh("$HW" -c -f irc | head -n 1)sh" << Bytes("Hi\n") << 0
                                                << Bytes("\x03"
                                                         "01Hi\x0F\n")
                                                << none;
    // The end marks come before the final line break; the two input LFs and the program's '\n'
    // follow them.
    QTest::newRow("ansi, the reset with the last line")
        << R"sh("$HW" -c -f ansi)sh" << Bytes("Hi\n\n") << 0 << Bytes("\x1B[38;2;0;0;0mH\x1B[38;2;8;0;0mi\x1B[0m\n\n\n")
        << none;
    QTest::newRow("discord, the reset with the last line")
        << R"sh("$HW" -cl -f discord)sh" << Bytes("Hi\n") << 0
        << Bytes("```ansi\n\x1B[1;30mH\x1B[0;30mi\x1B[0m\n\n```\n") << none;
    QTest::newRow("irc -o, CR LF, ^O with the last line")
        << R"sh("$HW" -c -f irc -o out; s=$?; cat out; exit $s)sh" << Bytes("Hi\r\n") << 0
        << Bytes("\x03"
                 "01Hi\x0F\n\r\n")
        << none;

    // Bad input half-way: what was written is ended by the format's end
    // marks, so no terminal stays coloured and no element open.
    const Bytes badAt2 = "huewhirl: standard input: invalid UTF-8 at byte offset 2 (line 1)\n";
    const Bytes ansi = "\x1B[38;2;0;0;0ma\x1B[38;2;8;0;0mb\x1B[0m";
    // At bad input, each format closes what it has written before the message: the ANSI reset, the
    // closing span tags, the BBCode closing tags. No final '\n' follows.
    QTest::newRow("ansi colour ended at bad input")
        << R"sh("$HW" -c -f ansi)sh" << Bytes("ab\xFF") << EX_DATAERR << ansi << badAt2;
    QTest::newRow("ansi bold ended at bad input")
        << R"sh("$HW" -l -f ansi)sh" << Bytes("Hi\xFF") << EX_DATAERR << Bytes("\x1B[1mH\x1B[22mi\x1B[0m") << badAt2;
    QTest::newRow("css closed at bad input")
        << R"sh("$HW" -cl -f css)sh" << Bytes("Hi\xFF") << EX_DATAERR
        << Bytes("<span style=\"color:#000000\"><span style=\"font-size:larger\">H</span></span>"
                 "<span style=\"color:#080000\">i</span>")
        << badAt2;
    QTest::newRow("bbcode closed at bad input")
        << R"sh("$HW" -cl -f bbcode)sh" << Bytes("Hi\xFF") << EX_DATAERR
        << Bytes("[color=#000000][size=4]H[/size][/color][color=#080000]i[/color]") << badAt2;
    QTest::newRow("-o /dev/stdout ended at bad input")
        << R"sh("$HW" -c -f ansi -o /dev/stdout)sh" << Bytes("ab\xFF") << EX_DATAERR << ansi << badAt2;

    // A stretched run copies what it cannot read twice into the temporary
    // folder; nothing else needs it.
    QTest::newRow("--fit text, no temporary folder")
        << R"sh(TMPDIR=./none "$HW" --fit text)sh" << Hi << EX_CANTCREAT << none
        << Bytes("huewhirl: ./none: cannot create a temporary copy of standard input there: "
                 "No such file or directory\n");
    // A pipe needs the copy for --fit line as well; the next row shows that a file, which can be
    // read twice, does not.
    QTest::newRow("--fit line from a pipe, no temporary folder")
        << R"sh(printf Hi | TMPDIR=./none "$HW" --fit line)sh" << none << EX_CANTCREAT << none
        << Bytes("huewhirl: ./none: cannot create a temporary copy of standard input there: "
                 "No such file or directory\n");
    QTest::newRow("--fit line from a file needs no temporary folder")
        << R"sh(printf Hi > in; TMPDIR=./none "$HW" -u --fit line in)sh" << none << 0 << Bytes("HI\n") << none;
    QTest::newRow("the cycle needs no temporary folder")
        << R"sh(TMPDIR=./none "$HW" -u)sh" << Hi << 0 << Bytes("HI\n") << none;
    // The message names the FIFO by the name it was given as an input.
    QTest::newRow("bad UTF-8 in a FIFO, --fit text, named as the FIFO")
        << R"sh(mkfifo f; printf 'ab\377' > f & "$HW" -u --fit text f; s=$?; wait; exit $s)sh" << none << EX_DATAERR
        << Bytes("AB") << Bytes("huewhirl: f: invalid UTF-8 at byte offset 2 (line 1)\n");
    // ls -A prints nothing once the copy is removed, so the output is the converted text alone.
    QTest::newRow("the copy is gone at the end")
        << R"sh(mkdir t; printf Hi | TMPDIR=t "$HW" -u --fit text; s=$?; ls -A t; exit $s)sh" << none << 0
        << Bytes("HI\n") << none;

    // A template is UTF-8, counted in characters.
    QTest::newRow("template with byte FF")
        << R"sh("$HW" -c -f template --template "$(printf '\377{hex}')")sh" << Hi << EX_USAGE << none
        << Bytes("huewhirl: --template: the byte \\xFF at character 1 is not UTF-8.\n"
                 "huewhirl: 'huewhirl --help' lists the options.\n");
    // printf builds the 600 emoji. grep -c counts the output lines that begin with them, so 1
    // means the one line starts with the template as given.
    QTest::newRow("template of 600 emoji")
        << R"sh(e=$(printf '\360\237\230\200%.0s' $(seq 600)); "$HW" -c -f template --template "$e" | grep -c "^$e")sh"
        << Hi << 0 << Bytes("1\n") << none;
    QTest::newRow("template with a lone brace after an emoji")
        << R"sh("$HW" -c -f template --template "$(printf '\360\237\230\200}')")sh" << Hi << EX_USAGE << none
        << Bytes("huewhirl: --template: lone '}' at character 2 (write }} for a brace).\n"
                 "huewhirl: 'huewhirl --help' lists the options.\n");

    // What went wrong with the output, in the system's words where it has
    // some.
    QTest::newRow("-o a FIFO that nobody reads") << R"sh(mkfifo f; "$HW" -o f)sh" << Hi << EX_CANTCREAT << none
                                                 << Bytes("huewhirl: f: no process is reading the FIFO\n");
    QTest::newRow("-o a loop of links") << R"sh(ln -s a b; ln -s b a; "$HW" -o a)sh" << Hi << EX_CANTCREAT << none
                                        << Bytes("huewhirl: a: Too many levels of symbolic links\n");
    // The system's own words for a path through a file.
    QTest::newRow("-o below a file") << R"sh(: > file; "$HW" -o file/out)sh" << Hi << EX_CANTCREAT << none
                                     << Bytes("huewhirl: file/out: Not a directory\n");

    // An output that cannot be written is named before any input is read:
    // a stretched run reads its input whole first, and this one never ends.
    // (The file size limit keeps a program that copied it from filling the
    // disk.)
    QTest::newRow("--fit text, -o in a missing folder, endless input")
        << R"sh(ulimit -f 1024; yes | "$HW" -c --fit text -o /nonexistent/x)sh" << none << EX_CANTCREAT << none
        << Bytes("huewhirl: /nonexistent/x: No such file or directory\n");
    QTest::newRow("--fit line, -o a folder, endless input")
        << R"sh(mkdir d; ulimit -f 1024; yes | "$HW" -c --fit line -o d)sh" << none << EX_CANTCREAT << none
        << Bytes("huewhirl: d: Is a directory\n");
    QTest::newRow("--fit text, -o below a file, endless input")
        << R"sh(: > file; ulimit -f 1024; yes | "$HW" --fit text -o file/out)sh" << none << EX_CANTCREAT << none
        << Bytes("huewhirl: file/out: Not a directory\n");
    // yes keeps the FIFO supplied without end; kill $! ends the background writer after the
    // program has failed.
    QTest::newRow("--fit line, -o a missing folder, endless FIFO")
        << R"sh(mkfifo f; yes > f & ulimit -f 1024; "$HW" -c --fit line -o none/x f; s=$?; kill $!; exit $s)sh" << none
        << EX_CANTCREAT << none << Bytes("huewhirl: none/x: No such file or directory\n");

    // An input that is the output file is refused, as cat refuses it: it
    // would be read as it is written, for ever when it is appended to.
    const Bytes isOutput = "huewhirl: in: input file is output file\n";
    // cat shows "Hi" unchanged afterwards: nothing was appended before the refusal.
    QTest::newRow("input >> input") << R"sh(printf Hi > in; ulimit -f 1024; "$HW" -c in >> in; s=$?; cat in; exit $s)sh"
                                    << none << EX_NOINPUT << Hi << isOutput;
    QTest::newRow("input >> input, --fit text")
        << R"sh(printf Hi > in; ulimit -f 1024; "$HW" -c --fit text in >> in; s=$?; cat in; exit $s)sh" << none
        << EX_NOINPUT << Hi << isOutput;
    QTest::newRow("second input >> it")
        << R"sh(printf Hi > in; printf a > a; ulimit -f 1024; "$HW" -c a in >> in; s=$?; cat in; exit $s)sh" << none
        << EX_NOINPUT << Hi << isOutput;
    // When standard input is the output file, the message names standard input.
    QTest::newRow("< input >> input")
        << R"sh(printf Hi > in; ulimit -f 1024; "$HW" -c < in >> in; s=$?; cat in; exit $s)sh" << none << EX_NOINPUT
        << Hi << Bytes("huewhirl: standard input: input file is output file\n");
    // A hard link is the same file under another name, so it is refused as well.
    QTest::newRow("input >> a hard link to it")
        << R"sh(printf Hi > in; ln in other; ulimit -f 1024; "$HW" -c in >> other; s=$?; cat in; exit $s)sh" << none
        << EX_NOINPUT << Hi << isOutput;
    QTest::newRow("-o /dev/stdout >> input")
        << R"sh(printf Hi > in; ulimit -f 1024; "$HW" -c -o /dev/stdout in >> in; s=$?; cat in; exit $s)sh" << none
        << EX_NOINPUT << Hi << isOutput;
    // cat prints "Hi" without a newline, and ls then lists only "in": the input is intact and no
    // temporary file is left beside it.
    QTest::newRow("-o the input") << R"sh(printf Hi > in; "$HW" -c -o in in; s=$?; cat in; ls; exit $s)sh" << none
                                  << EX_NOINPUT << Bytes("Hiin\n") << isOutput;
    QTest::newRow("-o a link to the input")
        << R"sh(printf Hi > in; ln -s in link; "$HW" -c -o link in; s=$?; cat in; exit $s)sh" << none << EX_NOINPUT
        << Hi << isOutput;
    // Appending to a file that is not one of the inputs is allowed.
    QTest::newRow("another file >> log is written")
        << R"sh(printf Hi > in; printf 'old ' > log; "$HW" -u in >> log; s=$?; cat log; exit $s)sh" << none << 0
        << Bytes("old HI\n") << none;
}

void TestHuewhirl::shellRuns()
{
    QFETCH(QString, script);
    QFETCH(Bytes, input);
    QFETCH(int, status);
    QFETCH(Bytes, out);
    QFETCH(Bytes, err);
    // Each script runs in the test's own folder, which holds the files it makes.
    const Run run = runShell(script, input, m_dir->path());
    QVERIFY(!run.crashed);
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, out);
    QCOMPARE(run.status, status);
}

void TestHuewhirl::helpTellsOptionsAndStatuses()
{
    // Help given together with other options and a missing file still ends with 0 and no error;
    // the file is never opened.
    for (const char *option : {"-h", "--help"}) {
        const Run run = runProgram({option, "-c", "no-such-file"});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QByteArray());
        const QString help = QString::fromUtf8(run.out);
        QVERIFY2(help.startsWith("Usage: huewhirl [options] [FILE...]\n"), qPrintable(help));
        // The last five entries are lines of the help's table of exit statuses: 64, 65, 66, 73 and
        // 74 are the sysexits.h values of EX_USAGE, EX_DATAERR, EX_NOINPUT, EX_CANTCREAT and
        // EX_IOERR, the statuses these tests expect.
        for (const char *text : {"-c, --colorize",
                                 "-u, --caps",
                                 "-l, --first-larger",
                                 "-p, --palette <FILE.gpl>",
                                 "-e, --end-box <N>",
                                 "-f, --format <NAME>",
                                 "--list-formats",
                                 "-o, --output <FILE>",
                                 "-h, --help",
                                 "--version",
                                 "-s, --space <NAME>",
                                 "--fit <HOW>",
                                 "--code-points",
                                 "--preset <NAME>",
                                 "--list-presets",
                                 "-g, --gradient <COLORS>",
                                 "--template <TEMPLATE>",
                                 "--bold",
                                 "--italic",
                                 "--underline",
                                 "--strike",
                                 "\n  64  ",
                                 "\n  65  ",
                                 "\n  66  ",
                                 "\n  73  ",
                                 "\n  74  "})
            QVERIFY2(help.contains(QLatin1String(text)), text);
    }
}

void TestHuewhirl::sameAsTheWindow_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("Hello") << QStringLiteral("Hello, world");
    QTest::newRow("CR LF") << QStringLiteral("a b\r\nc d\r\n");
    QTest::newRow("LF") << QStringLiteral("one\ntwo\n\nthree");
    QTest::newRow("lone CR") << QStringLiteral("one\rtwo\r\r");
    QTest::newRow("spaces and tabs") << QStringLiteral("  a\t b  c ");
    QTest::newRow("case") << QString::fromUtf16(u"Stra\u00DFe \u01C6 \uFB01 \u00E9t\u00E9 \u03C3\u03C2");
    QTest::newRow("CJK") << QString::fromUtf16(u"\u65E5\u672C\u8A9E \u30C6\u30AD\u30B9\u30C8");
    QTest::newRow("beyond the BMP") << everyKindOfCharacter();
    QTest::newRow("separators") << QString::fromUtf16(u"a\u2028b\u2029c");
    // 65 characters, one more than boxes 0 to 63 that the default end box 63 covers, so the
    // colours wrap back to box 0.
    QTest::newRow("65 characters") << QString(65, QLatin1Char('x'));
}

void TestHuewhirl::sameAsTheWindow()
{
    QFETCH(QString, text);
    const QByteArray input = text.toUtf8();
    // Every combination of the three options.
    for (int bits = NoBits; bits <= CheckBoxBits; ++bits) {
        const ConvertOptions options = OptionsFrom(bits);
        QStringList arguments;
        if (options.colorize)
            arguments << "-c";
        if (options.capsLockOn)
            arguments << "-u";
        if (options.firstLetterLarger)
            arguments << "-l";
        const Run run = runProgram(arguments, input);
        QVERIFY(!run.crashed);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QByteArray());
        // The window's fragment, plus the '\n'.
        QCOMPARE(run.out, classicFragment(text, options) + '\n');
    }
}

void TestHuewhirl::everyFormatAsTheEngineWritesIt()
{
    // A text with LF, CR LF and a character beyond the BMP, converted with every option set.
    const QString text = QString::fromUtf8("Hi there,\nworld \xF0\x9F\x98\x80\r\nend");
    const ConvertOptions all{true, true, true};
    // Font is the default, so runs without -f are compared with classic fragments elsewhere.
    QCOMPARE(OutputFormats().first().format, OutputFormat::Font); // the default
    for (const FormatInfo &info : OutputFormats()) {
        QStringList arguments{"-cul", "--format", QString(info.name)};
        ConvertOptions options = all;
        // The template format needs --template; the same template goes to the in-memory
        // conversion.
        if (info.format == OutputFormat::Template) {
            options.colourTemplate = QStringLiteral("<{HEX}>");
            arguments << "--template" << options.colourTemplate;
        }
        StringSink expected;
        // ConvertText writes into the StringSink what the engine makes of the same text-box text
        // in this format.
        QVERIFY(ConvertText(asTextBox(text), options, PaletteModel(), expected, info.format));
        const Run run = runProgram(arguments, text.toUtf8());
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, expected.TakeString().toUtf8() + '\n');
    }
}

void TestHuewhirl::chunkEdgesChangeNothing()
{
    // The program reads 64 KiB at a time: put a CR LF, a four-byte
    // character and a three-byte one across the first reads' edges.
    QByteArray bytes = textBlock(65535);
    bytes += "\r\n";
    bytes += textBlock(131071 - bytes.size());
    bytes += "\xF0\x9F\x98\x80";
    bytes += textBlock(196606 - bytes.size());
    bytes += "\xE2\x82\xAC";
    bytes += textBlock(300000);
    // A lone CR is the very last byte. The expected fragment takes it for a line break, so the
    // program must still write a CR it holds back at the end of its input.
    bytes += "\r";
    const ConvertOptions all{true, true, true};
    const Run run = runProgram({"-cul"}, bytes);
    QCOMPARE(run.status, 0);
    QVERIFY(run.out == classicFragment(QString::fromUtf8(bytes), all) + '\n');
}

void TestHuewhirl::palettesAsTheWindowOpensThem()
{
    // Someone else's palette of three colours: boxes 0-2, ending at box 2.
    QVERIFY(put(path("three.gpl"), "GIMP Palette\nName: Three\n255 0 0\tRed\n0 255 0\n0 0 255 Blue\n"));
    // Loaded with no end box, the end falls on box 2, the last colour. The colours cycle over
    // three boxes, as d, the fourth character, shows.
    PaletteModel three;
    LoadPaletteColors(three, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, std::nullopt);
    const ConvertOptions colorize{true, false, false};
    Run run = runProgram({"-c", "-p", path("three.gpl")}, "abcde");
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, classicFragment("abcde", colorize, three) + '\n');
    QVERIFY(run.out.startsWith("<font color=\"FF0000\">a<font color=\"00FF00\">b<font color=\"0000FF\">c"
                               "<font color=\"FF0000\">d"));

    // The end box given overrides the file's.
    run = runProgram({"-c", "--palette", path("three.gpl"), "-e", "1"}, "abc");
    QCOMPARE(run.out, QByteArray("<font color=\"FF0000\">a<font color=\"00FF00\">b<font color=\"FF0000\">c\n"));

    // Our own file keeps all 64 boxes and its end box.
    const PaletteModel own = distinctPalette(7);
    QVERIFY(put(path("own.gpl"), FormatPaletteFile(own, "Own")));
    // -cl with our own file: colour and the larger first letter, over every box of the file.
    run = runProgram({"-cl", "-p", path("own.gpl")}, "A palette of our own");
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, classicFragment("A palette of our own", {true, false, true}, own) + '\n');

    // A bad file: the window's message, with its line.
    const QByteArray bad = "GIMP Palette\n1 2 3\n4 5 300\n";
    QVERIFY(put(path("bad.gpl"), bad));
    run = runProgram({"-c", "-p", path("bad.gpl")}, "abc");
    QCOMPARE(run.status, EX_DATAERR);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, ("huewhirl: " + path("bad.gpl") + ": " + ParsePaletteFile(bad).ErrorText() + "\n").toUtf8());
    QCOMPARE(ParsePaletteFile(bad).ErrorText(), "line 3: the blue value 300 is outside 0-255.");
}

void TestHuewhirl::filesAreReadInOrderAsOneText()
{
    // A CR at the end of one input and a LF at the start of the next are
    // one line break, as in one text.
    QVERIFY(put(path("a.txt"), "first\r"));
    QVERIFY(put(path("b.txt"), "\xEF\xBB\xBFthird"));
    // Inputs are read in argument order, with standard input in the middle. "first\r", "\nsecond "
    // and "third" make one CR LF, which becomes a space, and the byte-order mark at the start of
    // b.txt is dropped.
    const Run run = runProgram({"-u", path("a.txt"), "-", path("b.txt")}, "\nsecond ");
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QByteArray("FIRST SECOND THIRD\n"));

    // A fault is told with the file it is in and its place there.
    QVERIFY(put(path("c.txt"), "ok\nok\n\x80"));
    const Run bad = runProgram({path("a.txt"), path("c.txt")});
    QCOMPARE(bad.status, EX_DATAERR);
    QCOMPARE(bad.err, ("huewhirl: " + path("c.txt") + ": invalid UTF-8 at byte offset 6 (line 3)\n").toUtf8());
}

void TestHuewhirl::missingInputFailsBeforeAnyOutput()
{
    QVERIFY(put(path("a.txt"), "text"));
    // a.txt exists and comes first, yet nothing of it is written: every input is checked before
    // any output.
    const Run run = runProgram({path("a.txt"), path("missing.txt")});
    QCOMPARE(run.status, EX_NOINPUT);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, ("huewhirl: " + path("missing.txt") + ": No such file or directory\n").toUtf8());
}

void TestHuewhirl::unreadableInputFailsBeforeAnyOutput()
{
    if (::geteuid() == 0)
        QSKIP("root reads any file: no unreadable file to be had");
    QVERIFY(put(path("a.txt"), "text"));
    QVERIFY(put(path("locked.txt"), "text"));
    // Write permission only, so the owner cannot read the file.
    QVERIFY(QFile::setPermissions(path("locked.txt"), QFileDevice::WriteOwner));
    const Run locked = runProgram({path("a.txt"), path("locked.txt")});
    QCOMPARE(locked.status, EX_NOINPUT);
    QCOMPARE(locked.out, QByteArray());
    QCOMPARE(locked.err, ("huewhirl: " + path("locked.txt") + ": Permission denied\n").toUtf8());
}

void TestHuewhirl::namedPipeInput()
{
    // Read once, from the writer that opens it after the program started:
    // checking the inputs first must not open it (that would wake the
    // writer and leave it a broken pipe).
    const QString fifo = path("fifo");
    // The program is started before any writer opens the FIFO; the writer opens it only after
    // waitForStarted.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QProcess process;
    process.setProcessEnvironment(stableEnvironment());
    process.start(Program, {"-u", fifo});
    QVERIFY(process.waitForStarted(HangMs));
    {
        QFile writer(fifo);
        QVERIFY(writer.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Unbuffered, so the 21 bytes go out in one write before the block ends.
        QCOMPARE(writer.write("through a named pipe\n"), qint64(21));
    }
    // The writer closed at the end of the block above, which gives the program end of file. The
    // written LF becomes the space before the final '\n'.
    QVERIFY(process.waitForFinished(HangMs));
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardOutput(), QByteArray("THROUGH A NAMED PIPE \n"));
}

void TestHuewhirl::outputFileAsSaveToFile()
{
    const QString text = QStringLiteral("Save me\nplease");
    const ConvertOptions options{true, false, true};
    // A new file, then the same path again: replaced, CR LF at the end.
    for (int round = 0; round < 2; ++round) {
        // The second round replaces the first file. A file written with -o ends with CR LF instead
        // of LF, and nothing goes to standard output.
        const Run run = runProgram({"-cl", "-o", path("out.txt")}, text.toUtf8());
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(readAll(path("out.txt")), classicFragment(text, options) + "\r\n");
    }
    // Only out.txt is left; neither write leaves a temporary file behind.
    QCOMPARE(entries(m_dir->path()), QStringList{"out.txt"});

    // No FILE and no input make an empty text, so the file holds only the CR LF.
    const Run empty = runProgram({"--output", path("empty.txt")});
    QCOMPARE(empty.status, 0);
    QCOMPARE(readAll(path("empty.txt")), QByteArray("\r\n"));
}

void TestHuewhirl::outputFileFailures_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing folder") << "no-folder/out.txt"
                                    << "No such file or directory";
    QTest::newRow("a folder") << "folder"
                              << "Is a directory";
}

void TestHuewhirl::outputFileFailures()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    // The folder is made for both rows. Afterwards it must still be the only entry and still
    // empty, so a failed -o creates nothing.
    QVERIFY(QDir(m_dir->path()).mkdir("folder"));
    // Run in m_dir, so the relative target is resolved there and named in the message as given.
    const Run run = runProgram({"-c", "-o", target}, "text", m_dir->path());
    QCOMPARE(run.status, EX_CANTCREAT);
    QCOMPARE(run.err, ("huewhirl: " + target + ": " + reason + "\n").toUtf8());
    QCOMPARE(entries(m_dir->path()), QStringList{"folder"});
    QCOMPARE(entries(path("folder")), QStringList());
}

void TestHuewhirl::lateBadInputLeavesOutputFileUntouched()
{
    const QByteArray old = "the old content\r\n";
    QVERIFY(put(path("out.txt"), old));
    // Far more than one read and one write before the fault.
    QByteArray input = textBlock(3 * 1024 * 1024);
    const qint64 offset = input.size();
    input += "\xC0\x80 and more";
    const Run run = runProgram({"-cul", "-o", path("out.txt")}, input);
    QCOMPARE(run.status, EX_DATAERR);
    QVERIFY2(
        run.err.startsWith(
            ("huewhirl: standard input: invalid UTF-8 at byte offset " + QString::number(offset) + " (line ").toUtf8()),
        run.err.constData());
    // The old content stays, and no other entry is left in the folder.
    QCOMPARE(readAll(path("out.txt")), old);
    QCOMPARE(entries(m_dir->path()), QStringList{"out.txt"});
}

void TestHuewhirl::fullDiskLeavesOutputFileUntouched()
{
    if (!m_privateMounts)
        QSKIP("needs root and a mount namespace of its own for a small full disk");
    QVERIFY(QDir(m_dir->path()).mkdir("disk"));
    // A tmpfs of 256 KiB inside the test's folder, unmounted again in cleanup.
    if (!m_disk.Mount(path("disk"), "256k"))
        QSKIP("cannot mount a small tmpfs here");
    const QString out = m_disk.Path() + "/out.txt";
    const QByteArray old = "the old content\r\n";
    QVERIFY(put(out, old));

    // The fragment (about 36 bytes a character) is far larger than the disk.
    const Run run = runProgram({"-cul", "-o", out}, textBlock(64 * 1024));
    QCOMPARE(run.status, EX_IOERR);
    QCOMPARE(run.err,
             ("huewhirl: " + out + ": writing failed (is the disk full?); the file was left as it was\n").toUtf8());
    QCOMPARE(readAll(out), old);
    QCOMPARE(entries(m_disk.Path()), QStringList{"out.txt"});

    // A new file that does not fit is not made, and is not said to be left
    // as it was.
    const QString made = m_disk.Path() + "/new.txt";
    // For a new file the message says that no file was made, not that one was left as it was.
    const Run fresh = runProgram({"-cul", "-o", made}, textBlock(64 * 1024));
    QCOMPARE(fresh.status, EX_IOERR);
    QCOMPARE(fresh.err, ("huewhirl: " + made + ": writing failed (is the disk full?); no file was made\n").toUtf8());
    QCOMPARE(entries(m_disk.Path()), QStringList{"out.txt"});

    // A text that fits is written there.
    const Run fits = runProgram({"-c", "-o", out}, "fits");
    QCOMPARE(fits.status, 0);
    QCOMPARE(readAll(out), classicFragment("fits", {true, false, false}) + "\r\n");
}

void TestHuewhirl::fullStandardOutput()
{
    QProcess process;
    process.setProcessEnvironment(stableEnvironment());
    // /dev/full can be opened, but every write to it fails with ENOSPC.
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(Program, {"-c"});
    QVERIFY(process.waitForStarted(HangMs));
    process.write(textBlock(1024 * 1024));
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(HangMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), EX_IOERR);
    QCOMPARE(process.readAllStandardError(), QByteArray("huewhirl: standard output: No space left on device\n"));
}

void TestHuewhirl::closedPipeIsReportedNotFatal_data()
{
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<Bytes>("err");

    // On standard output the system's words are used; through -o /dev/stdout the program instead
    // says that the reader left.
    QTest::newRow("standard output") << QStringList() << Bytes("huewhirl: standard output: Broken pipe\n");
    // The same pipe through its name: the reader is named as the one that
    // went, not a full disk.
    QTest::newRow("-o /dev/stdout") << QStringList{"-o", "/dev/stdout"}
                                    << Bytes("huewhirl: /dev/stdout: the reader closed the pipe\n");
}

void TestHuewhirl::closedPipeIsReportedNotFatal()
{
    QFETCH(QStringList, output);
    QFETCH(Bytes, err);
    // huewhirl ... | head -c 10: the reader goes after 10 bytes, while the
    // program still has most of the fragment to write.
    QVERIFY(put(path("in.txt"), textBlock(1024 * 1024)));
    Child child;
    // The input comes from a file, so standard input is closed at once. The output is a pipe that
    // this test reads.
    QVERIFY(child.Start(QStringList{"-cul", path("in.txt")} + output, false, path("err.txt")));
    child.CloseInput();
    char head[10];
    qsizetype got = 0;
    // Exactly ten bytes are read, however the program's writes split them.
    while (got < qsizetype(sizeof head)) {
        const ssize_t n = ::read(child.OutputFd(), head + got, sizeof head - size_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        QVERIFY(n > 0);
        got += n;
    }
    QCOMPARE(QByteArray(head, 10), QByteArray("<font colo"));
    // The reader goes, so the program's next write fails. Start gave the child SIGPIPE's default
    // action, which ends a process, so an exit with EX_IOERR shows that the program itself keeps a
    // broken pipe from killing it.
    child.CloseOutput();
    int status = 0;
    QVERIFY(child.Wait(status));
    QVERIFY2(!WIFSIGNALED(status), "killed by a signal");
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), EX_IOERR);
    QCOMPARE(readAll(path("err.txt")), err);
}

void TestHuewhirl::fifoWhoseReaderLeavesIsNamed()
{
    // -o fifo, whose reader takes 100 bytes of the fragment and goes: no
    // disk was full, and no file was left as it was.
    const QString fifo = path("fifo");
    QVERIFY(::mkfifo(native(fifo).constData(), 0600) == 0);
    // FifoReader opens the FIFO for reading and closes it after 100 bytes.
    FifoReader reader(fifo, 100);
    QVERIFY(reader.IsOpen());
    const Run run = runProgram({"-cul", "-o", fifo}, textBlock(256 * 1024));
    QCOMPARE(reader.BytesRead(), qint64(100));
    QVERIFY(!run.crashed);
    QCOMPARE(run.status, EX_IOERR);
    QCOMPARE(run.err, ("huewhirl: " + fifo + ": the reader closed the pipe\n").toUtf8());
    // Only the FIFO is there: no file was made beside it.
    QCOMPARE(entries(m_dir->path()), QStringList{"fifo"});
}

void TestHuewhirl::nonBlockingInputIsWaitedFor()
{
    // Standard input handed on non-blocking, and its writer slower than the
    // program: an empty pipe is waited for, not taken for a failed read.
    Child child;
    // The fourth argument hands standard input to the program non-blocking.
    QVERIFY(child.Start({"-u"}, false, path("err.txt"), true));
    QByteArray expected;
    for (int piece = 0; piece < 5; ++piece) {
        const QByteArray text = "piece " + QByteArray::number(piece) + ' ';
        QVERIFY(child.Write(text.constData(), text.size()));
        expected += text.toUpper();
        // Time for the program to empty the pipe and find it empty.
        ::usleep(50 * 1000);
    }
    child.CloseInput();
    // Read to its end after the input is closed; the few bytes of capitals fit in the pipe.
    const QByteArray out = child.ReadOutputToEnd();
    int status = 0;
    QVERIFY(child.Wait(status));
    QVERIFY(WIFEXITED(status));
    QCOMPARE(readAll(path("err.txt")), QByteArray());
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(out, expected + '\n');
}

void TestHuewhirl::memoryStaysFlatForAGibibyte()
{
    // 1 GiB of text made as it is written, never stored: a converter that
    // kept the text or the fragment would need gigabytes.
    constexpr qint64 Total = qint64(1) << 30;
    // 1 GiB is not a multiple of 1 MiB minus 7 bytes, and the edges of the program's 64 KiB reads
    // fall at a different place in each block.
    const QByteArray block = textBlock(1024 * 1024 - 7); // odd, so reads cut everywhere
    Child child;
    // The output goes to /dev/null, so nothing needs to read it and no pipe fills.
    QVERIFY(child.Start({"-u"}, true, path("err.txt")));
    qint64 written = 0;
    while (written < Total) {
        // The last write is the remainder that brings the total to exactly 1 GiB.
        const qsizetype size = qsizetype(qMin<qint64>(block.size(), Total - written));
        QVERIFY(child.Write(block.constData(), size));
        written += size;
    }
    // Read while the program waits for the rest of its input, which is
    // as late as it can be read: at its end the whole text has been through.
    const qint64 peakKiB = child.PeakKiB();
    int status = 0;
    QVERIFY(child.Wait(status));
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(readAll(path("err.txt")), QByteArray());
    // Only growth with the text's length comes near this.
    QVERIFY2(peakKiB > 0 && peakKiB < 64 * 1024, qPrintable(QStringLiteral("peak %1 KiB").arg(peakKiB)));
}

void TestHuewhirl::killedWriteLeavesNoTemporaryFile_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("ignored"); // as the program was started

    // Signals that end the program: it must remove its temporary file and then die by the same
    // signal.
    QTest::newRow("SIGTERM") << int(SIGTERM) << false;
    QTest::newRow("SIGHUP") << int(SIGHUP) << false;
    QTest::newRow("SIGINT") << int(SIGINT) << false;
    // nohup's SIGHUP stays ignored: the program writes on to the end.
    QTest::newRow("SIGHUP, ignored") << int(SIGHUP) << true;
}

void TestHuewhirl::killedWriteLeavesNoTemporaryFile()
{
    QFETCH(int, signal);
    QFETCH(bool, ignored);
    const QByteArray old = "the old content\r\n";
    const QString target = path("k.txt");
    QVERIFY(put(target, old));
    Child child;
    // Only the nohup row starts the child with the signal ignored.
    QVERIFY(child.Start({"-cul", "-o", target}, true, path("err.txt"), false, ignored ? signal : 0));

    // Text through a pipe that stays open, until the temporary file beside
    // the target holds 250 KB: the program is writing it and waits for more.
    const QByteArray block = textBlock(8 * 1024);
    // 8 KiB every 20 ms until the temporary file holds 250 KB; the wait fails after HangMs.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QVERIFY(child.Write(block.constData(), block.size()));
        ::usleep(20 * 1000);
        // The pattern matches the target's name followed by a dot and exactly six characters.
        const QStringList temporary = entries(m_dir->path()).filter(QRegularExpression("^k\\.txt\\.......$"));
        if (!temporary.isEmpty() && QFileInfo(path(temporary.first())).size() >= 250 * 1000)
            break;
        QVERIFY2(waited.elapsed() < HangMs, "no temporary file grows");
    }

    QVERIFY(child.Signal(signal));
    int status = 0;
    // In the nohup row the signal changes nothing. Wait closes the input, and the program finishes
    // and replaces the target.
    if (ignored) {
        // The input ends: the fragment is written whole.
        QVERIFY(child.Wait(status));
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, qPrintable(readAll(path("err.txt"))));
        QVERIFY(readAll(target).startsWith("<font color="));
        QCOMPARE(entries(m_dir->path()), (QStringList{"err.txt", "k.txt"}));
        return;
    }
    // Its input still open, the program ends only by the signal; it is
    // killed by the same signal after it has removed its temporary file.
    pid_t done;
    // waitpid is called directly because Wait would close the input first and let the program end
    // without the signal.
    do {
        done = ::waitpid(child.Pid(), &status, 0);
    } while (done < 0 && errno == EINTR);
    QCOMPARE(done, child.Pid());
    QVERIFY2(WIFSIGNALED(status), qPrintable(QStringLiteral("exit status %1").arg(WEXITSTATUS(status))));
    QCOMPARE(WTERMSIG(status), signal);
    // Only err.txt and the target remain: the temporary file is gone, the target keeps its old
    // content, and nothing was reported.
    QCOMPARE(entries(m_dir->path()), (QStringList{"err.txt", "k.txt"}));
    QCOMPARE(readAll(target), old);
    QCOMPARE(readAll(path("err.txt")), QByteArray());
}

void TestHuewhirl::gradientLaidOverTheBoxes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("colours"); // of each step; "" for any

    // Half way from black to white in OkLab is lightness 0.5: linear 0.125,
    // then sRGB's transfer function.
    const int grey = qRound(255 * (1.055 * std::pow(0.125, 1 / 2.4) - 0.055));
    const QString okGrey = HexOf(Rgb{ColorComponent(grey), ColorComponent(grey), ColorComponent(grey)});
    // In RGB the middle box between black and white is 127.5, rounded to 128: 808080.
    QTest::newRow("two stops, rgb") << QStringList{"-g", "#000,#fff", "-e", "2"} << "abc"
                                    << QStringList{"000000", "808080", "FFFFFF"};
    QTest::newRow("two stops, oklab") << QStringList{"-g", "#000,#fff", "-e", "2", "-s", "oklab"} << "abc"
                                      << QStringList{"000000", okGrey, "FFFFFF"};
    QTest::newRow("two stops, oklch") << QStringList{"-s", "oklch", "-g", "black,white", "-e", "2"} << "abc"
                                      << QStringList{"000000", okGrey, "FFFFFF"};
    // The stops fall on boxes 0, 2 and 4, and boxes 1 and 3 take the midpoints. The sixth
    // character wraps to box 0, red again.
    QTest::newRow("three stops, then round again")
        << QStringList{"-g", "red,blue,lime", "-e", "4"} << "abcdef"
        << QStringList{"FF0000", "800080", "0000FF", "008080", "00FF00", "FF0000"};
    // Stop 1 of 3 falls on box 0.5, rounded up to box 1, where stop 2 is too.
    QTest::newRow("stops on one box, the later wins")
        << QStringList{"-g", "red,blue,lime", "-e", "1"} << "abc" << QStringList{"FF0000", "00FF00", "FF0000"};
    QTest::newRow("names and #RGB") << QStringList{"--gradient=#F00,RebeccaPurple", "-e", "1"} << "ab"
                                    << QStringList{"FF0000", "663399"};
    // 65 characters with the default end box 63: box 0 is black, box 63 white, and the 65th
    // character returns to box 0. The empty entries between accept any colour.
    QStringList defaultEnd(65);
    defaultEnd[0] = defaultEnd[64] = "000000";
    defaultEnd[63] = "FFFFFF";
    QTest::newRow("end box 63 unless given")
        << QStringList{"-g", "black,white"} << QString(65, QLatin1Char('x')) << defaultEnd;
    const QList<Rgb> &preset = PalettePresets().first().colours;
    // -e after --preset cuts the preset down to boxes 0 and 1.
    QTest::newRow("-e after a preset") << QStringList{"--preset", QString(PalettePresets().first().name), "-e", "1"}
                                       << "abc" << QStringList{HexOf(preset[0]), HexOf(preset[1]), HexOf(preset[0])};
}

void TestHuewhirl::gradientLaidOverTheBoxes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, text);
    QFETCH(QStringList, colours);
    const Run run = runProgram(QStringList{"-c"} + arguments, text.toUtf8());
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    // ClassicColours gives each font tag's colour in order, one per step, so the counts must match
    // before the colours are compared.
    const QStringList written = ClassicColours(QString::fromUtf8(run.out));
    QCOMPARE(written.size(), colours.size());
    for (qsizetype step = 0; step < colours.size(); ++step) {
        if (!colours[step].isEmpty())
            QCOMPARE(written[step], colours[step]);
    }
}

void TestHuewhirl::presetsLoadAsPaletteFiles()
{
    // Each preset's colours in boxes 0, 1, 2..., ending at its last.
    const QString text(70, QLatin1Char('x'));
    for (const PalettePreset &preset : PalettePresets()) {
        const Run run = runProgram({"-c", "--preset", QString(preset.name)}, text.toUtf8());
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.status, 0);
        const QStringList written = ClassicColours(QString::fromUtf8(run.out));
        QCOMPARE(written.size(), text.size());
        for (qsizetype step = 0; step < written.size(); ++step)
            QCOMPARE(written[step], HexOf(preset.colours[step % preset.colours.size()]));
        PaletteModel loaded;
        LoadPaletteColors(loaded, preset.colours, std::nullopt);
        // The whole output must also equal the window's fragment for the preset loaded like a
        // palette file with no end box.
        QCOMPARE(run.out, classicFragment(text, {true, false, false}, loaded) + '\n');
    }
}

void TestHuewhirl::stretchedAsTheCoreConverts_data()
{
    QTest::addColumn<QString>("text");

    QString longLine;
    for (int word = 0; longLine.size() < 1000; ++word)
        longLine += QStringLiteral("word%1 ").arg(word % 10);
    // Exactly 1000 characters of numbered words, cut in the middle of a word if need be.
    longLine.truncate(1000);

    QTest::newRow("one line") << QStringLiteral("Hello, world");
    QTest::newRow("several lines") << QStringLiteral("first line\nsecond, longer line\nthird");
    QTest::newRow("empty lines") << QStringLiteral("\n\nafter two empty\n\n\nend\n");
    QTest::newRow("CR LF") << QStringLiteral("one\r\ntwo two\r\n\r\nthree\r\n");
    QTest::newRow("lone CR") << QStringLiteral("a\rbb\rccc");
    QTest::newRow("one character a line") << QStringLiteral("a\nb\nc");
    QTest::newRow("long line") << QStringLiteral("short\n") + longLine + QStringLiteral("\nshort again");
    QTest::newRow("characters of several code points")
        << QString::fromUtf8("e\xCC\x81t\xC3\xA9 \xF0\x9F\x87\xAB\xF0\x9F\x87\xB7 "
                             "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7!\nline two");
    QTest::newRow("empty") << QString();
}

void TestHuewhirl::stretchedAsTheCoreConverts()
{
    QFETCH(QString, text);
    QVERIFY(put(path("in.txt"), text.toUtf8()));
    // Two files cut between two code points: still one text.
    qsizetype half = text.size() / 2;
    if (half > 0 && text.at(half - 1).isHighSurrogate())
        ++half;
    QVERIFY(put(path("a.txt"), text.left(half).toUtf8()));
    QVERIFY(put(path("b.txt"), text.mid(half).toUtf8()));
    const struct
    {
        const char *name;
        const char *script; // %1: the arguments
    } sources[] = {
        {"file", R"sh("$HW" %1 in.txt)sh"},
        {"pipe", R"sh(cat in.txt | "$HW" %1)sh"},
        {"standard input", R"sh("$HW" %1 - < in.txt)sh"},
        {"FIFO", R"sh(rm -f f; mkfifo f; cat in.txt > f & "$HW" %1 f; s=$?; wait; exit $s)sh"},
        {"two files", R"sh("$HW" %1 a.txt b.txt)sh"},
    };
    // Each source gets the next colour space and, every other time, the larger first letter, so
    // options and sources vary together.
    const SpreadSpace spaces[] = {SpreadSpace::Rgb, SpreadSpace::OkLab, SpreadSpace::OkLch};
    PaletteModel palette;
    // End box 9 in the expected palette matches the -e 9 given to the program.
    palette.SetEndBox(9);
    for (const ColourSequence sequence : {ColourSequence::StretchLine, ColourSequence::StretchText}) {
        int round = 0;
        for (const auto &source : sources) {
            ConvertOptions options;
            options.colorize = true;
            options.firstLetterLarger = round % 2 == 1;
            options.sequence = sequence;
            options.space = spaces[round++ % 3];
            const QStringList arguments = stretchArguments(options) + QStringList{"-e", "9"};
            const QString what = QStringLiteral("%1 from the %2").arg(arguments.join(' '), QLatin1String(source.name));
            // No standard input: every script reads in.txt, or a.txt and b.txt, from the folder.
            const Run run = runShell(QString::fromLatin1(source.script).arg(arguments.join(' ')), {}, m_dir->path());
            // A long classic fragment with larger letters is past the depth
            // a browser nests to: the one warning, and nothing else.
            const bool warned = run.err.startsWith("huewhirl: warning: browsers show wrong colours from character ")
                && run.err.count('\n') == 1;
            QVERIFY2(!run.crashed && run.status == 0 && (run.err.isEmpty() || warned),
                     qPrintable(what + ": " + run.err));
            // Compared with the core's conversion of the whole text at once.
            QVERIFY2(run.out == inMemory(text, options, palette), qPrintable(what + ": " + run.out.left(300)));
        }
    }
}

void TestHuewhirl::charactersAcrossTheReadEdge_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<int>("at"); // its first byte in the file

    // huewhirl reads TextReader::ChunkSize (64 KiB) at a time.
    const QString flag = QString::fromUtf8("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7");
    const QString accented = QString::fromUtf8("e\xCC\x81");
    const QString family =
        QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    // `at` is the character's first byte, and the first read ends at byte 65536. With 65536 - 4
    // the flag's first four bytes end that read and its second half begins the next.
    QTest::newRow("flag, its second half in the next read") << flag << 65536 - 4;
    QTest::newRow("flag, cut inside its first half") << flag << 65536 - 2;
    QTest::newRow("flag, cut inside its second half") << flag << 65536 - 6;
    QTest::newRow("e, its accent in the next read") << accented << 65536 - 1;
    QTest::newRow("e, its accent cut") << accented << 65536 - 2;
    QTest::newRow("family, cut at a joiner") << family << 65536 - 5;
}

void TestHuewhirl::charactersAcrossTheReadEdge()
{
    QFETCH(QString, character);
    QFETCH(int, at);
    // "ab\n" and the at - 3 x's are one byte each, so the character starts at byte `at`; the next
    // line checks this.
    const QString text =
        QStringLiteral("ab\n") + QString(at - 3, QLatin1Char('x')) + character + QStringLiteral(" tail\nlast");
    QCOMPARE(text.left(text.indexOf(character)).toUtf8().size(), at);
    QVERIFY(put(path("in.txt"), text.toUtf8()));
    // The count is taken on the text-box form, in which every line break is CR LF, two code
    // points.
    const qsizetype codePoints = asTextBox(text).toUcs4().size();
    const qsizetype ofCharacter = character.toUcs4().size();
    // Every sequence, with whole characters and with code points, reads the same file cut at the
    // same place.
    for (const ColourSequence sequence :
         {ColourSequence::Cycle, ColourSequence::StretchLine, ColourSequence::StretchText}) {
        for (const bool whole : {true, false}) {
            ConvertOptions options;
            options.colorize = true;
            options.sequence = sequence;
            options.wholeCharacters = whole;
            const QStringList arguments = stretchArguments(options);
            const Run run = runProgram(arguments + QStringList{path("in.txt")});
            const QString what = arguments.join(' ');
            QVERIFY2(run.status == 0 && run.err.isEmpty(), qPrintable(what + ": " + run.err));
            // One step for the character, or one for each of its code points.
            QCOMPARE(ClassicColours(QString::fromUtf8(run.out)).size(),
                     whole ? codePoints - ofCharacter + 1 : codePoints);
            // Besides the count, the whole output must equal the in-memory conversion with the
            // same options.
            QVERIFY2(run.out == inMemory(text, options), qPrintable(what));
        }
    }
}

void TestHuewhirl::pipedPiecesColourAsTheFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("characters");
    // characters is the number of colour steps for the whole text; the thumbs up and the flag make
    // 2.
    QTest::newRow("thumbs up, then a flag") << FromUcs4(U"\U0001F44D\U0001F1E9\U0001F1EA") << 2;
    QTest::newRow("Devanagari letter, then a family")
        << FromUcs4(U"\u0915\U0001F468\u200D\U0001F469\u200D\U0001F467 x") << 4;
    QTest::newRow("technologist between Bengali letters")
        << FromUcs4(U"\u0995\U0001F469\u200D\U0001F4BB\u0995\u09BF") << 3;
    QTest::newRow("Tamil letter and virama, then a technologist")
        << FromUcs4(U"\u0B95\u0BCD\U0001F469\u200D\U0001F4BB") << 2;
    QTest::newRow("Thai letter and vowel, heart on fire") << FromUcs4(U"\u0E01\u0E33\u2764\uFE0F\u200D\U0001F525") << 2;
}

// The same bytes through a real pipe, written in two pieces with a pause
// between them so that the program reads them apart, cut between every two
// code points: the colours of a file read at once.
void TestHuewhirl::pipedPiecesColourAsTheFile()
{
    QFETCH(QString, text);
    QFETCH(int, characters);
    const QByteArray bytes = text.toUtf8();
    QVERIFY(put(path("in.txt"), bytes));
    const Run file = runProgram({"-c", path("in.txt")});
    QCOMPARE(file.status, 0);
    // Cuts only between code points: a byte whose top bits are 10 continues a code point and is
    // skipped.
    for (qsizetype cut = 1; cut < bytes.size(); ++cut) {
        if ((uchar(bytes[cut]) & 0xC0) == 0x80)
            continue; // inside a code point
        Child child;
        QVERIFY(child.Start({"-c"}, false, path("err.txt")));
        QVERIFY(child.Write(bytes.constData(), cut));
        ::usleep(30 * 1000);
        // After the pause, so that the program has read the first piece on its own.
        QVERIFY(child.Write(bytes.constData() + cut, bytes.size() - cut));
        child.CloseInput();
        const QByteArray out = child.ReadOutputToEnd();
        int status = 0;
        QVERIFY(child.Wait(status));
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY2(out == file.out,
                 qPrintable(QStringLiteral("cut after byte %1: %2").arg(cut).arg(QString::fromUtf8(out))));
    }
    // One colour step for each character of the row.
    QCOMPARE(ClassicColours(QString::fromUtf8(file.out)).size(), characters);
    QVERIFY(file.out == inMemory(text, ConvertOptions{true, false, false}));
}

void TestHuewhirl::stretchedFromALongPipe()
{
    // Megabytes through a pipe: copied to the temporary folder, read twice,
    // and the copy gone at the end.
    QVERIFY(put(path("in.txt"), textBlock(6 * 1024 * 1024)));
    for (const char *fit : {"line", "text"}) {
        // cmp exits non-zero on any difference, and && stops the chain. "same" is printed only
        // when both runs worked, the piped output is not empty, the two outputs match and t is
        // empty.
        const QString script = QStringLiteral(R"sh(mkdir -p t; cat in.txt | TMPDIR=t "$HW" -c --fit %1 -o piped &&
            "$HW" -c --fit %1 in.txt -o direct && test -s piped && cmp piped direct && ls -A t && echo same)sh")
                                   .arg(QLatin1String(fit));
        const Run run = runShell(script, {}, m_dir->path());
        QVERIFY(!run.crashed);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out, QByteArray("same\n"));
        QCOMPARE(run.status, 0);
    }
}

void TestHuewhirl::lineCountsKeepMemoryFlat()
{
    // 16 Mi lines of one character: a list of every line's count would
    // take 64 MiB even at four bytes a line. The hex format writes little,
    // so that reading the fragment takes no time to speak of.
    constexpr qint64 Lines = qint64(16) << 20;
    // 1 MiB of "a\n"; 32 such blocks make 16 Mi lines.
    const QByteArray block = QByteArray("a\n").repeated(512 * 1024);
    Child child;
    QVERIFY(child.Start({"-c", "-f", "hex", "--fit", "line"}, false, path("err.txt")));
    // All of the input is written before any output is read. This does not stall, because a
    // stretched run from a pipe takes its whole input into its temporary copy first.
    for (qint64 written = 0; written < 2 * Lines; written += block.size())
        QVERIFY(child.Write(block.constData(), block.size()));
    child.CloseInput();
    // The high-water mark, as late as it can be read: after the last read
    // before the end of the fragment.
    qint64 peakKiB = -1;
    qint64 outBytes = 0;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(child.OutputFd(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        outBytes += n;
        // The peak is read after every read of output, so the highest value read while the child
        // still lives is kept.
        peakKiB = qMax(peakKiB, child.PeakKiB());
    }
    int status = 0;
    QVERIFY(child.Wait(status));
    QVERIFY(WIFEXITED(status));
    QCOMPARE(readAll(path("err.txt")), QByteArray());
    QCOMPARE(WEXITSTATUS(status), 0);
    // The fragment is at least as long as the input, showing that the whole text went through.
    QVERIFY(outBytes >= 2 * Lines);
    QVERIFY2(peakKiB > 0 && peakKiB < 48 * 1024, qPrintable(QStringLiteral("peak %1 KiB").arg(peakKiB)));
}

void TestHuewhirl::fullTemporaryFolder()
{
    if (!m_privateMounts)
        QSKIP("needs root and a mount namespace of its own for a small full disk");
    QVERIFY(QDir(m_dir->path()).mkdir("disk"));
    if (!m_disk.Mount(path("disk"), "256k"))
        QSKIP("cannot mount a small tmpfs here");
    // TMPDIR is on the small disk, where the 1 MiB of standard input cannot be copied.
    const QString script = QStringLiteral(R"sh(TMPDIR='%1' "$HW" -c --fit line)sh").arg(m_disk.Path());
    const Run run = runShell(script, textBlock(1024 * 1024), m_dir->path());
    QCOMPARE(run.status, EX_IOERR);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err,
             ("huewhirl: " + m_disk.Path()
              + ": no room for the temporary copy of standard input (No space left on device)\n")
                 .toUtf8());
    // The partial copy is removed, leaving the disk empty.
    QCOMPARE(entries(m_disk.Path()), QStringList());
}

void TestHuewhirl::badInputStopsTheTemporaryCopy_data()
{
    QTest::addColumn<QString>("script"); // %1: the arguments
    QTest::addColumn<Bytes>("err");

    // A bad sequence at byte 5, then text without end: the copy for a
    // stretched run must stop at it, long before the small temporary
    // folder is full.
    const char *const fromStdin = "huewhirl: standard input: invalid UTF-8 at byte offset 5 (line 2)\n";
    const char *const fromFifo = "huewhirl: f: invalid UTF-8 at byte offset 5 (line 2)\n";
    for (const char *fit : {"line", "text"}) {
        // Three rows for each fit: a pipe, a FIFO, and a pipe followed by a FIFO that is never
        // opened for writing.
        QTest::addRow("pipe, --fit %s", fit)
            << QStringLiteral(R"sh({ printf 'ab\ncd\303('; yes; } | "$HW" %1)sh") << Bytes(fromStdin);
        QTest::addRow("FIFO, --fit %s", fit)
            << QStringLiteral(R"sh(mkfifo f; { printf 'ab\ncd\303('; yes; } > f & "$HW" %1 f; s=$?; wait; exit $s)sh")
            << Bytes(fromFifo);
        // The inputs after the bad one are not read: this one would be
        // waited for without end.
        QTest::addRow("pipe then a FIFO with no writer, --fit %s", fit)
            << QStringLiteral(R"sh(mkfifo g; { printf 'ab\ncd\303('; yes; } | "$HW" %1 - g)sh") << Bytes(fromStdin);
    }
}

void TestHuewhirl::badInputStopsTheTemporaryCopy()
{
    QFETCH(QString, script);
    QFETCH(Bytes, err);
    if (!m_privateMounts)
        QSKIP("needs root and a mount namespace of its own for a small temporary folder");
    QVERIFY(QDir(m_dir->path()).mkdir("disk"));
    if (!m_disk.Mount(path("disk"), "256k"))
        QSKIP("cannot mount a small tmpfs here");
    // The fit comes from the row's data tag, the part after "--fit ".
    const QString fit = QString::fromLatin1(QTest::currentDataTag()).section(QStringLiteral("--fit "), 1);
    const QString arguments = QStringLiteral("-u --fit ") + fit;
    // TMPDIR is exported for the whole script, so the program also sees it inside a pipeline or
    // next to a background job.
    const Run run = runShell(QStringLiteral("TMPDIR='%1'; export TMPDIR; ").arg(m_disk.Path()) + script.arg(arguments),
                             {}, m_dir->path());
    QVERIFY(!run.crashed);
    QCOMPARE(run.err, err);
    // The text before the bad sequence, in capitals from -u.
    QCOMPARE(run.out, Bytes("AB CD"));
    QCOMPARE(run.status, EX_DATAERR);
    // No copy is left on the small disk.
    QCOMPARE(entries(m_disk.Path()), QStringList());
}

// A QCoreApplication-based main, so no display is needed; the moc include supplies the Q_OBJECT
// code of TestHuewhirl.
QTEST_GUILESS_MAIN(TestHuewhirl)
#include "tst_huewhirl.moc"
