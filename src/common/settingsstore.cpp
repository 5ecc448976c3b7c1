// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "common/settingsstore.h"

#include "common/filekind.h"
#include "common/pathbytes.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

QString SettingsStore::DefaultFilePath()
{
    // Where QSettings puts an application's INI file on a Unix desktop; named
    // here so that the file can be looked at before QSettings opens it.
    QString organization = QCoreApplication::organizationName();
    if (organization.isEmpty())
        organization = QStringLiteral("Unknown Organization");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + organization
        + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral(".conf");
}

void SettingsStore::ReportOnStandardError(const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

SettingsStore::SettingsStore(const QString &filePath, Reporter report)
    : m_path(filePath)
    , m_report(std::move(report))
{
    if (const QString reason = unfitReason(); !reason.isEmpty()) {
        giveUp(reason);
        return;
    }
    const QSettings file(m_path, QSettings::IniFormat);
    for (const QString &key : file.allKeys()) {
        // A line of garbage can read as a value without a key.
        if (!key.isEmpty())
            m_values.insert(key, file.value(key).toString());
    }
}

QString SettingsStore::Value(const QString &key) const
{
    return m_values.value(key);
}

void SettingsStore::SetValue(const QString &key, const QString &value)
{
    m_values.insert(key, value);
    if (!m_persistent)
        return;
    // Looked at again: the file may have been replaced since the start.
    if (const QString reason = unfitReason(); !reason.isEmpty()) {
        giveUp(reason);
        return;
    }
    QSettings file(m_path, QSettings::IniFormat);
    file.setValue(key, value);
    file.sync();
    if (file.status() != QSettings::NoError)
        giveUp(QCoreApplication::translate("SettingsStore", "it could not be written"));
}

QString SettingsStore::unfitReason() const
{
    const FileKind kind = KindOfPath(m_path);
    switch (kind) {
    case FileKind::Missing: return QString();
    case FileKind::Regular: break;
    case FileKind::Unknown:
        return QCoreApplication::translate("SettingsStore", "it cannot be looked at (%1)")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    default:
        return QCoreApplication::translate("SettingsStore", "it is %1, not a regular file").arg(DescribeFileKind(kind));
    }
    // Both ways, by the effective user, as the file will be opened.
    if (::faccessat(AT_FDCWD, PathToBytes(m_path).constData(), R_OK | W_OK, AT_EACCESS) != 0)
        return QCoreApplication::translate("SettingsStore", "it cannot be read and written (%1)")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return QString();
}

void SettingsStore::giveUp(const QString &reason)
{
    m_persistent = false;
    if (m_report) {
        m_report(QCoreApplication::translate("SettingsStore",
                                             "%1: the settings file %2: %3; choices are kept for this run only.")
                     .arg(QCoreApplication::applicationName().toLower(), m_path, reason));
    }
}
