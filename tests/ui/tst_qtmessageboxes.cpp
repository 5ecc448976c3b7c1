// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The real message boxes, answered while they are up.

#include "support/modaldriver.h"
#include "ui/platform/qtmessageboxes.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

// What a message box looked like when it came up.
struct Seen
{
    // Stays false when the action met a widget that is not a QMessageBox, so each test can tell
    // that a box was really recorded.
    bool isMessageBox = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
    bool modal = false;
    Qt::TextFormat textFormat = Qt::AutoText;
    // Left empty unless the label shows plain text, so a label that renders markup fails the
    // comparison instead of matching its source text.
    QString shownText; // what the box's label shows
};

// Records the box, then answers it with `answer`: a button, or a key.
ModalDriver::Action recordAndAnswer(Seen &seen, std::function<void(QMessageBox *)> answer)
{
    // Seen is captured by reference: in each test it is a local declared before the driver and
    // read only after the modal call has returned.
    return [&seen, answer](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        // Any other widget is neither recorded nor answered.
        if (!box)
            return;
        seen.isMessageBox = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        // defaultButton() gives the QPushButton; standardButton() maps it back to its enum value,
        // and NoButton if none was set.
        seen.defaultButton = box->standardButton(box->defaultButton());
        seen.escapeButton = box->standardButton(box->escapeButton());
        seen.modal = box->isModal();
        seen.textFormat = box->textFormat();
        // "qt_msgbox_label" is the object name Qt gives the box's text label; if it is not found,
        // shownText stays empty.
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            seen.shownText = label->textFormat() == Qt::PlainText ? label->text() : QString();
        // Answering comes last because it ends the box; everything above is read while the box is
        // still up.
        answer(box);
    };
}

std::function<void(QMessageBox *)> click(QMessageBox::StandardButton button)
{
    // Clicking a standard button ends the box with that button as its result.
    return [button](QMessageBox *box) { box->button(button)->click(); };
}

std::function<void(QMessageBox *)> press(Qt::Key key)
{
    // The key goes to the box itself: Return takes the default button and Escape the escape
    // button, which is what the data rows of questionAnswers expect.
    return [key](QMessageBox *box) { QTest::keyClick(box, key); };
}

} // namespace

class TestQtMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void questionLooksRight();
    void questionAnswers_data();
    void questionAnswers();
    void warningLooksRight();
    void boxesBelongToTheParent();
    void messagesShowTheirCharacters_data();
    void messagesShowTheirCharacters();
};

void TestQtMessageBoxes::questionLooksRight()
{
    Seen seen;
    // No is clicked only to close the box; this test checks how the question looks, not what it
    // returns.
    ModalDriver driver({recordAndAnswer(seen, click(QMessageBox::No))});
    driver.start();
    QtMessageBoxes boxes(nullptr);
    boxes.AskYesNo(QStringLiteral("Huewhirler"), QStringLiteral("Overwrite existing file?"));

    // The driver lists in unexpected any modal it met without an action left for it; joining them
    // makes the failure message name them.
    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(", ")));
    QVERIFY(seen.isMessageBox);
    QCOMPARE(seen.title, QStringLiteral("Huewhirler"));
    QCOMPARE(seen.text, QStringLiteral("Overwrite existing file?"));
    QCOMPARE(seen.icon, QMessageBox::Question);
    QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    // No is both default and escape, so Return and Escape both answer the question with No.
    QCOMPARE(seen.defaultButton, QMessageBox::No);
    QCOMPARE(seen.escapeButton, QMessageBox::No);
    QVERIFY(seen.modal);
}

void TestQtMessageBoxes::questionAnswers_data()
{
    // how picks the answer from the answers array: 0 clicks Yes, 1 clicks No, 2 presses Return, 3
    // presses Escape.
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes clicked") << 0 << true;
    QTest::newRow("No clicked") << 1 << false;
    QTest::newRow("Return takes the default, No") << 2 << false;
    QTest::newRow("Escape is No") << 3 << false;
}

void TestQtMessageBoxes::questionAnswers()
{
    QFETCH(int, how);
    QFETCH(bool, yes);
    const std::function<void(QMessageBox *)> answers[] = {click(QMessageBox::Yes), click(QMessageBox::No),
                                                          press(Qt::Key_Return), press(Qt::Key_Escape)};

    Seen seen;
    // The answer for this row is copied into the action; the array itself only lives for this
    // call.
    ModalDriver driver({recordAndAnswer(seen, answers[how])});
    driver.start();
    QtMessageBoxes boxes(nullptr);
    const bool answer = boxes.AskYesNo(QStringLiteral("Huewhirler"), QStringLiteral("Overwrite existing file?"));

    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(", ")));
    QVERIFY(seen.isMessageBox);
    QCOMPARE(answer, yes);
}

void TestQtMessageBoxes::warningLooksRight()
{
    Seen seen;
    ModalDriver driver({recordAndAnswer(seen, press(Qt::Key_Return))});
    driver.start();
    QtMessageBoxes boxes(nullptr);
    boxes.Warn(QStringLiteral("Huewhirler"),
               QStringLiteral("Error occurred while trying to close file, please retry."));

    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(", ")));
    QVERIFY(seen.isMessageBox);
    QCOMPARE(seen.title, QStringLiteral("Huewhirler"));
    QCOMPARE(seen.text, QStringLiteral("Error occurred while trying to close file, please retry."));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    // The single Ok is wrapped in StandardButtons so that both sides of QCOMPARE have the same
    // type.
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.defaultButton, QMessageBox::Ok);
}

void TestQtMessageBoxes::boxesBelongToTheParent()
{
    // Shown so that it is a real window the boxes can be parented to.
    QWidget window;
    window.show();
    QWidget *parent = nullptr;
    // The first action answers the question, records its parent, and clicks Yes so AskYesNo
    // returns true.
    ModalDriver driver({[&parent](QWidget *w) {
                            parent = w->parentWidget();
                            static_cast<QMessageBox *>(w)->button(QMessageBox::Yes)->click();
                        },
                        [&parent](QWidget *w) {
                            // The second action answers the warning; parent is cleared if the
                            // warning's parent differs, so the last comparison passes only when
                            // both boxes had the window as parent.
                            if (w->parentWidget() != parent)
                                parent = nullptr;
                            static_cast<QMessageBox *>(w)->button(QMessageBox::Ok)->click();
                        }});
    driver.start();
    QtMessageBoxes boxes(&window);
    QVERIFY(boxes.AskYesNo(QStringLiteral("Huewhirler"), QStringLiteral("?")));
    boxes.Warn(QStringLiteral("Huewhirler"), QStringLiteral("!"));

    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(", ")));
    // Two actions used: one for the question, one for the warning.
    QCOMPARE(driver.handled, 2);
    QCOMPARE(parent, &window);
}

void TestQtMessageBoxes::messagesShowTheirCharacters_data()
{
    // question selects AskYesNo over Warn, so both kinds of box are checked for literal text.
    QTest::addColumn<bool>("question");
    QTest::addColumn<QString>("message");
    // A palette file's bad value is quoted in the message as it stands.
    QTest::newRow("heading in a warning")
        << false
        << QStringLiteral(
               "Could not open the palette file: line 2: the green value \"<h1>Big</h1>\" is not a whole number.");
    QTest::newRow("markup alone in a warning") << false << QStringLiteral("<b>x</b>");
    // Entities must stay as typed: "&lt;" is shown as four characters, not as "<".
    QTest::newRow("entity in a question") << true << QStringLiteral("&lt;b&gt; & <i>");
}

void TestQtMessageBoxes::messagesShowTheirCharacters()
{
    QFETCH(bool, question);
    QFETCH(QString, message);
    Seen seen;
    // Escape ends either box; the answer itself is not checked here.
    ModalDriver driver({recordAndAnswer(seen, press(Qt::Key_Escape))});
    driver.start();
    QtMessageBoxes boxes(nullptr);
    if (question)
        boxes.AskYesNo(QStringLiteral("Huewhirler"), message);
    else
        boxes.Warn(QStringLiteral("Huewhirler"), message);

    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(", ")));
    QVERIFY(seen.isMessageBox);
    // Plain text: "<b>x</b>" must show its angle brackets rather than a bold x.
    QCOMPARE(seen.textFormat, Qt::PlainText);
    QCOMPARE(seen.shownText, message);
}

QTEST_MAIN(TestQtMessageBoxes)
#include "tst_qtmessageboxes.moc"
