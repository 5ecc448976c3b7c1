// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QStringList>
#include <QTest>

// The table both saves of the File menu are held to, since both write
// through WriteAfterAsking: ask before overwriting, write, warn once. A Yes
// is ready wherever no question must come.
inline void AddAskWriteWarnRows()
{
    QTest::addColumn<bool>("existing"); // old content is at the path beforehand
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<bool>("writeFails");
    QTest::addColumn<QStringList>("shown"); // the messages, in order
    QTest::addColumn<QString>("left");      // what the path holds after: "new", "old" or "nothing"

    const QString question = QStringLiteral("Overwrite existing file?");
    const QString failed = QStringLiteral("Error occurred while trying to close file, please retry.");
    QTest::newRow("new file: written without a question") << false << true << false << QStringList() << "new";
    QTest::newRow("existing file, Yes: overwritten") << true << true << false << QStringList{question} << "new";
    // No is no failure: no warning, and no write.
    QTest::newRow("existing file, No: left as it was") << true << false << false << QStringList{question} << "old";
    QTest::newRow("new file, the write fails: one warning")
        << false << true << true << QStringList{failed} << "nothing";
    QTest::newRow("existing file, Yes, the write fails: one warning")
        << true << true << true << QStringList{question, failed} << "old";
}
