// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QSettings;

// The choices remembered between runs (the Format and Palette menus'; their
// keys and texts are ChoiceKeys(), html/convertoptions.h), kept in an INI
// file, by default the desktop's usual place for the application's settings
// (~/.config/Huewhirler/Huewhirler.conf). Every value is text, read as it
// stands in the file: a value written by hand with commas, which QSettings
// would read as a list, is read as the text between its '=' and its end.
//
// The file is read and written only while it is a regular file, or not there
// yet: a named pipe there would hold the window up before it ever opened,
// and writing through a link to a device would put a regular file in the
// device's stead. Whenever the file is anything else (a pipe, a device or a
// link to one, a folder, a file that cannot be both read and written), the
// choices start from their defaults and are kept for this run only; the
// file is left as it is, and the problem is told once, through the
// reporter (standard error in the program).
class SettingsStore
{
public:
    using Reporter = std::function<void(const QString &line)>;

    // The file where the desktop keeps the application's settings.
    static QString DefaultFilePath();

    explicit SettingsStore(const QString &filePath = DefaultFilePath(), Reporter report = ReportOnStandardError);

    // The remembered value, or an empty string.
    QString Value(const QString &key) const;
    // Remembers the value for this run, and in the file while it may be
    // written.
    void SetValue(const QString &key, const QString &value);
    // Drops the values from this run and from the file, in one write; keys
    // that are not there are let be. For values that the program refuses,
    // so that they are not carried along in every later write.
    void Forget(const QStringList &keys);

    // False once the file was found unfit: the choices are this run's only.
    bool IsPersistent() const { return m_persistent; }
    QString FilePath() const { return m_path; }

    // Writes the line and a line end to standard error.
    static void ReportOnStandardError(const QString &line);

private:
    // Why the file may not be used now; empty when it may.
    QString unfitReason() const;
    // Stops using the file for the rest of the run, saying so once.
    void giveUp(const QString &reason);
    // Makes the change in the file while it may be written.
    void write(const std::function<void(QSettings &)> &change);

    QString m_path;
    Reporter m_report;
    QHash<QString, QString> m_values;
    // Values that QSettings read as lists, read here as text; those the
    // program asked for, to be written as text with the next write.
    QSet<QString> m_readAsText;
    mutable QSet<QString> m_asText;
    bool m_persistent = true;
};
