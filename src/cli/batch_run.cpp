// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/batch_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "cli/file_kinds.h"
#include "cli/output_guard.h"
#include "cli/recipe_input.h"
#include "core/errors.h"
#include "core/path_text.h"
#include "system/parallel.h"
#include "system/save_signals.h"

namespace tonvik::cli {

namespace fs = std::filesystem;
using document::Document;

namespace {

void Load(Document& doc, const std::string& input, const std::string& iconSize, std::ostream& err) {
    RefuseIfNotRegular(input);
    doc.SetFileName(input);
    switch (doc.LoadPicture(iconSize)) {
    case Document::LoadResult::Missing:
        throw EFileError("File not found: \"" + input + "\"");
    case Document::LoadResult::Unrecognised:
        throw EInvalidGraphic("Not a picture this program reads (" +
                              document::ReadExtensions("", ", ", ", ") + "): \"" + input + "\"");
    case Document::LoadResult::Loaded:
        break;
    }
    if (!doc.MetadataWarning().empty()) {
        err << "tonvik-batch: warning: " << input << ": " << doc.MetadataWarning() << "\n";
    }
}

void ApplySteps(Document& doc, const BatchOptions& o, std::ostream& err) {
    for (const document::RecipeStep& step : o.steps) {
        const auto start = std::chrono::steady_clock::now();
        doc.Apply(step.op, step.fields);
        if (o.time) {
            const std::chrono::duration<double, std::milli> ms =
                std::chrono::steady_clock::now() - start;
            err << document::Info(step.op).batchName << ": " << ms.count() << " ms\n";
        }
    }
}

void ProcessOne(const BatchOptions& o, const std::string& input, const std::string& output,
                std::ostream& out, std::ostream& err) {
    const document::SaveFormat format = FormatForOutput(output);
    Document doc;
    doc.SetKeepMetadata(!o.stripMetadata);
    doc.SetUndoBudget(0); // nothing is ever undone here: keep no copies
    doc.SetLoadForOperations(!o.steps.empty());
    Load(doc, input, o.iconSize, err);
    ApplySteps(doc, o, err);
    if (const std::string leftOut = doc.SaveTo(format, output); !leftOut.empty()) {
        err << "tonvik-batch: warning: " << output << ": " << leftOut << "\n";
    }
    if (o.log) {
        out << doc.Log().Report();
    }
}

std::string OutputFor(const BatchOptions& o, const std::string& input) {
    return PathText(PathFromText(o.outDir) / PathFromText(input).stem()) + "." + o.format;
}

// What one input of many printed, kept until the inputs before it have printed theirs.
struct Outcome {
    std::ostringstream out, err;
    bool ok = false;
    bool done = false;
};

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// `jobs` inputs are worked on at once, each on a thread of its own; what each prints
// comes out in the order of the inputs, as it would one at a time. An input whose output
// name an earlier input shares, or may share on a file system blind to case, waits for
// that one, so that "already written" means what it says.
int RunMany(const BatchOptions& o, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    fs::create_directories(PathFromText(o.outDir), ec);
    if (ec) {
        throw EFileError("Cannot make the folder \"" + o.outDir + "\": " + ec.message());
    }
    const std::size_t total = o.inputs.size();
    std::vector<std::string> outputs;
    std::vector<std::string> keys;
    std::vector<std::size_t> earlier; // the last earlier input whose output may be the same
    for (std::size_t i = 0; i < total; ++i) {
        outputs.push_back(OutputFor(o, o.inputs[i]));
        keys.push_back(OutputGuard::SameFileKey(outputs.back()));
        const auto same = std::find(keys.rbegin() + 1, keys.rend(), keys.back());
        earlier.push_back(same == keys.rend() ? kNone
                                              : static_cast<std::size_t>(keys.rend() - same - 1));
    }
    OutputGuard guard(o.inputs, outputs);
    std::vector<Outcome> outcomes(total);
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<std::size_t> next{0};
    auto process = [&](std::size_t i) {
        Outcome& outcome = outcomes[i];
        try {
            {
                std::unique_lock<std::mutex> lock(mutex);
                finished.wait(lock,
                              [&] { return earlier[i] == kNone || outcomes[earlier[i]].done; });
                guard.Check(outputs[i]);
            }
            ProcessOne(o, o.inputs[i], outputs[i], outcome.out, outcome.err);
            const std::lock_guard<std::mutex> lock(mutex);
            guard.Written(outputs[i]);
            outcome.ok = true;
        } catch (const std::exception& e) {
            outcome.err << "tonvik-batch: " << o.inputs[i] << ": " << e.what() << "\n";
        }
    };
    auto work = [&] {
        // The main thread only waits here, so an ending signal reaches it at once, never a
        // worker stuck in a write to a slow disk.
        LeaveEndingSignalsToOtherThreads();
        for (std::size_t i; (i = next.fetch_add(1)) < total;) {
            process(i);
            const std::lock_guard<std::mutex> lock(mutex);
            outcomes[i].done = true;
            finished.notify_all();
        }
    };
    const std::size_t jobs = std::min<std::size_t>(total, o.jobs > 0 ? o.jobs : UsableCores());
    std::vector<std::thread> threads;
    for (std::size_t j = 0; j < jobs; ++j) {
        threads.emplace_back(work);
    }
    int failed = 0;
    for (std::size_t i = 0; i < total; ++i) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            finished.wait(lock, [&] { return outcomes[i].done; });
        }
        if (total > 1) {
            err << "[" << i + 1 << "/" << total << "] " << o.inputs[i] << " -> " << outputs[i]
                << "\n";
        }
        out << outcomes[i].out.str();
        err << outcomes[i].err.str();
        failed += outcomes[i].ok ? 0 : 1;
    }
    for (std::thread& t : threads) {
        t.join();
    }
    if (total > 1) {
        err << total - failed << " of " << total << " pictures written\n";
    }
    return failed == 0 ? 0 : 1;
}

} // namespace

int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err) {
    BatchOptions o = options;
    try {
        if (!o.replayFile.empty()) {
            o.steps = document::ParseRecipe(ReadRecipeText(o.replayFile));
        }
        if (!o.outDir.empty()) {
            return RunMany(o, out, err);
        }
        ProcessOne(o, o.inputs.at(0), o.output, out, err);
        return 0;
    } catch (const std::exception& e) {
        err << "tonvik-batch: " << e.what() << "\n";
        return 1;
    }
}

} // namespace tonvik::cli
