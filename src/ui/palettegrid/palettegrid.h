// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "palette/palettemodel.h"
#include "palette/paletteview.h"

#include <QList>
#include <QWidget>

#include <array>

class PaletteBox;
class QLabel;
class QPushButton;
class QScrollBar;

// The palette as the user meets it: the 8 x 8 boxes, the red, green and
// blue scroll bars with their value labels, and the SPREAD, COPY and END
// buttons. It shows the palette for the editor (PaletteView) in its own
// words and marks, and reports what the user does as signals.
//
// From the keyboard the boxes are one stop in the tab order: the focus
// comes to the box it last left, or to the selected box when a click has
// selected another since (the selected box at first); the arrow
// keys move it box by box (Left and Right run on across the rows, Up and
// Down move by a row), Home and End to the ends of the row, Ctrl+Home and
// Ctrl+End to the first and last box, Space presses the box and Enter
// asks for its exact colour.
class PaletteGrid : public QWidget, public PaletteView
{
    Q_OBJECT

public:
    explicit PaletteGrid(QWidget *parent = nullptr);

    // The window's tab order: the mode buttons (SPREAD, COPY, END) and the
    // scroll bars (red, green, blue) take their places in it, and the boxes
    // come as one stop after `previous`.
    QList<QWidget *> ModeButtons() const;
    QList<QWidget *> ScrollBars() const;
    void PutBoxesInTabOrderAfter(QWidget *previous);

    // PaletteView
    void PaintBox(int box, const Rgb &color) override;
    void SetBoxTextColor(int box, const Rgb &color) override;
    void ShowSelection(int box) override;
    void ShowEndBox(int box) override;
    void ShowArmed(EditMode mode, bool armed) override;
    int SliderValue(Channel channel) const override;
    // Moves the scroll bar without a report: the editor goes on by itself.
    void SetSliderValue(Channel channel, int value) override;
    void ShowChannelValue(Channel channel, int value) override;

signals:
    void BoxClicked(int box);
    // A double-click on a box (its first click is a click as ever), or
    // Enter on the focused box: the user asks for an exact colour.
    void BoxActivated(int box);
    // Every step, while the thumb is dragged too.
    void SliderMoved(Channel channel);
    void ModeClicked(EditMode mode);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createBoxes();
    void createChannelControls();
    void createModeButtons();
    QRect inGrid(int left, int top, int width, int height) const;
    int focusedBox() const;
    void moveTabStop(int box);
    void focusBox(int box);

    std::array<PaletteBox *, PaletteModel::BoxCount> m_boxes{};
    std::array<QLabel *, 3> m_valueLabels{};
    std::array<QScrollBar *, 3> m_scrollBars{};
    std::array<QPushButton *, 3> m_modeButtons{}; // by EditMode
    int m_selected = 0;
    int m_endBox = PaletteModel::DefaultEndBox;
    int m_tabStop = 0;
};
