// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The text box (Text1) with a line of 1 MiB, pasted into the real window:
// it still shows the text, scrolls to its end, takes keys and the mouse
// there, and hands over the text exactly as typed. Time is bounded only to
// catch a hang.
#include "support/fakesaveplatform.h"
#include "ui/mainwindow/form1.h"
#include "ui/textbox/textboxlayout.h"
#include "ui/textbox/textsteps.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>
#include <memory>

namespace {

constexpr qsizetype LineChars = 1024 * 1024;

// Words of 1 to 10 letters from `alphabet`, each followed by `separator`,
// cut to `length`.
QString words(qsizetype length, const QString &alphabet, const QString &separator)
{
    QString text;
    text.reserve(length + 16);
    for (quint32 n = 1; text.size() < length; ++n) {
        const int wordLength = 1 + int(n * 7 % 10);
        for (int i = 0; i < wordLength; ++i)
            text += alphabet.at(qsizetype((n * 31 + quint32(i) * 17) % quint32(alphabet.size())));
        text += separator;
    }
    text.truncate(length);
    return text;
}

QString latin()
{
    return QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

// Whether the viewport shows anything but its background: text was drawn.
bool showsText(QPlainTextEdit *edit)
{
    const QImage image = edit->viewport()->grab().toImage();
    const QRgb base = edit->palette().color(QPalette::Base).rgb();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != base)
                return true;
        }
    }
    return false;
}

// Types `text` key by key; characters without a key of their own come as
// key events that carry only the text, as from a keyboard layout.
void type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x20 && c.unicode() < 0x7F)
            QTest::keyClick(widget, char(c.unicode()));
        else if (c == QLatin1Char(' '))
            QTest::keyClick(widget, Qt::Key_Space);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A line that puts the steps' hard cases side by side: combining marks,
// characters outside the BMP, emoji joined by ZWJ, Hangul syllables of
// joining letters, right-to-left words,
// word separators, and words and runs of spaces and separators longer than
// the text the steps look at first.
QString hardLine()
{
    QString line;
    const QString parts[] = {
        QStringLiteral("Plain words, and (some) punctuation: a.b-c/d! "),
        QStringLiteral("e\u0301te\u0301 n\u0303o\u0308\u0301 "),
        QStringLiteral("\U0001F600\U0001F469\u200D\U0001F4BB x\U0001D400y "),
        QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627 123 "),
        QStringLiteral("\u03B1\u03B2\u03B3 \u1100\u1161\u11A8\u1100\u1161 "),
    };
    for (int round = 0; round < 40; ++round) {
        for (const QString &part : parts)
            line += part;
        if (round == 10)
            line += QString(3000, QLatin1Char('w')) + QLatin1Char(' ');
        if (round == 20)
            line += QString(2500, QLatin1Char(' '));
        if (round == 30) // runs that go on in characters of another kind
            line += QString(2000, QLatin1Char('v')) + QStringLiteral("\u0301_~z ") + QString(1500, QLatin1Char(' '))
                + QStringLiteral("\u00A0\u3000 ") + QString(1200, QLatin1Char('-')) + QLatin1Char(' ');
    }
    return line;
}

} // namespace

class TestTextBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsAndScrollsToEnd_data();
    void showsAndScrollsToEnd();
    void cursorFollowsTheText();
    void typingAtEndKeepsTextExact();
    void editsInALongLineReadOnlyWhatTheyAdd();
    void editsAcrossTheLineKeepTextExact_data();
    void stepsAsQtStepsTheWholeLine_data();
    void stepsAsQtStepsTheWholeLine();
    void stepKeysAsInAPlainTextEdit_data();
    void wordsAsQtSelectsThem();
    void upAndDownKeepTheColumn_data();
    void upAndDownKeepTheColumn();
    void stepKeysAsInAPlainTextEdit();
    void editsAcrossTheLineKeepTextExact();
    void keyboardSelectionCopies();
    void mouseSelectsWhereClicked();
    void undoRemovesTyping();
    void verticalRangeCountsLongLine();
    void longLineBelowOrdinaryLines();
    void widthFollowsTheWidestLine();

private:
    qreal widthOf(const QString &line) const;
    qreal documentWidth() const;
    void paste(const QString &text);
    QPlainTextEdit *m_edit = nullptr;
    FakeSavePlatform m_fake;
    std::unique_ptr<Form1> m_form;
};

void TestTextBox::init()
{
    m_form = std::make_unique<Form1>(m_fake.Platform());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_edit = m_form->findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    QVERIFY(m_edit);
    m_edit->setFocus();
    m_edit->selectAll();
}

void TestTextBox::cleanup()
{
    m_form.reset();
}

// Ctrl+V of `text` over the selection, as a user pastes.
void TestTextBox::paste(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
}

void TestTextBox::showsAndScrollsToEnd_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("words") << words(LineChars, latin(), QStringLiteral(" "));
    QTest::newRow("no space") << words(LineChars, latin(), QString());
    QTest::newRow("four scripts") << words(LineChars, latin() + QStringLiteral("αβγδεζηθאבגדהוזابتثجحخ"),
                                           QStringLiteral(" "));
}

void TestTextBox::showsAndScrollsToEnd()
{
    QFETCH(QString, line);
    paste(line);
    QCOMPARE(m_form->Text(), line);

    // The cursor is at the end, and the view went there with it.
    QScrollBar *bar = m_edit->horizontalScrollBar();
    QVERIFY2(bar->maximum() > 1000000, qPrintable(QString::number(bar->maximum())));
    QVERIFY(bar->value() > bar->maximum() - m_edit->viewport()->width());
    QVERIFY(m_edit->viewport()->rect().contains(m_edit->cursorRect().center()));
    QVERIFY(showsText(m_edit));

    QTest::keyClick(m_edit, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(bar->value(), 0);
    QVERIFY(showsText(m_edit));

    bar->setValue(bar->maximum() / 2);
    QVERIFY(showsText(m_edit));
    bar->setValue(bar->maximum());
    QVERIFY(showsText(m_edit));
}

// The cursor's place on screen is where the text before it ends.
void TestTextBox::cursorFollowsTheText()
{
    const QString line = words(LineChars, latin(), QStringLiteral(" "));
    paste(line);
    const QFontMetricsF metrics(m_edit->document()->defaultFont());
    for (int position : {0, 300, 5000, 70001}) {
        QTextCursor cursor = m_edit->textCursor();
        cursor.setPosition(position);
        m_edit->setTextCursor(cursor);
        const qreal expected = m_edit->document()->documentMargin() + metrics.horizontalAdvance(line.left(position));
        const qreal shown = m_edit->cursorRect().left() + m_edit->horizontalScrollBar()->value();
        // Within a pixel or two, and a few more far out where the sum of
        // many pieces' sub-pixel advances may part from one long run's.
        QVERIFY2(qAbs(shown - expected) <= 2 + expected * 1e-5,
                 qPrintable(QStringLiteral("at %1: %2 against %3").arg(position).arg(shown).arg(expected)));
        QVERIFY(m_edit->viewport()->rect().contains(m_edit->cursorRect().center()));
    }
}

void TestTextBox::typingAtEndKeepsTextExact()
{
    const QString line = words(LineChars, latin(), QStringLiteral(" "));
    paste(line);
    // Spaces, a no-break space and a non-Latin letter, as typed.
    const QString typed = QStringLiteral("Hello World\u00A0\u00E9t\u00E9 \u03B1 and forty keys typed.!");
    QCOMPARE(typed.size(), 40);

    QElapsedTimer timer;
    timer.start();
    type(m_edit, typed);
    type(m_edit, QStringLiteral("0123456789"));
    QVERIFY2(timer.elapsed() < 20000, "50 keystrokes took more than 20 s");

    QCOMPARE(m_form->Text(), line + typed + QStringLiteral("0123456789"));
    QVERIFY(m_edit->viewport()->rect().contains(m_edit->cursorRect().center()));
}

// A key in a long line reads from the document only what it added: the
// rest of the line is kept beside it and changed in place, never copied.
void TestTextBox::editsInALongLineReadOnlyWhatTheyAdd()
{
    const QString line = words(LineChars, latin(), QStringLiteral(" "));
    paste(line);
    QString expected = line;
    const auto read = [this](const std::function<void()> &edit) {
        const qint64 before = TextBoxLayout::UnitsRead();
        edit();
        return TextBoxLayout::UnitsRead() - before;
    };

    for (const char key : {'a', 'b', ' ', 'c'})
        QCOMPARE(read([&] { QTest::keyClick(m_edit, key); }), 1);
    expected += QStringLiteral("ab c");
    QCOMPARE(read([&] { QTest::keyClick(m_edit, Qt::Key_Backspace); }), 0);
    expected.chop(1);

    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(int(LineChars / 2));
    m_edit->setTextCursor(cursor);
    QCOMPARE(read([&] { QTest::keyClick(m_edit, 'x'); }), 1);
    expected.insert(LineChars / 2, u'x');
    cursor.setPosition(1000);
    cursor.setPosition(1100, QTextCursor::KeepAnchor);
    m_edit->setTextCursor(cursor);
    QCOMPARE(read([&] { m_edit->insertPlainText(QStringLiteral("\u00E9t\u00E9")); }), 3);
    expected.replace(1000, 100, QStringLiteral("\u00E9t\u00E9"));

    QCOMPARE(m_form->Text(), expected);
    // The line as the box keeps it: a step from the end (after a space)
    // to the start of the last word.
    m_edit->moveCursor(QTextCursor::End);
    QTest::keyClick(m_edit, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(m_edit->textCursor().position(), int(expected.lastIndexOf(u' ', expected.size() - 2) + 1));
}

void TestTextBox::editsAcrossTheLineKeepTextExact_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("words") << words(LineChars, latin(), QStringLiteral(" "));
    QTest::newRow("four scripts") << words(LineChars, latin() + QStringLiteral("αβγδεζηθאבגדהוזابتثجحخ"),
                                           QStringLiteral(" "));
}

// Each keystroke changes the line under the cursor's moves that follow it:
// the cursor steps by the line as it is after the edit, at its end, at its
// start and in between.
void TestTextBox::editsAcrossTheLineKeepTextExact()
{
    QFETCH(QString, line);
    line.prepend(QStringLiteral("Start ")); // a left-to-right line
    paste(line);

    QTest::keyClicks(m_edit, QStringLiteral("ab"));
    QTest::keyClick(m_edit, Qt::Key_Left);
    QTest::keyClick(m_edit, Qt::Key_Left);
    QTest::keyClicks(m_edit, QStringLiteral("XY"));
    QTest::keyClick(m_edit, Qt::Key_Backspace);
    QString expected = line + QStringLiteral("Xab");
    QCOMPARE(m_form->Text(), expected);
    QCOMPARE(m_edit->textCursor().position(), line.size() + 1);

    QTest::keyClick(m_edit, Qt::Key_Home);
    QTest::keyClick(m_edit, Qt::Key_Delete);
    QTest::keyClick(m_edit, Qt::Key_Right);
    QTest::keyClicks(m_edit, QStringLiteral("Z"));
    expected.remove(0, 1).insert(1, QStringLiteral("Z"));
    QCOMPARE(m_form->Text(), expected);

    QTextCursor middle = m_edit->textCursor();
    middle.setPosition(int(line.size() / 2));
    m_edit->setTextCursor(middle);
    QTest::keyClicks(m_edit, QStringLiteral("mid"));
    QTest::keyClick(m_edit, Qt::Key_Left);
    QTest::keyClick(m_edit, Qt::Key_Backspace);
    expected.insert(line.size() / 2, QStringLiteral("md"));
    QCOMPARE(m_form->Text(), expected);
    QVERIFY(m_edit->viewport()->rect().contains(m_edit->cursorRect().center()));
}

void TestTextBox::stepsAsQtStepsTheWholeLine_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("forward");
    QTest::newRow("next character") << int(QTextLayout::SkipCharacters) << true;
    QTest::newRow("previous character") << int(QTextLayout::SkipCharacters) << false;
    QTest::newRow("next word") << int(QTextLayout::SkipWords) << true;
    QTest::newRow("previous word") << int(QTextLayout::SkipWords) << false;
}

// The steps found around the cursor are the steps Qt finds in the whole
// line, from every kind of place in it.
void TestTextBox::stepsAsQtStepsTheWholeLine()
{
    QFETCH(int, mode);
    QFETCH(bool, forward);
    const auto cursorMode = QTextLayout::CursorMode(mode);
    const QString line = hardLine();
    const QTextLayout whole(line);
    QStringList wrong;
    for (int position = 0; position <= line.size(); position += position < 300 ? 1 : 7) {
        const int expected = forward ? whole.nextCursorPosition(position, cursorMode)
                                     : whole.previousCursorPosition(position, cursorMode);
        const qsizetype found = TextSteps::Step(line, position, cursorMode, forward);
        if (found != expected)
            wrong << QStringLiteral("%1: %2 not %3").arg(position).arg(found).arg(expected);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(QStringLiteral("; "))));
}

// The word a double click selects, found around the click, is the word
// QTextCursor selects in the whole line.
void TestTextBox::wordsAsQtSelectsThem()
{
    const QString line = hardLine();
    QTextDocument whole(line);
    QStringList wrong;
    for (int position = 0; position <= line.size(); position += position < 300 ? 1 : 11) {
        QTextCursor expected(&whole);
        expected.setPosition(position);
        expected.select(QTextCursor::WordUnderCursor);
        const auto [start, end] = TextSteps::WordAt(line, position);
        if (start != expected.selectionStart() || end != expected.selectionEnd())
            wrong << QStringLiteral("%1: %2-%3 not %4-%5")
                         .arg(position)
                         .arg(start)
                         .arg(end)
                         .arg(expected.selectionStart())
                         .arg(expected.selectionEnd());
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(QStringLiteral("; "))));
}

void TestTextBox::upAndDownKeepTheColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("near the start") << 10;
    QTest::newRow("beyond the next short line's end") << 24;
}

// Up and Down into, out of and across a long line keep the cursor at about
// the same x, as in a QPlainTextEdit of the same text (within a character:
// the long line's pieces may round a sub-pixel differently); past a shorter
// line the x is kept for the lines after it.
void TestTextBox::upAndDownKeepTheColumn()
{
    QFETCH(int, column);
    const QString text = QStringLiteral("A short line of text here\n") + words(20000, latin(), QStringLiteral(" "))
        + QStringLiteral("\nanother short line\n") + words(30000, latin(), QStringLiteral(" "));
    QPlainTextEdit reference;
    reference.setFont(m_edit->font());
    reference.setLineWrapMode(QPlainTextEdit::NoWrap);
    reference.resize(m_edit->size());
    reference.setPlainText(text);
    m_edit->setPlainText(text);

    const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up};
    for (QPlainTextEdit *edit : {&reference, m_edit}) {
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(column);
        edit->setTextCursor(cursor);
    }
    for (const Qt::Key key : keys) {
        QTest::keyClick(&reference, key);
        QTest::keyClick(m_edit, key);
        const int expected = reference.textCursor().position();
        const int found = m_edit->textCursor().position();
        QVERIFY2(
            qAbs(found - expected) <= 1,
            qPrintable(
                QStringLiteral("after %1: %2, not %3").arg(QKeySequence(key).toString()).arg(found).arg(expected)));
        QCOMPARE(m_edit->textCursor().blockNumber(), reference.textCursor().blockNumber());
    }
    // Shift selects as it goes.
    QTest::keyClick(m_edit, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(m_edit->textCursor().blockNumber(), 1);
    QVERIFY(m_edit->textCursor().hasSelection());
}

void TestTextBox::stepKeysAsInAPlainTextEdit_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("left to right") << hardLine();
    QTest::newRow("right to left") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD ") + hardLine();
}

// The arrow and delete keys do in a long line what they do in a
// QPlainTextEdit of its own: the same text, cursor and selection after
// each key, from the line's middle and both its ends.
void TestTextBox::stepKeysAsInAPlainTextEdit()
{
    QFETCH(QString, line);
    QPlainTextEdit reference;
    reference.setPlainText(line);
    m_edit->setPlainText(line);
    QVERIFY(m_edit->document()->firstBlock().layout()->lineCount() == 0); // a long line, in pieces

    struct Key
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key keys[] = {
        {Qt::Key_Right, {}},
        {Qt::Key_Right, Qt::ControlModifier},
        {Qt::Key_Left, {}},
        {Qt::Key_Left, Qt::ControlModifier},
        {Qt::Key_Right, Qt::ShiftModifier},
        {Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier},
        {Qt::Key_Left, {}}, // collapses the selection
        {Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier},
        {Qt::Key_Right, {}},
        {Qt::Key_Delete, {}},
        {Qt::Key_Delete, Qt::ControlModifier},
        {Qt::Key_Backspace, Qt::ControlModifier},
        {Qt::Key_X, {}},
    };
    for (const int start : {0, 7, 1234, 3500, int(line.size()) / 2, int(line.size()) - 3, int(line.size())}) {
        for (QPlainTextEdit *edit : {&reference, m_edit}) {
            QTextCursor cursor = edit->textCursor();
            cursor.setPosition(std::min(start, int(edit->document()->characterCount()) - 1));
            edit->setTextCursor(cursor);
        }
        for (const Key &key : keys) {
            QTest::keyClick(&reference, key.key, key.modifiers);
            QTest::keyClick(m_edit, key.key, key.modifiers);
            const QString where = QStringLiteral("from %1, key %2 %3")
                                      .arg(start)
                                      .arg(QKeySequence(key.key).toString())
                                      .arg(int(key.modifiers));
            QVERIFY2(m_edit->toPlainText() == reference.toPlainText(), qPrintable(where));
            QVERIFY2(m_edit->textCursor().position() == reference.textCursor().position()
                         && m_edit->textCursor().anchor() == reference.textCursor().anchor(),
                     qPrintable(QStringLiteral("%1: cursor %2-%3, not %4-%5")
                                    .arg(where)
                                    .arg(m_edit->textCursor().anchor())
                                    .arg(m_edit->textCursor().position())
                                    .arg(reference.textCursor().anchor())
                                    .arg(reference.textCursor().position())));
        }
    }
}

void TestTextBox::keyboardSelectionCopies()
{
    const QString line = words(LineChars, latin(), QStringLiteral(" "));
    paste(line);
    QTest::keyClicks(m_edit, QStringLiteral("tail"));
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(m_edit, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(m_edit->textCursor().selectedText(), line.right(2) + QStringLiteral("tail"));

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(m_edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), line.right(2) + QStringLiteral("tail"));

    // Shift+Home selects the whole line back to its start.
    QTest::keyClick(m_edit, Qt::Key_End);
    QTest::keyClick(m_edit, Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(m_edit->textCursor().selectedText().size(), line.size() + 4);
}

// A click lands on the character under the mouse, a drag selects from there.
void TestTextBox::mouseSelectsWhereClicked()
{
    const QString line = words(LineChars, latin(), QStringLiteral(" "));
    paste(line);
    QWidget *viewport = m_edit->viewport();
    const int y = m_edit->cursorRect().center().y();
    const QPoint from(viewport->width() / 4, y);
    const QPoint to(viewport->width() * 3 / 4, y);

    QTest::mouseClick(viewport, Qt::LeftButton, {}, from);
    const int clicked = m_edit->textCursor().position();
    QVERIFY(clicked > line.size() / 2);
    QVERIFY2(qAbs(m_edit->cursorRect().center().x() - from.x()) <= 8,
             qPrintable(QString::number(m_edit->cursorRect().center().x())));

    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    const QTextCursor cursor = m_edit->textCursor();
    QCOMPARE(cursor.anchor(), clicked);
    QVERIFY(cursor.position() > clicked);
    QCOMPARE(cursor.selectedText(), line.mid(clicked, cursor.position() - clicked));

    QTest::keyClick(m_edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), cursor.selectedText());

    // Shift+click extends the selection from the same anchor.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, QPoint(viewport->width() / 8, y));
    QCOMPARE(m_edit->textCursor().anchor(), clicked);
    QVERIFY(m_edit->textCursor().position() < clicked);
}

// Typing is one undo step and Backspace another, as in any QPlainTextEdit
// (a paste just before would merge with the typing).
void TestTextBox::undoRemovesTyping()
{
    const QString line = words(LineChars, latin(), QStringLiteral(" "));
    m_edit->setPlainText(line);
    QTest::keyClick(m_edit, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(m_edit, QStringLiteral("abc"));
    QTest::keyClick(m_edit, Qt::Key_Backspace);
    QCOMPARE(m_form->Text(), line + QStringLiteral("ab"));
    m_edit->undo();
    m_edit->undo();
    QCOMPARE(m_form->Text(), line);
    m_edit->redo();
    m_edit->redo();
    QCOMPARE(m_form->Text(), line + QStringLiteral("ab"));
}

// One line, long or not, leaves nothing to scroll vertically.
void TestTextBox::verticalRangeCountsLongLine()
{
    paste(words(LineChars, latin(), QStringLiteral(" ")));
    QCOMPARE(m_edit->document()->lineCount(), 1);
    QCOMPARE(m_edit->verticalScrollBar()->maximum(), 0);
}

// The long line under forty short ones: going there shows it, and it is
// laid out like the one above.
void TestTextBox::longLineBelowOrdinaryLines()
{
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("short line %1\n").arg(i);
    const QString line = words(LineChars, latin(), QStringLiteral(" "));
    paste(text + line);
    QCOMPARE(m_form->Text(), QString(text + line).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));

    QTest::keyClick(m_edit, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(m_edit->verticalScrollBar()->value(), 0);
    QTest::keyClick(m_edit, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(m_edit->viewport()->rect().contains(m_edit->cursorRect().center()));
    QCOMPARE(m_edit->verticalScrollBar()->value(), m_edit->verticalScrollBar()->maximum());
    QVERIFY(m_edit->verticalScrollBar()->maximum() > 0);
    QVERIFY(showsText(m_edit));

    QTest::keyClicks(m_edit, QStringLiteral("end"));
    QVERIFY(m_form->Text().endsWith(line + QStringLiteral("end")));
}

qreal TestTextBox::widthOf(const QString &line) const
{
    return QFontMetricsF(m_edit->font()).horizontalAdvance(line) + 2 * m_edit->document()->documentMargin();
}

qreal TestTextBox::documentWidth() const
{
    return m_edit->document()->documentLayout()->documentSize().width();
}

// The document is as wide as its widest line, which the horizontal scroll
// bar reaches: it grows as that line grows, and follows it back when it gets
// narrower or goes, also when another line becomes the widest.
void TestTextBox::widthFollowsTheWidestLine()
{
    const QString widest = QString(200, u'x');
    const QString second = QString(150, u'y');
    paste(QStringLiteral("short\n") + widest + QStringLiteral("\n") + second);
    QTest::keyClick(m_edit, Qt::Key_Home, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(qRound(documentWidth()), qRound(widthOf(widest)), 10000);

    // Typing at the end of the widest line.
    QTest::keyClick(m_edit, Qt::Key_Down);
    QTest::keyClick(m_edit, Qt::Key_End);
    QTest::keyClicks(m_edit, QStringLiteral("xx"));
    QCOMPARE(qRound(documentWidth()), qRound(widthOf(widest + QStringLiteral("xx"))));

    // Deleting until the line below is the widest.
    for (int i = 0; i < 2 + 100; ++i)
        QTest::keyClick(m_edit, Qt::Key_Backspace);
    QTRY_COMPARE_WITH_TIMEOUT(qRound(documentWidth()), qRound(widthOf(second)), 10000);
    QCOMPARE(m_edit->horizontalScrollBar()->maximum(),
             std::max(0, qRound(widthOf(second)) - m_edit->viewport()->width()));

    // The widest line going with its line break.
    QTest::keyClick(m_edit, Qt::Key_Down);
    QTest::keyClick(m_edit, Qt::Key_Home);
    QTest::keyClick(m_edit, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(m_edit, Qt::Key_Delete);
    QTest::keyClick(m_edit, Qt::Key_Backspace);
    QCOMPARE(m_form->Text(), QStringLiteral("short\r\n") + widest.left(100));
    QTRY_COMPARE_WITH_TIMEOUT(qRound(documentWidth()), qRound(widthOf(widest.left(100))), 10000);
}

QTEST_MAIN(TestTextBox)
#include "tst_textbox.moc"
