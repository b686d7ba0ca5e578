// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

class QWidget;

namespace tonvik::ui {

// Brings `window` to the front for a launch that another process received: its X11
// startup id or Wayland activation token lets a window manager that prevents focus
// stealing give the focus, as it would have to a window of that launch.
void ActivateForLaunch(QWidget* window, const QByteArray& startupId,
                       const QByteArray& activationToken);

} // namespace tonvik::ui
