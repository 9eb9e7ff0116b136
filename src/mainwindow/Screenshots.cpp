// Screenshots of the selected element: adding and deleting the main and the English screenshot,
// showing the English one, and the help text. They act on the element folder at once.
#include "ElementPage.h"
#include "CrashRecovery.h"
#include "TFormKVMain.h"

#include "Desktop.h"
#include "ElementScript.h"
#include "FileIo.h"
#include "FolderUtils.h"
#include "JpegInfo.h"
#include "Paths.h"
#include "StoreError.h"
#include "Texts.h"
#include "UnitTIRNOScreenShot.h"
#include "ViewerPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QToolButton>

namespace {

const QString kMainScreenshot = QStringLiteral("screenshot.jpg");
const QString kEnglishScreenshot = QStringLiteral("eng_screenshot.jpg");

// A folder of that name does not count, because isFile is true for files and not for directories.
bool fileExists(const QString &path)
{
    return QFileInfo(ResolveCase(path)).isFile();
}

} // namespace

// Throws instead of handing back an empty path, so callers can append a slash and a file name
// without a check: an empty folder would turn "/screenshot.jpg" into a path at the root of the
// disk.
QString ElementPage::selectedElementFolder() const
{
    const QString folder = ElementFolderPath(session().ComponentPath, session().SelectedElementId);
    if (folder.isEmpty())
        throw StoreError(QStringLiteral("ID элемента \"%1\" не может быть именем папки.").arg(session().SelectedElementId));
    return folder;
}

// Runs write and notes in the session when the element folder came into being through it. It
// compares the folder's existence before and after the write, so every change that may create the
// folder has to happen inside the callback.
void ElementPage::writeIntoElementFolder(const std::function<void()> &write)
{
    // Ids are listed in upper case, so "ab1" and "AB1" count as one entry in the contains test
    // below.
    const QString id = session().SelectedElementId.toUpper();
    const QString folder = selectedElementFolder();
    // Has to be read before write runs; afterwards a folder just made looks the same as an old
    // one.
    const bool existed = QFileInfo::exists(ResolveCase(folder));
    auto record = [&] {
        // Nothing is noted when the folder was there before, when the id is already listed, or
        // when the write left no folder behind.
        if (existed || session().OwnElementFolders.contains(id) || !QFileInfo::exists(ResolveCase(folder)))
            return;
        session().OwnElementFolders << id;
        // The journal is rewritten at once if it already counts changes. At a count of zero the
        // new id is kept in the session and no journal is written here.
        if (session().JournalChangeCount > 0)
            Journal->writeJournal();
    };
    try {
        write();
    } catch (...) {
        record();  // a write that failed halfway may have made the folder all the same
        throw;
    }
    record();
}

// Returns true after the file has been copied, and the callers change their buttons on that answer
// alone. A cancelled dialog, a wrong extension or a size warning gives false, the last two after a
// message; an unreadable picture or a failed copy throws StoreError.
bool ElementPage::addScreenshot(const QString &fileName)
{
    // Fetched before the file dialog, so an id that cannot name a folder fails before the user has
    // picked anything.
    const QString folder = selectedElementFolder();
    const QString source = OpenFileDialog(this, QStringLiteral("Выберите файл скриншота"),
                                          QStringLiteral("Изображения JPEG (*.jpg *.jpeg);;Все файлы (*.*)"),
                                          QStringLiteral("jpg"));
    if (source.isEmpty())
        return false;
    // Looks at the name alone; the content is judged by the header and the trial load further
    // down.
    if (!HasJpegExtension(source)) {
        MessageDialog(this, JpegOnlyWarning, Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
        return false;
    }
    // The size comes from the header; a file without a readable header is no picture at all.
    const JpegHeaderInfo header = ReadJpegFileHeader(source);
    if (!header.size)
        throw StoreError(QStringLiteral("Скриншот не добавлен. ") + header.error);
    // An empty text means the size is accepted. The size may be read here because a header without
    // one has thrown just above.
    const QString warning = ScreenshotSizeWarning(header.size->width(), header.size->height());
    if (!warning.isEmpty()) {
        MessageDialog(this, warning, Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
        return false;
    }
    // A picture the viewer could not show later is not copied now.
    try {
        // The result is dropped: the call is made for the StoreError it throws on a picture it
        // cannot load, which goes on with the prefix that nothing was added.
        LoadScreenshot(source);
    } catch (const StoreError &error) {
        throw StoreError(QStringLiteral("Скриншот не добавлен. ") + error.text());
    }
    // The copy takes the name in fileName, so a source called "photo.jpeg" ends up as
    // "screenshot.jpg" or "eng_screenshot.jpg". A throw from here passes through
    // writeIntoElementFolder, which notes a new folder first.
    writeIntoElementFolder([&] {
        if (!CopyFileToFolder(source, folder, fileName, false))
            throw StoreError(QStringLiteral("Скриншот не добавлен: не удалось скопировать файл \"%1\" в папку \"%2\".")
                                 .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(folder)));
    });
    return true;
}

void ElementPage::Button13Click()
{
    // The element's frame changes to the one with a screenshot button.
    if (addScreenshot(kMainScreenshot))
        RebuildElementPage();
}

// Unlike the main screenshot this needs no rebuild: the add button gives way to the delete button
// in place, and BitBtn1 is enabled because there is now a picture to show.
void ElementPage::Button38Click()
{
    if (!addScreenshot(kEnglishScreenshot))
        return;
    Button38->setEnabled(false);
    Button38->hide();
    Button39->show();
    Button39->setEnabled(true);
    BitBtn1->setEnabled(true);
}

// Deletes the main screenshot after one question and asks a second one if an English file exists.
// The page is rebuilt whatever the second answer is.
void ElementPage::Button14Click()
{
    const QString folder = selectedElementFolder();
    if (MessageDialog(this,
                      QStringLiteral("Удалить скриншот у выбранного элемента?\r\n\r\nФайл скриншота удаляется с жесткого диска!"),
                      Texts::CaptionQuestion, ButtonsYesNo, QStringLiteral("quest"))
        != AnswerYes)
        return;
    // Gone before the second question is put, so answering No there keeps the English file but
    // does not bring the main one back.
    RemoveFileIfExists(folder + QLatin1Char('/') + kMainScreenshot);
    if (fileExists(folder + QLatin1Char('/') + kEnglishScreenshot)
        && MessageDialog(this,
                         QStringLiteral("После удаления основного скриншота \"английский\" скриншот будет недоступен, пока не "
                                        "будет добавлен новый основной скриншот!\r\n\r\nУдалить \"английский\" скриншот "
                                        "тоже?\r\n\r\nФайл скриншота удаляется с жесткого диска!"),
                         Texts::CaptionQuestion, ButtonsYesNo, QStringLiteral("quest"))
               == AnswerYes)
        RemoveFileIfExists(folder + QLatin1Char('/') + kEnglishScreenshot);
    RebuildElementPage();
}

// The reverse of Button38Click: once the file is removed, the same three buttons go back to the
// state in which an English screenshot can be added.
void ElementPage::Button39Click()
{
    const QString folder = selectedElementFolder();
    if (MessageDialog(this,
                      QStringLiteral("Удалить \"английкий\" скриншот у выбранного элемента?\r\n\r\nФайл скриншота удаляется с "
                                     "жесткого диска!"),
                      Texts::CaptionQuestion, ButtonsYesNo, QStringLiteral("quest"))
        != AnswerYes)
        return;
    RemoveFileIfExists(folder + QLatin1Char('/') + kEnglishScreenshot);
    Button38->show();
    Button38->setEnabled(true);
    Button39->hide();
    Button39->setEnabled(false);
    BitBtn1->setEnabled(false);
}

void ElementPage::BitBtn1Click()
{
    // Set before the window is made, since TForm5 gets no path through its constructor.
    SetScreenshotPath(selectedElementFolder() + QLatin1Char('/') + kEnglishScreenshot);
    ShowModalWindow(this, [this] { return new TForm5(this); });
}

void ElementPage::BitBtn2Click()
{
    MessageDialog(this,
                  QStringLiteral(
                      "Скриншоты для выбранного элемента, все действия выполняются сразу.\r\n\r\nЕсли добавлен "
                      "\"английский\" скриншот, то он будет показан в программе Kelvorn, если в ней выбран английский "
                      "язык,\r\nно только если добавлен основной скриншот.\r\n\r\nКнопки управления \"английским\" "
                      "скриншотом активируются только после добавления основного скриншота.\r\n\r\nПри удалении основного "
                      "скриншота, программа редактор предложит удалить и \"английский\" скриншот, если вы планируется\r\n"
                      "позже добавить основной скриншот обратно, то можно отказаться от удаления \"английского\"."),
                  Texts::CaptionInfo, ButtonsOk, QStringLiteral("info"));
}
