// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "palette/paletteeditor.h"

#include <QUndoCommand>

#include <functional>
#include <memory>

class QTimer;
class QUndoStack;

// One palette change as an undo step: the palette before and after it,
// shown again through the editor. Pushed after the change is done, so the
// first redo does nothing.
class PaletteUndoCommand : public QUndoCommand
{
public:
    // Steps with the same merge id (one channel of one box) and the same
    // gesture number are one scroll bar drag; -1 merges with nothing.
    PaletteUndoCommand(PaletteEditor &editor, const QString &text, PaletteEditor::Snapshot before,
                       PaletteEditor::Snapshot after, int mergeId = -1, int gesture = 0);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand *other) override;

    // The merge id of one scroll bar on one box.
    static int SliderMergeId(Channel channel, int box) { return 1 + box * 3 + int(channel); }

private:
    PaletteEditor &m_editor;
    PaletteEditor::Snapshot m_before;
    PaletteEditor::Snapshot m_after;
    int m_mergeId;
    int m_gesture;
    bool m_done = true;
};

// The palette's undo steps as the window's gestures make them: every edit
// becomes one step when it changed the palette; the moves of one scroll bar
// drag merge into one step, a drag made with keys ending after a second's
// pause; an undo or redo ends the drag before it.
class PaletteHistory
{
public:
    explicit PaletteHistory(PaletteEditor &editor);
    ~PaletteHistory();
    PaletteHistory(const PaletteHistory &) = delete;
    PaletteHistory &operator=(const PaletteHistory &) = delete;

    QUndoStack *Stack() const { return m_stack.get(); }

    // Runs the edit and records what it changed as one step, named by the
    // text the edit returns.
    void Record(const std::function<QString()> &edit);
    // A scroll bar's move on the selected box, merged with the moves before
    // it in the same drag.
    void RecordSliderMove(Channel channel, const QString &text, const std::function<void()> &move);
    // The moves after this belong to another drag.
    void EndGesture();

private:
    void push(const QString &text, const PaletteEditor::Snapshot &before, int mergeId);

    PaletteEditor &m_editor;
    std::unique_ptr<QUndoStack> m_stack;
    std::unique_ptr<QTimer> m_pause;
    int m_gesture = 0;
};
