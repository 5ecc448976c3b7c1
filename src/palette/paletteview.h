#pragma once

#include "palette/palettemodel.h"

#include <QString>

// The three mode buttons of the palette editor.
enum class ModeButton { Copy, Spread, End };

// What the palette editor needs of the display. The main window implements
// it; tests use a recording stand-in.
//
// SetSliderValue must behave like a real scroll bar: when the new value
// differs from the present one, the scroll bar reports a change, which runs
// PaletteEditor::SliderChanged for that channel before SetSliderValue
// returns; setting the value it already has reports nothing.
class PaletteView
{
public:
    virtual ~PaletteView() = default;

    virtual void PaintBox(int box, const Rgb &color) = 0;
    virtual void SetBoxTextColor(int box, const Rgb &color) = 0;
    virtual void SetBoxBorder(int box, bool on) = 0;
    virtual void SetBoxCaption(int box, const QString &caption) = 0;
    virtual void SetButtonCaption(ModeButton button, const QString &caption) = 0;
    virtual int SliderValue(Channel channel) const = 0;
    virtual void SetSliderValue(Channel channel, int value) = 0;
    virtual void SetChannelLabel(Channel channel, const QString &text) = 0;
};
