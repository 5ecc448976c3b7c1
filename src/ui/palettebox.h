#pragma once

#include <QLabel>

// One box of the palette grid: a label with its own background and text
// colour, an optional single-line border, and a click like a button's
// (pressed and released on the box). Its accessible name tells a screen
// reader the box's number, colour and role, and follows every change.
class PaletteBox : public QLabel
{
    Q_OBJECT

public:
    explicit PaletteBox(int index, QWidget *parent = nullptr);

    void SetBackground(const QColor &color);
    void SetTextColor(const QColor &color);
    void SetBorder(bool on);
    void SetCaption(const QString &caption);
    bool HasBorder() const { return frameShape() == QFrame::Box; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updateAccessibleName();

    int m_index;
    bool m_pressed = false;
};
