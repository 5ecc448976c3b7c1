// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QDialog>

#include <optional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

// The Format menu's Custom item: the user writes the notation put before
// each colour (ColourTemplate), sees "Hi" written in it as it is typed, and
// is told what is wrong with a template that cannot be read, whose OK is
// then disabled. However long the template, the dialog keeps its width: the
// template's line and the example's line scroll sideways.
//
// Tests drive it as the user would, through AskTemplate under a modal
// driver and its parts' object names: "Customformat" (the dialog),
// "Templateedit", "Templateexample", "Templateerror" and the button box
// "Templatebuttons".
class CustomFormatDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CustomFormatDialog(const QString &current, QWidget *parent = nullptr);

    // What the main window's Custom item runs: the template as accepted,
    // or nothing when the user cancelled.
    static std::optional<QString> AskTemplate(QWidget *parent, const QString &current);

    QString Template() const;
    // "Hi" in the template's notation; empty while the template is wrong.
    QString Example() const;
    // What is wrong with the template; empty when nothing is.
    QString Error() const;

    // The example's fragment of "Hi", coloured by the default palette.
    static QString ExampleOf(const QString &templateText);

private:
    void templateEdited();

    QLineEdit *m_edit = nullptr;
    QLabel *m_example = nullptr;
    QLabel *m_error = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};
