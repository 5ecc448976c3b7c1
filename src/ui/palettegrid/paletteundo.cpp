// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "palettegrid/paletteundo.h"

PaletteUndoCommand::PaletteUndoCommand(PaletteEditor &editor, const QString &text, PaletteEditor::Snapshot before,
                                       PaletteEditor::Snapshot after, int mergeId, int gesture)
    : QUndoCommand(text)
    , m_editor(editor)
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_mergeId(mergeId)
    , m_gesture(gesture)
{ }

void PaletteUndoCommand::undo()
{
    m_editor.Restore(m_before);
    m_done = false;
}

void PaletteUndoCommand::redo()
{
    // The stack redoes a command as it is pushed; the change is done by then.
    if (m_done)
        return;
    m_editor.Restore(m_after);
    m_done = true;
}

bool PaletteUndoCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const PaletteUndoCommand *>(other);
    if (next->m_mergeId != m_mergeId || next->m_gesture != m_gesture)
        return false;
    m_after = next->m_after;
    return true;
}
