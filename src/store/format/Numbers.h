// The integers of a component's files: an optional sign and decimal digits, nothing else.
#pragma once

#include <QStringView>

#include <optional>

// The value of an integer text as every file of a component writes it: an optional "+" or "-"
// and decimal digits, nothing else (no blanks), within the range of int. Anything else gives nothing.
std::optional<int> ParseInteger(QStringView text);
