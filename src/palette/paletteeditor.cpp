// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "palette/paletteeditor.h"

#include "palette/paletteload.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<Channel, 3> kChannels{Channel::Red, Channel::Green, Channel::Blue};

ColorComponent componentOf(const Rgb &color, Channel channel)
{
    return channel == Channel::Red ? color.red : channel == Channel::Green ? color.green : color.blue;
}

} // namespace

// One user action from start to end. A click runs scroll bar reports and a
// spread inside it; the listener hears of the change once, when the
// outermost operation is over and the display shows all of it.
class PaletteEditor::Operation
{
public:
    explicit Operation(PaletteEditor &editor)
        : m_editor(editor)
    {
        ++m_editor.m_depth;
    }
    ~Operation()
    {
        if (--m_editor.m_depth > 0 || !m_editor.m_changed)
            return;
        m_editor.m_changed = false;
        if (m_editor.m_onChange)
            m_editor.m_onChange();
    }
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;

private:
    PaletteEditor &m_editor;
};

PaletteEditor::PaletteEditor(PaletteModel &model, PaletteView &view)
    : m_model(model)
    , m_view(view)
{ }

void PaletteEditor::ArmCopy()
{
    if (m_copyArmed)
        return;
    m_copyArmed = true;
    m_view.ShowArmed(EditMode::Copy, true);
}

void PaletteEditor::ArmSpread()
{
    if (m_spreadArmed)
        return;
    m_spreadArmed = true;
    m_view.ShowArmed(EditMode::Spread, true);
}

void PaletteEditor::ArmEnd()
{
    if (m_endArmed)
        return;
    m_endArmed = true;
    m_view.ShowArmed(EditMode::End, true);
}

PaletteEditor::ClickEdit PaletteEditor::ClickBox(int k)
{
    if (!PaletteModel::IsValidBox(k))
        return ClickEdit::None;
    const Operation operation(*this);
    const int cur = CurrentBox();
    ClickEdit edit = ClickEdit::None;

    if (m_copyArmed) {
        copyOnto(k, cur);
        edit = ClickEdit::Copy;
    }

    if (m_spreadArmed && k != cur) {
        m_spreadArmed = false;
        m_view.ShowArmed(EditMode::Spread, false);
        SpreadRange(cur, k);
        edit = ClickEdit::Spread;
    }

    if (k != cur)
        m_view.ShowSelection(k);

    m_currentBox = k;

    // Each scroll bar that moves repaints box k from the scroll bars, in
    // this order.
    showOnScrollBars(m_model.ColorOf(k));

    if (m_endArmed && k != 0) {
        moveEndMark(k);
        if (edit == ClickEdit::None)
            edit = ClickEdit::EndBox;
    }
    return edit;
}

void PaletteEditor::copyOnto(int k, int from)
{
    const Rgb color = m_model.ColorOf(from);
    setColor(k, color);
    m_view.PaintBox(k, color);
    m_copyArmed = false;
    m_view.ShowArmed(EditMode::Copy, false);
    setTextColor(k, PaletteModel::ContrastTextColor(color));
}

void PaletteEditor::moveEndMark(int k)
{
    m_endArmed = false;
    m_view.ShowEndBox(k);
    if (m_model.EndBox() != k)
        m_changed = true;
    m_model.SetEndBox(k);
    m_view.ShowArmed(EditMode::End, false);
}

void PaletteEditor::showOnScrollBars(const Rgb &color)
{
    // A scroll bar reports a change of its value, as soon as it is set and
    // before the next one is set; setting the value it has reports nothing.
    for (Channel channel : kChannels) {
        const int value = componentOf(color, channel);
        if (m_view.SliderValue(channel) == value)
            continue;
        m_view.SetSliderValue(channel, value);
        SliderChanged(channel);
    }
}

void PaletteEditor::SliderChanged(Channel channel)
{
    const Operation operation(*this);
    const int box = CurrentBox();
    // Painted with what the scroll bars show, which inside ClickBox may for a
    // moment still be the previous box's values for the other channels.
    const Rgb shown{ClampComponent(m_view.SliderValue(Channel::Red)),
                    ClampComponent(m_view.SliderValue(Channel::Green)),
                    ClampComponent(m_view.SliderValue(Channel::Blue))};
    const ColorComponent moved = componentOf(shown, channel);

    m_view.PaintBox(box, shown);
    m_view.ShowChannelValue(channel, moved);
    setTextColor(box, PaletteModel::ContrastTextColor(shown));
    setComponent(box, channel, moved);
}

void PaletteEditor::SpreadRange(int a, int b)
{
    if (!PaletteModel::IsValidBox(a) || !PaletteModel::IsValidBox(b))
        return;
    const Operation operation(*this);
    const int low = std::min(a, b);
    const int high = std::max(a, b);

    // Both ends are read before any box is written.
    const QList<Rgb> colors = SpreadColours(m_model.ColorOf(low), m_model.ColorOf(high), high - low, m_spreadSpace);
    for (int i = low; i <= high; ++i) {
        setColor(i, colors.at(i - low));
        showBox(i, m_model.ColorOf(i));
    }
}

void PaletteEditor::showBox(int box, const Rgb &color)
{
    m_view.PaintBox(box, color);
    setTextColor(box, PaletteModel::ContrastTextColor(color));
}

void PaletteEditor::setTextColor(int box, const Rgb &color)
{
    m_view.SetBoxTextColor(box, color);
    m_textColors[size_t(box)] = color;
}

void PaletteEditor::setComponent(int box, Channel channel, int value)
{
    if (m_model.Component(box, channel) != ClampComponent(value))
        m_changed = true;
    m_model.SetComponent(box, channel, value);
}

void PaletteEditor::setColor(int box, const Rgb &color)
{
    if (m_model.ColorOf(box) != color)
        m_changed = true;
    m_model.SetColor(box, color);
}

void PaletteEditor::LoadPalette(const QList<Rgb> &colors, std::optional<int> endBox)
{
    // Nothing loaded shows nothing, not even the scroll bars again.
    if (colors.isEmpty() && !endBox)
        return;
    const Operation operation(*this);
    const int oldEnd = m_model.EndBox();
    const int filled = LoadPaletteColors(m_model, colors, endBox);
    // A loaded palette counts as a change, whatever it held.
    m_changed = true;
    // A single colour may have filled box 1 as well.
    const int shown = filled == 1 ? 2 : filled;
    for (int box = 0; box < shown; ++box)
        showBox(box, m_model.ColorOf(box));

    const int newEnd = m_model.EndBox();
    if (newEnd != oldEnd)
        m_view.ShowEndBox(newEnd);

    // As after a click: each scroll bar that moves repaints the selected
    // box, and its value follows.
    showOnScrollBars(m_model.ColorOf(CurrentBox()));
}

void PaletteEditor::ShowTextColor(int box, const Rgb &color)
{
    if (PaletteModel::IsValidBox(box))
        setTextColor(box, color);
}

PaletteEditor::Snapshot PaletteEditor::TakeSnapshot() const
{
    Snapshot snapshot;
    for (int box = 0; box < PaletteModel::BoxCount; ++box)
        snapshot.colors[size_t(box)] = m_model.ColorOf(box);
    snapshot.textColors = m_textColors;
    snapshot.endBox = m_model.EndBox();
    snapshot.currentBox = m_currentBox;
    return snapshot;
}

void PaletteEditor::Restore(const Snapshot &snapshot)
{
    const Operation operation(*this);
    for (int box = 0; box < PaletteModel::BoxCount; ++box) {
        const Rgb &color = snapshot.colors[size_t(box)];
        if (m_model.ColorOf(box) != color) {
            setColor(box, color);
            m_view.PaintBox(box, color);
        }
        const Rgb &text = snapshot.textColors[size_t(box)];
        if (m_textColors[size_t(box)] != text)
            setTextColor(box, text);
    }
    if (m_model.EndBox() != snapshot.endBox) {
        m_changed = true;
        m_model.SetEndBox(snapshot.endBox);
        m_view.ShowEndBox(snapshot.endBox);
    }
    const int selected = snapshot.currentBox.value_or(0);
    if (selected != CurrentBox())
        m_view.ShowSelection(selected);
    m_currentBox = snapshot.currentBox;
    showOnScrollBars(m_model.ColorOf(selected));
}

void PaletteEditor::SetCurrentColor(const Rgb &color)
{
    const Operation operation(*this);
    showOnScrollBars(color);
}
