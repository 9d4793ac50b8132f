/*
 * Sets a control's accessible name and repeats it in a hidden buddy label owned by the control's
 * parent.
 */
#include "platform/HiddenNameLabel.h"

#include <QLabel>

namespace qvx {

void SetHiddenNameLabel(QWidget* control, const QString& name)
{
    control->setAccessibleName(name);
    QWidget* parent = control->parentWidget();
    if (!parent)
        return;
    // Qt finds the naming label among the control's siblings.
    const QString labelName = control->objectName() + QStringLiteral("Name");
    // Finding the label by name lets later calls reuse it, so the control needs an object name
    // that is unique among its siblings and stays the same.
    auto* label = parent->findChild<QLabel*>(labelName, Qt::FindDirectChildrenOnly);
    if (!label) {
        label = new QLabel(parent);
        label->setObjectName(labelName);
        label->setBuddy(control);
        label->hide();
    }
    label->setText(name);
}

} // namespace qvx
