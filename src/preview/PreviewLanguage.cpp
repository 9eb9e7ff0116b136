/*
 * Chooses what the preview shows for the Russian or the English panel: an element's texts, the
 * header bar line and the screenshot path. The results follow from the arguments alone, except
 * that the screenshot also depends on which files exist. The language a frame was built in is kept
 * on the frame itself, written by SetFrameLanguage and read back by FrameLanguage.
 */
#include "PreviewLanguage.h"

#include "ComponentTexts.h"
#include "ElementScript.h"
#include "Paths.h"

#include <QFileInfo>
#include <QVariant>
#include <QWidget>

namespace {

// The name of a dynamic property. Writing and reading have to use the same name, or each frame
// would read as Russian.
constexpr char kLanguageProperty[] = "previewLanguage";

bool isFile(const QString &path)
{
    return QFileInfo(ResolveCase(path)).isFile();
}

} // namespace

ShownTexts TextsShown(const ElementRecord &element, PreviewLanguage language)
{
    const bool english = language == PreviewLanguage::English;
    ShownTexts texts;
    texts.caption = english ? element.CaptionEng : element.CaptionRus;
    texts.otherCaption = english ? element.CaptionRus : element.CaptionEng;
    texts.hint = english ? element.HintEng : element.HintRus;

    const bool captionMissing = IsMissingText(texts.caption);
    const bool hintMissing = element.Kind != ElementKind::Label && IsMissingText(texts.hint);
    if (captionMissing || hintMissing) {
        const QString what = captionMissing && hintMissing ? QStringLiteral("надпись и подсказка")
                             : captionMissing              ? QStringLiteral("надпись")
                                                           : QStringLiteral("подсказка");
        // The note is in Russian for both panels: the English one with a blank caption and a
        // filled hint gives "Не заполнено на английском языке: надпись".
        texts.missingNote = (english ? QStringLiteral("Не заполнено на английском языке: ")
                                     : QStringLiteral("Не заполнено на русском языке: "))
                            + what;
    }
    return texts;
}

QString HeaderBarText(const QString &russianName, const QString &englishName, const QString &version,
                      const QString &author, PreviewLanguage language)
{
    if (language == PreviewLanguage::English)
        return englishName + QStringLiteral(" [ version ") + version + QStringLiteral(", author: ") + author
               + QStringLiteral(" ]");
    return russianName + QStringLiteral(" [ версия ") + version + QStringLiteral(", автор: ") + author
           + QStringLiteral(" ]");
}

QString ScreenshotShown(const QString &mainScreenshot, PreviewLanguage language)
{
    if (language != PreviewLanguage::English)
        return mainScreenshot;
    // Only the file name is replaced: "12/screenshot.jpg" becomes "12/eng_screenshot.jpg".
    const QString english = QFileInfo(mainScreenshot).path() + QStringLiteral("/eng_screenshot.jpg");
    return isFile(mainScreenshot) && isFile(english) ? english : mainScreenshot;
}

void SetFrameLanguage(QWidget *frame, PreviewLanguage language)
{
    frame->setProperty(kLanguageProperty, int(language));
}

PreviewLanguage FrameLanguage(const QWidget *frame)
{
    // A frame that was never given the property yields an invalid QVariant, whose toInt is 0, the
    // value of Russian. Any number other than English's reads as Russian too.
    return frame->property(kLanguageProperty).toInt() == int(PreviewLanguage::English) ? PreviewLanguage::English
                                                                                        : PreviewLanguage::Russian;
}
