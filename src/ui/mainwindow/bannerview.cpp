// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/mainwindow/bannerview.h"

#include <QPainter>

// Paints a stored pixmap inside a one-pixel box frame; SetPicture stores it and schedules a
// repaint.
BannerView::BannerView(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setLineWidth(1);
}

void BannerView::SetPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void BannerView::paintEvent(QPaintEvent *event)
{
    {
        // This painter ends before QFrame paints, so the border is drawn over the picture.
        QPainter painter(this);
        const QRect inside = contentsRect();
        painter.setClipRect(inside);
        painter.drawPixmap(inside.topLeft(), m_picture);
    }
    QFrame::paintEvent(event);
}
