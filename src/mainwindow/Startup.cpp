// Start-up: where the generator and the store are, fonts, hints and the manual files.
#include "TFormKVMain.h"

#include "Hints.h"
#include "Manuals.h"
#include "Paths.h"
#include "WelcomePage.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPixmapCache>
#include <QPushButton>

namespace {

// The interface is drawn in Tahoma; where the system has none (a plain Linux desktop), take the
// one that Wine's font package installs, when it is there.
void registerTahoma()
{
#ifndef Q_OS_WIN
    static bool done = false;
    if (done)
        return;
    done = true;
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        return;
    for (const char *file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
        if (QFileInfo::exists(QString::fromLatin1(file)))
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    }
#endif
}

} // namespace

void TFormKVMain::FormCreate()
{
    registerTahoma();
    InstallHintBehaviour(qobject_cast<QApplication *>(QCoreApplication::instance()));
    // The style caches its drawings of buttons under each widget's palette, and every preview
    // frame has a palette of its own: each rebuild of a preview adds drawings that no later paint
    // uses, which stay until the cache is full. A small cache still holds what the pages draw
    // again, and bounds that waste (Qt's own limit is 10 MiB).
    QPixmapCache::setCacheLimit(2048);

    ShowPage(PageWelcome);
    const QString programFolder = ProgramFolder();
    session().StorePath = FindStorePath(programFolder);
    const bool found = !session().StorePath.isEmpty();
    welcome->ShowStoreFound(found);
}

void TFormKVMain::LoadManuals()
{
    // Manuals are looked for beside the executable only; a missing file keeps the built-in text.
    const QString manuals = ProgramFolder() + QStringLiteral("/Manuals/");
    LoadManual(elementPage()->RichEdit3, manuals + QStringLiteral("Elements_manual.rtf"));
    LoadManual(foldersPage()->RichEdit1, manuals + QStringLiteral("Folders_manual.rtf"));
    LoadManual(foldersPage()->RichEdit2, manuals + QStringLiteral("XML_manual.rtf"));
}
