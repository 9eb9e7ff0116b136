// The editor's content-addressed store of the user's files, outside the component store.
#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The editor's own content store: the user's files that the editor keeps outside the component
// store (files captured by copy and cut, and whatever else must outlive its source), in the
// user's application data folder, where the generator never looks.
//
//   <root>/objects/<first two digits>/<SHA-256 in hex>   each content once, named by its digest
//   <root>/captures/<id>.capture                          a list of paths -> contents, one per capture
//   <root>/history/<component key>/<number>.version       the versions of a component (ContentManifest.h)
//   <root>/tmp/                                           files being written, renamed when whole
//
// An object is written whole before it gets its name, and is checked against its name whenever it
// is read. What refers to contents (a capture, a crash journal, a version) is a small file of its
// own; an object or capture is removed only when nothing refers to it any more and it is older
// than a week. Versions are removed only by the history's own pruning, never by a sweep.

// A content in the store: its name (the SHA-256 of its bytes, 64 lower-case hex digits) and size.
struct ContentObject
{
    QString name;
    qint64 size = 0;

    bool operator==(const ContentObject &other) const { return name == other.name && size == other.size; }
};

// One file of a capture: where it belongs ("/" between the parts) and its content.
struct CapturedFile
{
    QString path;
    QString name;
    qint64 size = 0;

    bool operator==(const CapturedFile &other) const
    {
        return path == other.path && name == other.name && size == other.size;
    }
};

// What a sweep is told to keep whatever their age: captures by ID, objects by name.
struct ContentReferences
{
    QSet<QString> captures;
    QSet<QString> objects;
};

// What a sweep removed, and what it could not remove (left for the next sweep).
struct SweepResult
{
    QStringList removedCaptures;
    QStringList removedObjects;
    QStringList failures;
};

// The store's folder: "content" in the user's application data folder.
QString DefaultContentStoreRoot();

// True when a name is one an object can have: 64 lower-case hex digits.
bool IsContentName(const QString &name);

// True when an ID is one a capture can have (as CaptureFiles makes them).
bool IsCaptureId(const QString &id);

class ContentStore
{
public:
    explicit ContentStore(const QString &root = DefaultContentStoreRoot());

    QString root() const { return m_root; }

    // The path of an object; empty when the name is not a content name (never a path outside).
    QString objectPath(const QString &name) const;

    // The object's name when the path is that of an object of this store, else empty.
    QString objectNameOf(const QString &path) const;

    // Puts a file's content into the store (nothing is written when it is there already) and
    // returns its name and size. Throws StoreError naming the file when it cannot be read or the
    // object cannot be written (a full disk, say); no half-written object is ever left.
    ContentObject putFile(const QString &path) const;

    // Puts bytes into the store, as putFile does.
    ContentObject putBytes(const QByteArray &bytes) const;

    // An object's bytes, checked against its name. Throws StoreError naming the object when it is
    // missing, unreadable or its content no longer matches its name.
    QByteArray readObject(const QString &name) const;

    // Writes a capture: a list of files and their contents (every content already in the store).
    // Returns its new ID; throws StoreError when it cannot be written.
    QString writeCapture(const QList<CapturedFile> &files) const;

    // A capture's files. Throws StoreError saying why when the ID is not one, the capture is
    // missing, or it is not a whole capture of this format.
    QList<CapturedFile> readCapture(const QString &id) const;

    // Removes what nothing refers to any more: captures older than maxAgeDays that are not kept,
    // then objects older than maxAgeDays that no remaining capture or version refers to and that
    // are not kept, and files left in "tmp" by a write that never ended. An unreadable capture is
    // kept while it is young and its objects are then all kept, as they are when a version cannot
    // be read. A failure to remove one file is listed, and the sweep goes on.
    SweepResult sweep(const ContentReferences &kept, const QDateTime &now = QDateTime::currentDateTimeUtc(),
                      int maxAgeDays = 7) const;

private:
    QString capturePath(const QString &id) const;
    ContentObject commitObject(const QString &temporary, const QString &name, qint64 size) const;

    QString m_root;
};
