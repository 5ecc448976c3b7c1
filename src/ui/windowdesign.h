#pragma once

#include <QFont>
#include <QRect>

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

// A fixed single border with a title and a close button.
constexpr Qt::WindowFlags FixedDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint
    | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

} // namespace WindowDesign
