// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProcessEnvironment>
#include <QStringList>
#include <memory>

#include "form_fixture.h"

namespace tonvik::testing {

// The window of this test process is the running copy, under the program's own instance
// name; the real program, started beside it, is the later copy.
class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Starts `tonvik args...` and waits for it, handling this window's events meanwhile.
    int Later(const QStringList& args,
              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

    TempDir dir;
    TRecorder* rec = nullptr;
    std::unique_ptr<ui::TForm5> form;
};

} // namespace tonvik::testing
