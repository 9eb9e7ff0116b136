#pragma once

#include <QString>

struct ElementRecord;
class QWidget;

// The language the preview shows the option panel in. The generator shows the player the panel in
// the player's language; the author switches the preview to see either. The working state and the
// files are the same in both: only what the preview's controls show changes.
enum class PreviewLanguage { Russian, English };

// One element's texts as the preview shows them in a language.
struct ShownTexts
{
    QString caption;      // the caption shown on the control
    QString otherCaption; // the other language's caption: the tool tip of a label's or value editor's caption
    QString hint;         // the hint shown as the control's tool tip; empty: no tool tip
    QString missingNote;  // empty, or a note naming the texts that are empty in this language
};

// The texts of an element in a language: its caption and hint in that language, the other
// caption for the tool tips that show it, and what is missing. A caption or hint of blanks only
// counts as missing; labels have no hint, so only their caption can be.
ShownTexts TextsShown(const ElementRecord &element, PreviewLanguage language);

// The header bar: name + " [ версия " + version + ", автор: " + author + " ]" with the Russian name,
// or name + " [ version " + version + ", author: " + author + " ]" with the English one.
QString HeaderBarText(const QString &russianName, const QString &englishName, const QString &version,
                      const QString &author, PreviewLanguage language);

// The screenshot a frame's screenshot button opens: in English the element's "eng_screenshot.jpg"
// beside mainScreenshot when both files exist (the generator's rule), otherwise mainScreenshot.
QString ScreenshotShown(const QString &mainScreenshot, PreviewLanguage language);

// Records on an element frame the language it was built in.
void SetFrameLanguage(QWidget *frame, PreviewLanguage language);

// The language an element frame was built in; Russian for a frame without one.
PreviewLanguage FrameLanguage(const QWidget *frame);
