// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QFrame>
#include <QPixmap>

// The bordered banner area: the picture is drawn from the top-left corner
// inside the border and clipped there, never scaled.
class BannerView : public QFrame
{
    Q_OBJECT

public:
    explicit BannerView(QWidget *parent = nullptr);

    void SetPicture(const QPixmap &picture);
    QPixmap Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};
