#include "RadioTabStops.h"

#include <QRadioButton>

namespace {

// The group's one Tab stop is its checked button, or its first while none is checked; the others
// stay within reach of the arrows and the mouse.
void placeTabStop(QWidget* group)
{
    const QList<QRadioButton*> buttons = group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    QRadioButton* stop = buttons.first();
    for (QRadioButton* button : buttons) {
        if (button->isChecked())
            stop = button;
    }
    for (QRadioButton* button : buttons) {
        const int policy = button->focusPolicy();
        button->setFocusPolicy(Qt::FocusPolicy(button == stop ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
    }
}

}  // namespace

void tabToCheckedRadioButtons(QWidget* window)
{
    for (QRadioButton* button : window->findChildren<QRadioButton*>()) {
        QWidget* group = button->parentWidget();
        QObject::connect(button, &QAbstractButton::toggled, group, [group] { placeTabStop(group); });
        placeTabStop(group);
    }
}
