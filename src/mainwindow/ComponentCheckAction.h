#pragma once

#include <QString>

class TFormKVMain;

// The element page's "Проверить компонент": checks the committed component together with the
// element page's working state and shows the findings.

// Adds the tool bar button after the screenshot help button and connects it.
void AddComponentCheckButton(TFormKVMain &window);

// The button's handler: runs the check and shows its window.
void CheckComponentClick(TFormKVMain &window);

// Selects the element with this ID in the element tree, as a click on its node would; false when
// the tree has no node for it.
bool SelectElementNode(TFormKVMain &window, const QString &id);
