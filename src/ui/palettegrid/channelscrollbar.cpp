// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/palettegrid/channelscrollbar.h"

#include <QKeyEvent>

ChannelScrollBar::ChannelScrollBar(QWidget *parent)
    : QScrollBar(Qt::Horizontal, parent)
{
    // One channel's 0-255 range; an arrow key moves one step, a page ten.
    setRange(0, 255);
    setSingleStep(1);
    setPageStep(10);
    setFocusPolicy(Qt::StrongFocus);
}

void ChannelScrollBar::keyPressEvent(QKeyEvent *event)
{
    // In a right-to-left layout the thumb runs the other way, so there Right lowers the value.
    const bool rightToLeft = isRightToLeft();
    switch (event->key()) {
    case Qt::Key_Right: triggerAction(rightToLeft ? SliderSingleStepSub : SliderSingleStepAdd); break;
    case Qt::Key_Left: triggerAction(rightToLeft ? SliderSingleStepAdd : SliderSingleStepSub); break;
    // Returns before accept(), leaving Qt's own handler to decide on the event.
    default: QScrollBar::keyPressEvent(event); return;
    }
    event->accept();
}
