#pragma once

#include "html/buildhtml.h"
#include "output/saveplatform.h"

#include <QList>
#include <QString>

class PaletteModel;

// The two commands of the File menu: the fragment to a file or to the
// clipboard, built afresh from the text, options and palette each time.
// Neither command changes the text, the options or the palette; the only
// state they change is LastResult and LastFileName.
class SaveCommands
{
public:
    // The platform parts must outlive the commands.
    explicit SaveCommands(const SavePlatform &platform);

    // Builds the fragment, asks for a path (a cancel ends the command
    // silently, LastFileName unchanged), then WriteResultFile of that path.
    void SaveToFile(const QString &text, const ConvertOptions &options, const PaletteModel &palette);
    // Builds the fragment and puts it on the clipboard as plain text only.
    void SaveToClipboard(const QString &text, const ConvertOptions &options, const PaletteModel &palette);
    // Writes LastResult and CR LF, as UTF-8 without a byte-order mark, to the
    // path. An existing ordinary file is replaced only after the answer Yes
    // to the overwrite question; any failure shows the one warning.
    void WriteResultFile(const QString &path);

    QString LastResult() const { return m_lastResult; }
    QString LastFileName() const { return m_lastFileName; }

    // The fixed words and choices, for the windows' tests.
    static QString Caption();             // "Huewhirler"
    static QString OverwriteQuestion();   // "Overwrite existing file?"
    static QString WriteFailedWarning();  // "Error occurred while trying to close file, please retry."
    static QList<FileType> FileTypes();   // All Files (*.*), Text Files (*.txt), Batch Files (*.bat)
    static constexpr int PreselectedFileType = 1; // "Text Files (*.txt)", counted from 0
    // The bytes of the file for a fragment: UTF-8, then CR LF.
    static QByteArray FileContent(const QString &fragment);

private:
    SavePlatform m_platform;
    QString m_lastResult;
    QString m_lastFileName;
};
