// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

// Figures for the first time something happens in a process (fresh memory, no threads
// started, nothing cached): the benchmark runs its own program again with the arguments
// "--fresh NAME ARGS...", the child runs the measure registered under NAME and prints its
// milliseconds, one figure a line, and the parent reads them.
namespace tonvik::bench {

using FreshMeasure = std::vector<double> (*)(const std::vector<std::string>& args);

// Registers a measure; for a static initialiser.
bool RegisterFresh(const char* name, FreshMeasure measure);

// In main: runs the child's measure when the arguments ask for one and returns the exit
// code; -1 when this process is not a child.
int RunFreshChild(int argc, char** argv);

// Runs NAME with ARGS in a fresh copy of this program; aborts when the child fails.
std::vector<double> RunFresh(const std::string& name, const std::vector<std::string>& args);

// The pause between showing a picture and the next click, while the program may prepare
// in the background what the click will need.
void LookAtPicture();

} // namespace tonvik::bench
