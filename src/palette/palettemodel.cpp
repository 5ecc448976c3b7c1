// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "palette/palettemodel.h"

#include <algorithm>

PaletteModel::PaletteModel()
{
    ResetToDefaults();
}

void PaletteModel::ResetToDefaults()
{
    // Box i rises from black by 8 a box to box 31's 248 red, and falls back
    // the same way from box 32 (248) to box 63 (black). The model tells no
    // one: whoever shows the boxes paints them after a reset (Form1::load).
    for (int i = 0; i <= 31; ++i)
        SetColor(i, Rgb{ColorComponent(8 * i), 0, 0});
    for (int i = 32; i <= LastBox; ++i)
        SetColor(i, Rgb{ColorComponent(8 * (63 - i)), 0, 0});
    m_endBox = DefaultEndBox;
}

ColorComponent PaletteModel::Component(int box, Channel channel) const
{
    return IsValidBox(box) ? channelArray(channel)[box] : ColorComponent(0);
}

void PaletteModel::SetComponent(int box, Channel channel, int value)
{
    if (IsValidBox(box))
        channelArray(channel)[box] = ClampComponent(value);
}

Rgb PaletteModel::ColorOf(int box) const
{
    return Rgb{Component(box, Channel::Red), Component(box, Channel::Green), Component(box, Channel::Blue)};
}

void PaletteModel::SetColor(int box, const Rgb &color)
{
    SetComponent(box, Channel::Red, color.red);
    SetComponent(box, Channel::Green, color.green);
    SetComponent(box, Channel::Blue, color.blue);
}

void PaletteModel::SetEndBox(int box)
{
    m_endBox = std::clamp(box, 1, LastBox);
}

Rgb PaletteModel::ContrastTextColor(int red, int green, int blue)
{
    const bool anyBright = red >= 200 || green >= 200 || blue >= 200;
    return anyBright ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
}

std::array<ColorComponent, PaletteModel::BoxCount> &PaletteModel::channelArray(Channel channel)
{
    switch (channel) {
    case Channel::Red: return m_red;
    case Channel::Green: return m_green;
    case Channel::Blue: break;
    }
    return m_blue;
}

const std::array<ColorComponent, PaletteModel::BoxCount> &PaletteModel::channelArray(Channel channel) const
{
    return const_cast<PaletteModel *>(this)->channelArray(channel);
}
