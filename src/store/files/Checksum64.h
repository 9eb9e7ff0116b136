// A fast 64-bit checksum of bytes, to tell a whole file from a damaged or changed one.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// XXH64 with seed 0: the same number for the same bytes on every platform and in every build, at
// several gigabytes a second. Not a defence against someone forging a file on purpose: only for
// files the editor itself writes for its own later use.
quint64 Xxh64(QByteArrayView bytes);
