// Folder routines: copying files and trees, deleting a tree, cutting a text.
#pragma once

#include <QString>

#include <functional>

// File and folder routines shared by the whole program: cutting a text, copying files and folder
// trees, deleting a folder tree. Paths may use "/" or "\" and may end with a separator or not.
//
// Symbolic links and junctions met inside a tree are never followed: copying skips them (a link
// is copied as nothing, so a copied component never gains a link to somewhere else), and deleting
// removes the link itself, never what it points to. A path that a caller names directly (the
// source file of a screenshot, say) is used as it is.

// The first n characters of the text; the whole text when it is shorter, empty when n <= 0.
QString TruncateString(const QString &text, qsizetype n);

// A folder path ending in exactly the separators the editor expects: a path without a final
// separator gains "/", one final "\" or "/" stays, and a "\" that follows another separator is
// dropped (two backslashes become one, three become two). An empty path stays empty.
QString WithTrailingSeparator(const QString &folder);

// Creates a folder with all its missing parents; throws StoreError when it cannot (or when the
// path is empty, or names a file).
void CreateFolderPath(const QString &folder);

// Copies a file or a whole folder, overwriting files and creating folders as needed. A source
// copied to an existing folder lands inside it under its own name; otherwise the target path is
// the name of the copy. Refuses to copy a folder into itself. True when everything was copied.
// failure, when given and still empty, receives the first file that failed and the system's reason.
bool CopyFolder(const QString &source, const QString &target, QString *failure = nullptr);

// Copies a file (or, with an empty name, a file or folder under its own name) into a folder,
// creating the folder first (throws StoreError when it cannot be created). An existing file of
// that name is replaced; failIfExists only stops the plain-copy fallback, which never replaces
// anything anyway. True only when the copy really arrived; failure as for CopyFolder.
bool CopyFileToFolder(const QString &source, const QString &folder, const QString &name,
                      bool failIfExists, QString *failure = nullptr);

// Copies every entry of the source folder, hidden and read-only ones included, into the target
// folder, which is created with its parents (throws StoreError when it cannot be). Files of the
// same name are overwritten, other files of the target are kept; a missing source copies nothing.
// True when every entry was copied; failure as for CopyFolder.
bool CopyFolderContents(const QString &source, const QString &target, bool failIfExists,
                        QString *failure = nullptr);

// Deletes a folder with all its content, hidden and read-only files included. betweenFolders,
// when given, runs before each subfolder is entered (the window repaints there). Never reports a
// failure: what cannot be deleted stays, together with the folders that hold it. A missing folder
// or an empty path is left alone.
void DeleteFolder(const QString &folder, const std::function<void()> &betweenFolders = {});

// Puts a folder with all its content into the system's trash (the Recycle Bin on Windows, the
// freedesktop trash elsewhere), where its owner can take it back. Nothing is ever erased: when the
// trash refuses the folder (a file held open by another program, a drive without a trash), the
// folder stays whole where it is and StoreError names it. A link in the folder's place is removed
// itself, never what it points to. Returns the folder's place in the trash, empty when it was a
// link or was not there.
QString MoveFolderToTrash(const QString &folder);

// Puts one file into the system's trash as MoveFolderToTrash does a folder: a file the trash
// refuses stays where it is and StoreError names it. Returns its place in the trash (may be empty),
// empty too when the file was not there.
QString MoveFileToTrash(const QString &file);

// The system's trash call as MoveFolderToTrash and MoveFileToTrash make it: true when the path went to the trash, with
// its place there (may stay empty) in inTrash; on a refusal the system's reason in reason.
using TrashCall = std::function<bool(const QString &path, QString *inTrash, QString *reason)>;

// Replaces the trash call (a test plays a trash that refuses); an empty function restores the
// system's.
void SetTrashCallForTesting(TrashCall call);
