// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// "Open Palette..." and "Save Palette..." with stand-ins for the dialogs,
// the message boxes and the files, the palette shown in a recording view;
// and the real file reading underneath, in real temporary folders.

#include "output/askwritewarn.h"
#include "output/diskfilesystem.h"
#include "output/palettefilecommands.h"
#include "palette/paletteeditor.h"
#include "palette/palettefile.h"
#include "palette/palettemodel.h"
#include "support/askwritewarnrows.h"
#include "support/fakesaveplatform.h"
#include "support/filehelpers.h"
#include "support/palettefixtures.h"
#include "support/recordingpaletteview.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>

namespace {

// The one path the fake dialogs answer with in the tests below. Its base name "sunset" becomes the
// name of a saved palette.
const QString Path = QStringLiteral("/home/user/sunset.gpl");
// Every open warning starts with this, followed by the message from the parser or the reader.
const QString CouldNotOpen = QStringLiteral("Could not open the palette file: ");

// The palette, a recording view, the editor and the commands wired
// together, as the main window has them after loading.
struct Rig : PaletteRig
{
    void open(const QByteArray &bytes)
    {
        // Stores the bytes at Path in the fake file system and makes the open dialog answer Path.
        // OpenPalette then reads exactly these bytes.
        fake.files.files.insert(Path, bytes);
        fake.openDialog.AnswerPath(Path);
        commands.OpenPalette(editor);
    }

    // The boxes that PaintBox lines name, each once, in ascending order.
    QList<int> paintedBoxes() const
    {
        QList<int> boxes;
        for (const QString &line : logLinesStarting(QStringLiteral("PaintBox "))) {
            // In a line such as "PaintBox 3 (1,2,3)", the box number is the second field split on
            // spaces.
            const int box = line.section(QLatin1Char(' '), 1, 1).toInt();
            // A box is often painted more than once, as box 0 is while the scroll bars move, so
            // each number is kept only once.
            if (!boxes.contains(box))
                boxes.append(box);
        }
        // Sorting makes the result independent of the order in which boxes were painted.
        std::sort(boxes.begin(), boxes.end());
        return boxes;
    }

    QStringList logLinesStarting(const QString &start) const
    {
        QStringList lines;
        // Lines keep the order in which the view was called.
        for (const QString &line : view.log) {
            if (line.startsWith(start))
                lines.append(line);
        }
        return lines;
    }

    // Declared before commands, so fake is built first and the references passed to commands point
    // to objects that already exist.
    FakeSavePlatform fake;
    PaletteFileCommands commands{fake.dialog, fake.openDialog, fake.messages, fake.files, fake.runner};
};

Rgb foreignColor(int i)
{
    // foreignColor(5) is (5, 100, 250); green is 100 for every i.
    return Rgb{ColorComponent(i % 256), 100, ColorComponent(255 - i % 256)};
}

// A palette file as another program writes it: n colours, no end box.
QByteArray foreignFile(int n)
{
    // Header lines as GIMP writes them, then one line per colour with each value right-aligned to
    // width 3, such as "  5 100 250\tColour 5".
    QByteArray bytes("GIMP Palette\nName: Other\nColumns: 16\n#\n");
    for (int i = 0; i < n; ++i) {
        const Rgb c = foreignColor(i);
        bytes += QStringLiteral("%1 %2 %3\tColour %4\n").arg(c.red, 3).arg(c.green, 3).arg(c.blue, 3).arg(i).toLatin1();
    }
    return bytes;
}

QByteArray ownFile(int endBox)
{
    // Written by FormatPaletteFile, so all 64 boxes and the end box comment are in it.
    return FormatPaletteFile(distinctPalette(endBox), QStringLiteral("own"));
}

} // namespace

class TestPaletteFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void bothDialogsOfferGimpPalettesFirst();
    void cancelEndsSilently_data();
    void cancelEndsSilently();

    // Save
    void saveWritesTheWholePalette();
    void saveAddsTheExtension_data();
    void saveAddsTheExtension();
    void saveAsksWritesOrWarns_data();
    void saveAsksWritesOrWarns();

    // Open
    void openOwnFileRestoresEveryBoxAndTheEndBox();
    void openShowsBoxesThenEndMarkThenScrollBars();
    void foreignPaletteFillsTheFirstBoxes_data();
    void foreignPaletteFillsTheFirstBoxes();
    void endMarkMoves_data();
    void endMarkMoves();
    void openKeepsSelectionAndArmedModes();
    void unfilledSelectedBoxKeepsItsScrollBars();
    void badFileChangesNothing_data();
    void badFileChangesNothing();
    void unreadableFileChangesNothing_data();
    void unreadableFileChangesNothing();

    // The real disk
    void readFileFromDisk_data();
    void readFileFromDisk();
    void readFileRefuses_data();
    void readFileRefuses();
    void saveThenOpenThroughTheDisk();
    void hugeFileOnDiskIsRefused();
};

void TestPaletteFileCommands::bothDialogsOfferGimpPalettesFirst()
{
    Rig rig;
    // Shows each dialog once, so the last showing of both can be inspected.
    rig.commands.SavePalette(rig.model);
    rig.commands.OpenPalette(rig.editor);

    // FileTypes is the list both dialogs are expected to show.
    const QList<FileType> types = PaletteFileCommands::FileTypes();
    QCOMPARE(types.size(), 2);
    QCOMPARE(types[0].description, QStringLiteral("GIMP Palette (*.gpl)"));
    QCOMPARE(types[0].pattern, QStringLiteral("*.gpl"));
    QCOMPARE(types[1].description, QStringLiteral("All Files (*)"));
    QCOMPARE(types[1].pattern, QStringLiteral("*"));

    for (const FakeSaveDialog::Showing &showing : {rig.fake.dialog.LastShowing(), rig.fake.openDialog.LastShowing()}) {
        QCOMPARE(showing.types.size(), 2);
        QCOMPARE(showing.types[0].description, types[0].description);
        QCOMPARE(showing.types[1].description, types[1].description);
        // The GIMP entry is preselected in both dialogs.
        QCOMPARE(showing.preselected, 0);
    }
    QCOMPARE(rig.fake.dialog.TimesShown(), 1);
    QCOMPARE(rig.fake.openDialog.TimesShown(), 1);
}

void TestPaletteFileCommands::cancelEndsSilently_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("emptyPath"); // a dialog that came back without a path

    QTest::newRow("open, cancel") << true << false;
    QTest::newRow("open, empty path") << true << true;
    QTest::newRow("save, cancel") << false << false;
    QTest::newRow("save, empty path") << false << true;
}

void TestPaletteFileCommands::cancelEndsSilently()
{
    QFETCH(bool, open);
    QFETCH(bool, emptyPath);

    Rig rig;
    rig.fake.files.files.insert(Path, ownFile(5));
    // Rows without emptyPath leave the dialogs unanswered, which is the case the row names call
    // cancel.
    if (emptyPath) {
        rig.fake.dialog.AnswerPath(QString());
        rig.fake.openDialog.AnswerPath(QString());
    }
    if (open)
        rig.commands.OpenPalette(rig.editor);
    else
        rig.commands.SavePalette(rig.model);

    // The chosen dialog was shown once, and after it nothing else happened:
    QCOMPARE(open ? rig.fake.openDialog.TimesShown() : rig.fake.dialog.TimesShown(), 1);
    QVERIFY(rig.fake.messages.shown.isEmpty());
    // no read, no write attempt, no call on the view, and the model still default with end box 63.
    QVERIFY(rig.fake.files.reads.isEmpty());
    QVERIFY(rig.fake.files.attempts.isEmpty());
    QVERIFY(rig.view.log.isEmpty());
    QCOMPARE(ColorsOf(rig.model), ColorsOf(PaletteModel()));
    QCOMPARE(rig.model.EndBox(), 63);
}

void TestPaletteFileCommands::saveWritesTheWholePalette()
{
    Rig rig;
    const PaletteModel palette = distinctPalette(17);
    rig.fake.dialog.AnswerPath(Path);
    // SavePalette takes a model directly; no editor is involved.
    rig.commands.SavePalette(palette);

    QVERIFY(rig.fake.messages.shown.isEmpty());
    // Exactly one write attempt, to the chosen path.
    QCOMPARE(rig.fake.files.attempts, QStringList{Path});
    // The palette name is the base name of the path without its extension.
    QCOMPARE(rig.fake.files.files.value(Path), FormatPaletteFile(palette, QStringLiteral("sunset")));
    // What was written reads back as the same 64 boxes and end box.
    const PaletteFileContent content = ParsePaletteFile(rig.fake.files.files.value(Path));
    // Read back, the file holds all 64 boxes, the last box's colour and end box 17.
    QCOMPARE(content.colors.size(), 64);
    QCOMPARE(content.colors.at(63), palette.ColorOf(63));
    QCOMPARE(content.endBox.value_or(-1), 17);
}

void TestPaletteFileCommands::saveAddsTheExtension_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("written");

    // ".gpl" is added only when the chosen name has no extension and no file of that name exists.
    QTest::newRow("no extension") << "/home/user/sunset" << false << "/home/user/sunset.gpl";
    QTest::newRow(".gpl") << "/home/user/sunset.gpl" << false << "/home/user/sunset.gpl";
    QTest::newRow("another extension") << "/home/user/sunset.txt" << false << "/home/user/sunset.txt";
    // A dot in a folder name is not taken as an extension.
    QTest::newRow("dot in the folder only")
        << "/home/user/my.colours/sunset" << false << "/home/user/my.colours/sunset.gpl";
    // An existing file keeps its name as chosen, after the overwrite question.
    QTest::newRow("existing file without extension") << "/home/user/sunset" << true << "/home/user/sunset";
}

void TestPaletteFileCommands::saveAddsTheExtension()
{
    QFETCH(QString, chosen);
    QFETCH(bool, exists);
    QFETCH(QString, written);

    Rig rig;
    if (exists)
        rig.fake.files.files.insert(chosen, "old");
    // The answer to the overwrite question is Yes, so every row ends in a write.
    rig.fake.messages.answerYes = true;
    rig.fake.dialog.AnswerPath(chosen);
    rig.commands.SavePalette(rig.model);

    QCOMPARE(rig.fake.files.attempts, QStringList{written});
    // The question is asked only when the target already exists.
    QCOMPARE(rig.fake.messages.Questions().size(), exists ? 1 : 0);
    // The name is "sunset" in every row, even for "sunset.txt".
    QVERIFY(rig.fake.files.files.value(written).startsWith("GIMP Palette\nName: sunset\n"));
}

void TestPaletteFileCommands::saveAsksWritesOrWarns_data()
{
    // Rows shared with other save commands. Their columns existing, answerYes, writeFails, shown
    // and left are fetched below.
    AddAskWriteWarnRows();
}

void TestPaletteFileCommands::saveAsksWritesOrWarns()
{
    QFETCH(bool, existing);
    QFETCH(bool, answerYes);
    QFETCH(bool, writeFails);
    QFETCH(QStringList, shown);
    QFETCH(QString, left);

    Rig rig;
    if (existing)
        rig.fake.files.files.insert(Path, "old content");
    if (writeFails)
        rig.fake.files.failingPaths.insert(Path);
    rig.fake.messages.answerYes = answerYes;
    rig.fake.dialog.AnswerPath(Path);
    rig.commands.SavePalette(rig.model);

    QStringList texts;
    // Every message carries the program's caption. The overwrite question is a Question box; any
    // other text is a Warning.
    for (const FakeMessageBoxes::Message &message : std::as_const(rig.fake.messages.shown)) {
        texts.append(message.text);
        QCOMPARE(message.caption, QStringLiteral("Huewhirler"));
        QCOMPARE(message.kind,
                 message.text == OverwriteQuestion() ? FakeMessageBoxes::Kind::Question
                                                     : FakeMessageBoxes::Kind::Warning);
    }
    QCOMPARE(texts, shown);
    // One write at most: nothing retried, nothing written after No.
    QCOMPARE(rig.fake.files.attempts, !existing || answerYes ? QStringList{Path} : QStringList());
    // left names what the file holds afterwards: "nothing", "new" (the formatted model) or the old
    // content.
    if (left == u"nothing")
        QVERIFY(!rig.fake.files.files.contains(Path));
    else
        QCOMPARE(rig.fake.files.files.value(Path),
                 left == u"new" ? FormatPaletteFile(rig.model, QStringLiteral("sunset")) : QByteArray("old content"));
}

void TestPaletteFileCommands::openOwnFileRestoresEveryBoxAndTheEndBox()
{
    const PaletteModel saved = distinctPalette(17);
    Rig rig;
    // Opens bytes formatted from a palette whose end box is 17.
    rig.open(FormatPaletteFile(saved, QStringLiteral("own")));

    QVERIFY(rig.fake.messages.shown.isEmpty());
    // The file is read once.
    QCOMPARE(rig.fake.files.reads, QStringList{Path});
    QCOMPARE(rig.model.EndBox(), 17);
    for (int box = 0; box < PaletteModel::BoxCount; ++box) {
        const Rgb color = saved.ColorOf(box);
        QCOMPARE(rig.model.ColorOf(box), color);
        QCOMPARE(rig.view.boxes[box].color, color);
        // Each box's text colour is the contrast colour of its new colour; value_or turns a
        // missing text colour into a mismatch.
        QCOMPARE(rig.view.boxes[box].textColor.value_or(Rgb{1, 1, 1}), PaletteModel::ContrastTextColor(color));
    }
    QCOMPARE(rig.view.endBox, 17);
    // Box 0 is selected: the scroll bars and their values show its new colour.
    QCOMPARE(rig.view.sliders, (std::array<int, 3>{0, 255, 0}));
    QCOMPARE(rig.view.values, (std::array<int, 3>{0, 255, 0}));
}

void TestPaletteFileCommands::openShowsBoxesThenEndMarkThenScrollBars()
{
    Rig rig;
    int endBoxWhenScrolled = -1;
    // Runs on every view call. The first line starting with "Slider" records the model's end box
    // at that moment.
    rig.view.onCall = [&](const QString &line) {
        if (endBoxWhenScrolled < 0 && line.startsWith(QLatin1String("Slider")))
            endBoxWhenScrolled = rig.model.EndBox();
    };
    // Two colours, so the end box becomes 1.
    rig.open("GIMP Palette\n 10  20  30\tA\n200   0   0\tB\n");

    // Each box is painted and given its text colour, then the end mark moves, then the red, green
    // and blue scroll bars move in turn. Each step repaints box 0 with the colour built so far:
    // (10,0,0), then (10,20,0), then (10,20,30).
    QCOMPARE(rig.view.takeLog(),
             (QStringList{"PaintBox 0 (10,20,30)", "TextColor 0 (255,255,255)", "PaintBox 1 (200,0,0)",
                          "TextColor 1 (0,0,0)", "EndBox 1", "Slider Red 10", "PaintBox 0 (10,0,0)", "Value Red 10",
                          "TextColor 0 (255,255,255)", "Slider Green 20", "PaintBox 0 (10,20,0)", "Value Green 20",
                          "TextColor 0 (255,255,255)", "Slider Blue 30", "PaintBox 0 (10,20,30)", "Value Blue 30",
                          "TextColor 0 (255,255,255)"}));
    // The model's end box was already 1 when the first scroll bar moved.
    QCOMPARE(endBoxWhenScrolled, 1);
    QCOMPARE(rig.model.ColorOf(0), (Rgb{10, 20, 30}));
}

void TestPaletteFileCommands::foreignPaletteFillsTheFirstBoxes_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("endBox");

    // The end box cannot be box 0: box 1 takes the one colour too.
    QTest::newRow("1 colour: a one-colour cycle") << 1 << 1;
    // With n colours the end box is n - 1, so 16 colours give 15.
    QTest::newRow("2 colours") << 2 << 1;
    QTest::newRow("16 colours") << 16 << 15;
    QTest::newRow("63 colours") << 63 << 62;
    QTest::newRow("64 colours") << 64 << 63;
    // Only the first 64 colours are used, so the end box stays at its cap of 63.
    QTest::newRow("300 colours: the first 64") << 300 << 63;
}

void TestPaletteFileCommands::foreignPaletteFillsTheFirstBoxes()
{
    QFETCH(int, count);
    QFETCH(int, endBox);

    Rig rig;
    // A default palette supplies the colours of boxes the file does not fill.
    const PaletteModel defaults;
    rig.open(foreignFile(count));

    QVERIFY(rig.fake.messages.shown.isEmpty());
    QCOMPARE(rig.model.EndBox(), endBox);
    // The boxes the file fills: its colours, and a single colour twice.
    const int filledBoxes = count == 1 ? 2 : std::min(count, int(PaletteModel::BoxCount));
    for (int box = 0; box < PaletteModel::BoxCount; ++box) {
        // min(box, count - 1) gives box 1 colour 0 in the one-colour row.
        const Rgb expected = box < filledBoxes ? foreignColor(std::min(box, count - 1)) : defaults.ColorOf(box);
        QCOMPARE(rig.model.ColorOf(box), expected);
        QCOMPARE(rig.view.boxes[box].color, expected);
    }
    QCOMPARE(rig.view.endBox, endBox);
    // Only the boxes filled are painted again.
    QList<int> filled;
    for (int box = 0; box < filledBoxes; ++box)
        filled.append(box);
    // Boxes past the filled ones are never repainted.
    QCOMPARE(rig.paintedBoxes(), filled);
}

void TestPaletteFileCommands::endMarkMoves_data()
{
    QTest::addColumn<int>("endBefore");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("moves");

    // An EndBox line appears only when the end box changes. 16 colours move it from 63 to 15,
    // while 300 colours keep it at 63.
    QTest::newRow("16 colours from end box 63") << 63 << foreignFile(16) << QStringList{"EndBox 15"};
    QTest::newRow("300 colours, end box stays at 63") << 63 << foreignFile(300) << QStringList();
    QTest::newRow("own file, end box 10 again") << 10 << ownFile(10) << QStringList();
    QTest::newRow("own file from end box 10 to 40") << 10 << ownFile(40) << QStringList{"EndBox 40"};
    // One colour gives end box 1, the same as before, so nothing moves.
    QTest::newRow("1 colour from end box 1") << 1 << foreignFile(1) << QStringList();
}

void TestPaletteFileCommands::endMarkMoves()
{
    QFETCH(int, endBefore);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, moves);

    Rig rig;
    // The default end box is 63. Any other start is set by arming the end mode and selecting that
    // box.
    if (endBefore != rig.model.EndBox()) {
        rig.editor.ArmEnd();
        rig.Select(endBefore);
    }
    rig.open(file);

    // Only the moves the open made, in order.
    QCOMPARE(rig.logLinesStarting(QStringLiteral("EndBox")), moves);
    QCOMPARE(rig.view.endBox, rig.model.EndBox());
}

void TestPaletteFileCommands::openKeepsSelectionAndArmedModes()
{
    Rig rig;
    rig.Select(5);
    rig.editor.ArmCopy();
    rig.editor.ArmSpread();
    rig.editor.ArmEnd();
    // Cleared so the checks below see only calls made by the open.
    rig.view.log.clear();

    rig.open(foreignFile(16));

    QCOMPARE(rig.editor.CurrentBox(), 5);
    QVERIFY(rig.editor.CopyArmed());
    QVERIFY(rig.editor.SpreadArmed());
    QVERIFY(rig.editor.EndArmed());
    // The view still shows all three modes armed.
    QCOMPARE(rig.view.armed, (std::array<bool, 3>{true, true, true}));
    QVERIFY(rig.logLinesStarting(QStringLiteral("Disarmed")).isEmpty());
    QVERIFY(rig.logLinesStarting(QStringLiteral("Selected")).isEmpty());
    // The scroll bars moved to box 5's new colour and repainted it with it.
    const Rgb five = foreignColor(5);
    QCOMPARE(rig.view.sliders, (std::array<int, 3>{five.red, five.green, five.blue}));
    // foreignColor(5) is (5, 100, 250), and the values show the same numbers.
    QCOMPARE(rig.view.values, (std::array<int, 3>{5, 100, 250}));
    QCOMPARE(rig.view.boxes[5].color, five);
    QCOMPARE(rig.model.ColorOf(5), five);
}

void TestPaletteFileCommands::unfilledSelectedBoxKeepsItsScrollBars()
{
    Rig rig;
    rig.Select(40);
    const Rgb forty = rig.model.ColorOf(40);

    rig.open(foreignFile(16));

    // Box 40 lies past the 16 colours. The scroll bars keep its old colour, and neither the box
    // nor the values are redrawn.
    QCOMPARE(rig.view.sliders, (std::array<int, 3>{forty.red, forty.green, forty.blue}));
    QVERIFY(rig.logLinesStarting(QStringLiteral("PaintBox 40 ")).isEmpty());
    QVERIFY(rig.logLinesStarting(QStringLiteral("Value")).isEmpty());
    QCOMPARE(rig.model.ColorOf(40), forty);
}

void TestPaletteFileCommands::badFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");

    QTest::newRow("wrong header") << QByteArray("GIMP palette\n0 0 0\n")
                                  << CouldNotOpen + "line 1: the first line must read \"GIMP Palette\".";
    QTest::newRow("blue 300 on line 7") << QByteArray(
        "GIMP Palette\nName: x\nColumns: 8\n#\n1 1 1\n2 2 2\n0 0 300\tz\n")
                                        << CouldNotOpen + "line 7: the blue value 300 is outside 0-255.";
    QTest::newRow("green missing") << QByteArray("GIMP Palette\n1 1 1\n7\n")
                                   << CouldNotOpen + "line 3: the green value is missing.";
    QTest::newRow("negative") << QByteArray("GIMP Palette\n1 -2 1\n")
                              << CouldNotOpen + "line 2: the green value -2 is outside 0-255.";
    QTest::newRow("not a number") << QByteArray("GIMP Palette\nred 0 0\n")
                                  << CouldNotOpen + "line 2: the red value \"red\" is not a whole number.";
    // The explicit length 23 keeps the four NUL bytes after the 19 bytes of text.
    QTest::newRow("binary") << QByteArray("GIMP Palette\n1 1 1\n\0\0\0\0", 23)
                            << CouldNotOpen + "line 3: the file holds binary data (a NUL byte), not text.";
    // 13 + 350000 * 6 = 2100013 bytes.
    QTest::newRow("two MiB") << QByteArray("GIMP Palette\n") + QByteArray("1 1 1\n").repeated(350000)
                             << CouldNotOpen + "the file is larger than 1 MiB, too big for a palette.";
    QTest::newRow("no colours") << QByteArray("GIMP Palette\nName: x\nColumns: 8\n#\n")
                                << CouldNotOpen + "the file holds no colours.";
    // Nothing of a file is taken until all of it has been read.
    QTest::newRow("fault on the last line") << ownFile(20) + "# Huewhirler end box: 99\n"
                                            << CouldNotOpen + "line 70: the end box \"99\" is not a box from 1 to 63.";
}

void TestPaletteFileCommands::badFileChangesNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);

    Rig rig;
    rig.Select(5);
    rig.editor.ArmSpread();
    // Cleared so an empty log proves the failed open made no call on the view.
    rig.view.log.clear();
    const QList<Rgb> colorsBefore = ColorsOf(rig.model);
    const auto slidersBefore = rig.view.sliders;

    rig.open(file);

    QCOMPARE(rig.fake.messages.shown.size(), 1);
    const FakeMessageBoxes::Message &warning = rig.fake.messages.shown.first();
    QCOMPARE(warning.kind, FakeMessageBoxes::Kind::Warning);
    QCOMPARE(warning.caption, QStringLiteral("Huewhirler"));
    QCOMPARE(warning.text, message);
    // After a refused file the view got no call. The colours and end box 63 are unchanged, and the
    // selection and spread mode are kept.
    QCOMPARE(rig.view.log, QStringList());
    QCOMPARE(ColorsOf(rig.model), colorsBefore);
    QCOMPARE(rig.model.EndBox(), 63);
    QCOMPARE(rig.view.sliders, slidersBefore);
    QCOMPARE(rig.editor.CurrentBox(), 5);
    QVERIFY(rig.editor.SpreadArmed());
}

void TestPaletteFileCommands::unreadableFileChangesNothing_data()
{
    QTest::addColumn<bool>("exists");

    QTest::newRow("cannot be read") << true;
    QTest::newRow("gone since it was chosen") << false;
}

void TestPaletteFileCommands::unreadableFileChangesNothing()
{
    QFETCH(bool, exists);

    Rig rig;
    // The file exists but is marked unreadable, or is absent altogether; both lead to the same
    // warning.
    if (exists) {
        rig.fake.files.files.insert(Path, ownFile(5));
        rig.fake.files.unreadablePaths.insert(Path);
    }
    rig.fake.openDialog.AnswerPath(Path);
    rig.commands.OpenPalette(rig.editor);

    // One read was attempted before the warning.
    QCOMPARE(rig.fake.files.reads, QStringList{Path});
    QCOMPARE(rig.fake.messages.Warnings().size(), 1);
    QCOMPARE(rig.fake.messages.shown.first().text,
             QStringLiteral("Could not open the palette file: the file could not be read."));
    QVERIFY(rig.view.log.isEmpty());
    QCOMPARE(ColorsOf(rig.model), ColorsOf(PaletteModel()));
}

void TestPaletteFileCommands::readFileFromDisk_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QByteArray>("expected");

    // 24 bytes: the explicit length keeps the NUL and "tail", and the CR LF stays as it is.
    const QByteArray text("GIMP Palette\r\n1 2 3\0tail", 24);
    // The bytes come back unchanged, CR and NUL included.
    QTest::newRow("every byte as it is") << text << qint64(100) << text;
    QTest::newRow("empty") << QByteArray("") << qint64(100) << QByteArray("");
    QTest::newRow("exactly the limit") << text << qint64(24) << text;
    // Over the limit, ReadFile returns limit + 1 bytes, so the caller can see the file is too big.
    // A limit of 23 returns all 24 bytes, a limit of 5 returns 6.
    QTest::newRow("one byte over: cut after limit + 1") << text << qint64(23) << text;
    QTest::newRow("far over: cut after limit + 1") << text << qint64(5) << text.left(6);
    const QByteArray big(300 * 1024, 'x');
    // 300 KiB against a 200 KiB limit gives 204801 bytes.
    QTest::newRow("several chunks, over the limit") << big << qint64(200 * 1024) << big.left(200 * 1024 + 1);
    QTest::newRow("several chunks, under the limit") << big << qint64(1024 * 1024) << big;
}

void TestPaletteFileCommands::readFileFromDisk()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, maxBytes);
    QFETCH(QByteArray, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("p.gpl"));
    QVERIFY(put(path, content));
    const QString link = dir.filePath(QStringLiteral("link.gpl"));
    // A symbolic link reads the same as its target.
    QVERIFY(QFile::link(path, link));

    DiskFileSystem files;
    // value_or("<nothing>") turns a missing result into a mismatch that shows in the report.
    QCOMPARE(files.ReadFile(path, maxBytes).value_or("<nothing>"), expected);
    QCOMPARE(files.ReadFile(link, maxBytes).value_or("<nothing>"), expected);
}

void TestPaletteFileCommands::readFileRefuses_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("missing") << "missing";
    QTest::newRow("folder") << "folder";
    QTest::newRow("pipe with no writer") << "pipe";
    QTest::newRow("device") << "device";
    QTest::newRow("link loop") << "loop";
    QTest::newRow("empty path") << "empty";
}

void TestPaletteFileCommands::readFileRefuses()
{
    QFETCH(QString, kind);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(QStringLiteral("p.gpl"));
    // Each kind builds a path for which ReadFile must return no value.
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("p.gpl")));
    } else if (kind == QLatin1String("pipe")) {
        // Opened for reading the usual way, it would wait for a writer for ever.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("device")) {
        // A device that never ends when read.
        path = QStringLiteral("/dev/zero");
    } else if (kind == QLatin1String("loop")) {
        // b points to p.gpl and p.gpl points back to b.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("b")), path));
        QVERIFY(QFile::link(path, dir.filePath(QStringLiteral("b"))));
    } else if (kind == QLatin1String("empty")) {
        path.clear();
    }

    DiskFileSystem files;
    QVERIFY(!files.ReadFile(path, MaxPaletteFileBytes).has_value());
}

void TestPaletteFileCommands::saveThenOpenThroughTheDisk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    DiskFileSystem disk;
    FakeSavePlatform fake;
    // The real disk, with fake dialogs and message boxes.
    PaletteFileCommands commands(fake.dialog, fake.openDialog, fake.messages, disk, fake.runner);

    const PaletteModel saved = distinctPalette(9);
    // A path without extension, so the save writes sunset.gpl.
    fake.dialog.AnswerPath(dir.filePath(QStringLiteral("sunset")));
    commands.SavePalette(saved);
    const QString written = dir.filePath(QStringLiteral("sunset.gpl"));
    QVERIFY(QFile::exists(written));

    Rig rig;
    // The Rig provides a fresh model and editor. A second commands object on the same disk opens
    // the saved file into them.
    PaletteFileCommands openCommands(fake.dialog, fake.openDialog, fake.messages, disk, fake.runner);
    fake.openDialog.AnswerPath(written);
    openCommands.OpenPalette(rig.editor);

    QVERIFY(fake.messages.shown.isEmpty());
    for (int box = 0; box < PaletteModel::BoxCount; ++box)
        QCOMPARE(rig.model.ColorOf(box), saved.ColorOf(box));
    // The end box 9 comes back from the comment in the file.
    QCOMPARE(rig.model.EndBox(), 9);
}

void TestPaletteFileCommands::hugeFileOnDiskIsRefused()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("huge.gpl"));
    // 13 + 400000 * 6 = 2400013 bytes on disk.
    QVERIFY(put(path, QByteArray("GIMP Palette\n") + QByteArray("1 1 1\n").repeated(400000)));

    DiskFileSystem disk;
    FakeSavePlatform fake;
    PaletteFileCommands commands(fake.dialog, fake.openDialog, fake.messages, disk, fake.runner);
    Rig rig;
    fake.openDialog.AnswerPath(path);
    commands.OpenPalette(rig.editor);

    // Exactly one warning, ending in the size message.
    QCOMPARE(fake.messages.Warnings().size(), 1);
    QCOMPARE(fake.messages.shown.first().text,
             QStringLiteral("Could not open the palette file: the file is larger than 1 MiB, too big for a palette."));
    // The view got no call, and the end box is still 63.
    QVERIFY(rig.view.log.isEmpty());
    QCOMPARE(rig.model.EndBox(), 63);
}

QTEST_GUILESS_MAIN(TestPaletteFileCommands)
#include "tst_palettefilecommands.moc"
