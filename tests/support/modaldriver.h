// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// Answers the modal dialogs that a piece of code opens with exec(), for
// widget tests: start the driver, then run the code. Each new modal widget
// gets the next action; one beyond the actions, or one that an action left
// open for `patienceMs`, is recorded in `unexpected` and closed by force, so
// that a test fails instead of hanging. Header-only; needs QtWidgets.
//
//   ModalDriver driver({[](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); }});
//   driver.start();
//   dialog.exec();
//   QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(", ")));

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class ModalDriver : public QObject
{
public:
    using Action = std::function<void(QWidget *)>;

    explicit ModalDriver(QList<Action> actions, int patienceMs = 5000)
        : m_actions(std::move(actions))
        , m_patienceMs(patienceMs)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    }

    void start() { m_timer.start(); }

    int handled = 0;        // modal widgets given an action
    QStringList unexpected; // modal widgets closed by force

private:
    static QString describe(const QWidget *widget)
    {
        return QString::fromLatin1(widget->metaObject()->className()) + QLatin1String(" \"") + widget->windowTitle()
            + QLatin1Char('"');
    }

    static void forceClose(QWidget *widget)
    {
        if (auto *dialog = qobject_cast<QDialog *>(widget))
            dialog->done(QDialog::Rejected);
        else
            widget->close();
    }

    bool seen(const QWidget *widget) const
    {
        for (const QPointer<QWidget> &old : m_seen) {
            if (old == widget)
                return true;
        }
        return false;
    }

    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (seen(modal)) {
            // Back on top after a dialog of its own was closed: its time
            // starts again.
            if (modal != m_current) {
                m_current = modal;
                m_since.start();
                return;
            }
            // An action that did not dismiss its dialog: give up on it.
            if (m_since.elapsed() > m_patienceMs) {
                unexpected.append(describe(modal) + QLatin1String(" left open"));
                m_current = nullptr;
                forceClose(modal);
            }
            return;
        }
        m_seen.append(modal);
        m_current = modal;
        m_since.start();
        QPointer<QWidget> target(modal);
        if (!m_actions.isEmpty()) {
            ++handled;
            Action action = m_actions.takeFirst();
            // Queued, so that a dialog opened by the action is seen as well.
            QTimer::singleShot(0, this, [target, action] {
                if (target)
                    action(target);
            });
        } else {
            unexpected.append(describe(modal));
            QTimer::singleShot(0, this, [target] {
                if (target)
                    forceClose(target);
            });
        }
    }

    QList<Action> m_actions;
    int m_patienceMs;
    QTimer m_timer;
    QList<QPointer<QWidget>> m_seen;
    QPointer<QWidget> m_current;
    QElapsedTimer m_since;
};
