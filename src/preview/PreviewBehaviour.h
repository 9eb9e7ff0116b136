#pragma once

#include <QObject>
#include <QPointer>

class QCheckBox;
class QWidget;
class TFrame2;

// How the preview answers clicks, as the generator's option panel does: a level-1 check box
// switches its children, the level-2 check boxes of a dependent group pull each other along,
// radio buttons of one level-1 check box exclude each other, a drop-down list chooses among them,
// and a level-2 value editor is usable only while its own option is chosen. Nothing is written
// anywhere; the state lives in the previewed controls until the next build.
class PreviewBehaviour : public QObject
{
    Q_OBJECT

public:
    explicit PreviewBehaviour(QObject *parent = nullptr);

    // The preview whose element frames the processors walk; every build gives a new one, and
    // the chain-update mark starts cleared.
    void setPreview(TFrame2 *header);

    // Makes the frame's option controls run the processors: check boxes on every change of
    // their state (from a click or from code), radio buttons when they become checked, drop-down
    // lists when the user chooses an item.
    void connectFrame(QWidget *frame);

    // A level-1 check box toggled; with a level-2 check box or radio button as sender, only
    // the value editor part (its level-2 value editor follows it).
    void TIRNOCheckBoxProcessor(QObject *sender);
    // A level-2 check box toggled: its value editor, then the chain of its dependent group.
    void TIRNOCheckBox2Processor(QObject *sender);
    // A radio button chosen: its value editor, then the other radio buttons of its group unchosen.
    void TIRNORadioButtonProcessor(QObject *sender);
    // A drop-down list's choice: the radio button at the chosen position becomes checked.
    void TIRNOComboboxProcessor(QObject *sender);

    // True while a dependent group's chain is being updated.
    bool chainUpdateRunning() const { return m_chainRunning; }

signals:
    // An option of a connected frame was chosen or unchosen, by a click or by code.
    void choicesChanged();

private:
    QList<QWidget *> frames() const;
    void levelOneToggled(QCheckBox *sender);
    void valueEditorPart(QObject *sender);

    QPointer<TFrame2> m_header;
    bool m_chainRunning = false;
};

// The add and edit pages' three example check boxes of a dependent group (catapult, trebuchet,
// cannon): checking one checks those below it, unchecking one unchecks those above it.
void ExampleChainClick(QCheckBox *first, QCheckBox *second, QCheckBox *third, QCheckBox *sender);
