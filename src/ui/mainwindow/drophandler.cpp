// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "mainwindow/drophandler.h"

#include "output/droppedtextfile.h"
#include "output/savecommands.h"
#include "output/writecontrol.h"
#include "platform/windowthread.h"
#include "textbox/textbox.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace {

// A dropped text goes into the text box in slices of this many characters,
// each a few milliseconds of the window's time.
constexpr qsizetype PasteSliceChars = 256 * 1024;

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
        m_messages.Warn(SaveCommands::Caption(), *refusal);
        return;
    }
    if (m_runner.IsRunning()) {
        m_messages.Warn(
            SaveCommands::Caption(),
            QCoreApplication::translate("DropHandler", "A file is being written; drop %1 again once that is done.")
                .arg(paths.constFirst()));
        return;
    }
    // Read and decoded beside the window; then put in a slice at a time on
    // the window's thread, which alone may touch the text box. One run, so
    // that one progress window with one Cancel covers both.
    TextBox *box = m_box;
    box->BeginSlicedPaste(at);
    DroppedTextFile::Result read;
    const WriteOutcome outcome = m_runner.Run(
        [box, &read, &paths](WriteControl &control) {
            read = DroppedTextFile::Read(paths, control);
            if (!read.text)
                return false;
            const QString &text = *read.text;
            for (qsizetype from = 0; from < text.size();) {
                const qsizetype end = TextBox::SliceEnd(text, from, PasteSliceChars);
                const QString slice = text.mid(from, end - from);
                if (!RunOnThreadOf(
                        box, [box, slice] { box->PasteSlice(slice); }, control))
                    return false;
                from = end;
            }
            return true;
        },
        WorkKind::Reading);
    box->EndSlicedPaste(outcome == WriteOutcome::Written);
    if (outcome == WriteOutcome::Failed && !read.failure.isEmpty())
        m_messages.Warn(SaveCommands::Caption(), read.failure);
}
