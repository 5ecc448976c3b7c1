// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "output/writerunner.h"

#include <QObject>
#include <QPointer>

class QProgressDialog;
class QWidget;
class WriteControl;

// Runs a write on a thread of its own while the window's events go on being
// served (an event loop waits for it). When the write takes longer than
// ProgressDelay, a progress window (not modal: the main window can still be
// used and closed) shows how much is written and offers Cancel.
class QtWriteRunner : public QObject, public WriteRunner
{
    Q_OBJECT

public:
    static constexpr int ProgressDelay = 500; // ms

    explicit QtWriteRunner(QWidget *parent);
    ~QtWriteRunner() override;
    // The window the progress window belongs to.
    void SetParent(QWidget *parent) { m_parent = parent; }

    WriteOutcome Run(const std::function<bool(WriteControl &)> &write, WorkKind kind = WorkKind::Writing) override;
    bool IsRunning() const override { return m_control != nullptr; }
    // Asks a running write to stop, as its Cancel button does; Run then
    // returns Cancelled as soon as the write has let go.
    void CancelRunning() override;

    // "Saving: 1.5 MiB written.", or for a read "Reading: 1.5 MiB read."
    static QString ProgressText(qint64 written, WorkKind kind = WorkKind::Writing);

private:
    void showProgress();
    void updateProgress();

    QWidget *m_parent;
    WriteControl *m_control = nullptr;
    WorkKind m_kind = WorkKind::Writing;
    QPointer<QProgressDialog> m_progress;
};
