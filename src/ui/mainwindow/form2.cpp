// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/mainwindow/form2.h"

#include "ui/mainwindow/infotexts.h"
#include "ui/mainwindow/windowdesign.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

using namespace WindowDesign;

// Builds the About window at a fixed size and position. WA_DeleteOnClose makes every close destroy
// it, and ShowAbout relies on that so each opening starts fresh.
Form2::Form2(QWidget *parent)
    : QDialog(parent, FixedDialogFlags)
{
    InstallFontStandIns();
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(tr("About Huewhirler"));
    setWindowIcon(QIcon(QStringLiteral(":/about.png")));
    setFixedSize(Pixels(6690), Pixels(4410));
    move(Pixels(1770), Pixels(1455));
    setFont(SansSerif(9.75, false));

    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(TwipsRect(120, 120, 6375, 3375));
    // Plain text keeps the credits' centring spaces as they are.
    m_label1->setTextFormat(Qt::PlainText);
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label1->setWordWrap(true);

    // The translated caption is repeated twelve times and joined by single spaces, giving one
    // string with eleven spaces, like "OK! OK! … OK!". FitCaption may then widen the button, but
    // only up to the window's width.
    const QString ok = QStringList(12, tr("OK!")).join(QLatin1Char(' '));
    auto *button = new QPushButton(ok, this);
    button->setObjectName(QStringLiteral("Command1"));
    button->setGeometry(TwipsRect(0, 3720, 6615, 495));
    button->setFont(SansSerif(12, false));
    FitCaption(button, width());
    connect(button, &QPushButton::clicked, this, &QWidget::close);
}

void Form2::ShowAbout(QWidget *parent)
{
    // The window is made with the main window as parent, and its text is set before exec(), so the
    // credits are already in place when it shows.
    auto *about = new Form2(parent);
    about->SetText(CreditsText());
    // exec() deletes the window on return because of WA_DeleteOnClose.
    about->exec();
}

QString Form2::Text() const
{
    return m_label1->text();
}

void Form2::SetText(const QString &text)
{
    m_label1->setText(text);
}
