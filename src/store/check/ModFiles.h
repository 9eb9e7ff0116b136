// What a component puts into the mod, by the generator's language and DLL variant.
#pragma once

#include "AttributeFiles.h" // DllRequirements
#include "ElementScript.h"  // ElementKind
#include "PendingFileCopies.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// What a component puts into the mod, by the generator's language and DLL variant.
//
// An element folder holds two trees. Below "Files for copy", "Beyond the Sword" is copied whatever
// the language and variant, "Rus" and "Eng" by language, and "Req_dll/<variant>/Common", "/Rus"
// and "/Eng" by DLL variant ("Standart dll", "Tlmr", "Grm"), the last two by language as well. Each
// of these folders stands for the mod's own folder: "Files for copy/Rus/Assets/XML/a.xml" becomes
// the mod's "Assets/XML/a.xml". "XML" and "XML Req_dll/<variant>" hold the XML change scripts the
// generator runs. Folder names match in any letter case, as on the generator's platform. Other
// files of the element folder (screenshots, descriptions, the step, a file beside the role
// folders) bring nothing, and neither do empty ".keep" and ".gitkeep" files, which version control
// needs to keep an empty folder.

enum class GameLanguage { Russian, English };
enum class DllVariant { Standard, Tolmar, Grenmoor };

// One language with one DLL variant.
struct ModSetting
{
    GameLanguage language = GameLanguage::Russian;
    DllVariant variant = DllVariant::Standard;
    bool operator==(const ModSetting &other) const { return language == other.language && variant == other.variant; }
};

// The six settings, Russian first, each language with "Стандартная", "Tolmar", "Grenmoor".
const QList<ModSetting> &AllModSettings();

// "Русский" or "English".
QString LanguageName(GameLanguage language);

// "Стандартная", "Tolmar" or "Grenmoor".
QString VariantName(DllVariant variant);

// The settings as a phrase for a message: "при любом языке и любой DLL", "любой язык, Tolmar",
// "English, любая DLL", or per language, as in "Русский, Tolmar; English, Tolmar или Grenmoor".
QString DescribeSettings(const QList<ModSetting> &settings);

// What a file of an element folder is for the mod.
struct FilePlace
{
    enum class Kind { Nothing, Copied, XmlScript };
    Kind kind = Kind::Nothing;
    std::optional<GameLanguage> language; // unset: any language
    std::optional<DllVariant> variant;    // unset: any variant
    QString target; // copied: the path below the mod's folder; script: the path below its XML folder
};

// The place of a file given by its path below the element folder ("/" separators).
FilePlace PlaceOfElementFile(const QString &pathBelowElementFolder);

// True when the file is copied or run with this language and variant.
bool PlaceApplies(const FilePlace &place, const ModSetting &setting);

// Whether a player of this DLL variant can choose an element with these requirements. Without one,
// every variant; "Tolmar" alone, the Tolmar variant; "Grenmoor" alone, the Grenmoor variant. With
// both, the generator's rule is not known: the element counts as allowed by either of the two, so
// that a clash it could take part in is reported rather than missed.
bool VariantAllows(const DllRequirements &requirements, DllVariant variant);

// One file below an element folder.
struct ElementFile
{
    QString path;      // below the element folder, "/" separators, letter case as on disk
    qint64 size = -1;  // bytes, -1 when not asked for
    FilePlace place;
};

// An element folder's content, read with one walk of its tree.
struct ElementFolderContent
{
    bool exists = false;
    QList<ElementFile> files;
    QSet<QString> folders; // every folder below the element folder, upper-cased path

    // The path of the file named so (path below the element folder, any letter case), or empty.
    QString file(const QString &path) const;
    // True when some file is copied into the mod or is an XML change script.
    bool bringsSomething() const;

    QHash<QString, int> byUpperPath; // upper-cased path -> index in files
};

// Reads an element folder; a missing folder gives an empty content. Symbolic links to folders
// are not followed. withSizes also asks each file's size (one more query per file).
ElementFolderContent ReadElementFolder(const QString &folder, bool withSizes = false);

// Reads many element folders, several at once where the machine has the cores: reading the
// trees is waiting on the file system, folder by folder. The contents come in the folders' order;
// an empty path gives an empty content.
QList<ElementFolderContent> ReadElementFolders(const QStringList &folders, bool withSizes = false);

// An element as the copy rules see it.
struct ModElement
{
    QString id;
    ElementKind kind = ElementKind::CheckBox1;
    int parent = -1; // index of its parent in the list, -1 on level 1
    DllRequirements requirements;
    QList<ElementFile> files; // those that bring nothing may be left out
};

// True when a player can have both elements chosen at once: any two but two radio buttons of the
// same level-1 check box, a value editor of level 2 counting as chosen with its radio button.
bool CanBeChosenTogether(const QList<ModElement> &elements, int a, int b);

// Two files of chosen elements that land on the same file of the mod.
struct FileClash
{
    int first = -1;       // element index, the earlier one (or the same one for a letter-case clash)
    int second = -1;
    QString firstPath;    // the files below their element folders
    QString secondPath;
    QString firstTarget;  // the paths below the mod's folder: equal, or equal but for letter case
    QString secondTarget;
    QList<ModSetting> settings; // where both elements are allowed and both files are copied

    bool letterCaseOnly() const { return firstTarget != secondTarget; }
};

// Every pair of files that two elements a player can choose together copy to the same path of the
// mod for some language and variant, and every pair of paths that differ only in letter case (one
// file on Windows), also within one element. One entry per pair of files, in element order.
QList<FileClash> FindFileClashes(const QList<ModElement> &elements);

// One file the mod gets.
struct ModResultFile
{
    QString target;         // below the mod's folder
    int element = -1;
    QString source;         // below the element folder
    qint64 size = -1;
    QList<int> clashesWith; // other chosen elements that bring the same path (any letter case)
};

// One XML change script that runs.
struct ModResultScript
{
    int element = -1;
    QString source; // below the element folder
};

// What the mod gets from the chosen elements with this language and variant.
struct ModResult
{
    QList<ModResultFile> files;     // by target path, ignoring letter case, then element order
    QList<ModResultScript> scripts; // by element, common scripts before the variant's
    QList<int> unavailable;         // chosen elements the variant does not allow, or not their parent
};

// The files and scripts that the chosen elements (indices, any order) bring with this setting.
ModResult WhatTheModGets(const QList<ModElement> &elements, const QList<int> &chosen, const ModSetting &setting);

// The elements of a scan as the copy rules see them, one per record in the same order (labels
// included; they bring nothing), with the requirements the records hold and the files of their
// folders below componentPath.
QList<ModElement> ModElementsOf(const QList<ElementRecord> &records, const QString &componentPath,
                                bool withSizes = false);

// Adds the files that the next commit copies into element folders (a paste's or a duplicate's) to
// the elements they are meant for, so that the elements look as the commit leaves their folders: a
// file that the folder already holds (its path in any letter case) stays the folder's, a copy for a
// label or with an unsafe path is left out, and an empty ".keep" or ".gitkeep" brings nothing.
// withSizes asks each added file's size.
void AddWaitingFiles(QList<ModElement> &elements, const QList<PendingFileCopy> &copies, bool withSizes = false);
