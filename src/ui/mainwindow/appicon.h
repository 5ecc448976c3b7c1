// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// The application's icon, in two steps at start-up. An icon's pictures are
// decoded when it is made, and the X11 platform sends every one of them to
// the window system with the window: the 256-pixel picture alone is 256 KiB
// to inflate and send before the first window shows. The small picture
// serves the title bar and the task bar, so it goes first; the large one,
// for a task switcher's big icons, follows once the window has been painted.
// Header-only; needs QtWidgets and the artwork resources.
//
//   QApplication::setWindowIcon(AppIcon::Small());   // before the window
//   AppIcon::CompleteAfterFirstPaint(&window);       // before it is shown

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace AppIcon {

inline QIcon Small()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/huewhirler-48.png"), QSize(48, 48));
    return icon;
}

// The icon with the large picture added; the pictures it has are not
// decoded again.
inline QIcon WithLargePicture(QIcon icon)
{
    icon.addFile(QStringLiteral(":/huewhirler.png"), QSize(256, 256));
    return icon;
}

// The small and the large picture.
inline QIcon Complete()
{
    return WithLargePicture(Small());
}

namespace Internal {

// Waits for the window's first paint, then lets the event loop finish what
// is queued (the paint reaching the screen) before adding the large picture.
class FirstPaintWatcher : public QObject
{
public:
    explicit FirstPaintWatcher(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { complete(); });
        }
        return false;
    }

private:
    void complete()
    {
        auto *window = static_cast<QWidget *>(parent());
        QApplication::setWindowIcon(WithLargePicture(QApplication::windowIcon()));
        // A window that took the application's icon as its own keeps it;
        // it is given the complete one too.
        window->setWindowIcon(QApplication::windowIcon());
        deleteLater();
    }
};

} // namespace Internal

// Gives the application and `window` the complete icon once `window` has
// been painted for the first time.
inline void CompleteAfterFirstPaint(QWidget *window)
{
    new Internal::FirstPaintWatcher(window);
}

} // namespace AppIcon
