#include "cli/batch_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "platform/file_io.h"

namespace tonvik::cli {

namespace fs = std::filesystem;
using document::Document;

namespace {

std::vector<document::RecipeStep> ReadRecipe(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return document::ParseRecipe(std::string(bytes.begin(), bytes.end()));
}

void Load(Document& doc, const std::string& input, const std::string& iconSize, std::ostream& err) {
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
    Load(doc, input, o.iconSize, err);
    ApplySteps(doc, o, err);
    doc.SaveTo(format, output);
    if (o.log) {
        out << doc.Log().Report();
    }
}

std::string OutputFor(const BatchOptions& o, const std::string& input) {
    return (fs::u8path(o.outDir) / fs::u8path(input).stem()).string() + "." + o.format;
}

// What one input of many printed, kept until the inputs before it have printed theirs.
struct Outcome {
    std::ostringstream out, err;
    bool ok = false;
    bool done = false;
};

void ProcessInto(const BatchOptions& o, const std::string& input, const std::string& output,
                 bool duplicate, Outcome& outcome) {
    try {
        if (duplicate) {
            throw EFileError("\"" + output + "\" was already written for an earlier input");
        }
        ProcessOne(o, input, output, outcome.out, outcome.err);
        outcome.ok = true;
    } catch (const std::exception& e) {
        outcome.err << "tonvik-batch: " << input << ": " << e.what() << "\n";
    }
}

// `jobs` inputs are worked on at once, each on a thread of its own; what each prints
// comes out in the order of the inputs, as it would one at a time.
int RunMany(const BatchOptions& o, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    fs::create_directories(fs::u8path(o.outDir), ec);
    const std::size_t total = o.inputs.size();
    std::vector<std::string> outputs;
    std::vector<bool> duplicate;
    std::set<std::string> written;
    for (const std::string& input : o.inputs) {
        outputs.push_back(OutputFor(o, input));
        duplicate.push_back(!written.insert(outputs.back()).second);
    }
    std::vector<Outcome> outcomes(total);
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < total;) {
            ProcessInto(o, o.inputs[i], outputs[i], duplicate[i], outcomes[i]);
            const std::lock_guard<std::mutex> lock(mutex);
            outcomes[i].done = true;
            finished.notify_all();
        }
    };
    const std::size_t jobs = std::min<std::size_t>(
        total, o.jobs > 0 ? o.jobs : std::max(1U, std::thread::hardware_concurrency()));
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
            o.steps = ReadRecipe(o.replayFile);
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
