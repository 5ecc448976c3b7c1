// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The two save commands with stand-ins for the dialog, the message boxes,
// the file system and the clipboard.

#include "fakesaveplatform.h"
#include "html/buildhtml.h"
#include "output/savecommands.h"
#include "palette/palettemodel.h"

#include <QTest>

namespace {

const QString Path = QStringLiteral("/home/user/out.txt");
const QString Text = QStringLiteral("Hi there");

ConvertOptions allOptions()
{
    ConvertOptions options;
    options.Colorize = true;
    options.CapsLockOn = true;
    options.FirstLetterLarger = true;
    return options;
}

ConvertOptions colorizeOnly()
{
    ConvertOptions options;
    options.Colorize = true;
    return options;
}

QByteArray fileBytes(const QString &fragment)
{
    return fragment.toUtf8() + QByteArray("\r\n");
}

std::array<Rgb, PaletteModel::BoxCount> snapshot(const PaletteModel &model)
{
    std::array<Rgb, PaletteModel::BoxCount> colors;
    for (int box = 0; box < PaletteModel::BoxCount; ++box)
        colors[box] = model.ColorOf(box);
    return colors;
}

} // namespace

class TestSaveCommands : public QObject
{
    Q_OBJECT

private slots:
    void startsEmpty();
    void fixedWords();
    void fileContentIsUtf8AndCrLf_data();
    void fileContentIsUtf8AndCrLf();

    // SaveToFile
    void dialogShowsTheThreeTypesWithTextFilesPreselected();
    void cancelEndsSilently();
    void cancelKeepsTheEarlierFileName();
    void emptyPathFromTheDialogCountsAsCancel();
    void newFileIsWrittenWithoutQuestion();
    void existingFileAnswerYesOverwrites();
    void existingFileAnswerNoLeavesItUnchanged();
    void failureOnNewPathWarnsOnce();
    void failureAfterYesWarnsOnce();
    void everyFailedSaveWarnsOnceMore();
    void emptyTextWritesOnlyCrLf();
    void optionChangedBetweenSavesSavesTheNewFragment();
    void paletteChangedBetweenSavesSavesTheNewFragment();
    void fileIsUtf8WithoutByteOrderMark();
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
};

void TestSaveCommands::startsEmpty()
{
    FakeSavePlatform fake;
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    QVERIFY(commands.LastResult().isEmpty());
    QVERIFY(commands.LastFileName().isEmpty());
}

void TestSaveCommands::fixedWords()
{
    QCOMPARE(SaveCommands::Caption(), QStringLiteral("Huewhirler"));
    QCOMPARE(SaveCommands::OverwriteQuestion(), QStringLiteral("Overwrite existing file?"));
    QCOMPARE(SaveCommands::WriteFailedWarning(),
             QStringLiteral("Error occurred while trying to close file, please retry."));
    QCOMPARE(SaveCommands::FileContent(QStringLiteral("ab")), QByteArray("ab\r\n"));
}

void TestSaveCommands::fileContentIsUtf8AndCrLf_data()
{
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty") << QString() << QByteArray("\r\n");
    QTest::newRow("accents") << QString::fromUtf8("\xc3\xa9\xc3\x9f") << QByteArray("\xc3\xa9\xc3\x9f\r\n");
    QTest::newRow("emoji") << QString::fromUtf8("\xf0\x9f\x98\x80") << QByteArray("\xf0\x9f\x98\x80\r\n");
    // A lone half of a pair cannot be encoded; it reads as '?'.
    QTest::newRow("lone surrogate") << (QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"))
                                    << QByteArray("a?b\r\n");
    // Large enough for the huge-page buffer.
    const QString large = QString(9 * 1024 * 1024, QChar(0xE9)) + QStringLiteral("z");
    QTest::newRow("large") << large << large.toUtf8() + "\r\n";
}

void TestSaveCommands::fileContentIsUtf8AndCrLf()
{
    QFETCH(QString, fragment);
    QFETCH(QByteArray, expected);
    QCOMPARE(SaveCommands::FileContent(fragment), expected);
}

void TestSaveCommands::dialogShowsTheThreeTypesWithTextFilesPreselected()
{
    FakeSavePlatform fake;
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    commands.SaveToFile(Text, allOptions(), PaletteModel());

    QCOMPARE(fake.dialog.TimesShown(), 1);
    const QList<FileType> &types = fake.dialog.LastShowing().types;
    QCOMPARE(types.size(), 3);
    QCOMPARE(types[0].description, QStringLiteral("All Files (*.*)"));
    QCOMPARE(types[0].pattern, QStringLiteral("*.*"));
    QCOMPARE(types[1].description, QStringLiteral("Text Files (*.txt)"));
    QCOMPARE(types[1].pattern, QStringLiteral("*.txt"));
    QCOMPARE(types[2].description, QStringLiteral("Batch Files (*.bat)"));
    QCOMPARE(types[2].pattern, QStringLiteral("*.bat"));
    QCOMPARE(fake.dialog.LastShowing().preselected, 1);
    QCOMPARE(SaveCommands::PreselectedFileType, 1);
}

void TestSaveCommands::cancelEndsSilently()
{
    FakeSavePlatform fake;
    fake.dialog.AnswerCancel();
    fake.files.files.insert(Path, "old");
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    commands.SaveToFile(Text, allOptions(), PaletteModel());

    QCOMPARE(fake.dialog.TimesShown(), 1);
    QVERIFY(fake.messages.shown.isEmpty());
    QVERIFY(fake.files.attempts.isEmpty());
    QCOMPARE(fake.files.files.value(Path), QByteArray("old"));
    QVERIFY(fake.clipboard.text == std::nullopt);
    QVERIFY(commands.LastFileName().isEmpty());
    // The fragment is made before the dialog is shown.
    QCOMPARE(commands.LastResult(), BuildHtml(Text, allOptions(), PaletteModel()));
}

void TestSaveCommands::cancelKeepsTheEarlierFileName()
{
    FakeSavePlatform fake;
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    fake.dialog.AnswerPath(Path);
    commands.SaveToFile(Text, allOptions(), PaletteModel());
    QCOMPARE(commands.LastFileName(), Path);

    fake.dialog.AnswerCancel();
    commands.SaveToFile(QStringLiteral("other"), allOptions(), PaletteModel());
    QCOMPARE(commands.LastFileName(), Path);
    QCOMPARE(fake.files.attempts.size(), 1);
    QVERIFY(fake.messages.shown.isEmpty());
}

void TestSaveCommands::emptyPathFromTheDialogCountsAsCancel()
{
    FakeSavePlatform fake;
    fake.dialog.AnswerPath(QString());
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    commands.SaveToFile(Text, allOptions(), PaletteModel());

    QVERIFY(fake.messages.shown.isEmpty());
    QVERIFY(fake.files.attempts.isEmpty());
}

void TestSaveCommands::newFileIsWrittenWithoutQuestion()
{
    FakeSavePlatform fake;
    fake.dialog.AnswerPath(Path);
    fake.messages.answerYes = true;
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    commands.SaveToFile(Text, allOptions(), PaletteModel());

    QVERIFY(fake.messages.shown.isEmpty());
    QCOMPARE(fake.files.attempts, QStringList{Path});
    QCOMPARE(fake.files.files.value(Path), fileBytes(BuildHtml(Text, allOptions(), PaletteModel())));
    QCOMPARE(commands.LastFileName(), Path);
}

void TestSaveCommands::existingFileAnswerYesOverwrites()
{
    FakeSavePlatform fake;
    fake.dialog.AnswerPath(Path);
    fake.files.files.insert(Path, "old content");
    fake.messages.answerYes = true;
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    commands.SaveToFile(Text, allOptions(), PaletteModel());

    QCOMPARE(fake.messages.shown.size(), 1);
    const FakeMessageBoxes::Message &question = fake.messages.shown.first();
    QCOMPARE(question.kind, FakeMessageBoxes::Kind::Question);
    QCOMPARE(question.caption, QStringLiteral("Huewhirler"));
    QCOMPARE(question.text, QStringLiteral("Overwrite existing file?"));
    QCOMPARE(fake.files.files.value(Path), fileBytes(BuildHtml(Text, allOptions(), PaletteModel())));
}

void TestSaveCommands::existingFileAnswerNoLeavesItUnchanged()
{
    FakeSavePlatform fake;
    fake.dialog.AnswerPath(Path);
    fake.files.files.insert(Path, "old content");
    fake.messages.answerYes = false;
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    commands.SaveToFile(Text, allOptions(), PaletteModel());

    QCOMPARE(fake.messages.Questions().size(), 1);
    QVERIFY(fake.messages.Warnings().isEmpty()); // No is no failure
    QVERIFY(fake.files.attempts.isEmpty());
    QCOMPARE(fake.files.files.value(Path), QByteArray("old content"));
    QCOMPARE(commands.LastFileName(), Path);
}

void TestSaveCommands::failureOnNewPathWarnsOnce()
{
    FakeSavePlatform fake;
    fake.dialog.AnswerPath(Path);
    fake.files.failingPaths.insert(Path);
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    commands.SaveToFile(Text, allOptions(), PaletteModel());

    QCOMPARE(fake.messages.shown.size(), 1);
    const FakeMessageBoxes::Message &warning = fake.messages.shown.first();
    QCOMPARE(warning.kind, FakeMessageBoxes::Kind::Warning);
    QCOMPARE(warning.caption, QStringLiteral("Huewhirler"));
    QCOMPARE(warning.text, QStringLiteral("Error occurred while trying to close file, please retry."));
    QCOMPARE(fake.files.attempts.size(), 1); // nothing retried
    QVERIFY(!fake.files.files.contains(Path));
}

void TestSaveCommands::failureAfterYesWarnsOnce()
{
    FakeSavePlatform fake;
    fake.dialog.AnswerPath(Path);
    fake.files.files.insert(Path, "old content");
    fake.files.failAll = true;
    fake.messages.answerYes = true;
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    commands.SaveToFile(Text, allOptions(), PaletteModel());

    QCOMPARE(fake.messages.shown.size(), 2);
    QCOMPARE(fake.messages.shown[0].kind, FakeMessageBoxes::Kind::Question);
    QCOMPARE(fake.messages.shown[1].kind, FakeMessageBoxes::Kind::Warning);
    QCOMPARE(fake.messages.shown[1].text, SaveCommands::WriteFailedWarning());
    QCOMPARE(fake.files.files.value(Path), QByteArray("old content"));
}

void TestSaveCommands::everyFailedSaveWarnsOnceMore()
{
    FakeSavePlatform fake;
    fake.dialog.AnswerPath(Path);
    fake.files.failAll = true;
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    for (int i = 1; i <= 3; ++i) {
        commands.SaveToFile(Text, allOptions(), PaletteModel());
        QCOMPARE(fake.messages.Warnings().size(), i);
    }
    QVERIFY(fake.messages.Questions().isEmpty());

    // Once the trouble is gone, the same command succeeds without a message.
    fake.files.failAll = false;
    commands.SaveToFile(Text, allOptions(), PaletteModel());
    QCOMPARE(fake.messages.shown.size(), 3);
    QVERIFY(fake.files.files.contains(Path));
}

void TestSaveCommands::emptyTextWritesOnlyCrLf()
{
    FakeSavePlatform fake;
    fake.dialog.AnswerPath(Path);
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    commands.SaveToFile(QString(), allOptions(), PaletteModel());

    QVERIFY(commands.LastResult().isEmpty());
    QCOMPARE(fake.files.files.value(Path), QByteArray("\r\n"));
    QVERIFY(fake.messages.shown.isEmpty());
}

void TestSaveCommands::optionChangedBetweenSavesSavesTheNewFragment()
{
    FakeSavePlatform fake;
    fake.dialog.AnswerPath(Path);
    fake.messages.answerYes = true;
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    const PaletteModel palette;

    ConvertOptions options = colorizeOnly();
    commands.SaveToFile(Text, options, palette);
    const QByteArray first = fake.files.files.value(Path);
    QCOMPARE(first, fileBytes(BuildHtml(Text, options, palette)));

    options.CapsLockOn = true;
    commands.SaveToFile(Text, options, palette);
    const QByteArray second = fake.files.files.value(Path);
    QCOMPARE(second, fileBytes(BuildHtml(Text, options, palette)));
    QVERIFY(second != first);
    QCOMPARE(commands.LastResult(), BuildHtml(Text, options, palette));
    // The second save met the file of the first and asked.
    QCOMPARE(fake.messages.Questions().size(), 1);
}

void TestSaveCommands::paletteChangedBetweenSavesSavesTheNewFragment()
{
    FakeSavePlatform fake;
    fake.dialog.AnswerPath(Path);
    fake.messages.answerYes = true;
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    PaletteModel palette;

    commands.SaveToFile(Text, colorizeOnly(), palette);
    const QByteArray first = fake.files.files.value(Path);
    palette.SetColor(0, Rgb{1, 2, 3});
    commands.SaveToFile(Text, colorizeOnly(), palette);
    const QByteArray second = fake.files.files.value(Path);
    QVERIFY(second != first);
    QVERIFY(second.startsWith("<font color=\"010203\">H"));
}

void TestSaveCommands::fileIsUtf8WithoutByteOrderMark()
{
    FakeSavePlatform fake;
    fake.dialog.AnswerPath(Path);
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    const QString text = QStringLiteral("Gr\u00FC\u00DFe \u65E5\u672C ") + QString::fromUcs4(U"\U0001F3A8");
    commands.SaveToFile(text, ConvertOptions(), PaletteModel());

    const QByteArray bytes = fake.files.files.value(Path);
    QCOMPARE(bytes,
             QByteArray("Gr\xC3\xBC\xC3\x9F"
                        "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xA8\r\n"));
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
}

void TestSaveCommands::saveToFileChangesNothingElse()
{
    FakeSavePlatform fake;
    fake.dialog.AnswerPath(Path);
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    PaletteModel palette;
    palette.SetEndBox(5);
    palette.SetColor(3, Rgb{9, 8, 7});
    const auto colorsBefore = snapshot(palette);
    const QString text = Text;
    const ConvertOptions options = allOptions();

    commands.SaveToFile(text, options, palette);
    commands.SaveToClipboard(text, options, palette);

    QVERIFY(snapshot(palette) == colorsBefore);
    QCOMPARE(palette.EndBox(), 5);
    QCOMPARE(text, Text);
}

void TestSaveCommands::writeResultFileWritesLastResult()
{
    FakeSavePlatform fake;
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    commands.SaveToClipboard(Text, allOptions(), PaletteModel());
    commands.WriteResultFile(Path);

    QCOMPARE(fake.files.files.value(Path), fileBytes(commands.LastResult()));
    QCOMPARE(fake.dialog.TimesShown(), 0);
    QVERIFY(commands.LastFileName().isEmpty());
}

void TestSaveCommands::writeResultFileAsksBeforeOverwriting()
{
    FakeSavePlatform fake;
    fake.files.files.insert(Path, "kept");
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    commands.WriteResultFile(Path);
    QCOMPARE(fake.messages.Questions().size(), 1);
    QCOMPARE(fake.files.files.value(Path), QByteArray("kept"));

    fake.messages.answerYes = true;
    commands.WriteResultFile(Path);
    QCOMPARE(fake.messages.Questions().size(), 2);
    QCOMPARE(fake.files.files.value(Path), QByteArray("\r\n"));
}

void TestSaveCommands::clipboardGetsTheFragment()
{
    FakeSavePlatform fake;
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    const QString text = QStringLiteral("Hi");
    commands.SaveToClipboard(text, colorizeOnly(), PaletteModel());

    QCOMPARE(fake.clipboard.timesSet, 1);
    QCOMPARE(fake.clipboard.text.value_or(QStringLiteral("<none>")),
             QStringLiteral("<font color=\"000000\">H<font color=\"080000\">i"));
    QCOMPARE(commands.LastResult(), fake.clipboard.text.value());
}

void TestSaveCommands::clipboardGetsEmptyTextForEmptyText()
{
    FakeSavePlatform fake;
    fake.clipboard.text = QStringLiteral("before");
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    commands.SaveToClipboard(QString(), allOptions(), PaletteModel());

    QCOMPARE(fake.clipboard.timesSet, 1);
    QVERIFY(fake.clipboard.text.has_value());
    QVERIFY(fake.clipboard.text->isEmpty());
}

void TestSaveCommands::clipboardTouchesNeitherDialogNorFilesNorMessages()
{
    FakeSavePlatform fake;
    fake.dialog.AnswerPath(Path);
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    commands.SaveToClipboard(Text, allOptions(), PaletteModel());

    QCOMPARE(fake.dialog.TimesShown(), 0);
    QVERIFY(fake.files.attempts.isEmpty());
    QVERIFY(fake.messages.shown.isEmpty());
    QVERIFY(commands.LastFileName().isEmpty());
}

void TestSaveCommands::clipboardFragmentIsMadeAfresh()
{
    FakeSavePlatform fake;
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    ConvertOptions options;
    commands.SaveToClipboard(Text, options, PaletteModel());
    QCOMPARE(fake.clipboard.text.value(), Text);

    options.CapsLockOn = true;
    commands.SaveToClipboard(Text, options, PaletteModel());
    QCOMPARE(fake.clipboard.text.value(), QStringLiteral("HI THERE"));
    QCOMPARE(fake.clipboard.timesSet, 2);
}

void TestSaveCommands::lastResultFollowsTheLatestCommand()
{
    FakeSavePlatform fake;
    fake.dialog.AnswerCancel();
    SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
    commands.SaveToClipboard(QStringLiteral("one"), ConvertOptions(), PaletteModel());
    QCOMPARE(commands.LastResult(), QStringLiteral("one"));
    commands.SaveToFile(QStringLiteral("two"), ConvertOptions(), PaletteModel());
    QCOMPARE(commands.LastResult(), QStringLiteral("two"));
}

QTEST_GUILESS_MAIN(TestSaveCommands)
#include "tst_savecommands.moc"
