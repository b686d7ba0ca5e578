// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "core/bitmap.h"
#include "document/operations.h"

namespace tonvik::document {

// One applied operation that can be taken back or put back: its change-log line and
// either the picture on the other side of it (a copy) or nothing, when running the
// operation or its inverse gets there without one.
struct HistoryStep {
    Operation op = Operation::Negate;
    std::string line;
    std::optional<TBitmap> picture;
    // Whether the view showed the file's transparency before the step.
    bool transparencyBefore = false;

    std::size_t Bytes() const;
};

// The steps that can be undone, newest last, and those undone that can be redone, next
// last. The copies the steps keep stay within a budget counted in bytes: the oldest
// undo steps go first, then the farthest redo steps.
class History {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t{1} << 30;

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    std::size_t UndoCount() const { return undo_.size(); }
    std::size_t RedoCount() const { return redo_.size(); }
    std::size_t Bytes() const { return bytes_; }
    std::size_t Budget() const { return budget_; }
    void SetBudget(std::size_t bytes);

    void Clear();
    // A new step: nothing is left to redo. A copy larger than the whole budget is not
    // kept, and then nothing before it can be undone either.
    void Record(HistoryStep step);
    // Moves the newest step out to be undone; the caller hands it back with PushRedo.
    HistoryStep TakeUndo();
    HistoryStep TakeRedo();
    // The step TakeUndo (TakeRedo) would give; null when there is none.
    const HistoryStep* NextUndo() const { return undo_.empty() ? nullptr : &undo_.back(); }
    const HistoryStep* NextRedo() const { return redo_.empty() ? nullptr : &redo_.back(); }
    void PushUndo(HistoryStep step);
    void PushRedo(HistoryStep step);
    // When on, the copy of the last step the budget dropped is kept (outside the budget)
    // until taken, so that its memory serves again instead of fresh memory.
    void SetKeepDropped(bool keep);
    TBitmap TakeDropped();

private:
    void Trim();
    void Drop(HistoryStep& step);

    std::deque<HistoryStep> undo_;
    std::deque<HistoryStep> redo_;
    std::size_t bytes_ = 0;
    std::size_t budget_ = kDefaultBudget;
    bool keepDropped_ = false;
    TBitmap dropped_;
};

} // namespace tonvik::document
