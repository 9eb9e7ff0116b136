#pragma once

#include <QString>

// The texts the three manual views show until a manual file replaces them. Each is HTML for
// QTextBrowser::setHtml; fonts are left to the view (Arial, 12 pixels).

// The elements manual of the element page (RichEdit3): eleven lines on labels, check boxes and
// value editors.
QString ElementsManualHtml();

// The folders manual of the element folders page (RichEdit1): what each copy folder is for.
QString FoldersManualHtml();

// The XML-scripts manual of the element folders page (RichEdit2): naming, tag search modes and
// the seven patterns of an XML change script.
QString XmlManualHtml();
