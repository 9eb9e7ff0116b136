// Unit description of the selected element: the editor window and deleting both files.
#include "TFormKVMain.h"

#include "Desktop.h"
#include "FileIo.h"
#include "Paths.h"
#include "UnitInfo.h"
#include "UnitInfoUnitFormE.h"
#include "ViewerPaths.h"

#include <QFileInfo>

void TFormKVMain::N2Click()
{
    // The editor's title-bar close acts as Cancel: only Apply writes the files.
    SetUnitInfoPath(selectedElementFolder() + QLatin1Char('/'));
    ShowModalWindow(this, [this] { return new TForm2(this); });
}

void TFormKVMain::N3Click()
{
    const QString folder = selectedElementFolder();
    const QString rus = UnitInfoRusPath(folder);
    const QString eng = UnitInfoEngPath(folder);
    const bool hasRus = QFileInfo(ResolveCase(rus)).isFile();
    const bool hasEng = QFileInfo(ResolveCase(eng)).isFile();
    if (!hasRus && !hasEng)
        return;
    if (hasRus)
        RemoveFileIfExists(rus);
    if (hasEng)
        RemoveFileIfExists(eng);
    // The element's frame loses its unit-information button.
    RebuildElementPage();
}
