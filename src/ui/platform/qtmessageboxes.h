// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "output/dialogs.h"

class QWidget;

// QMessageBox: the question (Yes/No, No the default and the Escape answer,
// question icon) and the warning (OK, warning icon), modal to the parent.
// Both show their words as plain text: a message may quote a file.
class QtMessageBoxes : public MessageBoxes
{
public:
    explicit QtMessageBoxes(QWidget *parent);
    void SetParent(QWidget *parent) { m_parent = parent; }

    bool AskYesNo(const QString &caption, const QString &question) override;
    void Warn(const QString &caption, const QString &message) override;

private:
    QWidget *m_parent;
};
