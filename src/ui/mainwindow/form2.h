// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QDialog>

class QLabel;

// The About window: the credits and one wide OK button. It is destroyed
// when closed, so every opening starts from a fresh window.
class Form2 : public QDialog
{
    Q_OBJECT

public:
    explicit Form2(QWidget *parent = nullptr);

    // What the main window's About menu runs: opens a fresh About window
    // showing the credits modally and returns once it has been closed
    // (and destroyed).
    static void ShowAbout(QWidget *parent);

    QString Text() const;
    void SetText(const QString &text);

private:
    QLabel *m_label1 = nullptr;
};
