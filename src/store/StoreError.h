#pragma once

#include <QString>
#include <stdexcept>

// Thrown when a file operation fails; what() names the operation, the file and the system's reason.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString &text) : std::runtime_error(text.toStdString()) {}

    // The message as text, for an error box.
    QString text() const { return QString::fromUtf8(what()); }
};
