#pragma once

// Tab enters a group of radio buttons at its checked button, as on every desktop, so that the
// arrows, which choose the button they move to only when they leave a checked one, choose. Qt
// leaves every button a Tab stop until one of the group has had the focus, so Tab could land on
// an unchecked button from which the arrows only move the focus.

class QWidget;

// For every group of radio buttons in the window: the buttons that share a parent.
void tabToCheckedRadioButtons(QWidget* window);
