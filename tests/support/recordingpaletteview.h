#pragma once

#include "palette/paletteeditor.h"
#include "palette/palettemodel.h"
#include "palette/paletteview.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

// A PaletteView that writes every call it receives, in order, as one readable
// line, and keeps what each box, button, label and scroll bar would show.
//
// Its scroll bars behave like real ones: SetSliderValue with a new value
// stores it and reports the change to the editor before returning; a value
// the scroll bar already holds is logged as a set but reports nothing.
//
// Log lines:
//   "PaintBox 5 (10,0,0)"      "TextColor 5 (255,255,255)"
//   "Border 3 on"              "Caption 63 'E'"
//   "Button Copy 'Copy On'"    "Slider Red 128"
//   "Label Red 'R 128'"
class RecordingPaletteView : public PaletteView
{
public:
    struct BoxState
    {
        Rgb color;
        std::optional<Rgb> textColor; // unset: the toolkit's default
        bool border = true;
        QString caption;
    };

    // Starts as the main window shows itself after loading: box 0 selected
    // (no border) with "S", box 63 with "E", both white on black, the rest
    // painted with the default ramp, scroll bars at 0.
    RecordingPaletteView()
    {
        const PaletteModel defaults;
        for (int box = 0; box < PaletteModel::BoxCount; ++box)
            boxes[box].color = defaults.ColorOf(box);
        boxes[0].border = false;
        boxes[0].caption = QStringLiteral("S");
        boxes[0].textColor = Rgb{255, 255, 255};
        boxes[PaletteModel::LastBox].caption = QStringLiteral("E");
        boxes[PaletteModel::LastBox].textColor = Rgb{255, 255, 255};
    }

    // The editor that scroll bar changes report to; set after both exist.
    void setEditor(PaletteEditor *editor) { m_editor = editor; }

    // A user's move of a scroll bar: no "Slider" line, since the editor did
    // not set it, but the change is reported as always.
    void userMovesSlider(Channel channel, int value)
    {
        sliders[index(channel)] = clampToRange(value);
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
        record(QStringLiteral("PaintBox %1 %2").arg(box).arg(rgbText(color)));
        if (PaletteModel::IsValidBox(box))
            boxes[box].color = color;
    }
    void SetBoxTextColor(int box, const Rgb &color) override
    {
        record(QStringLiteral("TextColor %1 %2").arg(box).arg(rgbText(color)));
        if (PaletteModel::IsValidBox(box))
            boxes[box].textColor = color;
    }
    void SetBoxBorder(int box, bool on) override
    {
        record(QStringLiteral("Border %1 %2").arg(box).arg(on ? QStringLiteral("on")
                                                              : QStringLiteral("off")));
        if (PaletteModel::IsValidBox(box))
            boxes[box].border = on;
    }
    void SetBoxCaption(int box, const QString &caption) override
    {
        record(QStringLiteral("Caption %1 '%2'").arg(box).arg(caption));
        if (PaletteModel::IsValidBox(box))
            boxes[box].caption = caption;
    }
    void SetButtonCaption(ModeButton button, const QString &caption) override
    {
        record(QStringLiteral("Button %1 '%2'").arg(buttonName(button), caption));
        buttons[index(button)] = caption;
    }
    int SliderValue(Channel channel) const override { return sliders[index(channel)]; }
    void SetSliderValue(Channel channel, int value) override
    {
        const int clamped = clampToRange(value);
        record(QStringLiteral("Slider %1 %2").arg(channelName(channel)).arg(clamped));
        if (sliders[index(channel)] == clamped)
            return;
        sliders[index(channel)] = clamped;
        // Reported before returning, as a real scroll bar's change event is.
        if (m_editor)
            m_editor->SliderChanged(channel);
    }
    void SetChannelLabel(Channel channel, const QString &text) override
    {
        record(QStringLiteral("Label %1 '%2'").arg(channelName(channel), text));
        labels[index(channel)] = text;
    }

    static QString rgbText(const Rgb &c)
    {
        return QStringLiteral("(%1,%2,%3)").arg(c.red).arg(c.green).arg(c.blue);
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
    static QString buttonName(ModeButton button)
    {
        switch (button) {
        case ModeButton::Copy: return QStringLiteral("Copy");
        case ModeButton::Spread: return QStringLiteral("Spread");
        case ModeButton::End: break;
        }
        return QStringLiteral("End");
    }
    static int index(Channel channel) { return int(channel); }
    static int index(ModeButton button) { return int(button); }

    QStringList log;
    // Called after each call is logged, e.g. to look at the model mid-way.
    std::function<void(const QString &line)> onCall;

    std::array<BoxState, PaletteModel::BoxCount> boxes;
    std::array<int, 3> sliders{};
    std::array<QString, 3> labels{QStringLiteral("R 0"), QStringLiteral("G 0"),
                                  QStringLiteral("B 0")};
    std::array<QString, 3> buttons{QStringLiteral("COPY"), QStringLiteral("SPREAD"),
                                   QStringLiteral("END")};

private:
    static int clampToRange(int value) { return std::clamp(value, 0, 255); }

    void record(const QString &line)
    {
        log.append(line);
        if (onCall)
            onCall(line);
    }

    PaletteEditor *m_editor = nullptr;
};
