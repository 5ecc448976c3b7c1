// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// Draws Huewhirler's artwork: the main window's banner, the application icon
// (as PNGs and as SVG) and the icons of the Help and About windows.
//
//   drawart <output folder>
//
// Run by the `artwork` build target, which writes into assets/. The PNGs it
// makes are kept in the repository, so a normal build never needs this.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// One vane of the whirl: a swirled slice of a disk in one colour.
struct Vane
{
    QPolygonF shape;
    QColor color;
};

QPointF polar(const QPointF &centre, qreal radius, qreal angle)
{
    return centre + QPointF(radius * qCos(angle), radius * qSin(angle));
}

// The slice between two spiral edges that start at the centre and turn by
// `twist` radians on their way out to the rim.
QPolygonF swirledSlice(const QPointF &centre, qreal radius, qreal from, qreal to, qreal twist)
{
    constexpr int Steps = 32;
    QPolygonF shape;
    for (int i = 0; i <= Steps; ++i) {
        const qreal t = qreal(i) / Steps;
        shape << polar(centre, radius * t, from + twist * t);
    }
    for (int i = 0; i <= Steps; ++i) {
        const qreal t = qreal(i) / Steps;
        shape << polar(centre, radius, from + twist + (to - from) * t);
    }
    for (int i = Steps; i >= 0; --i) {
        const qreal t = qreal(i) / Steps;
        shape << polar(centre, radius * t, to + twist * t);
    }
    return shape;
}

// A pinwheel of `count` hues; each vane has a lit and a shaded half, which
// makes the disk read as folded paper turning in the wind.
QList<Vane> whirl(const QPointF &centre, qreal radius, int count, qreal twist)
{
    QList<Vane> vanes;
    const qreal step = 2 * M_PI / count;
    for (int i = 0; i < count; ++i) {
        const qreal from = i * step - M_PI / 2;
        const qreal middle = from + step / 2;
        const int hue = (i * 360 / count) % 360;
        vanes.append({swirledSlice(centre, radius, from, middle, twist), QColor::fromHsv(hue, 200, 255)});
        vanes.append({swirledSlice(centre, radius, middle, from + step, twist), QColor::fromHsv(hue, 235, 215)});
    }
    return vanes;
}

void paintWhirl(QPainter &painter, const QPointF &centre, qreal radius, int count, qreal twist)
{
    for (const Vane &vane : whirl(centre, radius, count, twist)) {
        // A hairline in the vane's own colour closes the seams between vanes.
        painter.setPen(QPen(vane.color, 0.6));
        painter.setBrush(vane.color);
        painter.drawPolygon(vane.shape);
    }
    // A bright hub, as if light were caught in the middle of the spin.
    QRadialGradient glow(centre, radius * 0.55);
    glow.setColorAt(0.0, QColor(255, 255, 255, 235));
    glow.setColorAt(0.35, QColor(255, 255, 255, 110));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius, radius);
}

void paintSoftShadow(QPainter &painter, const QPointF &centre, qreal radius, qreal spread)
{
    painter.setPen(Qt::NoPen);
    constexpr int Layers = 8;
    for (int i = Layers; i >= 1; --i) {
        const qreal r = radius + spread * i / Layers;
        painter.setBrush(QColor(0, 0, 0, 14));
        painter.drawEllipse(centre, r, r);
    }
}

QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

const QColor Ink(30, 24, 70);

QImage appIcon(int size)
{
    QImage image = transparentImage(size, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 256.0, size / 256.0);
    const QPointF centre(128, 124);
    paintSoftShadow(painter, centre + QPointF(0, 5), 112, 10);
    paintWhirl(painter, centre, 112, 12, 1.7);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Ink, 7));
    painter.drawEllipse(centre, 112, 112);
    return image;
}

// The small window icons: a ring of the whirl around a coloured face.
void paintBadge(QPainter &painter, const QColor &face)
{
    const QPointF centre(32, 31);
    paintSoftShadow(painter, centre + QPointF(0, 1.5), 29, 3);
    paintWhirl(painter, centre, 29, 12, 1.7);
    painter.setBrush(face);
    painter.setPen(QPen(Ink, 1.5));
    painter.drawEllipse(centre, 21, 21);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Ink, 2.5));
    painter.drawEllipse(centre, 29, 29);
}

QImage helpIcon()
{
    QImage image = transparentImage(64, 64);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBadge(painter, QColor(255, 255, 128));

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(32);
    QPainterPath mark;
    mark.addText(0, 0, font, QStringLiteral("?"));
    const QRectF bounds = mark.boundingRect();
    mark.translate(QPointF(32, 31) - bounds.center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ink);
    painter.drawPath(mark);
    return image;
}

QImage aboutIcon()
{
    QImage image = transparentImage(64, 64);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBadge(painter, Qt::white);

    // An "i" drawn as shapes, so it stays crisp whatever fonts there are.
    const QColor blue(30, 70, 200);
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    painter.drawEllipse(QPointF(32, 19.5), 4, 4);
    painter.drawRoundedRect(QRectF(28.5, 26, 7, 19), 2, 2);
    painter.drawRoundedRect(QRectF(25, 42, 14, 4), 1.5, 1.5);
    painter.drawRoundedRect(QRectF(25, 26, 10, 3.5), 1.5, 1.5);
    return image;
}

// Trails of colour spinning out of the whirl and across the banner.
void paintTrails(QPainter &painter, const QPointF &centre)
{
    constexpr int Trails = 7;
    for (int k = 0; k < Trails; ++k) {
        QPainterPath path;
        const qreal start = -1.2 + k * 0.38;
        for (int i = 0; i <= 120; ++i) {
            const qreal t = i / 120.0;
            const qreal angle = start + 1.6 * t;
            const qreal radius = 50 + 470 * t;
            const QPointF point(centre.x() + radius * qCos(angle) * 1.0, centre.y() + radius * qSin(angle) * 0.32);
            if (i == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        QColor color = QColor::fromHsv((k * 360 / Trails + 200) % 360, 170, 255);
        color.setAlpha(70);
        painter.setPen(QPen(color, 2.0 + (k % 3), Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
}

void paintSparkle(QPainter &painter, const QPointF &at, qreal size, int alpha)
{
    QPainterPath star;
    star.moveTo(at + QPointF(0, -size));
    star.quadTo(at, at + QPointF(size, 0));
    star.quadTo(at, at + QPointF(0, size));
    star.quadTo(at, at + QPointF(-size, 0));
    star.quadTo(at, at + QPointF(0, -size));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, alpha));
    painter.drawPath(star);
}

// The name, each letter in its own hue: the very thing the program does to
// a user's text. Returns where the name ends.
qreal paintTitle(QPainter &painter, const QPointF &origin)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Black);
    font.setPixelSize(54);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -1);
    const QString name = QStringLiteral("Huewhirler");

    QPointF pen = origin;
    const QFontMetricsF metrics(font);
    for (int i = 0; i < name.size(); ++i) {
        QPainterPath letter;
        letter.addText(pen, font, name.at(i));
        const QRectF box = letter.boundingRect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 110));
        painter.drawPath(letter.translated(2.5, 3.5));

        const int hue = (i * 300 / (name.size() - 1) + 350) % 360;
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        fill.setColorAt(0.0, QColor::fromHsv(hue, 90, 255));
        fill.setColorAt(0.55, QColor::fromHsv(hue, 220, 255));
        fill.setColorAt(1.0, QColor::fromHsv(hue, 255, 200));
        painter.setPen(QPen(QColor(18, 12, 48), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(fill);
        painter.drawPath(letter);
        pen.rx() += metrics.horizontalAdvance(name.at(i)) - 1;
    }
    return pen.x();
}

// The 256-colour banner. A table made for the picture (Qt's own uses a
// fixed colour cube, far from this one's purples), and error diffusion, so
// that the glow of the whirl and the letters' gradients stay smooth.

// A colour of the picture and how many pixels have it.
struct Tally
{
    int channel[3];
    qint64 count;
};

// Count, sums and sum of squares of tallies: what a box's error needs.
struct Moments
{
    double count = 0;
    double sum[3] = {0, 0, 0};
    double squares = 0;

    void add(const Tally &t, double sign = 1)
    {
        count += sign * t.count;
        for (int c = 0; c < 3; ++c) {
            sum[c] += sign * t.channel[c] * double(t.count);
            squares += sign * double(t.channel[c]) * t.channel[c] * t.count;
        }
    }
    // The squared error of all the pixels against their mean.
    double error() const
    {
        if (count <= 0)
            return 0;
        double mean2 = 0;
        for (double s : sum)
            mean2 += s * s;
        return squares - mean2 / count;
    }
};

Moments momentsOf(const QList<Tally> &box)
{
    Moments m;
    for (const Tally &t : box)
        m.add(t);
    return m;
}

void sortAlong(QList<Tally> &box, int axis)
{
    std::sort(box.begin(), box.end(),
              [axis](const Tally &a, const Tally &b) { return a.channel[axis] < b.channel[axis]; });
}

// Splits the box of colours with the largest error, where the two halves'
// errors add up to the least, until there are `size` boxes.
QList<QList<Tally>> varianceCut(QList<Tally> colours, int size)
{
    QList<QList<Tally>> boxes{std::move(colours)};
    while (boxes.size() < size) {
        int worst = -1;
        double worstError = 0;
        for (int i = 0; i < boxes.size(); ++i) {
            const double error = boxes.at(i).size() > 1 ? momentsOf(boxes.at(i)).error() : 0;
            if (error > worstError) {
                worstError = error;
                worst = i;
            }
        }
        if (worst < 0)
            break;
        QList<Tally> box = boxes.takeAt(worst);
        const Moments all = momentsOf(box);
        double best = all.error();
        int bestAxis = 0;
        qsizetype bestCut = 1;
        for (int axis = 0; axis < 3; ++axis) {
            sortAlong(box, axis);
            Moments left;
            for (qsizetype k = 0; k + 1 < box.size(); ++k) {
                left.add(box.at(k));
                if (box.at(k).channel[axis] == box.at(k + 1).channel[axis])
                    continue;
                Moments right = all;
                for (int c = 0; c < 3; ++c)
                    right.sum[c] -= left.sum[c];
                right.count -= left.count;
                right.squares -= left.squares;
                if (left.error() + right.error() < best) {
                    best = left.error() + right.error();
                    bestAxis = axis;
                    bestCut = k + 1;
                }
            }
        }
        sortAlong(box, bestAxis);
        boxes.append(box.mid(0, bestCut));
        boxes.append(box.mid(bestCut));
    }
    return boxes;
}

int distance2(const int a[3], const int b[3])
{
    const int dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return dr * dr + dg * dg + db * db;
}

int nearest(const int colour[3], const QList<std::array<int, 3>> &table)
{
    int best = 0;
    for (int i = 1; i < table.size(); ++i) {
        if (distance2(colour, table.at(i).data()) < distance2(colour, table.at(best).data()))
            best = i;
    }
    return best;
}

// At most 256 colours for an opaque picture: the variance cut, then a few
// rounds of moving each colour to the mean of the pixels nearest to it.
QList<std::array<int, 3>> colourTable(const QImage &picture)
{
    QHash<QRgb, qint64> counts;
    for (int y = 0; y < picture.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    QList<Tally> colours;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        colours.append({{qRed(it.key()), qGreen(it.key()), qBlue(it.key())}, it.value()});
    // The same picture always gives the same table.
    std::sort(colours.begin(), colours.end(), [](const Tally &a, const Tally &b) {
        return std::lexicographical_compare(a.channel, a.channel + 3, b.channel, b.channel + 3);
    });

    QList<std::array<int, 3>> table;
    for (const QList<Tally> &box : varianceCut(colours, 256)) {
        const Moments m = momentsOf(box);
        table.append({int(m.sum[0] / m.count + 0.5), int(m.sum[1] / m.count + 0.5), int(m.sum[2] / m.count + 0.5)});
    }
    constexpr int Rounds = 10;
    for (int round = 0; round < Rounds; ++round) {
        QList<Moments> near(table.size());
        for (const Tally &t : colours)
            near[nearest(t.channel, table)].add(t);
        for (int i = 0; i < table.size(); ++i) {
            const Moments &m = near.at(i);
            if (m.count > 0) {
                for (int c = 0; c < 3; ++c)
                    table[i][c] = int(m.sum[c] / m.count + 0.5);
            }
        }
    }
    return table;
}

// Floyd-Steinberg error diffusion onto the table, every other line right
// to left so that the error does not drift one way.
QImage toIndexed(const QImage &picture)
{
    const QList<std::array<int, 3>> table = colourTable(picture);
    QImage indexed(picture.size(), QImage::Format_Indexed8);
    QList<QRgb> rgb;
    for (const std::array<int, 3> &colour : table)
        rgb.append(qRgb(colour[0], colour[1], colour[2]));
    indexed.setColorTable(rgb);

    const int width = picture.width();
    // The error carried to this line and the next, one pixel of margin at
    // either end.
    std::vector<std::array<float, 3>> here(width + 2), below(width + 2);
    for (int y = 0; y < picture.height(); ++y) {
        std::fill(below.begin(), below.end(), std::array<float, 3>{0, 0, 0});
        const bool rightward = y % 2 == 0;
        const int step = rightward ? 1 : -1;
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        uchar *out = indexed.scanLine(y);
        for (int i = 0; i < width; ++i) {
            const int x = rightward ? i : width - 1 - i;
            const int at = x + 1;
            const float wanted[3] = {qRed(line[x]) + here[at][0], qGreen(line[x]) + here[at][1],
                                     qBlue(line[x]) + here[at][2]};
            int rounded[3];
            for (int c = 0; c < 3; ++c)
                rounded[c] = qBound(0, int(std::lround(wanted[c])), 255);
            const int index = nearest(rounded, table);
            out[x] = uchar(index);
            for (int c = 0; c < 3; ++c) {
                const float error = wanted[c] - table.at(index)[c];
                here[at + step][c] += error * 7 / 16;
                below[at - step][c] += error * 3 / 16;
                below[at][c] += error * 5 / 16;
                below[at + step][c] += error * 1 / 16;
            }
        }
        std::swap(here, below);
    }
    return indexed;
}

QImage banner()
{
    QImage image(505, 138, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, 138);
    sky.setColorAt(0.0, QColor(22, 16, 58));
    sky.setColorAt(1.0, QColor(52, 28, 96));
    painter.fillRect(image.rect(), sky);

    // The main window shows the banner in a 137-pixel box with a border, so
    // everything that matters keeps clear of the right and bottom edges.
    const QPointF centre(70, 66);
    QRadialGradient halo(centre, 120);
    halo.setColorAt(0.0, QColor(255, 210, 255, 90));
    halo.setColorAt(1.0, QColor(255, 210, 255, 0));
    painter.fillRect(image.rect(), halo);
    paintTrails(painter, centre);

    const QPointF sparkles[] = {{168, 22}, {478, 30}, {300, 120}, {452, 112}, {138, 116}};
    const qreal sizes[] = {5, 7, 4, 5, 3};
    for (int i = 0; i < 5; ++i)
        paintSparkle(painter, sparkles[i], sizes[i], 200);

    paintSoftShadow(painter, centre + QPointF(0, 3), 54, 7);
    paintWhirl(painter, centre, 54, 12, 1.7);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 2));
    painter.drawEllipse(centre, 54, 54);

    const qreal titleLeft = 146;
    const qreal titleRight = paintTitle(painter, QPointF(titleLeft, 80));

    QFont tagFont(QStringLiteral("DejaVu Sans"));
    tagFont.setStyleHint(QFont::SansSerif);
    tagFont.setItalic(true);
    tagFont.setPixelSize(15);
    painter.setFont(tagFont);
    painter.setPen(QColor(225, 215, 255));
    const QString tagline = QStringLiteral("colorful text for your web pages");
    const qreal width = QFontMetricsF(tagFont).horizontalAdvance(tagline);
    painter.drawText(QPointF((titleLeft + titleRight - width) / 2, 110), tagline);
    painter.end();
    // A picture in 256 colours, as designed: an 8-bit indexed PNG, which
    // also has a third of the bytes to inflate at start-up.
    return toIndexed(image.convertToFormat(QImage::Format_RGB32));
}

QString svgColor(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

QString svgPolygon(const QPolygonF &shape)
{
    QString data;
    for (int i = 0; i < shape.size(); ++i) {
        data += (i == 0 ? QStringLiteral("M") : QStringLiteral(" L"));
        data += QString::number(shape[i].x(), 'f', 2) + QLatin1Char(',') + QString::number(shape[i].y(), 'f', 2);
    }
    return data + QStringLiteral(" Z");
}

// The application icon as an SVG of the same vanes as the PNG.
QString appIconSvg()
{
    const QPointF centre(128, 124);
    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
           "viewBox=\"0 0 256 256\">\n"
        << "  <title>Huewhirler</title>\n"
        << "  <defs>\n"
        << "    <radialGradient id=\"hub\" cx=\"128\" cy=\"124\" r=\"61.6\" "
           "gradientUnits=\"userSpaceOnUse\">\n"
        << "      <stop offset=\"0\" stop-color=\"#ffffff\" stop-opacity=\"0.92\"/>\n"
        << "      <stop offset=\"0.35\" stop-color=\"#ffffff\" stop-opacity=\"0.43\"/>\n"
        << "      <stop offset=\"1\" stop-color=\"#ffffff\" stop-opacity=\"0\"/>\n"
        << "    </radialGradient>\n"
        << "  </defs>\n"
        << "  <circle cx=\"128\" cy=\"131\" r=\"117\" fill=\"#000000\" fill-opacity=\"0.18\"/>\n"
        << "  <g stroke-width=\"0.6\">\n";
    for (const Vane &vane : whirl(centre, 112, 12, 1.7)) {
        const QString color = svgColor(vane.color);
        out << "    <path fill=\"" << color << "\" stroke=\"" << color << "\" d=\"" << svgPolygon(vane.shape)
            << "\"/>\n";
    }
    out << "  </g>\n"
        << "  <circle cx=\"128\" cy=\"124\" r=\"112\" fill=\"url(#hub)\"/>\n"
        << "  <circle cx=\"128\" cy=\"124\" r=\"112\" fill=\"none\" stroke=\"" << svgColor(Ink)
        << "\" stroke-width=\"7\"/>\n"
        << "</svg>\n";
    return svg;
}

bool savePng(const QImage &image, const QDir &folder, const QString &name)
{
    const QString path = folder.filePath(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "drawart: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool saveText(const QString &text, const QDir &folder, const QString &name)
{
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "drawart: cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    file.write(text.toUtf8());
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing needs fonts but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const bool ok = savePng(banner(), folder, QStringLiteral("banner.png"))
        && savePng(appIcon(256), folder, QStringLiteral("huewhirler.png"))
        && savePng(appIcon(48), folder, QStringLiteral("huewhirler-48.png"))
        && savePng(helpIcon(), folder, QStringLiteral("help.png"))
        && savePng(aboutIcon(), folder, QStringLiteral("about.png"))
        && saveText(appIconSvg(), folder, QStringLiteral("huewhirler.svg"));
    return ok ? 0 : 1;
}
