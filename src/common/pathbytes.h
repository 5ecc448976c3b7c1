// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// File names as the system holds them: any bytes, in no encoding of their
// own. Most are UTF-8, but a name made elsewhere (an old archive, a disk
// from another system) may not be, and it must still be opened, written
// and shown. QFile::encodeName and decodeName would turn such a byte into
// U+FFFD and so into another name.
//
// So a name is carried in a QString without loss: valid UTF-8 is decoded
// as usual, and each byte that is not part of a valid sequence becomes a
// lone surrogate, U+DC80 plus the byte (only bytes 0x80-0xFF can be such,
// and no valid UTF-8 gives a surrogate). PathToBytes undoes it exactly.

// The name's bytes in a QString, every byte kept.
QString PathFromBytes(QByteArrayView bytes);

// The bytes of a name for the system calls: the exact inverse of
// PathFromBytes. Any other lone surrogate (in a string made elsewhere)
// becomes '?', as QString::toUtf8 writes it.
QByteArray PathToBytes(QStringView path);

// The name as a message shows it: as it reads, but each byte that is no
// valid UTF-8 and each control character (below 0x20, and 0x7F) written as
// \xHH, so that the message is valid UTF-8 and cannot steer a terminal.
QString PathForDisplay(QStringView path);
