// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/palettegrid/palettegrid.h"

#include "ui/mainwindow/windowdesign.h"
#include "ui/palettegrid/channelscrollbar.h"
#include "ui/palettegrid/palettebox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

using namespace WindowDesign;

namespace {

// Where the grid lies in the window's client area, in twips: from the
// boxes' top to the buttons' bottom, from SPREAD's left to the scroll
// bars' right.
constexpr int kLeft = 600;
constexpr int kTop = 2160;
constexpr int kWidth = 4095;
constexpr int kHeight = 2535;

constexpr int kColumns = 8;

struct ChannelDesign
{
    const char *channelName; // the scroll bar's accessible name
    const char *labelName;
    const char *scrollName;
    const char *caption;   // the value label's
    const char *valueName; // the value label's accessible name
    QColor textColor;
    int top;
};

// "R 128" is what the label shows; read aloud it names no channel.
const ChannelDesign kChannelDesigns[3] = {
    {QT_TRANSLATE_NOOP("PaletteGrid", "Red"), "Label1", "Redscroll", QT_TRANSLATE_NOOP("PaletteGrid", "R %1"),
     QT_TRANSLATE_NOOP("PaletteGrid", "Red value %1"), QColor(255, 128, 128), 2400},
    {QT_TRANSLATE_NOOP("PaletteGrid", "Green"), "Label2", "Greenscroll", QT_TRANSLATE_NOOP("PaletteGrid", "G %1"),
     QT_TRANSLATE_NOOP("PaletteGrid", "Green value %1"), QColor(128, 255, 128), 3000},
    {QT_TRANSLATE_NOOP("PaletteGrid", "Blue"), "Label3", "Bluescroll", QT_TRANSLATE_NOOP("PaletteGrid", "B %1"),
     QT_TRANSLATE_NOOP("PaletteGrid", "Blue value %1"), QColor(128, 128, 255), 3600},
};

constexpr Channel kChannels[3] = {Channel::Red, Channel::Green, Channel::Blue};

struct ModeDesign
{
    const char *name;
    const char *caption;
    const char *armedCaption;
    int left;
    int width;
};

// By EditMode: COPY, SPREAD, END.
const ModeDesign kModeDesigns[3] = {
    {"Command3", QT_TRANSLATE_NOOP("PaletteGrid", "COPY"), QT_TRANSLATE_NOOP("PaletteGrid", "Copy On"), 2160, 1215},
    {"Command2", QT_TRANSLATE_NOOP("PaletteGrid", "SPREAD"), QT_TRANSLATE_NOOP("PaletteGrid", "Spread On"), 600, 1455},
    {"Command4", QT_TRANSLATE_NOOP("PaletteGrid", "END"), QT_TRANSLATE_NOOP("PaletteGrid", "Pick End"), 3480, 1215},
};

// The highest value, the widest caption a value label shows.
constexpr int kMaxChannelValue = 255;

QColor toQColor(const Rgb &c)
{
    return QColor(c.red, c.green, c.blue);
}

// The box that a navigation key moves the focus to from `box`, or -1 for
// another key. Left and Right run on from one row's end to the next row's
// start, as the colours run; nothing moves past box 0 or box 63.
int boxAfterKey(int box, int key, Qt::KeyboardModifiers modifiers)
{
    const int rowStart = box - box % kColumns;
    switch (key) {
    case Qt::Key_Left: return std::max(box - 1, 0);
    case Qt::Key_Right: return std::min(box + 1, PaletteModel::LastBox);
    case Qt::Key_Up: return box >= kColumns ? box - kColumns : box;
    case Qt::Key_Down: return box + kColumns <= PaletteModel::LastBox ? box + kColumns : box;
    case Qt::Key_Home: return modifiers & Qt::ControlModifier ? 0 : rowStart;
    case Qt::Key_End: return modifiers & Qt::ControlModifier ? PaletteModel::LastBox : rowStart + kColumns - 1;
    default: return -1;
    }
}

} // namespace

PaletteGrid::PaletteGrid(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Palettegrid"));
    setAccessibleName(tr("Palette"));
    setGeometry(TwipsRect(kLeft, kTop, kWidth, kHeight));
    createBoxes();
    createChannelControls();
    createModeButtons();
}

QRect PaletteGrid::inGrid(int left, int top, int width, int height) const
{
    // Converted where the window's design has them, so that every control
    // lands on the same pixel as in the window's own coordinates.
    return TwipsRect(left, top, width, height).translated(-TwipsRect(kLeft, kTop, 0, 0).topLeft());
}

void PaletteGrid::createBoxes()
{
    for (int i = 0; i < PaletteModel::BoxCount; ++i) {
        auto *box = new PaletteBox(i, this);
        box->setObjectName(QStringLiteral("Palette(%1)").arg(i));
        // 17-pixel boxes on a 16-pixel pitch: neighbouring borders overlap.
        box->setGeometry(inGrid(720 + 240 * (i % kColumns), 2160 + 240 * (i / kColumns), 255, 255));
        // One box at a time is a tab stop; the mouse leaves the focus where
        // it is, as a click on a colour should not take it from the text.
        box->setFocusPolicy(i == m_tabStop ? Qt::TabFocus : Qt::NoFocus);
        connect(box, &PaletteBox::clicked, this, [this, i] { emit BoxClicked(i); });
        box->installEventFilter(this);
        m_boxes[i] = box;
    }
    m_boxes[0]->SetBorder(false);
    m_boxes[0]->SetCaption(QStringLiteral("S"));
    m_boxes[m_endBox]->SetCaption(QStringLiteral("E"));
}

void PaletteGrid::createChannelControls()
{
    const QFont labelFont = SansSerif(8.25, true);
    for (int c = 0; c < 3; ++c) {
        const ChannelDesign &design = kChannelDesigns[c];

        auto *label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(design.labelName));
        label->setGeometry(inGrid(2760, design.top, 615, 255));
        label->setFrameShape(QFrame::Box);
        label->setAutoFillBackground(true);
        label->setFont(labelFont);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, Qt::black);
        pal.setColor(QPalette::WindowText, design.textColor);
        label->setPalette(pal);
        m_valueLabels[c] = label;
        ShowChannelValue(kChannels[c], 0);

        auto *scroll = new ChannelScrollBar(this);
        scroll->setObjectName(QString::fromLatin1(design.scrollName));
        scroll->setGeometry(inGrid(3480, design.top, 1215, 255));
        scroll->setAccessibleName(tr(design.channelName));
        // valueChanged comes with every step, while the thumb is dragged
        // too, and only when the value really changes.
        const Channel channel = kChannels[c];
        connect(scroll, &QScrollBar::valueChanged, this, [this, channel] { emit SliderMoved(channel); });
        m_scrollBars[c] = scroll;

        FitCaption(label, scroll->x(), {tr(design.caption).arg(kMaxChannelValue)});
    }
}

void PaletteGrid::createModeButtons()
{
    const QFont font = Serif(14.25);
    for (int m = 0; m < 3; ++m) {
        const ModeDesign &design = kModeDesigns[m];
        auto *button = new QPushButton(tr(design.caption), this);
        button->setObjectName(QString::fromLatin1(design.name));
        button->setGeometry(inGrid(design.left, 4200, design.width, 495));
        button->setFont(font);
        button->setAutoDefault(false);
        const auto mode = EditMode(m);
        connect(button, &QPushButton::clicked, this, [this, mode] { emit ModeClicked(mode); });
        m_modeButtons[m] = button;
    }
    QPushButton *spread = m_modeButtons[int(EditMode::Spread)];
    QPalette pal = spread->palette();
    pal.setColor(QPalette::Button, QColor(0, 255, 0));
    spread->setPalette(pal);

    // Each may widen up to the next one on its right (END to the grid's
    // edge), for its armed caption too.
    const QPushButton *copy = m_modeButtons[int(EditMode::Copy)];
    const QPushButton *end = m_modeButtons[int(EditMode::End)];
    const int rightLimits[3] = {end->x(), copy->x(), width()}; // by EditMode
    for (int m = 0; m < 3; ++m)
        FitCaption(m_modeButtons[m], rightLimits[m], {tr(kModeDesigns[m].armedCaption)});
}

QList<QWidget *> PaletteGrid::ModeButtons() const
{
    return {m_modeButtons[int(EditMode::Spread)], m_modeButtons[int(EditMode::Copy)],
            m_modeButtons[int(EditMode::End)]};
}

QList<QWidget *> PaletteGrid::ScrollBars() const
{
    return {m_scrollBars[0], m_scrollBars[1], m_scrollBars[2]};
}

void PaletteGrid::PutBoxesInTabOrderAfter(QWidget *previous)
{
    // All of them in a row; only the one that is the tab stop takes the
    // focus from Tab, so the row counts as one stop.
    for (PaletteBox *box : m_boxes) {
        QWidget::setTabOrder(previous, box);
        previous = box;
    }
}

void PaletteGrid::PaintBox(int box, const Rgb &color)
{
    if (PaletteModel::IsValidBox(box))
        m_boxes[box]->SetBackground(toQColor(color));
}

void PaletteGrid::SetBoxTextColor(int box, const Rgb &color)
{
    if (PaletteModel::IsValidBox(box))
        m_boxes[box]->SetTextColor(toQColor(color));
}

void PaletteGrid::ShowSelection(int box)
{
    if (!PaletteModel::IsValidBox(box))
        return;
    // The selected box is the one box drawn without a border.
    m_boxes[m_selected]->SetBorder(true);
    m_boxes[box]->SetBorder(false);
    m_selected = box;
    // A click leaves the keyboard where it is working; otherwise Tab comes
    // back to the selection.
    if (focusedBox() < 0)
        moveTabStop(box);
}

void PaletteGrid::ShowEndBox(int box)
{
    if (!PaletteModel::IsValidBox(box))
        return;
    // The box that loses the mark keeps a blank caption.
    m_boxes[m_endBox]->SetCaption(QStringLiteral(" "));
    m_boxes[box]->SetCaption(QStringLiteral("E"));
    m_endBox = box;
}

void PaletteGrid::ShowArmed(EditMode mode, bool armed)
{
    const ModeDesign &design = kModeDesigns[int(mode)];
    m_modeButtons[int(mode)]->setText(tr(armed ? design.armedCaption : design.caption));
}

int PaletteGrid::SliderValue(Channel channel) const
{
    return m_scrollBars[int(channel)]->value();
}

void PaletteGrid::SetSliderValue(Channel channel, int value)
{
    const QSignalBlocker quiet(m_scrollBars[int(channel)]);
    m_scrollBars[int(channel)]->setValue(value);
}

void PaletteGrid::ShowChannelValue(Channel channel, int value)
{
    const int c = int(channel);
    m_valueLabels[c]->setText(tr(kChannelDesigns[c].caption).arg(value));
    m_valueLabels[c]->setAccessibleName(tr(kChannelDesigns[c].valueName).arg(value));
}

int PaletteGrid::focusedBox() const
{
    for (int i = 0; i < PaletteModel::BoxCount; ++i) {
        if (m_boxes[i]->hasFocus())
            return i;
    }
    return -1;
}

void PaletteGrid::moveTabStop(int box)
{
    if (box == m_tabStop)
        return;
    m_boxes[box]->setFocusPolicy(Qt::TabFocus);
    m_boxes[m_tabStop]->setFocusPolicy(Qt::NoFocus);
    m_tabStop = box;
}

void PaletteGrid::focusBox(int box)
{
    // Focus first, so that the box that had it is never without both.
    m_boxes[box]->setFocusPolicy(Qt::TabFocus);
    m_boxes[box]->setFocus(Qt::OtherFocusReason);
    moveTabStop(box);
}

bool PaletteGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The second press of a double-click is no click of its own.
    if (event->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const auto found = std::find(m_boxes.begin(), m_boxes.end(), watched);
        if (found != m_boxes.end()) {
            emit BoxActivated(int(found - m_boxes.begin()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PaletteGrid::keyPressEvent(QKeyEvent *event)
{
    const int from = focusedBox();
    if (from >= 0 && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier)) {
        emit BoxActivated(from);
        event->accept();
        return;
    }
    const int to = from < 0 ? -1 : boxAfterKey(from, event->key(), event->modifiers());
    if (to < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (to != from)
        focusBox(to);
    event->accept();
}
