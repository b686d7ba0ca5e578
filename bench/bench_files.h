// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

// The benchmark picture written once per run as the files a user opens: a 24-bit BMP and
// a JPEG (quality 90, as the program saves), in the temporary folder, removed at exit.
namespace tonvik::bench {

enum class BenchFile { Bmp24, Jpeg };

const std::string& BenchFilePath(BenchFile file);

} // namespace tonvik::bench
