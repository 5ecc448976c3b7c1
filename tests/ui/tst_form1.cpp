// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The main window driven through its real widgets: mouse clicks on boxes
// and buttons, scroll bar drags and keys, typing into the text box, and the
// whole palette edited from the keyboard alone.
#include "output/droppedtextfile.h"
#include "support/dropevents.h"
#include "support/fakesaveplatform.h"
#include "support/fifoguard.h"
#include "support/modaldriver.h"
#include "ui/mainwindow/form1.h"
#include "ui/palettegrid/palettebox.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Declared ahead of the class because its inline helper shownPalette reads each box's colours
// through these two functions before their definitions further down.
static QColor background(QWidget *w);
static QColor textColor(QWidget *w);

// Each test slot gets a newly built, shown Form1 over a freshly reset m_fake, so nothing a test
// does to the palette, text, undo stack or m_fake's records reaches the next one; the helpers find
// controls by object name and send keys to whichever widget holds the focus.
class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startState();
    void startRamp();
    void windowFrame();
    void controlGeometry_data();
    void controlGeometry();
    void paletteGridGeometry();
    void captionsAndFonts();

    void clickSelectsBox();
    void clickNeedsPressAndReleaseOnBox();
    void clickLeavesTheFocusAlone();
    void copyThroughButtons();
    void spreadThroughButtons();
    void endThroughButtons();
    void scrollBarDragPaintsContinuously();
    void scrollBarKeys_data();
    void scrollBarKeys();

    void textReachesConverterExactly_data();
    void textReachesConverterExactly();
    void typedTextAndOptions();
    void tabOrder();
    void arrowKeysMoveTheFocus_data();
    void arrowKeysMoveTheFocus();
    void focusFrameOnlyWithKeyboardFocus();
    void paletteEditedFromTheKeyboard();
    void boxesArePressableButtons();
    void menuBar();
    void undoRedoSteps_data();
    void undoRedoSteps();
    void dragsAreStepsOfTheirOwn();
    void textBoxKeepsItsOwnUndo();
    void exactColourFromTheDialog_data();
    void exactColourFromTheDialog();
    void droppedFiles_data();
    void droppedFiles();
    void droppedNodesAreRefusedUnopened_data();
    void droppedNodesAreRefusedUnopened();
    void droppedFileReadBesideTheWindow_data();
    void droppedFileReadBesideTheWindow();
    void quitClosesWindow();
    void accessibleNames_data();
    void accessibleNames();
    void everyControlHasAccessibleName();

private:
    template <typename T = QWidget>
    T *child(const QString &name) const
    {
        // Looks up by object name and type together, so a name that exists with another widget
        // type also counts as missing.
        T *widget = m_form->findChild<T *>(name);
        // qFatal ends the whole run here instead of handing a null pointer to the test, so
        // renaming a control in the window stops every test at once with the name in the message.
        if (!widget)
            qFatal("no child named %s", qPrintable(name));
        return widget;
    }
    // The grid's 64 boxes are named by index, for example box(12) looks up "Palette(12)"; valid
    // indices are 0 to 63.
    PaletteBox *box(int i) const { return child<PaletteBox>(QStringLiteral("Palette(%1)").arg(i)); }
    // Whether the box is drawn with its border: its corner pixel is not its
    // background (the border takes the text colour).
    bool bordered(int i) const
    {
        // Only the corner pixel is grabbed and compared, so a false result is what shownPalette
        // records as "selected" and what the tests read as the selected box.
        return box(i)->grab().toImage().pixelColor(0, 0) != box(i)->palette().color(QPalette::Window);
    }
    QString focused() const
    {
        // Empty when no widget has the focus, so a comparison against a control's name fails
        // instead of crashing.
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1)
    {
        // The focus widget is looked up again for every press, so when Tab moves the focus the
        // next press goes to the new widget; press(Qt::Key_Tab, 0, 3) walks three stops.
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    // The fragment as Save To Clipboard makes it now.
    QString savedFragment()
    {
        // Triggers the real File menu action and reads what it put on m_fake's clipboard; an empty
        // string stands for nothing on it.
        child<QAction>("Saveclipboard")->trigger();
        return m_fake.clipboard.text.value_or(QString());
    }
    // A left click in the middle of the box, press and release on the same widget, which the
    // window counts as a selecting click.
    void clickBox(int i) { QTest::mouseClick(box(i), Qt::LeftButton); }
    void clickButton(const char *name) { QTest::mouseClick(child<QPushButton>(QLatin1String(name)), Qt::LeftButton); }
    // Mapped to the central widget, not the window, so the menu bar's height is left out and the
    // results compare with the designed client-area rectangles.
    QRect inClientArea(QWidget *w) const { return QRect(w->mapTo(m_form->centralWidget(), QPoint(0, 0)), w->size()); }

    // Everything an undo step must put back, as the user sees it.
    QStringList shownPalette() const
    {
        // Collects 70 entries: 64 box lines, then the three scroll bar values at index 64 to 66,
        // then the three value labels at 67 to 69, which is why mid(64) reads just the scroll bars
        // and labels.
        QStringList shown;
        for (int i = 0; i < 64; ++i) {
            // The text is trimmed because a box that lost the end mark shows a single space, not
            // an empty string, and that should read the same as a box that never had one.
            shown << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(i)
                         .arg(background(box(i)).name(), textColor(box(i)).name(), box(i)->text().trimmed())
                         .arg(bordered(i) ? QStringLiteral("bordered") : QStringLiteral("selected"));
        }
        for (const char *name : {"Redscroll", "Greenscroll", "Bluescroll"})
            shown << QString::number(child<QScrollBar>(QLatin1String(name))->value());
        for (const char *name : {"Label1", "Label2", "Label3"})
            shown << child<QLabel>(QLatin1String(name))->text();
        return shown;
    }
    // preparing true does what must happen before the step under check and is not compared;
    // preparing false does the step itself, whose result one Undo should remove.
    void editStep(int sequence, bool preparing);
    // Drags the file over the named control and drops it there, as a file
    // manager does, then lets the window read it.
    void dropFile(const QString &target, const QString &path);

    // Replaced by a new value in init before the form is built, so each form gets m_fake's
    // platform with empty clipboard, message, file and runner records.
    FakeSavePlatform m_fake;
    // Reset in cleanup before the next init replaces m_fake, so a form is never alive while m_fake
    // is replaced.
    std::unique_ptr<Form1> m_form;
};

static QColor background(QWidget *w)
{
    return w->palette().color(QPalette::Window);
}

static QColor textColor(QWidget *w)
{
    return w->palette().color(QPalette::WindowText);
}

void TestForm1::init()
{
    m_fake = FakeSavePlatform();
    m_form = std::make_unique<Form1>(m_fake.Platform());
    // Shown and waited on until exposed, because several tests grab box images and send mouse
    // events, which need a window that has been laid out and painted.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestForm1::cleanup()
{
    m_form.reset();
}

void TestForm1::startState()
{
    // Box 0 starts as the start box and the selected one (no border), box 63 as the end box with
    // its border; both ends are black with white text.
    QCOMPARE(box(0)->text(), QStringLiteral("S"));
    QVERIFY(!bordered(0));
    QCOMPARE(background(box(0)), QColor(Qt::black));
    QCOMPARE(textColor(box(0)), QColor(Qt::white));

    QCOMPARE(box(63)->text(), QStringLiteral("E"));
    QVERIFY(bordered(63));
    QCOMPARE(background(box(63)), QColor(Qt::black));
    QCOMPARE(textColor(box(63)), QColor(Qt::white));

    for (const char *name : {"Redscroll", "Greenscroll", "Bluescroll"})
        QCOMPARE(child<QScrollBar>(QLatin1String(name))->value(), 0);
    QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("R 0"));
    QCOMPARE(child<QLabel>("Label2")->text(), QStringLiteral("G 0"));
    QCOMPARE(child<QLabel>("Label3")->text(), QStringLiteral("B 0"));
    for (const char *name : {"Check1", "Check2", "Check3"})
        QVERIFY(!child<QCheckBox>(QLatin1String(name))->isChecked());

    // The starting text ends in CR LF, so text dropped or typed at the end begins on a line of its
    // own.
    QCOMPARE(m_form->Text(), QStringLiteral("Enter Your Text Here Via Keyboard Or Clipboard.\r\n"));
    QCOMPARE(QApplication::focusWidget(), child("Text1"));

    // Saving the untouched text with no option: the sentence and one space.
    QCOMPARE(savedFragment(), QStringLiteral("Enter Your Text Here Via Keyboard Or Clipboard. "));
}

void TestForm1::startRamp()
{
    // Boxes 0 and 63 are left out: they are the black ends checked in startState.
    for (int i = 1; i < 63; ++i) {
        // A red ramp rising 8 per box up to the middle and falling back: box 1 is 8, box 31 is
        // 248, box 32 is 8 * 31 = 248 too, and box 62 is 8.
        const int red = i < 32 ? 8 * i : 8 * (63 - i);
        QCOMPARE(background(box(i)), QColor(red, 0, 0));
        QVERIFY(bordered(i));
        QVERIFY(box(i)->text().isEmpty());
    }
}

void TestForm1::windowFrame()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Huewhirler"));
    // 505 by 385 is the client area below the menu bar, which the next check places directly under
    // it.
    QCOMPARE(m_form->centralWidget()->size(), QSize(505, 385));
    QCOMPARE(m_form->centralWidget()->y(), m_form->menuBar()->height());
    // Equal minimum and maximum sizes fix the window's size, matching the missing maximize button
    // checked below.
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    // The window opens at a fixed place on the screen, not one the window manager picks.
    QCOMPARE(m_form->pos(), QPoint(90, 53));
    const Qt::WindowFlags flags = m_form->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!m_form->windowIcon().isNull());
}

void TestForm1::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    // Twips divided by 15; CAPS LOCK ON and First Letter Larger grow to
    // fit their captions in Liberation Sans, the latter up to the frame's
    // inner edge.
    QTest::newRow("Picture1") << "Picture1" << QRect(0, 0, 505, 137);
    QTest::newRow("Frame1") << "Frame1" << QRect(320, 144, 129, 121);
    QTest::newRow("Check1") << "Check1" << QRect(336, 168, 97, 17);
    QTest::newRow("Check2") << "Check2" << QRect(336, 200, 108, 17);
    QTest::newRow("Check3") << "Check3" << QRect(336, 232, 110, 17);
    QTest::newRow("Label1") << "Label1" << QRect(184, 160, 41, 17);
    QTest::newRow("Label2") << "Label2" << QRect(184, 200, 41, 17);
    QTest::newRow("Label3") << "Label3" << QRect(184, 240, 41, 17);
    QTest::newRow("Redscroll") << "Redscroll" << QRect(232, 160, 81, 17);
    QTest::newRow("Greenscroll") << "Greenscroll" << QRect(232, 200, 81, 17);
    QTest::newRow("Bluescroll") << "Bluescroll" << QRect(232, 240, 81, 17);
    QTest::newRow("Command2") << "Command2" << QRect(40, 280, 97, 33);
    QTest::newRow("Command3") << "Command3" << QRect(144, 280, 81, 33);
    QTest::newRow("Command4") << "Command4" << QRect(232, 280, 81, 33);
    QTest::newRow("Command1") << "Command1" << QRect(368, 280, 81, 33);
    QTest::newRow("Text1") << "Text1" << QRect(32, 320, 425, 65);
}

void TestForm1::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    // Each row compares a control's full rectangle in client-area coordinates with the one listed
    // in controlGeometry_data.
    QCOMPARE(inClientArea(child(name)), rect);
}

void TestForm1::paletteGridGeometry()
{
    // Boxes are 17 pixels wide on a 16 pixel pitch, so neighbours share one pixel column or row;
    // box 9 lies at (64, 160) and box 63 at (160, 256), ending at x 176, left of the labels at x
    // 184.
    for (int i = 0; i < 64; ++i)
        QCOMPARE(inClientArea(box(i)), QRect(48 + 16 * (i % 8), 144 + 16 * (i / 8), 17, 17));
    // The three check boxes sit inside the Options frame.
    for (const char *name : {"Check1", "Check2", "Check3"})
        QCOMPARE(child(QLatin1String(name))->parentWidget(), child("Frame1"));
}

void TestForm1::captionsAndFonts()
{
    QCOMPARE(child<QGroupBox>("Frame1")->title(), QStringLiteral("Options"));
    QCOMPARE(child<QCheckBox>("Check1")->text(), QStringLiteral("Colorize"));
    QCOMPARE(child<QCheckBox>("Check2")->text(), QStringLiteral("CAPS LOCK ON"));
    QCOMPARE(child<QCheckBox>("Check3")->text(), QStringLiteral("First Letter Larger"));
    QCOMPARE(child<QPushButton>("Command2")->text(), QStringLiteral("SPREAD"));
    QCOMPARE(child<QPushButton>("Command3")->text(), QStringLiteral("COPY"));
    QCOMPARE(child<QPushButton>("Command4")->text(), QStringLiteral("END"));
    QCOMPARE(child<QPushButton>("Command1")->text(), QStringLiteral("QUIT"));

    // Colours and fonts come from the window's palette and font settings, so they are read from
    // palette() and font() rather than from any style sheet.
    QCOMPARE(child("Check1")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QVERIFY(child("Check1")->font().bold());
    QCOMPARE(child("Command2")->palette().color(QPalette::Button), QColor(0, 255, 0));
    // The family asked for, not the face that resolves, so this holds whatever fonts the machine
    // has.
    QCOMPARE(child("Command2")->font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(child("Command2")->font().pointSizeF(), 14.25);
    QCOMPARE(child("Text1")->font().pointSizeF(), 11.25);
    QCOMPARE(textColor(child("Label1")), QColor(255, 128, 128));
    QCOMPARE(textColor(child("Label2")), QColor(128, 255, 128));
    QCOMPARE(textColor(child("Label3")), QColor(128, 128, 255));
    QCOMPARE(background(child("Label1")), QColor(Qt::black));

    auto *text = child<QPlainTextEdit>("Text1");
    QCOMPARE(text->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    auto *red = child<QScrollBar>("Redscroll");
    QCOMPARE(red->minimum(), 0);
    QCOMPARE(red->maximum(), 255);
    QCOMPARE(red->singleStep(), 1);
    // A page step of 10 is what scrollBarKeys expects: box 3's red 24 goes to 34 on Page Down and
    // 14 on Page Up.
    QCOMPARE(red->pageStep(), 10);
}

void TestForm1::clickSelectsBox()
{
    // Box 31 holds red 248 from the starting ramp; selecting it loads that value into the red
    // scroll bar and its label.
    clickBox(31);
    QCOMPARE(child<QScrollBar>("Redscroll")->value(), 248);
    QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("R 248"));
    // Box 0, selected until now, gets its border back, so only one box is ever drawn as selected
    // here.
    QVERIFY(bordered(0));
    QVERIFY(!bordered(31));
    // Repainted from the scroll bars, with text by the contrast rule.
    QCOMPARE(background(box(31)), QColor(248, 0, 0));
    QCOMPARE(textColor(box(31)), QColor(Qt::black));

    // Box 2's red is 16, dark enough that its text turns white, unlike box 31's black on 248.
    clickBox(2);
    QCOMPARE(child<QScrollBar>("Redscroll")->value(), 16);
    QVERIFY(bordered(31));
    QVERIFY(!bordered(2));
    QCOMPARE(textColor(box(2)), QColor(Qt::white));
}

void TestForm1::clickNeedsPressAndReleaseOnBox()
{
    // Pressed on one box and released on another: no click at all.
    QTest::mousePress(box(9), Qt::LeftButton);
    // The release at (40, 40) is outside box 9's 17 by 17 area, so the press and release are not
    // on the same box.
    QTest::mouseRelease(box(9), Qt::LeftButton, {}, QPoint(40, 40));
    // A right-button click on the box must not select it either.
    QTest::mouseClick(box(9), Qt::RightButton);
    // Box 0 keeps the selection and the red bar stays at its value, so neither the split click nor
    // the right click changed anything.
    QVERIFY(bordered(9));
    QVERIFY(!bordered(0));
    QCOMPARE(child<QScrollBar>("Redscroll")->value(), 0);
}

void TestForm1::clickLeavesTheFocusAlone()
{
    // A click on a colour does not take the keyboard from the text.
    clickBox(20);
    QCOMPARE(focused(), QStringLiteral("Text1"));
}

void TestForm1::copyThroughButtons()
{
    clickBox(31);
    // Command3 arms Copy, shown by its caption; the next box clicked takes the selected box's
    // colour.
    clickButton("Command3");
    QCOMPARE(child<QPushButton>("Command3")->text(), QStringLiteral("Copy On"));
    clickBox(5);
    // The copy disarms COPY and selects the target, which now shows red 248 with black text like
    // box 31.
    QCOMPARE(child<QPushButton>("Command3")->text(), QStringLiteral("COPY"));
    QCOMPARE(background(box(5)), QColor(248, 0, 0));
    QCOMPARE(textColor(box(5)), QColor(Qt::black));
    QVERIFY(!bordered(5));
}

void TestForm1::spreadThroughButtons()
{
    // Box 0 is selected at start; both ends of the ramp are black.
    clickButton("Command2");
    QCOMPARE(child<QPushButton>("Command2")->text(), QStringLiteral("Spread On"));
    clickBox(63);
    QCOMPARE(child<QPushButton>("Command2")->text(), QStringLiteral("SPREAD"));
    for (int i = 0; i < 64; ++i) {
        QCOMPARE(background(box(i)), QColor(Qt::black));
        QCOMPARE(textColor(box(i)), QColor(Qt::white));
    }
}

void TestForm1::endThroughButtons()
{
    // Command4 arms End; its caption stays "Pick End" until a box other than the start box is
    // clicked.
    clickButton("Command4");
    QCOMPARE(child<QPushButton>("Command4")->text(), QStringLiteral("Pick End"));
    // Box 0 is the start box and is refused as the end: the mode stays armed and box 0 keeps its
    // "S".
    clickBox(0);
    QCOMPARE(child<QPushButton>("Command4")->text(), QStringLiteral("Pick End"));
    QCOMPARE(box(0)->text(), QStringLiteral("S"));

    clickBox(10);
    QCOMPARE(child<QPushButton>("Command4")->text(), QStringLiteral("END"));
    QCOMPARE(box(10)->text(), QStringLiteral("E"));
    // The old end box shows a space, not an empty string, after losing its mark.
    QCOMPARE(box(63)->text(), QStringLiteral(" "));
}

void TestForm1::scrollBarDragPaintsContinuously()
{
    // Selecting box 5 puts its red 40 into the scroll bar, so the thumb is away from either end
    // and can be dragged right.
    clickBox(5);
    auto *red = child<QScrollBar>("Redscroll");
    // QScrollBar does not expose where its thumb is, so the style is asked with an option filled
    // from the bar's own values.
    QStyleOptionSlider option;
    option.initFrom(red);
    option.orientation = Qt::Horizontal;
    option.minimum = red->minimum();
    option.maximum = red->maximum();
    option.sliderPosition = red->sliderPosition();
    option.sliderValue = red->value();
    option.singleStep = red->singleStep();
    option.pageStep = red->pageStep();
    option.subControls = QStyle::SC_All;
    const QRect thumb = red->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, red);
    QVERIFY(thumb.isValid());

    QSignalSpy moves(red, &QScrollBar::valueChanged);
    // Pressing on the thumb's centre starts a drag rather than a page step, which a press on the
    // groove would do.
    QPoint at = thumb.center();
    QTest::mousePress(red, Qt::LeftButton, {}, at);
    QStringList labelsWhileDragging;
    for (int step = 0; step < 3; ++step) {
        at += QPoint(6, 0);
        // The move carries LeftButton in its held buttons, so the bar treats it as a drag of the
        // thumb and reports the value on every move.
        QMouseEvent move(QEvent::MouseMove, at, red->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(red, &move);
        labelsWhileDragging << child<QLabel>("Label1")->text();
        // The box follows the thumb while the button is still held.
        QCOMPARE(background(box(5)).red(), red->value());
    }
    QTest::mouseRelease(red, Qt::LeftButton, {}, at);

    // At least one value change per move, so the window was told during the drag and not only at
    // the release.
    QVERIFY(moves.count() >= 3);
    // removeDuplicates returning 0 means the label read three different values, so it was updated
    // after each move.
    QCOMPARE(labelsWhileDragging.removeDuplicates(), 0);
    QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("R %1").arg(red->value()));
    QCOMPARE(background(box(5)).red(), red->value());
}

void TestForm1::scrollBarKeys_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("label");
    // Box 3 holds (24, 0, 0).
    QTest::newRow("red right") << "Redscroll" << int(Qt::Key_Right) << 25 << "R 25";
    QTest::newRow("red left") << "Redscroll" << int(Qt::Key_Left) << 23 << "R 23";
    QTest::newRow("red page down") << "Redscroll" << int(Qt::Key_PageDown) << 34 << "R 34";
    QTest::newRow("red page up") << "Redscroll" << int(Qt::Key_PageUp) << 14 << "R 14";
    QTest::newRow("red end") << "Redscroll" << int(Qt::Key_End) << 255 << "R 255";
    QTest::newRow("red home") << "Redscroll" << int(Qt::Key_Home) << 0 << "R 0";
    // Green starts at 0 for every ramp box, so one Right gives 1.
    QTest::newRow("green right") << "Greenscroll" << int(Qt::Key_Right) << 1 << "G 1";
    QTest::newRow("blue end") << "Bluescroll" << int(Qt::Key_End) << 255 << "B 255";
}

void TestForm1::scrollBarKeys()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(int, expected);
    QFETCH(QString, label);

    // Selecting box 3 loads its colour into all three bars, so the key changes the selected box's
    // colour.
    clickBox(3);
    auto *scroll = child<QScrollBar>(name);
    scroll->setFocus();
    QVERIFY(scroll->hasFocus());
    QTest::keyClick(scroll, Qt::Key(key));
    QCOMPARE(scroll->value(), expected);
    // Label1, Label2 and Label3 show red, green and blue, in the order of the three bars.
    const QString labelName = name == "Redscroll" ? "Label1" : name == "Greenscroll" ? "Label2" : "Label3";
    QCOMPARE(child<QLabel>(labelName)->text(), label);
    // The box is repainted from all three bars together, not only the channel that moved.
    QCOMPARE(background(box(3)),
             QColor(child<QScrollBar>("Redscroll")->value(), child<QScrollBar>("Greenscroll")->value(),
                    child<QScrollBar>("Bluescroll")->value()));
}

void TestForm1::textReachesConverterExactly_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    QTest::newRow("CR LF pair") << "a\r\nb"
                                << "a\r\nb";
    // A lone LF reaches the text as CR LF; every other row expects its characters unchanged, with
    // no spaces, tabs or accents altered or composed.
    QTest::newRow("lone LF") << "a\nb"
                             << "a\r\nb";
    QTest::newRow("no-break space kept") << QString::fromUtf16(u"a\u00A0b") << QString::fromUtf16(u"a\u00A0b");
    QTest::newRow("emoji") << QString::fromUtf16(u"x\U0001F600y") << QString::fromUtf16(u"x\U0001F600y");
    QTest::newRow("tab kept") << "a\tb"
                              << "a\tb";
    QTest::newRow("trailing break") << "end\r\n"
                                    << "end\r\n";
    QTest::newRow("combining mark not composed") << QString::fromUtf16(u"e\u0301") << QString::fromUtf16(u"e\u0301");
}

void TestForm1::textReachesConverterExactly()
{
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    auto *text = child<QPlainTextEdit>("Text1");
    // Cleared first so the result holds only the inserted text, without the starting sentence.
    text->clear();
    text->insertPlainText(pasted);
    QCOMPARE(m_form->Text(), expected);
}

void TestForm1::typedTextAndOptions()
{
    auto *text = child<QPlainTextEdit>("Text1");
    // With all selected, the first typed letter replaces the starting sentence.
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("Hi"));
    // Return in the text box gives CR LF in Text(), as a lone LF does in
    // textReachesConverterExactly.
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, QStringLiteral("yo"));
    QCOMPARE(m_form->Text(), QStringLiteral("Hi\r\nyo"));

    // Colorize and First Letter Larger are ticked while CAPS LOCK ON is left as it was, so the
    // three options are read separately.
    QTest::mouseClick(child("Check1"), Qt::LeftButton);
    QTest::mouseClick(child("Check3"), Qt::LeftButton);
    const ConvertOptions options = m_form->Options();
    QVERIFY(options.colorize);
    QVERIFY(!options.capsLockOn);
    QVERIFY(options.firstLetterLarger);
}

void TestForm1::tabOrder()
{
    // The grid is one stop, on the selected box until the focus has been
    // in it.
    const QStringList order = {"Text1",     "Command1",    "Command2",   "Command3", "Command4",
                               "Redscroll", "Greenscroll", "Bluescroll", "Check1",   "Check2",
                               "Check3",    "Palette(0)",  "Text1"};
    // Forward from the text box through the list reaches Text1 again after 12 Tabs; the backward
    // loop then walks the same list from Palette(0) down to Text1.
    child("Text1")->setFocus();
    for (int i = 1; i < order.size(); ++i) {
        press(Qt::Key_Tab);
        QCOMPARE(focused(), order[i]);
    }
    for (int i = order.size() - 2; i >= 0; --i) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), order[i]);
    }

    // Then on the box the focus left, until a click selects another one.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Right, Qt::NoModifier, 3);
    // Out to Text1 and back in: the grid's stop is box 3, where the focus was left, not the
    // selected box 0.
    press(Qt::Key_Tab);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), QStringLiteral("Palette(3)"));
    press(Qt::Key_Tab);
    // A click selects box 40, and from then on the grid's stop is box 40.
    clickBox(40);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), QStringLiteral("Palette(40)"));
}

void TestForm1::arrowKeysMoveTheFocus_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("to");

    const int none = Qt::NoModifier;
    // The grid is 8 boxes a row, so Right and Left run on across rows, Down and Up move by 8 (9 to
    // 17 and back), and Home and End go to the row's ends: box 21 is in the row 16 to 23.
    QTest::newRow("right") << 9 << int(Qt::Key_Right) << none << 10;
    QTest::newRow("right runs on to the next row") << 7 << int(Qt::Key_Right) << none << 8;
    QTest::newRow("right stops at the last box") << 63 << int(Qt::Key_Right) << none << 63;
    QTest::newRow("left runs back to the row before") << 8 << int(Qt::Key_Left) << none << 7;
    QTest::newRow("left stops at the first box") << 0 << int(Qt::Key_Left) << none << 0;
    QTest::newRow("down a row") << 9 << int(Qt::Key_Down) << none << 17;
    QTest::newRow("down stops at the bottom row") << 60 << int(Qt::Key_Down) << none << 60;
    QTest::newRow("up a row") << 17 << int(Qt::Key_Up) << none << 9;
    QTest::newRow("up stops at the top row") << 5 << int(Qt::Key_Up) << none << 5;
    QTest::newRow("home: the row's start") << 21 << int(Qt::Key_Home) << none << 16;
    QTest::newRow("end: the row's end") << 21 << int(Qt::Key_End) << none << 23;
    QTest::newRow("ctrl+home: the first box") << 21 << int(Qt::Key_Home) << int(Qt::ControlModifier) << 0;
    QTest::newRow("ctrl+end: the last box") << 21 << int(Qt::Key_End) << int(Qt::ControlModifier) << 63;
}

void TestForm1::arrowKeysMoveTheFocus()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, to);

    // Into the grid from the last check box, then to `from` along the rows.
    child("Check3")->setFocus();
    // Tab from Check3 enters the grid on box 0, the box selected at start; from then on `from`
    // Right presses run along the rows to box `from`, none when from is 0.
    press(Qt::Key_Tab);
    press(Qt::Key_Right, Qt::NoModifier, from);
    QCOMPARE(focused(), QStringLiteral("Palette(%1)").arg(from));

    press(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(focused(), QStringLiteral("Palette(%1)").arg(to));
    // Moving the focus selects nothing.
    QVERIFY(!bordered(0));
    // The red bar still shows box 0's 0, so the focus moving selected no box.
    QCOMPARE(child<QScrollBar>("Redscroll")->value(), 0);
}

void TestForm1::focusFrameOnlyWithKeyboardFocus()
{
    // The box before it has the focus, to compare its image with the focused one.
    const QImage plain = box(0)->grab().toImage();
    child("Check3")->setFocus();
    press(Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("Palette(0)"));
    const QImage focusedBox = box(0)->grab().toImage();

    // A dotted frame inside, in white on the black box; the outer ring (where
    // the selection border goes) stays as it was.
    QVERIFY(focusedBox != plain);
    // Row 0, the last row, column 0 and the last column, taken by swapping x and y, which relies
    // on the box being square, as the grid's 17 by 17 boxes are.
    for (int x = 0; x < plain.width(); ++x) {
        for (int y : {0, plain.height() - 1}) {
            QCOMPARE(focusedBox.pixelColor(x, y), plain.pixelColor(x, y));
            QCOMPARE(focusedBox.pixelColor(y, x), plain.pixelColor(y, x));
        }
    }
    // Counts pixels that turned white inside the outer two-pixel ring, where the dotted frame is
    // drawn; at least 8 shows a frame and not a stray pixel.
    int white = 0;
    for (int x = 2; x < plain.width() - 2; ++x) {
        for (int y = 2; y < plain.height() - 2; ++y)
            white += focusedBox.pixelColor(x, y) == QColor(Qt::white) && plain.pixelColor(x, y) != QColor(Qt::white);
    }
    QVERIFY2(white >= 8, qPrintable(QString::number(white)));

    // Once the focus leaves, the box is drawn exactly as before it came.
    press(Qt::Key_Tab);
    QCOMPARE(box(0)->grab().toImage(), plain);
}

// The whole palette edited without the mouse: Tab to the grid, the arrows
// and Space on the boxes, keys on a scroll bar, COPY, SPREAD and END pressed
// with Space; the result read back from Save To Clipboard with Colorize
// ticked from the keyboard too.
void TestForm1::paletteEditedFromTheKeyboard()
{
    const auto tab = [this](int times) { press(Qt::Key_Tab, Qt::NoModifier, times); };
    const auto back = [this](int times) { press(Qt::Key_Backtab, Qt::ShiftModifier, times); };

    QCOMPARE(focused(), QStringLiteral("Text1"));
    // Select all, so the typed letters replace the starting sentence; nine letters take the
    // colours of the boxes from start to end.
    press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(child("Text1"), QStringLiteral("ABCDEFGHI"));

    // 11 Tabs from the text box reach the grid stop, box 0 at start, by the order in tabOrder.
    tab(11);
    QCOMPARE(focused(), QStringLiteral("Palette(0)"));
    press(Qt::Key_Right, Qt::NoModifier, 2);
    // Space selects the focused box 2, loading its red 16 into the bars.
    press(Qt::Key_Space);
    QVERIFY(!bordered(2));
    QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("R 16"));

    // Back from the grid: Check3, Check2, Check1, then the blue bar.
    back(4);
    QCOMPARE(focused(), QStringLiteral("Bluescroll"));
    // End sets blue to 255 on the selected box 2.
    press(Qt::Key_End);
    QCOMPARE(background(box(2)), QColor(16, 0, 255));

    // Back past the green and red bars and Command4 to Command3, which Space arms as Copy.
    back(4);
    QCOMPARE(focused(), QStringLiteral("Command3"));
    press(Qt::Key_Space);
    QCOMPARE(child<QPushButton>("Command3")->text(), QStringLiteral("Copy On"));
    // Forward through Command4, the three bars and the three check boxes to the grid, whose stop
    // is the selected box 2.
    tab(8);
    QCOMPARE(focused(), QStringLiteral("Palette(2)"));
    // Down moves to box 10; Space copies box 2's colour there and selects box 10.
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    QCOMPARE(background(box(10)), QColor(16, 0, 255));

    // Nine stops back from the grid reach Command2, which Space arms as Spread from the selected
    // box 10.
    back(9);
    QCOMPARE(focused(), QStringLiteral("Command2"));
    press(Qt::Key_Space);
    QCOMPARE(child<QPushButton>("Command2")->text(), QStringLiteral("Spread On"));
    tab(9);
    // Home goes to box 8, the start of the row, and Up to box 0; Space spreads from box 10 down to
    // box 0.
    press(Qt::Key_Home);
    press(Qt::Key_Up);
    QCOMPARE(focused(), QStringLiteral("Palette(0)"));
    press(Qt::Key_Space);
    QCOMPARE(child<QPushButton>("Command2")->text(), QStringLiteral("SPREAD"));

    // Seven back reach Command4; Space arms End, and seven forward return to the grid on box 0,
    // where the focus was left.
    back(7);
    QCOMPARE(focused(), QStringLiteral("Command4"));
    press(Qt::Key_Space);
    tab(7);
    // End goes to box 7, the end of the top row, which Space makes the end box.
    press(Qt::Key_End);
    QCOMPARE(focused(), QStringLiteral("Palette(7)"));
    press(Qt::Key_Space);
    QCOMPARE(box(7)->text(), QStringLiteral("E"));

    // Three back reach Check1, the Colorize box, which Space ticks.
    back(3);
    QCOMPARE(focused(), QStringLiteral("Check1"));
    press(Qt::Key_Space);

    // Boxes 0 to 10 run from black to (16, 0, 255); box 7 is the end, so
    // the ninth letter takes box 0 again.
    const char *colors[] = {"000000", "02001A", "030033", "05004C", "060066", "080080", "0A0099", "0B00B2", "000000"};
    QString expected;
    for (int i = 0; i < 9; ++i)
        expected += QStringLiteral("<font color=\"%1\">%2").arg(QLatin1String(colors[i])).arg(QChar('A' + i));
    QCOMPARE(savedFragment(), expected);
}

void TestForm1::boxesArePressableButtons()
{
    // Box 12 is taken through the accessibility interface only, as a screen reader would reach it.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box(12));
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Button);
    QAccessibleActionInterface *actions = iface->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

    // The press action does what a click does: it selects the box, which the name then reports.
    actions->doAction(QAccessibleActionInterface::pressAction());
    // QTRY_COMPARE waits for the name, which need not change in the same call as the press.
    QTRY_COMPARE(iface->text(QAccessible::Name), QStringLiteral("Box 12: red 96, green 0, blue 0, selected"));
    QVERIFY(!bordered(12));
}

void TestForm1::menuBar()
{
    QMenuBar *bar = m_form->menuBar();
    const QList<QAction *> top = bar->actions();
    // Seven entries: About and Preview are plain actions without menus; the others open menus
    // named for their roles.
    QCOMPARE(top.size(), 7);
    QCOMPARE(top[0]->text(), QStringLiteral("File"));
    QCOMPARE(top[0]->menu()->objectName(), QStringLiteral("menufile"));
    QCOMPARE(top[1]->objectName(), QStringLiteral("Aboutmenu"));
    QCOMPARE(top[1]->text(), QStringLiteral("About"));
    QVERIFY(!top[1]->menu());
    QCOMPARE(top[2]->objectName(), QStringLiteral("Helpmenu"));
    QCOMPARE(top[2]->text(), QStringLiteral("Help"));
    QCOMPARE(top[3]->text(), QStringLiteral("Preview"));
    QVERIFY(!top[3]->menu());
    QCOMPARE(top[4]->menu()->objectName(), QStringLiteral("Formatmenu"));
    QCOMPARE(top[5]->menu()->objectName(), QStringLiteral("Palettemenu"));
    QCOMPARE(top[6]->menu()->objectName(), QStringLiteral("Editmenu"));
    const QList<QAction *> edit = top[6]->menu()->actions();
    QCOMPARE(edit.size(), 2);
    QCOMPARE(edit[0]->text(), QStringLiteral("Undo"));
    QCOMPARE(edit[0]->shortcut(), QKeySequence(QKeySequence::Undo));
    // Undo and Redo start disabled because no palette edit has been made yet.
    QVERIFY(!edit[0]->isEnabled());
    QCOMPARE(edit[1]->text(), QStringLiteral("Redo"));
    QCOMPARE(edit[1]->shortcut(), QKeySequence(QKeySequence::Redo));
    // Redo also answers Ctrl+Y besides the platform's standard Redo key.
    QVERIFY(edit[1]->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
    QVERIFY(!edit[1]->isEnabled());

    const QList<QAction *> file = top[0]->menu()->actions();
    QCOMPARE(file.size(), 5);
    QCOMPARE(file[0]->objectName(), QStringLiteral("Savefile"));
    QCOMPARE(file[0]->text(), QStringLiteral("Save To File"));
    QCOMPARE(file[1]->objectName(), QStringLiteral("Saveclipboard"));
    QCOMPARE(file[1]->text(), QStringLiteral("Save To Clipboard"));
    QVERIFY(file[2]->isSeparator());
    QCOMPARE(file[3]->text(), QStringLiteral("Open Palette..."));
    QCOMPARE(file[4]->text(), QStringLiteral("Save Palette..."));
}

// Stored as int in undoRedoSteps_data and converted back in editStep, so each value must keep its
// place in the switch below.
enum EditSequence { SpreadUp, SpreadDown, Copy, EndBox, KeyDrag, MouseDrag, OpenedPalette, SelectionThenColour };

void TestForm1::editStep(int sequence, bool preparing)
{
    switch (sequence) {
    // Spread from box 5 up to box 40, the selected box lower than the target.
    case SpreadUp:
        if (preparing) {
            clickBox(5);
            clickButton("Command2");
        } else {
            clickBox(40);
        }
        break;
    // Spread from box 40 down to box 9, the other direction.
    case SpreadDown:
        if (preparing) {
            clickBox(40);
            clickButton("Command2");
        } else {
            clickBox(9);
        }
        break;
    // Copy box 20's colour onto box 50.
    case Copy:
        if (preparing) {
            clickBox(20);
            clickButton("Command3");
        } else {
            clickBox(50);
        }
        break;
    // End is armed while box 0 is selected, then moved to box 30.
    case EndBox:
        if (preparing)
            clickButton("Command4");
        else
            clickBox(30);
        break;
    // Box 7 selected and the green bar focused; 25 Rights and a Page Up leave green at 15 and
    // count as one Colour step.
    case KeyDrag:
        if (preparing) {
            clickBox(7);
            child("Greenscroll")->setFocus();
        } else {
            press(Qt::Key_Right, Qt::NoModifier, 25);
            press(Qt::Key_PageUp);
        }
        break;
    // Box 12 is selected so the drag recolours it.
    case MouseDrag:
        if (preparing) {
            clickBox(12);
        } else {
            auto *red = child<QScrollBar>("Redscroll");
            // Many moves while held, as the thumb reports them, then the
            // release.
            red->setSliderDown(true);
            // Twenty positions, 10 to 200, reported while the slider is held, which still count as
            // one step.
            for (int v = 10; v <= 200; v += 10)
                red->setSliderPosition(v);
            red->setSliderDown(false);
        }
        break;
    // Nothing to prepare; the palette file is read through m_fake's files and chosen through its
    // open dialog.
    case OpenedPalette:
        if (!preparing) {
            // Three colours, so boxes 0 to 2 change.
            m_fake.files.files.insert(QStringLiteral("/tmp/in.gpl"),
                                      "GIMP Palette\n 10  20  30\tA\n200   0   0\tB\n250 250 250\tC\n");
            m_fake.openDialog.AnswerPath(QStringLiteral("/tmp/in.gpl"));
            child<QAction>("Openpalette")->trigger();
        }
        break;
    // Preparing leaves one recorded step of its own, blue raised by a page on box 3, before box 60
    // is selected.
    case SelectionThenColour:
        if (preparing) {
            clickBox(3);
            child("Bluescroll")->setFocus();
            press(Qt::Key_PageDown);
            clickBox(60);
        } else {
            child("Bluescroll")->setFocus();
            // Blue raised by a page on box 60; undoing it must bring back box 60's colour and its
            // selection, and the earlier box 3 step stays to undo.
            press(Qt::Key_PageDown);
        }
        break;
    }
}

void TestForm1::undoRedoSteps_data()
{
    QTest::addColumn<int>("sequence");
    QTest::addColumn<QString>("undoText");

    QTest::newRow("spread up") << int(SpreadUp) << QStringLiteral("Undo Spread");
    QTest::newRow("spread down") << int(SpreadDown) << QStringLiteral("Undo Spread");
    QTest::newRow("copy") << int(Copy) << QStringLiteral("Undo Copy");
    QTest::newRow("end box") << int(EndBox) << QStringLiteral("Undo End Box");
    QTest::newRow("keys on one scroll bar") << int(KeyDrag) << QStringLiteral("Undo Colour");
    QTest::newRow("a drag of many moves") << int(MouseDrag) << QStringLiteral("Undo Colour");
    QTest::newRow("an opened palette") << int(OpenedPalette) << QStringLiteral("Undo Open Palette");
    QTest::newRow("selection restored") << int(SelectionThenColour) << QStringLiteral("Undo Colour");
}

void TestForm1::undoRedoSteps()
{
    QFETCH(int, sequence);
    QFETCH(QString, undoText);
    auto *undo = child<QAction>("Undopalette");
    auto *redo = child<QAction>("Redopalette");

    editStep(sequence, true);
    // Taken after preparing, so only the step itself lies between before and after.
    const QStringList before = shownPalette();
    // The saved fragment is taken too, so Undo is checked against the converter's output and not
    // only the shown boxes.
    const QString fragmentBefore = savedFragment();
    editStep(sequence, false);
    const QStringList after = shownPalette();
    QVERIFY(after != before);
    QCOMPARE(undo->text(), undoText);
    QVERIFY(undo->isEnabled());

    undo->trigger();
    QCOMPARE(shownPalette(), before);
    QCOMPARE(savedFragment(), fragmentBefore);
    // Redo's caption names the same step, with Redo in place of Undo.
    QCOMPARE(redo->text(), QString(undoText).replace(QStringLiteral("Undo"), QStringLiteral("Redo")));
    // Only the one step was recorded for the whole sequence.
    QCOMPARE(undo->isEnabled(), sequence == SelectionThenColour);

    // Redo brings back the edited state and a second Undo removes it again, so the step can be
    // walked both ways more than once.
    redo->trigger();
    QCOMPARE(shownPalette(), after);
    undo->trigger();
    QCOMPARE(shownPalette(), before);
}

void TestForm1::dragsAreStepsOfTheirOwn()
{
    // Box 4 starts at red 32; each held drag of the red bar below is to become one step.
    clickBox(4);
    auto *red = child<QScrollBar>("Redscroll");
    const QStringList start = shownPalette();
    red->setSliderDown(true);
    red->setSliderPosition(100);
    red->setSliderPosition(120);
    red->setSliderDown(false);
    const QStringList afterFirst = shownPalette();
    red->setSliderDown(true);
    red->setSliderPosition(140);
    red->setSliderPosition(160);
    red->setSliderDown(false);

    // Keys on another channel are another step at once; on the same
    // channel, another only after a pause.
    child("Greenscroll")->setFocus();
    press(Qt::Key_Right, Qt::NoModifier, 3);
    const QStringList afterGreen = shownPalette();
    // 1.5 seconds is taken here as a long enough pause for the next presses on the green bar to
    // start a step of their own.
    QTest::qWait(1500);
    press(Qt::Key_Right, Qt::NoModifier, 3);

    auto *undo = child<QAction>("Undopalette");
    // Four Undos: the later green keys, the earlier green keys, the second drag, the first drag.
    undo->trigger();
    QCOMPARE(shownPalette(), afterGreen);
    undo->trigger();
    const QStringList afterSecond = shownPalette();
    // After the second drag red is 160 and green is back to 0: scroll bar values first, then the
    // labels.
    QCOMPARE(afterSecond.mid(64), (QStringList{"160", "0", "0", "R 160", "G 0", "B 0"}));
    undo->trigger();
    QCOMPARE(shownPalette(), afterFirst);
    undo->trigger();
    QCOMPARE(shownPalette(), start);
    // Back to the start and disabled: selecting box 4 with a click was not a step.
    QVERIFY(!undo->isEnabled());
}

void TestForm1::textBoxKeepsItsOwnUndo()
{
    // Box 10 is selected, then End is moved to box 20, one palette step.
    clickBox(10);
    clickButton("Command4");
    clickBox(20);
    const QStringList edited = shownPalette();

    auto *text = child<QPlainTextEdit>("Text1");
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("xy"));
    QVERIFY(m_form->Text().contains(QStringLiteral("xy")));
    // Ctrl+Z in the text box undoes the typing only; the palette keeps the moved end.
    press(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!m_form->Text().contains(QStringLiteral("xy")));
    QCOMPARE(shownPalette(), edited);
    press(Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(m_form->Text().contains(QStringLiteral("xy")));

    // From the grid the same keys undo the palette.
    clickBox(20);
    box(20)->setFocus();
    // Ctrl+Z from the grid undoes the end move: box 20 loses the mark and box 63 has it again.
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box(20)->text().trimmed(), QString());
    QCOMPARE(box(63)->text(), QStringLiteral("E"));
    press(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(shownPalette(), edited);
}

void TestForm1::exactColourFromTheDialog_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("ok");

    QTest::newRow("double-click, OK") << false << true;
    QTest::newRow("double-click, Cancel") << false << false;
    QTest::newRow("Enter, OK") << true << true;
    QTest::newRow("Enter, Cancel") << true << false;
}

void TestForm1::exactColourFromTheDialog()
{
    QFETCH(bool, byKey);
    QFETCH(bool, ok);
    const QColor wanted(QStringLiteral("#3A7BD5"));
    // Box 2 is selected first, so the keyboard rows enter the grid on box 2 and move right seven
    // to box 9.
    clickBox(2);
    // Box 9's ramp colour, red 72, which the dialog must offer as its starting colour.
    const QColor old = background(box(9));
    QColor offered;

    // Answers the first modal window: records its colour, then accepts it with the wanted colour
    // or cancels.
    ModalDriver driver({[&](QWidget *w) {
        auto *dialog = qobject_cast<QColorDialog *>(w);
        QVERIFY(dialog);
        offered = dialog->currentColor();
        if (ok) {
            dialog->setCurrentColor(wanted);
            dialog->accept();
        } else {
            dialog->reject();
        }
    }});
    driver.start();
    if (byKey) {
        child("Check3")->setFocus();
        press(Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("Palette(2)"));
        press(Qt::Key_Right, Qt::NoModifier, 7);
        // Return on the focused box opens the dialog, as the double-click does.
        press(Qt::Key_Return);
    } else {
        QTest::mouseDClick(box(9), Qt::LeftButton);
    }
    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(QStringLiteral(", "))));
    // Exactly one dialog was opened and answered, for either gesture.
    QCOMPARE(driver.handled, 1);
    QCOMPARE(offered, old);
    // Box 9 is selected either way, as a click selects it.
    QVERIFY(!bordered(9));

    auto *undo = child<QAction>("Undopalette");
    // A cancelled dialog changes no colour and records no step, though box 9 stays selected.
    if (!ok) {
        QCOMPARE(background(box(9)), old);
        QVERIFY(!undo->isEnabled());
        return;
    }
    QCOMPARE(background(box(9)), wanted);
    // The bars take the chosen colour, 0x3A, 0x7B and 0xD5, and the blue label shows 0xD5 as 213.
    QCOMPARE(child<QScrollBar>("Redscroll")->value(), 0x3A);
    QCOMPARE(child<QScrollBar>("Greenscroll")->value(), 0x7B);
    QCOMPARE(child<QScrollBar>("Bluescroll")->value(), 0xD5);
    QCOMPARE(child<QLabel>("Label3")->text(), QStringLiteral("B 213"));
    const QStringList after = shownPalette();
    QCOMPARE(undo->text(), QStringLiteral("Undo Colour"));
    undo->trigger();
    // Undo puts back the colour but leaves box 9 selected.
    QCOMPARE(background(box(9)), old);
    QVERIFY(!bordered(9));
    child<QAction>("Redopalette")->trigger();
    QCOMPARE(shownPalette(), after);
}

void TestForm1::droppedFiles_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expectedText"); // empty: the text stays
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("warning"); // the start of it; empty: none

    const QByteArray good("GIMP Palette\n 10  20  30\tA\n200   0   0\tB\n");
    const QString start = QStringLiteral("Enter Your Text Here Via Keyboard Or Clipboard.\r\n");
    // The .gpl ending decides the palette, on the grid or on the text box, and the ending is
    // matched regardless of case, as in.GPL shows.
    QTest::newRow("palette on the grid") << "Palette(20)"
                                         << "in.gpl" << good << QString() << true << QString();
    QTest::newRow("palette on the text box") << "Text1"
                                             << "in.GPL" << good << QString() << true << QString();
    // An unreadable palette warns with the line where reading failed and leaves the palette and
    // text as they were.
    QTest::newRow("bad palette") << "Palette(20)"
                                 << "bad.gpl" << QByteArray("GIMP\n1 2 3\n") << QString() << false
                                 << QStringLiteral("Could not open the palette file: line 1");
    // A UTF-8 text file is decoded, its LF turned into CR LF, and it is added after the starting
    // sentence, on its empty last line.
    QTest::newRow("text file") << "Text1"
                               << "words.txt" << QByteArray("h\xc3\xa9llo\nworld\r\n")
                               << start + QStringLiteral("h\u00e9llo\r\nworld\r\n") << false << QString();
    // The binary file only has its warning's start checked, "/", the start of the temporary file's
    // absolute path.
    QTest::newRow("binary file") << "Text1"
                                 << "image.bin" << QByteArray("\x89PNG\r\n\x1a\n\xff\xfe", 10) << QString() << false
                                 << QStringLiteral("/");
}

void TestForm1::droppedFiles()
{
    QFETCH(QString, target);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expectedText);
    QFETCH(bool, opened);
    QFETCH(QString, warning);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A real file in a temporary folder, so the drop carries an actual path a file manager would
    // send.
    const QString path = dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Palettes are read through the window's file system, as Open Palette
    // reads them.
    m_fake.files.files.insert(path, bytes);

    const QString textBefore = m_form->Text();
    const QStringList paletteBefore = shownPalette();

    dropFile(target, path);

    const QList<FakeMessageBoxes::Message> warnings = m_fake.messages.Warnings();
    // Exactly one warning when a row names one, none otherwise.
    QCOMPARE(warnings.size(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty())
        QVERIFY2(warnings[0].text.startsWith(warning), qPrintable(warnings[0].text));
    // An empty expectedText means the text must be exactly what it was before the drop.
    QCOMPARE(m_form->Text(), expectedText.isEmpty() ? textBefore : expectedText);

    auto *undo = child<QAction>("Undopalette");
    if (!opened) {
        QCOMPARE(shownPalette(), paletteBefore);
        QVERIFY(!undo->isEnabled());
        return;
    }
    // The good palette's two colours land in boxes 0 and 1, and opening it is one step Undo
    // removes.
    QCOMPARE(background(box(0)), QColor(10, 20, 30));
    QCOMPARE(background(box(1)), QColor(200, 0, 0));
    QCOMPARE(undo->text(), QStringLiteral("Undo Open Palette"));
    undo->trigger();
    QCOMPARE(shownPalette(), paletteBefore);
}

void TestForm1::dropFile(const QString &target, const QString &path)
{
    // What lies under the mouse: the text box's viewport (its middle is on
    // the empty last line, where the text goes), or a box.
    QWidget *on = child(target);
    if (auto *edit = qobject_cast<QPlainTextEdit *>(on))
        on = edit->viewport();
    // Drags and drops the path, as a list of one file, on the widget under the mouse.
    DropFiles(on, {path});
    // The text is read once the drop is over.
    QCoreApplication::processEvents();
}

void TestForm1::droppedNodesAreRefusedUnopened_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("node"); // what the test makes at the path
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("warning"); // after the path

    // Text drops name the node and add that nothing was inserted; palette drops, chosen by the
    // .gpl ending even on the text box, name the node only.
    const QString text = QStringLiteral(" is not a regular file but %1; nothing was inserted.");
    const QString palette = QStringLiteral(" is not a regular file but %1.");
    QTest::newRow("FIFO on the text box") << "Text1"
                                          << "fifo"
                                          << "words.txt" << text.arg("a named pipe (FIFO)");
    QTest::newRow("FIFO named .gpl on the grid") << "Palette(20)"
                                                 << "fifo"
                                                 << "colours.gpl" << palette.arg("a named pipe (FIFO)");
    QTest::newRow("FIFO named .gpl on the text box") << "Text1"
                                                     << "fifo"
                                                     << "colours.gpl" << palette.arg("a named pipe (FIFO)");
    QTest::newRow("device on the text box") << "Text1"
                                            << "device"
                                            << "zero" << text.arg("a character device");
    QTest::newRow("device named .gpl") << "Palette(3)"
                                       << "device"
                                       << "zero.gpl" << palette.arg("a character device");
    QTest::newRow("folder") << "Text1"
                            << "folder"
                            << "notes" << text.arg("a folder");
    QTest::newRow("link to a FIFO") << "Text1"
                                    << "link to fifo"
                                    << "link.txt" << text.arg("a named pipe (FIFO)");
}

void TestForm1::droppedNodesAreRefusedUnopened()
{
    QFETCH(QString, target);
    QFETCH(QString, node);
    QFETCH(QString, name);
    QFETCH(QString, warning);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    // The path in the file system's own encoding, for the POSIX calls below.
    const QByteArray bytes = QFile::encodeName(path);
    if (node == "fifo") {
        // A FIFO with no writer, so opening it for reading would block.
        QCOMPARE(::mkfifo(bytes.constData(), 0600), 0);
    } else if (node == "link to fifo") {
        const QByteArray fifo = QFile::encodeName(dir.filePath("pipe"));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        // A symbolic link whose own name ends in .txt, to check the node it points to and not the
        // link's name.
        QCOMPARE(::symlink(fifo.constData(), bytes.constData()), 0);
    } else if (node == "device") {
        // A node of /dev/zero's numbers in the test's own folder.
        if (::mknod(bytes.constData(), S_IFCHR | 0600, makedev(1, 5)) != 0)
            QSKIP("cannot make a device node here (needs root)");
    } else {
        // The folder case makes a directory at the path.
        QVERIFY(QDir(dir.path()).mkdir(name));
    }
    const QString textBefore = m_form->Text();
    const QStringList paletteBefore = shownPalette();

    // A window that opened the pipe to read it would wait for a writer.
    FifoGuard guard(bytes);
    dropFile(target, path);
    QVERIFY2(!guard.Stop(), "the drop waited for the node");

    const QList<FakeMessageBoxes::Message> warnings = m_fake.messages.Warnings();
    // One warning that ends with the path and the kind of node, and nothing changed in the text or
    // the palette.
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings[0].text.endsWith(path + warning), qPrintable(warnings[0].text));
    QCOMPARE(m_form->Text(), textBefore);
    QCOMPARE(shownPalette(), paletteBefore);
    // No work was started through m_fake's runner and nothing was read through its files.
    QCOMPARE(m_fake.runner.runs, 0);
    QCOMPARE(m_fake.files.reads, QStringList());
}

void TestForm1::droppedFileReadBesideTheWindow_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("inserted");
    QTest::addColumn<QString>("warning"); // after the path; empty: none

    // MaxBytes is the largest size read; at the limit is read, one byte more is refused, and the
    // warning states 16 MiB.
    const qint64 limit = DroppedTextFile::MaxBytes;
    QTest::newRow("small") << qint64(10) << false << true << QString();
    QTest::newRow("at the limit") << limit << false << true << QString();
    QTest::newRow("cancelled") << limit << true << false << QString();
    QTest::newRow("one byte too many")
        << limit + 1 << false << false
        << QStringLiteral(" is larger than the text box takes at once (16 MiB); nothing was inserted.");
    QTest::newRow("a gibibyte") << (qint64(1) << 30) << false << false
                                << QStringLiteral(
                                       " is larger than the text box takes at once (16 MiB); nothing was inserted.");
}

void TestForm1::droppedFileReadBesideTheWindow()
{
    QFETCH(qint64, size);
    QFETCH(bool, cancel);
    QFETCH(bool, inserted);
    QFETCH(QString, warning);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("big.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Lines of letters, as far as the size; a file past the limit is
    // refused by its size alone, so it can stay sparse (no disk is used).
    const QByteArray line("abcdefghijklmnopqrstuvwxyz0123456789 colours for every letter\n");
    qint64 lineBreaks = 0;
    // Only files that will be read are filled; size 10 keeps just "abcdefghij", with no line
    // break.
    if (size <= DroppedTextFile::MaxBytes) {
        QByteArray content;
        while (content.size() < size)
            content += line;
        content.truncate(size);
        lineBreaks = content.count('\n');
        // write must take the whole content, or the size compared after the drop would be wrong.
        QCOMPARE(file.write(content), size);
    } else {
        // resize makes the file that long without writing it, so the gibibyte row costs no disk.
        QVERIFY(file.resize(size));
    }
    file.close();

    // m_fake's runner answers Cancel when asked, so the read ends with no text inserted and no
    // warning.
    m_fake.runner.cancel = cancel;
    const QString before = m_form->Text();
    dropFile("Text1", path);

    const QList<FakeMessageBoxes::Message> warnings = m_fake.messages.Warnings();
    QCOMPARE(warnings.size(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty())
        QCOMPARE(warnings[0].text, path + warning);
    // Read through the runner, which shows "Reading: ..." after half a
    // second and offers Cancel; a file refused by its size is not read.
    QCOMPARE(m_fake.runner.kinds, warning.isEmpty() ? QList<WorkKind>{WorkKind::Reading} : QList<WorkKind>());
    if (!inserted) {
        QCOMPARE(m_form->Text(), before);
        return;
    }
    const QString text = m_form->Text();
    // Each line break is CR LF in the text box.
    QCOMPARE(text.size(), before.size() + size + lineBreaks);
    QVERIFY(text.startsWith(before));
}

void TestForm1::quitClosesWindow()
{
    // Typed text that was never saved does not keep the window open when QUIT is clicked.
    QTest::keyClicks(child("Text1"), QStringLiteral("unsaved"));
    clickButton("Command1");
    QVERIFY(!m_form->isVisible());
}

static QString accessibleName(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    // Empty when the widget has no accessibility interface, which the callers count as no name.
    return iface ? iface->text(QAccessible::Name) : QString();
}

void TestForm1::accessibleNames_data()
{
    QTest::addColumn<int>("clicked"); // -1: no click
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // The start box's name ends with "start, selected" only while it is selected; after box 12 is
    // clicked, only "start" remains.
    QTest::newRow("start box at start") << -1 << "Palette(0)"
                                        << "Box 0: red 0, green 0, blue 0, start, selected";
    QTest::newRow("end box at start") << -1 << "Palette(63)"
                                      << "Box 63: red 0, green 0, blue 0, end";
    QTest::newRow("plain box") << -1 << "Palette(12)"
                               << "Box 12: red 96, green 0, blue 0";
    QTest::newRow("selected box") << 12 << "Palette(12)"
                                  << "Box 12: red 96, green 0, blue 0, selected";
    QTest::newRow("start after another click") << 12 << "Palette(0)"
                                               << "Box 0: red 0, green 0, blue 0, start";
    QTest::newRow("scroll bar") << -1 << "Greenscroll"
                                << "Green";
    // The value label's name follows the selected box's red, 96 after box 12 is clicked.
    QTest::newRow("value label") << -1 << "Label1"
                                 << "Red value 0";
    QTest::newRow("value label follows") << 12 << "Label1"
                                         << "Red value 96";
}

void TestForm1::accessibleNames()
{
    QFETCH(int, clicked);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // -1 means the name is read in the starting state, with no click.
    if (clicked >= 0)
        clickBox(clicked);
    QCOMPARE(accessibleName(child(name)), expected);
}

void TestForm1::everyControlHasAccessibleName()
{
    // Recoloured by a key on the scroll bar: the name follows the colour.
    clickBox(12);
    // The focus is set before the key because a click on a box does not take it.
    child("Bluescroll")->setFocus();
    QTest::keyClick(child("Bluescroll"), Qt::Key_End);
    QCOMPARE(accessibleName(box(12)), QStringLiteral("Box 12: red 96, green 0, blue 255, selected"));

    const QList<QWidget *> widgets = m_form->centralWidget()->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        // Widgets without an object name, those named "qt_" and hidden ones are skipped, leaving
        // the window's own controls.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) || !w->isVisible())
            continue; // the inner parts of composite widgets
        QVERIFY2(!accessibleName(w).isEmpty(), qPrintable(w->objectName()));
    }
    // The text box's own scroll bars are controls a screen reader reaches too.
    for (QScrollBar *bar : child("Text1")->findChildren<QScrollBar *>())
        QVERIFY(!accessibleName(bar).isEmpty());
}

// QTEST_MAIN makes a QApplication, which the widgets, clipboard action and accessibility calls
// here need.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
