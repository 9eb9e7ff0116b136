#pragma once

#include <QList>
#include <QString>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QObject;
class QRadioButton;
class QWidget;
class UpDown;

// The controls of one element frame that the build and the preview behaviour work with, whatever
// the frame's class: one place that knows which member of which frame plays which part.
struct FrameParts
{
    // Which element the frame shows.
    enum Role { Unknown, Label, CheckBox1, CheckBox2, ValueEditor1, ValueEditor2, RadioButton };

    Role role = Unknown;
    bool hasScreenshotButton = false;  // TFrame4, TFrame5, TFrame11
    QCheckBox *checkBox = nullptr;     // level-1 or level-2 option
    QRadioButton *radio = nullptr;
    QComboBox *dropDown = nullptr;     // level-1 frames only
    QList<QAbstractButton *> buttons;  // unit-information and screenshot buttons, design order
    QAbstractButton *unitInfoButton = nullptr;
    QAbstractButton *screenshotCarrier = nullptr;  // the button whose hint holds the screenshot path
    QLineEdit *numberField = nullptr;  // value editors
    UpDown *upDown = nullptr;
    QLabel *caption = nullptr;         // value editors' caption text; the label frame's label
    QLabel *id = nullptr;              // NTC_ID
    QLabel *translate = nullptr;       // NTCTranslate: Russian caption, hint the English one
    QLabel *translateHint = nullptr;   // NTCTranslateHint: Russian hint, hint the English one
    QLabel *measure = nullptr;         // Label1 of the check box frames
    QLabel *memory = nullptr;          // TFrame8: enabled while its own option is chosen

    // Enables or disables a value editor's number field, up-down and caption together.
    void setValueEditorEnabled(bool enabled) const;
};

// The parts of an element frame; role Unknown for anything else.
FrameParts PartsOf(QWidget *frame);

// The element's Russian and English caption as its frame carries them (in the form EscapeAmpersands
// gives), whichever language the frame shows; empty texts for anything but an element frame.
struct FrameCaptions
{
    QString rus;
    QString eng;
};
FrameCaptions CaptionsOf(QWidget *frame);

// The selection's frame kind of a frame: 1/2 level-1 check box without/with screenshot, 3/4
// level-2 check box, 5/6 value editor of level 1/2, 7 label, 8/9 radio button; 0 for anything else.
int FrameKindOf(const FrameParts &parts);

// The frame's background: the selection highlight (button shadow) or the frames' own colour.
void SetFrameHighlighted(QWidget *frame, bool highlighted);

// The frame that holds a control of the preview (the control's nearest element frame), or null.
QWidget *FrameOf(QObject *control);
