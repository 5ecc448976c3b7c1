// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QAbstractButton>

// One box of the palette grid: a button drawn as a plain coloured square
// with its own background and text colour, a caption, and a single-line
// border round every box but the selected one. A click, Space while it has
// the focus, or a screen reader's press action presses it. With the
// keyboard focus it shows a dotted inner frame in the colour that contrasts
// with its background. Its accessible name tells the box's number, colour
// and role, and follows every change.
class PaletteBox : public QAbstractButton
{
    Q_OBJECT

public:
    explicit PaletteBox(int index, QWidget *parent = nullptr);

    void SetBackground(const QColor &color);
    void SetTextColor(const QColor &color);
    void SetBorder(bool on);
    void SetCaption(const QString &caption);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The arrow keys, Home and End are left to the grid, which moves the
    // focus from box to box.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateAccessibleName();

    int m_index;
    bool m_border = true;
};
