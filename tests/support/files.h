// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace tonvik::testing {

// Writes `bytes` to `path` exactly, replacing what was there.
void WriteText(const std::string& path, const std::string& bytes);
// The whole file, byte for byte; empty when it cannot be read.
std::string ReadText(const std::string& path);

} // namespace tonvik::testing
