// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/palettegrid/palettebox.h"

#include "palette/palettemodel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

PaletteBox::PaletteBox(int index, QWidget *parent)
    : QAbstractButton(parent)
    , m_index(index)
{
    // Coloured like a label: the background from Window, the caption and
    // the border from WindowText.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    setAutoFillBackground(true);
    updateAccessibleName();
}

QSize PaletteBox::sizeHint() const
{
    return QSize(17, 17);
}

void PaletteBox::SetBackground(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    updateAccessibleName();
}

void PaletteBox::SetTextColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

void PaletteBox::SetBorder(bool on)
{
    if (m_border == on)
        return;
    m_border = on;
    update();
    updateAccessibleName();
}

void PaletteBox::SetCaption(const QString &caption)
{
    setText(caption);
    updateAccessibleName();
}

void PaletteBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect inside = rect();
    // The border as a plain one-pixel label frame draws it, in the text
    // colour.
    if (m_border) {
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.frameShape = QFrame::Box;
        frame.lineWidth = 1;
        frame.midLineWidth = 0;
        style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, this);
        inside.adjust(1, 1, -1, -1);
    }
    style()->drawItemText(&painter, inside, Qt::AlignCenter | Qt::TextForceLeftToRight, palette(), isEnabled(), text(),
                          foregroundRole());

    if (hasFocus()) {
        // Dotted and inside, unlike the solid outer border that marks every
        // box but the selected one; black or white by the boxes' own rule,
        // so that it shows on any colour.
        const QColor back = palette().color(QPalette::Window);
        const Rgb contrast = PaletteModel::ContrastTextColor(back.red(), back.green(), back.blue());
        painter.setPen(QPen(QColor(contrast.red, contrast.green, contrast.blue), 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

void PaletteBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        event->ignore(); // to the grid
        return;
    default: QAbstractButton::keyPressEvent(event);
    }
}

void PaletteBox::updateAccessibleName()
{
    // The roles are read from what the grid shows: "S" marks the start,
    // "E" the end, and the selected box is the one without a border.
    const QColor color = palette().color(QPalette::Window);
    QString name =
        tr("Box %1: red %2, green %3, blue %4").arg(m_index).arg(color.red()).arg(color.green()).arg(color.blue());
    if (text() == QLatin1String("S"))
        name += tr(", start");
    if (text() == QLatin1String("E"))
        name += tr(", end");
    if (!m_border)
        name += tr(", selected");
    setAccessibleName(name);
}
