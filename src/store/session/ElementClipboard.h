// Copied elements with their files: captured, put on the clipboard, pasted as new elements.
#pragma once

#include "AttributeFiles.h"
#include "ContentStore.h"
#include "ElementScript.h"
#include "PastePlace.h"
#include "PendingFileCopies.h"
#include "WorkingState.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Copied elements: an element with its children (the span a delete takes) and everything that
// belongs to them, taken from one component's working state and pasted into another's (or the
// same) as new elements. A copy is plain data: it goes onto the clipboard in a format of its own
// and as the plain text of its script blocks, and comes back from either. The files of its
// element folders are captured into the editor's content store when it is made, so that a paste
// brings them whatever becomes of their folders afterwards (a commit sending them to the trash,
// another editor, a folder tidied by hand); the clipboard refers to the capture.

// The MIME type of the clipboard's own format. The bytes begin with a mark and a version.
inline constexpr char kElementsMimeType[] = "application/x-tirno-elements";

// One copied element and what belongs to it outside the script.
struct CopiedElement
{
    QString id;                   // its ID where it was copied, upper-cased
    ElementKind kind = ElementKind::Label;
    QList<QStringList> entries;   // the value lines of its entry in each attribute file, in the order
                                  // of AllAttributeFiles(); an empty list for no entry
    QString step;                 // value editors: the step, empty when none is kept
    QList<ElementFolderFile> files; // the files of its element folder (once captured, their objects
                                    // in the content store)

    bool operator==(const CopiedElement &other) const
    {
        return id == other.id && kind == other.kind && entries == other.entries && step == other.step
            && files == other.files;
    }
};

struct CopiedElements
{
    QStringList lines;               // the script lines of the span, as the script holds them
    QList<CopiedElement> elements;   // its elements in script order, the copied element first
    QString sourceComponent;         // the component folder it came from; empty for text
    QString captureId;               // the capture of its files in the content store; empty when
                                     // not captured or without files

    bool isEmpty() const { return elements.isEmpty(); }
    bool operator==(const CopiedElements &other) const
    {
        return lines == other.lines && elements == other.elements && sourceComponent == other.sourceComponent
            && captureId == other.captureId;
    }
};

// Copies element id of a component's working state with its span: the script lines, the entries
// of the working copies, the steps (pending ones first, then the "Increment.ini" of the element
// folder), the files of the element folders and the files still waiting to be copied into them
// (an element pasted earlier and not committed yet). The folders of foreignFolderIds (upper-case
// IDs; see ForeignFolderIdsOfNewElements) are not the elements' and give no files. Empty when no
// element has the ID. Throws StoreError when a working copy cannot be read.
CopiedElements CopyElements(const QString &componentPath, const QStringList &script, const QString &id,
                            const PendingIncrements &steps, const QList<PendingFileCopy> &pendingFileCopies,
                            const QStringList &foreignFolderIds = {});

// Captures the copy's files: each file's content goes into the content store (a waiting file that
// is an object of the store already is taken as it is), every file then refers to its object, and
// one capture lists them all ("<element ID>/<relative path>"). A copy without files needs none.
// Throws StoreError naming the file when one cannot be read or stored; the copy is then unchanged.
void CaptureCopiedElements(CopiedElements &copy, const ContentStore &store = ContentStore());

// What a paste did.
struct PasteResult
{
    PasteRefusal refusal = PasteRefusal::None;
    QStringList newIds;  // the pasted elements' IDs in script order, the first one the copied element's

    bool pasted() const { return refusal == PasteRefusal::None && !newIds.isEmpty(); }
};

// Pastes the copy at the place that selectedId gives (FindPastePlace): its lines with every ID
// line rewritten to a new ID go into the script, its entries into the working copies (each copy
// concerned read and written once), its steps into the pending steps, and its files into the
// pending file copies (when the state keeps them). A refused paste changes nothing. Throws
// StoreError when a working copy cannot be read or written.
PasteResult PasteElements(const QString &componentPath, const CopiedElements &copy, const QString &selectedId,
                          const WorkingStateRef &state);

// ---- The clipboard's forms ----

// The copy in the clipboard's own format. Its files travel in its capture: a copy with files must
// be captured first (CaptureCopiedElements).
QByteArray EncodeCopiedElements(const CopiedElements &copy);

// Reads the clipboard's own format back, the files from the capture it refers to in the store.
// Nothing in it is trusted: throws StoreError saying why when the bytes are of another version or
// not a whole copy, when a script line, an entry value or a step holds a line break or NUL, when
// an entry has not its file's number of value lines, or when the capture is missing, unreadable,
// or lists a file outside an element folder of the copy.
CopiedElements DecodeCopiedElements(const QByteArray &bytes, const ContentStore &store = ContentStore());

// The capture that bytes in the clipboard's own format refer to; empty when none (or not that format).
QString CaptureOfCopiedElements(const QByteArray &bytes);

// Sweeps the content store (ContentStore::sweep), keeping the capture of this editor's clipboard
// (its bytes in the clipboard's own format), the contents of every crash journal's waiting files
// in journalFolder, and those of the waiting files given (a working state not journalled).
SweepResult SweepCapturedContent(const ContentStore &store, const QByteArray &clipboard, const QString &journalFolder,
                                 const QList<PendingFileCopy> &waiting = {},
                                 const QDateTime &now = QDateTime::currentDateTimeUtc());

// The plain text of the copy: its script lines, CR LF after each.
QString CopiedElementsText(const CopiedElements &copy);

// Element blocks from a text (a message, a forum post): from the first marker line up to
// "{END_SCRIPT}" or the text's end, without entries or files. The blocks must pass the script
// check as they stand (a level-2 element or value editor taken under a parent of its kind);
// otherwise, or when the text holds no element, *refusal receives the reason and the copy is empty.
CopiedElements CopiedElementsFromText(const QString &text, QString *refusal);
