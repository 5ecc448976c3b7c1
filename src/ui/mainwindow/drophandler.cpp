// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/mainwindow/drophandler.h"

#include "output/askwritewarn.h"
#include "output/droppedtextfile.h"
#include "output/writecontrol.h"
#include "ui/platform/windowthread.h"
#include "ui/textbox/textbox.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace {

// The slices of a text put in by slices are sized to take about this long
// on the window's thread, a part of one frame: a slice into lines of text
// costs little, one into a long line of emoji far more (each piece of it is
// shaped as it goes in).
constexpr qint64 SliceNanoseconds = 8'000'000;
constexpr qsizetype FirstSliceChars = 4 * 1024;
constexpr qsizetype SmallestSliceChars = 1024;

// The next slice's size after one of `size` characters took `took`
// nanoseconds: towards the time wanted, at most twice as large.
qsizetype nextSliceChars(qsizetype size, qint64 took)
{
    const double scaled = double(size) * double(SliceNanoseconds) / double(std::max<qint64>(took, 1));
    return std::clamp(qsizetype(std::min(scaled, 2.0 * double(size))), SmallestSliceChars, TextBox::SliceChars);
}

QString firstPaletteFile(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (path.endsWith(QLatin1String(".gpl"), Qt::CaseInsensitive))
            return path;
    }
    return QString();
}

} // namespace

DropHandler::DropHandler(QWidget *window, TextBox *box, MessageBoxes &messages, WriteRunner &runner,
                         PaletteOpener openPalette)
    : QObject(window)
    , m_box(box)
    , m_messages(messages)
    , m_runner(runner)
    , m_openPalette(std::move(openPalette))
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    // The text box's own drop handling sees only what is no palette file.
    box->viewport()->installEventFilter(this);
    // Read once the drop is over: the reading may run a while, with its own
    // progress window, and the place it goes in follows any edit meanwhile.
    connect(box, &TextBox::FilesDropped, this, [this](const QStringList &paths, const QTextCursor &at) {
        QMetaObject::invokeMethod(
            this, [this, paths, at] { insertFiles(paths, at); }, Qt::QueuedConnection);
    });
    // A long text pasted goes in the same way, once the paste is over.
    connect(box, &TextBox::LongTextPasted, this, [this](const QString &text, const QTextCursor &at) {
        QMetaObject::invokeMethod(
            this, [this, text, at] { insertText(text, at); }, Qt::QueuedConnection);
    });
}

QString DropHandler::PaletteFileNamed(const QMimeData *source)
{
    if (!source->hasUrls() || source->urls().isEmpty())
        return QString();
    QStringList paths;
    for (const QUrl &url : source->urls()) {
        if (!url.isLocalFile())
            return QString();
        paths.append(url.toLocalFile());
    }
    return firstPaletteFile(paths);
}

bool DropHandler::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return takePaletteDrop(event);
    default: return QObject::eventFilter(watched, event);
    }
}

bool DropHandler::takePaletteDrop(QEvent *event)
{
    auto *drop = static_cast<QDropEvent *>(event);
    const QString path = PaletteFileNamed(drop->mimeData());
    if (path.isEmpty())
        return false;
    drop->acceptProposedAction();
    if (event->type() == QEvent::Drop)
        m_openPalette(path);
    return true;
}

void DropHandler::insertFiles(const QStringList &paths, const QTextCursor &at)
{
    // A palette file pasted as a file (Ctrl+V of a copied .gpl) is no text:
    // it opens only when dropped.
    if (!firstPaletteFile(paths).isEmpty())
        return;
    // Looked at before anything is opened: a named pipe or a device is
    // refused at once, a file too large before it is read.
    if (const std::optional<QString> refusal = DroppedTextFile::Refusal(paths)) {
        m_messages.Warn(MessageCaption(), *refusal);
        return;
    }
    if (m_runner.IsRunning()) {
        m_messages.Warn(
            MessageCaption(),
            QCoreApplication::translate("DropHandler", "A file is being written; drop %1 again once that is done.")
                .arg(paths.constFirst()));
        return;
    }
    // Read and decoded beside the window, then put in by slices.
    DroppedTextFile::Result read;
    const WriteOutcome outcome = insertBySlices(at, false, [&read, &paths](WriteControl &control) {
        read = DroppedTextFile::Read(paths, control);
        return read.text ? &*read.text : nullptr;
    });
    if (outcome == WriteOutcome::Failed && !read.failure.isEmpty())
        m_messages.Warn(MessageCaption(), read.failure);
}

void DropHandler::insertText(const QString &text, const QTextCursor &at)
{
    if (m_runner.IsRunning()) {
        m_messages.Warn(
            MessageCaption(),
            QCoreApplication::translate("DropHandler", "A file is being written; paste again once that is done."));
        return;
    }
    insertBySlices(at, true, [&text](WriteControl &) { return &text; });
}

WriteOutcome DropHandler::insertBySlices(const QTextCursor &at, bool overSelection,
                                         const std::function<const QString *(WriteControl &)> &text)
{
    // Put in a slice at a time on the window's thread, which alone may
    // touch the text box, from a run beside it: one run, so that one
    // progress window with one Cancel covers the reading too. The progress
    // counts the slices by their size in UTF-8.
    TextBox *box = m_box;
    box->BeginSlicedPaste(at, overSelection);
    const WriteOutcome outcome = m_runner.Run(
        [box, &text](WriteControl &control) {
            const QString *whole = text(control);
            if (!whole)
                return false;
            const bool counted = control.Written() > 0;
            qsizetype size = FirstSliceChars;
            for (qsizetype from = 0; from < whole->size();) {
                const qsizetype end = TextBox::SliceEnd(*whole, from, size);
                const QString slice = whole->mid(from, end - from);
                qint64 took = 0;
                if (!RunOnThreadOf(
                        box,
                        [box, &slice, &took] {
                            QElapsedTimer timer;
                            timer.start();
                            box->PasteSlice(slice);
                            took = timer.nsecsElapsed();
                        },
                        control))
                    return false;
                if (!counted)
                    control.AddWritten(QStringView(slice).toUtf8().size());
                size = nextSliceChars(size, took);
                from = end;
            }
            return true;
        },
        WorkKind::Reading);
    box->EndSlicedPaste(outcome == WriteOutcome::Written);
    return outcome;
}
