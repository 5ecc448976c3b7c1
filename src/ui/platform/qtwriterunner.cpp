// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/platform/qtwriterunner.h"

#include "output/writecontrol.h"

#include <QEventLoop>
#include <QLocale>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <thread>

QtWriteRunner::QtWriteRunner(QWidget *parent)
    : m_parent(parent)
{ }

QtWriteRunner::~QtWriteRunner()
{
    // Run cannot still be on the stack when its runner goes: the window
    // it is handed to cancels a running write when it closes.
    Q_ASSERT(!m_control);
}

QString QtWriteRunner::ProgressText(qint64 written, WorkKind kind)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString size = english.formattedDataSize(written, 1, QLocale::DataSizeTraditionalFormat);
    return kind == WorkKind::Reading ? tr("Reading: %1 read.").arg(size) : tr("Saving: %1 written.").arg(size);
}

WriteOutcome QtWriteRunner::Run(const std::function<bool(WriteControl &)> &write, WorkKind kind)
{
    if (m_control)
        return WriteOutcome::Failed; // never two at once; callers check IsRunning
    WriteControl control;
    m_control = &control;
    m_kind = kind;

    QEventLoop loop;
    std::atomic<bool> written{false};
    std::thread worker([&] {
        written = write(control);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });

    QTimer delay;
    delay.setSingleShot(true);
    connect(&delay, &QTimer::timeout, this, &QtWriteRunner::showProgress);
    delay.start(ProgressDelay);
    QTimer ticks;
    connect(&ticks, &QTimer::timeout, this, &QtWriteRunner::updateProgress);
    ticks.start(100);

    // The window goes on: repaints, clipboard requests, typing, closing.
    loop.exec();
    // Returns at once after the quit above; sooner only when the whole
    // program quits, and then the write has been cancelled.
    worker.join();

    delete m_progress;
    m_control = nullptr;
    return OutcomeOf(written, control);
}

void QtWriteRunner::CancelRunning()
{
    if (m_control)
        m_control->Cancel();
}

void QtWriteRunner::showProgress()
{
    if (!m_control || m_progress)
        return;
    m_progress = new QProgressDialog(m_parent);
    m_progress->setObjectName(QStringLiteral("SaveProgress"));
    m_progress->setWindowTitle(tr("Huewhirler"));
    m_progress->setWindowModality(Qt::NonModal);
    m_progress->setRange(0, 0); // the end is not known beforehand: a busy bar
    m_progress->setMinimumDuration(0);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setCancelButtonText(tr("Cancel"));
    m_progress->setLabelText(ProgressText(m_control->Written(), m_kind));
    connect(m_progress, &QProgressDialog::canceled, this, &QtWriteRunner::CancelRunning);
    m_progress->show();
}

void QtWriteRunner::updateProgress()
{
    if (m_progress && m_control && !m_control->IsCancelled())
        m_progress->setLabelText(ProgressText(m_control->Written(), m_kind));
}
