// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/palettegrid/paletteundo.h"

#include <QTimer>
#include <QUndoStack>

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
    // Clearing m_done after restoring makes the next redo put the after-snapshot back instead of
    // returning early.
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
    // QUndoStack asks only when next's id() matches this one's and isn't -1, so a differing
    // gesture number is what keeps two drags of the same bar on one box apart.
    const auto *next = static_cast<const PaletteUndoCommand *>(other);
    if (next->m_mergeId != m_mergeId || next->m_gesture != m_gesture)
        return false;
    // This step keeps its own before and takes the newer after: a move from 10 to 20, then one
    // from 20 to 30, become one step from 10 to 30.
    m_after = next->m_after;
    return true;
}

PaletteHistory::PaletteHistory(PaletteEditor &editor)
    : m_editor(editor)
    , m_stack(std::make_unique<QUndoStack>())
    , m_pause(std::make_unique<QTimer>())
{
    m_pause->setSingleShot(true);
    m_pause->setInterval(1000);
    QObject::connect(m_pause.get(), &QTimer::timeout, m_pause.get(), [this] { EndGesture(); });
    QObject::connect(m_stack.get(), &QUndoStack::indexChanged, m_stack.get(), [this] {
        // indexChanged fires on a push too, where index equals count; a lower index means an undo,
        // so the moves after it start a new step.
        if (m_stack->index() != m_stack->count())
            EndGesture();
    });
}

PaletteHistory::~PaletteHistory()
{
    // The stack reports its last change as it goes, which must not reach
    // this history any more.
    QObject::disconnect(m_stack.get(), nullptr, m_stack.get(), nullptr);
}

void PaletteHistory::Record(const std::function<QString()> &edit)
{
    const PaletteEditor::Snapshot before = m_editor.TakeSnapshot();
    const QString text = edit();
    push(text, before, -1);
}

void PaletteHistory::RecordSliderMove(Channel channel, const QString &text, const std::function<void()> &move)
{
    const PaletteEditor::Snapshot before = m_editor.TakeSnapshot();
    move();
    push(text, before, PaletteUndoCommand::SliderMergeId(channel, m_editor.CurrentBox()));
    // Restarted on every move, so the pause counts from the last one.
    m_pause->start();
}

void PaletteHistory::EndGesture()
{
    // A new number makes the next slider step's gesture differ from the one before, so the two
    // can't merge.
    ++m_gesture;
    m_pause->stop();
}

void PaletteHistory::push(const QString &text, const PaletteEditor::Snapshot &before, int mergeId)
{
    // Any other edit ends a drag, so a later move of the same bar opens a new step.
    if (mergeId < 0)
        EndGesture();
    PaletteEditor::Snapshot after = m_editor.TakeSnapshot();
    // Only the colours and the end box are compared; an edit that left both as they were pushes
    // nothing.
    if (after.colors == before.colors && after.endBox == before.endBox)
        return;
    m_stack->push(new PaletteUndoCommand(m_editor, text, before, std::move(after), mergeId, m_gesture));
}
