#include "palette/paletteeditor.h"

#include "palette/paletteload.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr std::array<Channel, 3> kChannels{Channel::Red, Channel::Green, Channel::Blue};

// Nearest integer, exact halves to the even one (10.5 -> 10, 11.5 -> 12).
ColorComponent roundHalfToEven(double value)
{
    return PaletteModel::ClampComponent(int(std::nearbyint(value)));
}

} // namespace

PaletteEditor::PaletteEditor(PaletteModel &model, PaletteView &view)
    : m_model(model), m_view(view)
{
}

void PaletteEditor::ArmCopy()
{
    if (m_copyArmed)
        return;
    m_copyArmed = true;
    m_view.SetButtonCaption(ModeButton::Copy, QStringLiteral("Copy On"));
}

void PaletteEditor::ArmSpread()
{
    if (m_spreadArmed)
        return;
    m_spreadArmed = true;
    m_view.SetButtonCaption(ModeButton::Spread, QStringLiteral("Spread On"));
}

void PaletteEditor::ArmEnd()
{
    if (m_endArmed)
        return;
    m_endArmed = true;
    m_view.SetButtonCaption(ModeButton::End, QStringLiteral("Pick End"));
}

void PaletteEditor::ClickBox(int k)
{
    if (!PaletteModel::IsValidBox(k))
        return;
    const int cur = CurrentBox();

    if (m_copyArmed)
        copyOnto(k, cur);

    if (m_spreadArmed && k != cur) {
        m_spreadArmed = false;
        m_view.SetButtonCaption(ModeButton::Spread, QStringLiteral("SPREAD"));
        SpreadRange(cur, k);
    }

    // The selected box is the one box drawn without a border.
    if (k != cur) {
        m_view.SetBoxBorder(cur, true);
        m_view.SetBoxBorder(k, false);
    }

    m_currentBox = k;

    // Each scroll bar that moves reports back through SliderChanged, which
    // repaints box k from the scroll bars, in this order.
    const Rgb color = m_model.ColorOf(k);
    m_view.SetSliderValue(Channel::Red, color.red);
    m_view.SetSliderValue(Channel::Green, color.green);
    m_view.SetSliderValue(Channel::Blue, color.blue);

    if (m_endArmed && k != 0)
        moveEndMark(k);
}

void PaletteEditor::copyOnto(int k, int from)
{
    const Rgb color = m_model.ColorOf(from);
    m_model.SetColor(k, color);
    m_view.PaintBox(k, color);
    m_copyArmed = false;
    m_view.SetButtonCaption(ModeButton::Copy, QStringLiteral("COPY"));
    m_view.SetBoxTextColor(k, PaletteModel::ContrastTextColor(color));
}

void PaletteEditor::moveEndMark(int k)
{
    m_endArmed = false;
    m_view.SetBoxCaption(m_model.EndBox(), QStringLiteral(" "));
    m_view.SetBoxCaption(k, QStringLiteral("E"));
    m_model.SetEndBox(k);
    m_view.SetButtonCaption(ModeButton::End, QStringLiteral("END"));
}

void PaletteEditor::SliderChanged(Channel channel)
{
    const int box = CurrentBox();
    // Painted with what the scroll bars show, which inside ClickBox may for a
    // moment still be the previous box's values for the other channels.
    const Rgb shown{PaletteModel::ClampComponent(m_view.SliderValue(Channel::Red)),
                    PaletteModel::ClampComponent(m_view.SliderValue(Channel::Green)),
                    PaletteModel::ClampComponent(m_view.SliderValue(Channel::Blue))};
    const ColorComponent moved = channel == Channel::Red     ? shown.red
                                 : channel == Channel::Green ? shown.green
                                                             : shown.blue;

    m_view.PaintBox(box, shown);
    m_view.SetChannelLabel(channel, ChannelLabelText(channel, moved));
    m_view.SetBoxTextColor(box, PaletteModel::ContrastTextColor(shown));
    m_model.SetComponent(box, channel, moved);
}

QString PaletteEditor::ChannelLabelText(Channel channel, int value)
{
    const char *letter = channel == Channel::Red ? "R " : channel == Channel::Green ? "G " : "B ";
    return QLatin1String(letter) + QString::number(value);
}

void PaletteEditor::SpreadRange(int a, int b)
{
    if (!PaletteModel::IsValidBox(a) || !PaletteModel::IsValidBox(b))
        return;
    const int low = std::min(a, b);
    const int high = std::max(a, b);
    const int steps = std::max(high - low, 1);

    struct Ramp
    {
        double value;
        double step;
        bool rising;
    };
    // Both ends are read before any box is written.
    std::array<Ramp, 3> ramps{};
    for (size_t c = 0; c < kChannels.size(); ++c) {
        const int from = m_model.Component(low, kChannels[c]);
        const int to = m_model.Component(high, kChannels[c]);
        ramps[c] = Ramp{double(from), std::abs(to - from) / double(steps), from < to};
    }

    for (int i = low; i <= high; ++i) {
        for (size_t c = 0; c < kChannels.size(); ++c)
            m_model.SetComponent(i, kChannels[c], roundHalfToEven(ramps[c].value));
        showBox(i, m_model.ColorOf(i));
        // Accumulated step by step rather than computed afresh, so a value
        // meant to sit on a half may land a hair either side of it.
        for (Ramp &ramp : ramps) {
            ramp.value = ramp.rising ? std::min(ramp.value + ramp.step, 255.0)
                                     : std::max(ramp.value - ramp.step, 0.0);
        }
    }
}

void PaletteEditor::showBox(int box, const Rgb &color)
{
    m_view.PaintBox(box, color);
    m_view.SetBoxTextColor(box, PaletteModel::ContrastTextColor(color));
}

void PaletteEditor::LoadPalette(const QList<Rgb> &colors, std::optional<int> endBox)
{
    // Nothing loaded shows nothing, not even the scroll bars again.
    if (colors.isEmpty() && !endBox)
        return;
    const int oldEnd = m_model.EndBox();
    const int filled = LoadPaletteColors(m_model, colors, endBox);
    for (int box = 0; box < filled; ++box)
        showBox(box, m_model.ColorOf(box));

    const int newEnd = m_model.EndBox();
    if (newEnd != oldEnd) {
        m_view.SetBoxCaption(oldEnd, QStringLiteral(" "));
        m_view.SetBoxCaption(newEnd, QStringLiteral("E"));
    }

    // As after a click: each scroll bar that moves reports back and repaints
    // the selected box, and its label follows.
    const Rgb selected = m_model.ColorOf(CurrentBox());
    m_view.SetSliderValue(Channel::Red, selected.red);
    m_view.SetSliderValue(Channel::Green, selected.green);
    m_view.SetSliderValue(Channel::Blue, selected.blue);
}
