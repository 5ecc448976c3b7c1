// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QScrollBar>

// A horizontal scroll bar for one colour channel. Qt's scroll bars invert
// the keyboard so that Up scrolls up on a vertical bar, which on a
// horizontal bar makes Right lower the value; here Right raises it and Left
// lowers it, as the thumb moves. Page Up/Down, Home and End stay as Qt has
// them (Page Down and End towards the maximum).
class ChannelScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit ChannelScrollBar(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
