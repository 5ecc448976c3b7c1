// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The Help window: four topic buttons, a Quit button and a yellow text area
// that shows one topic at a time. A fresh window opens with an empty text
// area and is destroyed when closed.
class Form3 : public QDialog
{
    Q_OBJECT

public:
    explicit Form3(QWidget *parent = nullptr);

    // What the main window's Help menu runs: opens a fresh Help window
    // modally and returns once it has been closed (and destroyed).
    static void ShowHelp(QWidget *parent);

    // The text area's contents: empty, or one topic's text.
    QString Text() const;
    void SetText(const QString &text);

private:
    void addTopicButtons();
    QPushButton *addButton(const QString &name, const QString &caption, int leftTwips);
    // Widens the buttons whose captions need it, after all are placed.
    void fitButtons();
    void addTextArea();
    void showTopic(int topic);

    QLabel *m_label1 = nullptr;
};
