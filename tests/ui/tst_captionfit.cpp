// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// Every caption of the three windows is shown whole: a control whose
// designed width is too small for its font grows to fit, keeps its designed
// place, and stays inside its frame and clear of its neighbours. Checked
// with the stand-in faces the set-up installs, with the desktop's own
// default font, and with no stand-ins at all (the wider desktop faces take
// the designs' families), where a caption may not fit but nothing may move.
#include "support/fakesaveplatform.h"
#include "ui/mainwindow/form1.h"
#include "ui/mainwindow/form2.h"
#include "ui/mainwindow/form3.h"
#include "ui/mainwindow/windowdesign.h"
#include "ui/palettegrid/palettebox.h"
#include "ui/palettegrid/palettegrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <memory>

namespace {

enum class Fonts {
    StandIns,    // Liberation Sans and Serif for the designs' families
    DesktopFont, // the same, with the desktop's default font for the rest
    DesktopFaces // no stand-ins: the desktop's faces for the designs' families
};

const QString SansFamily = QStringLiteral("MS Sans Serif");
const QString SerifFamily = QStringLiteral("Times New Roman");
const QString DesktopSans = QStringLiteral("DejaVu Sans");
const QString DesktopSerif = QStringLiteral("DejaVu Serif");

// Where each captioned control is designed to lie in its window's client
// area (twips / 15).
const QMap<QString, QRect> &designedRects(const QString &window)
{
    static const QMap<QString, QMap<QString, QRect>> rects = {
        {QStringLiteral("Form1"),
         {
             {QStringLiteral("Frame1"), QRect(320, 144, 129, 121)},
             {QStringLiteral("Check1"), QRect(336, 168, 97, 17)},
             {QStringLiteral("Check2"), QRect(336, 200, 105, 17)},
             {QStringLiteral("Check3"), QRect(336, 232, 105, 17)},
             {QStringLiteral("Label1"), QRect(184, 160, 41, 17)},
             {QStringLiteral("Label2"), QRect(184, 200, 41, 17)},
             {QStringLiteral("Label3"), QRect(184, 240, 41, 17)},
             {QStringLiteral("Command2"), QRect(40, 280, 97, 33)},
             {QStringLiteral("Command3"), QRect(144, 280, 81, 33)},
             {QStringLiteral("Command4"), QRect(232, 280, 81, 33)},
             {QStringLiteral("Command1"), QRect(368, 280, 81, 33)},
         }},
        {QStringLiteral("Form2"), {{QStringLiteral("Command1"), QRect(0, 248, 441, 33)}}},
        {QStringLiteral("Form3"),
         {
             {QStringLiteral("Command1"), QRect(8, 8, 81, 33)},
             {QStringLiteral("Command2"), QRect(112, 8, 81, 33)},
             {QStringLiteral("Command3"), QRect(224, 8, 81, 33)},
             {QStringLiteral("Command4"), QRect(336, 8, 81, 33)},
             {QStringLiteral("Command5"), QRect(448, 8, 81, 33)},
         }},
    };
    return rects.find(window).value();
}

QString captionOf(const QWidget *control)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->wordWrap() ? QString() : label->text(); // wrapped text is laid out, not cut
    if (const auto *frame = qobject_cast<const QGroupBox *>(control))
        return frame->title();
    return QString();
}

// The width the control needs to show its caption whole.
int neededWidth(const QWidget *control)
{
    if (const auto *check = qobject_cast<const QCheckBox *>(control)) {
        // The caption is drawn right of the indicator and its spacing.
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        const QRect text = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
        return check->width() - text.width() + check->fontMetrics().horizontalAdvance(check->text());
    }
    if (qobject_cast<const QGroupBox *>(control))
        return control->minimumSizeHint().width();
    return control->sizeHint().width();
}

} // namespace

class TestCaptionFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void captionsFit_data();
    void captionsFit();
    void growsInPlace_data();
    void growsInPlace();

private:
    void addRows(const QList<Fonts> &setups);
    void useFonts(Fonts fonts);
    void makeWindow(const QString &name);
    QWidget *clientArea() const;
    QList<QWidget *> captionedControls() const;
    QRect inClientArea(const QWidget *control) const;
    void showWidestCaptions();
    void checkFonts(Fonts fonts) const;

    QFont m_defaultFont;
    FakeSavePlatform m_fake;
    std::unique_ptr<QWidget> m_window;
};

void TestCaptionFit::initTestCase()
{
    m_defaultFont = QApplication::font();
    if (!QFontDatabase::hasFamily(QStringLiteral("Liberation Sans"))
        || !QFontDatabase::hasFamily(QStringLiteral("Liberation Serif")))
        QSKIP("the stand-in faces are missing (scripts/setup installs fonts-liberation2)");
}

void TestCaptionFit::cleanup()
{
    m_window.reset();
    useFonts(Fonts::StandIns);
}

void TestCaptionFit::addRows(const QList<Fonts> &setups)
{
    QTest::addColumn<int>("setup");
    QTest::addColumn<QString>("window");
    const char *const setupNames[] = {"stand-ins", "desktop font", "desktop faces"};
    for (Fonts fonts : setups) {
        for (const char *window : {"Form1", "Form2", "Form3"}) {
            QTest::addRow("%s, %s", setupNames[int(fonts)], window) << int(fonts) << QString::fromLatin1(window);
        }
    }
}

void TestCaptionFit::useFonts(Fonts fonts)
{
    QFont::removeSubstitutions(SansFamily);
    QFont::removeSubstitutions(SerifFamily);
    QApplication::setFont(m_defaultFont);
    switch (fonts) {
    case Fonts::StandIns: WindowDesign::InstallFontStandIns(); break;
    case Fonts::DesktopFont:
        WindowDesign::InstallFontStandIns();
        QApplication::setFont(QFont(DesktopSans, 9));
        break;
    case Fonts::DesktopFaces:
        // Ahead of the stand-ins, which the windows add behind them: as if
        // the stand-ins were not installed.
        QFont::insertSubstitution(SansFamily, DesktopSans);
        QFont::insertSubstitution(SerifFamily, DesktopSerif);
        break;
    }
}

void TestCaptionFit::makeWindow(const QString &name)
{
    if (name == QLatin1String("Form1"))
        m_window = std::make_unique<Form1>(m_fake.Platform());
    else if (name == QLatin1String("Form2"))
        m_window = std::make_unique<Form2>();
    else
        m_window = std::make_unique<Form3>();
}

QWidget *TestCaptionFit::clientArea() const
{
    if (auto *main = qobject_cast<QMainWindow *>(m_window.get()))
        return main->centralWidget();
    return m_window.get();
}

QList<QWidget *> TestCaptionFit::captionedControls() const
{
    QList<QWidget *> controls;
    for (QWidget *child : m_window->findChildren<QWidget *>()) {
        // The palette boxes' marks are single letters on a fixed grid.
        if (qobject_cast<PaletteBox *>(child) || !child->isVisibleTo(m_window.get()))
            continue;
        if (!captionOf(child).isEmpty())
            controls.append(child);
    }
    return controls;
}

QRect TestCaptionFit::inClientArea(const QWidget *control) const
{
    return QRect(control->mapTo(clientArea(), QPoint(0, 0)), control->size());
}

void TestCaptionFit::showWidestCaptions()
{
    // The armed captions ("Copy On") and the highest values ("R 255").
    if (auto *grid = m_window->findChild<PaletteGrid *>()) {
        for (EditMode mode : {EditMode::Copy, EditMode::Spread, EditMode::End})
            grid->ShowArmed(mode, true);
        for (Channel channel : {Channel::Red, Channel::Green, Channel::Blue})
            grid->ShowChannelValue(channel, 255);
    }
}

void TestCaptionFit::checkFonts(Fonts fonts) const
{
    // The row tests what it says: the designs' families resolve as meant.
    const bool standIns = fonts != Fonts::DesktopFaces;
    const QString sans = standIns ? QStringLiteral("Liberation Sans") : DesktopSans;
    const QString serif = standIns ? QStringLiteral("Liberation Serif") : DesktopSerif;
    QCOMPARE(QFontInfo(WindowDesign::SansSerif(8.25)).family(), sans);
    QCOMPARE(QFontInfo(WindowDesign::Serif(14.25)).family(), serif);
    if (fonts == Fonts::DesktopFont)
        QCOMPARE(QFontInfo(QApplication::font()).family(), DesktopSans);
}

void TestCaptionFit::captionsFit_data()
{
    addRows({Fonts::StandIns, Fonts::DesktopFont});
}

void TestCaptionFit::captionsFit()
{
    QFETCH(int, setup);
    QFETCH(QString, window);
    const auto fonts = Fonts(setup);
    if (fonts == Fonts::DesktopFont && !QFontDatabase::hasFamily(DesktopSans))
        QSKIP("no DejaVu Sans, the desktop's usual default font");
    useFonts(fonts);
    makeWindow(window);
    checkFonts(fonts);

    // Every control named in the design is found and checked.
    QStringList checked;
    QStringList cut;
    for (int state = 0; state < 2; ++state) {
        if (state == 1)
            showWidestCaptions();
        for (QWidget *control : captionedControls()) {
            checked.append(control->objectName());
            const int needed = neededWidth(control);
            if (needed > control->width()) {
                cut.append(QStringLiteral("%1 \"%2\": needs %3, has %4")
                               .arg(control->objectName(), captionOf(control))
                               .arg(needed)
                               .arg(control->width()));
            }
        }
    }
    for (const QString &name : designedRects(window).keys())
        QVERIFY2(checked.contains(name), qPrintable(name + QStringLiteral(" not checked")));
    cut.removeDuplicates();
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void TestCaptionFit::growsInPlace_data()
{
    addRows({Fonts::StandIns, Fonts::DesktopFont, Fonts::DesktopFaces});
}

void TestCaptionFit::growsInPlace()
{
    QFETCH(int, setup);
    QFETCH(QString, window);
    const auto fonts = Fonts(setup);
    if (fonts != Fonts::StandIns && !QFontDatabase::hasFamily(DesktopSans))
        QSKIP("no DejaVu Sans, the desktop's usual default font");
    useFonts(fonts);
    makeWindow(window);
    checkFonts(fonts);

    // The widest size hint of each control over the captions it shows.
    QMap<QString, int> widestHint;
    for (int state = 0; state < 2; ++state) {
        if (state == 1)
            showWidestCaptions();
        for (QWidget *control : captionedControls())
            widestHint[control->objectName()] =
                std::max(widestHint[control->objectName()], control->sizeHint().width());
    }

    const QRect client = clientArea()->rect();
    const QMap<QString, QRect> &designs = designedRects(window);
    QList<QRect> placed;
    for (auto it = designs.begin(); it != designs.end(); ++it) {
        const QWidget *control = clientArea()->findChild<QWidget *>(it.key());
        QVERIFY(control);
        const QRect rect = inClientArea(control);
        const QRect &design = it.value();
        QCOMPARE(rect.topLeft(), design.topLeft());
        QCOMPARE(rect.height(), design.height());
        QVERIFY2(rect.width() >= design.width(), qPrintable(it.key()));
        // Grown only as far as a caption asks.
        if (rect.width() > design.width())
            QVERIFY2(rect.width() <= widestHint.value(it.key()), qPrintable(it.key()));
        QVERIFY2(client.contains(rect), qPrintable(it.key()));
        if (!qobject_cast<const QGroupBox *>(control)) {
            for (const QRect &other : placed)
                QVERIFY2(!rect.intersects(other), qPrintable(it.key()));
            placed.append(rect);
        }
    }

    // The check boxes stay inside the frame's line; First Letter Larger
    // wants more room than there is and ends right at it.
    if (auto *frame = clientArea()->findChild<QGroupBox *>(QStringLiteral("Frame1"))) {
        const int innerRight = frame->contentsRect().right();
        for (const QCheckBox *check : frame->findChildren<QCheckBox *>())
            QVERIFY2(check->geometry().right() <= innerRight, qPrintable(check->objectName()));
        QCOMPARE(frame->findChild<QCheckBox *>(QStringLiteral("Check3"))->geometry().right(), innerRight);
    }
}

QTEST_MAIN(TestCaptionFit)
#include "tst_captionfit.moc"
