#pragma once

// The model of a random editing session: what the author made (every file put into an element
// folder, with its bytes, and every text typed) and which element should hold it now, in the
// committed component and in each window's working state.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <random>

// Every file the author put into an element folder starts with this mark, so that it can be found
// wherever it went (another element folder, the trash, the editor's own store).
inline const QByteArray kUserFileMark = QByteArrayLiteral("TIRNO-WALK user file ");

// An element's four texts (a label has no hints).
struct ModelTexts
{
    QString captionRus, captionEng, hintRus, hintEng;
    bool operator==(const ModelTexts &o) const
    {
        return captionRus == o.captionRus && captionEng == o.captionEng && hintRus == o.hintRus && hintEng == o.hintEng;
    }
};

// The files of an element folder the author made: path below the folder -> bytes.
using ModelFiles = QMap<QString, QByteArray>;

// A committed element: its texts and the files its folder must hold.
struct CommittedElement
{
    ModelTexts texts;
    ModelFiles files;
};

// An element of a working state. One that was there when the page opened keeps the files of its
// committed folder; a pasted one carries the files captured when it was copied.
struct WorkingElement
{
    ModelTexts texts;
    bool pasted = false;
    ModelFiles carried;
};

using WorkingModel = QMap<QString, WorkingElement>;

// One element on the clipboard, as it was when copied.
struct ClipElement
{
    ModelTexts texts;
    ModelFiles files;
};

// A component as the model knows it.
struct ComponentModel
{
    QMap<QString, CommittedElement> elements;
    bool journalWaiting = false;  // an editor died with unsaved work of it
    bool crashLeftovers = false;  // an editor died holding it: its working copies stay until the next open
    WorkingModel journalWork;     // that work
    QByteArray damagedScript;     // not empty: "Tirno.ini" was cut short by another program; its whole bytes
    QString lostInCut;            // the element the cut leaves unreadable
    QString earlierExport;        // a texts file exported earlier, kept by the translator
};

// A window and its working state with the history of it (one entry per step of the editor's).
struct WindowModel
{
    enum State { Idle, Elements, Folders } state = Idle;
    QString component;
    QList<WorkingModel> history;  // history[index] is the working state now
    int index = 0;
    int commands = 0;  // commands carried out since the page opened (undo and redo included)

    WorkingModel &work() { return history[index]; }
    const WorkingModel &work() const { return history.at(index); }
    void start(const WorkingModel &model)
    {
        history = {model};
        index = 0;
        commands = 0;
    }
    // A step the editor recorded: the redo states go, the new one follows.
    void record(const WorkingModel &model)
    {
        history = history.mid(0, index + 1);
        history << model;
        ++index;
        ++commands;
    }
};

// One action of a walk: its kind and the seed of its own choices (which window, element, text),
// so that a walk with some actions left out still runs the others as they were.
struct WalkStep
{
    int action = 0;
    quint32 seed = 0;
};

// A small seeded random source for one action's choices.
struct Choice
{
    std::mt19937 rng;
    explicit Choice(quint32 seed) : rng(seed) {}
    int below(int n) { return n <= 0 ? 0 : int(rng() % unsigned(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template<typename T> const T &pick(const QList<T> &list) { return list.at(below(int(list.size()))); }
};
