// Random editing sessions in real windows, against a model of what the author made: a seeded walk
// of add, edit, delete, move, drop, copy, cut, paste (same component, another component, another
// window), duplicate, undo, redo, texts cell edits and imports, commit, Back, exit, kill and
// restore, files put into element folders, folders left over by hand, a script cut short by another
// program, a Notepad UTF-8 file, a failed write and a refused trash; from the history tab a version
// restored, an element brought back and the history cleared. After every action every file of the
// author's is where the model says (or in the trash), every committed text is the last one typed,
// the committed script passes the check, nothing is left behind a component nobody holds, and a
// version restored or brought back from holds the texts committed when it was recorded.
//
// A failure prints the seed and the shortest list of actions that still fails. CI runs the table of
// kept seeds; TIRNO_SOAK_SECONDS=N runs random seeds for N seconds and prints the counts.
#include "RandomSessionActions.h"

namespace {

constexpr int kActionCount = int(sizeof(kActions) / sizeof(kActions[0]));

int actionIndex(const QString &name)
{
    for (int k = 0; k < kActionCount; ++k)
        if (name == QLatin1String(kActions[k].name))
            return k;
    return -1;
}

// A walk as text: "name/seed" for each step, separated by ";".
QString walkText(const QList<WalkStep> &walk)
{
    QStringList parts;
    for (const WalkStep &step : walk)
        parts << QStringLiteral("%1/%2").arg(QLatin1String(kActions[step.action].name)).arg(step.seed);
    return parts.join(QLatin1Char(';'));
}

QList<WalkStep> walkFromText(const QString &text)
{
    QList<WalkStep> walk;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        walk << WalkStep{actionIndex(part.section(QLatin1Char('/'), 0, 0).trimmed()), part.section(QLatin1Char('/'), 1).toUInt()};
    return walk;
}

struct WalkResult
{
    QString failure;    // empty when every rule held
    QStringList log;    // what the actions did
    QList<WalkStep> walk;  // the steps that ran
};

// Runs one step in a session and checks every rule after it; false when a rule broke.
bool runStep(Session &s, const WalkStep &step)
{
    s.messages.clear();
    s.failureInjected = false;
    Choice choice(step.seed);
    if (!kActions[step.action].run(s, choice))
        return true;
    QCoreApplication::processEvents();
    if (!s.failureInjected)
        for (const MessageRequest &r : std::as_const(s.messages))
            if (r.kind == QLatin1String("error"))
                s.fail(QStringLiteral("an error box where nothing failed: ") + r.text.left(300));
    if (s.failure.isEmpty())
        s.checkAll();
    return s.failure.isEmpty();
}

// A new walk of `count` steps from a seed: each step an action that can run where the walk stands.
WalkResult generateWalk(quint32 seed, int count)
{
    WalkResult result;
    Session s;
    std::mt19937 rng(seed);
    int total = 0;
    for (const Action &a : kActions)
        total += a.weight;
    while (result.walk.size() < count) {
        int roll = int(rng() % unsigned(total)), k = 0;
        while (roll >= kActions[k].weight)
            roll -= kActions[k++].weight;
        const WalkStep step{k, quint32(rng())};
        const int logged = s.log.size();
        const bool ok = runStep(s, step);
        if (s.log.size() > logged || !ok)
            result.walk << step;
        if (!ok)
            break;
    }
    result.failure = s.failure;
    result.log = s.log;
    return result;
}

WalkResult replayWalk(const QList<WalkStep> &walk)
{
    WalkResult result;
    Session s;
    for (const WalkStep &step : walk) {
        if (step.action < 0)
            continue;
        result.walk << step;
        if (!runStep(s, step))
            break;
    }
    result.failure = s.failure;
    result.log = s.log;
    return result;
}

// The kind of a failure, to keep while shrinking: its text without numbers.
QString failureKind(const QString &failure)
{
    QString kind = failure.section(QLatin1Char(':'), 0, 1);
    kind.remove(QRegularExpression(QStringLiteral("[0-9]+")));
    return kind;
}

// The shortest walk that still fails the same way, by leaving out ever smaller runs of steps.
WalkResult shrinkWalk(const WalkResult &failing)
{
    WalkResult best = failing;
    const QString kind = failureKind(failing.failure);
    const int seconds = qEnvironmentVariableIsSet("TIRNO_SHRINK_SECONDS") ? qEnvironmentVariableIntValue("TIRNO_SHRINK_SECONDS") : 120;
    QElapsedTimer timer;
    timer.start();
    for (int chunk = qMax(1, int(best.walk.size()) / 2); chunk >= 1; chunk /= 2) {
        for (int at = 0; at < best.walk.size() && timer.elapsed() < seconds * 1000LL;) {
            QList<WalkStep> shorter = best.walk;
            shorter.remove(at, qMin(chunk, int(shorter.size()) - at));
            const WalkResult tried = replayWalk(shorter);
            if (!tried.failure.isEmpty() && failureKind(tried.failure) == kind)
                best = tried;
            else
                at += chunk;
        }
    }
    return best;
}

QString report(quint32 seed, const WalkResult &shrunk)
{
    return QStringLiteral("seed %1: %2\nshortest walk (%3 steps): %4\n  %5")
        .arg(seed)
        .arg(shrunk.failure)
        .arg(shrunk.walk.size())
        .arg(walkText(shrunk.walk), shrunk.log.join(QStringLiteral("\n  ")));
}

// A kept walk that waits for a fix elsewhere runs only when TIRNO_RUN_WAITING is set.
bool runWaiting() { return qEnvironmentVariableIsSet("TIRNO_RUN_WAITING"); }

} // namespace

class RandomSessionTest : public QObject
{
    Q_OBJECT

private slots:
    // The kept walks: a seed and a length (a new walk from the seed), or a walk as text (a failure
    // found once, shrunk). "needs" names what must be mended before the row can pass; such rows
    // are left out of the run until it is emptied.
    void keptWalks_data()
    {
        QTest::addColumn<uint>("seed");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("walk");
        QTest::addColumn<QString>("needs");
        // Walks of 60 steps that every rule holds for.
        for (uint seed : {1u, 2u, 7u})
            QTest::addRow("seed %u", seed) << seed << 60 << QString() << QString();
        // Walks that found a fault; a row runs once "needs" is emptied.
        // A pasted or added element took the ID of a folder left over by hand and with it the
        // leftover's files (the paste's own file of the same name was skipped).
        QTest::addRow("seed 3") << 3u << 60 << QString() << QString();
        QTest::addRow("seed 4") << 4u << 60 << QString() << QString();
        QTest::addRow("seed 9") << 9u << 60 << QString() << QString();
        QTest::addRow("seed 11") << 11u << 60 << QString() << QString();
        // Deleting the first element leaves a script whose first element may not stand first: the
        // commit writes it, moves the deleted folder to the trash, then refuses it, leaving a
        // script that fails the check and an element whose folder is gone. Once the commit checked
        // first, seed 10 found the refused commit clearing the undo history (its progress page).
        QTest::addRow("seed 10") << 10u << 60 << QString() << QString();
        QTest::addRow("seed 5") << 5u << 60 << QString() << QString();
        // A script cut short by another program is committed over (or written, then refused).
        QTest::addRow("seed 8") << 8u << 60 << QString() << QString();
        QTest::addRow("seed 12") << 12u << 60 << QString() << QString();
        // The trash refused a deleted element's folder and it was erased with the author's files.
        QTest::addRow("seed 6") << 6u << 60 << QString() << QString();
        // Found by the soak, both in the walk's own model: work restored and killed again before
        // any command is still waiting; an import of a file exported while Hints.ini was an
        // unconverted Notepad file matches the Russian texts as the editor read them.
        QTest::addRow("restored twice")
            << 0u << 0
            << QStringLiteral("open/2417227277;open/2308640943;duplicate/601268316;commit/2184908972;kill/2153799123;"
                              "open/2572078922;delete/3935469122;cut/3739158948;kill/3323812560;back/1287178765;"
                              "open/3552766300;kill/2658528460;open/518139357")
            << QString();
        // Found by the soak: with no trash folder to be made, Qt moved a deleted element's folder
        // into "files" below the current folder and called it trashed.
        QTest::addRow("no trash folder")
            << 0u << 0
            << QStringLiteral("open/1406198309;open/1822347883;put file/2310559609;delete/653178192;commit/820498406")
            << QString();
        // A folder made by hand at the ID a closed editor's unsaved work gave a new element: once
        // taken over when that work was restored and committed, it now goes to the trash first.
        QTest::addRow("leftover after the ID was given")
            << 0u << 0
            << QStringLiteral("open/2791000616;add/3913405321;kill/1687470919;leftover folder/3557396723;"
                              "open/2106752897;commit/158250244")
            << QString();
        // A new element's folder made by hand after its ID was given, then the element cut and
        // pasted: the cut took the hand-made files along as the element's own.
        QTest::addRow("cut of a new element over a hand-made folder")
            << 0u << 0
            << QStringLiteral("open/3275485538;open/1486881789;commit/4069020633;delete/270106047;add/4229591027;"
                              "delete/1851516750;leftover folder/807525453;undo/115096763;kill/432641387;"
                              "open/761845778;cut/89180065;paste/3829220438;commit/1399197665")
            << QString();
        // A label given the ID of a folder made by hand while the label was undone: labels have no
        // folders, so the folder is a leftover, not the label's.
        QTest::addRow("label over a hand-made folder")
            << 0u << 0
            << QStringLiteral("commit/111263717;open/3797357475;add/468585211;texts cell/3645544185;add/408432646;"
                              "delete/4130204644;delete/872876400;kill/3244697519;add/3956546958;texts cell/1406333158;"
                              "edit/2102430759;delete/1504614756;open/199699331;texts import/510638153;back/1323911251;"
                              "leftover folder/3681686573;undo/4044608556;put file/1488259959;commit/3425007991")
            << QString();
        // A paste with no element selected, then a cut of the element selected before it: the
        // walk once took the selection away behind the tree's back, and Cut stayed disabled.
        QTest::addRow("cut after a paste")
            << 0u << 0
            << QStringLiteral("open/2750632495;cut/4186161570;back/295090485;open/3919214848;add/973676489;"
                              "duplicate/269232488;paste/3663920878;cut/4129138863;paste/1656898455")
            << QString();
        QTest::addRow("import over unconverted hints")
            << 0u << 0 << QStringLiteral("notepad utf-8/3136251560;open/689201196;texts import/3413816274") << QString();
    }
    void keptWalks()
    {
        QFETCH(uint, seed);
        QFETCH(int, steps);
        QFETCH(QString, walk);
        QFETCH(QString, needs);
        if (!needs.isEmpty() && !runWaiting()) {
            qInfo("waits for a fix of its own (%s); TIRNO_RUN_WAITING=1 runs it", qPrintable(needs));
            return;
        }
        const WalkResult result = walk.isEmpty() ? generateWalk(seed, steps) : replayWalk(walkFromText(walk));
        if (!result.failure.isEmpty())
            QFAIL(qPrintable(report(seed, shrinkWalk(result))));
    }

    // TIRNO_SOAK_SECONDS=N: random seeds for N seconds; prints the sessions and actions run.
    // TIRNO_SOAK_SEED=N: the soak's walk of that one seed, as a failure report names it.
    void soak()
    {
        const int steps = qEnvironmentVariableIsSet("TIRNO_SOAK_STEPS") ? qEnvironmentVariableIntValue("TIRNO_SOAK_STEPS") : 80;
        if (qEnvironmentVariableIsSet("TIRNO_SOAK_SEED")) {
            const quint32 seed = qEnvironmentVariable("TIRNO_SOAK_SEED").toUInt();
            const WalkResult result = generateWalk(seed, steps);
            if (!result.failure.isEmpty())
                QFAIL(qPrintable(report(seed, shrinkWalk(result))));
            return;
        }
        const int seconds = qEnvironmentVariableIntValue("TIRNO_SOAK_SECONDS");
        if (seconds <= 0)
            return;
        QElapsedTimer timer;
        timer.start();
        std::mt19937 seeds(quint32(QDateTime::currentMSecsSinceEpoch()));
        int sessions = 0, actions = 0;
        QStringList failures;
        while (timer.elapsed() < seconds * 1000LL) {
            const quint32 seed = seeds() % 1000000000u;
            const WalkResult result = generateWalk(seed, steps);
            ++sessions;
            actions += int(result.walk.size());
            if (!result.failure.isEmpty()) {
                const QString text = report(seed, shrinkWalk(result));
                qWarning("%s", qPrintable(text));
                failures << text;
            }
        }
        qInfo("soak: %d sessions, %d actions, %d failures in %lld s", sessions, actions, int(failures.size()),
              timer.elapsed() / 1000);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("\n\n"))));
    }
};

QTEST_MAIN(RandomSessionTest)

#include "tst_randomsession.moc"
