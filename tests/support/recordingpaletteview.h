// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "palette/paletteeditor.h"
#include "palette/palettemodel.h"
#include "palette/paletteview.h"
#include "support/rgbtesting.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

// A PaletteView that writes every call it receives, in order, as one readable
// line, and keeps what each box, mode, value and scroll bar would show.
//
// Its scroll bars, like the grid's, report nothing when set: the editor
// goes on by itself. userMovesSlider plays a user's move, which the scroll
// bar reports to the editor.
//
// Log lines:
//   "PaintBox 5 (10,0,0)"      "TextColor 5 (255,255,255)"
//   "Selected 3"               "EndBox 20"
//   "Armed Copy"               "Disarmed Copy"
//   "Slider Red 128"           "Value Red 128"
class RecordingPaletteView : public PaletteView
{
public:
    struct BoxState
    {
        Rgb color;
        std::optional<Rgb> textColor; // unset: the toolkit's default
    };

    // Starts as the main window shows itself after loading: box 0 selected,
    // box 63 the end, both with white text, every box painted with the
    // default ramp, scroll bars at 0.
    RecordingPaletteView()
    {
        const PaletteModel defaults;
        for (int box = 0; box < PaletteModel::BoxCount; ++box)
            boxes[box].color = defaults.ColorOf(box);
        boxes[0].textColor = Rgb{255, 255, 255};
        boxes[PaletteModel::LastBox].textColor = Rgb{255, 255, 255};
    }

    // The editor that a user's scroll bar moves report to; set after both
    // exist.
    void setEditor(PaletteEditor *editor) { m_editor = editor; }

    // A user's move of a scroll bar: no "Slider" line, since the editor did
    // not set it, but the move is reported.
    void userMovesSlider(Channel channel, int value)
    {
        sliders[index(channel)] = std::clamp(value, 0, 255);
        if (m_editor)
            m_editor->SliderChanged(channel);
    }

    QStringList takeLog()
    {
        QStringList taken = log;
        log.clear();
        return taken;
    }

    // PaletteView
    void PaintBox(int box, const Rgb &color) override
    {
        record(QStringLiteral("PaintBox %1 %2").arg(box).arg(RgbText(color)));
        if (PaletteModel::IsValidBox(box))
            boxes[box].color = color;
    }
    void SetBoxTextColor(int box, const Rgb &color) override
    {
        record(QStringLiteral("TextColor %1 %2").arg(box).arg(RgbText(color)));
        if (PaletteModel::IsValidBox(box))
            boxes[box].textColor = color;
    }
    void ShowSelection(int box) override
    {
        record(QStringLiteral("Selected %1").arg(box));
        selected = box;
    }
    void ShowEndBox(int box) override
    {
        record(QStringLiteral("EndBox %1").arg(box));
        endBox = box;
    }
    void ShowArmed(EditMode mode, bool on) override
    {
        record(QStringLiteral("%1 %2").arg(on ? QStringLiteral("Armed") : QStringLiteral("Disarmed"), modeName(mode)));
        armed[index(mode)] = on;
    }
    int SliderValue(Channel channel) const override { return sliders[index(channel)]; }
    void SetSliderValue(Channel channel, int value) override
    {
        record(QStringLiteral("Slider %1 %2").arg(channelName(channel)).arg(value));
        sliders[index(channel)] = value;
    }
    void ShowChannelValue(Channel channel, int value) override
    {
        record(QStringLiteral("Value %1 %2").arg(channelName(channel)).arg(value));
        values[index(channel)] = value;
    }

    static QString channelName(Channel channel)
    {
        switch (channel) {
        case Channel::Red: return QStringLiteral("Red");
        case Channel::Green: return QStringLiteral("Green");
        case Channel::Blue: break;
        }
        return QStringLiteral("Blue");
    }
    static QString modeName(EditMode mode)
    {
        switch (mode) {
        case EditMode::Copy: return QStringLiteral("Copy");
        case EditMode::Spread: return QStringLiteral("Spread");
        case EditMode::End: break;
        }
        return QStringLiteral("End");
    }
    static int index(Channel channel) { return int(channel); }
    static int index(EditMode mode) { return int(mode); }

    QStringList log;
    // Called after each call is logged, e.g. to look at the model mid-way.
    std::function<void(const QString &line)> onCall;

    std::array<BoxState, PaletteModel::BoxCount> boxes;
    int selected = 0;
    int endBox = PaletteModel::DefaultEndBox;
    std::array<bool, 3> armed{};
    std::array<int, 3> sliders{};
    std::array<int, 3> values{};

private:
    void record(const QString &line)
    {
        log.append(line);
        if (onCall)
            onCall(line);
    }

    PaletteEditor *m_editor = nullptr;
};

// The palette, a recording view and the editor wired together, as the main
// window has them after loading.
struct PaletteRig
{
    PaletteRig() { view.setEditor(&editor); }
    PaletteRig(const PaletteRig &) = delete;
    PaletteRig &operator=(const PaletteRig &) = delete;

    // Clicks a box and forgets what that showed.
    void Select(int box)
    {
        editor.ClickBox(box);
        view.log.clear();
    }

    PaletteModel model;
    RecordingPaletteView view;
    PaletteEditor editor{model, view};
};
