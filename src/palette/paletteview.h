// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "palette/palettemodel.h"

// The three one-shot modes of the palette editor, each armed by its button.
enum class EditMode { Copy, Spread, End };

// What the palette editor needs of the display, in the editor's own terms:
// which colour a box shows, which box is selected, which one ends the
// sequence, which modes are armed, and the channels' scroll bars and values.
// The words and marks that show them ("Copy On", "E", the border round
// every box but the selected one) are the display's choice. The palette
// grid implements it; tests use a recording stand-in.
//
// Setting a scroll bar here reports nothing back: the editor itself goes on
// as after a user's move (see PaletteEditor::SliderChanged).
class PaletteView
{
public:
    virtual ~PaletteView() = default;

    virtual void PaintBox(int box, const Rgb &color) = 0;
    virtual void SetBoxTextColor(int box, const Rgb &color) = 0;
    // The selection moves to the box (until the first click, box 0 shows
    // as selected).
    virtual void ShowSelection(int box) = 0;
    // The end mark moves to the box (1-63; box 63 at start).
    virtual void ShowEndBox(int box) = 0;
    virtual void ShowArmed(EditMode mode, bool armed) = 0;
    virtual int SliderValue(Channel channel) const = 0;
    virtual void SetSliderValue(Channel channel, int value) = 0;
    // The value beside a channel's scroll bar.
    virtual void ShowChannelValue(Channel channel, int value) = 0;
};
