// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The two save commands with stand-ins for the dialog, the message boxes,
// the file system and the clipboard.

#include "html/buildhtml.h"
#include "output/askwritewarn.h"
#include "output/savecommands.h"
#include "palette/palettemodel.h"
#include "support/askwritewarnrows.h"
#include "support/fakesaveplatform.h"
#include "support/optionbits.h"
#include "support/palettefixtures.h"
#include "support/savedfiles.h"

#include <QTest>

namespace {

// The path the dialog answers in most tests. Files in the test file system are keyed by this
// string.
const QString Path = QStringLiteral("/home/user/out.txt");
const QString Text = QStringLiteral("Hi there");
// Bytes planted at Path to stand for an earlier file, so a refused overwrite can be told apart
// from a new write.
const QByteArray OldContent("old content");

// The save commands on stand-ins that every test sets up as it needs.
struct Rig
{
    // Declared before commands so it is constructed first: commands takes its five parts from it
    // in its initializer.
    FakeSavePlatform fake;
    SaveCommands commands{fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner};
};

// A recipe whose fragment is long for its text: the template {hex} 200
// times, about 1.4 KB for each character.
FragmentRecipe longPerCharacter(qsizetype characters)
{
    ConvertOptions options = OptionsFrom(ColorizeBit);
    options.colourTemplate = QStringLiteral("{hex}").repeated(200);
    // The text is all 'x', colourised through the template format with the default palette.
    return FragmentRecipe{QString(characters, u'x'), options, PaletteModel(), OutputFormat::Template};
}

// Counts bytes up to just beyond the clipboard's limit and keeps none.
class ByteCounter : public ByteSink
{
public:
    bool TakeBytes(QByteArrayView bytes) override
    {
        count += bytes.size();
        // Returning false once the running total passes the limit makes the count exact up to
        // MaxClipboardBytes. Past that point it shows only that the limit was crossed.
        return count <= SaveCommands::MaxClipboardBytes; // beyond it, more tells nothing
    }
    qsizetype count = 0;
};

// Byte length of the recipe's UTF-8 fragment, as far as ByteCounter lets WriteUtf8 run. It is
// meaningful only when compared against MaxClipboardBytes.
qsizetype utf8Length(const FragmentRecipe &recipe)
{
    ByteCounter counter;
    recipe.WriteUtf8(counter);
    return counter.count;
}

// The longest text of longPerCharacter whose fragment fits on the
// clipboard (not every character takes the same: a box that repeats the
// colour before it writes no tag).
qsizetype mostCharactersAllowed()
{
    const auto allowed = [](qsizetype characters) {
        return utf8Length(longPerCharacter(characters)) <= SaveCommands::MaxClipboardBytes;
    };
    // Invariant: fits is a length that fits and tooMany is one that does not. Doubling starts at
    // 1024. If 1024 and 2048 fit but 4096 does not, fits becomes 2048 and tooMany 4096.
    qsizetype fits = 1;
    qsizetype tooMany = 1024;
    while (allowed(tooMany))
        fits = std::exchange(tooMany, 2 * tooMany);
    // Bisection: middle replaces whichever bound keeps the invariant, until the two bounds are
    // adjacent and fits is the answer.
    while (tooMany - fits > 1) {
        const qsizetype middle = fits + (tooMany - fits) / 2;
        (allowed(middle) ? fits : tooMany) = middle;
    }
    return fits;
}

} // namespace

// Each slot builds its own Rig, so no answers, files or clipboard contents carry between tests.
class TestSaveCommands : public QObject
{
    Q_OBJECT

private slots:
    void startsEmpty();
    void fixedWords();

    // SaveToFile
    void dialogShowsTheThreeTypesWithTextFilesPreselected();
    void cancelEndsSilently();
    void cancelKeepsTheEarlierFileName();
    void emptyPathFromTheDialogCountsAsCancel();
    void saveAsksWritesOrWarns_data();
    void saveAsksWritesOrWarns();
    void everyFailedSaveWarnsOnceMore();
    void browsersWrongColoursToldOnceAfterTheSave_data();
    void browsersWrongColoursToldOnceAfterTheSave();
    void savedFileIsUtf8AndCrLf_data();
    void savedFileIsUtf8AndCrLf();
    void optionChangedBetweenSavesSavesTheNewFragment();
    void paletteChangedBetweenSavesSavesTheNewFragment();
    void nothingRunsWhileAWriteRuns();
    void saveToFileChangesNothingElse();

    // WriteResultFile
    void writeResultFileWritesLastResult();
    void writeResultFileAsksBeforeOverwriting();

    // SaveToClipboard
    void clipboardGetsTheFragment();
    void clipboardGetsEmptyTextForEmptyText();
    void clipboardTouchesNeitherDialogNorFilesNorMessages();
    void clipboardFragmentIsMadeAfresh();
    void lastResultFollowsTheLatestCommand();
    void theTextIsNeverCopied();
    void clipboardTakesAFragmentUpToTheLimit_data();
    void clipboardTakesAFragmentUpToTheLimit();
    void clipboardCancelLeavesTheClipboard();
    void clipboardWhileAnotherFileIsInProgress();
    void refusedClipboardLeavesTheRunningOne();
};

// Before any command there is neither a last result nor a file name.
void TestSaveCommands::startsEmpty()
{
    Rig rig;
    QVERIFY(rig.commands.LastResult().isEmpty());
    QVERIFY(rig.commands.LastFileName().isEmpty());
}

// Pins the exact wording. Later tests compare against these functions rather than literals, so
// this is where a change of wording shows up.
void TestSaveCommands::fixedWords()
{
    QCOMPARE(MessageCaption(), QStringLiteral("Huewhirler"));
    QCOMPARE(OverwriteQuestion(), QStringLiteral("Overwrite existing file?"));
    QCOMPARE(WriteFailedWarning(), QStringLiteral("Error occurred while trying to close file, please retry."));
    QCOMPARE(SaveCommands::ClipboardTooLargeWarning(),
             QStringLiteral("The result is too large for the clipboard (more than 64 MiB). Please use Save To File."));
    QCOMPARE(SaveCommands::RunnerBusyWarning(),
             QStringLiteral("Please wait until the file in progress is done, then retry."));
}

// The dialog is shown once with three file types in this order. Index 1, text files, is
// preselected, and PreselectedFileType holds the same index.
void TestSaveCommands::dialogShowsTheThreeTypesWithTextFilesPreselected()
{
    Rig rig;
    rig.commands.SaveToFile({Text, AllCheckBoxes(), PaletteModel()});

    QCOMPARE(rig.fake.dialog.TimesShown(), 1);
    const QList<FileType> &types = rig.fake.dialog.LastShowing().types;
    QCOMPARE(types.size(), 3);
    QCOMPARE(types[0].description, QStringLiteral("All Files (*.*)"));
    QCOMPARE(types[0].pattern, QStringLiteral("*.*"));
    QCOMPARE(types[1].description, QStringLiteral("Text Files (*.txt)"));
    QCOMPARE(types[1].pattern, QStringLiteral("*.txt"));
    QCOMPARE(types[2].description, QStringLiteral("Batch Files (*.bat)"));
    QCOMPARE(types[2].pattern, QStringLiteral("*.bat"));
    QCOMPARE(rig.fake.dialog.LastShowing().preselected, 1);
    QCOMPARE(SaveCommands::PreselectedFileType, 1);
}

// A cancel shows no message and makes no write attempt. The file already at Path stays untouched,
// the clipboard is never set, and no file name is kept.
void TestSaveCommands::cancelEndsSilently()
{
    Rig rig;
    rig.fake.dialog.AnswerCancel();
    rig.fake.files.files.insert(Path, "old");
    rig.commands.SaveToFile({Text, AllCheckBoxes(), PaletteModel()});

    QCOMPARE(rig.fake.dialog.TimesShown(), 1);
    QVERIFY(rig.fake.messages.shown.isEmpty());
    QVERIFY(rig.fake.files.attempts.isEmpty());
    QCOMPARE(rig.fake.files.files.value(Path), QByteArray("old"));
    QVERIFY(rig.fake.clipboard.text == std::nullopt);
    QVERIFY(rig.commands.LastFileName().isEmpty());
    // The recipe is kept before the dialog is shown.
    QCOMPARE(rig.commands.LastResult(), BuildHtml(Text, AllCheckBoxes(), PaletteModel()));
}

// A later cancel leaves the file name from the earlier successful save, and only that first save
// made a write attempt.
void TestSaveCommands::cancelKeepsTheEarlierFileName()
{
    Rig rig;
    rig.fake.dialog.AnswerPath(Path);
    rig.commands.SaveToFile({Text, AllCheckBoxes(), PaletteModel()});
    QCOMPARE(rig.commands.LastFileName(), Path);

    rig.fake.dialog.AnswerCancel();
    rig.commands.SaveToFile({QStringLiteral("other"), AllCheckBoxes(), PaletteModel()});
    QCOMPARE(rig.commands.LastFileName(), Path);
    QCOMPARE(rig.fake.files.attempts.size(), 1);
    QVERIFY(rig.fake.messages.shown.isEmpty());
}

// An empty path from the dialog is handled like a cancel: nothing is shown and nothing is
// attempted.
void TestSaveCommands::emptyPathFromTheDialogCountsAsCancel()
{
    Rig rig;
    rig.fake.dialog.AnswerPath(QString());
    rig.commands.SaveToFile({Text, AllCheckBoxes(), PaletteModel()});

    QVERIFY(rig.fake.messages.shown.isEmpty());
    QVERIFY(rig.fake.files.attempts.isEmpty());
}

void TestSaveCommands::saveAsksWritesOrWarns_data()
{
    AddAskWriteWarnRows();
}

// Each row gives whether a file already exists, the answer to the overwrite question, and whether
// the write fails. It also gives the message texts expected, in order, and what Path holds
// afterwards: nothing, the new bytes or the old content.
void TestSaveCommands::saveAsksWritesOrWarns()
{
    QFETCH(bool, existing);
    QFETCH(bool, answerYes);
    QFETCH(bool, writeFails);
    QFETCH(QStringList, shown);
    QFETCH(QString, left);

    Rig rig;
    rig.fake.dialog.AnswerPath(Path);
    if (existing)
        rig.fake.files.files.insert(Path, OldContent);
    if (writeFails)
        rig.fake.files.failingPaths.insert(Path);
    rig.fake.messages.answerYes = answerYes;
    rig.commands.SaveToFile({Text, AllCheckBoxes(), PaletteModel()});

    QStringList texts;
    // Every message carries the same caption. The overwrite question is a Question, and any other
    // text is a Warning.
    for (const FakeMessageBoxes::Message &message : std::as_const(rig.fake.messages.shown)) {
        texts.append(message.text);
        QCOMPARE(message.caption, QStringLiteral("Huewhirler"));
        QCOMPARE(message.kind,
                 message.text == OverwriteQuestion() ? FakeMessageBoxes::Kind::Question
                                                     : FakeMessageBoxes::Kind::Warning);
    }
    QCOMPARE(texts, shown);
    // One write at most: nothing retried, nothing written after No.
    const bool written = !existing || answerYes;
    QCOMPARE(rig.fake.files.attempts, written ? QStringList{Path} : QStringList());
    if (left == u"nothing")
        QVERIFY(!rig.fake.files.files.contains(Path));
    else
        QCOMPARE(rig.fake.files.files.value(Path),
                 left == u"new" ? SavedFileBytes(BuildHtml(Text, AllCheckBoxes(), PaletteModel())) : OldContent);
    // The file name is kept even when the answer is No or the write fails.
    QCOMPARE(rig.commands.LastFileName(), Path);
}

// Each of three failing saves adds exactly one warning. No question appears, because no file ever
// comes to exist at Path. A fourth save that succeeds adds no message, so the total stays at
// three.
void TestSaveCommands::everyFailedSaveWarnsOnceMore()
{
    Rig rig;
    rig.fake.dialog.AnswerPath(Path);
    rig.fake.files.failAll = true;
    for (int i = 1; i <= 3; ++i) {
        rig.commands.SaveToFile({Text, AllCheckBoxes(), PaletteModel()});
        QCOMPARE(rig.fake.messages.Warnings().size(), i);
    }
    QVERIFY(rig.fake.messages.Questions().isEmpty());

    // Once the trouble is gone, the same command succeeds without a message.
    rig.fake.files.failAll = false;
    rig.commands.SaveToFile({Text, AllCheckBoxes(), PaletteModel()});
    QCOMPARE(rig.fake.messages.shown.size(), 3);
    QVERIFY(rig.fake.files.files.contains(Path));
}

void TestSaveCommands::browsersWrongColoursToldOnceAfterTheSave_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("writeFails");
    // Both the 400- and 200000-character rows expect 363 with the same options, while 300
    // characters give no warning. Colour without LargerBit, the CSS format and a failed write also
    // give none.
    QTest::addColumn<qint64>("firstWrong"); // 0: no warning

    const int larger = ColorizeBit | LargerBit;
    const int font = int(OutputFormat::Font);
    QTest::newRow("300 characters") << 300 << larger << font << false << qint64(0);
    QTest::newRow("400 characters") << 400 << larger << font << false << qint64(363);
    QTest::newRow("a long text") << 200000 << larger << font << false << qint64(363);
    QTest::newRow("colour alone") << 3000 << int(ColorizeBit) << font << false << qint64(0);
    QTest::newRow("HTML with CSS") << 3000 << larger << int(OutputFormat::Css) << false << qint64(0);
    QTest::newRow("failed: the failure alone") << 3000 << larger << font << true << qint64(0);
}

void TestSaveCommands::browsersWrongColoursToldOnceAfterTheSave()
{
    // The classic fragment nests deeper than a browser follows: once the
    // file is saved, one warning says from which character on browsers
    // show wrong colours. The save itself asks nothing more.
    QFETCH(int, length);
    QFETCH(int, options);
    QFETCH(int, format);
    QFETCH(bool, writeFails);
    QFETCH(qint64, firstWrong);
    // The sentence is repeated until the text is long enough, then cut to the exact length, so
    // every row's text is a prefix of the same string.
    QString text;
    while (text.size() < length)
        text += QStringLiteral("Hello world, this is a text of words in many colours. ");
    text.truncate(length);
    const FragmentRecipe recipe{text, OptionsFrom(options), PaletteModel(), OutputFormat(format)};

    Rig rig;
    rig.fake.dialog.AnswerPath(Path);
    rig.fake.files.failAll = writeFails;
    rig.commands.SaveToFile(recipe);

    QStringList warnings;
    for (const FakeMessageBoxes::Message &message : rig.fake.messages.Warnings())
        warnings.append(message.text);
    // On a failed write only the failure warning appears; the browser warning follows a file that
    // was actually saved.
    QStringList expected;
    if (writeFails)
        expected.append(WriteFailedWarning());
    if (firstWrong > 0)
        expected.append(SaveCommands::BrowserColoursWarning(firstWrong));
    QCOMPARE(warnings, expected);
    QVERIFY(rig.fake.messages.Questions().isEmpty());
    if (!writeFails)
        QCOMPARE(rig.fake.files.files.value(Path), SavedFileBytes(recipe.Build()));
    // The character number in the warning is grouped with commas, so 1234 becomes 1,234.
    QCOMPARE(SaveCommands::BrowserColoursWarning(1234),
             QStringLiteral("The file is saved. Browsers show its colours wrong from character 1,234 on: they nest "
                            "at most 512 tags, and the classic format never closes its own. HTML with CSS has no "
                            "such limit."));
}

void TestSaveCommands::savedFileIsUtf8AndCrLf_data()
{
    // Without options the fragment is the text itself, and so is an empty
    // text's with every option.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("options");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty: CR LF only") << QString() << int(NoBits) << QByteArray("\r\n");
    QTest::newRow("empty, every option: CR LF only") << QString() << int(CheckBoxBits) << QByteArray("\r\n");
    QTest::newRow("ASCII") << QStringLiteral("ab") << int(NoBits) << QByteArray("ab\r\n");
    QTest::newRow("accents") << QString::fromUtf8("\xc3\xa9\xc3\x9f") << int(NoBits)
                             << QByteArray("\xc3\xa9\xc3\x9f\r\n");
    QTest::newRow("emoji") << QString::fromUtf8("\xf0\x9f\x98\x80") << int(NoBits)
                           << QByteArray("\xf0\x9f\x98\x80\r\n");
    QTest::newRow("umlauts, CJK and an emoji")
        << QStringLiteral("Gr\u00FC\u00DFe \u65E5\u672C ") + QString::fromUcs4(U"\U0001F3A8") << int(NoBits)
        << QByteArray("Gr\xC3\xBC\xC3\x9F"
                      "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xA8\r\n");
    // A lone half of a pair cannot be encoded; it reads as '?'.
    QTest::newRow("lone surrogate") << (QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")) << int(NoBits)
                                    << QByteArray("a?b\r\n");
    // Far more than one piece of the converter's output.
    const QString large = QString(9 * 1024 * 1024, QChar(0xE9)) + QStringLiteral("z");
    // The expected bytes are the text's own UTF-8 followed by CR LF.
    QTest::newRow("large") << large << int(NoBits) << large.toUtf8() + "\r\n";
}

// With no options the last result is the text itself. The file must hold its UTF-8 bytes and CR
// LF, and no message may appear.
void TestSaveCommands::savedFileIsUtf8AndCrLf()
{
    QFETCH(QString, text);
    QFETCH(int, options);
    QFETCH(QByteArray, expected);

    Rig rig;
    rig.fake.dialog.AnswerPath(Path);
    rig.commands.SaveToFile({text, OptionsFrom(options), PaletteModel()});

    QVERIFY(rig.fake.messages.shown.isEmpty());
    QCOMPARE(rig.commands.LastResult(), text);
    const QByteArray bytes = rig.fake.files.files.value(Path);
    QCOMPARE(bytes, expected);
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF")); // no byte-order mark
}

// Changing capsLockOn between two saves must change the file. That shows the fragment is built
// from the second call's options and not reused.
void TestSaveCommands::optionChangedBetweenSavesSavesTheNewFragment()
{
    Rig rig;
    rig.fake.dialog.AnswerPath(Path);
    rig.fake.messages.answerYes = true;
    const PaletteModel palette;

    ConvertOptions options = OptionsFrom(ColorizeBit);
    rig.commands.SaveToFile({Text, options, palette});
    const QByteArray first = rig.fake.files.files.value(Path);
    QCOMPARE(first, SavedFileBytes(BuildHtml(Text, options, palette)));

    options.capsLockOn = true;
    rig.commands.SaveToFile({Text, options, palette});
    const QByteArray second = rig.fake.files.files.value(Path);
    QCOMPARE(second, SavedFileBytes(BuildHtml(Text, options, palette)));
    QVERIFY(second != first);
    QCOMPARE(rig.commands.LastResult(), BuildHtml(Text, options, palette));
    // The second save met the file of the first and asked.
    QCOMPARE(rig.fake.messages.Questions().size(), 1);
}

void TestSaveCommands::paletteChangedBetweenSavesSavesTheNewFragment()
{
    Rig rig;
    rig.fake.dialog.AnswerPath(Path);
    rig.fake.messages.answerYes = true;
    PaletteModel palette;

    rig.commands.SaveToFile({Text, OptionsFrom(ColorizeBit), palette});
    const QByteArray first = rig.fake.files.files.value(Path);
    // Box 0's colour becomes 1,2,3, which is written as 010203, two hex digits per channel. The
    // first character, H, carries that tag in the second file.
    palette.SetColor(0, Rgb{1, 2, 3});
    rig.commands.SaveToFile({Text, OptionsFrom(ColorizeBit), palette});
    const QByteArray second = rig.fake.files.files.value(Path);
    QVERIFY(second != first);
    QVERIFY(second.startsWith("<font color=\"010203\">H"));
}

// While the runner is busy, SaveToFile and WriteResultFile do nothing: no dialog, no run, no write
// and no message.
void TestSaveCommands::nothingRunsWhileAWriteRuns()
{
    Rig rig;
    rig.fake.dialog.AnswerPath(Path);
    rig.commands.SaveToClipboard({QStringLiteral("one"), ConvertOptions(), PaletteModel()});
    rig.fake.runner.running = true;

    rig.commands.SaveToFile({QStringLiteral("two"), ConvertOptions(), PaletteModel()});
    rig.commands.WriteResultFile(Path);

    QCOMPARE(rig.fake.dialog.TimesShown(), 0);
    QCOMPARE(rig.fake.runner.runs, 0);
    QVERIFY(rig.fake.files.attempts.isEmpty());
    QVERIFY(rig.fake.messages.shown.isEmpty());
    // The last result is still "one" from the clipboard save. So the busy check comes before the
    // recipe is kept, unlike a cancel, which keeps it.
    QCOMPARE(rig.commands.LastResult(), QStringLiteral("one"));
}

// Both commands must leave the caller's palette, its colours and its end mark of 5, and the
// caller's text as they were.
void TestSaveCommands::saveToFileChangesNothingElse()
{
    Rig rig;
    rig.fake.dialog.AnswerPath(Path);
    PaletteModel palette;
    palette.SetEndBox(5);
    palette.SetColor(3, Rgb{9, 8, 7});
    const QList<Rgb> colorsBefore = ColorsOf(palette);
    const QString text = Text;

    rig.commands.SaveToFile({text, AllCheckBoxes(), palette});
    rig.commands.SaveToClipboard({text, AllCheckBoxes(), palette});

    QVERIFY(ColorsOf(palette) == colorsBefore);
    QCOMPARE(palette.EndBox(), 5);
    QCOMPARE(text, Text);
}

// WriteResultFile writes the last result, here the clipboard's fragment, to the path it is given.
// It shows no dialog and does not set LastFileName.
void TestSaveCommands::writeResultFileWritesLastResult()
{
    Rig rig;
    rig.commands.SaveToClipboard({Text, AllCheckBoxes(), PaletteModel()});
    rig.commands.WriteResultFile(Path);

    QCOMPARE(rig.fake.files.files.value(Path), SavedFileBytes(rig.commands.LastResult()));
    QCOMPARE(rig.fake.dialog.TimesShown(), 0);
    QVERIFY(rig.commands.LastFileName().isEmpty());
}

// The first call, with answerYes as the rig leaves it, keeps the existing file and still asks.
void TestSaveCommands::writeResultFileAsksBeforeOverwriting()
{
    Rig rig;
    rig.fake.files.files.insert(Path, "kept");
    rig.commands.WriteResultFile(Path);
    QCOMPARE(rig.fake.messages.Questions().size(), 1);
    QCOMPARE(rig.fake.files.files.value(Path), QByteArray("kept"));

    rig.fake.messages.answerYes = true;
    rig.commands.WriteResultFile(Path);
    QCOMPARE(rig.fake.messages.Questions().size(), 2);
    // No command has run yet, so the last result is empty and the allowed overwrite writes only CR
    // LF.
    QCOMPARE(rig.fake.files.files.value(Path), QByteArray("\r\n"));
}

// H falls in box 0 and takes the default 000000. i falls in box 1 and takes 080000, red 8. The
// clipboard is set once, and the last result matches it.
void TestSaveCommands::clipboardGetsTheFragment()
{
    Rig rig;
    rig.commands.SaveToClipboard({QStringLiteral("Hi"), OptionsFrom(ColorizeBit), PaletteModel()});

    QCOMPARE(rig.fake.clipboard.timesSet, 1);
    QCOMPARE(rig.fake.clipboard.text.value_or(QStringLiteral("<none>")),
             QStringLiteral("<font color=\"000000\">H<font color=\"080000\">i"));
    QCOMPARE(rig.commands.LastResult(), rig.fake.clipboard.text.value());
}

// An empty text still sets the clipboard, to an empty string, replacing "before".
void TestSaveCommands::clipboardGetsEmptyTextForEmptyText()
{
    Rig rig;
    rig.fake.clipboard.text = QStringLiteral("before");
    rig.commands.SaveToClipboard({QString(), AllCheckBoxes(), PaletteModel()});

    QCOMPARE(rig.fake.clipboard.timesSet, 1);
    QVERIFY(rig.fake.clipboard.text.has_value());
    QVERIFY(rig.fake.clipboard.text->isEmpty());
}

void TestSaveCommands::clipboardTouchesNeitherDialogNorFilesNorMessages()
{
    Rig rig;
    rig.fake.dialog.AnswerPath(Path);
    rig.commands.SaveToClipboard({Text, AllCheckBoxes(), PaletteModel()});

    QCOMPARE(rig.fake.dialog.TimesShown(), 0);
    QVERIFY(rig.fake.files.attempts.isEmpty());
    QVERIFY(rig.fake.messages.shown.isEmpty());
    QVERIFY(rig.commands.LastFileName().isEmpty());
}

// The first call has no options, so the clipboard gets the plain text.
void TestSaveCommands::clipboardFragmentIsMadeAfresh()
{
    Rig rig;
    ConvertOptions options;
    rig.commands.SaveToClipboard({Text, options, PaletteModel()});
    QCOMPARE(rig.fake.clipboard.text.value(), Text);

    // capsLockOn turns "Hi there" into "HI THERE", so the second call's fragment is built anew
    // from its own options.
    options.capsLockOn = true;
    rig.commands.SaveToClipboard({Text, options, PaletteModel()});
    QCOMPARE(rig.fake.clipboard.text.value(), QStringLiteral("HI THERE"));
    QCOMPARE(rig.fake.clipboard.timesSet, 2);
}

void TestSaveCommands::lastResultFollowsTheLatestCommand()
{
    Rig rig;
    rig.fake.dialog.AnswerCancel();
    rig.commands.SaveToClipboard({QStringLiteral("one"), ConvertOptions(), PaletteModel()});
    QCOMPARE(rig.commands.LastResult(), QStringLiteral("one"));
    // A file save cancelled in the dialog still replaces the last result.
    rig.commands.SaveToFile({QStringLiteral("two"), ConvertOptions(), PaletteModel()});
    QCOMPARE(rig.commands.LastResult(), QStringLiteral("two"));
}

// A text moved in stays the one text: the last result and the clipboard
// share its characters, and so do the saves that follow.
void TestSaveCommands::theTextIsNeverCopied()
{
    // Comparing constData pointers checks that one QString buffer is shared, not duplicated. It
    // must pass through the last recipe, the clipboard and a later save built from a copy of that
    // recipe.
    Rig rig;
    rig.fake.dialog.AnswerPath(Path);
    QString text = QString(1000, u'x');
    const QChar *const characters = text.constData();

    rig.commands.SaveToClipboard({std::move(text), AllCheckBoxes(), PaletteModel()});
    QCOMPARE(rig.commands.LastRecipe().text.constData(), characters);
    QCOMPARE(rig.fake.clipboard.recipe->text.constData(), characters);

    rig.commands.SaveToFile(FragmentRecipe(rig.commands.LastRecipe()));
    QCOMPARE(rig.commands.LastRecipe().text.constData(), characters);
    QCOMPARE(rig.fake.files.files.value(Path),
             SavedFileBytes(BuildHtml(QString(1000, u'x'), AllCheckBoxes(), PaletteModel())));
}

// A fragment is made once, when it is saved: a short one at once, a long one
// through the runner (beside the window), and one longer than the limit not
// at all: a warning, and the clipboard keeps what it held.
void TestSaveCommands::clipboardTakesAFragmentUpToTheLimit_data()
{
    // runs is how many times the runner is used, and taken is whether the clipboard got the
    // fragment.
    QTest::addColumn<qsizetype>("characters");
    QTest::addColumn<int>("runs");
    QTest::addColumn<bool>("taken");
    // The limit rows come from mostCharactersAllowed, so they sit exactly at MaxClipboardBytes and
    // one character past it.
    const qsizetype most = mostCharactersAllowed();
    QTest::newRow("short: made at once") << qsizetype(100) << 0 << true;
    QTest::newRow("long: made by the runner") << qsizetype(5000) << 1 << true;
    QTest::newRow("as long as allowed") << most << 1 << true;
    QTest::newRow("one character more") << most + 1 << 1 << false;
    QTest::newRow("2 Mi characters") << qsizetype(2 * 1024 * 1024) << 1 << false;
}

void TestSaveCommands::clipboardTakesAFragmentUpToTheLimit()
{
    QFETCH(qsizetype, characters);
    QFETCH(int, runs);
    QFETCH(bool, taken);
    Rig rig;
    rig.fake.clipboard.text = QStringLiteral("before");
    const FragmentRecipe recipe = longPerCharacter(characters);
    rig.commands.SaveToClipboard(recipe);

    QCOMPARE(rig.fake.runner.runs, runs);
    // The recipe is kept as the last one even when the clipboard refuses it.
    QVERIFY(rig.commands.LastRecipe() == recipe);
    // A refused fragment leaves the clipboard untouched and shows a single warning: the too-large
    // text under the usual caption.
    if (!taken) {
        QCOMPARE(rig.fake.clipboard.timesSet, 0);
        QCOMPARE(rig.fake.clipboard.text.value(), QStringLiteral("before"));
        QCOMPARE(rig.fake.messages.shown.size(), 1);
        QCOMPARE(rig.fake.messages.Warnings().size(), 1);
        QCOMPARE(rig.fake.messages.Warnings()[0].caption, MessageCaption());
        QCOMPARE(rig.fake.messages.Warnings()[0].text, SaveCommands::ClipboardTooLargeWarning());
        return;
    }
    QVERIFY(rig.fake.messages.shown.isEmpty());
    QCOMPARE(rig.fake.clipboard.timesSet, 1);
    QVERIFY(rig.fake.clipboard.bytes.size() <= SaveCommands::MaxClipboardBytes);
    // The clipboard must hold exactly the bytes WriteUtf8 produces for the same recipe.
    ByteArraySink expected;
    QVERIFY(recipe.WriteUtf8(expected));
    QVERIFY(rig.fake.clipboard.bytes == expected.Bytes());
    // Held compactly: the block no larger than the bytes.
    QCOMPARE(rig.fake.clipboard.bytes.capacity(), rig.fake.clipboard.bytes.size());
}

// When the run is cancelled, nothing is set and no message is shown; the clipboard keeps "before".
void TestSaveCommands::clipboardCancelLeavesTheClipboard()
{
    Rig rig;
    rig.fake.clipboard.text = QStringLiteral("before");
    rig.fake.runner.cancel = true;
    rig.commands.SaveToClipboard(longPerCharacter(5000));

    QCOMPARE(rig.fake.runner.runs, 1);
    QCOMPARE(rig.fake.clipboard.timesSet, 0);
    QCOMPARE(rig.fake.clipboard.text.value(), QStringLiteral("before"));
    QVERIFY(rig.fake.messages.shown.isEmpty());
}

// While another file is being saved or read, a short fragment still goes to
// the clipboard; a long one, which needs the runner, is refused with a word.
void TestSaveCommands::clipboardWhileAnotherFileIsInProgress()
{
    // A short fragment needs no runner, so it goes through even while the runner is busy.
    Rig rig;
    rig.fake.runner.running = true;
    rig.commands.SaveToClipboard({Text, ConvertOptions(), PaletteModel()});
    QCOMPARE(rig.fake.clipboard.text.value_or(QString()), Text);
    QVERIFY(rig.fake.messages.shown.isEmpty());

    // The long fragment is refused: there is no run, the clipboard still holds the short fragment
    // and was set only once, and one busy warning appears.
    rig.commands.SaveToClipboard(longPerCharacter(5000));
    QCOMPARE(rig.fake.runner.runs, 0);
    QCOMPARE(rig.fake.clipboard.timesSet, 1);
    QCOMPARE(rig.fake.clipboard.text.value_or(QString()), Text);
    QCOMPARE(rig.fake.messages.Warnings().size(), 1);
    QCOMPARE(rig.fake.messages.Warnings()[0].text, SaveCommands::RunnerBusyWarning());
}

// A long fragment asked for while another long one is being made waits; the
// one being made still ends on the clipboard.
void TestSaveCommands::refusedClipboardLeavesTheRunningOne()
{
    Rig rig;
    const FragmentRecipe first = longPerCharacter(5000);
    // whileRunning makes a second long clipboard save arrive during the first one's run.
    rig.fake.runner.whileRunning = [&rig] { rig.commands.SaveToClipboard(longPerCharacter(6000)); };
    rig.commands.SaveToClipboard(first);
    // That nested request gets the busy warning and is not run. The first fragment still lands on
    // the clipboard in full.
    QCOMPARE(rig.fake.runner.runs, 1);
    QCOMPARE(rig.fake.messages.Warnings().size(), 1);
    QCOMPARE(rig.fake.messages.Warnings()[0].text, SaveCommands::RunnerBusyWarning());
    QCOMPARE(rig.fake.clipboard.timesSet, 1);
    QCOMPARE(rig.fake.clipboard.text.value_or(QString()), first.Build());
}

QTEST_GUILESS_MAIN(TestSaveCommands)
#include "tst_savecommands.moc"
