// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/mainwindow/form3.h"

#include "ui/mainwindow/infotexts.h"
#include "ui/mainwindow/windowdesign.h"

#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

using namespace WindowDesign;

namespace {

// The Help window takes the fixed dialog flags the About window uses and adds a minimize button.
constexpr Qt::WindowFlags HelpWindowFlags = FixedDialogFlags | Qt::WindowMinimizeButtonHint;

// The window's background is the paler yellow; the text area gets the deeper one through
// setBackground.
const QColor HelpBackground(255, 255, 192);
const QColor TextAreaBackground(255, 255, 128);

// Puts the colour in the Window role and turns on auto-fill. Without auto-fill, a child widget
// such as the label would not paint that role, and the colour would not show.
void setBackground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

Form3::Form3(QWidget *parent)
    : QDialog(parent, HelpWindowFlags)
{
    InstallFontStandIns();
    setObjectName(QStringLiteral("Form3"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(tr("HELP!!!"));
    setWindowIcon(QIcon(QStringLiteral(":/help.png")));
    setFixedSize(Pixels(8070), Pixels(5895));
    move(Pixels(900), Pixels(495));
    setBackground(this, HelpBackground);

    // Every button must exist before fitButtons runs, because it bounds each one by looking up the
    // next by name. The text area is added after them, below the row of buttons.
    addTopicButtons();
    QPushButton *quit = addButton(QStringLiteral("Command5"), tr("Quit"), 6720);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    fitButtons();
    addTextArea();
}

void Form3::ShowHelp(QWidget *parent)
{
    auto *help = new Form3(parent);
    help->SetText(QString());
    // exec() deletes the window on return because of WA_DeleteOnClose.
    help->exec();
}

QString Form3::Text() const
{
    return m_label1->text();
}

void Form3::SetText(const QString &text)
{
    m_label1->setText(text);
}

void Form3::addTopicButtons()
{
    // Both arrays are indexed by topic - 1, so the topic numbers must run from 1 to 4 in this
    // order. The buttons are then named Command1 to Command4, and Quit follows as Command5.
    const QString captions[] = {tr("What's This?"), tr("How To"), tr("HTML Code"), tr("Tips")};
    const int lefts[] = {120, 1680, 3360, 5040};
    for (int topic = WhatsThisTopic; topic <= TipsTopic; ++topic) {
        QPushButton *button = addButton(QStringLiteral("Command%1").arg(topic), captions[topic - 1], lefts[topic - 1]);
        connect(button, &QPushButton::clicked, this, [this, topic] { showTopic(topic); });
    }
}

QPushButton *Form3::addButton(const QString &name, const QString &caption, int leftTwips)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    // Every button shares the same top and size; only the left edge differs: 120, 1680, 3360, 5040
    // or 6720 twips.
    button->setGeometry(TwipsRect(leftTwips, 120, 1215, 495));
    button->setFont(SansSerif(9.75, true));
    return button;
}

void Form3::fitButtons()
{
    // Left to right: each may widen up to the next, the last to the edge.
    for (int i = 1; i <= 5; ++i) {
        auto *button = findChild<QPushButton *>(QStringLiteral("Command%1").arg(i));
        // This is null for Command5, since there is no Command6, so Quit may widen to the window's
        // right edge; Command2, for one, stops at Command3's left.
        const auto *next = findChild<QPushButton *>(QStringLiteral("Command%1").arg(i + 1));
        FitCaption(button, next ? next->x() : width());
    }
}

void Form3::addTextArea()
{
    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(TwipsRect(120, 840, 7815, 4935));
    m_label1->setFont(SansSerif(9.75, false));
    // The topics quote HTML tags, which must show as typed.
    m_label1->setTextFormat(Qt::PlainText);
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label1->setWordWrap(true);
    // Only the background is set: the text keeps the system's colour.
    setBackground(m_label1, TextAreaBackground);
}

void Form3::showTopic(int topic)
{
    // Replace, never append: clear first, then show the topic.
    SetText(QString());
    // HelpTopicText gives an empty string for a number it does not know, which leaves the area
    // blank.
    SetText(HelpTopicText(topic));
}
