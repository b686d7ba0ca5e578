// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fresh_process.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tonvik::bench {

namespace {

// The map is built on the first call, so a static initialiser in another file can register a
// measure whatever order the files are initialised in.
std::map<std::string, FreshMeasure>& Measures() {
    static std::map<std::string, FreshMeasure> measures;
    return measures;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fresh process: %s\n", what);
    std::abort();
}

} // namespace

bool RegisterFresh(const char* name, FreshMeasure measure) {
    Measures()[name] = measure;
    return true;
}

int RunFreshChild(int argc, char** argv) {
    if (argc < 3 || std::strcmp(argv[1], "--fresh") != 0) {
        return -1;
    }
    const auto found = Measures().find(argv[2]);
    if (found == Measures().end()) {
        Fail("no such measure");
    }
    // Skips the program name, "--fresh" and the measure's name; with nothing after them the
    // measure gets an empty list.
    const std::vector<std::string> args(argv + 3, argv + argc);
    for (const double ms : found->second(args)) {
        std::printf("%.3f\n", ms);
    }
    return 0;
}

std::vector<double> RunFresh(const std::string& name, const std::vector<std::string>& args) {
    std::vector<std::string> words = {"--fresh", name};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into the strings of words, so words must be complete before this loop
    // and stay unchanged until execv.
    std::vector<char*> argv = {const_cast<char*>("bench")};
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) {
        Fail("no pipe");
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        Fail("no fork");
    }
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execv("/proc/self/exe", argv.data());
        // Reached only when execv fails. Leaves without running the exit handlers copied from the
        // parent, and the non-zero code makes the parent's check below fail.
        _exit(127);
    }
    // While the parent held this end open, the read loop would never see the end of the child's
    // output.
    close(out[1]);
    std::FILE* in = fdopen(out[0], "r");
    std::vector<double> figures;
    double ms = 0;
    // Reads until the child closes its output, and only then waits for it, so a child with much to
    // print can't block on a full pipe.
    while (in != nullptr && std::fscanf(in, "%lf", &ms) == 1) {
        figures.push_back(ms);
    }
    if (in != nullptr) {
        std::fclose(in);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Fail("the child failed");
    }
    return figures;
}

void LookAtPicture() {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

} // namespace tonvik::bench
