#pragma once

#include <QFont>
#include <QString>

class QFrame;
class QLabel;
class QObject;
class QToolButton;
class QWidget;

// The look that every preview frame shares: white background, Tahoma fonts, small picture
// buttons and hidden labels that carry element data.

// Height of every element frame as designed.
constexpr int kElementFrameHeight = 30;

// Tahoma at the given pixel height.
QFont TahomaFont(int pixels);

// Gives an element frame its designed width and height, the button-highlight background
// (white in the standard scheme) and the frame font, Tahoma 11 pixels.
void SetUpElementFrame(QFrame *frame, int width);

// What a picture button shows.
enum class PictureKind { UnitInformation, Screenshot };

// A 21 x 22 picture button at x, y with a small standard icon. The unit-information button
// carries the hint "Информация о юните..." and starts hidden.
QToolButton *MakePictureButton(QWidget *parent, const char *name, PictureKind kind, int x, int y);

// A hidden label that carries element data: its caption is text(), its hint toolTip().
QLabel *MakeCarrier(QWidget *parent, const char *name);

// Sets the numeric tag of a frame or control (group keys of the preview behaviour).
void SetTag(QObject *object, int tag);

// The numeric tag of a frame or control; 0 when none was set.
int Tag(const QObject *object);
