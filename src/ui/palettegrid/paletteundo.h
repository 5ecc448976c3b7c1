// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "palette/paletteeditor.h"

#include <QUndoCommand>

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
