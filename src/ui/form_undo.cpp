// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAction>
#include <QKeyEvent>
#include <algorithm>
#include <optional>

#include "ui/form.h"

namespace tonvik::ui {

namespace {
// Ties the undo and redo keys to the document's steps. The two key lists serve both the window's
// actions and IsUndoKey, by which eventFilter keeps a text field from claiming the same keys. Both
// actions end in TakeStep, which has the document take the step and then shows the result.
const QKeySequence kUndoKeys[] = {QKeySequence(Qt::CTRL | Qt::Key_Z)};
const QKeySequence kRedoKeys[] = {QKeySequence(Qt::CTRL | Qt::Key_Y),
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
} // namespace

void TForm5::InstallUndoKeys() {
    Cofnij1 = new QAction(this);
    Cofnij1->setObjectName("Cofnij1");
    Cofnij1->setShortcuts({std::begin(kUndoKeys), std::end(kUndoKeys)});
    Ponow1 = new QAction(this);
    Ponow1->setObjectName("Ponow1");
    Ponow1->setShortcuts({std::begin(kRedoKeys), std::end(kRedoKeys)});
    for (QAction* action : {Cofnij1, Ponow1}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(Cofnij1, &QAction::triggered, this, Guarded(&TForm5::Cofnij1Click));
    connect(Ponow1, &QAction::triggered, this, Guarded(&TForm5::Ponow1Click));
}

bool TForm5::IsUndoKey(const QKeyEvent& key) {
    const QKeySequence pressed(key.keyCombination());
    const auto matches = [&](const auto& list) {
        return std::find(std::begin(list), std::end(list), pressed) != std::end(list);
    };
    return matches(kUndoKeys) || matches(kRedoKeys);
}

void TForm5::Cofnij1Click() {
    TakeStep(true);
}

void TForm5::Ponow1Click() {
    TakeStep(false);
}

// Nothing to take back, or to put back: the beep says so. A step that runs a turn or a
// mirror again shows the frame that applying it showed.
void TForm5::TakeStep(bool undo) {
    // The actions are not among the controls SetControlsEnabled turns off, so a key handled by
    // processEvents in the middle of an operation arrives here and has to be dropped.
    if (Busy()) {
        return;
    }
    const std::optional<document::Operation> runs =
        undo ? document_.UndoRuns() : document_.RedoRuns();
    const auto step = [&](const effects::ProgressFn& progress) {
        return undo ? document_.Undo(progress) : document_.Redo(progress);
    };
    if (runs && document::Info(*runs).Moves()) {
        // Prepare gives the column count for the progress bar. RunInTurnFrame shows the new
        // picture itself, hence the return without ShowWorkBitmap.
        RunInTurnFrame(document_.Prepare(*runs, {}), step);
        return;
    }
    if (!step({})) {
        DoneBeep();
        return;
    }
    ShowWorkBitmap();
}

} // namespace tonvik::ui
