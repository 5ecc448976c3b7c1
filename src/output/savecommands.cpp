// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "output/savecommands.h"

#include "output/askwritewarn.h"
#include "output/writecontrol.h"
#include "preview/browsernesting.h"
#include "preview/pagewriter.h"

#include <QCoreApplication>
#include <QLocale>

#include <new>

namespace {

// Collects the fragment's bytes up to a limit. A piece beyond the limit, or
// a cancel, stops the conversion; too many bytes let go of what was
// collected at once.
class BoundedBytes : public ByteSink
{
public:
    explicit BoundedBytes(qsizetype limit, WriteControl *control = nullptr)
        : m_limit(limit)
        , m_control(control)
    { }

    bool TakeBytes(QByteArrayView bytes) override
    {
        if (m_control && m_control->IsCancelled())
            return false;
        if (bytes.size() > m_limit - m_bytes.size()) {
            m_bytes = QByteArray();
            return false;
        }
        // QByteArray grows by reallocating its block, which for a large one
        // moves pages rather than copying them.
        m_bytes.append(bytes.data(), bytes.size());
        if (m_control)
            m_control->AddWritten(bytes.size());
        return true;
    }

    // The bytes, their block no larger than they are.
    QByteArray Take()
    {
        m_bytes.squeeze();
        return std::exchange(m_bytes, QByteArray());
    }
    void Release() { m_bytes = QByteArray(); }

private:
    const qsizetype m_limit;
    WriteControl *const m_control;
    QByteArray m_bytes;
};

} // namespace

SaveCommands::SaveCommands(SaveDialog &dialog, MessageBoxes &messages, FileSystem &files, Clipboard &clipboard,
                           WriteRunner &runner)
    : m_dialog(dialog)
    , m_messages(messages)
    , m_files(files)
    , m_clipboard(clipboard)
    , m_runner(runner)
{ }

QString SaveCommands::ClipboardTooLargeWarning()
{
    return QCoreApplication::translate("SaveCommands",
                                       "The result is too large for the clipboard (more than 64 MiB). "
                                       "Please use Save To File.");
}

QString SaveCommands::RunnerBusyWarning()
{
    return QCoreApplication::translate("SaveCommands", "Please wait until the file in progress is done, then retry.");
}

QList<FileType> SaveCommands::FileTypes()
{
    return {
        {QCoreApplication::translate("SaveCommands", "All Files (*.*)"), QStringLiteral("*.*")},
        {QCoreApplication::translate("SaveCommands", "Text Files (*.txt)"), QStringLiteral("*.txt")},
        {QCoreApplication::translate("SaveCommands", "Batch Files (*.bat)"), QStringLiteral("*.bat")},
    };
}

QString SaveCommands::BrowserColoursWarning(qint64 firstWrongCharacter)
{
    return QCoreApplication::translate("SaveCommands",
                                       "The file is saved. Browsers show its colours wrong from character %1 on: "
                                       "they nest at most %2 tags, and the classic format never closes its own. "
                                       "HTML with CSS has no such limit.")
        .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(firstWrongCharacter))
        .arg(NestedLooks::MaxDepth);
}

bool FragmentFileContent::WriteTo(ByteSink &sink) const
{
    m_firstWrong = 0;
    if (m_recipe.format != OutputFormat::Font)
        return m_recipe.WriteUtf8(sink) && sink.TakeBytes(SavedFileEnd);
    Utf8Sink utf8(sink);
    BrowserColourCheck check;
    TeeSink both(utf8, check);
    const bool written = m_recipe.WriteTo(both) && sink.TakeBytes(SavedFileEnd);
    check.Finish();
    m_firstWrong = check.FirstWrongCharacter();
    return written;
}

void SaveCommands::SaveToFile(FragmentRecipe recipe)
{
    if (m_runner.IsRunning())
        return;
    m_lastResult = std::move(recipe);

    const std::optional<QString> path = m_dialog.AskSavePath(FileTypes(), PreselectedFileType);
    // A cancel, or a dialog that came back without a path, ends the command
    // with no question, no message and no file.
    if (!path || path->isEmpty())
        return;

    m_lastFileName = *path;
    WriteResultFile(m_lastFileName);
}

void SaveCommands::SaveToClipboard(FragmentRecipe recipe)
{
    m_lastResult = std::move(recipe);

    // Most fragments are short: made here, at once. Each command that sets
    // the clipboard or starts making a fragment counts, so that a long one
    // still running gives way to it; a refused one does not count, and
    // the one running still ends on the clipboard.
    if (m_lastResult.text.size() <= QuickClipboardText) {
        BoundedBytes quick(QuickClipboardBytes);
        if (m_lastResult.WriteUtf8(quick)) {
            ++m_clipboardCommands;
            m_clipboard.SetFragment(m_lastResult, quick.Take());
            return;
        }
    }

    if (m_runner.IsRunning()) {
        m_messages.Warn(MessageCaption(), RunnerBusyWarning());
        return;
    }
    // Its own copy (sharing the text): the window goes on during the run,
    // and a command may replace the last result meanwhile.
    const FragmentRecipe made = m_lastResult;
    const quint64 command = ++m_clipboardCommands;
    QByteArray bytes;
    const WriteOutcome outcome = m_runner.Run([&made, &bytes](WriteControl &control) {
        BoundedBytes sink(MaxClipboardBytes, &control);
        try {
            if (!made.WriteUtf8(sink))
                return false;
            bytes = sink.Take();
            return true;
        } catch (const std::bad_alloc &) {
            // Less memory than the limit allows: refused as too large.
            sink.Release();
            return false;
        }
    });
    if (outcome == WriteOutcome::Cancelled || command != m_clipboardCommands)
        return;
    if (outcome == WriteOutcome::Failed) {
        m_messages.Warn(MessageCaption(), ClipboardTooLargeWarning());
        return;
    }
    m_clipboard.SetFragment(made, bytes);
}

void SaveCommands::WriteResultFile(const QString &path)
{
    if (m_runner.IsRunning())
        return;
    const FragmentFileContent content(m_lastResult);
    // Once the file is there, and once: browsers show the classic fragment
    // in wrong colours past the depth they nest to.
    if (WriteAfterAsking(path, content, m_files, m_messages, m_runner) && content.FirstWrongCharacter() > 0)
        m_messages.Warn(MessageCaption(), BrowserColoursWarning(content.FirstWrongCharacter()));
}
