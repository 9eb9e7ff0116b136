// The exception of a failed file operation: the operation, the file and the reason.
#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// Thrown when a file operation fails; what() names the operation, the file and the system's reason.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString &text) : std::runtime_error(text.toStdString()) {}

    // The message as text, for an error box.
    QString text() const { return QString::fromUtf8(what()); }
};

// Runs independent steps each to its end, whatever became of the others, and then reports every
// failure at once: one StoreError whose text holds each step's message, one paragraph each.
class StoreErrorList
{
public:
    // Runs the step; a StoreError it throws is kept for the report.
    template <class Step>
    void attempt(Step &&step)
    {
        try {
            step();
        } catch (const StoreError &error) {
            add(error);
        }
    }

    // Keeps a failure that was caught elsewhere.
    void add(const StoreError &error) { m_texts << error.text(); }

    // Throws the collected failures as one StoreError; does nothing when every step succeeded.
    void throwIfAny() const
    {
        if (!m_texts.isEmpty())
            throw StoreError(m_texts.join(QStringLiteral("\r\n\r\n")));
    }

private:
    QStringList m_texts;
};
