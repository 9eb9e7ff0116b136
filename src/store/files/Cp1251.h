// Windows-1251, the code page of every text file without a byte-order mark, byte for byte.
#pragma once

#include <QByteArray>
#include <QString>

// The fixed single-byte code page of every file without a byte-order mark: Windows-1251.
// Every byte decodes to one character and encodes back to the same byte (the one unassigned
// byte, 0x98, maps to U+0098), so a file read and written back is unchanged byte for byte.

// Decodes Windows-1251 bytes.
QString DecodeCp1251(const char *data, qsizetype size);
inline QString DecodeCp1251(const QByteArray &bytes) { return DecodeCp1251(bytes.constData(), bytes.size()); }

// Encodes to Windows-1251; a character the code page cannot hold becomes "?".
QByteArray EncodeCp1251(const QString &text);
