// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/history.h"

#include <utility>

namespace tonvik::document {

// Keeps undo and redo steps in two deques and charges the pixels and palettes of their copies to
// one shared byte count. Each push adds a step's size and each removal subtracts it, so a step's
// picture must not change size while it is stored. Pushes and budget changes end in Trim.
std::size_t HistoryStep::Bytes() const {
    if (!picture) {
        return 0;
    }
    return picture->Stride() * static_cast<std::size_t>(picture->Height()) +
           picture->Palette().size() * sizeof(RGBQuad);
}

void History::SetBudget(std::size_t bytes) {
    budget_ = bytes;
    Trim();
}

void History::Clear() {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
}

void History::Record(HistoryStep step) {
    for (const HistoryStep& old : redo_) {
        bytes_ -= old.Bytes();
    }
    redo_.clear();
    // Without this copy the earlier steps could not be reached, so they go too.
    if (step.Bytes() > budget_) {
        Clear();
        return;
    }
    PushUndo(std::move(step));
}

// The caller must check CanUndo first, as back() on an empty deque is undefined.
HistoryStep History::TakeUndo() {
    HistoryStep step = std::move(undo_.back());
    undo_.pop_back();
    bytes_ -= step.Bytes();
    return step;
}

HistoryStep History::TakeRedo() {
    HistoryStep step = std::move(redo_.back());
    redo_.pop_back();
    bytes_ -= step.Bytes();
    return step;
}

void History::PushUndo(HistoryStep step) {
    bytes_ += step.Bytes();
    undo_.push_back(std::move(step));
    Trim();
}

void History::PushRedo(HistoryStep step) {
    bytes_ += step.Bytes();
    redo_.push_back(std::move(step));
    Trim();
}

// The oldest undo step goes first, then the redo step farthest away: what is left can
// still be walked step by step from the picture shown.
void History::Trim() {
    // With a budget of 100 and copies of 60, 0 and 50, dropping the 60 leaves 50 and the loop
    // stops.
    while (bytes_ > budget_ && !undo_.empty()) {
        Drop(undo_.front());
        undo_.pop_front();
    }
    while (bytes_ > budget_ && !redo_.empty()) {
        Drop(redo_.front());
        redo_.pop_front();
    }
}

void History::Drop(HistoryStep& step) {
    // Subtract before the move below, while the picture still has its size.
    bytes_ -= step.Bytes();
    if (keepDropped_ && step.picture) {
        dropped_ = std::move(*step.picture);
    }
}

void History::SetKeepDropped(bool keep) {
    keepDropped_ = keep;
    if (!keep) {
        dropped_ = TBitmap();
    }
}

TBitmap History::TakeDropped() {
    return std::exchange(dropped_, TBitmap());
}

} // namespace tonvik::document
