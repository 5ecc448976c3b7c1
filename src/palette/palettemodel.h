// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "colour/rgb.h"

#include <QtGlobal>

#include <array>

enum class Channel { Red, Green, Blue };

// The 64 colour boxes that a conversion steps through, and the end box after
// which the sequence starts again at box 0.
class PaletteModel
{
public:
    static constexpr int BoxCount = 64;
    static constexpr int LastBox = BoxCount - 1;
    static constexpr int DefaultEndBox = LastBox;

    PaletteModel();

    // A black-to-red-to-black ramp with box 63 as the end box.
    void ResetToDefaults();

    // Boxes outside 0-63 read as black and ignore writes; values are
    // clamped to 0-255 so that every component stays a valid hex pair.
    ColorComponent Component(int box, Channel channel) const;
    void SetComponent(int box, Channel channel, int value);
    Rgb ColorOf(int box) const;
    void SetColor(int box, const Rgb &color);

    // The end box is 1-63: box 0 is always the start and cannot be the end.
    int EndBox() const { return m_endBox; }
    void SetEndBox(int box);

    friend bool operator==(const PaletteModel &a, const PaletteModel &b)
    {
        return a.m_red == b.m_red && a.m_green == b.m_green && a.m_blue == b.m_blue && a.m_endBox == b.m_endBox;
    }
    friend bool operator!=(const PaletteModel &a, const PaletteModel &b) { return !(a == b); }

    static bool IsValidBox(int box) { return box >= 0 && box < BoxCount; }

    // Black text when any one component is 200 or more, white otherwise.
    static Rgb ContrastTextColor(int red, int green, int blue);
    static Rgb ContrastTextColor(const Rgb &color) { return ContrastTextColor(color.red, color.green, color.blue); }

private:
    std::array<ColorComponent, BoxCount> &channelArray(Channel channel);
    const std::array<ColorComponent, BoxCount> &channelArray(Channel channel) const;

    std::array<ColorComponent, BoxCount> m_red{};
    std::array<ColorComponent, BoxCount> m_green{};
    std::array<ColorComponent, BoxCount> m_blue{};
    int m_endBox = DefaultEndBox;
};
