// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/temp_dir.h"

#include <random>
#include <system_error>

#include "core/path_text.h"

namespace tonvik::testing {

// Makes a folder with two random numbers in its name, so that tests running side by side get
// different ones, and deletes it in the destructor.
TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("tonvik-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

std::string TempDir::File(const std::string& name) const {
    return PathText(path_ / PathFromText(name));
}

TempDir::~TempDir() {
    // With an error_code remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace tonvik::testing
