#pragma once

#include <QString>

class QWidget;

namespace qvx {

// Names a control for screen readers that has no caption beside it. Qt on Linux announces a
// drop-down by its value and takes its name from the label that names it ("labelled by"), so the
// name also goes to a label that is never shown. Calling again changes the name.
void SetHiddenNameLabel(QWidget* control, const QString& name);

} // namespace qvx
