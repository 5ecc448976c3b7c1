// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The preview of a text being edited. PreviewText keeps the whole
// fragment's length and the start of the text as the text box changes;
// after every kind of edit, and its undo and redo, both must equal what
// Form1::Text() gives, for every set of options. Then the real window: the
// preview follows typing, option toggles and the Palette menu's
// sequences. Texts with combining marks, flags and emoji sequences are
// counted both ways: a step for each whole character, and for each code
// point.

#include "html/buildhtml.h"
#include "preview/previewpart.h"
#include "support/codepoints.h"
#include "support/fakesaveplatform.h"
#include "support/optionbits.h"
#include "ui/mainwindow/form1.h"
#include "ui/previewwindow/previewpage.h"
#include "ui/previewwindow/previewtext.h"
#include "ui/previewwindow/previewwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace {

// Every set of the three check boxes, counting whole characters and code
// points (OptionsFrom).
constexpr int OptionSets = (CheckBoxBits | CodePointsBit) + 1;

const QString Pair = CodePoint(0x1F600);
// Characters of more than one code point: a decomposed é, the flag of
// France (two regional indicators), a family of three joined by ZWJs.
const QString DecomposedE = QStringLiteral("e\u0301");
const QString Flag = CodePoint(0x1F1EB) + CodePoint(0x1F1F7);
const QString Family = CodePoint(0x1F468) + QChar(0x200D) + CodePoint(0x1F469) + QChar(0x200D) + CodePoint(0x1F467);

// Lines of words well past the preview's limit: empty lines, lines ending in
// a space or a one-letter word, letters that upper-case to other lengths,
// surrogate pairs.
QString longText()
{
    const QStringList words = {QStringLiteral("Colour"),   QStringLiteral("a"),
                               QStringLiteral("straße"),   Pair,
                               QStringLiteral("é") + Pair, CodePoint(0x10428) + QStringLiteral("x"),
                               QStringLiteral("whirl"),    QStringLiteral("\u00A0nbsp")};
    QString text;
    for (int line = 0; line < 2000; ++line) {
        if (line % 7 == 3) {
            text += u'\n';
            continue;
        }
        for (int w = 0; w < 3 + line % 6; ++w)
            text += words[(line * 3 + w) % words.size()] + u' ';
        if (line % 5 != 0)
            text.chop(1);
        text += u'\n';
    }
    return text;
}

// The same with characters of several code points in most lines, a word
// of one such character, and marks on a space.
QString clusterText()
{
    const QStringList words = {
        QStringLiteral("Cafe\u0301"), Flag,        QStringLiteral("a"),     Family,
        QStringLiteral(" \u0301x"),   DecomposedE, QStringLiteral("whirl"), Pair + QStringLiteral("\u0308")};
    QString text;
    for (int line = 0; line < 2000; ++line) {
        if (line % 9 == 4) {
            text += u'\n';
            continue;
        }
        for (int w = 0; w < 2 + line % 5; ++w)
            text += words[(line * 5 + w) % words.size()] + u' ';
        if (line % 4 != 0)
            text.chop(1);
        text += u'\n';
    }
    return text;
}

// One line of about `length` units dense in characters of several code
// points, with a run of 3,000 regional indicators (longer than a stretch
// the counter keeps), whose pairs an indicator more or less at its start
// pairs anew to its end.
QString denseLine(qsizetype length)
{
    const QStringList words = {QStringLiteral("Cafe\u0301"),
                               Flag + Flag + Flag,
                               Family,
                               QStringLiteral("a\u0308\u0323b"),
                               Pair + QStringLiteral("\u0308"),
                               QStringLiteral("whirl"),
                               QStringLiteral(" \u0301x"),
                               DecomposedE + Flag};
    QString line;
    for (int i = 0; line.size() < length; ++i) {
        if (i % 2000 == 700) {
            for (int f = 0; f < 3000; ++f)
                line += CodePoint(0x1F1E6 + f % 26);
            line += u' ';
        }
        line += words[(i * 7 + i / 3) % words.size()] + u' ';
    }
    return line;
}

// Where denseLine's run of regional indicators starts.
qsizetype indicatorRun(const QString &line)
{
    return line.indexOf(CodePoint(0x1F1E6) + CodePoint(0x1F1E7) + CodePoint(0x1F1E8));
}

enum Where { Start, Middle, MiddleLineStart, MiddleLineEnd, End };

int positionOf(const QTextDocument *document, Where where, int offset)
{
    const int middle = document->characterCount() / 2;
    switch (where) {
    case Start: return offset;
    case Middle: return middle + offset;
    case MiddleLineStart: return document->findBlock(middle).position() + offset;
    case MiddleLineEnd: {
        const QTextBlock block = document->findBlock(middle);
        return block.position() + block.length() - 1 + offset;
    }
    case End: return document->characterCount() - 1 + offset;
    }
    return 0;
}

QString statusLine(QWidget *preview)
{
    return preview->findChild<QLabel *>(QStringLiteral("PreviewStatus"))->text();
}

QString pageHtml(QWidget *preview)
{
    return preview->findChild<PreviewPage *>(QStringLiteral("PreviewPage"))->Shown().html;
}

} // namespace

class TestPreviewText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void edits_data();
    void edits();
    void textReplacedWhole();
    void documentGoesFirst();
    void longLinesOfTheTextBox_data();
    void longLinesOfTheTextBox();
    void editsInALongLine_data();
    void editsInALongLine();
    void typingInALongLineCountsAroundTheKey();
    void closedPreviewCountsNothing();

    void previewFollowsTyping();
    void optionToggles();
    void stretchOverALongText_data();
    void stretchOverALongText();

private:
    QPlainTextEdit *textBox() const { return m_form->findChild<QPlainTextEdit *>(QStringLiteral("Text1")); }
    void compareWithText(const PreviewText &counted);
    void editUndoRedo(const PreviewText &counted, int key, const QString &pasted);
    PreviewWindow *openPreview();

    FakeSavePlatform m_fake;
    std::unique_ptr<Form1> m_form;
};

void TestPreviewText::initTestCase()
{
    // The Palette menu's choices go to a settings folder of the test's own.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("HuewhirlerTest"));
    QCoreApplication::setApplicationName(QStringLiteral("PreviewText"));
}

void TestPreviewText::init()
{
    QSettings().clear();
    m_form = std::make_unique<Form1>(m_fake.Platform());
}

void TestPreviewText::cleanup()
{
    m_form.reset();
}

// The fragment's length for all sixteen sets of options, the start of the
// text and the counts a stretch over it spreads over, against the whole
// text as Form1 gives it.
void TestPreviewText::compareWithText(const PreviewText &counted)
{
    const QString text = m_form->Text();
    for (int flags = 0; flags < OptionSets; ++flags) {
        QVERIFY2(counted.FragmentLength(OptionsFrom(flags)) == FragmentLength(text, OptionsFrom(flags)),
                 qPrintable(QStringLiteral("options %1").arg(flags)));
    }
    const qsizetype cut = PreviewCut(text);
    const PreviewText::Start start = counted.ReadStart();
    QCOMPARE(start.text, text.left(cut));
    QCOMPARE(start.cut, cut < text.size());
    for (bool whole : {true, false}) {
        const CutCounts expected = CountForCut(text, cut, whole);
        const CutCounts kept = counted.CountsForCut(start, whole);
        QCOMPARE(kept.totalCharacters, expected.totalCharacters);
        QCOMPARE(kept.lastLineCharacters, expected.lastLineCharacters);
    }
}

// A key (or, without one, a paste) at the text box's cursor, then undo and
// redo: the figures follow the text after each.
void TestPreviewText::editUndoRedo(const PreviewText &counted, int key, const QString &pasted)
{
    QPlainTextEdit *box = textBox();
    const QString before = m_form->Text();
    if (key)
        QTest::keyClick(box, Qt::Key(key));
    else
        box->insertPlainText(pasted);
    const QString after = m_form->Text();
    QVERIFY(after != before);
    compareWithText(counted);
    if (QTest::currentTestFailed())
        return;

    box->undo();
    QCOMPARE(m_form->Text(), before);
    compareWithText(counted);
    if (QTest::currentTestFailed())
        return;

    box->redo();
    QCOMPARE(m_form->Text(), after);
    compareWithText(counted);
}

void TestPreviewText::edits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("where");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("selected");   // characters selected forward; -1: to the end
    QTest::addColumn<int>("key");        // pressed, or 0
    QTest::addColumn<QString>("pasted"); // over the selection, unless a key is pressed

    const QString text = longText();
    const QString cutText = QString(19999, u'a');

    QTest::newRow("letter typed at the start") << text << int(Start) << 0 << 0 << int(Qt::Key_X) << QString();
    QTest::newRow("letter typed in the middle") << text << int(Middle) << 0 << 0 << int(Qt::Key_Y) << QString();
    QTest::newRow("letter typed at the end") << text << int(End) << 0 << 0 << int(Qt::Key_Z) << QString();
    QTest::newRow("space typed in a word") << text << int(Middle) << 0 << 0 << int(Qt::Key_Space) << QString();
    QTest::newRow("delete at the start") << text << int(Start) << 0 << 0 << int(Qt::Key_Delete) << QString();
    QTest::newRow("backspace at the end") << text << int(End) << 0 << 0 << int(Qt::Key_Backspace) << QString();
    QTest::newRow("line broken in the middle") << text << int(Middle) << 0 << 0 << int(Qt::Key_Return) << QString();
    QTest::newRow("line break at the start") << text << int(Start) << 0 << 0 << int(Qt::Key_Return) << QString();
    QTest::newRow("line break at the end") << text << int(End) << 0 << 0 << int(Qt::Key_Return) << QString();
    QTest::newRow("lines joined by backspace")
        << text << int(MiddleLineStart) << 0 << 0 << int(Qt::Key_Backspace) << QString();
    QTest::newRow("lines joined by delete") << text << int(MiddleLineEnd) << 0 << 0 << int(Qt::Key_Delete) << QString();
    QTest::newRow("paste over a selection across lines")
        << text << int(Middle) << -20 << 3000 << 0
        << QStringLiteral("pasted\r\ntext\nwith\rbreaks \u2028and a separator ");
    QTest::newRow("paste over the start, across the cut")
        << text << int(Start) << 5 << 30000 << 0 << QStringLiteral("short\n");
    QTest::newRow("long paste at the end") << text << int(End) << 0 << 0 << 0 << text;
    QTest::newRow("empty lines pasted") << text << int(MiddleLineEnd) << 0 << 0 << 0 << QStringLiteral("\n\n\n");
    QTest::newRow("selection deleted") << text << int(Middle) << 0 << 5000 << int(Qt::Key_Delete) << QString();
    QTest::newRow("everything deleted") << text << int(Start) << 0 << -1 << int(Qt::Key_Delete) << QString();
    QTest::newRow("everything replaced") << text << int(Start) << 0 << -1 << 0 << QStringLiteral("new\ntext");
    QTest::newRow("no-break space and line separator kept")
        << text << int(Start) << 3 << 0 << 0 << QStringLiteral("\u00A0x\u2028y");
    QTest::newRow("pair typed") << text << int(Middle) << 0 << 0 << 0 << Pair;
    QTest::newRow("pair split by a line break")
        << QStringLiteral("ab") + Pair + text << int(Start) << 3 << 0 << int(Qt::Key_Return) << QString();
    QTest::newRow("low half pasted after a lone high half")
        << QStringLiteral("a") + Pair.left(1) + u' ' + text << int(Start) << 2 << 0 << 0 << Pair.right(1);
    QTest::newRow("pair ends where the cut falls")
        << cutText + Pair + text << int(Start) << 0 << 0 << 0 << QStringLiteral("b");
    QTest::newRow("line break moved onto the cut")
        << cutText + QStringLiteral("b\n") + text << int(Start) << 0 << 1 << int(Qt::Key_Delete) << QString();
    QTest::newRow("first edit of a short text")
        << QStringLiteral("Hi") << int(End) << 0 << 0 << int(Qt::Key_A) << QString();
    QTest::newRow("typed into an empty text") << QString() << int(Start) << 0 << 0 << int(Qt::Key_A) << QString();

    const QString clusters = clusterText();
    QTest::newRow("decomposed e pasted") << text << int(Middle) << 0 << 0 << 0 << DecomposedE;
    QTest::newRow("flag pasted") << text << int(Middle) << 0 << 0 << 0 << Flag;
    QTest::newRow("family pasted") << text << int(Middle) << 0 << 0 << 0 << Family;
    QTest::newRow("mark joins the letter before it")
        << QStringLiteral("abc ") + text << int(Start) << 1 << 0 << 0 << QStringLiteral("\u0301");
    QTest::newRow("mark on a space") << text << int(Start) << 0 << 0 << 0 << QStringLiteral("x \u0301y");
    QTest::newRow("one-character word at a line's end")
        << text << int(MiddleLineEnd) << 0 << 0 << 0 << QStringLiteral(" ") + DecomposedE;
    QTest::newRow("letter typed among clusters") << clusters << int(Middle) << 0 << 0 << int(Qt::Key_X) << QString();
    QTest::newRow("mark deleted from its letter")
        << DecomposedE + clusters << int(Start) << 1 << 1 << int(Qt::Key_Delete) << QString();
    QTest::newRow("lines of clusters joined")
        << clusters << int(MiddleLineStart) << 0 << 0 << int(Qt::Key_Backspace) << QString();
    QTest::newRow("family and a line separator pasted")
        << clusters << int(Middle) << 0 << 0 << 0 << Family + QChar(0x2028) + DecomposedE + Flag;
    QTest::newRow("character cut by the preview") << cutText + DecomposedE + QStringLiteral("\u0302 ") + clusters
                                                  << int(End) << 0 << 0 << int(Qt::Key_B) << QString();
    QTest::newRow("cut in a line of several lines") << QString(19990, u'a') + QChar(0x2028) + Flag
            + QStringLiteral("bcdefghijkl") + QChar(0x2028) + Family + QStringLiteral("\n") + clusters
                                                    << int(End) << 0 << 0 << int(Qt::Key_C) << QString();
}

void TestPreviewText::edits()
{
    QFETCH(QString, text);
    QFETCH(int, where);
    QFETCH(int, offset);
    QFETCH(int, selected);
    QFETCH(int, key);
    QFETCH(QString, pasted);

    QPlainTextEdit *box = textBox();
    box->setPlainText(text);
    PreviewText counted(box->document());
    compareWithText(counted);
    if (QTest::currentTestFailed())
        return;

    QTextCursor cursor(box->document());
    cursor.setPosition(positionOf(box->document(), Where(where), offset));
    if (selected < 0)
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    else
        cursor.setPosition(cursor.position() + selected, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    editUndoRedo(counted, key, pasted);
}

// setPlainText drops every block and makes new ones, as a first paste does.
void TestPreviewText::textReplacedWhole()
{
    QPlainTextEdit *box = textBox();
    PreviewText counted(box->document());
    for (const QString &text : {longText(), QString(), QStringLiteral("a\n\nb "), longText() + Pair}) {
        box->setPlainText(text);
        compareWithText(counted);
        if (QTest::currentTestFailed())
            return;
    }
}

// The document may go before the counter.
void TestPreviewText::documentGoesFirst()
{
    auto box = std::make_unique<QPlainTextEdit>();
    box->setPlainText(longText());
    PreviewText counted(box->document());
    QVERIFY(counted.FragmentLength(OptionsFrom(CheckBoxBits)) > 0);
    box.reset();
    QCOMPARE(counted.ReadStart().text, QString());
}

// The text box keeps its own data in the blocks of lines too long to lay
// out whole; the counter keeps its figures beside the document and
// follows such lines like any other.
void TestPreviewText::longLinesOfTheTextBox_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("20,000 characters") << 20000;
    QTest::newRow("200,000 characters") << 200000;
}

void TestPreviewText::longLinesOfTheTextBox()
{
    QFETCH(int, length);
    QString line;
    while (line.size() < length)
        line += QStringLiteral("word ") + Pair;
    QPlainTextEdit *box = textBox();
    box->setPlainText(line + u'\n' + line + u'\n' + longText());
    PreviewText counted(box->document());
    box->moveCursor(QTextCursor::Start);
    QTest::keyClicks(box, QStringLiteral("ab c"));
    compareWithText(counted);
    if (QTest::currentTestFailed())
        return;
    box->moveCursor(QTextCursor::EndOfBlock);
    QTest::keyClick(box, Qt::Key_Delete); // the two long lines become one
    compareWithText(counted);
    if (QTest::currentTestFailed())
        return;
    box->undo();
    compareWithText(counted);
}

// A line far longer than a stretch: every edit counts again only the
// stretches around it, and the figures stay those of the whole text, also
// where the edit joins or parts characters across a stretch's bound.
void TestPreviewText::editsInALongLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("pasted");

    const QString line = denseLine(100000);
    const QString text = line + u'\n' + line.left(30000);
    const int middle = int(line.size() / 2);
    const int run = int(indicatorRun(line));
    QVERIFY(run > 0);
    QTest::newRow("letter typed in the middle") << text << middle << 0 << int(Qt::Key_X) << QString();
    QTest::newRow("letter typed at the line's end") << text << int(line.size()) << 0 << int(Qt::Key_Z) << QString();
    QTest::newRow("backspace at the line's end")
        << text << int(line.size()) << 0 << int(Qt::Key_Backspace) << QString();
    QTest::newRow("mark typed on a letter")
        << text << int(line.indexOf(QStringLiteral("whirl"), middle) + 5) << 0 << 0 << QStringLiteral("\u0301");
    QTest::newRow("indicator typed before a run of them") << text << run << 0 << 0 << CodePoint(0x1F1FA);
    QTest::newRow("indicator taken out of a run of them")
        << text << run + 2 * 1001 << 2 << int(Qt::Key_Delete) << QString();
    QTest::newRow("emoji joined to the one before")
        << text << int(line.indexOf(Pair + QStringLiteral("\u0308"), middle) + 2) << 0 << 0
        << QStringLiteral("\u200D") + Pair;
    QTest::newRow("stretches deleted") << text << 30000 << 20000 << int(Qt::Key_Delete) << QString();
    QTest::newRow("line broken in the middle") << text << middle << 0 << int(Qt::Key_Return) << QString();
    QTest::newRow("long lines joined") << text << int(line.size() + 1) << 0 << int(Qt::Key_Backspace) << QString();
    QTest::newRow("long text pasted in the middle") << text << middle << 0 << 0 << denseLine(30000);
    QTest::newRow("text with a separator pasted")
        << text << middle << 10 << 0 << QStringLiteral("a") + QChar(0x2028) + Family + QChar(0x2028);
    QTest::newRow("long line replaced by a short one") << text << 0 << int(line.size()) << 0 << QStringLiteral("short");
}

void TestPreviewText::editsInALongLine()
{
    QFETCH(QString, text);
    QFETCH(int, at);
    QFETCH(int, selected);
    QFETCH(int, key);
    QFETCH(QString, pasted);

    QPlainTextEdit *box = textBox();
    box->setPlainText(text);
    PreviewText counted(box->document());
    QTextCursor cursor(box->document());
    cursor.setPosition(at);
    cursor.setPosition(at + selected, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    editUndoRedo(counted, key, pasted);
}

// Keys typed in a long line with the Preview open: each counts a few
// stretches around it, never the whole line, and the status line gives the
// whole fragment's length.
void TestPreviewText::typingInALongLineCountsAroundTheKey()
{
    QPlainTextEdit *box = textBox();
    const QString line = denseLine(400000);
    box->setPlainText(line);
    m_form->findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(true);
    PreviewWindow *preview = openPreview();
    QVERIFY(preview);
    QTextCursor cursor(box->document());
    cursor.setPosition(int(line.size() / 2));
    box->setTextCursor(cursor);

    for (int key : {int(Qt::Key_X), int(Qt::Key_Space), int(Qt::Key_Backspace), int(Qt::Key_End), int(Qt::Key_Y)}) {
        const qint64 before = PreviewText::UnitsCounted();
        QTest::keyClick(box, Qt::Key(key));
        const qint64 counted = PreviewText::UnitsCounted() - before;
        QVERIFY2(counted < line.size() / 8, qPrintable(QStringLiteral("%1 units counted").arg(counted)));
    }
    QTRY_VERIFY(!preview->UpdatePending());
    QCOMPARE(statusLine(preview),
             PreviewWindow::StatusText(PreviewFigures{FragmentLength(m_form->Text(), m_form->Options()), true}));
}

// Once the Preview is closed nothing reads the figures, and typing counts
// nothing; opened again, it shows the text as it is now.
void TestPreviewText::closedPreviewCountsNothing()
{
    QPlainTextEdit *box = textBox();
    box->setPlainText(longText());
    QPointer<PreviewWindow> preview = openPreview();
    QVERIFY(preview);
    preview->close();
    QTRY_VERIFY(!preview);

    const qint64 before = PreviewText::UnitsCounted();
    box->moveCursor(QTextCursor::Start);
    QTest::keyClicks(box, QStringLiteral("Hi there"));
    QTest::keyClick(box, Qt::Key_Return);
    box->moveCursor(QTextCursor::End);
    box->insertPlainText(clusterText());
    QCOMPARE(PreviewText::UnitsCounted(), before);

    preview = openPreview();
    QVERIFY(preview);
    QCOMPARE(statusLine(preview),
             PreviewWindow::StatusText(PreviewFigures{FragmentLength(m_form->Text(), m_form->Options()), true}));
}

PreviewWindow *TestPreviewText::openPreview()
{
    m_form->ShowPreview();
    return m_form->findChild<PreviewWindow *>(QStringLiteral("PreviewWindow"));
}

// Typing at the start of a long text: after each update the page shows the
// start of the text as it is now, and the status line the whole length.
void TestPreviewText::previewFollowsTyping()
{
    QPlainTextEdit *box = textBox();
    box->setPlainText(longText());
    m_form->findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(true);
    PreviewWindow *preview = openPreview();
    QVERIFY(preview);
    box->moveCursor(QTextCursor::Start);

    const PaletteModel startPalette; // the window's, untouched here
    const QList<int> keys = {Qt::Key_H, Qt::Key_Return, Qt::Key_I, Qt::Key_Space, Qt::Key_Backspace};
    for (int key : keys) {
        QTest::keyClick(box, Qt::Key(key));
        QVERIFY(preview->UpdatePending());
        QTRY_VERIFY(!preview->UpdatePending());

        // What a preview given the whole text shows.
        const QString text = m_form->Text();
        PreviewWindow whole([&] { return PreviewSource{text, m_form->Options(), startPalette}; });
        whole.UpdateNow();
        QCOMPARE(statusLine(preview), statusLine(&whole));
        QVERIFY(statusLine(preview).contains(QLatin1String("Showing the first")));
        QCOMPARE(pageHtml(preview), pageHtml(&whole));
    }
}

void TestPreviewText::optionToggles()
{
    textBox()->setPlainText(longText());
    PreviewWindow *preview = openPreview();
    QVERIFY(preview);
    const QString text = m_form->Text();

    // Through all eight sets, one box at a time.
    const char *names[] = {"Check1", "Check2", "Check3"};
    for (int changed : {0, 1, 0, 2, 0, 1, 0, 2}) {
        m_form->findChild<QCheckBox *>(QLatin1String(names[changed]))->toggle();
        preview->UpdateNow();
        // With colours and larger letters the long text is past the depth a
        // browser nests to, and the status line says so.
        const ConvertOptions options = m_form->Options();
        const qint64 firstWrong = preview->findChild<PreviewPage *>()->Shown().firstWrongCharacter;
        QCOMPARE(firstWrong > 0, options.colorize && options.firstLetterLarger);
        QCOMPARE(statusLine(preview),
                 PreviewWindow::StatusText(PreviewFigures{FragmentLength(text, options), true}, firstWrong));
    }
}

// A stretch over a long text: the preview shows the start of the text as a
// preview of the whole text does, its colours spread over the whole.
void TestPreviewText::stretchOverALongText_data()
{
    QTest::addColumn<QStringList>("triggered");
    QTest::addColumn<bool>("wholeText");
    QTest::newRow("each line") << QStringList{"Sequence_line"} << false;
    QTest::newRow("each line, code points") << QStringList{"Sequence_line", "Keepwhole"} << false;
    QTest::newRow("whole text") << QStringList{"Sequence_text"} << true;
    QTest::newRow("whole text in oklab, code points")
        << QStringList{"Sequence_text", "Space_oklab", "Keepwhole"} << true;
}

void TestPreviewText::stretchOverALongText()
{
    QFETCH(QStringList, triggered);
    QFETCH(bool, wholeText);
    QPlainTextEdit *box = textBox();
    box->setPlainText(clusterText());
    m_form->findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(true);
    for (const QString &name : triggered)
        m_form->findChild<QAction *>(name)->trigger();
    PreviewWindow *preview = openPreview();
    QVERIFY(preview);
    box->moveCursor(QTextCursor::Start);

    const PaletteModel startPalette; // the window's, untouched here
    for (int key : {0, int(Qt::Key_Return), int(Qt::Key_H)}) {
        if (key) {
            QTest::keyClick(box, Qt::Key(key));
            QTRY_VERIFY(!preview->UpdatePending());
        }
        const QString text = m_form->Text();
        const ConvertOptions options = m_form->Options();
        PreviewWindow whole([&] { return PreviewSource{text, options, startPalette}; });
        whole.UpdateNow();
        QVERIFY(statusLine(preview).contains(QLatin1String("Showing the first")));
        QCOMPARE(statusLine(preview), statusLine(&whole));
        QCOMPARE(pageHtml(preview), pageHtml(&whole));
        if (wholeText) {
            // The start alone would run through the whole palette.
            const QString start = text.left(PreviewCut(text));
            PreviewWindow startAlone([&] { return PreviewSource{start, options, startPalette}; });
            startAlone.UpdateNow();
            QVERIFY(pageHtml(preview) != pageHtml(&startAlone));
        }
    }
}

QTEST_MAIN(TestPreviewText)
#include "tst_previewtext.moc"
