#pragma once

class QWidget;

namespace qvx {

// Shows the tool tips of widget, and of the items of an item view, as plain text: such tool tips
// hold folder, file and input names from outside, which Qt would otherwise take for rich text
// (an "<img src=...>" in a folder name would load a local file).
void ShowToolTipsAsPlainText(QWidget* widget);

} // namespace qvx
