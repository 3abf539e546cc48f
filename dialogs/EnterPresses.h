#pragma once

// Enter on a control presses a button. A focused button presses itself, as on Space, where Qt
// leaves Enter on a tool button, or on a push button that never becomes the default, to the dialog,
// which presses its default button or nothing; a field whose dialog has one obvious action for the
// typed text presses that action's button, where QDialog would close.

class QAbstractButton;
class QWidget;

void pressOnEnter(QWidget* control, QAbstractButton* button);
