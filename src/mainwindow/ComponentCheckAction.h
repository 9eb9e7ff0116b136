#pragma once

#include <QString>

class ElementPage;

// The element page's "Проверить компонент": checks the committed component together with the
// element page's working state and shows the findings.

// Adds the tool bar button after the screenshot help button and connects it.
void AddComponentCheckButton(ElementPage &page);

// The button's handler: runs the check and shows its window.
void CheckComponentClick(ElementPage &page);

// Selects the element with this ID in the element tree, as a click on its node would; false when
// the tree has no node for it.
bool SelectElementNode(ElementPage &page, const QString &id);
