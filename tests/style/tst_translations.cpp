// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// Every text the user reads is marked for translation where Qt's lupdate
// finds it, in the context the program translates it in: lupdate runs over
// src/ into a scratch .ts file, which must hold a known text of every file
// and kind (menus, captions, messages, file types, help, accessible names).
// Skipped (77) without lupdate, which Debian's qt6-l10n-tools installs.
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <cstdio>

namespace {

// Qt's own folder first (Debian keeps Qt 6's tools out of PATH), then PATH.
QString lupdatePath()
{
    // A non-empty LUPDATE environment variable wins over every search below, and its path is used
    // as given, without checking that it exists.
    const QString chosen = qEnvironmentVariable("LUPDATE");
    if (!chosen.isEmpty())
        return chosen;
    const QStringList qtFolders = {QLibraryInfo::path(QLibraryInfo::BinariesPath),
                                   QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath)};
    // Given folders, findExecutable looks only in them and not in PATH, so PATH is searched only
    // afterwards, first for lupdate-qt6 and then for plain lupdate.
    QString found = QStandardPaths::findExecutable(QStringLiteral("lupdate"), qtFolders);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QStringLiteral("lupdate-qt6"));
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QStringLiteral("lupdate"));
    // Empty when nothing is found, and main then returns 77 before any test runs.
    return found;
}

using Message = QPair<QString, QString>; // context, source text

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noWarnings();
    void knownTexts_data();
    void knownTexts();

private:
    // Every (context, source) pair found in the .ts file; a text used twice in one context is held
    // once, which is all knownTexts needs.
    QSet<Message> m_messages;
    // lupdate's whole output, kept for noWarnings to search.
    QString m_output;
};

void TestTranslations::initTestCase()
{
    // The scratch folder and its .ts file are removed when initTestCase returns, so only the
    // parsed pairs and the output last beyond it.
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString ts = scratch.filePath(QStringLiteral("huewhirler.ts"));
    QProcess lupdate;
    // Merged channels let warnings that lupdate writes to standard error reach m_output too.
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // The source folder comes from the build as HUEWHIRLER_SOURCE_DIR, and "-locations none" keeps
    // file and line references out of the .ts file.
    lupdate.start(lupdatePath(),
                  {QStringLiteral("-no-obsolete"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral(HUEWHIRLER_SOURCE_DIR "/src"), QStringLiteral("-ts"), ts});
    // Seconds at most; the bound only catches a hang.
    QVERIFY(lupdate.waitForFinished(300000));
    m_output = QString::fromLocal8Bit(lupdate.readAll());
    // A failed start, a crash or a nonzero exit fails here with lupdate's output as the message,
    // so the later tests never read a half-written file.
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0, qPrintable(m_output));

    QFile file(ts);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString context;
    // Order matters: each <name> sets the context for the <source> elements after it until the
    // next <name>, so <name>Form1</name> followed by <source>File</source> stores ("Form1",
    // "File").
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // readElementText reads up to the end tag and resolves XML entities, so a stored text
        // holds a plain '&' where the file wrote &amp;.
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            m_messages.insert({context, xml.readElementText()});
    }
    // A malformed or cut-off file also ends the loop, so it fails here instead of showing up later
    // as missing texts.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
}

void TestTranslations::noWarnings()
{
    // "file.cpp:12: Cannot invoke tr() like this" and the like: a text that
    // is not found, or found in a context nobody translates it in.
    static const QRegularExpression warning(QStringLiteral("^.*:\\d+: .*$"), QRegularExpression::MultilineOption);
    // With MultilineOption, ^ and $ match at every line, so the first line anywhere in the output
    // shaped like path:number: text is found and becomes the failure message.
    const QRegularExpressionMatch match = warning.match(m_output);
    QVERIFY2(!match.hasMatch(), qPrintable(match.captured()));
}

void TestTranslations::knownTexts_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");

    // Each source is the exact text lupdate records, as the XML reader returns it, with mnemonic
    // ampersands such as "F&ormat" and placeholders such as %1 left in.
    const struct
    {
        const char *row;
        const char *context;
        const char *source;
    } known[] = {
        {"main window title", "Form1", "Huewhirler"},
        {"menu title", "Form1", "File"},
        {"menu item", "Form1", "Save To File"},
        {"menu command", "Form1", "Help"},
        {"format menu title", "Form1", "F&ormat"},
        {"check box", "Form1", "First Letter Larger"},
        {"frame", "Form1", "Options"},
        {"QUIT", "Form1", "QUIT"},
        {"initial text", "Form1", "Enter Your Text Here Via Keyboard Or Clipboard."},
        {"text box accessible name", "Form1", "Text to colour"},
        {"format menu item", "OutputFormat", "HTML with CSS"},
        {"format menu item with &", "OutputFormat", "Game chat (&#RRGGBB)"},
        {"format menu style", "Form1", "Strikethrough"},
        {"custom format title", "CustomFormatDialog", "Custom Format"},
        {"template mistake", "ColourTemplate", "unknown placeholder '%1'"},
        {"mode button", "PaletteGrid", "SPREAD"},
        {"armed mode button", "PaletteGrid", "Copy On"},
        {"value label", "PaletteGrid", "R %1"},
        {"value label accessible name", "PaletteGrid", "Red value %1"},
        {"scroll bar accessible name", "PaletteGrid", "Blue"},
        {"box accessible name", "PaletteBox", "Box %1: red %2, green %3, blue %4"},
        {"about title", "Form2", "About Huewhirler"},
        {"about button", "Form2", "OK!"},
        {"help title", "Form3", "HELP!!!"},
        {"help topic", "Form3", "What's This?"},
        {"help topic 2", "Form3", "How To"},
        {"help quit", "Form3", "Quit"},
        {"help text", "InfoTexts", "Huewhirler does 3 things for you:"},
        {"help text with tags", "InfoTexts",
         "This option uses the HTML tags <font size=+1> and <font size=-1>. "
         "This requires you to use the above tag."},
        {"credits", "InfoTexts", "Thank you for trying Huewhirler!"},
        {"overwrite question", "AskWriteWarn", "Overwrite existing file?"},
        {"write failed", "AskWriteWarn", "Error occurred while trying to close file, please retry."},
        {"message box caption", "AskWriteWarn", "Huewhirler"},
        {"file type", "SaveCommands", "Text Files (*.txt)"},
        {"palette file type", "PaletteFileCommands", "GIMP Palette (*.gpl)"},
        {"palette open failed", "PaletteFileCommands", "Could not open the palette file: %1"},
        {"palette file error", "PaletteFile", "the first line must read \"GIMP Palette\"."},
        {"palette file channel", "PaletteFile", "green"},
        {"palette file line", "PaletteFile", "line %1: %2"},
        {"preview status", "PreviewWindow", "Fragment: %1 %2."},
        {"preview title", "PreviewWindow", "Huewhirler Preview"},
        {"preview accessible name", "PreviewPage", "Preview page"},
        {"progress text", "QtWriteRunner", "Saving: %1 written."},
        {"progress cancel", "QtWriteRunner", "Cancel"},
    };
    for (const auto &text : known) {
        // Contexts are plain ASCII and read as Latin-1; sources are read as UTF-8.
        QTest::newRow(text.row) << QString::fromLatin1(text.context) << QString::fromUtf8(text.source);
    }
}

void TestTranslations::knownTexts()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    // Both halves must match, so the right text in the wrong context fails, and the message names
    // the pair.
    QVERIFY2(m_messages.contains({context, source}), qPrintable(context + QStringLiteral(": ") + source));
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // This check comes before the test object is built, so a machine without lupdate reports a
    // skip (77) instead of a failed initTestCase.
    if (lupdatePath().isEmpty()) {
        std::puts("skipped: no lupdate (scripts/setup --for-tests installs qt6-l10n-tools)");
        return 77;
    }
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
