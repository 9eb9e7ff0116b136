// The check of one component folder, shared by the check's source files.
#pragma once

#include "ComponentCheck.h"
#include "ModFiles.h"
#include "ScriptCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace componentcheck {

inline const QString kScriptFile = QStringLiteral("Tirno.ini");

inline QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The message about an element, led by its ID; without one, the text as a sentence of its own.
inline QString aboutElement(const QString &id, const QString &text)
{
    if (!id.isEmpty())
        return QStringLiteral("Элемент с ID = %1: %2").arg(id, text);
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

// A folder as an absolute, clean path with "/" separators and no trailing one.
inline QString absoluteFolder(const QString &path)
{
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
}

// The entries of one folder, looked up ignoring letter case as the generator's platform does.
class FolderListing
{
public:
    FolderListing() = default;
    explicit FolderListing(const QString &folder) : m_folder(folder)
    {
        m_readable = QFileInfo(folder).isDir();
        if (!m_readable)
            return;
        // The iterator knows each entry's type from the folder listing itself where the system
        // tells it, so that listing a folder asks nothing about its entries one by one.
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QFileInfo entry = it.fileInfo();
            m_names.append(entry.fileName());
            m_folders.append(entry.isDir());
            m_entries.insert(m_names.last().toUpper(), int(m_names.size()) - 1);
        }
    }

    bool readable() const { return m_readable; }
    int size() const { return int(m_names.size()); }
    const QString &name(int i) const { return m_names.at(i); }
    bool isFolder(int i) const { return m_folders.at(i); }

    // The path of the entry named so (in any letter case) of this kind, or an empty text.
    QString path(const QString &name, bool folder = false) const
    {
        const int i = m_entries.value(name.toUpper(), -1);
        if (i < 0 || m_folders.at(i) != folder)
            return QString();
        return m_folder + QLatin1Char('/') + m_names.at(i);
    }

private:
    QString m_folder;
    bool m_readable = false;
    QStringList m_names;
    QList<bool> m_folders;
    QHash<QString, int> m_entries; // upper-cased name -> index
};

// Reads a component folder once and collects every finding about it, in the order of its files.
class ComponentChecker
{
public:
    ComponentChecker(const QString &componentPath, const ComponentCheckOptions &options);
    QList<CheckFinding> run();

private:
    // ---- Findings ----

    void add(FindingSeverity severity, const QString &file, int line, const QString &id, const QString &message);
    void error(const QString &file, int line, const QString &id, const QString &message);
    void warning(const QString &file, int line, const QString &id, const QString &message);
    QString fileIn(const QString &name) const;

    // Reads a file of the component; a failure becomes an error finding and gives nothing.
    std::optional<QByteArray> read(const QString &path);

    // The same for a path from a listing: nothing when the listing had no such file.
    std::optional<QByteArray> readListed(const QString &path);

    // ---- info.ini and Version_requires.ini ----

    void checkSettings();
    bool checkIdentifier(const QString &folderName);
    void checkVersion();

    // ---- Tirno.ini ----

    void checkScript();
    static QString objectionText(const ScriptObjectionAt &objection, int firstLineOfId);
    static QString markerRule(const QString &marker);
    void checkNumbers(const ScriptElement &element);
    const ScriptElement *elementOf(const QString &id) const;

    // ---- Attribute files ----

    void checkAttributeFile(AttributeFile file);
    void checkAttributeValues(AttributeFile file, const QString &path, int keyLine, const QString &id,
                              const QStringList &values);

    // ---- Element folders ----

    void checkElementFolders();

    // The elements that have a folder, with their parents and DLL requirements, as the copy rules
    // see them; their files are added as their folders are read.
    void collectModElements();
    void checkElementFolder(const ScriptElement &element, ModElement &mod, const QString &folder,
                            const ElementFolderContent &content);
    void checkSubfolders(const QString &folder, const QString &id, const ElementFolderContent &content);
    void checkScreenshots(const QString &main, const QString &english, const QString &id);
    void checkUnitDescription(const QString &path, const QString &id);

    // The step of a value editor: the pending one of the element page, else "Increment.ini".
    void checkStep(const ScriptElement &element, const QString &incrementPath, const QString &folder);

    // ---- What the chosen options put into the mod ----

    void checkWhatTheModGets();
    QString elementFolder(int modElement) const;

    // ---- Files saved as UTF-8 without a byte-order mark ----

    void checkUtf8(const QString &path);
    void checkUtf8(const QString &path, const QByteArray &bytes);

    // ---- Working copies left by an editor that was stopped ----

    void checkLeftovers();

    QString m_path;
    const ComponentCheckOptions &m_options;
    const ElementPageState *m_working;
    FolderListing m_listing;
    QString m_scriptPath;
    ScriptCheckReport m_script;
    QHash<QString, int> m_elements; // ID -> index of its first element in m_script.elements
    QStringList m_requiresDll;      // the "Requires_dll" lines the check read
    QList<ModElement> m_modElements; // the elements with a folder
    QList<int> m_modSources;         // their indices in m_script.elements
    QList<CheckFinding> m_findings;
};

} // namespace componentcheck
