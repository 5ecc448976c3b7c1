// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/platform/qtmessageboxes.h"

#include <QMessageBox>

QtMessageBoxes::QtMessageBoxes(QWidget *parent)
    : m_parent(parent)
{ }

bool QtMessageBoxes::AskYesNo(const QString &caption, const QString &question)
{
    QMessageBox box(QMessageBox::Question, caption, question, QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtMessageBoxes::Warn(const QString &caption, const QString &message)
{
    QMessageBox box(QMessageBox::Warning, caption, message, QMessageBox::Ok, m_parent);
    // A message may quote a file ("<h1>..."): its characters, not markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}
