/*
 * A QLabel that serves as one box of the palette grid. Its setters change the palette's background
 * or text colour, its frame and its caption. Each one that alters what a screen reader should hear
 * rebuilds the accessible name from the label's current state. A left press followed by a left
 * release inside the box emits clicked, as a button does.
 */
#include "palettebox.h"

#include <QMouseEvent>

PaletteBox::PaletteBox(int index, QWidget *parent)
    : QLabel(parent)
    , m_index(index)
{
    setAutoFillBackground(true);
    setAlignment(Qt::AlignCenter);
    setLineWidth(1);
    // Named at once, from the default background, so the box is never unnamed.
    updateAccessibleName();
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
    setFrameShape(on ? QFrame::Box : QFrame::NoFrame);
    updateAccessibleName();
}

void PaletteBox::SetCaption(const QString &caption)
{
    setText(caption);
    updateAccessibleName();
}

void PaletteBox::updateAccessibleName()
{
    // The roles are read from what the grid shows: "S" marks the start,
    // "E" the end, and the selected box is the one without a border.
    const QColor color = palette().color(QPalette::Window);
    QString name = QStringLiteral("Box %1: red %2, green %3, blue %4")
                       .arg(m_index)
                       .arg(color.red())
                       .arg(color.green())
                       .arg(color.blue());
    if (text() == QLatin1String("S"))
        name += QStringLiteral(", start");
    if (text() == QLatin1String("E"))
        name += QStringLiteral(", end");
    if (!HasBorder())
        name += QStringLiteral(", selected");
    setAccessibleName(name);
}

void PaletteBox::mousePressEvent(QMouseEvent *event)
{
    // A press of any other button clears the flag, so a right press and then a left release emit
    // nothing.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PaletteBox::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    event->accept();
    // Releasing outside the box cancels the click, as on a button.
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
