// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QFont>
#include <QRect>
#include <QStringList>

#include <algorithm>

// Helpers shared by the three windows, whose designs are laid out in twips,
// 15 to a pixel, with fonts named by family.
namespace WindowDesign {

constexpr int Pixels(int twips)
{
    return twips / 15;
}

inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

// Where a named family is missing, Qt falls back to a face of the hinted
// style; InstallFontStandIns names better stand-ins first.
inline QFont NamedFont(const QString &family, QFont::StyleHint hint, qreal pointSize, bool bold)
{
    QFont font(family);
    font.setStyleHint(hint);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

inline QFont SansSerif(qreal pointSize, bool bold = false)
{
    return NamedFont(QStringLiteral("MS Sans Serif"), QFont::SansSerif, pointSize, bold);
}

inline QFont Serif(qreal pointSize, bool bold = false)
{
    return NamedFont(QStringLiteral("Times New Roman"), QFont::Serif, pointSize, bold);
}

// Liberation Sans and Liberation Serif (Debian's fonts-liberation2) keep
// the captions about as wide as the designs expect; the machine's default
// sans-serif face is often much wider. Used only where the named family is
// missing.
inline void InstallFontStandIns()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
}

// Widens a captioned control, already placed at its designed size and given
// its font, to the width its caption needs (its size hint), when that is
// more than the design gave: the designs were measured in faces this system
// may lack, and a stand-in can run a few pixels wider. The control keeps its
// position and never reaches past `rightLimit` (in its parent's
// coordinates). `otherCaptions` are captions it may show later, such as
// "Copy On" for COPY; the widest decides. Works for buttons, check boxes and
// labels: anything with text(), setText() and a size hint.
template <typename Control>
void FitCaption(Control *control, int rightLimit, const QStringList &otherCaptions = {})
{
    int wanted = control->sizeHint().width();
    if (!otherCaptions.isEmpty()) {
        const QString shown = control->text();
        for (const QString &caption : otherCaptions) {
            control->setText(caption);
            wanted = std::max(wanted, control->sizeHint().width());
        }
        control->setText(shown);
    }
    const int room = rightLimit - control->x();
    if (wanted > control->width() && room > control->width())
        control->resize(std::min(wanted, room), control->height());
}

// A fixed single border with a title and a close button.
constexpr Qt::WindowFlags FixedDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

} // namespace WindowDesign
