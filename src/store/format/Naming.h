// Names made from user input, the store listing and an element folder's tree.
#pragma once

#include <QString>
#include <QStringList>

// Names made from user input (component folders, identifiers), the store listing and the folder
// tree of an element folder.

// Makes a text safe as a folder name: spaces become "_", the characters \ / : * ? " < > | are
// removed, and "," becomes ".". Nothing else changes; nothing is trimmed.
QString MakeFolderName(const QString &text);

// Removes every space and turns every "," into ".".
QString NormalizeNumber(const QString &text);

// The folder name of a component: MakeFolderName of "section_subsection_author_englishName",
// with the 1-based list positions as decimal numbers (0 when nothing is chosen).
QString ComponentFolderName(int section, int subsection, const QString &author,
                            const QString &englishName);

// The component identifier: "TIRNO_" + folder name, passed through NormalizeNumber.
QString ComponentIdentifier(const QString &folderName);

// True when the text is an identifier: a letter or "_" first, then letters, decimal digits or "_"
// (letters and digits of any script).
bool IsValidIdentifier(const QString &text);

// The subsection number held by the third character of a folder name (0 to 9), or -1 when the
// name has no third character or it is not a digit.
int SubsectionFromFolderName(const QString &folderName);

// The name of the generator's own folder in the store, never listed as a component.
inline constexpr char CommonXmlSourceFolder[] = "Common XML source";

// The components of the store: its folders (hidden and system ones included) except
// "Common XML source" (compared case-sensitively), in the file system's order. A missing store
// gives an empty list.
QStringList ListStore(const QString &storePath);

// The sixteen folders of an element folder's tree, relative to the element folder, in the order
// they are created ("Files for copy/Beyond the Sword/Assets", ..., "XML Req_dll/Grm").
const QStringList &ElementFolderSubpaths();

// Creates every folder of the element folder's tree with its missing parents; existing folders
// are left alone. Throws StoreError when a folder cannot be created.
void CreateElementFolderTree(const QString &elementFolder);
