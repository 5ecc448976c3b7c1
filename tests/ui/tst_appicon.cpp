// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The application's icon at start-up: the small picture first, the large
// one added once the window has been painted.

#include "ui/mainwindow/appicon.h"

#include <QApplication>
#include <QIcon>
#include <QList>
#include <QSize>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace {

const QList<QSize> SmallOnly{QSize(48, 48)};
const QList<QSize> Both{QSize(48, 48), QSize(256, 256)};

QList<QSize> sizes(const QIcon &icon)
{
    QList<QSize> result = icon.availableSizes();
    std::sort(result.begin(), result.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    return result;
}

} // namespace

class TestAppIcon : public QObject
{
    Q_OBJECT

private slots:
    void picturesOfExactlyTheirSizes();
    void largePictureFollowsTheFirstPaint();
};

void TestAppIcon::picturesOfExactlyTheirSizes()
{
    QCOMPARE(sizes(AppIcon::Small()), SmallOnly);
    QCOMPARE(sizes(AppIcon::Complete()), Both);
    // Each size is a picture of its own, never one scaled from another.
    for (const QSize &size : Both)
        QCOMPARE(AppIcon::Complete().pixmap(size, 1.0).size(), size);
}

void TestAppIcon::largePictureFollowsTheFirstPaint()
{
    QApplication::setWindowIcon(AppIcon::Small());
    QWidget window;
    // As the main window does: the application's icon as its own.
    window.setWindowIcon(QApplication::windowIcon());
    window.resize(100, 60);
    AppIcon::CompleteAfterFirstPaint(&window);

    QTest::qWait(50);
    QCOMPARE(sizes(window.windowIcon()), SmallOnly);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(sizes(window.windowIcon()), Both);
    QCOMPARE(sizes(QApplication::windowIcon()), Both);
    // Once only: nothing is left watching the window.
    QTRY_VERIFY(window.findChildren<QObject *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
}

QTEST_MAIN(TestAppIcon)
#include "tst_appicon.moc"
