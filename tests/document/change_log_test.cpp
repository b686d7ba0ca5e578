// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/change_log.h"

#include <gtest/gtest.h>

#include "document/operations.h"

using namespace tonvik::document;

// Checks the lines an operation writes into the change log and the report made from them. LogLine
// builds one line from the operation, the field texts and, for a resize, the new size; ChangeLog
// joins the lines in order. Each line brings its own leading line feed, so Append adds none.
TEST(ChangeLog, EveryOperationWritesItsLineWithTheFieldTextsAsTyped) {
    // Brightness shows the first text and balance the other three. The blank typed before +020 is
    // kept, which makes two blanks in the line.
    FieldTexts f{" +020", "10", "0", "-5"};
    const std::pair<Operation, const char*> cases[] = {
        {Operation::Brightness, "\nRozjaśnij  +020"},
        {Operation::Sharpen, "\nWyostrzyj"},
        {Operation::Negate, "\nNegatyw"},
        {Operation::Contrast, "\nKontrast  +020"},
        {Operation::Saturation, "\nNasycenie  +020"},
        {Operation::Relief, "\nRelief"},
        {Operation::GreyScale, "\nSzarość"},
        {Operation::Blur, "\nRozmycie"},
        {Operation::Balance, "\nBalans 10 x 0 x -5"},
        {Operation::TurnRight, "\nObrót prawo"},
        {Operation::TurnLeft, "\nObrót lewo"},
        {Operation::FlipVertical, "\nOdbicie pion"},
        {Operation::FlipHorizontal, "\nOdbicie poziom"},
        {Operation::Resize, "\nRozmiar: 640 x 480"},
    };
    for (const auto& [op, line] : cases) {
        EXPECT_EQ(LogLine(op, f, {640, 480}), line) << Info(op).listText;
    }
}

TEST(ChangeLog, ReportIsTheLogFollowedByTwoLineFeeds) {
    ChangeLog log;
    // An empty log still reports the two closing line feeds.
    EXPECT_EQ(log.Report(), "\n\n");
    log.Append(LogLine(Operation::Brightness, FieldTexts{"20"}));
    log.Append(LogLine(Operation::TurnRight, FieldTexts{}));
    log.Append(LogLine(Operation::Resize, FieldTexts{}, {400, 300}));
    EXPECT_EQ(log.Report(), "\nRozjaśnij 20\nObrót prawo\nRozmiar: 400 x 300\n\n");
    log.Clear();
    EXPECT_EQ(log.Text(), "");
}
