#pragma once

#include "html/buildhtml.h"
#include "output/saveplatform.h"

class PaletteModel;

// The two commands of the File menu: the fragment to a file or to the
// clipboard, built afresh from the text, options and palette each time.
class SaveCommands
{
public:
    explicit SaveCommands(const SavePlatform &platform);

    void SaveToFile(const QString &text, const ConvertOptions &options, const PaletteModel &palette);
    void SaveToClipboard(const QString &text, const ConvertOptions &options, const PaletteModel &palette);
    void WriteResultFile(const QString &path);

    QString LastResult() const { return m_lastResult; }
    QString LastFileName() const { return m_lastFileName; }

private:
    SavePlatform m_platform;
    QString m_lastResult;
    QString m_lastFileName;
};
