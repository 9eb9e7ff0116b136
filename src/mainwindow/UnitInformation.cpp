// Unit description of the selected element: the editor window and deleting both files.
#include "ElementPage.h"
#include "TFormKVMain.h"

#include "Desktop.h"
#include "FolderUtils.h"
#include "Paths.h"
#include "StoreError.h"
#include "UnitInfo.h"
#include "UnitInfoUnitFormE.h"
#include "ViewerPaths.h"

#include <QAction>
#include <QFileInfo>

void ElementPage::N2Click()
{
    // The editor's title-bar close acts as Cancel: only Apply writes the files.
    SetUnitInfoPath(selectedElementFolder() + QLatin1Char('/'));
    writeIntoElementFolder([this] { ShowModalWindow(this, [this] { return new TForm2(this); }); });
}

void ElementPage::N3Click()
{
    const QString folder = selectedElementFolder();
    const QString rus = UnitInfoRusPath(folder);
    const QString eng = UnitInfoEngPath(folder);
    const bool hasRus = QFileInfo(ResolveCase(rus)).isFile();
    const bool hasEng = QFileInfo(ResolveCase(eng)).isFile();
    if (!hasRus && !hasEng)
        return;
    // Both files go to the trash, where the author can take them back; a refused one stays. The
    // working state is untouched, so the element page's history stays as it is.
    StoreErrorList failures;
    if (hasRus)
        failures.attempt([&] { MoveFileToTrash(rus); });
    if (hasEng)
        failures.attempt([&] { MoveFileToTrash(eng); });
    // The element's frame loses its unit-information button.
    RebuildElementPage();
    failures.throwIfAny();
}

void ElementPage::updateUnitDescriptionItem()
{
    bool described = false;
    if (session().SelectedFrameKind != 0 && !session().SelectedElementId.isEmpty()) {
        const QString folder = ElementFolderPath(session().ComponentPath, session().SelectedElementId);
        described = !folder.isEmpty()
            && (QFileInfo(ResolveCase(UnitInfoRusPath(folder))).isFile()
                || QFileInfo(ResolveCase(UnitInfoEngPath(folder))).isFile());
    }
    N3->setEnabled(described);
}
